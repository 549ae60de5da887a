// Seeds for the engine texture readers: BMP and .tex files of both depths made by our writers.
#include "fuzz/seeds/seed_registry.h"
#include "tools/picture_writer.h"
#include "tools/texture_writer.h"

#include "core/safeguards.h"

namespace {

std::vector<uint32_t> Pattern(int n)
{
    std::vector<uint32_t> p;
    // Indices 0, 5, 10 and so on get 0x0000FF00; the others grow with the index, so 1 gives
    // 0x030507 and 2 gives 0x060A0E.
    for (int i = 0; i < n; i++) p.push_back(i % 5 == 0 ? 0x0000FF00u : uint32_t(i) * 0x030507u);
    return p;
}

}  // namespace

TWK_FUZZ_SEEDS(texture_bmp)
{
    WriteSeed(folder, "rgb8x4", EncodeEngineBmp24(8, 4, Pattern(32)));
    // Two 24-bit pixels take 6 bytes, and BMP rows are padded to a multiple of 4, so each row ends
    // in 2 padding bytes; the 8-pixel rows above need none.
    WriteSeed(folder, "rgb2x2_padded", EncodeEngineBmp24(2, 2, Pattern(4)));
    std::vector<uint8_t> indices;
    for (int i = 0; i < 16; i++) indices.push_back(uint8_t(i * 7));
    WriteSeed(folder, "indexed4x4", EncodeEngineBmp8(4, 4, indices, Pattern(256)));
    // Sixteen entries of three bytes, which makes pixel value 15 below the last index the palette
    // covers.
    std::vector<uint8_t> palette(16 * 3, 0x40);
    WriteSeed(folder, "sixteen_colours", MakeBmp(4, 2, 8, {1, 2, 3, 4, 5, 6, 7, 15}, palette, 16));
}

TWK_FUZZ_SEEDS(texture_tex)
{
    WriteSeed(folder, "rgb8x2", EncodeTex(MakeTexChain(24, 8, 2, Pattern(16))));
    std::vector<uint32_t> indices;
    // i * 11 peaks at 165, so the modulo leaves these values unchanged.
    for (int i = 0; i < 16; i++) indices.push_back(uint32_t(i * 11 % 256));
    WriteSeed(folder, "indexed4x4", EncodeTex(MakeTexChain(8, 4, 4, indices, Pattern(256))));
    WriteSeed(folder, "one", EncodeTex(MakeTexChain(24, 1, 1, {0x00FF00})));
    WriteSeed(folder, "tall1x16", EncodeTex(MakeTexChain(24, 1, 16, Pattern(16))));
}
