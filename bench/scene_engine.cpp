// Scene engine speed: loading the demo player with its two animations, and evaluating and skinning its
// hierarchy for one frame.
#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"
#include "engine3d/mesh3d.h"
#include "tools/demo_model.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Files {
    std::vector<uint8_t> player = EncodeCof(MakeDemoPlayer());
    std::vector<uint8_t> weights = EncodeMae(MakeDemoPlayerWeights());
    std::vector<uint8_t> trot = EncodeCof(MakeDemoTrot());
    std::vector<uint8_t> stand = EncodeCof(MakeDemoStanding());
};

struct Scene {
    CpuInfo cpu;
    Math3D math{cpu.GetCpuData()};
    int error = 0;
    Engine3D engine{nullptr, &error, cpu.GetCpuData(), cpu.GetSettings(), &math, 32, 176, 344, 0};
    Model3D player{};

    int Load(const Files& f)
    {
        int r = engine.LoadModelBytes(f.player.data(), f.player.size(), f.weights.data(), f.weights.size(), &player, 1,
                                      0, 1, nullptr);
        if (!r) r = engine.AppendAnimationBytes(f.trot.data(), f.trot.size(), &player);
        if (!r) r = engine.AppendAnimationBytes(f.stand.data(), f.stand.size(), &player);
        return r;
    }
    ~Scene() { engine.FreeModel(&player); }
};

void LoadPlayer(benchmark::State& state)
{
    Files files;
    Scene s;
    for (auto _ : state) {
        if (s.Load(files) != 0) state.SkipWithError("the demo player does not load");
        s.engine.FreeModel(&s.player);
    }
}
BENCHMARK(LoadPlayer)->Unit(benchmark::kMillisecond);

// What a frame of the kit preview asks of the scene engine before drawing: the blended hierarchy and
// every vertex skinned into world space.
void AnimateFrame(benchmark::State& state)
{
    Files files;
    Scene s;
    if (s.Load(files) != 0) {
        state.SkipWithError("the demo player does not load");
        return;
    }
    Mesh3D* skin = s.engine.meshes[s.player.meshes[0]];
    float t = 0;
    for (auto _ : state) {
        s.engine.SetInstanceAnimation(&s.player, 0, t, t, 0.7f, 1, 2);
        s.engine.UpdateHierarchyBlended(s.player.root, &s.player, 0);
        s.engine.TransformVertices(&s.player, 0, skin, TRANSFORM_WORLD);
        t += 1.25f;
    }
    state.counters["vertices"] = skin->vertexCount;
}
BENCHMARK(AnimateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
