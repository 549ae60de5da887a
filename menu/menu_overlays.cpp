// What floats over every window: the tooltip with its timing and bubble, and the pop-up menu's share of
// the mouse and of the frame.
#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/clock.h"

#include "core/safeguards.h"

void MenuSystem::ShowTooltip(const char* text, int x, int y)
{
    tooltipShown = 1;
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
    tooltipDue = 0xFFFFFFFFu;
    tooltipShown = 1;
}

// The pop-up menu and the bubble are not part of the toolkit yet: the pop-up is never open and the
// bubble never visible.
int MenuSystem::PopupIsOpen() const { return 0; }

void MenuSystem::PopupMouse(int, int, int) {}

int MenuSystem::BubbleIsVisible() const { return 0; }

void MenuSystem::BubbleShow(const char*, int, int) {}

void MenuSystem::BubbleHide() {}

void MenuSystem::DrawOverlays(Canvas*) {}
