// The graphics demo: a window thread showing the display, and a main thread drawing a background
// picture, sprites, a line of text and an animation into it, presenting only what changed.
#pragma once

#include <cstdint>

struct GfxDemoOptions {
    bool fullScreen = false;
    bool rgb555 = false;             // 5-5-5 pixels instead of 5-6-5
    int frames = 0;                  // 0: until the window is closed (or Escape); else that many frames of 40 ms
    const char* shotName = nullptr;  // with frames: the screen is written here as a TGA after the last frame
    const char* assetDir = nullptr;  // where the generated assets go; null: a fresh temporary folder
    const char* homeDir = nullptr;   // a home whose background, requester pieces and fonts are shown; null: none
};

// 0 on success, else a short reason printed to standard error.
int RunGfxDemo(const GfxDemoOptions& options);

// The pixel (5-5-5) the demo's background has at (x, y).
uint16_t GfxDemoBackground(int x, int y);
// Where the demo's fixed sprite, its text line and its animation stand.
constexpr int GFX_DEMO_SPRITE_X = 600, GFX_DEMO_SPRITE_Y = 400;
constexpr int GFX_DEMO_TEXT_X = 40, GFX_DEMO_TEXT_Y = 40;
constexpr int GFX_DEMO_ANIM_X = 370, GFX_DEMO_ANIM_Y = 250, GFX_DEMO_ANIM_SIZE = 64;
constexpr uint16_t GFX_DEMO_SPRITE_COLOUR = 0x7C00;  // pure red (5-5-5), the fixed sprite's body
