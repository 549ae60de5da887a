// The 256 colours of an 8-bit image and their pixels in the display's format.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int PALETTE_BYTES = 768;  // 256 entries of blue, green, red
constexpr uint16_t NOT_IN_DATABASE = 0xFFFF;

class Palette {
public:
    uint8_t* colours = nullptr;  // owned; null for a temporary palette
    uint16_t pixels[256] = {};
    uint16_t databaseIndex = NOT_IN_DATABASE;
    uint8_t is565 = 0;

    // Builds the pixels (mode 1: 5-6-5) from the 768 bytes; temporary 0 keeps a copy of them,
    // otherwise none is kept. Null colours give an all-black palette without colour bytes.
    Palette(int mode, const uint8_t* colours, int temporary);
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Rebuilds the pixels in mode from the kept colour bytes; nothing without them.
    void BuildPixels(int mode);
    // Writes the 768 colour bytes; returns fwrite's count (768 when whole). A temporary palette
    // stops the program ("Unable to save simple palette").
    int Save(FILE* file) const;

private:
    void BuildFrom(int mode, const uint8_t* bytes);
};
