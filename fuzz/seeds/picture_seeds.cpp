// Seeds for the four picture-reader fuzz targets, made by our own writers.
#include "fuzz/seeds/seed_registry.h"

#include "platform/jpeg_decoder.h"
#include "tools/picture_writer.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    // The first three of every 15 bytes are 0x55, the others i * 13 cut to a byte: byte 3 is 39,
    // byte 20 is 4.
    for (size_t i = 0; i < n; i++) v[i] = uint8_t((i / 3) % 5 == 0 ? 0x55 : i * 13);
    return v;
}

}  // namespace

TWK_FUZZ_SEEDS(picture_bmp)
{
    WriteSeed(folder, "rgb", MakeBmp(5, 3, 24, Pattern(45), {}, 0));
    // Twelve indices for 3 by 4 pixels, all below the palette's three colours.
    WriteSeed(folder, "indexed", MakeBmp(3, 4, 8, {0, 1, 2, 1, 0, 2, 2, 2, 1, 0, 0, 1}, Pattern(9), 3));
}

TWK_FUZZ_SEEDS(picture_tga)
{
    TgaHeader h;
    h.width = 4;
    h.height = 3;
    h.depth = 24;
    WriteSeed(folder, "raw24", MakeTga(h, {}, Pattern(36)));
    h.type = 10;
    h.depth = 16;
    h.descriptor = 0x20;
    // 0x85 repeats one pixel six times, 0x02 is followed by three literal pixels and 0x82 repeats
    // one three times: 12 pixels, as 4 by 3 needs.
    WriteSeed(folder, "rle16", MakeTga(h, {}, {0x85, 0xE0, 0x03, 0x02, 1, 2, 3, 4, 5, 6, 0x82, 0x1F, 0x00}));
    h.type = 9;
    h.depth = 8;
    h.mapType = 1;
    h.mapLength = 4;
    h.mapEntryBits = 24;
    // 0x8B covers all 12 pixels with index 2, inside the map of four entries.
    WriteSeed(folder, "rle8map", MakeTga(h, Pattern(12), {0x8B, 2}));
    h.type = 11;
    // The header is reused, so the colour map fields must be cleared for the grey picture.
    h.mapType = 0;
    h.mapLength = 0;
    h.mapEntryBits = 0;
    WriteSeed(folder, "grey", MakeTga(h, {}, {0x03, 1, 2, 3, 4, 0x87, 9}));
}

TWK_FUZZ_SEEDS(picture_pcx)
{
    WriteSeed(folder, "planes3", MakePcx(5, 3, 3, 6, Pattern(45), {}));
    WriteSeed(folder, "plane1", MakePcx(4, 4, 1, 4, Pattern(16), Pattern(768)));
}

TWK_FUZZ_SEEDS(picture_jpeg)
{
    std::vector<uint8_t> out;
    if (platform::EncodeJpeg(Pattern(16 * 8 * 3).data(), 16, 8, 3, 75, &out)) WriteSeed(folder, "colour", out);
    if (platform::EncodeJpeg(Pattern(9 * 7).data(), 9, 7, 1, 50, &out)) WriteSeed(folder, "grey", out);
}
