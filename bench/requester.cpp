// The backdrop of an 800 x 600 screen: its grey copy alone, the whole first backdrop (grab, grey,
// window shown and taken away again), and a second one over it, which copies the first; memcpy of the
// screen for scale.
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/requester.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int PIXELS = 800 * 600;

std::vector<uint16_t> Screen()
{
    std::vector<uint16_t> pixels(PIXELS);
    for (int i = 0; i < PIXELS; i++) pixels[i] = uint16_t(i * 37);
    return pixels;
}

void BM_GreyPixels800x600(benchmark::State& state)
{
    const std::vector<uint16_t> source = Screen();
    std::vector<uint16_t> pixels = source;
    for (auto _ : state) {
        GreyPixels(pixels.data(), PIXELS, 0);
        benchmark::DoNotOptimize(pixels.data());
        state.PauseTiming();
        pixels = source;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * PIXELS * 2);
}
BENCHMARK(BM_GreyPixels800x600)->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreen800x600(benchmark::State& state)
{
    const std::vector<uint16_t> source = Screen();
    std::vector<uint16_t> pixels(PIXELS);
    for (auto _ : state) {
        memcpy(pixels.data(), source.data(), PIXELS * 2);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * PIXELS * 2);
}
BENCHMARK(BM_MemcpyScreen800x600)->Unit(benchmark::kMicrosecond);

// levels - 1 backdrops stay shown while the topmost is made and taken away again.
void Backdrops(benchmark::State& state, int levels)
{
    MemoryTarget target;
    target.pixels = Screen();
    MenuSystem menu(&target, nullptr, nullptr, 800, 600);
    for (int i = 1; i < levels; i++) ShowBackdrop();
    for (auto _ : state) {
        ShowBackdrop();
        RemoveBackdrop();
    }
    for (int i = 1; i < levels; i++) RemoveBackdrop();
}

void BM_Backdrop800x600(benchmark::State& state) { Backdrops(state, 1); }
BENCHMARK(BM_Backdrop800x600)->Unit(benchmark::kMicrosecond);

void BM_SecondBackdrop800x600(benchmark::State& state) { Backdrops(state, 2); }
BENCHMARK(BM_SecondBackdrop800x600)->Unit(benchmark::kMicrosecond);

}  // namespace
