// Fuzz target: the ".mae" reader on arbitrary bytes, against the demo player; the weights it keeps then
// skin the player's vertices.
#include "engine3d/cpu_info.h"
#include "engine3d/engine3d.h"
#include "engine3d/mesh3d.h"
#include "tools/demo_model.h"

#include <cstddef>
#include <cstdint>

namespace {

// The engine is given the addresses of error, settings and math, and members are constructed in
// declaration order, so these three must stay above it.
struct Player {
    Math3D math{nullptr};
    RenderSettings settings{0, 0, 0, 1, 1};
    int error = 0;
    Engine3D engine{nullptr, &error, nullptr, &settings, &math, 8, 8, 8, 0};
    Model3D model{};

    Player()
    {
        std::vector<uint8_t> cof = EncodeCof(MakeDemoPlayer());
        if (engine.LoadModelBytes(cof.data(), cof.size(), nullptr, 0, &model, 1, 0, 1, nullptr) != 0) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and then shared by all later ones, so each file is read into the
    // same model.
    static Player* p = new Player();
    Engine3D& e = p->engine;
    Mesh3D* skin = e.meshes[p->model.meshes[0]];
    int result = e.ReadSkinWeights(data, size, &p->model);
    if (result != 0 && result != MODEL_ERROR_CHUNK) __builtin_trap();
    // Checked even when the file was refused: a vertex must not be left with a missing bone or a
    // weight outside (0, 1]. A NaN weight fails the comparison and traps too.
    for (int i = 0; i < skin->vertexCount; i++) {
        const Vertex3D& v = skin->vertices[i];
        for (int b = 0; b < v.boneCount; b++)
            if (!v.bones[b].bone || !(v.bones[b].weight > 0.0f && v.bones[b].weight <= 1.0f)) __builtin_trap();
    }
    e.ComputeBindPose(&p->model, 0, 0.0f);
    e.SetInstanceAnimation(&p->model, 0, 0, 0, 0, 0, 0);
    e.UpdateHierarchyBlended(p->model.root, &p->model, 0);
    e.TransformVertices(&p->model, 0, skin, TRANSFORM_WORLD);
    return 0;
}
