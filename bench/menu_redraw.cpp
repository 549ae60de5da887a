// A whole-screen compose of a busy screen (the pump sleeps 10 ms between steps), a mouse move through
// 200 gadgets, and one step of the screen transition.
#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "menu/gadget.h"
#include "menu/input_ring.h"
#include "menu/menu_system.h"
#include "menu/screen_transition.h"
#include "menu/window.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;

// A gadget that fills its rectangle, about what a small sprite button costs to draw.
class Block : public Gadget {
public:
    Block(Window* window, int id, int x, int y) : Gadget(id, x, y, window) { SetSize(36, 16); }
    void Draw(Canvas* canvas, int x, int y) override
    {
        Rect r = rect.Offset(x, y);
        canvas->FillRect(&r, uint32_t(0x1084 + id), 0);
    }
    MenuParam HandleMessage(int, MenuParam, MenuParam) override { return 0; }
};

// An 800 x 600 screen background in a folder of its own.
struct Home {
    std::string root;
    LoadClass files;
    Home()
    {
        root = platform::MakeTempDir("twkredrawbench");
        platform::MakeDirectory((root + "/pictures").c_str());
        Picture picture(800, 600, 2);
        auto* p = reinterpret_cast<uint16_t*>(picture.pixels);
        for (int i = 0; i < 800 * 600; i++) p[i] = uint16_t(i * 37);
        picture.SaveTGA(nullptr, 0, (root + "/pictures/back.tga").c_str());
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("pictures\\", "tga");
    }
    ~Home() { platform::RemoveTree(root.c_str()); }
};

// Ten shown frame windows of 20 gadgets each over the background, the frames settled.
void BuildBusyScreen(MenuSystem& menu)
{
    menu.SetBackground("back.tga");
    for (int w = 0; w < 10; w++) {
        int id = menu.CreateFrameWindow(20 + (w % 5) * 150, 40 + (w / 5) * 260, 200, 220, nullptr, 0x785A3C, UNSET, 0x516171, 0x516171);
        Window* window = menu.FindWindow(id);
        for (int g = 0; g < 20; g++) window->AddGadget(new Block(window, g, (g % 4) * 48 + 4, (g / 4) * 40 + 8), g);
        menu.ShowWindow(id);
    }
    for (int i = 0; i < 3; i++) menu.Pump();
}

// The share of the 10 ms every modal loop sleeps between two pump steps that one frame takes.
void ReportAgainstLoopSleep(benchmark::State& state, uint64_t start)
{
    const double seconds = double(platform::PerfCounter() - start) / double(platform::PerfFrequency());
    if (state.iterations() > 0) state.counters["share_of_10ms_sleep"] = seconds / double(state.iterations()) / 0.010;
}

// A whole-screen frame: composed only, or redrawn with its present as the pump does it.
void WholeScreen(benchmark::State& state, bool present)
{
    Home home;
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, &home.files, 800, 600);
    BuildBusyScreen(menu);
    const uint64_t start = platform::PerfCounter();
    for (auto _ : state) {
        menu.InvalidateAll();
        if (present) menu.Redraw();
        else menu.Compose(&target.canvas);
        benchmark::DoNotOptimize(target.shown.data());
    }
    ReportAgainstLoopSleep(state, start);
}

void BM_ComposeFull800x600_10Windows200Gadgets(benchmark::State& state) { WholeScreen(state, false); }
BENCHMARK(BM_ComposeFull800x600_10Windows200Gadgets)->Unit(benchmark::kMillisecond);

void BM_RedrawFull800x600_10Windows200Gadgets(benchmark::State& state) { WholeScreen(state, true); }
BENCHMARK(BM_RedrawFull800x600_10Windows200Gadgets)->Unit(benchmark::kMillisecond);

// Moves between the first and the last of 200 gadgets of one window: every move leaves one gadget
// and enters another, and the hit test walks the whole table for the first.
void BM_MouseMove200Gadgets(benchmark::State& state)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    int id = menu.CreateFrameWindow(0, 0, 800, 600, nullptr, 0x404040, UNSET, UNSET, UNSET);
    Window* window = menu.FindWindow(id);
    for (int g = 0; g < 200; g++) window->AddGadget(new Block(window, g, (g % 20) * 40, (g / 20) * 40), g);
    menu.ShowWindow(id);
    menu.Pump();
    int i = 0;
    for (auto _ : state) {
        int first = (i++ & 1) == 0;
        menu.DispatchMouse(WM_MOUSEMOVE, first ? 10 : 770, first ? 5 : 365, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMove200Gadgets);

uint32_t gBenchNow = 0;

// One 10 ms step of a running transition on the 800 x 600 screen; a finished one is restarted
// outside the timing.
void BM_TransitionStep800x600(benchmark::State& state)
{
    platform::SetTimeSource([] { return gBenchNow; });
    platform::SeedRandom(7);
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    ScreenTransition transition(&menu);
    Canvas offscreen;
    transition.Capture(&offscreen);
    transition.Start(&target.canvas, TRANSITION_MS);
    for (auto _ : state) {
        gBenchNow += 10;
        transition.Step(&target.canvas);
        if (!transition.IsRunning()) {
            state.PauseTiming();
            transition.Start(&target.canvas, TRANSITION_MS);
            state.ResumeTiming();
        }
    }
    platform::SetTimeSource(nullptr);
}
BENCHMARK(BM_TransitionStep800x600);

}  // namespace
