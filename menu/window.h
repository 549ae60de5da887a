// A toolkit window: a rectangle on the screen with a callback for its posted messages, a countdown
// timer and two fields free for the application. Only the MenuSystem creates and deletes windows.
#pragma once

#include "menu/menu_all.h"

#include <cstdint>

class Canvas;

constexpr uint32_t WINDOW_COLOUR_UNSET = 0xFF000000u;

class Window {
public:
    // A frame window: (x, y) its top-left, the client area clientWidth x clientHeight inside a frame
    // whose pieces measure the given insets. Colours are 0x00BBGGRR, WINDOW_COLOUR_UNSET where not set.
    Window(MenuSystem* menu, int x, int y, int clientWidth, int clientHeight, WindowCallback callback,
           const uint32_t colours[4], const Rect& frameInsets);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Only on a change: re-runs the mouse dispatch and posts MM_WINDOW_SHOW or MM_WINDOW_HIDE (id -1).
    void SetVisible(int flag);
    // Nothing without a callback.
    void PostMessage(MenuParam id, int message, MenuParam param);
    // Posts MM_TIMER every ms milliseconds from now; a running timer restarts.
    void StartTimer(int ms);
    void Tick(int elapsedMs);

    // Screen coordinates; right and bottom exclusive.
    int ContainsPoint(int x, int y) const { return windowRect.Contains(x, y); }
    void ClientToScreen(int* x, int* y) const;
    void ScreenToClient(int* x, int* y) const;
    // A client-relative rectangle is moved by the client origin; the area is clamped to the window.
    void AddDirty(const Rect* rect, int clientRelative);
    // The whole window while it is to be redrawn whole, Rect{} when clean, else the dirty area.
    void GetDirtyRect(Rect* out) const;
    int IsDirty() const;
    // Draws the dirty part (the whole window while it is to be redrawn whole), then forgets it.
    void Draw(Canvas* canvas);

    int32_t id;
    Rect windowRect;  // screen coordinates
    Rect clientRect;  // the gadgets' area; gadget coordinates are relative to its top-left
    int32_t creationX, creationY, creationWidth, creationHeight;
    Rect dirtyRect;   // empty when clean
    WindowCallback callback;
    int32_t visible;
    int32_t redrawWhole;
    uint32_t colours[4];
    int32_t setColours;
    MenuSystem* menu;
    int32_t timerOn;
    int32_t timerInterval;
    int32_t timerCountdown;
    void* userData;  // free for the application
    void* owner;     // free for the application

private:
    void SetColours(const uint32_t given[4]);
};
