// One vertex as the render device takes it: camera-space position, texture coordinates and colour.
#pragma once

struct DeviceVertex {
    float x, y, z;  // camera space, looking along +z, y up
    float u, v;     // 1.0 = one texture width or height; the texture repeats
    float red, green, blue;  // 0..1
    float alpha;             // 0..1
};
