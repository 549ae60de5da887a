// Blitter speed in every row form: a full-screen plain blit against memcpy, colour-keyed sprites
// against SDL's blitter and against a plain select loop compiled for this processor, and key-run and
// alpha sprites in time per pixel.
#include "gfx/image.h"
#include "gfx/memory_target.h"
#include "gfx/row_forms.h"
#include "platform/process.h"

#include "bench/bench_goals.h"
#include "tools/image_data_writer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Times the row forms by registering benchmarks under names built from each form's own name, then
// comparing the best form with its peers through those names. Forms() finds which forms can be
// selected here, and a UseForm in each blit benchmark switches the process-wide selection for that
// run, so two such runs must not overlap. The sprite benchmarks go through Sprites(), which
// repeats one set of blits on a memory screen. Disc() supplies the picture and Positions the
// places, shared with the SDL and select-loop peers so that they draw the same work.
constexpr int SCREEN_W = 800, SCREEN_H = 600;
constexpr int SPRITE = 64, SPRITES = 100;
// Full green in 5-5-5 is 0x03E0; with the green field moved up one bit for 5-6-5 it becomes this
// value.
constexpr uint16_t KEY = 0x07C0;

// The forms as the blitter runs them: hasMMX 0 the portable one, hasMMX 1 the best the probe offers.
struct Form {
    // Borrowed. The Form is copied into the registered benchmarks, so the table must stay alive
    // until they have run.
    const RowForms* forms;
    int hasMMX;
};

std::vector<Form> Forms()
{
    std::vector<Form> all = {{&PORTABLE_ROW_FORMS, 0}};
    // A form's getter may give null, and a form may exist without being selectable. It is listed
    // only if the selection really lands on it under its own probe; otherwise a benchmark would
    // carry one form's name and time another.
    for (const RowForms* f : {&WIDE_ROW_FORMS, Sse2RowForms(), Avx2RowForms(), Avx512RowForms()}) {
        if (!f) continue;
        platform::SetCpuidProbe(ProbeOffering(*f));
        ReselectRowForms();
        if (&BestRowForms() == f) all.push_back({f, 1});
    }
    // Both steps matter: the probe is dropped and the choice made again, so that BestRowForms() in
    // main no longer reflects the last form tried.
    platform::SetCpuidProbe(nullptr);
    ReselectRowForms();
    return all;
}

// Makes the form the one the blitter runs for as long as it lives.
struct UseForm {
    // Changes only the selection. The caller must also copy hasMMX to its canvas, as the portable
    // form is asked for with 0.
    explicit UseForm(const Form& f)
    {
        platform::SetCpuidProbe(ProbeOffering(*f.forms));
        ReselectRowForms();
    }
    // Goes back to no probe, not to the one before, so an inner UseForm would also end the effect
    // of an outer one.
    ~UseForm()
    {
        platform::SetCpuidProbe(nullptr);
        ReselectRowForms();
    }
};

void PerPixel(benchmark::State& state)
{
    // One iteration covers 100 * 64 * 64 = 409,600 pixels, transparent ones included. The rate
    // flag gives pixels per second and the invert flag turns that into seconds per pixel: an
    // iteration of 409.6 microseconds shows as 1 ns.
    state.counters["per_pixel"] = benchmark::Counter(double(SPRITES) * SPRITE * SPRITE,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void FullScreenBlit(benchmark::State& state, Form form)
{
    UseForm use(form);
    MemoryTarget screen(SCREEN_W, SCREEN_H, 1, 0x1234);
    screen.canvas.hasMMX = form.hasMMX;
    std::vector<uint8_t> data(size_t(SCREEN_W) * SCREEN_H * 2);
    for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(i * 7);
    Image image;
    image.SetDescriptor(SCREEN_W, SCREEN_H, 0, 16, 0, 0, 0);
    for (auto _ : state) {
        image.Blit(&screen.canvas, data.data(), data.size(), nullptr, 0, 0);
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

void FullScreenMemcpy(benchmark::State& state)
{
    // Filling both buffers here touches their memory before the timed loop, so the first writes to
    // new pages are not counted.
    std::vector<uint16_t> dst(size_t(SCREEN_W) * SCREEN_H, 0x1234);
    std::vector<uint8_t> data(dst.size() * 2);
    for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(i * 7);
    for (auto _ : state) {
        memcpy(dst.data(), data.data(), data.size());
        // Nothing reads dst afterwards. Without the two calls below, the compiler could drop the
        // copy or merge the repeats.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// A 64 x 64 disc on the key; its edge ring is blended in the alpha layout.
SourceImage Disc()
{
    SourceImage src(SPRITE, SPRITE);
    for (int y = 0; y < SPRITE; y++)
        for (int x = 0; x < SPRITE; x++) {
            // 31.5 is the middle between pixels 0 and 63, which makes the disc symmetric.
            double r = std::hypot(x - 31.5, y - 31.5);
            SourcePixel& p = src.At(x, y);
            p.transparent = r > 30.0;
            // A 5-6-5 style gradient cut to 15 bits. For x = 10, y = 20 the fields are 5 << 11, 10
            // << 6 and 30, together 0x2A9E.
            p.value = uint16_t(((x >> 1) << 11 | (y >> 1) << 6 | ((x + y) & 31)) & 0x7FFF);
            // A pixel equal to the key would turn into a hole; flipping the lowest bit moves it by
            // one step only, as from 0x07C0 to 0x07C1.
            if (p.value == KEY || p.value == 0x03E0) p.value ^= 1;
            // The cast applies before the multiplication by 4, so the ring has three steps: 4, 20
            // and 36 from the outside in. At r = 28.5, int(1.5) is 1 and the code is 4 * (1 + 4) =
            // 20. Everything within radius 27 gets 60.
            p.alphaCode = r > 27.0 ? uint8_t(4 * (1 + int(30.0 - r) * 4)) : 60;
        }
    return src;
}

struct Positions {
    int x[SPRITES], y[SPRITES];
    Positions()
    {
        for (int i = 0; i < SPRITES; i++) {
            // The remainders keep each sprite wholly on the screen: x is at most 735 and y at most
            // 535. Sprite 10 lands at 234, 74. The select loop does no clipping and would write
            // past its buffer without this.
            x[i] = (i * 97) % (SCREEN_W - SPRITE);
            y[i] = (i * 61) % (SCREEN_H - SPRITE);
        }
    }
};

// The data must be encoded to suit flags and bpp. The table is passed for 8-bit pixels and is null
// for 16-bit ones.
void Sprites(benchmark::State& state, const Form& form, uint8_t flags, const std::vector<uint8_t>& data, int bpp,
             const uint16_t* table)
{
    UseForm use(form);
    MemoryTarget screen(SCREEN_W, SCREEN_H, 1, 0x1234);
    screen.canvas.hasMMX = form.hasMMX;
    Image image;
    // KEY does not fit in 8 bits, so 8-bit sprites get the small key 3.
    image.SetDescriptor(SPRITE, SPRITE, bpp == 8 ? 3 : KEY, bpp, flags, 0, 0);
    // Bytes from one source row to the next: 128 at 16 bits, 64 at 8.
    image.descriptor.pitch = int16_t(SPRITE * (bpp > 8 ? 2 : 1));
    Positions at;
    for (auto _ : state) {
        for (int i = 0; i < SPRITES; i++)
            image.Blit(&screen.canvas, data.data(), data.size(), table, at.x[i], at.y[i]);
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
    PerPixel(state);
}

void ColourKeySprites(benchmark::State& state, Form form)
{
    Sprites(state, form, IMAGE_COLOR_KEY, EncodePlainData(Disc(), true, KEY), 16, nullptr);
}

void ColourKeySpritesSDL(benchmark::State& state)
{
    std::vector<uint16_t> screen(size_t(SCREEN_W) * SCREEN_H, 0x1234);
    std::vector<uint8_t> bytes = EncodePlainData(Disc(), true, KEY);
    std::vector<uint16_t> sprite(bytes.size() / 2);
    memcpy(sprite.data(), bytes.data(), bytes.size());
    // The surfaces use the vectors' memory without owning it, so both vectors must outlive them;
    // freeing a surface leaves its pixels alone.
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(screen.data(), SCREEN_W, SCREEN_H, 16, SCREEN_W * 2,
                                                          SDL_PIXELFORMAT_RGB565);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(sprite.data(), SPRITE, SPRITE, 16, SPRITE * 2,
                                                          SDL_PIXELFORMAT_RGB565);
    if (!dst || !src) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetColorKey(src, SDL_TRUE, KEY);
    Positions at;
    for (auto _ : state) {
        for (int i = 0; i < SPRITES; i++) {
            // SDL writes the clipped rectangle back into r, so it is built afresh for each blit.
            SDL_Rect r{at.x[i], at.y[i], SPRITE, SPRITE};
            SDL_BlitSurface(src, nullptr, dst, &r);
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    PerPixel(state);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// The peer: the same sprites by a per-pixel select, compiled like this whole file with -O3 for the
// running processor (see bench/CMakeLists.txt).
void ColourKeySpritesSelectLoop(benchmark::State& state)
{
    std::vector<uint16_t> screen(size_t(SCREEN_W) * SCREEN_H, 0x1234);
    std::vector<uint8_t> bytes = EncodePlainData(Disc(), true, KEY);
    std::vector<uint16_t> sprite(bytes.size() / 2);
    memcpy(sprite.data(), bytes.data(), bytes.size());
    Positions at;
    for (auto _ : state) {
        for (int i = 0; i < SPRITES; i++)
            for (int y = 0; y < SPRITE; y++) {
                uint16_t* d = screen.data() + size_t(at.y[i] + y) * SCREEN_W + size_t(at.x[i]);
                const uint16_t* s = sprite.data() + size_t(y) * SPRITE;
                // Every pixel is stored, a keyed one with its own old value. With no branch around
                // the store, the compiler can turn the row into vector selects.
                for (int x = 0; x < SPRITE; x++) d[x] = s[x] == KEY ? d[x] : s[x];
            }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    PerPixel(state);
}

void KeyRunSprites(benchmark::State& state, Form form)
{
    Sprites(state, form, IMAGE_KEY_RUNS | IMAGE_COLOR_KEY, EncodeKeyRunData(Disc(), true, KEY), 16, nullptr);
}

void AlphaSprites16(benchmark::State& state)
{
    // The temporary Form lasts until Sprites returns, long enough for the UseForm inside it.
    Sprites(state, {&BestRowForms(), 1}, IMAGE_ALPHA | IMAGE_COLOR_KEY, EncodeAlphaData(Disc(), true), 16, nullptr);
}

void AlphaSprites8(benchmark::State& state)
{
    SourceImage src = Disc();
    // With 8-bit pixels the value is an index into the table, so it is cut to 0..255.
    for (SourcePixel& p : src.pixels) p.value &= 0xFF;
    uint16_t table[256];
    // The product is taken before the mask: entry 200 is 25,800, or 0x64C8, and entry 255 wraps
    // from 0x807F to 0x007F.
    for (int i = 0; i < 256; i++) table[i] = uint16_t(i * 0x0081 & 0x7FFF);
    Sprites(state, {&BestRowForms(), 1}, IMAGE_ALPHA | IMAGE_COLOR_KEY, EncodeAlphaData(src, false), 8, table);
}

}  // namespace

int main(int argc, char** argv)
{
    // Runs before anything is registered, since it switches the selection while it tries the
    // forms.
    const std::vector<Form> forms = Forms();
    for (const Form& f : forms)
        benchmark::RegisterBenchmark((std::string("FullScreenBlit/") + f.forms->name).c_str(), FullScreenBlit, f);
    benchmark::RegisterBenchmark("FullScreenMemcpy", FullScreenMemcpy);
    for (const Form& f : forms)
        benchmark::RegisterBenchmark((std::string("ColourKeySprites/") + f.forms->name).c_str(), ColourKeySprites, f);
    benchmark::RegisterBenchmark("ColourKeySpritesSDL", ColourKeySpritesSDL);
    benchmark::RegisterBenchmark("ColourKeySpritesSelectLoop", ColourKeySpritesSelectLoop);
    for (const Form& f : forms)
        benchmark::RegisterBenchmark((std::string("KeyRunSprites/") + f.forms->name).c_str(), KeyRunSprites, f);
    benchmark::RegisterBenchmark("AlphaSprites16", AlphaSprites16);
    benchmark::RegisterBenchmark("AlphaSprites8", AlphaSprites8);

    // The goals find their results by name, so these strings must match the registered ones
    // exactly.
    const std::string best = BestRowForms().name;
    return RunBenchmarksWithGoals(
        argc, argv,
        {
            {"plain 16-bit blit of 800 x 600 against memcpy", "FullScreenBlit/" + best, "FullScreenMemcpy",
             BenchGoal::SPEED, 0.9},
            {"100 colour-keyed 64 x 64 sprites against SDL_BlitSurface", "ColourKeySprites/" + best,
             "ColourKeySpritesSDL", BenchGoal::SPEED, 4.0},
            {"100 colour-keyed 64 x 64 sprites against a select loop built -O3 -march=native",
             "ColourKeySprites/" + best, "ColourKeySpritesSelectLoop", BenchGoal::WITHIN, 1.3},
        });
}
