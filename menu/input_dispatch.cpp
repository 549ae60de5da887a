// Hands keys and mouse events from the input ring to the focus gadget, the capture gadget, the windows
// and the global callback.
#include "menu/gadget.h"
#include "menu/input_ring.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include "core/safeguards.h"

namespace {

int GadgetMessageOf(uint32_t message)
{
    switch (message) {
    case WM_MOUSEMOVE: return GM_MOUSE_MOVE;
    case WM_LBUTTONDOWN: return GM_LEFT_DOWN;
    case WM_LBUTTONUP: return GM_LEFT_UP;
    case WM_RBUTTONDOWN: return GM_RIGHT_DOWN;
    case WM_RBUTTONUP: return GM_RIGHT_UP;
    default: return 0;
    }
}

int RawMessageOf(int gadgetMessage)
{
    switch (gadgetMessage) {
    case GM_LEFT_DOWN: return MM_LBUTTONDOWN;
    case GM_LEFT_UP: return MM_LBUTTONUP;
    case GM_RIGHT_DOWN: return MM_RBUTTONDOWN;
    case GM_RIGHT_UP: return MM_RBUTTONUP;
    default: return -1;
    }
}

}  // namespace

void MenuSystem::DispatchKey(int key)
{
    Gadget* focus = RefGadget(REF_FOCUS);
    if (focus && focus->HandleMessage(GM_KEY, key, 0)) return;
    if (globalCallback) PostMessage(globalCallback, nullptr, reinterpret_cast<MenuParam>(this), MM_KEY, key);
}

void MenuSystem::DispatchMouse(uint32_t message, int x, int y, uint32_t keyFlags)
{
    int g = GadgetMessageOf(message);
    if (!g) return;
    mouseState = MouseState{x, y, x - mouseX, y - mouseY, keyFlags, 0};
    mouseX = x;
    mouseY = y;
    MenuParam state = reinterpret_cast<MenuParam>(&mouseState);

    if (Gadget* gadget = RefGadget(REF_CAPTURE)) {
        mouseState.captured = 1;
        int cx = x, cy = y;
        if (Window* window = RefWindow(REF_CAPTURE)) window->ScreenToClient(&cx, &cy);
        int sent = g == GM_MOUSE_MOVE && !gadget->HitTestAt(cx, cy) ? GM_MOUSE_LEAVE : g;
        if (gadget->HandleMessage(sent, 0, state)) return;
        ClearRef(REF_CAPTURE);
        if (g == GM_LEFT_UP || g == GM_RIGHT_UP) return;
    }

    // The windows' gadgets are offered the event here once windows hold gadgets.

    int raw = RawMessageOf(g);
    if (raw >= 0 && globalCallback) {
        clickPoint = MousePoint{x, y};
        PostMessage(globalCallback, nullptr, reinterpret_cast<MenuParam>(this), raw,
                    reinterpret_cast<MenuParam>(&clickPoint));
    }
}

void MenuSystem::DispatchWheel(uint32_t, int32_t, int, int)
{
    // While a gadget holds the mouse the wheel does nothing; otherwise it belongs to the nearest
    // slider, which windows offer once they hold gadgets.
}

void MenuSystem::ResendMouseMove() { DispatchMouse(WM_MOUSEMOVE, mouseX, mouseY, 0); }

void MenuSystem::SetFocusGadget(Gadget* gadget)
{
    Gadget* focus = RefGadget(REF_FOCUS);
    if (gadget == focus) return;
    if (focus) focus->HandleMessage(GM_DEACTIVATE, 0, 0);
    SetRef(REF_FOCUS, nullptr, gadget);
}
