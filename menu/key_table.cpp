// The virtual-key table of the named keys.
#include "menu/key_table.h"

#include "core/safeguards.h"

namespace {

// Virtual keys, numbered as the classic Windows ones.
enum : uint16_t {
    // These virtual-key numbers fill the first column of the table below, which LookupMenuKey
    // scans to turn a key and its Ctrl state into a menu code.
    VKEY_BACK = 8, VKEY_PAUSE = 19, VKEY_PRIOR = 33, VKEY_NEXT = 34, VKEY_END = 35, VKEY_HOME = 36,
    VKEY_LEFT = 37, VKEY_UP = 38, VKEY_RIGHT = 39, VKEY_DOWN = 40, VKEY_INSERT = 45, VKEY_DELETE = 46,
    VKEY_HELP = 47, VKEY_NUMPAD5 = 101, VKEY_F1 = 112,
};

}  // namespace

// The row of zeros ends the scan, so it must stay last and no real row may use virtual key 0.
// Function keys have their Ctrl code 12 higher, the other rows 1 higher: VKEY_F1 + 3 gives 328 or
// 340.
const KeyTableRow MENU_KEY_TABLE[KEY_TABLE_ROWS + 1] = {
    {VKEY_BACK, 300, 301},
    {VKEY_HOME, 303, 304},
    {VKEY_UP, 305, 306},
    {VKEY_PRIOR, 307, 308},
    {VKEY_LEFT, 309, 310},
    {VKEY_NUMPAD5, 311, 312},
    {VKEY_RIGHT, 313, 314},
    {VKEY_END, 315, 316},
    {VKEY_DOWN, 317, 318},
    {VKEY_NEXT, 319, 320},
    {VKEY_INSERT, 321, 322},
    {VKEY_DELETE, 323, 324},
    {VKEY_F1 + 0, 325, 337},
    {VKEY_F1 + 1, 326, 338},
    {VKEY_F1 + 2, 327, 339},
    {VKEY_F1 + 3, 328, 340},
    {VKEY_F1 + 4, 329, 341},
    {VKEY_F1 + 5, 330, 342},
    {VKEY_F1 + 6, 331, 343},
    {VKEY_F1 + 7, 332, 344},
    {VKEY_F1 + 8, 333, 345},
    {VKEY_F1 + 9, 334, 346},
    {VKEY_F1 + 10, 335, 347},
    {VKEY_F1 + 11, 336, 348},
    {VKEY_PAUSE, 402, 403},
    {VKEY_HELP, 400, 401},
    {0, 0, 0},
};

// Left, virtual key 37, gives 309, or 310 with Ctrl; 65 has no row and gives 0.
int LookupMenuKey(int virtualKey, int ctrl)
{
    if (virtualKey <= 0) return 0;
    for (const KeyTableRow* row = MENU_KEY_TABLE; row->virtualKey != 0; row++) {
        if (row->virtualKey == virtualKey) return ctrl ? row->ctrlCode : row->code;
    }
    return 0;
}
