// Window events as short texts, for tests that compare what a handler received.
#pragma once

#include "platform/window_event.h"

#include <string>

// Turns a window event into one line, its kind first and then the fields that matter for it:
// button 1 pressed at 10, 20 becomes "down 1 10 20". Tests can so compare a sequence of events as
// plain strings. A type without a case of its own gives an empty string.
inline std::string DescribeEvent(const platform::WindowEvent& e)
{
    using platform::WindowEvent;
    auto n = [](int v) { return std::to_string(v); };
    switch (e.type) {
    case WindowEvent::MouseMove: return "move " + n(e.x) + " " + n(e.y);
    case WindowEvent::ButtonDown: return "down " + n(e.button) + " " + n(e.x) + " " + n(e.y);
    case WindowEvent::ButtonUp: return "up " + n(e.button) + " " + n(e.x) + " " + n(e.y);
    case WindowEvent::Wheel: return "wheel " + n(e.x) + " " + n(e.y) + " " + n(e.wheel);
    case WindowEvent::KeyDown: return "keydown " + n(e.virtualKey) + " " + n(e.modifiers);
    case WindowEvent::KeyUp: return "keyup " + n(e.virtualKey) + " " + n(e.modifiers);
    case WindowEvent::Text: return std::string("text ") + e.text;
    case WindowEvent::Close: return "close";
    case WindowEvent::Destroyed: return "destroyed";
    default: return "";  // the window's own state
    }
}
