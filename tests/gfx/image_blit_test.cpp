// Image blitter against a per-pixel reference decoder: every layout, bit depth, pixel format and row
// form, a narrow and a wide image, at positions straddling each clip edge; also truncated data and the
// hit test.
#include "gfx/image.h"

#include "gfx/row_forms.h"
#include "platform/process.h"
#include "tools/image_data_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The row forms: the portable one (hasMMX 0), and as the best form of hasMMX 1 the 64-bit, SSE2, AVX2
// and AVX-512 ones, each chosen through the processor probe that offers it.
enum class Form { Portable, Wide, Sse2, Avx2, Avx512 };

// The parameter of both suites below. Since layout, depth, pixel format, row form and width vary
// independently, a failing case's name tells which combination broke.
struct BlitCase {
    ImageLayout layout;
    int bpp;
    int is565;
    Form form;
    int width;  // of the image: 13, or 45 to reach the vector loops
};

// Makes names such as Alpha15_565_SSE2_W45. The layout and the form index the arrays by enum
// value, so a new or moved enumerator needs the same change here. Names must stay unique within a
// suite and hold only letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<BlitCase>& info)
{
    const char* names[] = {"Plain", "ColorKey", "KeyRuns", "Alpha"};
    const char* forms[] = {"Portable", "Wide", "SSE2", "AVX2", "AVX512"};
    const BlitCase& c = info.param;
    return std::string(names[int(c.layout)]) + std::to_string(c.bpp) + (c.is565 ? "_565_" : "_555_") +
           forms[int(c.form)] + "_W" + std::to_string(c.width);
}

// The full cross product: 4 layouts x 3 depths x 2 pixel formats x 5 forms x 2 widths, 240 cases.
std::vector<BlitCase> AllCases()
{
    std::vector<BlitCase> cases;
    for (ImageLayout l : {ImageLayout::Plain, ImageLayout::ColorKey, ImageLayout::KeyRuns, ImageLayout::Alpha})
        for (int bpp : {8, 15, 16})
            for (int is565 = 0; is565 < 2; is565++)
                for (Form f : {Form::Portable, Form::Wide, Form::Sse2, Form::Avx2, Form::Avx512})
                    for (int width : {13, 45}) cases.push_back({l, bpp, is565, f, width});
    return cases;
}

constexpr int IMG_H = 9;
// The pitch counts pixels and is one more than the width, so code that steps rows by the width
// instead of the pitch lands on wrong pixels and fails the comparison.
constexpr int CANVAS_W = 100, CANVAS_H = 30, CANVAS_PITCH = 101;
// Right and bottom are exclusive: columns 6 to 72 and rows 5 to 23 may be drawn. The 67 columns
// leave room for the wide image to lie fully inside.
constexpr Rect CLIP{6, 5, 73, 24};
constexpr uint8_t KEY_INDEX = 3;

// One decoded image pixel.
struct RefPixel {
    // Only Opaque pixels are drawn. Missing and Transparent both leave the background, but Missing
    // marks pixels the data did not reach.
    enum State { Missing, Transparent, Opaque } state = Missing;
    uint16_t value = 0;
    // 60 is full opacity: divided by 4 it gives level 15 of 15. Layouts without alpha keep this
    // value.
    uint8_t code = 60;
};

// Decodes the data pixel by pixel, row by row, without any clipping; pixels after the end of the
// data stay Missing.
std::vector<RefPixel> Decode(const ImageDescriptor& d, const std::vector<uint8_t>& data)
{
    const bool wide = d.bitsPerPixel > 8;
    const int w = d.WidthInPixels(), h = d.height;
    std::vector<RefPixel> out(size_t(w) * h);
    // The key is narrowed to the size of one data unit, so that it compares equal to what get
    // reads.
    const uint16_t key = wide ? uint16_t(d.colourKey) : uint8_t(d.colourKey);
    size_t at = 0;
    // Reads a little-endian number of the given size. If too few bytes remain it returns false and
    // moves nothing, so a unit cut in the middle counts as absent.
    auto get = [&](int bytes, uint32_t* v) {
        if (at + bytes > data.size()) return false;
        *v = 0;
        for (int i = 0; i < bytes; i++) *v |= uint32_t(data[at + i]) << (8 * i);
        at += bytes;
        return true;
    };
    const ImageLayout layout = d.Layout();
    if (layout == ImageLayout::Plain || layout == ImageLayout::ColorKey) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // Each pixel is located from the pitch and not from the previous read, so a failed
                // read affects that pixel alone. The run layouts below cannot do this.
                at = size_t(y) * d.pitch + size_t(x) * (wide ? 2 : 1);
                uint32_t v;
                if (!get(wide ? 2 : 1, &v)) continue;
                bool clear = layout == ImageLayout::ColorKey && v == key;
                out[size_t(y) * w + x] = {clear ? RefPixel::Transparent : RefPixel::Opaque, uint16_t(v), 60};
            }
        return out;
    }
    // These rows have no index: where a row starts depends on all the units before it. The first
    // failed read therefore ends the decoding, and the rest stays Missing.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w;) {
            uint32_t v, n = 0;
            RefPixel px{RefPixel::Opaque, 0, 60};
            bool run = false;
            if (layout == ImageLayout::KeyRuns) {
                if (!get(wide ? 2 : 1, &v)) return out;
                // A key unit is followed by a count of the same size, so key, 6 stands for six
                // transparent pixels. Any other unit is one opaque pixel.
                if (v == key) {
                    if (!get(wide ? 2 : 1, &n)) return out;
                    run = true;
                } else {
                    px.value = uint16_t(v);
                }
            } else if (wide) {
                if (!get(4, &v)) return out;
                // The low word decides between run and pixel, and the high word is the count or
                // the colour. Bytes 00 3C 34 12 give colour 0x1234 with code 60; bytes 00 00 06 00
                // are a run of six.
                run = (v & 0xFFFF) == 0;
                n = v >> 16;
                px.value = uint16_t(v >> 16);
                px.code = uint8_t(v >> 8);
            } else {
                if (!get(2, &v)) return out;
                // The same scheme in two bytes: 3C 05 is table index 5 with code 60, and 00 06 is
                // a run of six.
                run = (v & 0xFF) == 0;
                n = v >> 8;
                px.value = uint16_t(v >> 8);
                px.code = uint8_t(v);
            }
            if (run) {
                // Marking stops at the row's end, while x still moves by the full count. A run
                // that reaches past the row thus ends it and does not spill into the next one.
                for (uint32_t i = 0; i < n && x + int(i) < w; i++) out[size_t(y) * w + x + i].state = RefPixel::Transparent;
                x += int(n);
            } else {
                out[size_t(y) * w + x] = px;
                x++;
            }
        }
    return out;
}

// Blends in 5-bit channels. The source s is 5-5-5 in both modes; only the canvas pixel p follows
// is565.
uint16_t RefBlend(uint16_t s, uint16_t p, int code, int is565)
{
    int level = code / 4;
    int src[3] = {(s >> 10) & 31, (s >> 5) & 31, s & 31};
    int dst[3];
    if (is565) {
        // Green is taken without its lowest bit, to have 5 bits like the source, and the result
        // leaves that bit 0.
        dst[0] = p >> 11, dst[1] = (p >> 6) & 31, dst[2] = p & 31;
    } else {
        dst[0] = (p >> 10) & 31, dst[1] = (p >> 5) & 31, dst[2] = p & 31;
    }
    int out[3];
    // The division truncates toward zero, so the rounding differs by direction. At level 7, from
    // 10 to 31 adds 147 / 15 = 9; at level 1, from 31 to 0 adds -31 / 15 = -2.
    for (int i = 0; i < 3; i++) out[i] = dst[i] + level * (src[i] - dst[i]) / 15;
    return uint16_t(is565 ? out[0] << 11 | out[1] << 6 | out[2] : out[0] << 10 | out[1] << 5 | out[2]);
}

// What the blit must leave: each decoded opaque pixel inside the clip, nothing else.
void RefDraw(std::vector<uint16_t>& canvas, const ImageDescriptor& d, const std::vector<RefPixel>& px,
             const uint16_t* table, int x, int y, int is565)
{
    // The offset moves the image before clipping, so it also changes which columns and rows are
    // cut.
    if (d.flags & IMAGE_OFFSET) x += d.offsetX, y += d.offsetY;
    const int w = d.WidthInPixels();
    for (int iy = 0; iy < d.height; iy++)
        for (int ix = 0; ix < w; ix++) {
            const RefPixel& p = px[size_t(iy) * w + ix];
            int cx = x + ix, cy = y + iy;
            if (p.state != RefPixel::Opaque) continue;
            if (cx < CLIP.left || cx >= CLIP.right || cy < CLIP.top || cy >= CLIP.bottom) continue;
            uint16_t& out = canvas[size_t(cy) * CANVAS_PITCH + cx];
            if (d.Layout() == ImageLayout::Alpha) {
                uint16_t s = d.bitsPerPixel > 8 ? p.value : table[p.value & 0xFF];
                // Code 60 replaces the canvas pixel. For 5-6-5, red and green move up one bit to
                // make room for the sixth green bit: 0x7FFF becomes 0xFFDF.
                out = p.code == 60 ? uint16_t(is565 ? ((s & 0xFFE0) << 1 | (s & 0x1F)) : s) : RefBlend(s, out, p.code, is565);
            } else {
                // Without alpha the value is already in the canvas format and is copied unchanged,
                // all 16 bits of it.
                out = d.bitsPerPixel > 8 ? p.value : table[p.value & 0xFF];
            }
        }
}

struct Fixture {
    Image image;
    std::vector<uint8_t> data;
    std::vector<uint16_t> table;
};

// A 13 or 45 x 9 image with transparent runs of six pixels starting at columns 0 to 4 (so runs cross
// the clip's left edge at the straddling positions), single transparent pixels, in the wide image
// runs of 4 to 12 pixels, opaque stretches of up to 27 and opaque alpha stretches of up to 24, and every
// alpha code.
Fixture MakeFixture(const BlitCase& c)
{
    const bool wide = c.bpp > 8;
    const uint16_t key = wide ? uint16_t(c.is565 ? 0x07C0 : 0x03E0) : KEY_INDEX;
    const bool alpha = c.layout == ImageLayout::Alpha;
    const int w = c.width;
    SourceImage src(w, IMG_H);
    for (int y = 0; y < IMG_H; y++)
        for (int x = 0; x < w; x++) {
            SourcePixel& p = src.At(x, y);
            int start = y % 5;
            // Rows with y % 3 == 2 have no six-pixel run, which leaves longer opaque stretches at
            // the left. The third term clears 4 + y pixels from column 13 + 3y: columns 13 to 16
            // in row 0, 28 to 36 in row 5.
            p.transparent = (y % 3 != 2 && x >= start && x < start + 6) || (x == 12 && y % 2 == 0) ||
                            (x >= 13 + 3 * y && x < 17 + 4 * y) || x == 44 - y;
            if (wide) {
                p.value = uint16_t(x * 2731 + y * 977 + 1);
                // Alpha sources are 5-5-5, so the top bit must be clear. Otherwise the plain copy
                // of a code 60 pixel would keep a bit that blending drops.
                if (alpha) p.value &= 0x7FFF;
                // An opaque pixel must not hold the key, or the keyed layouts would read it as
                // transparent. Flipping the lowest bit is enough to differ.
                if (p.value == key) p.value ^= 1;
            } else {
                p.value = uint16_t((x * 7 + y * 13 + 1) & 0xFF);
                if (p.value == KEY_INDEX) p.value++;
            }
            // Gives the codes 4, 8, up to 60. Zero must not occur, because a zero code marks a
            // transparent run in the alpha data.
            p.alphaCode = uint8_t(4 * (1 + (x + y * 3) % 15));
            // Opaque stretches for the row forms, of 4 to 24 pixels.
            if (x >= 20 && x < 24 + 2 * y) p.alphaCode = 60;
        }
    Fixture f;
    uint8_t flags = 0;
    switch (c.layout) {
    case ImageLayout::Plain:
        f.data = EncodePlainData(src, wide, key);
        break;
    case ImageLayout::ColorKey:
        // The arguments to the encoder are the same as for Plain. Only the flag makes key pixels
        // transparent here, whereas Plain draws them.
        flags = IMAGE_COLOR_KEY;
        f.data = EncodePlainData(src, wide, key);
        break;
    case ImageLayout::KeyRuns:
        flags = IMAGE_KEY_RUNS | IMAGE_COLOR_KEY;
        f.data = EncodeKeyRunData(src, wide, key);
        break;
    case ImageLayout::Alpha:
        flags = IMAGE_ALPHA | IMAGE_COLOR_KEY;
        f.data = EncodeAlphaData(src, wide);
        break;
    }
    f.image.SetDescriptor(w, IMG_H, key, c.bpp, flags, 0, 0);
    f.image.descriptor.pitch = int16_t(w * (wide ? 2 : 1));  // as files store it, 15-bit included
    f.image.descriptor.dataSize = uint32_t(f.data.size());
    f.table.resize(256);
    // With alpha the table entries are blend sources and so limited to 15 bits; otherwise they go
    // to the canvas as they are and use all 16.
    for (int i = 0; i < 256; i++) f.table[i] = alpha ? uint16_t((i * 131) & 0x7FFF) : uint16_t(i * 257 ^ 0x1234);
    return f;
}

std::vector<uint16_t> Background()
{
    std::vector<uint16_t> px(size_t(CANVAS_PITCH) * CANVAS_H);
    // The multiplier is odd, so the 3030 pixels all get different values. A pixel written to the
    // wrong place, or blended with the wrong neighbour, therefore shows up.
    for (size_t i = 0; i < px.size(); i++) px[i] = uint16_t(i * 0x9E37 + 0x5A5A);
    return px;
}

class ImageBlitMatrixTest : public ::testing::TestWithParam<BlitCase> {
protected:
    // The probe is set first and the choice repeated after it, so that the choice sees the
    // pretended processor. A form that is absent or not selected skips the case rather than
    // silently testing another one.
    void SetUp() override
    {
        const Form form = GetParam().form;
        const RowForms* want = form == Form::Wide ? &WIDE_ROW_FORMS : form == Form::Sse2 ? Sse2RowForms()
                               : form == Form::Avx2 ? Avx2RowForms() : form == Form::Avx512 ? Avx512RowForms()
                                                                                      : &PORTABLE_ROW_FORMS;
        if (!want) GTEST_SKIP() << "this form is not in the build";
        platform::SetCpuidProbe(ProbeOffering(*want));
        ReselectRowForms();
        // Portable is exempt because Check reaches it through hasMMX 0, whatever the best form is.
        if (form != Form::Portable && &BestRowForms() != want) GTEST_SKIP() << "this form does not run here";
    }
    // Probe and selection outlive a single test, so both are restored. This also runs when SetUp
    // has skipped.
    void TearDown() override
    {
        platform::SetCpuidProbe(nullptr);
        ReselectRowForms();
    }

    // Blits data (a copy of exactly its size, so a read past it is caught) and compares the whole canvas.
    void Check(const Fixture& f, const std::vector<uint8_t>& data, int x, int y, const std::string& what)
    {
        const BlitCase& c = GetParam();
        std::vector<uint16_t> px = Background();
        // Both canvases start from the same background, which blending needs in order to match.
        std::vector<uint16_t> want = px;
        Canvas canvas;
        canvas.Attach(px.data(), CANVAS_W, CANVAS_H, CANVAS_PITCH * 2);
        canvas.SetPixelMode(c.is565);
        canvas.hasMMX = c.form == Form::Portable ? 0 : 1;
        canvas.SetClip(CLIP.left, CLIP.top, CLIP.right, CLIP.bottom);
        RefDraw(want, f.image.descriptor, Decode(f.image.descriptor, data), f.table.data(), x, y, c.is565);
        std::vector<uint8_t> exact(data);
        f.image.Blit(&canvas, exact.empty() ? nullptr : exact.data(), exact.size(), f.table.data(), x, y);
        // With no data the call is made with a null pointer and the canvas is not compared.
        if (exact.empty()) return;
        // Covers the area outside the clip and the spare pitch column too, so stray writes fail.
        // The assertion leaves only this function, hence the HasFatalFailure checks in the
        // callers.
        for (size_t i = 0; i < px.size(); i++)
            ASSERT_EQ(px[i], want[i]) << what << " at (" << x << "," << y << ") pixel " << i % CANVAS_PITCH << ","
                                      << i / CANVAS_PITCH;
    }
};

TEST_P(ImageBlitMatrixTest, MatchesTheReferenceAtEveryClipEdge)
{
    Fixture f = MakeFixture(GetParam());
    const int w = GetParam().width;
    // From just outside on the left, through one visible column, to just outside on the right. For
    // width 13 the first two are -7 and -6, and the last, 61, cuts only the final column.
    const int xs[] = {CLIP.left - w, CLIP.left - w + 1, CLIP.left - 7, CLIP.left - 3, CLIP.left - 1, 15,
                      CLIP.right - 5, CLIP.right - 1, CLIP.right, CLIP.right - w + 1};
    // The same for rows: -4 lies wholly above the clip, -3 shows only the last row, and 24 lies
    // wholly below.
    const int ys[] = {CLIP.top - 9, CLIP.top - 8, CLIP.top - 4, 10, CLIP.bottom - 3, CLIP.bottom};
    for (int offset = 0; offset < 2; offset++) {
        // The second pass repeats all positions shifted by (-2, 3), which shows that the blit
        // applies the offset before it clips.
        if (offset) {
            f.image.descriptor.flags |= IMAGE_OFFSET;
            f.image.descriptor.offsetX = -2;
            f.image.descriptor.offsetY = 3;
        }
        for (int x : xs)
            for (int y : ys) {
                Check(f, f.data, x, y, offset ? "with offset" : "plain position");
                if (HasFatalFailure()) return;
            }
    }
}

TEST_P(ImageBlitMatrixTest, TruncatedDataDrawsWhatIsThere)
{
    Fixture f = MakeFixture(GetParam());
    const bool walked = GetParam().layout == ImageLayout::KeyRuns || GetParam().layout == ImageLayout::Alpha;
    const size_t step = walked ? 1 : size_t(f.image.descriptor.pitch);  // plain rows are drawn whole or not
    // The run layouts are cut at every byte, also inside a unit or between a key and its count.
    // The complete data is left to the test above.
    for (size_t cut = 0; cut < f.data.size(); cut += step) {
        std::vector<uint8_t> part(f.data.begin(), f.data.begin() + long(cut));
        // Here three columns and two rows are clipped away, so the data may end while skipped
        // pixels are being walked. The second position lies wholly inside the clip, even at width
        // 45.
        Check(f, part, CLIP.left - 3, CLIP.top - 2, "cut at " + std::to_string(cut));
        Check(f, part, 15, 10, "cut at " + std::to_string(cut));
        if (HasFatalFailure()) return;
    }
}

// The hit test draws nothing: it runs over the layouts once, without the row forms.
class ImageHitTest : public ::testing::TestWithParam<BlitCase> {};

TEST_P(ImageHitTest, HitTestFollowsTheDecodedPixels)
{
    Fixture f = MakeFixture(GetParam());
    const ImageDescriptor& d = f.image.descriptor;
    const int w = GetParam().width;
    std::vector<RefPixel> px = Decode(d, f.data);
    for (int y = -2; y < IMG_H + 2; y++)
        for (int x = -3; x < w + 3; x++) {
            bool inside = x >= 0 && y >= 0 && x < w && y < IMG_H;
            // Outside the image the answer is 0, and px is not indexed there. Without the colour
            // key flag every inside pixel counts as opaque; KeyRuns and Alpha set that flag too,
            // so their transparent pixels answer 0.
            int want = !inside ? 0 : !(d.flags & IMAGE_COLOR_KEY) ? 1 : px[size_t(y) * w + x].state == RefPixel::Opaque;
            ASSERT_EQ(f.image.IsOpaqueAt(f.data.data(), f.data.size(), x, y), want) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, ImageBlitMatrixTest, ::testing::ValuesIn(AllCases()), CaseName);

// Keeps one form of the five, 48 of the 240 cases, since the others would only repeat the same hit
// tests.
std::vector<BlitCase> PortableCases()
{
    std::vector<BlitCase> cases;
    for (const BlitCase& c : AllCases())
        if (c.form == Form::Portable) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, ImageHitTest, ::testing::ValuesIn(PortableCases()), CaseName);

}  // namespace
