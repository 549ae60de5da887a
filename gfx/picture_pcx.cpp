// Picture reader of run-length PCX files with one 8-bit plane and a palette, or three 8-bit planes.
#include "gfx/picture.h"

#include "core/byte_reader.h"
#include "core/fatal_error.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "gfx/pcx_line.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/safeguards.h"

namespace {

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr int PCX_MAX_RUN = 63;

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
    const PcxLineForms& forms = BestPcxLineForms();
    for (int y = 0; y < h; y++) {
        if (!UnpackPcxLine(at, end, line.data(), lineTotal, forms)) {
            Release();
            return 0;
        }
        uint8_t* row = pixels + size_t(y) * rowBytes;
        // Planes are red, green, blue.
        if (planes == 3)
            forms.interleave(row, line.data() + 2 * lineWidth, line.data() + lineWidth, line.data(), stored);
        else
            memcpy(row, line.data(), stored);
        // A line shorter than the width leaves its last pixels black.
        if (stored < size_t(w)) memset(row + stored * pixelBytes, 0, rowBytes - stored * pixelBytes);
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
