// The progress window and its one showing.
#include "editor/progress_window.h"

#include "editor/list_dialog.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/clock.h"

#include "core/safeguards.h"

namespace {

// Shows a modal progress window while the caller works, and draws it by pumping the menu system
// once after Open and after each Step. Only ids are kept between calls, the window's own and that
// of the window that was modal before. Close uses the second to give the modal state back.
const char kFont[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t PROGRESS_STEP_MS = 10;

const ScreenGadget kProgressWindow[] = {
    StaticAt(PROGRESS_TITLE_BAR, 10, 7, "txtarray02_00.spr"),
    TextAt(PROGRESS_TITLE, 18, 8, kFont, 410, 0x00FFFF),
    SliderAt(PROGRESS_BAR, 25, 54, 355, "skala01_00.spr", SG_GAUGE, 0x0000FF, 0x00F0FF, 0x00FF00),
    TextAt(PROGRESS_STATUS, 27, 31, kFont, NO_TEXT, 0xFFFFFF, 0, 355),
};

}  // namespace

const ScreenTable PROGRESS_WINDOW_TABLE = MakeScreenTable("progress window", kProgressWindow);

Window* CreateProgressWindow(MenuSystem* menu, int* id)
{
    Window* window = CreateDialogWindow(menu, 211, 231, "ed_progress.set", EmptyFunction, id);
    if (window) AddScreenGadgets(window, kProgressWindow, PROGRESS_WINDOW_TABLE.count);
    return window;
}

void EmptyFunction(Window*, MenuParam, int, MenuParam) {}

ProgressWindow::ProgressWindow(MenuSystem* menu) : menu(menu), windowId(-1), previousModalId(-1) {}

ProgressWindow::~ProgressWindow() { Close(); }

// Looked up by id each time, so no window pointer is kept that could outlive its window.
Window* ProgressWindow::GetWindow() const { return windowId == -1 ? nullptr : menu->FindWindow(windowId); }

int ProgressWindow::Open(const char* title, const char* status, int steps)
{
    // A showing still open is ended first; otherwise its window would be remembered as the
    // previous modal one.
    Close();
    Window* window = CreateProgressWindow(menu, &windowId);
    if (!window) {
        windowId = -1;
        return 0;
    }
    window->GadgetPrintf(PROGRESS_TITLE, "%s", title ? title : "");
    window->GadgetPrintf(PROGRESS_STATUS, "%s", status ? status : "");
    window->SetSliderRange(PROGRESS_BAR, 0, steps, 0);
    // Has to be read before the next line, which makes the new window the modal one.
    previousModalId = menu->RefWindowId(REF_MODAL);
    menu->SetModalWindow(window);
    menu->ShowWindow(windowId);
    menu->InvalidateAll();
    Pump();
    return 1;
}

void ProgressWindow::Step(int step)
{
    Window* window = GetWindow();
    // After a failed Open the step does nothing, so the caller's work loop needs no check of its
    // own.
    if (!window) return;
    window->SetSliderPos(PROGRESS_BAR, step, 0);
    Pump();
}

void ProgressWindow::Close()
{
    Window* window = GetWindow();
    // Forgotten at once, so a second Close, such as the destructor's, finds nothing to do.
    windowId = -1;
    if (!window) return;
    // The earlier window may have gone in the meantime; then the modal state is cleared so that it
    // does not stay with the window deleted below.
    if (Window* previous = menu->FindWindow(previousModalId)) menu->SetModalWindow(previous);
    else menu->ClearModalWindow();
    menu->DeleteWindow(window);
    menu->InvalidateAll();
}

void ProgressWindow::Pump()
{
    menu->Pump(0);
    // The pause adds to the work: 200 steps take at least 2 seconds longer.
    platform::SleepMs(PROGRESS_STEP_MS);
}
