// The display's surfaces: locking into a canvas, presenting rectangles, and the retry rules that
// carry it over lost and busy surfaces.
#include "gfx/display.h"

#include "gfx/canvas.h"

#include <algorithm>

#include "core/safeguards.h"

using platform::ScreenSurface;

// Carries each frame from a drawing surface to the shown picture through a platform back end.
// SetMode has to succeed first. A frame then runs through BeginDraw, drawing into the attached
// canvas, EndDraw and Present, which flips or copies. Lock remembers the surface it took so that
// Unlock releases the same one. Lock, Flip and Blit return 0 on success, whereas BeginDraw,
// EndDraw and Present return 1.
DisplayModeInfo GetDisplayModeInfo(int mode)
{
    switch (mode) {
    case DISPLAY_FULL_FLIP: return {true, true, true};
    case DISPLAY_FULL_VIDEO: return {true, false, true};
    case DISPLAY_FULL_SYSTEM: return {true, false, false};
    case DISPLAY_WINDOW_VIDEO: return {false, false, true};
    default: return {false, false, false};
    }
}

Display::Display() {}

Display::~Display() {}

int Display::SetMode(int mode, platform::ScreenBackEnd* backEnd, int w, int h)
{
    DisplayModeInfo info = GetDisplayModeInfo(mode);
    // Cleared first and set again once Init has succeeded, so a failed mode change leaves no back
    // end to draw on.
    screen = nullptr;
    if (!backEnd) return platform::SCREEN_INVALID;
    int r = backEnd->Init(w, h, info.fullScreen, info.flip, info.videoMemory);
    if (r != platform::SCREEN_OK) return r;
    screen = backEnd;
    width = w;
    height = h;
    flip = info.flip ? 1 : 0;
    platform::ScreenPixelFormat format = screen->PixelFormat();
    bitsPerPixel = format.bitsPerPixel;
    // 0xF800 is five red bits at the top, the 5-6-5 layout; any other mask counts as 5-5-5.
    is565 = format.redMask == 0xF800 ? 1 : 0;
    windowed = info.fullScreen ? 0 : 1;
    ScreenPoint origin;
    // SetOrigin adds width and height to the origin, so both must be stored by now.
    SetOrigin(&origin);
    return 0;
}

void Display::SetOrigin(const ScreenPoint* origin)
{
    if (!origin) return;
    destination = {origin->x, origin->y, origin->x + width, origin->y + height};
}

void Display::Restore()
{
    if (!screen) return;
    int r = screen->RestorePrimary();
    if (r != platform::SCREEN_OK) {
        // Reacquire is tried just for missing exclusive access. If the second attempt fails too,
        // the back surface is left alone; the loops in Lock and Blit call Restore again while they
        // still see a lost surface.
        if (r == platform::SCREEN_NOT_EXCLUSIVE) screen->Reacquire();
        screen->Sleep(1);
        if (screen->RestorePrimary() != platform::SCREEN_OK) return;
    }
    screen->RestoreBack();
}

int Display::Lock(Canvas* canvas)
{
    if (!screen) return platform::SCREEN_INVALID;
    locked = screen->HasBackSurface() ? ScreenSurface::Back : ScreenSurface::Primary;
    int r = platform::SCREEN_FAILED;
    for (int i = 0; i < DISPLAY_TRIES; i++) {
        platform::ScreenLock lock;
        r = screen->Lock(locked, &lock);
        if (r == platform::SCREEN_OK) {
            canvas->Attach(lock.pixels, lock.width, lock.height, lock.pitch);
            return 0;
        }
        if (r == platform::SCREEN_LOST) Restore();
        screen->Sleep(1);
    }
    return r;
}

int Display::Unlock()
{
    if (!screen) return platform::SCREEN_INVALID;
    return screen->Unlock(locked);
}

int Display::BeginDraw(Canvas* canvas)
{
    if (Lock(canvas) != 0) return 0;
    // A surface in video memory stays locked while drawing; one in memory needs the lock only for
    // its address, so that drawing holds none.
    if (screen->IsBackInVideoMemory()) return 1;
    return Unlock() == 0 ? 1 : 0;
}

int Display::EndDraw(Canvas*)
{
    // Mirrors the test in BeginDraw: a surface outside video memory was already unlocked there, so
    // another Unlock would have no matching lock.
    if (screen && screen->IsBackInVideoMemory()) return Unlock() == 0 ? 1 : 0;
    return 1;
}

int Display::Flip()
{
    if (!screen) return platform::SCREEN_INVALID;
    int r = platform::SCREEN_FAILED;
    for (int i = 0; i < DISPLAY_TRIES; i++) {
        r = screen->Flip();
        // Flip itself restores nothing. In Present the Blit that follows calls Restore when it
        // meets the lost surface.
        if (r == platform::SCREEN_OK || r == platform::SCREEN_LOST) return 0;
        // After regaining exclusive access the next try starts without a sleep, but it still uses
        // up one of the DISPLAY_TRIES.
        if (r == platform::SCREEN_NOT_EXCLUSIVE && screen->Reacquire() == platform::SCREEN_OK) continue;
        screen->Sleep(1);
    }
    return r;
}

int Display::Blit(int x, int y, int w, int h, bool fromPrimary)
{
    if (!screen) return platform::SCREEN_INVALID;
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    int right = int(std::min<int64_t>(int64_t(x) + w, width));
    int bottom = int(std::min<int64_t>(int64_t(y) + h, height));
    // x = -10 with w = 50 leaves 0 to 40. An empty remainder gives 1, which Present reports as 0,
    // the same as a failed copy.
    if (left >= right || top >= bottom) return 1;
    int r = platform::SCREEN_FAILED;
    for (int i = 0; i < DISPLAY_TRIES; i++) {
        r = screen->Blit(left, top, right, bottom, fromPrimary);
        if (r == platform::SCREEN_OK) return 0;
        if (r == platform::SCREEN_LOST) Restore();
        screen->Sleep(10);
    }
    return r;
}

int Display::Present(const Rect* rect)
{
    if (!screen || !rect) return 0;
    int w = rect->right - rect->left;
    int h = rect->bottom - rect->top;
    if (flip) {
        if (Flip() != 0) return 0;
        // The next frame starts from what is shown.
        return Blit(rect->left, rect->top, w, h, true) == 0 ? 1 : 0;
    }
    return Blit(rect->left, rect->top, w, h, false) == 0 ? 1 : 0;
}
