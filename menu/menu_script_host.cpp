// The toolkit's answers to an input script.
#include "menu/menu_script_host.h"

#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/popup_menu.h"
#include "menu/window.h"

#include "core/safeguards.h"

// Answers an input script by looking into the attached MenuSystem, with 0 for every question while
// none is attached. Each call holds the host's lock; the two searches and the screenshot then take
// the menu lock inside it. Attach must therefore not be called with the menu lock held, or it
// could wait for a call that waits for that lock.
void MenuScriptHost::Attach(MenuSystem* system)
{
    std::lock_guard<std::mutex> hold(lock);
    menu = system;
}

int MenuScriptHost::InputPending()
{
    std::lock_guard<std::mutex> hold(lock);
    return menu ? menu->InputPending() : 0;
}

int MenuScriptHost::FindGadget(int id, int* x, int* y)
{
    std::lock_guard<std::mutex> hold(lock);
    if (!menu) return 0;
    LockScope guard(menu->MenuLock());
    // From the topmost window down, so of several matches the highest visible one is reported.
    for (int slot = menu->WindowCount() - 1; slot >= 0; slot--) {
        Window* window = menu->WindowAt(slot);
        if (!window || !window->visible) continue;
        Gadget* gadget = window->LookupGadget(id);
        // A hidden gadget cannot be clicked: it does not count.
        if (!gadget || !gadget->visible) continue;
        // The centre in client coordinates, 30 for a gadget from 10 to 50, then moved to the
        // screen.
        int cx = (gadget->rect.left + gadget->rect.right) / 2;
        int cy = (gadget->rect.top + gadget->rect.bottom) / 2;
        window->ClientToScreen(&cx, &cy);
        *x = cx;
        *y = cy;
        return 1;
    }
    return 0;
}

int MenuScriptHost::FindPopupItem(int index, int* x, int* y)
{
    std::lock_guard<std::mutex> hold(lock);
    if (!menu) return 0;
    LockScope guard(menu->MenuLock());
    PopupMenu* popup = menu->GetPopup();
    if (!popup || !popup->open) return 0;
    const Rect cell = popup->ItemRect(index);
    if (cell.IsEmpty()) return 0;
    *x = (cell.left + cell.right) / 2;
    *y = (cell.top + cell.bottom) / 2;
    return 1;
}

int MenuScriptHost::WriteScreenshot(const char* name)
{
    std::lock_guard<std::mutex> hold(lock);
    return menu && name ? menu->SaveScreenTGA(name) : 0;
}
