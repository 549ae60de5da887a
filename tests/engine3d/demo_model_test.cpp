// The demo models load as the kit preview loads them: the podium static and textured, the player in
// kit mode with every kit part, skinned, standing on the podium, with its trot and standing pose.
#include "tools/demo_model.h"

#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/texture3d.h"
#include "engine_home.h"

#include <cmath>
#include <set>

namespace {

// These tests write the demo model files into a temporary home, load them through the engine and
// check geometry, skin and animations against fixed numbers. A Model3D holds mesh numbers rather
// than meshes, so each look at a mesh goes through the engine's slot table, and from a face on to
// its material. SetUp writes the files but loads nothing; each test loads what it needs. The
// player must be loaded before animations are appended to it, and their order gives them their
// numbers.
class DemoModels : public EngineHome {
protected:
    void SetUp() override
    {
        EngineHome::SetUp();
        std::string why;
        ASSERT_EQ(WriteDemoModels(root.c_str(), &why), 1) << why;
    }
    void TearDown() override
    {
        // Both models are freed whichever the test loaded, so the members start zeroed. This has
        // to come before the base class takes its home down.
        engine->FreeModel(&podium);
        engine->FreeModel(&player);
        EngineHome::TearDown();
    }
    // The order fixes the numbers used in the tests: 0 is the animation in the model's own file, 1
    // the trot and 2 the standing pose.
    void LoadPlayer()
    {
        ASSERT_EQ(engine->LoadModel(DEMO_PLAYER_MODEL, &player, 1, 0, 1, nullptr), 0);
        ASSERT_EQ(engine->AppendAnimation(DEMO_TROT_ANIMATION, &player, 1), 0);
        ASSERT_EQ(engine->AppendAnimation(DEMO_STAND_ANIMATION, &player, 1), 0);
    }
    Mesh3D* PlayerMesh(int i) { return engine->meshes[player.meshes[i]]; }
    // Finds the first mesh of that name, or null. A call with a plain 0 still goes to the overload
    // above, because int is the exact match.
    Mesh3D* PlayerMesh(const char* name)
    {
        for (int i = 0; i < player.meshCount; i++)
            if (PlayerMesh(i)->name == name) return PlayerMesh(i);
        return nullptr;
    }

    Model3D podium{}, player{};
};

TEST_F(DemoModels, PodiumIsStaticTexturedAndJustBelowTheGround)
{
    ASSERT_EQ(engine->LoadModel(DEMO_PODIUM_MODEL, &podium, 1, 1, 0, nullptr), 0);
    ASSERT_EQ(podium.meshCount, 1);
    const Mesh3D* m = engine->meshes[podium.meshes[0]];
    // Entries 2 and 3 of a box are its lowest and highest y. The top at 1.04 is the height to
    // which the frame test lifts the player.
    EXPECT_NEAR(m->box[2], 0.0f, 1e-5);
    EXPECT_NEAR(m->box[3], 1.04f, 1e-5);
    EXPECT_LT(m->box[3], engine->groundHeight);
    int texture = engine->materials[m->faces[0].material]->texture;
    ASSERT_GE(texture, 0);
    EXPECT_STREQ(engine->textures[texture]->name, DEMO_PODIUM_TEXTURE);
    EXPECT_EQ(m->passes[PASS_PLAIN], 1);
    EXPECT_EQ(podium.lightCount, 1);
    EXPECT_EQ(engine->lightCount, 1);
}

TEST_F(DemoModels, PlayerHasEveryKitPartAndItsSkin)
{
    LoadPlayer();
    EXPECT_EQ(player.lastAnimation, 2);
    EXPECT_EQ(player.skinned, 1);
    // In kit mode no texture is loaded. The number in a material is then a kit part from 1 to 9,
    // not a texture slot, so it must not be used as an index into the textures.
    for (const Texture3D* t : engine->textures) EXPECT_EQ(t, nullptr);
    Mesh3D* skin = PlayerMesh(0);
    EXPECT_EQ(skin->name, "spieler");
    std::set<int> parts;
    for (int f = 0; f < skin->faceCount; f++) parts.insert(engine->materials[skin->faces[f].material]->texture);
    // Comparing whole sets catches a stray part number as well as a missing one.
    EXPECT_EQ(parts, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int v = 0; v < skin->vertexCount; v++) {
        const Vertex3D& x = skin->vertices[v];
        ASSERT_GE(x.boneCount, 1) << v;
        // Weights that did not add up to 1 would shrink or stretch the skin towards or away from
        // the origin.
        float sum = 0;
        for (int b = 0; b < x.boneCount; b++) sum += x.bones[b].weight;
        EXPECT_NEAR(sum, 1.0f, 1e-5) << v;
    }
    for (const char* bone : {"hips", "chest", "head", "hand_l", "hand_r", "ankle_l", "ankle_r"})
        ASSERT_NE(PlayerMesh(bone), nullptr) << bone;
    EXPECT_EQ(player.strideNode, PlayerMesh("hips")->node);
    // Left is -x, the figure facing +z.
    EXPECT_LT(player.animations[1].leftAnkle[0].x, 0.0f);
    EXPECT_GT(player.animations[1].rightAnkle[0].x, 0.0f);
    // Both end frames are counted, so a length of 20 gives 21 frames and a length of 40 gives 41.
    EXPECT_EQ(player.animations[1].ankleFrames, 21);
    EXPECT_EQ(player.animations[2].ankleFrames, 41);
    // The trot's stride, taken out of the played animation.
    EXPECT_NEAR(player.animations[1].stride.z, 1.2f, 1e-5);
    // The speed is the stride divided by the animation's length: 1.2 / 20 = 0.06.
    EXPECT_NEAR(player.animations[1].strideSpeed, 0.06f, 1e-6);
}

TEST_F(DemoModels, PlayerStandsOnItsFeetAboutOnePointEightTall)
{
    ASSERT_EQ(engine->LoadModel(DEMO_PLAYER_MODEL, &player, 1, 0, 1, nullptr), 0);
    // Measured before anything is appended, as appending animations may widen the box; the looser
    // limits further down allow for that.
    EXPECT_NEAR(player.box[2], 0.0f, 1e-4);
    EXPECT_NEAR(player.box[3], 1.8f, 1e-4);
    ASSERT_EQ(engine->AppendAnimation(DEMO_TROT_ANIMATION, &player, 1), 0);
    ASSERT_EQ(engine->AppendAnimation(DEMO_STAND_ANIMATION, &player, 1), 0);
    EXPECT_GT(player.box[2], -0.005f);  // the feet stay on the podium through every animation
    EXPECT_LT(player.box[3], 1.9f);
    // Bound at animation 0's first frame the skin leaves every vertex where it was modelled.
    Mesh3D* skin = PlayerMesh(0);
    // Sets both times, the weight and both animation numbers to 0. The hierarchy must then be
    // updated, since skinning a point depends on where the bones stand.
    engine->SetInstanceAnimation(&player, 0, 0, 0, 0, 0, 0);
    engine->UpdateHierarchyBlended(player.root, &player, 0);
    for (int v = 0; v < skin->vertexCount; v++) {
        const Vertex3D& x = skin->vertices[v];
        Vec3 p;
        math.SkinPoint(&p, &x.position, x.bones, x.boneCount);
        ASSERT_NEAR(p.x, x.position.x, 1e-5);
        ASSERT_NEAR(p.y, x.position.y, 1e-5);
        ASSERT_NEAR(p.z, x.position.z, 1e-5);
    }
    // The outermost faces face outward: the top of the head up, the soles down, the toes forward.
    const struct {
        // The axis is 0 for x, 1 for y and 2 for z, and the sign tells which end of it is
        // searched; the last two entries are the figure's sides.
        int axis;
        float sign;
    } extremes[] = {{1, 1}, {1, -1}, {2, 1}, {0, 1}, {0, -1}};
    for (const auto& x : extremes) {
        float best = -1e9f;
        Vec3 normal{};
        for (int f = 0; f < skin->faceCount; f++) {
            const int32_t* k = skin->faces[f].vertex;
            Vec3 c{0, 0, 0}, n;
            // The sum of the corners serves as well as their average, because it is only compared
            // with sums of other faces.
            for (int j = 0; j < 3; j++) math.AddVec(&c, &skin->vertices[k[j]].position);
            float at = x.sign * (x.axis == 0 ? c.x : x.axis == 1 ? c.y : c.z);
            // On a tie the face found first is kept.
            if (at <= best) continue;
            best = at;
            math.TriangleNormal(&n, &skin->vertices[k[0]].position, &skin->vertices[k[1]].position,
                                &skin->vertices[k[2]].position);
            // The length of -1 turns the normal round as well as making it a unit vector, so that
            // it points out of the body.
            math.SetLength(&n, -1.0f);
            normal = n;
        }
        float along = x.sign * (x.axis == 0 ? normal.x : x.axis == 1 ? normal.y : normal.z);
        // A component above 0.5 means the normal lies within 60 degrees of the axis.
        EXPECT_GT(along, 0.5f) << "axis " << x.axis << " sign " << x.sign;
    }
}

// Every node has scale tracks, and every track keys from the first to the last time of each animation.
TEST_F(DemoModels, EveryNodeKeysEachAnimationThrough)
{
    LoadPlayer();
    std::vector<const SceneNode*> nodes;
    for (int i = 0; i < player.meshCount; i++) nodes.push_back(PlayerMesh(i)->node);
    // lastAnimation is the highest number in use, not a count, hence the <=.
    for (int a = 0; a <= player.lastAnimation; a++) {
        const AnimationInfo& info = player.animations[a];
        for (const SceneNode* n : nodes) {
            ASSERT_NE(n, nullptr);
            for (int k = 0; k < NODE_TRACKS; k++) {
                const KeyTable* t = n->tracks[k].tables[a];
                ASSERT_GE(t->keyCount, 2) << a << " " << k;
                EXPECT_FLOAT_EQ(t->keys[0].time, info.firstKeyTime);
                EXPECT_FLOAT_EQ(t->keys[t->keyCount - 1].time, info.lastKeyTime);
                // Tracks 6 to 8 hold the scale; a value near 0 would collapse the node.
                if (k >= 6 && k < 9) {
                    EXPECT_GT(t->keys[0].value, 0.9f);
                }
            }
        }
    }
    EXPECT_FLOAT_EQ(player.animations[1].length, 20.0f);
    EXPECT_FLOAT_EQ(player.animations[2].length, 40.0f);
}

}  // namespace
