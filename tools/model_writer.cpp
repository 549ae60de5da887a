// Writers of ".cof" model files and ".mae" skin-weight files.
#include "tools/model_writer.h"

#include "core/byte_writer.h"
#include "engine3d/model_format.h"

#include "core/safeguards.h"

namespace {

// Turns in-memory model and skin-weight descriptions into file bytes, appending field after field
// to one byte writer. The model encoder writes a fixed-size header and then a chunk for each part
// that is present, leaving absent parts out altogether. Nodes go through a recursive helper that
// flattens the tree with one-byte markers. Counts come from the vectors themselves, while indices,
// flags and values are written as given, so the caller must keep them consistent. The field order
// is the format: moving one write shifts everything behind it.
void ShortString(ByteWriter& w, const std::string& s)
{
    // The length goes into one byte, so a longer string is cut: 300 characters are stored as 255.
    size_t n = s.size() > 255 ? 255 : s.size();
    w.U8(uint8_t(n));
    w.Write(s.data(), n);
}

// A chunk head carries no length, so a reader finds the next chunk only by parsing this one's body
// exactly.
void Chunk(ByteWriter& w, uint32_t id)
{
    w.Write(COF_CHUNK_MAGIC, 4);
    w.U32(id);
}

// A node, its subtree, then its later siblings: depth first, as the reader walks them.
void WriteNodes(ByteWriter& w, const std::vector<CofNode>& siblings, size_t from)
{
    // Needs from < siblings.size(); both recursive calls and EncodeCof check that before calling.
    const CofNode& n = siblings[from];
    w.U32(n.mesh);
    for (float v : n.matrix) w.F32(v);
    w.Zeros(COF_NODE_UNUSED);
    for (const CofTrack& t : n.tracks) {
        w.U32(uint32_t(t.keys.size()));
        w.U32(t.type);
        w.U32(t.flags);
        for (const CofKey& k : t.keys) {
            w.F32(k.time);
            w.F32(k.value);
            w.F32(k.inSpan);
            w.F32(k.inChange);
            w.F32(k.outSpan);
            w.F32(k.outChange);
        }
    }
    // No track count is stored. The list ends with a header of zero keys and type 0, whose third
    // word is the node's endFlags.
    w.U32(0);
    w.U32(0);
    w.U32(n.endFlags);
    // One byte tells whether a child follows, another after the subtree whether a sibling does. A
    // with child B and sibling C gives: A 1, B 0 0, then A's 1, C 0 0.
    w.U8(n.children.empty() ? 0 : 1);
    if (!n.children.empty()) WriteNodes(w, n.children, 0);
    bool more = from + 1 < siblings.size();
    w.U8(more ? 1 : 0);
    if (more) WriteNodes(w, siblings, from + 1);
}

}  // namespace

std::vector<uint8_t> EncodeCof(const CofFile& f)
{
    ByteWriter w;
    w.Write(COF_MAGIC, COF_MAGIC_SIZE);
    w.Zeros(COF_HEADER_SIZE - COF_MAGIC_SIZE);
    if (!f.textures.empty()) {
        Chunk(w, COF_TEXTURES);
        w.U32(uint32_t(f.textures.size()));
        for (const std::string& t : f.textures) ShortString(w, t);
    }
    if (!f.materials.empty()) {
        Chunk(w, COF_MATERIALS);
        w.U32(uint32_t(f.materials.size()));
        for (const CofMaterial& m : f.materials) {
            w.I32(m.texture);
            // The texture index already took 4 bytes of the gap before the UV values.
            w.Zeros(COF_MATERIAL_UV_AT - 4);
            w.F32(m.uScale);
            w.F32(m.vScale);
            w.F32(m.uOffset);
            w.F32(m.vOffset);
            ShortString(w, m.name);
        }
    }
    if (!f.meshes.empty()) {
        Chunk(w, COF_MESHES);
        w.U32(uint32_t(f.meshes.size()));
        for (const CofMesh& m : f.meshes) {
            ShortString(w, m.name);
            w.U32(uint32_t(m.vertices.size()));
            for (const CofVertex& v : m.vertices)
                for (float x : {v.x, v.y, v.z, v.red, v.green, v.blue}) w.F32(x);
            // The count is in pairs, but every float is written, so uvs must have an even size: 8
            // floats make 4 pairs.
            w.U32(uint32_t(m.uvs.size() / 2));
            for (float x : m.uvs) w.F32(x);
            w.U32(uint32_t(m.faces.size()));
            for (const CofFace& face : m.faces) {
                w.U32(face.material);
                for (uint32_t v : face.vertex) w.U32(v);
                for (uint32_t v : face.uv) w.U32(v);
            }
            w.U32(m.flags);
        }
    }
    if (!f.lights.empty()) {
        Chunk(w, COF_LIGHTS);
        w.U32(uint32_t(f.lights.size()));
        for (const CofLight& l : f.lights) {
            w.U8(l.type);
            for (float x : {l.red, l.green, l.blue, l.intensity, l.x, l.y, l.z}) w.F32(x);
            w.Zeros(12);
            w.U32(l.word);
            w.Zeros(8);
        }
    }
    if (!f.aux.empty()) {
        Chunk(w, COF_AUXILIARY);
        w.U32(uint32_t(f.aux.size()));
        for (const std::vector<float>& a : f.aux) {
            // A short record is filled up with zeros and surplus values are dropped, which keeps
            // the record size fixed.
            for (size_t i = 0; i < COF_AUX_VALUES; i++) w.F32(i < a.size() ? a[i] : 0.0f);
            w.Zeros(COF_AUX_RECORD - 4 * COF_AUX_VALUES);
        }
    }
    if (f.skinned) {
        Chunk(w, COF_SKIN);
        for (const CofBoneBlock& b : f.boneBlock) {
            ShortString(w, b.name);
            // Both counts come before both lists, entries first, although the bone names are
            // written before the entries.
            w.U32(uint32_t(b.entries.size()));
            w.U32(uint32_t(b.bones.size()));
            for (const std::string& bone : b.bones) ShortString(w, bone);
            for (uint32_t e : b.entries) {
                w.U32(e);
                // Each indexed entry is followed by one zero word per bone, 12 bytes for 3 bones.
                if (e != COF_NO_INDEX) w.Zeros(4 * b.bones.size());
            }
        }
    }
    if (!f.nodes.empty()) {
        Chunk(w, COF_NODES);
        WriteNodes(w, f.nodes, 0);
    }
    if (f.endChunk) Chunk(w, COF_END);
    return w.Bytes();
}

std::vector<uint8_t> EncodeMae(const MaeFile& f)
{
    ByteWriter w;
    w.Write(f.mesh.data(), f.mesh.size());
    w.U8(0);
    w.U32(f.vertexCount);
    w.U32(uint32_t(f.bones.size()));
    for (const std::string& b : f.bones) {
        w.Write(b.data(), b.size());
        w.U8(0);
    }
    // Must hold vertexCount times bones.size() values, since no count of its own is stored: 2
    // vertices and 3 bones need 6.
    for (double v : f.weights) w.F64(v);
    return w.Bytes();
}
