// Drawing helpers of the demo home's artwork: its palette, colour mixing, filled shapes and bevelled boxes.
#pragma once

#include "tools/demo_art.h"

#include <cstdint>

namespace paint {

// One palette of night blues with steel-blue bevels and gold accents (0x00RRGGBB).
constexpr uint32_t INK = 0x081020;          // outlines
constexpr uint32_t STEEL_LIGHT = 0xA4BCD8;  // bevel light
constexpr uint32_t STEEL = 0x5C7AA0;        // bevel body
constexpr uint32_t STEEL_DARK = 0x2C3E5A;   // bevel shade
constexpr uint32_t NIGHT = 0x18243A;        // pop-up and panel fill
constexpr uint32_t DEEP = 0x0C1426;         // sunk fields
constexpr uint32_t GOLD = 0xE8B84A;         // accents
constexpr uint32_t WHITE = 0xFFFFFF;

// a + (b - a) t per channel, t limited to 0..1.
uint32_t Mix(uint32_t a, uint32_t b, double t);
bool InsidePolygon(const double* xs, const double* ys, int count, double px, double py);

// A w x h artwork with every pixel transparent.
DemoArt Transparent(int w, int h);
void FillRect(DemoArt& art, int x, int y, int w, int h, uint32_t colour);
void ClearRect(DemoArt& art, int x, int y, int w, int h);
// A vertical gradient from top to bottom.
void GradientRect(DemoArt& art, int x, int y, int w, int h, uint32_t top, uint32_t bottom);
// A box with an ink outline, a light top and left edge, a dark bottom and right edge and a body gradient;
// sunk swaps light and dark.
void BevelBox(DemoArt& art, int x, int y, int w, int h, uint32_t top, uint32_t bottom, bool sunk);
// Makes the corners of the box round with radius r: outside pixels transparent, the rim ink.
void RoundCorners(DemoArt& art, int x, int y, int w, int h, int r);

// Fills the pixels of the box whose centres lie inside the shape; pixels of the shape with a neighbour
// outside it take the outline colour (no outline when it equals fill).
template <class Inside>
void FillShape(DemoArt& art, int x0, int y0, int x1, int y1, Inside inside, uint32_t fill, uint32_t outline)
{
    auto in = [&](int x, int y) { return inside(x + 0.5, y + 0.5); };
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (!in(x, y)) continue;
            bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            art.Set(x, y, edge ? outline : fill);
        }
}
void FillPolygon(DemoArt& art, const double* xs, const double* ys, int count, uint32_t fill, uint32_t outline);
void FillDisc(DemoArt& art, double cx, double cy, double r, uint32_t fill, uint32_t outline);

}  // namespace paint
