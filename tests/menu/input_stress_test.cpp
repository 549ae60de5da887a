// One thread pushes a million input events while the main thread pumps: keys and clicks all arrive,
// in order; only moves merge. Another paints while frames are drawn. Also run under ThreadSanitizer
// by the test script.
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "menu_test_support.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace menutest;

namespace {

constexpr int EVENTS = 1000000;

struct Pusher {
    MenuSystem* menu;
    std::atomic<bool> done{false};
    int keys = 0, presses = 0;
};

// Keys, presses and releases are pushed again until the ring takes them; moves may be merged or dropped.
// Moves come in runs, so that each run merges into its newest pending move while the pump lags.
void PushAll(void* arg)
{
    auto* p = static_cast<Pusher*>(arg);
    for (int i = 0; i < EVENTS; i++) {
        switch (i % 8) {
        case 0:
            while (!p->menu->PushInput(1, WM_CHAR, p->keys, 0, 0)) std::this_thread::yield();
            p->keys++;
            break;
        case 3:
            while (!p->menu->PushInput(0, WM_LBUTTONDOWN, MK_LBUTTON, i, 0)) std::this_thread::yield();
            p->presses++;
            break;
        case 7:
            while (!p->menu->PushInput(1, WM_LBUTTONUP, 0, i, 0)) std::this_thread::yield();
            break;
        default:
            p->menu->PushInput(0, WM_MOUSEMOVE, (i % 8) > 3 ? MK_LBUTTON : 0, i, 0);
            break;
        }
    }
    p->done = true;
}

struct Seen {
    int nextKey = 0;
    int keyErrors = 0;
    int downs = 0, ups = 0;
    int lastDownX = -1;
    int orderErrors = 0;
};

Seen* gSeen = nullptr;

void Count(Window*, MenuParam, int message, MenuParam param)
{
    Seen& s = *gSeen;
    if (message == MM_KEY) {
        if (param != s.nextKey) s.keyErrors++;
        s.nextKey = int(param) + 1;
    } else if (message == MM_LBUTTONDOWN) {
        int x = reinterpret_cast<const MousePoint*>(param)->x;
        if (x <= s.lastDownX || s.downs != s.ups) s.orderErrors++;
        s.lastDownX = x;
        s.downs++;
    } else if (message == MM_LBUTTONUP) {
        if (s.ups + 1 != s.downs) s.orderErrors++;
        s.ups++;
    }
}

}  // namespace

TEST(MenuInputStress, MillionEventsFromAnotherThread)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Seen seen;
    gSeen = &seen;
    menu.SetGlobalCallback(Count);
    Pusher pusher;
    pusher.menu = &menu;
    platform::Thread thread;
    ASSERT_EQ(thread.Start(PushAll, &pusher), 1);
    int lastX = -1, moveErrors = 0;
    while (!pusher.done.load() || menu.InputPending()) {
        menu.Pump();
        if (menu.MouseX() < lastX) moveErrors++;
        lastX = menu.MouseX();
    }
    thread.Join();
    gSeen = nullptr;
    EXPECT_EQ(seen.nextKey, pusher.keys);
    EXPECT_EQ(seen.keyErrors, 0);
    EXPECT_EQ(seen.downs, pusher.presses);
    EXPECT_EQ(seen.ups, pusher.presses);
    EXPECT_EQ(seen.orderErrors, 0);
    EXPECT_EQ(moveErrors, 0);
}

namespace {

// A screen whose every frame writes all its pixels; its presents read them, as a real drawing surface's do.
class ChangingTarget : public MemoryTarget {
public:
    int EndDraw(Canvas* canvas) override
    {
        for (uint16_t& p : pixels) p = uint16_t(p + 1);
        return MemoryTarget::EndDraw(canvas);
    }
};

struct Painter {
    MenuSystem* menu;
    std::atomic<bool> stop{false};
    int paints = 0;
};

void PaintAll(void* arg)
{
    auto* p = static_cast<Painter*>(arg);
    platform::WindowEvent exposed;
    std::memset(&exposed, 0, sizeof exposed);
    exposed.type = platform::WindowEvent::Exposed;
    exposed.w = 800;
    exposed.h = 600;
    while (!p->stop.load()) {
        p->menu->HandleWindowMessage(exposed);
        p->paints++;
    }
}

}  // namespace

// The window thread presents on paint while the main thread draws frames: the surface is never read
// while a frame writes it (ThreadSanitizer watches in the test script's run).
TEST(MenuInputStress, PaintFromAnotherThreadWhileFramesAreDrawn)
{
    SetApplicationActive(1);
    ChangingTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    Painter painter;
    painter.menu = &menu;
    platform::Thread thread;
    ASSERT_EQ(thread.Start(PaintAll, &painter), 1);
    for (int frame = 0; frame < 300; frame++) {
        menu.InvalidateAll();
        menu.Pump();
    }
    painter.stop = true;
    thread.Join();
    EXPECT_GT(painter.paints, 0);
}
