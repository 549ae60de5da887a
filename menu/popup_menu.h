// The pop-up menu: text items in columns inside a box of nine skin sprites, floating over every window;
// the item chosen reaches the owner window as MM_ENDRCLICK.
#pragma once

#include "gfx/rect.h"
#include "menu/menu_all.h"

#include <cstdint>
#include <vector>

class Canvas;
class Font;
class MenuSystem;
class Sprite;

constexpr int POPUP_MAX_ITEMS = 400;
constexpr int POPUP_SKIN_PIECES = 9;  // 3 x 3: corners, edges and the centre, row by row
constexpr int POPUP_MAX_COLUMN_WIDTH = 320;
constexpr int POPUP_COLUMN_MARGIN = 16;   // added to the widest item
constexpr int POPUP_SCREEN_MARGIN = 16;   // kept free above and below the rows
constexpr int POPUP_AT_MOUSE = -999;      // OpenPopup's position for "at the pointer"
constexpr int POPUP_MOUSE_OFFSET = 20;    // the box's corner lies this far up and left of the pointer
constexpr int POPUP_NO_TAG = -1;

struct PopupItem {
    const char* text;  // its copy in the menu's text buffer
    uint32_t colour;   // 0x00BBGGRR
};

class PopupMenu {
public:
    // Reads the skin "<name>_00.spr" to "<name>_08.spr" in that order; at the first that fails *error
    // is set and the menu is left unfinished (the caller deletes it).
    PopupMenu(Canvas* screenCanvas, MenuSystem* menus, const char* name, int* error);
    virtual ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Lays out the items (up to a null, at most 400) in rows that fit the screen and even columns, and
    // composes the box at (x, y) moved onto the screen. colours may be null (the normal colour for
    // all). An empty list, a font that cannot be had or a screen too low for one row leave the menu
    // closed: 0; else 1.
    int Open(Window* owner, int x, int y, const char* fontName, const char* const* items, const uint32_t* colours,
             int tag);
    // Gives the font back and frees the items; the box stays until the next opening.
    void Close();
    void Draw(Canvas* target);
    // Highlights the item under the screen point (none off the items); 1 when the highlight changed.
    int Hover(int x, int y);
    // The item under the screen point, or -1.
    int ItemAt(int x, int y) const;
    // The item's cell becomes dirty; nothing for -1.
    void InvalidateItem(int index);
    // The item's cell on the screen; empty for an item not shown.
    Rect ItemRect(int index) const;
    void GetRect(Rect* out) const;
    // Posts MM_ENDRCLICK (the highlighted item as id, the tag as param) to the owner when an item is
    // highlighted; the box becomes dirty in any case.
    void Choose(MenuSystem* menus);

    int32_t contentWidth, contentHeight;  // columns x column width, rows x line height
    int32_t tag;
    int32_t borderWidth, borderHeight;    // piece 00's full size
    int32_t x, y;
    int32_t count;
    int32_t highlighted;                  // -1: none
    uint32_t normalColour, highlightColour;
    int32_t columns, rows;
    int32_t columnWidth;
    Font* font;     // from the font cache while open
    Canvas* canvas; // owned; attached to the box's pixels while composing
    Sprite* box;    // owned; the composed menu
    MenuSystem* menu;
    std::vector<char> textBuffer;  // the items' texts one after the other, each with its NUL
    std::vector<PopupItem> items;
    Sprite* skin[POPUP_SKIN_PIECES];  // owned
    int32_t open;

private:
    int LineHeight() const;
    // Makes the blank, transparent box of the size and composes the skin and the items into it.
    void Compose();
};
