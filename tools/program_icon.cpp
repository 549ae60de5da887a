// The editor's window icon.
#include "tools/program_icon.h"

#include "gfx/picture.h"
#include "tools/demo_paint.h"

#include <cmath>

#include "core/safeguards.h"

using namespace paint;

namespace {

constexpr double PI = 3.14159265358979323846;

// A regular pentagon of radius r around (cx, cy), its first corner at the angle.
void Pentagon(double cx, double cy, double r, double angle, double* xs, double* ys)
{
    for (int k = 0; k < 5; k++) {
        xs[k] = cx + r * std::cos(angle + k * 2 * PI / 5);
        ys[k] = cy + r * std::sin(angle + k * 2 * PI / 5);
    }
}

}  // namespace

DemoArt DrawProgramIcon()
{
    const int s = PROGRAM_ICON_SIZE;
    DemoArt art(s, s);
    BevelBox(art, 0, 0, s, s, 0x1E3258, DEEP, false);
    RoundCorners(art, 0, 0, s, s, 10);
    FillRect(art, 8, s - 9, s - 16, 2, GOLD);

    const double cx = s / 2.0, cy = s / 2.0 - 3, r = 22;
    const uint32_t patch = 0x202838;
    FillDisc(art, cx, cy, r, WHITE, INK);
    double xs[5], ys[5];
    Pentagon(cx, cy, 7.5, -PI / 2, xs, ys);
    FillPolygon(art, xs, ys, 5, patch, patch);
    // Five patches at the rim, each facing a corner of the middle one, cut by the ball's edge.
    for (int k = 0; k < 5; k++) {
        double a = -PI / 2 + k * 2 * PI / 5;
        double px[5], py[5];
        Pentagon(cx + 19 * std::cos(a), cy + 19 * std::sin(a), 6.5, a + PI, px, py);
        FillShape(art, 0, 0, s, s,
                  [&](double x, double y) {
                      double dx = x - cx, dy = y - cy;
                      return dx * dx + dy * dy < (r - 1) * (r - 1) && InsidePolygon(px, py, 5, x, y);
                  },
                  patch, patch);
        // The seam from the middle patch's corner to the rim patch.
        for (double t = 0; t <= 1; t += 0.02) {
            double x = xs[k] + (cx + 13 * std::cos(a) - xs[k]) * t, y = ys[k] + (cy + 13 * std::sin(a) - ys[k]) * t;
            art.Set(int(x), int(y), patch);
        }
    }
    return art;
}

int WriteProgramIcon(const char* path)
{
    DemoArt art = DrawProgramIcon();
    Picture picture(art.width, art.height, 4);
    if (!picture.pixels) return 0;
    for (size_t i = 0; i < art.rgb.size(); i++) {
        uint32_t c = art.rgb[i];
        uint8_t* p = picture.pixels + i * 4;
        p[0] = uint8_t(c);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c >> 16);
        p[3] = art.opaque[i] ? 255 : 0;
    }
    return picture.SaveTGA(nullptr, 1, path);
}
