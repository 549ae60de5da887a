// Rect: one meaning of empty, and the intersection, union and hit test that dirty areas and gadgets use.
#include "gfx/rect.h"

#include <gtest/gtest.h>

TEST(RectTest, EmptyHasOneMeaning)
{
    struct Case {
        Rect r;
        bool empty;
    } cases[] = {
        {Rect{}, true},
        {Rect{-999, 0, 0, 0}, true},   // the old "left -999" mark is just one more empty rectangle
        {Rect{10, 10, 10, 20}, true},  // no width
        {Rect{10, 20, 30, 20}, true},  // no height
        {Rect{30, 10, 10, 20}, true},  // turned over
        {Rect{0, 0, 1, 1}, false},
        {Rect{-5, -5, 5, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.IsEmpty(), c.empty) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
        if (c.empty) {
            EXPECT_EQ(c.r.Width(), 0);
            EXPECT_FALSE(c.r.Contains(c.r.left, c.r.top));
        }
    }
}

TEST(RectTest, IntersectUniteAndContains)
{
    const Rect a{0, 0, 100, 50}, b{80, 40, 120, 90}, far{200, 200, 210, 210};
    EXPECT_EQ(a.Intersect(b), (Rect{80, 40, 100, 50}));
    EXPECT_EQ(a.Intersect(far), Rect{});
    EXPECT_EQ(a.Intersect(Rect{100, 0, 200, 50}), Rect{});  // touching edges share no pixel
    EXPECT_TRUE(a.Overlaps(b));
    EXPECT_FALSE(a.Overlaps(Rect{100, 0, 200, 50}));

    EXPECT_EQ(a.Unite(b), (Rect{0, 0, 120, 90}));
    // An empty rectangle adds nothing, whatever its edges say.
    EXPECT_EQ(a.Unite(Rect{-999, 0, 0, 0}), a);
    EXPECT_EQ((Rect{-999, 0, 0, 0}).Unite(b), b);
    EXPECT_EQ(Rect{}.Unite(Rect{5, 5, 5, 9}), Rect{});

    EXPECT_TRUE(a.Contains(0, 0));
    EXPECT_TRUE(a.Contains(99, 49));
    EXPECT_FALSE(a.Contains(100, 10));  // right and bottom are exclusive
    EXPECT_FALSE(a.Contains(10, 50));
    EXPECT_FALSE(a.Contains(-1, 10));
    EXPECT_EQ(a.Offset(5, -5), (Rect{5, -5, 105, 45}));
}
