// The kit textures of a kit-mode model.
#include "engine3d/engine3d.h"

#include "core/safeguards.h"

// Until kit textures are composed from the kit configuration, every part draws without a texture.
int Engine3D::ComposeKit(const KitRequest*, KitTextureSet* set)
{
    for (int32_t& slot : set->slot) slot = -1;
    return 0;
}
