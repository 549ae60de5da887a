// Math context speed: skinning and projection in ns per vertex, portable against packed single.
#include "engine3d/cpu_info.h"
#include "engine3d/math3d.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Runs the same vertices through Math3D twice, with the benchmark argument 0 for the portable code
// and 1 for the packed single code. Each run builds its own scene before the clock starts, with
// fixed formulas, so both paths get identical input. The output is written over on each pass and
// kept alive by the benchmark barriers.
constexpr int VERTICES = 4096, BONES = 24;

struct Scene {
    CpuData cpu;
    Math3D* math;
    std::vector<Matrix34> bones = std::vector<Matrix34>(BONES);
    std::vector<Vec3> points = std::vector<Vec3>(VERTICES), out = std::vector<Vec3>(VERTICES);
    std::vector<Vec3> camera = std::vector<Vec3>(VERTICES);
    std::vector<BoneWeight> weights;  // two per vertex, the usual count of the player model's joints
    explicit Scene(int packed)
    {
        memset(&cpu, 0, sizeof(cpu));
        // The processor data is filled in by hand rather than detected, so that the argument alone
        // picks the path.
        cpu.isAmd = cpu.has3DNow = packed;
        math = new Math3D(&cpu);
        for (int b = 0; b < BONES; b++) {
            math->Identity(&bones[b]);
            math->RotateXYZ(&bones[b], 0.1f * b, 0.2f * b, 0.05f * b);
            math->Translate(&bones[b], 0.1f * b, -0.2f * b, 30.0f);
        }
        for (int i = 0; i < VERTICES; i++) {
            points[i] = {float(i % 17) * 0.1f - 0.8f, float(i % 23) * 0.1f - 1.1f, float(i % 7) * 0.1f};
            // Weights point into bones, so that vector must not be resized after this. Each pair
            // adds up to 1; vertex 20 takes 0.7 of bone 20 and 0.3 of bone 25 % 24 = 1.
            weights.push_back({&bones[i % BONES], 0.7f});
            weights.push_back({&bones[(i + 5) % BONES], 0.3f});
        }
    }
    ~Scene() { delete math; }
};

void Finish(benchmark::State& state, int packed)
{
    // The inverted rate gives seconds per vertex: 1,000 passes of 4,096 vertices in 0.04096 s come
    // out as 10 ns.
    state.counters["per_vertex"] = benchmark::Counter(double(VERTICES),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
    state.SetLabel(packed ? "packed single" : "portable");
}

void SkinPoints(benchmark::State& state)
{
    Scene s(int(state.range(0)));
    for (auto _ : state) {
        // Vertex i owns the two weights at 2i and 2i + 1, in the order the constructor pushed
        // them.
        for (int i = 0; i < VERTICES; i++) s.math->SkinPoint(&s.out[i], &s.points[i], &s.weights[2 * size_t(i)], 2);
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
    }
    Finish(state, int(state.range(0)));
}
BENCHMARK(SkinPoints)->Arg(0)->Arg(1);

void ProjectPoints(benchmark::State& state)
{
    Scene s(int(state.range(0)));
    const ProjectionParams params = {400, -400, 400, 300};
    for (auto _ : state) {
        for (int i = 0; i < VERTICES; i++) s.math->Project(&s.out[i], &s.camera[i], &s.points[i], &s.bones[3], &params);
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
    }
    Finish(state, int(state.range(0)));
}
BENCHMARK(ProjectPoints)->Arg(0)->Arg(1);

}  // namespace
