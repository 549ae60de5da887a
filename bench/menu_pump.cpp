// The cost of one idle pump step and of queueing input into a full ring.
#include "gfx/memory_target.h"
#include "menu/menu_system.h"

#include <benchmark/benchmark.h>

namespace {

void IgnoreAll(Window*, MenuParam, int, MenuParam) {}

// Ten shown windows, nothing to do: the tick, an empty input ring, an empty posted ring, nothing dirty.
void BM_PumpIdle(benchmark::State& state)
{
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    menu.SetGlobalCallback(IgnoreAll);
    for (int i = 0; i < 10; i++) {
        menu.ShowWindow(menu.CreateFrameWindow(i * 10, i * 10, 200, 100, IgnoreAll, 0, 0, 0, 0));
    }
    for (int i = 0; i < 5; i++) menu.Pump();
    for (auto _ : state) benchmark::DoNotOptimize(menu.Pump());
}
BENCHMARK(BM_PumpIdle);

// A full ring drops the event.
void BM_PushInputFullRing(benchmark::State& state)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    while (menu.PushInput(1, WM_CHAR, 'a', 0, 0)) {
    }
    for (auto _ : state) benchmark::DoNotOptimize(menu.PushInput(1, WM_CHAR, 'b', 0, 0));
}
BENCHMARK(BM_PushInputFullRing);

// A full ring whose newest event is a move: the move merges into it.
void BM_PushMoveMergesFullRing(benchmark::State& state)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    while (menu.PushInput(1, WM_MOUSEMOVE, 0, 1, 1)) {
    }
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(menu.PushInput(0, WM_MOUSEMOVE, 0, x++ & 511, 5));
}
BENCHMARK(BM_PushMoveMergesFullRing);

}  // namespace
