// Frame rendering speed at the kit designer's frame size: the shadow pass of the demo player, and the
// whole kit preview frame it is part of (podium, player and shadow on the processor-only device).
#include "core/load_class.h"
#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"
#include "platform/file.h"
#include "tools/demo_model.h"
#include "tools/texture_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FRAME_WIDTH = 176, FRAME_HEIGHT = 344;

// The kit preview's scene, from a demo home of its own.
struct PreviewScene {
    std::string home = platform::MakeTempDir("twkframe");
    LoadClass files;
    CpuData cpu{};
    RenderSettings settings{0, 0, 0, 1, 1};
    Math3D math{nullptr};
    std::unique_ptr<Engine3D> engine;
    int camera = 0;
    Model3D podium{}, player{};
    int ready = 0;

    PreviewScene()
    {
        std::string why;
        if (home.empty() || !WriteDemoModels(home.c_str(), &why) || !WriteDemoShadowTextures(home.c_str(), &why)) return;
        std::vector<uint8_t> grey = EncodeEngineBmp24(8, 8, std::vector<uint32_t>(64, 0x909090));
        std::string kit = home + "/engine/textures/kitpart.bmp";
        if (!platform::WriteWholeFile(kit.c_str(), grey.data(), grey.size())) return;
        files.SetBasePath((home + "/").c_str());
        files.AddExtensionPath("engine\\objects\\", "cof");
        files.AddExtensionPath("engine\\objects\\", "mae");
        files.AddExtensionPath("engine\\textures\\", "tex");
        files.AddExtensionPath("engine\\textures\\", "bmp");
        cpu.hasMMX = 1;
        int error = 0;
        engine = std::make_unique<Engine3D>(&files, &error, &cpu, &settings, &math, 32, FRAME_WIDTH, FRAME_HEIGHT, 0);
        camera = engine->CreateCamera(&error, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        engine->SetCameraPosition(camera, -1.75f, 2.2f, 0.0f);
        engine->SetCameraTarget(camera, 0.0f, 1.85f, 0.0f);
        if (error || engine->LoadShadowTextures() || engine->LoadModel(DEMO_PODIUM_MODEL, &podium, 1, 1, 0, nullptr) ||
            engine->LoadModel(DEMO_PLAYER_MODEL, &player, 1, 0, 1, nullptr) ||
            engine->AppendAnimation(DEMO_TROT_ANIMATION, &player, 1))
            return;
        engine->SetAnimationLoop(&player, 1, 0.0f, 1);
        int slot = engine->LoadTexture(&error, "kitpart.bmp", nullptr, nullptr, 0, 0, 0, 0, 0, 0);
        for (int32_t& s : engine->kitTextures.slot) s = slot;
        engine->SetInstancePosition(&podium, 0, 0.4f, 0.0f, 0.35f);
        engine->SetInstanceRotation(&podium, 0, 0.0f, -0.785f, 0.0f);
        engine->SetInstanceScale(&podium, 0, 1, 1, 1);
        engine->SetInstancePosition(&player, 0, 0.0f, 1.04f, 0.0f);
        engine->SetInstanceScale(&player, 0, 1, 1, 1);
        ready = !error;
    }
    ~PreviewScene()
    {
        if (engine) {
            engine->FreeModel(&podium);
            engine->FreeModel(&player);
            engine.reset();
        }
        if (!home.empty()) platform::RemoveTree(home.c_str());
    }

    void Begin(float t)
    {
        engine->BeginFrame();
        engine->ClearFrame(0);
        engine->SetProjection(3.0f, 3.0f, 1, 1.0f, 5000.0f, FRAME_WIDTH, FRAME_HEIGHT);
        engine->SetInstanceAnimation(&player, 0, t * 0.025f, t * 0.025f, 1.0f, 1, 1);
        engine->SetInstanceRotation(&player, 0, 0.0f, 5.183628f, 0.0f);
        engine->UpdateFrameLights(&podium);
    }
    void Frame(float t)
    {
        Begin(t);
        engine->PrepareModel(camera, &podium, 0);
        engine->DrawModel(camera, &podium, 0, LIGHT_FULL_BRIGHT);
        engine->PrepareModel(camera, &player, 0);
        engine->DrawModel(camera, &player, 0, LIGHT_ZONE_SHADE);
        engine->DrawModelShadow(camera, &player, 0, LIGHT_ZONE_SHADE);
        engine->EndFrame();
    }
};

// DrawModelShadow alone: ground points, shadow-facing faces, intensities, the 128 x 128 silhouette,
// its upload and the quad on the podium.
void ShadowPass(benchmark::State& state)
{
    PreviewScene s;
    if (!s.ready) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    s.Frame(1000.0f);
    for (auto _ : state) s.engine->DrawModelShadow(s.camera, &s.player, 0, LIGHT_ZONE_SHADE);
}
BENCHMARK(ShadowPass)->Unit(benchmark::kMicrosecond);

// One whole frame of the kit preview, the trot advancing by one 50 ms tick each time.
void PreviewFrame(benchmark::State& state)
{
    PreviewScene s;
    if (!s.ready) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    float t = 1000.0f;
    for (auto _ : state) {
        s.Frame(t);
        t += 50.0f;
    }
}
BENCHMARK(PreviewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
