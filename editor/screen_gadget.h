// One row of a screen's gadget table, and the builder that adds a table's gadgets to a window.
#pragma once

#include "menu/gadget.h"

#include <cstddef>
#include <cstdint>

class Window;

// No language text: an empty caption or text.
constexpr int NO_TEXT = -1;

enum ScreenGadgetFlag : uint32_t {
    SG_TOGGLE = 1,      // text buttons and buttons
    SG_CENTRED = 2,     // texts (centred on x) and text buttons (in their box)
    SG_VERTICAL = 4,    // sliders
    SG_GAUGE = 8,       // sliders that only show a value
    SG_CAPTION_UP = 16, // text buttons: the caption one pixel up
    SG_ANIMATED = 32,   // statics: the sprite names an animation file, played from its first sequence
    SG_RIGHT = 64,      // texts: right-aligned (ending at x without a box width)
};

// colours by kind: a Text's colour; a TextButton's normal, hover and selected caption; an Input's
// normal, editing, hover and caret; a Slider's three fill parameters; a Graphic's height and bits per
// pixel (its width is size). count gadgets are made from one
// row, ids id, id + 1, ..., each step pixels below the one before.
struct ScreenGadget {
    int32_t id;
    GadgetKind kind;
    int16_t x, y;
    int16_t size;  // a slider's length; the box width of a text, text button or input (0: none)
    int16_t text;  // language text, NO_TEXT for none
    const char* font;
    const char* sprite;
    uint32_t flags;  // ScreenGadgetFlag
    uint32_t colours[4];
    int16_t count;
    int16_t step;
};

constexpr ScreenGadget StaticAt(int id, int x, int y, const char* sprite)
{
    return {id, GADGET_STATIC, int16_t(x), int16_t(y), 0, NO_TEXT, nullptr, sprite, 0, {}, 1, 0};
}
constexpr ScreenGadget ButtonAt(int id, int x, int y, const char* sprite, uint32_t flags = 0)
{
    return {id, GADGET_BUTTON, int16_t(x), int16_t(y), 0, NO_TEXT, nullptr, sprite, flags, {}, 1, 0};
}
constexpr ScreenGadget TextAt(int id, int x, int y, const char* font, int text, uint32_t colour, uint32_t flags = 0,
                              int width = 0)
{
    return {id, GADGET_TEXT, int16_t(x), int16_t(y), int16_t(width), int16_t(text), font, nullptr, flags,
            {colour, 0, 0, 0}, 1, 0};
}
constexpr ScreenGadget SliderAt(int id, int x, int y, int length, const char* sprite, uint32_t flags, uint32_t c0 = 0,
                                uint32_t c1 = 0, uint32_t c2 = 0)
{
    return {id, GADGET_SLIDER, int16_t(x), int16_t(y), int16_t(length), NO_TEXT, nullptr, sprite, flags,
            {c0, c1, c2, 0}, 1, 0};
}
constexpr ScreenGadget TextButtonAt(int id, int x, int y, const char* font, int text, const char* sprite, int width,
                                    uint32_t flags, uint32_t normal, uint32_t hover, uint32_t selected)
{
    return {id, GADGET_TEXT_BUTTON, int16_t(x), int16_t(y), int16_t(width), int16_t(text), font, sprite, flags,
            {normal, hover, selected, 0}, 1, 0};
}
constexpr ScreenGadget InputAt(int id, int x, int y, const char* font, int width, uint32_t normal, uint32_t editing,
                               uint32_t hover, uint32_t caret)
{
    return {id, GADGET_INPUT, int16_t(x), int16_t(y), int16_t(width), NO_TEXT, font, nullptr, 0,
            {normal, editing, hover, caret}, 1, 0};
}
constexpr ScreenGadget GraphicAt(int id, int x, int y, int width, int height, int bitsPerPixel)
{
    return {id, GADGET_GRAPHIC, int16_t(x), int16_t(y), int16_t(width), NO_TEXT, nullptr, nullptr, 0,
            {uint32_t(height), uint32_t(bitsPerPixel), 0, 0}, 1, 0};
}
// The row made count times, each step pixels lower.
constexpr ScreenGadget Repeated(ScreenGadget row, int count, int step)
{
    row.count = int16_t(count);
    row.step = int16_t(step);
    return row;
}

// A screen's table, for the checks that walk every screen.
struct ScreenTable {
    const char* name;
    const ScreenGadget* rows;
    int count;
};

template <size_t N>
constexpr ScreenTable MakeScreenTable(const char* name, const ScreenGadget (&rows)[N])
{
    return {name, rows, int(N)};
}

// Adds the rows' gadgets in table order. A gadget whose sprite or font cannot be had is left out; the
// number of gadgets made.
int AddScreenGadgets(Window* window, const ScreenGadget* rows, int count);
