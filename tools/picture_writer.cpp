// BMP, TGA and PCX writers for fixtures.
#include "tools/picture_writer.h"

#include "core/byte_writer.h"

#include "core/safeguards.h"

// Builds small BMP, TGA and PCX images in memory from raw pixel bytes, one independent function
// per format. Each writes its header field by field and then the pixels in the order the format
// stores them. Sizes and header values are taken from the caller largely unchecked, so the pixel
// vectors must cover the stated dimensions.
std::vector<uint8_t> MakeBmp(int width, int height, int bitCount, const std::vector<uint8_t>& pixels,
                             const std::vector<uint8_t>& palette, uint32_t colourCountField)
{
    const int bytes = bitCount == 8 ? 1 : 3;
    const size_t rowBytes = size_t(width) * bytes;
    // Tops a row up to a multiple of 4: 3 pixels of 24 bits take 9 bytes and get 3 more, while 8
    // bytes get none.
    const size_t padding = (4 - rowBytes % 4) % 4;
    const uint32_t entries = bitCount == 8 ? uint32_t(palette.size() / 3) : 0;
    // 54 is the 14-byte file header plus the 40-byte info header. A full table of 256 colours
    // moves the pixels to 1078.
    const uint32_t dataOffset = 54 + entries * 4;
    ByteWriter w;
    w.U16(0x4D42);
    w.U32(uint32_t(dataOffset + (rowBytes + padding) * height));
    w.U32(0);
    w.U32(dataOffset);
    w.U32(40);
    w.I32(width);
    w.I32(height);
    w.U16(1);
    w.U16(uint16_t(bitCount));
    w.U32(0);
    w.U32(uint32_t((rowBytes + padding) * height));
    w.I32(2835);
    w.I32(2835);
    // Written as given, apart from the real table size, so the two can differ.
    w.U32(colourCountField);
    w.U32(0);
    for (uint32_t i = 0; i < entries; i++) {
        w.Write(&palette[i * 3], 3);
        w.U8(0);
    }
    for (int y = height - 1; y >= 0; y--) {
        w.Write(&pixels[size_t(y) * rowBytes], rowBytes);
        w.Zeros(padding);
    }
    return w.Bytes();
}

std::vector<uint8_t> MakeTga(const TgaHeader& h, const std::vector<uint8_t>& map, const std::vector<uint8_t>& data)
{
    ByteWriter w;
    w.U8(h.idLength);
    w.U8(h.mapType);
    w.U8(h.type);
    w.U16(h.mapFirst);
    w.I16(h.mapLength);
    w.U8(h.mapEntryBits);
    w.U16(0);
    w.U16(0);
    w.I16(h.width);
    w.I16(h.height);
    w.U8(h.depth);
    w.U8(h.descriptor);
    // The id is filled with the letters a to z, over and over; an idLength of 28 ends in "b".
    for (int i = 0; i < h.idLength; i++) w.U8(uint8_t('a' + i % 26));
    w.Write(map.data(), map.size());
    w.Write(data.data(), data.size());
    return w.Bytes();
}

namespace {

// One plane's line in runs of at most 63; bytes with both top bits set always go in a run.
void EncodePcxLine(ByteWriter* w, const std::vector<uint8_t>& line)
{
    size_t i = 0;
    while (i < line.size()) {
        size_t n = 1;
        while (i + n < line.size() && n < 63 && line[i + n] == line[i]) n++;
        // A lone byte from 0xC0 up would read as a run count, so it gets a count of 1. Five 7s
        // become C5 07, a single 7 stays 07, a single C8 becomes C1 C8, and 70 equal bytes split
        // into runs of 63 and 7.
        if (n > 1 || line[i] >= 0xC0) {
            w->U8(uint8_t(0xC0 | n));
        }
        w->U8(line[i]);
        i += n;
    }
}

}  // namespace

std::vector<uint8_t> MakePcx(int width, int height, int planes, int bytesPerLine, const std::vector<uint8_t>& pixels,
                             const std::vector<uint8_t>& paletteRgb)
{
    ByteWriter w;
    w.U8(10);
    w.U8(5);
    w.U8(1);
    w.U8(8);
    w.U16(0);
    w.U16(0);
    // The header holds the last column and row, not the size: a width of 16 is stored as 15.
    w.U16(uint16_t(width - 1));
    w.U16(uint16_t(height - 1));
    w.U16(72);
    w.U16(72);
    w.Zeros(48);
    w.U8(0);
    w.U8(uint8_t(planes));
    w.U16(uint16_t(bytesPerLine));
    w.U16(1);
    // Fills the header up to its fixed 128 bytes, whatever was written before.
    w.Zeros(128 - w.Size());
    std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
    for (int y = 0; y < height; y++) {
        for (int p = 0; p < planes; p++) {
            for (int x = 0; x < bytesPerLine; x++) {
                // Planes go out in reverse channel order, so plane 0 takes index 2, red, of a
                // blue, green, red pixel. A bytesPerLine below the width cuts the line.
                line[size_t(x)] = x < width ? pixels[(size_t(y) * width + x) * planes + (planes - 1 - p)] : 0;
            }
            EncodePcxLine(&w, line);
        }
    }
    // The marker and exactly 768 palette bytes end the file; a short palette is filled with zeros,
    // a longer one cut.
    if (planes == 1) {
        w.U8(0x0C);
        std::vector<uint8_t> pal = paletteRgb;
        pal.resize(768, 0);
        w.Write(pal.data(), 768);
    }
    return w.Bytes();
}
