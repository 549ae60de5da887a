// The Text gadget: a label or a block of text in a font, plain or styled, word-wrapped and aligned in
// its box, optionally clickable.
#pragma once

#include "menu/gadget.h"
#include "menu/style_block.h"
#include "menu/styled_text.h"

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class Font;

enum VerticalMode : int {
    VERTICAL_CENTRED = 2,
    VERTICAL_TOP = 3,
    VERTICAL_BOTTOM = 4,
};

// GM_SET_TEXT with this a shows the text as it stands, even when it begins like a styled text: the
// form for texts that users typed.
constexpr MenuParam TEXT_AS_TYPED = 1;

// Fills the rows cy - dy and cy + dy for dy below radius from cx - h to cx + h - 1, h the circle's half
// width there; nothing for a radius below 1. Colour 0x00BBGGRR; only inside the canvas's clip.
void FillCircle(Canvas* canvas, int cx, int cy, int radius, uint32_t colour);

// One line of a styled text as laid out: where it ends and how it looks.
struct StyledLine {
    int32_t end = 0;         // index of the CR, the break space, the byte after a soft hyphen, or the end
    int32_t width = 0;
    Font* tallest = nullptr;  // the tallest font of its characters, null without characters
    int32_t alignment = 0;
    int32_t enumeration = 0;  // 0, or the operation of the active enumeration
    int32_t bulletPending = 0;
    int32_t atBreak = 0;      // 1: ended at a space (which is passed) or a soft hyphen (drawn as '-')
};

class Text : public Gadget {
public:
    // *error = 1 when the font cannot be had; the caller then deletes the gadget.
    Text(int id, int x, int y, const char* fontName, const char* text, Window* window, int* error);
    ~Text() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;

    // Null frees the text. A plain text is kept with every line break a CR; a styled one is compiled,
    // unless asTyped is non-zero. The line count is to be counted again.
    void SetText(const char* text, int asTyped = 0);
    // Wraps a plain text to the box and sizes the gadget; measures a styled one.
    void Layout();
    int MaxLineWidth() const;
    // Draws the styled text from the font's pen, or only measures it without a canvas; the height.
    int DrawStyled(Canvas* canvas);
    // From index pos with the font at hand; the index where the line ends.
    int LayoutStyledLine(int pos, Font* current, int alignment, StyledLine* line) const;
    // The style table, made with its defaults when missing.
    StyleTable* GetStyleTable();

    const char* GetText() const { return text.empty() ? nullptr : text.data(); }
    int IsStyled() const { return styled; }

    Font* font;
    uint32_t colour;
    int32_t lineCount;  // lines of a plain text (-1: to be counted); a styled text's height in pixels
    int32_t firstLine;
    int16_t boxWidth;
    int16_t boxHeight;
    int32_t alignment;
    int32_t verticalMode;
    int32_t styled;
    int32_t enumeration;
    int32_t bulletDrawn;
    StyleTable* styleTable;  // owned, made on demand

private:
    // The font of a slot: slot 0, a slot above 9 and an empty one are the text's own.
    Font* SlotFont(int slot) const;

    std::vector<char> text;  // plain or compiled, NUL-terminated; empty without a text
    std::string source;      // the text as last given, to see whether a new one differs
    int32_t hasSource;
    int32_t asTypedSource;
};
