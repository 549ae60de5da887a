// Random skills for a position and a target strength.
#include "database/player.h"

#include "database/position_codes.h"
#include "platform/process.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GenerateSkillsTest, ReachesTheTargetForEveryPositionAndStrength)
{
    for (uint32_t seed : {1u, 7u, 20241u}) {
        platform::SeedRandom(seed);
        for (int index = 0; index < POSITION_LIST_COUNT; index++) {
            int code = int(ListIndexToPosition(uint32_t(index)));
            for (int level = 1; level <= 99; level++) {
                Player p;
                p.age = level % 2 ? 0 : 30;
                p.GenerateSkills(code, level);
                if (IsGroupPosition(uint32_t(code))) {
                    EXPECT_EQ(uint32_t(p.positionCode) & POSITION_GROUP_MASK, uint32_t(code));
                    EXPECT_LT(PositionToListIndex(uint32_t(p.positionCode)), SPECIFIC_POSITION_COUNT);
                } else {
                    EXPECT_EQ(p.positionCode, code);
                }
                ASSERT_EQ(p.GetStrength(), level) << "code " << code << " seed " << seed;
                EXPECT_EQ(p.skills[7] + p.skills[8], 100);
                EXPECT_GE(p.skills[7], 10);
                EXPECT_LE(p.skills[7], 90);
                for (double s : p.skills) {
                    EXPECT_GE(s, 1);
                    EXPECT_LE(s, 99);
                    EXPECT_EQ(s, double(int(s)));
                }
                if (level % 2) {
                    EXPECT_GE(p.age, 16);
                    EXPECT_LE(p.age, 40);
                } else {
                    EXPECT_EQ(p.age, 30);
                }
            }
        }
    }
}

TEST(GenerateSkillsTest, LevelIsLimitedAndNonPositionsKeepTheSkills)
{
    platform::SeedRandom(3);
    Player p;
    p.GenerateSkills(35, 0);
    EXPECT_EQ(p.GetStrength(), 1);
    p.GenerateSkills(35, 150);
    EXPECT_EQ(p.GetStrength(), 99);

    Player q;
    for (int k = 0; k < SKILL_COUNT; k++) q.skills[k] = k + 3;
    int age = q.age;
    q.GenerateSkills(5, 50);
    EXPECT_EQ(q.positionCode, 5);
    EXPECT_EQ(q.age, age);
    for (int k = 0; k < SKILL_COUNT; k++) EXPECT_EQ(q.skills[k], k + 3);
}

TEST(GenerateSkillsTest, GroupCodesTakeTheirPositionsInTurn)
{
    struct Cycle {
        int group;
        std::vector<int> positions;
    } cycles[] = {
        {16, {17, 18, 22, 19, 21, 20, 19, 21}},
        {32, {40, 42, 38, 39, 41, 45, 47, 43, 44, 46, 35, 37, 33, 34, 36}},
        {48, {51, 49, 53, 50, 52}},
    };
    for (const Cycle& c : cycles) {
        size_t n = c.positions.size();
        // The counters live as long as the process: find where this run starts, then check two rounds.
        std::vector<int> seen;
        for (size_t i = 0; i < 2 * n; i++) {
            Player p;
            p.GenerateSkills(c.group, 50);
            seen.push_back(p.positionCode);
        }
        bool matched = false;
        for (size_t start = 0; start < n && !matched; start++) {
            bool all = true;
            for (size_t i = 0; i < 2 * n; i++) all &= seen[i] == c.positions[(start + i) % n];
            matched = all;
        }
        EXPECT_TRUE(matched) << c.group;
    }
}

TEST(GenerateSkillsTest, DrawsInTheirOrderFromTheSeed)
{
    // Seed 1 draws 41, 18467, 6334, 26500, 19169, 15724, ...: the means take 41 (level 1 gives
    // mB = mA = 1), skill 7 takes 18467 (r = 80 + 17, 97 * 50 / 100 = 48), then skills 9, 10, 11 and
    // 12 take one draw each; skill 12 (weight 70) picks from 2..3 with 15724 and gets 2.
    Player p;
    platform::SeedRandom(1);
    p.GenerateSkills(0, 1);
    for (int k = 0; k < SKILL_COUNT; k++) {
        double expected = k == 7 ? 48 : k == 8 ? 52 : k == 12 ? 2 : 1;
        EXPECT_EQ(p.skills[k], expected) << k;
    }
    EXPECT_EQ(p.age, 25);
    EXPECT_EQ(p.GetStrength(), 1);
}

// Computed apart from the code, step by step from the rules: wrong weights, swapped means or another
// order among equal weights in the adjustment would each change these skills.
TEST(GenerateSkillsTest, PinnedFromTheSeed)
{
    struct Case {
        uint32_t seed;
        int code, level, age;
        int wantCode, wantAge, wantHeight;
        int skills[SKILL_COUNT];
    } cases[] = {
        {1, 33, 50, 0, 33, 20, 171, {39, 44, 44, 42, 38, 40, 44, 10, 90, 45, 49, 61, 48, 39, 43, 44, 41, 87, 38, 46}},
        {7, 17, 73, 25, 17, 25, 161, {57, 63, 71, 55, 55, 54, 54, 42, 58, 70, 48, 83, 85, 61, 48, 76, 60, 89, 50, 87}},
        {42, 49, 98, 0, 49, 23, 185, {97, 99, 85, 99, 97, 77, 99, 10, 90, 99, 92, 99, 67, 67, 67, 82, 98, 69, 99, 74}},
        // The three above come out the same with equal weights taken in another order; this one does not.
        {1, 17, 35, 0, 17, 20, 171, {29, 33, 37, 27, 28, 29, 28, 50, 50, 28, 22, 39, 40, 27, 23, 38, 21, 47, 22, 36}},
    };
    for (const Case& c : cases) {
        platform::SeedRandom(c.seed);
        Player p;  // draws the height
        p.age = c.age;
        p.GenerateSkills(c.code, c.level);
        EXPECT_EQ(p.positionCode, c.wantCode) << c.seed;
        EXPECT_EQ(p.age, c.wantAge) << c.seed;
        EXPECT_EQ(p.height, c.wantHeight) << c.seed;
        for (int k = 0; k < SKILL_COUNT; k++) EXPECT_EQ(p.skills[k], c.skills[k]) << "seed " << c.seed << " skill " << k;
        EXPECT_EQ(p.GetStrength(), c.level) << c.seed;
    }
}

// The cycle counters start at 0 with the process: a process of its own sees the cycle from its start.
TEST(GenerateSkillsTest, GroupCycleStartsAtItsFirstPositionInAFreshProcess)
{
    // Tests run before in this process may have moved the cycle on; a forked child would inherit that.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child runs the program anew
    EXPECT_EXIT(
        {
            Player p;
            p.GenerateSkills(16, 50);
            int first = p.positionCode;
            p.GenerateSkills(16, 50);
            platform::QuickExit(first == 17 && p.positionCode == 18 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
