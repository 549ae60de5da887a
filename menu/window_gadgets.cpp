// A window's gadget access: sending messages, adding and removing gadgets, placement and visibility.
#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/thread.h"

#include <cstdarg>

#include "core/safeguards.h"

namespace {

// The kind names of the diagnostic texts; a kind without a row is named by the end row.
const struct {
    int kind;
    const char* name;
} kKindNames[] = {
    {GADGET_BUTTON, "button"}, {GADGET_TEXT_BUTTON, "textbutton"}, {GADGET_TEXT, "text"},
    {GADGET_INPUT, "input"},   {GADGET_SLIDER, "Slider"},          {GADGET_STATIC, "Static"},
    {0, "unknown gadget"},
};

const char* KindName(int kind)
{
    int i = 0;
    while (kKindNames[i].kind != 0 && kKindNames[i].kind != kind) i++;
    return kKindNames[i].name;
}

// Holds the menu lock only for callers off the pump thread.
class NotifyLock {
public:
    explicit NotifyLock(MenuSystem* menu)
        : lock(menu && menu->GetPumpThread() != platform::CurrentThreadId() ? &menu->MenuLock() : nullptr)
    {
        if (lock) lock->Enter();
    }
    ~NotifyLock()
    {
        if (lock) lock->Leave();
    }
    NotifyLock(const NotifyLock&) = delete;
    NotifyLock& operator=(const NotifyLock&) = delete;

private:
    NamedLock* lock;
};

}  // namespace

MenuParam Window::GadgetNotify(int gadgetId, int kind, int message, MenuParam a, MenuParam b)
{
    NotifyLock guard(menu);
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (kind != GADGET_ANY && kind != gadget->kind) {
        MenuDebug("Window::GadgetNotify: Gadget is no '%s'!", KindName(kind));
        return 0;
    }
    return gadget->HandleMessage(message, a, b);
}

Gadget* Window::GetGadget(int gadgetId)
{
    Gadget* gadget = LookupGadget(gadgetId);
    if (!gadget) MenuDebug("Window::GadgetNotify: Gadget (%d) not found in window !", gadgetId);
    return gadget;
}

int Window::AddGadget(Gadget* gadget, int gadgetId)
{
    if (!gadget) return 0;
    {
        LockScope guard(menu->MenuLock());
        gadgets.Insert(gadget, gadgetId);
    }
    gadget->Invalidate();
    return 1;
}

int Window::AdoptGadget(Gadget* gadget, int error)
{
    if (!gadget) return 0;
    if (error) {
        delete gadget;
        return 0;
    }
    return AddGadget(gadget, gadget->id);
}

int Window::RemoveGadget(int gadgetId)
{
    LockScope guard(menu->MenuLock());
    RemoveFromGroups(gadgetId);
    Gadget* gadget = LookupGadget(gadgetId);
    if (!gadget) return -1;
    menu->ClearGadgetRefs(gadget);
    int index = gadgets.Remove(gadget);
    gadget->Invalidate();
    delete gadget;
    redrawWhole = 1;
    return index;
}

int Window::MoveGadget(int gadgetId, int x, int y)
{
    LockScope guard(menu->MenuLock());
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    gadget->Move(x, y);
    return 1;
}

int Window::CenterGadgetX(int gadgetId, int y)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    int clientWidth = clientRect.right - clientRect.left;
    gadget->Move((clientWidth - (gadget->rect.right - gadget->rect.left)) / 2, y);
    return 1;
}

void Window::SetGadgetClickable(int gadgetId, int flag)
{
    if (Gadget* gadget = GetGadget(gadgetId)) gadget->clickable = flag;
}

int Window::GetGadgetPos(int gadgetId, int* x, int* y)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (x) *x = gadget->originX;
    if (y) *y = gadget->originY;
    return 1;
}

int Window::GetGadgetSize(int gadgetId, int* width, int* height)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (width) *width = gadget->rect.right - gadget->rect.left;
    if (height) *height = gadget->rect.bottom - gadget->rect.top;
    return 1;
}

int Window::ShowGadget(int gadgetId)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    gadget->Show();
    return 1;
}

int Window::HideGadget(int gadgetId)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    gadget->Hide();
    redrawWhole = 1;
    return 1;
}

int Window::SetGadgetVisible(int gadgetId, int flag)
{
    Gadget* gadget = GetGadget(gadgetId);
    if (!gadget) return 0;
    if (flag) gadget->Show();
    else gadget->Hide();
    return 1;
}

int Window::IsGadgetVisible(int gadgetId)
{
    Gadget* gadget = GetGadget(gadgetId);
    return gadget ? gadget->visible : 0;
}

int Window::ShowGadgets(int count, ...)
{
    if (count < 1) return 0;
    va_list ids;
    va_start(ids, count);
    for (int i = 0; i < count; i++) ShowGadget(va_arg(ids, int));
    va_end(ids);
    return 1;
}

int Window::HideGadgets(int count, ...)
{
    if (count < 1) return 0;
    va_list ids;
    va_start(ids, count);
    for (int i = 0; i < count; i++) HideGadget(va_arg(ids, int));
    va_end(ids);
    return 1;
}

void Window::OnGroupMember(int) {}

void Window::RemoveFromGroups(int) {}
