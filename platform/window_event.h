// What the platform's window reports, in a form free of SDL: the window thread hands each event to
// the handler the program installed, in the order they happened.
#pragma once

#include <cstdint>

namespace platform {

// Virtual key codes of the keyboard, numbered as the classic Windows virtual keys
// (Back 8, Tab 9, Return 13, Shift 16, Control 17, Menu/Alt 18, Pause 19, Escape 27, Space 32,
// PageUp 33 .. Down 40, Insert 45, Delete 46, '0'..'9' 48..57, 'A'..'Z' 65..90, F1..F12 112..123,
// numeric keypad 96..111, Help 47). 0 for a key without one.
enum VirtualKey : int {
    VK_NONE = 0, VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
    VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
    VK_HELP = 47, VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110,
    VK_DIVIDE = 111, VK_F1 = 112, VK_F10 = 121, VK_F12 = 123,
};

enum KeyModifier : int { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

// A rectangle on the desktop; right and bottom exclusive.
struct DesktopRect {
    int left, top, right, bottom;
};

struct WindowEvent {
    enum Type {
        MouseMove,
        ButtonDown,   // button: 1 left, 2 right, 3 middle
        ButtonUp,
        Wheel,        // wheel: signed steps, positive away from the user
        KeyDown,      // virtualKey, modifiers, repeat
        KeyUp,
        Text,         // text: one or more characters typed, UTF-8
        Close,        // the user asked to close the window
        Destroyed,    // the window is gone
        Activated,    // the window gained the input focus
        Deactivated,
        Moved,        // x, y: the new origin of the picture on the desktop; frame, minimised
        Exposed,      // the shown picture must be presented again (x, y, w, h: the area)
        DisplayChanged,  // the desktop's display mode changed; x, y: the picture's origin; minimised
    };
    Type type;
    int x, y;          // pointer position in the 800 x 600 picture; may be negative or beyond while captured
    int w, h;
    int button;
    int wheel;
    int virtualKey;
    int modifiers;     // KeyModifier bits held at the time of the event
    bool repeat;
    DesktopRect frame;  // Moved: the window on the desktop, its frame included
    bool minimised;     // Moved, DisplayChanged: the window is minimised
    char text[32];     // NUL-terminated
};

// An event of the type with every other field cleared.
inline WindowEvent MakeWindowEvent(WindowEvent::Type type)
{
    WindowEvent e{};
    e.type = type;
    return e;
}

using WindowEventHandler = void (*)(const WindowEvent& event, void* context);

// The control character a key press types, as the window system of the original delivers it after the
// key's own event: Backspace 8, Tab 9, Return 13, Escape 27, Ctrl+A..Z 1..26; 0 for the others and
// for any key with Alt (without Ctrl) or with Ctrl and Alt.
inline int ControlCharacterOfKey(int virtualKey, int modifiers)
{
    bool ctrl = (modifiers & MOD_CTRL) != 0, alt = (modifiers & MOD_ALT) != 0;
    if (alt && !ctrl) return 0;
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z') return 1 + (virtualKey - 'A');
    if (ctrl) return 0;
    switch (virtualKey) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
    }
}

}  // namespace platform
