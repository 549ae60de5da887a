// Printing 200 characters, in two lines of 100 that each fit the 800-pixel screen, with a font rendered
// from DejaVu at 16 pixels: every glyph is drawn, none is cut away by the clip.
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
    std::string text;
    while (text.size() < 200) text += "Der Torh\xFCter h\xE4lt den Ball. ";
    const std::string lines[2] = {text.substr(0, 100), text.substr(100, 100)};
    MemoryTarget screen(800, 600, 1, 0x1234);
    for (const std::string& line : lines) {
        if (font.TextWidth(line.c_str()) > screen.Width()) {
            state.SkipWithError("a line is wider than the screen");
            return;
        }
    }
    font.SetColor(0x00E0E0E0);
    for (auto _ : state) {
        for (int i = 0; i < 2; i++) {
            font.SetPos(0, 100 + 24 * i, 0);
            font.Print(&screen.canvas, lines[i].c_str());
        }
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
    state.counters["line_pixels"] = double(font.TextWidth(lines[0].c_str()));
}
BENCHMARK(BM_FontPrint200);
