// The layout block that the style wrappers hand to text gadgets with GM_SET_STYLE.
#pragma once

#include <cstdint>

enum TextAlignment : uint32_t {
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_CENTRED = 2,
};

// Each kind reads only its own fields.
struct StyleBlock {
    int16_t width;
    int16_t height;
    int16_t xOffset;
    int16_t yOffset;
    uint32_t alignment;     // TextAlignment
    uint32_t verticalMode;  // read by Text only
};
