// Font: the .fnt layout, refused files, measuring, printing with breaks and alignment, glyph drawing,
// word wrap, and fonts rendered from an outline font.
#include "gfx/font.h"

#include "core/load_class.h"
#include "gfx/alpha_table.h"
#include "gfx/canvas.h"
#include "gfx/memory_target.h"
#include "platform/file.h"
#include "tools/font_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every glyph is one full pixel at the pen with an advance of 10; glyph 0xE4 is a 2 x 2 block, advance 7.
FontSource DotFont()
{
    FontSource s;
    for (FontGlyphSource& g : s.glyphs) {
        g.width = g.height = 1;
        g.levels = {15};
        g.advance = 10;
    }
    FontGlyphSource& ae = s.glyphs[0xE4 - FONT_FIRST_CODE];
    ae.width = ae.height = 2;
    ae.levels = {15, 15, 15, 15};
    ae.advance = 7;
    s.lineHeight = 12;
    s.ascent = 9;
    return s;
}

// A font made from bytes (the constructor with an empty name leaves it empty with 801).
std::unique_ptr<Font> FontOf(const std::vector<uint8_t>& bytes, int* loaded = nullptr)
{
    int error = 0;
    auto f = std::make_unique<Font>(nullptr, "", &error);
    EXPECT_EQ(error, FONT_ERROR);
    int ok = f->Load(bytes.data(), bytes.size());
    if (loaded) *loaded = ok;
    return f;
}

using Points = std::vector<std::pair<int, int>>;

// The pixels of the drawing surface that are not 0.
Points Lit(const MemoryTarget& screen)
{
    Points out;
    for (int y = 0; y < screen.Height(); y++)
        for (int x = 0; x < screen.Width(); x++)
            if (screen.At(x, y)) out.push_back({x, y});
    return out;
}

}  // namespace

TEST(FontFileTest, GoldenLayoutAndLoad)
{
    FontSource s;
    FontGlyphSource& a = s.glyphs['A' - FONT_FIRST_CODE];
    a.width = 3;
    a.height = 2;
    a.xOffset = 1;
    a.yOffset = 4;
    a.advance = 5;
    a.levels = {0, 15, 0, 7, 0, 0};
    s.glyphs[0].advance = 3;
    s.lineHeight = 0x0102;
    s.ascent = 0x0304;
    std::vector<uint8_t> b = EncodeFont(s);
    const int i = 'A' - FONT_FIRST_CODE;
    ASSERT_EQ(b.size(), size_t(FONT_HEADER_SIZE) + 8);
    EXPECT_EQ(b[i], 6);            // twice the width
    EXPECT_EQ(b[224 + i], 2);      // rows
    EXPECT_EQ(b[448 + i], 1);      // x offset
    EXPECT_EQ(b[672 + i], 4);      // y offset
    EXPECT_EQ(b[896 + 2 * i], 8);  // run bytes, u16
    EXPECT_EQ(b[897 + 2 * i], 0);
    EXPECT_EQ(b[1344 + i], 5);     // advance
    EXPECT_EQ(b[1344], 3);
    const uint8_t metrics[4] = {0x02, 0x01, 0x04, 0x03};
    EXPECT_EQ(memcmp(&b[1568], metrics, 4), 0);
    const uint8_t runs[8] = {0, 1, 15, 0, 1, 7, 0, 2};
    EXPECT_EQ(memcmp(&b[1572], runs, 8), 0);

    int ok = 0;
    auto f = FontOf(b, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(f->lineHeight, 0x0102);
    EXPECT_EQ(f->ascent, 0x0304);
    EXPECT_EQ(f->dataLength[i], 8);
    EXPECT_EQ(f->glyphs[i][2], 15);
    EXPECT_EQ(f->xOffset[i], 1);
    EXPECT_EQ(f->GetColor(), 0x00FFFFFFu);
}

TEST(FontFileTest, AscentZeroComesFromTheCapitalI)
{
    FontSource s = DotFont();
    s.ascent = 0;
    s.glyphs['I' - FONT_FIRST_CODE].yOffset = 3;
    auto f = FontOf(EncodeFont(s));
    EXPECT_EQ(f->ascent, 3 + 1);
}

TEST(FontFileTest, RefusesTruncatedFilesAndRunawayGlyphs)
{
    const std::vector<uint8_t> good = EncodeFont(DotFont());
    const size_t firstRun = FONT_HEADER_SIZE;  // glyph 0: one byte 15
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"tables cut", std::vector<uint8_t>(good.begin(), good.begin() + 1000)});
    cases.push_back({"runs cut", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> tall = good;
    tall[224] = 3;  // glyph 0 claims three rows but holds one byte
    cases.push_back({"walk past the glyph", tall});
    std::vector<uint8_t> across = good;
    across[firstRun] = 0;  // a clear run of 15 pixels in a row of 1
    across[firstRun + 1] = 15;
    cases.push_back({"run past its row", across});
    for (const Case& c : cases) {
        int ok = 1;
        auto f = FontOf(c.bytes, &ok);
        EXPECT_EQ(ok, 0) << c.what;
        EXPECT_EQ(f->TextWidth("abc"), 0) << c.what;
        MemoryTarget screen(200, 100);
        f->SetPos(10, 10, 0);
        f->Print(&screen.canvas, "abc");
        EXPECT_TRUE(Lit(screen).empty()) << c.what;
    }
    int ok = 0;
    FontOf(good, &ok);
    EXPECT_EQ(ok, 1);
}

TEST(FontFileTest, LoadsFromDiskAndThroughTheFileLayer)
{
    std::string root = platform::MakeTempDir("twkfont");
    ASSERT_FALSE(root.empty());
    std::vector<uint8_t> bytes = EncodeFont(DotFont());
    ASSERT_TRUE(platform::MakeDirectory((root + "/fonts").c_str()) == platform::MakeDirResult::Created);
    std::string path = root + "/fonts/dots.fnt";
    ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));

    int error = -1;
    Font disk(nullptr, path.c_str(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(disk.lineHeight, 12);

    LoadClass files;
    files.SetBasePath((root + "/").c_str());
    files.AddExtensionPath("fonts\\", "fnt");
    Font layered(&files, "DOTS.FNT", &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(layered.CharWidth('x'), 10);

    Font missing(&files, "none.fnt", &error);
    EXPECT_EQ(error, FONT_ERROR);
    Font missingDisk(nullptr, (root + "/none.fnt").c_str(), &error);
    EXPECT_EQ(error, FONT_ERROR);
    platform::RemoveTree(root.c_str());
}

// A file longer than the longest font (every glyph at its largest length) is refused before it is
// read, from the disk and through the file layer alike; up to that length trailing bytes do no harm.
TEST(FontFileTest, FilesBeyondTheLongestFontAreRefused)
{
    std::string root = platform::MakeTempDir("twkfontsize");
    ASSERT_FALSE(root.empty());
    const size_t longest = size_t(FONT_HEADER_SIZE) + size_t(FONT_GLYPH_COUNT) * 0xFFFF;
    for (size_t size : {longest, longest + 1}) {
        std::vector<uint8_t> bytes = EncodeFont(DotFont());
        bytes.resize(size, 0);
        std::string path = root + "/padded.fnt";
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
        int want = size == longest ? 0 : FONT_ERROR;
        int error = -1;
        Font disk(nullptr, path.c_str(), &error);
        EXPECT_EQ(error, want) << size;
        LoadClass files;
        files.SetBasePath((root + "/").c_str());
        Font layered(&files, "padded.fnt", &error);
        EXPECT_EQ(error, want) << size;
    }
    platform::RemoveTree(root.c_str());
}

TEST(FontFileDeathTest, MissingFileWithoutErrorPointerStops)
{
    EXPECT_EXIT(Font(nullptr, "no/such/font.fnt", nullptr), ::testing::ExitedWithCode(54),
                "Cannot open font file 'no/such/font.fnt' !");
}

TEST(FontMeasureTest, WidthsAndUnsignedCodes)
{
    FontSource s = DotFont();
    s.glyphs[0].advance = 4;  // the space
    auto f = FontOf(EncodeFont(s));
    EXPECT_EQ(f->CharWidth(31), 0);
    EXPECT_EQ(f->CharWidth('a'), 10);
    EXPECT_EQ(f->CharWidth(0xE4), 7);
    EXPECT_EQ(f->CharWidth(char(0xE4)), 7);  // a signed char of 0xE4 is still the umlaut
    EXPECT_EQ(f->TextWidth(""), 0);
    EXPECT_EQ(f->TextWidth("a\tb"), 10 + 4 + 10);
    EXPECT_EQ(f->TextWidth("\xE4\xDF"), 7 + 10);
    EXPECT_EQ(f->LineWidth("abcd", 1, 3), 20);
    EXPECT_EQ(f->LineWidth("ab", 1, 9), 10);
    EXPECT_EQ(f->DefaultWidth(), 4);

    // With no glyph holding data the walk ends after the 224 glyphs.
    FontSource blank;
    blank.glyphs[0].advance = 6;
    auto empty = FontOf(EncodeFont(blank));
    EXPECT_EQ(empty->DefaultWidth(), 0);
    EXPECT_EQ(empty->CharWidth('q'), 6);  // no glyph data at all: the space's advance
}

TEST(FontPrintTest, BreaksAndAlignmentPerLine)
{
    auto f = FontOf(EncodeFont(DotFont()));
    struct Case {
        const char* text;
        int align;
        int x;
        Points lit;
    } cases[] = {
        {"ab\ncd", 0, 10, {{10, 20}, {20, 20}, {10, 32}, {20, 32}}},
        {"ab\r\ncd", 0, 10, {{10, 20}, {20, 20}, {10, 32}, {20, 32}}},
        {"ab\n\ncd", 0, 10, {{10, 20}, {20, 20}, {10, 32}, {20, 32}}},
        {"ab\rcd", 0, 10, {{10, 20}, {20, 20}, {10, 32}, {20, 32}}},
        {"ab\n\n\ncd", 0, 10, {{10, 20}, {20, 20}, {10, 44}, {20, 44}}},
        {"ab\ncd", 1, 100, {{80, 20}, {90, 20}, {80, 32}, {90, 32}}},
        {"abc\nd", 1, 100, {{70, 20}, {80, 20}, {90, 20}, {90, 32}}},
        {"abc\r\nd", 2, 100, {{85, 20}, {95, 20}, {105, 20}, {95, 32}}},
        {"abc\n\nd", 2, 100, {{85, 20}, {95, 20}, {105, 20}, {95, 32}}},
        {"a\tb", 0, 10, {{10, 20}, {10, 32}}},  // any control code ends a line
    };
    for (const Case& c : cases) {
        MemoryTarget screen(200, 100);
        f->SetPos(c.x, 20, c.align);
        f->Print(&screen.canvas, c.text);
        EXPECT_EQ(Lit(screen), c.lit) << c.text << " align " << c.align;
    }
}

TEST(FontPrintTest, PutCharAndTheUmlautGlyph)
{
    auto f = FontOf(EncodeFont(DotFont()));
    MemoryTarget screen(200, 100);
    f->SetPos(50, 30, 0);
    f->PutChar(&screen.canvas, char(0xE4));
    int x, y;
    f->GetPos(&x, &y);
    EXPECT_EQ(x, 57);
    EXPECT_EQ(Lit(screen), (Points{{50, 30}, {51, 30}, {50, 31}, {51, 31}}));
    f->PutChar(&screen.canvas, '\n');
    f->GetPos(&x, &y);
    EXPECT_EQ(x, 0);  // not the line start
    EXPECT_EQ(y, 42);
    f->PutChar(&screen.canvas, 7);
    f->GetPos(&x, &y);
    EXPECT_EQ(x, 10);  // a control code moves by the space

    MemoryTarget printed(200, 100);
    f->SetPos(50, 30, 0);
    f->Print(&printed.canvas, "\xE4");
    EXPECT_EQ(Lit(printed), (Points{{50, 30}, {51, 30}, {50, 31}, {51, 31}}));
}

TEST(FontDrawTest, BlendsEachLevelInBothFormats)
{
    FontSource s = DotFont();
    FontGlyphSource& g = s.glyphs['b' - FONT_FIRST_CODE];
    g.width = 4;
    g.height = 1;
    g.levels = {0, 7, 15, 1};
    auto f = FontOf(EncodeFont(s));
    const uint32_t colour = 0x00C08040;  // red 0x40, green 0x80, blue 0xC0
    f->SetColor(colour);
    for (int is565 = 0; is565 < 2; is565++) {
        MemoryTarget screen(20, 4, is565);
        const uint16_t back = uint16_t(screen.canvas.MakeColor(200, 16, 64));
        for (uint16_t& p : screen.pixels) p = back;
        f->SetPos(-1, 0, 0);  // the glyph's first column (a clear run) lies left of the clip
        f->PutChar(&screen.canvas, 'b');
        auto blend = [&](int level) {
            const int sr = 0x40 >> 3, sg = 0x80 >> 3, sb = 0xC0 >> 3;
            int tr = is565 ? back >> 11 : (back >> 10) & 31;
            int tg = is565 ? (back >> 6) & 31 : (back >> 5) & 31;
            int tb = back & 31;
            tr += AlphaTable[level][sr - tr + 31];
            tg += AlphaTable[level][sg - tg + 31];
            tb += AlphaTable[level][sb - tb + 31];
            return uint16_t(is565 ? tr << 11 | tg << 6 | tb : tr << 10 | tg << 5 | tb);
        };
        EXPECT_EQ(screen.At(0, 0), blend(7)) << is565;
        EXPECT_EQ(screen.At(1, 0), uint16_t(screen.canvas.ColorFromRGB(colour))) << is565;
        EXPECT_EQ(screen.At(2, 0), blend(1)) << is565;
        EXPECT_EQ(screen.At(3, 0), back) << is565;
        if (is565) {
            EXPECT_EQ(screen.At(0, 0) & 0x20, 0);
        }
    }
}

TEST(FontDrawTest, ClipsAtEveryEdge)
{
    FontSource s = DotFont();
    FontGlyphSource& g = s.glyphs['c' - FONT_FIRST_CODE];
    g.width = 3;
    g.height = 3;
    g.levels = {15, 0, 15, 0, 15, 0, 15, 0, 15};
    auto f = FontOf(EncodeFont(s));
    struct Case {
        int x, y;
        Points lit;
    } cases[] = {
        {4, 4, {{4, 4}, {6, 4}, {5, 5}, {4, 6}, {6, 6}}},
        {1, 2, {{3, 2}, {2, 3}, {3, 4}}},       // left column cut by the clip at x 2
        {6, 6, {{6, 6}}},                         // right and bottom cut at 7
        {0, 0, {{2, 2}}},                         // only the far corner
        {-5, 0, {}},
        {7, 1, {}},
    };
    for (const Case& c : cases) {
        MemoryTarget screen(10, 10);
        screen.canvas.SetClip(2, 2, 7, 7);
        f->SetPos(c.x, c.y, 0);
        f->PutChar(&screen.canvas, 'c');
        EXPECT_EQ(Lit(screen), c.lit) << c.x << "," << c.y;
    }
}

TEST(FontWrapTest, Table)
{
    FontSource s = DotFont();  // every character 10 wide
    auto f = FontOf(EncodeFont(s));
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"abc def ghi", 70, "abc def\nghi"},
        {"abc def ghi", 110, "abc def ghi"},   // exactly as wide: not broken
        {"abc def ghi", 100, "abc def\nghi"},
        {"abc def ghi", 30, "abc\ndef\nghi"},
        {"abcdefghij", 30, "abcdefghij"},      // no space: never broken
        {"abcdefgh ij", 30, "abcdefgh\nij"},   // a long word keeps its own line
        {"ab\ncd ef", 50, "ab cd\nef"},        // LF becomes a space first
        {"abc\rdef gh", 60, "abc\rdef gh"},    // CR starts a new line and stays
        {"ab \xE4\xE4 cd", 60, "ab \xE4\xE4\ncd"},
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        f->WordWrap(text.data(), c.width);
        EXPECT_EQ(text, c.wrapped) << c.text << " in " << c.width;
    }
    f->WordWrap(nullptr, 10);
}

TEST(FontOutlineTest, RendersAgFromDejaVu)
{
    FontSource source;
    ASSERT_EQ(RenderFontSource(DefaultOutlineFont(0), 16, &source), 1);
    std::vector<uint8_t> bytes = EncodeFont(source);
    int ok = 0;
    auto f = FontOf(bytes, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_GT(f->lineHeight, 16);
    EXPECT_GT(f->ascent, 10);
    EXPECT_EQ(f->DefaultWidth(), f->CharWidth(' '));
    for (int code : {int('A'), int('g'), 0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0x80})
        EXPECT_GT(f->dataLength[code - FONT_FIRST_CODE], 0) << code;

    MemoryTarget screen(80, 40, 1);
    f->SetColor(0x00FFFFFF);
    f->SetPos(5, 5, 0);
    f->Print(&screen.canvas, "Ag");
    Points lit = Lit(screen);
    ASSERT_GT(lit.size(), 40u);
    int minX = 80, maxX = 0, maxY = 0, full = 0;
    for (auto& p : lit) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        maxY = std::max(maxY, p.second);
        full += screen.At(p.first, p.second) == 0xFFDF;  // white in 5-6-5 with green's low bit clear
    }
    EXPECT_GE(minX, 5);
    EXPECT_LT(maxX, 5 + f->TextWidth("Ag") + 2);
    EXPECT_GT(maxY, 5 + f->ascent);  // the g reaches below the base line
    EXPECT_GT(full, 10);
}

TEST(FontOutlineTest, EverySizeTheProgramAsksFor)
{
    for (int size : {8, 12, 16, 24, 32}) {
        FontSource source;
        ASSERT_EQ(RenderFontSource(DefaultOutlineFont(size == 32 ? 2 : 1), size, &source), 1) << size;
        int ok = 0;
        auto f = FontOf(EncodeFont(source), &ok);
        EXPECT_EQ(ok, 1) << size;
        EXPECT_GE(f->lineHeight, size) << size;
    }
}
