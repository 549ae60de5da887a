// Position codes of the skill model and their order in the position lists.
#include "database/position_codes.h"

#include "core/safeguards.h"

namespace {

// Translates between position codes, which have gaps, and gapless list indexes through one table.
// The first 27 entries must keep the row order of SkillWeights, because strength uses the index as
// its row.
const uint32_t kListPositions[POSITION_LIST_COUNT] = {
    0,  17, 18, 19, 20, 21, 22,                                          // 0..6
    33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,          // 7..21
    49, 50, 51, 52, 53,                                                  // 22..26
    16, 32, 48,                                                          // 27..29: the groups
};

}  // namespace

int PositionToListIndex(uint32_t code)
{
    for (int i = 0; i < POSITION_LIST_COUNT; i++)
        if (kListPositions[i] == code) return i;
    return -1;
}

uint32_t ListIndexToPosition(uint32_t index)
{
    // An index past the end gives 0, which is also the code at index 0.
    return index < uint32_t(POSITION_LIST_COUNT) ? kListPositions[index] : 0;
}

bool IsGroupPosition(uint32_t code)
{
    return code == 16 || code == 32 || code == 48;
}
