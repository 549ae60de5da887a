// Stores one 16-bit value over a run of pixels.
#include "gfx/fill_pixels.h"

#include <cstring>

#include "core/safeguards.h"

void FillPixels16(uint16_t* pixels, uint16_t value, uint32_t count)
{
    uint8_t* p = reinterpret_cast<uint8_t*>(pixels);
    const uint32_t pair = uint32_t(value) * 0x00010001u;
    for (uint32_t i = count >> 1; i > 0; i--, p += 4) memcpy(p, &pair, 4);
    if (count & 1) memcpy(p, &value, 2);
}
