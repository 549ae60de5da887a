// The MenuSystem's default text style: a font name, eight colours and the two captions of requesters.
#pragma once

#include <cstdint>

constexpr int TEXT_STYLE_COLOURS = 8;

// Filled by the application through MenuSystem::GetTextStyle; the texts are not owned. The toolkit
// reads only the font name (the pop-up menu's font).
struct TextStyle {
    const char* fontName = nullptr;
    uint32_t colour[TEXT_STYLE_COLOURS] = {0xC0C0C0, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0, 0xFF000000, 0xFF000000, 0xFF000000};
    const char* cancelCaption = "cancel";
    const char* okCaption = "ok";
};
