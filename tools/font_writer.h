// Writes .fnt fonts: from glyphs given in code, or rendered from an outline font at a pixel size.
#pragma once

#include "gfx/font.h"

#include <cstdint>
#include <vector>

struct FontGlyphSource {
    int width = 0, height = 0;     // pixels (width at most 127)
    int xOffset = 0, yOffset = 0;  // from the pen to the glyph's top-left
    int advance = 0;
    std::vector<uint8_t> levels;   // width x height coverage levels 0 (clear) to 15 (full colour)
};

struct FontSource {
    FontGlyphSource glyphs[FONT_GLYPH_COUNT];  // index = code - 32
    int lineHeight = 0;
    int ascent = 0;  // 0 lets the reader take it from the capital I
};

// A font of solid blocks for tests: every glyph one pixel narrower than its advance and as high as the
// ascent, the space without pixels and '-' a one-row bar halfway down; advances: the space's, the letter
// i's (the narrowest) and every other code's.
FontSource BlockFontSource(int lineHeight, int ascent, int space, int narrow, int other);

// The .fnt bytes of a font source; empty when a glyph does not fit the format.
std::vector<uint8_t> EncodeFont(const FontSource& source);

// Renders the 224 glyphs 32..255 of Windows-1252 from an outline font file at pixelSize pixels per em; 1/0.
int RenderFontSource(const char* outlinePath, int pixelSize, FontSource* out);

// Renders and writes a .fnt file; 1/0.
int WriteFontFile(const char* outlinePath, int pixelSize, const char* outName);

// A free outline font of the machine: DejaVu Sans, or its bold or extra-light cut.
const char* DefaultOutlineFont(int weight);  // weight 0 regular, 1 bold, 2 light
