// Fuzz target: the ".tex" reader on arbitrary bytes, then every level it accepts converted to texels.
#include "engine3d/texture3d.h"

#include <cstddef>
#include <cstdint>

// Decodes the input into a chain of levels, converts each one and traps when a rule is broken. A
// refused file must leave lastLevel at -1; an accepted one must give levels of the stated sizes
// and end at 1x1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture3D texture;
    if (Texture3D::DecodeTex(data, size, &texture.sourceA) != 0) {
        if (texture.sourceA.lastLevel != -1) __builtin_trap();
        return 0;
    }
    const TexSource& s = texture.sourceA;
    if (s.lastLevel < 0 || s.lastLevel >= TEXTURE_LEVELS) __builtin_trap();
    for (int k = 0; k <= s.lastLevel; k++) {
        if (texture.ConvertTexLevel(0, k, k) != 0) __builtin_trap();
        const TextureLevel& l = texture.levels[0][k];
        if (l.width != s.width[k] || l.height != s.height[k] || !l.pixels) __builtin_trap();
    }
    if (s.width[s.lastLevel] != 1 || s.height[s.lastLevel] != 1) __builtin_trap();
    // The level after the last has no source, so the converter must return an error for it.
    if (texture.ConvertTexLevel(0, 0, s.lastLevel + 1) == 0) __builtin_trap();
    texture.mipmapped = 1;
    // lastLevel is an index, so a value of 3 means 4 levels.
    texture.levelCount = s.lastLevel + 1;
    texture.MeasureSize();
    return 0;
}
