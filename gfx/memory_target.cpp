// The in-memory screen: frames draw into its surface, presents copy from it.
#include "gfx/memory_target.h"

#include <algorithm>

#include "core/safeguards.h"

// Keeps two pictures of equal size: drawing through an attached canvas changes pixels, and Present
// alone copies a part of them into shown. Attached canvases point into the pixels vector, so it
// must not be resized. A negative size counts as 0.
MemoryTarget::MemoryTarget(int w, int h, int format565, uint16_t fill)
    : pixels(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), fill), shown(pixels), width(std::max(w, 0)),
      height(std::max(h, 0))
{
    is565 = format565 ? 1 : 0;
    canvas.SetPixelMode(is565);
    canvas.Attach(pixels.data(), width, height, width * 2);
}

int MemoryTarget::BeginDraw(Canvas* target)
{
    begins++;
    if (!target) return 0;
    target->Attach(pixels.data(), width, height, width * 2);
    return 1;
}

int MemoryTarget::EndDraw(Canvas*)
{
    ends++;
    return 1;
}

int MemoryTarget::Present(const Rect* rect)
{
    if (!rect) return 0;
    presents.push_back(*rect);
    Rect area = rect->Intersect(Rect{0, 0, width, height});
    for (int y = area.top; y < area.bottom; y++) {
        // Rows have no padding: at width 800, row 2 and left 10 give index 1610.
        size_t at = size_t(y) * size_t(width) + size_t(area.left);
        std::copy(pixels.begin() + long(at), pixels.begin() + long(at) + area.Width(), shown.begin() + long(at));
    }
    return 1;
}
