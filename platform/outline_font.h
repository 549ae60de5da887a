// Rasterizes glyphs of an outline font (TrueType and the like) into 8-bit coverage bitmaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct GlyphBitmap {
    int width = 0, height = 0;  // pixels of the coverage bitmap (0 for an empty glyph such as the space)
    int left = 0;               // from the pen to the bitmap's left column
    int top = 0;                // from the base line up to the bitmap's top row
    int advance = 0;            // whole pixels the pen moves after the glyph
    std::vector<uint8_t> coverage;  // width x height, row after row, 0 (none) to 255 (full)
};

struct OutlineFontMetrics {
    int ascender = 0;    // pixels above the base line
    int descender = 0;   // pixels below it (positive)
    int lineHeight = 0;  // base line to base line
};

class OutlineFont {
public:
    OutlineFont();
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    // Loads a font file (a path of the machine) at a size of pixelSize pixels per em; 1/0.
    int Open(const char* path, int pixelSize);
    // 1 with the bitmap filled (possibly empty); 0 when the font has no glyph for the code point.
    int RenderGlyph(unsigned codePoint, GlyphBitmap* out);
    OutlineFontMetrics Metrics() const { return metrics; }

private:
    void Close();

    void* library;  // FT_Library
    void* face;     // FT_Face
    std::vector<unsigned char> fileBytes;  // FreeType reads the face from here while it is open
    OutlineFontMetrics metrics;
};

}  // namespace platform
