// The Input gadget: its capacity from the font, typing through the filters, the caret, the presses
// that start and end editing, and Return, Escape and Tab.
#include "menu/input_gadget.h"

#include "core/named_lock.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "menu/gadget_support.h"
#include "menu/key_table.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Runs a one-line edit field from messages: HandleMessage sends presses to LeftPress and keys
// through Key to EditKey, and answers or sets fields for the rest. Starting an edit copies text
// into saved; Return or a press outside ends it through Accept, which compares the two, while
// Escape copies saved back. Length is bounded twice, by capacity in characters and by usableWidth
// in pixels, both in SetText and in EditKey. text and saved must stay the same size, because whole
// buffers are copied between them. The double-click time and the insert mode are shared between
// inputs.
constexpr int KEY_TAB = 9;
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr uint32_t DLG_TYPE_INPUT = 113;
const char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _.";

// The time of the last left press on any input, for double clicks.
uint32_t gLastPress = 0;
// Tells "no press yet" from a press at time 0, so the first press cannot count as a double click.
bool gPressed = false;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

// The caret matters for a sign alone: '-' passes at caret 0 and fails at caret 1. The text already
// there is not looked at.
int InputFilterAccepts(int mode, int c, int caret)
{
    switch (mode) {
    case FILTER_SIGNED_NUMBER: return IsDigit(c) || ((c == '+' || c == '-') && caret == 0);
    case FILTER_DIGITS: return IsDigit(c);
    case FILTER_NAME:
        // The table holds the full stop for file names, so plain names must refuse it before
        // sharing the lookup.
        if (c == '.') return 0;
        [[fallthrough]];
    // strchr also finds the terminator, so code 0 has to be excluded first. Upper serves the
    // comparison alone; a typed 'a' is stored as 'a'.
    case FILTER_FILE_NAME: return c > 0 && strchr(kNameCharacters, Upper(c)) != nullptr;
    default: return 1;
    }
}

// The starting values already fit together: capacity 1 goes with buffers of 2 bytes. A gadget
// whose font fails therefore still holds a valid empty text and can be destroyed normally.
Input::Input(int id, int x, int y, const char* fontName, const char* initial, int width, Window* window, int* error)
    : Gadget(id, x, y, window), font(nullptr), filterMode(FILTER_ANY), colourNormal(0x00A0A0A0),
      colourHover(0x00A0A000), colourEditing(0x00FFFFFF), colourCaret(0x00FF0000), editing(0), capacity(1),
      caret(0), usableWidth(0), caretRect{CARET_INVALID, 0, 0, 0}, selectAll(0), text(2, 0), saved(2, 0)
{
    kind = GADGET_INPUT;
    if (error) *error = 0;
    MenuSystem* menu = window ? window->menu : nullptr;
    font = menu && fontName ? menu->GetFont(fontName) : nullptr;
    if (!font) {
        if (error) *error = 1;
        return;
    }
    SetSize(width, font->lineHeight);
    // One blank's width is held back from the field's width when text is measured.
    usableWidth = width - font->CharWidth(' ');
    int narrowest = 0;
    for (int c = FONT_FIRST_CODE; c <= 255; c++) {
        const int advance = font->CharWidth(c);
        if (advance > 0 && (!narrowest || advance < narrowest)) narrowest = advance;
    }
    if (!narrowest) narrowest = font->CharWidth('i');
    // A font whose advances are all 0 still gives a capacity.
    if (narrowest < 1) narrowest = 1;
    // Room for two of the narrowest characters makes capacity at least 2, so at least one
    // character can be held even in a very small field.
    if (usableWidth < 2 * narrowest) usableWidth = 2 * narrowest;
    // With 100 usable pixels and a narrowest advance of 4, capacity is 25: 24 such characters take
    // 96 pixels, and a 25th would reach 100, which the strict width test refuses.
    capacity = usableWidth / narrowest;
    text.assign(size_t(capacity) + 1, 0);
    saved.assign(size_t(capacity) + 1, 0);
    SetText(initial);
    caret = 0;
}

Input::~Input()
{
    // The menu must still exist here, since both the focus and the font are handed back to it.
    if (window && window->menu) window->menu->ForgetFocus(this);
    if (font && window && window->menu) window->menu->ReleaseFont(font);
}

int Input::Length() const { return int(strlen(text.data())); }

int Input::Changed() const { return strcmp(text.data(), saved.data()) != 0; }

// Passes the address of the live buffer, so a receiver that reads it later sees the text as it is
// then.
void Input::Post(int message)
{
    if (window) window->PostMessage(id, message, reinterpret_cast<MenuParam>(text.data()));
}

// Bypasses the character filter, and a null text counts as empty. The given text must not lie in
// this gadget's own buffer, which is cleared before the copy.
void Input::SetText(const char* given)
{
    if (!given) given = "";
    size_t n = strnlen(given, size_t(std::max(capacity - 1, 0)));
    memset(text.data(), 0, text.size());
    memcpy(text.data(), given, n);
    while (n > 0 && font && font->TextWidth(text.data()) >= usableWidth) text[--n] = 0;
    // The caret moves only when the new text is too short for it: caret 5 becomes 3 for "ABC", but
    // caret 2 stays.
    if (caret > int(n)) caret = int(n);
    InvalidateCaret();
    Invalidate();
}

// Sets the character limit alone; usableWidth still limits typing by pixels. Both buffers are
// replaced, so an address obtained earlier from GetText or GM_GET_TEXT is no longer valid
// afterwards.
void Input::SetMaxLength(int n)
{
    if (n < 0) n = 0;
    NamedLock* lock = window && window->menu ? &window->menu->MenuLock() : nullptr;
    if (lock) lock->Enter();
    // The size is the new capacity plus 1, and the zero fill ends a text that is cut. For n = 3,
    // "ABCDE" becomes "ABC" in 5 bytes and capacity becomes 4.
    std::vector<char> newText(size_t(n) + 2, 0), newSaved(size_t(n) + 2, 0);
    memcpy(newText.data(), text.data(), std::min(strlen(text.data()), size_t(n)));
    memcpy(newSaved.data(), saved.data(), std::min(strlen(saved.data()), size_t(n)));
    text.swap(newText);
    saved.swap(newSaved);
    capacity = n + 1;
    if (caret > Length()) caret = Length();
    InvalidateCaret();
    if (lock) lock->Leave();
}

void Input::CaretFromPoint(int x, int y)
{
    if (!font) return;
    if (window) window->ScreenToClient(&x, &y);
    const int length = Length();
    int right = originX, i = 0;
    for (; i < length; i++) {
        // The cast keeps codes above 127 from becoming negative where char is signed.
        right += font->CharWidth(static_cast<unsigned char>(text[size_t(i)]));
        // With originX 10 and advances of 8, x = 25 passes the edge at 18 and stops at 26, giving
        // caret 1. A point beyond the text leaves i at length, the end position.
        if (right > x) break;
    }
    caret = i;
    InvalidateCaret();
}

const Rect& Input::CaretRect()
{
    // The insert mode is shared by every input, so the rectangle is made again for each use.
    if (!font) return caretRect;
    const int length = Length();
    if (caret > length) caret = length;
    const int x = originX + font->LineWidth(text.data(), 0, caret);
    if (MenuSystem::GetInsertMode()) {
        caretRect = Rect{x - 1, originY, x + 1, originY + font->ascent};
    } else {
        // At the end of the text there is no character to underline, so the font's default width
        // is used.
        const int w = caret < length ? font->CharWidth(static_cast<unsigned char>(text[size_t(caret)])) : font->DefaultWidth();
        caretRect = Rect{x, originY + font->ascent, x + w, originY + font->ascent + 2};
    }
    return caretRect;
}

void Input::Draw(Canvas* canvas, int x0, int y0)
{
    if (!canvas || !font) return;
    ClipScope clip(canvas, rect.Offset(x0, y0));
    if (clip.Empty()) return;
    const int x = originX + x0, y = originY + y0;
    if (editing && selectAll) {
        if (!text[0]) {
            // An empty text has nothing to highlight; dropping the selection lets the caret be
            // drawn below instead.
            selectAll = 0;
        } else {
            // The box is filled before the text is printed, so the characters stay visible on top
            // of it.
            const Rect box{x, y, x + font->TextWidth(text.data()), y + (rect.bottom - rect.top)};
            canvas->FillRect(&box, colourCaret, 1);
        }
    }
    font->SetColor(editing ? colourEditing : mouseInside ? colourHover : colourNormal);
    font->SetPos(x, y, 0);
    font->Print(canvas, text.data());
    if (editing && !selectAll) {
        const Rect bar = CaretRect().Offset(x0, y0);
        canvas->FillRect(&bar, colourCaret, 1);
    }
}

// Type 113, the font's cache name at 36 (code 13). Own part: the text char[512] at 300, u32 1 at 812,
// the colours normal, editing, hover and caret at 816, 820, 824 and 828.
void Input::Export(DlgRecord* record)
{
    ExportFontAndText(record, DLG_TYPE_INPUT, window, font, text.data());
    // The array follows the record's order, with editing before hover, which differs from the
    // order of the members.
    const uint32_t colours[4] = {colourNormal, colourEditing, colourHover, colourCaret};
    for (int i = 0; i < 4; i++) record->PutU32(DLG_AFTER_TEXT + 4 + 4 * i, colours[i]);
}

// Codes 32 to 255 are typed characters; named keys start at 300 and go to the switch. Codes
// without a case there, Ctrl codes such as 310 included, leave the text and caret alone.
void Input::EditKey(int key)
{
    if (!font) return;
    int length = Length();
    if (key >= 32 && key <= 255) {
        // A selection is replaced as a whole, so the character is judged as if typed at position
        // 0. Refusing it before the clearing below keeps the selected text.
        if (!InputFilterAccepts(filterMode, key, selectAll ? 0 : caret)) return;
        if (selectAll) {
            memset(text.data(), 0, text.size());
            length = caret = selectAll = 0;
        }
        const int width = font->TextWidth(text.data());
        const int advance = font->CharWidth(key);
        const int full = length >= capacity - 1;
        if (MenuSystem::GetInsertMode()) {
            if (width + advance < usableWidth && !full) {
                // The count includes the terminator. Typing X at caret 1 in "ABC" moves "BC" and
                // its zero, 3 bytes, one place right and gives "AXBC".
                memmove(&text[size_t(caret) + 1], &text[size_t(caret)], size_t(length - caret) + 1);
                text[size_t(caret)] = char(key);
                caret++;
            }
        } else {
            // Replacing a character leaves the length as it is; only extending the text needs room.
            const int replaced = caret < length ? font->CharWidth(static_cast<unsigned char>(text[size_t(caret)])) : 0;
            // Text 90 wide, an 8-wide character replaced by a 12-wide one, comes to 94 and fits a
            // usable width of 95; without subtracting the old character it would be refused.
            if (width - replaced + advance < usableWidth && (caret < length || !full)) {
                // When the text grows, the old terminator is overwritten, so a new one is written
                // behind it first.
                if (caret == length) text[size_t(caret) + 1] = 0;
                text[size_t(caret)] = char(key);
                caret++;
            }
        }
    } else {
        if (selectAll) {
            if (key == KEY_BACK || key == KEY_DELETE) {
                memset(text.data(), 0, text.size());
                // With length and caret at 0, the Backspace and Delete cases below find nothing
                // more to remove. The movement keys drop the selection and then still move the
                // caret.
                length = caret = selectAll = 0;
            } else if (key == KEY_HOME || key == KEY_LEFT || key == KEY_RIGHT || key == KEY_END) {
                selectAll = 0;
            }
        }
        switch (key) {
        case KEY_BACK:
            if (caret > 0) {
                memmove(&text[size_t(caret) - 1], &text[size_t(caret)], size_t(length - caret) + 1);
                caret--;
            }
            break;
        case KEY_HOME: caret = 0; break;
        case KEY_LEFT:
            if (caret > 0) caret--;
            break;
        case KEY_RIGHT:
            if (caret < length) caret++;
            break;
        case KEY_END: caret = length; break;
        case KEY_INSERT:
            if (window && window->menu) window->menu->SetInsertMode(!MenuSystem::GetInsertMode());
            break;
        case KEY_DELETE:
            if (caret < length) memmove(&text[size_t(caret)], &text[size_t(caret) + 1], size_t(length - caret));
            break;
        default: break;
        }
    }
    InvalidateCaret();
    Invalidate();
}

// Does not redraw; the callers invalidate the gadget afterwards.
void Input::Accept()
{
    if (window && window->menu) window->menu->ForgetFocus(this);
    editing = 0;
    if (Changed()) Post(MM_EDIT);
}

void Input::LeftPress(const MouseState* mouse)
{
    const uint32_t now = platform::TimeMs();
    // Unsigned subtraction stays right when the clock wraps. Presses at 1000 and 1250 make a
    // double click; at 1000 and 1300 they do not.
    const int doubleClick = gPressed && now - gLastPress < INPUT_DOUBLE_CLICK_MS;
    gLastPress = now;
    gPressed = true;
    MenuSystem* menu = window ? window->menu : nullptr;
    // Without a mouse state the last hover state decides, and the caret stays where it is.
    int over = mouseInside;
    if (mouse && window) {
        int x = mouse->x, y = mouse->y;
        window->ScreenToClient(&x, &y);
        over = rect.Contains(x, y);
    }
    if (over && editing) {
        if (menu) menu->SetFocusGadget(this);
        // A single press inside an active edit also drops an existing selection.
        selectAll = doubleClick;
        if (mouse) CaretFromPoint(mouse->x, mouse->y);
        Invalidate();
        return;
    }
    selectAll = 0;
    // Presses inside an active edit have returned above, so editing here means the press fell
    // outside the field.
    if (editing) {
        Accept();
    } else {
        if (menu) menu->SetFocusGadget(this);
        editing = 1;
        memcpy(saved.data(), text.data(), text.size());
        if (mouse) CaretFromPoint(mouse->x, mouse->y);
    }
    Invalidate();
}

MenuParam Input::Key(int key)
{
    switch (key) {
    case KEY_RETURN:
        Accept();
        Invalidate();
        return 1;
    case KEY_ESCAPE:
        if (window && window->menu) window->menu->ForgetFocus(this);
        // Restored before the post, so the cancel message carries the text from before the edit.
        memcpy(text.data(), saved.data(), text.size());
        if (caret > Length()) caret = Length();
        Post(MM_EDIT_CANCEL);
        editing = 0;
        Invalidate();
        return 1;
    case KEY_TAB:
        // Tab also goes on to the key bindings and MM_KEY.
        if (window) window->OnGroupMember(id);
        // Unlike Accept, this posts even when nothing changed, and it does not clear editing.
        Post(MM_EDIT);
        return 0;
    default:
        EditKey(key);
        return 1;
    }
}

MenuParam Input::HandleMessage(int message, MenuParam a, MenuParam b)
{
    switch (message) {
    case GM_MOUSE_MOVE:
        mouseInside = 1;
        Invalidate();
        return 0;
    case GM_MOUSE_LEAVE:
        mouseInside = 0;
        Invalidate();
        return 0;
    case GM_LEFT_DOWN: {
        // Read before LeftPress, which can change editing: the press that starts an edit and the
        // one that ends it both answer 0.
        const int wasEditing = editing;
        LeftPress(reinterpret_cast<const MouseState*>(b));
        // A press on the field while it is being edited keeps the mouse until the release.
        return wasEditing && editing ? 1 : 0;
    }
    case GM_DEACTIVATE:
        // After Return or Escape editing is already 0, so a later deactivation posts no second
        // message. Unlike Escape, this path keeps the typed text.
        if (editing) {
            editing = selectAll = 0;
            Invalidate();
            Post(MM_EDIT_CANCEL);
        }
        return 0;
    case GM_ACTIVATE:
        // Saved before typing can start, so Escape and Changed have the text to compare with.
        // Activation selects everything, so the first accepted character replaces the old text.
        memcpy(saved.data(), text.data(), text.size());
        editing = selectAll = 1;
        caret = 0;
        InvalidateCaret();
        Invalidate();
        if (window && window->menu) window->menu->SetFocusGadget(this);
        return 0;
    case GM_GET_COLOUR:
    case GM_STYLE_COLOUR: return MenuParam(colourNormal);
    case GM_SET_COLOUR:
        colourNormal = uint32_t(a);
        Invalidate();
        return 0;
    case GM_SET_TEXT: SetText(reinterpret_cast<const char*>(b)); return 0;
    case GM_GET_TEXT:
    case GM_STYLE_TEXT: return reinterpret_cast<MenuParam>(text.data());
    case GM_SET_ACTIVE_COLOUR: colourEditing = uint32_t(a); return 0;
    case GM_GET_ACTIVE_COLOUR:
    case GM_STYLE_ACTIVE_COLOUR: return MenuParam(colourEditing);
    case GM_SET_HOVER_COLOUR: colourHover = uint32_t(a); return 0;
    case GM_GET_HOVER_COLOUR:
    case GM_STYLE_HOVER_COLOUR: return MenuParam(colourHover);
    case GM_SET_CURSOR_COLOUR: colourCaret = uint32_t(a); return 0;
    case GM_GET_CURSOR_COLOUR:
    case GM_STYLE_CURSOR_COLOUR: return MenuParam(colourCaret);
    // Applies to characters typed from now on; the present text is not checked again.
    case GM_SET_FILTER: filterMode = int32_t(a); return 0;
    case GM_GET_FILTER: return filterMode;
    case GM_KEY: return Key(int(a));
    case GM_SET_MAX_LENGTH: SetMaxLength(int(a)); return 0;
    // One more than the number of characters allowed: after GM_SET_MAX_LENGTH with 10 this answers
    // 11.
    case GM_GET_CAPACITY: return capacity;
    case GM_HAS_FONT:
    case GM_HAS_TEXT:
    case GM_HAS_COLOUR:
    case GM_HAS_ACTIVE_COLOUR:
    case GM_HAS_HOVER_COLOUR:
    case GM_HAS_CURSOR_COLOUR:
    case GM_HAS_WIDTH: return 1;
    case GM_STYLE_FONT: return reinterpret_cast<MenuParam>(font);
    case GM_STYLE_WIDTH: return rect.right - rect.left;
    default: return 0;
    }
}
