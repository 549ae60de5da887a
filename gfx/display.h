// The one screen: a 16-bit drawing surface over a platform screen back end, full screen or in a window.
#pragma once

#include "gfx/render_target.h"
#include "platform/screen.h"

#include <cstdint>

// The mode code of Display::SetMode; any other value acts as DISPLAY_WINDOW_SYSTEM.
enum DisplayMode : int {
    DISPLAY_FULL_FLIP = 0,      // full screen, flip chain of one back buffer, video memory
    DISPLAY_FULL_VIDEO = 1,     // full screen, video memory
    DISPLAY_FULL_SYSTEM = 2,    // full screen, system memory
    DISPLAY_WINDOW_VIDEO = 3,   // windowed, video memory
    DISPLAY_WINDOW_SYSTEM = 4,  // windowed, system memory
};

struct DisplayModeInfo {
    bool fullScreen;
    bool flip;
    bool videoMemory;
};
DisplayModeInfo GetDisplayModeInfo(int mode);

// Each of lock, flip and blit is tried this often before the frame is given up.
constexpr int DISPLAY_TRIES = 201;

class Display : public RenderTarget {
public:
    Display();
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Makes the surfaces on the back end (not owned; it must outlive the Display). 0 or the back
    // end's error code; after an error the Display draws nothing.
    int SetMode(int mode, platform::ScreenBackEnd* screen, int width, int height);

    int BeginDraw(Canvas* canvas) override;
    int EndDraw(Canvas* canvas) override;
    int Present(const Rect* rect) override;
    void Restore() override;
    void SetOrigin(const ScreenPoint* origin) override;

    // Locks the drawing surface (the shown picture without one) into the canvas: 0 or the error of
    // the last of DISPLAY_TRIES tries.
    int Lock(Canvas* canvas);
    int Unlock();
    // 0 when shown; a lost surface counts as shown.
    int Flip();
    // Copies the rectangle (x, y, width, height), cut to the screen, from the drawing surface to the
    // shown picture or back; 1 at once when nothing is left of it, else 0 or the error.
    int Blit(int x, int y, int width, int height, bool fromPrimary);

    int BitsPerPixel() const { return bitsPerPixel; }
    int Width() const { return width; }
    int Height() const { return height; }
    bool Flipping() const { return flip != 0; }
    bool Windowed() const { return windowed != 0; }
    const Rect& Destination() const { return destination; }

private:
    platform::ScreenBackEnd* screen = nullptr;
    platform::ScreenSurface locked = platform::ScreenSurface::Back;
    int32_t width = 0, height = 0;
    int32_t windowed = 0;
    Rect destination;  // where the picture is shown on the desktop
    int32_t bitsPerPixel = 0;
    int32_t flip = 0;
};
