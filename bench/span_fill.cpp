// Span filler speed: megapixels per second for each filler, portable against SSE2.
#include "engine3d/span_fill.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Runs a single filler over a prepared 512 x 384 frame, in the portable or the SSE2 form chosen by
// the benchmark argument. One Frame supplies texels, span table and pixel buffers, and two
// descriptors point into it, one for textured fillers and one for Gouraud ones. Only the depth
// buffer is reset between passes; colours carry over from one pass to the next.
constexpr int WIDTH = 512, ROWS = 384, TEX = 256;

enum Filler { TEXTURED_Z, TEXTURED, KEYED_Z, ALPHA_Z, GOURAUD_Z, GOURAUD_BLEND_Z };

// A full-frame polygon in perspective: W falls across the row, the texture repeats.
struct Frame {
    std::vector<uint32_t> colour = std::vector<uint32_t>(size_t(WIDTH) * ROWS, 0x00406080);
    std::vector<int32_t> depth = std::vector<int32_t>(size_t(WIDTH) * ROWS, 0);
    std::vector<uint32_t> texels = std::vector<uint32_t>(size_t(TEX) * TEX);
    std::vector<SpanEntry> spans = std::vector<SpanEntry>(ROWS);
    Frame()
    {
        // Every ninth texel equals the key value handed over in TexturedSpans; the rest have the
        // top bit set, so the hash cannot produce the key by chance.
        for (int i = 0; i < TEX * TEX; i++)
            texels[i] = i % 9 == 0 ? 0x0000FF00u : uint32_t(i * 2654435761u) | 0x80000000u;
        for (int y = 0; y < ROWS; y++) {
            SpanEntry& s = spans[y];
            memset(&s, 0, sizeof(s));
            s.leftX = -0.5f;
            s.rightX = WIDTH + 0.5f;
            // With the step of -0.0004 used in Fill, W goes from 0.5 to about 0.5 - 512 * 0.0004 =
            // 0.295, so it stays positive across the row.
            s.leftW = 0.5f;
            s.leftV = float(y) * 0.5f * TEX * 4096.0f * 0.25f;
            s.leftRed = 0.9f * 32768, s.rightRed = 0.2f * 32768;
            s.leftGreen = 0.5f * 32768, s.rightGreen = 0.99f * 32768;
            s.leftBlue = s.rightBlue = 0.7f * 32768;
            s.leftAlpha = 0.2f * 32768, s.rightAlpha = 0.8f * 32768;
        }
    }
};

void Fill(benchmark::State& state, int filler)
{
    const SpanFillers* form = state.range(0) ? Sse2SpanFillers() : PortableSpanFillers();
    // The return is needed as well: SkipWithError does not leave the function, and form is
    // dereferenced below.
    if (!form) {
        state.SkipWithError("built without SSE2");
        return;
    }
    Frame f;
    TexturedSpans t = {f.texels.data(), f.spans.data(), f.colour.data(), f.depth.data(), ROWS, WIDTH,
                       -0.0004f, 0.5f * 4096.0f * 0.75f, 0.0f, 16, 4, (TEX - 1) * 4096u, uint32_t(TEX - 1) << 20,
                       0x0000FF00u};
    GouraudSpans g = {f.spans.data(), f.colour.data(), f.depth.data(), ROWS, WIDTH, -0.0004f};
    // Indexed by Filler, so the order must follow the enum, with ALPHA_Z the last textured entry.
    void (*textured[])(const TexturedSpans*) = {form->texturedZ, form->textured, form->keyedZ, form->alphaZ};
    for (auto _ : state) {
        state.PauseTiming();
        memset(f.depth.data(), 0, f.depth.size() * 4);  // every pixel passes the z test
        state.ResumeTiming();
        if (filler <= ALPHA_Z)
            textured[filler](&t);
        else
            (filler == GOURAUD_Z ? form->gouraudZ : form->gouraudBlendZ)(&g);
        benchmark::DoNotOptimize(f.colour.data());
        benchmark::ClobberMemory();
    }
    // The library multiplies this by the iteration count and divides by time; one pass is 512 *
    // 384 * 1e-6 = 0.196608 megapixels.
    state.counters["Mpx_per_s"] = benchmark::Counter(double(WIDTH) * ROWS * 1e-6,
                                                        benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(form->name);
}

void TexturedSpansZ(benchmark::State& state) { Fill(state, TEXTURED_Z); }
void TexturedSpansNoZ(benchmark::State& state) { Fill(state, TEXTURED); }
void KeyedSpansZ(benchmark::State& state) { Fill(state, KEYED_Z); }
void AlphaSpansZ(benchmark::State& state) { Fill(state, ALPHA_Z); }
void GouraudSpansZ(benchmark::State& state) { Fill(state, GOURAUD_Z); }
void GouraudBlendSpansZ(benchmark::State& state) { Fill(state, GOURAUD_BLEND_Z); }
BENCHMARK(TexturedSpansZ)->Arg(0)->Arg(1);
BENCHMARK(TexturedSpansNoZ)->Arg(0)->Arg(1);
BENCHMARK(KeyedSpansZ)->Arg(0)->Arg(1);
BENCHMARK(AlphaSpansZ)->Arg(0)->Arg(1);
BENCHMARK(GouraudSpansZ)->Arg(0)->Arg(1);
BENCHMARK(GouraudBlendSpansZ)->Arg(0)->Arg(1);

}  // namespace
