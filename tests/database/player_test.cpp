// The player's derived values: strength by the weight table, ratings, market value and salary demand.
#include "database/player.h"

#include "database/club.h"
#include "database/league.h"
#include "database/position_codes.h"
#include "tests/database/language_scope.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The tests check the weight table first, because strength rests on it and market value and salary
// demand rest on strength. Most of them set all skills to one value, which makes the strength easy
// to predict, and then vary position, age or contract input. Expected amounts are worked out by
// hand with whole-number division at each step, so the order of the steps matters. Limits are
// tested with extreme skills, codes without weights and very large bonuses.
Player WithAllSkills(double value, int position, int age)
{
    Player p;
    for (double& s : p.skills) s = value;
    p.positionCode = position;
    p.age = age;
    return p;
}

}  // namespace

TEST(PlayerTest, WeightRowsSumToHundred)
{
    // A row holds three groups of percentages: columns 0 to 7, 8 to 17, and the pair 18 and 19. A
    // changed weight needs a matching change within its own group.
    for (int row = 0; row < SPECIFIC_POSITION_COUNT; row++) {
        const int32_t* w = SkillWeights[row];
        int a = 0, b = 0;
        for (int c = 0; c < 8; c++) a += w[c];
        for (int c = 8; c < 18; c++) b += w[c];
        EXPECT_EQ(a, 100) << row;
        EXPECT_EQ(b, 100) << row;
        EXPECT_EQ(w[18] + w[19], 100) << row;
    }
    // Skills 7 and 8 have no column, and skill 15 sits in the first group before 9. The final pair
    // belongs to no skill, hence -1.
    const int columnSkills[20] = {0, 1, 2, 3, 4, 5, 6, 15, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, -1, -1};
    for (int c = 0; c < 20; c++) EXPECT_EQ(SkillOfWeightColumn(c), columnSkills[c]) << c;
}

TEST(PlayerTest, NewRecordDefaults)
{
    // The constructors take the default name from text 0, so the texts must be loaded before any
    // of the records is created.
    LanguageScope texts;
    Club c;
    EXPECT_STREQ(c.name, "Neu");
    EXPECT_STREQ(c.bigPicture, "");
    EXPECT_EQ(c.rating, 0u);
    League l;
    EXPECT_STREQ(l.name, "Neu");
    EXPECT_EQ(l.kind, 1);

    Player p;
    EXPECT_STREQ(p.name, "Neu");
    EXPECT_STREQ(p.picture, "");
    EXPECT_EQ(p.age, 25);
    EXPECT_GE(p.height, 160);
    EXPECT_LE(p.height, 189);
    EXPECT_EQ(p.weight, 75);
    EXPECT_EQ(p.nationCode, 12);
    EXPECT_EQ(p.valueField, 99u);
    EXPECT_EQ(p.GetStrength(), 1);
    EXPECT_EQ(p.GetRatingA(), 1);
    EXPECT_EQ(p.GetRatingB(), 1);
    EXPECT_EQ(p.GetRatingC(), 1);
    EXPECT_EQ(p.GetRatingD(), 1);
}

TEST(PlayerTest, StrengthAndRatings)
{
    // Different skills expose a swapped column. Equal ones would hide it, since each group of
    // weights sums to 100.
    Player p;
    for (int k = 0; k < SKILL_COUNT; k++) p.skills[k] = k + 1.7;  // cut to k + 1
    p.positionCode = 33;
    EXPECT_EQ(p.GetStrength(), 9);
    EXPECT_EQ(p.GetRatingA(), 3);
    EXPECT_EQ(p.GetRatingB(), 13);
    EXPECT_EQ(p.GetRatingC(), 11);
    EXPECT_EQ(p.GetRatingD(), 10);

    // Group codes and non-positions have no weights; asking leaves the position as it was.
    for (int code : {16, 32, 48, 5, 54, -1}) {
        EXPECT_EQ(p.GetStrengthAsType(code), 0) << code;
        EXPECT_EQ(p.positionCode, 33);
    }
    // Without weights the result is 0, not 1: the lower limit of 1 applies to specific positions
    // only.
    EXPECT_EQ(WithAllSkills(99, 48, 25).GetStrength(), 0);
}

TEST(PlayerTest, ExtremeSkillsDoNotOverflow)
{
    for (int row = 0; row < SPECIFIC_POSITION_COUNT; row++) {
        int code = int(ListIndexToPosition(uint32_t(row)));
        // At a total weight of 100 the sum reaches 214,748,364,700, far beyond 32 bits. It must be
        // added up in a wider type and limited to 1..99 afterwards.
        Player high = WithAllSkills(2147483647.0, code, 25);
        Player low = WithAllSkills(-2147483648.0, code, 25);
        EXPECT_EQ(high.GetStrength(), 99) << code;
        EXPECT_EQ(low.GetStrength(), 1) << code;
        EXPECT_GE(high.GetRatingC(), 1);
        EXPECT_GE(high.GetRatingD(), 1);
        EXPECT_EQ(low.GetRatingD(), 1);
        // The value is computed from the limited strength, so skills above 99 cannot raise it.
        EXPECT_EQ(high.GetMarketValue(), WithAllSkills(99, code, 25).GetMarketValue());
    }
}

TEST(PlayerTest, MarketValue)
{
    // From age 17 to 39 the factor is 40 - age over 25: 23 at 17, 15 at 25, 1 at 39. Age 16 takes
    // the full amount, and 40 counts like 39 instead of giving zero. The position group sets the
    // multiplier: 1/2 for 0, 4/5 for 16, 3/2 for 32 and 6/5 for 48. Results keep their two leading
    // digits, so 19,415,572 becomes 19,000,000.
    struct Case {
        int position, age;
        double skill;
        int value;
    } cases[] = {
        // 43,145,721 * 4 / 5 = 34,516,576; 15 * (34,516,576 / 25) = 20,709,945; halved 10,354,972.
        {17, 25, 99, 10000000},
        // 33 & 0x70 is 32: 43,145,721 * 3 / 2 = 64,718,581; 15 * 2,588,743 halved = 19,415,572.
        {33, 25, 99, 19000000},
        {0, 16, 99, 10000000},   // 21,572,860 halved
        {53, 39, 99, 1000000},   // 1 * (51,774,865 / 25) halved = 1,035,497
        {53, 40, 99, 1000000},   // 51,774,865 / 25 halved: the same
        {40, 20, 99, 25000000},  // 20 * (64,718,581 / 25) halved = 25,887,430
        {17, 17, 99, 15000000},  // 23 * (34,516,576 / 25) halved = 15,877,624
        {0, 25, 0, 500},         // strength 1: 150 is raised to the floor
        {48, 25, 99, 500},       // no weights: strength 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithAllSkills(c.skill, c.position, c.age).GetMarketValue(), c.value) << c.position << " " << c.age;
}

TEST(PlayerTest, SalaryDemand)
{
    // The sum is first cut to a multiple of 50, then to two leading digits: 399,999 to 399,950 to
    // 390,000. A higher current salary is the minimum, and a raise adds a tenth to it, 400,000 to
    // 440,000. The last row must stay within int: 2,100,000,000 is 2,147,483,647 cut the same way.
    struct Case {
        int bonusA, bonusB, current, n;
        bool raise;
        int salary;
    } cases[] = {
        {0, 0, 0, 3, false, 330000},        // 200,000 * 40 / 24 = 333,333 -> 333,300
        {0, 0, 400000, 3, false, 400000},
        {0, 0, 400000, 3, true, 440000},
        {0, 0, 0, 24, false, 390000},       // + (2 * 333,333) / 10 -> 399,950
        {10, 1, 0, 1, false, 350000},       // + 6,666 + 16,666 -> 356,650
        {2147483647, 2147483647, 0, 2147483647, false, 2100000000},
    };
    for (const Case& c : cases) {
        Player p = WithAllSkills(99, 35, 25);
        p.bonusA = c.bonusA;
        p.bonusB = c.bonusB;
        p.currentSalary = c.current;
        EXPECT_EQ(p.GetSalaryDemand(c.n, c.raise), c.salary) << c.bonusA << " " << c.current << " " << c.n;
    }
    // The page's figure for a new player: strength 1.
    EXPECT_EQ(Player().GetSalaryDemand(3, false), 150);
}

TEST(PlayerTest, SetNationality)
{
    Player p;
    p.SetNationality(3);
    EXPECT_EQ(p.nationalityGroup, 1);
    p.SetNationality(86);
    EXPECT_EQ(p.nationCode, 86);
    EXPECT_EQ(p.nationalityGroup, 1);
    // The group was 1 before this call, so the setter must also reset it. Code 2 is the last one
    // below the change to group 1 at code 3.
    p.SetNationality(2);
    EXPECT_EQ(p.nationalityGroup, 0);
    p.SetNationality(0);
    EXPECT_EQ(p.nationCode, 0);
    EXPECT_EQ(p.nationalityGroup, 0);
}
