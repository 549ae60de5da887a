// The Graphic gadget: its blank sprite and canvas, filling, drawing, the hit test and the mouse messages.
#include "menu/graphic_gadget.h"

#include "gfx/canvas.h"
#include "gfx/fill_pixels.h"
#include "gfx/sprite.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include <algorithm>

#include "core/safeguards.h"

namespace {

constexpr uint32_t DLG_TYPE_GRAPHIC = 114;

}  // namespace

// The sprite owns the pixels and the canvas is attached to the same memory, so whatever is painted
// through the canvas is in the sprite at once, without a copy.
Graphic::Graphic(int id, int x, int y, int w, int h, int bitsPerPixel, Window* window)
    : Gadget(id, x, y, window), sprite(nullptr), canvas(nullptr), width(std::max(w, 1)), height(std::max(h, 1)),
      leftHeld(0), rightHeld(0),
      styleColours{GRAPHIC_COLOUR_UNSET, GRAPHIC_COLOUR_UNSET, GRAPHIC_COLOUR_UNSET, GRAPHIC_COLOUR_UNSET}
{
    kind = GADGET_GRAPHIC;
    SetSize(width, height);
    const int bits = bitsPerPixel == 8 ? 8 : 16;
    const Canvas* screen = window && window->menu ? window->menu->GetCanvas() : nullptr;
    Canvas fallback;
    // Without a menu system there is no screen canvas; a default one stands in, so that the colour
    // conversion and Clone below still have an object to work on.
    if (!screen) screen = &fallback;
    // A 16-bit key must be in the screen's pixel format to match painted pixels; an 8-bit graphic
    // uses value 0 as its key.
    const uint32_t key = bits == 16 ? uint32_t(screen->ColorFromRGB(GRAPHIC_KEY_COLOUR)) : 0;
    sprite = new Sprite(width, height, key, bits, IMAGE_COLOR_KEY);
    sprite->Clear(nullptr, -1);
    canvas = screen->Clone();
    if (canvas) {
        // The sprite's pitch is in bytes and the canvas counts 16-bit pixels: 104 bytes make a
        // canvas 52 wide. In an 8-bit graphic one canvas pixel thus covers two of the area's.
        const int pitch = sprite->descriptor.pitch;
        canvas->Attach(reinterpret_cast<uint16_t*>(sprite->GetData()), pitch / 2, height, pitch);
    }
}

Graphic::~Graphic()
{
    // The canvas goes first, while the pixels it is attached to still exist.
    delete canvas;
    delete sprite;
}

void Graphic::FillRect(int left, int top, int right, int bottom, uint32_t colour)
{
    if (!canvas || !canvas->pixels) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    // The canvas's own size bounds the fill, so an 8-bit area is never overrun by 16-bit rows.
    right = std::min(right, canvas->width);
    // Rows include bottom, hence the height - 1, while columns stop before right: (0, 0, 10, 9)
    // fills 10 x 10 pixels.
    bottom = std::min(bottom, canvas->height - 1);
    // Equal top and bottom still mean one row, but equal left and right mean no column.
    if (right <= left || bottom < top) return;
    const uint16_t value = uint16_t(canvas->ColorFromRGB(colour));
    for (int row = top; row <= bottom; row++)
        FillPixels16(canvas->pixels + size_t(row) * canvas->pitch + left, value, uint32_t(right - left));
}

void Graphic::Draw(Canvas* target, int x0, int y0)
{
    if (!target || !sprite) return;
    const int x = originX + x0, y = originY + y0;
    // Only a 16-bit sprite without flags is copied straight from the canvas; one with flags, such
    // as the colour key, needs the sprite's own drawing.
    if (sprite->descriptor.bitsPerPixel == 16 && sprite->GetFlags() == 0 && canvas)
        target->Blit(x, y, canvas->width, canvas->height, canvas, 0, 0);
    else
        sprite->Draw(target, x, y);
}

uint32_t Graphic::PixelAt(int x, int y) const
{
    // Nothing is checked here: the caller must make sure that the data exists and that the point
    // lies within the area, as HitTest does.
    const uint8_t* data = sprite->GetData();
    const size_t at = size_t(y) * size_t(sprite->descriptor.pitch);
    if (sprite->descriptor.bitsPerPixel == 8) return data[at + size_t(x)];
    const uint8_t* p = data + at + 2 * size_t(x);
    return uint32_t(p[0] | p[1] << 8);
}

int Graphic::HitTest(int x, int y)
{
    if (!sprite || !sprite->GetData() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // The key is cut to the bits a pixel can store, else a wider key value would never compare
    // equal.
    const uint32_t mask = sprite->descriptor.bitsPerPixel == 8 ? 0xFF : 0xFFFF;
    const uint32_t key = sprite->descriptor.colourKey & mask;
    // Looking one pixel around lets a thin painted line be hit from right beside it. The block is
    // cut at the edges: at x = 0 only columns 0 and 1 are read.
    for (int py = std::max(y - 1, 0); py <= std::min(y + 1, height - 1); py++)
        for (int px = std::max(x - 1, 0); px <= std::min(x + 1, width - 1); px++)
            if (PixelAt(px, py) != key) return 1;
    return sprite->IsOpaqueAt(sprite->GetData(), sprite->GetDataSize(), x, y);
}

// Type 114; nothing more.
void Graphic::Export(DlgRecord* record) { record->PutU32(DLG_KIND, DLG_TYPE_GRAPHIC); }

// For mouse messages the answer says whether the gadget keeps the mouse, and MenuSystem holds the
// capture for as long as it is not 0. A press answers 1 and a release answers whether the other
// button is still held, so with both buttons down the capture ends at the second release. The b
// passed on in the posts points to MenuSystem's single mouse state, which the next event
// overwrites.
MenuParam Graphic::HandleMessage(int message, MenuParam, MenuParam b)
{
    auto post = [&](int posted, MenuParam param) {
        if (window) window->PostMessage(id, posted, param);
    };
    switch (message) {
    case GM_MOUSE_MOVE:
        post(MM_GRAPHIC_MOVE, b);
        mouseInside = 1;
        return leftHeld || rightHeld;
    case GM_MOUSE_LEAVE:
        mouseInside = 0;
        return leftHeld || rightHeld;
    case GM_LEFT_DOWN:
        post(MM_GRAPHIC_LEFT_PRESS, b);
        leftHeld = 1;
        return 1;
    case GM_LEFT_UP:
        // A click counts only when the pointer is inside at the release; a captured gadget gets
        // GM_MOUSE_LEAVE when it is dragged off. The click is posted before the release.
        if (mouseInside) post(MM_GRAPHIC, 0);
        post(MM_GRAPHIC_LEFT_RELEASE, b);
        leftHeld = 0;
        return rightHeld;
    case GM_RIGHT_DOWN:
        post(MM_GRAPHIC_RIGHT_PRESS, b);
        rightHeld = 1;
        return 1;
    case GM_RIGHT_UP:
        post(MM_GRAPHIC_RIGHT_RELEASE, b);
        rightHeld = 0;
        return leftHeld;
    case GM_DEACTIVATE:
        // Both buttons are forgotten without a release message to the window.
        mouseInside = leftHeld = rightHeld = 0;
        return 0;
    case GM_GET_CONTENT: return reinterpret_cast<MenuParam>(this);
    case GM_STYLE_COLOUR: return MenuParam(styleColours[0]);
    case GM_STYLE_ACTIVE_COLOUR: return MenuParam(styleColours[1]);
    case GM_STYLE_HOVER_COLOUR: return MenuParam(styleColours[2]);
    case GM_STYLE_CURSOR_COLOUR: return MenuParam(styleColours[3]);
    case GM_HAS_WIDTH:
    case GM_HAS_HEIGHT: return 1;
    case GM_STYLE_WIDTH: return width;
    case GM_STYLE_HEIGHT: return height;
    default: return 0;
    }
}
