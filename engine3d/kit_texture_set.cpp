// The texture names that stand for the kit parts in a kit-mode model.
#include "engine3d/kit_texture_set.h"

#include <cstring>

#include "core/safeguards.h"

const char* const KIT_TEXTURE_NAMES[KIT_PARTS] = {
    "pl_shirtfront00_t0", "pl_shirtback00_t0", "pl_shirtarm00_t0", "pl_shoe00_t0",  "pl_shorts00_t0",
    "pl_head00_t0",       "pl_leg00_t0",       "pl_handsarm00_t0", "pl_sock00_t0",
};

int KitPartOfTexture(const char* baseName)
{
    // An empty name would match every part; it names none.
    size_t n = baseName ? strlen(baseName) : 0;
    if (n == 0) return -1;
    for (int i = 0; i < KIT_PARTS; i++)
        if (strncmp(baseName, KIT_TEXTURE_NAMES[i], n) == 0) return i + 1;
    return -1;
}
