// What an input script asks of the program's toolkit: where gadgets and pop-up items are, whether the
// input handed over has been dealt with, and the composed screen. The application installs one with
// MainWindow::SetScriptHost; the window thread calls it, so each call takes the toolkit's own lock.
#pragma once

namespace platform {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Input events handed to the window's handler that the program has not finished dealing with
    // (0 once the last one has been dispatched and its messages have run). Gadget look-ups and shots
    // wait for 0, and typing waits while the count is high.
    virtual int InputPending() = 0;
    // The centre of gadget id, in picture pixels, in the topmost visible window that holds it: 1, or 0
    // when no visible window holds it.
    virtual int FindGadget(int id, int* x, int* y) = 0;
    // The centre of item index (from 0) of the open pop-up menu: 1, or 0 when no pop-up menu is open or
    // it has no such item.
    virtual int FindPopupItem(int index, int* x, int* y) = 0;
    // Writes the composed screen as a TGA picture to the file (a program name, Windows-1252): 1/0.
    virtual int WriteScreenshot(const char* name) = 0;
};

}  // namespace platform
