// The real window thread under SDL's dummy driver: events pushed into SDL reach the main thread's
// callbacks through MenuSystem::Pump, in order; shut-down sets the quit event.
#include "app/window_thread.h"
#include "gfx/display.h"
#include "menu/menu_system.h"
#include "menu/window_proc.h"
#include "platform/clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

struct Got {
    int message;
    MenuParam param;
    int x, y;
};

std::vector<Got>& Received()
{
    static std::vector<Got> got;
    return got;
}

void Global(Window*, MenuParam, int message, MenuParam param)
{
    Got g{message, param, 0, 0};
    if (message == MM_LBUTTONDOWN || message == MM_LBUTTONUP) {
        g.x = reinterpret_cast<const MousePoint*>(param)->x;
        g.y = reinterpret_cast<const MousePoint*>(param)->y;
    }
    Received().push_back(g);
}

void PushKey(SDL_Keycode key, uint16_t mod)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    ev.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

void PushText(const char* utf8)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_TEXTINPUT;
    std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

void PushButton(bool down, int x, int y)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = x;
    ev.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

}  // namespace

TEST(WindowThreadRun, SdlEventsArriveOnTheMainThreadInOrder)
{
    QuitEvent().Reset();
    WindowThread windowThread;
    platform::WindowOptions options;
    ASSERT_EQ(windowThread.Start(options), 1);
    ASSERT_NE(windowThread.GetDisplay(), nullptr);

    auto* menu = new MenuSystem(windowThread.GetDisplay(), windowThread.GetWindow(), nullptr, 800, 600);
    menu->SetGlobalCallback(Global);
    Received().clear();
    PushKey(SDLK_BACKSPACE, KMOD_NONE);
    PushText("a\xC3\xA9");
    PushButton(true, 100, 200);
    PushButton(false, 110, 210);
    PushKey(SDLK_p, KMOD_LCTRL);
    PushKey(SDLK_F10, KMOD_LCTRL);

    const std::vector<int> keys = {300, 8, 'a', 0xE9, 16, 346};
    uint32_t deadline = platform::TimeMs() + 10000;
    auto complete = [&] { return Received().size() >= keys.size() + 2; };
    while (!complete() && !platform::TimeReached(platform::TimeMs(), deadline)) {
        menu->Pump();
        platform::SleepMs(1);
    }
    ASSERT_TRUE(complete());
    std::vector<int> gotKeys;
    std::vector<Got> clicks;
    for (const Got& g : Received()) {
        if (g.message == MM_KEY) gotKeys.push_back(int(g.param));
        if (g.message == MM_LBUTTONDOWN || g.message == MM_LBUTTONUP) clicks.push_back(g);
    }
    EXPECT_EQ(gotKeys, keys);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].message, MM_LBUTTONDOWN);
    EXPECT_EQ(clicks[0].x, 100);
    EXPECT_EQ(clicks[0].y, 200);
    EXPECT_EQ(clicks[1].message, MM_LBUTTONUP);
    EXPECT_EQ(clicks[1].x, 110);
    // The clicks came between the characters and Ctrl+P, as they were pushed.
    EXPECT_EQ(Received()[4].message, MM_LBUTTONDOWN);
    EXPECT_EQ(Received()[5].message, MM_LBUTTONUP);

    // Shut-down in order: the menu system goes first, the window thread then lets go of the Display.
    delete menu;
    windowThread.SetQuitFlag();
    windowThread.Join();
    EXPECT_TRUE(QuitEvent().IsSet());
    EXPECT_EQ(windowThread.GetDisplay(), nullptr);
    QuitEvent().Reset();
}

TEST(WindowThreadRun, WindowThatCannotOpenEndsTheThread)
{
    WindowThread windowThread;
    platform::WindowOptions options;
    options.width = 0;
    EXPECT_EQ(windowThread.Start(options), 0);
    windowThread.Join();
    EXPECT_EQ(windowThread.IsReady(), 1);
    EXPECT_EQ(windowThread.GetWindow(), nullptr);
    EXPECT_EQ(windowThread.GetDisplay(), nullptr);
}

// The window's close button destroys the window on the window thread: with the menu system attached
// and without it, the quit event is set and the thread ends in order.
TEST(WindowThreadRun, CloseButtonEndsTheRun)
{
    for (bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "menu system attached" : "no menu system");
        QuitEvent().Reset();
        WindowThread windowThread;
        platform::WindowOptions options;
        ASSERT_EQ(windowThread.Start(options), 1);
        MenuSystem* menu =
            attached ? new MenuSystem(windowThread.GetDisplay(), windowThread.GetWindow(), nullptr, 800, 600) : nullptr;
        SDL_Event ev;
        std::memset(&ev, 0, sizeof ev);
        ev.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
        uint32_t deadline = platform::TimeMs() + 10000;
        while (!QuitEvent().IsSet() && !platform::TimeReached(platform::TimeMs(), deadline)) {
            if (menu) menu->Pump();
            platform::SleepMs(1);
        }
        ASSERT_TRUE(QuitEvent().IsSet());
        EXPECT_FALSE(windowThread.GetWindow()->IsOpen());
        delete menu;
        windowThread.SetQuitFlag();
        windowThread.Join();
        EXPECT_EQ(windowThread.GetDisplay(), nullptr);
    }
    QuitEvent().Reset();
}

namespace {

// The clock just before its wrap, running at the real pace.
uint32_t ClockBeforeWrap()
{
    static const auto start = std::chrono::steady_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return uint32_t(0xFFFFFFF0u + uint32_t(ms));
}

}  // namespace

// The wait for the window counts elapsed time: neither the clock's wrap nor a timeout beyond half the
// clock's range ends it early.
TEST(WindowThreadRun, WaitSurvivesTheClocksWrap)
{
    platform::SetTimeSource(ClockBeforeWrap);
    {
        WindowThread windowThread;
        platform::WindowOptions options;
        EXPECT_EQ(windowThread.Start(options, 0, UINT32_MAX), 1);
        EXPECT_EQ(windowThread.Stop(5000), 1);
        EXPECT_EQ(windowThread.GetDisplay(), nullptr);
    }
    platform::SetTimeSource(nullptr);
    QuitEvent().Reset();

    WindowThread never;
    EXPECT_EQ(never.Stop(10), 1);
}
