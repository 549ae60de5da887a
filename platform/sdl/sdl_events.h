// Translation of one SDL event into the platform window's events.
#pragma once

// The platform's own: the rest of the program knows nothing of SDL and uses the public headers.
#ifndef TWK_PLATFORM_INTERNAL
#error "platform/sdl/ is internal to platform/"
#endif

#include "platform/window_event.h"

#include <SDL.h>

namespace platform {

// Hands the WindowEvents that one SDL event makes (none, one or more) to the handler. A display event
// names no window: its owner hands it on as its window's SDL_WINDOWEVENT_DISPLAY_CHANGED.
void TranslateSdlEvent(const SDL_Event& event, WindowEventHandler handler, void* context);

// The virtual key of an SDL key, or VK_NONE; the keypad as with Num Lock on.
int VirtualKeyFromSdl(SDL_Keycode key);
// The same with the modifiers of the key event (Num Lock decides what the keypad keys are).
int VirtualKeyFromSdl(SDL_Keycode key, unsigned mod);

}  // namespace platform
