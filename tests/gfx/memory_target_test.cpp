// The in-memory screen: a frame draws into its surface, a present copies only its rectangle.
#include "gfx/memory_target.h"

#include <gtest/gtest.h>

TEST(MemoryTargetTest, FramesDrawPresentsCopyTheirRectangle)
{
    MemoryTarget target(40, 30, 1, 0x1111);
    EXPECT_EQ(target.Is565(), 1);
    Canvas canvas;
    ASSERT_EQ(target.BeginDraw(&canvas), 1);
    EXPECT_EQ(canvas.width, 40);
    EXPECT_EQ(canvas.pitch, 40);
    Rect all{0, 0, 40, 30};
    canvas.FillRect(&all, 0x2222, 0);
    EXPECT_EQ(target.EndDraw(&canvas), 1);
    EXPECT_EQ(target.ShownAt(0, 0), 0x1111);  // nothing shown before a present

    Rect part{30, 20, 50, 40};  // reaches past the surface: only its inside part is copied
    ASSERT_EQ(target.Present(&part), 1);
    EXPECT_EQ(target.ShownAt(30, 20), 0x2222);
    EXPECT_EQ(target.ShownAt(39, 29), 0x2222);
    EXPECT_EQ(target.ShownAt(29, 29), 0x1111);
    EXPECT_EQ(target.ShownAt(39, 19), 0x1111);
    ASSERT_EQ(target.presents.size(), 1u);
    EXPECT_EQ(target.presents[0], part);
    EXPECT_EQ(target.begins, 1);
    EXPECT_EQ(target.ends, 1);

    // Its own canvas draws straight into the surface.
    Rect corner{0, 0, 2, 2};
    target.canvas.FillRect(&corner, 0x00FFFFFF, 1);
    EXPECT_EQ(target.At(1, 1), 0xFFDF);
}
