// Picture reader of uncompressed 8- and 24-bit BMP files.
#include "gfx/picture.h"

#include "core/byte_reader.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"

#include <cstring>
#include <new>

#include "core/safeguards.h"

namespace {
// The 14-byte file header plus the 40-byte info header; every fixed-offset read below lies inside
// them.
constexpr size_t BMP_HEADERS_SIZE = 54;
constexpr uint16_t BMP_MAGIC = 0x4D42;  // "BM"
}  // namespace

int Picture::ReadBMP(Canvas* canvas, const char* fileName, LoadClass* files)
{
    SetName(fileName);
    std::vector<uint8_t> bytes;
    // LoadBytes also returns -1, which is truthy, so only 1 counts as success.
    if (LoadBytes(fileName, files, &bytes) != 1) return 0;
    return DecodeBMP(bytes.data(), bytes.size(), canvas);
}

// Releases the old picture first so that each early return leaves it without pixels, and checks
// header, rows and colour table against length before allocating.
int Picture::DecodeBMP(const uint8_t* data, size_t length, Canvas* canvas)
{
    Release();
    ByteReader in(data, length);
    if (!in.Has(BMP_HEADERS_SIZE) || in.U16() != BMP_MAGIC) return 0;
    in.Seek(10);
    uint32_t dataOffset = in.U32();
    uint32_t infoSize = in.U32();
    int32_t w = in.I32();
    int32_t h = in.I32();
    in.Skip(2);
    uint16_t bitCount = in.U16();
    uint32_t compression = in.U32();
    in.Seek(46);
    uint32_t colourCount = in.U32();
    // Rows stored top row first (a negative height) are not read.
    if (bitCount < 8 || compression != 0 || (bitCount != 8 && bitCount != 24)) return 0;
    if (w < 1 || h < 1 || w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE) return 0;
    const int bytes = bitCount == 8 ? 1 : 3;
    const uint64_t rowBytes = uint64_t(w) * uint64_t(bytes);
    // Rows are padded to four bytes: a 24-bit row 5 pixels wide has 15 bytes and a stride of 16,
    // so two rows need at least 31.
    const uint64_t stride = (rowBytes + 3) & ~uint64_t(3);
    // The last row may lack its padding; every row before it must be whole.
    if (uint64_t(dataOffset) + stride * uint64_t(h - 1) + rowBytes > length) return 0;

    uint8_t table[768] = {};
    if (bytes == 1) {
        // The colour table follows the info header, whose stated size may exceed 40.
        uint64_t tableAt = 14 + uint64_t(infoSize);
        // A count of 0 or above 256 means 256; with fewer, the remaining colours stay black from
        // the zeroed table.
        uint64_t entries = colourCount == 0 || colourCount > 256 ? 256 : colourCount;
        if (tableAt + entries * 4 > length) return 0;
        const uint8_t* p = data + tableAt;
        // Entries take four bytes; the fourth is dropped.
        for (uint64_t i = 0; i < entries; i++, p += 4) memcpy(table + i * 3, p, 3);
    }
    if (!Allocate(w, h, bytes, bitCount & 0xFF)) return 0;
    for (int32_t i = 0; i < h; i++) {
        const uint8_t* src = data + dataOffset + stride * uint64_t(i);
        // The file's first row is the bottom one, so row 0 goes to h - 1.
        memcpy(pixels + size_t(h - 1 - i) * rowBytes, src, rowBytes);
    }
    if (bytes == 1) {
        palette = new (std::nothrow) Palette(canvas ? canvas->is565 : 0, table, 0);
        if (!palette) {
            Release();
            return 0;
        }
    }
    return 1;
}
