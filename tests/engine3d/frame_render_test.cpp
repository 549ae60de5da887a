// Frame rendering on a recording device: which boxes the camera sees, static meshes moved with their
// instance, faces cut by the near plane, back faces and zero-area faces, texture changes and kit parts.
#include "engine3d/engine3d.h"

#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "frame_scene.h"

namespace {

using FrameRender = FrameScene;

Mesh3D* MeshOf(Engine3D& e, const Model3D& m) { return e.meshes[m.meshes[0]]; }

TEST_F(FrameRender, ModelBoxAgainstTheView)
{
    ASSERT_EQ(Load(SceneModel(FacingSquare(0, 0, 0))), 0);
    const struct {
        float x, y, z;
        int state, polygons;
    } cases[] = {
        {0, 0, 10, 2, 2},     // wholly inside
        {0, 0, -5, 0, 0},     // behind the near plane
        {-10, 0, 10, 1, 2},   // across the left edge
        {0, 10, 10, 1, 2},    // across the top edge
        {-30, 0, 10, 0, 0},   // wholly beyond the left edge
        {0, 0, 200, 0, 0},    // beyond the far plane
    };
    for (const auto& c : cases) {
        Place(c.x, c.y, c.z);
        Frame();
        EXPECT_EQ(model.visibilityState, c.state) << c.x << ", " << c.y << ", " << c.z;
        EXPECT_EQ(int(device->polygons.size()), c.polygons) << c.x << ", " << c.y << ", " << c.z;
    }
}

// A static model's boxes are measured unmoved; culling must see where the instance puts them.
TEST_F(FrameRender, StaticMeshBoxesMoveWithTheInstance)
{
    const struct {
        float modelZ, placeZ;
        int state, polygons;
    } cases[] = {
        {10, -20, 0, 0},  // in front as measured, behind the camera where it stands
        {-5, 15, 2, 2},   // behind as measured, in front where it stands
        {10, 0, 2, 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Load(SceneModel(FacingSquare(0, 0, c.modelZ)), 1), 0);
        Place(0, 0, c.placeZ);
        Frame(LIGHT_FULL_BRIGHT, 0);
        EXPECT_EQ(model.visibilityState, 2);
        EXPECT_EQ(MeshOf(*engine, model)->visible, c.state) << c.modelZ << " at " << c.placeZ;
        EXPECT_EQ(int(device->polygons.size()), c.polygons) << c.modelZ << " at " << c.placeZ;
    }
}

// A face with one vertex behind the near plane is judged by its cut quad: wholly above the view, it
// is not drawn (two-sided, so that its winding does not decide).
TEST_F(FrameRender, FaceCutByTheNearPlane)
{
    const struct {
        float lift;
        int polygons;
    } cases[] = {{4, 0}, {0, 1}};
    for (const auto& c : cases) {
        const SceneTriangle t = {{-1, c.lift, 0.5f}, {1, c.lift, 3}, {-1, c.lift + 1, 3}};
        ASSERT_EQ(Load(SceneModel({t}, 1)), 0);
        Frame();
        EXPECT_EQ(model.visibilityState, 1) << c.lift;
        EXPECT_EQ(MeshOf(*engine, model)->vertices[0].clipCode, 16) << c.lift;
        EXPECT_EQ(int(device->polygons.size()), c.polygons) << c.lift;
    }
}

// Front, back and zero-area faces, one-sided and two-sided.
TEST_F(FrameRender, BackFacesAndZeroAreaFaces)
{
    const SceneTriangle front = {{-0.5f, -0.5f, 10}, {-0.5f, 0.5f, 10}, {0.5f, -0.5f, 10}};
    const SceneTriangle back = {front.a, front.c, front.b};
    const SceneTriangle line = {{0, 0, 10}, {1, 1, 10}, {2, 2, 10}};
    const struct {
        uint32_t flags;
        std::vector<float> drawnFirstY;  // the first vertex's y of each polygon, in order
    } cases[] = {{0, {-0.5f}}, {1, {-0.5f, -0.5f, 0.0f}}};
    for (const auto& c : cases) {
        ASSERT_EQ(Load(SceneModel({front, back, line}, c.flags)), 0);
        Frame(LIGHT_ZONE_SHADE, 0);
        EXPECT_EQ(engine->cullingSwitch, 1 - int(c.flags));
        ASSERT_EQ(device->polygons.size(), c.drawnFirstY.size()) << "two-sided " << c.flags;
        for (size_t i = 0; i < c.drawnFirstY.size(); i++) {
            EXPECT_EQ(device->polygons[i].vertices[0].y, c.drawnFirstY[i]);
        }
        if (c.flags) {
            // Both windings reach the device as they stand; it turns them itself.
            EXPECT_EQ(device->polygons[1].vertices[1].x, 0.5f);
            EXPECT_EQ(device->polygons[0].vertices[1].x, -0.5f);
        }
    }
}

TEST_F(FrameRender, TextureChangesOnlyWhenTheSlotChanges)
{
    const int red = PutTexture("red", 0xFF0000), blue = PutTexture("blue", 0x0000FF);
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    const struct {
        std::vector<uint32_t> materials;  // of consecutive faces
        std::vector<int32_t> changes;
    } cases[] = {
        {{0, 0}, {red}},
        {{0, 0, 1, 1}, {red, blue}},
        {{0, 1, 0}, {red, blue, red}},
    };
    for (const auto& c : cases) {
        std::vector<SceneTriangle> faces;
        for (size_t i = 0; i < c.materials.size(); i++) {
            std::vector<SceneTriangle> square = FacingSquare(float(i) - 1.5f, 0, 10, c.materials[i]);
            faces.push_back(square[0]);
        }
        CofFile f = SceneModel(faces);
        f.textures = {"red", "blue"};
        CofMaterial m0, m1;
        m0.texture = 0;
        m1.texture = 1;
        f.materials = {m0, m1};
        ASSERT_EQ(Load(f), 0);
        Frame();
        std::vector<int32_t> changes;
        for (int32_t t : device->textureCalls)
            if (t >= 0) changes.push_back(t);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(device->polygons.size(), c.materials.size());
        for (size_t i = 0; i < device->polygons.size(); i++)
            EXPECT_EQ(device->polygons[i].texture, c.materials[i] ? blue : red) << i;
    }
}

// A kit part's material draws with the kit set's texture of that part, never with the engine texture
// of the part's number.
TEST_F(FrameRender, KitInstanceDrawsTheKitSetTexture)
{
    for (const char* name : {"t0", "t1", "t2", "t3"}) {
        ASSERT_GE(PutTexture(name, 0x808080), 0);
    }
    const int arm = PutTexture("arm", 0x00FF00);
    ASSERT_EQ(arm, 4);
    CofFile f = SceneModel(FacingSquare(0, 0, 10));
    f.textures = {KIT_TEXTURE_NAMES[KIT_SHIRT_ARM - 1]};
    CofMaterial m;
    m.texture = 0;
    f.materials = {m};
    ASSERT_EQ(Load(f, 0, 1), 0);
    ASSERT_EQ(engine->materials[MeshOf(*engine, model)->faces[0].material]->texture, KIT_SHIRT_ARM);

    const struct {
        int32_t slot;
        int polygons;
    } cases[] = {{arm, 2}, {-1, 0}};
    for (const auto& c : cases) {
        engine->kitTextures.slot[KIT_SHIRT_ARM - 1] = c.slot;
        Frame();
        EXPECT_EQ(int(device->polygons.size()), c.polygons);
        for (size_t i = 0; i < device->textureCalls.size(); i++) {
            EXPECT_NE(device->textureCalls[i], KIT_SHIRT_ARM);
            if (device->textureCalls[i] == arm) {
                EXPECT_EQ(device->textureObjects[i], engine->textures[arm]);
            }
        }
        EXPECT_EQ(device->TextureChanges(), c.slot >= 0 ? 1 : 0);
    }
}

}  // namespace
