// The Text gadget: plain texts wrapped and aligned in their box, styled texts laid out line by line
// with their fonts, colours, enumerations and soft hyphens.
#include "menu/text_gadget.h"

#include "gfx/canvas.h"
#include "gfx/font.h"
#include "menu/gadget_support.h"
#include "menu/menu_system.h"
#include "menu/style_block.h"
#include "menu/window.h"

#include <cmath>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Keeps a text as given in source and in a drawable form in text, then wraps, measures and paints
// it. SetText picks the plain or the compiled styled form, and Layout has to follow it to wrap or
// measure. Draw places the font's pen before Print or DrawStyled starts from it. DrawStyled both
// measures and paints, and shares enumeration and bulletDrawn with LayoutStyledLine, which finds
// the line ends. lineCount and firstLine count lines for a plain text but pixels for a styled one.
constexpr char CODE_LF = 10;
constexpr char CODE_CR = 13;
constexpr uint32_t DLG_TYPE_TEXT = 103;

bool IsBreak(char c) { return c == CODE_LF || c == CODE_CR; }

enum BreakKind { BREAK_NONE = 0, BREAK_SPACE = 1, BREAK_HYPHEN = 2 };

}  // namespace

void FillCircle(Canvas* canvas, int cx, int cy, int radius, uint32_t colour)
{
    if (!canvas || !canvas->pixels || radius < 1) return;
    const uint16_t pixel = uint16_t(canvas->ColorFromRGB(colour));
    const Rect& clip = canvas->clip;
    auto fillRow = [&](int row, int left, int right) {
        if (row < clip.top || row >= clip.bottom) return;
        uint16_t* p = canvas->pixels + size_t(row) * canvas->pitch;
        for (int x = left; x < right; x++) p[x] = pixel;
    };
    // The half width is cut to whole pixels: radius 3 gives h = 3, 2, 2 for dy = 0, 1, 2, so rows
    // of 6, 4 and 4 pixels, the last two mirrored above the centre.
    for (int dy = 0; dy < radius; dy++) {
        const int h = int(std::sqrt(double(radius) * radius - double(dy) * dy));
        const int left = std::max(cx - h, clip.left), right = std::min(cx + h, clip.right);
        if (left >= right) continue;
        fillRow(cy + dy, left, right);
        if (dy) fillRow(cy - dy, left, right);
    }
}

// Without a window, its menu or a font name there is no font: error becomes 1, the text stays
// empty, and Layout and Draw return at once. boxWidth 0 and boxHeight -1 stand for no box, so a
// plain text starts unwrapped.
Text::Text(int id, int x, int y, const char* fontName, const char* initial, Window* window, int* error)
    : Gadget(id, x, y, window), font(nullptr), colour(0x00FFFFFF), lineCount(-1), firstLine(0), boxWidth(0),
      boxHeight(-1), alignment(ALIGN_LEFT), verticalMode(VERTICAL_TOP), styled(0), enumeration(0), bulletDrawn(0),
      styleTable(nullptr), hasSource(0), asTypedSource(0)
{
    kind = GADGET_TEXT;
    clickable = 0;
    if (error) *error = 0;
    MenuSystem* menu = window ? window->menu : nullptr;
    font = menu && fontName ? menu->GetFont(fontName) : nullptr;
    if (!font) {
        if (error) *error = 1;
        return;
    }
    SetText(initial);
    Layout();
}

Text::~Text()
{
    // The font goes back through the window's menu, so the gadget has to be deleted while its
    // window still exists.
    MenuSystem* menu = window ? window->menu : nullptr;
    if (styleTable) ReleaseStyleFonts(menu, styleTable);
    delete styleTable;
    if (font && menu) menu->ReleaseFont(font);
}

StyleTable* Text::GetStyleTable()
{
    if (!styleTable) styleTable = new StyleTable;
    return styleTable;
}

Font* Text::SlotFont(int slot) const
{
    if (slot <= 0 || slot >= STYLE_FONT_SLOTS || !styleTable || !styleTable->fonts[slot]) return font;
    return styleTable->fonts[slot];
}

void Text::SetText(const char* given, int asTyped)
{
    MenuSystem* menu = window ? window->menu : nullptr;
    // The fonts of a header belong to the text they came with. They are given back after the new text
    // took its own, so that a font both texts name stays cached instead of being read again.
    StyleTable previous;
    if (styleTable) {
        previous = *styleTable;
        // The table must not keep pointing at fonts that previous is about to release, whichever
        // path is taken below.
        for (int i = 1; i < STYLE_FONT_SLOTS; i++) styleTable->fonts[i] = nullptr;
    }
    lineCount = -1;
    // Null leaves text empty, while an empty string goes on and leaves a lone NUL in it:
    // text.empty() means that no text was given.
    if (!given) {
        text.clear();
        source.clear();
        hasSource = 0;
        styled = 0;
        ReleaseStyleFonts(menu, &previous);
        return;
    }
    source = given;
    hasSource = 1;
    asTypedSource = asTyped ? 1 : 0;
    styled = !asTyped && IsStyledText(given);
    if (styled) {
        CompileStyledText(given, menu, GetStyleTable(), &text);
        ReleaseStyleFonts(menu, &previous);
        return;
    }
    ReleaseStyleFonts(menu, &previous);
    // Every line break becomes a CR, so that word wrapping keeps the writer's breaks; a CR LF pair is
    // one break.
    text.clear();
    text.reserve(source.size() + 1);
    for (size_t i = 0; i < source.size(); i++) {
        const char c = source[i];
        if (c == CODE_LF) {
            // The bytes a, CR, LF, b, LF become a, CR, b, CR: the first LF follows a CR and is
            // dropped, the second is turned into one.
            if (i == 0 || source[i - 1] != CODE_CR) text.push_back(CODE_CR);
        } else {
            text.push_back(c);
        }
    }
    text.push_back(0);
}

int Text::MaxLineWidth() const
{
    if (!font || text.empty()) return 0;
    const char* t = text.data();
    int widest = 0, start = 0;
    for (int i = 0;; i++) {
        if (t[i] && !IsBreak(t[i])) continue;
        widest = std::max(widest, font->LineWidth(t, start, i));
        if (!t[i]) break;
        start = i + 1;
    }
    return widest;
}

void Text::Layout()
{
    if (!font) return;
    if (styled) {
        // A styled text keeps its rectangle, except where a box gives its size.
        if (boxWidth >= 1) rect.right = rect.left + boxWidth;
        if (boxHeight >= 1) rect.bottom = rect.top + boxHeight;
        lineCount = DrawStyled(nullptr);
        return;
    }
    // A boxHeight of -1 passes this test, so a width alone is enough to wrap. Wrapping works on
    // text, not on source, and may change the breaks, so an earlier count is dropped.
    if (boxWidth != 0 && boxHeight != 0 && !text.empty()) {
        font->WordWrap(text.data(), boxWidth);
        lineCount = -1;
    }
    if (lineCount == -1) {
        lineCount = 1;
        for (const char* p = text.empty() ? "" : text.data(); *p; p++) lineCount += IsBreak(*p);
    }
    int width = boxWidth, left = originX;
    if (boxWidth < 1) {
        width = MaxLineWidth();
        // Without a box originX is the anchor: at originX 200 a text 101 wide starts at 150 when
        // centred and at 99 when right-aligned. With a box originX is the left edge.
        if (alignment == ALIGN_CENTRED) left = originX - width / 2;
        else if (alignment == ALIGN_RIGHT) left = originX - width;
    }
    const int height = boxHeight >= 1 ? boxHeight : font->lineHeight;
    rect = Rect{left, originY, left + width, originY + height};
}

// Sums widths along the compiled bytes and copies its state at a usable break, so that an
// overflowing line can return to the width, alignment and enumeration it had there. Codes behind
// the break are then read again with the next line.
int Text::LayoutStyledLine(int pos, Font* current, int lineAlignment, StyledLine* line) const
{
    const char* t = text.data();
    const int n = text.empty() ? 0 : int(text.size()) - 1;
    StyledLine now;
    now.alignment = lineAlignment;
    now.enumeration = enumeration;
    now.bulletPending = enumeration == STYLE_BULLET && !bulletDrawn;
    StyledLine atBreak;
    bool haveBreak = false;
    Font* f = current;
    int i = pos;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == static_cast<unsigned char>(CODE_CR)) break;
        if (c == STYLE_ENTRY) {
            // An entry is a marker, a length, an operation and arguments, the length covering the
            // last two: a font entry of length 2 fills four bytes. A length of 0 leaves no
            // operation to read, and one reaching past n would run beyond the text.
            const int length = i + 1 < n ? static_cast<unsigned char>(t[i + 1]) : 0;
            if (length < 1 || i + length + 2 > n) {
                i = n;  // a cut entry ends the text
                break;
            }
            const uint8_t operation = uint8_t(t[i + 2]);
            const uint8_t arg = length > 1 ? uint8_t(t[i + 3]) : 0;
            i += length + 2;
            switch (operation) {
            case STYLE_FONT: f = SlotFont(arg); break;
            case STYLE_ENUMERATE:
            case STYLE_BULLET:
                if (!now.enumeration) {
                    now.enumeration = operation;
                    now.bulletPending = operation == STYLE_BULLET;
                    now.width += STYLE_ENUMERATION_WIDTH;
                }
                break;
            case STYLE_ALIGN: now.alignment = arg <= ALIGN_CENTRED ? int32_t(arg) : int32_t(ALIGN_LEFT); break;
            case STYLE_SOFT_HYPHEN: {
                const int withHyphen = now.width + f->CharWidth('-');
                // The hyphen has to fit too: in a box of 100 with a hyphen of 6, a break at width
                // 92 is kept as 98, but at 96 it would need 102 and the earlier break stays.
                if (withHyphen <= boxWidth) {
                    atBreak = now;
                    atBreak.end = i;
                    atBreak.width = withHyphen;
                    atBreak.atBreak = BREAK_HYPHEN;
                    haveBreak = true;
                }
                break;
            }
            default: break;
            }
            continue;
        }
        int advance = f->CharWidth(c);
        // DrawStyled makes the same substitution; if the two differed, centred and right-aligned
        // lines would be misplaced.
        if (!advance) advance = f->CharWidth(' ');
        // Noted before the overflow test, so that a space that does not fit ends the line itself,
        // and without its own width.
        if (c == ' ') {
            atBreak = now;
            atBreak.end = i;
            atBreak.atBreak = BREAK_SPACE;
            haveBreak = true;
        }
        // Without a break so far the word stays whole: 120 pixels in a box of 100 run on to the
        // next space, CR or the end of the text.
        if (now.width + advance > boxWidth && haveBreak) {
            *line = atBreak;
            return line->end;
        }
        now.width += advance;
        if (!now.tallest || f->lineHeight > now.tallest->lineHeight) now.tallest = f;
        i++;
    }
    now.end = i;
    now.atBreak = BREAK_NONE;
    *line = now;
    return i;
}

int Text::DrawStyled(Canvas* canvas)
{
    if (!font || text.empty()) return 0;
    const char* t = text.data();
    const int n = int(text.size()) - 1;
    int startX = originX, y = originY, align = alignment;
    if (canvas) {
        font->GetPos(&startX, &y);
        align = font->alignment;
    }
    // Here firstLine scrolls by pixels, whereas Draw skips that many lines of a plain text.
    y -= firstLine;
    const StyleTable defaults;
    const StyleTable& table = styleTable ? *styleTable : defaults;
    uint32_t ink = font->GetColor();
    Font* current = font;
    enumeration = 0;
    bulletDrawn = 0;
    int total = 0, pos = 0;
    while (pos < n) {
        StyledLine line;
        const int end = LayoutStyledLine(pos, current, align, &line);
        const int height = (line.tallest ? line.tallest : current)->lineHeight;
        // Below the clip nothing more shows; above it the line's codes still count.
        if (canvas && y >= canvas->clip.bottom) break;
        Canvas* target = canvas && y + height > canvas->clip.top ? canvas : nullptr;
        int x = startX;
        if (line.alignment == ALIGN_CENTRED) x += (boxWidth - line.width) / 2;
        else if (line.alignment == ALIGN_RIGHT) x += boxWidth - line.width;
        align = line.alignment;
        if (line.enumeration && !enumeration) bulletDrawn = 0;
        enumeration = line.enumeration;
        if (enumeration) {
            // A wrapped line of the same enumeration finds bulletDrawn set, so it gets the indent
            // but no second bullet.
            if (line.bulletPending && !bulletDrawn) {
                FillCircle(target, x + table.bulletRadius, y + current->lineHeight / 2, table.bulletRadius,
                           table.bulletColour);
                bulletDrawn = 1;
            }
            x += table.indent;
        }
        bool hadCharacter = false, hadCode = false;
        for (int i = pos; i < end;) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (c == STYLE_ENTRY) {
                const int length = i + 1 < n ? static_cast<unsigned char>(t[i + 1]) : 0;
                if (length < 1 || i + length + 2 > n) break;
                const uint8_t* args = reinterpret_cast<const uint8_t*>(t + i + 3);
                const uint8_t operation = uint8_t(t[i + 2]);
                i += length + 2;
                hadCode = true;
                if (operation == STYLE_COLOUR && length >= 4) {
                    ink = uint32_t(args[0]) | uint32_t(args[1]) << 8 | uint32_t(args[2]) << 16;
                    current->SetColor(ink);
                } else if (operation == STYLE_FONT && length >= 2) {
                    current = SlotFont(args[0]);
                    current->SetColor(ink);
                } else if (operation == STYLE_SOFT_HYPHEN && line.atBreak == BREAK_HYPHEN && i == end && target) {
                    current->MovePos(x, y + height - current->ascent);
                    current->PutChar(target, '-');
                }
                continue;
            }
            hadCharacter = true;
            const int advance = current->CharWidth(c);
            if (!advance) {
                x += current->CharWidth(' ');
            } else {
                if (target) {
                    current->MovePos(x, y + height - current->ascent);
                    current->PutChar(target, char(c));
                }
                x += advance;
            }
            i++;
        }
        // A line of codes alone takes no height, so a change of style leaves no gap; an empty line
        // between two CRs does take its height.
        if (hadCharacter || !hadCode) {
            y += height;
            total += height;
        }
        const int lineStart = pos;
        pos = end;
        if (pos >= n) break;
        // A CR ends the paragraph: the enumeration stops and the alignment returns to left,
        // whatever the gadget's own is, while font and ink carry on.
        if (t[pos] == CODE_CR) {
            enumeration = 0;
            bulletDrawn = 0;
            align = ALIGN_LEFT;
            pos++;
        } else if (line.atBreak == BREAK_SPACE) {
            pos++;
        } else if (pos == lineStart) {
            break;
        }
        if (pos < n && t[pos] == CODE_LF) pos++;
    }
    // Two line heights of the last font are added to the lines: three lines of 12 answer 60.
    return total + 2 * current->lineHeight;
}

void Text::Draw(Canvas* canvas, int x0, int y0)
{
    if (!canvas || !font || text.empty()) return;
    ClipScope clip(canvas, rect.Offset(x0, y0));
    if (clip.Empty()) return;
    const int height = rect.bottom - rect.top;
    const int content = styled ? lineCount : font->lineHeight * std::max(lineCount, 1);
    int y = originY + y0;
    // With a height of 100 and 36 of content, y moves by 64 at the bottom and by 32 centred.
    // Taller content moves it up instead, and the clip cuts what stands out.
    if (verticalMode == VERTICAL_BOTTOM) y += height - content;
    else if (verticalMode == VERTICAL_CENTRED) y += (height - content) / 2;
    // Set afresh on each Draw, because colour entries change the font's colour, even while a
    // styled text is only measured.
    font->SetColor(colour);
    if (styled) {
        font->SetPos(originX + x0, y, alignment);
        DrawStyled(canvas);
    } else {
        const char* p = text.data();
        for (int skip = firstLine; skip > 0 && *p; p++)
            if (IsBreak(*p)) skip--;
        int x = originX + x0;
        // The pen is the alignment's anchor, the middle or the right edge of the box. With
        // boxWidth 0 that is originX itself, which matches rect in Layout.
        if (alignment == ALIGN_CENTRED) x += boxWidth / 2;
        else if (alignment == ALIGN_RIGHT) x += boxWidth;
        font->SetPos(x, y, alignment);
        font->Print(canvas, p);
    }
}

// Type 103, the font's cache name at 36 (code 13). Own part: the text as given char[512] at 300 (cut to
// 511 characters), u32 1 at 812, the colour at 816, the alignment at 820, box width and height as i32
// at 824 and 828.
void Text::Export(DlgRecord* record)
{
    ExportFontAndText(record, DLG_TYPE_TEXT, window, font, hasSource ? source.c_str() : "");
    record->PutU32(DLG_AFTER_TEXT + 4, colour);
    record->PutU32(DLG_AFTER_TEXT + 8, uint32_t(alignment));
    record->PutU32(DLG_AFTER_TEXT + 12, uint32_t(int32_t(boxWidth)));
    record->PutU32(DLG_AFTER_TEXT + 16, uint32_t(int32_t(boxHeight)));
}

MenuParam Text::HandleMessage(int message, MenuParam a, MenuParam b)
{
    switch (message) {
    case GM_LEFT_DOWN: return clickable;
    case GM_LEFT_UP:
        if (clickable && window) window->PostMessage(id, MM_STATIC, 0);
        return 0;
    case GM_GET_COLOUR:
    case GM_STYLE_COLOUR: return MenuParam(colour);
    case GM_SET_COLOUR:
        colour = uint32_t(a);
        Invalidate();
        return 0;
    case GM_SET_TEXT: {
        const char* given = reinterpret_cast<const char*>(b);
        const int asTyped = a == TEXT_AS_TYPED;
        // Compared with source, since text has been wrapped or compiled by now. The form counts
        // too: the same bytes can look different when sent as typed.
        const bool same = given ? hasSource && asTypedSource == asTyped && source == given : !hasSource;
        if (same) return 0;
        // Asked for on both sides of Layout because rect may change: the old area needs a redraw
        // as well as the new one.
        Invalidate();
        SetText(given, asTyped);
        Layout();
        Invalidate();
        return 0;
    }
    case GM_GET_TEXT:
    case GM_STYLE_TEXT: return reinterpret_cast<MenuParam>(GetText());
    case GM_GET_LINE_COUNT: return lineCount;
    case GM_GET_BOX_HEIGHT:
    case GM_STYLE_HEIGHT: return boxHeight;
    case GM_GET_FIRST_LINE: return firstLine;
    case GM_SET_FIRST_LINE:
        firstLine = int32_t(a);
        Invalidate();
        return 0;
    case GM_GET_STYLE_TABLE: return reinterpret_cast<MenuParam>(GetStyleTable());
    case GM_SET_VERTICAL_MODE:
        verticalMode = int32_t(a);
        Layout();
        Invalidate();
        return 0;
    case GM_GET_FONT:
    case GM_STYLE_FONT: return reinterpret_cast<MenuParam>(font);
    case GM_HAS_FONT:
    case GM_HAS_TEXT:
    case GM_HAS_COLOUR:
    case GM_HAS_WIDTH:
    case GM_HAS_ALIGNMENT:
    case GM_HAS_VERTICAL_MODE:
    case GM_HAS_HEIGHT: return 1;
    case GM_STYLE_WIDTH: return boxWidth;
    case GM_STYLE_ALIGNMENT: return alignment;
    case GM_STYLE_VERTICAL_MODE: return verticalMode;
    case GM_SET_STYLE: {
        const StyleBlock* style = reinterpret_cast<const StyleBlock*>(b);
        if (!style) return 0;
        alignment = int32_t(style->alignment);
        boxWidth = style->width;
        boxHeight = style->height;
        const uint32_t mode = style->verticalMode;
        // Vertical placement needs a box height: mode 2 with a height of -1 becomes VERTICAL_TOP,
        // and so does a mode outside 2 to 4.
        verticalMode = mode >= VERTICAL_CENTRED && mode <= VERTICAL_BOTTOM && style->height >= 1 ? int32_t(mode)
                                                                                                 : VERTICAL_TOP;
        Invalidate();
        Layout();
        Invalidate();
        return 0;
    }
    default: return 0;
    }
}
