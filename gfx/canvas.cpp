// The 16-bit drawing target: colour conversion, clipping, fills and rectangle copies.
#include "gfx/canvas.h"

#include "gfx/fill_pixels.h"
#include "gfx/row_forms.h"
#include "platform/process.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/safeguards.h"

// Draws into 16-bit pixel memory that the canvas does not own. Attach supplies that memory and
// resets the clip; until then FillRect and Blit return without drawing. Both cut their area to the
// clip and the canvas size before computing an address, then hand rows to the fill or copy
// routines. The is565 flag steers colour making and conversion, while hasMMX picks the copy
// routine of Blit.
Canvas::Canvas()
{
    DetectMMX();
}

Canvas::Canvas(const Canvas* other)
{
    if (other) {
        is565 = other->is565;
        width = other->width;
        height = other->height;
        hasMMX = other->hasMMX;
    } else {
        width = 800;
        height = 600;
        DetectMMX();
    }
    ResetClip();
}

Canvas::~Canvas() = default;

Canvas* Canvas::Clone() const
{
    return new (std::nothrow) Canvas(this);
}

void Canvas::SetPixelMode(int mode)
{
    is565 = mode == 1 ? 1 : 0;
}

void Canvas::Attach(uint16_t* newPixels, int newWidth, int newHeight, int pitchBytes)
{
    pixels = newPixels;
    width = newWidth;
    height = newHeight;
    // The pitch is kept in pixels and in 16 bits, so 1600 bytes become 800, and pitchBytes has to
    // lie between 0 and 131071.
    pitch = uint16_t(pitchBytes >> 1);
    // ResetClip reads width and height, so it has to follow their assignment.
    ResetClip();
}

// Replaces the previous clip instead of narrowing it. On an 800 x 600 canvas (-5, 10, 900, 700)
// becomes (0, 10, 800, 600).
void Canvas::SetClip(int left, int top, int right, int bottom)
{
    clip.left = std::max(0, left);
    clip.top = std::max(0, top);
    clip.right = std::min(width, right);
    clip.bottom = std::min(height, bottom);
}

void Canvas::GetClip(int* left, int* top, int* right, int* bottom) const
{
    if (left) *left = clip.left;
    if (top) *top = clip.top;
    if (right) *right = clip.right;
    if (bottom) *bottom = clip.bottom;
}

void Canvas::ResetClip()
{
    clip = Rect{0, 0, width, height};
}

int Canvas::MakeColor(uint8_t r, uint8_t g, uint8_t b) const
{
    return MakePixel(is565, r, g, b);
}

int Canvas::ColorFromRGB(uint32_t colour) const
{
    return MakeColor(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
}

void Canvas::Convert555To565(uint16_t* data, int count) const
{
    // Not repeatable on the same data: 0x7FFF becomes 0xFFDF, and a second pass would shift those
    // bits again.
    if (!is565 || count < 1 || !data) return;
    for (int i = 0; i < count; i++) data[i] = Pixel555To565(data[i]);
}

namespace {

// The clip as drawn: never beyond the canvas, even when a caller set the fields directly.
Rect DrawableArea(const Canvas& c)
{
    return c.clip.Intersect(Rect{0, 0, c.width, c.height});
}

}  // namespace

void Canvas::FillRect(const Rect* rect, uint32_t colour, int colourIsRGB)
{
    if (!rect || !pixels) return;
    Rect area = rect->Intersect(DrawableArea(*this));
    if (area.IsEmpty()) return;
    uint16_t value = uint16_t(colourIsRGB ? ColorFromRGB(colour) : colour);
    for (int y = area.top; y < area.bottom; y++)
        FillPixels16(pixels + size_t(y) * pitch + area.left, value, uint32_t(area.Width()));
}

void Canvas::Blit(int dstX, int dstY, int w, int h, const Canvas* src, int srcX, int srcY)
{
    if (!src || !src->pixels || !pixels || w < 1 || h < 1) return;
    // The requested source rectangle is cut to the source's clip on every edge, so a left or top cut
    // never widens what is copied beyond it.
    Rect from = DrawableArea(*src);
    // 64-bit sums keep srcX + w from overflowing. A cut at the source's left edge moves the
    // destination by the same amount: srcX = -3, w = 10, dstX = 0 gives sx0 = 0, sx1 = 7, dx0 = 3
    // and dx1 = 10.
    int64_t sx0 = std::max<int64_t>(srcX, from.left), sy0 = std::max<int64_t>(srcY, from.top);
    int64_t sx1 = std::min<int64_t>(int64_t(srcX) + w, from.right);
    int64_t sy1 = std::min<int64_t>(int64_t(srcY) + h, from.bottom);
    int64_t dx0 = dstX + (sx0 - srcX), dy0 = dstY + (sy0 - srcY);
    int64_t dx1 = dx0 + (sx1 - sx0), dy1 = dy0 + (sy1 - sy0);
    Rect to = DrawableArea(*this);
    // A left or top cut at the destination skips as many source pixels: dx0 = -4 against a clip at
    // 0 moves sx0 on by 4. The right and bottom cuts below just shorten the size.
    if (dx0 < to.left) {
        sx0 += to.left - dx0;
        dx0 = to.left;
    }
    if (dy0 < to.top) {
        sy0 += to.top - dy0;
        dy0 = to.top;
    }
    dx1 = std::min<int64_t>(dx1, to.right);
    dy1 = std::min<int64_t>(dy1, to.bottom);
    int64_t cw = dx1 - dx0, ch = dy1 - dy0;
    if (cw < 1 || ch < 1) return;
    uint16_t* d = pixels + size_t(dy0) * pitch + size_t(dx0);
    const uint16_t* s = src->pixels + size_t(sy0) * src->pitch + size_t(sx0);
    SelectRowForms(hasMMX).copy(reinterpret_cast<uint8_t*>(d), ptrdiff_t(pitch) * 2,
                                reinterpret_cast<const uint8_t*>(s), ptrdiff_t(src->pitch) * 2, int(cw), int(ch));
}

void Canvas::CopyRow(void* dst, const void* src, int byteCount, int alignSource)
{
    if (byteCount < 1) return;
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uintptr_t address = alignSource ? reinterpret_cast<uintptr_t>(s) : reinterpret_cast<uintptr_t>(d);
    // Bytes up to the next multiple of 4: an address ending in binary 11 needs 1, an aligned one
    // 0. With byteCount = 10 and a lead of 1, two words and one last byte follow.
    int lead = std::min(int((0 - address) & 3), byteCount);
    for (int i = 0; i < lead; i++) *d++ = *s++;
    int rest = byteCount - lead;
    for (int i = rest >> 2; i > 0; i--, d += 4, s += 4) {
        uint32_t v;
        memcpy(&v, s, 4);
        memcpy(d, &v, 4);
    }
    for (int i = 0; i < (rest & 3); i++) *d++ = *s++;
}

void Canvas::DetectMMX()
{
    hasMMX = (platform::Cpuid(1).edx & platform::CPUID_EDX_MMX) ? 1 : 0;
}
