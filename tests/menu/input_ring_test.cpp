// The input ring: what merges, what keeps its place, what is dropped.
#include "menu/input_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// With append 0 the event may merge into the newest entry; with 1 it asks for an entry of its own.
struct Push {
    int append;
    uint32_t message;
    int x;
};

// x serves as a tag for the push that survived: {MOVE, 3} after moves at 1, 2 and 3 means the last
// position won.
struct Entry {
    uint32_t message;
    int x;
    bool operator==(const Entry& o) const { return message == o.message && x == o.x; }
};

// Empties the ring, so a comparison with the result also catches surplus entries.
std::vector<Entry> Drain(InputRing& ring)
{
    std::vector<Entry> out;
    InputEvent e;
    while (ring.Take(&e)) out.push_back(Entry{e.message, e.x});
    return out;
}

constexpr uint32_t MOVE = WM_MOUSEMOVE, DOWN = WM_LBUTTONDOWN, UP = WM_LBUTTONUP, RDOWN = WM_RBUTTONDOWN,
                   RUP = WM_RBUTTONUP, KEY = WM_KEYDOWN, WHEEL = WM_MOUSEWHEEL;

}  // namespace

TEST(InputRingMerge, MovesMergePressesAndReleasesKeepTheirPlaces)
{
    // The leading KEY in several cases takes the oldest place, which is exempt from merging.
    // Without it the first mouse event would stay separate for that reason alone and the case
    // would prove less.
    struct Case {
        const char* what;
        std::vector<Push> pushes;
        std::vector<Entry> expected;
    } cases[] = {
        {"the oldest pending event is never merged into", {{0, MOVE, 1}, {0, MOVE, 2}}, {{MOVE, 1}, {MOVE, 2}}},
        {"moves behind the oldest merge", {{0, MOVE, 1}, {0, MOVE, 2}, {0, MOVE, 3}}, {{MOVE, 1}, {MOVE, 3}}},
        {"a move merges only into the newest entry",
         {{1, KEY, 0}, {0, MOVE, 1}, {0, DOWN, 2}, {0, MOVE, 3}, {0, MOVE, 4}},
         {{KEY, 0}, {MOVE, 1}, {DOWN, 2}, {MOVE, 4}}},
        {"two quick clicks stay two clicks at their own places",
         {{1, KEY, 0}, {0, DOWN, 10}, {1, UP, 10}, {0, DOWN, 20}, {1, UP, 20}},
         {{KEY, 0}, {DOWN, 10}, {UP, 10}, {DOWN, 20}, {UP, 20}}},
        {"two quick right clicks likewise",
         {{1, KEY, 0}, {0, RDOWN, 10}, {1, RUP, 10}, {0, RDOWN, 20}, {1, RUP, 20}},
         {{KEY, 0}, {RDOWN, 10}, {RUP, 10}, {RDOWN, 20}, {RUP, 20}}},
        {"a drag keeps press, last move and release",
         {{1, KEY, 0}, {0, DOWN, 1}, {0, MOVE, 2}, {0, MOVE, 3}, {1, UP, 3}},
         {{KEY, 0}, {DOWN, 1}, {MOVE, 3}, {UP, 3}}},
        {"a release without a press is dropped", {{1, UP, 1}, {1, RUP, 2}}, {}},
        {"a second release is dropped", {{0, DOWN, 1}, {1, UP, 1}, {1, UP, 2}}, {{DOWN, 1}, {UP, 1}}},
        {"appended events never merge", {{1, KEY, 0}, {1, WHEEL, 1}, {1, WHEEL, 2}},
         {{KEY, 0}, {WHEEL, 1}, {WHEEL, 2}}},
    };
    for (const Case& c : cases) {
        // A fresh ring for each case, since an earlier press would decide whether a later release
        // is accepted.
        InputRing ring;
        for (const Push& p : c.pushes) ring.Push(p.append, p.message, 0, p.x, 0);
        EXPECT_EQ(Drain(ring), c.expected) << c.what;
    }
}

TEST(InputRingMerge, FullRingDropsTheThousandTwentyFourthAndItsRelease)
{
    InputRing ring;
    // One slot stays free, so 1023 events fit, with wParam 0 to 1022.
    for (int i = 0; i < INPUT_RING_SIZE - 1; i++) ASSERT_EQ(ring.Push(1, WM_CHAR, i, 0, 0), 1);
    EXPECT_EQ(ring.Pending(), INPUT_RING_SIZE - 1);
    EXPECT_EQ(ring.Push(1, WM_CHAR, 9999, 0, 0), 0);
    EXPECT_EQ(ring.Push(0, WM_LBUTTONDOWN, 0, 5, 5), 0);  // the press is lost on the full ring...
    InputEvent e;
    ASSERT_EQ(ring.Take(&e), 1);
    EXPECT_EQ(e.wParam, 0);
    // Take has just freed a slot, so this 0 comes from the lost press and not from a full ring.
    EXPECT_EQ(ring.Push(1, WM_LBUTTONUP, 0, 5, 5), 0);  // ...so its release is dropped too
    // The refused release used no slot: 1023 takes the free one and 1024 finds the ring full
    // again.
    EXPECT_EQ(ring.Push(1, WM_CHAR, 1023, 0, 0), 1);
    EXPECT_EQ(ring.Push(1, WM_CHAR, 1024, 0, 0), 0);
    // Event 0 is already taken; an unbroken run from 1 to 1023 shows that no refused event left an
    // entry.
    int expected = 1;
    while (ring.Take(&e)) EXPECT_EQ(e.wParam, expected++);
    EXPECT_EQ(expected, 1024);
}

TEST(InputRingMerge, PositionsAreSigned)
{
    InputRing ring;
    // Read as unsigned 16-bit values, -40 would come back as 65496.
    ring.Push(0, WM_LBUTTONDOWN, MK_LBUTTON, -40, 700);
    ring.Push(0, WM_MOUSEMOVE, MK_LBUTTON, -65, -3);
    InputEvent e;
    ASSERT_EQ(ring.Take(&e), 1);
    EXPECT_EQ(e.x, -40);
    EXPECT_EQ(e.y, 700);
    ASSERT_EQ(ring.Take(&e), 1);
    EXPECT_EQ(e.x, -65);
    EXPECT_EQ(e.y, -3);
}
