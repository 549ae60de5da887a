// Sprite: .spr round trips and layout, refused files, blank sprites, clearing, the eight orientations,
// loading through the file layer and palettes from a database.
#include "gfx/sprite.h"

#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/memory_target.h"
#include "gfx/palette.h"
#include "gfx/palette_database.h"
#include "platform/file.h"
#include "tools/pack_writer.h"
#include "tools/sprite_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

Canvas Format(int is565)
{
    Canvas c;
    c.SetPixelMode(is565);
    return c;
}

// An empty sprite to load into.
std::unique_ptr<Sprite> Empty() { return std::make_unique<Sprite>(0, 0, 0, 16, 0); }

void Patch16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Patch32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p, size_t i) { return uint16_t(p[2 * i] | p[2 * i + 1] << 8); }

// Offsets in a .spr file: the data size, the format byte, then the descriptor from 5.
constexpr size_t AT_FORMAT = 4, AT_BITS = 6, AT_HEIGHT = 9, AT_DATA = 33;

PaletteBytes Reds()
{
    PaletteBytes p(PALETTE_BYTES, 0);
    for (int i = 0; i < 8; i++) p[3 * i + 2] = uint8_t(i * 32);
    return p;
}

std::vector<uint16_t> SomePixels(int n)
{
    std::vector<uint16_t> v;
    for (int i = 0; i < n; i++) v.push_back(uint16_t((i * 0x0421 + 0x1234) & 0x7FFF));
    return v;
}

// 44 x 2 pixels with two runs of the key 0x7C1F, long enough that a converted count would show.
constexpr int RUN_W = 44;
std::vector<uint16_t> KeyRunPixels()
{
    const uint16_t k = 0x7C1F;
    std::vector<uint16_t> p = {0x0001};
    p.insert(p.end(), 40, k);
    p.insert(p.end(), {0x7FFF, 0x03E0, 0x0002});
    p.insert(p.end(), 43, k);
    p.push_back(0x5555);
    return p;
}

}  // namespace

TEST(SpriteFileTest, RoundTripsByteForByteOnBothFormats)
{
    struct Case {
        const char* what;
        std::function<Sprite*()> make;
    } cases[] = {
        {"8-bit, one palette", [] { return MakeSprite8(3, 2, {0, 1, 2, 3, 4, 5}, {RampPalette()}, 0, 0); }},
        {"8-bit, three palettes",
         [] { return MakeSprite8(4, 2, {0, 1, 2, 3, 5, 5, 6, 7}, {RampPalette(), Reds(), PaletteBytes(768, 9)}, 5, IMAGE_COLOR_KEY); }},
        {"16-bit, colour key", [] { return MakeSprite16(3, 3, SomePixels(9), 0x03E0, IMAGE_COLOR_KEY); }},
        {"16-bit, key runs", [] { return MakeKeyRunSprite16(RUN_W, 2, KeyRunPixels(), 0x7C1F); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Sprite> made(c.make());
        const std::vector<uint8_t> file = SpriteFileBytes(made.get(), nullptr, nullptr);
        ASSERT_GT(file.size(), size_t(AT_DATA)) << c.what;
        for (int is565 = 0; is565 < 2; is565++) {
            Canvas canvas = Format(is565);
            auto loaded = Empty();
            ASSERT_EQ(loaded->Load(&canvas, file.data(), file.size(), nullptr, 0), 0) << c.what;
            EXPECT_EQ(SpriteFileBytes(loaded.get(), &canvas, nullptr), file) << c.what << " on " << is565;
        }
    }
}

TEST(SpriteFileTest, GoldenLayoutOfA16BitSprite)
{
    std::unique_ptr<Sprite> s(MakeSprite16(2, 1, {0x7C00, 0x001F}, 0x001F, IMAGE_COLOR_KEY));
    const std::vector<uint8_t> expected = {
        4, 0, 0, 0,  // data size
        16,          // format byte
        2, 16, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // flags, bits, pitch, height, offsets, reserved
        4, 0, 1, 0, 0, 0,                            // full width (row bytes), full height, reserved
        4, 0, 0, 0, 0x1F, 0, 0, 0,                   // data size, key
        0x00, 0x7C, 0x1F, 0x00,
    };
    EXPECT_EQ(SpriteFileBytes(s.get(), nullptr, nullptr), expected);
}

TEST(SpriteFileTest, KeyRunsConvertPixelsButNotCounts)
{
    std::unique_ptr<Sprite> made(MakeKeyRunSprite16(RUN_W, 2, KeyRunPixels(), 0x7C1F));
    const std::vector<uint8_t> file = SpriteFileBytes(made.get(), nullptr, nullptr);
    Canvas canvas = Format(1);
    auto s = Empty();
    ASSERT_EQ(s->Load(&canvas, file.data(), file.size(), nullptr, 0), 0);
    const uint16_t k = Pixel555To565(0x7C1F);
    const std::vector<uint16_t> entries = {0x0001, k, 40, 0xFFDF, 0x07C0, 0x0002, k, 43, 0xAA95};
    ASSERT_EQ(s->GetDataSize(), entries.size() * 2);
    for (size_t i = 0; i < entries.size(); i++) EXPECT_EQ(Get16(s->GetData(), i), entries[i]) << i;
    EXPECT_EQ(s->GetColorKey(), k);

    MemoryTarget screen(RUN_W, 2, 1);
    for (uint16_t& p : screen.pixels) p = 0x1111;
    s->Draw(&screen.canvas, 0, 0);
    EXPECT_EQ(screen.At(0, 0), 0x0001);
    EXPECT_EQ(screen.At(40, 0), 0x1111);
    EXPECT_EQ(screen.At(41, 0), 0xFFDF);
    EXPECT_EQ(screen.At(42, 1), 0x1111);
    EXPECT_EQ(screen.At(43, 1), 0xAA95);
}

TEST(SpriteFileTest, SeveralPalettesDrawWithTheFirst)
{
    std::unique_ptr<Sprite> made(MakeSprite8(2, 1, {3, 6}, {Reds(), RampPalette(), Reds()}, 0, 0));
    const std::vector<uint8_t> file = SpriteFileBytes(made.get(), nullptr, nullptr);
    EXPECT_EQ(file[AT_FORMAT], 0x83);
    EXPECT_EQ(file[AT_BITS], 0x83);
    EXPECT_EQ(file.size(), AT_DATA + 2 + 3 * 768u);
    Canvas canvas = Format(1);
    auto s = Empty();
    ASSERT_EQ(s->Load(&canvas, file.data(), file.size(), nullptr, 0), 0);
    EXPECT_EQ(s->paletteCount, 3);
    EXPECT_EQ(s->descriptor.bitsPerPixel, 8);
    MemoryTarget screen(2, 1, 1);
    s->Draw(&screen.canvas, 0, 0);
    EXPECT_EQ(screen.At(0, 0), MakePixel(1, 96, 0, 0));
    EXPECT_EQ(screen.At(1, 0), MakePixel(1, 192, 0, 0));

    // 64 palettes set the bit that also marks database indices: the count is tested first.
    std::vector<PaletteBytes> many(64, Reds());
    std::unique_ptr<Sprite> wide(MakeSprite8(1, 1, {2}, many, 0, 0));
    const std::vector<uint8_t> manyFile = SpriteFileBytes(wide.get(), nullptr, nullptr);
    EXPECT_EQ(manyFile[AT_BITS], 0xC0);
    ASSERT_EQ(s->Load(&canvas, manyFile.data(), manyFile.size(), nullptr, 0), 0);
    EXPECT_EQ(s->paletteCount, 64);
}

TEST(SpriteFileTest, PaletteFromADatabase)
{
    PaletteDatabase db;
    db.Add(new Palette(0, Reds().data(), 0));
    db.Add(new Palette(0, RampPalette().data(), 0));
    std::unique_ptr<Sprite> made(MakeSprite8(2, 1, {1, 2}, {RampPalette()}, 0, 0));
    const std::vector<uint8_t> file = SpriteFileBytes(made.get(), nullptr, &db);
    EXPECT_EQ(file[AT_BITS], 0x48);
    ASSERT_EQ(file.size(), AT_DATA + 2 + 4u);
    EXPECT_EQ(file[AT_DATA + 2], 1);  // the index of the equal member

    Canvas canvas = Format(0);
    auto s = Empty();
    ASSERT_EQ(s->Load(&canvas, file.data(), file.size(), &db, 0), 0);
    EXPECT_EQ(s->palette, db.Get(1));
    EXPECT_EQ(SpriteFileBytes(s.get(), &canvas, &db), file);
    s.reset();  // the database keeps its member
    EXPECT_EQ(db.Get(1)->databaseIndex, 1);

    std::vector<uint8_t> far = file;
    Patch32(far, AT_DATA + 2, 7);
    auto t = Empty();
    EXPECT_EQ(t->Load(&canvas, far.data(), far.size(), &db, 0), SPRITE_ERROR_SIZE);
    int error = 0;
    const std::string root = platform::MakeTempDir("twkspr");
    const std::string path = root + "/db.spr";
    ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), file.data(), file.size()));
    Sprite noDb(&canvas, nullptr, path.c_str(), &error, nullptr, 0);
    EXPECT_EQ(error, SPRITE_ERROR_SIZE);
    platform::RemoveTree(root.c_str());
}

TEST(SpriteFileTest, RefusesSizesThatDoNotFit)
{
    std::unique_ptr<Sprite> plain(MakeSprite16(3, 3, SomePixels(9), 0, 0));
    std::unique_ptr<Sprite> runs(MakeKeyRunSprite16(RUN_W, 2, KeyRunPixels(), 0x7C1F));
    std::unique_ptr<Sprite> eight(MakeSprite8(2, 2, {1, 2, 3, 4}, {Reds()}, 0, 0));
    const std::vector<uint8_t> p = SpriteFileBytes(plain.get(), nullptr, nullptr);
    const std::vector<uint8_t> r = SpriteFileBytes(runs.get(), nullptr, nullptr);
    const std::vector<uint8_t> e = SpriteFileBytes(eight.get(), nullptr, nullptr);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"header cut", p, [](auto& b) { b.resize(20); }},
        {"size above 0x40000000", p, [](auto& b) { Patch32(b, 0, 0x40000001); }},
        {"file shorter than its size", p, [](auto& b) { b.pop_back(); }},
        {"data smaller than width x height", p, [](auto& b) { Patch32(b, 0, 8); b.resize(AT_DATA + 8); }},
        {"key-run rows missing", r, [](auto& b) { Patch16(b, AT_HEIGHT, 3); }},
        {"key run past its row", r, [](auto& b) { Patch16(b, AT_DATA + 4, RUN_W); }},
        {"palette cut", e, [](auto& b) { b.pop_back(); }},
        {"0x80: no palettes", e, [](auto& b) { b[AT_BITS] = 0x80; }},
        {"24 bits per pixel", p, [](auto& b) { b[AT_BITS] = 24; }},
        {"database index without a database", e, [](auto& b) { b[AT_BITS] = 0x48; }},
    };
    Canvas canvas = Format(1);
    for (Case& c : cases) {
        c.change(c.bytes);
        auto s = Empty();
        EXPECT_EQ(s->Load(&canvas, c.bytes.data(), c.bytes.size(), nullptr, 0), SPRITE_ERROR_SIZE) << c.what;
        EXPECT_EQ(s->GetData(), nullptr) << c.what;
        MemoryTarget screen(8, 8, 1);
        s->Draw(&screen.canvas, 0, 0);
        s->SetOrientation(1);
        EXPECT_EQ(screen.pixels, std::vector<uint16_t>(64, 0)) << c.what;
    }
}

TEST(SpriteLoadTest, ThroughTheFileLayerAndFromDisk)
{
    const std::string root = platform::MakeTempDir("twkspr");
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(platform::MakeDirectory((root + "/sprites").c_str()), platform::MakeDirResult::Created);
    std::unique_ptr<Sprite> made(MakeSprite16(2, 2, {1, 2, 3, 0x7FFF}, 0, 0));
    ASSERT_TRUE(WriteSpriteFile(made.get(), (root + "/sprites/box.spr").c_str()));
    PackFile packed{"sprites\\packed.spr", SpriteFileBytes(made.get(), nullptr, nullptr)};
    ASSERT_TRUE(WritePack((root + "/gfx.pak").c_str(), {packed}, PackOptions()));

    LoadClass files;
    files.SetBasePath((root + "/").c_str());
    files.AddExtensionPath("sprites\\", "spr");
    ASSERT_TRUE(files.AddResourceFile((root + "/gfx.pak").c_str()));
    Canvas canvas = Format(1);
    struct Case {
        LoadClass* files;
        std::string name;
        int error;
    } cases[] = {
        {&files, "BOX.SPR", 0},
        {&files, "packed.spr", 0},
        {&files, "none.spr", SPRITE_ERROR_OPEN},
        {&files, "", SPRITE_ERROR_OPEN},
        {nullptr, root + "/sprites/box.spr", 0},
        {nullptr, root + "/sprites/none.spr", SPRITE_ERROR_OPEN},
    };
    for (const Case& c : cases) {
        int error = -1;
        Sprite s(&canvas, c.files, c.name.c_str(), &error, nullptr, 0);
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(s.GetWidth(), 2) << c.name;
            EXPECT_EQ(Get16(s.GetData(), 3), 0xFFDF) << c.name;
        }
    }
    platform::RemoveTree(root.c_str());
}

TEST(SpriteLoadDeathTest, MissingFileWithoutErrorPointerStops)
{
    Canvas canvas = Format(0);
    EXPECT_EXIT(Sprite(&canvas, nullptr, "nope.spr", nullptr, nullptr, 0), ::testing::ExitedWithCode(54),
                "Sprite::Sprite: File nope.spr kann nicht ge");
}

TEST(SpriteBlankTest, SizesAndClear)
{
    Sprite s(5, 3, 0, 16, 0);
    EXPECT_EQ(s.GetDataSize(), 32u);  // (15 + 1) x 2
    EXPECT_EQ(s.descriptor.pitch, 10);
    EXPECT_EQ(s.GetWidth(), 5);
    EXPECT_EQ(s.GetHeight(), 3);
    int fw = 0, fh = 0;
    s.GetFullSize(&fw, &fh);
    EXPECT_EQ(fw, 10);  // blank sprites keep the row size in bytes
    EXPECT_EQ(fh, 3);
    EXPECT_EQ(s.paletteCount, 1);
    EXPECT_EQ(s.orientation, 0xFF);

    struct Case {
        int is565;
        uint8_t flags;
        uint32_t key;
        int colour;
        uint16_t fill;
        uint32_t keyAfter;
    } cases[] = {
        {1, 0, 0, -1, 0x03E0, 0x03E0},
        {0, 0, 0, -1, 0x07E0, 0x07E0},
        {1, IMAGE_COLOR_KEY, 0x1234, -1, 0x1234, 0x1234},
        {1, 0, 0, 0x7FFF, 0x7FFF, 0},
    };
    for (const Case& c : cases) {
        Sprite b(5, 3, c.key, 16, c.flags);
        Canvas canvas = Format(c.is565);
        b.Clear(&canvas, c.colour);
        for (size_t i = 0; i < 16; i++) ASSERT_EQ(Get16(b.GetData(), i), c.fill) << i;
        EXPECT_EQ(b.GetColorKey(), c.keyAfter);
        if (c.colour == -1) {
            EXPECT_TRUE(b.GetFlags() & IMAGE_COLOR_KEY);
        }
    }
}

TEST(SpriteOrientationTest, EightOrientationsOfA4x2Sprite)
{
    struct Case {
        int orientation;
        int width, height;
        std::vector<int> grid;  // palette indices row after row
    } cases[] = {
        {0, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, 4, 2, {3, 2, 1, 0, 7, 6, 5, 4}},
        {2, 2, 4, {4, 0, 5, 1, 6, 2, 7, 3}},
        {3, 2, 4, {7, 3, 6, 2, 5, 1, 4, 0}},
        {4, 4, 2, {7, 6, 5, 4, 3, 2, 1, 0}},
        {5, 4, 2, {4, 5, 6, 7, 0, 1, 2, 3}},
        {6, 2, 4, {3, 7, 2, 6, 1, 5, 0, 4}},
        {7, 2, 4, {0, 4, 1, 5, 2, 6, 3, 7}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Sprite> s(MakeSprite8(4, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {Reds()}, 0, 0));
        s->SetOrientation(c.orientation);
        EXPECT_EQ(s->GetWidth(), c.width) << c.orientation;
        EXPECT_EQ(s->GetHeight(), c.height) << c.orientation;
        MemoryTarget screen(6, 6, 0);
        s->Draw(&screen.canvas, 1, 1);
        std::vector<int> grid;
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++) grid.push_back(screen.At(1 + x, 1 + y) >> 12);  // red i x 32 -> i
        EXPECT_EQ(grid, c.grid) << c.orientation;
        const uint8_t* copy = s->turned;
        s->SetOrientation(c.orientation);
        EXPECT_EQ(s->turned, copy);
        EXPECT_EQ(s->IsOpaqueAt(s->GetData(), s->GetDataSize(), 3, 0), 1);  // the hit test keeps the unturned box
    }
}

TEST(SpriteOrientationTest, OnlyEightBitCellsTurn)
{
    Canvas canvas = Format(0);
    std::unique_ptr<Sprite> wide(MakeSprite16(2, 1, {0x0001, 0x0002}, 0, 0));
    std::unique_ptr<Sprite> runs(MakeKeyRunSprite16(RUN_W, 2, KeyRunPixels(), 0x7C1F));
    for (Sprite* s : {wide.get(), runs.get()}) {
        MemoryTarget before(RUN_W, 2, 0), after(RUN_W, 2, 0);
        s->Draw(&before.canvas, 0, 0);
        s->SetOrientation(2);
        s->Draw(&after.canvas, 0, 0);
        EXPECT_EQ(s->turned, nullptr);
        EXPECT_EQ(after.pixels, before.pixels);
    }

    // Alpha data turn only when every entry is one pixel.
    Sprite cells(2, 1, 0, 8, IMAGE_ALPHA);
    const uint8_t oneEach[4] = {60, 1, 60, 2};
    cells.SetData(oneEach, 4);
    cells.SetPalette(new Palette(0, Reds().data(), 0));
    cells.SetOrientation(1);
    ASSERT_NE(cells.turned, nullptr);
    EXPECT_EQ(Get16(cells.turned, 0), 0x023C);
    EXPECT_EQ(Get16(cells.turned, 1), 0x013C);

    Sprite run(2, 1, 0, 8, IMAGE_ALPHA);
    const uint8_t oneRun[4] = {0, 2, 0, 0};
    run.SetData(oneRun, 4);
    run.SetOrientation(1);
    EXPECT_EQ(run.turned, nullptr);

    // New data drop the old turned copy.
    cells.SetData(oneEach, 4);
    EXPECT_EQ(cells.turned, nullptr);
    EXPECT_EQ(cells.orientation, 0xFF);
}
