// The modal loop of every page and dialog.
#include "menu/modal_loop.h"

#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/clock.h"

#include "core/safeguards.h"

// Shows a window, makes it modal and pumps the menu until a flag or the quit event ends the wait.
constexpr uint32_t MODAL_STEP_MS = 10;

void RunModal(MenuSystem* menu, Window* window, const int32_t* done, const int32_t* alsoDone)
{
    if (!menu || !window) return;
    menu->ShowWindow(window->id);
    menu->SetModalWindow(window);
    // done must not be null; a flag already set skips the pumping.
    while (!*done && !(alsoDone && *alsoDone) && !QuitEvent().IsSet()) {
        menu->Pump(0);
        platform::SleepMs(MODAL_STEP_MS);
    }
    menu->ClearModalWindow();
}
