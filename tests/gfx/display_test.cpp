// The display over the scripted screen: mode table, pixel form, clamping and the retry rules.
#include "gfx/canvas.h"
#include "gfx/display.h"
#include "platform/fake_screen.h"

#include <gtest/gtest.h>

using platform::FakeScreen;

// Only modes 0 to 2 take the full screen, and only mode 0 flips; modes 0, 1 and 3 draw in video
// memory. Numbers outside the table, here 7 and -1, behave like mode 4.
TEST(DisplayMode, TableAndUnknownModesActAsWindowedSystemMemory)
{
    struct Case {
        int mode;
        bool fullScreen, flip, videoMemory;
    } cases[] = {{0, true, true, true},    {1, true, false, true},   {2, true, false, false},
                 {3, false, false, true},  {4, false, false, false}, {7, false, false, false},
                 {-1, false, false, false}};
    for (const Case& c : cases) {
        // Each mode gets a fresh screen and display, so no flag can be left over from the mode
        // before.
        FakeScreen screen;
        Display display;
        ASSERT_EQ(display.SetMode(c.mode, &screen, 800, 600), 0);
        EXPECT_EQ(screen.fullScreen, c.fullScreen) << c.mode;
        EXPECT_EQ(screen.flip, c.flip) << c.mode;
        EXPECT_EQ(screen.videoMemory, c.videoMemory) << c.mode;
        EXPECT_EQ(display.Flipping(), c.flip) << c.mode;
        EXPECT_EQ(display.Windowed(), !c.fullScreen) << c.mode;
        EXPECT_EQ(screen.width, 800);
        EXPECT_EQ(screen.height, 600);
    }
}

TEST(DisplayMode, PixelFormFollowsTheRedMaskAndErrorsAreReturned)
{
    // The screen reports its red mask, and the display derives the form from it: 0xF800 reaches
    // the top bit and means 5-6-5, 0x7C00 means 5-5-5. Both are 16 bits deep.
    FakeScreen s565(0xF800), s555(0x7C00);
    Display d565, d555;
    d565.SetMode(4, &s565, 800, 600);
    d555.SetMode(4, &s555, 800, 600);
    EXPECT_EQ(d565.Is565(), 1);
    EXPECT_EQ(d555.Is565(), 0);
    EXPECT_EQ(d565.BitsPerPixel(), 16);

    FakeScreen failing;
    failing.InitResult = platform::SCREEN_FAILED;
    Display display;
    // SetMode hands the screen's error back unchanged. After that, drawing and presenting must
    // return 0 instead of using surfaces that do not exist.
    EXPECT_EQ(display.SetMode(2, &failing, 800, 600), platform::SCREEN_FAILED);
    Canvas canvas;
    EXPECT_EQ(display.BeginDraw(&canvas), 0);
    Rect all = {0, 0, 800, 600};
    EXPECT_EQ(display.Present(&all), 0);
}

namespace {

// Mode 4 is a window with its drawing surface in system memory, presented by copying. The display
// is given a pointer to the screen, so `screen` is declared first and destroyed after it.
struct DisplayFixture : ::testing::Test {
    FakeScreen screen;
    Display display;
    Canvas canvas;
    void SetUp() override { ASSERT_EQ(display.SetMode(4, &screen, 800, 600), 0); }
};

}  // namespace

TEST_F(DisplayFixture, PresentCopiesOnlyTheClampedRectangle)
{
    ASSERT_EQ(display.BeginDraw(&canvas), 1);
    // Drawing goes straight into the back surface, without a copy in between.
    EXPECT_EQ(canvas.pixels, screen.back.data());
    EXPECT_EQ(canvas.pitch, 800);
    EXPECT_EQ(screen.locked, 0);  // a memory surface is unlocked at once
    // Setting bit 0 makes every pixel non-zero, so after a Present the non-zero pixels on the
    // cleared screen are exactly those copied.
    for (int i = 0; i < 800 * 600; i++) canvas.pixels[i] = uint16_t(i | 1);
    EXPECT_EQ(display.EndDraw(&canvas), 1);

    struct Case {
        Rect rect;
        int presented;
        int left, top, right, bottom;  // what reaches the screen
    } cases[] = {
        {{10, 20, 110, 50}, 1, 10, 20, 110, 50},
        {{-30, -40, 20, 10}, 1, 0, 0, 20, 10},
        {{790, 590, 900, 700}, 1, 790, 590, 800, 600},
        {{800, 0, 900, 50}, 0, 0, 0, 0, 0},    // right of the screen
        {{-50, -50, 0, 0}, 0, 0, 0, 0, 0},     // above and left
        {{100, 100, 100, 200}, 0, 0, 0, 0, 0}, // empty
    };
    for (const Case& c : cases) {
        // Both records are cleared for each case, since the screen collects them across calls.
        screen.blits.clear();
        std::fill(screen.shown.begin(), screen.shown.end(), 0);
        // Present returns 0 when nothing is left after clamping, and the screen must then not be
        // called at all.
        EXPECT_EQ(display.Present(&c.rect), c.presented) << c.rect.left << "," << c.rect.top;
        if (!c.presented) {
            EXPECT_TRUE(screen.blits.empty());
            continue;
        }
        ASSERT_EQ(screen.blits.size(), 1u);
        EXPECT_EQ(screen.blits[0].left, c.left);
        EXPECT_EQ(screen.blits[0].top, c.top);
        EXPECT_EQ(screen.blits[0].right, c.right);
        EXPECT_EQ(screen.blits[0].bottom, c.bottom);
        EXPECT_FALSE(screen.blits[0].fromPrimary);
        int copied = 0;
        for (int i = 0; i < 800 * 600; i++) copied += screen.shown[i] != 0;
        // For example, (-30, -40, 20, 10) is clamped to (0, 0, 20, 10), so 200 pixels arrive. The
        // bottom right pixel, compared next, shows that they also land in the right place.
        EXPECT_EQ(copied, (c.right - c.left) * (c.bottom - c.top));
        EXPECT_EQ(screen.shown[size_t(c.bottom - 1) * 800 + c.right - 1], screen.back[size_t(c.bottom - 1) * 800 + c.right - 1]);
    }
}

TEST_F(DisplayFixture, LostOnLockRestoresAndLocks)
{
    // Two losses mean three lock calls. Each loss restores both surfaces and sleeps 1 ms before
    // the next try, and the caller sees only the success.
    screen.Script(FakeScreen::OP_LOCK, platform::SCREEN_LOST, 2);
    ASSERT_EQ(display.BeginDraw(&canvas), 1);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_LOCK), 3);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_RESTORE_PRIMARY), 2);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_RESTORE_BACK), 2);
    EXPECT_EQ(screen.sleeps, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(canvas.pixels, screen.back.data());
}

TEST_F(DisplayFixture, TheTwoHundredAndFirstFailureGivesUp)
{
    // 200 failures still end in a lock.
    screen.Script(FakeScreen::OP_LOCK, platform::SCREEN_BUSY, 200);
    // Lock returns 0 for success, while BeginDraw returns 1.
    EXPECT_EQ(display.Lock(&canvas), 0);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_LOCK), 201);
    EXPECT_EQ(screen.sleeps.size(), 200u);
    display.Unlock();

    // A new screen starts its call counts at zero and has no scripted results left over.
    FakeScreen other;
    Display d;
    d.SetMode(4, &other, 800, 600);
    other.Script(FakeScreen::OP_LOCK, platform::SCREEN_BUSY, 201);
    // The last error is returned to the caller. The final failure sleeps too, which makes 201
    // sleeps for 201 calls.
    EXPECT_EQ(d.Lock(&canvas), platform::SCREEN_BUSY);
    EXPECT_EQ(other.Calls(FakeScreen::OP_LOCK), 201);
    for (uint32_t ms : other.sleeps) EXPECT_EQ(ms, 1u);
    EXPECT_EQ(other.sleeps.size(), 201u);

    // Copies sleep 10 ms per failure, restoring lost surfaces before the sleep.
    other.sleeps.clear();
    other.Script(FakeScreen::OP_BLIT, platform::SCREEN_LOST, 1);
    // Scripted results queue up: one loss and 200 busy answers make 201 failures, just enough to
    // give up. Only the loss restores the surfaces, so the primary is restored once.
    other.Script(FakeScreen::OP_BLIT, platform::SCREEN_BUSY, 200);
    Rect r = {0, 0, 10, 10};
    EXPECT_EQ(d.Present(&r), 0);
    EXPECT_EQ(other.Calls(FakeScreen::OP_BLIT), 201);
    EXPECT_EQ(other.Calls(FakeScreen::OP_RESTORE_PRIMARY), 1);
    EXPECT_EQ(other.sleeps.size(), 201u);
    EXPECT_EQ(other.sleeps.back(), 10u);
    EXPECT_EQ(d.Present(&r), 1);  // the next frame tries again
}

TEST(DisplayFlip, LostCountsAsShownAndTakingTheScreenBackRetriesAtOnce)
{
    FakeScreen screen;
    Display display;
    ASSERT_EQ(display.SetMode(0, &screen, 800, 600), 0);
    Rect r = {0, 0, 100, 30};

    screen.Script(FakeScreen::OP_FLIP, platform::SCREEN_LOST, 1);
    // A lost flip is not tried again and still returns 1.
    EXPECT_EQ(display.Present(&r), 1);
    ASSERT_EQ(screen.blits.size(), 1u);
    EXPECT_TRUE(screen.blits[0].fromPrimary);  // the shown frame is copied back for the next one

    // Losing exclusive use is answered by taking the screen back and flipping again without a
    // sleep, three times here. The sleeps are cleared first so that the check below sees only this
    // Present.
    screen.Script(FakeScreen::OP_FLIP, platform::SCREEN_NOT_EXCLUSIVE, 3);
    screen.sleeps.clear();
    EXPECT_EQ(display.Present(&r), 1);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_REACQUIRE), 3);
    EXPECT_TRUE(screen.sleeps.empty());

    // A busy flip sleeps after each failure and gives up at the 201st, like a lock or a copy.
    screen.Script(FakeScreen::OP_FLIP, platform::SCREEN_BUSY, 201);
    EXPECT_EQ(display.Present(&r), 0);
    EXPECT_EQ(screen.sleeps.size(), 201u);
}

TEST(DisplayRestore, SecondFailureLeavesTheDrawingSurfaceAlone)
{
    FakeScreen screen;
    Display display;
    display.SetMode(2, &screen, 800, 600);
    // The first failure takes the screen back, sleeps 1 ms and tries once more. The second ends
    // the attempt, so the back surface is not restored.
    screen.Script(FakeScreen::OP_RESTORE_PRIMARY, platform::SCREEN_NOT_EXCLUSIVE, 2);
    display.Restore();
    EXPECT_EQ(screen.Calls(FakeScreen::OP_REACQUIRE), 1);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_RESTORE_PRIMARY), 2);
    EXPECT_EQ(screen.Calls(FakeScreen::OP_RESTORE_BACK), 0);
    EXPECT_EQ(screen.sleeps, (std::vector<uint32_t>{1}));

    screen.Script(FakeScreen::OP_RESTORE_PRIMARY, platform::SCREEN_FAILED, 1);
    display.Restore();
    // Call counts add up over the test, so this single call comes from the second Restore: another
    // kind of failure on the primary does not keep the back surface from being restored.
    EXPECT_EQ(screen.Calls(FakeScreen::OP_RESTORE_BACK), 1);
}

TEST(DisplayDraw, VideoMemoryStaysLockedUntilEndDrawAndNoBackFallsBackToTheShownPicture)
{
    FakeScreen screen;
    Display display;
    display.SetMode(3, &screen, 800, 600);
    Canvas canvas;
    ASSERT_EQ(display.BeginDraw(&canvas), 1);
    // Unlike a memory surface, this one stays locked while it is drawn on, so every successful
    // BeginDraw needs its EndDraw.
    EXPECT_EQ(screen.locked, 1);
    EXPECT_EQ(display.EndDraw(&canvas), 1);
    EXPECT_EQ(screen.locked, 0);

    // With no back surface BeginDraw still succeeds, and the canvas then points at the visible
    // picture itself.
    screen.DropBackSurface();
    ASSERT_EQ(display.BeginDraw(&canvas), 1);
    EXPECT_EQ(canvas.pixels, screen.shown.data());
    display.EndDraw(&canvas);
}
