// Engine textures: the key colour in every file form, masks, overlays, the BMP fallback, the size levels
// and chain, and the readers refusing bad headers before they allocate.
#include "engine3d/texture3d.h"

#include "core/byte_writer.h"
#include "core/load_class.h"
#include "engine3d/cpu_info.h"
#include "platform/file.h"
#include "tools/picture_writer.h"
#include "tools/texture_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Expected texel lists use this name, so they follow the engine's constant rather than a copied
// number.
constexpr uint32_t KEY = TEXTURE_KEY;

// A home with the engine's texture folder and a file layer over it.
class TextureHome : public testing::Test {
protected:
    // Runs before each test, so every test starts with an empty home of its own. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override
    {
        root = platform::MakeTempDir("twktex");
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(platform::MakeDirectory((root + "/engine").c_str()), platform::MakeDirResult::Created);
        ASSERT_EQ(platform::MakeDirectory((root + "/engine/textures").c_str()), platform::MakeDirResult::Created);
        files.SetBasePath((root + "/").c_str());
        // Names ending in tex or bmp are looked up in the texture folder. Numbered files such as
        // "wall.0" get no such entry, which is why Put leaves them directly in the home.
        files.AddExtensionPath("engine\\textures\\", "tex");
        files.AddExtensionPath("engine\\textures\\", "bmp");
    }
    void TearDown() override { platform::RemoveTree(root.c_str()); }

    // name relative to the home; ".tex" and ".bmp" files go to the texture folder.
    void Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The length test keeps substr from being called with a wrapped-around position on short
        // names. "wall.0" gives "ll.0", which matches neither extension, so the file lands in the
        // home itself.
        std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        std::string path = root + (ext == ".tex" || ext == ".bmp" ? "/engine/textures/" : "/") + name;
        // An ASSERT inside a helper returns from the helper only. The calling test goes on and
        // then fails on its own checks, with the path printed here as the clue.
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) << path;
    }
    void PutTex(const std::string& name, int bits, int w, int h, const std::vector<uint32_t>& level0,
                const std::vector<uint32_t>& palette = {})
    {
        // At 24 bits level0 holds colours as 0x00RRGGBB; at 8 bits it holds palette indices. Only
        // the largest level is given, and MakeTexChain supplies the smaller ones.
        Put(name + ".tex", EncodeTex(MakeTexChain(bits, w, h, level0, palette)));
    }

    // The defaults describe a plain single-file load. What second means depends on the flags: the
    // mask when alpha is 1, the first overlay when overlay is 1, with third as the overlay painted
    // after it.
    struct Request {
        const char* name;
        const char* second = nullptr;
        const char* third = nullptr;
        int alpha = 0, overlay = 0, tryTex = 0;
        int bias = 0, mipmapping = 0;
    };
    // Tests preset *error to -1, so a load that never reports a result can't pass for success. The
    // 7 is the texture number that KeyColourInEveryFileForm reads back.
    std::unique_ptr<Texture3D> Load(const Request& r, int* error)
    {
        // Must be filled before the constructor runs, since the texture receives its address.
        // Being a member, settings also outlives the textures a test holds in local variables.
        settings = RenderSettings{r.bias, r.mipmapping, 0, 1, 1};
        return std::make_unique<Texture3D>(&files, error, r.name, r.second, r.third, 7, 1, r.alpha, r.overlay,
                                           r.tryTex, 0, 1, &settings);
    }

    // Copies one level of the first texture row, levels[0], with the top row first. A level
    // without pixels gives an empty vector, so a comparison fails cleanly instead of reading
    // through null.
    static std::vector<uint32_t> Texels(const Texture3D& t, int level = 0)
    {
        const TextureLevel& l = t.levels[0][level];
        return l.pixels ? std::vector<uint32_t>(l.pixels, l.pixels + size_t(l.width) * size_t(l.height))
                        : std::vector<uint32_t>();
    }

    std::string root;
    LoadClass files;
    RenderSettings settings{};
};

TEST_F(TextureHome, KeyColourInEveryFileForm)
{
    // Pairs a file colour with the texel it must become. The cases pin the key rule from both
    // sides: with red and blue at 0, green 249 is key and 248 is not, while a single step of red
    // or blue makes even green 255 opaque.
    struct Pixel {
        uint32_t rgb, texel;
    } pixels[8] = {
        {0x0000FA00, KEY},         // green 250: key
        {0x0000F900, KEY},         // 249: key
        {0x0000F800, 0xFF00F800},  // 248: an opaque green
        {0x0001FF00, 0xFF01FF00},  // red 1
        {0x0000FF01, 0xFF00FF01},  // blue 1
        {0x0000FF00, KEY},
        {0x00123456, 0xFF123456},
        {0x00000000, 0xFF000000},
    };
    // Unused palette entries are a grey found nowhere in the table, so a wrong index shows up as
    // 0xFF808080 instead of matching by luck.
    std::vector<uint32_t> rgb, want, palette(256, 0x00808080);
    std::vector<uint8_t> indices;
    for (int i = 0; i < 8; i++) {
        rgb.push_back(pixels[i].rgb);
        want.push_back(pixels[i].texel);
        // The indices run 3, 10, 17 up to 52, so an index never equals its pixel's position and a
        // reader that mixes the two up is caught.
        palette[size_t(7 * i + 3)] = pixels[i].rgb;  // 8-bit files name the colours through their palettes
        indices.push_back(uint8_t(7 * i + 3));
    }
    Put("k24.bmp", EncodeEngineBmp24(8, 1, rgb));
    Put("k8.bmp", EncodeEngineBmp8(8, 1, indices, palette));
    PutTex("k24", 24, 8, 1, rgb);
    PutTex("k8", 8, 8, 1, std::vector<uint32_t>(indices.begin(), indices.end()), palette);
    for (const char* name : {"k24.bmp", "k8.bmp", "k24", "k8"}) {
        SCOPED_TRACE(name);
        Request r{name};
        // Names with ".bmp" are read as they stand; the bare names need tryTex to reach their .tex
        // files.
        r.tryTex = std::string(name).find(".bmp") == std::string::npos;
        int error = -1;
        auto t = Load(r, &error);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(Texels(*t), want);
        EXPECT_EQ(t->hasKeyTexels, 1);
        EXPECT_EQ(t->width, 8);
        EXPECT_EQ(t->height, 1);
        EXPECT_EQ(t->levels[0][0].log2Width, 3);
        EXPECT_EQ(t->number, 7);
        EXPECT_STREQ(t->name, name);
    }
    // Without key green texels the flag stays clear.
    Put("plain.bmp", EncodeEngineBmp24(4, 1, {1, 2, 0x0000F800, 4}));
    int error = -1;
    auto t = Load({"plain.bmp"}, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t->hasKeyTexels, 0);
}

// The rows of both pictures differ, so an upside-down read fails. In small.bmp the top row is red,
// black, black, red and the lower one is its inverse.
TEST_F(TextureHome, RowsBottomUpAndPaddedBmpRows)
{
    // 2 x 2 at 24 bits: rows of 6 bytes padded to 8; an 8-bit picture with a 16-colour palette.
    std::vector<uint32_t> px = {0x00010203, 0x00040506, 0x00070809, 0x000A0B0C};
    // Each row has 2 unused bytes at its end. A reader that ignored them would take the second row
    // from the wrong offset and shift its colours.
    Put("pad.bmp", EncodeEngineBmp24(2, 2, px));
    std::vector<uint8_t> pal(16 * 3, 0);
    // Palette entries here are three bytes with red last, so entry 5 has its red at byte 17. Index
    // 0 stays black and must come out opaque, not as key.
    pal[3 * 5 + 2] = 0x77;  // entry 5: red 0x77
    Put("small.bmp", MakeBmp(4, 2, 8, {5, 0, 0, 5, 0, 5, 5, 0}, pal, 16));
    int error = -1;
    auto t = Load({"pad.bmp"}, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(Texels(*t), (std::vector<uint32_t>{0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}));
    t = Load({"small.bmp"}, &error);
    ASSERT_EQ(error, 0);
    const uint32_t r = 0xFF770000, b = 0xFF000000;
    EXPECT_EQ(Texels(*t), (std::vector<uint32_t>{r, b, b, r, b, r, r, b}));
}

TEST_F(TextureHome, AlphaMaskTakesTheMaskBlue)
{
    // Base and mask pair up texel by texel. The third mask texel is bright yellow but has blue 0,
    // so the red below it becomes 0x00FF0000: fully transparent with its colour kept.
    Put("base.bmp", EncodeEngineBmp24(4, 1, {0x00FFFFFF, 0x0000FF00, 0x00FF0000, 0x000000FF}));
    Put("mask.bmp", EncodeEngineBmp24(4, 1, {0x00000080, 0x000000C8, 0x00FFFF00, 0x000000FF}));
    Put("wide.bmp", EncodeEngineBmp24(8, 1, std::vector<uint32_t>(8, 0x80)));
    Request r{"base.bmp", "mask.bmp"};
    r.alpha = 1;
    int error = -1;
    auto t = Load(r, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(t->alpha, 1);
    // blue 128 gives alpha 128; a key texel keeps alpha 0; only the mask's blue counts
    EXPECT_EQ(Texels(*t), (std::vector<uint32_t>{0x80FFFFFF, KEY, 0x00FF0000, 0xFF0000FF}));
    // The mask is merged into the first row of levels and must not stay behind as a second
    // picture.
    EXPECT_EQ(t->levels[1][0].pixels, nullptr);

    // A mask of another size is refused; the base stays as read.
    r.second = "wide.bmp";
    t = Load(r, &error);
    EXPECT_EQ(error, TEXTURE_ERROR_BMP);
    // All four texels have the alpha of a plain load, which shows that the size check comes before
    // any texel is changed.
    EXPECT_EQ(Texels(*t), (std::vector<uint32_t>{0xFFFFFFFF, KEY, 0xFFFF0000, 0xFF0000FF}));

    // The same through .tex files, in the level chain.
    PutTex("base", 24, 4, 1, {0x00FFFFFF, 0x0000FF00, 0x00FF0000, 0x000000FF});
    PutTex("mask", 24, 4, 1, {0x00000080, 0x000000C8, 0x00FFFF00, 0x000000FF});
    PutTex("wide", 24, 8, 1, std::vector<uint32_t>(8, 0x80));
    Request chain{"base", "mask"};
    // The mask now goes through the .tex chain, so a size mismatch is reported with the .tex error
    // code rather than the BMP one.
    chain.alpha = chain.tryTex = chain.mipmapping = 1;
    t = Load(chain, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(Texels(*t)[0], 0x80FFFFFFu);
    chain.second = "wide";
    t = Load(chain, &error);
    EXPECT_EQ(error, TEXTURE_ERROR_TEX);
}

TEST_F(TextureHome, OverlaysPaintInOrderAroundKeyGreen)
{
    const uint32_t red = 0x00C00000, green = 0x0000A000, blue = 0x000000E0, key = 0x0000FF00;
    const std::vector<uint32_t> base(4, red), first = {key, green, key, green}, second = {key, key, blue, blue};
    // Texel by texel: both overlays are key, so red stays; the first paints green; the second
    // paints blue; both paint and the later one wins. The last texel would be green if the order
    // were swapped.
    const std::vector<uint32_t> want = {0xFFC00000, 0xFF00A000, 0xFF0000E0, 0xFF0000E0};
    Put("shirt.bmp", EncodeEngineBmp24(4, 1, base));
    Put("sponsor.bmp", EncodeEngineBmp24(4, 1, first));
    Put("number.bmp", EncodeEngineBmp24(4, 1, second));
    PutTex("shirt", 24, 4, 1, base);
    PutTex("sponsor", 24, 4, 1, first);
    PutTex("number", 24, 4, 1, second);
    PutTex("big", 24, 8, 1, std::vector<uint32_t>(8, blue));
    // The same picture is composed along three load paths, which must agree exactly. The fourth
    // case has a good first overlay, so its error can only come from the second.
    struct Case {
        const char *what, *base, *first, *second;
        int tryTex, mipmapping, error;
    } cases[] = {
        {"bmp", "shirt.bmp", "sponsor.bmp", "number.bmp", 0, 0, 0},
        {"tex level", "shirt", "sponsor", "number", 1, 0, 0},
        {"tex chain", "shirt", "sponsor", "number", 1, 1, 0},
        {"second overlay of another size", "shirt", "sponsor", "big", 1, 1, TEXTURE_ERROR_TEX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Request r{c.base, c.first, c.second};
        r.overlay = 1;
        r.tryTex = c.tryTex;
        r.mipmapping = c.mipmapping;
        int error = -1;
        auto t = Load(r, &error);
        EXPECT_EQ(error, c.error);
        // After a refused overlay only the error code is checked; nothing is required of the
        // texels.
        if (c.error == 0) {
            EXPECT_EQ(Texels(*t), want);
        }
    }
    // One overlay alone
    Request one{"shirt.bmp", "sponsor.bmp"};
    // third stays null, so this also covers an overlay load with no second overlay.
    one.overlay = 1;
    int error = -1;
    auto t = Load(one, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Texels(*t), (std::vector<uint32_t>{0xFFC00000, 0xFF00A000, 0xFFC00000, 0xFF00A000}));
}

// The name has no extension. With tryTex set and no wall.tex present, the loader goes on to
// "wall.0" and still reports success.
TEST_F(TextureHome, MissingTexFallsBackToTheNumberedBmp)
{
    Put("wall.0", EncodeEngineBmp24(4, 4, std::vector<uint32_t>(16, 0x00336699)));
    Request r{"wall"};
    r.tryTex = 1;
    int error = -1;
    auto t = Load(r, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(Texels(*t)[5], 0xFF336699u);
    // A picture from the BMP fallback is a single level, so it must not be marked as mipmapped.
    EXPECT_EQ(t->mipmapped, 0);
    // The chain has no BMP to fall back on.
    r.mipmapping = 1;
    t = Load(r, &error);
    EXPECT_EQ(error, TEXTURE_ERROR_OPEN);
    // Without any file at all
    t = Load({"none.bmp"}, &error);
    EXPECT_EQ(error, TEXTURE_ERROR_OPEN);
}

TEST_F(TextureHome, TooLargeLevelsMoveToTheNextFile)
{
    // Each file has its own blue value, so the texel checked below tells which one was read. 512
    // is over the limit and 256 is within it.
    Put("big.0", EncodeEngineBmp24(512, 512, std::vector<uint32_t>(512 * 512, 0x00000011)));
    Put("big.1", EncodeEngineBmp24(256, 256, std::vector<uint32_t>(256 * 256, 0x00000022)));
    Put("big.bmp", EncodeEngineBmp24(512, 512, std::vector<uint32_t>(512 * 512, 0x00000011)));
    Request r{"big"};
    r.tryTex = 1;
    int error = -1;
    auto t = Load(r, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t->width, 256);
    EXPECT_EQ(Texels(*t)[0], 0xFF000022u);
    // A name read as it stands has no smaller file: refused.
    t = Load({"big.bmp"}, &error);
    // DecodeBmp has a separate too-large result that lets the loader try the next file. With no
    // next file, the caller sees the ordinary BMP error.
    EXPECT_EQ(error, TEXTURE_ERROR_BMP);
    EXPECT_EQ(t->levels[0][0].pixels, nullptr);

    // A .tex level beyond the limit is skipped for the next one; the level bias starts further down.
    std::vector<uint32_t> level0(512 * 64, 0x00010101);
    TexFile f = MakeTexChain(24, 512, 64, level0);
    // Levels 1 and 2 are repainted in their own greys at unchanged size, so a texel identifies its
    // source level: 0x202020 is 256 x 32 and 0x303030 is 128 x 16.
    f.levels[1].assign(f.levels[1].size(), 0x00202020);
    f.levels[2].assign(f.levels[2].size(), 0x00303030);
    Put("road.tex", EncodeTex(f));
    r = Request{"road"};
    r.tryTex = 1;
    t = Load(r, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t->width, 256);
    EXPECT_EQ(Texels(*t)[0], 0xFF202020u);
    // A bias of 2 starts at level 2, 512 >> 2 = 128 wide, which already fits, so nothing more is
    // skipped.
    r.bias = 2;
    t = Load(r, &error);
    EXPECT_EQ(t->width, 128);
    EXPECT_EQ(Texels(*t)[0], 0xFF303030u);
}

// The sizes are 256x64, 128x32, 64x16, 32x8, 16x4, 8x2 and 4x1. The chain stops once the short
// side reaches 1, although the long side could still be halved.
TEST_F(TextureHome, ChainFrom256By64EndsAt4By1)
{
    PutTex("kit", 24, 256, 64, std::vector<uint32_t>(256 * 64, 0x00405060));
    Request r{"kit"};
    r.tryTex = r.mipmapping = 1;
    int error = -1;
    auto t = Load(r, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(t->mipmapped, 1);
    ASSERT_EQ(t->levelCount, 7);
    // Summed here at 4 bytes a texel, independently of the engine: 21844 texels make 87376 bytes.
    // Both the measured and the stored size must match it.
    int bytes = 0;
    for (int k = 0; k < 7; k++) {
        EXPECT_EQ(t->levels[0][k].width, 256 >> k) << k;
        EXPECT_EQ(t->levels[0][k].height, 64 >> k) << k;
        EXPECT_EQ(t->levels[0][k].log2Width, 8 - k) << k;
        EXPECT_EQ(t->levels[0][k].pixels[0], 0xFF405060u) << k;
        bytes += (256 >> k) * (64 >> k) * 4;
    }
    // The slot after the last level stays null.
    EXPECT_EQ(t->levels[0][7].pixels, nullptr);
    EXPECT_EQ(t->MeasureSize(), bytes);
    EXPECT_EQ(t->memorySize, bytes);
    // The level bias drops the first levels.
    r.bias = 3;
    t = Load(r, &error);
    // Starting at level 3, 32x8, leaves levels 3 to 6 of the seven.
    EXPECT_EQ(t->levelCount, 4);
    EXPECT_EQ(t->width, 32);
}

// CopyPixels takes finished texels and stores them unchanged, so alpha isn't forced to opaque as
// it is for colours read from a file. It returns 1 when it copied and 0 when it refused.
TEST_F(TextureHome, CopyPixelsFillsLevelZero)
{
    Put("shadow.bmp", EncodeEngineBmp24(2, 2, {0, 0, 0, 0}));
    int error = -1;
    auto t = Load({"shadow.bmp"}, &error);
    ASSERT_EQ(error, 0);
    // Must hold width times height texels, here 2 x 2, because the call is given no length.
    const uint32_t silhouette[4] = {0x52000000, 0, 0x10000000, 0xFF000000};
    EXPECT_EQ(t->CopyPixels(silhouette), 1);
    EXPECT_EQ(Texels(*t), (std::vector<uint32_t>{0x52000000, 0, 0x10000000, 0xFF000000}));
    // Clearing the flag alone makes the copy refuse, even though the pixels are still there. The
    // empty texture below covers the case with no level to fill.
    t->memoryTexture = 0;
    EXPECT_EQ(t->CopyPixels(silhouette), 0);
    Texture3D empty;
    EXPECT_EQ(empty.CopyPixels(silhouette), 0);
}

// Header fields of a BMP made by our writer, patched.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t value, int size = 4)
{
    for (int i = 0; i < size; i++) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    return bytes;
}

TEST(TextureReaders, BmpHeadersAreCheckedBeforeAllocating)
{
    const std::vector<uint8_t> good = EncodeEngineBmp24(8, 4, std::vector<uint32_t>(32, 0x00102030));
    const std::vector<uint8_t> good8 = EncodeEngineBmp8(4, 4, std::vector<uint8_t>(16, 1), {0, 0x00AABBCC});
    // One byte short is enough: the last row no longer fits in the file.
    std::vector<uint8_t> truncated = good;
    truncated.pop_back();
    // Each case breaks one thing in a good file. The offsets are those of the BMP headers: 10
    // pixel start, 14 header size, 18 width, 22 height, 28 bits, 30 compression, 46 colour count.
    // The cut header has 53 of the 54 bytes needed. The oversized cases lack the rows they claim
    // yet give the too-large result, so the limit is tested before the data length.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {
        {"good", good, 0},
        {"good 8 bits", good8, 0},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 53), TEXTURE_ERROR_BMP},
        {"not BM", Patched(good, 0, 'B' | 'N' << 8, 2), TEXTURE_ERROR_BMP},
        {"16 bits", Patched(good, 28, 16, 2), TEXTURE_ERROR_BMP},
        {"compressed", Patched(good, 30, 1), TEXTURE_ERROR_BMP},
        {"core header", Patched(good, 14, 12), TEXTURE_ERROR_BMP},
        {"width not a power of two", Patched(good, 18, 6), TEXTURE_ERROR_BMP},
        {"height not a power of two", Patched(good, 22, 3), TEXTURE_ERROR_BMP},
        {"top-down", Patched(good, 22, uint32_t(-4)), TEXTURE_ERROR_BMP},
        {"width 0", Patched(good, 18, 0), TEXTURE_ERROR_BMP},
        {"huge width", Patched(good, 18, 1u << 30), Texture3D::TEXTURE_TOO_LARGE},
        {"512 high", Patched(good, 22, 512), Texture3D::TEXTURE_TOO_LARGE},
        {"pixels beyond the file", Patched(good, 10, 0xFFFFFF00u), TEXTURE_ERROR_BMP},
        {"pixels inside the header", Patched(good, 10, 20), TEXTURE_ERROR_BMP},
        {"rows cut short", truncated, TEXTURE_ERROR_BMP},
        {"more than 256 colours", Patched(good8, 46, 257), TEXTURE_ERROR_BMP},
        {"palette over the pixels", Patched(good8, 10, 54 + 1000), TEXTURE_ERROR_BMP},
    };
    for (const Case& c : cases) {
        // A new texture for each case, so pixels from an earlier good one can't hide a refusal
        // that left something allocated.
        Texture3D t;
        EXPECT_EQ(t.DecodeBmp(c.bytes.data(), c.bytes.size(), 0, 0), c.result) << c.what;
        EXPECT_EQ(t.levels[0][0].pixels != nullptr, c.result == 0) << c.what;
    }
    Texture3D t;
    // The last two arguments choose the texture row and level slot to fill. Every index in good8
    // is 1, so even the last texel takes the second palette colour.
    ASSERT_EQ(t.DecodeBmp(good8.data(), good8.size(), 1, 2), 0);
    EXPECT_EQ(t.levels[1][2].pixels[15], 0xFFAABBCCu);
}

TEST(TextureReaders, TexHeadersAndLevelsAreChecked)
{
    // A .tex file starts with bits, width and height, four bytes each, at 0, 4 and 8. Its levels
    // go down to 1x1, further than the loaded chain: 8x2, 4x1, 2x1, 1x1 makes lastLevel 3.
    std::vector<uint8_t> good = EncodeTex(MakeTexChain(24, 8, 2, std::vector<uint32_t>(16, 0x00112233)));
    std::vector<uint8_t> good8 = EncodeTex(MakeTexChain(8, 4, 4, std::vector<uint32_t>(16, 9), {}));
    ByteWriter tall;  // 1 x 4096 would need thirteen levels
    tall.U32(24);
    tall.U32(1);
    tall.U32(4096);
    // The thirteen levels hold 8191 texels, or 24573 bytes, and 24576 are supplied. The file is
    // therefore long enough and can only be refused for its number of levels.
    tall.Zeros(3 * 8192);
    std::vector<uint8_t> cut = good;
    cut.pop_back();
    // A refused file must leave lastLevel at -1, so no level of it counts as present.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result, lastLevel;
    } cases[] = {
        {"good", good, 0, 3},
        {"good 8 bits", good8, 0, 2},
        {"16 bits", Patched(good, 0, 16), TEXTURE_ERROR_TEX, -1},
        {"width 0", Patched(good, 4, 0), TEXTURE_ERROR_TEX, -1},
        {"width 3", Patched(good, 4, 3), TEXTURE_ERROR_TEX, -1},
        {"height 2^31", Patched(good, 8, 1u << 31), TEXTURE_ERROR_TEX, -1},
        {"thirteen levels", tall.Bytes(), TEXTURE_ERROR_TEX, -1},
        {"last level cut", cut, TEXTURE_ERROR_TEX, -1},
        {"palette cut", std::vector<uint8_t>(good8.begin(), good8.begin() + 500), TEXTURE_ERROR_TEX, -1},
        {"empty", {}, TEXTURE_ERROR_TEX, -1},
    };
    for (const Case& c : cases) {
        TexSource s;
        EXPECT_EQ(Texture3D::DecodeTex(c.bytes.data(), c.bytes.size(), &s), c.result) << c.what;
        EXPECT_EQ(s.lastLevel, c.lastLevel) << c.what;
    }
    Texture3D t;
    // Decoding only describes the file; texels appear when ConvertTexLevel is called, which reads
    // from the texture's sourceA.
    ASSERT_EQ(Texture3D::DecodeTex(good.data(), good.size(), &t.sourceA), 0);
    // Fills slot 0 of the first row from file level 1, so the 8x2 picture arrives as 4x1. Slot and
    // file level are separate, which is how a bias or a skipped level can still start at slot 0.
    EXPECT_EQ(t.ConvertTexLevel(0, 0, 1), 0);
    EXPECT_EQ(t.levels[0][0].width, 4);
    EXPECT_EQ(t.levels[0][0].height, 1);
    EXPECT_EQ(t.levels[0][0].pixels[3], 0xFF112233u);
    EXPECT_EQ(t.ConvertTexLevel(0, 1, 4), TEXTURE_ERROR_TEX);  // beyond the last level: no pixels
}

}  // namespace
