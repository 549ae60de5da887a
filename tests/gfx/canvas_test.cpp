// Canvas: colour conversion, clip, fills and rectangle copies in both pixel formats and on both copy paths.
#include "gfx/canvas.h"

#include "gfx/row_forms.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A canvas together with the memory it draws into. The canvas is attached to the buffer's storage,
// so `buf` must not be resized afterwards. A pitch wider than the surface leaves padding pixels at
// the end of each row, where a test can see stray writes.
struct Surface {
    std::vector<uint16_t> buf;
    Canvas canvas;
    Surface(int w, int h, int is565, int wide, int pitchPixels = 0)
    {
        int pitch = pitchPixels ? pitchPixels : w;
        buf.assign(size_t(pitch) * h, 0);
        // Attach takes the pitch in bytes, while the canvas keeps it in pixels, which is why At
        // can multiply by it directly.
        canvas.Attach(buf.data(), w, h, pitch * 2);
        canvas.SetPixelMode(is565);
        // Set by hand after construction, so both copy paths are tested whatever the processor
        // reports: 0 selects the portable row forms and 1 the best ones.
        canvas.hasMMX = wide;
    }
    uint16_t At(int x, int y) const { return buf[size_t(y) * canvas.pitch + x]; }
};

// Each channel keeps its upper five bits, so 7 becomes 0. For (8, 16, 24) these are 1, 2 and 3:
// 5-5-5 gives 0x0400 + 0x0040 + 3 = 0x0443, and 5-6-5 moves red and green up one bit for 0x0800 +
// 0x0080 + 3 = 0x0883. White is 0xFFDF in 5-6-5 for the same reason, not 0xFFFF.
TEST(CanvasColorTest, TableInBothFormats)
{
    struct Case {
        uint8_t r, g, b;
        int p555, p565;
    } cases[] = {
        {0, 255, 0, 0x03E0, 0x07C0},  // green keeps five bits in 5-6-5: bit 5 stays clear
        {255, 0, 0, 0x7C00, 0xF800},
        {0, 0, 255, 0x001F, 0x001F},
        {255, 255, 255, 0x7FFF, 0xFFDF},
        {7, 7, 7, 0, 0},
        {8, 16, 24, 0x0443, 0x0883},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        for (int is565 = 0; is565 < 2; is565++) {
            canvas.SetPixelMode(is565);
            int want = is565 ? c.p565 : c.p555;
            EXPECT_EQ(canvas.MakeColor(c.r, c.g, c.b), want) << int(c.r) << "," << int(c.g) << "," << int(c.b);
            // The packed form has red in the lowest byte and blue in the third.
            EXPECT_EQ(canvas.ColorFromRGB(uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r), want);
        }
    }
}

TEST(CanvasColorTest, Convert555To565)
{
    Canvas canvas;
    uint16_t px[] = {0x03E0, 0x7C00, 0x001F, 0x7FFF, 0x1234};
    // Red and green move up one bit and blue stays. For 0x1234 the upper part 0x1220 becomes
    // 0x2440, and with blue 0x14 the result is 0x2454.
    const uint16_t want[] = {0x07C0, 0xF800, 0x001F, 0xFFDF, 0x2454};
    canvas.SetPixelMode(0);
    canvas.Convert555To565(px, 5);
    EXPECT_EQ(px[0], 0x03E0);  // a 5-5-5 canvas changes nothing
    canvas.SetPixelMode(1);
    // A count of 0 must leave even the first pixel alone.
    canvas.Convert555To565(px, 0);
    EXPECT_EQ(px[0], 0x03E0);
    canvas.Convert555To565(px, 5);
    for (int i = 0; i < 5; i++) EXPECT_EQ(px[i], want[i]) << i;
    canvas.SetPixelMode(2);  // only mode 1 is 5-6-5
    EXPECT_EQ(canvas.is565, 0);
}

TEST(CanvasTest, ConstructionAttachAndClip)
{
    Canvas plain;
    EXPECT_EQ(plain.pixels, nullptr);
    EXPECT_EQ(plain.width, 0);
    EXPECT_EQ(plain.clip.right, 0);

    // Passing a null pointer is not the same as passing nothing: this constructor sets up an 800 x
    // 600 canvas with a full clip, while the plain one starts with size 0.
    Canvas screen(nullptr);
    EXPECT_EQ(screen.width, 800);
    EXPECT_EQ(screen.height, 600);
    EXPECT_EQ(screen.clip.right, 800);
    EXPECT_EQ(screen.clip.bottom, 600);

    std::vector<uint16_t> buf(801 * 480);
    Canvas c;
    c.SetPixelMode(1);
    // Differs from what detection finds on a processor with MMX, so the clone below shows that it
    // takes the value over instead of detecting it again.
    c.hasMMX = 0;
    c.Attach(buf.data(), 640, 480, 1602);
    EXPECT_EQ(c.pitch, 801);
    // The clip is cut to the surface on all four sides; drawing relies on it lying inside the
    // pixels.
    c.SetClip(-5, -5, 10000, 10000);
    int l, t, r, b;
    c.GetClip(&l, &t, &r, &b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 640);
    EXPECT_EQ(b, 480);

    // A clone takes over format, size, clip and row path but no pixel memory, so its pointer is
    // null and its pitch 0 until it is attached. The caller deletes it.
    Canvas* clone = c.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->pixels, nullptr);
    EXPECT_EQ(clone->pitch, 0);
    EXPECT_EQ(clone->is565, 1);
    EXPECT_EQ(clone->width, 640);
    EXPECT_EQ(clone->hasMMX, 0);
    EXPECT_EQ(clone->clip.right, 640);
    EXPECT_EQ(clone->clip.bottom, 480);
    delete clone;
}

platform::CpuidResult WithMmx(uint32_t leaf) { return {0, 0, 0, leaf == 1 ? platform::CPUID_EDX_MMX : 0u}; }
platform::CpuidResult WithoutMmx(uint32_t) { return {0, 0, 0, 0}; }

TEST(CanvasTest, DetectMMXFollowsTheProbe)
{
    platform::SetCpuidProbe(WithMmx);
    // The constructor runs the detection itself, so the probe has to be installed before it. An
    // existing canvas follows a changed probe only after DetectMMX is called.
    Canvas a;
    EXPECT_EQ(a.hasMMX, 1);
    EXPECT_EQ(&SelectRowForms(a.hasMMX), &BestRowForms());
    platform::SetCpuidProbe(WithoutMmx);
    a.DetectMMX();
    EXPECT_EQ(a.hasMMX, 0);
    EXPECT_EQ(&SelectRowForms(a.hasMMX), &PORTABLE_ROW_FORMS);
    // The probe is global; leaving it in place would change what later tests detect.
    platform::SetCpuidProbe(nullptr);
}

// The two parameters are the pixel format (1 is 5-6-5) and the row path (1 is the best form).
class CanvasPathTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CanvasPathTest, FillRectCutsToTheClip)
{
    auto [is565, wide] = GetParam();
    struct Case {
        Rect rect;
        Rect drawn;  // empty when nothing is drawn
    } cases[] = {
        {{0, 0, 4, 30}, {}},             // left of the clip
        {{0, 0, 30, 3}, {}},             // above
        {{25, 0, 30, 30}, {}},           // right of (clip right is exclusive)
        {{0, 20, 30, 30}, {}},           // below
        {{-9, -9, 99, 99}, {4, 3, 25, 20}},
        {{5, 4, 6, 5}, {5, 4, 6, 5}},    // one pixel: the odd store alone
        {{3, 10, 10, 11}, {4, 10, 10, 11}},
        {{10, 10, 10, 15}, {}},          // empty
    };
    for (const Case& c : cases) {
        // The pitch of 31 adds one padding column to the width of 30. The loops below go over it
        // too, so a fill that runs past the row is noticed.
        Surface s(30, 24, is565, wide, 31);
        s.canvas.SetClip(4, 3, 25, 20);
        // The final 1 says the colour is packed RGB and has to be converted: this one is pure
        // green.
        s.canvas.FillRect(&c.rect, 0x0000FF00, 1);
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 31; x++) {
                // An empty `drawn` has left equal to right, so no pixel counts as inside and the
                // whole buffer must stay 0.
                bool in = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
                ASSERT_EQ(s.buf[size_t(y) * 31 + x], in ? (is565 ? 0x07C0 : 0x03E0) : 0)
                    << c.rect.left << "," << c.rect.top << " at " << x << "," << y;
            }
    }
    Surface s(8, 8, is565, wide);
    Rect all{0, 0, 8, 8};
    s.canvas.FillRect(&all, 0x12345, 0);  // not RGB: the low 16 bits are the pixel
    EXPECT_EQ(s.At(7, 7), 0x2345);
}

// The expected copy: every source pixel inside both the requested rectangle and the source clip
// lands at its shifted place when that lies inside the destination clip.
void ReferenceBlit(std::vector<uint16_t>& dst, int dstPitch, const Rect& dstClip, int dstX, int dstY, int w, int h,
                   const std::vector<uint16_t>& src, int srcPitch, const Rect& srcClip, int srcX, int srcY)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int sx = srcX + x, sy = srcY + y, dx = dstX + x, dy = dstY + y;
            // A skipped pixel does not shift the others. For the request of 8 x 8 from (0, 0) to
            // (6, 6), the source clip starts at (3, 2), so the first pixel copied lands at (9, 8),
            // not at (6, 6).
            if (sx < srcClip.left || sx >= srcClip.right || sy < srcClip.top || sy >= srcClip.bottom) continue;
            if (dx < dstClip.left || dx >= dstClip.right || dy < dstClip.top || dy >= dstClip.bottom) continue;
            dst[size_t(dy) * dstPitch + dx] = src[size_t(sy) * srcPitch + sx];
        }
}

TEST_P(CanvasPathTest, BlitMatchesThePerPixelCopy)
{
    auto [is565, wide] = GetParam();
    // Source and destination have different pitches, 21 and 25, so using one in place of the other
    // gives a wrong picture.
    Surface src(20, 16, is565, wide, 21);
    // The largest value is 335 * 37 + 1 = 12396, so nothing wraps: every source pixel is different
    // and none is 0, the value of an untouched destination.
    for (size_t i = 0; i < src.buf.size(); i++) src.buf[i] = uint16_t(i * 37 + 1);
    src.canvas.SetClip(3, 2, 17, 13);
    struct Case {
        int dstX, dstY, w, h, srcX, srcY;
    } cases[] = {
        {0, 0, 1, 1, 5, 5},   {0, 0, 3, 2, 5, 5},    {1, 1, 5, 4, 4, 4},  {2, 3, 7, 5, 3, 2},
        {6, 6, 8, 8, 0, 0},   // source cut at the left and top: only the requested part is copied
        {4, 4, 10, 6, 10, 9}, // cut at the source's right and bottom
        {-3, -2, 9, 9, 4, 4}, // cut at the destination's left and top
        {20, 14, 9, 9, 4, 4}, // cut at the destination's right and bottom
        {5, 5, 20, 20, -10, -10}, {0, 0, 0, 5, 4, 4}, {30, 0, 5, 5, 4, 4}, {2, 2, 9, 1, 3, 12},
    };
    for (const Case& c : cases) {
        Surface dst(24, 18, is565, wide, 25);
        dst.canvas.SetClip(1, 1, 23, 17);
        // Taken before the copy, so everything outside the copied part, padding included, is
        // expected to stay unchanged.
        std::vector<uint16_t> want = dst.buf;
        ReferenceBlit(want, 25, dst.canvas.clip, c.dstX, c.dstY, c.w, c.h, src.buf, 21, src.canvas.clip, c.srcX, c.srcY);
        dst.canvas.Blit(c.dstX, c.dstY, c.w, c.h, &src.canvas, c.srcX, c.srcY);
        EXPECT_EQ(dst.buf, want) << c.dstX << "," << c.dstY << " " << c.w << "x" << c.h << " from " << c.srcX << ","
                                 << c.srcY;
    }
}

// Runs each test of the suite four times, once for each pair of format and path.
INSTANTIATE_TEST_SUITE_P(FormatsAndPaths, CanvasPathTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 1)));

TEST(CanvasTest, CopyRowAtEveryAlignment)
{
    uint8_t src[64], dst[64], want[64];
    for (int i = 0; i < 64; i++) src[i] = uint8_t(i * 7 + 3);
    for (int align = 0; align < 2; align++)
        for (int so = 0; so < 4; so++)
            for (int d0 = 0; d0 < 4; d0++)
                for (int n = -1; n < 20; n++) {
                    // Both buffers start with the same filler and are compared over all 64 bytes,
                    // so a write before the row or past its end is caught. Lengths of -1 and 0
                    // must copy nothing.
                    memset(dst, 0xEE, 64);
                    memset(want, 0xEE, 64);
                    if (n > 0) memcpy(want + d0, src + so, size_t(n));
                    Canvas::CopyRow(dst + d0, src + so, n, align);
                    ASSERT_EQ(memcmp(dst, want, 64), 0) << so << " " << d0 << " " << n << " " << align;
                }
}

// Every form of this build and processor, the portable one first.
std::vector<const RowForms*> AvailableForms()
{
    // These two run everywhere. The others are null when the build lacks them, and they may be
    // called only if the processor, and for AVX the system too, supports their instructions.
    std::vector<const RowForms*> forms = {&PORTABLE_ROW_FORMS, &WIDE_ROW_FORMS};
    if (Sse2RowForms() && (platform::Cpuid(1).edx & platform::CPUID_EDX_SSE2)) forms.push_back(Sse2RowForms());
    if (Avx2RowForms() && platform::CanRunAvx2()) forms.push_back(Avx2RowForms());
    if (Avx512RowForms() && platform::CanRunAvx512()) forms.push_back(Avx512RowForms());
    return forms;
}

TEST(RowFormsTest, EveryFormGivesTheSamePixels)
{
    // Rows up to 140 pixels reach every vector loop and its tail; the key also stands next to a pixel
    // that differs from it only in the top bit.
    constexpr int N = 150, ROWS = 3, PITCH = N + 7;
    constexpr uint16_t KEY = 0x07C0;
    std::vector<uint16_t> src(size_t(PITCH) * ROWS);
    // Every third pixel is the key, and i % 29 > 20 adds runs of at least eight of them, so the
    // vector loops meet mixed groups as well as solid ones.
    for (size_t i = 0; i < src.size(); i++) src[i] = uint16_t(i % 3 == 0 || i % 29 > 20 ? KEY : i * 0x0101);
    src[17] = 0x87C0;
    for (const RowForms* f : AvailableForms())
        for (int n = 0; n <= 140; n += n < 40 ? 1 : 7)
            for (int offset = 0; offset < 3; offset++) {
                std::vector<uint16_t> plain(size_t(PITCH) * ROWS), keyed(plain.size());
                // The background differs from pixel to pixel, so a pixel copied back to the wrong
                // place shows as well as one overwritten.
                for (size_t i = 0; i < plain.size(); i++) plain[i] = keyed[i] = uint16_t(0xAAAA + i);
                const std::vector<uint16_t> before = plain;
                auto bytes = [](std::vector<uint16_t>& v, int at) { return reinterpret_cast<uint8_t*>(v.data() + at); };
                // Starting one pixel in puts the source off the buffer's own alignment; `offset`
                // shifts the destination separately.
                const uint8_t* from = reinterpret_cast<const uint8_t*>(src.data() + 1);
                f->copy(bytes(plain, offset), PITCH * 2, from, PITCH * 2, n, ROWS);
                f->copyKeyed(bytes(keyed, offset), PITCH * 2, from, PITCH * 2, n, ROWS, KEY);
                for (int r = 0; r < ROWS; r++)
                    for (int i = 0; i < PITCH; i++) {
                        const size_t at = size_t(r) * PITCH + i;
                        const bool in = i >= offset && i < offset + n;
                        const uint16_t s = in ? src[size_t(r) * PITCH + size_t(i - offset) + 1] : 0;
                        ASSERT_EQ(plain[at], in ? s : before[at]) << f->name << " " << n << " at " << r << "," << i;
                        ASSERT_EQ(keyed[at], in && s != KEY ? s : before[at]) << f->name << " " << n << " at " << r << "," << i;
                    }
                // The span is the number of pixels before the first key, or n if there is none.
                // From offset 0 the row begins with two colours and then the key, so the result is
                // 2 for every n from 2 up, and 1 for n = 1.
                int want = 0;
                while (want < n && src[size_t(want) + 1 + offset] != KEY) want++;
                ASSERT_EQ(f->spanBeforeKey(from + offset * 2, n, KEY), want) << f->name << " " << n;
            }
}

TEST(RowFormsTest, OpaqueAlphaStretchesMatchOneByOne)
{
    // Entries: a colour in the upper half, alpha code 60 (or another at every 23rd) in bits 8..15,
    // sometimes a non-zero low byte; colours with the top bit set come through unchanged.
    constexpr int N = 70;
    std::vector<uint8_t> src(size_t(N) * 4);
    for (int i = 0; i < N; i++) {
        uint32_t colour = uint32_t(i * 0x0C35 + (i % 5 == 0 ? 0x8000 : 0)) & 0xFFFF;
        // Entries 22, 45 and 68 carry another code, so runs end at different places within a
        // vector. The non-zero low bytes must not end a run.
        uint32_t code = i % 23 == 22 ? 44 : 60;
        uint32_t v = colour << 16 | code << 8 | uint32_t(i % 7 == 0 ? 3 : 0);
        memcpy(&src[size_t(i) * 4], &v, 4);
    }
    for (const RowForms* f : AvailableForms()) {
        // A form may come without this function, so callers have to check it for null.
        if (!f->opaqueAlpha) continue;
        for (int is565 = 0; is565 < 2; is565++)
            for (int from = 0; from < 24; from++)
                for (int count = 0; from + count <= N; count += count < 20 ? 1 : 9) {
                    std::vector<uint16_t> got(N, 0xABCD), want(N, 0xABCD);
                    int n = 0;
                    // The reference stops at the first entry whose code is not 60. Starting at 22
                    // gives 0, and starting at 23 gives at most 22. Whatever lies past the stop
                    // has to keep 0xABCD.
                    while (n < count) {
                        uint32_t v;
                        memcpy(&v, &src[size_t(from + n) * 4], 4);
                        if (((v >> 8) & 0xFF) != 60) break;
                        uint16_t c = uint16_t(v >> 16);
                        want[size_t(n)] = is565 ? Pixel555To565(c) : c;
                        n++;
                    }
                    ASSERT_EQ(f->opaqueAlpha(got.data(), &src[size_t(from) * 4], count, is565), n)
                        << f->name << " from " << from << " count " << count;
                    ASSERT_EQ(got, want) << f->name << " from " << from << " count " << count;
                }
    }
}

// A probe offering a form gets it where the processor and the system run it, else the widest below.
TEST(RowFormsTest, TheProbeChoosesTheWidestForm)
{
    const RowForms* ladder[] = {&WIDE_ROW_FORMS, Sse2RowForms(), Avx2RowForms(), Avx512RowForms()};
    // Read before the loop installs its first probe, so these values describe the real processor.
    const bool runs[] = {true, (platform::Cpuid(1).edx & platform::CPUID_EDX_SSE2) != 0, platform::CanRunAvx2(),
                         platform::CanRunAvx512()};
    const RowForms* expected = &WIDE_ROW_FORMS;
    for (int i = 0; i < 4; i++) {
        if (!ladder[i]) continue;
        // The expectation rises only on forms this machine can run. If it has SSE2 but not AVX2, a
        // probe offering AVX2 must still end at the SSE2 form.
        if (runs[i]) expected = ladder[i];
        platform::SetCpuidProbe(ProbeOffering(*ladder[i]));
        // The chosen form is kept between calls, so a new probe has no effect until the choice is
        // made again.
        ReselectRowForms();
        EXPECT_EQ(&BestRowForms(), expected) << ladder[i]->name;
        EXPECT_EQ(&SelectRowForms(1), &BestRowForms());
        EXPECT_EQ(&SelectRowForms(0), &PORTABLE_ROW_FORMS);
    }
    EXPECT_EQ(ProbeOffering(PORTABLE_ROW_FORMS), nullptr);
    // Order matters: the real probe has to be back before choosing again, or later tests would
    // keep the form picked for the last fake one.
    platform::SetCpuidProbe(nullptr);
    ReselectRowForms();
}

}  // namespace
