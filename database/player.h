// The in-memory player: personal data, twenty skills and everything derived from them.
#pragma once

#include <cstdint>

constexpr int SKILL_COUNT = 20;
constexpr int PLAYER_WORD_COUNT = 8;
constexpr int PLAYER_NAME_SIZE = 32;
constexpr int PLAYER_PICTURE_SIZE = 128;

constexpr int MIN_STRENGTH = 1;
constexpr int MAX_STRENGTH = 99;

// Weights of one specific position. Columns 0..6 weigh skills 0..6 and column 7 skill 15 (average A);
// columns 8..13 weigh skills 9..14 and 14..17 skills 16..19 (average B); column 19 is the base
// percentage of skill 7 and column 18 is 100 minus it.
constexpr int SKILL_WEIGHT_COLUMNS = 20;
extern const int32_t SkillWeights[27][SKILL_WEIGHT_COLUMNS];
// The skill a weight column belongs to, or -1 for columns 18 and 19.
int SkillOfWeightColumn(int column);

// Indexed by strength 0..99.
extern const int32_t MarketValueTable[100];
extern const int32_t SalaryTable[100];

class Player {
public:
    // Name language text 0, age 25, height 160..189 (one draw of the generator), weight 75,
    // nation 12, position 0, value field 99, every skill 0.
    Player();
    virtual ~Player();

    // Sets the nation code and, for a code of either nationality list, the group.
    void SetNationality(int code);

    // 1..99 for the position, 0 for a code without weights.
    int GetStrength() const;
    // The strength at another position; positionCode stays as it is.
    int GetStrengthAsType(int code) const;
    int GetRatingA() const;
    int GetRatingB() const;
    int GetRatingC() const;
    int GetRatingD() const;
    // 500..200,000,000 rounded to its leading digits.
    int GetMarketValue() const;
    int GetSalaryDemand(int n, bool raise) const;

    // Random skills for a position (a group code picks the group's next position in turn) and a
    // target strength; sets the age too when it is 0.
    void GenerateSkills(int positionCode, int level);

    char name[PLAYER_NAME_SIZE];
    char picture[PLAYER_PICTURE_SIZE];
    int32_t age;
    int32_t height;
    int32_t weight;
    int32_t appearance;
    int32_t appearanceFlag;
    int32_t nationCode;
    uint8_t nationalityGroup;
    int32_t bonusA;
    int32_t bonusB;
    int32_t currentSalary;
    int32_t positionCode;
    uint32_t valueField;
    // Whole numbers; every computation cuts them toward zero.
    double skills[SKILL_COUNT];
    // Carried through records unchanged.
    uint32_t words[PLAYER_WORD_COUNT];
};

// A skill value cut toward zero into the int32 range (NaN gives 0).
int32_t SkillToInt(double skill);
