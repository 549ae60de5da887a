// Scene nodes: linking into the tree, the file tracks and their key tables.
#include "engine3d/scene_node.h"

#include <cstddef>

#include "core/safeguards.h"

namespace {

// Builds and dismantles a model's node tree and the key tables hanging from it. The constructor
// appends a node to its parent's children, MakeFileTracks gives it tracks in the positions
// TrackPosition answers, and the destructor frees the tables and closes the gap among the
// siblings. It leaves the node's own children alone, and a child's destructor reads its parent, so
// children go first.
void SetIdentity(Matrix34* m)
{
    *m = Matrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
}

// The type of each track position of a file node.
constexpr uint32_t FILE_TRACK_TYPES[NODE_TRACKS] = {3, 4, 5, 6, 7, 8, 9, 10, 11, TRACK_VISIBILITY};

}  // namespace

int TrackPosition(uint32_t type)
{
    // Type 7 gives position 4 and type 11 gives 8.
    if (type >= TRACK_TRANSLATE_X && type <= TRACK_SCALE_Z) return int(type - TRACK_TRANSLATE_X);
    return type == TRACK_VISIBILITY ? NODE_TRACKS - 1 : -1;
}

KeyTable* NewKeyTable(int instanceCount)
{
    KeyTable* t = new KeyTable{};
    t->instanceCount = instanceCount;
    // Without instances cachedKey stays null, which delete[] accepts.
    if (instanceCount > 0) t->cachedKey = new int32_t[size_t(instanceCount)]();
    return t;
}

void FreeKeyTable(KeyTable* table)
{
    if (!table) return;
    delete[] table->keys;
    delete[] table->cachedKey;
    delete table;
}

SceneNode::SceneNode(SceneNode* parentNode) : parent(parentNode)
{
    SetIdentity(&objectMatrix);
    SetIdentity(&skinMatrix);
    SetIdentity(&worldMatrix);
    SetIdentity(&finalMatrix);
    if (!parent) return;
    if (!parent->firstChild) {
        parent->firstChild = this;
        return;
    }
    // Appending at the end keeps the children in order of construction.
    SceneNode* last = parent->firstChild;
    while (last->nextSibling) last = last->nextSibling;
    last->nextSibling = this;
    previousSibling = last;
}

SceneNode::~SceneNode()
{
    for (int i = 0; i < trackCount; i++)
        for (uint32_t a = 0; a < tracks[i].tableCount && a < uint32_t(MAX_ANIMATIONS); a++)
            FreeKeyTable(tracks[i].tables[a]);
    delete[] tracks;
    if (previousSibling) previousSibling->nextSibling = nextSibling;
    if (nextSibling) nextSibling->previousSibling = previousSibling;
    if (parent && parent->firstChild == this) parent->firstChild = nextSibling;
}

void SceneNode::MakeFileTracks(int instanceCount)
{
    // The parentheses null the table pointers of animations not yet loaded.
    tracks = new AnimTrack[NODE_TRACKS]();
    trackCount = NODE_TRACKS;
    for (int i = 0; i < NODE_TRACKS; i++) {
        tracks[i].type = FILE_TRACK_TYPES[i];
        tracks[i].tables[0] = NewKeyTable(instanceCount);
        tracks[i].tableCount = 1;
    }
}
