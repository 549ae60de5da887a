// A light source of the 3D engine, as a static model's file brings it.
#pragma once

#include "engine3d/vec3.h"

#include <cstdint>

// Owned by its engine slot.
struct Light3D {
    int32_t switches[3];  // 0, 1, 1 at creation
    int32_t kind;         // 1 for file type 2, 2 for file type 4, else 0
    int32_t unused[3];
    uint32_t fileWord;
    float range;
    float colour[3];  // red, green, blue 0..1
    Vec3 position;
    Vec3 cameraPosition;  // per frame
};
