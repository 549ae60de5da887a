// The window procedure: window events become input, input becomes keys, clicks and shut-down requests.
#include "gfx/memory_target.h"
#include "menu/key_table.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "menu_test_support.h"
#include "platform/window_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace menutest;
using platform::WindowEvent;

namespace {

// The event is zeroed first, so the fields a key press does not set, such as the text, the
// position and the minimised flag, reach the window procedure as zeros.
WindowEvent Key(int virtualKey, int modifiers = 0)
{
    WindowEvent e;
    std::memset(&e, 0, sizeof e);
    e.type = WindowEvent::KeyDown;
    e.virtualKey = virtualKey;
    e.modifiers = modifiers;
    return e;
}

WindowEvent Text(const char* utf8)
{
    WindowEvent e;
    std::memset(&e, 0, sizeof e);
    e.type = WindowEvent::Text;
    // At most one byte less than the buffer is copied, and the zeroed last byte stays as the
    // terminator; longer text is cut there, even inside a UTF-8 character.
    std::strncpy(e.text, utf8, sizeof e.text - 1);
    return e;
}

WindowEvent Mouse(WindowEvent::Type type, int x, int y, int button = 0)
{
    WindowEvent e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// HandleWindowMessage leaves keys and clicks pending, and Pump delivers them. The loop ends only
// when nothing is pending, so the test with the quit event set, where pumping delivers nothing,
// counts its pumps instead.
void PumpAll(MenuSystem& menu)
{
    while (menu.InputPending()) menu.Pump();
}

constexpr int CTRL = platform::MOD_CTRL, ALT = platform::MOD_ALT;
constexpr int VK_F4 = platform::VK_F1 + 3;

}  // namespace

TEST(MenuWindowProcKeys, KeysBecomeMenuKeysThenCharacters)
{
    // A key press can arrive as KeyDown and then as Text, and the cases fix which of the two
    // yields a menu key: Return gives nothing for its KeyDown and 13 for its text, while Backspace
    // gives one key for each. F1 is 325, so F10 is 325 + 9 = 334, and Ctrl adds 12, which makes
    // 346. The UTF-8 bytes C3 A9 become the single byte 0xE9, and E2 82 AC become 0x80.
    struct Case {
        const char* what;
        std::vector<WindowEvent> events;
        std::vector<MenuParam> keys;
    } cases[] = {
        {"Backspace gives its key code, then 8", {Key(platform::VK_BACK), Text("\x08")}, {KEY_BACK, 8}},
        {"Ctrl+P gives 16", {Key('P', CTRL), Text("\x10")}, {16}},
        {"Return, Tab and Escape are characters only", {Key(platform::VK_RETURN), Text("\r"), Key(platform::VK_TAB),
                                                         Text("\t"), Key(platform::VK_ESCAPE), Text("\x1B")},
         {13, 9, 27}},
        {"F10", {Key(platform::VK_F10)}, {334}},
        {"Ctrl+F10", {Key(platform::VK_F10, CTRL)}, {346}},
        {"Alt+F10 is the same system key", {Key(platform::VK_F10, ALT)}, {334}},
        {"Ctrl+Home", {Key(platform::VK_HOME, CTRL)}, {304}},
        {"F1 and F12", {Key(platform::VK_F1), Key(platform::VK_F12, CTRL)}, {325, 348}},
        {"Pause, Help and the keypad's middle", {Key(platform::VK_PAUSE), Key(platform::VK_HELP), Key(101)},
         {402, 400, 311}},
        {"letters have no key code", {Key('A'), Key('A', CTRL)}, {}},
        {"Alt with other keys is the window system's", {Key('Q', ALT), Key(platform::VK_LEFT, ALT)}, {}},
        {"typed text in Windows-1252", {Text("a\xC3\xA9\xE2\x82\xAC")}, {'a', 0xE9, 0x80}},
        {"characters Windows-1252 lacks are dropped", {Text("\xE4\xB8\xAD" "b")}, {'b'}},
    };
    for (const Case& c : cases) {
        MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
        menu.SetGlobalCallback(Record);
        // The log outlives each case's menu; without clearing it, the keys of the case before
        // would be counted again.
        Log().clear();
        for (const WindowEvent& e : c.events) menu.HandleWindowMessage(e);
        PumpAll(menu);
        std::vector<MenuParam> keys;
        for (const Delivered& d : Log()) {
            EXPECT_EQ(d.message, MM_KEY) << c.what;
            EXPECT_EQ(d.id, reinterpret_cast<MenuParam>(&menu)) << c.what;
            keys.push_back(d.param);
        }
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(MenuWindowProcKeys, FocusGadgetTakesKeysFirst)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    menu.SetGlobalCallback(Record);
    int id = menu.CreateFrameWindow(0, 0, 10, 10, Record, WINDOW_COLOUR_UNSET, WINDOW_COLOUR_UNSET,
                                    WINDOW_COLOUR_UNSET, WINDOW_COLOUR_UNSET);
    // The probe lives on the stack and is never put into the window's gadget table; it receives
    // keys only because it is made the focus gadget.
    ProbeGadget input(menu.FindWindow(id));
    input.answer = 1;
    menu.SetFocusGadget(&input);
    Log().clear();
    menu.HandleWindowMessage(Text("x"));
    PumpAll(menu);
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(input.Count(GM_KEY), 1);
    EXPECT_EQ(input.args.back(), 'x');
    input.answer = 0;  // refused: the key goes on
    menu.HandleWindowMessage(Text("y"));
    PumpAll(menu);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].param, 'y');
    // The probe is destroyed before the menu, being declared after it, so the menu's pointer to it
    // is cleared first. Losing the focus is announced to the gadget with GM_DEACTIVATE.
    menu.SetFocusGadget(nullptr);
    EXPECT_EQ(input.received.back(), GM_DEACTIVATE);
}

TEST(MenuWindowProcKeys, AltF4AndAltXShutDown)
{
    for (int vk : {VK_F4, int('X')}) {
        MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
        menu.SetGlobalCallback(Record);
        Log().clear();
        // The quit event is shared by all menus, so a state left from elsewhere would spoil the
        // check below that it stays unset.
        QuitEvent().Reset();
        menu.HandleWindowMessage(Key(vk, ALT));
        PumpAll(menu);
        ASSERT_EQ(Log().size(), 1u);
        // With a global callback the request is only reported: the callback gets the key code as
        // the parameter, F4's or 'X', and the quit event stays unset, which leaves the decision to
        // the callback.
        EXPECT_EQ(Log()[0].message, MM_SHUTDOWN);
        EXPECT_EQ(Log()[0].param, vk);
        EXPECT_FALSE(QuitEvent().IsSet());

        // Without a global callback the quit event is set at once.
        menu.SetGlobalCallback(nullptr);
        menu.HandleWindowMessage(Key(vk, ALT));
        PumpAll(menu);
        EXPECT_TRUE(QuitEvent().IsSet());
        QuitEvent().Reset();
    }
}

TEST(MenuWindowProcKeys, InputLeftWhenTheQuitEventIsSetIsNeverDispatched)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    menu.SetGlobalCallback(Record);
    Log().clear();
    menu.HandleWindowMessage(Text("a"));
    menu.HandleWindowMessage(Mouse(WindowEvent::ButtonDown, 5, 5, 1));
    QuitEvent().Set();
    for (int i = 0; i < 3; i++) menu.Pump();
    EXPECT_TRUE(Log().empty());
    // A quit event left set would keep menus in later tests from dispatching their input.
    QuitEvent().Reset();
}

TEST(MenuWindowProcMouse, ClicksReachTheGlobalCallbackWithSignedPositions)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    menu.SetGlobalCallback(Record);
    std::vector<MousePoint> points;
    std::vector<int> messages;
    Log().clear();
    menu.HandleWindowMessage(Mouse(WindowEvent::ButtonDown, 100, 200, 1));
    menu.HandleWindowMessage(Mouse(WindowEvent::MouseMove, -40, 700));
    menu.HandleWindowMessage(Mouse(WindowEvent::ButtonUp, -45, 705, 1));
    menu.HandleWindowMessage(Mouse(WindowEvent::ButtonUp, 0, 0, 1));  // no press pending: dropped
    menu.HandleWindowMessage(Mouse(WindowEvent::ButtonDown, 5, 6, 2));
    menu.HandleWindowMessage(Mouse(WindowEvent::ButtonUp, 7, 8, 2));
    // The loop of PumpAll is written out because a click's parameter is the address of a
    // MousePoint, not the position itself; each new log entry is copied before the next pump can
    // change it.
    while (menu.InputPending()) {
        size_t before = Log().size();
        menu.Pump();
        // The position is read during the step that posted it.
        for (size_t i = before; i < Log().size(); i++) {
            messages.push_back(Log()[i].message);
            points.push_back(*reinterpret_cast<const MousePoint*>(Log()[i].param));
        }
    }
    // Six events give four messages: the move and the release without a press post none.
    EXPECT_EQ(messages, (std::vector<int>{MM_LBUTTONDOWN, MM_LBUTTONUP, MM_RBUTTONDOWN, MM_RBUTTONUP}));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].x, -45);
    EXPECT_EQ(points[1].y, 705);
    EXPECT_EQ(points[3].x, 7);
    EXPECT_EQ(menu.MouseX(), 7);
    EXPECT_EQ(menu.MouseY(), 8);
}

TEST(MenuWindowProcWindow, ActivationMoveAndPaintReachTheDisplay)
{
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    menu.Pump();
    size_t presents = target.presents.size();

    WindowEvent moved = Mouse(WindowEvent::Moved, 30, 40);
    menu.HandleWindowMessage(moved);
    ASSERT_EQ(target.origins.size(), 1u);
    EXPECT_EQ(target.origins[0].x, 30);

    WindowEvent exposed = Mouse(WindowEvent::Exposed, -10, 550);
    exposed.w = 100;
    exposed.h = 100;
    menu.HandleWindowMessage(exposed);
    // Presented inside HandleWindowMessage, without a pump. The exposed area runs from -10 to 90
    // across and from 550 to 650 down, and is cut to 0..90 and 550..600.
    ASSERT_EQ(target.presents.size(), presents + 1);
    EXPECT_EQ(target.presents.back().left, 0);  // clamped to the screen
    EXPECT_EQ(target.presents.back().right, 90);
    EXPECT_EQ(target.presents.back().bottom, 600);

    menu.HandleWindowMessage(Mouse(WindowEvent::Activated, 0, 0));
    EXPECT_EQ(target.restores, 1);
    menu.Pump();  // the whole screen is redrawn by the pump, not by the window thread
    ASSERT_EQ(target.presents.size(), presents + 2);
    EXPECT_EQ(target.presents.back().right, 800);
    EXPECT_EQ(target.presents.back().bottom, 600);
}

// A move records the window's rectangle, also while minimised; the picture's origin follows a move or
// a change of the display mode only while the window is not minimised.
TEST(MenuWindowProcWindow, MovesAndDisplayChangesOutsideTheMinimisedState)
{
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    struct Case {
        WindowEvent::Type type;
        bool minimised;
        int x;
        bool origin;  // reaches RenderTarget::SetOrigin
    } cases[] = {
        {WindowEvent::Moved, false, 30, true},
        {WindowEvent::Moved, true, -32000, false},
        {WindowEvent::DisplayChanged, true, 50, false},
        {WindowEvent::DisplayChanged, false, 60, true},
    };
    // The cases share one menu and depend on their order: the second one records a rectangle with
    // left edge -32000 - 4 = -32004, and the two display changes after it must find that value
    // unchanged, though their own frames start at 46 and 56.
    for (const Case& c : cases) {
        size_t before = target.origins.size();
        WindowEvent e = Mouse(c.type, c.x, 40);
        e.minimised = c.minimised;
        e.frame = platform::DesktopRect{c.x - 4, 10, c.x + 804, 650};
        menu.HandleWindowMessage(e);
        ASSERT_EQ(target.origins.size(), before + (c.origin ? 1 : 0)) << c.x;
        if (c.origin) {
            EXPECT_EQ(target.origins.back().x, c.x);
            EXPECT_EQ(target.origins.back().y, 40);
        }
        if (c.type == WindowEvent::Moved) {
            EXPECT_EQ(GetMainWindowRect(), (Rect{c.x - 4, 10, c.x + 804, 650})) << c.x;
        } else {
            EXPECT_EQ(GetMainWindowRect().left, -32004) << "a display change leaves the rectangle";
        }
    }
}

TEST(MenuWindowProcWindow, PaintDuringAFrameLeavesTheScreenToThePump)
{
    SetApplicationActive(1);
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    menu.Pump();
    size_t presents = target.presents.size();
    std::atomic<int> step{0};
    std::thread drawing([&] {
        LockScope frame(menu.MenuLock());
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
    });
    while (step.load() != 1) std::this_thread::yield();
    WindowEvent exposed = Mouse(WindowEvent::Exposed, 10, 10);
    exposed.w = 50;
    exposed.h = 50;
    // Must return without waiting for the lock: step becomes 2 only after this call, so a wait
    // here would never end.
    menu.HandleWindowMessage(exposed);
    // EXPECT and not ASSERT, since an early return would destroy the thread while it is joinable
    // and end the whole program.
    EXPECT_EQ(target.presents.size(), presents);  // the surface is not read while a frame is drawn
    step = 2;
    drawing.join();
    menu.Pump();
    ASSERT_EQ(target.presents.size(), presents + 1);
    EXPECT_EQ(target.presents.back().right, 800);
    EXPECT_EQ(target.presents.back().bottom, 600);
}
