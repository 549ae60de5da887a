// The gadget base: placement, visibility, the disabled state, hit tests and the tick list.
#include "menu/gadget.h"

#include "menu/menu_system.h"
#include "menu/window.h"

#include "core/safeguards.h"

// Keeps a control's place and state and turns outside requests into calls of the virtual methods
// that the kinds override. The origin and the rectangle are both in client coordinates; hit tests
// first check state and rectangle here, then ask the kind with a point relative to the origin.
// Showing, hiding, enabling and disabling act only on a change, and repainting goes through the
// window's dirty list.
Gadget::Gadget(int id, int x, int y, Window* window)
    : id(id), window(window), tooltip(nullptr), hoverValue(0), hoverNotify(0), clickable(1), grabbed(0),
      disabled(0), visible(1), rect{x, y, x + 100, y + 20}, originX(x), originY(y), kind(GADGET_ANY),
      tickHook(nullptr), tickHookData(nullptr), inTickList(0), mouseInside(0)
{
}

Gadget::~Gadget()
{
    // The MenuSystem must not hold on to a gadget that is gone.
    if (window && window->menu) window->menu->ClearGadgetRefs(this);
    delete[] tooltip;
}

void Gadget::Draw(Canvas*, int, int) {}

void Gadget::Export(DlgRecord*) {}

MenuParam Gadget::HandleMessage(int, MenuParam, MenuParam) { return 0; }

int Gadget::HitTest(int, int) { return 1; }

int Gadget::HitTestHover(int x, int y) { return HitTest(x, y); }

void Gadget::Tick(int elapsedMs)
{
    if (tickHook) tickHook(this, elapsedMs, tickHookData);
}

void Gadget::SetSize(int width, int height)
{
    // The top left corner stays. Nothing is marked dirty here, so resizing a gadget already on
    // screen needs an Invalidate from the caller.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void Gadget::Move(int x, int y)
{
    if (x == originX && y == originY) return;
    // The old place has to be marked while rect still describes it.
    Invalidate();
    // The rectangle is shifted, not set, because it may begin elsewhere than the origin: with
    // origin 10 and left 8, a move to 30 gives left 28.
    rect = rect.Offset(x - originX, y - originY);
    originX = x;
    originY = y;
    // The pointer may have stayed still while the gadget moved away from it, and then no mouse
    // event would report the leave.
    if (mouseInside && window && window->menu) {
        int mx = window->menu->MouseX(), my = window->menu->MouseY();
        window->ScreenToClient(&mx, &my);
        if (!HitTestAt(mx, my)) HandleMessage(GM_MOUSE_LEAVE, 0, 0);
    }
    Invalidate();
}

void Gadget::Show()
{
    if (visible) return;
    visible = 1;
    if (window) window->OnGroupMember(id);
    Invalidate();
}

void Gadget::Hide()
{
    if (!visible) return;
    visible = 0;
    Invalidate();
}

void Gadget::Disable()
{
    if (disabled) return;
    // Set before the message, so that the handler already sees the new state.
    disabled = 1;
    HandleMessage(GM_DISABLED, 0, 0);
}

MenuParam Gadget::Enable()
{
    if (!disabled) return 0;
    disabled = 0;
    return HandleMessage(GM_ENABLED, 0, 0);
}

void Gadget::Invalidate()
{
    if (window) window->AddDirty(&rect, 1);
}

int Gadget::HitTestAt(int x, int y)
{
    // A grabbed gadget is hit wherever the pointer is, even outside its rectangle or while hidden.
    if (grabbed) return 1;
    if (!visible || !clickable) return 0;
    if (!rect.Contains(x, y)) return 0;
    return HitTest(x - originX, y - originY);
}

int Gadget::HitTestHoverAt(int x, int y)
{
    if (grabbed) return 1;
    // Unlike HitTestAt, this leaves clickable out, so a gadget that takes no clicks can still be
    // hovered.
    if (!visible) return 0;
    if (!rect.Contains(x, y)) return 0;
    return HitTestHover(x - originX, y - originY);
}

void Gadget::JoinTickList()
{
    if (inTickList || !window || !window->menu) return;
    window->menu->AddTickGadget(this);
}

void Gadget::LeaveTickList()
{
    if (!inTickList || !window || !window->menu) return;
    window->menu->RemoveTickGadget(this);
}
