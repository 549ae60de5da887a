// The face composer's part library of the demo home.
#include "tools/demo_art_faces.h"

#include "core/strings.h"
#include "platform/file.h"
#include "platform/jpeg_decoder.h"
#include "tools/demo_paint.h"
#include "tools/home_file.h"
#include "tools/picture_writer.h"

#include <cmath>
#include <vector>

#include "core/safeguards.h"

using namespace paint;

namespace {

// Paints face layers on 64 x 64 canvases and saves them either one by one as keyed sprites or
// stacked into finished portraits. DrawFacePart hands each list to its painter, and the painters
// share one coordinate system with the face's axis at x = 32, so layers line up without offsets.
// DrawComposedFace lays the opaque pixels over each other from background 0 through the lists in
// ascending order to background 1. WriteDemoFaceParts stores the separate layers, while
// WriteDemoPictures stores composed faces.
constexpr int SIZE = 64;

uint32_t Skin(char set, int variant) { return set == 'w' ? Mix(0xF2C8A0, 0xD89C70, variant / 4.0) : Mix(0x8A5A3A, 0x4A2E1C, variant / 4.0); }

// Indexed by variant - 1 for hair, brows and beard alike, so equal variant numbers match in
// colour.
const uint32_t kHair[DEMO_FACE_VARIANTS] = {0x2A1A0C, 0xC89030, 0x6A3A1A, 0x909090};

void FillEllipse(DemoArt& a, double cx, double cy, double rx, double ry, uint32_t fill, uint32_t outline)
{
    FillShape(
        a, 0, 0, SIZE, SIZE,
        [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0; },
        fill, outline);
}

// Half-width grows from 16 to 19, while half-height is 19 for odd variants and 20 for even ones.
// The neck has no outline and comes last, so it also paints over the chin line between head and
// neck.
void Head(DemoArt& a, char set, int v)
{
    const double rx = 15 + v, ry = 20 - (v & 1);
    FillEllipse(a, 22, 36, 4, 6, Skin(set, v), INK);  // ears
    FillEllipse(a, 42, 36, 4, 6, Skin(set, v), INK);
    FillEllipse(a, 32, 35, rx, ry, Skin(set, v), INK);
    FillRect(a, 27, 53, 10, 11, Skin(set, v));  // neck
}

// An ellipse 3 pixels wider on each side than the head of the same variant, cut off at the
// hairline. Variant 1 ends at y = 24 in the middle and higher towards the sides; variant 3 has a
// straight fringe at y = 28.
void Hair(DemoArt& a, int v)
{
    const uint32_t c = kHair[v - 1];
    FillShape(
        a, 0, 0, SIZE, SIZE,
        [=](double x, double y) {
            const double dx = (x - 32) / (18.0 + v), dy = (y - 30) / (20.0 + v);
            return dx * dx + dy * dy <= 1.0 && y < 22 + v * 2 - std::fabs(x - 32) * (v == 3 ? 0.0 : 0.15);
        },
        c, INK);
}

// The bits of v vary the features separately: odd variants set the eyes 7 instead of 6 pixels from
// the axis, v >> 1 opens them wider, and v & 2 raises the brows of variants 2 and 3 by two pixels.
void Eyes(DemoArt& a, int v)
{
    const uint32_t iris[DEMO_FACE_VARIANTS] = {0x3A6AB0, 0x4A8A3A, 0x5A3A1A, 0x303030};
    for (int side : {-1, 1}) {
        const double cx = 32 + side * (6 + (v & 1));
        FillEllipse(a, cx, 33, 3.5, 2.2 + (v >> 1) * 0.4, WHITE, INK);
        FillDisc(a, cx, 33, 1.3, iris[v - 1], iris[v - 1]);
        FillRect(a, int(cx) - 3, 28 - (v & 2), 7, 1, kHair[v - 1]);  // brows
    }
}

// Shaded from the skin tone of its own variant, which may differ from the head's in a mixed face.
void Nose(DemoArt& a, char set, int v)
{
    const double xs[3] = {32.0, 29.0 - v * 0.5, 35.0 + v * 0.5}, ys[3] = {34.0, 43.0 + v * 0.5, 43.0 + v * 0.5};
    FillPolygon(a, xs, ys, 3, Mix(Skin(set, v), INK, 0.25), Mix(Skin(set, v), INK, 0.5));
}

void Mouth(DemoArt& a, int v)
{
    const uint32_t lips = 0xA03A3A;
    for (int x = 26; x <= 38; x++) {
        const double t = (x - 32) / 6.0;
        // The parabola is 0 at the corners and 1 in the middle. As y grows downwards, variant 1
        // smiles, with corners at 48 and middle at 49.5, rounded to 50; variant 2 bends up to 47,
        // and variant 4 stays flat.
        const int y = int(std::lround(48 + (v == 2 ? -1.5 : 1.5) * (v == 4 ? 0.0 : 1.0 - t * t)));
        a.Set(x, y, lips);
        if (v == 3) a.Set(x, y + 1, lips);
    }
}

void Beard(DemoArt& a, int v)
{
    const uint32_t c = kHair[v - 1];
    FillShape(
        a, 0, 0, SIZE, SIZE,
        [=](double x, double y) {
            const double dx = (x - 32) / (14.0 + v), dy = (y - 38) / 17.0;
            // The beard is painted after the mouth, so this gap around the axis above y = 51 keeps
            // it from covering the lips.
            return dx * dx + dy * dy <= 1.0 && y > 44 - v && !(y < 51 && std::fabs(x - 32) < 7);
        },
        c, INK);
}

}  // namespace

DemoArt DrawFaceBackground(int which)
{
    DemoArt a = Transparent(SIZE, SIZE);
    if (which == 0) {
        GradientRect(a, 0, 0, SIZE, SIZE, STEEL, NIGHT);
    } else {
        // A frame ring, open inside.
        FillRect(a, 0, 0, SIZE, 2, GOLD);
        FillRect(a, 0, SIZE - 2, SIZE, 2, GOLD);
        FillRect(a, 0, 0, 2, SIZE, GOLD);
        FillRect(a, SIZE - 2, 0, 2, SIZE, GOLD);
    }
    return a;
}

// The variant must be 1 to 4, because the painters index their colours with variant - 1. The set
// letter affects only head and nose; the other lists look the same in both sets.
DemoArt DrawFacePart(char set, int list, int variant)
{
    DemoArt a = Transparent(SIZE, SIZE);
    switch (list) {
    case 0: Head(a, set, variant); break;
    case 1: Hair(a, variant); break;
    case 2: Eyes(a, variant); break;
    case 3: Nose(a, set, variant); break;
    case 4: Mouth(a, variant); break;
    default: Beard(a, variant); break;
    }
    return a;
}

int WriteDemoFaceParts(const char* folder, std::string* error)
{
    const std::string dir = DemoSpritePath(folder, "playerimages");
    if (!MakeFolder(dir)) {
        if (error) *error = "cannot make " + dir;
        return 0;
    }
    char name[64];
    for (int which = 0; which < 2; which++) {
        FormatString(name, sizeof name, "playerimages\\bg01_%02d.spr", which);
        const std::string path = DemoSpritePath(folder, name);
        if (!WriteDemoSprite(DrawFaceBackground(which), path, error)) return 0;
    }
    for (char set : {'w', 'b'})
        for (int list = 0; list < DEMO_FACE_LISTS; list++)
            for (int variant = 1; variant <= DEMO_FACE_VARIANTS; variant++) {
                // The variant comes before the list in the name: set 'w', list 1, variant 3
                // becomes w03_01.spr.
                FormatString(name, sizeof name, "playerimages\\%c%02d_%02d.spr", set, variant, list);
                const std::string path = DemoSpritePath(folder, name);
                if (!WriteDemoSprite(DrawFacePart(set, list, variant), path, error)) return 0;
            }
    return 1;
}

const char* const DEMO_PLAYER_PICTURES[2] = {"pics\\player\\demo_keeper.spr", "pics\\player\\demo_striker.spr"};
const char* const DEMO_SAMPLE_PICTURES[4] = {"pictures\\samples\\portrait.bmp", "pictures\\samples\\portrait.pcx",
                                             "pictures\\samples\\portrait.jpg", "pictures\\samples\\portrait.tga"};

DemoArt DrawComposedFace(char set, const int variants[DEMO_FACE_LISTS], int w, int h)
{
    DemoArt face = Transparent(w, h);
    // An 80 x 96 canvas gives offsets 8 and 16. A canvas below 64 gives negative offsets, and Set
    // drops what falls outside.
    const int x0 = (w - SIZE) / 2, y0 = (h - SIZE) / 2;
    auto over = [&](const DemoArt& part) {
        for (int y = 0; y < SIZE; y++)
            for (int x = 0; x < SIZE; x++)
                if (part.opaque[size_t(y) * SIZE + x]) face.Set(x0 + x, y0 + y, part.rgb[size_t(y) * SIZE + x]);
    };
    // Background 0 covers only the centred square, so the margins of a larger canvas need this
    // fill.
    GradientRect(face, 0, 0, w, h, STEEL, NIGHT);
    over(DrawFaceBackground(0));
    for (int list = 0; list < DEMO_FACE_LISTS; list++)
        if (variants[list] > 0) over(DrawFacePart(set, list, variants[list]));
    over(DrawFaceBackground(1));
    return face;
}

int WriteDemoPictures(const char* folder, std::string* error)
{
    auto fail = [error](const std::string& path) {
        if (error) *error = "cannot write " + path;
        return 0;
    };
    // Entries follow the list order from head to beard; the keeper's final 0 leaves the beard out.
    const int keeper[DEMO_FACE_LISTS] = {2, 1, 1, 2, 1, 0}, striker[DEMO_FACE_LISTS] = {1, 3, 2, 1, 3, 2};
    const struct {
        char set;
        const int* variants;
    } players[2] = {{'w', keeper}, {'b', striker}};
    for (int i = 0; i < 2; i++) {
        const std::string path = DemoHomePath(folder, DEMO_PLAYER_PICTURES[i]);
        if (!WriteDemoSprite(DrawComposedFace(players[i].set, players[i].variants, SIZE, SIZE), path, error)) return 0;
    }

    const std::string samples = DemoHomePath(folder, "pictures\\samples");
    if (!MakeFolder(samples)) return fail(samples);
    // A portrait larger than a player picture, so that an import scales it.
    const int portrait[DEMO_FACE_LISTS] = {3, 2, 3, 3, 2, 4};
    const DemoArt art = DrawComposedFace('w', portrait, 80, 96);
    std::vector<uint8_t> bgr;
    // Blue goes first, so 0xF2C8A0 becomes A0 C8 F2. Opacity is ignored here, which works because
    // the composed face fills its whole canvas.
    for (uint32_t c : art.rgb) {
        bgr.push_back(uint8_t(c));
        bgr.push_back(uint8_t(c >> 8));
        bgr.push_back(uint8_t(c >> 16));
    }
    // The slots follow the order of DEMO_SAMPLE_PICTURES, which supplies the paths. All four are
    // encoded before the first is written, so a JPEG failure leaves no new sample behind.
    std::vector<uint8_t> files[4];
    files[0] = MakeBmp(art.width, art.height, 24, bgr, {}, 0);
    files[1] = MakePcx(art.width, art.height, 3, art.width, bgr, {});
    if (!platform::EncodeJpeg(bgr.data(), art.width, art.height, 3, 90, &files[2]))
        return fail(DemoHomePath(folder, DEMO_SAMPLE_PICTURES[2]));
    TgaHeader tga;
    tga.width = int16_t(art.width);
    tga.height = int16_t(art.height);
    tga.descriptor = 0x20;  // top row first
    files[3] = MakeTga(tga, {}, bgr);
    for (int i = 0; i < 4; i++) {
        const std::string path = DemoHomePath(folder, DEMO_SAMPLE_PICTURES[i]);
        if (!platform::WriteWholeFile(path.c_str(), files[i].data(), files[i].size())) return fail(path);
    }
    return 1;
}
