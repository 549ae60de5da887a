// What floats over every window: the tooltip with its timing and bubble, and the pop-up menu with its
// skin, its opening, its share of the mouse and of the frame.
#include "gfx/canvas.h"
#include "menu/gadget.h"
#include "menu/help_bubble.h"
#include "menu/menu_system.h"
#include "menu/popup_menu.h"
#include "menu/window.h"
#include "platform/clock.h"

#include "core/safeguards.h"

// Runs the two overlays drawn above the windows. A tooltip waits in UpdateTooltip until its due
// time, then goes through ShowTooltip to the bubble; LeaveTooltip ends it when its gadget is
// forgotten. The pop-up menu exists only after LoadPopupSkin succeeds, and opening or closing it
// marks its rectangle dirty. DrawOverlays puts both onto the composed frame, the bubble last.
void MenuSystem::ShowTooltip(const char* text, int x, int y)
{
    tooltipShown = 1;
    // A visible bubble keeps its text and place; it has to be hidden before another can show.
    if (BubbleIsVisible()) return;
    if (x == AT_MOUSE) x = mouseX + tooltipOffsetX;
    if (y == AT_MOUSE) y = mouseY + tooltipOffsetY;
    BubbleShow(text ? text : "", x, y);
    redrawFlag = 1;
}

void MenuSystem::HideTooltip()
{
    if (BubbleIsVisible()) BubbleHide();
}

void MenuSystem::SetTooltipDelay(int ms)
{
    if (ms != KEEP_TOOLTIP_DELAY) tooltipDelay = ms;
    tooltipsEnabled = 1;
}

void MenuSystem::LeaveTooltip()
{
    Gadget* gadget = RefGadget(REF_TOOLTIP);
    if (!gadget) return;
    ClearRef(REF_TOOLTIP);
    if (gadget->GetHoverNotify() && gadget->window) gadget->window->PostMessage(gadget->id, MM_HOVER_LEAVE, 0);
    HideTooltip();
}

void MenuSystem::UpdateTooltip()
{
    Gadget* gadget = RefGadget(REF_TOOLTIP);
    if (!gadget || tooltipShown || BubbleIsVisible()) return;
    if (platform::TimeMs() <= tooltipDue) return;
    if (gadget->GetTooltip()) ShowTooltip(gadget->GetTooltip(), AT_MOUSE, AT_MOUSE);
    // No 32-bit time exceeds this value, so the test above holds the tooltip back until a new due
    // time is set. A gadget without text is settled the same way.
    tooltipDue = 0xFFFFFFFFu;
    tooltipShown = 1;
}

int MenuSystem::LoadPopupSkin(const char* name)
{
    LockScope guard(*menuLock);
    // The old menu is closed while it still exists, so that its area is marked dirty. A failed
    // load then leaves no pop-up menu.
    if (popup) {
        ClosePopup();
        delete popup;
        popup = nullptr;
    }
    int error = 0;
    auto* made = new PopupMenu(canvas, this, name, &error);
    if (error) {
        delete made;
        return 0;
    }
    popup = made;
    return 1;
}

void MenuSystem::SetPopupColors(uint32_t normal, uint32_t highlight)
{
    if (!popup) return;
    popup->normalColour = normal;
    popup->highlightColour = highlight;
}

void MenuSystem::OpenPopup(Window* owner, const char* const* items, const uint32_t* colours, int x, int y)
{
    OpenPopupTagged(owner, POPUP_NO_TAG, items, colours, x, y);
}

void MenuSystem::OpenPopupTagged(Window* owner, int tag, const char* const* items, const uint32_t* colours, int x, int y)
{
    if (!popup) return;
    if (x == POPUP_AT_MOUSE) x = mouseX - POPUP_MOUSE_OFFSET;
    if (y == POPUP_AT_MOUSE) y = mouseY - POPUP_MOUSE_OFFSET;
    // The input script's host reads the open menu from the window thread.
    LockScope guard(*menuLock);
    if (!popup->Open(owner, x, y, textStyle.fontName, items, colours, tag)) return;
    // The item already under the pointer is highlighted before the menu is first drawn.
    popup->Hover(mouseX, mouseY);
    Rect r;
    popup->GetRect(&r);
    AddDirtyRect(&r);
}

void MenuSystem::ClosePopup()
{
    if (!PopupIsOpen()) return;
    LockScope guard(*menuLock);
    Rect r;
    // Read before Close, while the rectangle still describes what is on the screen.
    popup->GetRect(&r);
    popup->Close();
    AddDirtyRect(&r);
}

int MenuSystem::PopupIsOpen() const { return popup && popup->open; }

// Uses popup without a test, so PopupIsOpen must hold before the call.
void MenuSystem::PopupMouse(int gadgetMessage, int x, int y)
{
    switch (gadgetMessage) {
    case GM_MOUSE_MOVE: popup->Hover(x, y); break;
    case GM_LEFT_UP:
    case GM_RIGHT_UP:
        // A release where no item is highlighted closes the menu without a choice.
        popup->Choose(this);
        ClosePopup();
        break;
    default: break;
    }
}

int MenuSystem::BubbleIsVisible() const { return bubble->visible; }

void MenuSystem::BubbleShow(const char* text, int x, int y) { bubble->Show(x, y, screenWidth, screenHeight, text); }

void MenuSystem::BubbleHide()
{
    Rect r;
    bubble->GetRect(&r);
    bubble->Hide();
    AddDirtyRect(&r);
}

void MenuSystem::DrawOverlays(Canvas* target)
{
    target->ResetClip();
    if (PopupIsOpen()) popup->Draw(target);
    // A bubble just shown or hidden is presented with this frame.
    if (bubble->changed) {
        Rect r;
        bubble->GetRect(&r);
        // Clipped to the screen: on one 800 wide, a bubble from 780 to 840 adds only 780 to 800.
        updateRect = updateRect.Unite(r.Intersect(Rect{0, 0, screenWidth, screenHeight}));
        bubble->changed = 0;
    }
    bubble->Draw(target);
}
