// Seeds for the model readers: the demo models and a podium with every other chunk, made by our writers.
#include "engine3d/model_format.h"
#include "fuzz/seeds/seed_registry.h"
#include "tools/demo_model.h"

#include "core/safeguards.h"

TWK_FUZZ_SEEDS(cof)
{
    WriteSeed(folder, "player", EncodeCof(MakeDemoPlayer()));
    WriteSeed(folder, "trot", EncodeCof(MakeDemoTrot()));
    WriteSeed(folder, "podium", EncodeCof(MakeDemoPodium()));
    CofFile f = MakeDemoPodium();
    f.textures.clear();
    // With the texture list emptied, index -1 keeps the material from pointing at an entry that is
    // gone.
    f.materials[0].texture = -1;
    f.aux.push_back({1, 2, 3, 4, 5, 6, 7, 8, 9});
    f.lights.push_back({4, 0.5f, 0.25f, 1.0f, 2.0f, 1, 2, 3, 9});
    f.skinned = true;
    f.boneBlock.push_back({"podest", {"podest", "none"}, {0, COF_NO_INDEX}});
    // Copied by value before the child is attached, so the node does not contain itself.
    CofNode child = f.nodes[0];
    child.mesh = 1;
    f.meshes.push_back(CofMesh{"ankle_l", {{0, 0, 0}}, {}, {}, 0});
    f.nodes[0].children.push_back(child);
    WriteSeed(folder, "every_chunk", EncodeCof(f));
}

TWK_FUZZ_SEEDS(mae)
{
    WriteSeed(folder, "player", EncodeMae(MakeDemoPlayerWeights()));
    MaeFile m;
    m.mesh = "spieler";
    m.vertexCount = 2;
    m.bones = {"hips", "nobody"};
    // Four weights for two vertices and two bones. The 0.0 and 2.0 lie outside the range (0, 1]
    // that the fuzz target demands of every weight the reader keeps.
    m.weights = {0.5, 0.5, 0.0, 2.0};
    WriteSeed(folder, "two_vertices", EncodeMae(m));
}
