// SDL events to WindowEvents: window state, mouse, keys and typed text.
#include "platform/sdl_events.h"

#include <cstring>

namespace platform {

namespace {

// Translates one SDL event into at most one WindowEvent and calls the handler with it before
// returning. Each event starts as a zeroed WindowEvent, and a case fills in only the fields that
// matter for its type, so the others reach the handler as 0. Modifiers and the picture's size are
// asked of SDL where the event lacks them. Event types without a case, and events that come to
// nothing, make no call.
WindowEvent Blank(WindowEvent::Type type)
{
    WindowEvent e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

int Modifiers(unsigned mod)
{
    int m = 0;
    // The SDL masks take in the left and the right key, so either sets the flag. Num Lock and Caps
    // Lock set none.
    if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= MOD_CTRL;
    if (mod & KMOD_ALT) m |= MOD_ALT;
    return m;
}

// Right is 2 and middle is 3 here, the reverse of SDL's own numbers. 0 tells the caller to drop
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
    // The window may be gone by the time its event is read; the size then stays 0 by 0.
    if (!window) return;
    if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_RenderGetLogicalSize(r, w, h);
    // Reached with zeros when there is no renderer or no logical size was set.
    if (*w == 0 || *h == 0) SDL_GetWindowSize(window, w, h);
}

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key)
{
    // The distance from the first letter carries over to the capitals: SDLK_d is 3 past SDLK_a and
    // gives 'D'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + int(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + int(key - SDLK_F1);
    switch (key) {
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
    // Keys not listed, among them the keypad's digits and Shift, Ctrl and Alt themselves, end
    // here. Their events are still handed on.
    default: return VK_NONE;
    }
}

void TranslateSdlEvent(const SDL_Event& ev, WindowEventHandler handler, void* context)
{
    if (!handler) return;
    switch (ev.type) {
    case SDL_QUIT: {
        handler(Blank(WindowEvent::Close), context);
        break;
    }
    case SDL_WINDOWEVENT: {
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: handler(Blank(WindowEvent::Close), context); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: handler(Blank(WindowEvent::Activated), context); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: handler(Blank(WindowEvent::Deactivated), context); break;
        case SDL_WINDOWEVENT_MOVED: {
            WindowEvent e = Blank(WindowEvent::Moved);
            e.x = ev.window.data1;
            e.y = ev.window.data2;
            handler(e, context);
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: {
            // x and y stay 0, so the exposed area is the whole picture from its origin.
            WindowEvent e = Blank(WindowEvent::Exposed);
            PictureSize(ev.window.windowID, &e.w, &e.h);
            handler(e, context);
            break;
        }
        default: break;
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        WindowEvent e = Blank(WindowEvent::MouseMove);
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        e.modifiers = Modifiers(SDL_GetModState());
        handler(e, context);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        WindowEvent e = Blank(ev.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::ButtonDown : WindowEvent::ButtonUp);
        e.button = ButtonNumber(ev.button.button);
        if (e.button == 0) break;
        e.x = ev.button.x;
        e.y = ev.button.y;
        e.modifiers = Modifiers(SDL_GetModState());
        handler(e, context);
        break;
    }
    case SDL_MOUSEWHEEL: {
        WindowEvent e = Blank(WindowEvent::Wheel);
        // A flipped wheel reports the opposite sign, so a y of 2 becomes -2.
        e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        // Sideways scrolling alone leaves y at 0 and is dropped.
        if (e.wheel == 0) break;
        SDL_GetMouseState(&e.x, &e.y);
        e.modifiers = Modifiers(SDL_GetModState());
        handler(e, context);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WindowEvent e = Blank(ev.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp);
        e.virtualKey = VirtualKeyFromSdl(ev.key.keysym.sym);
        // Taken from the event, as the modifiers stood when the key moved; the mouse cases have to
        // ask for the current state.
        e.modifiers = Modifiers(ev.key.keysym.mod);
        e.repeat = ev.key.repeat != 0;
        handler(e, context);
        break;
    }
    case SDL_TEXTINPUT: {
        WindowEvent e = Blank(WindowEvent::Text);
        // At most one byte less than the field is copied, so the last byte keeps the zero set by
        // Blank and ends the text.
        size_t n = strnlen(ev.text.text, sizeof e.text - 1);
        std::memcpy(e.text, ev.text.text, n);
        handler(e, context);
        break;
    }
    default: break;
    }
}

}  // namespace platform
