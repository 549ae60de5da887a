// Vertex lighting: the lit zone of the ground, uniform models, the shade toward the viewer with its
// guards, the clamp, the lamp groups and vertex normals.
#include "engine3d/engine3d.h"

#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine_home.h"

#include <cmath>

namespace {

TEST(LightZone, LevelsAcrossTheEdges)
{
    int error = 0;
    RenderSettings settings{0, 0, 0, 1, 1};
    Math3D math(nullptr);
    Engine3D e(nullptr, &error, nullptr, &settings, &math, 32, 8, 8, 0);
    const struct {
        float x, z, level;
    } cases[] = {
        {0, 0, 0.85f},       {-500, -500, 0.85f}, {37, 19, 0.85f},    {37.5f, 0, 0.65f},  {37.5f, 19.5f, 0.65f},
        {38, 0, 0.45f},      {0, 20, 0.45f},      {36, 19.5f, 0.65f}, {37.25f, 19.75f, 0.55f}, {100, -100, 0.45f},
    };
    for (const auto& c : cases) EXPECT_NEAR(e.lightZone.Level(c.x, c.z), c.level, 1e-6) << c.x << ", " << c.z;
    // The shadow's zone has the same edges and steeper ramps.
    EXPECT_NEAR(e.shadowZone.Level(37.5f, 0), 0.6f, 1e-6);
    EXPECT_NEAR(e.shadowZone.Level(38, 0), 0.3f, 1e-6);
    for (int c = 0; c < 3; c++) {
        EXPECT_NEAR(e.colourSlope[c], 0.0033912659f, 1e-9);
        EXPECT_NEAR(e.colourOffset[c], 0.0106120f, 1e-6);
        EXPECT_NEAR(e.ZoneColour(0.85f, c), 0.7457f, 1e-4);
        EXPECT_NEAR(e.ZoneColour(0.45f, c), 0.3998f, 1e-4);
    }
    EXPECT_NEAR(e.shadowGrey, 0.8681641f, 1e-6);
    EXPECT_NEAR(e.shadowBase, -0.2460938f, 1e-6);
}

// One mesh of four vertices in a model of one instance whose matrices are identities.
class Lighting : public EngineHome {
protected:
    void SetUp() override
    {
        EngineHome::SetUp();
        Vertex3D v[4] = {};
        const Face3D face = {0, 0, -1, {0, 1, 2}, {}};
        for (Vertex3D& x : v) x.used = 1;
        int error = 0;
        slot = engine->CreateMesh(&error, 1, 4, &face, v);
        mesh = engine->meshes[slot];
        math.Identity(&bone);
        math.Identity(&instance.worldMatrix);
        math.Identity(&instance.worldViewMatrix);
        model.instances = &instance;
        model.instanceCount = 1;
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; i++) mesh->vertices[i].bones = nullptr;  // the test's own
        model.instances = nullptr;
        EngineHome::TearDown();
    }
    Vertex3D& V(int i) { return mesh->vertices[i]; }

    int slot = 0;
    Mesh3D* mesh = nullptr;
    Matrix34 bone;
    BoneWeight weight{&bone, 1.0f};
    ModelInstance instance{};
    Model3D model{};
};

TEST_F(Lighting, UniformModelsTakeOneColour)
{
    const struct {
        float box[6];
        int uniform;
    } cases[] = {
        {{-0.5f, 0.5f, 0, 1.8f, -0.3f, 0.3f}, 1},
        {{36, 37.5f, 0, 1, 0, 1}, 0},
        {{40, 45, 0, 1, 30, 31}, 1},
    };
    for (const auto& c : cases) {
        for (int k = 0; k < 6; k++) model.box[k] = c.box[k];
        engine->CheckUniformLight(&model, 0);
        EXPECT_EQ(model.uniformLight, c.uniform) << c.box[0];
    }
    EXPECT_NEAR(model.uniformColour[0], 0.3998f, 1e-4);
    for (int k = 0; k < 6; k++) model.box[k] = cases[0].box[k];
    engine->CheckUniformLight(&model, 0);
    for (float c : model.uniformColour) EXPECT_NEAR(c, 0.7457f, 1e-4);
    V(0).worldPosition = {38, 0, 0};
    engine->LightByZone(&model, 0, mesh);
    EXPECT_NEAR(V(0).litColour[1], 0.7457f, 1e-4);  // the model's one colour, not the vertex's zone
    model.uniformLight = 0;
    engine->LightByZone(&model, 0, mesh);
    EXPECT_NEAR(V(0).litColour[1], 0.3998f, 1e-4);
    EXPECT_NEAR(V(1).litColour[3], 0.7457f, 1e-4);
}

// Camera space looks along +z: a normal (0, 0, -1) faces the viewer.
TEST_F(Lighting, ShadeTowardTheViewerWithGuards)
{
    model.skinned = 1;
    const struct {
        Vec3 normal;
        float lit, after;
    } cases[] = {
        {{0, 0, -1}, 1.92f * 0.7457f, 0.99f},  // facing the viewer
        {{1, 0, 0}, 0.48f * 0.7457f, 0.48f * 0.7457f},
        {{0, 0, 1}, -0.16f * 0.7457f, 0.0f},  // facing away
        {{0, 0, 0}, 0.48f * 0.7457f, 0.48f * 0.7457f},  // no normal counts as side-on
    };
    for (int i = 0; i < 4; i++) {
        V(i).normal = cases[i].normal;
        V(i).bones = &weight;
        V(i).boneCount = 1;
        for (int c = 1; c <= 3; c++) V(i).litColour[c] = 0.7457f;
    }
    engine->ShadeTowardCamera(&model, 0, mesh);
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(V(i).litColour[1], cases[i].lit, 2e-4) << i;
        EXPECT_EQ(V(i).litColour[1], V(i).litColour[3]) << i;
    }
    engine->ClampLitColours(mesh);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(V(i).litColour[2], cases[i].after, 2e-4) << i;

    // A normal of another length gives the same angle.
    V(0).normal = {0, 0, -3.0f};
    V(0).litColour[1] = 0.5f;
    engine->ShadeTowardCamera(&model, 0, mesh);
    EXPECT_NEAR(V(0).litColour[1], 0.96f, 1e-4);
    // NaN goes through the clamp as 0.
    V(1).litColour[1] = NAN;
    V(1).litColour[2] = 2.0f;
    engine->ClampLitColours(mesh);
    EXPECT_EQ(V(1).litColour[1], 0.0f);
    EXPECT_EQ(V(1).litColour[2], 0.99f);
}

TEST_F(Lighting, LightModes)
{
    // Mode 2 on a model wholly inside the zone: a skinned vertex facing the viewer ends at 0.99, one
    // facing away at 0.
    model.skinned = 1;
    for (float& b : model.box) b = 0;
    engine->CheckUniformLight(&model, 0);
    V(0).normal = {0, 0, -1};
    V(1).normal = {0, 0, 1};
    for (int i = 0; i < 2; i++) {
        V(i).bones = &weight;
        V(i).boneCount = 1;
    }
    engine->LightMesh(&model, 0, mesh, LIGHT_ZONE_SHADE);
    EXPECT_FLOAT_EQ(V(0).litColour[1], 0.99f);
    EXPECT_FLOAT_EQ(V(1).litColour[1], 0.0f);

    engine->LightMesh(&model, 0, mesh, LIGHT_FULL_BRIGHT);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(V(i).litColour[2], 0.99f);

    // Lamp groups at hour 0; flags 0 keep their colour, and there is no clamp.
    const int flags[4] = {4, 8, 32, 0};
    for (int i = 0; i < 4; i++) {
        V(i).lightFlags = flags[i];
        V(i).litColour[1] = 7.0f;
    }
    engine->LightMesh(&model, 0, mesh, LIGHT_LAMP_GROUPS);
    EXPECT_NEAR(V(0).litColour[1], 0.5f, 1e-5);
    EXPECT_NEAR(V(1).litColour[1], 0.16666667f, 1e-5);
    EXPECT_NEAR(V(2).litColour[1], 0.99f, 1e-5);
    EXPECT_EQ(V(3).litColour[1], 7.0f);
    engine->hourOfDay = 14.0f;
    V(3).lightFlags = 16;
    engine->LightMesh(&model, 0, mesh, LIGHT_LAMP_GROUPS);
    EXPECT_NEAR(V(3).litColour[1], 0.99f, 1e-5);  // h = 4: quarter 0

    // Mode 0: bit 0 full bright, otherwise the base red through slope and offset, bit 1 brightened.
    engine->brightening = 0.5f;
    const int flagged[4] = {1, 0, 2, 3};
    for (int i = 0; i < 4; i++) {
        V(i).lightFlags = flagged[i];
        V(i).baseColour[1] = 100.0f;
    }
    engine->LightMesh(&model, 0, mesh, LIGHT_FLAGGED);
    const float plain = 100.0f * engine->colourSlope[0] + engine->colourOffset[0];
    EXPECT_FLOAT_EQ(V(0).litColour[1], 0.99f);
    EXPECT_NEAR(V(1).litColour[1], plain, 1e-6);
    EXPECT_NEAR(V(2).litColour[1], plain + 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(V(3).litColour[1], 0.99f);

    // Unknown modes leave the colours; unused vertices are never lit.
    V(1).used = 0;
    V(1).litColour[1] = 3.0f;
    engine->LightMesh(&model, 0, mesh, 9);
    engine->LightMesh(&model, 0, mesh, LIGHT_FULL_BRIGHT);
    EXPECT_EQ(V(1).litColour[1], 3.0f);
}

TEST_F(Lighting, NormalsFromTheFacesAround)
{
    // Faces (a, b, c) face along (b - a) x (c - a): a square of two triangles facing the viewer (-z).
    V(0).position = {0, 0, 0};
    V(1).position = {0, 1, 0};
    V(2).position = {1, 0, 0};
    V(3).position = {1, 1, 0};
    mesh->faceCount = 1;
    engine->ComputeVertexNormals(mesh);
    EXPECT_FLOAT_EQ(V(0).normal.z, -1.0f);
    EXPECT_FLOAT_EQ(V(2).normal.z, -1.0f);
    // A vertex in no face keeps no direction.
    EXPECT_FLOAT_EQ(V(3).normal.x * V(3).normal.x + V(3).normal.y * V(3).normal.y + V(3).normal.z * V(3).normal.z, 0.0f);
}

}  // namespace
