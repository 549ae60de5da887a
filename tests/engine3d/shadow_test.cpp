// Projected shadows on a recording device: the shadow textures and their sizes, the silhouette of a
// box inside the lit zone, the buffer left empty, a sun at or below the horizon and degenerate extents.
#include "engine3d/engine3d.h"

#include "engine3d/mesh3d.h"
#include "engine3d/texture3d.h"
#include "frame_scene.h"
#include "tools/demo_model.h"

namespace {

// The twelve faces of a box, wound alike.
std::vector<SceneTriangle> Box(Vec3 low, Vec3 high)
{
    const Vec3 p[8] = {{low.x, low.y, low.z},  {high.x, low.y, low.z},  {high.x, high.y, low.z},  {low.x, high.y, low.z},
                       {low.x, low.y, high.z}, {high.x, low.y, high.z}, {high.x, high.y, high.z}, {low.x, high.y, high.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    std::vector<SceneTriangle> t;
    for (const auto& q : quads) {
        t.push_back({p[q[0]], p[q[1]], p[q[2]]});
        t.push_back({p[q[0]], p[q[2]], p[q[3]]});
    }
    return t;
}

class Shadows : public FrameScene {
protected:
    void SetUp() override
    {
        FrameScene::SetUp();
        std::string why;
        ASSERT_EQ(WriteDemoShadowTextures(root.c_str(), &why), 1) << why;
    }
    const Texture3D* SunTexture() const
    {
        int slot = engine->shadowTextures[SHADOW_TEXTURES - 1];
        return slot >= 0 ? engine->textures[slot] : nullptr;
    }
    // The pixels of the sun's texture other than 0, and whether all of them equal value.
    int ShadowTexels(uint32_t value, bool* allEqual) const
    {
        const TextureLevel& l = SunTexture()->levels[0][0];
        int n = 0;
        *allEqual = true;
        for (int i = 0; i < l.width * l.height; i++) {
            if (!l.pixels[i]) continue;
            n++;
            if (l.pixels[i] != value) *allEqual = false;
        }
        return n;
    }
    bool BufferEmpty() const
    {
        for (int i = 0; i < SHADOW_BUFFER_SIDE * SHADOW_BUFFER_SIDE; i++)
            if (engine->silhouetteBuffer[i]) return false;
        return true;
    }
    void PutShadowTexture(int side, int asSide)
    {
        Put("engine/textures/particles/shadowdummy" + std::to_string(side) + ".bmp",
            EncodeEngineBmp24(asSide, asSide, std::vector<uint32_t>(size_t(asSide * asSide), 0)));
    }
};

TEST_F(Shadows, TexturesLoadEachOfItsOwnSize)
{
    const struct {
        int side, asSide;  // the file shadowdummy<side>.bmp holds a picture of asSide (0: no file)
        int code, loaded;
    } cases[] = {
        {8, 8, 0, 5},
        {32, 0, TEXTURE_ERROR_OPEN, 2},
        {128, 256, TEXTURE_ERROR_BMP, 4},  // would be read past the silhouette buffer
        {8, 16, TEXTURE_ERROR_BMP, 0},
    };
    for (const auto& c : cases) {
        std::string why;
        ASSERT_EQ(WriteDemoShadowTextures(root.c_str(), &why), 1) << why;
        engine->FreeAllTextures();
        if (c.asSide)
            PutShadowTexture(c.side, c.asSide);
        else
            platform::RemoveFile((root + "/engine/textures/particles/shadowdummy" + std::to_string(c.side) + ".bmp").c_str());
        EXPECT_EQ(engine->LoadShadowTextures(), c.code) << c.side;
        for (int k = 0; k < SHADOW_TEXTURES; k++) {
            const int slot = engine->shadowTextures[k];
            EXPECT_EQ(slot >= 0, k < c.loaded) << c.side << ": " << k;
            if (slot >= 0) {
                EXPECT_EQ(engine->textures[slot]->levels[0][0].width, 8 << k);
            }
        }
        // A refused texture takes no slot.
        int textures = 0;
        for (const Texture3D* t : engine->textures) textures += t != nullptr;
        EXPECT_EQ(textures, c.loaded) << c.side;
    }
}

// Without its textures no shadow is drawn, and never with the engine's texture 0.
TEST_F(Shadows, FailedTextureLoadDrawsNoShadow)
{
    ASSERT_EQ(PutTexture("wall", 0x808080), 0);
    platform::RemoveTree((root + "/engine/textures/particles").c_str());
    EXPECT_EQ(engine->LoadShadowTextures(), TEXTURE_ERROR_OPEN);
    ASSERT_EQ(Load(SceneModel(Box({-0.5f, 1.5f, 9.5f}, {0.5f, 2.5f, 10.5f}))), 0);
    Frame();
    EXPECT_EQ(device->Quads(), 0);
    for (int32_t t : device->textureCalls) {
        EXPECT_NE(t, 0);
    }
}

// Inside the lit zone every vertex has the same intensity: the silhouette is flat, alpha byte 82.
TEST_F(Shadows, BoxInsideTheZoneCastsAlpha82)
{
    ASSERT_EQ(engine->LoadShadowTextures(), 0);
    ASSERT_EQ(Load(SceneModel(Box({-0.5f, 1.5f, 9.5f}, {0.5f, 2.5f, 10.5f}))), 0);
    for (int frame = 0; frame < 2; frame++) {
        Frame();
        ASSERT_NE(model.shadowVisibility, 0);
        const Mesh3D* m = engine->meshes[model.meshes[0]];
        for (int v = 0; v < m->vertexCount; v++) {
            if (m->vertices[v].used) {
                EXPECT_NEAR(m->vertices[v].litColour[1], 0.3211f, 1e-4) << v;
            }
        }
        bool allEqual = false;
        EXPECT_GT(ShadowTexels(82u << 24, &allEqual), 1000);
        EXPECT_TRUE(allEqual);
        EXPECT_TRUE(BufferEmpty()) << "frame " << frame;
        ASSERT_EQ(device->Quads(), 1);
        const RecordingDevice::Polygon& quad = device->polygons.back();
        EXPECT_EQ(quad.texture, engine->shadowTextures[SHADOW_TEXTURES - 1]);
        EXPECT_EQ(quad.blendMode, 1);
        EXPECT_EQ(engine->shadowFactor, 0.6f);
    }
}

TEST_F(Shadows, NoShadowWithTheSunAtOrBelowTheHorizon)
{
    ASSERT_EQ(engine->LoadShadowTextures(), 0);
    ASSERT_EQ(Load(SceneModel(Box({-0.5f, 1.5f, 9.5f}, {0.5f, 2.5f, 10.5f}))), 0);
    for (float height : {0.0f, -20.0f}) {
        engine->sunPosition.y = height;
        Frame();
        EXPECT_EQ(device->Quads(), 0) << height;
        bool allEqual = false;
        EXPECT_EQ(ShadowTexels(0, &allEqual), 0) << height;
        EXPECT_TRUE(BufferEmpty());
    }
}

// A model seen edge-on from the sun has a ground extent of 0 in x: nothing to spread over texels. Just
// above the limit the silhouette still stays inside the buffer.
TEST_F(Shadows, DegenerateGroundExtent)
{
    ASSERT_EQ(engine->LoadShadowTextures(), 0);
    engine->sunPosition = {0.0f, 70.0f, 70.0f};
    const struct {
        float width;
        int quads;
    } cases[] = {{0.0f, 0}, {1e-3f, 1}, {0.01f, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(Load(SceneModel(Box({-c.width / 2, 1.5f, 9.5f}, {c.width / 2, 2.5f, 10.5f}))), 0);
        Frame();
        EXPECT_EQ(device->Quads(), c.quads) << c.width;
        EXPECT_TRUE(BufferEmpty()) << c.width;
    }
    // Every vertex in one point.
    const SceneTriangle point = {{0, 2, 10}, {0, 2, 10}, {0, 2, 10}};
    ASSERT_EQ(Load(SceneModel({point, point})), 0);
    Frame();
    EXPECT_EQ(device->Quads(), 0);
    EXPECT_TRUE(BufferEmpty());
}

}  // namespace
