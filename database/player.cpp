// The in-memory player: personal data, twenty skills and everything derived from them.
#include "database/player.h"

#include "core/fatal_error.h"
#include "core/language.h"
#include "core/strings.h"
#include "database/nation_codes.h"
#include "database/position_codes.h"

#include <cstdint>

#include "core/safeguards.h"

// Derives a player's strength, ratings, market value and salary demand from the skills on every
// call, and generates skills that reach a wanted strength. StrengthOf is the core: it turns a
// position code into a row of SkillWeights and mixes two weighted averages, and market value,
// salary demand and generation build on its result. In each row columns 0 to 7 sum to 100, and so
// do columns 8 to 17, so a player with equal skills gets that number as strength. Group codes draw
// on counters shared by all players, so the order of GenerateSkills calls decides which position
// each one gets.
const int32_t SkillWeights[27][SKILL_WEIGHT_COLUMNS] = {
    {0, 0, 0, 30, 10, 50, 10, 0, 10, 10, 10, 70, 0, 0, 0, 0, 0, 0, 50, 50},      // 0
    {10, 20, 30, 0, 10, 0, 0, 30, 10, 0, 20, 20, 0, 0, 0, 30, 0, 20, 50, 50},    // 17
    {10, 20, 30, 0, 10, 0, 0, 30, 10, 0, 20, 0, 0, 0, 0, 60, 0, 10, 90, 10},     // 18
    {10, 20, 30, 0, 10, 0, 0, 30, 10, 0, 20, 0, 0, 0, 0, 40, 0, 30, 70, 30},     // 19
    {10, 20, 30, 0, 10, 0, 0, 30, 10, 0, 20, 0, 0, 0, 0, 30, 0, 40, 50, 50},     // 20
    {10, 20, 30, 0, 10, 0, 0, 30, 10, 0, 20, 0, 0, 0, 0, 40, 0, 30, 30, 70},     // 21
    {10, 20, 30, 0, 10, 0, 0, 30, 10, 0, 20, 0, 0, 0, 0, 60, 0, 10, 10, 90},     // 22
    {10, 20, 20, 0, 10, 0, 20, 20, 10, 10, 20, 10, 0, 0, 0, 40, 0, 10, 90, 10},  // 33
    {10, 20, 20, 0, 10, 0, 20, 20, 10, 10, 20, 20, 0, 0, 0, 30, 0, 10, 70, 30},  // 34
    {10, 20, 20, 0, 10, 0, 20, 20, 10, 10, 20, 30, 0, 0, 0, 20, 0, 10, 50, 50},  // 35
    {10, 20, 20, 0, 10, 0, 20, 20, 10, 10, 20, 20, 0, 0, 0, 30, 0, 10, 30, 70},  // 36
    {10, 20, 20, 0, 10, 0, 20, 20, 10, 10, 20, 10, 0, 0, 0, 40, 0, 10, 10, 90},  // 37
    {10, 20, 10, 10, 10, 0, 40, 0, 10, 10, 50, 30, 0, 0, 0, 0, 0, 0, 90, 10},    // 38
    {10, 20, 10, 10, 10, 0, 40, 0, 20, 10, 40, 30, 0, 0, 0, 0, 0, 0, 70, 30},    // 39
    {10, 20, 10, 10, 10, 0, 40, 0, 20, 20, 30, 30, 0, 0, 0, 0, 0, 0, 50, 50},    // 40
    {10, 20, 10, 10, 10, 0, 40, 0, 20, 10, 40, 30, 0, 0, 0, 0, 0, 0, 30, 70},    // 41
    {10, 20, 10, 10, 10, 0, 40, 0, 10, 10, 50, 30, 0, 0, 0, 0, 0, 0, 10, 90},    // 42
    {10, 20, 0, 20, 10, 0, 40, 0, 20, 20, 30, 10, 0, 0, 10, 0, 10, 0, 90, 10},   // 43
    {10, 20, 0, 20, 10, 0, 40, 0, 20, 20, 30, 20, 0, 0, 10, 0, 0, 0, 70, 30},    // 44
    {10, 20, 0, 20, 10, 0, 40, 0, 20, 20, 20, 30, 0, 0, 10, 0, 0, 0, 50, 50},    // 45
    {10, 20, 0, 20, 10, 0, 40, 0, 20, 20, 30, 20, 0, 0, 10, 0, 0, 0, 30, 70},    // 46
    {10, 20, 0, 20, 10, 0, 40, 0, 20, 20, 30, 10, 0, 0, 10, 0, 10, 0, 10, 90},   // 47
    {10, 30, 0, 30, 10, 0, 20, 0, 20, 10, 30, 0, 0, 0, 10, 0, 30, 0, 90, 10},    // 49
    {10, 30, 0, 30, 10, 0, 20, 0, 20, 20, 20, 0, 0, 0, 20, 0, 10, 10, 70, 30},   // 50
    {10, 30, 0, 30, 10, 0, 20, 0, 20, 30, 0, 0, 0, 0, 30, 0, 0, 20, 50, 50},     // 51
    {10, 30, 0, 30, 10, 0, 20, 0, 20, 20, 20, 0, 0, 0, 20, 0, 10, 10, 30, 70},   // 52
    {10, 30, 0, 30, 10, 0, 20, 0, 20, 10, 30, 0, 0, 0, 10, 0, 30, 0, 10, 90},    // 53
};

// Strength 0, the result for a code without weights, reads the leading 0; GetMarketValue then
// lifts it to its minimum of 500.
const int32_t MarketValueTable[100] = {
    0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000,
    10000, 11001, 12002, 13004, 14007, 15012, 16020, 17033, 18051, 19079,
    20119, 21176, 22256, 23365, 24514, 25712, 26974, 28318, 29762, 31334,
    33061, 34979, 37129, 39561, 42331, 45505, 49161, 53386, 58283, 63968,
    70573, 78250, 87170, 97526, 109536, 123444, 139524, 158081, 179458, 204034,
    232229, 264511, 301394, 343446, 391294, 445625, 507193, 576825, 655424, 743975,
    843553, 955329, 1080573, 1220665, 1377102, 1551502, 1745616, 1961336, 2200700, 2465907,
    2759322, 3083488, 3441136, 3835196, 4268810, 4745341, 5268389, 5841801, 6469685, 7156425,
    7906695, 8725476, 9618068, 10590109, 11647593, 12796884, 14044737, 15398317, 16865216, 18453477,
    20171613, 22028627, 24034039, 26197904, 28530841, 31044053, 33749356, 36659206, 39786723, 43145721,
};

const int32_t SalaryTable[100] = {
    0, 100, 108, 117, 126, 136, 147, 159, 172, 186,
    201, 217, 235, 254, 274, 296, 320, 346, 373, 404,
    437, 472, 510, 551, 595, 643, 695, 751, 812, 877,
    948, 1025, 1107, 1196, 1293, 1397, 1510, 1632, 1763, 1905,
    2059, 2225, 2405, 2599, 2808, 3035, 3279, 3544, 3830, 4139,
    4472, 4833, 5223, 5644, 6099, 6591, 7122, 7697, 8317, 8988,
    9713, 10496, 11343, 12258, 13246, 14314, 15469, 16716, 18065, 19521,
    21096, 22797, 24636, 26622, 28769, 31090, 33397, 36306, 39234, 42398,
    45818, 49513, 53506, 57821, 62484, 67523, 72969, 78854, 85213, 92085,
    99512, 107537, 116209, 125581, 135709, 146654, 158481, 171262, 185074, 200000,
};

namespace {

// A group code hands out its positions in turn; the counters live as long as the process.
struct GroupCycle {
    int group;
    const int* positions;
    int count;
    // Index of the next position to hand out, kept in 0..count - 1.
    int counter;
};

// 19 and 21 are listed twice, so each comes up in two of eight draws and the other positions in
// one.
const int kCycle16[] = {17, 18, 22, 19, 21, 20, 19, 21};
const int kCycle32[] = {40, 42, 38, 39, 41, 45, 47, 43, 44, 46, 35, 37, 33, 34, 36};
const int kCycle48[] = {51, 49, 53, 50, 52};

GroupCycle gGroupCycles[3] = {
    {16, kCycle16, int(sizeof kCycle16 / sizeof kCycle16[0]), 0},
    {32, kCycle32, int(sizeof kCycle32 / sizeof kCycle32[0]), 0},
    {48, kCycle48, int(sizeof kCycle48 / sizeof kCycle48[0]), 0},
};

int NextGroupPosition(int group)
{
    for (GroupCycle& c : gGroupCycles) {
        if (c.group != group) continue;
        int code = c.positions[c.counter];
        // Wraps at the end: group 16 yields 17, 18, 22, 19, 21, 20, 19, 21 and then 17 again.
        c.counter = (c.counter + 1) % c.count;
        return code;
    }
    return group;
}

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Skills from a file can hold any 32-bit value: every weighted sum runs in 64 bits.
int StrengthOf(const double* skills, int positionCode)
{
    int row = PositionToListIndex(uint32_t(positionCode));
    // Group codes do have a list index, but no row of weights, so they give 0 just as unknown
    // codes do.
    if (row < 0 || row >= SPECIFIC_POSITION_COUNT) return 0;
    const int32_t* w = SkillWeights[row];
    int64_t a = 0, b = 0;
    for (int col = 0; col < 8; col++) a += int64_t(w[col]) * SkillToInt(skills[SkillOfWeightColumn(col)]);
    for (int col = 8; col < 18; col++) b += int64_t(w[col]) * SkillToInt(skills[SkillOfWeightColumn(col)]);
    a /= 100;
    b /= 100;
    // Mixes 62.5% of a with 37.5% of b. Averages of 60 and 40 give 52500, then 5250, then 52: each
    // division drops the fraction.
    int64_t t = ((625 * a + 375 * b) / 10) / 100;
    return int(Clamp64(t, MIN_STRENGTH, MAX_STRENGTH));
}

int AtLeastOne(int64_t v) { return int(Clamp64(v, 1, INT32_MAX)); }

// One skill scattered around a mean m by its spread d.
int ScatterSkill(int m, int d)
{
    int low, high;
    // The sign of d picks the side of m and its size the distance. For m = 50, d = 40 draws from
    // 60..70, d = -40 from 30..40 and d = 0 from 48..52.
    if (d > 0) {
        low = m + (d * m) / 200;
        high = m + (d * m) / 100;
    } else if (d < 0) {
        low = m + (d * m) / 100;
        high = m + (d * m) / 200;
    } else {
        low = m - (5 * m) / 100;
        high = m + (5 * m) / 100;
    }
    // Clamping both ends keeps the skill in 1..99 and leaves at least one value to draw from.
    low = ClampInt(low, 1, 99);
    high = ClampInt(high, 1, 99);
    return low + RandomBelow(high - low + 1);
}

}  // namespace

int32_t SkillToInt(double skill)
{
    // NaN is the only value unequal to itself. All three tests must come before the cast, because
    // converting a double outside the int32 range is undefined.
    if (!(skill == skill)) return 0;
    if (skill >= 2147483647.0) return INT32_MAX;
    if (skill <= -2147483648.0) return INT32_MIN;
    return int32_t(skill);
}

// No column leads to skills 7 and 8: GenerateSkills sets them as a pair, and they do not count
// towards strength.
int SkillOfWeightColumn(int column)
{
    if (column < 0 || column > 17) return -1;
    if (column < 7) return column;
    if (column == 7) return 15;
    if (column < 14) return column + 1;
    return column + 2;
}

Player::Player()
{
    CopyString(name, GetText(0));
    picture[0] = 0;
    // Not 0, so GenerateSkills keeps this age; it draws one only for a player whose age was set to
    // 0 beforehand.
    age = 25;
    height = 160 + RandomBelow(30);
    weight = 75;
    appearance = 0;
    appearanceFlag = 0;
    nationCode = DEFAULT_NATION_CODE;
    nationalityGroup = 0;
    bonusA = 0;
    bonusB = 0;
    currentSalary = 0;
    positionCode = 0;
    valueField = 99;
    for (double& s : skills) s = 0;
    for (uint32_t& w : words) w = 0;
}

Player::~Player() {}

void Player::SetNationality(int code)
{
    nationCode = code;
    int group = NationalityGroupOf(code);
    // A number that is no nation code is still stored above, while the group keeps its previous
    // value.
    if (group >= 0) nationalityGroup = uint8_t(group);
}

int Player::GetStrength() const { return StrengthOf(skills, positionCode); }

int Player::GetStrengthAsType(int code) const { return StrengthOf(skills, code); }

int Player::GetRatingA() const
{
    int64_t s = 0;
    for (int i = 0; i < 5; i++) s += SkillToInt(skills[i]);
    // Five skills at 20% each, so this is their mean: five times 50 gives 5001 / 100 = 50.
    // All-zero skills give 1.
    return AtLeastOne((20 * s + 1) / 100);
}

int Player::GetRatingB() const
{
    auto s = [this](int i) { return int64_t(SkillToInt(skills[i])); };
    // The factors add up to 10, so the 10 below turns them into percentages: 20% each for skills 6
    // and 11, 10% for the others.
    int64_t sum = s(9) + s(10) + 2 * s(11) + s(16) + s(17) + s(18) + s(19) + 2 * s(6);
    return AtLeastOne((10 * sum + 1) / 100);
}

int Player::GetRatingC() const
{
    auto s = [this](int i) { return int64_t(SkillToInt(skills[i])); };
    // 40% rating A, 30% skill 17, 20% skill 15 and 10% skill 19. Rating A enters already cut to a
    // whole number and at least 1.
    return AtLeastOne((40 * int64_t(GetRatingA()) + 1 + 10 * (3 * s(17) + 2 * s(15) + s(19))) / 100);
}

int Player::GetRatingD() const
{
    auto s = [this](int i) { return int64_t(SkillToInt(skills[i])); };
    // 40% rating B, 20% skill 1 and 10% each for skills 0, 9, 18 and 19.
    return AtLeastOne((40 * int64_t(GetRatingB()) + 1 + 10 * (s(0) + 2 * s(1) + s(9) + s(18) + s(19))) / 100);
}

int Player::GetMarketValue() const
{
    int64_t v = MarketValueTable[GetStrength()];
    switch (positionCode & int32_t(POSITION_GROUP_MASK)) {
    case 0: v = v / 2; break;
    case 16: v = (4 * v) / 5; break;
    case 32: v = (3 * v) / 2; break;
    case 48: v = (6 * v) / 5; break;
    default: break;
    }
    // From 17 on, each year takes off one twenty-fifth, down to a single one at 39, which is kept
    // from 40 on. Younger players keep the full value.
    if (age >= 40)
        v = v / 25;
    else if (age >= 17)
        v = (40 - age) * (v / 25);
    // Strength 50 in group 32 at age 25: 232229 becomes 348343, then 15 * 13933 = 208995, and
    // halved 104497 before rounding.
    v = Clamp64(v / 2, 500, 200000000);
    return RoundToLeadingDigits(int(v));
}

int Player::GetSalaryDemand(int n, bool raise) const
{
    int64_t b = SalaryTable[GetStrength()];
    b = (40 * b) / 24;
    // Bonuses count in started tens: 1..10 is one step, 11 is two. A step of bonusA adds 2% of b,
    // a step of bonusB 5%.
    int64_t k1 = (int64_t(bonusA) + 9) / 10;
    int64_t k2 = (int64_t(bonusB) + 9) / 10;
    int64_t add = 0;
    if (k1) add += (k1 * b) / 50;
    if (k2) add += (k2 * b) / 20;
    b = Clamp64(b + add, INT32_MIN, INT32_MAX);
    // Each full 12 in n adds 10%, so n below 12 adds nothing. Strength 50 without bonuses gives
    // 4472, then 7453, and 8943 for n = 24.
    if (n > 1) b = Clamp64(b + ((n / 12) * b) / 10, INT32_MIN, INT32_MAX);
    // The current salary, or 110% of it for a raise, is the lower bound applied before the cut to
    // a multiple of 50.
    int64_t floor = raise ? (11 * int64_t(currentSalary)) / 10 : int64_t(currentSalary);
    if (b < floor) b = floor;
    b = Clamp64((b / 50) * 50, INT32_MIN, INT32_MAX);
    return RoundToLeadingDigits(int(b));
}

void Player::GenerateSkills(int code, int level)
{
    int target = ClampInt(level, MIN_STRENGTH, MAX_STRENGTH);
    // Must come before the row lookup: a group code's list index lies beyond the 27 rows of
    // SkillWeights.
    if (IsGroupPosition(uint32_t(code))) code = NextGroupPosition(code);
    positionCode = code;
    int row = PositionToListIndex(uint32_t(code));
    // For an unknown code the position has already been changed, but skills and age stay as they
    // were.
    if (row < 0) return;
    const int32_t* w = SkillWeights[row];

    // Two means whose weighted mix is the target: 5 mA + 3 mB is about 8 L.
    int lo = target * 9 / 10;
    if (lo < 1) lo = 1;
    int hi = target * 11 / 10;
    if (hi > 99) hi = 99;
    int meanA, meanB;
    do {
        meanB = lo + RandomBelow(hi - lo + 1);
        // Solves the strength formula for meanA. Target 50 draws meanB from 45..55, and 45 gives
        // meanA 53. Near the top a draw can fail: target 99 with meanB 89 gives 105 and is drawn
        // again.
        meanA = (1000 * target - 375 * meanB) / 625;
    } while (meanA < 1 || meanA > 99 || meanB < 1 || meanB > 99);

    int r = 80 + RandomBelow(41);
    // Scatters the base percentage by 80..120%: a base of 50 gives 40..60. The clamp matters at
    // the extremes, where 90 could reach 108. Skill 8 is the remainder to 100.
    int s7 = ClampInt(int(double(r * w[19]) * 0.01), 10, 90);
    skills[7] = s7;
    skills[8] = 100 - s7;

    // A weight of 10 is neutral here (d = 0); heavier columns land above the mean and lighter ones
    // below. In the next loop the turning point lies between 12 and 13.
    for (int col = 8; col < 18; col++) skills[SkillOfWeightColumn(col)] = ScatterSkill(meanB, 4 * w[col] - 40);
    for (int col = 0; col < 8; col++) skills[SkillOfWeightColumn(col)] = ScatterSkill(meanA, 2 * w[col] - 25);

    if (age == 0) age = 16 + RandomBelow(25);

    // Highest weight first; this exchange order decides between equal weights.
    int weights[SKILL_WEIGHT_COLUMNS], columns[SKILL_WEIGHT_COLUMNS];
    for (int i = 0; i < SKILL_WEIGHT_COLUMNS; i++) {
        weights[i] = w[i];
        columns[i] = i;
    }
    for (int i = 0; i < SKILL_WEIGHT_COLUMNS; i++)
        for (int j = i + 1; j < SKILL_WEIGHT_COLUMNS; j++)
            if (weights[j] > weights[i]) {
                int tw = weights[i], tc = columns[i];
                weights[i] = weights[j];
                columns[i] = columns[j];
                weights[j] = tw;
                columns[j] = tc;
            }

    // Scattering and cut fractions move the strength off the target, so skills are nudged by one
    // point, heaviest weight first. One point shifts the strength by at most 1, so the loop stops
    // exactly on the target.
    if (GetStrength() < target) {
        bool done = false;
        for (int pass = 0; pass < 100 && !done; pass++) {
            for (int k = 0; k < SKILL_WEIGHT_COLUMNS && !done; k++) {
                int skill = SkillOfWeightColumn(columns[k]);
                // Columns 18 and 19 were sorted in too but have no skill, and a zero weight cannot
                // change the strength.
                if (weights[k] != 0 && skill >= 0) {
                    skills[skill] += 1;
                    if (skills[skill] > 99) skills[skill] = 99;
                }
                done = GetStrength() >= target;
            }
        }
    }
    // The reverse direction starts with the lightest weights, so the skills that matter most for
    // the position are lowered last. 100 passes are enough to cross the whole range 1..99.
    if (GetStrength() > target) {
        bool done = false;
        for (int pass = 0; pass < 100 && !done; pass++) {
            for (int k = SKILL_WEIGHT_COLUMNS - 1; k >= 0 && !done; k--) {
                int skill = SkillOfWeightColumn(columns[k]);
                if (weights[k] != 0 && skill >= 0) {
                    skills[skill] -= 1;
                    if (skills[skill] < 1) skills[skill] = 1;
                }
                done = GetStrength() <= target;
            }
        }
    }
}
