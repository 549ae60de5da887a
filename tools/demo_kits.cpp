// The demo kits: configuration files listing every design's subdesigns, and their textures painted
// texel by texel for the demo player's texture coordinates (v 0 at the top; u once round a part with
// the front at u 0.5, the shirt's front and back each from u 0 to 1 as seen from their own side).
#include "tools/demo_kits.h"

#include "tools/home_file.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "core/safeguards.h"

namespace {

constexpr uint32_t KEY = 0x00FF00;
constexpr uint32_t INK = 0x141418;
constexpr uint32_t WHITE = 0xF4F4F0;

const char* const kFileTitles[KIT_DESIGN_PARTS] = {"shirts: front, back and arm", "shoes", "shorts",
                                                 "skin: head, leg, hands and arms", "socks"};
const char* const kDesignTitles[KIT_DESIGN_PARTS][DEMO_KIT_MAX_DESIGNS] = {
    {"stripes", "hoops", "plain", "pure green"},
    {"three stripes", "white"},
    {"plain", "side stripe"},
    {"fair", "dark"},
    {"plain", "hooped top"},
};
// Texture names of a subdesign line, "pl_<base><design><subdesign>_t0".
const char* const kTextureBases[KIT_DESIGN_PARTS][3] = {
    {"shirtfront", "shirtback", "shirtarm"}, {"shoe"}, {"shorts"}, {"head", "leg", "handsarm"}, {"sock"},
};

// The two colours of each subdesign: main and trim (skin: skin and hair).
struct Colours {
    uint32_t main, trim;
};
const Colours kColours[KIT_DESIGN_PARTS][DEMO_KIT_MAX_DESIGNS][4] = {
    {{{0xC8102E, WHITE}, {0x1848B0, WHITE}, {0x202020, WHITE}},
     {{0x108A3C, WHITE}, {0x14205A, 0xF2C81E}},
     {{0xD01818, WHITE}, {0x6CB4E8, WHITE}, {WHITE, 0x14205A}, {0xF2D01E, 0x14205A}},
     {{DEMO_KIT_GREEN, DEMO_KIT_GREEN}}},
    {{{0x181818, WHITE}, {0x181818, 0xD01818}}, {{WHITE, 0x181818}, {0xD8B040, 0x181818}}},
    {{{WHITE, 0x14205A}, {0x181818, WHITE}, {0x14205A, WHITE}}, {{WHITE, 0xD01818}, {0x181818, WHITE}}},
    {{{0xF0C8A0, 0x5A3A1E}, {0xF0C8A0, 0xE0C060}}, {{0x9A6440, 0x1A1410}, {0x5C3A24, 0x101010}}},
    {{{WHITE, WHITE}, {0xD01818, 0xD01818}, {0x14205A, 0x14205A}}, {{WHITE, 0xD01818}, {0x181818, 0xF2C81E}}},
};

enum ShirtStyle { STRIPES = 1, HOOPS = 2, PLAIN = 3, GREEN = 4 };

using Painter = std::function<uint32_t(int x, int y)>;

TexFile Paint(int w, int h, const Painter& paint)
{
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) pixels[size_t(y) * size_t(w) + size_t(x)] = paint(x, y);
    return MakeTexChain(24, w, h, pixels);
}

uint32_t Scale(uint32_t c, double f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double v = double(c >> shift & 255) * f;
        out |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5) << shift;
    }
    return out;
}

// A little weave so that cloth and skin are not flat; the pure green stays exact.
uint32_t Grain(uint32_t c, int x, int y)
{
    if (c == DEMO_KIT_GREEN) return c;
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    return Scale(c, 0.96 + 0.04 * double((h >> 4) % 3) / 2.0);
}

// Digits and letters of 3 x 5 (W 5 x 5) cells, top row first.
const char* const kDigits[10][5] = {
    {"111", "101", "101", "101", "111"}, {"010", "110", "010", "010", "111"}, {"111", "001", "111", "100", "111"},
    {"111", "001", "111", "001", "111"}, {"101", "101", "111", "001", "001"}, {"111", "100", "111", "001", "111"},
    {"111", "100", "111", "101", "111"}, {"111", "001", "010", "010", "010"}, {"111", "101", "111", "101", "111"},
    {"111", "101", "111", "001", "111"},
};
const char* const kLetterT[5] = {"111", "010", "010", "010", "010"};
const char* const kLetterW[5] = {"10001", "10001", "10101", "10101", "01010"};
const char* const kLetterK[5] = {"101", "110", "100", "110", "101"};

// The glyph's cell at (x, y) of its drawing at (x0, y0), cells of scale pixels.
bool InGlyph(const char* const* rows, int x0, int y0, int scale, int x, int y)
{
    if (x < x0 || y < y0) return false;
    int cx = (x - x0) / scale, cy = (y - y0) / scale;
    if (cy >= 5) return false;
    const char* row = rows[cy];
    int n = 0;
    while (row[n]) n++;
    return cx < n && row[cx] == '1';
}

// A digit's place on a shirt back: alone in the middle, the tens left of it, the units right of it.
constexpr int DIGIT_SCALE = 5, DIGIT_TOP = 14;
int DigitLeft(int place) { return place == 0 ? 25 : place == 1 ? 14 : 35; }

bool InDigit(int digit, int place, int x, int y)
{
    return InGlyph(kDigits[digit], DigitLeft(place), DIGIT_TOP, DIGIT_SCALE, x, y);
}

// White digits with an ink rim, so that they read on light and dark shirts alike.
uint32_t NumberTexel(int digit, int place, int x, int y)
{
    if (InDigit(digit, place, x, y)) return WHITE;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (InDigit(digit, place, x + dx, y + dy)) return INK;
    return KEY;
}

uint32_t ShirtBody(int style, const Colours& c, int x, int y, int side)
{
    switch (style) {
    case STRIPES: return (x * 8 / side) % 2 ? c.trim : c.main;
    case HOOPS: return (y * 8 / side) % 2 ? c.trim : c.main;
    default: return c.main;
    }
}

// Front and back: the body, a collar band, on the front a V below it.
uint32_t ShirtTexel(int style, const Colours& c, int k, int x, int y)
{
    const int side = DEMO_SHIRT_SIDE;
    const uint32_t trim = style == STRIPES || style == HOOPS ? INK : c.trim;
    if (y < 3) return trim;
    if (k == 0) {
        double v = std::fabs(double(x) + 0.5 - side / 2.0) + 1.4 * double(y);
        if (v < 11.0) return Scale(c.main, 0.55);
        if (v < 14.0) return trim;
    }
    return Grain(ShirtBody(style, c, x, y, side), x, y);
}

// The sleeve: row 0 lies on the shoulders; a cuff at its end.
uint32_t ArmTexel(int style, const Colours& c, int x, int y)
{
    const int side = 32;
    if (style == HOOPS) return Grain((y * 4 / side) % 2 ? c.trim : c.main, x, y);
    if (y >= 27) return Grain(c.trim, x, y);
    return Grain(c.main, x, y);
}

// Three slanted stripes on each side (u 0 to 1/4 the right side, 1/4 to 1/2 the toe, the left side,
// the heel), and the sole.
uint32_t ShoeTexel(const Colours& c, int x, int y)
{
    if (y >= 13) return c.trim == WHITE ? 0xE8E0D0 : WHITE;
    const bool side = x < 16 || (x >= 32 && x < 48);
    if (side && y >= 3) {
        int s = (x % 16) - (y - 3) / 3;
        if ((s >= 3 && s < 5) || (s >= 7 && s < 9) || (s >= 11 && s < 13)) return c.trim;
    }
    return Grain(c.main, x, y);
}

uint32_t ShortsTexel(int design, const Colours& c, int x, int y)
{
    if (design == 2 && ((x >= 14 && x < 18) || (x >= 46 && x < 50))) return c.trim;
    if (design == 1 && y >= 29) return c.trim;
    return Grain(c.main, x, y);
}

uint32_t SockTexel(int design, const Colours& c, int x, int y)
{
    if (design == 1 && y < 4) return Scale(c.main, 0.85);
    if (design == 2 && ((y >= 2 && y < 6) || (y >= 9 && y < 13))) return c.trim;
    return Grain(c.main, x, y);
}

// The head round from the back (u 0), the face at u 1/2; hair on top and down the back.
uint32_t HeadTexel(const Colours& c, int x, int y)
{
    const double u = (double(x) + 0.5) / 64.0, v = (double(y) + 0.5) / 32.0;
    const double fromFront = std::fabs(u - 0.5);
    const double hairline = fromFront > 0.25 ? 0.8 : 0.36 + 0.1 * (fromFront / 0.25);
    if (v < hairline) return Grain(c.trim, x, y);
    const uint32_t skin = c.main;
    // Eyes, brows and mouth.
    if ((x == 27 || x == 28 || x == 35 || x == 36) && (y == 17 || y == 18)) return y == 17 ? WHITE : 0x202020;
    if ((x >= 26 && x <= 29) || (x >= 34 && x <= 37)) {
        if (y == 15) return Scale(c.trim, 0.9);
    }
    if (x >= 29 && x <= 34 && y == 26) return Scale(skin, 0.6);
    if ((x == 31 || x == 32) && y >= 20 && y <= 22) return Scale(skin, 0.85);
    // Ears at the sides.
    if ((std::fabs(u - 0.25) < 0.03 || std::fabs(u - 0.75) < 0.03) && y >= 14 && y <= 21) return Scale(skin, 0.88);
    return Grain(skin, x, y);
}

uint32_t SkinTexel(const Colours& c, int x, int y) { return Grain(c.main, x, y); }

std::string ConfigLine(int part, int design, int subdesign)
{
    std::string line;
    for (int k = 0; k < 3 && kTextureBases[part][k]; k++) {
        if (k) line += ',';
        line += DemoKitTextureName(part, design, subdesign, k);
    }
    return line;
}

int NamesPerLine(int part) { return part == KIT_DESIGN_SHIRT || part == KIT_DESIGN_SKIN ? 3 : 1; }

}  // namespace

const int DEMO_KIT_SUBDESIGNS[KIT_DESIGN_PARTS][DEMO_KIT_MAX_DESIGNS] = {
    {3, 2, 4, 1}, {2, 2}, {3, 2}, {2, 2}, {3, 2},
};

int DemoKitDesigns(int part)
{
    int n = 0;
    while (n < DEMO_KIT_MAX_DESIGNS && DEMO_KIT_SUBDESIGNS[part][n] > 0) n++;
    return n;
}

uint32_t DemoKitColour(int part, int design, int trim)
{
    const Colours& c = kColours[part][design - 1][0];
    return trim ? c.trim : c.main;
}

std::string MakeDemoKitConfig(int part)
{
    const char* crlf = "\r\n";
    std::string text = std::string("; Kit designs of the demo home: ") + kFileTitles[part] + crlf;
    text += "designs " + std::to_string(DemoKitDesigns(part)) + crlf + crlf;
    for (int d = 1; d <= DemoKitDesigns(part); d++) {
        char header[64];
        snprintf(header, sizeof header, "*design%02d %s", d, kDesignTitles[part][d - 1]);
        text += std::string(header) + crlf + "subdesigns" + crlf;
        for (int s = 1; s <= DEMO_KIT_SUBDESIGNS[part][d - 1]; s++) text += ConfigLine(part, d, s) + crlf;
        text += crlf;
    }
    return text;
}

std::string DemoKitTextureName(int part, int design, int subdesign, int k)
{
    char name[64];
    snprintf(name, sizeof name, "pl_%s%02d%02d_t0", kTextureBases[part][k], design, subdesign);
    return name;
}

TexFile MakeDemoKitTexture(int part, int design, int subdesign, int k)
{
    const Colours& c = kColours[part][design - 1][subdesign - 1];
    switch (part) {
    case KIT_DESIGN_SHIRT:
        if (k == 2) return Paint(32, 32, [&](int x, int y) { return ArmTexel(design, c, x, y); });
        return Paint(DEMO_SHIRT_SIDE, DEMO_SHIRT_SIDE, [&](int x, int y) { return ShirtTexel(design, c, k, x, y); });
    case KIT_DESIGN_SHOE: return Paint(64, 16, [&](int x, int y) { return ShoeTexel(c, x, y); });
    case KIT_DESIGN_SHORTS: return Paint(64, 32, [&](int x, int y) { return ShortsTexel(design, c, x, y); });
    case KIT_DESIGN_SKIN:
        if (k == 0) return Paint(64, 32, [&](int x, int y) { return HeadTexel(c, x, y); });
        return Paint(32, 32, [&](int x, int y) { return SkinTexel(c, x, y); });
    default: return Paint(32, 32, [&](int x, int y) { return SockTexel(design, c, x, y); });
    }
}

TexFile MakeDemoNumberTexture(int digit, int place)
{
    return Paint(DEMO_SHIRT_SIDE, DEMO_SHIRT_SIDE, [&](int x, int y) { return NumberTexel(digit, place, x, y); });
}

TexFile MakeDemoSponsorTexture()
{
    // "TWK" in ink on a gold band across the chest.
    const int x0 = 8, x1 = 56, y0 = 24, y1 = 40, scale = 2;
    return Paint(DEMO_SHIRT_SIDE, DEMO_SHIRT_SIDE, [&](int x, int y) -> uint32_t {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) return KEY;
        const bool corner = (x == x0 || x == x1 - 1) && (y == y0 || y == y1 - 1);
        if (corner) return KEY;
        if (x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1) return INK;
        const int ty = y0 + 3;
        if (InGlyph(kLetterT, 19, ty, scale, x, y) || InGlyph(kLetterW, 27, ty, scale, x, y) ||
            InGlyph(kLetterK, 39, ty, scale, x, y))
            return INK;
        return 0xE8B84A;
    });
}

int WriteDemoKits(const char* home, std::string* error)
{
    std::vector<HomeFile> files;
    for (int part = 0; part < KIT_DESIGN_PARTS; part++) {
        std::string text = MakeDemoKitConfig(part);
        files.push_back({std::string("engine/textures/configfiles/") + KitConfigFileName(part),
                         std::vector<uint8_t>(text.begin(), text.end())});
        for (int d = 1; d <= DemoKitDesigns(part); d++)
            for (int s = 1; s <= DEMO_KIT_SUBDESIGNS[part][d - 1]; s++)
                for (int k = 0; k < NamesPerLine(part); k++)
                    files.push_back({"engine/textures/soccertextures/" + DemoKitTextureName(part, d, s, k) + ".tex",
                                     EncodeTex(MakeDemoKitTexture(part, d, s, k))});
    }
    // Named as the composition asks for them: "number0%d", "number%dX" and "numberX%d".
    auto number = [&](const std::string& name, int digit, int place) {
        const std::string path = "engine/textures/soccernumbers/" + name + "_c0.tex";
        files.push_back({path, EncodeTex(MakeDemoNumberTexture(digit, place))});
    };
    for (int digit = 0; digit <= 9; digit++) {
        const std::string n = std::to_string(digit);
        if (digit > 0) {
            number("number0" + n, digit, 0);
            number("number" + n + "x", digit, 1);
        }
        number("numberx" + n, digit, 2);
    }
    files.push_back({"engine/textures/soccerwerbung/werb01_1_t0.tex", EncodeTex(MakeDemoSponsorTexture())});
    return WriteHomeFiles(home,
                          {"engine", "engine/textures", "engine/textures/configfiles", "engine/textures/soccertextures",
                           "engine/textures/soccernumbers", "engine/textures/soccerwerbung"},
                          files, error);
}
