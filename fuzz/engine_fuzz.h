// The one engine of the 3D fuzz targets: made once, 8 x 8 frames, portable math, no file layer.
#pragma once

#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"

inline Engine3D* FuzzEngine()
{
    static Math3D math(nullptr);
    static RenderSettings settings{0, 0, 0, 1, 1};
    static int error = 0;
    static Engine3D* engine = new Engine3D(nullptr, &error, nullptr, &settings, &math, 8, 8, 8, 0);
    return engine;
}
