// Blitter speed: a full-screen plain blit against memcpy, colour-keyed sprites against SDL's blitter,
// and key-run and alpha sprites in ns per pixel.
#include "gfx/image.h"
#include "gfx/memory_target.h"

#include "tools/image_data_writer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int SCREEN_W = 800, SCREEN_H = 600;
constexpr int SPRITE = 64, SPRITES = 100;
constexpr uint16_t KEY = 0x07C0;

// The full screen in 5-6-5, the row forms chosen by wide.
struct Screen : MemoryTarget {
    explicit Screen(int wide) : MemoryTarget(SCREEN_W, SCREEN_H, 1, 0x1234) { canvas.hasMMX = wide; }
};

void FullScreenBlit(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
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
    state.SetLabel(state.range(0) ? "64-bit moves" : "portable");
}
BENCHMARK(FullScreenBlit)->Arg(1)->Arg(0);

void FullScreenMemcpy(benchmark::State& state)
{
    std::vector<uint16_t> dst(size_t(SCREEN_W) * SCREEN_H, 0x1234);
    std::vector<uint8_t> data(dst.size() * 2);
    for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(i * 7);
    for (auto _ : state) {
        memcpy(dst.data(), data.data(), data.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(FullScreenMemcpy);

// A 64 x 64 disc on the key; its edge ring is blended in the alpha layout.
SourceImage Disc()
{
    SourceImage src(SPRITE, SPRITE);
    for (int y = 0; y < SPRITE; y++)
        for (int x = 0; x < SPRITE; x++) {
            double r = std::hypot(x - 31.5, y - 31.5);
            SourcePixel& p = src.At(x, y);
            p.transparent = r > 30.0;
            p.value = uint16_t(((x >> 1) << 11 | (y >> 1) << 6 | ((x + y) & 31)) & 0x7FFF);
            if (p.value == KEY || p.value == 0x03E0) p.value ^= 1;
            p.alphaCode = r > 27.0 ? uint8_t(4 * (1 + int(30.0 - r) * 4)) : 60;
        }
    return src;
}

struct Positions {
    int x[SPRITES], y[SPRITES];
    Positions()
    {
        for (int i = 0; i < SPRITES; i++) {
            x[i] = (i * 97) % (SCREEN_W - SPRITE);
            y[i] = (i * 61) % (SCREEN_H - SPRITE);
        }
    }
};

void Sprites(benchmark::State& state, uint8_t flags, const std::vector<uint8_t>& data, int bpp, const uint16_t* table)
{
    Screen screen(1);
    Image image;
    image.SetDescriptor(SPRITE, SPRITE, bpp == 8 ? 3 : KEY, bpp, flags, 0, 0);
    image.descriptor.pitch = int16_t(SPRITE * (bpp > 8 ? 2 : 1));
    Positions at;
    for (auto _ : state) {
        for (int i = 0; i < SPRITES; i++)
            image.Blit(&screen.canvas, data.data(), data.size(), table, at.x[i], at.y[i]);
        benchmark::DoNotOptimize(screen.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_pixel"] = benchmark::Counter(double(SPRITES) * SPRITE * SPRITE,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void ColourKeySprites(benchmark::State& state)
{
    Sprites(state, IMAGE_COLOR_KEY, EncodePlainData(Disc(), true, KEY), 16, nullptr);
}
BENCHMARK(ColourKeySprites);

void ColourKeySpritesSDL(benchmark::State& state)
{
    std::vector<uint16_t> screen(size_t(SCREEN_W) * SCREEN_H, 0x1234);
    std::vector<uint8_t> bytes = EncodePlainData(Disc(), true, KEY);
    std::vector<uint16_t> sprite(bytes.size() / 2);
    memcpy(sprite.data(), bytes.data(), bytes.size());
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
            SDL_Rect r{at.x[i], at.y[i], SPRITE, SPRITE};
            SDL_BlitSurface(src, nullptr, dst, &r);
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_pixel"] = benchmark::Counter(double(SPRITES) * SPRITE * SPRITE,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(ColourKeySpritesSDL);

void KeyRunSprites(benchmark::State& state)
{
    Sprites(state, IMAGE_KEY_RUNS | IMAGE_COLOR_KEY, EncodeKeyRunData(Disc(), true, KEY), 16, nullptr);
}
BENCHMARK(KeyRunSprites);

void AlphaSprites16(benchmark::State& state)
{
    Sprites(state, IMAGE_ALPHA | IMAGE_COLOR_KEY, EncodeAlphaData(Disc(), true), 16, nullptr);
}
BENCHMARK(AlphaSprites16);

void AlphaSprites8(benchmark::State& state)
{
    SourceImage src = Disc();
    for (SourcePixel& p : src.pixels) p.value &= 0xFF;
    uint16_t table[256];
    for (int i = 0; i < 256; i++) table[i] = uint16_t(i * 0x0081 & 0x7FFF);
    Sprites(state, IMAGE_ALPHA | IMAGE_COLOR_KEY, EncodeAlphaData(src, false), 8, table);
}
BENCHMARK(AlphaSprites8);

}  // namespace
