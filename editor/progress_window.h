// The progress window shown while files are copied: a title, a status line and a bar, with no way to
// cancel and no modal loop of its own.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

class MenuSystem;
class Window;

enum ProgressWindowId : int {
    PROGRESS_TITLE_BAR = 1003,
    PROGRESS_TITLE = 1004,
    PROGRESS_BAR = 1049,
    PROGRESS_STATUS = 1050,
};

// The window hidden, from "ed_progress.set", its id through id; null when it cannot be had.
Window* CreateProgressWindow(MenuSystem* menu, int* id);
// The callback of windows that post nothing anyone waits for.
void EmptyFunction(Window* window, MenuParam id, int message, MenuParam param);

extern const ScreenTable PROGRESS_WINDOW_TABLE;

// One showing of the progress window over the screen: Open, then Step after each piece of work, then
// Close (the destructor closes a window still open).
class ProgressWindow {
public:
    explicit ProgressWindow(MenuSystem* menu);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Shows the window modal with the two texts and a bar of 0 to steps, and draws it; 0 when the window
    // cannot be had (the work then goes on without it).
    int Open(const char* title, const char* status, int steps);
    // The bar to step, then one pump step.
    void Step(int step);
    // Gives the modal state back to the window that had it and deletes the window.
    void Close();
    Window* GetWindow() const;

private:
    // One pump step and the loop's pause.
    void Pump();

    MenuSystem* menu;
    int windowId;
    int previousModalId;
};
