// Model loading: malformed ".cof" files refused with their codes and no handle left open, animations
// that do not fit, mirrored vertices and turned faces, texture names, kit parts, ".mae" weights and
// what is derived at load.
#include "engine3d/engine3d.h"

#include "core/byte_writer.h"
#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/model_format.h"
#include "engine3d/texture3d.h"
#include "engine_home.h"
#include "small_models.h"
#include "tools/texture_writer.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Tests here share one Model3D. They write a file, load it into that model, then follow the
// indices the model holds into the engine's slot arrays to see what the load produced.
class ModelLoad : public EngineHome {
protected:
    void TearDown() override
    {
        engine->FreeModel(&model);
        EngineHome::TearDown();
    }

    // Frees what the last call loaded, so one test can load many times into the same model, also
    // after a load that failed. Returns the engine's code, 0 for success.
    int Load(const char* name, int isStatic = 0, int kitMode = 0)
    {
        engine->FreeModel(&model);
        return engine->LoadModel(name, &model, 1, isStatic, kitMode, nullptr);
    }
    // The model holds slot numbers, not pointers, so a mesh is reached through the engine's array.
    // Only valid after a load that returned 0; i is not checked.
    const Mesh3D* MeshAt(int i) const { return engine->meshes[model.meshes[i]]; }
    // Counts meshes, materials and lights but not textures. After FreeModel it must be 0, or a
    // load has left something behind.
    int OccupiedSlots() const
    {
        int n = 0;
        for (const Mesh3D* m : engine->meshes) n += m != nullptr;
        for (const Material3D* m : engine->materials) n += m != nullptr;
        for (const Light3D* l : engine->lights) n += l != nullptr;
        return n;
    }
    // Every node's track tables, counted.
    static int Tables(const SceneNode* n)
    {
        int count = 0;
        // Siblings are walked by the loop and children by recursion; a null first child adds 0,
        // which ends the descent.
        for (; n; n = n->nextSibling) {
            for (int k = 0; k < n->trackCount; k++) count += int(n->tracks[k].tableCount);
            count += Tables(n->firstChild);
        }
        return count;
    }

    // Zeroed because Load and TearDown pass it to FreeModel even when nothing has been loaded yet.
    Model3D model{};
};

// Takes a copy, so the caller's bytes stay whole for the next case. A size beyond the end would
// pad with zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// A line of nodes with one child each, the mesh index falling to 0 at the leaf: Chain(3) carries
// meshes 2, 1 and 0. The indices differ because two nodes carrying one mesh are refused. depth
// must be at least 1.
CofNode Chain(int depth)
{
    CofNode n = NodeWith(uint32_t(depth - 1), {});
    if (depth > 1) n.children.push_back(Chain(depth - 1));
    return n;
}

// Gives the chain as many meshes as it has nodes, so all its mesh indices are valid and depth is
// the one thing left to refuse.
CofFile Deep(int depth)
{
    CofFile f;
    for (int i = 0; i < depth; i++) f.meshes.push_back(EmptyMesh("n"));
    f.nodes = {Chain(depth)};
    return f;
}

TEST_F(ModelLoad, MalformedFilesAreRefusedWithTheirCode)
{
    const std::vector<uint8_t> good = EncodeCof(SmallModel());
    // Starts from a fresh SmallModel on each call, so a case differs from the good file by its own
    // change alone.
    auto with = [](std::function<void(CofFile&)> change) {
        CofFile f = SmallModel();
        change(f);
        return EncodeCof(f);
    };
    std::vector<uint8_t> badMagic = good, notChunk = good, hugeCount = good;
    badMagic[3] = 'X';
    // Spoils the second byte of the first chunk's header; the file header before it stays good.
    notChunk[COF_HEADER_SIZE + 1] = 'X';
    // Reads back as 0xEEEEEEEE, about four thousand million materials, far more than the file has
    // bytes for.
    memset(hugeCount.data() + COF_HEADER_SIZE + COF_CHUNK_HEADER_SIZE, 0xEE, 4);  // the material count
    // The material chunk twice.
    std::vector<uint8_t> twice(good.begin(), good.begin() + COF_HEADER_SIZE);
    // The chunk is taken to be 8 + 4 + 64 + 1 = 77 bytes long. That length is written out by hand,
    // so a change to SmallModel's material must be followed here; otherwise the case could still
    // be refused, but for another reason than the repeat.
    for (int i = 0; i < 2; i++)
        twice.insert(twice.end(), good.begin() + COF_HEADER_SIZE, good.begin() + COF_HEADER_SIZE + 8 + 4 + 64 + 1);
    // The rest of the good file follows, starting just past the chunk already copied.
    twice.insert(twice.end(), good.begin() + COF_HEADER_SIZE + 8 + 4 + 64 + 1, good.end());

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"a good file", good, 0},
        {"bad magic", badMagic, MODEL_ERROR_MAGIC},
        {"shorter than the magic", Cut(good, 5), MODEL_ERROR_MAGIC},
        {"no end chunk", with([](CofFile& f) { f.endChunk = false; }), MODEL_ERROR_CHUNK},
        {"ends inside a chunk", Cut(good, good.size() / 2), MODEL_ERROR_CHUNK},
        {"a header that is not CHNK", notChunk, MODEL_ERROR_CHUNK},
        {"a count past the file", hugeCount, MODEL_ERROR_CHUNK},
        {"a chunk twice", twice, MODEL_ERROR_CHUNK},
        {"a texture index past the list", with([](CofFile& f) { f.materials[0].texture = 2; }), MODEL_ERROR_CHUNK},
        {"a face vertex past the mesh", with([](CofFile& f) { f.meshes[0].faces[0].vertex[1] = 3; }), MODEL_ERROR_CHUNK},
        {"a face uv past the list", with([](CofFile& f) { f.meshes[0].faces[0].uv[2] = 3; }), MODEL_ERROR_CHUNK},
        {"a face material past the list", with([](CofFile& f) { f.meshes[0].faces[0].material = 1; }), MODEL_ERROR_CHUNK},
        {"a node mesh past the list", with([](CofFile& f) { f.nodes[1].mesh = 3; }), MODEL_ERROR_CHUNK},
        {"two nodes carrying one mesh", with([](CofFile& f) { f.nodes[1].mesh = 0; }), MODEL_ERROR_CHUNK},
        {"a key time that is no number",
         with([](CofFile& f) { f.nodes[0].tracks[0].keys[1].time = NAN; }), MODEL_ERROR_CHUNK},
        {"an animation past the longest", with([](CofFile& f) { f.nodes[0].tracks[0].keys[1].time = 20000; }),
         MODEL_ERROR_CHUNK},
        {"nodes 64 deep", EncodeCof(Deep(MAX_NODE_DEPTH)), 0},
        {"nodes 65 deep", EncodeCof(Deep(MAX_NODE_DEPTH + 1)), MODEL_ERROR_CHUNK},
    };
    // Stays the same through the loop while "m.cof" is rewritten for each case, so the handle
    // check has a good file to work with.
    PutModel("any.cof", good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutModel("m.cof", c.bytes);
        EXPECT_EQ(Load("m.cof"), c.code);
        EXPECT_TRUE(NoHandleOpen("any.cof"));
        // Runs after refused loads as well as good ones, so the count below shows what a load
        // leaves once its model is freed.
        engine->FreeModel(&model);
        EXPECT_EQ(OccupiedSlots(), 0);
    }
    EXPECT_EQ(Load("missing.cof"), MODEL_ERROR_OPEN);
    EXPECT_TRUE(NoHandleOpen("any.cof"));
}

TEST_F(ModelLoad, AnimationsOfAnotherShapeAreRefusedAndLeaveTheModel)
{
    PutModel("small.cof", EncodeCof(SmallModel()));
    ASSERT_EQ(Load("small.cof"), 0);
    // The count before any append. A refused file must leave exactly this many, so tables added to
    // some nodes before the mismatch was found would show.
    const int tables = Tables(model.root);
    auto with = [](std::function<void(CofFile&)> change) {
        CofFile f = SmallModel();
        change(f);
        return EncodeCof(f);
    };
    std::vector<uint8_t> badMagic = EncodeCof(SmallModel());
    badMagic[0] = 'g';
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code;
    } cases[] = {
        {"one node fewer", with([](CofFile& f) { f.nodes[1].children.clear(); }), MODEL_ERROR_SHAPE},
        {"one node more", with([](CofFile& f) { f.nodes[0].children.push_back(NodeWith(2, {})); }), MODEL_ERROR_SHAPE},
        {"a node twice", with([](CofFile& f) { f.nodes[1].children[0].mesh = 1; }), MODEL_ERROR_SHAPE},
        {"a mesh the model lacks", with([](CofFile& f) { f.nodes[0].mesh = 7; }), MODEL_ERROR_SHAPE},
        {"no nodes", with([](CofFile& f) { f.nodes.clear(); }), MODEL_ERROR_SHAPE},
        {"no end chunk", with([](CofFile& f) { f.endChunk = false; }), MODEL_ERROR_CHUNK},
        {"bad magic", badMagic, MODEL_ERROR_MAGIC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutModel("anim.cof", c.bytes);
        EXPECT_EQ(engine->AppendAnimation("anim.cof", &model, 1), c.code);
        // The index of the last animation, not a count: 0 means the model still has just the one
        // it was loaded with.
        EXPECT_EQ(model.lastAnimation, 0);
        EXPECT_EQ(Tables(model.root), tables);
        EXPECT_TRUE(NoHandleOpen("small.cof"));
    }
    EXPECT_EQ(engine->AppendAnimation("missing.cof", &model, 1), MODEL_ERROR_OPEN);
    // A file of the model's own shape fits.
    PutModel("anim.cof", EncodeCof(SmallModel()));
    EXPECT_EQ(engine->AppendAnimation("anim.cof", &model, 1), 0);
    EXPECT_EQ(model.lastAnimation, 1);
    // The appended file has the same tracks as the first, so its tables double the count.
    EXPECT_EQ(Tables(model.root), 2 * tables);
}

TEST_F(ModelLoad, SixtyFourAnimationsAtMost)
{
    const std::vector<uint8_t> bytes = EncodeCof(SmallModel());
    ASSERT_EQ(engine->LoadModelBytes(bytes.data(), bytes.size(), nullptr, 0, &model, 1, 0, 0, nullptr), 0);
    // Starts at 1 because the load itself took animation 0; the loop fills the indices up to
    // MAX_ANIMATIONS - 1.
    for (int a = 1; a < MAX_ANIMATIONS; a++) ASSERT_EQ(engine->AppendAnimationBytes(bytes.data(), bytes.size(), &model), 0);
    EXPECT_EQ(model.lastAnimation, MAX_ANIMATIONS - 1);
    // The file's shape fits, so the full list is the sole reason for the refusal, which shares its
    // code with a misfit.
    EXPECT_EQ(engine->AppendAnimationBytes(bytes.data(), bytes.size(), &model), MODEL_ERROR_SHAPE);
    EXPECT_EQ(model.lastAnimation, MAX_ANIMATIONS - 1);
}

TEST_F(ModelLoad, VerticesMirroredAndFacesTurned)
{
    PutModel("small.cof", EncodeCof(SmallModel()));
    ASSERT_EQ(Load("small.cof"), 0);
    const Mesh3D* body = MeshAt(0);
    ASSERT_EQ(body->vertexCount, 3);
    const Vertex3D& v = body->vertices[0];
    // Loading negates x and keeps y and z.
    EXPECT_FLOAT_EQ(v.position.x, -1.0f);
    EXPECT_FLOAT_EQ(v.position.y, 2.0f);
    EXPECT_FLOAT_EQ(v.position.z, 3.0f);
    const float base[4] = {1.0f, 0.1f, 0.2f, 0.3f};
    for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(v.baseColour[k], base[k]);
    EXPECT_FLOAT_EQ(v.litColour[0], 1.0f);
    EXPECT_EQ(v.boneCount, 0);
    const Face3D& f = body->faces[0];
    // Negating one axis reverses the winding, so the corners are stored in the opposite order to
    // make up for it.
    EXPECT_EQ(f.vertex[0], 2);
    EXPECT_EQ(f.vertex[1], 1);
    EXPECT_EQ(f.vertex[2], 0);
    // The uv pairs turn with their corners: the pair at corner 0 belongs to vertex 2. Turning the
    // vertices alone would mirror the texture on the face.
    const float uv[3][2] = {{0.3f, 0.25f}, {0.2f, 0.5f}, {0.1f, 0.75f}};
    for (int k = 0; k < 3; k++) {
        EXPECT_FLOAT_EQ(f.uv[k][0], uv[k][0]);
        EXPECT_FLOAT_EQ(f.uv[k][1], uv[k][1]);
    }
    EXPECT_EQ(f.material, model.materials[0]);
    // -1 stands for no texture, and such a face sets the untextured pass.
    EXPECT_EQ(engine->materials[f.material]->texture, -1);
    EXPECT_EQ(body->passes[PASS_UNTEXTURED], 1);
    // The turned face still faces the side it faced in the file: (b - a) x (c - a) along its normal.
    Vec3 n;
    // The corners go in as the turned face stores them: 2, 1, 0.
    math.TriangleNormal(&n, &body->vertices[2].position, &body->vertices[1].position, &body->vertices[0].position);
    // Length -1 gives a unit vector pointing the opposite way, which is where the stored vertex
    // normal must point.
    math.SetLength(&n, -1.0f);
    EXPECT_NEAR(v.normal.x, n.x, 1e-5);
    EXPECT_NEAR(v.normal.y, n.y, 1e-5);
    EXPECT_NEAR(v.normal.z, n.z, 1e-5);
    EXPECT_EQ(body->node, model.root->firstChild);
    EXPECT_EQ(model.strideNode, model.root->firstChild->nextSibling);
}

TEST_F(ModelLoad, TextureNamesSayHowTheyLoad)
{
    // Sixteen texels for a 4 by 4 picture. Their blue byte is 0x60, the value looked for below as
    // alpha.
    std::vector<uint32_t> texels(16, 0x00405060);
    texels[0] = 0x0000FF00;
    // No material names "glass_m0"; it is the mask that loading "glass_a0" brings in.
    for (const char* name : {"stone_c3", "glass_a0", "glass_m0"})
        Put(std::string("engine/textures/") + name + ".tex", EncodeTex(MakeTexChain(24, 4, 4, texels)));
    CofFile f = SmallModel();
    // Folder, drive and extension are dropped, whichever separator is used, so the first and third
    // entries both come down to "stone_c3" and share one slot.
    f.textures = {"maps\\stone_c3.bmp", "C:glass_a0.tga", "other/stone_c3"};
    f.materials.resize(4);
    for (int i = 0; i < 3; i++) f.materials[size_t(i)].texture = i;
    f.materials[3].texture = -1;
    // One face per material, so face i shows the flags that material i leads to.
    f.meshes[0].faces = {{0, {0, 1, 2}, {0, 1, 2}}, {1, {0, 1, 2}, {0, 1, 2}}, {2, {0, 1, 2}, {0, 1, 2}},
                         {3, {0, 1, 2}, {0, 1, 2}}};
    PutModel("tex.cof", EncodeCof(f));
    ASSERT_EQ(Load("tex.cof"), 0);
    const int stone = engine->materials[model.materials[0]]->texture;
    const int glass = engine->materials[model.materials[1]]->texture;
    EXPECT_EQ(engine->materials[model.materials[2]]->texture, stone);  // found again by name
    ASSERT_GE(stone, 0);
    ASSERT_GE(glass, 0);
    const Texture3D* s = engine->textures[stone];
    const Texture3D* g = engine->textures[glass];
    EXPECT_STREQ(s->name, "stone_c3");
    // The letter after the underscore picks the kind, c for a colour key and a for alpha, and the
    // digit after it becomes the number.
    EXPECT_EQ(s->colourKey, 1);
    EXPECT_EQ(s->alpha, 0);
    EXPECT_EQ(s->number, 3);
    EXPECT_STREQ(g->name, "glass_a0");
    EXPECT_EQ(g->alpha, 1);
    EXPECT_EQ(g->colourKey, 0);
    EXPECT_EQ(g->number, 0);
    EXPECT_EQ(g->levels[0][0].pixels[1] >> 24, 0x60u);  // the mask's blue as alpha
    const Mesh3D* body = MeshAt(0);
    // 1 is keyed, 2 is alpha and 0 is no texture. Faces 0 and 2 agree because they share a
    // texture.
    const int flags[4] = {1, 2, 1, 0};
    for (int i = 0; i < 4; i++) EXPECT_EQ(body->faces[i].textureFlags, flags[i]) << i;
    // A mark that the pass is needed, not a count of faces: two faces are keyed, yet the value is
    // 1.
    EXPECT_EQ(body->passes[PASS_KEYED], 1);
    EXPECT_EQ(body->passes[PASS_ALPHA], 1);
    EXPECT_EQ(body->passes[PASS_UNTEXTURED], 1);
    EXPECT_EQ(body->passes[PASS_PLAIN], 0);

    // A texture that cannot be loaded ends the load with its code and keeps no slot.
    engine->FreeModel(&model);
    // Empties the slots, so the check below sees just what the failing load brings in.
    engine->FreeAllTextures();
    f.textures[1] = "glass_a1";
    PutModel("tex.cof", EncodeCof(f));
    EXPECT_EQ(Load("tex.cof"), TEXTURE_ERROR_OPEN);
    // The first texture was read before the second failed, and it stays in its slot; the failed
    // one takes none.
    EXPECT_NE(engine->textures[0], nullptr);
    for (int i = 1; i < ENGINE_TEXTURE_SLOTS; i++) EXPECT_EQ(engine->textures[i], nullptr);
    EXPECT_TRUE(NoHandleOpen("tex.cof"));
}

TEST_F(ModelLoad, KitModeMapsTextureNamesToKitParts)
{
    CofFile f = SmallModel();
    f.textures = {"soccertextures\\pl_shoe00_t0.tex", "grass_t0", "pl_sh", ""};
    f.materials.resize(4);
    for (int i = 0; i < 4; i++) f.materials[size_t(i)].texture = i;
    PutModel("kit.cof", EncodeCof(f));
    ASSERT_EQ(Load("kit.cof", 0, 1), 0);
    // "pl_sh" alone means the shirt front, but "pl_shoe00_t0" begins with the same letters and
    // must still come out as the shoe. A name that is no kit part gives -1.
    const int parts[4] = {KIT_SHOE, -1, KIT_SHIRT_FRONT, -1};
    for (int i = 0; i < 4; i++) EXPECT_EQ(engine->materials[model.materials[i]]->texture, parts[i]) << i;
    // In kit mode a material's texture field holds a part number, not a texture slot, and no
    // texture is loaded; the files named here were not even written.
    for (const Texture3D* t : engine->textures) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(MeshAt(0)->faces[0].textureFlags, 0);
    // A face with a kit part goes to the plain pass, unlike one whose texture is -1 outside kit
    // mode.
    EXPECT_EQ(MeshAt(0)->passes[PASS_PLAIN], 1);
    EXPECT_EQ(model.instances[0].kit, 1);
    EXPECT_EQ(model.instances[0].kitSet, 0);
}

// Skin "body" with bones "b1" and "b2"; the weights name a bone the model lacks between them.
class SkinWeights : public ModelLoad {
protected:
    void SetUp() override
    {
        ModelLoad::SetUp();
        CofFile f = SmallModel();
        f.skinned = true;
        // COF_NO_INDEX stands in the middle place, where Weights() lists "ghost".
        f.boneBlock.push_back({"body", {"b1", "b2"}, {0, COF_NO_INDEX, 2}});
        PutModel("skin.cof", EncodeCof(f));
    }
    MaeFile Weights()
    {
        MaeFile m;
        m.mesh = "body";
        m.vertexCount = 4;  // one more than the mesh has
        m.bones = {"b1", "ghost", "b2"};
        // Four rows, one per vertex, with a column for each of b1, ghost and b2. Row 0 keeps b2 at
        // 1.0, losing 0 and the ghost's 0.3. Row 1 keeps b1 at 0.6, since 1.5 is over one. Row 2
        // keeps b2 at 0.25 after the NaN and the 0. Row 3 has no vertex in the mesh.
        m.weights = {0.0, 0.3, 1.0, 0.6, 0.4, 1.5, NAN, 0.0, 0.25, 0.5, 0.5, 0.5};
        return m;
    }
    // Sums the bones kept over the skin's vertices; the good weights give 1 + 1 + 1 = 3.
    int BoneCount() const
    {
        int n = 0;
        for (int i = 0; i < MeshAt(0)->vertexCount; i++) n += MeshAt(0)->vertices[i].boneCount;
        return n;
    }
};

TEST_F(SkinWeights, WeightsOfNothingBeyondOneOrForUnknownBonesAreDropped)
{
    PutModel("skin.mae", EncodeMae(Weights()));
    // Names just the model; the weights are found in "skin.mae" by the shared base name.
    ASSERT_EQ(Load("skin.cof"), 0);
    EXPECT_EQ(model.skinned, 1);
    // A vertex points straight at its bone node's final matrix, so the pointers are compared and
    // not the values. They hold for as long as the nodes do.
    const Matrix34* b1 = &engine->meshes[model.meshes[1]]->node->finalMatrix;
    const Matrix34* b2 = &engine->meshes[model.meshes[2]]->node->finalMatrix;
    const struct {
        int count;
        const Matrix34* bone;
        // Kept weights are not scaled up to make one: vertex 1 stays at 0.6 after losing its
        // others.
        float weight;
    } expected[3] = {{1, b2, 1.0f}, {1, b1, 0.6f}, {1, b2, 0.25f}};
    for (int i = 0; i < 3; i++) {
        const Vertex3D& v = MeshAt(0)->vertices[i];
        ASSERT_EQ(v.boneCount, expected[i].count) << i;
        EXPECT_EQ(v.bones[0].bone, expected[i].bone) << i;
        EXPECT_FLOAT_EQ(v.bones[0].weight, expected[i].weight) << i;
    }
    // Bound at rest the skin leaves every vertex where it is.
    engine->SetInstanceAnimation(&model, 0, 0, 0, 0, 0, 0);
    // Brings the nodes' final matrices up to date; SkinPoint reads them through the bone pointers,
    // so this must come first.
    engine->UpdateHierarchyBlended(model.root, &model, 0);
    Vec3 p;
    // Vertex 0 has a single bone at weight 1.0, so the skinned point can be compared with the
    // position directly.
    const Vertex3D& v = MeshAt(0)->vertices[0];
    math.SkinPoint(&p, &v.position, v.bones, v.boneCount);
    EXPECT_NEAR(p.x, v.position.x, 1e-5);
    EXPECT_NEAR(p.y, v.position.y, 1e-5);
    EXPECT_NEAR(p.z, v.position.z, 1e-5);
}

TEST_F(SkinWeights, BadWeightFilesAreRefusedWhole)
{
    const std::string longName(MAE_MAX_STRING + 1, 'x');
    MaeFile shortName = Weights(), longMesh = Weights(), longBone = Weights();
    // Exactly at the limit, so the name is accepted; as no mesh bears it, the load succeeds with
    // no weights bound.
    shortName.mesh = std::string(MAE_MAX_STRING, 'x');
    longMesh.mesh = longName;
    // This replaces "ghost", a bone the model lacks anyway, and the file is still refused.
    longBone.bones[1] = longName;
    std::vector<uint8_t> good = EncodeMae(Weights());
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int code, bones;
    } cases[] = {
        {"a name of the longest length, naming no mesh", EncodeMae(shortName), 0, 0},
        {"a mesh name too long", EncodeMae(longMesh), MODEL_ERROR_CHUNK, 0},
        {"a bone name too long", EncodeMae(longBone), MODEL_ERROR_CHUNK, 0},
        {"weights cut short", Cut(good, good.size() - 4), MODEL_ERROR_CHUNK, 0},
        {"nothing after the name", Cut(good, 5), MODEL_ERROR_CHUNK, 0},
        {"a good file", good, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutModel("skin.mae", c.bytes);
        EXPECT_EQ(Load("skin.cof"), c.code);
        // After a refused load there is no mesh for BoneCount to look at.
        if (c.code == 0) {
            EXPECT_EQ(BoneCount(), c.bones);
        }
        EXPECT_TRUE(NoHandleOpen("skin.cof"));
    }
    // Without weights the skinned model still loads.
    platform::RemoveTree((root + "/engine/objects/skin.mae").c_str());
    // A missing weight file is no error, unlike a missing model file, and no bones are left over
    // from the load before.
    EXPECT_EQ(Load("skin.cof"), 0);
    EXPECT_EQ(BoneCount(), 0);
}

// "ankle_l" rises one unit per frame over five frames.
TEST_F(ModelLoad, AnklesPerFrameAndBoundsEveryOtherFrame)
{
    CofFile f;
    CofMesh ankle = EmptyMesh("ankle_l");
    // One vertex at the origin, so the box shows the node's motion and nothing of the mesh's own
    // size.
    ankle.vertices = {{0, 0, 0}};
    f.meshes = {ankle};
    f.nodes = {NodeWith(0, {Track(4, {{0, 0}, {5, 5}}, 0, 1.0f)}, 1, 5.0f)};
    PutModel("ankle.cof", EncodeCof(f));
    ASSERT_EQ(Load("ankle.cof"), 0);
    const AnimationInfo& a = model.animations[0];
    EXPECT_FLOAT_EQ(a.length, 5.0f);
    // Both ends count: frames 0 to 5 make six entries for a length of 5.
    ASSERT_EQ(a.ankleFrames, 6);
    for (int frame = 0; frame < 6; frame++) {
        EXPECT_NEAR(a.leftAnkle[frame].y, float(frame), 1e-5) << frame;
        // No node here is a right ankle, so its entries stay at 0.
        EXPECT_FLOAT_EQ(a.rightAnkle[frame].y, 0.0f);
    }
    EXPECT_NEAR(model.box[2], 0.0f, 1e-5);
    // Entries 2 and 3 are the lowest and highest y. Frame 5, where the ankle reaches 5, is not
    // sampled, so the top is 4.
    EXPECT_NEAR(model.box[3], 4.0f, 1e-5);  // sampled at 0, 2 and 4
    // Loaded as static, the mesh's own box takes in the animation too and reaches the same top.
    ASSERT_EQ(Load("ankle.cof", 1), 0);
    EXPECT_NEAR(MeshAt(0)->box[3], 4.0f, 1e-5);
}

}  // namespace
