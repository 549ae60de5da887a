// A point or direction of three single-precision coordinates.
#pragma once

struct Vec3 {
    float x, y, z;
};
