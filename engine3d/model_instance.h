// One placed copy of a model: its animations, place, turn, scale and matrices.
#pragma once

#include "engine3d/matrix34.h"
#include "engine3d/vec3.h"

#include <cstdint>

struct ModelInstance {
    int32_t animationA, animationB;
    float timeA, timeB;  // already mapped into the animations
    float weight;        // share of animation A, 0..1
    float clock;         // the time last given to the instance
    Vec3 position;
    Vec3 angles;  // radians
    Vec3 scale;   // 0 until set
    int32_t changed;  // 1 when the world matrix must be rebuilt
    Matrix34 worldMatrix;
    Matrix34 worldViewMatrix;
    int32_t kit;     // 1 for an instance of a model loaded in kit mode
    int32_t kitSet;  // the instance number
};
