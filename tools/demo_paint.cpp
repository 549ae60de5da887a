// Drawing helpers of the demo home's artwork.
#include "tools/demo_paint.h"

#include <cmath>

#include "core/safeguards.h"

namespace paint {

// Draws straight into a DemoArt through its Set and Clear, later calls overwriting earlier ones.
// Boxes are half-open, running from x up to but not including x + w. Polygons and discs pass
// FillShape an inside test over the whole artwork, while the bevelled box is built from a gradient
// and mixed edge colours. RoundCorners clears pixels and draws its own rim, so it has to come
// after the box it rounds.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // Halves round up, so 0x00 and 0xFF at t 0.5 give 128. The limited t keeps each channel
        // within 0..255, so none spills into its neighbour.
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

bool InsidePolygon(const double* xs, const double* ys, int count, double px, double py)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        // Each edge crossed to the right of the point flips the result; an odd count means inside.
        // The strict test on both ends skips horizontal edges, which would divide by zero, and
        // counts a shared corner once.
        if ((ys[i] > py) != (ys[j] > py) && px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i])
            inside = !inside;
    }
    return inside;
}

DemoArt Transparent(int w, int h)
{
    DemoArt art(w, h);
    ClearRect(art, 0, 0, w, h);
    return art;
}

void FillRect(DemoArt& art, int x, int y, int w, int h, uint32_t colour)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) art.Set(i, j, colour);
}

void ClearRect(DemoArt& art, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) art.Clear(i, j);
}

void GradientRect(DemoArt& art, int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    // A single row would divide by zero, so it takes the top colour.
    for (int j = 0; j < h; j++) FillRect(art, x, y + j, w, 1, Mix(top, bottom, h > 1 ? double(j) / (h - 1) : 0));
}

void BevelBox(DemoArt& art, int x, int y, int w, int h, uint32_t top, uint32_t bottom, bool sunk)
{
    GradientRect(art, x, y, w, h, top, bottom);
    uint32_t light = sunk ? Mix(bottom, INK, 0.5) : Mix(top, STEEL_LIGHT, 0.6);
    uint32_t dark = sunk ? Mix(top, STEEL_LIGHT, 0.35) : Mix(bottom, INK, 0.5);
    for (int i = x + 1; i < x + w - 1; i++) {
        art.Set(i, y + 1, light);
        art.Set(i, y + h - 2, dark);
    }
    // Drawn after the rows, so the light column wins at the bottom left and the dark one at the
    // top right.
    for (int j = y + 1; j < y + h - 1; j++) {
        art.Set(x + 1, j, light);
        art.Set(x + w - 2, j, dark);
    }
    for (int i = x; i < x + w; i++) {
        art.Set(i, y, INK);
        art.Set(i, y + h - 1, INK);
    }
    for (int j = y; j < y + h; j++) {
        art.Set(x, j, INK);
        art.Set(x + w - 1, j, INK);
    }
}

void RoundCorners(DemoArt& art, int x, int y, int w, int h, int r)
{
    if (r <= 0) return;
    for (int j = 0; j < r; j++)
        for (int i = 0; i < r; i++) {
            // Distance of the pixel centre from the corner circle's centre.
            double dx = r - (i + 0.5), dy = r - (j + 0.5);
            double d = std::sqrt(dx * dx + dy * dy);
            // One quadrant is computed and mirrored to all four corners. With r 4, pixel (0,0)
            // lies 4.95 away and is cleared, (1,1) at 3.54 becomes ink and (2,2) at 2.12 keeps its
            // colour.
            const int xs[2] = {x + i, x + w - 1 - i}, ys[2] = {y + j, y + h - 1 - j};
            for (int cx : xs)
                for (int cy : ys) {
                    if (d > r) art.Clear(cx, cy);
                    else if (d > r - 1) art.Set(cx, cy, INK);
                }
        }
}

void FillPolygon(DemoArt& art, const double* xs, const double* ys, int count, uint32_t fill, uint32_t outline)
{
    FillShape(art, 0, 0, art.width, art.height,
              [&](double px, double py) { return InsidePolygon(xs, ys, count, px, py); }, fill, outline);
}

void FillDisc(DemoArt& art, double cx, double cy, double r, uint32_t fill, uint32_t outline)
{
    FillShape(art, 0, 0, art.width, art.height,
              [&](double px, double py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; }, fill,
              outline);
}

}  // namespace paint
