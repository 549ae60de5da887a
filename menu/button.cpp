// Sprite buttons: loading the state sprites, drawing, the opaque hit test and the messages of their own.
#include "menu/button.h"

#include "gfx/sprite.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include "core/safeguards.h"

// Loads a button's state sprites from the cache and uses the state number as the index for drawing
// and hit testing. Presses, releases and pointer moves fall through to ButtonBase, which changes
// the shared state; the messages handled here set that state from outside or adjust its highlight.
// A changed state shows after Redraw, when Draw picks the sprite again.
Button::Button(int id, int buttonMode, int x, int y, Window* owner, const char* spriteName, int* error)
    : ButtonBase(id, x, y, owner), sizeForced(0)
{
    kind = GADGET_BUTTON;
    mode = buttonMode;
    if (error) *error = 0;
    std::string base;
    int first = 0;
    SplitSpriteName(spriteName, &base, &first);
    const int count = mode == BUTTON_PUSH ? 3 : 4;
    Rect box{};
    for (int i = 0; i < count; i++) {
        const int required = i < 2;
        if (!TakeSprite(base, first + i, required, &sprites[i])) {
            if (!required) continue;
            if (error) *error = 2;
            // Sprites already taken stay in the array; the destructor gives them back.
            return;
        }
        int ox = 0, oy = 0, w = 0, h = 0;
        sprites[i].sprite->GetOffset(&ox, &oy);
        sprites[i].sprite->GetDimensions(&w, &h);
        // The box covers all loaded states: offset 2,3 and size 10 by 8 add 2,3 to 12,11.
        box = box.Unite(Rect{ox, oy, ox + w, oy + h});
    }
    rect = box.Offset(originX, originY);
}

Button::~Button() { ReleaseSprites(sprites, BUTTON_STATE_SPRITES); }

Sprite* Button::StateSprite() const
{
    // GM_SET_STATE stores its number unchecked, so the range is tested before indexing.
    if (state < 0 || state >= BUTTON_STATE_SPRITES) return nullptr;
    Sprite* sprite = sprites[state].sprite;
    // State 3 falls back to sprite 1, and state 2 to sprite 0.
    if (!sprite && state >= BUTTON_UP_HIGHLIGHTED) sprite = sprites[state - 2].sprite;
    return sprite;
}

void Button::Draw(Canvas* canvas, int x, int y)
{
    if (Sprite* sprite = StateSprite()) sprite->Draw(canvas, x + originX, y + originY);
}

int Button::HitTest(int x, int y)
{
    if (sizeForced) return 1;
    Sprite* sprite = StateSprite();
    return sprite ? sprite->IsOpaqueAt(sprite->GetData(), sprite->GetDataSize(), x, y) : 0;
}

// Type 100 (push, auto-repeat) or 101 (toggle), code 3 and the first state sprite's cache name; no own part.
void Button::Export(DlgRecord* record)
{
    record->PutU32(DLG_KIND, Behaviour() == BUTTON_TOGGLE ? 101 : 100);
    record->PutU32(DLG_CODE, DLG_CODE_NAMED);
    record->PutText(DLG_NAME, DLG_NAME_SIZE, sprites[0].name);
}

void Button::Select(int a)
{
    state = a;
    // Over an enabled button 1 becomes 3; otherwise 3 becomes 1, keeping the selection.
    if (mouseInside && !disabled) {
        if (state == BUTTON_DOWN) state = BUTTON_DOWN_HIGHLIGHTED;
        else if (state == BUTTON_UP) state = BUTTON_UP_HIGHLIGHTED;
    } else {
        if (state == BUTTON_DOWN_HIGHLIGHTED) state = BUTTON_DOWN;
        else if (state == BUTTON_UP_HIGHLIGHTED) state = BUTTON_UP;
    }
    if (state != BUTTON_UP) window->OnGroupMember(id);
    Redraw();
}

MenuParam Button::HandleMessage(int message, MenuParam a, MenuParam b)
{
    switch (message) {
    case GM_SET_SELECTED:
        Select(int(a));
        return 0;
    case GM_SET_STATE:
        state = int32_t(a);
        if (a) window->OnGroupMember(id);
        Redraw();
        return 0;
    case GM_FORCE_SIZE:
        if (const int32_t* size = reinterpret_cast<const int32_t*>(b)) {
            SetSize(size[0], size[1]);
            sizeForced = 1;
        }
        return 0;
    case GM_DISABLED:
        if (state == BUTTON_UP_HIGHLIGHTED || state == BUTTON_DOWN_HIGHLIGHTED) {
            // Taking off 2 keeps the selection bit.
            state -= BUTTON_HIGHLIGHT_BIT;
            Redraw();
        }
        // A release that comes later then finds no press and posts nothing.
        pressed = 0;
        return 0;
    case GM_ENABLED:
        // ButtonBase tracks mouseInside even while disabled, so the highlight can return without a
        // pointer move.
        if (mouseInside && (state == BUTTON_UP || state == BUTTON_DOWN)) {
            state += BUTTON_HIGHLIGHT_BIT;
            Redraw();
        }
        return 0;
    case GM_REPEAT:
        // Release posts nothing for a repeat button; its clicks come from here.
        window->PostMessage(id, MM_BUTTON, 1);
        return 0;
    // The pointer leads into this button and is valid only while it lives.
    case GM_GET_SPRITE_INFO: return reinterpret_cast<MenuParam>(&sprites[0]);
    default: return ButtonBase::HandleMessage(message, a, b);
    }
}
