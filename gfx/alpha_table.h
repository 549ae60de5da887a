// The global table of 16-level blending steps and the one pixel blend over it, shared by the image
// blitter and the font renderer.
#pragma once

#include <cstdint>

namespace alpha_table_detail {

struct Rows {
    int32_t v[16][64];
};

// Computed as the double product a x d x (1/15) truncated toward zero.
constexpr Rows Build()
{
    Rows t{};
    for (int a = 0; a < 16; a++)
        for (int d = -31; d <= 31; d++) t.v[a][d + 31] = int32_t(double(a * d) * (1.0 / 15.0));
    return t;
}

inline constexpr Rows ROWS = Build();

}  // namespace alpha_table_detail

// AlphaTable[a][d + 31] = trunc(a x d / 15) for level a 0..15 and channel difference d -31..31; the 64th
// entry of each row is 0. A 5-bit source channel s over a destination channel t at level a gives
// t + AlphaTable[a][s - t + 31]. Built at compile time, so it is ready before any code runs.
inline constexpr const int32_t (&AlphaTable)[16][64] = alpha_table_detail::ROWS.v;

// The colour (sr, sg, sb), 5 bits a channel, over the 16-bit pixel dst at level 0..15, in the pixel
// format of is565. A 5-6-5 result keeps green's lowest bit clear, as every pixel made from a colour.
inline uint16_t BlendPixel(uint16_t dst, int sr, int sg, int sb, int level, int is565)
{
    const int32_t* row = AlphaTable[level];
    int tr, tg;
    if (is565) {
        tr = dst >> 11;
        tg = (dst >> 6) & 31;
    } else {
        tr = (dst >> 10) & 31;
        tg = (dst >> 5) & 31;
    }
    int tb = dst & 31;
    int r = tr + row[sr - tr + 31], g = tg + row[sg - tg + 31], b = tb + row[sb - tb + 31];
    return uint16_t(is565 ? (r << 11 | g << 6 | b) : (r << 10 | g << 5 | b));
}
