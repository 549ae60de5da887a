// A node of a model's hierarchy: its matrices, its animation tracks and its place in the tree.
#pragma once

#include "engine3d/key_table.h"
#include "engine3d/matrix34.h"
#include "engine3d/vec3.h"

#include <cstdint>

constexpr int MAX_ANIMATIONS = 64;
constexpr int NODE_TRACKS = 10;

// Track types of a model file; a file node's tracks come in the order 3 ... 11, 2.
enum TrackType : uint32_t {
    TRACK_VISIBILITY = 2,
    TRACK_TRANSLATE_X = 3,  // y, z translation, x, y, z rotation, x, y, z scale follow
    TRACK_SCALE_Z = 11,
};

// The track position of a type: type - 3 for the transforms, 9 for visibility, -1 for any other.
int TrackPosition(uint32_t type);

// A key table with instanceCount cached keys of 0 and no keys.
KeyTable* NewKeyTable(int instanceCount);
void FreeKeyTable(KeyTable* table);

struct AnimTrack {
    uint32_t type;
    uint32_t tableCount;                // key tables given, one per loaded animation
    KeyTable* tables[MAX_ANIMATIONS];  // owned; by animation index
};

class SceneNode {
public:
    // Identity matrices, visibility 1, scale 1, mesh -1, no tracks; with a parent, its last child.
    explicit SceneNode(SceneNode* parent);
    // Frees the tracks and their tables and unlinks the node from its parent and siblings.
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Ten tracks of the file order, each with an empty key table for animation 0.
    void MakeFileTracks(int instanceCount);

    Matrix34 objectMatrix;
    Matrix34 skinMatrix;   // inverse bind transform of a skinned model
    Matrix34 worldMatrix;  // model space, for the instance last evaluated
    Matrix34 finalMatrix;  // world x skin, skinned models only; bone weights point here
    float visibility = 1.0f;
    Vec3 scale = {1.0f, 1.0f, 1.0f};  // the scale used last
    int32_t scaleFirst = 0;
    int32_t divideByParentScale = 0;
    int32_t trackCount = 0;
    AnimTrack* tracks = nullptr;  // owned
    int32_t mesh = -1;             // into the model's mesh list; -1 for the root
    SceneNode* parent = nullptr;
    SceneNode* previousSibling = nullptr;
    SceneNode* firstChild = nullptr;
    SceneNode* nextSibling = nullptr;
};
