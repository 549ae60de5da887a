// Hands keys and mouse events from the input ring to the focus gadget, the capture gadget, the windows'
// gadgets and key bindings, and the global callback.
#include "menu/gadget.h"
#include "menu/input_ring.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/clock.h"

#include "core/safeguards.h"

namespace {

// 0 marks a message that is no mouse event for gadgets; DispatchMouse drops it before it touches
// any state.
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

// Moves give -1, which keeps them from the global callback; only presses and releases are reported
// there.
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

// A key goes to the focus gadget, then to the windows from the top down, then to the global
// callback; the first gadget or window that answers nonzero ends the search.
void MenuSystem::DispatchKey(int key)
{
    Gadget* focus = RefGadget(REF_FOCUS);
    if (focus && focus->HandleMessage(GM_KEY, key, 0)) return;
    // Only the modal window and those above it see keys: a key must not press a button on the page
    // under an open requester.
    int lowest = 0;
    // lowest becomes the modal window's slot: with four windows and the modal one in slot 2, slots
    // 3 and 2 are asked. Without a modal window it stays 0 and all are asked.
    if (Window* modal = GetModalWindow()) FindWindow(modal->id, &lowest);
    for (int i = windowCount - 1; i >= lowest && i >= 0; i--) {
        if (windows[i] && windows[i]->OnKey(key)) return;
    }
    if (globalCallback) PostMessage(globalCallback, nullptr, reinterpret_cast<MenuParam>(this), MM_KEY, key);
}

// Tells whether a higher visible window has a gadget or a solid part at the point; its transparent
// parts do not cover what lies below.
int MenuSystem::IsCovered(const Window* window, int x, int y)
{
    int slot = -1;
    FindWindow(window->id, &slot);
    for (int i = windowCount - 1; i > slot && i >= 0; i--) {
        Window* above = windows[i];
        if (!above->visible || !above->ContainsPoint(x, y)) continue;
        int onWindow = 0;
        if (above->GadgetAtPoint(x, y, &onWindow) || onWindow) return 1;
    }
    return 0;
}

// The return value says whether the event is used up, so that the caller stops looking at lower
// windows. The gadget's wish to keep the mouse comes back separately in answer, which is written
// only when a gadget was found.
int MenuSystem::OfferMouse(int message, Window* window, int x, int y, MenuParam* answer)
{
    if (!window || !window->visible || !window->ContainsPoint(x, y)) return 0;
    Window* modal = GetModalWindow();
    // Any other window at the point swallows the event while a modal one is open. Clearing the
    // hover also keeps DispatchMouse from capturing a gadget for it.
    if (modal && modal != window) {
        ClearRef(REF_HOVER);
        return 1;
    }
    int onWindow = 0;
    Gadget* gadget = window->GadgetAtPoint(x, y, &onWindow);
    if (gadget) {
        // Only entering another gadget starts the delay and posts MM_HOVER. With tooltips off, the
        // tip is marked as already shown.
        if (gadget != RefGadget(REF_TOOLTIP)) {
            SetRef(REF_TOOLTIP, window, gadget);
            tooltipShown = tooltipsEnabled ? 0 : 1;
            tooltipDue = platform::TimeMs() + uint32_t(tooltipDelay);
            if (gadget->GetHoverNotify()) window->PostMessage(gadget->id, MM_HOVER, gadget->GetHoverValue());
        }
        *answer = gadget->disabled ? 0 : gadget->HandleMessage(message, 0, reinterpret_cast<MenuParam>(&mouseState));
        // A disabled gadget becomes the hover gadget too and uses up the event, but with an answer
        // of 0 it cannot capture the mouse.
        SetRef(REF_HOVER, window, gadget);
        return 1;
    }
    LeaveTooltip();
    ClearRef(REF_HOVER);
    // A transparent part lets the event through to the windows below.
    if (!onWindow) return 0;
    if (message == GM_LEFT_UP || message == GM_RIGHT_UP) {
        // Kept in a member because the message carries its address, which must outlive this call.
        // The id -1 tells the window that no gadget was clicked.
        clickPoint = MousePoint{x, y};
        window->PostMessage(-1, message == GM_LEFT_UP ? MM_LCLICK : MM_RCLICK, reinterpret_cast<MenuParam>(&clickPoint));
    }
    return 1;
}

// An event passes through fixed stages: an open pop-up takes it whole, then the capture gadget has
// first claim, then a move within the hover gadget is dropped, and only then are the windows asked
// from the top down. The pointer state is updated before all of them, since handlers receive its
// address.
void MenuSystem::DispatchMouse(uint32_t message, int x, int y, uint32_t keyFlags)
{
    int g = GadgetMessageOf(message);
    if (!g) return;
    // The movement is taken against the previous position, so this must come before mouseX and
    // mouseY change: from x = 100 to 104 it is 4.
    mouseState = MouseState{x, y, x - mouseX, y - mouseY, keyFlags, 0};
    mouseX = x;
    mouseY = y;
    MenuParam state = reinterpret_cast<MenuParam>(&mouseState);

    if (g == GM_MOUSE_MOVE) {
        if (Gadget* tip = RefGadget(REF_TOOLTIP)) {
            // Each move restarts the delay, so the tip falls due only after the pointer has
            // rested.
            tooltipDue = platform::TimeMs() + uint32_t(tooltipDelay);
            Window* tipWindow = RefWindow(REF_TOOLTIP);
            if (!tipWindow || !tipWindow->IsPointOverGadgetHover(x, y, tip)) LeaveTooltip();
        }
    } else {
        HideTooltip();
    }

    // Shift + right press exports the window first; the press then goes on as any other.
    if (g == GM_RIGHT_DOWN && (keyFlags & MK_SHIFT)) ExportWindowDialog(nullptr, nullptr, &mouseState);

    // The open pop-up menu takes every event.
    if (PopupIsOpen()) {
        if (Gadget* hover = RefGadget(REF_HOVER)) {
            // The reference is cleared before the gadget is told, so its handler does not find
            // itself still hovered.
            ClearRef(REF_HOVER);
            hover->HandleMessage(GM_MOUSE_LEAVE, 0, state);
        }
        PopupMouse(g, x, y);
        return;
    }

    if (Gadget* gadget = RefGadget(REF_CAPTURE)) {
        Window* window = RefWindow(REF_CAPTURE);
        mouseState.captured = 1;
        int sent = g;
        if (g == GM_MOUSE_MOVE) {
            // A captured gadget gets moves from anywhere, but one outside it, or over a window
            // that covers it, arrives as GM_MOUSE_LEAVE. A held button can so show itself released
            // while it keeps the mouse.
            int over = window ? !IsCovered(window, x, y) && window->IsPointOverGadget(x, y, gadget)
                              : gadget->HitTestAt(x, y);
            if (!over) sent = GM_MOUSE_LEAVE;
        }
        // Nonzero keeps the capture. Otherwise it ends, and a release stops here so that the
        // window under the pointer does not take it as a click of its own; a move or press goes on
        // to the windows.
        if (gadget->HandleMessage(sent, 0, state)) return;
        ClearRef(REF_CAPTURE);
        if (g == GM_LEFT_UP || g == GM_RIGHT_UP) return;
    }

    if (g == GM_MOUSE_MOVE) {
        if (Gadget* hover = RefGadget(REF_HOVER)) {
            Window* hoverWindow = RefWindow(REF_HOVER);
            Window* found = nullptr;
            // Stops at the hover window or at a higher window containing the point, whichever
            // comes first; in the second case the hover gadget may be hidden and has to be left.
            for (int i = windowCount - 1; i >= 0 && !found; i--) {
                if (windows[i] == hoverWindow || windows[i]->ContainsPoint(x, y)) found = windows[i];
            }
            // Still over the same gadget: the move is not news to anyone.
            if (hoverWindow && (found == hoverWindow || !found) && hoverWindow->IsPointOverGadget(x, y, hover)) return;
            ClearRef(REF_HOVER);
            hover->HandleMessage(GM_MOUSE_LEAVE, 0, state);
        }
    }

    for (int i = windowCount - 1; i >= 0; i--) {
        Window* window = windows[i];
        MenuParam answer = 0;
        if (!OfferMouse(g, window, x, y, &answer)) continue;
        Gadget* hover = RefGadget(REF_HOVER);
        // OfferMouse has just set the hover reference, which names the gadget that gave the
        // answer. Comparing the window's id makes sure that it belongs to the window asked.
        if (hover && RefWindowId(REF_HOVER) == window->id && answer) {
            SetRef(REF_CAPTURE, window, hover);
            // Pressing another gadget takes the focus from the old one; pressing the focus gadget
            // itself leaves it.
            if (hover != RefGadget(REF_FOCUS)) SetFocusGadget(nullptr);
        }
        break;
    }

    // Reached whether or not a window used the event, but not for events that the pop-up or the
    // capture gadget ended above.
    int raw = RawMessageOf(g);
    if (raw >= 0 && globalCallback) {
        clickPoint = MousePoint{x, y};
        PostMessage(globalCallback, nullptr, reinterpret_cast<MenuParam>(this), raw,
                    reinterpret_cast<MenuParam>(&clickPoint));
    }
}

// The wheel goes to the slider nearest the pointer, not to the gadget under it, and is ignored
// during a capture. Only the sign of delta counts: 120 and 240 both send 1, while 0 and negative
// values send 0.
void MenuSystem::DispatchWheel(uint32_t, int32_t delta, int x, int y)
{
    if (RefGadget(REF_CAPTURE)) return;
    Window* modal = GetModalWindow();
    Gadget* nearest = nullptr;
    int best = 0;
    // From the top down, a lower window's slider only when strictly nearer: a tie goes to the higher.
    for (int i = windowCount - 1; i >= 0; i--) {
        Window* window = windows[i];
        if (!window->visible || (modal && modal != window)) continue;
        int distance = 0;
        Gadget* slider = window->NearestSlider(x, y, &distance);
        if (slider && (!nearest || distance < best)) {
            nearest = slider;
            best = distance;
        }
    }
    if (nearest) nearest->HandleMessage(GM_WHEEL, delta > 0 ? 1 : 0, 0);
}

// Repeats the last position with no movement and no key flags, so that hover and capture are
// worked out again for windows that changed under a resting pointer.
void MenuSystem::ResendMouseMove() { DispatchMouse(WM_MOUSEMOVE, mouseX, mouseY, 0); }

// Makes a gadget current without the mouse. Hidden windows are refused, and so is every window but
// the modal one while that is open.
void MenuSystem::SetActiveGadget(Window* window, int gadgetId)
{
    if (!window || !window->visible) return;
    Window* modal = GetModalWindow();
    if (modal && modal != window) return;
    HideTooltip();
    Gadget* gadget = window->FindGadget(gadgetId);
    if (!gadget) return;
    Gadget* capture = RefGadget(REF_CAPTURE);
    if (capture && capture != gadget) {
        // The old gadget loses the capture before it is told to drop its held state, as Graphic
        // does with its buttons.
        ClearRef(REF_CAPTURE);
        capture->HandleMessage(GM_DEACTIVATE, 0, 0);
    }
    SetRef(REF_HOVER, window, gadget);
    // The answer counts as it does for a mouse message: nonzero takes the capture, and 0 gives up
    // one this gadget still had.
    if (gadget->HandleMessage(GM_ACTIVATE, 0, 0)) SetRef(REF_CAPTURE, window, gadget);
    else if (RefGadget(REF_CAPTURE) == gadget) ClearRef(REF_CAPTURE);
}

void MenuSystem::SetFocusGadget(Gadget* gadget)
{
    Gadget* focus = RefGadget(REF_FOCUS);
    // Setting the same gadget again must not send it GM_DEACTIVATE. Null takes the focus from
    // whoever has it.
    if (gadget == focus) return;
    // Sent while the reference still names the old gadget, the reverse of the order used for the
    // capture in SetActiveGadget.
    if (focus) focus->HandleMessage(GM_DEACTIVATE, 0, 0);
    SetRef(REF_FOCUS, nullptr, gadget);
}
