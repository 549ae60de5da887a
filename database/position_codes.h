// Position codes of the skill model and their order in the position lists.
#pragma once

#include <cstdint>

// Entries of the position lists: the 27 specific positions, then the group codes 16, 32 and 48.
constexpr int POSITION_LIST_COUNT = 30;
// List indices 0..26 are the specific positions, each with a row of skill weights.
constexpr int SPECIFIC_POSITION_COUNT = 27;
// code & POSITION_GROUP_MASK is a code's group: 0, 16, 32 or 48.
constexpr uint32_t POSITION_GROUP_MASK = 0x70;

// The list index 0..29 of a position code, or -1 for any other number.
int PositionToListIndex(uint32_t code);
// The position code at a list index, or 0 for an index above 29.
uint32_t ListIndexToPosition(uint32_t index);
// True for the group codes 16, 32 and 48, which stand for "some position of the group".
bool IsGroupPosition(uint32_t code);
