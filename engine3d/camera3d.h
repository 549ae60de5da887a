// A camera of the 3D engine: where it stands, where it looks and its view matrix.
#pragma once

#include "engine3d/matrix34.h"
#include "engine3d/vec3.h"

struct Camera3D {
    Vec3 position;
    Vec3 angles;  // x, y, z in radians
    Vec3 target;
    Vec3 previousPosition;
    Matrix34 viewMatrix;
};
