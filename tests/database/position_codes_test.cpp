// Position codes with their list order, and the nation codes with their nationality groups.
#include "database/nation_codes.h"
#include "database/position_codes.h"

#include <gtest/gtest.h>

// Pins two code tables against values worked out in the tests. The position test builds the
// expected list index from ranges, then checks the forward lookup, the inverse where an index
// exists, and the group predicate. The nation test sweeps the code range against a list of group 0
// codes.
TEST(PositionCodesTest, ListIndexOfEveryCodeUpTo60)
{
    // Expected list index of each code 0..60: 0, then 17..22, 33..47, 49..53, then the groups.
    int expected[61];
    // Codes that no range claims, such as 1 or 23, keep -1.
    for (int& e : expected) e = -1;
    expected[0] = 0;
    for (int c = 17; c <= 22; c++) expected[c] = 1 + (c - 17);
    for (int c = 33; c <= 47; c++) expected[c] = 7 + (c - 33);
    for (int c = 49; c <= 53; c++) expected[c] = 22 + (c - 49);
    // The ranges fill 1 + 6 + 15 + 5 = 27 indices, 0..26, so the three groups close the list at
    // 27..29.
    expected[16] = 27;
    expected[32] = 28;
    expected[48] = 29;
    for (int c = 0; c <= 60; c++) {
        EXPECT_EQ(PositionToListIndex(uint32_t(c)), expected[c]) << c;
        if (expected[c] >= 0) {
            EXPECT_EQ(ListIndexToPosition(uint32_t(expected[c])), uint32_t(c));
        }
        EXPECT_EQ(IsGroupPosition(uint32_t(c)), c == 16 || c == 32 || c == 48) << c;
    }
    EXPECT_EQ(PositionToListIndex(0xFFFFFFFFu), -1);
    EXPECT_EQ(ListIndexToPosition(30), 0u);
    EXPECT_EQ(ListIndexToPosition(0xFFFFFFFFu), 0u);
}

TEST(NationCodesTest, GroupsCoverEveryCodeOnce)
{
    const int groupZero[] = {2,  4,  5,  6,  8,  10, 17, 18, 22, 23, 24, 26, 40, 44, 48, 50, 52, 53, 55, 58, 59,
                             60, 61, 62, 63, 64, 66, 67, 68, 69, 70, 72, 73, 76, 78, 79, 80, 81, 82, 83, 84, 85};
    int ones = 0;
    for (int c = FIRST_NATION_CODE; c <= LAST_NATION_CODE; c++) {
        bool inZero = false;
        for (int z : groupZero) inZero |= z == c;
        EXPECT_EQ(NationalityGroupOf(c), inZero ? 0 : 1) << c;
        ones += !inZero;
    }
    // 42 listed codes and 42 others make 84, the length of 2..85.
    EXPECT_EQ(ones, 42);
    for (int c : {-1, 0, 1, 86, 1000}) EXPECT_EQ(NationalityGroupOf(c), -1) << c;
    EXPECT_EQ(NationTextNumber(DEFAULT_NATION_CODE), 94);
    EXPECT_EQ(NationTextNumber(LAST_NATION_CODE), 167);
}
