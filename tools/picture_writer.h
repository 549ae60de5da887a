// Writers of BMP, TGA and PCX files for test fixtures, fuzz seeds and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

// An uncompressed BMP: bitCount 8 (indices, palette of blue, green, red triples) or 24 (blue, green, red);
// pixels are top row first without padding; rows are stored bottom first with padding to 4 bytes.
// colourCountField is what the header says (0 means 256); the table holds palette.size() / 3 entries.
std::vector<uint8_t> MakeBmp(int width, int height, int bitCount, const std::vector<uint8_t>& pixels,
                             const std::vector<uint8_t>& palette, uint32_t colourCountField);

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t mapType = 0;
    uint8_t type = 2;
    uint16_t mapFirst = 0;
    int16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
};
// The 18-byte header, then id bytes (idLength of them, zeros when id is short), the colour map and the
// pixel data exactly as given (raw rows or run-length packets).
std::vector<uint8_t> MakeTga(const TgaHeader& header, const std::vector<uint8_t>& map, const std::vector<uint8_t>& data);

// A run-length PCX of version 5 with planes 1 (indices and a palette of red, green, blue triples) or 3
// (pixels of blue, green, red, stored as red, green and blue planes). pixels are top row first; each
// plane's line is padded to bytesPerLine (at least the width, unless a test wants a short line) with zeros.
std::vector<uint8_t> MakePcx(int width, int height, int planes, int bytesPerLine, const std::vector<uint8_t>& pixels,
                             const std::vector<uint8_t>& paletteRgb);
