// Hierarchy evaluation: each node's track values for an instance, one animation or two blended.
#include "engine3d/engine3d.h"

#include "core/safeguards.h"

namespace {

// Below this share one animation plays alone.
constexpr float BLEND_THRESHOLD = 0.05f;
// These index the values v in EvaluateNode. Angles are blended by LerpAngle, the others linearly;
// 6 to 8 hold the scale and 9 the visibility.
constexpr int FIRST_ROTATION = 3, LAST_ROTATION = 5;

}  // namespace

float Engine3D::TrackValue(AnimTrack* track, int animation, float t, int instance, int evaluateAnyPair)
{
    // An animation without a table of its own falls back to table 0. If that has no keys either,
    // the value is 0.
    KeyTable* table = animation >= 0 && uint32_t(animation) < track->tableCount ? track->tables[animation] : nullptr;
    if (!table) table = track->tables[0];
    if (!table || table->keyCount < 1 || !table->keys) return 0.0f;
    const AnimKey* keys = table->keys;
    const int n = table->keyCount;
    // With evaluateAnyPair set, two keys are enough to evaluate the track; otherwise the table's
    // varies flag decides, and a constant track returns its first value without a search.
    if (!(evaluateAnyPair ? n >= 2 : table->varies != 0)) return keys[0].value;
    // Outside its keys a track holds its first and last values: the cubic of the first segment would
    // carry a limb away.
    if (!(t > keys[0].time)) return keys[0].value;
    if (t >= keys[n - 1].time) return keys[n - 1].value;
    // cachedKey is written per instance below, so an instance past the table's count takes the
    // first value instead.
    if (instance >= table->instanceCount) return keys[0].value;
    int i = math->FindKey(t, table, instance);
    table->cachedKey[instance] = i;
    return math->EvalSplineSegment(i, t, keys);
}

void Engine3D::EvaluateNode(SceneNode* node, Model3D* model, int instance, int blended)
{
    // The matrix starts as the parent's, so the parent must be evaluated first, as UpdateNodes
    // does. A node without a mesh or the full set of tracks passes it on unchanged.
    SceneNode* parent = node->parent;
    if (parent)
        node->worldMatrix = parent->worldMatrix;
    else
        math->Identity(&node->worldMatrix);
    if (node->mesh < 0 || node->trackCount != NODE_TRACKS) return;

    const ModelInstance& in = model->instances[instance];
    const bool stride = blended && node == model->strideNode;
    float v[NODE_TRACKS] = {};
    for (int k = 0; k < NODE_TRACKS; k++) {
        AnimTrack* track = &node->tracks[k];
        // Unblended values are placed by track type, and a type without a position is skipped.
        // Blended ones go by index, so those tracks must already be in order.
        if (!blended) {
            int p = TrackPosition(track->type);
            if (p >= 0) v[p] = TrackValue(track, 0, in.timeA, instance, 1);
            continue;
        }
        // The weight is the share of animation A: 0.03 plays B alone and 0.97 plays A alone. At
        // 0.25, a of 10 and b of 20 give 20 * 0.75 + 10 * 0.25 = 17.5.
        const float w = in.weight;
        if (w < BLEND_THRESHOLD) {
            v[k] = TrackValue(track, in.animationB, in.timeB, instance, 0);
        } else if (1.0f - w < BLEND_THRESHOLD) {
            v[k] = TrackValue(track, in.animationA, in.timeA, instance, 0);
        } else {
            float a = TrackValue(track, in.animationA, in.timeA, instance, 0);
            float b = TrackValue(track, in.animationB, in.timeB, instance, 0);
            if (stride)
                v[k] = a;
            else if (k >= FIRST_ROTATION && k <= LAST_ROTATION)
                v[k] = math->LerpAngle(a, b, 1.0f - w);
            else
                v[k] = b * (1.0f - w) + a * w;
        }
    }
    v[5] = -v[5];
    node->visibility = v[9];
    // The animation plays in place; its forward motion is the measured stride.
    if (stride) v[0] = v[2] = 0.0f;
    if (node->scaleFirst) {
        Vec3 s = parent ? parent->scale : Vec3{1.0f, 1.0f, 1.0f};
        math->ApplyNodeTransformScaled(v, &node->worldMatrix, node->divideByParentScale, s.x, s.y, s.z);
    } else {
        math->ApplyNodeTransform(v, &node->worldMatrix, parent ? parent->scaleFirst : 0);
    }
    // Stored for the children, which read it as their parent's scale when they are evaluated next.
    node->scale = {v[6], v[7], v[8]};
    if (model->skinned) math->Multiply(&node->finalMatrix, &node->skinMatrix, &node->worldMatrix);
}

void Engine3D::UpdateNodes(SceneNode* node, Model3D* model, int instance, int blended, int depth)
{
    // Loaded trees are at most MAX_NODE_DEPTH deep; siblings are walked, not recursed into.
    for (; node; node = node->nextSibling) {
        EvaluateNode(node, model, instance, blended);
        // The depth check bounds the recursion; children below the limit keep the matrices they
        // had.
        if (node->firstChild && depth <= MAX_NODE_DEPTH) UpdateNodes(node->firstChild, model, instance, blended, depth + 1);
    }
}

void Engine3D::UpdateHierarchy(SceneNode* node, Model3D* model, int instance)
{
    if (!model || !model->instances || instance < 0 || instance >= model->instanceCount) return;
    UpdateNodes(node, model, instance, 0, 0);
}

void Engine3D::UpdateHierarchyBlended(SceneNode* node, Model3D* model, int instance)
{
    if (!model || !model->instances || instance < 0 || instance >= model->instanceCount) return;
    UpdateNodes(node, model, instance, 1, 0);
}
