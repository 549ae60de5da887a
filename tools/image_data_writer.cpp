// Our writer of image pixel data in every layout (plain, key runs, alpha), for fixtures and seeds.
#include "tools/image_data_writer.h"

#include "core/byte_writer.h"

#include "core/safeguards.h"

namespace {

// Encodes an image's pixels row by row into one of three layouts, with this helper writing one
// unit of 8 or 16 bits for the plain and key-run forms. Transparent runs are counted within a row
// and never continue into the next.
void Value(ByteWriter& w, bool wide, uint32_t v)
{
    if (wide)
        w.U16(uint16_t(v));
    else
        w.U8(uint8_t(v));
}

}  // namespace

std::vector<uint8_t> EncodePlainData(const SourceImage& image, bool wide, uint16_t key)
{
    ByteWriter w;
    for (const SourcePixel& p : image.pixels) Value(w, wide, p.transparent ? key : p.value);
    return w.Bytes();
}

std::vector<uint8_t> EncodeKeyRunData(const SourceImage& image, bool wide, uint16_t key)
{
    ByteWriter w;
    // The largest count one unit can hold. For 8-bit data a row of 300 transparent pixels becomes
    // key, 255, key, 45.
    const int maxRun = wide ? 0xFFFF : 0xFF;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width;) {
            if (!image.At(x, y).transparent) {
                Value(w, wide, image.At(x, y).value);
                x++;
                continue;
            }
            int n = 0;
            while (x + n < image.width && n < maxRun && image.At(x + n, y).transparent) n++;
            Value(w, wide, key);
            Value(w, wide, uint32_t(n));
            x += n;
        }
    return w.Bytes();
}

std::vector<uint8_t> EncodeAlphaData(const SourceImage& image, bool wide)
{
    ByteWriter w;
    const int maxRun = wide ? 0xFFFF : 0xFF;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width;) {
            const SourcePixel& p = image.At(x, y);
            if (!p.transparent) {
                // The code sits below the value: index 0x12 with code 60 gives 0x123C, and colour
                // 0x7C00 gives 0x7C003C00.
                if (wide)
                    w.U32(uint32_t(p.value) << 16 | uint32_t(p.alphaCode) << 8);
                else
                    w.U16(uint16_t(p.value << 8 | p.alphaCode));
                x++;
                continue;
            }
            int n = 0;
            while (x + n < image.width && n < maxRun && image.At(x + n, y).transparent) n++;
            // A run puts its length where the value would be and leaves the code 0: five wide
            // pixels give 0x00050000.
            if (wide)
                w.U32(uint32_t(n) << 16);
            else
                w.U16(uint16_t(n << 8));
            x += n;
        }
    return w.Bytes();
}
