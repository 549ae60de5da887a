// A list of shared palettes that 8-bit sprite files may name by index.
#pragma once

#include "gfx/palette.h"

#include <vector>

class PaletteDatabase {
public:
    std::vector<Palette*> items;  // owned

    PaletteDatabase() = default;
    ~PaletteDatabase();
    PaletteDatabase(const PaletteDatabase&) = delete;
    PaletteDatabase& operator=(const PaletteDatabase&) = delete;

    // Takes ownership, sets the palette's databaseIndex and returns it; -1 when the list is full.
    int Add(Palette* palette);
    // Index of the first member whose 768 colour bytes equal those of palette, else -1.
    int Find(const Palette* palette) const;
    // The member at index, null outside 0..count-1.
    Palette* Get(int index) const;
    int Count() const { return int(items.size()); }
};
