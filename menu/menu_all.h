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

// Messages the toolkit sends to gadgets (Gadget::HandleMessage).
enum GadgetMessage : int {
    GM_MOUSE_MOVE = 4,
    GM_MOUSE_LEAVE = 5,
    GM_LEFT_DOWN = 6,
    GM_LEFT_UP = 7,
    GM_RIGHT_DOWN = 8,
    GM_RIGHT_UP = 9,
    GM_DEACTIVATE = 10,
    GM_ACTIVATE = 11,
    GM_KEY = 32,
    GM_GET_GAUGE = 46,  // a slider answers whether it only shows a value
    GM_WHEEL = 47,
    GM_GET_STEP = 48,   // a slider answers its wheel step
    GM_BOUND_KEY = 60,
    GM_REPEAT = 61,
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
