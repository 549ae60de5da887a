// The demo home's look in the graphics demo: its background, a requester frame built from its frame
// pieces with a button of its button pieces, and a line in each of its fonts.
#pragma once

class Canvas;
class Font;
class LoadClass;
class Picture;
class Sprite;
struct Rect;

constexpr int GFX_DEMO_HOME_FONT_COUNT = 6;
// The requester's client area and where the font lines begin.
constexpr int GFX_DEMO_FRAME_X = 220, GFX_DEMO_FRAME_Y = 112, GFX_DEMO_FRAME_W = 360, GFX_DEMO_FRAME_H = 84;
constexpr int GFX_DEMO_LINES_X = 40, GFX_DEMO_LINES_Y = 330;

class GfxDemoHome {
public:
    GfxDemoHome() = default;
    ~GfxDemoHome();
    GfxDemoHome(const GfxDemoHome&) = delete;
    GfxDemoHome& operator=(const GfxDemoHome&) = delete;

    // Loads the assets of a home folder through the program's file layer; 1/0.
    int Load(const char* home, Canvas* canvas);
    // Draws the background of area and everything of the scene over it, cut to the canvas's clip.
    void Draw(Canvas* canvas, const Rect& area);

private:
    LoadClass* files_ = nullptr;
    Picture* background_ = nullptr;
    Sprite* frame_[8] = {};
    Sprite* button_[9] = {};
    Font* fonts_[GFX_DEMO_HOME_FONT_COUNT] = {};
};
