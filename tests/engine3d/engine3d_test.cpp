// The scene engine: slot tables and their limits, textures by name, cameras, animation time and the
// freeing of node trees.
#include "engine3d/engine3d.h"

#include "engine3d/camera3d.h"
#include "engine3d/light3d.h"
#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/texture3d.h"
#include "engine_home.h"
#include "tools/texture_writer.h"

#include <cmath>
#include <functional>

namespace {

// The tests drive the engine's public calls and then read its slot tables directly. Creating a
// light, camera, mesh or material fills the lowest empty slot and returns its number, with
// failures reported through an error variable. The later tests cover textures shared by name, the
// angles a camera takes from its target, the mapping of a running time onto an animation, and the
// unlinking of scene nodes. Some put their own objects into engine tables or local records into a
// model, so who frees what matters there.
constexpr float PI = 3.1415927f;

class EngineSlots : public EngineHome {};

TEST_F(EngineSlots, FullTableGivesItsCodeAndFreedSlotIsReused)
{
    Engine3D& e = *engine;
    const Material3D material{};
    const struct {
        const char* table;
        int limit, code;
        std::function<int(int*)> create;
        std::function<void(int)> free;
    } tables[] = {
        {"lights", ENGINE_LIGHT_SLOTS, ENGINE_ERROR_LIGHTS_FULL,
         [&](int* err) { return e.CreateLight(err, 1, 2, 3, 0, 0, 0, 100.0f, 0xFF8000, 2, 7, 0, 1, 1); },
         [&](int s) { e.FreeLight(s); }},
        {"cameras", ENGINE_CAMERA_SLOTS, ENGINE_ERROR_CAMERAS_FULL,
         [&](int* err) { return e.CreateCamera(err, 0, 0, 0, 0, 0, 1, 0, 0, 0); }, [&](int s) { e.FreeCamera(s); }},
        {"meshes", ENGINE_MESH_SLOTS, ENGINE_ERROR_MESHES_FULL,
         [&](int* err) { return e.CreateMesh(err, 0, 0, nullptr, nullptr); }, [&](int s) { e.FreeMesh(s); }},
        {"materials", ENGINE_MATERIAL_SLOTS, ENGINE_ERROR_MATERIALS_FULL,
         [&](int* err) { return e.CreateMaterial(err, &material); }, [&](int s) { e.FreeMaterial(s); }},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        int error = 0;
        // Expecting slot i on the i-th call also requires that the table was empty when the test
        // began.
        for (int i = 0; i < t.limit; i++) ASSERT_EQ(t.create(&error), i);
        ASSERT_EQ(error, 0);
        // A full table returns 0, which is also a valid slot number, so a caller has to look at
        // the error code to tell them apart.
        EXPECT_EQ(t.create(&error), 0);
        EXPECT_EQ(error, t.code);
        error = 0;
        t.free(5);
        t.free(5);  // an empty slot is ignored
        EXPECT_EQ(t.create(&error), 5);
        EXPECT_EQ(error, 0);
    }
    // The lights were filled up again after slot 5 was freed twice. A full count shows that the
    // second free did not lower it once more.
    EXPECT_EQ(e.lightCount, ENGINE_LIGHT_SLOTS);
    e.FreeLight(ENGINE_LIGHT_SLOTS - 1);
    EXPECT_EQ(e.lightCount, ENGINE_LIGHT_SLOTS - 1);
    for (int i = 0; i < ENGINE_MATERIAL_SLOTS; i++) e.FreeMaterial(i);
    EXPECT_EQ(e.materialCount, 0);
}

TEST_F(EngineSlots, RecordsAreCopiedAndFilled)
{
    Engine3D& e = *engine;
    int error = 0;
    int light = e.CreateLight(&error, 1, 2, 3, 9, 9, 9, 100.0f, 0x00FF8000, 4, 77, 0, 1, 1);
    const Light3D* l = e.lights[light];
    // The kind is translated on the way in: 4 is passed and 2 is stored.
    EXPECT_EQ(l->kind, 2);
    EXPECT_EQ(l->fileWord, 77u);
    EXPECT_FLOAT_EQ(l->colour[0], 1.0f);
    // The colour is split into red, green and blue fractions: 0xFF8000 gives 255/255, 128/255 and
    // 0.
    EXPECT_FLOAT_EQ(l->colour[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(l->colour[2], 0.0f);
    // Puts the three switches into one number, the first as units: 0, 1, 1 gives 110.
    EXPECT_EQ(l->switches[0] + 10 * l->switches[1] + 100 * l->switches[2], 110);

    Material3D record{};
    for (int32_t& p : record.render) p = 9;
    record.texture = 3;
    record.uScale = 2.0f;
    record.shading[0] = record.shading[1] = record.shading[2] = 5.0f;
    int m = e.CreateMaterial(&error, &record);
    const Material3D* mat = e.materials[m];
    // The render words and the shading are not taken from the record. Nines and fives go in, and
    // zeros with a shading of 0, 0, 1 come out, while texture and scale are kept.
    for (int32_t p : mat->render) EXPECT_EQ(p, 0);
    EXPECT_EQ(mat->texture, 3);
    EXPECT_FLOAT_EQ(mat->uScale, 2.0f);
    EXPECT_FLOAT_EQ(mat->shading[0] + mat->shading[1], 0.0f);
    EXPECT_FLOAT_EQ(mat->shading[2], 1.0f);

    Face3D face{};
    face.vertex[2] = 1;
    Vertex3D vertices[2] = {};
    vertices[1].position = {4, 5, 6};
    int mesh = e.CreateMesh(&error, 1, 2, &face, vertices);
    // Changing the caller's arrays after the call shows that the mesh holds copies and does not
    // point at them.
    vertices[1].position.x = 0;
    face.vertex[2] = 0;
    EXPECT_EQ(e.meshes[mesh]->faces[0].vertex[2], 1);
    EXPECT_FLOAT_EQ(e.meshes[mesh]->vertices[1].position.x, 4.0f);
    EXPECT_EQ(e.meshes[mesh]->visible, 1);
    EXPECT_EQ(error, 0);
}

TEST_F(EngineSlots, TexturesByNameAndFailedLoadsTakeNoSlot)
{
    Engine3D& e = *engine;
    Put("engine/textures/wall.tex", EncodeTex(MakeTexChain(24, 4, 4, std::vector<uint32_t>(16, 0x123456))));
    int error = 0;
    int a = e.LoadTexture(&error, "wall", nullptr, nullptr, 0, 0, 0, 1, 0, 0);
    // The same name gives the same slot again instead of a second texture.
    int b = e.LoadTexture(&error, "wall", nullptr, nullptr, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Unique asks for a texture of its own, with the second name painted over it.
    int c = e.LoadTexture(&error, "wall", "wall", nullptr, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(error, 0);

    int missing = e.LoadTexture(&error, "nowhere", nullptr, nullptr, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(error, TEXTURE_ERROR_OPEN);
    // A failed load must leave the next slot empty, or each missing file would use one up.
    EXPECT_EQ(e.textures[2], nullptr);
    EXPECT_TRUE(NoHandleOpen("wall.tex"));

    // These are owned by the engine from here on and are deleted by FreeAllTextures below.
    for (int i = 2; i < ENGINE_TEXTURE_SLOTS; i++) e.textures[i] = new Texture3D();
    error = 0;
    // This test wrote no file called "other", yet the error is the full table and not a failed
    // open, so the slot is looked for before the file.
    EXPECT_EQ(e.LoadTexture(&error, "other", nullptr, nullptr, 0, 0, 0, 1, 0, 0), -1);
    EXPECT_EQ(error, ENGINE_ERROR_TEXTURES_FULL);
    e.MeasureTextures();
    // 4 x 4 texels at four bytes each, 64 in all.
    EXPECT_EQ(e.textures[0]->memorySize, 4 * 4 * 4);
    e.FreeAllTextures();
    for (Texture3D* t : e.textures) EXPECT_EQ(t, nullptr);
}

TEST_F(EngineSlots, CameraTarget)
{
    Engine3D& e = *engine;
    int error = 0;
    int cam = e.CreateCamera(&error, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    e.SetCameraPosition(cam, 1, 5, 2);
    // With no horizontal distance there is no heading to work out, so this pins the fixed angles
    // used instead.
    e.SetCameraTarget(cam, 1, 0, 2);  // straight below
    const Camera3D* c = e.cameras[cam];
    EXPECT_FLOAT_EQ(c->angles.y, PI / 2);
    EXPECT_FLOAT_EQ(c->angles.x, 0.0f);
    EXPECT_FLOAT_EQ(c->angles.z, 0.0f);
    // The kit preview's camera, and its previous position kept.
    e.SetCameraPosition(cam, -1.75f, 2.2f, 0);
    e.SetCameraTarget(cam, 0, 1.85f, 0);
    EXPECT_NEAR(c->angles.y, 3 * PI / 2, 1e-5);
    // The camera looks down 0.35 over a distance of 1.75, and the arctangent of 0.2 is 0.1974;
    // looking down is negative.
    EXPECT_NEAR(c->angles.x, -0.1974f, 1e-4);
    EXPECT_FLOAT_EQ(c->previousPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(c->target.y, 1.85f);
}

TEST_F(EngineSlots, AnimationTime)
{
    Engine3D& e = *engine;
    Model3D model{};
    ModelInstance instance{};
    model.instances = &instance;
    model.instanceCount = 1;
    model.lastAnimation = 1;
    const struct {
        int loop;
        // A looping time is wrapped into the length and the start is added afterwards: 45 with
        // length 20 and start 10 gives 5 + 10 = 15. Without looping it is clamped first, giving 20
        // + 10 = 30. A length of 0 gives the start itself, so nothing may be divided by it
        // unchecked.
        float start, length, t, expected;
    } cases[] = {
        {1, 0, 20, 45, 5},    {1, 0, 20, -5, 15}, {1, 0, 20, 7, 7},   {0, 0, 20, 45, 20}, {0, 0, 20, -5, 0},
        {0, 0, 20, 7, 7},     {1, 10, 20, 45, 15}, {0, 10, 20, 45, 30}, {1, 3, 0, 45, 3},  {0, 3, 0, 45, 3},
    };
    for (const auto& c : cases) {
        model.animations[1].start = c.start;
        model.animations[1].length = c.length;
        e.SetAnimationLoop(&model, 1, 0.5f, c.loop);
        EXPECT_EQ(model.animations[1].loop, c.loop);
        float t = e.AnimationTime(&model, 1, c.t);
        EXPECT_FLOAT_EQ(t, c.expected) << "loop " << c.loop << " start " << c.start << " length " << c.length
                                       << " t " << c.t;
    }
    // Both times are mapped; an animation the model lacks plays its own.
    model.animations[0].length = 4;
    // The last case left animation 1 with start 3 and length 0, so 45 becomes 3. Animation 9 is
    // above lastAnimation and falls back to 0, where -5 is clamped to 0.
    e.SetInstanceAnimation(&model, 0, 45, -5, 0.25f, 1, 9);
    EXPECT_EQ(instance.animationA, 1);
    EXPECT_EQ(instance.animationB, 0);
    EXPECT_FLOAT_EQ(instance.timeA, 3.0f);
    EXPECT_FLOAT_EQ(instance.timeB, 0.0f);
    EXPECT_FLOAT_EQ(instance.weight, 0.25f);
    model.isStatic = 1;
    e.SetInstanceTime(&model, 0, 0.1f);
    EXPECT_FLOAT_EQ(instance.clock, 0.1f);
    EXPECT_FLOAT_EQ(instance.timeA, 2.0f);
    // The instance is a local variable and not the model's to free, so it is unhooked before the
    // model goes.
    model.instances = nullptr;
}

// Trees of many shapes freed whole or in part: the sanitizers see every node freed exactly once.
TEST_F(EngineSlots, FreeNodeTreeFreesEveryNodeOnce)
{
    Engine3D& e = *engine;
    // Builds a single line of descendants. The constructor links a node into its parent, so no
    // pointer to it needs to be kept.
    auto chain = [](SceneNode* parent, int depth) {
        for (int i = 0; i < depth; i++) parent = new SceneNode(parent);
    };
    SceneNode* root = new SceneNode(nullptr);
    for (int i = 0; i < 50; i++) {
        SceneNode* n = new SceneNode(root);
        // Gives the nodes tracks of their own, so that freeing has more to release than the node
        // itself.
        n->MakeFileTracks(3);
        if (i % 7 == 0) chain(n, i);
        if (i % 5 == 0)
            for (int k = 0; k < 10; k++) new SceneNode(n);
    }
    e.FreeNodeTree(root, 1);

    // Freeing one node of a sibling list, with its subtree, keeps the others linked in order.
    root = new SceneNode(nullptr);
    SceneNode* a = new SceneNode(root);
    SceneNode* b = new SceneNode(root);
    SceneNode* c = new SceneNode(root);
    chain(b, 5);
    new SceneNode(b);
    // With 0 the node goes with its subtree while its siblings stay; with 1, as below, its later
    // siblings go too. The pointer b is dead from here on.
    e.FreeNodeTree(b, 0);
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(a->nextSibling, c);
    EXPECT_EQ(c->previousSibling, a);
    EXPECT_EQ(c->nextSibling, nullptr);
    // The first child with its later siblings.
    new SceneNode(c);
    e.FreeNodeTree(a, 1);
    // Removing the first child must also clear the parent's link, or freeing the root afterwards
    // would walk into freed nodes.
    EXPECT_EQ(root->firstChild, nullptr);
    e.FreeNodeTree(root, 1);
}

}  // namespace
