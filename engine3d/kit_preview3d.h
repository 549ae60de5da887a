// The kit designer's 3D preview: a player in a composed kit trotting on a podium, rendered to 32-bit pixels.
#pragma once

#include "engine3d/kit_request.h"
#include "engine3d/model3d.h"

#include <cstdint>

class CpuInfo;
class Engine3D;
class LoadClass;
class Math3D;
struct CpuData;
struct RenderSettings;

// Made with new and deleted by its user. A construction error leaves it empty: every operation then
// does nothing, the counts are 0 and there is no frame buffer.
class KitPreview3D {
public:
    // The frame is width x height pixels; error receives 0 or the engine's first error code.
    KitPreview3D(LoadClass* files, int* error, int width, int height);
    ~KitPreview3D();
    KitPreview3D(const KitPreview3D&) = delete;
    KitPreview3D& operator=(const KitPreview3D&) = delete;

    // Counts in the part order of KitDesignPart; 0 or the first error of the configuration files.
    int CountDesigns(int counts[KIT_DESIGN_PARTS]);
    int CountSubdesigns(const int designs[KIT_DESIGN_PARTS], int counts[KIT_DESIGN_PARTS]);
    // Reloads the models in the kit, stored clamped to what the configuration files hold. A kit that
    // does not load leaves the frame empty until a later kit loads.
    void SetKit(const int designs[KIT_DESIGN_PARTS], const int subdesigns[KIT_DESIGN_PARTS], int shirtNumber);
    // timeMs is the program's millisecond clock; the trot runs on the time since the preview was made.
    // The angle turns the player by pi / 400 a unit.
    void RenderFrame(uint32_t timeMs, float angle);
    // width x height pixels 0x00RRGGBB, row 0 at the top; null when empty.
    uint32_t* GetFrameBuffer();
    void Release();

    CpuInfo* cpuInfo = nullptr;
    RenderSettings* settings = nullptr;  // into the cpu info
    CpuData* cpuData = nullptr;          // into the cpu info
    Math3D* math = nullptr;
    Engine3D* engine = nullptr;
    LoadClass* files = nullptr;
    Model3D podium{};
    Model3D player{};
    KitRequest kit{};
    int32_t width = 0, height = 0;
    int32_t camera = -1;
    int32_t animationA = 1, animationB = 1;
    float blendWeight = 0.0f;
    int32_t lastFrameTime = 0;   // milliseconds since the preview was made
    uint32_t startTime = 0;      // the clock when it was made
    int32_t modelsLoaded = 0;    // both models and their textures are in the engine

private:
    void SetDefaultKit();
    void StoreKit(const KitRequest& request);
    void FreeModels();
    // 0 or the first error of the model and animation loads.
    int LoadModels();
    void PlaceInstances();
    // The animation's time for a number of frames, taken round its loop in double precision.
    float AnimationClock(int animation, double frames) const;
};
