// A screen back end in memory for tests: scripted "lost" and "busy" results, recorded calls and sleeps.
#pragma once

#include "platform/screen.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class FakeScreen : public ScreenBackEnd {
public:
    enum Op { OP_LOCK, OP_FLIP, OP_BLIT, OP_RESTORE_PRIMARY, OP_RESTORE_BACK, OP_REACQUIRE, OP_COUNT };

    // 16-bit pixels with the red mask 0xF800 (5-6-5) or 0x7C00 (5-5-5).
    explicit FakeScreen(uint32_t redMask = 0xF800);
    ~FakeScreen() override;

    int Init(int width, int height, bool fullScreen, bool flip, bool videoMemory) override;
    bool HasBackSurface() const override { return hasBack; }
    bool IsBackInVideoMemory() const override { return videoMemory; }
    int Lock(ScreenSurface surface, ScreenLock* out) override;
    int Unlock(ScreenSurface surface) override;
    int Flip() override;
    int Blit(int left, int top, int right, int bottom, bool fromPrimary) override;
    int RestorePrimary() override;
    int RestoreBack() override;
    int Reacquire() override;
    ScreenPixelFormat PixelFormat() const override;
    void Sleep(uint32_t ms) override { sleeps.push_back(ms); }

    // The next `count` calls of the operation answer `result` (queued after earlier scripts).
    void Script(Op op, int result, int count = 1);

    // Without a back surface the drawing goes to the shown picture.
    void DropBackSurface() { hasBack = false; }

    int Calls(Op op) const { return calls[op]; }
    int InitResult = SCREEN_OK;
    bool fullScreen = false, flip = false, videoMemory = false, hasBack = false;
    int width = 0, height = 0;
    int locked = 0;  // locks not yet unlocked
    std::vector<uint16_t> back, shown;
    std::vector<uint32_t> sleeps;
    struct BlitCall {
        int left, top, right, bottom;
        bool fromPrimary;
    };
    std::vector<BlitCall> blits;  // successful copies only

private:
    int Next(Op op);
    uint32_t redMask;
    std::deque<int> scripts[OP_COUNT];
    int calls[OP_COUNT] = {};
};

}  // namespace platform
