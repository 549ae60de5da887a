// Glyph rasterizing through FreeType.
#include "platform/outline_font.h"

#include "platform/file.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

namespace {

// Far beyond any outline font; a larger file is refused before it is read.
constexpr int64_t OUTLINE_FONT_MAX_FILE = int64_t(64) << 20;

// 26.6 fixed point to whole pixels, rounded.
int Round26_6(long v) { return int((v + 32) >> 6); }

}  // namespace

OutlineFont::OutlineFont() : library(nullptr), face(nullptr) {}

OutlineFont::~OutlineFont() { Close(); }

void OutlineFont::Close()
{
    // The face goes before the library that made it, and the file's bytes last, since the face
    // reads from them. Open also calls this after a failure halfway, so either pointer may be
    // null.
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
    face = nullptr;
    library = nullptr;
    fileBytes.clear();
    metrics = OutlineFontMetrics();
}

int OutlineFont::Open(const char* path, int pixelSize)
{
    Close();
    if (!path || pixelSize < 1 || pixelSize > 1000) return 0;
    if (!ReadWholeFile(path, &fileBytes, OUTLINE_FONT_MAX_FILE) || fileBytes.empty()) return 0;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) return 0;
    library = lib;
    FT_Face f = nullptr;
    // FreeType does not copy the bytes; fileBytes must stay unchanged for as long as the face
    // lives.
    if (FT_New_Memory_Face(lib, fileBytes.data(), FT_Long(fileBytes.size()), 0, &f)) {
        Close();
        return 0;
    }
    face = f;
    if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelSize))) {
        Close();
        return 0;
    }
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    const FT_Size_Metrics& m = f->size->metrics;
    metrics.ascender = Round26_6(m.ascender);
    // FreeType counts the descender as negative below the baseline; here it becomes a positive
    // depth. -208 in 26.6 is -3.25 pixels, rounds to -3 and is stored as 3.
    metrics.descender = -Round26_6(m.descender);
    metrics.lineHeight = Round26_6(m.height);
    return 1;
}

int OutlineFont::RenderGlyph(unsigned codePoint, GlyphBitmap* out)
{
    *out = GlyphBitmap();
    FT_Face f = static_cast<FT_Face>(face);
    if (!f) return 0;
    FT_UInt index = FT_Get_Char_Index(f, FT_ULong(codePoint));
    // Index 0 is the font's missing glyph; the caller gets 0 and an empty bitmap instead of a
    // placeholder box.
    if (index == 0) return 0;
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)) return 0;
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL)) return 0;
    const FT_GlyphSlot g = f->glyph;
    const FT_Bitmap& b = g->bitmap;
    out->advance = Round26_6(g->advance.x);
    // A blank such as the space succeeds with its advance alone and no coverage.
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.width == 0 || b.rows == 0) return 1;
    out->width = int(b.width);
    out->height = int(b.rows);
    out->left = g->bitmap_left;
    out->top = g->bitmap_top;
    out->coverage.resize(size_t(out->width) * size_t(out->height));
    // Gray bitmaps hold 256 levels, but count them from num_grays to be sure.
    const int grays = b.num_grays > 1 ? b.num_grays - 1 : 255;
    for (int y = 0; y < out->height; y++) {
        // Rows are stepped by pitch, as they may be padded beyond the width; coverage is packed
        // without gaps.
        const unsigned char* row = b.buffer + long(y) * b.pitch;
        // Scales to 0..255: with 256 levels the divisor is 255 and values stay as they are, with
        // 17 it is 16 and 8 becomes 127.
        for (int x = 0; x < out->width; x++) out->coverage[size_t(y) * out->width + x] = uint8_t(row[x] * 255 / grays);
    }
    return 1;
}

}  // namespace platform
