// The demo home's artwork drawn in code.
#include "tools/demo_art.h"

#include <algorithm>
#include <cmath>

#include "gfx/image_descriptor.h"
#include "gfx/sprite.h"
#include "tools/demo_paint.h"
#include "tools/font_writer.h"
#include "tools/sprite_writer.h"

#include "core/safeguards.h"

using namespace paint;

namespace {

// Colour of a bevel ring at depth d from the outside; lit: the ring faces the light (top, left).
uint32_t FrameRing(int d, bool lit)
{
    switch (d) {
    case 0: return INK;
    case 1: return lit ? STEEL_LIGHT : STEEL_DARK;
    case 2: return lit ? Mix(STEEL_LIGHT, STEEL, 0.5) : Mix(STEEL_DARK, STEEL, 0.5);
    case 3:
    case 4: return STEEL;
    case 5: return lit ? STEEL_DARK : STEEL_LIGHT;
    case 6: return INK;
    default: return Mix(INK, NIGHT, 0.5);
    }
}

int LineWidth(const FontSource& font, const char* text)
{
    int width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
        if (*p >= 32) width += font.glyphs[*p - 32].advance;
    return width;
}

// A line of text centred on cx, the top of its line at top; the glyphs' coverage blends into the art.
void PrintCentred(DemoArt& art, const FontSource& font, int cx, int top, const char* text, uint32_t colour)
{
    int pen = cx - LineWidth(font, text) / 2;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p < 32) continue;
        const FontGlyphSource& g = font.glyphs[*p - 32];
        for (int y = 0; y < g.height; y++)
            for (int x = 0; x < g.width; x++) {
                const int level = g.levels[size_t(y) * size_t(g.width) + size_t(x)];
                const int px = pen + g.xOffset + x, py = top + g.yOffset + y;
                if (level == 0 || px < 0 || py < 0 || px >= art.width || py >= art.height) continue;
                uint32_t& c = art.rgb[size_t(py) * size_t(art.width) + size_t(px)];
                c = Mix(c, colour, level / 15.0);
            }
        pen += g.advance;
    }
}

// What the information page tells, over its panel: a heading above the gold rule and lines below it.
// Without the machine's outline font the panel stays empty.
void DrawInformation(DemoArt& art, int cx, int ruleY)
{
    FontSource heading, body;
    if (!RenderFontSource(DefaultOutlineFont(1), 22, &heading) || !RenderFontSource(DefaultOutlineFont(0), 13, &body))
        return;
    PrintCentred(art, heading, cx, ruleY - 40, "The database editor", 0xFFFFFF);
    const struct {
        const char* text;
        uint32_t colour;
    } lines[] = {
        {"It makes and changes the players, clubs, leagues", STEEL_LIGHT},
        {"and scenarios of the football-management game.", STEEL_LIGHT},
        {"", 0},
        {"Edit database: the players, clubs and leagues of a data set,", STEEL_LIGHT},
        {"a folder of tables in the home directory's folder Editor.", STEEL_LIGHT},
        {"Scenarios: leagues of up to eight countries, in Szenario;", STEEL_LIGHT},
        {"an opened scenario is shown read-only.", STEEL_LIGHT},
        {"Export and Import: records exchanged through export sets.", STEEL_LIGHT},
        {"", 0},
        {"Data version 1.10b", GOLD},
        {"", 0},
        {"This demo home was drawn by make_demo_home.", STEEL_LIGHT},
    };
    int top = ruleY + 24;
    for (const auto& line : lines) {
        PrintCentred(art, body, cx, top, line.text, line.colour);
        top += body.lineHeight + 6;
    }
}

uint32_t PopupRing(int d, bool lit)
{
    switch (d) {
    case 0: return INK;
    case 1: return lit ? STEEL_LIGHT : STEEL_DARK;
    case 2:
    case 3: return STEEL;
    case 4: return INK;
    default: return NIGHT;
    }
}

uint32_t DialogRing(int d, bool lit)
{
    switch (d) {
    case 0: return INK;
    case 1: return lit ? STEEL_LIGHT : STEEL_DARK;
    case 2: return STEEL;
    case 3: return lit ? STEEL_DARK : STEEL_LIGHT;
    default: return INK;
    }
}

// A square bevel piece of side n: which edges it belongs to decides each pixel's ring depth.
// Sides: top, right, bottom, left as bits 1, 2, 4, 8.
DemoArt BevelPiece(int n, int sides, uint32_t (*ring)(int, bool), uint32_t centre)
{
    DemoArt art(n, n);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            int best = n, side = 0;
            const int dist[4] = {y, n - 1 - x, n - 1 - y, x};
            for (int s = 0; s < 4; s++)
                if ((sides & (1 << s)) && dist[s] < best) {
                    best = dist[s];
                    side = s;
                }
            // Where two edges meet on the diagonal the lit one wins on its half.
            if (best >= n) {
                art.Set(x, y, centre);
                continue;
            }
            bool lit = side == 0 || side == 3;
            art.Set(x, y, ring(best, lit));
        }
    return art;
}

}  // namespace

std::vector<uint16_t> DemoArt::To555(uint16_t key) const
{
    std::vector<uint16_t> out(rgb.size());
    for (size_t i = 0; i < rgb.size(); i++) {
        if (!opaque[i]) {
            out[i] = key;
            continue;
        }
        uint32_t c = rgb[i];
        uint16_t p = uint16_t((((c >> 19) & 0x1F) << 10) | (((c >> 11) & 0x1F) << 5) | ((c >> 3) & 0x1F));
        out[i] = p == key ? uint16_t(p ^ 1) : p;
    }
    return out;
}

std::string DemoHomePath(const char* folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path + name;
}

std::string DemoSpritePath(const char* folder, const char* name) { return DemoHomePath(folder, "sprites/") + name; }

int SaveDemoSprite(const DemoArt& art, const char* path, uint16_t key)
{
    bool keyed = false;
    for (uint8_t o : art.opaque) keyed = keyed || !o;
    Sprite* sprite = MakeSprite16(art.width, art.height, art.To555(key), key, keyed ? IMAGE_COLOR_KEY : 0);
    if (!sprite) return 0;
    // A blank sprite holds its full width as a row size in bytes; a sprite file holds it in pixels,
    // which is what the frame and pop-up layouts measure the pieces with.
    sprite->descriptor.fullWidth = uint16_t(art.width);
    sprite->descriptor.fullHeight = uint16_t(art.height);
    int ok = WriteSpriteFile(sprite, path);
    delete sprite;
    return ok;
}

int WriteDemoSprite(const DemoArt& art, const std::string& path, std::string* error)
{
    if (SaveDemoSprite(art, path.c_str(), DEMO_GREEN_KEY)) return 1;
    if (error) *error = "cannot write " + path;
    return 0;
}

DemoArt DrawFramePiece(int piece)
{
    // top-left, top, top-right, right, bottom-right, bottom, bottom-left, left
    static const int sides[8] = {1 | 8, 1, 1 | 2, 2, 2 | 4, 4, 4 | 8, 8};
    return BevelPiece(FRAME_PIECE_SIZE, sides[piece & 7], FrameRing, NIGHT);
}

DemoArt DrawDialogPiece(int piece)
{
    static const int sides[8] = {1 | 8, 1, 1 | 2, 2, 2 | 4, 4, 4 | 8, 8};
    const int n = DIALOG_PIECE_SIZE;
    DemoArt art = BevelPiece(n, sides[piece & 7], DialogRing, 0);
    // Beyond the bevel the piece is clear.
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const int dist[4] = {y, n - 1 - x, n - 1 - y, x};
            int best = n;
            for (int side = 0; side < 4; side++)
                if (sides[piece & 7] & (1 << side)) best = std::min(best, dist[side]);
            if (best >= DIALOG_BORDER) art.Clear(x, y);
        }
    return art;
}

DemoArt DrawPopupPiece(int piece)
{
    // 3 x 3: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right
    static const int sides[9] = {1 | 8, 1, 1 | 2, 8, 0, 2, 4 | 8, 4, 4 | 2};
    return BevelPiece(POPUP_BORDER, sides[piece % 9], PopupRing, NIGHT);
}

DemoArt DrawCapsulePiece(const CapsuleLook& look, int state, int part)
{
    const bool pressed = state == 1 || state == 3, hover = state >= 2;
    const int w = part == 0 ? look.leftWidth : part == 1 ? look.middleWidth : look.rightWidth, h = look.height;
    const uint32_t top = look.top[state & 3], bottom = look.bottom[state & 3];
    DemoArt art(w, h);
    for (int y = 0; y < h; y++) {
        uint32_t body = Mix(top, bottom, double(y) / (h - 1));
        for (int x = 0; x < w; x++) {
            uint32_t c = body;
            if (y == 0 || y == h - 1) c = INK;
            else if (y == 1) c = pressed ? STEEL_DARK : Mix(body, STEEL_LIGHT, 0.6);
            else if (y == h - 2) c = pressed ? Mix(body, STEEL_LIGHT, 0.4) : Mix(body, INK, 0.5);
            if (part == 0) {
                if (x == 0) c = INK;
                else if (x == 1 && y > 0 && y < h - 1) c = pressed ? STEEL_DARK : Mix(body, STEEL_LIGHT, 0.5);
            } else if (part == 2) {
                if (x == w - 1) c = INK;
                else if (x == w - 2 && y > 0 && y < h - 1) c = Mix(body, INK, 0.5);
            }
            art.Set(x, y, c);
        }
    }
    if (part != 1 && look.radius > 1) {
        // The far corners of a box twice the piece's width, so that only the outer side is rounded.
        RoundCorners(art, part == 0 ? 0 : -w, 0, 2 * w, look.flatBottom ? 2 * h : h, look.radius);
    } else if (part != 1) {
        // Rounded ends: the outermost corner pixels are transparent, the next ones outline.
        int edge = part == 0 ? 0 : w - 1, inner = part == 0 ? 1 : w - 2;
        for (int y : {0, h - 1}) {
            art.Clear(edge, y);
            art.Set(inner, y, INK);
        }
        art.Set(edge, 1, INK);
        art.Set(edge, h - 2, INK);
    }
    // A gold line marks the button under the mouse.
    if (hover)
        for (int x = 0; x < w; x++)
            if (part == 1 || (part == 0 && x >= 2) || (part == 2 && x <= w - 3)) art.Set(x, h - 3, GOLD);
    return art;
}

DemoArt DrawTextButtonPiece(int number)
{
    static const CapsuleLook look = {
        TEXT_BUTTON_HEIGHT, TEXT_BUTTON_PIECE_WIDTH, TEXT_BUTTON_PIECE_WIDTH, TEXT_BUTTON_PIECE_WIDTH, 1, false,
        {0x4C6C98, 0x1A2A46, 0x6A90C4, 0x1A2A46},  // pressed: the light comes from below
        {0x22365A, 0x3A5680, 0x30507E, 0x3A5680},
    };
    return DrawCapsulePiece(look, number % 3, number / 3);
}

DemoArt DrawMouseCursor()
{
    const double xs[] = {0, 0, 4.2, 7.2, 9.4, 6.6, 11.4};
    const double ys[] = {0, 15.6, 11.8, 18.2, 17.2, 10.8, 10.8};
    const int w = 12, h = 19;
    DemoArt art(w, h);
    std::vector<uint8_t> in(size_t(w) * h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) in[size_t(y) * w + x] = InsidePolygon(xs, ys, 7, x + 0.5, y + 0.5);
    in[0] = 1;  // the tip
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in[size_t(y) * w + x]; };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!inside(x, y)) {
                art.Clear(x, y);
                continue;
            }
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            art.Set(x, y, edge ? INK : (y < 4 ? 0xFFFFFF : Mix(0xFFFFFF, 0xC8D4E4, y / 18.0)));
        }
    return art;
}

DemoArt DrawBackground(int info)
{
    const int w = 800, h = 600;
    DemoArt art(w, h);
    const uint32_t deep = 0x0C1426, mid = 0x1E3258, band = 0x080E1C;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // A soft light from the upper middle over a vertical gradient.
            double dx = (x - 400) / 520.0, dy = (y - 120) / 560.0;
            double glow = 1.0 - std::sqrt(dx * dx + dy * dy);
            uint32_t c = Mix(deep, mid, glow);
            // Faint diagonal stripes like a mown pitch.
            if (((x + y) / 40) % 2) c = Mix(c, 0x000000, 0.06);
            art.Set(x, y, c);
        }
    // Title band with a gold rule under it, and a footer band.
    for (int y = 0; y < 46; y++)
        for (int x = 0; x < w; x++) art.Set(x, y, Mix(band, 0x14203A, y / 45.0));
    for (int x = 0; x < w; x++) {
        art.Set(x, 46, GOLD);
        art.Set(x, 47, Mix(GOLD, deep, 0.6));
    }
    for (int y = 548; y < h; y++)
        for (int x = 0; x < w; x++) art.Set(x, y, Mix(0x14203A, band, (y - 548) / 51.0));
    for (int x = 0; x < w; x++) art.Set(x, 548, Mix(STEEL, deep, 0.3));

    // Pitch markings in a line a shade lighter than the ground: halfway line, centre circle, boxes.
    auto line = [&](int x, int y) {
        uint32_t& c = art.rgb[size_t(y) * w + x];
        c = Mix(c, STEEL_LIGHT, 0.10);
    };
    const int top = 80, bottom = 520, left = 60, right = 740;
    for (int x = left; x <= right; x++) {
        line(x, top);
        line(x, bottom);
    }
    for (int y = top + 1; y < bottom; y++) {
        line(left, y);
        line(right, y);
        line(400, y);
    }
    for (int a = 0; a < 720; a++) {
        double t = a * 3.14159265358979 / 360.0;
        line(400 + int(std::lround(std::cos(t) * 80)), 300 + int(std::lround(std::sin(t) * 80)));
    }
    for (int side = 0; side < 2; side++) {
        int x0 = side ? right - 110 : left, x1 = side ? right : left + 110;
        for (int x = x0; x <= x1; x++) {
            line(x, 190);
            line(x, 410);
        }
        int xe = side ? x0 : x1;
        for (int y = 191; y < 410; y++) line(xe, y);
    }

    if (info) {
        // A framed panel for the information page, bevelled like the requester frame.
        const int px = 150, py = 110, pw = 500, ph = 380;
        for (int y = 0; y < ph; y++)
            for (int x = 0; x < pw; x++) {
                const int dist[4] = {y, pw - 1 - x, ph - 1 - y, x};
                int side = 0;
                for (int k = 1; k < 4; k++)
                    if (dist[k] < dist[side]) side = k;
                int d = dist[side];
                if (d < 7) art.Set(px + x, py + y, FrameRing(d, side == 0 || side == 3));
                else art.Set(px + x, py + y, Mix(NIGHT, 0x243456, double(y) / ph));
            }
        for (int x = px + 30; x < px + pw - 30; x++) art.Set(x, py + 60, GOLD);
        DrawInformation(art, px + pw / 2, py + 60);
    }
    return art;
}
