// SDL events to WindowEvents: window state, mouse, keys and typed text.
#include "platform/sdl/sdl_events.h"

#include <cstring>

namespace platform {

namespace {

// Turns one SDL event into calls of the window's handler, made before TranslateSdlEvent returns.
// It picks a case by event type, fills a WindowEvent and passes it on with the caller's context;
// types without a case are dropped. Window, size and pointer state that the event does not carry
// is asked of SDL at that moment. Keys pass through VirtualKeyFromSdl, and one key press can hand
// on two events: the key, then the control character it types. Other text arrives separately as
// SDL_TEXTINPUT.
int Modifiers(unsigned mod)
{
    int m = 0;
    if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= MOD_CTRL;
    if (mod & KMOD_ALT) m |= MOD_ALT;
    return m;
}

// SDL counts the middle button as 2 and the right one as 3; the events have them the other way
// round. Buttons beyond these three, such as the side buttons, give 0, and the caller then drops
// the event.
int ButtonNumber(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

// The picture's size for a whole-window expose: the renderer's logical size, else the window's.
void PictureSize(uint32_t windowId, int* w, int* h)
{
    *w = *h = 0;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // An event can still be queued when its window is gone; the id then finds nothing and the size
    // stays 0 by 0.
    if (!window) return;
    if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_RenderGetLogicalSize(r, w, h);
    // SDL reports a logical size of 0 by 0 when none was set, so the zero test covers both that
    // and a window without a renderer.
    if (*w == 0 || *h == 0) SDL_GetWindowSize(window, w, h);
}

// The pointer in picture pixels, as every other mouse event has it: SDL scales motion and button
// positions to the renderer's logical size, but the mouse state stays in window pixels.
void PointerInPicture(uint32_t windowId, int* x, int* y)
{
    SDL_GetMouseState(x, y);
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    // Without a renderer there is no scaling to undo, and the window pixels stand as they are.
    if (!renderer) return;
    float lx = 0, ly = 0;
    // The result is fractional and can be negative beside the picture. Rounding down keeps such a
    // point outside: -0.5 becomes -1, where a plain cast would give 0, the first column of the
    // picture.
    SDL_RenderWindowToLogical(renderer, *x, *y, &lx, &ly);
    *x = int(SDL_floorf(lx));
    *y = int(SDL_floorf(ly));
}

// The window's place for a move or a display change: the picture's origin, the window with its frame
// and whether it is minimised.
WindowEvent PlaceEvent(WindowEvent::Type type, uint32_t windowId, int x, int y)
{
    WindowEvent e = MakeWindowEvent(type);
    e.x = x;
    e.y = y;
    // An empty frame at the origin, which stands when the window is not found.
    e.frame = DesktopRect{x, y, x, y};
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return e;
    int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(window, &w, &h);
    // SDL cannot tell the borders on every system; the frame is then the bare client area.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // x and y are the client area's corner, so the borders are added outwards. A 640 by 480
    // picture at (100, 80) with borders of 4 and a title side of 30 gives left 96, top 50, right
    // 744, bottom 564.
    e.frame = DesktopRect{x - left, y - top, x + w + right, y + h + bottom};
    e.minimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    return e;
}

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key) { return VirtualKeyFromSdl(key, KMOD_NUM); }

int VirtualKeyFromSdl(SDL_Keycode key, unsigned mod)
{
    // SDL names letter keys by their lower-case character and virtual keys use the capital: SDLK_c
    // is 2 past SDLK_a and gives 'C'. Shift plays no part; it travels in the modifiers.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + int(key - SDLK_0);
    // SDL's codes for F1 to F12 run without a gap, so the distance from F1 carries over. F13 and
    // above lie outside this range and end as VK_NONE.
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + int(key - SDLK_F1);
    // The keypad's digits are digits with Num Lock on, else the navigation keys printed on them
    // (the middle one then has no key of its own).
    bool numLock = (mod & KMOD_NUM) != 0;
    switch (key) {
    case SDLK_KP_0: return numLock ? int(VK_NUMPAD0) : int(VK_INSERT);
    case SDLK_KP_1: return numLock ? int(VK_NUMPAD0) + 1 : int(VK_END);
    case SDLK_KP_2: return numLock ? int(VK_NUMPAD0) + 2 : int(VK_DOWN);
    case SDLK_KP_3: return numLock ? int(VK_NUMPAD0) + 3 : int(VK_NEXT);
    case SDLK_KP_4: return numLock ? int(VK_NUMPAD0) + 4 : int(VK_LEFT);
    case SDLK_KP_5: return numLock ? int(VK_NUMPAD0) + 5 : int(VK_NONE);
    case SDLK_KP_6: return numLock ? int(VK_NUMPAD0) + 6 : int(VK_RIGHT);
    case SDLK_KP_7: return numLock ? int(VK_NUMPAD0) + 7 : int(VK_HOME);
    case SDLK_KP_8: return numLock ? int(VK_NUMPAD0) + 8 : int(VK_UP);
    case SDLK_KP_9: return numLock ? int(VK_NUMPAD0) + 9 : int(VK_PRIOR);
    case SDLK_KP_PERIOD: return numLock ? int(VK_DECIMAL) : int(VK_DELETE);
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_HELP: return VK_HELP;
    // Left and right are merged here, so a handler cannot tell from the virtual key which of the
    // two was pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return VK_NONE;
    }
}

void TranslateSdlEvent(const SDL_Event& ev, WindowEventHandler handler, void* context)
{
    if (!handler) return;
    switch (ev.type) {
    case SDL_QUIT: {
        handler(MakeWindowEvent(WindowEvent::Close), context);
        break;
    }
    case SDL_WINDOWEVENT: {
        switch (ev.window.event) {
        // By default SDL also sends SDL_QUIT once the last window is closed, so a handler must be
        // ready to get Close twice.
        case SDL_WINDOWEVENT_CLOSE: handler(MakeWindowEvent(WindowEvent::Close), context); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: handler(MakeWindowEvent(WindowEvent::Activated), context); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: handler(MakeWindowEvent(WindowEvent::Deactivated), context); break;
        case SDL_WINDOWEVENT_MOVED:
            handler(PlaceEvent(WindowEvent::Moved, ev.window.windowID, ev.window.data1, ev.window.data2), context);
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
            int x = 0, y = 0;
            // The data of this event is the display's index, not a place, so the position is asked
            // of the window. If the window is gone, (0, 0) is handed on.
            if (SDL_Window* window = SDL_GetWindowFromID(ev.window.windowID)) SDL_GetWindowPosition(window, &x, &y);
            handler(PlaceEvent(WindowEvent::DisplayChanged, ev.window.windowID, x, y), context);
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: {
            WindowEvent e = MakeWindowEvent(WindowEvent::Exposed);
            PictureSize(ev.window.windowID, &e.w, &e.h);
            handler(e, context);
            break;
        }
        default: break;
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        WindowEvent e = MakeWindowEvent(WindowEvent::MouseMove);
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        // SDL's mouse events carry no modifiers; this is the keyboard state at the time of
        // translation.
        e.modifiers = Modifiers(SDL_GetModState());
        handler(e, context);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        WindowEvent e = MakeWindowEvent(ev.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::ButtonDown : WindowEvent::ButtonUp);
        e.button = ButtonNumber(ev.button.button);
        if (e.button == 0) break;
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.modifiers = Modifiers(SDL_GetModState());
        handler(e, context);
        break;
    }
    case SDL_MOUSEWHEEL: {
        WindowEvent e = MakeWindowEvent(WindowEvent::Wheel);
        // With a flipped wheel ("natural" scrolling) SDL reports the opposite sign. Negating it
        // gives a turn the same sign under either setting: a flipped -1 becomes 1.
        e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        // A purely sideways scroll has y 0 and makes no event.
        if (e.wheel == 0) break;
        PointerInPicture(ev.wheel.windowID, &e.x, &e.y);
        e.modifiers = Modifiers(SDL_GetModState());
        handler(e, context);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WindowEvent e = MakeWindowEvent(ev.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp);
        // The key's own modifiers are used, as they were when it was pressed or released, not the
        // state at this moment. A key without a virtual key is still handed on, as VK_NONE.
        e.virtualKey = VirtualKeyFromSdl(ev.key.keysym.sym, ev.key.keysym.mod);
        e.modifiers = Modifiers(ev.key.keysym.mod);
        e.repeat = ev.key.repeat != 0;
        handler(e, context);
        // The key comes first and its character after it, on a press only. An automatic repeat is
        // also a press and brings the character again.
        if (ev.type == SDL_KEYDOWN) {
            // SDL sends no text for these.
            if (int c = ControlCharacterOfKey(e.virtualKey, e.modifiers)) {
                WindowEvent t = MakeWindowEvent(WindowEvent::Text);
                t.text[0] = char(c);
                handler(t, context);
            }
        }
        break;
    }
    case SDL_TEXTINPUT: {
        // With either Alt held and no Ctrl a key is a system key and types nothing. AltGr types: it comes as
        // the mode key, or as right Alt together with Ctrl.
        SDL_Keymod mod = SDL_GetModState();
        if ((mod & KMOD_ALT) && !(mod & KMOD_CTRL)) break;
        WindowEvent e = MakeWindowEvent(WindowEvent::Text);
        // One byte is held back for the closing zero, so a longer text is cut to fit the field.
        size_t n = strnlen(ev.text.text, sizeof e.text - 1);
        std::memcpy(e.text, ev.text.text, n);
        handler(e, context);
        break;
    }
    default: break;
    }
}

}  // namespace platform
