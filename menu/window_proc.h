// The procedure of the main window: it runs on the window thread, serves the window itself and turns
// mouse and key events into the MenuSystem's input ring. Also the process-wide quit event and the
// application-active flag it keeps.
#pragma once

#include "gfx/rect.h"
#include "platform/thread.h"
#include "platform/window_event.h"

class MenuSystem;

namespace platform {
class MainWindow;
}

// Set when the window is destroyed, on MM_SHUTDOWN, or by Alt+X and Alt+F4 without a global callback;
// every modal loop leaves once it is set.
platform::ManualResetEvent& QuitEvent();

// 1 while the application's window has the focus; frames are presented only then.
int IsApplicationActive();
void SetApplicationActive(int active);

// The main window's rectangle on the desktop, its frame included, as its last move left it (also while
// minimised); Rect{} before the first move.
Rect GetMainWindowRect();

// The platform window's event handler; context is the platform::MainWindow whose events these are.
void MenuWindowProc(const platform::WindowEvent& event, void* context);

// The MenuSystem that serves the window's events (null: none; the window then only closes on request).
void AttachMenuSystem(platform::MainWindow* window, MenuSystem* menu);
void DetachMenuSystem(MenuSystem* menu);
