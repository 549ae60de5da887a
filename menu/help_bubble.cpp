// The help bubble: its font, layout, composed sprite and drawing.
#include "menu/help_bubble.h"

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/style_block.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

// Lays text out in a bordered box, paints it once into a sprite and afterwards only draws that
// sprite. A font has to be set before Show, which otherwise returns without any effect. Show
// measures and places the box, renews the sprite if the size differs and has Compose paint it. The
// lines sit in one buffer, each ended by a NUL, and are walked with lineCount. Show and Hide raise
// changed, and drawing a visible bubble clears it.
HelpBubble::HelpBubble(Canvas* screenCanvas, MenuSystem* menus)
    : width(80), height(200), x(10), y(10), visible(0), font(nullptr),
      canvas(screenCanvas ? screenCanvas->Clone() : new Canvas(nullptr)), sprite(nullptr), textColour(0),
      backgroundColour(0x00E0FFFF), borderColour(0), lineCount(0), menu(menus), changed(0)
{
}

HelpBubble::~HelpBubble()
{
    if (font && menu) menu->ReleaseFont(font);
    delete sprite;
    delete canvas;
}

void HelpBubble::SetFont(const char* name)
{
    // Taken before the old one is given back: the same font is not read again.
    Font* taken = name && *name && menu ? menu->GetFont(name) : nullptr;
    if (font && menu) menu->ReleaseFont(font);
    font = taken;
}

void HelpBubble::Show(int atX, int atY, int maxX, int maxY, const char* given)
{
    if (!font) return;
    const char* source = given ? given : "";
    // The final NUL is copied too, since it ends the last line.
    text.assign(source, source + strlen(source) + 1);
    lineCount = 1;
    for (char& c : text)
        if (c == '\n') {
            // "a\nbc" becomes "a", NUL, "bc", NUL with a lineCount of 2; an empty text is one
            // empty line.
            c = 0;
            lineCount++;
        }
    int widest = 0;
    const char* line = text.data();
    for (int i = 0; i < lineCount; i++, line += strlen(line) + 1) widest = std::max(widest, font->TextWidth(line));

    visible = 1;
    // The margins count on both sides: a widest line of 50 and two lines of height 12 give 58 x
    // 28.
    const int w = widest + 2 * BUBBLE_MARGIN_X, h = font->lineHeight * lineCount + 2 * BUBBLE_MARGIN_Y;
    x = atX;
    y = atY;
    // A box 58 wide at x = 100 with maxX 140 moves to 82. The tests against 0 come last, so a box
    // too large for the area keeps its beginning in view and runs over the far edge.
    if (x + w > maxX) x = maxX - w;
    if (y + h > maxY) y = maxY - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // A blank 16-bit sprite holds its full width in bytes.
    if (!sprite || sprite->descriptor.fullWidth / 2 != w || sprite->descriptor.fullHeight != h) {
        delete sprite;
        sprite = new Sprite(w, h, 0, 16, 0);
    }
    width = w;
    height = h;
    Compose();
    changed = 1;
}

void HelpBubble::Compose()
{
    if (!sprite->GetData()) return;
    // Attached anew each time, because Show may have replaced the sprite and with it the pixels.
    canvas->Attach(reinterpret_cast<uint16_t*>(sprite->GetData()), width, height, sprite->descriptor.pitch);
    sprite->Clear(canvas, canvas->ColorFromRGB(backgroundColour));
    // One-pixel strips for the top, bottom, left and right edges; the right and bottom of a Rect
    // are exclusive, so at height 28 the bottom strip is row 27.
    const Rect rows[4] = {{0, 0, width, 1}, {0, height - 1, width, height}, {0, 0, 1, height}, {width - 1, 0, width, height}};
    for (const Rect& r : rows) canvas->FillRect(&r, borderColour, 1);
    font->SetColor(textColour);
    const char* line = text.data();
    for (int i = 0; i < lineCount; i++, line += strlen(line) + 1) {
        font->SetPos(BUBBLE_MARGIN_X, font->lineHeight * i + BUBBLE_MARGIN_Y, ALIGN_LEFT);
        font->Print(canvas, line);
    }
}

void HelpBubble::Hide()
{
    if (!visible) return;
    visible = 0;
    // The area must be presented once more to remove the bubble. Draw does not clear the flag in
    // this state, as it returns early for a hidden bubble.
    changed = 1;
}

void HelpBubble::Draw(Canvas* target)
{
    if (!visible || !sprite || !target) return;
    sprite->Draw(target, x, y);
    changed = 0;
}

void HelpBubble::GetRect(Rect* out) const { *out = Rect{x, y, x + width, y + height}; }
