// Limits, message numbers, key codes and callback types shared by the whole menu toolkit.
#pragma once

#include "gfx/rect.h"

#include <cstdint>

class Window;
class Gadget;
class MenuSystem;

// Message parameters, gadget arguments and answers may carry pointers: one pointer-sized integer for all.
using MenuParam = intptr_t;

constexpr int MAX_MENUS = 100;
constexpr int FIRST_WINDOW_ID = 4000;
constexpr int INPUT_RING_SIZE = 1024;
constexpr int POST_RING_SIZE = 1024;
constexpr int REPEAT_FIRST_DELAY = 500;  // ms from the press to the first repeat
constexpr int REPEAT_INTERVAL = 50;      // ms between repeats
constexpr uint32_t MAX_TICK_ELAPSED = 10000;  // a longer pause between two ticks counts as none
constexpr int FRAME_PIECES = 8;               // the sprites of a window frame
constexpr int MAX_WINDOW_SIDE = 2048;         // a window file whose pieces spread further builds nothing

// The toolkit's messages: alphabetical, then the end marker and the cancelled-entry mark.
enum MenuMessage : int {
    MM_ANIMATION_STOPPED = 0,
    MM_BUTTON,
    MM_EDIT,
    MM_EDIT_CANCEL,
    MM_ENDRCLICK,
    MM_GRAPHIC,
    MM_GRAPHIC_LEFT_PRESS,
    MM_GRAPHIC_LEFT_RELEASE,
    MM_GRAPHIC_MOVE,
    MM_GRAPHIC_RIGHT_PRESS,
    MM_GRAPHIC_RIGHT_RELEASE,
    MM_HOTKEY,
    MM_HOVER,
    MM_HOVER_LEAVE,
    MM_KEY,
    MM_LBUTTONDOWN,
    MM_LBUTTONUP,
    MM_LCLICK,
    MM_MOUSEMOVE,
    MM_RBUTTONDOWN,
    MM_RBUTTONUP,
    MM_RCLICK,
    MM_SHUTDOWN,
    MM_SLIDER,
    MM_SLIDER_CHANGED,
    MM_SLIDER_START,
    MM_STATIC,
    MM_STATIC_RCLICK,
    MM_TIMER,
    MM_WINDOW_HIDE,
    MM_WINDOW_SHOW,
    MM_WINDOW_UPDATE,
    MM_LAST_NORMAL_MESSAGE,  // 32
    MM_USER,                 // 33: a cancelled ring entry, never delivered
};
// An application's own messages start here; negative numbers count as application messages too.
constexpr int MM_FIRST_APPLICATION_MESSAGE = 34;

// Messages the toolkit and the windows send to gadgets (Gadget::HandleMessage, answers an int that may
// be a pointer). A kind ignores what it does not handle and answers 0. Some numbers mean one thing for
// every kind, others only for the kinds that take them.
enum GadgetMessage : int {
    GM_SET_SELECTED = 0,   // a: the selection
    GM_SET_STATE = 1,      // a: the whole button state
    GM_IS_SELECTED = 2,
    GM_SET_MODE = 3,       // a: push, toggle or auto-repeat
    GM_MOUSE_MOVE = 4,     // b: the MouseState
    GM_MOUSE_LEAVE = 5,
    GM_LEFT_DOWN = 6,      // b: the MouseState or 0
    GM_LEFT_UP = 7,
    GM_RIGHT_DOWN = 8,
    GM_RIGHT_UP = 9,
    GM_DEACTIVATE = 10,    // the gadget loses the activation (focus)
    GM_ACTIVATE = 11,      // non-zero answer: the gadget takes the mouse
    GM_GET_COLOUR = 12,
    GM_SET_COLOUR = 13,
    GM_SET_TEXT = 14,      // b: the text
    GM_GET_TEXT = 15,
    GM_GET_LINE_COUNT = 16,
    GM_GET_BOX_HEIGHT = 17,
    GM_GET_FIRST_LINE = 18,
    GM_SET_FIRST_LINE = 19,
    GM_GET_STYLE_TABLE = 20,
    GM_SET_ACTIVE_COLOUR = 21,  // a text button's selected colour, an input's editing colour
    GM_GET_ACTIVE_COLOUR = 22,
    GM_SET_HOVER_COLOUR = 23,
    GM_GET_HOVER_COLOUR = 24,
    GM_SET_CURSOR_COLOUR = 25,
    GM_GET_CURSOR_COLOUR = 26,
    GM_SET_FILL_COLOURS = 27,   // b: three u32
    GM_SET_CONTINUOUS = 28,
    GM_SET_FILTER = 29,
    GM_GET_FILTER = 30,
    GM_SET_VERTICAL_MODE = 31,
    GM_KEY = 32,                // a: the MenuKey; non-zero answer: taken
    GM_SET_MINIMUM = 33,
    GM_GET_MINIMUM = 34,
    GM_SET_MAXIMUM = 35,
    GM_GET_MAXIMUM = 36,
    GM_SET_VALUE = 37,          // a: the value, b: the thumb
    GM_GET_VALUE = 38,          // b: the thumb
    GM_SET_LABEL = 39,          // a: a text gadget id, b: the format
    GM_SET_FILL_FROM_THUMB = 40,
    GM_GET_FILL_FROM_THUMB = 41,
    GM_SET_THUMB_COUNT = 42,
    GM_SET_FILL_WHOLE = 43,
    GM_SET_CLAMP_MINIMUM = 44,
    GM_SET_CLAMP_MAXIMUM = 45,
    GM_GET_GAUGE = 46,          // a slider answers whether it only shows a value
    GM_WHEEL = 47,              // a: 1 for a forward turn
    GM_GET_STEP = 48,           // a slider answers its wheel step
    GM_SET_STEP = 49,
    GM_GET_THUMB_POS = 50,      // a: the thumb, b: two int32 receiving its client position
    GM_FORCE_SIZE = 51,         // b: two int32, width and height
    GM_GET_FONT = 52,
    GM_DISABLED = 53,
    GM_ENABLED = 54,
    GM_GET_CONTENT = 55,        // a static's sprite, animation or picture; a graphic itself
    GM_SET_IMAGE = 56,          // a: owned, b: a SpriteInfo
    GM_GET_IMAGE = 57,
    GM_SET_ORIENTATION = 58,
    GM_GET_ORIENTATION = 59,
    GM_BOUND_KEY = 60,          // a: the key
    GM_REPEAT = 61,             // an auto-repeat step; a slider's paging step
    GM_GET_SPRITE_INFO = 62,    // the address of the first state SpriteInfo
    GM_SET_MAX_LENGTH = 63,
    GM_GET_CAPACITY = 64,
    // The style queries: an even number asks whether the kind has the field the odd number after it answers.
    GM_HAS_FONT = 200,
    GM_STYLE_FONT = 201,
    GM_HAS_TEXT = 202,
    GM_STYLE_TEXT = 203,
    GM_HAS_COLOUR = 204,
    GM_STYLE_COLOUR = 205,
    GM_HAS_ACTIVE_COLOUR = 206,
    GM_STYLE_ACTIVE_COLOUR = 207,
    GM_HAS_HOVER_COLOUR = 208,
    GM_STYLE_HOVER_COLOUR = 209,
    GM_HAS_CURSOR_COLOUR = 210,
    GM_STYLE_CURSOR_COLOUR = 211,
    GM_HAS_WIDTH = 212,
    GM_STYLE_WIDTH = 213,
    GM_HAS_ALIGNMENT = 214,
    GM_STYLE_ALIGNMENT = 215,
    GM_SET_STYLE = 216,         // b: a StyleBlock
    GM_HAS_VERTICAL_MODE = 217,
    GM_STYLE_VERTICAL_MODE = 218,
    GM_HAS_CAPTION_OFFSET = 219,
    GM_GET_CAPTION_OFFSET = 220,
    GM_SET_CAPTION_OFFSET = 221,
    GM_HAS_HEIGHT = 222,
    GM_STYLE_HEIGHT = 223,
    GM_PLAY_ANIMATION = 300,    // a: the sequence
    GM_STOP_ANIMATION = 301,
};

// Run on the main thread for each message posted to a window: (window, gadget id or -1, message, param).
// The application's global callback has the same shape, with a null window and the MenuSystem (or 0)
// in the id slot.
using WindowCallback = void (*)(Window* window, MenuParam id, int message, MenuParam param);
using GlobalCallback = WindowCallback;

// The toolkit's diagnostic texts: discarded unless a sink is installed (tests, debugging).
using MenuDebugSink = void (*)(const char* text);
void SetMenuDebugSink(MenuDebugSink sink);
void MenuDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
