// The span fillers: the lane arithmetic as tables, presteps, clipping, depth rules and texture wrap on
// every form, and the forms byte for byte against each other on random spans.
#include "engine3d/span_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t KEY = 0x0000FF00;
constexpr float NEAR_W = 0.5f;                 // 1/z of every test row unless set
constexpr int32_t NEAR_DEPTH = -1073741824;    // trunc(-2^31 x 0.5)

float Lane(float factor) { return factor * 32768.0f; }

// A row from xl to xr of constant colour factors (red, green, blue, alpha) and constant W.
SpanEntry Row(float xl, float xr, float factor = 0.99f, float alpha = 0.0f)
{
    SpanEntry s;
    memset(&s, 0, sizeof(s));
    s.leftX = xl;
    s.rightX = xr;
    s.leftW = NEAR_W;
    s.leftRed = s.rightRed = s.leftGreen = s.rightGreen = s.leftBlue = s.rightBlue = Lane(factor);
    s.leftAlpha = s.rightAlpha = Lane(alpha);
    return s;
}

// A frame of rows x width pixels, all depths far (0), guarded by a sentinel after its end.
struct Frame {
    int width, rows;
    std::vector<uint32_t> colour;
    std::vector<int32_t> depth;
    Frame(int w, int r, uint32_t fill = 0x00112233)
        : width(w), rows(r), colour(size_t(w) * r + 1, fill), depth(size_t(w) * r + 1, 0)
    {
    }
    uint32_t& At(int x, int y = 0) { return colour[size_t(y) * width + x]; }
    int32_t& DepthAt(int x, int y = 0) { return depth[size_t(y) * width + x]; }
};

enum Filler { TEXTURED_Z, TEXTURED, KEYED_Z, ALPHA_Z, GOURAUD_Z, GOURAUD_BLEND_Z, FILLER_COUNT };
const char* const FILLER_NAMES[FILLER_COUNT] = {"texturedZ", "textured", "keyedZ",
                                                "alphaZ",    "gouraudZ", "gouraudBlendZ"};
bool Textured(int f) { return f < GOURAUD_Z; }
bool TestsDepth(int f) { return f != TEXTURED; }
bool WritesDepth(int f) { return f == TEXTURED_Z || f == KEYED_Z || f == GOURAUD_Z; }

// A texture of tw x th texels and the masks the render device gives for it.
struct Texture {
    int tw, th, log2w;
    std::vector<uint32_t> texels;
    Texture(int w, int h, std::vector<uint32_t> t) : tw(w), th(h), log2w(0), texels(std::move(t))
    {
        while ((1 << log2w) < w) log2w++;
    }
    uint32_t UMask() const { return uint32_t(tw - 1) * 4096u; }
    uint32_t VMask() const { return uint32_t(th - 1) << (log2w + 12); }
};

struct Call {
    const SpanEntry* spans;
    int rows;
    float dWdx = 0, dUdx = 0, dVdx = 0;
    int subspan = 4, log2Subspan = 2;
};

void Fill(const SpanFillers* form, int filler, Frame& frame, const Texture& tex, const Call& c)
{
    if (Textured(filler)) {
        TexturedSpans a = {tex.texels.data(), c.spans,     frame.colour.data(), frame.depth.data(),
                           c.rows,            frame.width, c.dWdx,              c.dUdx,
                           c.dVdx,            c.subspan,   c.log2Subspan,       tex.UMask(),
                           tex.VMask(),       KEY};
        void (*fn[])(const TexturedSpans*) = {form->texturedZ, form->textured, form->keyedZ, form->alphaZ};
        fn[filler](&a);
    } else {
        GouraudSpans a = {c.spans, frame.colour.data(), frame.depth.data(), c.rows, frame.width, c.dWdx};
        (filler == GOURAUD_Z ? form->gouraudZ : form->gouraudBlendZ)(&a);
    }
}

// One pixel at column 0 of a one-pixel frame.
uint32_t OnePixel(const SpanFillers* form, int filler, uint32_t texel, uint32_t dest, float factor, float alpha = 0)
{
    Frame frame(1, 1, dest);
    Texture tex(1, 1, {texel});
    SpanEntry s = Row(0, 1, factor, alpha);
    Call c{&s, 1};
    Fill(form, filler, frame, tex, c);
    return frame.At(0);
}

std::vector<const SpanFillers*> Forms()
{
    std::vector<const SpanFillers*> forms = {PortableSpanFillers()};
    if (Sse2SpanFillers()) forms.push_back(Sse2SpanFillers());
    return forms;
}

class SpanFillTest : public testing::TestWithParam<const SpanFillers*> {};

TEST_P(SpanFillTest, LaneArithmeticTable)
{
    struct Case {
        const char* what;
        int filler;
        uint32_t texel, dest;
        float factor, alpha;
        uint32_t want;
    } cases[] = {
        {"0.99 on white gives 253", TEXTURED_Z, 0xFFFFFFFF, 0, 0.99f, 0, 0x00FDFDFD},
        {"0.99 on each channel", TEXTURED_Z, 0xFFC86432, 0, 0.99f, 0, 0x00C66331},
        {"half", TEXTURED, 0xFF808080, 0, 0.5f, 0, 0x00404040},
        {"1.0 reads as -32768: black stays black", TEXTURED_Z, 0x80000000, 0, 1.0f, 0, 0},
        {"factor 0", KEYED_Z, 0xFFFFFFFF, 0x00FFFFFF, 0.0f, 0, 0},
        {"alpha 255 gives the modulated texel", ALPHA_Z, 0xFFC86432, 0x00102030, 0.99f, 0, 0x00C66331},
        {"alpha 255 over white: within one", ALPHA_Z, 0xFFC86432, 0x00FFFFFF, 0.99f, 0, 0x00C66332},
        {"alpha 0 leaves the pixel", ALPHA_Z, 0x00C86432, 0x00102030, 0.99f, 0, 0x00102030},
        {"alpha 0 over white", ALPHA_Z, 0x00C86432, 0x00FFFFFF, 0.99f, 0, 0x00FFFFFF},
        {"alpha 128 halfway", ALPHA_Z, 0x80C86432, 0x00102030, 0.99f, 0, 0x006B4130},
        {"shadow: black at 1.0 darkens by its alpha", ALPHA_Z, 0x80000000, 0x00C86432, 1.0f, 0, 0x00633118},
        {"gouraud 0.99 gives 253", GOURAUD_Z, 0, 0, 0.99f, 0, 0x00FDFDFD},
        {"gouraud 0.5", GOURAUD_Z, 0, 0, 0.5f, 0, 0x00808080},
        {"gouraud 1.0 saturates", GOURAUD_Z, 0, 0, 1.0f, 0, 0x00FFFFFF},
        {"blend alpha 0.5, top byte 0", GOURAUD_BLEND_Z, 0, 0x00102030, 0.99f, 0.5f, 0x00868E96},
        {"blend alpha 0 leaves the pixel", GOURAUD_BLEND_Z, 0, 0x00102030, 0.99f, 0, 0x00102030},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnePixel(GetParam(), c.filler, c.texel, c.dest, c.factor, c.alpha), c.want) << c.what;
}

TEST_P(SpanFillTest, DepthRules)
{
    for (int f = 0; f < FILLER_COUNT; f++) {
        SCOPED_TRACE(FILLER_NAMES[f]);
        Texture tex(1, 1, {0xFFFFFFFF});
        SpanEntry s = Row(0, 3, 0.99f, 0.5f);
        Call c{&s, 1};
        Frame frame(3, 1, 0x00123456);
        frame.DepthAt(0) = NEAR_DEPTH;      // equal: not drawn
        frame.DepthAt(1) = NEAR_DEPTH + 1;  // farther: drawn
        frame.DepthAt(2) = NEAR_DEPTH - 1;  // nearer: not drawn
        Fill(GetParam(), f, frame, tex, c);
        EXPECT_EQ(frame.At(0) == 0x00123456, TestsDepth(f));
        EXPECT_NE(frame.At(1), 0x00123456u);
        EXPECT_EQ(frame.At(2) == 0x00123456, TestsDepth(f));
        EXPECT_EQ(frame.DepthAt(0), NEAR_DEPTH);
        EXPECT_EQ(frame.DepthAt(1), WritesDepth(f) ? NEAR_DEPTH : NEAR_DEPTH + 1);
        EXPECT_EQ(frame.DepthAt(2), NEAR_DEPTH - 1);
    }
}

TEST_P(SpanFillTest, KeyTexelsWriteNothing)
{
    // u steps one texel per pixel: texels key, white, key, white
    Texture tex(2, 1, {KEY, 0xFFFFFFFF});
    SpanEntry s = Row(0, 4);
    s.leftU = -NEAR_W * 4096;  // the prestep of one pixel brings u to texel 0
    Call c{&s, 1, 0, NEAR_W * 4096};
    Frame frame(4, 1, 0x00123456);
    Fill(GetParam(), KEYED_Z, frame, tex, c);
    const uint32_t want[4] = {0x00123456, 0x00FDFDFD, 0x00123456, 0x00FDFDFD};
    for (int x = 0; x < 4; x++) {
        EXPECT_EQ(frame.At(x), want[x]) << x;
        EXPECT_EQ(frame.DepthAt(x), x & 1 ? NEAR_DEPTH : 0) << x;
    }
    // the plain textured filler draws the key like any texel
    Frame plain(4, 1, 0x00123456);
    Fill(GetParam(), TEXTURED_Z, plain, tex, c);
    EXPECT_EQ(plain.At(0), 0x0000FD00u);
}

TEST_P(SpanFillTest, PrestepsAndRowClipping)
{
    // red climbs 2048 lanes (16 output steps) per pixel from the left edge; out = lane >> 7
    struct Case {
        float xl, xr;
        int width;
        int first, count;  // drawn columns
        uint32_t firstRed;
    } cases[] = {
        {-3.5f, 4.5f, 8, 0, 4, 72},    // column 0 takes the values at x = 1: 4.5 pixels in
        {-0.5f, 7.5f, 8, 0, 7, 8},     // column 0 takes the values at x = 0
        {2.25f, 6.0f, 8, 2, 4, 12},    // column 2 takes the values at x = 3
        {3.0f, 5.0f, 8, 3, 2, 16},
        {1.0f, 20.0f, 8, 1, 7, 16},    // stops at width - 1
        {8.0f, 12.0f, 8, 0, 0, 0},     // trunc(XL) = width: nothing
        {9.0f, 12.0f, 8, 0, 0, 0},
        {-6.0f, -1.0f, 8, 0, 0, 0},
        {-6.0f, -0.5f, 8, 0, 0, 0},    // XR truncates to 0: nothing
        {4.0f, 4.9f, 8, 0, 0, 0},
    };
    Texture tex(1, 1, {0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xl << " .. " << c.xr);
        SpanEntry rows[2] = {Row(c.xl, c.xr, 0), Row(0, 0, 0)};
        rows[0].leftRed = 0;
        rows[0].rightRed = 2048.0f * (c.xr - c.xl);
        Frame frame(c.width, 2, 0x01010101);
        Call call{rows, 2};
        Fill(GetParam(), GOURAUD_Z, frame, tex, call);
        for (int x = 0; x < c.width; x++) {
            bool drawn = x >= c.first && x < c.first + c.count;
            if (!drawn) {
                EXPECT_EQ(frame.At(x), 0x01010101u) << x;
                continue;
            }
            EXPECT_EQ(frame.At(x), (c.firstRed + 16 * uint32_t(x - c.first)) << 16) << x;
        }
        for (int x = 0; x < c.width; x++) EXPECT_EQ(frame.At(x, 1), 0x01010101u);
    }
}

TEST_P(SpanFillTest, DepthStartsAtThePrestepAndSteps)
{
    // W from 0.25 at x = 0 climbing 0.01 per pixel; depth values are trunc(-2^31 W)
    SpanEntry s = Row(-0.5f, 3.0f);
    s.leftW = 0.25f - 0.5f * 0.01f;
    Texture tex(1, 1, {0});
    Frame frame(3, 1);
    Call c{&s, 1, 0.01f};
    Fill(GetParam(), GOURAUD_Z, frame, tex, c);
    int32_t start = int32_t(-2147483648.0f * (s.leftW + 0.01f * 0.5f));
    int32_t step = int32_t(-2147483648.0f * 0.01f);
    for (int x = 0; x < 3; x++) EXPECT_EQ(frame.DepthAt(x), start + x * step) << x;
}

TEST_P(SpanFillTest, TextureCoordinatesWrap)
{
    // a 4 x 2 texture of distinct texels; W = 1 so that U = u x 4 x 4096 and V = v x 2 x 4 x 4096
    std::vector<uint32_t> texels(8);
    for (int i = 0; i < 8; i++) texels[i] = 0xFF000000u | uint32_t(i + 1) * 0x101010u;
    Texture tex(4, 2, texels);
    struct Case {
        float u, v;
        int texel;
    } cases[] = {
        {0.25f, 0, 1}, {1.25f, 0, 1}, {-0.75f, 0, 1}, {2.0f, 0, 0}, {0.99f, 0, 3},
        {0.25f, 0.5f, 5}, {0.25f, 1.5f, 5}, {0.25f, -0.5f, 5}, {-0.01f, -0.01f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
        SpanEntry s = Row(0, 1, 0.99f);
        s.leftW = 1.0f;
        s.leftU = c.u * 4 * 4096;
        s.leftV = c.v * 2 * 4 * 4096;
        Frame frame(1, 1);
        Call call{&s, 1};
        Fill(GetParam(), TEXTURED, frame, tex, call);
        Frame want(1, 1);
        Texture one(1, 1, {texels[c.texel]});
        Fill(GetParam(), TEXTURED, want, one, call);
        EXPECT_EQ(frame.At(0), want.At(0));
    }
}

TEST_P(SpanFillTest, SubspansDivideAtTheirEnds)
{
    // A 256-texel row texture whose texel i holds i; u = x + 1 at pixel x under constant W, and under a
    // falling W the exact texel appears at every subspan end.
    std::vector<uint32_t> texels(256);
    for (int i = 0; i < 256; i++) texels[i] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(i) << 8 | uint32_t(i);
    Texture tex(256, 1, texels);
    SpanEntry s = Row(0, 24, 1.0f);
    s.rightRed = s.rightGreen = s.rightBlue = s.leftRed = s.leftGreen = s.leftBlue = 32767;
    for (float dW : {0.0f, -0.01f}) {
        SCOPED_TRACE(dW);
        s.leftW = NEAR_W - dW;  // W at the first pixel is NEAR_W
        const float dU = NEAR_W * 4096 * 3;  // three texels per pixel at W = NEAR_W
        s.leftU = -dU;
        Frame frame(24, 1);
        Call c{&s, 1, dW, dU, 0, 8, 3};
        Fill(GetParam(), TEXTURED, frame, tex, c);
        for (int x = 0; x < 24; x += 8) {
            float W = NEAR_W + dW * float(x), U = dU * float(x);
            uint32_t want = uint32_t(int32_t(U * (1.0f / W))) >> 12 & 255;
            // 32767 x e(t) keeps t - 1 or t after the shift
            uint32_t got = frame.At(x) & 255;
            EXPECT_TRUE(got == want || got + 1 == want) << "pixel " << x << ": " << got << " for texel " << want;
            if (dW == 0.0f) {
                EXPECT_EQ(want, uint32_t(3 * x));
            }
        }
        // a shorter last subspan steps toward the point a whole subspan ahead: cutting the row at 20
        // leaves its first 20 pixels as they were
        SpanEntry cut = s;
        cut.rightX = 20;
        Frame shorter(24, 1);
        c.spans = &cut;
        Fill(GetParam(), TEXTURED, shorter, tex, c);
        for (int x = 0; x < 20; x++) EXPECT_EQ(shorter.At(x), frame.At(x)) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SpanFillTest, testing::ValuesIn(Forms()),
                         [](const testing::TestParamInfo<const SpanFillers*>& info) {
                             return std::string(info.param->name);
                         });

// Random rows of every kind: inside, across and beyond the frame, steep and flat gradients, lanes that
// wrap, textures with alpha and key texels, depth that passes and fails.
TEST(SpanFillFormsTest, Sse2MatchesPortableOnRandomSpans)
{
    const SpanFillers* sse2 = Sse2SpanFillers();
    if (!sse2) GTEST_SKIP() << "built without SSE2";
    const SpanFillers* portable = PortableSpanFillers();
    std::mt19937 rng(2024);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    const int width = 67, rows = 9;
    for (int round = 0; round < 400; round++) {
        int filler = round % FILLER_COUNT;
        int log2w = 1 + pick(6), log2h = pick(6);
        std::vector<uint32_t> texels(size_t(1) << (log2w + log2h));
        for (uint32_t& t : texels) t = pick(5) == 0 ? KEY : uint32_t(rng());
        Texture tex(1 << log2w, 1 << log2h, texels);
        std::vector<SpanEntry> spans(rows);
        for (SpanEntry& s : spans) {
            float xl = uniform(-20, width + 5);
            s.leftX = xl;
            s.rightX = xl + uniform(-3, width + 10);
            s.leftW = uniform(0.01f, 1.2f);
            s.leftU = uniform(-1e6f, 1e6f);
            s.leftV = uniform(-1e6f, 1e6f);
            for (float* lane : {&s.leftRed, &s.leftGreen, &s.leftBlue, &s.leftAlpha, &s.rightRed, &s.rightGreen,
                                &s.rightBlue, &s.rightAlpha})
                *lane = uniform(-40000, 40000);
        }
        Call c{spans.data(), rows, uniform(-0.02f, 0.02f), uniform(-3e5f, 3e5f), uniform(-3e5f, 3e5f)};
        c.log2Subspan = 2 + pick(7);
        c.subspan = 1 << c.log2Subspan;
        Frame a(width, rows), b(width, rows);
        for (size_t i = 0; i < a.colour.size(); i++) {
            a.colour[i] = b.colour[i] = uint32_t(rng());
            a.depth[i] = b.depth[i] = int32_t(rng()) >> pick(4);
        }
        Fill(portable, filler, a, tex, c);
        Fill(sse2, filler, b, tex, c);
        ASSERT_EQ(memcmp(a.colour.data(), b.colour.data(), a.colour.size() * 4), 0)
            << FILLER_NAMES[filler] << " round " << round;
        ASSERT_EQ(memcmp(a.depth.data(), b.depth.data(), a.depth.size() * 4), 0)
            << FILLER_NAMES[filler] << " round " << round;
    }
}

TEST(SpanFillFormsTest, SelectionAndEntryPoints)
{
    const SpanFillers* selected = SelectedSpanFillers();
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected == PortableSpanFillers() || selected == Sse2SpanFillers());
    Frame frame(2, 1);
    SpanEntry s = Row(0, 2, 0.99f);
    FillGouraudSpansZ(&s, frame.colour.data(), frame.depth.data(), 1, 2, 0);
    EXPECT_EQ(frame.At(1), 0x00FDFDFDu);
    const uint32_t white = 0xFFFFFFFF;
    Frame keyed(2, 1);
    FillKeyedSpansZ(&white, &s, keyed.colour.data(), keyed.depth.data(), 1, 2, 0, 0, 0, 4, 2, 0, 0, KEY);
    EXPECT_EQ(keyed.At(0), 0x00FDFDFDu);
}

TEST(SpanFillMemoryTest, BytesAndRectangles)
{
    uint8_t buf[64];
    memset(buf, 0xAA, sizeof(buf));
    FillBytes(buf, 0x1234, 37);  // one block of 32, one word, one byte
    for (int i = 0; i < 64; i++) ASSERT_EQ(buf[i], i < 37 ? 0x34 : 0xAA) << i;
    uint8_t src[64], dst[64];
    for (int i = 0; i < 64; i++) src[i] = uint8_t(i * 3);
    memset(dst, 0, sizeof(dst));
    CopyBytes(dst, src, 39);
    for (int i = 0; i < 64; i++) ASSERT_EQ(dst[i], i < 39 ? src[i] : 0) << i;
    FillBytes(buf, 0, 0);
    CopyBytes(dst, src, 0);
    EXPECT_EQ(buf[0], 0x34);

    std::vector<uint32_t> rect(10 * 6, 7);
    FillRect32(rect.data(), 2, 3, 5, 2, 10, 0x00ABCDEF);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++)
            EXPECT_EQ(rect[size_t(y) * 10 + x], (x >= 2 && x < 7 && y >= 3 && y < 5) ? 0x00ABCDEFu : 7u)
                << x << "," << y;
    std::vector<uint32_t> before = rect;
    FillRect32(rect.data(), 0, 0, 0, 6, 10, 1);
    FillRect32(rect.data(), 0, 0, 10, -1, 10, 1);
    EXPECT_EQ(rect, before);
}

// The fillers of the paths the engine never takes.
TEST(SpanFillUnusedPathsTest, VertexAlphaAndScreenQuads)
{
    // Vertex alpha: the modulated texel blended by the alpha lane, depth tested and not written.
    struct Case {
        float alpha;
        uint32_t want;
    } cases[] = {{0.5f, 0x00868E96}, {0.0f, 0x00102030}};
    for (const Case& c : cases) {
        const uint32_t white = 0xFFFFFFFF;
        SpanEntry s = Row(0, 2, 0.99f, c.alpha);
        Frame frame(2, 1, 0x00102030);
        frame.DepthAt(1) = NEAR_DEPTH;
        FillVertexAlphaSpansZ(&white, &s, frame.colour.data(), frame.depth.data(), 1, 2, 0, 0, 0, 4, 2, 0, 0);
        EXPECT_EQ(frame.At(0), c.want) << c.alpha;
        EXPECT_EQ(frame.At(1), 0x00102030u);  // equal depth
        EXPECT_EQ(frame.DepthAt(0), 0);
    }

    // Screen quads: u one texel per pixel from column 0; the texture repeats.
    const uint32_t texels[4] = {0xFF112233, 0x80445566, 0x00000000, 0xFF000000};
    SpanEntry s;
    memset(&s, 0, sizeof(s));
    s.leftX = 0;
    s.rightX = 5;
    s.leftW = -4096;             // u, so that column 0 takes texel 0
    s.rightW = 4 * 4096;
    const uint32_t uMask = 3 * 4096, vMask = 0;
    Frame copy(5, 1, 0x00808080);
    FillScreenQuadSpans(texels, &s, copy.colour.data(), 1, 5, uMask, vMask);
    const uint32_t copied[5] = {0x00112233, 0x00445566, 0, 0, 0x00112233};
    for (int x = 0; x < 5; x++) EXPECT_EQ(copy.At(x), copied[x]) << x;

    Frame blend(5, 1, 0x00808080);
    FillScreenQuadBlendSpans(texels, &s, blend.colour.data(), 1, 5, uMask, vMask);
    EXPECT_EQ(blend.At(0), 0x00112233u);  // alpha 255: the texel
    EXPECT_EQ(blend.At(2), 0x00808080u);  // alpha 0: the pixel (within one step)
    EXPECT_NE(blend.At(1), 0x00808080u);
    EXPECT_NE(blend.At(1), 0x00445566u);

    Frame add(5, 1, 0x00F0F0F0);
    FillAdditiveQuadSpans(texels, &s, add.colour.data(), 1, 5, uMask, vMask, 0x00FFFFFF);
    const uint32_t added[5] = {0x00FFFFFF, 0x00FFFFFF, 0x00F0F0F0, 0x00F0F0F0, 0x00FFFFFF};
    for (int x = 0; x < 5; x++) EXPECT_EQ(add.At(x), added[x]) << x;
    Frame scaled(1, 1, 0x00010203);
    s.rightX = 1;
    FillAdditiveQuadSpans(texels, &s, scaled.colour.data(), 1, 1, uMask, vMask, 0x00808080);
    EXPECT_EQ(scaled.At(0), 0x0009131Cu);  // 0x11, 0x22, 0x33 scaled by 128 (8, 17, 25), added
}

}  // namespace
