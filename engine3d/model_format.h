// The layout of the engine's model files ".cof" and skin-weight files ".mae", shared by reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char COF_MAGIC[] = "GPPFCOFF";  // 8 characters, stored without the NUL
constexpr size_t COF_MAGIC_SIZE = 8;
constexpr size_t COF_HEADER_SIZE = 12;  // the magic and 4 bytes not read
constexpr char COF_CHUNK_MAGIC[] = "CHNK";
constexpr size_t COF_CHUNK_HEADER_SIZE = 8;  // "CHNK" and the u32 id; chunks carry no length

enum CofChunk : uint32_t {
    COF_TEXTURES = 256,
    COF_MATERIALS = 512,
    COF_NODES = 768,
    COF_MESHES = 1024,
    COF_LIGHTS = 1280,
    COF_AUXILIARY = 1536,
    COF_SKIN = 1792,
    COF_END = 65535,
};

constexpr size_t COF_MATERIAL_RECORD = 64;  // i32 texture at 0, f32 u/v scale and offset at 48
constexpr size_t COF_MATERIAL_UV_AT = 48;
constexpr size_t COF_LIGHT_RECORD = 53;
constexpr size_t COF_AUX_RECORD = 104;
constexpr size_t COF_AUX_VALUES = 9;
constexpr size_t COF_VERTEX_RECORD = 24;  // x, y, z, red, green, blue
constexpr size_t COF_UV_RECORD = 8;
constexpr size_t COF_FACE_RECORD = 28;  // material, vertices a, b, c, uvs a, b, c
constexpr size_t COF_NODE_MATRIX = 16;  // f32, the translation in elements 12 to 14
constexpr size_t COF_NODE_UNUSED = 24;  // two vectors
constexpr size_t COF_TRACK_HEADER = 12;  // key count, type, flags; a key count of 0 ends the tracks
constexpr size_t COF_KEY_RECORD = 24;    // time, value, in-tangent span and change, out-tangent span and change
constexpr uint32_t COF_FLAG_SCALE_FIRST = 1;
constexpr uint32_t COF_FLAG_DIVIDE_PARENT_SCALE = 2;
constexpr uint32_t COF_MESH_TWO_SIDED = 1;
constexpr uint32_t COF_NO_INDEX = 0xFFFFFFFFu;  // a material without texture, a face without material

// A ".mae" file: mesh name, u32 vertex count, u32 bone count, the bone names, then per vertex one f64
// weight per bone. Strings end in a NUL and hold at most this many characters.
constexpr size_t MAE_MAX_STRING = 255;
