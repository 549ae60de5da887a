// Model files: ".cof" chunks into a model's slots and node tree, and appended animations.
#include "engine3d/engine3d.h"

#include "core/byte_reader.h"
#include "core/load_class.h"
#include "engine3d/float_to_int.h"
#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/model_format.h"
#include "engine3d/texture3d.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// Larger files are refused before anything is allocated for them.
constexpr size_t MAX_MODEL_FILE = size_t(16) << 20;
constexpr float NO_FIRST_KEY = 99999.0f, NO_LAST_KEY = -99999.0f;
// The smallest mesh record: an empty name and three counts of 0, and the flags.
constexpr size_t MIN_MESH_RECORD = 1 + 4 + 4 + 4 + 4;

// The whole file through the file layer: 0, MODEL_ERROR_OPEN, or MODEL_ERROR_CHUNK when it is too
// large or cannot be read whole. The handle is closed before returning.
int ReadWholeFile(LoadClass* files, const char* name, std::vector<uint8_t>* out)
{
    out->clear();
    FileHandle* handle = files && name ? files->Open(name, 0) : nullptr;
    if (!handle) return MODEL_ERROR_OPEN;
    int size = files->GetSize(handle);
    int result = 0;
    if (size < 0 || size_t(size) > MAX_MODEL_FILE) {
        result = MODEL_ERROR_CHUNK;
    } else {
        out->resize(size_t(size));
        if (size > 0 && files->Read(out->data(), size, handle) != size) result = MODEL_ERROR_CHUNK;
    }
    files->Close(handle);
    return result;
}

// u8 length and that many characters.
bool ReadShortString(ByteReader& r, std::string* out)
{
    uint8_t n = r.U8();
    const uint8_t* p = r.Peek(n);
    if (!r.Ok() || !p) return false;
    out->assign(reinterpret_cast<const char*>(p), n);
    return r.Skip(n);
}

// Without folder, drive and extension: the name cannot lead out of the texture folder.
std::string BaseName(const std::string& path)
{
    size_t from = path.find_last_of("\\/:");
    std::string base = from == std::string::npos ? path : path.substr(from + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.resize(dot);
    return base;
}

bool Finite(float v) { return std::isfinite(v); }

int CheckHierarchyFlag(uint8_t flag, const SceneNode* node) { return (flag != 0) == (node != nullptr) ? 0 : MODEL_ERROR_SHAPE; }

// A channel 0..255 of a light colour; an intensity past a byte would spill into the next channel.
uint32_t LightChannel(float value)
{
    int32_t c = TruncateToInt(double(value * 255.0f));
    return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c);
}

struct MeshRecord {
    std::string name;
    std::vector<float> vertices;  // x, y, z, red, green, blue
    std::vector<float> uvs;       // u, v
    std::vector<uint32_t> faces;  // material, vertices a, b, c, uvs a, b, c
    uint32_t flags = 0;
};

// Reads the chunks of one file against a model: a model file (animation 0) fills the model, an
// animation file only its nodes' key tables. Counts are checked against the bytes left before
// anything is allocated for them, and every index against the list it names.
class ModelReader {
public:
    ModelReader(Engine3D& engine, Model3D* model, const uint8_t* data, size_t size, int kitMode, int animation)
        : e(engine), model(model), r(data, size), kitMode(kitMode), animation(animation)
    {
    }

    int ReadChunks();
    int sawNodes = 0;

private:
    int ReadTextures();
    int ReadMaterials();
    int ReadMeshes();
    int ReadMeshRecord(MeshRecord* m);
    int MakeMesh(const MeshRecord& m);
    int ReadLights();
    int ReadAuxiliary();
    int ReadSkin();
    int SkipBoneBlock();
    int ReadNode(SceneNode* parent, int depth);
    int ReadAnimationNode(int depth);
    int ReadTracks(SceneNode* node);
    int TextureFlags(int materialSlot) const;
    bool Loading() const { return animation == 0; }

    Engine3D& e;
    Model3D* model;
    ByteReader r;
    int kitMode;
    int animation;
    std::vector<int32_t> textureSlots;  // by position; kit parts in kit mode
    std::vector<uint8_t> meshHasNode;
    uint32_t seen = 0;  // the chunks met, one bit each
};

int ModelReader::ReadChunks()
{
    const uint8_t* magic = r.Peek(COF_MAGIC_SIZE);
    if (!magic || memcmp(magic, COF_MAGIC, COF_MAGIC_SIZE) != 0) return MODEL_ERROR_MAGIC;
    r.Skip(COF_HEADER_SIZE);
    for (;;) {
        const uint8_t* h = r.Peek(COF_CHUNK_HEADER_SIZE);
        if (!h || memcmp(h, COF_CHUNK_MAGIC, 4) != 0) return MODEL_ERROR_CHUNK;
        r.Skip(4);
        uint32_t id = r.U32();
        if (id == COF_END) return 0;
        int bit = id == COF_TEXTURES ? 1 : id == COF_MATERIALS ? 2 : id == COF_NODES ? 4 : id == COF_MESHES ? 8
                : id == COF_LIGHTS ? 16 : id == COF_AUXILIARY ? 32 : 0;
        // Each list is made once at its final size; a second chunk of a kind would orphan the first.
        if (seen & uint32_t(bit)) return MODEL_ERROR_CHUNK;
        seen |= uint32_t(bit);
        int result = 0;
        switch (id) {
        case COF_TEXTURES: result = ReadTextures(); break;
        case COF_MATERIALS: result = ReadMaterials(); break;
        case COF_MESHES: result = ReadMeshes(); break;
        case COF_LIGHTS: result = ReadLights(); break;
        case COF_AUXILIARY: result = ReadAuxiliary(); break;
        case COF_SKIN: result = ReadSkin(); break;
        case COF_NODES:
            sawNodes = 1;
            if (!Loading()) {
                result = ReadAnimationNode(1);
                break;
            }
            model->root = new SceneNode(nullptr);
            result = ReadNode(model->root, 1);
            if (model->root->firstChild) model->strideNode = model->root->firstChild->nextSibling;
            break;
        default: break;  // chunks of other kinds have no body
        }
        if (result) return result;
    }
}

int ModelReader::ReadTextures()
{
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Remaining()) return MODEL_ERROR_CHUNK;
    for (uint32_t i = 0; i < count; i++) {
        std::string path;
        if (!ReadShortString(r, &path)) return MODEL_ERROR_CHUNK;
        if (!Loading()) continue;
        std::string base = BaseName(path);
        if (kitMode) {
            textureSlots.push_back(KitPartOfTexture(base.c_str()));
            continue;
        }
        // The name's end says how to load it: "...c3" colour-keyed, "...a0" alpha with mask "...m0".
        size_t n = base.size();
        char last = n >= 1 ? base[n - 1] : 0, kind = n >= 2 ? base[n - 2] : 0;
        int number = last >= '0' && last <= '9' ? last - '0' : 0;
        int colourKey = kind == 'c', alpha = kind == 'a';
        std::string mask = base;
        if (alpha) mask[n - 2] = 'm';
        int error = 0;
        int slot = e.LoadTexture(&error, base.c_str(), alpha ? mask.c_str() : nullptr, nullptr, number, colourKey, alpha,
                                 1, 0, 0);
        if (slot < 0) return error;
        textureSlots.push_back(slot);
    }
    return 0;
}

int ModelReader::ReadMaterials()
{
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Remaining() / (COF_MATERIAL_RECORD + 1)) return MODEL_ERROR_CHUNK;
    if (Loading() && count) model->materials = new int32_t[count];
    for (uint32_t i = 0; i < count; i++) {
        int32_t texture = r.I32();
        r.Skip(COF_MATERIAL_UV_AT - 4);
        Material3D record{};
        record.uScale = r.F32();
        record.vScale = r.F32();
        record.uOffset = r.F32();
        record.vOffset = r.F32();
        std::string name;
        if (!ReadShortString(r, &name)) return MODEL_ERROR_CHUNK;
        if (!Loading()) continue;
        if (uint32_t(texture) == COF_NO_INDEX)
            record.texture = -1;
        else if (texture < 0 || size_t(texture) >= textureSlots.size())
            return MODEL_ERROR_CHUNK;
        else
            record.texture = textureSlots[size_t(texture)];
        int error = 0;
        int slot = e.CreateMaterial(&error, &record);
        if (error) return error;
        model->materials[model->materialCount++] = slot;
    }
    return 0;
}

int ModelReader::ReadMeshes()
{
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Remaining() / MIN_MESH_RECORD) return MODEL_ERROR_CHUNK;
    if (Loading() && count) {
        model->meshes = new int32_t[count];
        meshHasNode.assign(count, 0);
    }
    for (uint32_t i = 0; i < count; i++) {
        MeshRecord m;
        int result = ReadMeshRecord(&m);
        if (!result && Loading()) result = MakeMesh(m);
        if (result) return result;
    }
    return 0;
}

int ModelReader::ReadMeshRecord(MeshRecord* m)
{
    if (!ReadShortString(r, &m->name)) return MODEL_ERROR_CHUNK;
    uint32_t vertices = r.U32();
    if (!r.Ok() || vertices > r.Remaining() / COF_VERTEX_RECORD) return MODEL_ERROR_CHUNK;
    m->vertices.resize(size_t(vertices) * 6);
    for (float& v : m->vertices) v = r.F32();
    uint32_t uvs = r.U32();
    if (!r.Ok() || uvs > r.Remaining() / COF_UV_RECORD) return MODEL_ERROR_CHUNK;
    m->uvs.resize(size_t(uvs) * 2);
    for (float& v : m->uvs) v = r.F32();
    uint32_t faces = r.U32();
    if (!r.Ok() || faces > r.Remaining() / COF_FACE_RECORD) return MODEL_ERROR_CHUNK;
    m->faces.resize(size_t(faces) * 7);
    for (uint32_t& v : m->faces) v = r.U32();
    m->flags = r.U32();
    return r.Ok() ? 0 : MODEL_ERROR_CHUNK;
}

int ModelReader::TextureFlags(int materialSlot) const
{
    if (kitMode || materialSlot < 0 || !e.materials[materialSlot]) return 0;
    int t = e.materials[materialSlot]->texture;
    const Texture3D* texture = t >= 0 && t < ENGINE_TEXTURE_SLOTS ? e.textures[t] : nullptr;
    return texture ? 2 * (texture->alpha ? 1 : 0) + (texture->colourKey ? 1 : 0) : 0;
}

int ModelReader::MakeMesh(const MeshRecord& m)
{
    const size_t vertexCount = m.vertices.size() / 6, uvCount = m.uvs.size() / 2, faceCount = m.faces.size() / 7;
    // The file's x axis points the other way: positions are mirrored, and the faces turned round so
    // that they keep facing outward.
    std::vector<Vertex3D> vertices(vertexCount, Vertex3D{});
    for (size_t i = 0; i < vertexCount; i++) {
        const float* f = &m.vertices[6 * i];
        Vertex3D& v = vertices[i];
        v.position = {-f[0], f[1], f[2]};
        v.baseColour[0] = 1.0f;
        v.baseColour[1] = f[3];
        v.baseColour[2] = f[4];
        v.baseColour[3] = f[5];
        v.litColour[0] = 1.0f;
        v.material = -1;
    }
    std::vector<Face3D> faces(faceCount, Face3D{});
    for (size_t i = 0; i < faceCount; i++) {
        const uint32_t* f = &m.faces[7 * i];
        for (int k = 1; k <= 3; k++)
            if (f[k] >= vertexCount || (uvCount && f[k + 3] >= uvCount)) return MODEL_ERROR_CHUNK;
        int32_t material = -1;
        if (f[0] != COF_NO_INDEX) {
            if (f[0] >= uint32_t(model->materialCount)) return MODEL_ERROR_CHUNK;
            material = model->materials[f[0]];
        }
        Face3D& face = faces[i];
        face.material = material;
        face.textureFlags = TextureFlags(material);
        for (int k = 0; k < 3; k++) {
            face.vertex[k] = int32_t(f[3 - k]);
            if (uvCount) {
                const float* uv = &m.uvs[2 * size_t(f[6 - k])];
                face.uv[k][0] = uv[0];
                face.uv[k][1] = 1.0f - uv[1];
            }
        }
    }
    int error = 0;
    int slot = e.CreateMesh(&error, int(faceCount), int(vertexCount), faces.data(), vertices.data());
    if (error) return error;
    Mesh3D* mesh = e.meshes[slot];
    e.ComputeVertexNormals(mesh);
    mesh->twoSided = (m.flags & COF_MESH_TWO_SIDED) ? 1 : 0;
    mesh->name = m.name;
    model->meshes[model->meshCount++] = slot;
    return 0;
}

int ModelReader::ReadLights()
{
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Remaining() / COF_LIGHT_RECORD) return MODEL_ERROR_CHUNK;
    const bool keep = Loading() && model->isStatic;
    if (keep && count) model->lights = new int32_t[count];
    for (uint32_t i = 0; i < count; i++) {
        uint8_t type = r.U8();
        float red = r.F32(), green = r.F32(), blue = r.F32(), intensity = r.F32();
        float x = r.F32(), y = r.F32(), z = r.F32();
        float unused0 = r.F32(), unused1 = r.F32(), unused2 = r.F32();
        uint32_t word = r.U32();
        r.Skip(8);
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        // Type 1 is the ambient light, which the frame keeps at a fixed grey.
        if (!keep || type == 1) continue;
        uint32_t colour = LightChannel(red * intensity) << 16 | LightChannel(green * intensity) << 8 |
                          LightChannel(blue * intensity);
        int error = 0;
        int slot = e.CreateLight(&error, -x, y, z, unused0, unused1, unused2, 100.0f, colour, type, word, 0, 1, 1);
        if (error) return error;
        model->lights[model->lightCount++] = slot;
    }
    return 0;
}

int ModelReader::ReadAuxiliary()
{
    uint32_t count = r.U32();
    if (!r.Ok() || count > r.Remaining() / COF_AUX_RECORD) return MODEL_ERROR_CHUNK;
    if (Loading() && count) model->aux = new AuxRecord[count];
    for (uint32_t i = 0; i < count; i++) {
        AuxRecord a;
        for (float& v : a.values) v = r.F32();
        r.Skip(COF_AUX_RECORD - 4 * COF_AUX_VALUES);
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        if (Loading()) model->aux[model->auxCount++] = a;
    }
    return 0;
}

int ModelReader::ReadSkin()
{
    if (Loading()) model->skinned = 1;
    const uint8_t* next = r.Has(4) ? r.Data() + r.Pos() : nullptr;
    if (next && memcmp(next, COF_CHUNK_MAGIC, 4) == 0) return 0;
    return SkipBoneBlock();
}

// Name, entries, bones, the bone names, then per entry an index and, unless it is COF_NO_INDEX, one
// word per bone. The weights come from the ".mae" file instead.
int ModelReader::SkipBoneBlock()
{
    std::string name;
    if (!ReadShortString(r, &name)) return MODEL_ERROR_CHUNK;
    uint32_t entries = r.U32(), bones = r.U32();
    if (!r.Ok() || bones > r.Remaining()) return MODEL_ERROR_CHUNK;
    for (uint32_t i = 0; i < bones; i++)
        if (!ReadShortString(r, &name)) return MODEL_ERROR_CHUNK;
    if (entries > r.Remaining() / 4) return MODEL_ERROR_CHUNK;
    for (uint32_t i = 0; i < entries; i++) {
        uint32_t index = r.U32();
        if (!r.Ok() || (index != COF_NO_INDEX && !r.Skip(size_t(bones) * 4))) return MODEL_ERROR_CHUNK;
    }
    return 0;
}

// A node record, its subtree and its later siblings: siblings are read in a loop, children one level
// deeper, so a file cannot nest deeper than MAX_NODE_DEPTH.
int ModelReader::ReadNode(SceneNode* parent, int depth)
{
    if (depth > MAX_NODE_DEPTH) return MODEL_ERROR_CHUNK;
    for (;;) {
        uint32_t mesh = r.U32();
        float matrix[COF_NODE_MATRIX];
        for (float& v : matrix) v = r.F32();
        r.Skip(COF_NODE_UNUSED);
        // A node carries one mesh of this file, and a mesh is carried by one node.
        if (!r.Ok() || mesh >= uint32_t(model->meshCount) || meshHasNode[mesh]) return MODEL_ERROR_CHUNK;
        meshHasNode[mesh] = 1;
        SceneNode* node = new SceneNode(parent);
        node->mesh = int32_t(mesh);
        e.meshes[model->meshes[mesh]]->node = node;
        e.math->FromMatrix4x4(&node->objectMatrix, matrix);
        node->MakeFileTracks(model->instanceCount);
        int result = ReadTracks(node);
        if (result) return result;
        uint8_t hasChild = r.U8();
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        if (hasChild && (result = ReadNode(node, depth + 1)) != 0) return result;
        uint8_t hasSibling = r.U8();
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        if (!hasSibling) return 0;
    }
}

// The record names the model mesh whose node it animates; its child and sibling flags must match the
// model's tree, and no node may be filled twice.
int ModelReader::ReadAnimationNode(int depth)
{
    if (depth > MAX_NODE_DEPTH) return MODEL_ERROR_SHAPE;
    for (;;) {
        uint32_t mesh = r.U32();
        r.Skip(4 * COF_NODE_MATRIX + COF_NODE_UNUSED);
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        if (mesh >= uint32_t(model->meshCount)) return MODEL_ERROR_SHAPE;
        const Mesh3D* m = e.meshes[model->meshes[mesh]];
        SceneNode* node = m ? m->node : nullptr;
        if (!node || node->trackCount != NODE_TRACKS || node->tracks[0].tableCount != uint32_t(animation))
            return MODEL_ERROR_SHAPE;
        for (int k = 0; k < NODE_TRACKS; k++) {
            node->tracks[k].tables[animation] = NewKeyTable(model->instanceCount);
            node->tracks[k].tableCount = uint32_t(animation + 1);
        }
        int result = ReadTracks(node);
        if (result) return result;
        uint8_t hasChild = r.U8();
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        if ((result = CheckHierarchyFlag(hasChild, node->firstChild)) != 0) return result;
        if (hasChild && (result = ReadAnimationNode(depth + 1)) != 0) return result;
        uint8_t hasSibling = r.U8();
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        if ((result = CheckHierarchyFlag(hasSibling, node->nextSibling)) != 0) return result;
        if (!hasSibling) return 0;
    }
}

int ModelReader::ReadTracks(SceneNode* node)
{
    float lowTime[NODE_TRACKS - 1], highTime[NODE_TRACKS - 1];
    bool keyed[NODE_TRACKS - 1] = {};
    for (;;) {
        uint32_t count = r.U32(), type = r.U32(), flags = r.U32();
        if (!r.Ok()) return MODEL_ERROR_CHUNK;
        // Every header sets both flags, so the ending header's are the ones that stay.
        node->scaleFirst = (flags & COF_FLAG_SCALE_FIRST) ? 1 : 0;
        node->divideByParentScale = (flags & COF_FLAG_DIVIDE_PARENT_SCALE) ? 1 : 0;
        if (count == 0) break;
        if (count > r.Remaining() / COF_KEY_RECORD) return MODEL_ERROR_CHUNK;
        int p = TrackPosition(type);
        if (p < 0) {
            r.Skip(size_t(count) * COF_KEY_RECORD);
            continue;
        }
        KeyTable* table = node->tracks[p].tables[animation];
        delete[] table->keys;  // a second track of one type replaces the first
        table->keys = new AnimKey[count]();
        table->keyCount = int32_t(count);
        float tLow = INFINITY, tHigh = -INFINITY, vLow = INFINITY, vHigh = -INFINITY;
        for (uint32_t i = 0; i < count; i++) {
            AnimKey& k = table->keys[i];
            k.time = r.F32();
            k.value = r.F32();
            k.inTangent[0] = r.F32();
            k.inTangent[1] = r.F32();
            k.outTangent[0] = r.F32();
            k.outTangent[1] = r.F32();
            if (!Finite(k.time) || !Finite(k.value) || !Finite(k.inTangent[0]) || !Finite(k.inTangent[1]) ||
                !Finite(k.outTangent[0]) || !Finite(k.outTangent[1]))
                return MODEL_ERROR_CHUNK;
            tLow = std::fmin(tLow, k.time);
            tHigh = std::fmax(tHigh, k.time);
            vLow = std::fmin(vLow, k.value);
            vHigh = std::fmax(vHigh, k.value);
            if (i > 0) {
                AnimKey& prev = table->keys[i - 1];
                e.math->MakeSplineSegment(prev.time, k.time, prev.value, k.value, prev.outTangent, k.inTangent,
                                          prev.coeff);
            }
        }
        AnimKey& last = table->keys[count - 1];
        last.coeff[0] = last.coeff[1] = last.value;
        last.coeff[2] = last.coeff[3] = 0.0f;
        table->varies = vHigh != vLow ? 1 : 0;
        if (p < NODE_TRACKS - 1) {
            lowTime[p] = tLow;
            highTime[p] = tHigh;
            keyed[p] = true;
        }
    }
    for (int k = 0; k < NODE_TRACKS; k++) {
        KeyTable* table = node->tracks[k].tables[animation];
        if (table->keyCount > 0) continue;
        table->keys = new AnimKey[1]();
        table->keyCount = 1;
        table->varies = 0;
    }
    AnimationInfo& info = model->animations[animation];
    for (int p = 0; p < NODE_TRACKS - 1; p++) {
        if (!keyed[p]) continue;
        if (lowTime[p] < info.firstKeyTime) info.firstKeyTime = lowTime[p];
        if (highTime[p] > info.lastKeyTime) info.lastKeyTime = highTime[p];
    }
    return 0;
}

// The key tables of one animation taken out of every node again, and the flags the file changed put back.
struct NodeFlags {
    SceneNode* node;
    int32_t scaleFirst, divide;
};

void CollectNodes(SceneNode* node, std::vector<NodeFlags>* out)
{
    for (; node; node = node->nextSibling) {
        out->push_back({node, node->scaleFirst, node->divideByParentScale});
        CollectNodes(node->firstChild, out);
    }
}

void DropAnimation(Model3D* model, int a, const std::vector<NodeFlags>& nodes)
{
    for (const NodeFlags& n : nodes) {
        n.node->scaleFirst = n.scaleFirst;
        n.node->divideByParentScale = n.divide;
        for (int k = 0; k < n.node->trackCount; k++) {
            AnimTrack& t = n.node->tracks[k];
            if (t.tableCount <= uint32_t(a)) continue;
            FreeKeyTable(t.tables[a]);
            t.tables[a] = nullptr;
            t.tableCount = uint32_t(a);
        }
    }
    AnimationInfo& info = model->animations[a];
    delete[] info.leftAnkle;
    delete[] info.rightAnkle;
    info = AnimationInfo{};
    model->lastAnimation = a - 1;
}

}  // namespace

int Engine3D::LoadModel(const char* fileName, Model3D* model, int instanceCount, int isStatic, int kitMode,
                        const KitRequest* kit)
{
    int result = BeginModel(model, instanceCount, isStatic, kitMode, kit);
    if (result) return result;
    std::vector<uint8_t> bytes;
    if ((result = ReadWholeFile(files, fileName, &bytes)) != 0) return result;
    if ((result = ParseModel(bytes.data(), bytes.size(), model, kitMode)) != 0) return result;
    if (!model->skinned) return FinishModel(model, nullptr, 0);
    // The weights lie beside the model: its name with ".mae" for its last four characters.
    std::string maeName = fileName;
    maeName.resize(maeName.size() >= 4 ? maeName.size() - 4 : 0);
    maeName += ".mae";
    result = ReadWholeFile(files, maeName.c_str(), &bytes);
    if (result == MODEL_ERROR_OPEN) return FinishModel(model, nullptr, 0);
    if (result) return result;
    return FinishModel(model, bytes.data(), bytes.size());
}

int Engine3D::LoadModelBytes(const uint8_t* cof, size_t cofSize, const uint8_t* mae, size_t maeSize, Model3D* model,
                             int instanceCount, int isStatic, int kitMode, const KitRequest* kit)
{
    int result = BeginModel(model, instanceCount, isStatic, kitMode, kit);
    if (!result) result = ParseModel(cof, cofSize, model, kitMode);
    if (!result) result = FinishModel(model, model->skinned ? mae : nullptr, maeSize);
    return result;
}

int Engine3D::BeginModel(Model3D* model, int instanceCount, int isStatic, int kitMode, const KitRequest* kit)
{
    model->lastAnimation = 0;
    model->animations[0].firstKeyTime = NO_FIRST_KEY;
    model->animations[0].lastKeyTime = NO_LAST_KEY;
    if (kitMode && kit) {
        int result = ComposeKit(kit, &kitTextures);
        if (result) return result;
    }
    // The derived data is computed with instance 0, so there is always one.
    int n = instanceCount > 0 ? instanceCount : 1;
    model->instances = new ModelInstance[size_t(n)]();
    model->instanceCount = n;
    for (int i = 0; i < n; i++) {
        model->instances[i].changed = 1;
        model->instances[i].kit = kitMode ? 1 : 0;
        model->instances[i].kitSet = kitMode ? i : 0;
    }
    model->isStatic = isStatic ? 1 : 0;
    model->skinned = 0;
    model->root = model->strideNode = nullptr;
    return 0;
}

int Engine3D::ParseModel(const uint8_t* data, size_t size, Model3D* model, int kitMode)
{
    ModelReader reader(*this, model, data, size, kitMode, 0);
    int result = reader.ReadChunks();
    if (!result) result = FinishAnimation(model, 0);
    if (result) return result;
    MeasureStride(model, 0);
    PrepareMeshPasses(model);
    return 0;
}

int Engine3D::FinishAnimation(Model3D* model, int animation)
{
    AnimationInfo& a = model->animations[animation];
    // Without any key there is no time span: the animation is one pose at 0.
    if (a.firstKeyTime > a.lastKeyTime) a.firstKeyTime = a.lastKeyTime = 0.0f;
    a.start = a.firstKeyTime;
    a.length = a.lastKeyTime - a.firstKeyTime;
    // Ankle positions are kept per frame and bounds sampled every other frame.
    return a.length <= MAX_ANIMATION_LENGTH ? 0 : MODEL_ERROR_CHUNK;
}

int Engine3D::AppendAnimation(const char* fileName, Model3D* model, int instanceCount)
{
    std::vector<uint8_t> bytes;
    int result = ReadWholeFile(files, fileName, &bytes);
    if (result) return result;
    return AppendAnimationBytes(bytes.data(), bytes.size(), model);
}

int Engine3D::AppendAnimationBytes(const uint8_t* data, size_t size, Model3D* model)
{
    // Key tables hold one cached key per instance of the model, whatever count a caller passes.
    if (!model || !model->root || !model->instances) return MODEL_ERROR_SHAPE;
    if (model->lastAnimation + 1 >= MAX_ANIMATIONS) return MODEL_ERROR_SHAPE;
    const int a = model->lastAnimation + 1;
    model->lastAnimation = a;
    AnimationInfo& info = model->animations[a];
    info = AnimationInfo{};
    info.firstKeyTime = NO_FIRST_KEY;
    info.lastKeyTime = NO_LAST_KEY;
    std::vector<NodeFlags> nodes;
    CollectNodes(model->root->firstChild, &nodes);

    ModelReader reader(*this, model, data, size, 0, a);
    int result = reader.ReadChunks();
    if (!result && !reader.sawNodes) result = MODEL_ERROR_SHAPE;
    for (size_t i = 0; !result && i < nodes.size(); i++)
        if (nodes[i].node->trackCount == NODE_TRACKS && nodes[i].node->tracks[0].tableCount != uint32_t(a + 1))
            result = MODEL_ERROR_SHAPE;
    if (!result) result = FinishAnimation(model, a);
    if (result) {
        DropAnimation(model, a, nodes);
        return result;
    }
    MeasureStride(model, a);
    if (!model->isStatic) AnimatedBounds(model, 0);
    return 0;
}
