// The window thread's life: open the window, make the Display, pump, then shut down in order.
#include "app/window_thread.h"

#include "core/fatal_error.h"
#include "gfx/display.h"
#include "menu/window_proc.h"
#include "platform/clock.h"

#include "core/safeguards.h"

namespace {

// How long one pump waits for events; the quit flag's wake-up ends the wait early.
constexpr uint32_t PUMP_WAIT_MS = 250;

}  // namespace

WindowThread::WindowThread() : softMouse(0), window(nullptr), display(nullptr), ready(0), quitFlag(0) {}

WindowThread::~WindowThread()
{
    SetQuitFlag();
    Join();
}

int WindowThread::Start(const platform::WindowOptions& opts, int hideCursor, uint32_t timeoutMs)
{
    options = opts;
    softMouse = hideCursor ? 1 : 0;
    quitFlag = 0;
    ready = 0;
    if (!thread.Start(&WindowThread::Run, this)) return 0;
    // Elapsed time, which survives the clock's wrap whatever the timeout.
    const uint32_t start = platform::TimeMs();
    while (!ready.load()) {
        if (platform::TimeMs() - start >= timeoutMs) {
            quitFlag = 1;
            FatalError("WinMain : can\xB4t create the Main Window");
        }
        platform::SleepMs(5);
    }
    return display.load() != nullptr;
}

void WindowThread::SetQuitFlag()
{
    std::lock_guard<std::mutex> guard(wakeLock);
    quitFlag = 1;
    if (platform::MainWindow* w = window.load()) w->Wake();
}

void WindowThread::Join() { thread.Join(); }

int WindowThread::Stop(uint32_t timeoutMs)
{
    SetQuitFlag();
    const uint32_t start = platform::TimeMs();
    while (thread.Running()) {
        if (platform::TimeMs() - start >= timeoutMs) return 0;
        platform::SleepMs(5);
    }
    Join();
    return 1;
}

void WindowThread::Run(void* arg)
{
    auto* self = static_cast<WindowThread*>(arg);
    auto* w = new platform::MainWindow;
    if (!w->Open(self->options)) {
        delete w;
        self->quitFlag = 1;
        self->ready = 1;
        return;
    }
    w->SetEventHandler(MenuWindowProc, w);
    auto* d = new Display;
    d->SetMode(self->options.fullScreen ? DISPLAY_FULL_SYSTEM : DISPLAY_WINDOW_SYSTEM, w->Screen(),
               self->options.width, self->options.height);
    if (self->softMouse) w->ShowCursor(false);
    self->window = w;
    self->display = d;
    self->ready = 1;

    while (!self->quitFlag.load() && w->Pump(PUMP_WAIT_MS)) {
    }
    if (w->IsOpen()) w->Close();
    QuitEvent().Set();
    // The menu system draws into the Display until the application has ended.
    while (!self->quitFlag.load()) platform::SleepMs(10);
    self->display = nullptr;
    delete d;
    {
        std::lock_guard<std::mutex> guard(self->wakeLock);
        self->window = nullptr;
    }
    delete w;
}
