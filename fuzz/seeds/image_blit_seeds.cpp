// Seeds for the image blitter fuzz target: a small image in every layout at both bit depths, and a wide
// 16-bit one, with long opaque stretches, for each choice of the row forms.
#include "fuzz/seeds/seed_registry.h"

#include "core/byte_writer.h"
#include "gfx/image_descriptor.h"
#include "tools/image_data_writer.h"

#include <string>

TWK_FUZZ_SEEDS(image_blit)
{
    SourceImage src(9, 5);
    // The smallest colour is 0x0421, above the 16-bit key 0x03E0, so in the 16-bit seeds no source
    // colour equals the key. The alpha value climbs with x from 4 to 36.
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 9; x++) src.At(x, y) = {(x + y) % 4 < 2, uint16_t(0x0421 * (x + 1) + y), uint8_t(4 * (1 + x))};
    const struct {
        const char* name;
        uint8_t flags;
    } layouts[] = {{"plain", 0}, {"key", IMAGE_COLOR_KEY}, {"runs", IMAGE_KEY_RUNS | IMAGE_COLOR_KEY}, {"alpha", IMAGE_ALPHA | IMAGE_COLOR_KEY}};
    for (const auto& layout : layouts)
        for (int bpp : {8, 16}) {
            const bool wide = bpp == 16;
            const uint16_t key = wide ? 0x03E0 : 3;
            // Alpha is tested first, then key runs. "plain" and "key" both end up in the last
            // branch, so their pixel data is the same and only the descriptor flags differ.
            std::vector<uint8_t> data = (layout.flags & IMAGE_ALPHA)      ? EncodeAlphaData(src, wide)
                                        : (layout.flags & IMAGE_KEY_RUNS) ? EncodeKeyRunData(src, wide, key)
                                                                          : EncodePlainData(src, wide, key);
            ImageDescriptor d;
            d.flags = layout.flags;
            d.bitsPerPixel = uint8_t(bpp);
            // The pitch counts bytes: 18 for nine 16-bit pixels, 9 for nine 8-bit ones.
            d.pitch = int16_t(9 * (wide ? 2 : 1));
            d.height = 5;
            d.dataSize = uint32_t(data.size());
            d.colourKey = key;
            // A seed is the descriptor, nine control bytes and then the pixel data, in that order.
            // The first control byte is 3 for 16-bit images and 0 for 8-bit ones.
            ByteWriter w;
            d.Write(w);
            const uint8_t head[] = {uint8_t(wide ? 3 : 0), 0xFD, 0xFE, 2, 1, 60, 40, 0xFF, 0xFF};
            w.Write(head, sizeof head);
            w.Write(data.data(), data.size());
            WriteSeed(folder, (std::string(layout.name) + std::to_string(bpp)).c_str(), w.Bytes());
        }

    SourceImage wideSrc(40, 4);
    // Columns 6 to 27 share the alpha value 60, which gives a long even stretch. Outside it the
    // value changes with each column, for example 24 at x = 5 and 56 at x = 28.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 40; x++)
            wideSrc.At(x, y) = {x < 3 || x == 30, uint16_t(0x0421 * (x + 1) + y), uint8_t(x > 5 && x < 28 ? 60 : 4 * (1 + x % 15))};
    // The modes keep the two low bits set, as in the 16-bit seeds above, and step the next two
    // bits through 0 to 3. With four layouts that makes 16 seeds, from wide_plain3 to
    // wide_alpha15.
    for (const auto& layout : layouts)
        for (uint8_t mode : {3, 7, 11, 15}) {
            const uint16_t key = 0x03E0;
            std::vector<uint8_t> data = (layout.flags & IMAGE_ALPHA)      ? EncodeAlphaData(wideSrc, true)
                                        : (layout.flags & IMAGE_KEY_RUNS) ? EncodeKeyRunData(wideSrc, true, key)
                                                                          : EncodePlainData(wideSrc, true, key);
            ImageDescriptor d;
            d.flags = layout.flags;
            d.bitsPerPixel = 16;
            d.pitch = 80;
            d.height = 4;
            d.dataSize = uint32_t(data.size());
            d.colourKey = key;
            ByteWriter w;
            d.Write(w);
            const uint8_t head[] = {mode, 0xFC, 0x02, 1, 1, 68, 48, 0xFF, 0xFF};
            w.Write(head, sizeof head);
            w.Write(data.data(), data.size());
            WriteSeed(folder, (std::string("wide_") + layout.name + std::to_string(mode)).c_str(), w.Bytes());
        }
}
