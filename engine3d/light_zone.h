// The lit region of the ground plane: a level inside, a level outside and linear ramps between.
#pragma once

// The region is unbounded toward negative x and z; beyond the inner edges the level falls by the
// ramp per unit until the outer edges, where it is the outside level.
struct LightZone {
    float outside, inside;
    float xInner, xOuter, zInner, zOuter;
    float xRamp, zRamp;

    float Level(float x, float z) const
    {
        if (x >= xOuter || z >= zOuter) return outside;
        if (x <= xInner && z <= zInner) return inside;
        float a = x <= xInner ? inside : inside - (x - xInner) * xRamp;
        if (z <= zInner) return a;
        float b = inside - (z - zInner) * zRamp;
        return b < a ? b : a;
    }
};
