// A material of the 3D engine: its texture, texture placement and render parameters.
#pragma once

#include <cstdint>

// The render parameters of the frame pipeline.
enum MaterialParameter : int {
    MATERIAL_EDGE_LINES = 0,
    MATERIAL_BRIGHTENED = 1,
    MATERIAL_LAMP = 2,
    MATERIAL_LAMP_GROUP_4 = 3,  // groups 4, 8, 16, 32 follow
    MATERIAL_RENDER_PARAMETERS = 7,
};

// Owned by its engine slot.
struct Material3D {
    int32_t render[MATERIAL_RENDER_PARAMETERS];
    int32_t texture;  // engine texture slot, -1 none; in kit mode a kit part 1 to 9
    float uScale, vScale, uOffset, vOffset;
    float shading[3];  // the shade toward the camera of non-skinned meshes: p1, p2, p3
};
