// Palette and PaletteDatabase: pixel tables in both formats, ownership of the colour bytes, lookups.
#include "gfx/palette.h"
#include "gfx/palette_database.h"

#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Byte 0 equals the seed and the rest follow in steps of 13 modulo 256, so tables from seeds 1, 2
// and 3 differ in every byte.
std::vector<uint8_t> Colours(int seed)
{
    std::vector<uint8_t> c(PALETTE_BYTES);
    for (int i = 0; i < PALETTE_BYTES; i++) c[size_t(i)] = uint8_t(i * 13 + seed);
    return c;
}

TEST(PaletteTest, PixelsInBothFormats)
{
    std::vector<uint8_t> c(PALETTE_BYTES, 0);
    c[0] = 255;                    // entry 0: blue
    c[3 + 1] = 255;                // entry 1: green
    c[6 + 2] = 255;                // entry 2: red
    c[9] = 8, c[10] = 16, c[11] = 24;
    // Colour bytes come blue, green, red. Entry 3 is (8, 16, 24), which cut to five bits is 1, 2,
    // 3: 3 << 10 | 2 << 5 | 1 = 0x0C41, and in 5-6-5 3 << 11 | 2 << 6 | 1 = 0x1881. Green keeps
    // five bits there too, so full green is 0x07C0.
    const uint16_t want[2][4] = {{0x001F, 0x03E0, 0x7C00, 0x0C41}, {0x001F, 0x07C0, 0xF800, 0x1881}};
    for (int mode = 0; mode < 2; mode++) {
        Palette p(mode, c.data(), 0);
        EXPECT_EQ(p.is565, mode);
        EXPECT_EQ(p.databaseIndex, NOT_IN_DATABASE);
        for (int i = 0; i < 4; i++) EXPECT_EQ(p.pixels[i], want[mode][i]) << mode << " " << i;
        p.BuildPixels(1 - mode);  // rebuilt from the kept copy
        EXPECT_EQ(p.pixels[1], want[1 - mode][1]);
    }
    // A last argument of 1 builds the pixels but keeps no colour bytes, so a later BuildPixels
    // must leave both the table and is565 alone.
    Palette temp(1, c.data(), 1);
    EXPECT_EQ(temp.colours, nullptr);
    EXPECT_EQ(temp.pixels[2], 0xF800);
    temp.BuildPixels(0);  // nothing to rebuild from
    EXPECT_EQ(temp.pixels[2], 0xF800);
    EXPECT_EQ(temp.is565, 1);
}

TEST(PaletteTest, SaveWritesTheColourBytes)
{
    std::string dir = platform::MakeTempDir("twkpal");
    ASSERT_FALSE(dir.empty());
    std::string name = dir + "/p.pal";
    std::vector<uint8_t> c = Colours(5);
    Palette p(0, c.data(), 0);
    FILE* f = platform::OpenFile(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(p.Save(f), PALETTE_BYTES);
    // Closing flushes the stream, so the read below sees the whole palette.
    fclose(f);
    std::vector<unsigned char> back;
    ASSERT_TRUE(platform::ReadWholeFile(name.c_str(), &back));
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()), c);
    platform::RemoveTree(dir.c_str());
}

TEST(PaletteDeathTest, SavingATemporaryPaletteStops)
{
    std::vector<uint8_t> c = Colours(1);
    Palette temp(0, c.data(), 1);
    EXPECT_EXIT(temp.Save(stdout), ::testing::ExitedWithCode(54), "Unable to save simple palette");
}

TEST(PaletteDatabaseTest, FindAndGet)
{
    PaletteDatabase db;
    std::vector<uint8_t> a = Colours(1), b = Colours(2);
    Palette probe(0, b.data(), 0);
    EXPECT_EQ(db.Find(&probe), -1);  // empty
    EXPECT_EQ(db.Get(0), nullptr);
    EXPECT_EQ(db.Add(new Palette(0, a.data(), 0)), 0);
    EXPECT_EQ(db.Add(new Palette(1, b.data(), 0)), 1);
    EXPECT_EQ(db.Add(new Palette(0, b.data(), 0)), 2);
    // Entries 1 and 2 both hold the colours of b, and the probe's 5-5-5 format matches entry 2,
    // yet the lower index wins.
    EXPECT_EQ(db.Find(&probe), 1);  // the first equal one, whatever its pixel format
    EXPECT_EQ(db.Get(1)->databaseIndex, 1);
    EXPECT_EQ(db.Get(-1), nullptr);
    EXPECT_EQ(db.Get(db.Count()), nullptr);
    // The vector from Colours(3) is gone after this declaration, so Find works on the palette's
    // own copy.
    Palette other(0, Colours(3).data(), 0);
    EXPECT_EQ(db.Find(&other), -1);
}

}  // namespace
