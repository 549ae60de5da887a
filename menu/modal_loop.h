// The modal loop of every page and dialog: the window alone takes the mouse until its owner is done.
#pragma once

#include <cstdint>

class MenuSystem;
class Window;

// Pump steps 10 ms apart while the window (shown and made modal first) is the owner's: until *done
// (or *alsoDone, when given) is set, or the quit event. The modal window is cleared afterwards; the
// caller deletes the window. Nothing runs for a null window.
void RunModal(MenuSystem* menu, Window* window, const int32_t* done, const int32_t* alsoDone = nullptr);
