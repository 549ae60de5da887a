// Fuzz target: the .fnt loader on arbitrary bytes, then printing, measuring and wrapping with what loaded.
#include "gfx/canvas.h"
#include "gfx/font.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 17)) return 0;
    static Font* font = [] {
        int error = 0;
        return new Font(nullptr, "", &error);
    }();
    if (!font->Load(data, size)) return 0;
    // A short text of codes taken from the input, with a line break among them.
    char text[24];
    for (size_t i = 0; i < sizeof text - 1; i++) text[i] = char(data[(i * 131) % size] | (i == 9 ? 0 : 0x20));
    text[9] = size & 1 ? '\n' : '\r';
    text[sizeof text - 1] = 0;
    static std::vector<uint16_t> pixels(96 * 40);
    Canvas canvas;
    canvas.SetPixelMode(int(size & 1));
    canvas.Attach(pixels.data(), 96, 40, 192);
    canvas.SetClip(3, 2, 90, 37);
    font->SetColor(0x00C08040);
    font->SetPos(-6, -4, int(size % 3));
    font->Print(&canvas, text);
    font->PutChar(&canvas, char(0xE4));
    font->TextWidth(text);
    font->DefaultWidth();
    font->WordWrap(text, int(size % 60));
    return 0;
}
