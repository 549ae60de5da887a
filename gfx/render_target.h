// The screen as the rest of the program sees it: draw a frame into a canvas, present a rectangle.
#pragma once

#include "gfx/rect.h"

#include <cstdint>

class Canvas;

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class RenderTarget {
public:
    virtual ~RenderTarget() {}
    // 1 when the canvas now points into the drawing surface.
    virtual int BeginDraw(Canvas* canvas) = 0;
    virtual int EndDraw(Canvas* canvas) = 0;
    // Shows the rectangle of the drawing surface; 1 on success.
    virtual int Present(const Rect* rect) = 0;
    // Restores lost surfaces (after the application became active again).
    virtual void Restore() {}
    // The picture's origin on the desktop.
    virtual void SetOrigin(const ScreenPoint* origin) {}

    // 1 when the drawing surface holds 5-6-5 pixels, else 5-5-5; the menu system sets its canvas by it.
    int Is565() const { return is565; }

protected:
    int32_t is565 = 0;
};
