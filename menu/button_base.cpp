// The press, release and highlight logic of both button kinds.
#include "menu/button_base.h"

#include "core/strings.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

ButtonBase::ButtonBase(int id, int x, int y, Window* window)
    : Gadget(id, x, y, window), state(BUTTON_UP), saved(0), mode(BUTTON_PUSH), pressed(0)
{
}

void ButtonBase::SplitSpriteName(const char* name, std::string* base, int* first)
{
    const char* text = name ? name : "";
    const char* underscore = strrchr(text, '_');
    if (!underscore) {
        *base = text;
        *first = 0;
        return;
    }
    base->assign(text, size_t(underscore - text));
    // The number ends at the first character that is not a digit ("button_04.spr" gives 4).
    *first = atoi(underscore + 1);
}

int ButtonBase::TakeSprite(const std::string& base, int number, int required, SpriteInfo* out)
{
    if (!window || !window->menu) return 0;
    char name[CACHE_KEY_SIZE * 4 + 16];
    FormatString(name, sizeof name, "%s_%02d.spr", base.c_str(), number);
    return window->menu->GetSprite(name, required, out);
}

void ButtonBase::ReleaseSprites(SpriteInfo* sprites, int count)
{
    if (!window || !window->menu) return;
    for (int i = 0; i < count; i++)
        if (sprites[i].sprite) window->menu->ReleaseSprite(&sprites[i]);
}

int ButtonBase::Behaviour() const
{
    if (mode == BUTTON_REPEAT) return BUTTON_REPEAT;
    if (kind == GADGET_BUTTON) return mode == BUTTON_PUSH ? BUTTON_PUSH : BUTTON_TOGGLE;
    return mode == BUTTON_TOGGLE ? BUTTON_TOGGLE : BUTTON_PUSH;
}

void ButtonBase::StopRepeatIfRepeating()
{
    if (Behaviour() == BUTTON_REPEAT && window && window->menu) window->menu->StopRepeat();
}

MenuParam ButtonBase::Enter()
{
    // A text button shows the highlight even while disabled.
    const int spriteButton = kind == GADGET_BUTTON;
    if (!mouseInside && !(spriteButton && disabled)) {
        if (!pressed) {
            state |= BUTTON_HIGHLIGHT_BIT;
        } else {
            // Back over the pressed button: it shows pressed again.
            if (state == BUTTON_UP) state = BUTTON_DOWN_HIGHLIGHTED;
            else if (state == BUTTON_DOWN) state = BUTTON_UP_HIGHLIGHTED;
            if (spriteButton) StopRepeatIfRepeating();
        }
        Redraw();
    }
    mouseInside = 1;
    return pressed;
}

MenuParam ButtonBase::Leave()
{
    if (mouseInside && !(kind == GADGET_BUTTON && disabled)) {
        if (!pressed) {
            state &= ~BUTTON_HIGHLIGHT_BIT;
        } else {
            // Dragged off while pressed: it shows what a release here would leave.
            if (state == BUTTON_UP_HIGHLIGHTED) state = BUTTON_DOWN;
            else if (state == BUTTON_DOWN_HIGHLIGHTED) state = BUTTON_UP;
            StopRepeatIfRepeating();
        }
        Redraw();
    }
    mouseInside = 0;
    return pressed;
}

MenuParam ButtonBase::Press()
{
    if (disabled) return pressed;
    saved = IsSelected();
    if (!saved) {
        state = BUTTON_DOWN_HIGHLIGHTED;
        if (Behaviour() == BUTTON_REPEAT && window && window->menu) window->menu->StartRepeat(window, this);
    } else {
        state = BUTTON_UP_HIGHLIGHTED;
    }
    if (!mouseInside) state = saved;
    pressed = 1;
    Redraw();
    return 1;
}

MenuParam ButtonBase::Release(const MouseState* mouse)
{
    if (!pressed) return 0;
    if (state == BUTTON_UP || state == BUTTON_DOWN) {
        // Released outside: the press changes nothing.
        state = saved;
    } else {
        switch (Behaviour()) {
        case BUTTON_PUSH:
            state = saved;
            window->PostMessage(id, MM_BUTTON, 1);
            break;
        case BUTTON_REPEAT:
            state = saved;
            StopRepeatIfRepeating();
            break;
        default: {
            // The state before the group rules decides what is posted: a radio group disables the
            // member it selects, which takes the highlight away.
            const int selected = state == BUTTON_DOWN_HIGHLIGHTED;
            if (selected) window->OnGroupMember(id);
            window->PostMessage(id, MM_BUTTON, selected);
            break;
        }
        }
    }
    pressed = 0;
    if (mouse) {
        int x = mouse->x, y = mouse->y;
        window->ScreenToClient(&x, &y);
        mouseInside = HitTestAt(x, y) ? 1 : 0;
        // A disabled button shows no highlight.
        const int highlight = mouseInside && !(kind == GADGET_BUTTON && disabled);
        state = (state & BUTTON_SELECTED_BIT) | (highlight ? BUTTON_HIGHLIGHT_BIT : 0);
    }
    Redraw();
    return 0;
}

MenuParam ButtonBase::BoundKey()
{
    // A bound key clicks the button wherever the pointer is; a hidden or disabled button ignores it.
    if (!visible || disabled) return 0;
    const int inside = mouseInside;
    mouseInside = 1;
    Press();
    Release(nullptr);
    mouseInside = inside;
    // The click happened away from the pointer: no highlight stays behind.
    if (!inside) state &= ~BUTTON_HIGHLIGHT_BIT;
    Redraw();
    return 1;
}

MenuParam ButtonBase::HandleMessage(int message, MenuParam a, MenuParam b)
{
    switch (message) {
    case GM_IS_SELECTED: return IsSelected();
    case GM_SET_MODE: mode = int32_t(a); return 0;
    case GM_MOUSE_MOVE: return Enter();
    case GM_MOUSE_LEAVE: return Leave();
    case GM_LEFT_DOWN: return Press();
    case GM_LEFT_UP: return Release(reinterpret_cast<const MouseState*>(b));
    case GM_RIGHT_DOWN:
        window->PostMessage(id, MM_RBUTTONDOWN, b);
        return 0;
    case GM_RIGHT_UP:
        window->PostMessage(id, MM_RBUTTONUP, b);
        return 0;
    case GM_DEACTIVATE:
        if (pressed) {
            state = saved;
            pressed = 0;
            Redraw();
            StopRepeatIfRepeating();
        }
        return 0;
    case GM_BOUND_KEY: return BoundKey();
    default: return 0;
    }
}
