// Fuzz target: the engine texture's BMP reader on arbitrary bytes, into a texture level and a mask level.
#include "engine3d/texture3d.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture3D texture;
    for (int set = 0; set < 2; set++) {
        int r = texture.DecodeBmp(data, size, set, set * 3);
        const TextureLevel& l = texture.levels[set][set * 3];
        if (r != 0) {
            if (l.pixels) __builtin_trap();
            continue;
        }
        if (!l.pixels || l.width < 1 || l.height < 1 || l.width > TEXTURE_MAX_SIZE || l.height > TEXTURE_MAX_SIZE ||
            (l.width & (l.width - 1)) || (l.height & (l.height - 1)) || (1 << l.log2Width) != l.width)
            __builtin_trap();
    }
    texture.MeasureSize();
    return 0;
}
