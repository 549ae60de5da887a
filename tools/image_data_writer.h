// Our writer of image pixel data in every layout (plain, key runs, alpha), for fixtures and seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel to encode: transparent, or a value (a palette index for 8-bit data, a display pixel for
// 16-bit plain and key-run data, a 5-5-5 colour for 16-bit alpha data) with an alpha code (60 opaque,
// 4..56 blended; used by the alpha layouts only).
struct SourcePixel {
    bool transparent = true;
    uint16_t value = 0;
    uint8_t alphaCode = 60;
};

// The pixels of an image to encode, row after row.
struct SourceImage {
    int width = 0;
    int height = 0;
    std::vector<SourcePixel> pixels;

    SourceImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    SourcePixel& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    const SourcePixel& At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Plain rows of width x (1 or 2) bytes; a transparent pixel is written as the key. wide: 16-bit data.
std::vector<uint8_t> EncodePlainData(const SourceImage& image, bool wide, uint16_t key);
// Key runs: opaque pixels as themselves (their value must differ from the key), transparent runs as the
// key and a count; runs longer than a count can hold are split.
std::vector<uint8_t> EncodeKeyRunData(const SourceImage& image, bool wide, uint16_t key);
// Alpha entries: u16 {code, index} for 8-bit data, u32 {0, code, colour} for 16-bit data.
std::vector<uint8_t> EncodeAlphaData(const SourceImage& image, bool wide);
