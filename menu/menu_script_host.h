// What an input script asks of the toolkit, answered from the MenuSystem: pending input, where
// gadgets are, and the composed screen.
#pragma once

#include "platform/script_host.h"

#include <mutex>

class MenuSystem;

// Called on the window thread; the MenuSystem is attached for as long as it lives. The host itself
// must outlive the window's pumping (a call may be on its way while the menu system is detached).
class MenuScriptHost : public platform::ScriptHost {
public:
    MenuScriptHost() = default;
    MenuScriptHost(const MenuScriptHost&) = delete;
    MenuScriptHost& operator=(const MenuScriptHost&) = delete;

    // Null detaches; returns once no call uses the previous one any more.
    void Attach(MenuSystem* menu);

    int InputPending() override;
    int FindGadget(int id, int* x, int* y) override;
    // The centre of item index of the open pop-up menu.
    int FindPopupItem(int index, int* x, int* y) override;
    int WriteScreenshot(const char* name) override;

private:
    std::mutex lock;  // held by every call, so that Attach can wait for them
    MenuSystem* menu = nullptr;
};
