// SDL key events: the keys of the key table, and control characters typed after the key's own event.
#include "platform/sdl/sdl_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Gathers the events that one SDL event turns into, in the order they are reported. An event the
// translation drops gives an empty vector, which is how the tests see that nothing was typed.
std::vector<WindowEvent> Translate(const SDL_Event& ev)
{
    std::vector<WindowEvent> out;
    // The lambda captures nothing, so the vector travels through the untyped context pointer. The
    // cast inside must name exactly the type of the object whose address is passed.
    TranslateSdlEvent(
        ev, [](const WindowEvent& e, void* ctx) { static_cast<std::vector<WindowEvent>*>(ctx)->push_back(e); },
        &out);
    return out;
}

std::vector<WindowEvent> TranslateKey(SDL_Keycode key, uint16_t mod)
{
    SDL_Event ev;
    // SDL_Event is a union, so the whole of it is zeroed before the few fields a key press needs
    // are set. No field then holds a stray value.
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    ev.key.keysym.mod = mod;
    return Translate(ev);
}

}  // namespace

// Control letters carry their place in the alphabet: P is the 16th letter, so Ctrl+P types 0x10,
// and Z, the 26th, types 0x1A. The rows with null expect the key event alone.
TEST(PlatformSdlKeys, KeyThenControlCharacter)
{
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        int vk;
        const char* typed;  // the text event after the key, or null
    } cases[] = {
        {SDLK_BACKSPACE, KMOD_NONE, VK_BACK, "\x08"},
        {SDLK_TAB, KMOD_NONE, VK_TAB, "\x09"},
        {SDLK_RETURN, KMOD_NONE, VK_RETURN, "\x0D"},
        {SDLK_KP_ENTER, KMOD_NONE, VK_RETURN, "\x0D"},
        {SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE, "\x1B"},
        {SDLK_a, KMOD_LCTRL, 'A', "\x01"},
        {SDLK_p, KMOD_RCTRL, 'P', "\x10"},
        {SDLK_z, KMOD_LCTRL, 'Z', "\x1A"},
        {SDLK_p, KMOD_NONE, 'P', nullptr},          // printable text comes from SDL's own text event
        {SDLK_x, KMOD_LALT, 'X', nullptr},          // a system key types nothing
        {SDLK_p, KMOD_LCTRL | KMOD_LALT, 'P', nullptr},
        {SDLK_BACKSPACE, KMOD_LCTRL, VK_BACK, nullptr},
        {SDLK_F4, KMOD_LALT, VK_F1 + 3, nullptr},
        {SDLK_F10, KMOD_NONE, VK_F10, nullptr},
        {SDLK_PAUSE, KMOD_NONE, VK_PAUSE, nullptr},
        {SDLK_HELP, KMOD_NONE, VK_HELP, nullptr},
        {SDLK_KP_5, KMOD_NUM, VK_NUMPAD0 + 5, nullptr},
        {SDLK_KP_7, KMOD_NONE, VK_HOME, nullptr},  // without Num Lock the keypad navigates
        {SDLK_KP_3, KMOD_NONE, VK_NEXT, nullptr},
        {SDLK_KP_PERIOD, KMOD_NONE, VK_DELETE, nullptr},
        {SDLK_KP_PERIOD, KMOD_NUM, VK_DECIMAL, nullptr},
    };
    for (const Case& c : cases) {
        auto out = TranslateKey(c.key, c.mod);
        // The exact count catches an extra text event as well as a missing one. It is asserted,
        // not just expected, because the lines below index into the vector.
        ASSERT_EQ(out.size(), c.typed ? 2u : 1u) << c.key;
        EXPECT_EQ(out[0].type, WindowEvent::KeyDown);
        EXPECT_EQ(out[0].virtualKey, c.vk) << c.key;
        if (c.typed) {
            EXPECT_EQ(out[1].type, WindowEvent::Text);
            EXPECT_EQ(std::string(out[1].text), std::string(c.typed)) << c.key;
        }
    }
}

TEST(PlatformSdlEvents, KeysAndMouse)
{
    // The codes are checked with Ctrl held, which must not change them. Caps Lock has no code of
    // its own here, yet still gives a key event, with VK_NONE.
    struct Case {
        SDL_Keycode key;
        int vk;
    } keys[] = {{SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'}, {SDLK_F1, VK_F1}, {SDLK_F12, VK_F12},
                {SDLK_LEFT, VK_LEFT}, {SDLK_DOWN, VK_DOWN}, {SDLK_RETURN, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
                {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_DELETE, VK_DELETE}, {SDLK_CAPSLOCK, VK_NONE}};
    for (const Case& c : keys) {
        auto out = TranslateKey(c.key, KMOD_LCTRL);
        ASSERT_GE(out.size(), 1u);  // Ctrl+letter also types its control character
        EXPECT_EQ(out[0].type, WindowEvent::KeyDown);
        EXPECT_EQ(out[0].virtualKey, c.vk) << c.key;
        // The left Ctrl bit from SDL comes out as the plain MOD_CTRL with no other bit set,
        // whatever the key.
        EXPECT_EQ(out[0].modifiers, MOD_CTRL);
    }

    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_RIGHT;
    ev.button.x = 12;
    ev.button.y = 34;
    auto out = Translate(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEvent::ButtonDown);
    // SDL numbers the right button 3 and the middle one 2, while a WindowEvent has 2 for the right
    // button. Passing SDL's number through would fail here.
    EXPECT_EQ(out[0].button, 2);
    EXPECT_EQ(out[0].x, 12);
    EXPECT_EQ(out[0].y, 34);

    // Cleared again because the text shares its storage with the button fields set above.
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_TEXTINPUT;
    std::strcpy(ev.text.text, "\xC3\xBC");
    out = Translate(ev);
    ASSERT_EQ(out.size(), 1u);
    // The two UTF-8 bytes of one letter arrive together in a single event, not converted and not
    // split.
    EXPECT_STREQ(out[0].text, "\xC3\xBC");

    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    out = Translate(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEvent::Deactivated);
}

// Either Alt without Ctrl makes a key a system key that types nothing; AltGr (right Alt with Ctrl, or
// the mode key) types.
TEST(PlatformSdlEvents, TextWhileAltIsHeld)
{
    struct Case {
        SDL_Keymod mod;
        bool typed;
    } cases[] = {
        {KMOD_NONE, true}, {KMOD_LALT, false}, {KMOD_RALT, false},
        {SDL_Keymod(KMOD_RALT | KMOD_LCTRL), true}, {KMOD_MODE, true}, {KMOD_LSHIFT, true},
    };
    for (const Case& c : cases) {
        // An SDL text event has no modifier field, so the held keys are set in SDL's global
        // keyboard state instead of in the event.
        SDL_SetModState(c.mod);
        SDL_Event ev;
        std::memset(&ev, 0, sizeof ev);
        ev.type = SDL_TEXTINPUT;
        std::strcpy(ev.text.text, "x");
        EXPECT_EQ(Translate(ev).size(), c.typed ? 1u : 0u) << c.mod;
    }
    // The modifier state belongs to the whole process, and a leftover Alt could swallow the text
    // of a later test.
    SDL_SetModState(KMOD_NONE);
}

// In a window scaled to twice the picture's size, the wheel reports the pointer in picture pixels like
// every other mouse event; moves tell where the window and its frame are.
TEST(PlatformSdlEvents, WheelInPicturePixelsAndWindowPlace)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("t", 10, 20, 1600, 1200, 0);
    ASSERT_NE(window, nullptr);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr);
    // A picture of 800x600 in a window of 1600x1200 gives a scale of 2, so window coordinates are
    // halved on the way to picture pixels.
    SDL_RenderSetLogicalSize(renderer, 800, 600);
    SDL_WarpMouseInWindow(window, 801, 603);
    // Lets SDL process what the warp has queued before the pointer's position is asked for.
    SDL_PumpEvents();

    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.windowID = SDL_GetWindowID(window);
    ev.wheel.y = 1;
    auto out = Translate(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEvent::Wheel);
    // The event itself was zeroed and names no position, so this comes from the warped pointer:
    // 801 / 2 = 400.5 and 603 / 2 = 301.5, both cut down to whole pixels.
    EXPECT_EQ(out[0].x, 400);
    EXPECT_EQ(out[0].y, 301);

    std::memset(&ev, 0, sizeof ev);
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_MOVED;
    ev.window.windowID = SDL_GetWindowID(window);
    // For a move, SDL puts the window's new x and y into data1 and data2.
    ev.window.data1 = 10;
    ev.window.data2 = 20;
    out = Translate(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEvent::Moved);
    EXPECT_EQ(out[0].x, 10);
    EXPECT_FALSE(out[0].minimised);
    // The frame has to enclose the window's area, from 10 to 1610 across and down to 1220. These
    // are bounds, not exact values, because the width of the borders depends on the desktop.
    EXPECT_LE(out[0].frame.left, 10);
    EXPECT_GE(out[0].frame.right, 10 + 1600);
    EXPECT_GE(out[0].frame.bottom, 20 + 1200);

    // Only the kind of window event changes; the window ID from the move stays in place.
    ev.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
    out = Translate(ev);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, WindowEvent::DisplayChanged);

    // The renderer belongs to the window, so it goes first, and the video subsystem is shut down
    // last.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
