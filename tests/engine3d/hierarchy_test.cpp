// Hierarchy animation: blend thresholds, the stride node, keys held outside their tracks, the node
// transform orders and a child following its parent.
#include "engine3d/engine3d.h"

#include "engine3d/mesh3d.h"
#include "engine_home.h"
#include "small_models.h"

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;

class Hierarchy : public EngineHome {
protected:
    void TearDown() override
    {
        engine->FreeModel(&model);
        EngineHome::TearDown();
    }

    void Load(const CofFile& f, int isStatic = 0)
    {
        std::vector<uint8_t> bytes = EncodeCof(f);
        ASSERT_EQ(engine->LoadModelBytes(bytes.data(), bytes.size(), nullptr, 0, &model, 1, isStatic, 0, nullptr), 0);
    }
    void Append(const CofFile& f)
    {
        std::vector<uint8_t> bytes = EncodeCof(f);
        ASSERT_EQ(engine->AppendAnimationBytes(bytes.data(), bytes.size(), &model), 0);
    }
    SceneNode* NodeOf(int mesh) { return engine->meshes[model.meshes[mesh]]->node; }

    // The local transform the engine should make of these values (x translation and y and z rotation
    // as the file gives them), under an identity parent.
    Matrix34 Local(const float* fileValues, int scaleFirst)
    {
        float v[9];
        for (int k = 0; k < 9; k++) v[k] = fileValues[k];
        v[5] = -v[5];
        Matrix34 m;
        math.Identity(&m);
        if (scaleFirst)
            math.ApplyNodeTransformScaled(v, &m, 0, 1, 1, 1);
        else
            math.ApplyNodeTransform(v, &m, 0);
        return m;
    }
    static void ExpectMatrix(const Matrix34& a, const Matrix34& b, float tolerance = 1e-5f)
    {
        for (int i = 0; i < 12; i++) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
    }

    Model3D model{};
};

// Rotation x and translation y of one node: animation A (0) at 0.1 and 1, animation B (1) at 6.2 and 3.
TEST_F(Hierarchy, BlendThresholds)
{
    CofFile a = SmallModel();
    a.nodes = {NodeWith(0, {Track(6, {{0, 0.1f}, {10, 0.1f}}), Track(4, {{0, 1}, {10, 1}})})};
    Load(a);
    CofFile b = a;
    b.nodes = {NodeWith(0, {Track(6, {{0, 6.2f}, {10, 6.2f}}), Track(4, {{0, 3}, {10, 3}})})};
    Append(b);
    const struct {
        float weight, rx, ty;
    } cases[] = {
        {0.04f, 6.2f, 3.0f},  // B alone
        {0.96f, 0.1f, 1.0f},  // A alone
        {0.5f, math.LerpAngle(0.1f, 6.2f, 0.5f), 2.0f},
        {0.25f, math.LerpAngle(0.1f, 6.2f, 0.75f), 2.5f},
    };
    SceneNode* node = NodeOf(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        engine->SetInstanceAnimation(&model, 0, 5, 5, c.weight, 0, 1);
        engine->UpdateHierarchyBlended(model.root, &model, 0);
        const float values[9] = {0, c.ty, 0, c.rx, 0, 0, 1, 1, 1};
        ExpectMatrix(node->worldMatrix, Local(values, 1));
    }
    // Halfway from 0.1 to 6.2 is just above 0, across 0 and not through pi.
    EXPECT_NEAR(cases[2].rx, 0.1f - (2 * PI - 6.1f) / 2, 1e-5);
    engine->SetInstanceAnimation(&model, 0, 5, 5, 0.5f, 0, 1);
    engine->UpdateHierarchyBlended(model.root, &model, 0);
    EXPECT_GT(node->worldMatrix.At(1, 1), 0.999f);
}

TEST_F(Hierarchy, StrideNodePlaysInPlaceAndTakesAnimationA)
{
    CofFile f = SmallModel();
    CofNode& stride = f.nodes[1];
    stride.tracks.push_back(Track(3, {{0, 1}, {10, 2}}));
    stride.tracks.push_back(Track(4, {{0, 2}, {10, 4}}));
    stride.tracks.push_back(Track(5, {{0, 3}, {10, 6}}));
    Load(f);
    ASSERT_EQ(model.strideNode, NodeOf(1));
    const AnimationInfo& a = model.animations[0];
    EXPECT_FLOAT_EQ(a.stride.x, 1.0f);
    EXPECT_FLOAT_EQ(a.stride.y, 2.0f);
    EXPECT_FLOAT_EQ(a.stride.z, 3.0f);
    EXPECT_FLOAT_EQ(a.strideSpeed, std::sqrt(14.0f) / 10.0f);

    CofFile g = f;
    g.nodes[1].tracks.back() = Track(4, {{0, 10}, {10, 10}});
    Append(g);
    for (float w : {1.0f, 0.5f}) {
        engine->SetInstanceAnimation(&model, 0, 5, 5, w, 0, 1);
        engine->UpdateHierarchyBlended(model.root, &model, 0);
        const Matrix34& m = model.strideNode->worldMatrix;
        EXPECT_FLOAT_EQ(m.At(0, 3), 0.0f);
        EXPECT_NEAR(m.At(1, 3), 3.0f, 1e-5);  // animation A's height, blended or not
        EXPECT_FLOAT_EQ(m.At(2, 3), 0.0f);
    }
    // The stride node's child moves with it.
    EXPECT_NEAR(NodeOf(2)->worldMatrix.At(1, 3), 3.0f + 2.0f, 1e-5);
}

TEST_F(Hierarchy, KeysHoldOutsideTheirTrack)
{
    CofFile f = SmallModel();
    // Height keyed only from 5 to 10, rising with slope 1 at both ends; the animation spans 0 to 20.
    f.nodes = {NodeWith(0, {Track(4, {{5, 1}, {10, 2}}, 0, 1.0f), Track(6, {{0, 0}, {20, 0}})}, 1, 20.0f)};
    Load(f);
    EXPECT_FLOAT_EQ(model.animations[0].length, 20.0f);
    SceneNode* node = NodeOf(0);
    const KeyTable* table = node->tracks[1].tables[0];
    const struct {
        float t, height;
    } cases[] = {{0, 1}, {4.9f, 1}, {5, 1}, {10, 2}, {15, 2}, {20, 2}};
    for (const auto& c : cases) {
        engine->SetInstanceAnimation(&model, 0, c.t, c.t, 0, 0, 0);
        engine->UpdateHierarchyBlended(model.root, &model, 0);
        EXPECT_NEAR(node->worldMatrix.At(1, 3), c.height, 1e-5) << "t " << c.t;
    }
    // The first segment's cubic, run on beyond its keys, would have carried the node far off.
    EXPECT_GT(std::fabs(math.EvalSplineSegment(0, 20, table->keys) - 2.0f), 1.0f);
    engine->SetInstanceAnimation(&model, 0, 7.5f, 7.5f, 0, 0, 0);
    engine->UpdateHierarchyBlended(model.root, &model, 0);
    EXPECT_NEAR(node->worldMatrix.At(1, 3), math.EvalSplineSegment(0, 7.5f, table->keys), 1e-6);
}

TEST_F(Hierarchy, EndingHeaderDecidesTheTransformOrder)
{
    CofFile f = SmallModel();
    const std::vector<CofTrack> tracks = {Track(3, {{0, 1}, {10, 1}}, 0), Track(7, {{0, 0.5f}, {10, 0.5f}}, 0),
                                          Track(8, {{0, 0.25f}, {10, 0.25f}}, 0), Track(10, {{0, 2}, {10, 2}}, 0)};
    CofNode scaled = NodeWith(0, tracks, 1);
    scaled.tracks.erase(scaled.tracks.begin() + 1);  // the file's y scale of 2 replaces the unit one
    CofNode plain = scaled;
    plain.mesh = 2;
    plain.endFlags = 0;
    for (CofTrack& t : plain.tracks) t.flags = 1;
    f.nodes = {scaled, NodeWith(1, {}), plain};
    Load(f);
    EXPECT_EQ(NodeOf(0)->scaleFirst, 1);
    EXPECT_EQ(NodeOf(2)->scaleFirst, 0);
    engine->SetInstanceAnimation(&model, 0, 0, 0, 0, 0, 0);
    engine->UpdateHierarchyBlended(model.root, &model, 0);
    const float values[9] = {1, 0, 0, 0, 0.5f, 0.25f, 1, 2, 1};
    ExpectMatrix(NodeOf(0)->worldMatrix, Local(values, 1));
    ExpectMatrix(NodeOf(2)->worldMatrix, Local(values, 0));
    // The two orders place the node differently.
    EXPECT_GT(std::fabs(NodeOf(0)->worldMatrix.At(0, 3) - NodeOf(2)->worldMatrix.At(0, 3)), 0.1f);
}

// A node without mesh in the middle of a tree hands its parent's matrix on unchanged.
TEST_F(Hierarchy, NodeWithoutMeshPassesItsParentsMatrix)
{
    auto constant = [](SceneNode* n, int position, float value) {
        KeyTable* t = n->tracks[position].tables[0];
        delete[] t->keys;
        t->keys = new AnimKey[1]();
        t->keys[0].value = value;
        t->keyCount = 1;
    };
    SceneNode* root = new SceneNode(nullptr);
    SceneNode* a = new SceneNode(root);
    SceneNode* middle = new SceneNode(a);
    SceneNode* c = new SceneNode(middle);
    for (SceneNode* n : {a, c}) {
        n->MakeFileTracks(1);
        n->mesh = 0;
        n->scaleFirst = 1;
        for (int k = 6; k < 9; k++) constant(n, k, 1.0f);
        for (int k : {0, 1, 2, 3, 4, 5, 9}) constant(n, k, 0.0f);
    }
    constant(a, 1, 2.0f);
    constant(a, 3, 0.5f);
    constant(c, 1, 3.0f);
    ModelInstance instance{};
    Model3D m{};
    m.root = root;
    m.instances = &instance;
    m.instanceCount = 1;
    engine->UpdateHierarchyBlended(root, &m, 0);
    ExpectMatrix(middle->worldMatrix, a->worldMatrix, 0.0f);
    Matrix34 expected = a->worldMatrix, local;
    math.Identity(&local);
    math.Translate(&local, 0, 3, 0);
    math.Multiply(&expected, &local, &a->worldMatrix);
    ExpectMatrix(c->worldMatrix, expected);
    engine->FreeNodeTree(root, 1);
}

TEST_F(Hierarchy, StaticModelsPlayAnimationZeroAtTwentyTimesTheClock)
{
    CofFile f = SmallModel();
    f.nodes = {NodeWith(0, {Track(4, {{0, 0}, {10, 10}}, 0, 1.0f), Track(8, {{0, 0.3f}, {10, 0.3f}})})};
    Load(f, 1);
    engine->SetInstanceTime(&model, 0, 0.25f);
    engine->UpdateHierarchy(model.root, &model, 0);
    const float values[9] = {0, 5, 0, 0, 0, 0.3f, 1, 1, 1};
    ExpectMatrix(NodeOf(0)->worldMatrix, Local(values, 1));
}

}  // namespace
