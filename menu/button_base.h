// What Button and TextButton share: the state of a button (selection and highlight), its modes and
// the way presses, releases, moves and bound keys change it.
#pragma once

#include "menu/gadget.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <string>

// The state is the selection bit plus twice the highlight bit.
enum ButtonState : int {
    BUTTON_UP = 0,
    BUTTON_DOWN = 1,             // selected
    BUTTON_UP_HIGHLIGHTED = 2,
    BUTTON_DOWN_HIGHLIGHTED = 3,
};
constexpr int BUTTON_SELECTED_BIT = 1;
constexpr int BUTTON_HIGHLIGHT_BIT = 2;

// The mode numbers. A Button takes any other value as a toggle, a TextButton as a push button.
enum ButtonMode : int {
    BUTTON_PUSH = 0,
    BUTTON_TOGGLE = 1,
    BUTTON_REPEAT = 3,
};

struct MouseState;

class ButtonBase : public Gadget {
public:
    ButtonBase(int id, int x, int y, Window* window);

    // The messages both kinds take alike; 0 for the rest.
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;

    int IsSelected() const { return (state & BUTTON_SELECTED_BIT) != 0; }

    int32_t state;
    int32_t saved;    // the selection at the last press
    int32_t mode;     // ButtonMode
    int32_t pressed;  // from a left press until its release or the loss of activation

protected:
    // A sprite name is a base, an underscore and the number of the first sprite ("button_04"); without
    // an underscore the whole name is the base and the number 0.
    static void SplitSpriteName(const char* name, std::string* base, int* first);
    // The sprite "<base>_<number, two digits>.spr" from the sprite cache; 1/0.
    int TakeSprite(const std::string& base, int number, int required, SpriteInfo* out);
    void ReleaseSprites(SpriteInfo* sprites, int count);

    // The mode as Button or TextButton reads it.
    int Behaviour() const;
    void Redraw() { Invalidate(); }

private:
    MenuParam Enter();
    MenuParam Leave();
    MenuParam Press();
    MenuParam Release(const MouseState* mouse);
    MenuParam BoundKey();
    void StopRepeatIfRepeating();
};
