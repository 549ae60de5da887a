// Stores one 16-bit value over a run of pixels.
#pragma once

#include <cstdint>

// Two pixels per 32-bit store and a last 16-bit store for an odd count; pixels may be unaligned.
void FillPixels16(uint16_t* pixels, uint16_t value, uint32_t count);
