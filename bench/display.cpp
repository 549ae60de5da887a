// Presenting through the display into the SDL window's shown picture, with a plain row copy of the
// same pixels beside it.
#include "gfx/canvas.h"
#include "gfx/display.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "platform/main_window.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Times Present for a rectangle of an 800 x 600 picture in a real window, and a row-by-row memcpy
// of the same size for scale. A WindowThread opens, pumps and closes the window on a thread of its
// own while the benchmark thread draws once and then presents repeatedly. The two threads talk
// through the atomics state and quit, and the window's screen may be used only after Start has
// returned true.
struct WindowThread {
    platform::MainWindow window;
    platform::Thread thread;
    std::atomic<int> state{0};  // 1 open, -1 failed
    std::atomic<bool> quit{false};

    static void Run(void* arg)
    {
        auto* self = static_cast<WindowThread*>(arg);
        platform::WindowOptions options;
        if (!self->window.Open(options)) {
            self->state = -1;
            return;
        }
        self->state = 1;
        // Ends on quit or when Pump returns false; the window is then closed on the thread that
        // opened it.
        while (!self->quit && self->window.Pump(50)) {
        }
        self->window.Close();
    }
    bool Start()
    {
        thread.Start(Run, this);
        while (state == 0) platform::SleepMs(1);
        return state == 1;
    }
    ~WindowThread()
    {
        // quit is set before the wake-up, so the woken loop sees it. The join must come last,
        // because Run uses the members until it returns.
        quit = true;
        window.Wake();
        thread.Join();
    }
};

void PresentRect(benchmark::State& state, int w, int h)
{
    WindowThread wt;
    if (!wt.Start()) {
        state.SkipWithError("no window");
        return;
    }
    // Declared after wt, so it is destroyed first, while the window it presents to still exists.
    Display display;
    display.SetMode(DISPLAY_WINDOW_SYSTEM, wt.window.Screen(), 800, 600);
    Canvas canvas;
    display.BeginDraw(&canvas);
    // Relies on rows of 800 pixels with no gap between them.
    for (int i = 0; i < 800 * 600; i++) canvas.pixels[i] = uint16_t(i * 7);
    display.EndDraw(&canvas);
    Rect r = {100, 100, 100 + w, 100 + h};
    // Right and bottom are exclusive. A full-size rectangle starting at 100, 100 would reach 900,
    // 700, beyond the picture, so it starts at the corner.
    if (w == 800) r = {0, 0, 800, 600};
    for (auto _ : state) benchmark::DoNotOptimize(display.Present(&r));
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 2);
}

void RowCopy(benchmark::State& state, int w, int h)
{
    std::vector<uint16_t> from(800 * 600, 7), to(800 * 600);
    for (auto _ : state) {
        // Rows lie 800 pixels apart in both buffers; the small case copies 200 bytes from each of
        // 30 rows and skips the rest.
        for (int y = 0; y < h; y++) std::memcpy(&to[size_t(y) * 800], &from[size_t(y) * 800], size_t(w) * 2);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 2);
}

}  // namespace

BENCHMARK_CAPTURE(PresentRect, full_800x600, 800, 600);
BENCHMARK_CAPTURE(PresentRect, rect_100x30, 100, 30);
BENCHMARK_CAPTURE(RowCopy, memcpy_800x600, 800, 600);
BENCHMARK_CAPTURE(RowCopy, memcpy_100x30, 100, 30);
