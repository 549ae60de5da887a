// A mesh of the 3D engine: its faces, its vertices with their per-frame values, and its draw flags.
#pragma once

#include "engine3d/math3d.h"
#include "engine3d/vec3.h"

#include <cstdint>
#include <string>

class SceneNode;

constexpr int SHADOW_LIGHTS = 4;

// The five draw-pass flags of a mesh, in this order.
enum MeshPass : int {
    PASS_EDGE_LINES = 0,
    PASS_UNTEXTURED = 1,
    PASS_PLAIN = 2,
    PASS_KEYED = 3,
    PASS_ALPHA = 4,
    MESH_PASSES = 5,
};

struct Face3D {
    int32_t visible;       // per frame
    int32_t textureFlags;  // 2 x alpha + colour key of the face's texture; 0 in kit mode
    int32_t material;      // engine slot, -1 none
    int32_t vertex[3];
    float uv[3][2];  // one (u, v) per vertex, in the same order
};

struct Vertex3D {
    int32_t used;        // per frame: the vertex belongs to a visible face
    int32_t lightFlags;  // set at load from the material of the last face using it
    int32_t clipCode;    // per frame
    int32_t material;    // engine slot of the last face using it, -1 none
    float baseColour[4];  // alpha, red, green, blue
    float litColour[4];   // alpha, red, green, blue
    int32_t boneCount;
    BoneWeight* bones;  // owned, boneCount entries
    Vec3 position;       // model space
    Vec3 worldPosition;  // per frame
    Vec3 groundPoint[SHADOW_LIGHTS];
    Vec3 groundCamera[SHADOW_LIGHTS];
    Vec3 cameraPosition;
    Vec3 projected;  // normalized projection, z the camera-space z
    Vec3 normal;     // unit, computed at load
};

// Owned by its engine slot.
struct Mesh3D {
    int32_t shared = 0, referenceCount = 0, sourceSlot = 0;  // meshes sharing data; unused here
    std::string name;
    SceneNode* node = nullptr;  // the node that carries the mesh
    float box[6] = {};          // x min, x max, y min, y max, z min, z max (static models)
    int32_t visible = 1;        // per-frame visibility state
    int32_t passes[MESH_PASSES] = {};
    int32_t faceCount = 0, vertexCount = 0;
    int32_t twoSided = 0;
    Face3D* faces = nullptr;       // owned
    Vertex3D* vertices = nullptr;  // owned, with each vertex's bone list
};
