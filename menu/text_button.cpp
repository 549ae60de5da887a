// Text buttons: their pieces, layout, drawing, caption and style messages.
#include "menu/text_button.h"

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/style_block.h"
#include "menu/window.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

constexpr int NO_FONT_CHARACTER_WIDTH = 12;
constexpr int NO_FONT_LINE_HEIGHT = 16;

}  // namespace

// Measures the caption, takes the pieces, and lets Layout build the rectangle from both. The early
// returns leave a consistent object: handles not yet filled stay empty, so the destructor can run
// after a failed load.
TextButton::TextButton(int id, int x, int y, const char* fontName, const char* text, const char* spriteName,
                       int toggle, Window* owner, int* error)
    : ButtonBase(id, x, y, owner), font(nullptr), caption(text ? text : ""), colourNormal(TEXT_BUTTON_NORMAL),
      colourHover(TEXT_BUTTON_HOVER), colourSelected(TEXT_BUTTON_SELECTED), captionYOffset(0), leftWidth(0),
      captionCentring(0), captionWidth(0), boxWidth(0), boxHeight(0), alignment(ALIGN_LEFT)
{
    kind = GADGET_TEXT_BUTTON;
    mode = toggle ? BUTTON_TOGGLE : BUTTON_PUSH;
    if (error) *error = 0;
    if (window && window->menu && fontName) font = window->menu->GetFont(fontName);
    int lineHeight = NO_FONT_LINE_HEIGHT;
    if (font) {
        captionWidth = font->TextWidth(caption.c_str());
        lineHeight = font->lineHeight;
    } else {
        captionWidth = NO_FONT_CHARACTER_WIDTH * int(caption.size());
    }
    if (!spriteName) {
        // Without pieces the box is the caption's own size, and Draw later clips the text to this
        // width. Layout finds no piece then and leaves the rectangle alone.
        boxWidth = int16_t(captionWidth);
        boxHeight = int16_t(lineHeight);
        SetSize(boxWidth, boxHeight);
        return;
    }
    std::string base;
    int first = 0;
    SplitSpriteName(spriteName, &base, &first);
    // A push button numbered from 5 has the pieces 6, 9 and 12 in set 1; a toggle button numbered
    // from 0 has 3, 7 and 11 in set 3. A push button's set 3 stays empty, which Draw tests for.
    const int sets = mode == BUTTON_TOGGLE ? 4 : 3;
    for (int set = 0; set < sets; set++) {
        for (int piece = 0; piece < 3; piece++) {
            if (!TakeSprite(base, first + set + piece * sets, 1, &pieces[3 * set + piece])) {
                if (error) *error = 2;
                return;
            }
        }
    }
    int fullHeight = 0;
    Piece(0, 0)->GetFullSize(&leftWidth, &fullHeight);
    // A piece 30 high and a line of 16 give 7. A line taller than the piece gives a negative
    // value, which moves the caption above the piece's top.
    captionCentring = (fullHeight - lineHeight) >> 1;
    // Must run while boxWidth is still 0, so that the measured caption width counts. From then on
    // the box rules: outer pieces of 10 each and a caption of 60 make a box of 80, and later calls
    // get 80 - 20 = 60 back.
    Layout();
    boxWidth = int16_t(rect.right - rect.left);
    boxHeight = int16_t(rect.bottom - rect.top);
}

TextButton::~TextButton()
{
    if (font && window && window->menu) window->menu->ReleaseFont(font);
    ReleaseSprites(pieces, TEXT_BUTTON_PIECES);
}

void TextButton::Layout()
{
    Rect box{};
    int laidOut = 0;
    for (int set = 0; set < 4; set++) {
        Sprite* left = Piece(set, 0);
        if (!left) continue;
        int lw = 0, lh = 0, rw = 0, rh = 0, ox = 0, oy = 0;
        left->GetDimensions(&lw, &lh);
        if (Sprite* right = Piece(set, 2)) right->GetDimensions(&rw, &rh);
        left->GetOffset(&ox, &oy);
        // Worked out once, from set 0, and then used for the other sets too, so that the caption
        // area is equally wide in every state. With a box width of 0 or less the previous width
        // stays.
        if (set == 0 && boxWidth > 0) captionWidth = boxWidth - rw - lw;
        box = box.Unite(Rect{ox, oy, ox + lw + captionWidth + rw, oy + lh});
        laidOut = 1;
    }
    // The box was gathered relative to the origin and is moved there only now; without any left
    // piece the old rectangle stands.
    if (laidOut) rect = box.Offset(originX, originY);
}

// Needs a font; both calls in Draw check for it first. For x 100 and width 60 the pen goes to 100,
// 160 or 130 for left, right and centred.
void TextButton::PrintCaption(Canvas* canvas, int x, int y, int width, uint32_t colour)
{
    switch (alignment) {
    case ALIGN_LEFT: font->SetPos(x, y, ALIGN_LEFT); break;
    case ALIGN_RIGHT: font->SetPos(x + width, y, ALIGN_RIGHT); break;
    case ALIGN_CENTRED: font->SetPos(x + width / 2, y, ALIGN_CENTRED); break;
    default: break;  // the pen stays where it was
    }
    font->SetColor(colour);
    font->Print(canvas, caption.c_str());
}

void TextButton::Draw(Canvas* canvas, int x0, int y0)
{
    const int x = x0 + originX, y = y0 + originY;
    int set = 0, shift = 0;
    uint32_t colour = colourNormal;
    switch (state) {
    case BUTTON_DOWN:
        set = 1;
        colour = colourSelected;
        shift = 1;
        break;
    case BUTTON_UP_HIGHLIGHTED:
        set = 2;
        colour = colourHover;
        break;
    case BUTTON_DOWN_HIGHLIGHTED:
        // Push buttons have no fourth set and show the plain pressed one instead.
        set = Piece(3, 0) ? 3 : 1;
        colour = colourSelected;
        shift = 1;
        break;
    default: break;
    }
    // A copy to restore from, as the canvas is shared with whatever is drawn next; each path that
    // narrows the clip sets it back.
    const Rect clip = canvas->clip;
    Sprite* left = Piece(set, 0);
    if (!left) {
        if (!font) return;
        // Narrows the clip sideways only; above and below, the caller's clip goes on to apply.
        Rect area = clip.Intersect(Rect{x, clip.top, x + boxWidth, clip.bottom});
        canvas->SetClip(area.left, area.top, area.right, area.bottom);
        PrintCaption(canvas, x, y + captionYOffset, boxWidth, colour);
        canvas->SetClip(clip.left, clip.top, clip.right, clip.bottom);
        return;
    }
    left->Draw(canvas, x, y);
    int fullWidth = 0, fullHeight = 0, middleWidth = 0, middleHeight = 0;
    left->GetFullSize(&fullWidth, &fullHeight);
    Sprite* middle = Piece(set, 1);
    if (middle) middle->GetFullSize(&middleWidth, &middleHeight);
    const int areaX = x + fullWidth;
    // A negative box width makes the area exactly one middle piece wide, whatever the caption
    // measures.
    const int areaWidth = boxWidth < 0 ? middleWidth : captionWidth;
    // The clip also trims the last middle piece: an area of 50 with pieces of 20 draws them at 0,
    // 20 and 40 and cuts the third by 10. The unclipped width needs no trimming, since its area
    // holds exactly one piece.
    if (boxWidth != TEXT_BUTTON_UNCLIPPED) {
        Rect area = clip.Intersect(Rect{areaX, y, areaX + areaWidth, y + middleHeight});
        canvas->SetClip(area.left, area.top, area.right, area.bottom);
    }
    // A middle piece without width would never cover the area.
    if (middle && middleWidth > 0)
        for (int px = areaX; px < areaX + areaWidth; px += middleWidth) middle->Draw(canvas, px, y);
    // Printed after the middle pieces, to lie on top of them, and before the clip is restored.
    // leftWidth comes from set 0 in every state, so the caption moves only by the one-pixel shift
    // of a pressed button.
    if (font)
        PrintCaption(canvas, x + leftWidth + shift, y + captionCentring + captionYOffset + shift, captionWidth, colour);
    // Restored before the right piece is drawn, because that piece lies just outside the caption
    // area.
    canvas->SetClip(clip.left, clip.top, clip.right, clip.bottom);
    if (Sprite* right = Piece(set, 2)) right->Draw(canvas, areaX + areaWidth, y);
}

// Type 102 (push) or 108 (toggle), code 3 and the first piece's cache name. Own part: u32 1 at 300,
// the font's cache name char[64] at 304, the caption char[260] at 368, the colours normal, selected and
// hover at 628, 632 and 636, the alignment at 640, box width and height as i32 at 644 and 648, two zero
// words at 652 and 656.
void TextButton::Export(DlgRecord* record)
{
    record->PutU32(DLG_KIND, mode == BUTTON_TOGGLE ? 108 : 102);
    record->PutU32(DLG_CODE, DLG_CODE_NAMED);
    record->PutText(DLG_NAME, DLG_NAME_SIZE, pieces[0].name);
    record->PutU32(DLG_OWN, 1);
    // Zeroed first, so a button without a font exports an empty name.
    char fontName[CACHE_KEY_SIZE] = {};
    if (font && window && window->menu) window->menu->GetFontName(font, fontName);
    record->PutText(DLG_OWN + 4, CACHE_KEY_SIZE, fontName);
    record->PutText(DLG_OWN + 68, DLG_NAME_SIZE, caption.c_str());
    record->PutU32(DLG_OWN + 328, colourNormal);
    record->PutU32(DLG_OWN + 332, colourSelected);
    record->PutU32(DLG_OWN + 336, colourHover);
    record->PutU32(DLG_OWN + 340, uint32_t(alignment));
    // Widened with its sign: -2 is stored as 0xFFFFFFFE.
    record->PutU32(DLG_OWN + 344, uint32_t(int32_t(boxWidth)));
    record->PutU32(DLG_OWN + 348, uint32_t(int32_t(boxHeight)));
}

// Null counts as an empty caption, and an unchanged one causes no redraw. The new text is not
// measured: it has to fit the existing caption area, or the clip cuts it.
void TextButton::SetCaption(const char* text)
{
    if (!text) text = "";
    if (caption == text) return;
    Invalidate();
    caption = text;
    Layout();
    Invalidate();
}

void TextButton::ApplyStyle(const StyleBlock* style)
{
    if (!style) return;
    Invalidate();
    alignment = int32_t(style->alignment);
    boxWidth = style->width;
    boxHeight = style->height;
    // An offset of -100 or less means no change. The block's xOffset and verticalMode are not
    // read, and its height is only kept for Export.
    if (style->yOffset > -100) captionYOffset = style->yOffset;
    Layout();
    Invalidate();
}

MenuParam TextButton::HandleMessage(int message, MenuParam a, MenuParam b)
{
    switch (message) {
    case GM_SET_SELECTED:
        // Set before the window is told, so that the group handling finds the new state.
        state = int32_t(a);
        window->OnGroupMember(id);
        Redraw();
        return 0;
    case GM_GET_COLOUR:
    case GM_STYLE_COLOUR: return MenuParam(colourNormal);
    // The colour and caption offset messages only store their value; it shows at the next draw.
    case GM_SET_COLOUR: colourNormal = uint32_t(a); return 0;
    case GM_SET_TEXT: SetCaption(reinterpret_cast<const char*>(b)); return 0;
    case GM_GET_TEXT:
    // Points into the button's own string, so it holds only until the caption changes or the
    // button is deleted.
    case GM_STYLE_TEXT: return reinterpret_cast<MenuParam>(caption.c_str());
    case GM_SET_ACTIVE_COLOUR: colourSelected = uint32_t(a); return 0;
    case GM_GET_ACTIVE_COLOUR:
    case GM_STYLE_ACTIVE_COLOUR: return MenuParam(colourSelected);
    case GM_SET_HOVER_COLOUR: colourHover = uint32_t(a); return 0;
    case GM_GET_HOVER_COLOUR:
    case GM_STYLE_HOVER_COLOUR: return MenuParam(colourHover);
    case GM_GET_FONT:
    case GM_STYLE_FONT: return reinterpret_cast<MenuParam>(font);
    // These tell which properties this kind of gadget has, not whether they are filled:
    // GM_HAS_FONT answers 1 even when font is null.
    case GM_HAS_FONT:
    case GM_HAS_TEXT:
    case GM_HAS_COLOUR:
    case GM_HAS_ACTIVE_COLOUR:
    case GM_HAS_HOVER_COLOUR:
    case GM_HAS_WIDTH:
    case GM_HAS_ALIGNMENT:
    case GM_HAS_CAPTION_OFFSET: return 1;
    case GM_STYLE_WIDTH: return boxWidth;
    case GM_STYLE_ALIGNMENT: return alignment;
    case GM_SET_STYLE: ApplyStyle(reinterpret_cast<const StyleBlock*>(b)); return 0;
    case GM_GET_CAPTION_OFFSET: return captionYOffset;
    case GM_SET_CAPTION_OFFSET: captionYOffset = int32_t(a); return 0;
    // The button's own handle, not a copy with a reference; it is empty for a button without
    // pieces.
    case GM_GET_SPRITE_INFO: return reinterpret_cast<MenuParam>(&pieces[0]);
    default: return ButtonBase::HandleMessage(message, a, b);
    }
}
