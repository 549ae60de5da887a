// The demo home's look in the graphics demo.
#include "tools/gfx_demo_home.h"

#include "app/setup_resources.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/rect.h"
#include "gfx/sprite.h"

#include <algorithm>
#include <string>

#include "core/safeguards.h"

namespace {

// The fonts and a line of Windows-1252 text for each, short enough for the big ones.
const struct {
    // The order matters: Load fills fonts_ by the same index, and Draw uses entry 1 for the
    // requester's texts and puts the last entry on the bubble.
    const char* name;
    // A \x escape swallows every hex digit after it. Here an l or a t ends it; before a letter
    // from a to f the literal would have to be split.
    const char* line;
} kFonts[GFX_DEMO_HOME_FONT_COUNT] = {
    {"BANKGOTHIC_08.fnt", "BANKGOTHIC_08: Spieler M\xFCller, C\xF4te d'Ivoire, 1.10b"},
    {"BANKGOTHIC_12.fnt", "BANKGOTHIC_12: Spieler M\xFCller, C\xF4te d'Ivoire, 1.10b"},
    {"BANKGOTHIC_16.fnt", "BANKGOTHIC_16: Spieler M\xFCller, 1.10b"},
    {"BANKGOTHIC_24.fnt", "BANKGOTHIC_24: M\xFCller 1.10b"},
    {"SERPENTINELIGHT_32.fnt", "SERPENTINELIGHT_32: Ligen"},
    {"F_8.fnt", "F_8: the tooltip font on its bubble"},
};

// 0x00BBGGRR between two colours.
uint32_t Mix(uint32_t a, uint32_t b, int step, int steps)
{
    // Each channel is mixed on its own in signed arithmetic, so it may fall as well as rise.
    // Halfway (1 of 2) from 0x785A3C to 0x516171 gives 0x655D56. Step 0 gives a exactly, and steps
    // must not be 0.
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        out |= uint32_t(ca + (cb - ca) * step / steps) << shift;
    }
    return out;
}

}  // namespace

// The file layer goes last, after everything that was loaded through it. Null members are fine, so
// a Load that failed midway is cleaned up here too.
GfxDemoHome::~GfxDemoHome()
{
    delete background_;
    for (Sprite* s : frame_) delete s;
    for (Sprite* s : button_) delete s;
    for (Font* f : fonts_) delete f;
    delete files_;
}

// Stops at the first asset that fails and keeps the ones before it for the destructor. Call it
// once per object, since it overwrites the pointers, and call Draw only after it returned 1.
int GfxDemoHome::Load(const char* home, Canvas* canvas)
{
    std::string base = home;
    // File names are resolved against this base, so it has to end in a slash; the empty test comes
    // first because back() needs a character.
    if (base.empty() || base.back() != '/') base += '/';
    files_ = SetupResources(base.c_str());
    if (!files_) return 0;
    int error = 0;
    background_ = new Picture("editor.tga", canvas, files_, &error);
    if (error || !background_->ConvertTo16(canvas, 1)) return 0;
    char name[64];
    for (int i = 0; i < 8; i++) {
        FormatString(name, sizeof name, "REQUEST_OUTL_%02d.spr", i);
        frame_[i] = new Sprite(canvas, files_, name, &error, nullptr, 0);
        if (error) return 0;
    }
    for (int i = 0; i < 9; i++) {
        FormatString(name, sizeof name, "TXTBUTTON04_%02d.SPR", i);
        button_[i] = new Sprite(canvas, files_, name, &error, nullptr, 0);
        if (error) return 0;
    }
    for (int i = 0; i < GFX_DEMO_HOME_FONT_COUNT; i++) {
        fonts_[i] = new Font(files_, kFonts[i].name, &error);
        if (error) return 0;
    }
    return 1;
}

void GfxDemoHome::Draw(Canvas* canvas, const Rect& area)
{
    // The caller's clip is saved because the tiling below narrows it. Each narrower clip is
    // intersected with this one, so nothing is drawn outside the area being repainted.
    int cl, ct, cr, cb;
    canvas->GetClip(&cl, &ct, &cr, &cb);
    background_->DrawRect(canvas, area.left, area.top, area.right - area.left, area.bottom - area.top, area.left,
                          area.top);

    // The requester: its client area in the requesters' colours, the eight frame pieces laid around it
    // as frame windows lay them (edges tiled between the corners), a message and a button.
    int fw = 0, fh = 0, ew = 0, eh = 0;
    // Piece 0 gives the size of all corners and piece 1 that of all edges. The pieces run
    // clockwise from the top left: even numbers are corners, odd ones edges.
    frame_[0]->GetFullSize(&fw, &fh);
    frame_[1]->GetFullSize(&ew, &eh);
    const int x = GFX_DEMO_FRAME_X - fw, y = GFX_DEMO_FRAME_Y - fh;
    const int w = GFX_DEMO_FRAME_W + 2 * fw, h = GFX_DEMO_FRAME_H + 2 * fh;
    // The gradient fills the full outer rectangle, one row at a time; the frame pieces then cover
    // its border.
    for (int row = 0; row < h; row++) {
        Rect line = {x, y + row, x + w, y + row + 1};
        canvas->FillRect(&line, Mix(0x785A3C, 0x516171, row, h), 1);
    }
    canvas->SetClip(std::max(cl, x + fw), ct, std::min(cr, x + w - fw), cb);
    // The last tile may overrun the corner and is cut by the clip. With pieces 16 wide, w is 392
    // and the last tile covers 368 to 384, cut at 376. The edge size must be above 0, or the loop
    // would not advance.
    for (int px = fw; px < w - ew; px += ew) {
        frame_[1]->Draw(canvas, x + px, y);
        frame_[5]->Draw(canvas, x + px, y + h - eh);
    }
    canvas->SetClip(cl, std::max(ct, y + fh), cr, std::min(cb, y + h - fh));
    for (int py = fh; py < h - eh; py += eh) {
        frame_[7]->Draw(canvas, x, y + py);
        frame_[3]->Draw(canvas, x + w - ew, y + py);
    }
    canvas->SetClip(cl, ct, cr, cb);
    frame_[0]->Draw(canvas, x, y);
    frame_[2]->Draw(canvas, x + w - fw, y);
    frame_[6]->Draw(canvas, x, y + h - fh);
    frame_[4]->Draw(canvas, x + w - fw, y + h - fh);

    Font* text = fonts_[1];
    text->SetColor(0xFFFFFF);
    text->SetPos(GFX_DEMO_FRAME_X + GFX_DEMO_FRAME_W / 2, GFX_DEMO_FRAME_Y + 10, 2);
    text->Print(canvas, "A requester of the demo home.");
    int lw = 0, lh = 0, mw = 0, mh = 0;
    button_[0]->GetFullSize(&lw, &lh);
    button_[3]->GetFullSize(&mw, &mh);
    // Centres the left end, the 144-pixel caption and the right end together, taking both ends to
    // be equally wide. With ends of 8 pixels the button starts at 220 + 200 / 2 = 320.
    const int captionWidth = 144, bx = GFX_DEMO_FRAME_X + (GFX_DEMO_FRAME_W - captionWidth - 2 * lw) / 2;
    const int by = GFX_DEMO_FRAME_Y + 44;
    button_[0]->Draw(canvas, bx, by);
    // Holds for the middle tiles and the caption text, so neither spills over the button's ends.
    canvas->SetClip(std::max(cl, bx + lw), ct, std::min(cr, bx + lw + captionWidth), cb);
    for (int px = 0; px < captionWidth; px += mw) button_[3]->Draw(canvas, bx + lw + px, by);
    text->SetColor(0x00FFFF);
    text->SetPos(bx + lw + captionWidth / 2, by + (lh - text->lineHeight) / 2, 2);
    text->Print(canvas, "OK");
    canvas->SetClip(cl, ct, cr, cb);
    button_[6]->Draw(canvas, bx + lw + captionWidth, by);

    // A line in each font; the tooltip font on its light-yellow bubble.
    int ly = GFX_DEMO_LINES_Y;
    for (int i = 0; i < GFX_DEMO_HOME_FONT_COUNT; i++) {
        Font* f = fonts_[i];
        const char* line = kFonts[i].line;
        // The bubble is sized from the measured text, with 4 pixels at each side and 2 above and
        // below, and is filled before the text is printed over it.
        if (i == GFX_DEMO_HOME_FONT_COUNT - 1) {
            Rect bubble = {GFX_DEMO_LINES_X - 4, ly - 2, GFX_DEMO_LINES_X + f->TextWidth(line) + 4,
                           ly + f->lineHeight + 2};
            canvas->FillRect(&bubble, 0xE0FFFF, 1);
            f->SetColor(0x000000);
        } else {
            f->SetColor(0xFFFFFF);
        }
        f->SetPos(GFX_DEMO_LINES_X, ly, 0);
        f->Print(canvas, line);
        ly += f->lineHeight + 6;
    }
}
