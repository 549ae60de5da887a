// The kit preview: the engine it owns, the podium and the player in the kit, and one frame per call.
#include "engine3d/kit_preview3d.h"

#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"
#include "engine3d/math3d.h"
#include "platform/clock.h"

#include <cmath>

#include "core/safeguards.h"

namespace {

// Runs a small scene on an engine of its own: a podium, a player wearing the chosen kit, and one
// camera. The constructor builds the engine, stores a default kit and loads the models; an error
// there releases everything, and a null engine then turns the public operations into no-ops.
// SetKit frees the models and textures, clamps the new choice to the configured designs and loads
// again. RenderFrame converts the clock to animation frames and draws the models only while
// modelsLoaded is set.
constexpr char PODIUM_MODEL[] = "spielerpodest.cof";
constexpr char PLAYER_MODEL[] = "spieler.cof";
constexpr char TROT_ANIMATION[] = "traben.cof";
constexpr char STAND_ANIMATION[] = "stehen.cof";

// A full turn is 800 units.
constexpr float ANGLE_UNIT = 0.007853982f;  // pi / 400
constexpr float BASE_ANGLE = 5.183628f;
// 25 frames a second: 1000 ms advance the animation by 25.
constexpr double FRAMES_PER_MS = 0.025;
// The blend weight climbs from 0 to 1 in 2000 ms.
constexpr float BLEND_PER_MS = 0.0005f;

// value limited to low ... high, the upper limit applied last (a limit of 0 gives 0).
int ClampInt(int value, int low, int high)
{
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

}  // namespace

KitPreview3D::KitPreview3D(LoadClass* fileLayer, int* error, int frameWidth, int frameHeight)
    : files(fileLayer), width(frameWidth), height(frameHeight), startTime(platform::TimeMs())
{
    // Must come first: settings and cpuData point into this object, and both the math context and
    // the engine are given them.
    cpuInfo = new CpuInfo;
    settings = cpuInfo->GetSettings();
    cpuData = cpuInfo->GetCpuData();
    math = new Math3D(cpuData);
    int code = 0;
    engine = new Engine3D(files, &code, cpuData, settings, math, 32, width, height, 0);
    if (code == 0) camera = engine->CreateCamera(&code, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (code == 0) {
        engine->SetCameraPosition(camera, -1.75f, 2.2f, 0.0f);
        engine->SetCameraTarget(camera, 0.0f, 1.85f, 0.0f);
        // The kit has to be stored before LoadModels, which hands it to the player's load.
        SetDefaultKit();
        code = LoadModels();
    } else {
        // Marks that there is no camera to free, whichever of the engine and the camera failed.
        camera = -1;
    }
    if (code) Release();
    if (error) *error = code;
}

KitPreview3D::~KitPreview3D() { Release(); }

// Frees in reverse order of creation: camera and models go through the engine while it still
// exists, then the engine goes before the math context and the cpu info it was built on. The
// pointers are cleared, so the destructor may run this again after a failed construction or an
// explicit call.
void KitPreview3D::Release()
{
    if (engine) {
        if (camera != -1) engine->FreeCamera(camera);
        engine->FreeModel(&podium);
        engine->FreeModel(&player);
        engine->Release();
        delete engine;
    }
    delete math;
    delete cpuInfo;
    engine = nullptr;
    math = nullptr;
    cpuInfo = nullptr;
    settings = nullptr;
    cpuData = nullptr;
    files = nullptr;
    camera = -1;
    modelsLoaded = 0;
}

int KitPreview3D::CountDesigns(int counts[KIT_DESIGN_PARTS])
{
    if (!engine) {
        for (int i = 0; i < KIT_DESIGN_PARTS; i++) counts[i] = 0;
        return 0;
    }
    return engine->CountKitDesigns(counts);
}

int KitPreview3D::CountSubdesigns(const int designs[KIT_DESIGN_PARTS], int counts[KIT_DESIGN_PARTS])
{
    if (!engine) {
        for (int i = 0; i < KIT_DESIGN_PARTS; i++) counts[i] = 0;
        return 0;
    }
    return engine->CountKitSubdesigns(designs, counts);
}

void KitPreview3D::SetKit(const int designs[KIT_DESIGN_PARTS], const int subdesigns[KIT_DESIGN_PARTS], int shirtNumber)
{
    if (!engine) return;
    KitRequest request{shirtNumber, 1, 1, {}};
    for (int i = 0; i < KIT_DESIGN_PARTS; i++) request.parts[i] = {designs[i], subdesigns[i]};
    // The old models go before the new kit is stored, because LoadModels overwrites both model
    // records without freeing them.
    FreeModels();
    StoreKit(request);
    // One kit that does not load keeps the engine, so that the next one is tried.
    if (LoadModels()) FreeModels();
}

void KitPreview3D::SetDefaultKit() { StoreKit(KitRequest{11, 1, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}}); }

void KitPreview3D::StoreKit(const KitRequest& request)
{
    // Counts that cannot be read stay 0.
    int counts[KIT_DESIGN_PARTS], subcounts[KIT_DESIGN_PARTS], designs[KIT_DESIGN_PARTS];
    engine->CountKitDesigns(counts);
    // Designs are clamped before subdesigns are counted, since the second count depends on the
    // design. With 4 designs, a request for 7 becomes 4 and its subdesign is then limited to what
    // design 4 offers.
    for (int i = 0; i < KIT_DESIGN_PARTS; i++) designs[i] = ClampInt(request.parts[i].design, 1, counts[i]);
    engine->CountKitSubdesigns(designs, subcounts);
    kit = request;
    kit.shirtNumber = ClampInt(kit.shirtNumber, 1, 99);
    kit.sponsor = ClampInt(kit.sponsor, 1, 1);
    kit.sponsorVariant = ClampInt(kit.sponsorVariant, 1, 1);
    for (int i = 0; i < KIT_DESIGN_PARTS; i++) {
        kit.parts[i].design = designs[i];
        kit.parts[i].subdesign = ClampInt(kit.parts[i].subdesign, 1, subcounts[i]);
    }
}

void KitPreview3D::FreeModels()
{
    if (!engine) return;
    engine->FreeModel(&podium);
    engine->FreeModel(&player);
    engine->FreeAllTextures();
    modelsLoaded = 0;
}

// Expects both models to be freed or never loaded. The first error skips the remaining loads and
// is returned with modelsLoaded still 0; what was loaded by then is left for the caller to free,
// through Release in the constructor or FreeModels in SetKit.
int KitPreview3D::LoadModels()
{
    podium = Model3D{};
    player = Model3D{};
    engine->LoadShadowTextures();
    int result = engine->LoadModel(PODIUM_MODEL, &podium, 1, 1, 0, nullptr);
    if (!result) result = engine->LoadModel(PLAYER_MODEL, &player, 1, 0, 1, &kit);
    // The order of the two appends fixes the animation numbers: the trot is 1 and standing is 2,
    // as the loop calls and animationA and animationB use them.
    if (!result && !(result = engine->AppendAnimation(TROT_ANIMATION, &player, 1)))
        engine->SetAnimationLoop(&player, 1, 0.0f, 1);
    if (!result && !(result = engine->AppendAnimation(STAND_ANIMATION, &player, 1)))
        engine->SetAnimationLoop(&player, 2, 0.0f, 1);
    if (result) return result;
    engine->MeasureTextures();
    PlaceInstances();
    modelsLoaded = 1;
    return 0;
}

void KitPreview3D::PlaceInstances()
{
    engine->SetInstancePosition(&podium, 0, 0.4f, 0.0f, 0.35f);
    engine->SetInstanceRotation(&podium, 0, 0.0f, -0.785f, 0.0f);
    engine->SetInstanceScale(&podium, 0, 1.0f, 1.0f, 1.0f);
    engine->SetInstancePosition(&player, 0, 0.0f, 1.04f, 0.0f);
    // This angle holds only until RenderFrame, which sets the player's rotation anew before
    // drawing.
    engine->SetInstanceRotation(&player, 0, 0.0f, -1.0f, 0.0f);
    engine->SetInstanceScale(&player, 0, 1.0f, 1.0f, 1.0f);
}

float KitPreview3D::AnimationClock(int animation, double frames) const
{
    // Hours of frames kept in single precision would advance the trot in ever larger steps.
    if (animation >= 1 && animation <= player.lastAnimation) {
        // After ten hours the count is 900000 frames, where a float moves in steps of 0.0625. With
        // a length of 20, frame 90005.5 becomes 5.5, which a float holds exactly. Animations that
        // do not loop get the plain count.
        const AnimationInfo& a = player.animations[animation];
        if (a.loop && a.length > 0.0f) return float(std::fmod(frames, double(a.length)));
    }
    return float(frames);
}

void KitPreview3D::RenderFrame(uint32_t timeMs, float angle)
{
    if (!engine) return;
    // The clock as the program's counter, wrapping; a time before the preview counts as its start.
    int32_t t = int32_t(timeMs - startTime);
    // The unsigned difference survives a wrap of the counter: a start at 0xFFFFFF00 and a time of
    // 0x100 give 512 ms.
    if (t < 0) t = 0;
    blendWeight += float(t - lastFrameTime) * BLEND_PER_MS;
    if (blendWeight > 1.0f) blendWeight = 1.0f;
    const double frames = double(t) * FRAMES_PER_MS;

    engine->BeginFrame();
    engine->ClearFrame(0);
    engine->SetProjection(3.0f, 3.0f, 1, 1.0f, 5000.0f, width, height);
    // Without models the frame is still begun, cleared and ended, so the buffer shows an empty
    // picture and not the previous kit.
    if (modelsLoaded) {
        engine->SetInstanceAnimation(&player, 0, AnimationClock(animationA, frames), AnimationClock(animationB, frames),
                                     blendWeight, animationA, animationB);
        engine->SetInstanceRotation(&player, 0, 0.0f, angle * ANGLE_UNIT + BASE_ANGLE, 0.0f);
        engine->UpdateFrameLights(&podium);
        engine->PrepareModel(camera, &podium, 0);
        engine->DrawModel(camera, &podium, 0, LIGHT_FULL_BRIGHT);
        engine->PrepareModel(camera, &player, 0);
        engine->DrawModel(camera, &player, 0, LIGHT_ZONE_SHADE);
        engine->DrawModelShadow(camera, &player, 0, LIGHT_ZONE_SHADE);
    }
    engine->EndFrame();
    lastFrameTime = t;
}

uint32_t* KitPreview3D::GetFrameBuffer() { return engine ? engine->GetFrameBuffer() : nullptr; }
