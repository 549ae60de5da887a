// The scripted in-memory screen of the tests.
#include "platform/fake_screen.h"

#include <algorithm>

namespace platform {

FakeScreen::FakeScreen(uint32_t redMask) : redMask(redMask) {}

FakeScreen::~FakeScreen() {}

// Counts the call before looking at the script, so calls scripted to fail are counted too. Results
// leave the queue in the order they were scripted; after Script(op, r, 2) on an empty queue, two
// calls answer r and the third SCREEN_OK.
int FakeScreen::Next(Op op)
{
    calls[op]++;
    if (scripts[op].empty()) return SCREEN_OK;
    int r = scripts[op].front();
    scripts[op].pop_front();
    return r;
}

void FakeScreen::Script(Op op, int result, int count)
{
    for (int i = 0; i < count; i++) scripts[op].push_back(result);
}

int FakeScreen::Init(int w, int h, bool full, bool flipChain, bool video)
{
    // Both refusals come before any member is set, so a failed Init keeps the earlier size and
    // pictures.
    if (InitResult != SCREEN_OK) return InitResult;
    if (w <= 0 || h <= 0) return SCREEN_INVALID;
    width = w;
    height = h;
    fullScreen = full;
    flip = flipChain;
    videoMemory = video;
    hasBack = true;
    back.assign(size_t(w) * h, 0);
    shown.assign(size_t(w) * h, 0);
    return SCREEN_OK;
}

int FakeScreen::Lock(ScreenSurface surface, ScreenLock* out)
{
    int r = Next(OP_LOCK);
    if (r != SCREEN_OK) return r;
    // Width stays 0 until an Init succeeds. A scripted result is used up even then.
    if (width == 0) return SCREEN_INVALID;
    std::vector<uint16_t>& s = surface == ScreenSurface::Back ? back : shown;
    out->pixels = s.data();
    // In bytes, two per pixel: a width of 640 gives 1280.
    out->pitch = width * 2;
    out->width = width;
    out->height = height;
    locked++;
    return SCREEN_OK;
}

int FakeScreen::Unlock(ScreenSurface)
{
    // One count serves both surfaces, so the surface given is not compared with the one locked.
    if (locked == 0) return SCREEN_INVALID;
    locked--;
    return SCREEN_OK;
}

int FakeScreen::Flip()
{
    int r = Next(OP_FLIP);
    if (r != SCREEN_OK) return r;
    // The back surface now holds the picture shown before, not a copy of the new one.
    shown.swap(back);
    return SCREEN_OK;
}

int FakeScreen::Blit(int left, int top, int right, int bottom, bool fromPrimary)
{
    int r = Next(OP_BLIT);
    if (r != SCREEN_OK) return r;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    const std::vector<uint16_t>& from = fromPrimary ? shown : back;
    std::vector<uint16_t>& to = fromPrimary ? back : shown;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) to[size_t(y) * width + x] = from[size_t(y) * width + x];
    // Recorded as clipped: left -5 becomes 0. A rectangle wholly outside copies nothing but is
    // still recorded.
    blits.push_back({left, top, right, bottom, fromPrimary});
    return SCREEN_OK;
}

int FakeScreen::RestorePrimary() { return Next(OP_RESTORE_PRIMARY); }

int FakeScreen::RestoreBack() { return Next(OP_RESTORE_BACK); }

int FakeScreen::Reacquire() { return Next(OP_REACQUIRE); }

ScreenPixelFormat FakeScreen::PixelFormat() const
{
    if (redMask == 0xF800) return {0xF800, 0x07E0, 0x001F, 16};
    return {redMask, 0x03E0, 0x001F, 16};
}

}  // namespace platform
