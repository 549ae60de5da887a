// Our writer of ".ani" animation files, for tests, fuzz seeds and the demo.
#pragma once

#include "gfx/animation.h"
#include "gfx/image_descriptor.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct AniFrame {
    uint16_t pitch = 0;  // bytes per row
    uint16_t height = 0;
    uint16_t offsetX = 0;
    uint16_t offsetY = 0;
    std::vector<uint8_t> data;  // in the layout the descriptor's flags select; empty: a frame without data
};

struct AniFile {
    int version = 2;             // 0, 1 or 2
    ImageDescriptor descriptor;  // flags, bits per pixel and colour key matter
    std::vector<AniSequence> sequences;
    std::vector<AniFrame> frames;
    std::vector<uint8_t> palette;   // 768 bytes (blue, green, red) of 8-bit animations
    int64_t sequenceCount = -1;     // written instead of the real count when not -1
    int64_t dataLength = -1;        // written instead of the data block's length when not -1
};

// The file's bytes.
std::vector<uint8_t> WriteAniFile(const AniFile& file);
// Writes the file; 1/0.
int SaveAniFile(const char* name, const AniFile& file);

// A sequence with the given phases (the rest unused).
AniSequence MakeAniSequence(const char* name, uint8_t framesPerSecond, std::initializer_list<AniPhase> phases,
                            double stepX = 0, double stepY = 0);
// A plain 16-bit frame of width x height pixels.
AniFrame MakeAniFrame16(int width, int height, const std::vector<uint16_t>& pixels, int offsetX = 0, int offsetY = 0);
