// The processor-only render device: near clipping, windings, row presteps, depth, the filler choice,
// lines, clearing, the frame's top byte, and a picture of a rendered scene checked pixel by pixel.
#include "engine3d/soft_render_device.h"

#include "engine3d/cpu_info.h"
#include "engine3d/device_vertex.h"
#include "engine3d/texture3d.h"
#include "gfx/picture.h"
#include "platform/file.h"
#include "tools/texture_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int W = 64, H = 48;
constexpr uint32_t BACKGROUND = 0x00102030;

// A device of W x H with zoom 1 and near plane 1: screen X = 32 x / z + 32, Y = -32 y / z + 24.
struct Scene {
    CpuData cpu{};
    RenderSettings settings{0, 0, 0, 1, 1};
    SoftRenderDevice device;

    // Without states the modes stay as a new device has them.
    explicit Scene(int w = W, int h = H, int mmx = 1, bool states = true)
        : cpu(WithMmx(mmx)), device(nullptr, &cpu, &settings, w, h)
    {
        Begin(BACKGROUND, states);
    }
    static CpuData WithMmx(int mmx)
    {
        CpuData c{};
        c.hasMMX = mmx;
        return c;
    }
    // The engine's frame start; the z test and blend mode as the opaque pass sets them.
    void Begin(uint32_t background = BACKGROUND, bool states = true)
    {
        device.BeginScene();
        device.BeginScreenSpace();
        device.Clear(background);
        device.SetProjection(1.0f, 1.0f, 0, 1.0f, 5000.0f, 0, 0, 0, 0);
        if (!states) return;
        device.SetZBuffer(1);
        device.SetDrawMode(1);
        device.SetBlendMode(0);
    }
    int Width() const { return device.Width(); }
    uint32_t At(int x, int y) { return device.GetFrameBuffer()[y * Width() + x]; }
    int32_t DepthAt(int x, int y) const { return device.DepthBuffer()[y * device.Width() + x]; }
    std::vector<uint32_t> Frame()
    {
        const uint32_t* p = device.GetFrameBuffer();
        return std::vector<uint32_t>(p, p + size_t(device.Width()) * size_t(device.Height()));
    }
    std::vector<int32_t> Depths() const
    {
        const int32_t* p = device.DepthBuffer();
        return std::vector<int32_t>(p, p + size_t(device.Width()) * size_t(device.Height()));
    }
};

// A camera-space vertex at screen (X, Y) and depth z of a W x H scene.
DeviceVertex Screen(float X, float Y, float z, float red = 0.99f, float green = 0.99f, float blue = 0.99f,
                    float u = 0, float v = 0, float alpha = 0, int w = W, int h = H)
{
    float half = float(w) / 2.0f;
    return DeviceVertex{(X - half) / half * z, (Y - float(h) / 2.0f) / -half * z, z, u, v, red, green, blue, alpha};
}

// A hand-made single-level texture.
void SetLevel(Texture3D* t, int w, int h, const std::vector<uint32_t>& texels)
{
    t->FreeLevels();
    TextureLevel& l = t->levels[0][0];
    l.width = w;
    l.height = h;
    while ((1 << l.log2Width) < w) l.log2Width++;
    l.pixels = new uint32_t[texels.size()];
    std::copy(texels.begin(), texels.end(), l.pixels);
    t->width = w;
    t->height = h;
    t->levelCount = 1;
}

TEST(SoftRenderDeviceClip, NearPlaneCutsAndOnThePlaneIsBehind)
{
    Scene s;
    struct Case {
        const char* what;
        float z0, z1, z2;
        int count;
    } cases[] = {
        {"all in front", 2, 2, 3, 3},
        {"one behind gives a quad", 0.5f, 2, 3, 4},
        {"two behind give a triangle", 0.5f, 0.25f, 3, 3},
        {"one on the plane counts as behind", 1.0f, 2, 3, 4},
        {"all behind", 0.5f, 1.0f, 0.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceVertex in[3] = {{0, 0, c.z0, 0, 0, 0, 0, 0, 0}, {1, 0, c.z1, 1, 0, 1, 0, 0, 0}, {0, 1, c.z2, 0, 1, 0, 1, 0, 1}};
        DeviceVertex out[MAX_CLIPPED_VERTICES];
        int n = s.device.ClipPolygon(in, 3, out);
        ASSERT_EQ(n, c.count);
        for (int i = 0; i < n; i++) EXPECT_GT(out[i].z, 0.99f) << i;
    }
    // The cut point lies on the plane with every attribute interpolated: from z 0.5 to 2, t = 1/3.
    DeviceVertex in[3] = {{0, 0, 0.5f, 0, 0, 0, 0, 0, 0}, {3, 0, 2, 3, 0, 0.9f, 0, 0, 0}, {0, 3, 2, 0, 3, 0, 0, 0, 0}};
    DeviceVertex out[MAX_CLIPPED_VERTICES];
    ASSERT_EQ(s.device.ClipPolygon(in, 3, out), 4);
    EXPECT_FLOAT_EQ(out[0].z, 1.0f);
    EXPECT_FLOAT_EQ(out[0].x, 1.0f);
    EXPECT_FLOAT_EQ(out[0].red, 0.3f);
    EXPECT_FLOAT_EQ(out[3].y, 1.0f);
    // Untextured clipping leaves u and v of new vertices alone; with a texture they are interpolated.
    EXPECT_EQ(out[0].u, 0.0f);
    Texture3D t;
    SetLevel(&t, 1, 1, {0xFFFFFFFF});
    s.device.SetTexture(0, &t);
    ASSERT_EQ(s.device.ClipPolygon(in, 3, out), 4);
    EXPECT_FLOAT_EQ(out[0].u, 1.0f);
}

TEST(SoftRenderDeviceClip, PolygonsThroughTheNearPlaneAreDrawn)
{
    // A vertex on the plane repeats itself after clipping, here as the first two corners; the polygon is
    // still drawn from the others.
    for (float z0 : {1.0f, 0.5f}) {
        SCOPED_TRACE(z0);
        Scene s;
        DeviceVertex tri[3] = {Screen(10, 40, 2, 0.5f, 0, 0), {0, 0, z0, 0, 0, 0.5f, 0, 0, 0}, Screen(60, 40, 2, 0.5f, 0, 0)};
        s.device.DrawPolygon(tri, 3);
        EXPECT_EQ(s.At(40, 39), 0x00800000u);
    }
}

TEST(SoftRenderDevice, BothWindingsGiveTheSameFrame)
{
    Texture3D t;
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; i++) texels[size_t(i)] = 0xFF000000u | uint32_t(i * 0x0F0B07);
    SetLevel(&t, 4, 4, texels);
    const std::vector<std::vector<DeviceVertex>> polygons = {
        {Screen(5, 3, 2, 0.9f, 0.1f, 0.2f), Screen(60, 12, 3, 0.1f, 0.8f, 0.3f), Screen(20, 44, 5, 0.4f, 0.4f, 0.9f)},
        {Screen(2, 2, 2, 0.9f, 0.9f, 0.9f, 0, 0), Screen(50, 6, 4, 0.9f, 0.9f, 0.9f, 2, 0),
         Screen(58, 40, 6, 0.5f, 0.9f, 0.9f, 2, 2), Screen(8, 30, 3, 0.9f, 0.9f, 0.5f, 0, 2)},
        {Screen(30, 5, 0.5f, 0.9f, 0, 0, 0.5f, 0), Screen(62, 45, 3, 0, 0.9f, 0, 1, 1), Screen(3, 40, 2, 0, 0, 0.9f, 0, 1)},
    };
    for (int textured = 0; textured < 2; textured++)
        for (size_t p = 0; p < polygons.size(); p++) {
            SCOPED_TRACE(testing::Message() << "polygon " << p << (textured ? " textured" : " gouraud"));
            Scene a, b;
            std::vector<DeviceVertex> forward = polygons[p], backward(forward.rbegin(), forward.rend());
            a.device.SetTexture(textured ? 0 : -1, &t);
            b.device.SetTexture(textured ? 0 : -1, &t);
            a.device.DrawPolygon(forward.data(), int32_t(forward.size()));
            b.device.DrawPolygon(backward.data(), int32_t(backward.size()));
            std::vector<uint32_t> frame = a.Frame();
            EXPECT_EQ(frame, b.Frame());
            EXPECT_EQ(a.Depths(), b.Depths());
            EXPECT_GT(std::count_if(frame.begin(), frame.end(), [](uint32_t c) { return c != BACKGROUND; }), 200);
        }
}

TEST(SoftRenderDevice, RowsTakeTheValuesOneRowBelow)
{
    // Red grows 1/128 per row from the top vertex, so the output red of a row (lane >> 7) is twice the
    // rows it lies below the top, counted at y = row + 1.
    struct Case {
        const char* what;
        float top;
        int firstRow;
    } cases[] = {{"top edge at 10.0", 10.0f, 10}, {"top at 10.5", 10.5f, 10}, {"above the frame", -6.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        const float red = 32.0f / 128.0f;
        DeviceVertex tri[3] = {Screen(32, c.top, 2, 0, 0, 0), Screen(0, c.top + 32, 2, red, 0, 0),
                               Screen(64, c.top + 32, 2, red, 0, 0)};
        s.device.DrawPolygon(tri, 3);
        if (c.firstRow > 0) {
            EXPECT_EQ(s.At(31, c.firstRow - 1), BACKGROUND);
        }
        for (int row = c.firstRow; row < c.firstRow + 6; row++) {
            float y = float(row + 1);
            uint32_t want = uint32_t((y - c.top) * 256.0f) >> 7;
            EXPECT_EQ(s.At(31, row), want << 16) << row;
        }
        int end = int(c.top + 32);  // rows run up to the one above trunc(bottom)
        EXPECT_NE(s.At(31, end - 1), BACKGROUND);
        EXPECT_EQ(s.At(31, end), BACKGROUND);
    }
}

TEST(SoftRenderDevice, EqualDepthIsNotDrawn)
{
    Scene s;
    auto tri = [](float z, float red, float green) {
        return std::vector<DeviceVertex>{Screen(4, 4, z, red, green, 0), Screen(60, 8, z, red, green, 0),
                                         Screen(30, 44, z, red, green, 0)};
    };
    s.device.DrawPolygon(tri(2, 0.5f, 0).data(), 3);
    EXPECT_EQ(s.At(30, 20), 0x00800000u);
    EXPECT_EQ(s.DepthAt(30, 20), int32_t(-2147483648.0f * 0.5f));
    s.device.DrawPolygon(tri(2, 0, 0.5f).data(), 3);  // the same depth
    EXPECT_EQ(s.At(30, 20), 0x00800000u);
    s.device.DrawPolygon(tri(3, 0, 0.5f).data(), 3);  // farther
    EXPECT_EQ(s.At(30, 20), 0x00800000u);
    s.device.DrawPolygon(tri(1.5f, 0, 0.5f).data(), 3);  // nearer
    EXPECT_EQ(s.At(30, 20), 0x00008000u);
}

TEST(SoftRenderDevice, FillerChoiceTable)
{
    // A 2 x 1 texture over the whole frame: the left half shows texel 0 (key green), the right texel 1.
    const uint32_t keyPixel = 0x0000FD00, whitePixel = 0x00FDFDFD, BLENDED = 1;
    struct Case {
        const char* what;
        int zTest;  // -2: as the device starts
        int alphaTexture, hasKey, blend;
        uint32_t left, right;  // pixels over the key and the other texel; BLENDED: neither
        int depthLeft, depthRight;  // written
    } cases[] = {
        {"z off: plain, key included", 0, 1, 1, 0, keyPixel, whitePixel, 0, 0},
        {"alpha texture, blend 1", 1, 1, 1, 1, BACKGROUND, BLENDED, 0, 0},
        {"alpha texture, blend 0: nothing", 1, 1, 0, 0, BACKGROUND, BACKGROUND, 0, 0},
        {"alpha texture, modes as the device starts: nothing", -2, 1, 0, 0, BACKGROUND, BACKGROUND, 0, 0},
        {"key texels, z as the device starts", -2, 0, 1, 0, BACKGROUND, whitePixel, 0, 1},
        {"key texels, blend 1", 1, 0, 1, 1, BACKGROUND, whitePixel, 0, 1},
        {"neither: the key is a texel", 1, 0, 0, 0, keyPixel, whitePixel, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(W, H, 1, c.zTest != -2);
        if (c.zTest != -2) {
            s.device.SetZBuffer(c.zTest);
            s.device.SetBlendMode(c.blend);
        }
        Texture3D t;
        SetLevel(&t, 2, 1, {TEXTURE_KEY, c.alphaTexture ? 0x80FFFFFFu : 0xFFFFFFFFu});
        t.alpha = c.alphaTexture;
        t.hasKeyTexels = c.hasKey;
        EXPECT_EQ(s.device.SetTexture(5, &t), 0);
        DeviceVertex quad[4] = {Screen(-1, -1, 2, 0.99f, 0.99f, 0.99f, 0, 0), Screen(65, -1, 2, 0.99f, 0.99f, 0.99f, 1, 0),
                                Screen(65, 49, 2, 0.99f, 0.99f, 0.99f, 1, 0), Screen(-1, 49, 2, 0.99f, 0.99f, 0.99f, 0, 0)};
        s.device.DrawPolygon(quad, 4);
        uint32_t left = s.At(12, 20), right = s.At(50, 20);
        if (c.right == BLENDED) {
            EXPECT_NE(right, BACKGROUND);
            EXPECT_NE(right, whitePixel);
        } else {
            EXPECT_EQ(right, c.right);
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(s.DepthAt(12, 20) != 0, c.depthLeft != 0);
        EXPECT_EQ(s.DepthAt(50, 20) != 0, c.depthRight != 0);
    }
}

TEST(SoftRenderDevice, TextureSelectionAndMissingPixels)
{
    Scene s;
    Texture3D t;
    SetLevel(&t, 1, 1, {0xFF0000FF});
    EXPECT_EQ(s.device.SetTexture(3, &t), 0);
    EXPECT_EQ(s.device.SetTexture(-1, &t), 1);
    DeviceVertex tri[3] = {Screen(4, 4, 2, 0.5f, 0.5f, 0), Screen(60, 8, 2, 0.5f, 0.5f, 0), Screen(30, 44, 2, 0.5f, 0.5f, 0)};
    s.device.DrawPolygon(tri, 3);
    EXPECT_EQ(s.At(30, 20), 0x00808000u);  // untextured
    // A texture without pixels (it failed to load) draws nothing.
    Texture3D empty;
    s.Begin();
    s.device.SetTexture(4, &empty);
    s.device.DrawPolygon(tri, 3);
    EXPECT_EQ(s.At(30, 20), BACKGROUND);
}

TEST(SoftRenderDevice, PolygonsWithoutAreaAreDropped)
{
    Scene s;
    const std::vector<std::vector<DeviceVertex>> polygons = {
        {Screen(4, 4, 2), Screen(30, 20, 2), Screen(56, 36, 2)},         // on one line
        {Screen(4, 4, 2), Screen(4, 4, 2), Screen(56, 36, 2)},           // two corners the same
        {Screen(10, 10, 2), Screen(10.0001f, 10, 2), Screen(10, 10.0001f, 2)},
        {Screen(std::nanf(""), 4, 2), Screen(4, 4, 2), Screen(30, 40, 2)},  // not a number
    };
    for (const auto& p : polygons) s.device.DrawPolygon(p.data(), int32_t(p.size()));
    std::vector<uint32_t> frame = s.Frame();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), BACKGROUND), long(W * H));
    // A quad whose first three corners lie on a line still has area from the others.
    DeviceVertex quad[4] = {Screen(4, 4, 2, 0.5f, 0, 0), Screen(30, 4, 2, 0.5f, 0, 0), Screen(56, 4, 2, 0.5f, 0, 0),
                            Screen(30, 40, 2, 0.5f, 0, 0)};
    s.device.DrawPolygon(quad, 4);
    EXPECT_EQ(s.At(30, 20), 0x00800000u);
}

TEST(SoftRenderDevice, LinesSkipColumnZeroAndTheNearPlane)
{
    auto point = [](float X, float Y, float z) {
        DeviceVertex v = Screen(X, Y, z);
        return std::vector<float>{v.x, v.y, v.z};
    };
    struct Case {
        const char* what;
        std::vector<float> p1, p2;
        int drawn;  // pixels changed
        int x, y;   // one of them, when drawn
    } cases[] = {
        {"vertical at column 0", point(0, 5, 2), point(0.5f, 40, 2), 0, 0, 0},
        {"vertical at column 5", point(5, 5, 2), point(5, 40, 2), 35, 5, 20},
        {"horizontal at row 0", point(3, 0, 2), point(60, 0.9f, 2), 0, 0, 0},
        {"horizontal at row 7", point(3, 7, 2), point(60, 7, 2), 57, 30, 7},
        {"both ends behind", point(5, 5, 0.5f), point(20, 40, 1.0f), 0, 0, 0},
        {"one end behind is cut at y 28.75", point(20, 10, 0.5f), point(20, 40, 2.5f), 12, 20, 35},
        {"a single point", point(9, 9, 2), point(9, 9, 2), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.device.SetZBuffer(0);
        s.device.DrawLine(c.p1.data(), c.p2.data(), 0xFFFFFFFF, 0xFFFFFFFF);
        std::vector<uint32_t> frame = s.Frame();
        EXPECT_EQ(long(W * H) - std::count(frame.begin(), frame.end(), BACKGROUND), long(c.drawn));
        if (c.drawn) {  // alpha 255: 254 at most
            EXPECT_EQ(s.At(c.x, c.y), 0x00FEFEFEu);
        }
        EXPECT_EQ(s.Depths(), std::vector<int32_t>(size_t(W * H), 0));  // lines never write depth
    }
    // Half alpha blends; the z test hides a line behind a polygon.
    Scene s;
    std::vector<float> a = point(5, 5, 2), b = point(5, 40, 2);
    s.device.DrawLine(a.data(), b.data(), 0x80FF0000, 0x80FF0000);
    EXPECT_EQ(s.At(5, 20), uint32_t((0x10 * 127 >> 8) + (128 * 255 >> 8)) << 16 | uint32_t(0x20 * 127 >> 8) << 8 |
                               uint32_t(0x30 * 127 >> 8));
    DeviceVertex tri[3] = {Screen(0, 0, 1.5f, 0.5f, 0, 0), Screen(64, 0, 1.5f, 0.5f, 0, 0), Screen(0, 48, 1.5f, 0.5f, 0, 0)};
    s.device.DrawPolygon(tri, 3);
    uint32_t before = s.At(5, 20);
    s.device.DrawLine(a.data(), b.data(), 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(s.At(5, 20), before);
}

TEST(SoftRenderDevice, ClearAndTopByte)
{
    Scene s;
    DeviceVertex tri[3] = {Screen(4, 4, 2), Screen(60, 8, 2), Screen(30, 44, 2)};
    s.device.DrawPolygon(tri, 3);
    std::vector<uint32_t> drawn = s.Frame();
    s.settings.clearBeforeFrame = 0;
    s.device.Clear(0x00FFFFFF);
    EXPECT_EQ(s.Frame(), drawn);
    EXPECT_EQ(s.Depths(), std::vector<int32_t>(size_t(W * H), 0));

    // Every way of writing pixels leaves the frame's top byte 0.
    s.settings.clearBeforeFrame = 1;
    s.device.Clear(0xFF123456);
    EXPECT_EQ(s.At(0, 0), 0x00123456u);
    s.device.PutPixel(3.7f, 2.2f, 0xFFABCDEF);
    EXPECT_EQ(s.At(3, 2), 0x00ABCDEFu);
    s.device.PutPixel(-0.5f, 2, 0xFFFFFFFF);  // truncates to 0
    s.device.PutPixel(64, 2, 0xFFFFFFFF);
    Texture3D t;
    SetLevel(&t, 2, 2, {0x80FF8040, 0xFF00FF00, 0x20FFFFFF, 0xFF804020});
    t.alpha = 1;
    DeviceVertex quad[4] = {Screen(2, 2, 2, 0.9f, 0.9f, 0.9f, 0, 0, 0.6f), Screen(62, 3, 2, 0.9f, 0.9f, 0.9f, 1, 0, 0.6f),
                            Screen(60, 46, 2, 0.9f, 0.9f, 0.9f, 1, 1, 0.6f), Screen(3, 44, 2, 0.9f, 0.9f, 0.9f, 0, 1, 0.6f)};
    for (int blend : {1, 2}) {
        s.device.SetBlendMode(blend);
        s.device.SetTexture(-1, nullptr);
        s.device.DrawPolygon(quad, 4);
        s.device.SetTexture(1, &t);
        s.device.DrawPolygon(quad, 4);
    }
    const float p1[3] = {-1, -1, 2}, p2[3] = {1, 0.5f, 2};
    s.device.DrawLine(p1, p2, 0xFF00FF00, 0x8000FFFF);
    s.device.DrawLineSmooth(p1, p2, 0xFFFFFF00, 0xFFFFFFFF);
    s.device.DrawLine2D(2, 2, 1, 1, 30, 20, 0xFFFFFFFF);
    DeviceVertex screenQuad[4] = {{1, 1, 1, 0, 0, 1, 1, 1, 1}, {60, 2, 1, 1, 0, 1, 1, 1, 1},
                                  {62, 40, 1, 1, 1, 1, 1, 1, 1}, {2, 44, 1, 0, 1, 1, 1, 1, 1}};
    s.device.BeginScreenSpace();
    for (int blend : {0, 1}) {
        s.device.SetBlendMode(blend);
        s.device.DrawPolygon(screenQuad, 4);
    }
    s.device.SetDrawMode(2);
    s.device.DrawPolygon(screenQuad, 4);
    std::vector<uint32_t> frame = s.Frame();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t c) { return (c >> 24) == 0; }));
    EXPECT_NE(std::count(frame.begin(), frame.end(), 0x00123456u), long(W * H));
}

TEST(SoftRenderDevice, ScreenQuadsInEitherWinding)
{
    Texture3D t;
    SetLevel(&t, 2, 1, {0xFF2040C0, 0x00000000});
    DeviceVertex quad[4] = {{4, 4, 1, 0, 0, 0.5f, 0.5f, 0.5f, 1}, {60, 4, 1, 1, 0, 0.5f, 0.5f, 0.5f, 1},
                            {60, 40, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1}, {4, 40, 1, 0, 1, 0.5f, 0.5f, 0.5f, 1}};
    DeviceVertex reversed[4] = {quad[3], quad[2], quad[1], quad[0]};
    for (int drawMode : {1, 2}) {
        SCOPED_TRACE(drawMode);
        std::vector<uint32_t> frames[2];
        for (int r = 0; r < 2; r++) {
            Scene s;
            s.device.BeginScreenSpace();
            s.device.SetDrawMode(drawMode);
            s.device.SetTexture(0, &t);
            s.device.DrawPolygon(r ? reversed : quad, 4);
            frames[r] = s.Frame();
            if (drawMode == 1) {
                EXPECT_EQ(s.At(10, 20), 0x002040C0u);  // copied, top byte 0
                EXPECT_EQ(s.At(50, 20), 0u);
            } else {
                // added at half strength; a texel of colour 0 is skipped
                EXPECT_EQ(s.At(10, 20), 0x001F3F8Fu);
                EXPECT_EQ(s.At(50, 20), BACKGROUND);
            }
        }
        EXPECT_EQ(frames[0], frames[1]);
    }
}

TEST(SoftRenderDevice, MipmappingPicksASmallerLevel)
{
    Scene s;
    s.settings.mipmapping = 1;
    Texture3D t;
    for (int k = 0; k < 4; k++) {
        TextureLevel& l = t.levels[0][k];
        l.width = l.height = 64 >> k;
        l.log2Width = 6 - k;
        l.pixels = new uint32_t[size_t(l.width * l.height)];
        std::fill(l.pixels, l.pixels + l.width * l.height, 0xFF000000u | uint32_t(0x30 * (k + 1)));
    }
    t.levelCount = 4;
    t.mipmapped = 1;
    s.device.SetTexture(0, &t);
    // a side of D pixels over the whole texture: D / 64 screen pixels per texel of level 0
    struct Case {
        float size;
        int level;
    } cases[] = {{48, 0}, {20, 1}, {6, 3}, {2, 3}};
    for (const Case& c : cases) {
        s.Begin();
        DeviceVertex quad[4] = {Screen(4, 4, 2, 0.99f, 0.99f, 0.99f, 0, 0), Screen(4 + c.size, 4, 2, 0.99f, 0.99f, 0.99f, 1, 0),
                                Screen(4 + c.size, 4 + c.size, 2, 0.99f, 0.99f, 0.99f, 1, 1),
                                Screen(4, 4 + c.size, 2, 0.99f, 0.99f, 0.99f, 0, 1)};
        s.device.DrawPolygon(quad, 4);
        uint32_t t = 0x30u * uint32_t(c.level + 1);
        uint32_t modulated = ((t * 257 / 2) * 32440 >> 16) >> 6;  // times 0.99
        EXPECT_EQ(s.At(5, 5) & 0xFF, modulated) << c.size;
    }
}

TEST(SoftRenderDevice, WithoutMmxNoPolygonIsFilled)
{
    Scene s(W, H, 0);
    DeviceVertex tri[3] = {Screen(4, 4, 2), Screen(60, 8, 2), Screen(30, 44, 2)};
    s.device.DrawPolygon(tri, 3);
    EXPECT_EQ(s.At(30, 20), BACKGROUND);
    const float p1[3] = {0, -0.5f, 2}, p2[3] = {0, 0.5f, 2};
    s.device.DrawLine(p1, p2, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_NE(s.At(32, 24), BACKGROUND);
}

// A clipped Gouraud triangle and a textured triangle in perspective, saved as a TGA picture and read
// back: the picture holds the frame's pixels, and the pixels show what was drawn.
TEST(SoftRenderDevicePicture, ClippedGouraudAndTexturedTriangles)
{
    const int w = 160, h = 120;
    Scene s(w, h);
    s.Begin(0x00000040);
    auto at = [&](float X, float Y, float z, float r, float g, float b, float u = 0, float v = 0) {
        return Screen(X, Y, z, r, g, b, u, v, 0, w, h);
    };
    // The red corner lies behind the near plane: the triangle is cut into a quad.
    DeviceVertex gouraud[3] = {at(20, 10, 0.5f, 0.99f, 0, 0), at(150, 30, 4, 0, 0.99f, 0), at(30, 110, 3, 0, 0, 0.99f)};
    s.device.DrawPolygon(gouraud, 3);
    // A checkerboard of 8 x 8 texels in front of it, repeated twice, read from a .tex file.
    std::vector<uint32_t> checker(64);
    for (int i = 0; i < 64; i++) checker[size_t(i)] = ((i % 8) / 2 + (i / 8) / 2) % 2 ? 0x00FFFF00 : 0x00FF00FF;
    std::vector<uint8_t> bytes = EncodeTex(MakeTexChain(24, 8, 8, checker));
    Texture3D t;
    ASSERT_EQ(Texture3D::DecodeTex(bytes.data(), bytes.size(), &t.sourceA), 0);
    ASSERT_EQ(t.ConvertTexLevel(0, 0, 0), 0);
    s.device.SetTexture(1, &t);
    DeviceVertex textured[3] = {at(90, 20, 2, 0.99f, 0.99f, 0.99f, 0, 0), at(155, 100, 2.5f, 0.99f, 0.99f, 0.99f, 2, 0),
                                at(70, 115, 1.5f, 0.99f, 0.99f, 0.99f, 0, 2)};
    s.device.DrawPolygon(textured, 3);

    // The frame as a 24-bit picture.
    Picture picture(w, h, 24);
    ASSERT_NE(picture.pixels, nullptr);
    const uint32_t* frame = s.device.GetFrameBuffer();
    for (int i = 0; i < w * h; i++)
        for (int k = 0; k < 3; k++) picture.pixels[3 * i + k] = uint8_t(frame[i] >> (8 * k));
    const std::string dir = platform::MakeTempDir("twkframe");
    ASSERT_FALSE(dir.empty());
    const std::string file = dir + "/frame.tga";
    ASSERT_EQ(picture.SaveTGA(nullptr, 0, file.c_str()), 1);
    std::vector<unsigned char> saved;
    ASSERT_TRUE(platform::ReadWholeFile(file.c_str(), &saved));
    platform::RemoveTree(dir.c_str());
    Picture read;
    ASSERT_EQ(read.DecodeTGA(saved.data(), saved.size(), nullptr), 1);
    ASSERT_EQ(read.width, w);
    ASSERT_EQ(read.height, h);
    ASSERT_EQ(read.bytesPerPixel, 3);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = read.pixels + 3 * (size_t(y) * size_t(w) + size_t(x));
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    for (int i = 0; i < w * h; i++) ASSERT_EQ(pixel(i % w, i / w), frame[i] & 0x00FFFFFF) << i;

    auto channels = [](uint32_t c) { return std::vector<int>{int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)}; };
    EXPECT_EQ(pixel(2, 2), 0x00000040u);      // background
    EXPECT_EQ(pixel(150, 5), 0x00000040u);
    std::vector<int> nearGreen = channels(pixel(140, 31)), nearBlue = channels(pixel(32, 104));
    EXPECT_GT(nearGreen[1], 200);
    EXPECT_LT(nearGreen[2], 60);
    EXPECT_GT(nearBlue[2], 180);
    // Near the cut, from (26, 70) to (94, 21), the colour is mostly red: the cut points lie a fifth and a
    // seventh of the way from the red corner, and the area beyond it stays background.
    std::vector<int> cut = channels(pixel(62, 50));
    EXPECT_GT(cut[0], cut[1]);
    EXPECT_GT(cut[0], cut[2]);
    EXPECT_EQ(pixel(50, 40), 0x00000040u);
    // Every pixel of the textured triangle is one of the two checker colours modulated by 0.99.
    const uint32_t magenta = 0x00FD00FD, yellow = 0x00FDFD00;
    int texturedPixels = 0, yellowPixels = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t c = pixel(x, y);
            if (c == magenta || c == yellow) texturedPixels++;
            if (c == yellow) yellowPixels++;
        }
    EXPECT_GT(texturedPixels, 2500);
    EXPECT_GT(yellowPixels, texturedPixels / 3);
    EXPECT_LT(yellowPixels, 2 * texturedPixels / 3);
    EXPECT_TRUE(pixel(100, 60) == magenta || pixel(100, 60) == yellow);
}

}  // namespace
