// Writers of ".tex" files and of BMP files as the 3D engine reads them.
#include "tools/texture_writer.h"

#include "core/byte_writer.h"
#include "tools/picture_writer.h"

#include "core/safeguards.h"

// Builds texture level chains and encodes textures as .tex or BMP bytes. MakeTexChain derives each
// level from the one before, and EncodeTex writes the result; both take level sides from
// TexLevelSide, so they agree on sizes that halve, round down and stop at 1. The BMP encoders only
// rearrange colours into blue, green, red bytes and leave the file layout to MakeBmp.
int TexLevelSide(int side, int k)
{
    int s = side >> k;
    return s > 0 ? s : 1;
}

// An 8 x 2 image yields 4 x 1, 2 x 1 and 1 x 1. level0 must hold width times height pixels, since
// they are read without a bounds check. An odd side loses its last row or column: a width of 5
// gives 2, made from columns 0 to 3.
TexFile MakeTexChain(int bitsPerPixel, int width, int height, const std::vector<uint32_t>& level0,
                     const std::vector<uint32_t>& palette)
{
    TexFile f;
    f.bitsPerPixel = bitsPerPixel;
    f.palette = palette;
    f.width = width;
    f.height = height;
    f.levels.push_back(level0);
    for (int k = 1;; k++) {
        int pw = TexLevelSide(width, k - 1), ph = TexLevelSide(height, k - 1);
        if (pw == 1 && ph == 1) break;
        int w = TexLevelSide(width, k), h = TexLevelSide(height, k);
        // The reference is taken anew in each pass because the push_back below may move the
        // levels.
        const std::vector<uint32_t>& prev = f.levels.back();
        std::vector<uint32_t> next(size_t(w) * size_t(h));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // A side already at 1 has no second row or column, so the same one is sampled
                // twice and the average stays correct.
                int x0 = pw > 1 ? 2 * x : 0, y0 = ph > 1 ? 2 * y : 0;
                int x1 = pw > 1 ? x0 + 1 : x0, y1 = ph > 1 ? y0 + 1 : y0;
                auto at = [&](int px, int py) { return prev[size_t(py) * size_t(pw) + size_t(px)]; };
                // Indices are copied, not averaged: the mean of two indices could name an
                // unrelated colour.
                if (bitsPerPixel == 8) {
                    next[size_t(y) * size_t(w) + size_t(x)] = at(x0, y0);
                    continue;
                }
                uint32_t out = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    // Each channel is summed apart and rounded down: 255, 255, 255 and 254 give
                    // 1019 / 4 = 254. The top byte ends up 0.
                    uint32_t sum = (at(x0, y0) >> shift & 255) + (at(x1, y0) >> shift & 255) +
                                   (at(x0, y1) >> shift & 255) + (at(x1, y1) >> shift & 255);
                    out |= (sum / 4) << shift;
                }
                next[size_t(y) * size_t(w) + size_t(x)] = out;
            }
        f.levels.push_back(next);
    }
    return f;
}

// No level count or level size is stored, only the sides of level 0.
std::vector<uint8_t> EncodeTex(const TexFile& f)
{
    ByteWriter w;
    w.U32(uint32_t(f.bitsPerPixel));
    if (f.bitsPerPixel == 8)
        for (int i = 0; i < 256; i++) {
            // The palette always takes 256 entries; missing ones become black and surplus ones are
            // dropped.
            uint32_t c = i < int(f.palette.size()) ? f.palette[size_t(i)] : 0;
            w.U8(uint8_t(c >> 16));
            w.U8(uint8_t(c >> 8));
            w.U8(uint8_t(c));
        }
    w.U32(uint32_t(f.width));
    w.U32(uint32_t(f.height));
    for (size_t k = 0; k < f.levels.size(); k++) {
        int lw = TexLevelSide(f.width, int(k)), lh = TexLevelSide(f.height, int(k));
        const std::vector<uint32_t>& level = f.levels[k];
        for (int y = lh - 1; y >= 0; y--)
            for (int x = 0; x < lw; x++) {
                size_t i = size_t(y) * size_t(lw) + size_t(x);
                // A level with too few pixels is filled with 0, so the levels after it keep their
                // offsets.
                uint32_t p = i < level.size() ? level[i] : 0;
                if (f.bitsPerPixel == 8) {
                    w.U8(uint8_t(p));
                } else {
                    // Pixels go out blue first, the reverse of the palette above.
                    w.U8(uint8_t(p));
                    w.U8(uint8_t(p >> 8));
                    w.U8(uint8_t(p >> 16));
                }
            }
    }
    return w.Bytes();
}

std::vector<uint8_t> EncodeEngineBmp24(int width, int height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bgr;
    bgr.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
        bgr.push_back(uint8_t(p));
        bgr.push_back(uint8_t(p >> 8));
        bgr.push_back(uint8_t(p >> 16));
    }
    return MakeBmp(width, height, 24, bgr, {}, 0);
}

std::vector<uint8_t> EncodeEngineBmp8(int width, int height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint32_t>& palette)
{
    // The table keeps its full 768 bytes even for a short palette, leaving the other entries
    // black.
    std::vector<uint8_t> bgr(768, 0);
    for (size_t i = 0; i < palette.size() && i < 256; i++) {
        bgr[3 * i] = uint8_t(palette[i]);
        bgr[3 * i + 1] = uint8_t(palette[i] >> 8);
        bgr[3 * i + 2] = uint8_t(palette[i] >> 16);
    }
    return MakeBmp(width, height, 8, indices, bgr, 0);
}
