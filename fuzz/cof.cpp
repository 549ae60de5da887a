// Fuzz target: the ".cof" reader on arbitrary bytes, as a model in kit mode (static for odd sizes),
// then the same bytes appended to it as an animation and the hierarchy evaluated with both.
#include "engine3d/mesh3d.h"
#include "fuzz/engine_fuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine3D* e = FuzzEngine();
    Model3D model{};
    if (e->LoadModelBytes(data, size, nullptr, 0, &model, 2, int(size & 1), 1, nullptr) == 0) {
        int last = model.lastAnimation;
        int appended = e->AppendAnimationBytes(data, size, &model);
        if (model.lastAnimation != (appended == 0 ? last + 1 : last)) __builtin_trap();
        e->SetInstanceAnimation(&model, 1, 3.0f, 7.5f, 0.5f, 0, model.lastAnimation);
        e->UpdateHierarchyBlended(model.root, &model, 1);
        e->SetInstanceTime(&model, 1, 0.3f);
        e->UpdateHierarchy(model.root, &model, 1);
    }
    // A failed load leaves in the model's lists exactly what it made, so freeing it empties the engine.
    e->FreeModel(&model);
    for (const Mesh3D* m : e->meshes)
        if (m) __builtin_trap();
    for (const Material3D* m : e->materials)
        if (m) __builtin_trap();
    for (const Light3D* l : e->lights)
        if (l) __builtin_trap();
    e->FreeAllTextures();
    return 0;
}
