// Writers of the engine's model files ".cof" and skin-weight files ".mae", values as the files hold them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CofKey {
    float time = 0.0f, value = 0.0f;
    float inSpan = 0.0f, inChange = 0.0f, outSpan = 0.0f, outChange = 0.0f;
};

struct CofTrack {
    uint32_t type = 0;  // 2 visibility, 3 ... 11 translation, rotation, scale x, y, z
    uint32_t flags = 0;
    std::vector<CofKey> keys;
};

struct CofNode {
    uint32_t mesh = 0;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // translation in 12 to 14
    std::vector<CofTrack> tracks;
    uint32_t endFlags = 0;  // of the header that ends the tracks
    std::vector<CofNode> children;
};

struct CofVertex {
    float x, y, z;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
};

struct CofFace {
    uint32_t material;
    uint32_t vertex[3];
    uint32_t uv[3];
};

struct CofMesh {
    std::string name;
    std::vector<CofVertex> vertices;
    std::vector<float> uvs;  // u, v pairs
    std::vector<CofFace> faces;
    uint32_t flags = 0;  // bit 0 two-sided
};

struct CofMaterial {
    int32_t texture = -1;
    float uScale = 1.0f, vScale = 1.0f, uOffset = 0.0f, vOffset = 0.0f;
    std::string name;
};

struct CofLight {
    uint8_t type = 2;
    float red = 1.0f, green = 1.0f, blue = 1.0f, intensity = 1.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t word = 0;
};

// An inline bone block of the skin chunk; an entry index of 0xFFFFFFFF carries no words.
struct CofBoneBlock {
    std::string name;
    std::vector<std::string> bones;
    std::vector<uint32_t> entries;
};

// Chunks are written in the order textures, materials, meshes, lights, auxiliary, skin, nodes, end.
struct CofFile {
    std::vector<std::string> textures;
    std::vector<CofMaterial> materials;
    std::vector<CofMesh> meshes;
    std::vector<CofLight> lights;
    std::vector<std::vector<float>> aux;  // nine values each
    bool skinned = false;
    std::vector<CofBoneBlock> boneBlock;  // at most one, inside the skin chunk
    std::vector<CofNode> nodes;           // the top-level nodes, siblings in order
    bool endChunk = true;
};

std::vector<uint8_t> EncodeCof(const CofFile& file);

struct MaeFile {
    std::string mesh;
    uint32_t vertexCount = 0;
    std::vector<std::string> bones;
    std::vector<double> weights;  // per vertex one per bone
};

std::vector<uint8_t> EncodeMae(const MaeFile& file);
