// A button with a caption in a font, drawn from a left, a middle and a right piece per state: three
// state sets for push buttons, four for toggle buttons; or the caption alone without pieces.
#pragma once

#include "menu/button_base.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <string>

class Font;
struct StyleBlock;

constexpr int TEXT_BUTTON_PIECES = 12;  // piece p (0 left, 1 middle, 2 right) of state set s at 3 s + p
constexpr uint32_t TEXT_BUTTON_NORMAL = 0xD0D0D0;
constexpr uint32_t TEXT_BUTTON_HOVER = 0xFFFFFF;
constexpr uint32_t TEXT_BUTTON_SELECTED = 0xFFFF00;
// Box widths below 0: one middle piece wide with the caption clipped to it; -2 without the clip.
constexpr int TEXT_BUTTON_UNCLIPPED = -2;

class TextButton : public ButtonBase {
public:
    // spriteName null: the caption alone. Else "<base>_<n>": with S state sets, set s has its pieces at
    // the numbers n + s, n + s + S and n + s + 2 S, all required: without one *error is 2 and the
    // button is incomplete (the caller deletes it). A font that cannot be had measures 12 pixels a
    // character and 16 a line and draws no caption.
    TextButton(int id, int x, int y, const char* fontName, const char* caption, const char* spriteName, int toggle,
               Window* window, int* error);
    // Gives the font and the pieces back.
    ~TextButton() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;

    // The rectangle from the pieces of every state set and the caption area; a box width above 0 sets
    // the caption area's width.
    void Layout();

    Font* font;  // from the font cache; may be null
    std::string caption;
    SpriteInfo pieces[TEXT_BUTTON_PIECES];
    uint32_t colourNormal, colourHover, colourSelected;  // 0x00BBGGRR
    int32_t captionYOffset;
    int32_t leftWidth;       // state 0's left piece, full width
    int32_t captionCentring;
    int32_t captionWidth;
    int16_t boxWidth, boxHeight;
    int32_t alignment;       // TextAlignment

private:
    Sprite* Piece(int set, int piece) const { return pieces[3 * set + piece].sprite; }
    void SetCaption(const char* text);
    void ApplyStyle(const StyleBlock* style);
    // Prints the caption with its left edge, centre or right edge (by the alignment) from x.
    void PrintCaption(Canvas* canvas, int x, int y, int width, uint32_t colour);
};
