// The engine textures of a kit, one per kit part.
#pragma once

#include <cstdint>

// Kit parts, numbered as a kit-mode model's materials name them.
enum KitPart : int {
    KIT_NONE = 0,
    KIT_SHIRT_FRONT = 1,
    KIT_SHIRT_BACK = 2,
    KIT_SHIRT_ARM = 3,
    KIT_SHOE = 4,
    KIT_SHORTS = 5,
    KIT_HEAD = 6,
    KIT_LEG = 7,
    KIT_HANDS_ARMS = 8,
    KIT_SOCK = 9,
    KIT_PARTS = 9,
};

struct KitTextureSet {
    int32_t slot[KIT_PARTS];  // engine texture slots of the parts 1 to 9, in this order; -1 none
};

// The texture names of a kit-mode model that stand for the kit parts 1 to 9.
extern const char* const KIT_TEXTURE_NAMES[KIT_PARTS];

// The kit part a kit-mode model's texture name stands for: the names above matched over the given
// name's length; -1 for any other name.
int KitPartOfTexture(const char* baseName);
