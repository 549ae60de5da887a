// The key codes gadgets, key bindings and MM_KEY see, and the table that makes them from virtual keys.
#pragma once

#include <cstdint>

// Characters arrive as typed (Backspace 8, Tab 9, Return 13, Escape 27, Ctrl+letter 1 to 26, 32 to 255);
// named keys have codes of their own, laid out like the numeric keypad, each with its Ctrl code one above.
enum MenuKey : int {
    KEY_BACK = 300,
    KEY_HOME = 303,
    KEY_UP = 305,
    KEY_PAGE_UP = 307,
    KEY_LEFT = 309,
    KEY_CENTRE = 311,
    KEY_RIGHT = 313,
    KEY_END = 315,
    KEY_DOWN = 317,
    KEY_PAGE_DOWN = 319,
    KEY_INSERT = 321,
    KEY_DELETE = 323,
    KEY_F1 = 325,       // F1 to F12: 325 to 336
    KEY_CTRL_F1 = 337,  // with Ctrl: 337 to 348
    KEY_HELP = 400,
    KEY_PAUSE = 402,
};

struct KeyTableRow {
    uint16_t virtualKey;
    uint16_t code;
    uint16_t ctrlCode;
};

constexpr int KEY_TABLE_ROWS = 26;
// 26 rows and a row of zeros.
extern const KeyTableRow MENU_KEY_TABLE[KEY_TABLE_ROWS + 1];

// The MenuKey of a virtual key (its Ctrl code when ctrl is non-zero), or 0 when the table has no row.
int LookupMenuKey(int virtualKey, int ctrl);
