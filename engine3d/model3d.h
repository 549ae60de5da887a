// A loaded model: the engine slots it filled, its node tree, its animations and its instances.
#pragma once

#include "engine3d/model_instance.h"
#include "engine3d/scene_node.h"
#include "engine3d/vec3.h"

#include <cstdint>

struct AnimationInfo {
    int32_t loop;  // 1 repeats, 0 clamps
    float firstKeyTime, lastKeyTime;
    float length;  // last - first
    float start;   // the first key time
    float reserved;
    float strideSpeed;  // |stride| / length
    Vec3 stride;        // the stride node's x, y, z translation from the first to the last key
    int32_t ankleFrames;  // whole frames 0 ... trunc(length)
    Vec3* leftAnkle;      // owned, ankleFrames entries
    Vec3* rightAnkle;
};

// A record of the auxiliary chunk: nine values kept, read by nothing.
struct AuxRecord {
    float values[9];
};

// A plain record embedded in its owner, zeroed before loading, freed with Engine3D::FreeModel.
struct Model3D {
    int32_t meshCount, lightCount, auxCount, materialCount, instanceCount;
    int32_t lastAnimation;  // 0: the model file's own
    int32_t* lights;     // engine slots, owned
    int32_t* meshes;
    int32_t* materials;
    AuxRecord* aux;
    SceneNode* root;        // no mesh, no tracks; its children are the file's top-level nodes
    SceneNode* strideNode;  // the root's first child's next sibling, or none
    ModelInstance* instances;
    AnimationInfo animations[MAX_ANIMATIONS];
    float box[6];  // over every sampled frame of every animation (animated models)
    int32_t skinned;
    int32_t isStatic;  // evaluated with animation 0 only
    // Per frame.
    int32_t visibilityState;
    int32_t shadowVisibility;
    int32_t uniformLight;
    float uniformColour[3];  // red, green, blue
};
