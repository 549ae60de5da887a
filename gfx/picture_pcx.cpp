// Picture reader of run-length PCX files with one 8-bit plane and a palette, or three 8-bit planes.
#include "gfx/picture.h"

#include "core/byte_reader.h"
#include "core/fatal_error.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/safeguards.h"

namespace {

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr int PCX_MAX_RUN = 63;

constexpr uint64_t LANE_LOW = 0x00FF00FF00FF00FFull;
constexpr uint64_t PAIR_MARKS = 0x00C100C100C100C1ull;
constexpr uint64_t BYTE_TOPS = 0x8080808080808080ull;


// The odd bytes of v, the values of four pairs, as four bytes.
inline uint32_t PairValues(uint64_t v)
{
    uint64_t t = (v >> 8) & LANE_LOW;
    t = (t | (t >> 8)) & 0x0000FFFF0000FFFFull;
    return uint32_t(t | (t >> 16));
}

// One row's planes, decoded as one run of bytes from at on (checked against end): a run may pass from
// one plane into the next, and what passes the last plane is dropped. False where the data end first.
// Single bytes are found and moved eight at a time, and
// sixteen bytes of runs of one ("C1" and a value, as a photo's bright parts are stored) at once.
bool UnpackLine(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total)
{
    size_t k = 0;
    while (k < total) {
        while (k + 8 <= total && end - at >= 16) {
            uint64_t a;
            memcpy(&a, at, 8);
            // A byte with both top bits set starts a run.
            uint64_t marks = a & (a << 1) & BYTE_TOPS;
            if ((marks & 0x80) == 0) {
                // The single bytes before the first run, moved as eight; those after it are moved again.
                size_t n = marks ? size_t(__builtin_ctzll(marks)) / 8 : 8;
                memcpy(out + k, at, 8);
                k += n;
                at += n;
                continue;
            }
            uint64_t b;
            memcpy(&b, at + 8, 8);
            if ((a & LANE_LOW) == PAIR_MARKS && (b & LANE_LOW) == PAIR_MARKS) {
                uint32_t lo = PairValues(a), hi = PairValues(b);
                memcpy(out + k, &lo, 4);
                memcpy(out + k + 4, &hi, 4);
                k += 8;
                at += 16;
                continue;
            }
            break;
        }
        if (k >= total) break;
        if (at == end) return false;
        uint8_t c = *at++;
        if (c < 0xC0) {
            out[k++] = c;
            continue;
        }
        if (at == end) return false;
        size_t n = size_t(c & 0x3F);
        if (n > total - k) n = total - k;
        memset(out + k, *at++, n);
        k += n;
    }
    return true;
}

// Blue, green and red planes into pixels of blue, green, red.
void Interleave(uint8_t* __restrict out, const uint8_t* __restrict blue, const uint8_t* __restrict green,
                const uint8_t* __restrict red, size_t n)
{
    for (size_t x = 0; x < n; x++) {
        out[3 * x] = blue[x];
        out[3 * x + 1] = green[x];
        out[3 * x + 2] = red[x];
    }
}

}  // namespace

int Picture::ReadPCX(Canvas* canvas, const char* fileName, LoadClass* files)
{
    SetName(fileName);
    std::vector<uint8_t> bytes;
    int loaded = LoadBytes(fileName, files, &bytes);
    if (loaded == 0) {
        if (files) ShowWarning("Unable to open file '%s' (loadclass) !", name);
        else ShowWarning("Unable to open file '%s' (stdio) !", name);
    }
    if (loaded != 1) return 0;
    return DecodePCX(bytes.data(), bytes.size(), canvas);
}

int Picture::DecodePCX(const uint8_t* data, size_t length, Canvas* canvas)
{
    Release();
    ByteReader in(data, length);
    if (!in.Has(PCX_HEADER_SIZE)) return 0;
    in.Seek(3);
    int bitsPerPlane = in.U8();
    int xmin = in.U16(), ymin = in.U16(), xmax = in.U16(), ymax = in.U16();
    in.Seek(65);
    int planes = in.U8();
    int bytesPerLine = in.U16();
    if ((planes != 1 && planes != 3) || bitsPerPlane != 8) {
        ShowWarning("Non recognized pcx format. Colorplanes:%d / Bits per pixel:%d", planes, bitsPerPlane);
        return 0;
    }
    int w = xmax - xmin + 1, h = ymax - ymin + 1;
    if (w < 1 || h < 1 || bytesPerLine < 1) return 0;
    in.Seek(PCX_HEADER_SIZE);
    const size_t lineTotal = size_t(planes) * size_t(bytesPerLine);
    // Each packet yields at most 63 bytes and never passes a row: a shorter file cannot fill the picture.
    if (uint64_t(h) * ((lineTotal + PCX_MAX_RUN - 1) / PCX_MAX_RUN) > in.Remaining()) return 0;
    if (!AllocateUncleared(w, h, planes, planes * 8)) return 0;

    const size_t pixelBytes = size_t(planes);
    const size_t lineWidth = size_t(bytesPerLine);
    const size_t stored = lineWidth < size_t(w) ? lineWidth : size_t(w);
    const size_t rowBytes = size_t(w) * pixelBytes;
    std::vector<uint8_t> line(lineTotal);
    // The packets are read straight from the bytes, each step checked against their end.
    const uint8_t* at = data + in.Pos();
    const uint8_t* const end = data + length;
    for (int y = 0; y < h; y++) {
        if (!UnpackLine(at, end, line.data(), lineTotal)) {
            Release();
            return 0;
        }
        uint8_t* row = pixels + size_t(y) * rowBytes;
        // Planes are red, green, blue.
        if (planes == 3)
            Interleave(row, line.data() + 2 * lineWidth, line.data() + lineWidth, line.data(), stored);
        else
            memcpy(row, line.data(), stored);
        // A line shorter than the width leaves its last pixels black.
        memset(row + stored * pixelBytes, 0, rowBytes - stored * pixelBytes);
    }
    if (planes == 1) {
        // The marker byte, then 256 entries of red, green, blue.
        in.Seek(size_t(at - data));
        in.Skip(1);
        const uint8_t* rgb = in.Peek(768);
        if (!rgb) {
            Release();
            return 0;
        }
        uint8_t table[768];
        for (int i = 0; i < 256; i++) {
            table[i * 3] = rgb[i * 3 + 2];
            table[i * 3 + 1] = rgb[i * 3 + 1];
            table[i * 3 + 2] = rgb[i * 3];
        }
        palette = new (std::nothrow) Palette(canvas ? canvas->is565 : 0, table, 0);
        if (!palette) {
            Release();
            return 0;
        }
    }
    return 1;
}
