// Picture reader and writer of TGA files: raw and run-length, colour-mapped, grey and true-colour.
#include "gfx/picture.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/safeguards.h"

namespace {

constexpr size_t TGA_HEADER_SIZE = 18;
constexpr uint8_t TGA_TOP_DOWN = 0x20;
constexpr int TGA_MAX_PACKET = 128;

bool IsRunLength(int type) { return type == 9 || type == 10 || type == 11; }
bool IsGrey(int type) { return type == 3 || type == 11; }

// One colour-map entry as blue, green, red; 15/16-bit entries are 5-5-5.
void MapEntry(const uint8_t* p, int entryBytes, uint8_t* bgr)
{
    if (entryBytes >= 3) {
        memcpy(bgr, p, 3);
    } else if (entryBytes == 2) {
        int v = p[0] | p[1] << 8;
        bgr[0] = uint8_t((v & 0x1F) << 3);
        bgr[1] = uint8_t(((v >> 5) & 0x1F) << 3);
        bgr[2] = uint8_t(((v >> 10) & 0x1F) << 3);
    } else {
        bgr[0] = bgr[1] = bgr[2] = p[0];
    }
}

// Whether the three pixels from p on, each bpp bytes, are equal.
inline bool ThreeEqual(const uint8_t* p, int bpp) { return !memcmp(p, p + bpp, size_t(bpp)) && !memcmp(p, p + 2 * bpp, size_t(bpp)); }

// Codes one row in packets that never cross its end.
void EncodeRow(ByteWriter* out, const uint8_t* row, int n, int bpp)
{
    int i = 0;
    while (i < n) {
        const uint8_t* p = row + size_t(i) * size_t(bpp);
        int left = n - i;
        if (left == 1) {
            out->U8(0);
            out->Write(p, size_t(bpp));
            i += 1;
        } else if (left == 2) {
            out->U8(1);
            out->Write(p, size_t(bpp) * 2);
            i += 2;
        } else if (ThreeEqual(p, bpp)) {
            int count = 3;
            while (count < TGA_MAX_PACKET && i + count < n && !memcmp(p, p + size_t(count) * size_t(bpp), size_t(bpp))) {
                count++;
            }
            out->U8(uint8_t((count - 1) | 0x80));
            out->Write(p, size_t(bpp));
            i += count;
        } else {
            int j = i + 1;
            while (j < n && j - i < TGA_MAX_PACKET) {
                if (j + 2 < n && ThreeEqual(row + size_t(j) * size_t(bpp), bpp)) break;
                j++;
            }
            int count = j - i;
            out->U8(uint8_t(count - 1));
            out->Write(p, size_t(count) * size_t(bpp));
            i = j;
        }
    }
}

// The pixel at p repeated over 24 bytes (BPP 3) or 8 bytes, as three words.
template <int BPP>
inline void RunWords(const uint8_t* p, uint64_t words[3])
{
    if (BPP == 3) {
        uint8_t pattern[24];
        for (int i = 0; i < 24; i += 3) memcpy(pattern + i, p, 3);
        memcpy(words, pattern, 24);
    } else {
        uint64_t v = 0;
        memcpy(&v, p, BPP);
        v *= BPP == 1 ? 0x0101010101010101ull : BPP == 2 ? 0x0001000100010001ull : 0x0000000100000001ull;
        words[0] = words[1] = words[2] = v;
    }
}

// One packet, moved or its pixel repeated in whole pieces of 16 bytes (24 for a run of three-byte pixels);
// what a piece writes beyond the packet is written again by the packets that follow. A literal's length
// in the data is guessed to be that of the literal before (screens repeat them), so that the next header
// is read without waiting for this one; guess holds it.
template <int BPP>
inline void FastPacket(const uint8_t*& p, uint8_t*& d, size_t& guess)
{
    // A run's pieces step by a whole number of pixels.
    constexpr size_t STEP = BPP == 3 ? 24 : 16;
    const size_t header = *p;
    if (header & 0x80) {
        const size_t bytes = (header - 0x7F) * BPP;
        uint64_t w[3];
        RunWords<BPP>(p + 1, w);
        p += 1 + BPP;
        for (size_t i = 0;; i += STEP) {
            memcpy(d + i, &w[0], 8);
            memcpy(d + i + 8, &w[1], 8);
            if constexpr (BPP == 3) memcpy(d + i + 16, &w[2], 8);
            if (__builtin_expect(i + STEP >= bytes, 1)) break;
        }
        d += bytes;
    } else {
        const size_t bytes = (header + 1) * BPP;
        const uint8_t* s = p + 1;
        if (__builtin_expect(1 + bytes == guess, 1)) {
            p += guess;
        } else {
            p += 1 + bytes;
            guess = 1 + bytes;
        }
        for (size_t i = 0;; i += 16) {
            memcpy(d + i, s + i, 16);
            if (__builtin_expect(i + 16 >= bytes, 1)) break;
        }
        d += bytes;
    }
}

// Packets, as long as the next one may be the longest and still fit: before dEnd in the output and pEnd
// in the data. Two at a time while two fit, so that the bounds are checked once for both.
template <int BPP>
inline void FastPackets(const uint8_t*& p, const uint8_t* pEnd, uint8_t*& d, const uint8_t* dEnd)
{
    // The most one packet moves p or d on.
    constexpr ptrdiff_t ONE = TGA_MAX_PACKET * BPP + 1;
    size_t guess = 0;
    while (pEnd - p > ONE && dEnd - d > ONE) {
        FastPacket<BPP>(p, d, guess);
        FastPacket<BPP>(p, d, guess);
    }
    while (p < pEnd && d < dEnd) FastPacket<BPP>(p, d, guess);
}

// Run-length packets of BPP-byte pixels into h rows of w pixels; rowStart gives where a row of the file
// goes. Packets run on across row ends; what a packet holds beyond the last row is not needed. False
// where the data end first. Rows stored top row first lie one after another, so they are filled as one.
template <int BPP, class RowStart>
bool UnpackRunLength(const uint8_t* p, const uint8_t* end, int w, int h, bool contiguous, const RowStart& rowStart)
{
    const size_t rowBytes = contiguous ? size_t(w) * size_t(h) * BPP : size_t(w) * BPP;
    const int rows = contiguous ? 1 : h;
    // The most a packet writes or reads in FastPackets.
    constexpr size_t MOST = TGA_MAX_PACKET * BPP + 32;
    int fileRow = 0;
    size_t col = 0;  // bytes filled in the current row
    uint8_t* row = rowStart(0);
    while (fileRow < rows) {
        if (rowBytes - col > MOST && size_t(end - p) > MOST) {
            uint8_t* d = row + col;
            FastPackets<BPP>(p, end - MOST, d, row + rowBytes - MOST);
            col = size_t(d - row);
        }
        if (p == end) return false;
        const int header = *p++;
        size_t n = size_t(header & 0x7F) + 1;
        if (header & 0x80) {
            if (end - p < BPP) return false;
            uint8_t pixel[BPP];
            memcpy(pixel, p, BPP);
            p += BPP;
            while (n > 0) {
                size_t take = std::min(n, (rowBytes - col) / BPP);
                uint8_t* d = row + col;
                for (size_t i = 0; i < take; i++) memcpy(d + i * BPP, pixel, BPP);
                col += take * BPP;
                n -= take;
                if (col == rowBytes) {
                    col = 0;
                    if (++fileRow == rows) return true;
                    row = rowStart(fileRow);
                }
            }
        } else {
            while (n > 0) {
                size_t take = std::min(n * BPP, rowBytes - col);
                if (size_t(end - p) < take) return false;
                memcpy(row + col, p, take);
                p += take;
                col += take;
                n -= take / BPP;
                if (col == rowBytes) {
                    col = 0;
                    if (++fileRow == rows) return true;
                    row = rowStart(fileRow);
                }
            }
        }
    }
    return true;
}

}  // namespace

int Picture::ReadTGA(Canvas* canvas, const char* fileName, LoadClass* files)
{
    SetName(fileName);
    std::vector<uint8_t> bytes;
    if (LoadBytes(fileName, files, &bytes) != 1) return 0;
    return DecodeTGA(bytes.data(), bytes.size(), canvas);
}

int Picture::DecodeTGA(const uint8_t* data, size_t length, Canvas* canvas)
{
    Release();
    ByteReader in(data, length);
    if (!in.Has(TGA_HEADER_SIZE)) return 0;
    int idLength = in.U8();
    int mapType = in.U8();
    int type = in.U8();
    in.U16();  // first colour-map index
    int mapLength = in.I16();
    int mapEntryBits = in.U8();
    in.U16();
    in.U16();  // origin
    int w = in.I16();
    int h = in.I16();
    int depth = in.U8();
    int descriptor = in.U8();
    if (w < 1 || h < 1 || depth < 1 || depth > 32 || mapLength < 0) return 0;
    const int bpp = depth <= 8 ? 1 : depth <= 16 ? 2 : depth <= 24 ? 3 : 4;
    in.Seek(TGA_HEADER_SIZE + size_t(idLength));

    uint8_t table[768] = {};
    bool hasPalette = false;
    if (mapType == 1) {
        // The whole map is skipped whatever its length; its first 256 entries become the palette.
        int entryBytes = (mapEntryBits + 7) / 8;
        if (entryBytes < 1) entryBytes = 1;
        const uint8_t* map = in.Peek(size_t(mapLength) * size_t(entryBytes));
        if (!map) return 0;
        int entries = mapLength < 256 ? mapLength : 256;
        for (int i = 0; i < entries; i++) MapEntry(map + size_t(i) * size_t(entryBytes), entryBytes, table + i * 3);
        in.Skip(size_t(mapLength) * size_t(entryBytes));
        hasPalette = true;
    } else if (IsGrey(type)) {
        for (int i = 0; i < 256; i++) table[i * 3] = table[i * 3 + 1] = table[i * 3 + 2] = uint8_t(i);
        hasPalette = true;
    }

    const uint64_t count = uint64_t(w) * uint64_t(h);
    const size_t rowBytes = size_t(w) * size_t(bpp);
    const bool rle = IsRunLength(type);
    // The shortest data that can fill the picture; a shorter file is refused before allocating.
    uint64_t least = rle ? (count + TGA_MAX_PACKET - 1) / TGA_MAX_PACKET * uint64_t(1 + bpp) : count * uint64_t(bpp);
    if (least > in.Remaining()) return 0;
    // Every pixel is written below, or the picture is released.
    if (!AllocateUncleared(w, h, bpp, depth)) return 0;
    const bool topDown = (descriptor & TGA_TOP_DOWN) != 0;
    auto rowStart = [&](int fileRow) { return pixels + size_t(topDown ? fileRow : h - 1 - fileRow) * rowBytes; };

    if (!rle) {
        const uint8_t* src = in.Peek(size_t(count) * size_t(bpp));
        for (int r = 0; r < h; r++) memcpy(rowStart(r), src + size_t(r) * rowBytes, rowBytes);
    } else {
        const uint8_t* p = data + in.Pos();
        const uint8_t* end = data + length;
        bool ok = bpp == 1   ? UnpackRunLength<1>(p, end, w, h, topDown, rowStart)
                  : bpp == 2 ? UnpackRunLength<2>(p, end, w, h, topDown, rowStart)
                  : bpp == 3 ? UnpackRunLength<3>(p, end, w, h, topDown, rowStart)
                             : UnpackRunLength<4>(p, end, w, h, topDown, rowStart);
        if (!ok) {
            Release();
            return 0;
        }
    }
    if (hasPalette) {
        palette = new (std::nothrow) Palette(canvas ? canvas->is565 : 0, table, 0);
        if (!palette) {
            Release();
            return 0;
        }
    }
    return 1;
}

int Picture::SaveTGA(Canvas* canvas, int rle, const char* fileName) const
{
    if (!pixels || bytesPerPixel < 1 || bytesPerPixel > 4) return 0;
    const bool indexed = bitsPerPixel == 8;
    if (indexed && (!palette || !palette->colours)) return 0;
    const int bpp = bytesPerPixel;
    const size_t rowBytes = size_t(width) * size_t(bpp);

    // 16-bit pixels of a 5-6-5 canvas are stored as 5-5-5.
    std::vector<uint8_t> converted;
    const uint8_t* source = pixels;
    if (bpp == 2 && canvas && canvas->is565) {
        size_t count = size_t(width) * size_t(height);
        converted.resize(count * 2);
        const uint16_t* src = reinterpret_cast<const uint16_t*>(pixels);
        for (size_t i = 0; i < count; i++) {
            uint16_t p = src[i];
            uint16_t q = uint16_t(((p >> 1) & 0x7FE0) | (p & 0x1F));
            converted[i * 2] = uint8_t(q);
            converted[i * 2 + 1] = uint8_t(q >> 8);
        }
        source = converted.data();
    }

    ByteWriter out;
    out.Bytes().reserve(TGA_HEADER_SIZE + 768 + (rle ? rowBytes + rowBytes / 64 + 2 : rowBytes) * size_t(height));
    out.U8(0);
    out.U8(indexed ? 1 : 0);
    out.U8(uint8_t(indexed ? (rle ? 9 : 1) : (rle ? 10 : 2)));
    out.U16(0);
    out.U16(indexed ? 256 : 0);
    out.U8(indexed ? 24 : 0);
    out.U16(0);
    out.U16(0);
    out.U16(uint16_t(width));
    out.U16(uint16_t(height));
    out.U8(bitsPerPixel);
    out.U8(TGA_TOP_DOWN);
    if (indexed) out.Write(palette->colours, 768);
    for (int r = 0; r < height; r++) {
        const uint8_t* row = source + size_t(r) * rowBytes;
        if (rle) EncodeRow(&out, row, width, bpp);
        else out.Write(row, rowBytes);
    }

    FILE* f = platform::OpenFile(fileName, "wb");
    if (!f) return 0;
    const std::vector<uint8_t>& bytes = out.Bytes();
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    // A half-written picture is worse than none; devices and links are never removed.
    if (!ok && platform::IsRegularFile(fileName)) platform::RemoveFile(fileName);
    return ok ? 1 : 0;
}
