// An affine transform: three rows of four floats, column 3 the translation, the fourth row (0, 0, 0, 1).
#pragma once

struct Matrix34 {
    float m[12];  // element (r, c) at 4r + c

    float& At(int r, int c) { return m[4 * r + c]; }
    float At(int r, int c) const { return m[4 * r + c]; }
};
