// Picture conversion to 16 bits, blank pictures, grab, rectangle drawing, scaling and the TGA writer.
#include "gfx/picture.h"

#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "platform/file.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Valid for 16-bit pictures only: the buffer is read as whole pixels, so indexes count pixels and
// not bytes.
uint16_t* Px16(Picture& p) { return reinterpret_cast<uint16_t*>(p.pixels); }
// Rows follow each other without padding, so the width serves as the row step. Nothing checks x
// and y against the picture.
uint16_t At(Picture& p, int x, int y) { return Px16(p)[size_t(y) * p.width + x]; }

// A canvas over its own buffer, filled with a known pattern. The canvas points into buf, so a
// copied Surface would still draw into the buffer of the first one.
struct Surface {
    std::vector<uint16_t> buf;
    Canvas canvas;
    Surface(int w, int h, int is565 = 0)
    {
        buf.resize(size_t(w) * h);
        // Neighbouring pixels differ by 37, so a copy shifted by a column or a row shows up. In
        // the small surfaces used here no pixel near the start is 0, which lets tests tell a
        // cleared pixel from a copied one.
        for (size_t i = 0; i < buf.size(); i++) buf[i] = uint16_t(i * 37 + 1);
        // Attach takes the row step in bytes, while canvas.pitch, used by At below, counts pixels.
        canvas.Attach(buf.data(), w, h, w * 2);
        canvas.SetPixelMode(is565);
    }
    uint16_t At(int x, int y) const { return buf[size_t(y) * canvas.pitch + x]; }
};

TEST(PictureConvertTest, TrueColourTo16BitsWithAndWithoutDither)
{
    // Each case fills a 4 x 4 picture with one colour and checks the pixel at (x, y), because the
    // dither offset depends on the position. Grey 100 gives 100 >> 3 = 12 per channel, 0x318C;
    // with +4 it is 104 >> 3 = 13, 0x35AD. Sums are held to 0..255 before the cut: 254 + 3 stays
    // full and 1 - 2 becomes 0 instead of wrapping round.
    struct Case {
        const char* what;
        uint8_t b, g, r;
        int is565, dither, x, y;
        uint16_t expect;
    } cases[] = {
        {"green, 5-6-5", 0, 255, 0, 1, 0, 0, 0, 0x07E0},  // six bits of green
        {"green, 5-5-5", 0, 255, 0, 0, 0, 0, 0, 0x03E0},
        {"grey 100", 100, 100, 100, 0, 0, 1, 3, 0x318C},
        {"grey 100 dithered at (0, 0)", 100, 100, 100, 0, 1, 0, 0, 0x318C},
        {"grey 100 dithered at (1, 3), +4", 100, 100, 100, 0, 1, 1, 3, 0x35AD},
        {"254 at +3 is full, 5-5-5", 254, 254, 254, 0, 1, 3, 1, 0x7FFF},
        {"254 at +3 is full, 5-6-5", 254, 254, 254, 1, 1, 3, 1, 0xFFFF},
        {"1 at -2 is 0", 1, 1, 1, 0, 1, 1, 0, 0x0000},
        {"mixed, 5-6-5 dithered at (2, 2), +1", 7, 130, 250, 1, 1, 2, 2, uint16_t(((251 & 0xF8) << 8) | ((131 & 0xFC) << 3) | (8 >> 3))},
    };
    // The constructor takes 3 and 4 as bytes per pixel, giving 24 and 32 bits. Both sizes must
    // yield the same 16-bit result.
    for (int bytes : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << bytes * 8 << " bits");
            Picture p(4, 4, bytes);
            for (int i = 0; i < 16; i++) {
                uint8_t* q = p.pixels + i * bytes;
                q[0] = c.b;
                q[1] = c.g;
                q[2] = c.r;
                // The fourth byte is not a colour; a nonzero value shows that it does not leak
                // into the result.
                if (bytes == 4) q[3] = 0x99;
            }
            // No pixels are attached: the conversion needs the canvas just for its pixel mode.
            Canvas canvas;
            canvas.SetPixelMode(c.is565);
            uint8_t* result = p.ConvertTo16(&canvas, c.dither);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result, p.pixels);
            EXPECT_EQ(p.bitsPerPixel, 16);
            EXPECT_EQ(p.bytesPerPixel, 2);
            EXPECT_EQ(p.size, 32);
            EXPECT_EQ(At(p, c.x, c.y), c.expect);
        }
    }
}

TEST(PictureConvertTest, SixteenBitKeepsItsBufferAndEightBitTakesThePalette)
{
    // A picture already at 16 bits is returned as it is, so neither a canvas nor the dither flag
    // matters.
    Picture sixteen(3, 2, 16);
    uint8_t* before = sixteen.pixels;
    EXPECT_EQ(sixteen.ConvertTo16(nullptr, 1), before);
    EXPECT_EQ(sixteen.bitsPerPixel, 16);

    Picture eight(3, 1, 1);
    ASSERT_NE(eight.palette, nullptr);
    // The entries are set in the pixel table and not in the colour bytes, so the result shows that
    // the conversion looks indexes up in pixels and does not rebuild the table. Indexes 0 and 255
    // cover both ends of it.
    eight.palette->pixels[0] = 0x1111;
    eight.palette->pixels[9] = 0x2222;
    eight.palette->pixels[255] = 0x3333;
    eight.pixels[0] = 9;
    eight.pixels[1] = 255;
    eight.pixels[2] = 0;
    ASSERT_NE(eight.ConvertTo16(nullptr, 1), nullptr);
    EXPECT_EQ(At(eight, 0, 0), 0x2222);
    EXPECT_EQ(At(eight, 1, 0), 0x3333);
    EXPECT_EQ(At(eight, 2, 0), 0x1111);

    // An 8-bit picture without colours cannot be converted and stays as it is.
    Picture bare(2, 2, 1);
    delete bare.palette;
    // Without this the picture would keep a pointer to the deleted palette, and the conversion
    // could not tell that there are no colours.
    bare.palette = nullptr;
    uint8_t* kept = bare.pixels;
    EXPECT_EQ(bare.ConvertTo16(nullptr, 0), nullptr);
    EXPECT_EQ(bare.pixels, kept);
    EXPECT_EQ(bare.bitsPerPixel, 8);
}

TEST(PictureConvertTest, BlankPictures)
{
    // The code may be bytes per pixel (1, 2, 4) or bits (8, 16, 24), and size is width x height x
    // bytes: 5 x 3 at code 24 is 45. A zero or negative side, the code 5 or a width of 100000
    // leaves an empty picture with no buffer, zero bits and no palette.
    struct Case {
        int w, h, code;
        int bits, size;
        bool palette;
    } cases[] = {
        {800, 600, 2, 16, 960000, false}, {800, 600, 16, 16, 960000, false}, {10, 10, 1, 8, 100, true},
        {10, 10, 8, 8, 100, true},        {5, 3, 24, 24, 45, false},          {5, 3, 4, 32, 60, false},
        {0, 10, 2, 0, 0, false},          {10, -1, 2, 0, 0, false},           {10, 10, 5, 0, 0, false},
        {100000, 2, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " code " << c.code);
        Picture p(c.w, c.h, c.code);
        EXPECT_EQ(p.bitsPerPixel, c.bits);
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.pixels != nullptr, c.size > 0);
        ASSERT_EQ(p.palette != nullptr, c.palette);
        if (c.palette) {
            // A blank 8-bit picture starts with all 256 colours black.
            EXPECT_EQ(Bytes(p.GetPaletteData(), p.GetPaletteData() + 768), Bytes(768, 0));
        } else {
            EXPECT_EQ(p.GetPaletteData(), nullptr);
        }
    }
}

TEST(PictureGrabTest, WholeScreenAndAreasPartlyOffTheCanvas)
{
    Surface screen(800, 600);
    Picture shot(800, 600, 16);
    ASSERT_EQ(shot.GrabFromCanvas(&screen.canvas, 0, 0), 1);
    EXPECT_EQ(memcmp(shot.pixels, screen.buf.data(), 960000), 0);

    // Filled with ones first, so that zeros in the rows above the canvas can come from the grab
    // alone. With y = -100, rows 0 to 99 are cleared, and row 100 takes canvas row 0.
    memset(shot.pixels, 0xFF, size_t(shot.size));
    ASSERT_EQ(shot.GrabFromCanvas(&screen.canvas, 0, -100), 1);
    EXPECT_EQ(At(shot, 5, 99), 0);
    EXPECT_EQ(At(shot, 5, 100), screen.At(5, 0));
    EXPECT_EQ(At(shot, 799, 599), screen.At(799, 499));

    // Columns off either side are cleared as well as rows.
    Surface small(20, 10);
    // An 8 x 4 picture over a 20 x 10 canvas. Wholly to the right (25, 0) still answers 1 and
    // clears every pixel, while wholly below (0, 10) or wholly above (0, -4) answers 0 and leaves
    // the buffer alone.
    struct Case {
        int x, y;
        int answer;
    } cases[] = {{-3, 0, 1}, {15, 2, 1}, {-2, -1, 1}, {17, 8, 1}, {25, 0, 1}, {0, 10, 0}, {0, -4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        Picture p(8, 4, 2);
        memset(p.pixels, 0xFF, size_t(p.size));
        ASSERT_EQ(p.GrabFromCanvas(&small.canvas, c.x, c.y), c.answer);
        if (!c.answer) {
            EXPECT_EQ(At(p, 0, 0), 0xFFFF);  // untouched
            continue;
        }
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 8; x++) {
                // Picture pixel (x, y) stands for canvas pixel (c.x + x, c.y + y). At (17, 8) that
                // leaves three columns and two rows on the canvas, and the others must read 0.
                int cx = c.x + x, cy = c.y + y;
                bool on = cx >= 0 && cx < 20 && cy >= 0 && cy < 10;
                EXPECT_EQ(At(p, x, y), on ? small.At(cx, cy) : 0) << x << "," << y;
            }
        }
    }
    // The grab copies 16-bit pixels, so a 24-bit picture is refused.
    Picture wide(4, 4, 3);
    EXPECT_EQ(wide.GrabFromCanvas(&small.canvas, 0, 0), 0);
}

TEST(PictureDrawTest, RectanglesAreCutToThePictureAndTheClip)
{
    Picture p(30, 20, 2);
    for (int i = 0; i < 600; i++) Px16(p)[i] = uint16_t(0x100 + i);
    // A size of -9999 draws the whole picture, and -1 or 0 takes what remains from the source
    // corner: from (25, 15) in 30 x 20 that is 5 x 5. A negative source corner moves the target
    // and shrinks the size: source (-4, -2) with 10 x 10 at (10, 10) becomes 6 x 8 at (14, 12).
    // Cutting the left side moves the source start by the same amount.
    struct Case {
        const char* what;
        int clipL, clipT, clipR, clipB;
        int dx, dy, w, h, sx, sy;
        int left, top, cols, rows, srcX, srcY;  // what should be drawn where
    } cases[] = {
        {"whole picture at (10, 10), cut to the clip", 0, 0, 35, 25, 10, 10, -9999, -9999, 0, 0, 10, 10, 25, 15, 0, 0},
        {"left of the canvas", 0, 0, 64, 64, -5, 0, 20, 3, 0, 0, 0, 0, 15, 3, 5, 0},
        {"source above and left of the picture", 0, 0, 64, 64, 10, 10, 10, 10, -4, -2, 14, 12, 6, 8, 0, 0},
        {"rest of the picture from (25, 15)", 0, 0, 64, 64, 1, 2, -1, 0, 25, 15, 1, 2, 5, 5, 25, 15},
        {"inside a clip", 8, 9, 12, 11, 0, 0, 30, 20, 0, 0, 8, 9, 4, 2, 8, 9},
        {"beyond the picture", 0, 0, 64, 64, 0, 0, 10, 10, 30, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface s(64, 64);
        // Kept so that every pixel outside the expected rectangle can be compared too, which
        // catches drawing past the clip as well as missing pixels.
        std::vector<uint16_t> before = s.buf;
        s.canvas.SetClip(c.clipL, c.clipT, c.clipR, c.clipB);
        p.DrawRect(&s.canvas, c.dx, c.dy, c.w, c.h, c.sx, c.sy);
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                bool in = x >= c.left && x < c.left + c.cols && y >= c.top && y < c.top + c.rows;
                uint16_t want = in ? At(p, c.srcX + x - c.left, c.srcY + y - c.top) : before[size_t(y) * 64 + x];
                ASSERT_EQ(s.At(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(PictureDrawTest, EightBitDrawsThroughThePaletteOthersNotAtAll)
{
    Picture eight(2, 1, 1);
    eight.palette->pixels[3] = 0x7C00;
    eight.palette->pixels[4] = 0x001F;
    eight.pixels[0] = 3;
    eight.pixels[1] = 4;
    Surface s(4, 2);
    eight.DrawRect(&s.canvas, 1, 1, -9999, -9999, 0, 0);
    EXPECT_EQ(s.At(1, 1), 0x7C00);
    EXPECT_EQ(s.At(2, 1), 0x001F);

    // A 24-bit picture must be converted before it can be drawn. Its pixels are zero and the
    // surface's are not, so any drawing would show.
    Picture colour(2, 2, 3);
    memset(colour.pixels, 0, size_t(colour.size));
    std::vector<uint16_t> before = s.buf;
    colour.DrawRect(&s.canvas, 0, 0, -9999, -9999, 0, 0);
    EXPECT_EQ(s.buf, before);
}

TEST(PictureScaleTest, NearestNeighbour)
{
    Picture p(4, 2, 2);
    for (int i = 0; i < 8; i++) Px16(p)[i] = uint16_t(i);
    // Column x comes from source column x * 4 / 2 rounded down, so the second pixel is 2 and not
    // an average of its neighbours. The caller deletes the returned picture.
    Picture* half = p.Scaled(2, 1);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->bitsPerPixel, 16);
    EXPECT_EQ(At(*half, 0, 0), 0);
    EXPECT_EQ(At(*half, 1, 0), 2);
    delete half;
    Picture* big = p.Scaled(8, 3);
    ASSERT_NE(big, nullptr);
    // Row y comes from y * 2 / 3 rounded down, giving 0, 0, 1: the upper source row appears twice
    // and the lower one once.
    const uint16_t expect[3][8] = {{0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 2, 2, 3, 3}, {4, 4, 5, 5, 6, 6, 7, 7}};
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 8; x++) EXPECT_EQ(At(*big, x, y), expect[y][x]) << x << "," << y;
    }
    delete big;
    EXPECT_EQ(p.Scaled(0, 5), nullptr);
    Picture colour(2, 2, 3);
    EXPECT_EQ(colour.Scaled(1, 1), nullptr);
}

TEST(PictureAttachTest, SixteenBitPictureBecomesTheCanvasArea)
{
    Picture p(6, 4, 2);
    memset(p.pixels, 0, size_t(p.size));
    Canvas canvas;
    // The canvas gets the picture's own buffer, not a copy, so drawing changes the picture and the
    // picture must outlive that use.
    p.AttachCanvas(&canvas);
    EXPECT_EQ(canvas.pixels, Px16(p));
    EXPECT_EQ(canvas.pitch, 6);
    EXPECT_EQ(canvas.width, 6);
    EXPECT_EQ(canvas.height, 4);
    // Right and bottom are exclusive: the fill covers x 1 and 2 on row 1, and x 3 stays 0.
    Rect r{1, 1, 3, 2};
    canvas.FillRect(&r, 0x1234, 0);
    EXPECT_EQ(At(p, 1, 1), 0x1234);
    EXPECT_EQ(At(p, 3, 1), 0);
    Picture eight(6, 4, 1);
    // Attaching an 8-bit picture also drops the area the canvas had before, so later drawing
    // cannot land in the first picture.
    eight.AttachCanvas(&canvas);
    EXPECT_EQ(canvas.pixels, nullptr);
    EXPECT_EQ(canvas.width, 0);
}

// Gives each test a temporary folder of its own and removes it afterwards, so that files from one
// test cannot satisfy another.
class PictureTgaWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = platform::MakeTempDir("twktga");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { platform::RemoveTree(root.c_str()); }
    // Writes the picture and returns the bytes of the file, replacing the file of an earlier call.
    // The canvas tells the writer the pixel mode; with null, 16-bit pixels are taken as 5-5-5. The
    // checks are EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    Bytes Save(const Picture& p, Canvas* canvas, int rle)
    {
        std::string path = root + "/out.tga";
        EXPECT_EQ(p.SaveTGA(canvas, rle, path.c_str()), 1);
        Bytes bytes;
        EXPECT_TRUE(platform::ReadWholeFile(path.c_str(), &bytes));
        return bytes;
    }
    std::string root;
};

// An 8-bit picture of one row holding the given indexes; the caller deletes it.
Picture* Row8(const Bytes& indices)
{
    Picture* p = new Picture(int(indices.size()), 1, 1);
    memcpy(p->pixels, indices.data(), indices.size());
    return p;
}

TEST_F(PictureTgaWriterTest, RunLengthPacketsOfARow)
{
    const uint8_t A = 10, B = 20, C = 30, D = 40, P = 7;
    // A packet starts with its pixel count less one, plus 0x80 for a run. Three or more equal
    // pixels become a run, while a pair stays in a raw packet. A packet holds at most 128 pixels,
    // so 300 equal ones split into 128 + 128 + 44, and the last header is 0x80 | 43 = 0xAB.
    struct Case {
        const char* what;
        Bytes row, packets;
    } cases[] = {
        {"A A A B C", {A, A, A, B, C}, {0x82, A, 0x01, B, C}},
        {"A B C C C", {A, B, C, C, C}, {0x01, A, B, 0x82, C}},
        {"300 equal", Bytes(300, P), {0xFF, P, 0xFF, P, 0xAB, P}},
        {"one", {A}, {0x00, A}},
        {"two equal", {A, A}, {0x01, A, A}},
        {"A B C D", {A, B, C, D}, {0x03, A, B, C, D}},
        {"A A B B B B", {A, A, B, B, B, B}, {0x01, A, A, 0x83, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture* p = Row8(c.row);
        Bytes file = Save(*p, nullptr, 1);
        delete p;
        // The header takes 18 bytes and the palette 768; the exact size also shows that nothing
        // follows the packets.
        ASSERT_EQ(file.size(), 18 + 768 + c.packets.size());
        EXPECT_EQ(file[2], 9);
        EXPECT_EQ(Bytes(file.begin() + 18 + 768, file.end()), c.packets);
    }
    // 130 distinct pixels: a raw packet stops at 128.
    Bytes distinct(130);
    for (int i = 0; i < 130; i++) distinct[size_t(i)] = uint8_t(i);
    Picture* p = Row8(distinct);
    Bytes file = Save(*p, nullptr, 1);
    delete p;
    EXPECT_EQ(file[18 + 768], 0x7F);
    // The first packet takes one header byte and 128 pixels, so the second header lies 129 bytes
    // further on; 0x01 announces the two pixels left.
    EXPECT_EQ(file[18 + 768 + 129], 0x01);
}

TEST_F(PictureTgaWriterTest, ScreenshotOfA565ScreenIsType10With555Pixels)
{
    Picture shot(800, 600, 16);
    uint16_t* px = Px16(shot);
    for (int i = 0; i < 800 * 600; i++) px[i] = 0x07C0;  // pure green on 5-6-5
    // One odd pixel near the start makes the row open with a raw packet before its runs.
    px[1] = 0xF81F;
    Canvas canvas;
    canvas.SetPixelMode(1);
    Bytes file = Save(shot, &canvas, 1);
    // Type 10 is run-length true colour. The sizes are stored low byte first, 0x0320 = 800 and
    // 0x0258 = 600, and 0x20 in the last byte means that the top row comes first.
    const Bytes header = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x03, 0x58, 0x02, 16, 0x20};
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18), header);
    // Row 0: one pixel, one 5-5-5 magenta, then runs of green.
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 26), Bytes({0x01, 0xE0, 0x03, 0x1F, 0x7C, 0xFF, 0xE0, 0x03}));
    EXPECT_EQ(At(shot, 1, 0), 0xF81F);  // the picture itself is left as it was

    // Decoded without a canvas, the pixels stay 5-5-5: green reads 0x03E0 and not 0x07C0.
    Picture back;
    ASSERT_EQ(back.DecodeTGA(file.data(), file.size(), nullptr), 1);
    EXPECT_EQ(At(back, 0, 599), 0x03E0);
    EXPECT_EQ(At(back, 1, 0), 0x7C1F);
}

TEST_F(PictureTgaWriterTest, PictureDrawnInCodeComesBackOnA565Screen)
{
    Canvas screen;
    screen.SetPixelMode(1);
    Picture background(800, 600, 16);
    // The canvas takes over the 5-6-5 mode of the screen, so the fills below already write pixels
    // in the screen's format.
    Canvas canvas(&screen);
    background.AttachCanvas(&canvas);
    Rect all{0, 0, 800, 600}, panel{100, 50, 700, 550};
    canvas.FillRect(&all, 0x00FF0000, 1);  // blue
    // The fill gives 0x07C0, with green's lowest bit clear. That is why the trip through the 5-5-5
    // file loses nothing: 0x07C0 is stored as 0x03E0 and comes back as 0x07C0.
    canvas.FillRect(&panel, 0x0000FF00, 1);  // the colour key, pure green
    std::string path = root + "/back.tga";
    ASSERT_EQ(background.SaveTGA(&screen, 1, path.c_str()), 1);
    // Starts at a value other than 0, so the check below passes only if the constructor reports
    // success itself.
    int error = -1;
    Picture back(path.c_str(), &screen, nullptr, &error);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(back.size, background.size);
    EXPECT_EQ(memcmp(back.pixels, background.pixels, size_t(back.size)), 0);
    EXPECT_EQ(At(back, 0, 0), 0x001F);
    EXPECT_EQ(At(back, 100, 50), 0x07C0);
}

TEST_F(PictureTgaWriterTest, WriteFailuresAreReported)
{
    Picture p(16, 16, 16);
    memset(p.pixels, 0, size_t(p.size));
    EXPECT_EQ(p.SaveTGA(nullptr, 0, (root + "/missing/folder/x.tga").c_str()), 0);
    // On Linux this device opens normally but refuses every write for lack of space. The check
    // skips systems that do not have it.
    if (platform::FileExists("/dev/full")) {
        EXPECT_EQ(p.SaveTGA(nullptr, 1, "/dev/full"), 0);
    }
    // A picture without pixels fails before the file is created, so no empty file is left behind.
    Picture empty;
    EXPECT_EQ(empty.SaveTGA(nullptr, 0, (root + "/empty.tga").c_str()), 0);
    EXPECT_FALSE(platform::FileExists((root + "/empty.tga").c_str()));
}

TEST_F(PictureTgaWriterTest, RandomRoundTripsThroughTheReader)
{
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    platform::SeedRandom(1234);
    // These widths lie on and around the packet limit of 128 and its double, where a run or raw
    // stretch has to be split.
    std::vector<int> widths = {1, 2, 3, 4, 127, 128, 129, 130, 255, 256, 257, 300};
    for (int i = 0; i < 24; i++) widths.push_back(1 + platform::Random() % 300);
    for (int bits : {8, 16, 24, 32}) {
        for (int rle : {0, 1}) {
            for (int w : widths) {
                SCOPED_TRACE(testing::Message() << bits << " bits, rle " << rle << ", width " << w);
                int h = 1 + platform::Random() % 4;
                Picture p(w, h, bits);
                int bpp = bits / 8;
                // Stretches of equal pixels between random ones, so that both kinds of packet occur.
                for (int i = 0; i < w * h;) {
                    int run = 1 + platform::Random() % 6;
                    int value = platform::Random();
                    bool same = platform::Random() % 2;
                    for (int k = 0; k < run && i < w * h; k++, i++) {
                        // Shifting by the channel number gives the bytes of one pixel different
                        // values while the pixels of a stretch stay equal, so swapped channels
                        // would be noticed.
                        for (int b = 0; b < bpp; b++) p.pixels[size_t(i) * bpp + b] = uint8_t(same ? value >> b : platform::Random());
                    }
                }
                if (bits == 16) {
                    // Bit 15 holds no colour in 5-5-5, so it is cleared before the exact
                    // comparison below.
                    for (int i = 0; i < w * h; i++) Px16(p)[i] &= 0x7FFF;
                }
                if (bits == 8) {
                    // The file stores the colour bytes, so these are filled and the pixel table is
                    // left alone.
                    for (int i = 0; i < 768; i++) p.palette->colours[i] = uint8_t(platform::Random());
                }
                Bytes file = Save(p, nullptr, rle);
                if (!rle) {
                    EXPECT_EQ(file.size(), 18 + (bits == 8 ? 768 : 0) + size_t(p.size));
                }
                Picture back;
                ASSERT_EQ(back.DecodeTGA(file.data(), file.size(), nullptr), 1);
                EXPECT_EQ(back.width, w);
                EXPECT_EQ(back.height, h);
                EXPECT_EQ(back.bitsPerPixel, bits);
                ASSERT_EQ(back.size, p.size);
                // Compares every byte, including the fourth one of 32-bit pixels.
                EXPECT_EQ(memcmp(back.pixels, p.pixels, size_t(p.size)), 0);
                if (bits == 8) {
                    ASSERT_NE(back.GetPaletteData(), nullptr);
                    EXPECT_EQ(memcmp(back.GetPaletteData(), p.GetPaletteData(), 768), 0);
                }
            }
        }
    }
}

}  // namespace
