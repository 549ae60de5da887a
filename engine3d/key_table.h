// The keys of one animation on one track, with the key each instance was last found in.
#pragma once

#include <cstdint>

// One key and the cubic of the segment from it to the next key.
struct AnimKey {
    float time;
    float value;
    float coeff[4];       // a, b, c, d of ((a u + b) u + c) u + d, u the time since this key
    float inTangent[2];   // span, change
    float outTangent[2];  // span, change
};

// A plain record; the scene node that owns it frees both arrays.
struct KeyTable {
    int32_t keyCount;
    int32_t instanceCount;
    int32_t* cachedKey;  // one per instance
    int32_t varies;      // 1 when the key values are not all equal
    AnimKey* keys;
};
