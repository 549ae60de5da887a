// The toolkit's answers to an input script: gadget centres in the topmost visible window, input not yet
// dealt with (the step that dispatches it included), and the screen written as a TGA.
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "menu/input_ring.h"
#include "menu/menu_script_host.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The global callback carries no pointer of the test's own, so it reaches the host through this
// variable. It must be set before a pump can deliver a key, because the callback uses it
// unchecked.
MenuScriptHost* gHost = nullptr;
// -1 is no possible count, so it marks a callback that has not run.
int gPendingSeen = -1;

// Runs inside Pump(), while the key's event is still being dispatched; a caller between two pumps
// cannot observe that moment.
void AskDuringTheStep(Window*, MenuParam, int message, MenuParam)
{
    if (message == MM_KEY) gPendingSeen = gHost->InputPending();
}

}  // namespace

TEST(MenuScriptHostTest, GadgetInTheTopmostVisibleWindow)
{
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    MenuScriptHost host;
    int x = 0, y = 0;
    EXPECT_EQ(host.FindGadget(5, &x, &y), 0);  // nothing attached
    host.Attach(&menu);

    Window* lower = menutest::ShownFrameWindow(menu, 100, 100, 300, 200, nullptr);
    Window* upper = menutest::ShownFrameWindow(menu, 200, 150, 300, 200, nullptr);
    ASSERT_TRUE(lower && upper);
    // Both gadgets get id 5 but different places, so only the coordinates tell which window
    // answered.
    auto* a = new menutest::ProbeGadget(lower, 5);
    auto* b = new menutest::ProbeGadget(upper, 5);
    a->Move(10, 20);
    b->Move(30, 40);
    lower->AddGadget(a, 5);
    upper->AddGadget(b, 5);
    // The expected point: the middle of the gadget's rect in client coordinates, turned into
    // screen coordinates in place.
    auto centre = [](Window* w, Gadget* g) {
        int cx = (g->rect.left + g->rect.right) / 2, cy = (g->rect.top + g->rect.bottom) / 2;
        w->ClientToScreen(&cx, &cy);
        return std::make_pair(cx, cy);
    };

    ASSERT_EQ(host.FindGadget(5, &x, &y), 1);
    EXPECT_EQ(std::make_pair(x, y), centre(upper, b));
    // A hidden gadget does not end the search: the same id in the window below is found instead.
    b->Hide();
    ASSERT_EQ(host.FindGadget(5, &x, &y), 1);
    EXPECT_EQ(std::make_pair(x, y), centre(lower, a));
    // With b shown again, only the hidden window can send the search down to the lower one.
    b->Show();
    menu.HideWindow(upper->id);
    ASSERT_EQ(host.FindGadget(5, &x, &y), 1);
    EXPECT_EQ(std::make_pair(x, y), centre(lower, a));
    EXPECT_EQ(host.FindGadget(6, &x, &y), 0);
    EXPECT_EQ(host.FindPopupItem(0, &x, &y), 0);

    host.Attach(nullptr);
    EXPECT_EQ(host.FindGadget(5, &x, &y), 0);
    EXPECT_EQ(host.WriteScreenshot("never.tga"), 0);
}

// An event counts until the step that takes it has run its messages.
TEST(MenuScriptHostTest, InputPendingUntilItsStepIsDone)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    MenuScriptHost host;
    host.Attach(&menu);
    gHost = &host;
    menu.SetGlobalCallback(AskDuringTheStep);
    EXPECT_EQ(host.InputPending(), 0);
    menu.PushInput(1, WM_CHAR, 'a', 0, 0);
    menu.PushInput(1, WM_CHAR, 'b', 0, 0);
    EXPECT_EQ(host.InputPending(), 2);
    // Reset so that the value checked next can only come from this pump.
    gPendingSeen = -1;
    menu.Pump();
    EXPECT_EQ(gPendingSeen, 2);  // 'b' in the ring, 'a' being dealt with
    EXPECT_EQ(host.InputPending(), 1);
    menu.Pump();
    // The ring is empty by now, so the 1 is 'b' itself, still being dispatched.
    EXPECT_EQ(gPendingSeen, 1);
    EXPECT_EQ(host.InputPending(), 0);
    gHost = nullptr;
}

TEST(MenuScriptHostTest, ScreenshotThroughTheTgaWriter)
{
    const std::string dir = platform::MakeTempDir("twkshot");
    ASSERT_FALSE(dir.empty());
    MemoryTarget target(800, 600, 1);
    // i / 800 is the row: rows 0 to 299 are green, the rest white, so a picture written upside
    // down would fail the checks of the first and last rows.
    for (size_t i = 0; i < target.pixels.size(); i++) target.pixels[i] = uint16_t(i / 800 < 300 ? 0x07E0 : 0xFFFF);
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    MenuScriptHost host;
    host.Attach(&menu);
    const std::string name = dir + "/shot.tga";
    ASSERT_EQ(host.WriteScreenshot(name.c_str()), 1);
    int error = 0;
    Picture shot(name.c_str(), nullptr, nullptr, &error);
    ASSERT_EQ(error, 0);
    const uint16_t* p = reinterpret_cast<const uint16_t*>(shot.pixels);
    EXPECT_EQ(p[10], 0x03E0);               // 5-6-5 green as 5-5-5
    EXPECT_EQ(p[599 * 800 + 799], 0x7FFF);  // white
    // The folder does not exist, so the file cannot be created and the failure must come back as
    // 0.
    EXPECT_EQ(host.WriteScreenshot((dir + "/no/such/folder/x.tga").c_str()), 0);
    platform::RemoveTree(dir.c_str());
}
