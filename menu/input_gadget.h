// The Input gadget: the toolkit's one-line edit field, with its character filters, its caret, insert and
// overwrite typing, select-all and the edit messages.
#pragma once

#include "menu/gadget.h"

#include <cstdint>
#include <vector>

class Canvas;
class Font;
struct MouseState;

enum InputFilter : int {
    FILTER_ANY = 0,
    FILTER_SIGNED_NUMBER = 1,  // digits, a sign only as the first character
    FILTER_DIGITS = 2,
    FILTER_NAME = 3,           // letters, digits, blank and underscore
    FILTER_FILE_NAME = 4,      // the same and the full stop
};

constexpr uint32_t INPUT_DOUBLE_CLICK_MS = 300;
constexpr int32_t CARET_INVALID = -999;  // a caret rectangle's left while it must be computed again

// Whether the filter mode takes the character (32 to 255) typed at the caret.
int InputFilterAccepts(int mode, int character, int caret);

class Input : public Gadget {
public:
    // width x the font's line height; *error = 1 when the font cannot be had (the caller deletes it).
    Input(int id, int x, int y, const char* fontName, const char* text, int width, Window* window, int* error);
    // Gives up the focus when it holds it.
    ~Input() override;

    void Draw(Canvas* canvas, int x, int y) override;
    void Export(DlgRecord* record) override;
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override;

    // At most capacity - 1 characters, then cut from the end until narrower than the usable width.
    // The saved text stays.
    void SetText(const char* text);
    // Room for n characters (0 for a negative n), under the menu lock.
    void SetMaxLength(int n);
    // The caret before the first character whose right edge lies beyond the screen point.
    void CaretFromPoint(int x, int y);
    // Client coordinates: a bar in insert mode, an underline at the base line in overwrite mode.
    const Rect& CaretRect();
    // A typed character or an editing key while the input has the focus.
    void EditKey(int key);

    const char* GetText() const { return text.data(); }
    int Length() const;

    Font* font;
    int32_t filterMode;
    uint32_t colourNormal, colourHover, colourEditing, colourCaret;  // 0x00BBGGRR
    int32_t editing;
    int32_t capacity;  // the text holds at most capacity - 1 characters
    int32_t caret;
    int32_t usableWidth;
    Rect caretRect;
    int32_t selectAll;

private:
    void LeftPress(const MouseState* mouse);
    MenuParam Key(int key);
    // Ends editing, and posts MM_EDIT when the text differs from the saved one.
    void Accept();
    void Post(int message);
    int Changed() const;
    void InvalidateCaret() { caretRect.left = CARET_INVALID; }

    std::vector<char> text;   // capacity + 1 bytes
    std::vector<char> saved;  // the text when the edit began
};
