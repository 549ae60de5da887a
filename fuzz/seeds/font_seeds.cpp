// Seeds for the font loader: a small font made in code and one rendered from DejaVu by our font writer.
#include "fuzz/seeds/seed_registry.h"

#include "tools/font_writer.h"

TWK_FUZZ_SEEDS(font)
{
    FontSource dots;
    for (int i = 0; i < FONT_GLYPH_COUNT; i++) {
        FontGlyphSource& g = dots.glyphs[i];
        g.width = 1 + i % 3;
        g.height = 1 + i % 2;
        g.levels.assign(size_t(g.width * g.height), uint8_t(i % 16));
        g.advance = g.width + 1;
        g.yOffset = i % 4;
    }
    dots.lineHeight = 6;
    WriteSeed(folder, "dots", EncodeFont(dots));
    FontSource rendered;
    if (RenderFontSource(DefaultOutlineFont(0), 8, &rendered)) WriteSeed(folder, "dejavu8", EncodeFont(rendered));
}
