// Picture readers: the reader chosen by the name, BMP, TGA, PCX and JPEG decoding, and hostile files.
#include "gfx/picture.h"

#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "platform/file.h"
#include "platform/jpeg_decoder.h"
#include "tools/picture_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Byte i is i * mul + add cut to 8 bits, so the defaults give 3, 10, 17, 24, 31, 38. An odd mul
// repeats no value within 256 bytes, so a shifted or swapped pixel shows up in a comparison.
Bytes Counting(size_t n, int mul = 7, int add = 3)
{
    Bytes v(n);
    for (size_t i = 0; i < n; i++) v[i] = uint8_t(i * mul + add);
    return v;
}

// Stores each pixel low byte first, the order of the 16-bit TGA data: 0x03E0 becomes E0 03.
Bytes Pixels16(std::initializer_list<uint16_t> px)
{
    Bytes out;
    for (uint16_t p : px) {
        out.push_back(uint8_t(p));
        out.push_back(uint8_t(p >> 8));
    }
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Copies the picture's size bytes, so a comparison also catches a wrong size as well as wrong
// contents.
Bytes PixelBytes(const Picture& p) { return Bytes(p.pixels, p.pixels + p.size); }

// Gives each test its own temporary directory, removed with everything in it afterwards, and one
// canvas for each 16-bit pixel layout.
class PictureReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twkpic");
        ASSERT_FALSE(root.empty());
        // Only this canvas is switched; canvas555 stays as constructed, and the 16-bit TGA test
        // relies on that being the 5-5-5 layout.
        canvas565.SetPixelMode(1);
    }
    void TearDown() override { platform::RemoveTree(root.c_str()); }
    // The name may hold a subdirectory, which the caller creates first. The check is an EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = root + "/" + name;
        EXPECT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
        return path;
    }
    std::string root;
    Canvas canvas555;
    Canvas canvas565;
};

// One row of two 24-bit pixels, bytes 3 to 38. With a single row the picture is the same whether
// rows are read from the top or from the bottom.
Bytes SmallTga()
{
    TgaHeader h;
    h.width = 2;
    h.height = 1;
    h.depth = 24;
    return MakeTga(h, {}, Counting(6));
}

// The extension decides the reader and the contents do not: TGA bytes fail under .JPEG, .bmp and
// .txt alike. Letter case in the name makes no difference.
TEST_F(PictureReadTest, ReaderIsChosenByTheFirstKnownExtension)
{
    Bytes bmp = MakeBmp(1, 1, 24, {1, 2, 3}, {}, 0);
    struct Case {
        const char* file;
        Bytes bytes;
        int error;
        int bits;
    } cases[] = {
        {"lower.tga", SmallTga(), 0, 24},
        {"both.bmp.tga", SmallTga(), 0, 24},  // ".TGA" wins over ".BMP"
        {"pic.BMP", bmp, 0, 24},
        {"pic.JPEG", SmallTga(), PICTURE_ERROR, 0},
        {"pic.txt", SmallTga(), PICTURE_ERROR, 0},
        {"wrong.bmp", SmallTga(), PICTURE_ERROR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = Write(c.file, c.bytes);
        // Starts at neither expected value's success code, so a 0 below must have been written by
        // the constructor.
        int error = -1;
        Picture p(path.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(p.bitsPerPixel, c.bits);
        EXPECT_EQ(p.pixels != nullptr, c.error == 0);
        // The picture keeps the whole path in upper case, directories included, not just the file
        // name.
        std::string upper = path;
        for (char& ch : upper) ch = char(toupper(ch));
        EXPECT_STREQ(p.name, upper.c_str());
    }
    // Starts as success, so the failure has to be reported through the pointer.
    int error = 0;
    Picture missing((root + "/none.tga").c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(error, PICTURE_ERROR);
    // With no error pointer to report through, a failed open ends the process. EXPECT_EXIT runs it
    // in a child process and matches stderr, where the name already appears in upper case.
    EXPECT_EXIT(Picture((root + "/none.pcx").c_str(), nullptr, nullptr, nullptr), ::testing::ExitedWithCode(54),
                "Picture::Picture : unable to open '.*NONE.PCX'");
}

// The upper-cased name only chooses the reader: the file opened is the one of the name as given, and a
// name beyond the name field is refused rather than cut into another file's name.
TEST_F(PictureReadTest, TheNameAsGivenIsOpenedAndAnOverlongNameFails)
{
    std::string lower = Write("face.bmp", MakeBmp(1, 1, 24, {1, 2, 3}, {}, 0));
    // Made under its own spelling: the program's calls would find face.bmp under this name.
    std::string upper = root + "/FACE.BMP";
    Bytes other = MakeBmp(1, 1, 24, {7, 8, 9}, {}, 0);
    // The two spellings must be two separate files, which needs a file system that tells upper
    // from lower case; otherwise this write would replace the contents of face.bmp.
    FILE* f = fopen(upper.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(other.data(), 1, other.size(), f), other.size());
    fclose(f);
    for (const std::string& path : {lower, upper}) {
        int error = -1;
        Picture p(path.c_str(), nullptr, nullptr, &error);
        ASSERT_EQ(error, 0) << path;
        // Different pixels in the two files show which one was opened. Opening by the upper-cased
        // name would give 7, 8, 9 for both paths.
        EXPECT_EQ(PixelBytes(p), path == lower ? Bytes({1, 2, 3}) : Bytes({7, 8, 9})) << path;
    }

    std::string cut = root + "/";
    // Pads with x so that the path has PICTURE_NAME_SIZE - 1 characters, the last 4 being ".bmp";
    // one place is left for the terminating zero. The count is unsigned, so the temporary
    // directory's path has to be shorter than the field.
    cut += std::string(PICTURE_NAME_SIZE - 1 - cut.size() - 4, 'x') + ".bmp";
    ASSERT_EQ(cut.size(), size_t(PICTURE_NAME_SIZE - 1));
    // Write puts the root and slash back in front, so they are taken off here.
    Write(cut.substr(root.size() + 1), MakeBmp(1, 1, 24, {1, 2, 3}, {}, 0));
    int error = -1;
    Picture fits(cut.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(error, 0);
    // One character too long. Cut to the field, this name would be exactly the file just written
    // and would load, so an error proves that it was not cut. The error variable still holds 0
    // from the picture before.
    Picture overlong((cut + "y").c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(error, PICTURE_ERROR);
    EXPECT_EQ(overlong.pixels, nullptr);
}

// The bare name is resolved through the base path plus the directory registered for its extension,
// so "Back.TGA" reaches pictures/back.tga although the case differs.
TEST_F(PictureReadTest, ThroughTheFileLayer)
{
    LoadClass files;
    files.SetBasePath((root + "/").c_str());
    files.AddExtensionPath("pictures", "tga");
    ASSERT_TRUE(platform::MakeDirectory((root + "/pictures").c_str()) == platform::MakeDirResult::Created);
    Write("pictures/back.tga", SmallTga());
    int error = -1;
    Picture p("Back.TGA", nullptr, &files, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(PixelBytes(p), Bytes({3, 10, 17, 24, 31, 38}));
    // The error variable holds 0 from the successful load, so the failure has to overwrite it.
    Picture missing("Gone.TGA", nullptr, &files, &error);
    EXPECT_EQ(error, PICTURE_ERROR);
}

TEST_F(PictureReadTest, BmpRowsArePaddedAndStoredBottomUp)
{
    struct Case {
        int width, height, bits;
        uint32_t colourCount;
        int tableEntries;
    } cases[] = {
        {3, 2, 24, 0, 0},  // 9 bytes of pixels and 3 of padding per row
        {4, 3, 24, 0, 0},
        {1, 1, 24, 0, 0},
        {3, 2, 8, 0, 256},  // colour count 0: all 256 entries of the table
        {5, 2, 8, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        int bytes = c.bits / 8;
        Bytes px = Counting(size_t(c.width) * c.height * bytes);
        if (c.bits == 8) {
            // Keeps each index inside the colour table: with 2 entries the pixels are only 0 and
            // 1. With 256 entries nothing changes.
            for (uint8_t& b : px) b = uint8_t(b % c.tableEntries);
        }
        // Three bytes per entry, counting 1, 6, 11, 16, 21, 26, so entry 1 is 16, 21, 26.
        Bytes table = Counting(size_t(c.tableEntries) * 3, 5, 1);
        Bytes file = MakeBmp(c.width, c.height, c.bits, px, table, c.colourCount);
        if (c.bits == 24) {
            // 54 bytes of headers, then rows rounded up to a multiple of 4. For 3 x 2 a row is (9
            // + 3) / 4 * 4 = 12 bytes and the file 78; for width 4 the 12 bytes need no padding.
            EXPECT_EQ(file.size(), 54 + size_t((c.width * 3 + 3) / 4 * 4) * c.height);
        }
        Picture p;
        ASSERT_EQ(p.DecodeBMP(file.data(), file.size(), &canvas565), 1);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.bitsPerPixel, c.bits);
        EXPECT_EQ(p.bytesPerPixel, bytes);
        EXPECT_EQ(PixelBytes(p), px);
        if (c.bits == 24) {
            EXPECT_EQ(p.palette, nullptr);
            continue;
        }
        ASSERT_NE(p.palette, nullptr);
        Bytes colours(p.GetPaletteData(), p.GetPaletteData() + 768);
        // The palette holds 256 entries whatever the file stores. After a table of 2 entries, the
        // remaining 762 bytes must be zero.
        table.resize(768, 0);
        EXPECT_EQ(colours, table);
        EXPECT_EQ(p.palette->is565, 1);
        // The palette also holds each colour as a canvas pixel, here in 5-6-5 because canvas565
        // was passed. The table stores blue first, so the three bytes are handed over in reverse.
        EXPECT_EQ(p.palette->pixels[1], MakePixel(1, table[5], table[4], table[3]));
    }
}

TEST_F(PictureReadTest, TgaTypesRawAndRunLength)
{
    const uint16_t A = 0x7C00, B = 0x03E0, C = 0x001F, D = 0x1234;
    // 900 bytes of map, more than the 768 a palette holds. All 900 must still be skipped: stopping
    // after 768 would read the map bytes 0, 3, 6 as pixels instead of 7, 0, 255.
    Bytes map300 = Counting(300 * 3, 3, 0);
    Bytes grey = Counting(6, 40, 0);
    Bytes rows = Counting(12);
    struct Case {
        const char* what;
        // The last four numbers are width, height, depth and descriptor. Bit 0x20 of the
        // descriptor means the top row comes first; without it the rows run from the bottom up.
        TgaHeader h;
        // In the run-length types a packet byte holds the pixel count less one in its low 7 bits,
        // and bit 0x80 marks a run. In type 9, 0x82, 1 is three pixels of 1 and 0x00, 0 is one
        // literal 0.
        Bytes map, data;
        // For type 10 the file rows are A B C and C C D: two literals, a run of three C, then a
        // run of five D of which only one pixel still fits. The rest of that run and the packet
        // after it are ignored, and the bottom-up order puts C C D on top.
        Bytes pixels;  // as the picture holds them, top row first
        int paletteKind;  // 0 none, 1 from the map, 2 grey ramp
    } cases[] = {
        {"type 2 bottom-up", {0, 0, 2, 0, 0, 0, 2, 2, 24, 0}, {}, Counting(12),
         Concat({Bytes(rows.begin() + 6, rows.end()), Bytes(rows.begin(), rows.begin() + 6)}), 0},
        {"type 2 top-down, id skipped", {5, 0, 2, 0, 0, 0, 2, 2, 32, 0x20}, {}, Counting(16), Counting(16), 0},
        {"type 3 grey", {0, 0, 3, 0, 0, 0, 3, 2, 8, 0x20}, {}, grey, grey, 2},
        {"type 1, 300 map entries skipped", {0, 1, 1, 0, 300, 24, 3, 1, 8, 0x20}, map300, {7, 0, 255}, {7, 0, 255}, 1},
        {"type 9 runs", {0, 1, 9, 0, 2, 24, 4, 1, 8, 0x20}, Counting(6), {0x82, 1, 0x00, 0}, {1, 1, 1, 0}, 1},
        // A run crosses the end of file row 0: it ends one row and starts the one above it.
        {"type 10 bottom-up, run over a row end", {0, 0, 10, 0, 0, 0, 3, 2, 16, 0},
         {}, Concat({{0x01}, Pixels16({A, B}), {0x82}, Pixels16({C}), {0x84}, Pixels16({D}), {0x00, 9, 9}}),
         Pixels16({C, C, D, A, B, C}), 0},
        {"type 11 grey runs", {0, 0, 11, 0, 0, 0, 2, 2, 8, 0x20}, {}, {0x83, 200}, {200, 200, 200, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = MakeTga(c.h, c.map, c.data);
        Picture p;
        ASSERT_EQ(p.DecodeTGA(file.data(), file.size(), &canvas555), 1);
        EXPECT_EQ(p.width, c.h.width);
        EXPECT_EQ(p.height, c.h.height);
        EXPECT_EQ(p.bitsPerPixel, c.h.depth);
        EXPECT_EQ(PixelBytes(p), c.pixels);
        ASSERT_EQ(p.palette != nullptr, c.paletteKind != 0);
        if (c.paletteKind == 1) {
            // A map of 2 entries is compared over its 6 bytes, one of 300 entries over the first
            // 256 entries only.
            size_t n = std::min<size_t>(c.map.size(), 768);
            EXPECT_EQ(Bytes(p.GetPaletteData(), p.GetPaletteData() + n), Bytes(c.map.begin(), c.map.begin() + n));
        }
        if (c.paletteKind == 2) {
            // In the grey ramp entry n is the grey level n; the middle byte of entry 77 stands for
            // the rest.
            EXPECT_EQ(p.GetPaletteData()[3 * 77 + 1], 77);
        }
    }
}

// The file stores 5-5-5 pixels. Loading with a 5-6-5 canvas converts them, while a 5-5-5 canvas or
// no canvas leaves them as stored.
TEST_F(PictureReadTest, SixteenBitTgaHoldsCanvasPixelsAfterLoading)
{
    TgaHeader h;
    h.type = 2;
    h.width = 2;
    h.height = 1;
    h.depth = 16;
    h.descriptor = 0x20;
    std::string path = Write("green.tga", MakeTga(h, {}, Pixels16({0x03E0, 0x7C1F})));
    // The cast gives all three list elements one type; with a plain nullptr the loop's list type
    // could not be deduced.
    for (Canvas* canvas : {&canvas555, &canvas565, static_cast<Canvas*>(nullptr)}) {
        int error = -1;
        Picture p(path.c_str(), canvas, nullptr, &error);
        ASSERT_EQ(error, 0);
        bool is565 = canvas && canvas->is565;
        // Full green 0x03E0 moves up one bit to 0x07C0, leaving the extra low green bit 0. In
        // 0x7C1F red moves up to 0xF800 and blue stays 0x1F, giving 0xF81F.
        EXPECT_EQ(PixelBytes(p), is565 ? Pixels16({0x07C0, 0xF81F}) : Pixels16({0x03E0, 0x7C1F}));
    }
}

TEST_F(PictureReadTest, PcxPlanesRunsAndShortLines)
{
    Bytes palRgb = Counting(768, 1, 0);
    struct Case {
        const char* what;
        int width, height, planes, bytesPerLine;
    } cases[] = {
        {"1 plane", 5, 3, 1, 6},
        {"3 planes", 4, 2, 3, 4},
        {"3 planes, odd width", 3, 3, 3, 4},
        {"line shorter than the width", 6, 2, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes px = Counting(size_t(c.width) * c.height * c.planes, 11, 5);
        // A PCX byte with both top bits set is a run count, so a plain 0xC7 would be read as a run
        // of 7. Such a value has to be stored behind a count, even when it occurs once.
        for (size_t i = 0; i < 4 && i < px.size(); i++) px[i] = 0xC7;  // a run, and a value needing a run
        Bytes file = MakePcx(c.width, c.height, c.planes, c.bytesPerLine, px, palRgb);
        // With 4 bytes stored for 6 columns, columns 4 and 5 are cleared in every plane. In the
        // opposite case, 6 bytes for 5 columns, the spare byte must not reach the pixels.
        if (c.bytesPerLine < c.width) {
            // Columns beyond the line were never stored: they come back as zeros.
            for (int y = 0; y < c.height; y++) {
                for (int x = c.bytesPerLine; x < c.width; x++) {
                    for (int b = 0; b < c.planes; b++) px[(size_t(y) * c.width + x) * c.planes + b] = 0;
                }
            }
        }
        Picture p;
        ASSERT_EQ(p.DecodePCX(file.data(), file.size(), &canvas555), 1);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.bitsPerPixel, c.planes * 8);
        EXPECT_EQ(PixelBytes(p), px);
        ASSERT_EQ(p.palette != nullptr, c.planes == 1);
        if (p.palette) {
            const uint8_t* bgr = p.GetPaletteData();
            // The file's palette is red first and the picture's blue first: entry 10 is 30, 31, 32
            // in the file and 32, 31, 30 here.
            EXPECT_EQ(bgr[3 * 10 + 0], palRgb[3 * 10 + 2]);
            EXPECT_EQ(bgr[3 * 10 + 1], palRgb[3 * 10 + 1]);
            EXPECT_EQ(bgr[3 * 10 + 2], palRgb[3 * 10 + 0]);
        }
    }
}

TEST_F(PictureReadTest, PcxRunGoesOnIntoTheNextPlaneAndStopsAtTheRowEnd)
{
    // 2 x 2, three planes of 2 bytes: a run of 5 covers red, green and the first blue byte; the run of
    // 9 passes the row end and is cut there, so row 1 starts with the literals that follow.
    Bytes file = MakePcx(2, 2, 3, 2, Bytes(12, 0), {});
    // Keeps the 128-byte header and drops the packets MakePcx wrote, so that the hand-made ones
    // take their place.
    file.resize(128);
    Bytes data = {0xC5, 10, 0xC9, 20, 30, 40, 50, 60, 70, 80};
    file.insert(file.end(), data.begin(), data.end());
    Picture p;
    ASSERT_EQ(p.DecodePCX(file.data(), file.size(), nullptr), 1);
    // Row 0 has red 10 10, green 10 10 and blue 10 20, and pixels are held blue first: 10 10 10,
    // 20 10 10. The other 8 bytes of the run of 9 are dropped. Row 1 takes 30 40, 50 60 and 70 80
    // as its planes.
    EXPECT_EQ(PixelBytes(p), Bytes({10, 10, 10, 20, 10, 10, 70, 50, 30, 80, 60, 40}));
    // Four planes of 8 bits are named in the warning.
    file[65] = 4;
    // Byte 65 of the header is the plane count. Capturing must start before the call, or the
    // warning goes to the real stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(p.DecodePCX(file.data(), file.size(), nullptr), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Non recognized pcx format. Colorplanes:4 / Bits per pixel:8"),
              std::string::npos);
}

// Rows of a photo and a screen at once: stretches of distinct dark bytes, of distinct bright ones (each
// stored as a run of one), runs of all lengths up to past a packet's longest and past a row's end.
Bytes Mixed(size_t n, int bytesPerPixel)
{
    Bytes v(n);
    for (size_t i = 0; i < n; i++) {
        size_t pixel = i / size_t(bytesPerPixel), part = pixel % 97;
        if (part < 30)
            v[i] = uint8_t(i * 37 % 180);
        else if (part < 60)
            v[i] = uint8_t(0xC0 + i * 13 % 64);
        else
            v[i] = uint8_t(pixel / 17 * 29 + i % size_t(bytesPerPixel));
    }
    return v;
}

TEST_F(PictureReadTest, LargerPcxAndRunLengthTgaComeBackWhole)
{
    for (int planes : {1, 3})
        for (int width : {53, 200}) {
            SCOPED_TRACE(testing::Message() << "pcx, planes " << planes << ", width " << width);
            const int h = 7;
            Bytes px = Mixed(size_t(width) * h * size_t(planes), planes);
            // The line length is rounded up to an even number, 53 to 54, while 200 stays.
            Bytes file = MakePcx(width, h, planes, width + (width & 1), px, Counting(768, 1, 0));
            Picture p;
            ASSERT_EQ(p.DecodePCX(file.data(), file.size(), nullptr), 1);
            EXPECT_EQ(PixelBytes(p), px);
            // Cut anywhere in the packets, the file fails whole.
            for (size_t cut = 200; cut + 800 < file.size(); cut += 97) {
                // Each cut lies past the 128-byte header and more than 800 bytes before the end,
                // which keeps it clear of the 769 bytes of a trailing palette.
                Bytes part(file.begin(), file.begin() + long(cut));
                ASSERT_EQ(p.DecodePCX(part.data(), part.size(), nullptr), 0) << cut;
                // The same Picture decoded the whole file just before, so a failed decode must
                // also let go of the earlier pixels.
                EXPECT_EQ(p.pixels, nullptr);
            }
        }
    for (int bytes : {1, 2, 3, 4})
        for (bool topDown : {true, false}) {
            SCOPED_TRACE(testing::Message() << "tga, bytes " << bytes << (topDown ? ", top down" : ", bottom up"));
            const int w = 150, h = 6;
            Picture src(w, h, bytes);
            Bytes px = Mixed(size_t(w) * h * size_t(bytes), bytes);
            memcpy(src.pixels, px.data(), px.size());
            std::string path = root + "/mixed.tga";
            ASSERT_TRUE(src.SaveTGA(nullptr, 1, path.c_str()));
            Bytes file;
            ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), &file));
            Bytes want = px;
            if (!topDown) {
                // The same packets read as rows from the bottom up.
                file[17] = uint8_t(file[17] & ~0x20);
                const size_t row = size_t(w) * size_t(bytes);
                // Row y of the saved picture is now expected at h - 1 - y: row 0 becomes row 5.
                for (int y = 0; y < h; y++) memcpy(want.data() + size_t(h - 1 - y) * row, px.data() + size_t(y) * row, row);
            }
            Picture p;
            ASSERT_EQ(p.DecodeTGA(file.data(), file.size(), nullptr), 1);
            EXPECT_EQ(PixelBytes(p), want);
            Bytes part(file.begin(), file.end() - 5);
            EXPECT_EQ(p.DecodeTGA(part.data(), part.size(), nullptr), 0);
        }
}

// The same numbers on every run.
struct TestRandom {
    uint32_t state;
    // Returns 0 to n - 1; n must not be 0. The lowest bits of such a generator repeat after very
    // few steps, so they are shifted out before the remainder is taken.
    uint32_t Below(uint32_t n)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

TEST_F(PictureReadTest, TgaPacketsAcrossRowEndsGiveWhatAPixelByPixelReadingGives)
{
    // Packets of every length, long ones often, that run on across row ends; the last one ends exactly
    // at the picture's end or passes it. Read one pixel at a time, they give the rows in file order.
    for (int bytes : {1, 2, 3, 4})
        for (int w : {1, 7, 300})
            for (int over : {0, 5})
                for (bool topDown : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "bytes " << bytes << ", width " << w << ", over " << over
                                                    << (topDown ? ", top down" : ", bottom up"));
                    const int h = 24;
                    const size_t count = size_t(w) * h, size = size_t(bytes);
                    // The seed leaves out topDown, so both row orders decode the same packets.
                    TestRandom random{uint32_t(bytes * 1000 + w * 10 + over)};
                    // Both grow together: data takes the packets as stored, flat the pixels they
                    // stand for. The expected picture thus comes from the generator and not from
                    // any decoder.
                    Bytes data, flat;
                    while (flat.size() < count * size) {
                        size_t left = count - flat.size() / size;
                        // About one packet in three has 100 to 128 pixels, the others 1 to 40. At
                        // width 1 or 7 a single packet can span many rows.
                        size_t n = random.Below(3) == 0 ? 100 + random.Below(29) : 1 + random.Below(40);
                        // With over 0 the last packet is cut to fit exactly. With over 5 a packet
                        // that would pass the end is given 5 pixels too many, up to the limit of
                        // 128: with 3 pixels left it holds 8.
                        if (n > left) n = over ? std::min<size_t>(left + size_t(over), 128) : left;
                        Bytes pixels(n * size);
                        for (uint8_t& b : pixels) b = uint8_t(random.Below(256));
                        if (random.Below(2)) {
                            // The count less one fits in 7 bits, so 128 pixels give 0xFF. Only the
                            // first pixel is stored, and flat repeats it n times.
                            data.push_back(uint8_t(0x80 | (n - 1)));
                            data.insert(data.end(), pixels.begin(), pixels.begin() + long(size));
                            for (size_t i = 0; i < n; i++) flat.insert(flat.end(), pixels.begin(), pixels.begin() + long(size));
                        } else {
                            data.push_back(uint8_t(n - 1));
                            data.insert(data.end(), pixels.begin(), pixels.end());
                            flat.insert(flat.end(), pixels.begin(), pixels.end());
                        }
                    }
                    const size_t row = size_t(w) * size;
                    // Takes just the picture's own pixels; what a last packet adds to flat beyond
                    // them is left out.
                    Bytes want(count * size);
                    for (int y = 0; y < h; y++)
                        memcpy(want.data() + size_t(topDown ? y : h - 1 - y) * row, flat.data() + size_t(y) * row, row);
                    TgaHeader t;
                    // Type 11 is run-length grey, used for one byte per pixel; type 10 is
                    // run-length colour.
                    t.type = bytes == 1 ? 11 : 10;
                    t.width = int16_t(w);
                    t.height = int16_t(h);
                    t.depth = uint8_t(bytes * 8);
                    t.descriptor = topDown ? 0x20 : 0;
                    Bytes file = MakeTga(t, {}, data);
                    Picture p;
                    ASSERT_EQ(p.DecodeTGA(file.data(), file.size(), nullptr), 1);
                    EXPECT_EQ(PixelBytes(p), want);
                    // A packet that passes the end can lose its surplus bytes and still fill the
                    // picture, so cutting proves something only when the last packet fits exactly.
                    if (over) continue;
                    // Without the last bytes of its last packet the picture cannot be filled.
                    for (size_t cut : {1, 2, 33}) {
                        // The smallest pictures may have fewer than 33 bytes of packets; the limit
                        // keeps the cut out of the header.
                        Bytes part(file.begin(), file.end() - long(std::min(cut, data.size())));
                        EXPECT_EQ(p.DecodeTGA(part.data(), part.size(), nullptr), 0) << cut;
                        EXPECT_EQ(p.pixels, nullptr);
                    }
                }
}

TEST_F(PictureReadTest, JpegComesBackWithinTolerance)
{
    for (int channels : {3, 1}) {
        SCOPED_TRACE(channels);
        const int w = 48, h = 32;
        Bytes src(size_t(w) * h * channels);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                uint8_t* q = &src[(size_t(y) * w + x) * channels];
                // The ramps reach 47 * 5 = 235 and 31 * 7 = 217, so they never wrap. A wrap would
                // make a sharp edge, which JPEG reproduces with much larger errors.
                q[0] = uint8_t(x * 5);
                if (channels == 3) {
                    q[1] = uint8_t(y * 7);
                    q[2] = 200;
                }
            }
        }
        Bytes file;
        ASSERT_EQ(platform::EncodeJpeg(src.data(), w, h, channels, 95, &file), 1);
        std::string path = Write(channels == 3 ? "colour.jpg" : "grey.jpg", file);
        int error = -1;
        Picture p(path.c_str(), &canvas565, nullptr, &error);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(p.width, w);
        EXPECT_EQ(p.height, h);
        // A grey file is widened to three bytes per pixel as well.
        EXPECT_EQ(p.bitsPerPixel, 24);
        EXPECT_EQ(p.bytesPerPixel, 3);
        ASSERT_EQ(p.size, w * h * 3);
        int worst = 0;
        for (size_t i = 0; i < size_t(w) * h; i++) {
            for (int c = 0; c < 3; c++) {
                // JPEG is lossy, so the largest difference is measured instead of equality. For a
                // grey source all three bytes are held against its single one.
                worst = std::max(worst, std::abs(int(p.pixels[i * 3 + c]) - int(src[i * channels + (channels == 3 ? c : 0)])));
            }
        }
        EXPECT_LE(worst, 12);
    }
}

TEST_F(PictureReadTest, HostileFilesFailWith501)
{
    Bytes okBmp = MakeBmp(4, 4, 24, Counting(48), {}, 0);
    // Overwrites four header bytes, low byte first: 10 is the pixel offset, 18 the width, 22 the
    // height, 30 the compression. A height of 0x40000000 with 12-byte rows makes 3 * 2^32 bytes,
    // which is 0 in 32 bits, so a size check done in 32 bits would let it through.
    auto bmpWith = [&](size_t at, int32_t v) {
        Bytes b = okBmp;
        for (int i = 0; i < 4; i++) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
        return b;
    };
    // A map length only fills in the header; no map is written. With 200 entries of 3 bytes the
    // header promises 600 bytes while 4 follow.
    auto tga = [](int16_t w, int16_t h, uint8_t type, uint8_t depth, const Bytes& data, int16_t mapLength = 0) {
        TgaHeader t;
        t.type = type;
        t.width = w;
        t.height = h;
        t.depth = depth;
        t.mapType = mapLength ? 1 : 0;
        t.mapLength = mapLength;
        t.mapEntryBits = mapLength ? 24 : 0;
        return MakeTga(t, {}, data);
    };
    Bytes okPcx = MakePcx(4, 4, 3, 4, Counting(48), {});
    Bytes smallTga = SmallTga();
    // Overwrites a 16-bit header field, low byte first: 4 is the first column and 10 the last row.
    auto pcxWith = [&](size_t at, uint16_t v) {
        Bytes b = okPcx;
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
        return b;
    };
    Bytes okJpeg;
    Bytes jpegPixels = Counting(64 * 64 * 3);
    ASSERT_EQ(platform::EncodeJpeg(jpegPixels.data(), 64, 64, 3, 90, &okJpeg), 1);
    // Several cases miss by a little: short.tga has 47 of its 48 bytes, and in shortrle.tga 0x8E
    // is a run of 15 for 16 pixels. Each case changes one thing in an otherwise readable file or
    // is no picture at all.
    struct Case {
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"empty.bmp", {}},
        {"negheight.bmp", bmpWith(22, -4)},
        {"zerowidth.bmp", bmpWith(18, 0)},
        {"huge.bmp", bmpWith(18, 0x7FFFFFFF)},
        {"overflow.bmp", bmpWith(22, 0x40000000)},
        {"offset.bmp", bmpWith(10, -100)},
        {"short.bmp", Bytes(okBmp.begin(), okBmp.end() - 13)},
        {"rle.bmp", bmpWith(30, 1)},
        {"bits16.bmp", [&] { Bytes b = okBmp; b[28] = 16; return b; }()},
        {"table.bmp", [&] { Bytes b = MakeBmp(2, 2, 8, {0, 1, 1, 0}, Counting(6), 2); b[14] = 0xF0; b[15] = 0xFF; return b; }()},
        {"header.tga", Bytes(smallTga.begin(), smallTga.begin() + 17)},
        {"neg.tga", tga(-5, 4, 2, 24, Counting(60))},
        {"huge.tga", tga(32767, 32767, 10, 32, Counting(600))},
        {"short.tga", tga(4, 4, 2, 24, Counting(47))},
        {"shortrle.tga", tga(4, 4, 10, 24, {0x8E, 1, 2, 3})},
        {"shortmap.tga", tga(2, 2, 1, 8, {0, 0, 0, 0}, 200)},
        {"depth0.tga", tga(2, 2, 2, 0, Counting(8))},
        {"header.pcx", Bytes(okPcx.begin(), okPcx.begin() + 100)},
        {"short.pcx", Bytes(okPcx.begin(), okPcx.end() - 5)},
        {"inverted.pcx", pcxWith(4, 10)},  // xmin beyond xmax
        {"huge.pcx", pcxWith(10, 0xFFFF)},
        {"planes4.pcx", [&] { Bytes b = okPcx; b[65] = 4; return b; }()},
        {"nopalette.pcx", [&] { Bytes b = MakePcx(2, 2, 1, 2, {1, 2, 3, 4}, {}); b.resize(b.size() - 700); return b; }()},
        {"cut.jpg", Bytes(okJpeg.begin(), okJpeg.end() - okJpeg.size() / 2)},
        {"garbage.jpg", Counting(500)},
        {"huge.jpg", [&] {
             Bytes b = okJpeg;
             for (size_t i = 0; i + 8 < b.size(); i++) {
                 // FF C0 starts the frame header: two bytes of length and one of precision, then
                 // height and width at i + 5 to i + 8. Without a match the file would stay
                 // readable and the case would fail.
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                     b[i + 5] = b[i + 6] = b[i + 7] = b[i + 8] = 0xFF;  // 65535 x 65535
                     break;
                 }
             }
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = Write(c.file, c.bytes);
        // Starts as success, so each failure must be written by the constructor. The picture must
        // then be empty throughout, with no half-read pixels or palette left behind.
        int error = 0;
        Picture p(path.c_str(), &canvas565, nullptr, &error);
        EXPECT_EQ(error, PICTURE_ERROR);
        EXPECT_EQ(p.pixels, nullptr);
        EXPECT_EQ(p.palette, nullptr);
        EXPECT_EQ(p.size, 0);
    }
}

}  // namespace
