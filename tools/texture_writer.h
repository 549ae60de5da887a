// Writers of the 3D engine's textures: ".tex" files with their level chain, and BMP files as the engine reads them.
#pragma once

#include <cstdint>
#include <vector>

// A .tex file: levels from width x height down to 1 x 1, each half the size of the one before (sides
// at least 1), pixels top row first: 0x00RRGGBB for 24 bits, palette indices for 8 bits.
struct TexFile {
    int bitsPerPixel = 24;
    std::vector<uint32_t> palette;  // 256 colours 0x00RRGGBB (8 bits)
    int width = 0, height = 0;
    std::vector<std::vector<uint32_t>> levels;
};

// A side of level k of a chain whose level 0 has this side.
int TexLevelSide(int side, int k);
// A file whose level 0 is given; the smaller levels are 2 x 2 averages (24 bits) or the top-left index
// of each 2 x 2 block (8 bits).
TexFile MakeTexChain(int bitsPerPixel, int width, int height, const std::vector<uint32_t>& level0,
                     const std::vector<uint32_t>& palette = {});
// The bytes: depth, palette (red, green, blue), width, height, then every level as given, rows bottom first.
std::vector<uint8_t> EncodeTex(const TexFile& file);

// A BMP the engine reads: 24 bits from 0x00RRGGBB pixels, or 8 bits from indices and 256 colours
// 0x00RRGGBB; pixels top row first. Rows are stored bottom first, padded to 4 bytes (no padding for
// widths that are multiples of 4).
std::vector<uint8_t> EncodeEngineBmp24(int width, int height, const std::vector<uint32_t>& pixels);
std::vector<uint8_t> EncodeEngineBmp8(int width, int height, const std::vector<uint8_t>& indices,
                                      const std::vector<uint32_t>& palette);
