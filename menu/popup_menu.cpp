// The pop-up menu: its skin, layout, composed box, hover and choice.
#include "menu/popup_menu.h"

#include "core/strings.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "menu/gadget_support.h"
#include "menu/style_block.h"
#include "menu/menu_system.h"
#include "menu/window.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Lays out texts in columns, paints them once with their skinned frame into an off-screen sprite,
// and then draws that sprite plus the one highlighted text. Open takes the font, copies the texts,
// fixes the sizes and calls Compose; Hover, Draw and the hit test all work from that shared
// layout. Choose finds the owner through the reference that Open sets and Close clears, so it has
// to run before Close.
enum SkinPiece : int {
    SKIN_TOP_LEFT, SKIN_TOP, SKIN_TOP_RIGHT,
    SKIN_LEFT, SKIN_CENTRE, SKIN_RIGHT,
    SKIN_BOTTOM_LEFT, SKIN_BOTTOM, SKIN_BOTTOM_RIGHT,
};

// A null sprite counts as 0 x 0, which the tiling loops in Compose take as nothing to draw.
void FullSize(Sprite* sprite, int* width, int* height)
{
    *width = *height = 0;
    if (sprite) sprite->GetFullSize(width, height);
}

}  // namespace

PopupMenu::PopupMenu(Canvas* screenCanvas, MenuSystem* menus, const char* name, int* error)
    : contentWidth(80), contentHeight(200), tag(POPUP_NO_TAG), borderWidth(0), borderHeight(0), x(10), y(10), count(0),
      highlighted(-1), normalColour(0), highlightColour(0x00FFFFFF), columns(0), rows(0), columnWidth(0),
      font(nullptr), canvas(nullptr), box(nullptr), menu(menus), skin(), open(0)
{
    if (error) *error = 0;
    for (int i = 0; i < POPUP_SKIN_PIECES; i++) {
        char file[CACHE_KEY_SIZE + 16];
        FormatString(file, sizeof file, "%s_%02d.spr", name ? name : "", i);
        int failed = 0;
        skin[i] = new Sprite(screenCanvas, menus ? menus->GetFiles() : nullptr, file, &failed, nullptr, 0);
        // Later pieces and the canvas stay null from the initialiser list, so Open returns 0 for
        // such a menu and the destructor can still delete every pointer.
        if (failed) {
            delete skin[i];
            skin[i] = nullptr;
            if (error) *error = failed;
            return;
        }
    }
    // The top left corner alone sets the frame's thickness, for all four sides.
    FullSize(skin[SKIN_TOP_LEFT], &borderWidth, &borderHeight);
    canvas = screenCanvas ? screenCanvas->Clone() : new Canvas(nullptr);
}

PopupMenu::~PopupMenu()
{
    // Still set only when the menu is destroyed while open, since Close nulls it.
    if (font && menu) menu->ReleaseFont(font);
    delete canvas;
    delete box;
    for (Sprite* piece : skin) delete piece;
}

int PopupMenu::LineHeight() const { return font ? font->lineHeight : 0; }

int PopupMenu::Open(Window* owner, int atX, int atY, const char* fontName, const char* const* texts,
                    const uint32_t* colours, int callerTag)
{
    // Returns the former font before another is taken; an opening refused further down still
    // leaves the old menu closed.
    if (open) Close();
    highlighted = -1;
    int given = 0;
    while (texts && texts[given] && given < POPUP_MAX_ITEMS) given++;
    if (!given || !menu || !canvas) return 0;
    Font* taken = menu->GetFont(fontName);
    if (!taken) return 0;
    const int lh = taken->lineHeight;
    // With a screen 600 high, borders of 8 and lines of 14, (600 - 32) / 14 gives 40 rows.
    const int rowsFit = lh > 0 ? (menu->ScreenHeight() - (2 * borderHeight + POPUP_SCREEN_MARGIN)) / lh : 0;
    // Not even one row fits: nothing could be chosen.
    if (rowsFit < 1) {
        menu->ReleaseFont(taken);
        return 0;
    }
    font = taken;
    tag = callerTag;
    count = given;

    size_t bytes = 0;
    for (int i = 0; i < count; i++) bytes += strlen(texts[i]) + 1;
    // Sized in full before any pointer is taken: the items point into this buffer, and growing it
    // later could move the texts away from them.
    textBuffer.assign(bytes, 0);
    items.assign(size_t(count), PopupItem{nullptr, 0});
    int widest = 0;
    for (int i = 0, at = 0; i < count; i++) {
        const size_t length = strlen(texts[i]);
        memcpy(textBuffer.data() + at, texts[i], length + 1);
        items[size_t(i)] = PopupItem{textBuffer.data() + at, colours ? colours[i] : normalColour};
        at += int(length + 1);
        widest = std::max(widest, font->TextWidth(texts[i]));
    }
    open = 1;

    rows = std::min(rowsFit, count);
    // Rounds up. Nine items with room for 8 rows need 2 columns; the loop below then lowers the
    // rows to 5, as 4 x 2 would hold only eight.
    columns = (count + rows - 1) / rows;
    // The columns are filled evenly: no more rows than the columns need.
    while ((rows - 1) * columns >= count) rows--;
    contentHeight = lh * rows;
    columnWidth = std::min(widest + POPUP_COLUMN_MARGIN, POPUP_MAX_COLUMN_WIDTH);
    contentWidth = columnWidth * columns;

    x = atX;
    y = atY;
    const int boxWidth = contentWidth + 2 * borderWidth, boxHeight = contentHeight + 2 * borderHeight;
    // The far edge is pulled in first and the near edge clamped last, so a box larger than the
    // screen starts at 0 and loses its far end.
    if (x + boxWidth > menu->ScreenWidth()) x = menu->ScreenWidth() - boxWidth;
    if (x < 0) x = 0;
    if (y + boxHeight > menu->ScreenHeight()) y = menu->ScreenHeight() - boxHeight;
    if (y < 0) y = 0;
    // Needs the font, items, rows, columns and content size set above.
    Compose();
    menu->SetRef(REF_POPUP_OWNER, owner, nullptr);
    return 1;
}

void PopupMenu::Compose()
{
    const int bw = borderWidth, bh = borderHeight, cw = contentWidth, ch = contentHeight;
    const int boxWidth = cw + 2 * bw, boxHeight = ch + 2 * bh;
    delete box;
    box = new Sprite(boxWidth, boxHeight, uint32_t(canvas->MakeColor(255, 0, 255)), 16, 0);
    // Transparent wherever the skin is.
    box->Clear(canvas, -1);
    if (!box->GetData()) return;
    // From here drawing lands in the box's own pixels, so coordinates count from the box's corner,
    // not the screen's.
    canvas->Attach(reinterpret_cast<uint16_t*>(box->GetData()), boxWidth, boxHeight, box->descriptor.pitch);

    skin[SKIN_TOP_LEFT]->Draw(canvas, 0, 0);
    skin[SKIN_TOP_RIGHT]->Draw(canvas, bw + cw, 0);
    skin[SKIN_BOTTOM_LEFT]->Draw(canvas, 0, ch + bh);
    skin[SKIN_BOTTOM_RIGHT]->Draw(canvas, bw + cw, ch + bh);
    // A piece without extent would never cover its edge.
    int s = 0, t = 0, unused = 0;
    FullSize(skin[SKIN_TOP], &s, &unused);
    // The clip keeps the last tile off the right corners: for a content 100 wide and tiles of 32,
    // the fourth starts at 96 and shows 4 pixels. The bottom edge steps by the top piece's width
    // too.
    canvas->SetClip(bw, 0, bw + cw, ch + 2 * bh);
    for (int p = bw; s > 0 && p - bw < cw; p += s) {
        skin[SKIN_TOP]->Draw(canvas, p, 0);
        skin[SKIN_BOTTOM]->Draw(canvas, p, ch + bh);
    }
    FullSize(skin[SKIN_LEFT], &unused, &t);
    canvas->SetClip(0, bh, cw + 2 * bw, bh + ch);
    for (int q = bh; t > 0 && q - bh < ch; q += t) {
        skin[SKIN_LEFT]->Draw(canvas, 0, q);
        skin[SKIN_RIGHT]->Draw(canvas, bw + cw, q);
    }
    int tw = 0, th = 0;
    FullSize(skin[SKIN_CENTRE], &tw, &th);
    canvas->SetClip(bw, bh, bw + cw, bh + ch);
    for (int q = bh; tw > 0 && th > 0 && q < bh + ch; q += th)
        for (int p = bw; p < bw + cw; p += tw) skin[SKIN_CENTRE]->Draw(canvas, p, q);
    // A text wider than its column runs on into the next and is cut at the content area.
    const int lh = LineHeight();
    // Items run down each column before the next begins; the count test leaves the end of the last
    // column blank.
    for (int c = 0; c < columns; c++)
        for (int r = 0; r < rows && c * rows + r < count; r++) {
            const PopupItem& item = items[size_t(c * rows + r)];
            font->SetPos(bw + c * columnWidth, bh + r * lh, ALIGN_LEFT);
            font->SetColor(item.colour);
            font->Print(canvas, item.text);
        }
}

void PopupMenu::Close()
{
    open = 0;
    if (font && menu) menu->ReleaseFont(font);
    // Nulled so that neither the destructor nor a second Close releases the font again.
    font = nullptr;
    textBuffer.clear();
    items.clear();
    if (menu) menu->ClearRef(REF_POPUP_OWNER);
}

Rect PopupMenu::ItemRect(int index) const
{
    if (index < 0 || index >= count || rows < 1) return Rect{};
    // With 5 rows, item 7 lies in column 1, row 2.
    const int lh = LineHeight(), column = index / rows, row = index % rows;
    const int left = x + borderWidth + column * columnWidth, top = y + borderHeight + row * lh;
    return Rect{left, top, left + columnWidth, top + lh};
}

void PopupMenu::Draw(Canvas* target)
{
    if (!open || !box || !target) return;
    box->Draw(target, x, y);
    if (highlighted == -1) return;
    // Cut to its cell: only the cell is redrawn when the highlight moves on.
    ClipScope cell(target, ItemRect(highlighted));
    if (cell.Empty()) return;
    const Rect r = ItemRect(highlighted);
    // The same place Compose printed this text, moved by the box's position, so the highlight
    // colour falls on the plain text.
    font->SetPos(r.left, r.top, ALIGN_LEFT);
    font->SetColor(highlightColour);
    font->Print(target, items[size_t(highlighted)].text);
}

int PopupMenu::ItemAt(int px, int py) const
{
    const int lh = LineHeight();
    // Both values are divisors below.
    if (!open || lh < 1 || columnWidth < 1) return -1;
    const int left = x + borderWidth, top = y + borderHeight;
    if (px < left || px >= left + contentWidth || py < top || py >= top + rows * lh) return -1;
    // The inverse of ItemRect: with 5 rows, columns of 100 and lines of 14, a point 130 right of
    // and 30 below the content's corner gives 1 * 5 + 2 = 7. Dividing before multiplying matters.
    const int item = (px - left) / columnWidth * rows + (py - top) / lh;
    return item < count ? item : -1;
}

int PopupMenu::Hover(int px, int py)
{
    const int item = ItemAt(px, py);
    if (item == highlighted) return 0;
    // The old cell must be marked before the index changes, or the former highlight would stay on
    // the screen.
    InvalidateItem(highlighted);
    highlighted = item;
    InvalidateItem(highlighted);
    return 1;
}

void PopupMenu::InvalidateItem(int index)
{
    if (index == -1 || !menu) return;
    const Rect cell = ItemRect(index);
    menu->AddDirtyRect(&cell);
}

void PopupMenu::GetRect(Rect* out) const
{
    *out = Rect{x, y, x + contentWidth + 2 * borderWidth, y + contentHeight + 2 * borderHeight};
}

void PopupMenu::Choose(MenuSystem* menus)
{
    if (!menus) return;
    // The last Hover decides the choice; the menu itself stays open here.
    if (highlighted != -1)
        if (Window* owner = menus->RefWindow(REF_POPUP_OWNER)) owner->PostMessage(highlighted, MM_ENDRCLICK, tag);
    Rect r;
    GetRect(&r);
    menus->AddDirtyRect(&r);
}
