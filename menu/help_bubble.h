// The help bubble: the tooltip, a few lines of text in a light yellow box with a black border,
// composed once into a sprite of its own each time it is shown.
#pragma once

#include "gfx/rect.h"

#include <cstdint>
#include <vector>

class Canvas;
class Font;
class MenuSystem;
class Sprite;

constexpr int BUBBLE_MARGIN_X = 4;  // the text's distance from the left edge
constexpr int BUBBLE_MARGIN_Y = 2;

class HelpBubble {
public:
    HelpBubble(Canvas* screenCanvas, MenuSystem* menus);
    virtual ~HelpBubble();
    HelpBubble(const HelpBubble&) = delete;
    HelpBubble& operator=(const HelpBubble&) = delete;

    // From the font cache; null or "" leaves the bubble without a font, which shows nothing.
    void SetFont(const char* name);
    // The text's lines (split at line feeds) at (x, y), moved to end within (maxX, maxY) and not
    // before 0; the sprite is kept when the size stays.
    void Show(int x, int y, int maxX, int maxY, const char* text);
    void Hide();
    void Draw(Canvas* target);
    void GetRect(Rect* out) const;

    int32_t width, height;
    int32_t x, y;
    int32_t visible;
    Font* font;      // from the font cache
    Canvas* canvas;  // owned; attached to the sprite's pixels while composing
    Sprite* sprite;  // owned
    uint32_t textColour, backgroundColour, borderColour;  // 0x00BBGGRR
    std::vector<char> text;  // the shown text, its line feeds made NULs
    int32_t lineCount;
    MenuSystem* menu;
    int32_t changed;  // its area is to be presented with the next frame

private:
    void Compose();
};
