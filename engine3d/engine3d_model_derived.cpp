// What a model derives at load: skin weights from its ".mae" file, the bind pose, each animation's
// stride and ankle positions, and the bounding boxes.
#include "engine3d/engine3d.h"

#include "core/byte_reader.h"
#include "engine3d/mesh3d.h"
#include "engine3d/model_format.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/safeguards.h"

namespace {

// Low starts above high, so the first point sets both; a box that gets no point stays inverted.
constexpr float BOX_EMPTY_LOW = 99999.0f, BOX_EMPTY_HIGH = -99999.0f;

// A NUL-terminated string of at most MAE_MAX_STRING characters.
bool ReadBoundedString(ByteReader& r, std::string* out)
{
    out->clear();
    // One pass beyond MAE_MAX_STRING leaves room for the terminator of a full-length string.
    for (size_t n = 0; n <= MAE_MAX_STRING; n++) {
        uint8_t c = r.U8();
        if (!r.Ok()) return false;
        if (c == 0) return true;
        out->push_back(char(c));
    }
    return false;
}

// The position in the model's list of the last mesh of this name, or -1.
int FindMesh(const Engine3D& e, const Model3D* model, const std::string& name)
{
    int found = -1;
    for (int i = 0; i < model->meshCount; i++) {
        const Mesh3D* m = e.meshes[model->meshes[i]];
        if (m && m->name == name) found = i;
    }
    return found;
}

Mesh3D* ListedMesh(const Engine3D& e, const Model3D* model, int i)
{
    // Accepts the -1 of FindMesh and answers null, so one check covers an unknown name and an
    // empty slot.
    return i >= 0 && i < model->meshCount ? e.meshes[model->meshes[i]] : nullptr;
}

void EmptyBox(float* box)
{
    for (int k = 0; k < 3; k++) {
        box[2 * k] = BOX_EMPTY_LOW;
        box[2 * k + 1] = BOX_EMPTY_HIGH;
    }
}

Vec3 Translation(const Matrix34& m) { return {m.At(0, 3), m.At(1, 3), m.At(2, 3)}; }

void WidenBox(float* box, const Vec3& p)
{
    const float v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; k++) {
        if (v[k] < box[2 * k]) box[2 * k] = v[k];
        if (v[k] > box[2 * k + 1]) box[2 * k + 1] = v[k];
    }
}

}  // namespace

// A weight error stops everything after it; without weight data a skinned model still gets its
// bind pose. A static model gets a box per mesh, any other one box for the whole.
int Engine3D::FinishModel(Model3D* model, const uint8_t* mae, size_t maeSize)
{
    if (model->skinned) {
        if (mae) {
            int result = ReadSkinWeights(mae, maeSize, model);
            if (result) return result;
        }
        ComputeBindPose(model, 0, 0.0f);
    }
    if (model->isStatic) {
        StaticBounds(model, 0);
    } else {
        // AnimatedBounds only widens, so the box is emptied here; StaticBounds empties its mesh
        // boxes itself.
        EmptyBox(model->box);
        AnimatedBounds(model, 0);
    }
    return 0;
}

int Engine3D::ReadSkinWeights(const uint8_t* data, size_t size, Model3D* model)
{
    ByteReader r(data, size);
    std::string name;
    if (!ReadBoundedString(r, &name)) return MODEL_ERROR_CHUNK;
    const uint32_t vertexCount = r.U32(), boneCount = r.U32();
    // Each name takes at least its terminator, so a count above the bytes left is impossible and
    // must not size the vector below.
    if (!r.Ok() || boneCount > r.Remaining()) return MODEL_ERROR_CHUNK;
    std::unordered_map<std::string, int> byName;  // the last mesh of each name
    for (int i = 0; i < model->meshCount; i++)
        if (const Mesh3D* m = ListedMesh(*this, model, i)) byName[m->name] = i;
    std::vector<int> bones(boneCount);
    std::string bone;
    for (uint32_t b = 0; b < boneCount; b++) {
        if (!ReadBoundedString(r, &bone)) return MODEL_ERROR_CHUNK;
        auto found = byName.find(bone);
        // An unknown bone keeps its place as -1, because weight columns follow the order of the
        // names.
        bones[b] = found == byName.end() ? -1 : found->second;
    }
    // Every weight must be there before any is kept.
    const size_t row = size_t(boneCount) * 8;
    // Dividing avoids overflow of vertexCount * row. With 3 bones a row is 24 bytes, so 100 bytes
    // left hold 4 rows and a vertexCount of 5 fails.
    if (row && vertexCount > r.Remaining() / row) return MODEL_ERROR_CHUNK;
    Mesh3D* skin = ListedMesh(*this, model, FindMesh(*this, model, name));
    // A skin name the model lacks is no error; the vertices stay as they were.
    if (!skin || boneCount == 0) return 0;

    const size_t weightsAt = r.Pos();
    const uint32_t kept = vertexCount < uint32_t(skin->vertexCount) ? vertexCount : uint32_t(skin->vertexCount);
    std::vector<BoneWeight> list;
    for (uint32_t v = 0; v < kept; v++) {
        r.Seek(weightsAt + v * row);
        list.clear();
        for (uint32_t b = 0; b < boneCount; b++) {
            double w = r.F64();
            // A weight stores the address of the node's finalMatrix, so later changes to the
            // matrix reach the vertex and the node must outlive the weight.
            const Mesh3D* m = ListedMesh(*this, model, bones[b]);
            // Weights of 0 (also once in single precision), above 1 (or NaN) and of bones the model
            // lacks carry nothing.
            if (m && m->node && w > 0.0 && w <= 1.0 && float(w) > 0.0f) list.push_back({&m->node->finalMatrix, float(w)});
        }
        Vertex3D& vertex = skin->vertices[v];
        // The vertex owns this array; an earlier one is released so that a repeated read does not
        // leak.
        delete[] vertex.bones;
        vertex.bones = nullptr;
        vertex.boneCount = int32_t(list.size());
        if (!list.empty()) {
            vertex.bones = new BoneWeight[list.size()];
            memcpy(vertex.bones, list.data(), sizeof(BoneWeight) * list.size());
        }
    }
    return 0;
}

// Poses the instance at time t of animation 0, then combines the skin's object matrix with the
// inverse of each mesh node's world matrix in that pose.
void Engine3D::ComputeBindPose(Model3D* model, int instance, float t)
{
    if (!model->instances || instance < 0 || instance >= model->instanceCount) return;
    const float clock = model->instances[instance].clock;
    SetInstanceAnimation(model, instance, t, t, 0.0f, 0, 0);
    model->instances[instance].clock = t;
    UpdateHierarchy(model->root, model, instance);
    // The clock goes back only now, because the world matrices used below must be those of time t.
    SetInstanceTime(model, instance, clock);
    // The skin mesh is the last mesh with vertices; its vertices are stored in its node's frame.
    Matrix34 s;
    math->Identity(&s);
    for (int i = 0; i < model->meshCount; i++) {
        const Mesh3D* m = ListedMesh(*this, model, i);
        if (m && m->vertexCount > 0) {
            if (m->node)
                s = m->node->objectMatrix;
            else
                math->Identity(&s);
        }
    }
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ListedMesh(*this, model, i);
        if (!m || !m->node) continue;
        Matrix34 inverse = m->node->worldMatrix;
        math->Invert(&inverse);
        math->Multiply(&m->node->skinMatrix, &s, &inverse);
    }
}

// Last key minus first on the node's first three tracks. Keys from 2 to 5 in x and 0 to 4 in z
// give (3, 0, 4), distance 5 and, over a length of 20, strideSpeed 0.25. A missing node or table,
// or a single key, leaves 0.
void Engine3D::MeasureStride(Model3D* model, int animation)
{
    AnimationInfo& a = model->animations[animation];
    a.stride = {0.0f, 0.0f, 0.0f};
    SceneNode* node = model->strideNode;
    if (node && node->trackCount == NODE_TRACKS) {
        float* axis[3] = {&a.stride.x, &a.stride.y, &a.stride.z};
        for (int k = 0; k < 3; k++) {
            const AnimTrack& track = node->tracks[k];
            const KeyTable* t = uint32_t(animation) < track.tableCount ? track.tables[animation] : nullptr;
            if (t && t->keyCount > 1) *axis[k] = t->keys[t->keyCount - 1].value - t->keys[0].value;
        }
    }
    float distance = std::sqrt(a.stride.x * a.stride.x + a.stride.y * a.stride.y + a.stride.z * a.stride.z);
    a.strideSpeed = a.length > 0.0f ? distance / a.length : 0.0f;
    RecordAnkles(model, animation);
}

// Replays the animation on instance 0, which must exist and stays in the last pose replayed.
void Engine3D::RecordAnkles(Model3D* model, int animation)
{
    AnimationInfo& a = model->animations[animation];
    delete[] a.leftAnkle;
    delete[] a.rightAnkle;
    // A length of 30.5 gives 31 entries, frames 0 to 30.
    const int frames = int(a.length) + 1;
    a.ankleFrames = frames;
    // Zeroed, so an ankle the model lacks reads as the origin.
    a.leftAnkle = new Vec3[size_t(frames)]();
    a.rightAnkle = new Vec3[size_t(frames)]();
    const Mesh3D* left = ListedMesh(*this, model, FindMesh(*this, model, "ankle_l"));
    const Mesh3D* right = ListedMesh(*this, model, FindMesh(*this, model, "ankle_r"));
    const SceneNode* leftNode = left ? left->node : nullptr;
    const SceneNode* rightNode = right ? right->node : nullptr;
    // An identity world matrix makes the positions relative to the model, not to where the
    // instance stands.
    math->Identity(&model->instances[0].worldMatrix);
    if (!leftNode && !rightNode) return;
    for (int f = 0; f < frames; f++) {
        SetInstanceAnimation(model, 0, float(f), float(f), 0.0f, animation, animation);
        UpdateHierarchyBlended(model->root, model, 0);
        if (leftNode) a.leftAnkle[f] = Translation(leftNode->worldMatrix);
        if (rightNode) a.rightAnkle[f] = Translation(rightNode->worldMatrix);
    }
}

// The caller must have updated the hierarchy; a null modelBox sends each mesh's vertices to its
// own box.
void Engine3D::WidenBoxes(Model3D* model, int instance, float* modelBox)
{
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ListedMesh(*this, model, i);
        if (!m || m->vertexCount == 0) continue;
        TransformVertices(model, instance, m, TRANSFORM_WORLD);
        for (int v = 0; v < m->vertexCount; v++) WidenBox(modelBox ? modelBox : m->box, m->vertices[v].worldPosition);
    }
}

void Engine3D::AnimatedBounds(Model3D* model, int instance)
{
    if (!model->instances || instance < 0 || instance >= model->instanceCount) return;
    const int a = model->lastAnimation;
    const float length = model->animations[a].length;
    math->Identity(&model->instances[instance].worldMatrix);
    // Whole steps keep the sample times exact: a length of 5 samples 0, 2 and 4.
    for (int k = 0; 2.0f * float(k) <= length; k++) {
        float t = 2.0f * float(k);
        SetInstanceAnimation(model, instance, t, t, 0.0f, a, a);
        UpdateHierarchyBlended(model->root, model, instance);
        WidenBoxes(model, instance, model->box);
    }
}

// Each mesh box grows to cover its vertices at all samples of animation 0.
void Engine3D::StaticBounds(Model3D* model, int instance)
{
    if (!model->instances || instance < 0 || instance >= model->instanceCount) return;
    math->Identity(&model->instances[instance].worldMatrix);
    for (int i = 0; i < model->meshCount; i++)
        if (Mesh3D* m = ListedMesh(*this, model, i)) EmptyBox(m->box);
    const float length = model->animations[0].length;
    for (int k = 0; 2.0f * float(k) <= length; k++) {
        // A length of 4 gives times 0, 0.1 and 0.2, because the step is scaled by 0.05.
        SetInstanceTime(model, instance, 2.0f * float(k) * 0.05f);
        UpdateHierarchy(model->root, model, instance);
        WidenBoxes(model, instance, nullptr);
    }
}
