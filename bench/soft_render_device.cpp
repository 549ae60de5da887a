// Render device speed: small triangles per second, from camera space through clipping, set-up and fill.
#include "engine3d/cpu_info.h"
#include "engine3d/device_vertex.h"
#include "engine3d/soft_render_device.h"
#include "engine3d/texture3d.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Builds a fixed set of camera-space triangles for one kind and replays it against a software
// device for as long as the benchmark library asks. The kind decides the corner depths, the bound
// texture and the key flag, while frame size and triangle count are shared. Device state and the
// clear are redone before each pass with the clock stopped, so the figures cover the draw calls.
constexpr int WIDTH = 320, HEIGHT = 240, TRIANGLES = 2000, TEX = 64;

enum Kind { GOURAUD, TEXTURED, KEYED, NEAR_CUT };

// Triangles of about 8 x 8 pixels (32 covered) scattered over the frame at depths 2 to 6; NEAR_CUT
// puts one corner of each behind the near plane.
std::vector<DeviceVertex> MakeTriangles(int kind)
{
    // The fixed seed gives every kind the same positions, so their speeds can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(8, float(WIDTH) - 8), row(8, float(HEIGHT) - 8), depth(2, 6);
    std::vector<DeviceVertex> v;
    for (int i = 0; i < TRIANGLES; i++) {
        float X = pos(rng), Y = row(rng), z = depth(rng);
        const float corner[3][2] = {{0, 0}, {8, 1}, {2, 8}};
        for (int k = 0; k < 3; k++) {
            float cz = kind == NEAR_CUT && k == 0 ? 0.5f : z;
            // Undoes the perspective divide: the pixel offset from the centre is scaled by depth,
            // so column 240 at depth 4 gives (240 - 160) / 160 * 4 = 2. Using cz keeps the
            // NEAR_CUT corner on the same line of sight; y also uses half the width, negated
            // because rows count downwards.
            float x = (X + corner[k][0] - WIDTH / 2.0f) / (WIDTH / 2.0f) * cz;
            float y = (Y + corner[k][1] - HEIGHT / 2.0f) / -(WIDTH / 2.0f) * cz;
            v.push_back(DeviceVertex{x, y, cz, corner[k][0] / 8, corner[k][1] / 8, 0.9f, 0.6f - 0.1f * k, 0.3f, 1});
        }
    }
    return v;
}

void Triangles(benchmark::State& state, int kind)
{
    CpuData cpu{};
    cpu.hasMMX = 1;
    RenderSettings settings{0, 0, 0, 1, 1};
    SoftRenderDevice device(nullptr, &cpu, &settings, WIDTH, HEIGHT);
    Texture3D texture;
    TextureLevel& level = texture.levels[0][0];
    level.width = level.height = TEX;
    level.log2Width = 6;
    level.pixels = new uint32_t[TEX * TEX];
    // Every seventh texel has a zero top byte; i * 977 stays below 2^24, so the others keep 0xFF
    // there.
    for (int i = 0; i < TEX * TEX; i++) level.pixels[i] = i % 7 == 0 ? 0x0000FF00u : 0xFF000000u | uint32_t(i * 977);
    texture.levelCount = 1;
    texture.hasKeyTexels = kind == KEYED;
    std::vector<DeviceVertex> v = MakeTriangles(kind);
    for (auto _ : state) {
        state.PauseTiming();
        device.BeginScreenSpace();
        device.Clear(0x00203040);
        device.SetProjection(1.0f, 1.0f, 0, 1.0f, 5000.0f, 0, 0, 0, 0);
        device.SetZBuffer(1);
        device.SetBlendMode(0);
        device.SetTexture(kind == GOURAUD || kind == NEAR_CUT ? -1 : 0, &texture);
        state.ResumeTiming();
        for (int i = 0; i < TRIANGLES; i++) device.DrawPolygon(&v[size_t(i) * 3], 3);
        benchmark::DoNotOptimize(device.GetFrameBuffer());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * TRIANGLES);
}

void GouraudTriangles(benchmark::State& state) { Triangles(state, GOURAUD); }
void TexturedTriangles(benchmark::State& state) { Triangles(state, TEXTURED); }
void KeyedTriangles(benchmark::State& state) { Triangles(state, KEYED); }
void NearCutTriangles(benchmark::State& state) { Triangles(state, NEAR_CUT); }
BENCHMARK(GouraudTriangles);
BENCHMARK(TexturedTriangles);
BENCHMARK(KeyedTriangles);
BENCHMARK(NearCutTriangles);

}  // namespace
