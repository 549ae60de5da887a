// The platform window under the dummy video driver: its thread, wake-ups, presents from another thread,
// and the translation of SDL events.
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/script_host.h"
#include "platform/script_runner.h"
#include "platform/sdl/sdl_events.h"
#include "platform/thread.h"
#include "platform/main_window.h"
#include "tests/platform/event_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct WindowThreadState {
    MainWindow window;
    std::atomic<int> opened{0};
    std::vector<WindowEvent::Type> events;
    std::atomic<bool> destroyed{false};
    std::atomic<int> pumps{0};
};

void OnEvent(const WindowEvent& e, void* ctx)
{
    auto* s = static_cast<WindowThreadState*>(ctx);
    s->events.push_back(e.type);
    if (e.type == WindowEvent::Destroyed) s->destroyed = true;
}

// Opens the window on the calling thread; a failure is told through opened at once.
bool OpenWindow(MainWindow* window, std::atomic<int>* opened)
{
    WindowOptions options;
    if (window->Open(options)) return true;
    *opened = -1;
    return false;
}

void RunWindow(void* arg)
{
    auto* s = static_cast<WindowThreadState*>(arg);
    if (!OpenWindow(&s->window, &s->opened)) return;
    s->window.SetEventHandler(OnEvent, s);
    s->window.Screen()->Init(800, 600, false, false, false);
    s->opened = 1;
    while (s->window.Pump(1000)) s->pumps++;
}

}  // namespace

TEST(PlatformWindow, ThreadOwnsWindowOthersPresentWakeAndClose)
{
    WindowThreadState s;
    Thread thread;
    ASSERT_EQ(thread.Start(RunWindow, &s), 1);
    while (s.opened == 0) SleepMs(1);
    ASSERT_EQ(s.opened.load(), 1);
    EXPECT_TRUE(s.window.IsActive());  // shown counts as active without any window manager

    ScreenBackEnd* screen = s.window.Screen();
    ScreenLock lock;
    ASSERT_EQ(screen->Lock(ScreenSurface::Back, &lock), SCREEN_OK);
    EXPECT_EQ(lock.width, 800);
    EXPECT_EQ(lock.pitch, 1600);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) lock.pixels[y * 800 + x] = uint16_t(x ^ y);
    screen->Unlock(ScreenSurface::Back);
    // A rectangle reaching past the edge copies its inside part only.
    EXPECT_EQ(screen->Blit(780, 590, 900, 700, false), SCREEN_OK);
    ScreenLock shown;
    ASSERT_EQ(screen->Lock(ScreenSurface::Primary, &shown), SCREEN_OK);
    EXPECT_EQ(shown.pixels[599 * 800 + 799], uint16_t(799 ^ 599));
    EXPECT_EQ(shown.pixels[589 * 800 + 799], 0);

    int before = s.pumps;
    s.window.Wake();
    for (int i = 0; i < 2000 && s.pumps == before; i++) SleepMs(1);
    EXPECT_GT(s.pumps.load(), before);  // woken long before its 1 s wait ends

    // A renderer reset loses the surfaces: the next lock says so, a restore brings them back, and the
    // handler is asked to present the whole picture again.
    SDL_Event reset;
    std::memset(&reset, 0, sizeof reset);
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    // Losing the focus ends the active state.
    SDL_Event focus;
    std::memset(&focus, 0, sizeof focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    for (int i = 0; i < 2000 && s.window.IsActive(); i++) SleepMs(1);
    EXPECT_FALSE(s.window.IsActive());
    EXPECT_EQ(screen->Lock(ScreenSurface::Back, &lock), SCREEN_LOST);
    EXPECT_EQ(screen->Blit(0, 0, 10, 10, false), SCREEN_LOST);
    EXPECT_EQ(screen->RestorePrimary(), SCREEN_OK);
    EXPECT_EQ(screen->Lock(ScreenSurface::Back, &lock), SCREEN_OK);
    EXPECT_EQ(lock.pixels[599 * 800 + 799], uint16_t(799 ^ 599));  // the drawing survived

    s.window.Close();
    thread.Join();
    EXPECT_TRUE(s.destroyed);
    EXPECT_FALSE(s.window.IsOpen());
    ASSERT_FALSE(s.events.empty());
    EXPECT_EQ(s.events.front(), WindowEvent::Activated);
    EXPECT_EQ(s.events.back(), WindowEvent::Destroyed);
    EXPECT_NE(std::find(s.events.begin(), s.events.end(), WindowEvent::Exposed), s.events.end());
}

namespace {

struct ClipboardState {
    MainWindow window;
    std::atomic<int> opened{0};
    std::atomic<bool> stop{false};
    std::string got;
};

void RunClipboardWindow(void* arg)
{
    auto* s = static_cast<ClipboardState*>(arg);
    if (!OpenWindow(&s->window, &s->opened)) return;
    s->opened = 1;
    while (!s->stop) s->window.Pump(10);
    s->window.Pump(0);  // a request made just before the stop
    if (char* text = SDL_GetClipboardText()) {
        s->got = text;
        SDL_free(text);
    }
    s->window.Close();
}

}  // namespace

TEST(PlatformWindow, ClipboardTextOfAnotherThread)
{
    ClipboardState s;
    Thread thread;
    ASSERT_EQ(thread.Start(RunClipboardWindow, &s), 1);
    while (s.opened == 0) SleepMs(1);
    ASSERT_EQ(s.opened.load(), 1);
    EXPECT_EQ(s.window.SetClipboardText("Exception c0000005 \xE4"), 1);
    s.stop = true;
    thread.Join();
    EXPECT_EQ(s.got, "Exception c0000005 \xC3\xA4");  // Windows-1252 in, UTF-8 on the clipboard
    EXPECT_EQ(s.window.SetClipboardText("late"), 0);  // no window owns the clipboard any more
}

namespace {

// A toolkit with one gadget in the middle of the picture.
class OneGadgetHost : public ScriptHost {
public:
    std::atomic<int> asked{0};
    std::string shot;
    int InputPending() override { return 0; }
    int FindGadget(int id, int* x, int* y) override
    {
        asked++;
        if (id != 42) return 0;
        *x = 400;
        *y = 300;
        return 1;
    }
    int FindPopupItem(int, int*, int*) override { return 0; }
    int WriteScreenshot(const char* name) override
    {
        shot = name;
        return 1;
    }
};

struct ScriptedWindowState {
    MainWindow window;
    std::atomic<int> opened{0};
    uint32_t windowThread = 0;
    std::vector<std::string> events;
    bool otherThread = false;
};

void OnScriptedEvent(const WindowEvent& e, void* ctx)
{
    auto* s = static_cast<ScriptedWindowState*>(ctx);
    if (CurrentThreadId() != s->windowThread) s->otherThread = true;
    std::string text = DescribeEvent(e);
    if (!text.empty()) s->events.push_back(text);
    // As the toolkit's window procedure does.
    if (e.type == WindowEvent::Close) s->window.Close();
}

void RunScriptedWindow(void* arg)
{
    auto* s = static_cast<ScriptedWindowState*>(arg);
    s->windowThread = CurrentThreadId();
    if (!OpenWindow(&s->window, &s->opened)) return;
    s->window.SetEventHandler(OnScriptedEvent, s);
    s->opened = 1;
    while (s->window.Pump(1000)) {
    }
}

}  // namespace

// TWK_INPUT_SCRIPT: the window plays the script on its own thread and hands the handler the events,
// gadget positions asked of the installed host; quit closes the window as its close button would.
TEST(PlatformWindow, InputScriptDrivesTheHandler)
{
    std::string dir = MakeTempDir("twkwindowscript");
    ASSERT_FALSE(dir.empty());
    std::string path = dir + "/run.txt";
    const char script[] =
        "# a short run\n"
        "wait-gadget 42\n"
        "click-gadget 42\n"
        "key ctrl+F5\n"
        "type \xC3\xA9\n"
        "wheel 10 20 -1\n"
        "shot page.tga\n"
        "quit\n";
    ASSERT_EQ(WriteWholeFile(path.c_str(), script, sizeof script - 1), 1);
    setenv("TWK_INPUT_SCRIPT", path.c_str(), 1);

    ScriptedWindowState s;
    OneGadgetHost host;
    s.window.SetScriptHost(&host);
    uint32_t start = TimeMs();
    Thread thread;
    ASSERT_EQ(thread.Start(RunScriptedWindow, &s), 1);
    thread.Join();
    unsetenv("TWK_INPUT_SCRIPT");
    RemoveTree(dir.c_str());
    ASSERT_EQ(s.opened.load(), 1);

    std::vector<std::string> expected = {
        "move 400 300", "down 1 400 300", "up 1 400 300",
        "keydown 17 2", "keydown 116 2", "keyup 116 2", "keyup 17 0",
        "text \xC3\xA9", "move 10 20", "wheel 10 20 -1", "close", "destroyed",
    };
    EXPECT_EQ(s.events, expected);
    EXPECT_FALSE(s.otherThread);
    EXPECT_GE(host.asked.load(), 2);
    EXPECT_EQ(host.shot, "page.tga");
    // The click's button is held, and each command is followed by its step.
    EXPECT_GE(TimeMs() - start, SCRIPT_CLICK_MS + 4 * SCRIPT_STEP_MS);
    EXPECT_FALSE(s.window.IsOpen());
}
