// The SDL window's screen: drawing and presenting in memory on any thread, uploading on the window's.
#include "platform/sdl/sdl_screen.h"

#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Keeps a drawing surface and a shown picture in memory at 16 bits a pixel, so that drawing makes
// no SDL call. Flip and Blit copy from the first to the second under the mutex, grow one dirty
// rectangle and wake the window's thread. That thread calls Service, which uploads the rectangle
// to a texture and presents it. Service does nothing before both Attach and Init have run. After
// RendererReset, Lock and Blit answer SCREEN_LOST until RestorePrimary is called.
SdlScreen::SdlScreen(bool rgb555, WakeFn wake, void* wakeContext)
    : rgb555(rgb555), wake(wake), wakeContext(wakeContext)
{
}

SdlScreen::~SdlScreen() { Detach(); }

int SdlScreen::Init(int w, int h, bool full, bool flip, bool video)
{
    // A width of 0 means "no Init yet" in the other methods, so an empty size must not get
    // through. The upper limit bounds each surface at 8192 * 8192 * 2 bytes, 128 MB.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return SCREEN_INVALID;
    {
        std::lock_guard<std::mutex> hold(mutex);
        width = w;
        height = h;
        videoMemory = video;
        fullScreenSet = true;
        fullScreen = full;
        // Zero is black in both pixel formats. Filling anew may move the memory, so pixel pointers
        // from an earlier Lock must not be used after this.
        back.assign(size_t(w) * h, 0);
        shown.assign(size_t(w) * h, 0);
        dirtyLeft = dirtyTop = 0;
        dirtyRight = w;
        dirtyBottom = h;
        lost = false;
    }
    // Called after the mutex is released: it is not recursive, so a wake function that came back
    // into this class would otherwise deadlock.
    if (wake) wake(wakeContext);
    return SCREEN_OK;
}

bool SdlScreen::HasBackSurface() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return width > 0;
}

int SdlScreen::Lock(ScreenSurface surface, ScreenLock* out)
{
    std::lock_guard<std::mutex> hold(mutex);
    if (width == 0) return SCREEN_INVALID;
    if (lost) return SCREEN_LOST;
    out->pixels = surface == ScreenSurface::Back ? back.data() : shown.data();
    // The pitch counts bytes, not pixels: 1280 for a width of 640.
    out->pitch = width * 2;
    out->width = width;
    out->height = height;
    return SCREEN_OK;
}

int SdlScreen::Unlock(ScreenSurface) { return SCREEN_OK; }

// Expects the mutex to be held and the rectangle to be clipped already. Both surfaces have the
// same layout, so one offset serves for both.
void SdlScreen::CopyRect(std::vector<uint16_t>& to, const std::vector<uint16_t>& from, int l, int t, int r, int b)
{
    for (int y = t; y < b; y++)
        std::memcpy(&to[size_t(y) * width + l], &from[size_t(y) * width + l], size_t(r - l) * 2);
}

int SdlScreen::Flip() { return Blit(0, 0, width, height, false); }

int SdlScreen::Blit(int left, int top, int right, int bottom, bool fromPrimary)
{
    bool needWake = false;
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (width == 0) return SCREEN_INVALID;
        if (lost) return SCREEN_LOST;
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width);
        bottom = std::min(bottom, height);
        // Nothing left after clipping counts as success, and the window's thread is not woken.
        if (left >= right || top >= bottom) return SCREEN_OK;
        if (fromPrimary) {
            // The other direction changes only the drawing surface, so there is nothing to upload.
            CopyRect(back, shown, left, top, right, bottom);
            return SCREEN_OK;
        }
        CopyRect(shown, back, left, top, right, bottom);
        // One wake-up per batch: the window thread takes every rectangle presented until it runs.
        needWake = dirtyLeft >= dirtyRight;
        if (needWake) {
            dirtyLeft = left;
            dirtyTop = top;
            dirtyRight = right;
            dirtyBottom = bottom;
        } else {
            // The union may cover more than was presented: (0,0)-(10,10) and (100,100)-(110,110)
            // become (0,0)-(110,110). That costs only time, as the extra pixels come from the
            // shown picture too.
            dirtyLeft = std::min(dirtyLeft, left);
            dirtyTop = std::min(dirtyTop, top);
            dirtyRight = std::max(dirtyRight, right);
            dirtyBottom = std::max(dirtyBottom, bottom);
        }
    }
    if (needWake && wake) wake(wakeContext);
    return SCREEN_OK;
}

int SdlScreen::RestorePrimary()
{
    std::lock_guard<std::mutex> hold(mutex);
    if (width == 0) return SCREEN_INVALID;
    // Only the mark is cleared. Both surfaces live in memory and kept their pixels through the
    // loss.
    lost = false;
    return SCREEN_OK;
}

int SdlScreen::RestoreBack() { return SCREEN_OK; }

void SdlScreen::SetRgb555(bool on)
{
    std::lock_guard<std::mutex> hold(mutex);
    rgb555 = on;
}

ScreenPixelFormat SdlScreen::PixelFormat() const
{
    std::lock_guard<std::mutex> hold(mutex);
    // Red, green and blue masks. Five bits each leave the top bit unused, so white is 0x7FFF; with
    // six bits of green it is 0xFFFF.
    if (rgb555) return {0x7C00, 0x03E0, 0x001F, 16};
    return {0xF800, 0x07E0, 0x001F, 16};
}

void SdlScreen::Sleep(uint32_t ms) { SleepMs(ms); }

void SdlScreen::Attach(SDL_Window* w, SDL_Renderer* r)
{
    // A texture belongs to the renderer that made it, so the old one goes before the new renderer
    // is set. Service then makes another.
    Detach();
    window = w;
    renderer = r;
}

void SdlScreen::Detach()
{
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    window = nullptr;
    renderer = nullptr;
}

bool SdlScreen::WantsFullScreen(bool* full) const
{
    std::lock_guard<std::mutex> hold(mutex);
    *full = fullScreen;
    return fullScreenSet;
}

void SdlScreen::RendererReset()
{
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    std::lock_guard<std::mutex> hold(mutex);
    if (width == 0) return;
    lost = true;
    dirtyLeft = dirtyTop = 0;
    dirtyRight = width;
    dirtyBottom = height;
}

void SdlScreen::Service(bool force)
{
    if (!renderer) return;
    bool changed = false;
    {
        std::lock_guard<std::mutex> hold(mutex);
        if (width == 0) return;
        int tw = 0, th = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Init may have set another size since the texture was made.
        if (texture && (tw != width || th != height)) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        if (!texture) {
            texture = SDL_CreateTexture(renderer, rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
            if (!texture) return;
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            // From here on SDL scales the picture to the window, keeps its proportions and
            // converts mouse event positions to picture pixels.
            SDL_RenderSetLogicalSize(renderer, width, height);
            // A new texture has no defined contents, so one changed rectangle is not enough: the
            // whole picture must go up.
            dirtyLeft = dirtyTop = 0;
            dirtyRight = width;
            dirtyBottom = height;
        }
        if (dirtyLeft < dirtyRight && dirtyTop < dirtyBottom) {
            SDL_Rect r = {dirtyLeft, dirtyTop, dirtyRight - dirtyLeft, dirtyBottom - dirtyTop};
            // The source starts at the rectangle's first pixel but steps by whole rows: left 10,
            // top 2 at width 640 is index 1290.
            SDL_UpdateTexture(texture, &r, &shown[size_t(dirtyTop) * width + dirtyLeft], width * 2);
            // Equal left and right mean "nothing dirty"; this also lets the next Blit wake the
            // thread again.
            dirtyLeft = dirtyRight = 0;
            changed = true;
        }
    }
    if (!changed && !force) return;
    // Drawn outside the mutex, so threads that draw need not wait while the present waits for the
    // display. The whole texture is copied even after a small change, because SDL does not keep
    // the old frame after a present.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

}  // namespace platform
