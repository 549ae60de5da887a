// MenuSystem core: posting rules, cancelled messages, nested pumps, the tick, window slots, the redraw
// decision and shut-down.
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "menu_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace menutest;

namespace {

constexpr uint32_t NO_COLOUR = WINDOW_COLOUR_UNSET;

int MakeWindow(MenuSystem& menu, WindowCallback callback = Record)
{
    return menu.CreateFrameWindow(10, 20, 100, 50, callback, NO_COLOUR, NO_COLOUR, NO_COLOUR, NO_COLOUR);
}

std::vector<int> Messages()
{
    std::vector<int> out;
    for (const Delivered& d : Log()) out.push_back(d.message);
    return out;
}

}  // namespace

TEST(MenuSystemPost, IdenticalApplicationMessagesQueueOnce)
{
    struct Case {
        const char* what;
        int message;
        MenuParam secondParam;  // the second post's param (the first's is 7)
        bool otherWindow;       // the second post goes to another window
        size_t delivered;
    } cases[] = {
        {"MM_BUTTON twice", MM_BUTTON, 7, false, 2},
        {"MM_TIMER twice", MM_TIMER, 7, false, 2},
        {"application message twice", 34, 7, false, 1},
        {"editor save message twice", 65440, 7, false, 1},
        {"negative message twice", -3, 7, false, 1},
        {"application message, other param", 34, 8, false, 2},
        {"application message, other window", 34, 7, true, 2},
        {"cancelled mark is never delivered", MM_USER, 7, false, 0},
    };
    for (const Case& c : cases) {
        MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
        Window* a = menu.FindWindow(MakeWindow(menu));
        Window* b = menu.FindWindow(MakeWindow(menu));
        ASSERT_TRUE(a && b);
        Log().clear();
        menu.PostMessage(Record, a, 5, c.message, 7);
        menu.PostMessage(Record, c.otherWindow ? b : a, 5, c.message, c.secondParam);
        menu.RunPostedMessages();
        EXPECT_EQ(Log().size(), c.delivered) << c.what;
    }
}

TEST(MenuSystemPost, DuplicateQueuesAgainOnceDeliveredAndFullRingDrops)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Log().clear();
    EXPECT_EQ(menu.PostMessage(Record, nullptr, 0, 40, 0), 1);
    EXPECT_EQ(menu.PostMessage(Record, nullptr, 0, 40, 0), 0);
    menu.RunPostedMessages();
    EXPECT_EQ(menu.PostMessage(Record, nullptr, 0, 40, 0), 1);
    menu.RunPostedMessages();
    EXPECT_EQ(Log().size(), 2u);

    Log().clear();
    for (int i = 0; i < POST_RING_SIZE - 1; i++) ASSERT_EQ(menu.PostMessage(Record, nullptr, i, MM_BUTTON, 0), 1);
    EXPECT_EQ(menu.PostMessage(Record, nullptr, 9999, MM_BUTTON, 0), 0);
    menu.RunPostedMessages();
    ASSERT_EQ(Log().size(), size_t(POST_RING_SIZE - 1));
    EXPECT_EQ(Log().back().id, POST_RING_SIZE - 2);

    EXPECT_EQ(menu.PostGlobal(MM_KEY, 1), 0);  // no global callback: nothing queued
    menu.SetGlobalCallback(Record);
    EXPECT_EQ(menu.PostGlobal(MM_KEY, 1), 1);
}

TEST(MenuSystemPost, DeletedWindowsMessagesNeverRunOthersDo)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* doomed = menu.FindWindow(MakeWindow(menu));
    Window* kept = menu.FindWindow(MakeWindow(menu));
    Log().clear();
    doomed->PostMessage(1, MM_BUTTON, 0);
    kept->PostMessage(2, MM_BUTTON, 0);
    doomed->PostMessage(3, 40, 0);
    kept->PostMessage(4, 40, 0);
    menu.DeleteWindow(doomed);
    menu.Pump();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].id, 2);
    EXPECT_EQ(Log()[1].id, 4);
    EXPECT_EQ(menu.WindowCount(), 1);
}

namespace {

MenuSystem* gMenu = nullptr;

// Deletes its own window on the first message it gets, and again on MM_WINDOW_HIDE.
void SelfDeleting(Window* window, MenuParam id, int message, MenuParam param)
{
    Record(window, id, message, param);
    if (message == MM_BUTTON || message == MM_WINDOW_HIDE) gMenu->DeleteWindow(window);
}

// On message 50 it runs a nested pump step, as a requester opened from a handler does.
void Nesting(Window* window, MenuParam id, int message, MenuParam param)
{
    Record(window, id, message, param);
    if (message == 50) {
        gMenu->Pump();
        Record(window, id, 99, param);
    }
}

}  // namespace

TEST(MenuSystemPost, CallbackDeletingItsWindowLetsThePumpGoOn)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    gMenu = &menu;
    Window* self = menu.FindWindow(MakeWindow(menu, SelfDeleting));
    Window* other = menu.FindWindow(MakeWindow(menu));
    Log().clear();
    self->PostMessage(1, MM_BUTTON, 0);
    self->PostMessage(2, MM_BUTTON, 0);  // cancelled by the delete
    other->PostMessage(3, MM_BUTTON, 0);
    menu.Pump();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].id, 1);
    EXPECT_EQ(Log()[1].id, 3);
    EXPECT_EQ(menu.WindowCount(), 1);

    // Deleting a visible window runs its MM_WINDOW_HIDE, whose callback deletes the window again:
    // the outer delete must leave the destroyed window alone (AddressSanitizer watches).
    int id = MakeWindow(menu, SelfDeleting);
    menu.ShowWindow(id);
    Window* shown = menu.FindWindow(id);
    Log().clear();
    menu.DeleteWindow(shown);
    EXPECT_EQ(menu.FindWindow(id), nullptr);
    EXPECT_EQ(menu.WindowCount(), 1);
    EXPECT_EQ(Messages(), (std::vector<int>{MM_WINDOW_SHOW, MM_WINDOW_HIDE}));
    gMenu = nullptr;
}

TEST(MenuSystemPost, NestedPumpGoesOnWithTheEntriesBehind)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    gMenu = &menu;
    Window* window = menu.FindWindow(MakeWindow(menu, Nesting));
    Log().clear();
    window->PostMessage(1, 50, 0);
    window->PostMessage(2, 51, 0);
    window->PostMessage(3, 52, 0);
    menu.Pump();
    // 99 marks the return from the nested step; 51 and 52 ran inside it, once each.
    EXPECT_EQ(Messages(), (std::vector<int>{50, 51, 52, 99}));
    gMenu = nullptr;
}

TEST(MenuSystemTick, AutoRepeatCarriesTheOvershoot)
{
    FakeClock clock;
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* window = menu.FindWindow(MakeWindow(menu));
    ProbeGadget button(window);
    menu.Pump();  // the first tick passes 0
    menu.StartRepeat(window, &button);
    EXPECT_EQ(button.Count(GM_REPEAT), 1);  // at once

    struct Step {
        uint32_t advance;
        int repeats;  // total so far
    } steps[] = {
        {400, 1},    // countdown 100
        {100, 2},    // 0: first repeat after 500 ms, countdown 50
        {30, 2},     // 20
        {30, 3},     // -10: repeat, countdown 40
        {40, 4},     // 0: repeat, countdown 50
        {20000, 4},  // a pause over ten seconds counts as none
        {49, 4},     // 1
        {120, 5},    // -119: one repeat per step, countdown -69
        {0, 6},      // still due: repeat, countdown -19
        {0, 7},      // countdown 31
        {0, 7},
    };
    for (const Step& s : steps) {
        clock.Advance(s.advance);
        menu.Pump();
        EXPECT_EQ(button.Count(GM_REPEAT), s.repeats) << "after +" << s.advance;
    }
    menu.StopRepeat();
    clock.Advance(1000);
    menu.Pump();
    EXPECT_EQ(button.Count(GM_REPEAT), 7);
}

TEST(MenuSystemTick, TheFirstTickPassesZero)
{
    FakeClock clock(5000);  // the clock's own count since its zero is not a time that passed
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* window = menu.FindWindow(MakeWindow(menu));
    std::vector<int> elapsed;
    ProbeGadget ticker(window);
    ticker.tickHook = [](Gadget*, int ms, void* seen) { static_cast<std::vector<int>*>(seen)->push_back(ms); };
    ticker.tickHookData = &elapsed;
    ticker.JoinTickList();
    window->StartTimer(100);
    Log().clear();
    menu.Pump();
    EXPECT_TRUE(Log().empty());  // the timer did not run down
    clock.Advance(30);
    menu.Pump();
    EXPECT_EQ(elapsed, (std::vector<int>{0, 30}));
}

TEST(MenuSystemTick, TimersAndTickGadgets)
{
    FakeClock clock;
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* window = menu.FindWindow(MakeWindow(menu));
    menu.Pump();
    window->StartTimer(50);
    int elapsedSum = 0;
    ProbeGadget ticker(window);
    ticker.tickHook = [](Gadget*, int ms, void* sum) { *static_cast<int*>(sum) += ms; };
    ticker.tickHookData = &elapsedSum;
    ticker.JoinTickList();
    Log().clear();
    for (int step = 1; step <= 5; step++) {
        clock.Advance(20);
        menu.Pump();
        // 50 ms have passed in full only at the third step of 20; the remainder is carried.
        int timers = 0;
        for (const Delivered& d : Log()) timers += d.message == MM_TIMER;
        EXPECT_EQ(timers, step >= 3 ? 1 : 0) << "step " << step;  // at step 5 the countdown is 0, not below
    }
    EXPECT_EQ(elapsedSum, 100);
    ticker.LeaveTickList();
    clock.Advance(20);
    menu.Pump();
    EXPECT_EQ(elapsedSum, 100);
}

namespace {

std::string& DebugText()
{
    static std::string text;
    return text;
}

}  // namespace

TEST(MenuSystemWindows, HundredWindowsThenFailureIdsKeepIncreasing)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    for (int i = 0; i < MAX_MENUS; i++) ASSERT_EQ(MakeWindow(menu), FIRST_WINDOW_ID + i);
    DebugText().clear();
    SetMenuDebugSink([](const char* text) { DebugText() = text; });
    EXPECT_EQ(MakeWindow(menu), -1);
    SetMenuDebugSink(nullptr);
    EXPECT_NE(DebugText().find("MAX_MENUS"), std::string::npos);
    EXPECT_EQ(menu.WindowCount(), MAX_MENUS);

    // Deleting from the middle keeps the stacking order of the others.
    menu.DeleteWindow(menu.FindWindow(FIRST_WINDOW_ID + 50));
    EXPECT_EQ(menu.WindowAt(49)->id, FIRST_WINDOW_ID + 49);
    EXPECT_EQ(menu.WindowAt(50)->id, FIRST_WINDOW_ID + 51);
    EXPECT_EQ(menu.WindowAt(98)->id, FIRST_WINDOW_ID + 99);
    int slot = 7;
    EXPECT_EQ(menu.FindWindow(FIRST_WINDOW_ID + 50, &slot), nullptr);
    EXPECT_EQ(slot, -1);

    // The failed creation used up 4100.
    int id = MakeWindow(menu);
    EXPECT_EQ(id, FIRST_WINDOW_ID + MAX_MENUS + 1);
    EXPECT_EQ(menu.FindWindow(id, &slot)->id, id);
    EXPECT_EQ(slot, MAX_MENUS - 1);
    EXPECT_EQ(menu.GetWindowId(nullptr), -1);
}

TEST(MenuSystemWindows, ShowHideAndDelete)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    menu.SetGlobalCallback(Record);
    int id = MakeWindow(menu);
    Window* window = menu.FindWindow(id);
    Log().clear();
    EXPECT_EQ(menu.ShowWindow(id + 1000), 0);
    EXPECT_EQ(menu.ShowWindow(id), 1);
    EXPECT_EQ(menu.ShowWindow(id), 1);  // already visible: nothing more
    menu.RunPostedMessages();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].window, window);  // to the window, id -1
    EXPECT_EQ(Log()[0].id, -1);
    EXPECT_EQ(Log()[0].message, MM_WINDOW_SHOW);
    EXPECT_EQ(Log()[1].window, nullptr);  // to the global callback with the window
    EXPECT_EQ(Log()[1].param, reinterpret_cast<MenuParam>(window));
    EXPECT_EQ(menu.GetDirty().left, 10);
    EXPECT_EQ(menu.GetDirty().bottom, 70);

    Log().clear();
    {
        ProbeGadget focus(window);  // a window's gadgets go before the window does
        menu.SetFocusGadget(&focus);
        menu.SetModalWindow(window);
        menu.HideWindow(id);
        menu.HideWindow(id);
        menu.RunPostedMessages();
        EXPECT_EQ(Messages(), (std::vector<int>{MM_WINDOW_HIDE}));
        EXPECT_EQ(menu.GetFocusGadget(), nullptr);
        EXPECT_EQ(menu.GetModalWindow(), nullptr);
    }

    menu.DeleteWindow(window);
    menu.DeleteWindow(window);  // no longer in the slots: ignored
    EXPECT_EQ(menu.WindowCount(), 0);
}

TEST(MenuSystemRefs, AGadgetOrWindowThatGoesIsForgottenEverywhere)
{
    FakeClock clock;
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* window = menu.FindWindow(MakeWindow(menu));
    auto* gadget = new ProbeGadget(window, 7);
    gadget->hoverNotify = 1;
    for (int kind = 0; kind < REF_COUNT; kind++)
        menu.SetRef(MenuRefKind(kind), kind == REF_MODAL ? window : nullptr, kind == REF_MODAL ? nullptr : gadget);
    menu.StartRepeat(window, gadget);
    gadget->JoinTickList();
    EXPECT_EQ(menu.RefWindowId(REF_CAPTURE), window->id);  // a gadget's window comes with it
    Log().clear();
    delete gadget;
    for (int kind = 0; kind < REF_COUNT; kind++) {
        if (kind == REF_MODAL) continue;
        EXPECT_EQ(menu.RefGadget(MenuRefKind(kind)), nullptr) << kind;
        EXPECT_EQ(menu.RefWindowId(MenuRefKind(kind)), -1) << kind;
    }
    EXPECT_EQ(menu.GetModalWindow(), window);  // only the gadget went
    menu.RunPostedMessages();
    ASSERT_EQ(Log().size(), 1u);  // its tooltip ends as the pointer leaving would end it
    EXPECT_EQ(Log()[0].message, MM_HOVER_LEAVE);
    EXPECT_EQ(Log()[0].id, 7);
    // Neither the repeat nor the tick list reaches the deleted gadget (AddressSanitizer watches).
    clock.Advance(1000);
    menu.Pump();

    // A window that goes takes every reference to it or its gadgets along, and only those.
    Window* doomed = menu.FindWindow(MakeWindow(menu));
    Window* kept = menu.FindWindow(MakeWindow(menu));
    ProbeGadget loose(nullptr, 3), other(kept, 4);
    for (int kind = 0; kind < REF_COUNT; kind++) menu.SetRef(MenuRefKind(kind), doomed, &loose);
    menu.SetRef(REF_FOCUS, kept, &other);
    menu.ShowWindow(doomed->id);
    menu.HideWindow(doomed->id);
    for (int kind = 0; kind < REF_COUNT; kind++) {
        if (kind == REF_FOCUS) continue;
        EXPECT_EQ(menu.RefWindowId(MenuRefKind(kind)), -1) << kind;
        EXPECT_EQ(menu.RefGadget(MenuRefKind(kind)), nullptr) << kind;
    }
    EXPECT_EQ(menu.GetFocusGadget(), &other);
    menu.SetRef(REF_CAPTURE, doomed, &loose);
    menu.SetModalWindow(doomed);
    int doomedId = doomed->id;
    menu.DeleteWindow(doomed);
    EXPECT_EQ(menu.GetCaptureGadget(), nullptr);
    EXPECT_EQ(menu.GetModalWindow(), nullptr);
    EXPECT_EQ(menu.FindWindow(doomedId), nullptr);
    EXPECT_EQ(menu.GetFocusGadget(), &other);
    menu.SetFocusGadget(nullptr);
}

TEST(MenuSystemWindows, FrameWindowColoursAvoidTheColourKey)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    int id = menu.CreateFrameWindow(0, 0, 400, 200, Record, 0x00FF00, 0x07F807, 0x08FF00, NO_COLOUR);
    Window* window = menu.FindWindow(id);
    EXPECT_EQ(window->colours[0], 0x00F700u);
    EXPECT_EQ(window->colours[1], 0x00F700u);
    EXPECT_EQ(window->colours[2], 0x08FF00u);
    EXPECT_EQ(window->colours[3], NO_COLOUR);
    EXPECT_EQ(window->setColours, 3);
    EXPECT_EQ(window->windowRect.right, 400);
    EXPECT_EQ(window->windowRect.bottom, 200);
}

namespace {

int* gCalls = nullptr;

void CountingCallback(Window*, MenuParam, int, MenuParam) { ++*gCalls; }

}  // namespace

TEST(MenuSystemLife, DestructionCancelsPendingMessages)
{
    int calls = 0;
    gCalls = &calls;
    auto* menu = new MenuSystem(nullptr, nullptr, nullptr, 800, 600);
    menu->SetGlobalCallback(CountingCallback);
    int id = MakeWindow(*menu, CountingCallback);
    menu->ShowWindow(id);
    menu->FindWindow(id)->PostMessage(1, MM_BUTTON, 0);
    menu->PostGlobal(MM_KEY, 13);
    delete menu;
    EXPECT_EQ(calls, 0);
    gCalls = nullptr;
}

TEST(MenuSystemRedraw, DrawsOnlyWhatChangedAndNothingWithoutTarget)
{
    {
        MenuSystem headless(nullptr, nullptr, nullptr, 800, 600);
        headless.ShowWindow(MakeWindow(headless));
        for (int i = 0; i < 3; i++) headless.Pump();
        EXPECT_EQ(headless.GetCanvas() != nullptr, true);
    }

    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    menu.SetGlobalCallback(Record);
    menu.Pump();  // the first frame redraws the whole screen
    ASSERT_EQ(target.presents.size(), 1u);
    EXPECT_EQ(target.presents[0].right, 800);
    menu.Pump();
    EXPECT_EQ(target.presents.size(), 1u);  // nothing dirty: no frame

    Log().clear();
    menu.ShowWindow(MakeWindow(menu));
    menu.Pump();
    ASSERT_EQ(target.presents.size(), 2u);
    EXPECT_EQ(target.presents[1].left, 10);
    EXPECT_EQ(target.presents[1].top, 20);
    EXPECT_EQ(target.presents[1].right, 110);
    EXPECT_EQ(target.presents[1].bottom, 70);
    EXPECT_EQ(target.begins, target.ends);
    menu.Pump();  // MM_WINDOW_UPDATE, posted by the frame after the change, runs in the next step
    bool updated = false;
    for (const Delivered& d : Log()) updated |= d.message == MM_WINDOW_UPDATE;
    EXPECT_TRUE(updated);

    // Inactive: frames are composed but not presented.
    SetApplicationActive(0);
    menu.InvalidateAll();
    menu.Pump();
    EXPECT_EQ(target.presents.size(), 2u);
    SetApplicationActive(1);
}
