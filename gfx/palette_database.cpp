// A list of shared palettes that 8-bit sprite files may name by index.
#include "gfx/palette_database.h"

#include <cstring>

#include "core/safeguards.h"

// Owns its palettes in a list that these methods only append to, so an index stays valid until the
// database goes.
PaletteDatabase::~PaletteDatabase()
{
    for (Palette* p : items) delete p;
}

int PaletteDatabase::Add(Palette* palette)
{
    // The highest index given is 65534, so it never equals NOT_IN_DATABASE.
    if (!palette || items.size() >= NOT_IN_DATABASE) return -1;
    palette->databaseIndex = uint16_t(items.size());
    items.push_back(palette);
    return palette->databaseIndex;
}

int PaletteDatabase::Find(const Palette* palette) const
{
    // Palettes without colour bytes have nothing to compare and never match.
    if (!palette || !palette->colours) return -1;
    for (size_t i = 0; i < items.size(); i++)
        if (items[i]->colours && memcmp(items[i]->colours, palette->colours, PALETTE_BYTES) == 0) return int(i);
    return -1;
}

Palette* PaletteDatabase::Get(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return items[size_t(index)];
}
