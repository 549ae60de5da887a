// Statics and graphics: the animation's end posted once per play, sprites swapped through the cache,
// and a graphic's filling, transparency and mouse messages.
#include "gadget_fixture.h"
#include "menu/graphic_gadget.h"
#include "menu/static_gadget.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

// Runs static and graphic gadgets in a window whose clock the test moves by hand, so an animation
// ends after a known number of pumps. Messages are sent straight to a gadget or pushed as mouse
// input, and what it posts is read back by gadget id. Posted messages add up through a test until
// the log is cleared, so an expected count includes earlier plays. Areas and transparency are
// checked by rectangles, hit tests and drawn pixels.
struct StaticGadget : GadgetWindow {
    // Pump steps 150 ms apart.
    void Steps(int count)
    {
        for (int i = 0; i < count; i++) {
            clock.Advance(150);
            menu->Pump();
        }
    }
    int Count(int id, int message) const
    {
        int n = 0;
        for (int m : Messages(id)) n += m == message;
        return n;
    }
};

}  // namespace

TEST_F(StaticGadget, AnimationEndIsPostedOncePerPlay)
{
    ASSERT_EQ(window->AddAnimation(1, 30, 40, "wave.ani"), 1);
    auto* animated = static_cast<Static*>(window->FindGadget(1));
    EXPECT_EQ(animated->rect, (Rect{30, 40, 34, 44}));
    EXPECT_TRUE(animated->inTickList);
    Steps(5);
    EXPECT_EQ(Count(1, MM_ANIMATION_STOPPED), 0) << "nothing before it plays";
    // The log is not cleared between plays, so the expected count equals the number of plays so
    // far: 1, then 2.
    for (int play = 1; play <= 2; play++) {
        window->PlayStaticAnimation(1, 0);
        EXPECT_EQ(window->GadgetNotify(1, GADGET_STATIC, GM_IS_SELECTED, 0, 0), 1);
        // 20 steps of 150 ms make 3000 ms, enough for the play to end and for a repeated post to
        // show up in the count.
        Steps(20);
        EXPECT_EQ(Count(1, MM_ANIMATION_STOPPED), play);
        EXPECT_EQ(window->GadgetNotify(1, GADGET_STATIC, GM_IS_SELECTED, 0, 0), 0);
    }
    EXPECT_EQ(window->AddAnimation(2, 0, 0, "missing.ani"), 0);
    // The animation was in the tick list, so one more step after the removal runs the pump without
    // it.
    window->RemoveGadget(1);
    Steps(1);
}

TEST_F(StaticGadget, SpriteStaticSwapsItsSpriteThroughTheCache)
{
    media.Sprite16("dot.spr", 6, 4, RED_555, true);
    ASSERT_EQ(window->AddStatic(1, 10, 10, "dot.spr"), 1);
    EXPECT_EQ(window->AddStatic(2, 0, 0, "absent.spr"), 0);
    auto* image = static_cast<Static*>(window->FindGadget(1));
    EXPECT_EQ(image->rect, (Rect{10, 10, 16, 14}));
    EXPECT_EQ(image->HitTestAt(13, 12), 0) << "the transparent centre";
    EXPECT_EQ(image->HitTestAt(11, 11), 1);
    Sprite* dot = window->GetStaticImage(1);
    ASSERT_NE(dot, nullptr);
    // The cache finds the sprite under its upper-case name although it was added in lower case.
    EXPECT_EQ(menu->FindCachedSprite("DOT.SPR")->references, 1);
    media.Sprite16("bar.spr", 12, 2, BLUE_555);
    EXPECT_EQ(window->SetStaticSprite(1, "bar.spr"), 1);
    // Swapping gives back the reference, but the entry can still be looked up at a count of 0.
    EXPECT_EQ(menu->FindCachedSprite("DOT.SPR")->references, 0);
    EXPECT_EQ(image->rect, (Rect{10, 10, 22, 12}));
    EXPECT_EQ(window->SetStaticSprite(1, "absent.spr"), 0);
    // A sprite of the application is shown, not owned.
    Sprite own(3, 3, 0, 16, 0);
    EXPECT_EQ(window->SetStaticImage(1, &own), 1);
    EXPECT_EQ(window->GetStaticImage(1), &own);
    EXPECT_EQ(menu->FindCachedSprite("BAR.SPR")->references, 0);
    // The gadget still points at the local sprite, which dies at the end of this body, before the
    // fixture is torn down, so it is removed first.
    window->RemoveGadget(1);

    // Clicks: the release posts MM_STATIC, a right release over it MM_STATIC_RCLICK.
    ASSERT_EQ(window->AddStatic(3, 0, 0, "dot.spr"), 1);
    Gadget* clicked = window->FindGadget(3);
    EXPECT_EQ(clicked->HandleMessage(GM_LEFT_DOWN, 0, 0), 1);
    EXPECT_EQ(clicked->HandleMessage(GM_MOUSE_LEAVE, 0, 0), 1);
    // This release comes after a leave and still posts MM_STATIC. The right release that follows
    // is outside and posts nothing; the one after the move does.
    clicked->HandleMessage(GM_LEFT_UP, 0, 0);
    clicked->HandleMessage(GM_RIGHT_UP, 0, 0);
    clicked->HandleMessage(GM_MOUSE_MOVE, 0, 0);
    clicked->HandleMessage(GM_RIGHT_UP, 0, 0);
    Run();
    EXPECT_EQ(Messages(3), (std::vector<int>{MM_STATIC, MM_STATIC_RCLICK}));
}

TEST_F(StaticGadget, GraphicFillsItsAreaAndKeepsPureGreenTransparent)
{
    Graphic* graphic = window->AddGraphic(1, 10, 10, 64, 64, 16);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(window->GetGraphic(1), graphic);
    EXPECT_EQ(graphic->HitTestAt(20, 20), 0) << "cleared to the key";
    // Colours hold red in the low byte, so 0x0000FF is red.
    graphic->FillRect(0, 0, 64, 64, 0x0000FF);
    int red = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) red += graphic->GetCanvas()->pixels[y * graphic->GetCanvas()->pitch + x] == RED_555;
    EXPECT_EQ(red, 64 * 64);
    // The left edge is clipped from -5 to 0. The right edge is exclusive and the bottom row
    // inclusive: columns 0 to 19 become window x 10 to 29, and rows 10 to 12 become y 20 to 22.
    graphic->FillRect(-5, 10, 20, 12, GRAPHIC_KEY_COLOUR);  // pure green, rows 10 to 12
    graphic->FillRect(60, 70, 90, 80, 0xFFFFFF);            // below the area: nothing
    DrawAlone(graphic, GREY_555);
    EXPECT_EQ(Pixel(10, 10), RED_555);
    EXPECT_EQ(Pixel(10, 20), GREY_555) << "the key shows what lies below";
    EXPECT_EQ(Pixel(29, 22), GREY_555);
    EXPECT_EQ(Pixel(30, 22), RED_555);
    EXPECT_EQ(Pixel(10, 23), RED_555);
    EXPECT_EQ(graphic->HitTestAt(15, 21), 0) << "3 x 3 of the key";
    EXPECT_EQ(graphic->HitTestAt(15, 22), 1) << "the red row below is in reach";
    EXPECT_EQ(graphic->HitTestAt(74, 20), 0) << "outside the area";
    // An 8-bit area is filled within its own rows.
    Graphic* small = window->AddGraphic(2, 0, 0, 5, 3, 8);
    // The rectangle is far larger than the 5 x 3 area, so it has to be clipped on both axes before
    // any pixel is written.
    small->FillRect(0, 0, 100, 100, 0xFFFFFF);
    EXPECT_EQ(small->GetSprite()->descriptor.bitsPerPixel, 8);
}

TEST_F(StaticGadget, ReleaseInsideAGraphicPostsItsMessageAndThenTheRelease)
{
    Graphic* graphic = window->AddGraphic(1, 10, 10, 64, 64, 16);
    // The area is filled first because one still cleared to the key answers a hit test with 0.
    graphic->FillRect(0, 0, 64, 64, 0x0000FF);
    // Must return void, since ASSERT_EQ leaves by a plain return; a failure there ends this click
    // but not the test.
    auto click = [&](int releaseX) {
        Log().clear();
        menu->PushInput(1, WM_LBUTTONDOWN, MK_LBUTTON, window->clientRect.left + 20, window->clientRect.top + 20);
        menu->Pump();
        const MouseState state = At(20, 20);
        graphic->HandleMessage(GM_MOUSE_MOVE, 0, Param(state));
        ASSERT_EQ(graphic->HandleMessage(GM_LEFT_DOWN, 0, Param(state)), 1);
        // The press went to the graphic directly, so the capture is set by hand. It lets the
        // pumped move and release reach the graphic at x 200 too, beyond its right edge at 74.
        menu->SetRef(REF_CAPTURE, window, graphic);
        menu->PushInput(1, WM_MOUSEMOVE, MK_LBUTTON, window->clientRect.left + releaseX, window->clientRect.top + 20);
        menu->Pump();
        menu->PushInput(1, WM_LBUTTONUP, 0, window->clientRect.left + releaseX, window->clientRect.top + 20);
        menu->Pump();
        EXPECT_EQ(menu->GetCaptureGadget(), nullptr);
    };
    click(30);
    EXPECT_EQ(Messages(1), (std::vector<int>{MM_GRAPHIC_MOVE, MM_GRAPHIC_LEFT_PRESS, MM_GRAPHIC_MOVE, MM_GRAPHIC,
                                            MM_GRAPHIC_LEFT_RELEASE}));
    // Dragged outside: the move arrives as a leave, and the release posts only the release.
    click(200);
    EXPECT_EQ(Messages(1), (std::vector<int>{MM_GRAPHIC_MOVE, MM_GRAPHIC_LEFT_PRESS, MM_GRAPHIC_LEFT_RELEASE}));
    // The right button likewise; the answer keeps the mouse while either button is held.
    EXPECT_EQ(graphic->HandleMessage(GM_RIGHT_DOWN, 0, 0), 1);
    EXPECT_EQ(graphic->HandleMessage(GM_MOUSE_LEAVE, 0, 0), 1);
    EXPECT_EQ(graphic->HandleMessage(GM_RIGHT_UP, 0, 0), 0);
    // No colour was set, so the answer is the unset constant, while the height comes from the area
    // itself.
    EXPECT_EQ(graphic->HandleMessage(GM_STYLE_COLOUR, 0, 0), MenuParam(GRAPHIC_COLOUR_UNSET));
    EXPECT_EQ(graphic->HandleMessage(GM_STYLE_HEIGHT, 0, 0), 64);
}
