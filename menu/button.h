// A button drawn from three state sprites (push buttons) or four (toggle and auto-repeat buttons),
// clickable where its sprite is opaque.
#pragma once

#include "menu/button_base.h"
#include "menu/sprite_cache.h"

#include <cstdint>

constexpr int BUTTON_STATE_SPRITES = 4;

class Button : public ButtonBase {
public:
    // spriteName "<base>_<n>": the state sprites are "<base>_<n..n+3, two digits>.spr", the fourth only
    // for a mode other than push. The first two are required: without either *error is 2 and the
    // button is incomplete (the caller deletes it); otherwise 0.
    Button(int id, int mode, int x, int y, Window* window, const char* spriteName, int* error);
    // Gives its sprites back to the cache.
    ~Button() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;
    // Anywhere once its size was forced, else where the state's sprite is opaque.
    int HitTest(int x, int y) override;

    SpriteInfo sprites[BUTTON_STATE_SPRITES];
    int32_t sizeForced;

private:
    // The state's sprite; a highlighted state without one of its own uses the plain state's.
    Sprite* StateSprite() const;
    // The selection a, shown highlighted while the pointer is over the enabled button.
    void Select(int a);
};
