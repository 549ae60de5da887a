// The .fnt writer: coverage levels to the run format, and glyphs rendered through FreeType.
#include "tools/font_writer.h"

#include "core/byte_writer.h"
#include "platform/file.h"
#include "platform/outline_font.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <string>

#include "core/safeguards.h"

namespace {

// One glyph's runs: a level above 0 is one byte, clear pixels are (0, count) pairs that end with their row.
bool EncodeGlyph(const FontGlyphSource& g, std::vector<uint8_t>* out)
{
    out->clear();
    // A glyph without pixels is valid and has no runs; false is kept for glyphs the format cannot
    // hold.
    if (g.width <= 0 || g.height <= 0) return true;
    // The width is stored doubled in one byte, so 127 is the largest that fits (254). The levels
    // must cover the full box, since the loops below index it without further checks.
    if (g.width > 127 || g.height > 255 || g.levels.size() != size_t(g.width) * size_t(g.height)) return false;
    for (int y = 0; y < g.height; y++) {
        int x = 0;
        while (x < g.width) {
            uint8_t level = std::min<uint8_t>(g.levels[size_t(y) * g.width + x], 15);
            if (level) {
                out->push_back(level);
                x++;
                continue;
            }
            int run = 0;
            // Stopping at the row's end keeps runs from wrapping: the row 0 0 0 9 15 0 becomes the
            // bytes 0 3 9 15 0 1.
            while (x < g.width && run < 255 && g.levels[size_t(y) * g.width + x] == 0) {
                x++;
                run++;
            }
            out->push_back(0);
            out->push_back(uint8_t(run));
        }
    }
    // EncodeFont stores this size in 16 bits.
    return out->size() <= 0xFFFF;
}

uint8_t Clamp8(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// Goes from the Windows-1252 byte through UTF-8 to the Unicode code point FreeType is asked for;
// code 0x80, the euro sign, becomes 0x20AC.
unsigned CodePointOf(int code)
{
    std::string utf8 = platform::Cp1252ToUtf8(std::string(1, char(code)));
    size_t pos = 0;
    return platform::DecodeUtf8(utf8, &pos);
}

}  // namespace

FontSource BlockFontSource(int lineHeight, int ascent, int space, int narrow, int other)
{
    FontSource source;
    source.lineHeight = lineHeight;
    source.ascent = ascent;
    for (int code = FONT_FIRST_CODE; code <= 255; code++) {
        FontGlyphSource& g = source.glyphs[code - FONT_FIRST_CODE];
        g.advance = code == ' ' ? space : code == 'i' ? narrow : other;
        // These glyphs keep their advance but get no pixels, as the box below is one column
        // narrower than the advance to leave a gap.
        if (code == ' ' || g.advance < 2) continue;
        g.width = std::min(g.advance - 1, 127);
        g.height = code == '-' ? 1 : ascent;
        // The hyphen is a single row halfway down: with ascent 10 it sits at row 5.
        g.yOffset = code == '-' ? ascent / 2 : 0;
        g.levels.assign(size_t(g.width) * size_t(std::max(g.height, 0)), 15);
    }
    return source;
}

std::vector<uint8_t> EncodeFont(const FontSource& source)
{
    // All glyphs are encoded before anything is written, because the table of run sizes precedes
    // the runs. One glyph that does not fit makes the whole result empty.
    std::vector<uint8_t> runs[FONT_GLYPH_COUNT];
    for (int i = 0; i < FONT_GLYPH_COUNT; i++)
        if (!EncodeGlyph(source.glyphs[i], &runs[i])) return {};

    ByteWriter w;
    // Each property is a table over all glyphs in code order, not a record per glyph. The runs
    // follow in the same order, so a glyph's data starts at the sum of the sizes before it.
    for (const FontGlyphSource& g : source.glyphs) w.U8(uint8_t(g.width > 0 && g.height > 0 ? g.width * 2 : 0));
    for (const FontGlyphSource& g : source.glyphs) w.U8(uint8_t(g.width > 0 && g.height > 0 ? g.height : 0));
    for (const FontGlyphSource& g : source.glyphs) w.U8(Clamp8(g.xOffset));
    for (const FontGlyphSource& g : source.glyphs) w.U8(Clamp8(g.yOffset));
    for (int i = 0; i < FONT_GLYPH_COUNT; i++) w.U16(uint16_t(runs[i].size()));
    for (const FontGlyphSource& g : source.glyphs) w.U8(Clamp8(g.advance));
    // Line height in the low half, ascent in the high half: 20 and 16 give 0x00100014.
    w.U32(uint32_t(source.lineHeight & 0xFFFF) | (uint32_t(source.ascent & 0xFFFF) << 16));
    for (const std::vector<uint8_t>& r : runs) w.Write(r.data(), r.size());
    return w.Bytes();
}

int RenderFontSource(const char* outlinePath, int pixelSize, FontSource* out)
{
    *out = FontSource();
    platform::OutlineFont outline;
    if (!outline.Open(outlinePath, pixelSize)) return 0;
    const platform::OutlineFontMetrics m = outline.Metrics();
    out->lineHeight = std::max(1, m.lineHeight);
    out->ascent = std::max(1, m.ascender);

    platform::GlyphBitmap space;
    outline.RenderGlyph(' ', &space);
    // Measured before the loop because undefined codes borrow it.
    const int spaceAdvance = std::max(1, space.advance);

    for (int i = 0; i < FONT_GLYPH_COUNT; i++) {
        FontGlyphSource& g = out->glyphs[i];
        platform::GlyphBitmap b;
        if (!outline.RenderGlyph(CodePointOf(FONT_FIRST_CODE + i), &b)) {
            // Codes that Windows-1252 leaves undefined keep a gap as wide as a space.
            g.advance = spaceAdvance;
            continue;
        }
        g.advance = std::min(b.advance, 255);
        if (b.width == 0 || b.height == 0) {
            // Blank glyphs (the spaces) hold one clear row, so that the space is the first glyph with data.
            if (g.advance > 0) {
                g.width = std::min(g.advance, 127);
                g.height = 1;
                g.levels.assign(size_t(g.width), 0);
            }
            continue;
        }
        // Offsets are unsigned: rows above the line's top are cut, a glyph reaching left of the pen moves right.
        int cropTop = std::max(0, b.top - out->ascent);
        // With ascent 12, a glyph whose top is 9 starts at row 3 uncut; one whose top is 14 loses
        // two rows and starts at row 0.
        g.yOffset = out->ascent - b.top + cropTop;
        g.xOffset = std::max(0, b.left);
        g.width = std::min(b.width, 127);
        g.height = std::min(b.height - cropTop, 255);
        // Nothing is left below the cut; the glyph keeps only its advance.
        if (g.height <= 0) {
            g.width = g.height = 0;
            continue;
        }
        g.levels.resize(size_t(g.width) * size_t(g.height));
        for (int y = 0; y < g.height; y++)
            for (int x = 0; x < g.width; x++) {
                // Rows are stepped by the bitmap's full width, since g.width may have been cut to
                // 127.
                int c = b.coverage[size_t(y + cropTop) * b.width + x];
                // Scales 0..255 to 0..15 with rounding: 255 gives 15, 9 gives 1, and 8 or less
                // becomes clear.
                g.levels[size_t(y) * g.width + x] = uint8_t((c * 15 + 127) / 255);
            }
    }
    return 1;
}

int WriteFontFile(const char* outlinePath, int pixelSize, const char* outName)
{
    FontSource source;
    if (!RenderFontSource(outlinePath, pixelSize, &source)) return 0;
    std::vector<uint8_t> bytes = EncodeFont(source);
    // Empty means the encoding failed, as a successful one holds at least the tables.
    if (bytes.empty()) return 0;
    return platform::WriteWholeFile(outName, bytes.data(), bytes.size());
}

// Any weight other than 1 or 2 gets the regular face. The path is only named here; whether it
// opens shows in RenderFontSource.
const char* DefaultOutlineFont(int weight)
{
    switch (weight) {
    case 1: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case 2: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf";
    default: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    }
}
