// The Static gadget: its three sources, drawing, the hit test, the animation's tick and its messages.
#include "menu/static_gadget.h"

#include "gfx/animation.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include "core/safeguards.h"

namespace {

constexpr uint32_t DLG_TYPE_STATIC_SPRITE = 105;
constexpr uint32_t DLG_TYPE_STATIC_ANIMATION = 106;

}  // namespace

// The source is copied as it stands and no reference is added, so with owns set the caller's cache
// reference, animation or picture passes to this gadget and must not be given back elsewhere. An
// animated static starts out stopped: nothing is reported as ended before the first
// GM_PLAY_ANIMATION.
Static::Static(int id, int x, int y, int staticMode, const StaticSource& given, const char* name, int owned,
               Window* window)
    : Gadget(id, x, y, window), source(given), instance(-1), orientation(-1), hasFileName(name ? 1 : 0),
      mode(staticMode), pressed(0), owns(owned), stopped(1), elapsed(0)
{
    kind = GADGET_STATIC;
    if (name) fileName = name;
    if (mode == STATIC_SPRITE) {
        FitSprite();
    } else if (mode == STATIC_ANIMATION && source.animation) {
        instance = source.animation->NewInstance(-1);
        int w = 0, h = 0, left = 0, top = 0;
        source.animation->GetBounds(&w, &h, &left, &top);
        double dx = 0, dy = 0;
        source.animation->GetSequenceVectors(0, &dx, &dy, nullptr, nullptr);
        // The corner is the origin plus the bounds' corner plus the vector of sequence 0, whose
        // fraction is cut towards zero: 2.7 adds 2 and -2.7 takes 2 away.
        rect.left = originX + left + int(dx);
        rect.top = originY + top + int(dy);
        SetSize(w, h);
        JoinTickList();
    } else if (mode == STATIC_PICTURE && source.picture) {
        SetSize(source.picture->width, source.picture->height);
    }
}

Static::~Static()
{
    // Runs in every mode, though only an animated static joined the list, and comes first so that
    // the list has let go of the gadget before its animation is deleted.
    LeaveTickList();
    if (owns) {
        if (mode == STATIC_ANIMATION && source.animation) {
            source.animation->FreeInstance(instance);
            delete source.animation;
        } else if (mode == STATIC_PICTURE) {
            delete source.picture;
        } else if (mode == STATIC_SPRITE) {
            ReleaseSprite();
        }
    }
}

void Static::ReleaseSprite()
{
    // An empty name marks a sprite that did not come from the cache. Such a sprite is deleted
    // here, while a cached one only loses a reference because others may still show it.
    if (source.sprite.name[0]) {
        if (window && window->menu) window->menu->ReleaseSprite(&source.sprite);
    } else {
        delete source.sprite.sprite;
    }
    // Emptying the handle makes a second call harmless: without a name it takes the delete branch,
    // and deleting null does nothing.
    source.sprite = SpriteInfo{};
}

// With origin (10, 20), offset (3, -2) and size 40 x 16 the rectangle becomes 13, 18, 53, 34.
// Without a sprite all four values stay 0 and the rectangle is empty at the origin.
void Static::FitSprite()
{
    int ox = 0, oy = 0, w = 0, h = 0;
    if (Sprite* s = source.sprite.sprite) {
        s->GetOffset(&ox, &oy);
        s->GetDimensions(&w, &h);
    }
    rect = Rect{originX + ox, originY + oy, originX + ox + w, originY + oy + h};
}

void Static::Draw(Canvas* canvas, int x0, int y0)
{
    if (!canvas) return;
    // The origin is used rather than the corner of rect, which already contains the sprite's
    // offset or the animation's bounds.
    const int x = originX + x0, y = originY + y0;
    switch (mode) {
    case STATIC_SPRITE:
        if (Sprite* s = source.sprite.sprite) {
            // The sprite is shared through the cache: its other users see the orientation too.
            if (orientation >= 0) s->SetOrientation(orientation);
            s->Draw(canvas, x, y);
        }
        break;
    case STATIC_ANIMATION:
        if (source.animation) source.animation->Draw(canvas, instance, x, y);
        break;
    case STATIC_PICTURE:
        if (source.picture) source.picture->DrawRect(canvas, x, y, -1, 0, 0, 0);
        break;
    default: break;
    }
}

int Static::HitTest(int x, int y)
{
    // Animations and pictures take every point they are asked about; a sprite takes only its
    // opaque pixels, and a missing sprite none.
    if (mode != STATIC_SPRITE) return 1;
    const Sprite* s = source.sprite.sprite;
    return s ? s->IsOpaqueAt(s->GetData(), s->GetDataSize(), x, y) : 0;
}

void Static::Tick(int elapsedMs)
{
    Gadget::Tick(elapsedMs);
    if (mode != STATIC_ANIMATION || !source.animation) return;
    elapsed += elapsedMs;
    if (elapsed <= STATIC_TICK_MS) return;
    // Keeps the remainder in 1 to 100: 250 leaves 50, and 200 leaves 100, so that the next
    // millisecond starts another step. However long the tick was, the animation advances once;
    // skipped steps are not made up.
    elapsed = (elapsed - 1) % STATIC_TICK_MS + 1;
    const AnimInstance* player = source.animation->Instance(instance);
    if (player && player->playing) {
        source.animation->Update(instance);
        Invalidate();
    }
    // Looked up again because the update may just have ended the animation. A missing player
    // counts as ended, and stopped limits the message to one for each GM_PLAY_ANIMATION.
    player = source.animation->Instance(instance);
    if ((!player || !player->playing) && !stopped) {
        stopped = 1;
        if (window) window->PostMessage(id, MM_ANIMATION_STOPPED, 0);
    }
}

// A sprite: type 105, code 3 and the sprite's cache name. An animation: type 106; a picture: no type;
// both with code 3 and their file name when they have one, else code 13. No own part.
void Static::Export(DlgRecord* record)
{
    if (mode == STATIC_SPRITE) {
        record->PutU32(DLG_KIND, DLG_TYPE_STATIC_SPRITE);
        record->PutU32(DLG_CODE, DLG_CODE_NAMED);
        record->PutText(DLG_NAME, DLG_NAME_SIZE, source.sprite.name);
        return;
    }
    if (mode == STATIC_ANIMATION) record->PutU32(DLG_KIND, DLG_TYPE_STATIC_ANIMATION);
    record->PutU32(DLG_CODE, hasFileName ? DLG_CODE_NAMED : DLG_CODE_NONE);
    if (hasFileName) record->PutText(DLG_NAME, DLG_NAME_SIZE, fileName.c_str());
}

MenuParam Static::HandleMessage(int message, MenuParam a, MenuParam b)
{
    switch (message) {
    case GM_IS_SELECTED: return mode == STATIC_ANIMATION && !stopped;
    case GM_MOUSE_MOVE:
        mouseInside = 1;
        // The answer stays 1 from the press until the button is released or the gadget
        // deactivated, even after the mouse has left.
        return pressed;
    case GM_MOUSE_LEAVE:
        mouseInside = 0;
        return pressed;
    case GM_LEFT_DOWN:
        pressed = 1;
        return 1;
    case GM_LEFT_UP:
        if (window) window->PostMessage(id, MM_STATIC, 0);
        pressed = 0;
        return 0;
    case GM_RIGHT_UP:
        if (mouseInside && window) window->PostMessage(id, MM_STATIC_RCLICK, 0);
        return pressed;
    case GM_DEACTIVATE: pressed = 0; return 0;
    case GM_GET_CONTENT:
        if (mode == STATIC_SPRITE) return reinterpret_cast<MenuParam>(source.sprite.sprite);
        if (mode == STATIC_ANIMATION) {
            if (int* out = reinterpret_cast<int*>(b)) *out = instance;
            return reinterpret_cast<MenuParam>(source.animation);
        }
        return reinterpret_cast<MenuParam>(source.picture);
    case GM_SET_IMAGE: {
        const SpriteInfo* info = reinterpret_cast<const SpriteInfo*>(b);
        if (mode != STATIC_SPRITE || !info) return 0;
        // Invalidated twice, since FitSprite changes the rectangle: first the area of the old
        // sprite, then that of the new one.
        Invalidate();
        // Goes by the old owns, so it must run before owns is replaced. While the static owns its
        // sprite, b must not be the handle that GM_GET_IMAGE returns, as this call empties it
        // before the copy.
        if (owns) ReleaseSprite();
        source.sprite = *info;
        FitSprite();
        Invalidate();
        owns = int32_t(a);
        return 1;
    }
    case GM_GET_IMAGE: return mode == STATIC_SPRITE ? reinterpret_cast<MenuParam>(&source.sprite) : 0;
    case GM_SET_ORIENTATION:
        // Only the low three bits count, so 9 becomes 1 and -1 becomes 7; the initial -1, which
        // leaves the sprite's orientation alone, cannot be set again this way.
        orientation = int32_t(a & 7);
        Invalidate();
        return 0;
    case GM_GET_ORIENTATION: return orientation;
    case GM_PLAY_ANIMATION:
        if (mode == STATIC_ANIMATION && source.animation) {
            source.animation->Play(instance, int(a));
            // Arms the end message in Tick. The elapsed time is not reset, so the first step can
            // come early: with 60 ms carried over it comes after 41.
            stopped = 0;
            Invalidate();
        }
        return 0;
    case GM_STOP_ANIMATION:
        // Leaves stopped at 0, so GM_IS_SELECTED still answers 1 until a later Tick finds the
        // player no longer playing and posts the message.
        if (mode == STATIC_ANIMATION && source.animation) source.animation->Stop(instance);
        return 0;
    default: return 0;
    }
}
