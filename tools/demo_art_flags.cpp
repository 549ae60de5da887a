// The demo home's nation flags drawn in code.
#include "tools/demo_art_flags.h"

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "core/strings.h"
#include "tools/ani_writer.h"
#include "tools/demo_paint.h"

#include "core/safeguards.h"

using namespace paint;

namespace {

constexpr double PI = 3.14159265358979;

const uint32_t kColours[] = {
    0xC8202C,  // red
    0xF4F4F0,  // white
    0x1E3C9C,  // blue
    0x1A8A3C,  // green
    0xF0C81E,  // yellow
    0x18181C,  // black
    0xE8761C,  // orange
    0x5AAAE6,  // sky
    0x801C30,  // maroon
    0x1A8C8C,  // teal
};
constexpr int COLOURS = int(sizeof kColours / sizeof kColours[0]);
constexpr int DESIGNS = 10;

struct FlagDesign {
    int design;
    uint32_t a, b, c;
};

// One design and three different colours for each nation, no two nations alike: the designs take turns
// and each takes colour triples from a fixed sequence, skipping those it has used.
std::vector<FlagDesign> MakeNationDesigns()
{
    std::vector<FlagDesign> designs(DEMO_LAST_NATION + 1, FlagDesign{0, 0, 0, 0});
    std::set<std::tuple<int, int, int, int>> used;
    uint32_t seed = 12345;
    for (int code = DEMO_FIRST_NATION; code <= DEMO_LAST_NATION; code++) {
        int d = (code - DEMO_FIRST_NATION) % DESIGNS, a, b, c;
        do {
            seed = seed * 1103515245u + 12345u;
            a = int(seed >> 16) % COLOURS;
            b = int(seed >> 20) % COLOURS;
            c = int(seed >> 24) % COLOURS;
        } while (a == b || b == c || a == c || used.count({d, a, b, c}));
        used.insert({d, a, b, c});
        designs[size_t(code)] = {d, kColours[a], kColours[b], kColours[c]};
    }
    return designs;
}

const FlagDesign& NationDesign(int code)
{
    static const std::vector<FlagDesign> designs = MakeNationDesigns();
    return designs[size_t(code)];
}

// The colour at (u, v) of the unit flag (u, v in 0..1 across and down; aspect = width / height).
uint32_t FlagColour(const FlagDesign& f, double u, double v, double aspect)
{
    const double x = u * aspect;  // in heights, so that discs and crosses stay round and square
    switch (f.design) {
    case 0: return u < 1 / 3.0 ? f.a : u < 2 / 3.0 ? f.b : f.c;
    case 1: return v < 1 / 3.0 ? f.a : v < 2 / 3.0 ? f.b : f.c;
    case 2: {  // a cross towards the hoist, edged
        double cx = 0.36 * aspect, dx = std::fabs(x - cx), dy = std::fabs(v - 0.5);
        if (dx < 0.07 || dy < 0.07) return f.c;
        if (dx < 0.14 || dy < 0.14) return f.b;
        return f.a;
    }
    case 3: {  // two bands and a disc
        double d = std::hypot(x - aspect / 2, v - 0.5);
        if (d < 0.24) return f.c;
        return v < 0.5 ? f.a : f.b;
    }
    case 4: {  // a hoist band with a star, the fly plain
        if (u >= 1 / 3.0) return f.b;
        double px = x - aspect / 6, py = v - 0.5, r = std::hypot(px, py), t = std::atan2(py, px) + PI / 2;
        double k = std::fmod(t + 20 * PI, 2 * PI / 5) / (2 * PI / 5);
        double edge = 0.1 + 0.13 * std::fabs(k - 0.5) * 2;
        return r < edge ? f.c : f.a;
    }
    case 5: {  // a diagonal band from the lower hoist to the upper fly
        double s = v + u - 1;
        if (std::fabs(s) < 0.12) return f.c;
        return s < 0 ? f.a : f.b;
    }
    case 6: {  // stripes and a canton
        if (u < 0.4 && v < 0.6) return f.c;
        return int(v * 5) % 2 ? f.b : f.a;
    }
    case 7: {  // a ringed disc on a plain field
        double d = std::hypot(x - aspect / 2, v - 0.5);
        if (d < 0.2) return f.b;
        if (d < 0.28) return f.c;
        return f.a;
    }
    case 8: {  // two bands and a hoist triangle
        if (x < 0.5 - std::fabs(v - 0.5)) return f.c;
        return v < 0.5 ? f.a : f.b;
    }
    default: {  // a saltire with a square at its centre
        double dx = std::fabs(x - aspect / 2), dy = std::fabs(v - 0.5);
        if (dx < 0.12 && dy < 0.12) return f.c;
        if (std::fabs(u - v) < 0.09 || std::fabs(u + v - 1) < 0.09) return f.b;
        return f.a;
    }
    }
}

// The groups' flags: a ring of gold stars on blue (0), a white globe on teal (1); no nation: a pale
// field with a grey diagonal.
uint32_t SpecialColour(int code, double u, double v, double aspect)
{
    double x = u * aspect, d = std::hypot(x - aspect / 2, v - 0.5);
    if (code == 0) {
        for (int i = 0; i < 12; i++) {
            double t = i * PI / 6;
            if (std::hypot(x - aspect / 2 - 0.3 * std::cos(t), v - 0.5 - 0.3 * std::sin(t)) < 0.045) return GOLD;
        }
        return 0x1E3C9C;
    }
    if (code == 1) {
        if (d < 0.3 && (d > 0.25 || std::fabs(x - aspect / 2) < 0.025 || std::fabs(v - 0.5) < 0.025)) return WHITE;
        return 0x1A8C8C;
    }
    return std::fabs(u - v) < 0.08 ? 0x9AA4B0 : 0xDCE0E6;
}

uint32_t FlagAt(int code, double u, double v, double aspect)
{
    if (code >= DEMO_FIRST_NATION && code <= DEMO_LAST_NATION) return FlagColour(NationDesign(code), u, v, aspect);
    return SpecialColour(code, u, v, aspect);
}

int WriteWavingFlag(int code, const std::string& path)
{
    AniFile file;
    file.descriptor.flags = IMAGE_COLOR_KEY;
    file.descriptor.bitsPerPixel = 16;
    file.descriptor.colourKey = DEMO_GREEN_KEY;
    file.descriptor.pitch = 32 * 2;
    file.descriptor.height = 22;
    file.descriptor.fullWidth = 32;
    file.descriptor.fullHeight = 22;
    file.sequences.push_back(MakeAniSequence("wave", 10, {{0, DEMO_FLAG_WAVE_FRAMES - 1, 0, 0}}));
    for (int f = 0; f < DEMO_FLAG_WAVE_FRAMES; f++) {
        DemoArt frame = DrawWavingFlag(code, f);
        file.frames.push_back(MakeAniFrame16(frame.width, frame.height, frame.To555(DEMO_GREEN_KEY)));
    }
    return SaveAniFile(path.c_str(), file);
}

}  // namespace

DemoArt DrawFlag(int code, int w, int h)
{
    DemoArt art(w, h);
    const double aspect = double(w) / h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) art.Set(x, y, FlagAt(code, (x + 0.5) / w, (y + 0.5) / h, aspect));
    // A dark rim keeps light flags apart from light backgrounds.
    for (int x = 0; x < w; x++) {
        art.Set(x, 0, Mix(art.rgb[size_t(x)], INK, 0.6));
        art.Set(x, h - 1, Mix(art.rgb[size_t(h - 1) * w + x], INK, 0.6));
    }
    for (int y = 1; y < h - 1; y++) {
        art.Set(0, y, Mix(art.rgb[size_t(y) * w], INK, 0.6));
        art.Set(w - 1, y, Mix(art.rgb[size_t(y) * w + w - 1], INK, 0.6));
    }
    return art;
}

DemoArt DrawWavingFlag(int code, int frame)
{
    // An 18 pixel high cloth whose columns rise and fall on a wave that runs from the hoist to the fly,
    // shaded by the slope; the hoist stays still.
    const int w = 32, h = 22, cloth = 18;
    DemoArt art = Transparent(w, h);
    const double phase = 2 * PI * frame / DEMO_FLAG_WAVE_FRAMES, aspect = double(w) / cloth;
    for (int x = 0; x < w; x++) {
        double reach = double(x) / (w - 1), t = 2 * PI * x / 22.0 - phase;
        int dy = int(std::lround(2.0 * reach * std::sin(t)));
        double light = 0.22 * reach * std::cos(t);
        for (int y = 0; y < cloth; y++) {
            uint32_t c = FlagAt(code, (x + 0.5) / w, (y + 0.5) / cloth, aspect);
            c = light > 0 ? Mix(c, WHITE, light) : Mix(c, INK, -light);
            art.Set(x, 2 + dy + y, c);
        }
    }
    return art;
}

int WriteDemoFlags(const char* folder, std::string* error)
{
    char name[64];
    for (int code = DEMO_NEUTRAL_FLAG; code <= DEMO_LAST_NATION; code++) {
        if (code == DEMO_NEUTRAL_FLAG) CopyString(name, "neutralflag94x64.spr");
        else FormatString(name, sizeof name, "flag94x64_%02d.spr", code);
        std::string path = DemoSpritePath(folder, name);
        if (!WriteDemoSprite(DrawFlag(code, 94, 64), path, error)) return 0;
        if (code < DEMO_FIRST_NATION) continue;
        FormatString(name, sizeof name, "flag32x22_%02d.ani", code);
        path = DemoSpritePath(folder, name);
        if (!WriteWavingFlag(code, path)) {
            if (error) *error = "cannot write " + path;
            return 0;
        }
    }
    return 1;
}
