// The screen back end of the SDL window: a 16-bit drawing surface and the shown picture in memory,
// uploaded to a streaming texture by the thread that owns the window.
#pragma once

// The platform's own: the rest of the program knows nothing of SDL and uses the public headers.
#ifndef TWK_PLATFORM_INTERNAL
#error "platform/sdl/ is internal to platform/"
#endif

#include "platform/screen.h"

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class SdlScreen : public ScreenBackEnd {
public:
    using WakeFn = void (*)(void* context);
    SdlScreen(bool rgb555, WakeFn wake, void* wakeContext);
    ~SdlScreen() override;

    int Init(int width, int height, bool fullScreen, bool flip, bool videoMemory) override;
    bool HasBackSurface() const override;
    bool IsBackInVideoMemory() const override { return videoMemory; }
    int Lock(ScreenSurface surface, ScreenLock* out) override;
    int Unlock(ScreenSurface surface) override;
    int Flip() override;
    int Blit(int left, int top, int right, int bottom, bool fromPrimary) override;
    int RestorePrimary() override;
    int RestoreBack() override;
    int Reacquire() override { return SCREEN_OK; }
    ScreenPixelFormat PixelFormat() const override;
    void Sleep(uint32_t ms) override;

    // Before Init.
    void SetRgb555(bool on);

    // Owning thread only. Attach binds the window and its renderer; Detach drops the texture before
    // they are destroyed.
    void Attach(SDL_Window* window, SDL_Renderer* renderer);
    void Detach();
    // Uploads what was presented since the last call and shows it; `force` shows the picture again.
    void Service(bool force);
    // The renderer lost its textures: they are made again and the next lock reports the loss.
    void RendererReset();
    bool WantsFullScreen(bool* fullScreen) const;

private:
    void CopyRect(std::vector<uint16_t>& to, const std::vector<uint16_t>& from, int l, int t, int r, int b);

    bool rgb555;
    WakeFn wake;
    void* wakeContext;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    mutable std::mutex mutex;  // guards everything below
    int width = 0, height = 0;
    bool videoMemory = false;
    bool fullScreenSet = false, fullScreen = false;
    bool lost = false;
    std::vector<uint16_t> back, shown;
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;  // of `shown`, not yet uploaded
};

}  // namespace platform
