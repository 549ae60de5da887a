// Image: the alpha table and blending, the descriptor's bytes, hit tests, the grab and the fills.
#include "gfx/alpha_table.h"
#include "gfx/image.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "tools/image_data_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(AlphaTableTest, KnownEntries)
{
    for (int d = -31; d <= 31; d++) {
        EXPECT_EQ(AlphaTable[15][d + 31], d);
        EXPECT_EQ(AlphaTable[0][d + 31], 0);
        EXPECT_EQ(AlphaTable[1][d + 31], d / 15);
    }
    EXPECT_EQ(AlphaTable[7][0], -14);
    EXPECT_EQ(AlphaTable[7][62], 14);
    EXPECT_EQ(AlphaTable[14][31 - 16], -14);  // 14 x -16 / 15 = -14.93
    for (int a = 0; a < 16; a++) EXPECT_EQ(AlphaTable[a][63], 0);
}

// One 16-bit alpha pixel (5-5-5 colour s, code) over one destination pixel.
uint16_t BlendOne(int is565, uint16_t s, uint16_t dst, uint8_t code)
{
    Image image;
    image.SetDescriptor(1, 1, 0, 16, IMAGE_ALPHA, 0, 0);
    ByteWriter w;
    w.U32(uint32_t(s) << 16 | uint32_t(code) << 8);
    uint16_t px = dst;
    Canvas canvas;
    canvas.Attach(&px, 1, 1, 2);
    canvas.SetPixelMode(is565);
    image.Blit(&canvas, w.Bytes().data(), w.Size(), nullptr, 0, 0);
    return px;
}

TEST(ImageAlphaTest, CodesInBothFormats)
{
    struct Case {
        int is565;
        uint16_t s, dst;
        uint8_t code;
        uint16_t want;
    } cases[] = {
        {0, 0x7FFF, 0x0000, 60, 0x7FFF},  // 60: the colour unblended
        {1, 0x03E0, 0x1234, 60, 0x07C0},  // converted to 5-6-5 on the way
        {0, 0x7FFF, 0x0000, 4, 0x0842},   // 4: each channel moves by trunc(31 / 15) = 2
        {1, 0x7FFF, 0x0000, 4, 0x1082},
        {0, 0x0000, 0x7FFF, 4, 0x77BD},   // -31 / 15 truncates to -2
        {1, 0x0000, 0xFFFF, 4, 0xEF5D},   // 5-6-5 green read from bits 6..10: the low bit is dropped
        {0, 0x001F, 0x7C00, 32, 0x3C10},  // level 8: red 31 - 16, blue 0 + 16
        {1, 0x001F, 0xF800, 56, 0x181C},  // level 14: red 31 - 28, blue 0 + 28
        {0, 0x7FFF, 0x0000, 2, 0x0000},   // level 0 leaves the destination
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendOne(c.is565, c.s, c.dst, c.code), c.want)
            << c.is565 << " " << std::hex << c.s << " over " << c.dst << " code " << std::dec << int(c.code);
    // Every blended 5-6-5 pixel keeps green's lowest bit clear.
    for (int i = 0; i < 4000; i++) {
        uint16_t s = uint16_t(i * 2654435761u >> 17), d = uint16_t(i * 40503u + 7);
        ASSERT_EQ(BlendOne(1, s, d, uint8_t(4 * (1 + i % 14))) & 0x20, 0) << i;
    }
}

// The blitter's alpha pixels and the font's glyph levels blend through the one BlendPixel.
TEST(ImageAlphaTest, BlendPixelIsTheBlittersBlend)
{
    for (int is565 = 0; is565 < 2; is565++)
        for (int i = 0; i < 3000; i++) {
            uint16_t s = uint16_t(i * 2654435761u >> 17) & 0x7FFF, d = uint16_t(i * 40503u + 7);
            if (is565) d &= 0xFFDF;
            int level = 1 + i % 14;  // code 0 would mark a run
            uint16_t blended = BlendPixel(d, (s >> 10) & 31, (s >> 5) & 31, s & 31, level, is565);
            ASSERT_EQ(blended, BlendOne(is565, s, d, uint8_t(4 * level))) << is565 << " " << i;
        }
    EXPECT_EQ(BlendPixel(0x1234, 31, 0, 31, 0, 0), 0x1234);  // level 0 keeps the destination
    EXPECT_EQ(BlendPixel(0x0000, 31, 31, 31, 15, 0), 0x7FFF);  // level 15 is the colour
    EXPECT_EQ(BlendPixel(0x0000, 31, 31, 31, 15, 1), 0xFFDF);  // 5-6-5: green's lowest bit stays clear
}

TEST(ImageAlphaTest, RunsSkipAndAreLeftTransparent)
{
    // 8-bit alpha row: pixel (index 1), run of 2, pixel (index 2 at level 15 through code 60).
    Image image;
    image.SetDescriptor(4, 1, 0, 8, IMAGE_ALPHA, 0, 0);
    const uint8_t data[] = {60, 1, 0, 2, 60, 2};
    uint16_t table[256] = {};
    table[1] = 0x7C00;
    table[2] = 0x001F;
    for (int is565 = 0; is565 < 2; is565++) {
        uint16_t px[6] = {9, 9, 9, 9, 9, 9};
        Canvas canvas;
        canvas.Attach(px, 6, 1, 12);
        canvas.SetPixelMode(is565);
        image.Blit(&canvas, data, sizeof data, table, 1, 0);
        const uint16_t want[6] = {9, uint16_t(is565 ? 0xF800 : 0x7C00), 9, 9, 0x001F, 9};
        EXPECT_EQ(memcmp(px, want, sizeof px), 0) << is565;
    }
}

TEST(ImageDescriptorTest, GoldenBytesAndShortInput)
{
    ImageDescriptor d;
    d.flags = IMAGE_KEY_RUNS | IMAGE_COLOR_KEY | IMAGE_OFFSET;
    d.bitsPerPixel = 16;
    d.pitch = 128;
    d.height = 32;
    d.offsetX = -3;
    d.offsetY = 5;
    d.fullWidth = 70;
    d.fullHeight = 40;
    d.reserved18 = 0x1122;
    d.dataSize = 0x01020304;
    d.colourKey = 0x03E0;
    ByteWriter w;
    d.Write(w);
    const std::vector<uint8_t> golden = {7,  16, 128, 0, 32, 0, 0xFD, 0xFF, 5,    0, 0, 0,    0, 0,
                                         70, 0,  40,  0, 0x22, 0x11, 4, 3, 2, 1, 0xE0, 0x03, 0, 0};
    EXPECT_EQ(w.Bytes(), golden);
    ImageDescriptor back;
    ByteReader r(golden.data(), golden.size());
    ASSERT_EQ(back.Read(r), 1);
    EXPECT_EQ(back.offsetX, -3);
    EXPECT_EQ(back.reserved18, 0x1122);
    EXPECT_EQ(back.dataSize, 0x01020304u);
    EXPECT_EQ(back.colourKey, 0x03E0u);
    EXPECT_EQ(back.Layout(), ImageLayout::KeyRuns);
    ByteReader shortInput(golden.data(), 27);
    EXPECT_EQ(back.Read(shortInput), 0);
    EXPECT_FALSE(shortInput.Ok());

    struct {
        uint8_t flags;
        ImageLayout layout;
    } order[] = {{0, ImageLayout::Plain},
                 {IMAGE_COLOR_KEY, ImageLayout::ColorKey},
                 {IMAGE_KEY_RUNS, ImageLayout::KeyRuns},
                 {IMAGE_KEY_RUNS | IMAGE_COLOR_KEY, ImageLayout::KeyRuns},
                 {IMAGE_ALPHA | IMAGE_KEY_RUNS | IMAGE_COLOR_KEY, ImageLayout::Alpha}};
    for (auto& o : order) {
        d.flags = o.flags;
        EXPECT_EQ(d.Layout(), o.layout) << int(o.flags);
    }
}

TEST(ImageTest, SetDescriptor)
{
    Image image;
    image.SetDescriptor(5, 3, 0x07C0, 16, IMAGE_COLOR_KEY, 2, -1);
    const ImageDescriptor& d = image.descriptor;
    EXPECT_EQ(d.pitch, 10);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.fullWidth, 10);  // the row size in bytes for a blank image
    EXPECT_EQ(d.fullHeight, 3);
    EXPECT_EQ(d.dataSize, 0u);
    EXPECT_EQ(d.colourKey, 0x07C0u);
    EXPECT_EQ(d.offsetX, 2);
    EXPECT_EQ(d.offsetY, -1);
    EXPECT_EQ(d.WidthInPixels(), 5);
    image.SetDescriptor(5, 3, 1, 8, 0, 0, 0);
    EXPECT_EQ(image.descriptor.pitch, 5);
    EXPECT_EQ(image.descriptor.WidthInPixels(), 5);
}

TEST(ImageTest, HitTests)
{
    // 16-bit, 10 x 2, key runs: row 0 = pixel, run 3, pixel, run 5; row 1 = 10 pixels of the key-free value 1.
    SourceImage src(10, 2);
    for (int x = 0; x < 10; x++) {
        src.At(x, 0) = {x >= 1 && x != 4, uint16_t(0x100 + x), 60};
        src.At(x, 0).transparent = (x >= 1 && x <= 3) || x >= 5;
        src.At(x, 1) = {false, 1, 60};
    }
    std::vector<uint8_t> runs = EncodeKeyRunData(src, true, 0x03E0);
    std::vector<uint8_t> plain = EncodePlainData(src, true, 0x03E0);
    Image keyRuns, keyed, unkeyed, offset;
    keyRuns.SetDescriptor(10, 2, 0x03E0, 16, IMAGE_KEY_RUNS | IMAGE_COLOR_KEY, 0, 0);
    keyed.SetDescriptor(10, 2, 0x03E0, 16, IMAGE_COLOR_KEY, 0, 0);
    unkeyed.SetDescriptor(10, 2, 0x03E0, 16, IMAGE_KEY_RUNS, 0, 0);
    offset.SetDescriptor(10, 2, 0x03E0, 16, IMAGE_KEY_RUNS | IMAGE_COLOR_KEY | IMAGE_OFFSET, 5, 3);
    struct Case {
        const Image* image;
        const std::vector<uint8_t>* data;
        int x, y, want;
    } cases[] = {
        {&keyRuns, &runs, 0, 0, 1},  {&keyRuns, &runs, 1, 0, 0},  {&keyRuns, &runs, 3, 0, 0},
        {&keyRuns, &runs, 4, 0, 1},  // the first pixel after a run answers by its own value
        {&keyRuns, &runs, 9, 0, 0},  {&keyRuns, &runs, 9, 1, 1},  {&keyRuns, &runs, -1, 0, 0},
        {&keyed, &plain, 4, 0, 1},   {&keyed, &plain, 5, 0, 0},   {&keyed, &plain, 0, 1, 1},
        {&unkeyed, &runs, 2, 0, 1},  // without flag 2 every point of the box is hit
        {&unkeyed, &runs, 10, 0, 0}, {&unkeyed, &runs, 0, 2, 0},
        {&offset, &runs, 5, 3, 1},   {&offset, &runs, 6, 3, 0},   {&offset, &runs, 0, 0, 0},
        {&offset, &runs, 14, 4, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.image->IsOpaqueAt(c.data->data(), c.data->size(), c.x, c.y), c.want) << c.x << "," << c.y;
    for (int x = 10; x < 20; x++) EXPECT_EQ(keyed.IsOpaqueAt(plain.data(), plain.size(), x, 0), 0) << x;
    // A walk that ends before the point answers 0.
    EXPECT_EQ(keyRuns.IsOpaqueAt(runs.data(), runs.size() - 2, 9, 1), 0);
    EXPECT_EQ(keyed.IsOpaqueAt(plain.data(), plain.size() - 1, 9, 1), 0);
    Image odd;
    odd.SetDescriptor(4, 4, 0, 16, IMAGE_COLOR_KEY, 0, 0);
    odd.descriptor.bitsPerPixel = 24;
    EXPECT_EQ(odd.IsOpaqueAt(plain.data(), plain.size(), 0, 0), 0);
}

TEST(ImageTest, GrabFromCanvas)
{
    std::vector<uint16_t> screen(8 * 6);
    for (size_t i = 0; i < screen.size(); i++) screen[i] = uint16_t(0x100 + i);
    Canvas canvas;
    canvas.Attach(screen.data(), 7, 6, 16);  // pitch 8, one spare column
    canvas.SetClip(2, 2, 3, 3);              // the grab ignores the clip
    Image image;
    image.SetDescriptor(3, 2, 0xAB, 16, IMAGE_COLOR_KEY, 0, 0);
    const uint16_t old = 0x7777, fill = 0xABAB;
    auto pixel = [&](int x, int y) { return uint16_t(0x100 + y * 8 + x); };
    struct Case {
        int x, y;
        uint16_t want[6];
    } cases[] = {
        {1, 1, {pixel(1, 1), pixel(2, 1), pixel(3, 1), pixel(1, 2), pixel(2, 2), pixel(3, 2)}},
        {-1, 0, {old, pixel(0, 0), pixel(1, 0), old, pixel(0, 1), pixel(1, 1)}},  // left of the canvas: kept
        {5, 4, {pixel(5, 4), pixel(6, 4), old, pixel(5, 5), pixel(6, 5), old}},
        {2, -1, {fill, fill, fill, pixel(2, 0), pixel(3, 0), pixel(4, 0)}},  // cut at the top: filled first
        {6, 5, {pixel(6, 5), fill, fill, fill, fill, fill}},
        {0, 6, {fill, fill, fill, fill, fill, fill}},  // wholly below: only the fill
        {7, 0, {old, old, old, old, old, old}},        // wholly right: nothing
    };
    for (const Case& c : cases) {
        uint16_t buf[6];
        for (uint16_t& b : buf) b = old;
        image.GrabFromCanvas(&canvas, buf, c.x, c.y);
        for (int i = 0; i < 6; i++) EXPECT_EQ(buf[i], c.want[i]) << c.x << "," << c.y << " #" << i;
    }
    uint16_t buf[6] = {old, old, old, old, old, old};
    Image runs, eight;
    runs.SetDescriptor(3, 2, 0, 16, IMAGE_KEY_RUNS, 0, 0);
    eight.SetDescriptor(6, 2, 0, 8, 0, 0, 0);
    runs.GrabFromCanvas(&canvas, buf, 0, 0);
    eight.GrabFromCanvas(&canvas, buf, 0, 0);
    EXPECT_EQ(buf[0], old);
}

TEST(ImageTest, ImageAsWideAsItsCanvasIsDrawnAsOneBlock)
{
    // Rows without a gap on either side: plain ones go as one block, keyed ones as one long row.
    constexpr int W = 37, H = 6, CANVAS_H = 5;
    constexpr uint16_t KEY = 0x7C1F;
    std::vector<uint8_t> data(size_t(W) * H * 2);
    for (size_t i = 0; i < data.size() / 2; i++) {
        const uint16_t v = i % 5 == 2 ? KEY : uint16_t(i * 0x0123 & 0x7FFF);
        data[i * 2] = uint8_t(v);
        data[i * 2 + 1] = uint8_t(v >> 8);
    }
    for (int keyed = 0; keyed < 2; keyed++)
        for (int y : {-2, 0, 1, 3}) {
            Image image;
            image.SetDescriptor(W, H, KEY, 16, keyed ? IMAGE_COLOR_KEY : 0, 0, 0);
            std::vector<uint16_t> px(size_t(W) * CANVAS_H, 0x1111);
            Canvas canvas;
            canvas.Attach(px.data(), W, CANVAS_H, W * 2);
            image.Blit(&canvas, data.data(), data.size(), nullptr, 0, y);
            for (int cy = 0; cy < CANVAS_H; cy++)
                for (int x = 0; x < W; x++) {
                    const int iy = cy - y;
                    uint16_t want = 0x1111;
                    if (iy >= 0 && iy < H) {
                        const size_t at = (size_t(iy) * W + size_t(x)) * 2;
                        const uint16_t v = uint16_t(data[at] | data[at + 1] << 8);
                        if (!keyed || v != KEY) want = v;
                    }
                    ASSERT_EQ(px[size_t(cy) * W + size_t(x)], want) << "keyed " << keyed << " at y " << y << ": "
                                                                   << x << "," << cy;
                }
        }
}

TEST(ImageTest, RowSizeOverrideAndNothingToDraw)
{
    // Descriptor says 4 x 2 (8-bit); the data are drawn as 2 x 4, as a turned copy is.
    Image image;
    image.SetDescriptor(4, 2, 0, 8, 0, 0, 0);
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint16_t table[256];
    for (int i = 0; i < 256; i++) table[i] = uint16_t(i * 3);
    uint16_t px[16] = {};
    Canvas canvas;
    canvas.Attach(px, 4, 4, 8);
    image.Blit(&canvas, data, sizeof data, table, 0, 0, 2, 4);
    const uint16_t want[16] = {3, 6, 0, 0, 9, 12, 0, 0, 15, 18, 0, 0, 21, 24, 0, 0};
    EXPECT_EQ(memcmp(px, want, sizeof px), 0);

    uint16_t before[16];
    memcpy(before, px, sizeof px);
    image.Blit(&canvas, nullptr, 8, table, 0, 0);      // no data
    image.Blit(&canvas, data, sizeof data, nullptr, 0, 0);  // 8-bit without a colour table
    Canvas empty;
    image.Blit(&empty, data, sizeof data, table, 0, 0);  // a canvas without pixels
    canvas.SetClip(2, 2, 2, 4);                          // an empty clip
    image.Blit(&canvas, data, sizeof data, table, 0, 0);
    EXPECT_EQ(memcmp(px, before, sizeof px), 0);
}

TEST(FillPixelsTest, CountsAndAlignment)
{
    for (uint32_t n = 0; n < 9; n++)
        for (int at = 0; at < 2; at++) {
            uint16_t px[12];
            for (uint16_t& p : px) p = 1;
            FillPixels16(px + at, 0xBEEF, n);
            for (int i = 0; i < 12; i++) ASSERT_EQ(px[i], i >= at && i < at + int(n) ? 0xBEEF : 1) << n << " " << at;
        }
}

}  // namespace
