// The Static gadget: a sprite from the sprite cache, a playing animation or a picture, reporting left
// and right clicks.
#pragma once

#include "menu/gadget.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <string>

class Animation;
class Canvas;
class Picture;

enum StaticMode : int {
    STATIC_SPRITE = 0,
    STATIC_ANIMATION = 1,
    STATIC_PICTURE = 2,
};

// An animated static advances its player in steps of this many milliseconds.
constexpr int STATIC_TICK_MS = 100;

// What a static shows: the member of its mode.
struct StaticSource {
    SpriteInfo sprite;
    Animation* animation = nullptr;
    Picture* picture = nullptr;
};

class Static : public Gadget {
public:
    // Sized by its sprite, the animation's bounds or the picture; an animated static joins the tick list.
    // owns: the static gives its source back (a cached sprite) or deletes it.
    Static(int id, int x, int y, int mode, const StaticSource& source, const char* fileName, int owns, Window* window);
    ~Static() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;
    int HitTest(int x, int y) override;
    // Advances a playing animation every STATIC_TICK_MS and posts MM_ANIMATION_STOPPED once it ends.
    void Tick(int elapsedMs) override;

    StaticSource source;
    int32_t instance;     // the animation's player
    int32_t orientation;  // -1 none, else 0 to 7
    std::string fileName;
    int32_t hasFileName;
    int32_t mode;
    int32_t pressed;
    int32_t owns;
    int32_t stopped;  // 1 until an animation plays, and again once its end was posted
    int32_t elapsed;

private:
    void ReleaseSprite();
    // The rectangle of the sprite at the origin.
    void FitSprite();
};
