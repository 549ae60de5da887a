// Printing a 200-character line with a font rendered from DejaVu at 16 pixels.
#include "gfx/font.h"
#include "gfx/memory_target.h"
#include "tools/font_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

static void BM_FontPrint200(benchmark::State& state)
{
    FontSource source;
    if (!RenderFontSource(DefaultOutlineFont(0), 16, &source)) {
        state.SkipWithError("no outline font");
        return;
    }
    std::vector<uint8_t> bytes = EncodeFont(source);
    int error = 0;
    Font font(nullptr, "", &error);
    font.Load(bytes.data(), bytes.size());
    std::string line;
    while (line.size() < 200) line += "Der Torh\xFCter h\xE4lt den Ball. ";
    line.resize(200);
    MemoryTarget screen(800, 600, 1, 0x1234);
    font.SetColor(0x00E0E0E0);
    for (auto _ : state) {
        font.SetPos(0, 100, 0);
        font.Print(&screen.canvas, line.c_str());
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FontPrint200);
