// Frame rendering speed of the kit preview on the demo home, at the kit designer's 176 x 344: the
// player's shadow pass, a whole frame (goal 2 ms, a twenty-fifth of the designer's 50 ms tick), and a
// kit change, which loads the models and textures again (goal 15 ms).
#include "app/setup_resources.h"
#include "core/load_class.h"
#include "engine3d/engine3d.h"
#include "engine3d/kit_preview3d.h"
#include "platform/file.h"
#include "tools/demo_kits.h"
#include "tools/demo_model.h"

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int FRAME_WIDTH = 176, FRAME_HEIGHT = 344;

// The preview, from a demo home of its own.
struct PreviewHome {
    std::string home = platform::MakeTempDir("twkframe");
    std::unique_ptr<LoadClass> files;
    std::unique_ptr<KitPreview3D> preview;

    PreviewHome()
    {
        std::string why;
        if (home.empty() || !WriteDemoModels(home.c_str(), &why) || !WriteDemoShadowTextures(home.c_str(), &why) ||
            !WriteDemoKits(home.c_str(), &why))
            return;
        files.reset(SetupResources((home + "/").c_str()));
        int error = 0;
        preview = std::make_unique<KitPreview3D>(files.get(), &error, FRAME_WIDTH, FRAME_HEIGHT);
        if (error) preview.reset();
    }
    ~PreviewHome()
    {
        preview.reset();
        files.reset();
        if (!home.empty()) platform::RemoveTree(home.c_str());
    }
};

// DrawModelShadow alone: ground points, shadow-facing faces, intensities, the 128 x 128 silhouette,
// its upload and the quad on the podium.
void ShadowPass(benchmark::State& state)
{
    PreviewHome h;
    if (!h.preview) {
        state.SkipWithError("the demo preview does not load");
        return;
    }
    KitPreview3D& p = *h.preview;
    p.RenderFrame(2000, 0.0f);
    for (auto _ : state) p.engine->DrawModelShadow(p.camera, &p.player, 0, LIGHT_ZONE_SHADE);
}
BENCHMARK(ShadowPass)->Unit(benchmark::kMicrosecond);

// One whole frame (podium, player and shadow on the processor-only device), one 50 ms tick after
// another, the player turning.
void RenderFrame(benchmark::State& state)
{
    PreviewHome h;
    if (!h.preview) {
        state.SkipWithError("the demo preview does not load");
        return;
    }
    uint32_t t = 1000;
    float angle = 0.0f;
    for (auto _ : state) {
        h.preview->RenderFrame(t, angle);
        benchmark::DoNotOptimize(h.preview->GetFrameBuffer()[0]);
        t += 50;
        angle += 1.0f;
    }
}
BENCHMARK(RenderFrame)->Unit(benchmark::kMicrosecond);

// Two kits in turn, each with a two-digit shirt number and the sponsor: both models, their animations
// and the nine textures with their overlays loaded again.
void SetKit(benchmark::State& state)
{
    PreviewHome h;
    if (!h.preview) {
        state.SkipWithError("the demo preview does not load");
        return;
    }
    const int designs[2][KIT_DESIGN_PARTS] = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}};
    const int subdesigns[2][KIT_DESIGN_PARTS] = {{2, 1, 3, 1, 2}, {1, 2, 2, 2, 1}};
    int k = 0;
    for (auto _ : state) {
        h.preview->SetKit(designs[k], subdesigns[k], 23);
        k ^= 1;
    }
    if (!h.preview->modelsLoaded) state.SkipWithError("a kit did not load");
}
BENCHMARK(SetKit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithGoals(
        argc, argv,
        {
            {"a kit preview frame, a twenty-fifth of the designer's 50 ms tick", "RenderFrame", "", BenchGoal::AT_MOST,
             0.002},
            {"a kit change, models and textures loaded again", "SetKit", "", BenchGoal::AT_MOST, 0.015},
        });
}
