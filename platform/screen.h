// The screen back end: a 16-bit drawing surface in memory and the shown picture it is presented into.
#pragma once

#include <cstdint>

namespace platform {

// Results of the back end's operations; 0 is success.
enum ScreenResult : int {
    SCREEN_OK = 0,
    SCREEN_LOST = 1,           // the shown picture or the drawing surface was lost and must be restored
    SCREEN_BUSY = 2,           // still busy with an earlier operation; try again
    SCREEN_NOT_EXCLUSIVE = 3,  // the full screen was taken away; reacquire it
    SCREEN_INVALID = 4,        // bad arguments or not initialised
    SCREEN_FAILED = 5,         // any other failure
};

enum class ScreenSurface { Back, Primary };

struct ScreenPixelFormat {
    uint32_t redMask, greenMask, blueMask;
    int bitsPerPixel;
};

// A locked surface: its pixels stay valid until the back end is released.
struct ScreenLock {
    uint16_t* pixels;
    int pitch;  // bytes per row
    int width, height;
};

class ScreenBackEnd {
public:
    virtual ~ScreenBackEnd() {}

    // Makes the surfaces of width x height: full screen or windowed, a flip chain, the drawing surface in
    // video memory (the caller then keeps it locked while drawing).
    virtual int Init(int width, int height, bool fullScreen, bool flip, bool videoMemory) = 0;
    virtual bool HasBackSurface() const = 0;
    virtual bool IsBackInVideoMemory() const = 0;
    virtual int Lock(ScreenSurface surface, ScreenLock* out) = 0;
    virtual int Unlock(ScreenSurface surface) = 0;
    // Shows the whole drawing surface at once (flip chains only).
    virtual int Flip() = 0;
    // Copies the rectangle (already clamped to the screen) from the drawing surface to the shown picture,
    // or the other way with fromPrimary.
    virtual int Blit(int left, int top, int right, int bottom, bool fromPrimary) = 0;
    virtual int RestorePrimary() = 0;
    virtual int RestoreBack() = 0;
    // Takes the full screen again after another program had it.
    virtual int Reacquire() = 0;
    virtual ScreenPixelFormat PixelFormat() const = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

}  // namespace platform
