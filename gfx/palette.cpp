// The 256 colours of an 8-bit image and their pixels in the display's format.
#include "gfx/palette.h"

#include "core/fatal_error.h"
#include "gfx/canvas.h"

#include <cstring>
#include <new>

#include "core/safeguards.h"

// Turns 256 colours into 16-bit pixels for lookup and, unless temporary, keeps the colour bytes
// for later rebuilding and saving.
Palette::Palette(int mode, const uint8_t* bytes, int temporary)
{
    if (bytes && !temporary) {
        // If this allocation fails the pixels are still built, but the palette then behaves as a
        // temporary one.
        colours = new (std::nothrow) uint8_t[PALETTE_BYTES];
        if (colours) memcpy(colours, bytes, PALETTE_BYTES);
    }
    BuildFrom(mode, bytes);
}

Palette::~Palette()
{
    delete[] colours;
}

void Palette::BuildPixels(int mode)
{
    if (colours) BuildFrom(mode, colours);
}

void Palette::BuildFrom(int mode, const uint8_t* bytes)
{
    // Set even without colour bytes; every mode but 1 means 5-5-5.
    is565 = mode == 1 ? 1 : 0;
    if (!bytes) return;
    for (int i = 0; i < 256; i++)
        pixels[i] = uint16_t(MakePixel(is565, bytes[3 * i + 2], bytes[3 * i + 1], bytes[3 * i]));
}

int Palette::Save(FILE* file) const
{
    if (!colours) FatalError("Unable to save simple palette");
    return int(fwrite(colours, 1, PALETTE_BYTES, file));
}
