// The cursor the toolkit draws itself: a sprite at the pointer, drawn over every frame, while the
// system cursor is hidden.
#include "gfx/canvas.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "platform/main_window.h"

#include "core/safeguards.h"

namespace {

constexpr int NOT_DRAWN = -9999;

}  // namespace

void MenuSystem::SetSoftMouse(int on)
{
    on = on ? 1 : 0;
    if (on == softMouseOn) return;
    if (on) {
        // Without its sprite there would be no cursor at all: the system cursor stays.
        if (!GetSprite(SOFT_MOUSE_SPRITE, 1, &softMouseSprite)) return;
        softMouseOn = 1;
        softMouseLastX = softMouseLastY = NOT_DRAWN;
    } else {
        // The cursor's last picture is painted over.
        if (softMouseLastX != NOT_DRAWN) {
            Rect last = SoftMouseRect(softMouseLastX, softMouseLastY);
            AddDirtyRect(&last);
        }
        ReleaseSprite(&softMouseSprite);
        softMouseOn = 0;
    }
    if (platform::MainWindow* window = windowHandle.load()) window->ShowCursor(!softMouseOn);
}

Rect MenuSystem::SoftMouseRect(int x, int y) const
{
    Sprite* sprite = softMouseSprite.sprite;
    if (!sprite) return Rect{};
    int dx = 0, dy = 0;
    sprite->GetOffset(&dx, &dy);
    return Rect{x + dx, y + dy, x + dx + sprite->GetWidth(), y + dy + sprite->GetHeight()};
}

void MenuSystem::TrackSoftMouse()
{
    // Both places every step: the cursor is drawn over whatever the frame composed under it.
    if (softMouseLastX != NOT_DRAWN) {
        Rect last = SoftMouseRect(softMouseLastX, softMouseLastY);
        AddDirtyRect(&last);
    }
    Rect now = SoftMouseRect(mouseX, mouseY);
    AddDirtyRect(&now);
    softMouseLastX = mouseX;
    softMouseLastY = mouseY;
}

void MenuSystem::DrawSoftMouse(Canvas* target)
{
    if (!softMouseSprite.sprite || softMouseLastX == NOT_DRAWN) return;
    target->ResetClip();
    softMouseSprite.sprite->Draw(target, softMouseLastX, softMouseLastY);
}
