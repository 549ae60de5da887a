// The sprites of the editor's screens drawn in code.
#include "tools/demo_art_gadgets.h"

#include <cmath>
#include <utility>

#include "core/strings.h"
#include "tools/demo_paint.h"

#include "core/safeguards.h"

using namespace paint;

namespace {

// The fill marker of slider fill pieces: the toolkit colours these pixels with the fill gradient.
constexpr uint32_t FILL_MARK = 0xFF00FF;
constexpr uint32_t GLYPH = 0xE4ECF6;
constexpr double PI = 3.14159265358979;

// ---- Text buttons: left, middle and right pieces of each state set, numbered n + s + p S.

// The looks of the families; each state set's body runs from its top colour to its bottom colour.
const CapsuleLook kActionButton = {24, 10, 8, 10, 3, false, {0x4C6C98, 0x1A2A46, 0x6A90C4, 0x243A60},
                                   {0x22365A, 0x3A5680, 0x30507E, 0x4A6A98}};
const CapsuleLook kCancelButton = {22, 8, 8, 8, 1, false, {0x3A5478, 0x14203A, 0x54749E, 0x1E3050},
                                   {0x1A2844, 0x304870, 0x283E62, 0x3C5A84}};
const CapsuleLook kOkButton = {22, 8, 8, 8, 1, false, {0x56789E, 0x1E3050, 0x7096C4, 0x284270},
                               {0x2A3E5E, 0x42628E, 0x36567E, 0x5074A0}};
const CapsuleLook kSelectButton = {18, 8, 8, 16, 1, false, {0x22344F, 0x101A2E, 0x34507A, 0x1A2A46},
                                   {0x15213A, 0x22365A, 0x1E3050, 0x2C4670}};
const CapsuleLook kPageButton = {34, 14, 8, 14, 6, false, {0x34507C, 0x101A2E, 0x4C6C98, 0x1A2A46},
                                 {0x16243E, 0x2C4670, 0x22365A, 0x3A5680}};
const CapsuleLook kRowMark = {11, 4, 8, 4, 1, false, {0x1C2A44, 0x2E4E80, 0x3A5A88, 0x40689C},
                              {0x141E34, 0x1E3458, 0x26406A, 0x2A4A78}};
const CapsuleLook kTab = {26, 12, 8, 12, 5, true, {0x243A5C, 0x5C80B0, 0x34507C, 0x6A90C4},
                          {0x141E34, 0x2A446C, 0x1E3050, 0x30507E}};

DemoArt Piece(const CapsuleLook& look, int states, int number)
{
    return DrawCapsulePiece(look, number % states, number / states);
}

DemoArt TxtButton01(int n) { return Piece(kActionButton, 3, n); }
DemoArt TxtButton02(int n) { return Piece(kCancelButton, 3, n); }
DemoArt TxtButton03(int n)
{
    // The confirming button carries a gold rule under its top edge.
    DemoArt a = Piece(kOkButton, 3, n);
    int part = n / 3, from = part == 0 ? 2 : 0, to = part == 2 ? a.width - 2 : a.width;
    for (int x = from; x < to; x++) a.Set(x, 2, Mix(GOLD, a.rgb[size_t(3) * a.width + x], 0.45));
    return a;
}

DemoArt TxtMrk06(int n) { return Piece(kPageButton, 3, n); }

DemoArt TxtButSel00(int n)
{
    // The right piece shows the drop-down arrow of a choice.
    DemoArt a = Piece(kSelectButton, 3, n);
    if (n / 3 == 2) {
        int state = n % 3;
        double cx = a.width / 2.0 - 1 + (state == 1), cy = a.height / 2.0 + (state == 1);
        const double xs[] = {cx - 4, cx + 4, cx};
        const double ys[] = {cy - 2.5, cy - 2.5, cy + 2.5};
        FillPolygon(a, xs, ys, 3, state == 2 ? WHITE : GOLD, state == 2 ? WHITE : GOLD);
    }
    return a;
}

DemoArt TxtMrk02(int n)
{
    // A row mark: selected rows get a gold marker at their left end.
    DemoArt a = Piece(kRowMark, 4, n);
    int state = n % 4, part = n / 4;
    if ((state == 1 || state == 3) && part == 0) FillRect(a, 1, 2, 2, a.height - 4, GOLD);
    return a;
}

DemoArt Writer01(int n)
{
    // A tab: the selected one is lit and carries a gold rule along its top.
    DemoArt a = Piece(kTab, 4, n);
    int state = n % 4, part = n / 4;
    if (state == 1 || state == 3) {
        int from = part == 0 ? 4 : 0, to = part == 2 ? a.width - 4 : a.width;
        for (int x = from; x < to; x++) a.Set(x, 2, GOLD);
    }
    return a;
}

// ---- Buttons of three or four state sprites: 0 up, 1 down, 2 up under the mouse, 3 down under the mouse.

struct ButtonBody {
    int width, height;  // of the sprite
    int x, y, w, h;     // of the opaque body
    int radius;
};

// The body of state s; the glyph goes into the returned box, shifted by one pixel while down.
DemoArt ButtonState(const ButtonBody& b, int state, uint32_t* glyph, double* shift)
{
    static const uint32_t tops[4] = {0x4C6C98, 0x1A2A46, 0x6A90C4, 0x243A60};
    static const uint32_t bottoms[4] = {0x22365A, 0x3A5680, 0x30507E, 0x4A6A98};
    const bool down = state == 1 || state == 3;
    DemoArt a = Transparent(b.width, b.height);
    BevelBox(a, b.x, b.y, b.w, b.h, tops[state & 3], bottoms[state & 3], down);
    RoundCorners(a, b.x, b.y, b.w, b.h, b.radius);
    if (state >= 2) {
        // Under the mouse a gold ring lies inside the outline.
        for (int x = b.x + b.radius; x < b.x + b.w - b.radius; x++) {
            a.Set(x, b.y + 1, GOLD);
            a.Set(x, b.y + b.h - 2, GOLD);
        }
        for (int y = b.y + b.radius; y < b.y + b.h - b.radius; y++) {
            a.Set(b.x + 1, y, GOLD);
            a.Set(b.x + b.w - 2, y, GOLD);
        }
    }
    *glyph = state >= 2 ? GOLD : GLYPH;
    *shift = down ? 1 : 0;
    return a;
}

// A triangle pointing right (0), down (1), left (2) or up (3) of the given size, centred on the body.
DemoArt ArrowButton(const ButtonBody& b, int direction, double size, int state)
{
    uint32_t glyph;
    double shift;
    DemoArt a = ButtonState(b, state, &glyph, &shift);
    double cx = b.x + b.w / 2.0 + shift, cy = b.y + b.h / 2.0 + shift;
    // Right-pointing corners, turned by quarter turns.
    const double ux[3] = {size * 0.55, -size * 0.45, -size * 0.45}, uy[3] = {0, -size * 0.6, size * 0.6};
    double xs[3], ys[3];
    for (int i = 0; i < 3; i++) {
        double x = ux[i], y = uy[i];
        for (int t = 0; t < direction; t++) {
            std::swap(x, y);
            x = -x;
        }
        xs[i] = cx + x;
        ys[i] = cy + y;
    }
    FillPolygon(a, xs, ys, 3, glyph, INK);
    return a;
}

// The step arrows beside the scroll bars: their bodies line up with the bar 20 pixels to their right.
const ButtonBody kUpArrow = {40, 46, 14, 16, 24, 30, 3};
const ButtonBody kDownArrow = {40, 34, 14, 0, 24, 30, 3};
const ButtonBody kSideArrow = {40, 40, 4, 6, 32, 28, 3};
const ButtonBody kStepArrow = {24, 20, 0, 3, 24, 16, 2};

DemoArt Pfeile01(int n) { return ArrowButton(kSideArrow, 0, 14, n); }
DemoArt Pfeile02(int n) { return ArrowButton(kDownArrow, 1, 13, n); }
DemoArt Pfeile03(int n) { return ArrowButton(kSideArrow, 2, 14, n); }
DemoArt Pfeile04(int n) { return ArrowButton(kUpArrow, 3, 13, n); }
DemoArt Pfeile05(int n) { return ArrowButton(kStepArrow, 0, 8, n); }
DemoArt Pfeile07(int n) { return ArrowButton(kStepArrow, 2, 8, n); }

// A country box: a flag window (94 x 64 at 8, 10) over a name strip.
DemoArt QuadSelBox01(int n)
{
    uint32_t glyph;
    double shift;
    DemoArt a = ButtonState({110, 94, 0, 0, 110, 94, 4}, n, &glyph, &shift);
    BevelBox(a, 7, 9, 96, 66, DEEP, NIGHT, true);
    BevelBox(a, 7, 77, 96, 13, NIGHT, DEEP, true);
    return a;
}

// A switch framing a 64 x 64 picture at 8, 6 that shows through it; selected frames are gold.
DemoArt QuadSelBox02(int n)
{
    const bool on = n == 1 || n == 3, hover = n >= 2;
    uint32_t top = on ? 0xF0CC6A : 0x5C7AA0, bottom = on ? 0x9A6E1C : 0x22365A;
    if (hover) top = Mix(top, WHITE, 0.25), bottom = Mix(bottom, WHITE, 0.15);
    DemoArt a(80, 76);
    BevelBox(a, 0, 0, 80, 76, top, bottom, false);
    RoundCorners(a, 0, 0, 80, 76, 4);
    ClearRect(a, 8, 6, 64, 64);
    for (int i = 7; i < 73; i++) {
        a.Set(i, 5, INK);
        a.Set(i, 70, INK);
    }
    for (int j = 5; j < 71; j++) {
        a.Set(7, j, INK);
        a.Set(72, j, INK);
    }
    // A lamp in the bottom rim tells the state at a glance.
    FillDisc(a, 40, 73, 2.2, on ? 0xFFF2B0 : STEEL_DARK, INK);
    return a;
}

// A league box: a sunk name field (94 x 56 at 10, 9) in a raised frame.
DemoArt QuadSelBox03(int n)
{
    uint32_t glyph;
    double shift;
    DemoArt a = ButtonState({114, 74, 0, 0, 114, 74, 4}, n, &glyph, &shift);
    BevelBox(a, 9, 8, 96, 58, NIGHT, DEEP, true);
    return a;
}

// A wide page button of the information page and the kit designer: back (chevrons) or confirm (tick).
DemoArt SubButton(int n, bool back)
{
    uint32_t glyph;
    double shift;
    DemoArt a = ButtonState({176, 34, 0, 0, 176, 34, 6}, n, &glyph, &shift);
    double cx = 88 + shift, cy = 17 + shift;
    if (back) {
        for (double off : {-9.0, 5.0}) {
            const double xs[] = {cx + off - 6, cx + off + 2, cx + off + 6, cx + off - 1, cx + off + 6, cx + off + 2};
            const double ys[] = {cy, cy - 9, cy - 9, cy, cy + 9, cy + 9};
            FillPolygon(a, xs, ys, 6, glyph, INK);
        }
    } else {
        const double xs[] = {cx - 12, cx - 7, cx - 2, cx + 10, cx + 14, cx - 2};
        const double ys[] = {cy, cy - 4, cy + 2, cy - 11, cy - 7, cy + 11};
        FillPolygon(a, xs, ys, 6, glyph, INK);
    }
    return a;
}
DemoArt ESubBut01(int n) { return SubButton(n, false); }
DemoArt ESubBut04(int n) { return SubButton(n, true); }

// ---- Sliders and gauges: 0..2 track start, middle, end; 3..5 fill pieces, magenta where the fill shows;
// 6..8 thumb normal, dragged, under the mouse. Gauges have no thumb.

struct SliderLook {
    bool vertical;
    int thickness, endLength, middleLength;
    int grooveFrom, grooveTo;  // across the axis, inclusive
    int grooveInset;           // along the axis at the two ends
    bool openGroove;           // the track lets the fill show through its groove
    bool ticks;                // a scale's ticks along the lower rim
    int thumbAlong, thumbAcross;
};

// Pixel (u along, v across) of a piece drawn horizontally, turned for a vertical slider.
void Put(DemoArt& a, bool vertical, int u, int v, uint32_t c)
{
    if (vertical) a.Set(v, u, c);
    else a.Set(u, v, c);
}

DemoArt SliderPiece(const SliderLook& look, int number)
{
    const int T = look.thickness;
    if (number >= 6) {
        // The thumb: a raised knob with a grip line across it.
        static const uint32_t tops[3] = {0x6A90C4, 0xF0CC6A, 0x8AACD8}, bottoms[3] = {0x2C4670, 0x9A6E1C, 0x3A5A88};
        int s = (number - 6) % 3, w = look.vertical ? look.thumbAcross : look.thumbAlong;
        int h = look.vertical ? look.thumbAlong : look.thumbAcross;
        DemoArt a(w, h);
        BevelBox(a, 0, 0, w, h, tops[s], bottoms[s], false);
        RoundCorners(a, 0, 0, w, h, 2);
        for (int i = 3; i < (look.vertical ? w : h) - 3; i++)
            Put(a, !look.vertical, i, look.thumbAlong / 2, s == 1 ? 0x5A3C08 : INK);
        return a;
    }
    const int k = number % 3, L = k == 1 ? look.middleLength : look.endLength;
    const bool fill = number >= 3;
    DemoArt a = look.vertical ? Transparent(T, L) : Transparent(L, T);
    for (int u = 0; u < L; u++)
        for (int v = 0; v < T; v++) {
            bool groove = v >= look.grooveFrom && v <= look.grooveTo &&
                          (k == 1 || (k == 0 && u >= look.grooveInset) || (k == 2 && u < L - look.grooveInset));
            if (fill) {
                if (groove) Put(a, look.vertical, u, v, FILL_MARK);
                continue;
            }
            if (groove && look.openGroove) continue;
            uint32_t c = Mix(STEEL, STEEL_DARK, double(v) / (T - 1));
            if (v == 0 || v == T - 1) c = INK;
            else if (v == 1) c = STEEL_LIGHT;
            else if (v == T - 2) c = STEEL_DARK;
            if (look.openGroove && (v == look.grooveFrom - 1 || v == look.grooveTo + 1)) c = INK;
            if ((k == 0 && u == 0) || (k == 2 && u == L - 1)) c = INK;
            else if (k == 0 && u == 1 && v > 0 && v < T - 1) c = STEEL_LIGHT;
            else if (k == 2 && u == L - 2 && v > 0 && v < T - 1) c = STEEL_DARK;
            if (look.ticks && k == 1 && u == 0 && v == T - 3) c = GOLD;
            Put(a, look.vertical, u, v, c);
        }
    // Round ends on pieces thick enough to show them.
    if (k != 1 && T >= 6) {
        int u = k == 0 ? 0 : L - 1;
        for (int v : {0, T - 1}) {
            if (look.vertical) a.Clear(v, u);
            else a.Clear(u, v);
        }
    }
    return a;
}

const SliderLook kValueSlider = {false, 6, 6, 4, 2, 3, 2, true, false, 10, 14};
const SliderLook kScrollBar = {true, 12, 6, 4, 4, 7, 2, true, false, 20, 16};
const SliderLook kScale = {false, 14, 8, 4, 3, 10, 3, true, true, 0, 0};
const SliderLook kReliefH = {false, 4, 6, 4, 1, 2, 1, false, false, 0, 0};
const SliderLook kReliefV = {true, 4, 6, 4, 1, 2, 1, false, false, 0, 0};
const SliderLook kTreeLineV = {true, 6, 6, 4, 2, 3, 1, false, false, 0, 0};
const SliderLook kTreeLineH = {false, 6, 6, 4, 2, 3, 1, false, false, 0, 0};

DemoArt Slider01(int n) { return SliderPiece(kValueSlider, n); }
DemoArt Slider02(int n) { return SliderPiece(kScrollBar, n); }
DemoArt Skala01(int n) { return SliderPiece(kScale, n); }
DemoArt Relief01(int n) { return SliderPiece(kReliefH, n); }
DemoArt Relief02(int n) { return SliderPiece(kReliefV, n); }
DemoArt TreeLine00(int n) { return SliderPiece(kTreeLineV, n); }
DemoArt TreeLine01(int n) { return SliderPiece(kTreeLineH, n); }

// ---- Statics.

// A sunk field frame; an open side continues into its neighbour piece.
DemoArt FieldFrame(int w, int h, bool leftEnd, bool rightEnd)
{
    DemoArt a(w, h);
    GradientRect(a, 0, 0, w, h, DEEP, NIGHT);
    for (int x = 0; x < w; x++) {
        a.Set(x, 0, INK);
        a.Set(x, 1, Mix(DEEP, INK, 0.6));
        a.Set(x, h - 2, STEEL_DARK);
        a.Set(x, h - 1, Mix(STEEL, STEEL_LIGHT, 0.3));
    }
    if (leftEnd) {
        for (int y = 0; y < h; y++) a.Set(0, y, INK);
        for (int y = 1; y < h - 1; y++) a.Set(1, y, Mix(DEEP, INK, 0.6));
    }
    if (rightEnd)
        for (int y = 0; y < h; y++) {
            a.Set(w - 1, y, Mix(STEEL, STEEL_LIGHT, 0.3));
            if (y > 0 && y < h - 1) a.Set(w - 2, y, STEEL_DARK);
        }
    RoundCorners(a, leftEnd ? 0 : -8, 0, w + (leftEnd ? 0 : 8) + (rightEnd ? 0 : 8), h, 3);
    return a;
}

DemoArt TxtArray01(int) { return FieldFrame(108, 16, true, false); }
DemoArt TxtArray03(int) { return FieldFrame(152, 16, false, true); }
DemoArt TxtArray05(int) { return FieldFrame(79, 18, true, false); }
DemoArt TxtArray06(int) { return FieldFrame(80, 18, false, true); }
DemoArt TxtArray07(int) { return FieldFrame(100, 18, true, true); }

// The title bar of the dialogs and the heading behind labels.
DemoArt TxtArray02(int)
{
    DemoArt a(200, 14);
    BevelBox(a, 0, 0, 200, 14, 0x34507C, 0x1C2C4C, false);
    for (int x = 3; x < 197; x++) a.Set(x, 12, Mix(GOLD, 0x1C2C4C, double(x) / 260));
    RoundCorners(a, 0, 0, 200, 14, 3);
    return a;
}

DemoArt EditIcon(int)
{
    // A pencil lying from the lower left (its tip) to the upper right.
    DemoArt a = Transparent(18, 22);
    const double dx = 0.64, dy = -0.77, nx = 0.77, ny = 0.64;
    const double tx = 2.5, ty = 20.0;
    auto at = [&](double along, double across, double* x, double* y) {
        *x = tx + dx * along + nx * across;
        *y = ty + dy * along + ny * across;
    };
    double xs[5], ys[5];
    at(0, 0, &xs[0], &ys[0]);
    at(6, 3, &xs[1], &ys[1]);
    at(21, 3, &xs[2], &ys[2]);
    at(21, -3, &xs[3], &ys[3]);
    at(6, -3, &xs[4], &ys[4]);
    FillPolygon(a, xs, ys, 5, 0xE8D2A8, INK);
    double bx[4], by[4];
    at(6, 3, &bx[0], &by[0]);
    at(17, 3, &bx[1], &by[1]);
    at(17, -3, &bx[2], &by[2]);
    at(6, -3, &bx[3], &by[3]);
    FillPolygon(a, bx, by, 4, GOLD, INK);
    at(0, 0, &xs[0], &ys[0]);
    at(2.5, 1.2, &xs[1], &ys[1]);
    at(2.5, -1.2, &xs[2], &ys[2]);
    FillPolygon(a, xs, ys, 3, INK, INK);
    return a;
}

// The frame of a 64 x 64 picture (placed 8 or 9 pixels in) and the gold corners drawn over it.
DemoArt PicArea02_00(int)
{
    DemoArt a(82, 82);
    BevelBox(a, 0, 0, 82, 82, STEEL, STEEL_DARK, false);
    BevelBox(a, 6, 6, 70, 70, DEEP, NIGHT, true);
    RoundCorners(a, 0, 0, 82, 82, 4);
    return a;
}

DemoArt PicArea02_01(int)
{
    DemoArt a = Transparent(82, 82);
    for (int c = 0; c < 4; c++) {
        int x0 = c & 1 ? 82 - 3 - 14 : 3, y0 = c & 2 ? 82 - 3 - 2 : 3;
        FillRect(a, x0, y0, 14, 2, GOLD);
        int x1 = c & 1 ? 82 - 3 - 2 : 3, y1 = c & 2 ? 82 - 3 - 14 : 3;
        FillRect(a, x1, y1, 2, 14, GOLD);
    }
    return a;
}

// The question mark that stands for a missing picture, at 64 or 32 pixels.
DemoArt QuestionMark(int s)
{
    DemoArt a(s, s);
    BevelBox(a, 0, 0, s, s, NIGHT, DEEP, true);
    const double cx = 0.5 * s, cy = 0.34 * s, ro = 0.2 * s, ri = 0.095 * s;
    auto inside = [&](double x, double y) {
        double d = std::hypot(x - cx, y - cy);
        bool ring = d <= ro && d >= ri && !(y > cy && x < cx + 0.02 * s);
        bool stem = x >= cx - 0.055 * s && x <= cx + 0.055 * s && y >= cy + 0.1 * s && y <= 0.66 * s;
        bool dot = std::hypot(x - cx, y - 0.79 * s) <= 0.07 * s;
        return ring || stem || dot;
    };
    FillShape(a, 1, 1, s - 1, s - 1, inside, GOLD, s >= 64 ? 0x8A6418 : GOLD);
    return a;
}
DemoArt QMark064(int) { return QuestionMark(64); }
DemoArt QMark032(int) { return QuestionMark(32); }

// A blank club crest: a steel shield with a gold chevron.
DemoArt Crest(int s)
{
    DemoArt a = Transparent(s, s);
    const double xs[] = {0.14 * s, 0.86 * s, 0.86 * s, 0.5 * s, 0.14 * s};
    const double ys[] = {0.1 * s, 0.1 * s, 0.52 * s, 0.92 * s, 0.52 * s};
    FillPolygon(a, xs, ys, 5, STEEL, INK);
    const double cx[] = {0.22 * s, 0.5 * s, 0.78 * s, 0.78 * s, 0.5 * s, 0.22 * s};
    const double cy[] = {0.42 * s, 0.62 * s, 0.42 * s, 0.54 * s, 0.74 * s, 0.54 * s};
    FillPolygon(a, cx, cy, 6, GOLD, GOLD);
    return a;
}
DemoArt Vl64(int) { return Crest(64); }
DemoArt Vl32(int) { return Crest(32); }

// A player's outline standing for his picture.
DemoArt PlayerPlaceholder(int)
{
    DemoArt a(64, 64);
    BevelBox(a, 0, 0, 64, 64, NIGHT, DEEP, true);
    const double xs[] = {10, 16, 24, 40, 48, 54};
    const double ys[] = {63, 44, 39, 39, 44, 63};
    FillPolygon(a, xs, ys, 6, STEEL, INK);
    FillRect(a, 29, 40, 6, 22, GOLD);
    FillDisc(a, 32, 24, 10.5, STEEL_LIGHT, INK);
    return a;
}

DemoArt Star(int)
{
    DemoArt a = Transparent(28, 26);
    double xs[10], ys[10];
    for (int i = 0; i < 10; i++) {
        double r = i % 2 ? 5.4 : 13.0, t = -PI / 2 + i * PI / 5;
        xs[i] = 14 + r * std::cos(t);
        ys[i] = 14.2 + r * std::sin(t);
    }
    FillPolygon(a, xs, ys, 10, GOLD, 0x7A5410);
    return a;
}

// The four rails that lead from the face composer's arrows to the face.
DemoArt Rail(int w, int h)
{
    DemoArt a(w, h);
    BevelBox(a, 0, 0, w, h, STEEL, STEEL_DARK, false);
    RoundCorners(a, 0, 0, w, h, 3);
    if (w < h) FillRect(a, w / 2 - 1, 4, 2, h - 8, DEEP);
    else FillRect(a, 4, h / 2 - 1, w - 8, 2, DEEP);
    return a;
}
DemoArt RbArea00(int) { return Rail(25, 54); }
DemoArt RbArea01(int) { return Rail(20, 54); }
DemoArt RbArea02(int) { return Rail(56, 25); }
DemoArt RbArea03(int) { return Rail(56, 20); }

// A cup of 64 x 64 in gold, silver or bronze.
DemoArt Cup(uint32_t metal)
{
    DemoArt a = Transparent(64, 64);
    uint32_t dark = Mix(metal, INK, 0.45);
    for (double side : {-1.0, 1.0}) {
        double hx = 32 + side * 19;
        auto handle = [&](double x, double y) {
            double d = std::hypot(x - hx, y - 21);
            return d <= 8 && d >= 4.5 && (x - 32) * side > 12;
        };
        FillShape(a, 0, 0, 64, 64, handle, metal, INK);
    }
    const double bx[] = {13, 51, 47, 39, 25, 17};
    const double by[] = {8, 8, 30, 39, 39, 30};
    FillPolygon(a, bx, by, 6, metal, INK);
    for (int y = 10; y < 34; y++) a.Set(22, y, Mix(metal, WHITE, 0.6));
    FillRect(a, 29, 39, 6, 11, dark);
    const double px[] = {20, 44, 48, 16};
    const double py[] = {50, 50, 59, 59};
    FillPolygon(a, px, py, 4, dark, INK);
    FillRect(a, 24, 53, 16, 2, GOLD);
    return a;
}
DemoArt Pok064_01(int) { return Cup(GOLD); }
DemoArt Pok064_02(int) { return Cup(0xC8D4E4); }
DemoArt Pok064_03(int) { return Cup(0xC07840); }

// The six structure shapes of a country: their tiers of league boxes, joined by gold lines.
DemoArt UdTree(int shape)
{
    static const int tiers[6][4] = {{1}, {1, 1}, {1, 2}, {1, 1, 1}, {1, 1, 2}, {1, 1, 1, 1}};
    static const int tierCount[6] = {1, 2, 2, 3, 3, 4};
    DemoArt a(94, 64);
    BevelBox(a, 0, 0, 94, 64, DEEP, NIGHT, true);
    const int n = tierCount[shape % 6], bh = 9, gap = (64 - 8 - n * bh) / (n > 1 ? n - 1 : 1);
    for (int t = 0; t < n; t++) {
        int y = n == 1 ? 27 : 4 + t * (bh + gap), boxes = tiers[shape % 6][t];
        if (t > 0) FillRect(a, 46, y - gap, 2, gap, GOLD);
        if (boxes == 2) FillRect(a, 22, y - 3, 50, 2, GOLD);
        for (int b = 0; b < boxes; b++) {
            int w = boxes == 1 ? 40 : 30, x = boxes == 1 ? 27 : (b ? 56 : 8);
            if (boxes == 2) FillRect(a, x + w / 2 - 1, y - 3, 2, 3, GOLD);
            BevelBox(a, x, y, w, bh, STEEL, STEEL_DARK, false);
        }
    }
    return a;
}

}  // namespace

const DemoSpriteSet DEMO_SCREEN_SPRITES[] = {
    // Text buttons: nine pieces (push) or twelve (toggle).
    {"txtbutton01", 9, TxtButton01},
    {"txtbutton02", 9, TxtButton02},
    {"txtbutton03", 9, TxtButton03},
    {"txtbutsel00", 9, TxtButSel00},
    {"txtmrk06", 9, TxtMrk06},
    {"txtmrk02", 12, TxtMrk02},
    {"writer01", 12, Writer01},
    // Buttons: three or four states.
    {"pfeile01", 4, Pfeile01},
    {"pfeile02", 4, Pfeile02},
    {"pfeile03", 4, Pfeile03},
    {"pfeile04", 4, Pfeile04},
    {"pfeile05", 4, Pfeile05},
    {"pfeile07", 4, Pfeile07},
    {"quadselbox01", 4, QuadSelBox01},
    {"quadselbox02", 4, QuadSelBox02},
    {"quadselbox03", 4, QuadSelBox03},
    {"e_subbut01", 3, ESubBut01},
    {"e_subbut04", 3, ESubBut04},
    // Sliders (nine pieces) and gauges (six).
    {"slider01", 9, Slider01},
    {"slider02", 9, Slider02},
    {"skala01", 6, Skala01},
    {"relief01", 6, Relief01},
    {"relief02", 6, Relief02},
    {"treeline00", 6, TreeLine00},
    {"treeline01", 6, TreeLine01},
    // Statics.
    {"txtarray01_00", 0, TxtArray01},
    {"txtarray02_00", 0, TxtArray02},
    {"txtarray03_00", 0, TxtArray03},
    {"txtarray05_00", 0, TxtArray05},
    {"txtarray06_00", 0, TxtArray06},
    {"txtarray07_00", 0, TxtArray07},
    {"editicon", 0, EditIcon},
    {"picarea02_00", 0, PicArea02_00},
    {"picarea02_01", 0, PicArea02_01},
    {"q_mark_064", 0, QMark064},
    {"q_mark_032", 0, QMark032},
    {"vl64_000", 0, Vl64},
    {"vl32_000", 0, Vl32},
    {"play64x64_37", 0, PlayerPlaceholder},
    {"be_stars00", 0, Star},
    {"rb_area_00", 0, RbArea00},
    {"rb_area_01", 0, RbArea01},
    {"rb_area_02", 0, RbArea02},
    {"rb_area_03", 0, RbArea03},
    {"pok064_01", 0, Pok064_01},
    {"pok064_02", 0, Pok064_02},
    {"pok064_03", 0, Pok064_03},
    {"udtree", 6, UdTree},
};
const int DEMO_SCREEN_SPRITE_COUNT = int(sizeof DEMO_SCREEN_SPRITES / sizeof DEMO_SCREEN_SPRITES[0]);

int WriteDemoScreenSprites(const char* folder, std::string* error)
{
    for (const DemoSpriteSet& set : DEMO_SCREEN_SPRITES)
        for (int i = 0; i < (set.count ? set.count : 1); i++) {
            char name[64];
            if (set.count) FormatString(name, sizeof name, "%s_%02d.spr", set.name, i);
            else FormatString(name, sizeof name, "%s.spr", set.name);
            std::string path = DemoSpritePath(folder, name);
            if (!WriteDemoSprite(set.draw(i), path, error)) return 0;
        }
    return 1;
}
