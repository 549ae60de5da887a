// The kit designer's pictures drawn in code: design pictures in the colours of their kits.
#include "tools/demo_art_kits.h"

#include "core/strings.h"
#include "engine3d/kit_request.h"
#include "tools/demo_kits.h"
#include "tools/demo_paint.h"

#include "core/safeguards.h"

using namespace paint;

namespace {

// Pure green would be the sprites' key: the green design's picture is a shade darker.
uint32_t Shown(uint32_t colour) { return colour == DEMO_KIT_GREEN ? 0x00E800 : colour; }

// Covers the whole picture, so it has to run before the garment is drawn.
void Backdrop(DemoArt& a)
{
    GradientRect(a, 0, 0, a.width, a.height, NIGHT, DEEP);
}

// A shirt with its pattern: 1 stripes, 2 hoops, anything else plain.
void Shirt(DemoArt& a, int design)
{
    // The pattern pass below finds the cloth by comparing pixels with main, so the fill and the
    // comparison must both use the value after Shown.
    const uint32_t main = Shown(DemoKitColour(KIT_DESIGN_SHIRT, design, 0));
    const uint32_t trim = Shown(DemoKitColour(KIT_DESIGN_SHIRT, design, 1));
    // Twelve corners, mirrored about x = 32; the count given to FillPolygon has to match both
    // arrays.
    const double xs[] = {20, 26, 38, 44, 58, 52, 46, 46, 18, 18, 12, 6};
    const double ys[] = {8, 12, 12, 8, 20, 28, 24, 56, 56, 24, 28, 20};
    FillPolygon(a, xs, ys, 12, main, INK);
    for (int y = 9; y < 56; y++)
        for (int x = 7; x < 58; x++) {
            const size_t at = size_t(y) * size_t(a.width) + size_t(x);
            // Only pixels in exactly the main colour count as cloth, which spares the ink outline
            // while the loops run over a plain box.
            if (a.rgb[at] != main) continue;
            // Whole-number division makes the bands: x = 15 to 19 gives 3, which is odd, so that
            // stripe takes the trim; hoops are 6 pixels high, with trim at y = 18 to 23.
            const bool band = design == 1 ? (x / 5) % 2 == 1 : design == 2 ? (y / 6) % 2 == 1 : false;
            if (band) a.Set(x, y, trim);
        }
}

// The legs part at (32, 30). Design 2 gets a stripe down each side, any other design a band across
// each leg above the hem.
void Shorts(DemoArt& a, int design)
{
    const uint32_t main = DemoKitColour(KIT_DESIGN_SHORTS, design, 0);
    const uint32_t trim = DemoKitColour(KIT_DESIGN_SHORTS, design, 1);
    const double xs[] = {12, 52, 56, 36, 32, 28, 8};
    const double ys[] = {14, 14, 50, 50, 30, 50, 50};
    FillPolygon(a, xs, ys, 7, main, INK);
    if (design == 2) {
        FillRect(a, 11, 18, 3, 30, trim);
        FillRect(a, 50, 18, 3, 30, trim);
    } else {
        FillRect(a, 10, 46, 18, 3, trim);
        FillRect(a, 37, 46, 18, 3, trim);
    }
}

// Only design 2 uses the trim, as two rings; the others get a cuff mixed from main and ink. The
// bars span x = 25 to 38, between the leg's edges at 24 and 40.
void Sock(DemoArt& a, int design)
{
    const uint32_t main = DemoKitColour(KIT_DESIGN_SOCKS, design, 0);
    const uint32_t trim = DemoKitColour(KIT_DESIGN_SOCKS, design, 1);
    const double xs[] = {24, 40, 40, 52, 52, 24};
    const double ys[] = {6, 6, 40, 46, 56, 56};
    FillPolygon(a, xs, ys, 6, main, INK);
    if (design == 2) {
        FillRect(a, 25, 10, 14, 4, trim);
        FillRect(a, 25, 17, 14, 4, trim);
    } else {
        FillRect(a, 25, 7, 14, 4, Mix(main, INK, 0.2));
    }
}

}  // namespace

// Takes the shirt and shorts counts off the running number and adds 1, as designs count from 1.
// With 3 shirts and 2 shorts, number 4 would be shorts design 2 and number 5 sock design 1. The
// number is not checked against the total, so callers keep it below that.
DemoArt DrawDesignPicture(int number)
{
    DemoArt a(DEMO_DESIGN_PICTURE_SIDE, DEMO_DESIGN_PICTURE_SIDE);
    Backdrop(a);
    const int shirts = DemoKitDesigns(KIT_DESIGN_SHIRT), shorts = DemoKitDesigns(KIT_DESIGN_SHORTS);
    if (number < shirts) Shirt(a, number + 1);
    else if (number < shirts + shorts) Shorts(a, number - shirts + 1);
    else Sock(a, number - shirts - shorts + 1);
    return a;
}

DemoArt DrawPreviewFrame()
{
    const int w = DEMO_PREVIEW_WIDTH + 4, h = DEMO_PREVIEW_HEIGHT + 4;
    DemoArt a(w, h);
    BevelBox(a, 0, 0, w, h, STEEL, STEEL_DARK, true);
    // Cut after the bevel is drawn, leaving its outer two pixels on each side.
    ClearRect(a, 2, 2, DEMO_PREVIEW_WIDTH, DEMO_PREVIEW_HEIGHT);
    return a;
}

DemoArt DrawPreviewClip()
{
    // A dark rim round the picture, its corners rounded.
    const int w = DEMO_PREVIEW_WIDTH + 2, h = DEMO_PREVIEW_HEIGHT + 2;
    DemoArt a = Transparent(w, h);
    FillRect(a, 0, 0, w, 1, INK);
    FillRect(a, 0, h - 1, w, 1, INK);
    FillRect(a, 0, 0, 1, h, INK);
    FillRect(a, w - 1, 0, 1, h, INK);
    // Fills a small triangle inside each corner, three pixels in the first row, then two, then
    // one; some pixels are set twice. The four lines mirror it into the four corners.
    for (int k = 1; k < 4; k++)
        for (int d = 0; d < 4 - k; d++) {
            a.Set(k, 1 + d, INK), a.Set(1 + d, k, INK);
            a.Set(w - 1 - k, 1 + d, INK), a.Set(w - 2 - d, k, INK);
            a.Set(k, h - 2 - d, INK), a.Set(1 + d, h - 1 - k, INK);
            a.Set(w - 1 - k, h - 2 - d, INK), a.Set(w - 2 - d, h - 1 - k, INK);
        }
    return a;
}

// Stops at the first sprite that fails; those already written stay on disk.
int WriteDemoKitSprites(const char* folder, std::string* error)
{
    auto write = [&](const DemoArt& art, const char* name) {
        return WriteDemoSprite(art, DemoSpritePath(folder, name), error);
    };
    const int count = DemoKitDesigns(KIT_DESIGN_SHIRT) + DemoKitDesigns(KIT_DESIGN_SHORTS) +
                      DemoKitDesigns(KIT_DESIGN_SOCKS);
    for (int n = 0; n < count; n++) {
        char name[32];
        FormatString(name, sizeof name, "pl_designs_%02d.spr", n);
        if (!write(DrawDesignPicture(n), name)) return 0;
    }
    return write(DrawPreviewFrame(), "edit3dplay_win.spr") && write(DrawPreviewClip(), "edit3dplay_clip.spr");
}
