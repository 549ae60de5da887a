// A screen in memory for tests and benchmarks: a 16-bit drawing surface, the picture its presents copy
// it into, and a record of what it was asked.
#pragma once

#include "gfx/canvas.h"
#include "gfx/render_target.h"

#include <cstdint>
#include <vector>

class MemoryTarget : public RenderTarget {
public:
    // width x height pixels of the format (1: 5-6-5, 0: 5-5-5), every one of both pictures set to fill.
    explicit MemoryTarget(int width = 800, int height = 600, int is565 = 0, uint16_t fill = 0);
    MemoryTarget(const MemoryTarget&) = delete;
    MemoryTarget& operator=(const MemoryTarget&) = delete;

    // Attaches the drawing surface to the canvas.
    int BeginDraw(Canvas* canvas) override;
    int EndDraw(Canvas* canvas) override;
    // Copies the rectangle, cut to the surface, into the shown picture and records it as given.
    int Present(const Rect* rect) override;
    void Restore() override { restores++; }
    void SetOrigin(const ScreenPoint* origin) override { origins.push_back(*origin); }

    int Width() const { return width; }
    int Height() const { return height; }
    // The drawing surface and the shown picture at (x, y).
    uint16_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint16_t ShownAt(int x, int y) const { return shown[size_t(y) * size_t(width) + size_t(x)]; }

    std::vector<uint16_t> pixels;  // the drawing surface, rows without padding
    std::vector<uint16_t> shown;   // what the presents copied
    Canvas canvas;                 // attached to the drawing surface, for drawing without a frame
    int begins = 0, ends = 0, restores = 0;
    std::vector<Rect> presents;
    std::vector<ScreenPoint> origins;

private:
    int width, height;
};
