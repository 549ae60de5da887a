// The styled-text compiler: the header part with its settings and fonts, then the text part with its
// characters, line breaks and code entries.
#include "menu/styled_text.h"

#include "menu/menu_system.h"

#include "core/safeguards.h"

namespace {

constexpr unsigned char CODE_LF = 10;
constexpr unsigned char CODE_CR = 13;
constexpr long NUMBER_LIMIT = 1000000000;  // digits beyond this are read but no longer counted

int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSeparator(int c) { return c == ' ' || c == ','; }

// The content of one code, cut to its limit.
struct Code {
    char text[STYLE_CODE_MAX + 1];
    int length;

    int At(int i) const { return i < length ? static_cast<unsigned char>(text[i]) : 0; }
    // The next run of digits from *at on, anything else skipped; -1 when there is none.
    long NextNumber(int* at) const
    {
        int i = *at;
        while (i < length && !IsDigit(At(i))) i++;
        if (i >= length) {
            *at = i;
            return -1;
        }
        long value = 0;
        for (; i < length && IsDigit(At(i)); i++)
            if (value < NUMBER_LIMIT) value = value * 10 + (At(i) - '0');
        *at = i;
        return value;
    }
    // Past the letters of the first word, from the second character on.
    int AfterFirstWord() const
    {
        int i = 1;
        while (i < length && IsLetter(At(i))) i++;
        return i;
    }
};

// s[i] opens a code: reads it up to its closing brace (which is passed) or up to a control character or
// the end (which are not). Returns where reading goes on.
size_t ReadCode(const unsigned char* s, size_t i, Code* code)
{
    code->length = 0;
    for (i++; s[i] >= 32 && s[i] != '}'; i++)
        if (code->length < STYLE_CODE_MAX) code->text[code->length++] = char(s[i]);
    code->text[code->length] = 0;
    return s[i] == '}' ? i + 1 : i;
}

void PutEntry(std::vector<char>* out, uint8_t operation, const uint8_t* args, int count)
{
    out->push_back(char(STYLE_ENTRY));
    out->push_back(char(1 + count));
    out->push_back(char(operation));
    for (int i = 0; i < count; i++) out->push_back(char(args[i]));
}

uint8_t LowByte(long n) { return uint8_t(n < 0 ? 0 : n & 0xFF); }

void HeaderCode(const Code& code, MenuSystem* menu, StyleTable* table)
{
    int at = code.AfterFirstWord();
    switch (Upper(code.At(0))) {
    case 'H': {
        long n = code.NextNumber(&at);
        if (n >= 0) table->indent = int32_t(n);
        n = code.NextNumber(&at);
        if (n >= 0) table->bulletRadius = int32_t(n > STYLE_MAX_BULLET_RADIUS ? STYLE_MAX_BULLET_RADIUS : n);
        n = code.NextNumber(&at);
        if (n >= 0) table->bulletColour = uint32_t(n);
        break;
    }
    case 'D': {
        long slot = code.NextNumber(&at);
        // Slot 0 always holds the text's own font: a font named for it would never be used.
        if (slot < 1 || slot >= STYLE_FONT_SLOTS) break;
        while (IsSeparator(code.At(at))) at++;
        int end = code.length;
        while (end > at && code.At(end - 1) == ' ') end--;
        char name[STYLE_CODE_MAX + 1] = {};
        for (int i = at; i < end; i++) name[i - at] = code.text[i];
        Font* font = menu && name[0] ? menu->GetFont(name) : nullptr;
        if (table->fonts[slot] && menu) menu->ReleaseFont(table->fonts[slot]);
        table->fonts[slot] = font;
        break;
    }
    default:
        break;
    }
}

void TextCode(const Code& code, std::vector<char>* out)
{
    uint8_t args[3] = {};
    int at = 1;
    switch (Upper(code.At(0))) {
    case '-':
        PutEntry(out, STYLE_SOFT_HYPHEN, args, 0);
        break;
    case 'A': {
        while (IsSeparator(code.At(at))) at++;
        const int x = Upper(code.At(at));
        if (x != 'L' && x != 'R' && x != 'C') break;
        args[0] = x == 'L' ? 0 : x == 'R' ? 1 : 2;
        PutEntry(out, STYLE_ALIGN, args, 1);
        break;
    }
    case 'C':
        for (uint8_t& channel : args) channel = LowByte(code.NextNumber(&at));
        PutEntry(out, STYLE_COLOUR, args, 3);
        break;
    case 'E': {
        const uint8_t operation = Upper(code.At(1)) == 'D' ? STYLE_BULLET : STYLE_ENUMERATE;
        args[0] = LowByte(code.NextNumber(&at));
        PutEntry(out, operation, args, 1);
        break;
    }
    case 'F': {
        // Any slot above 9 means the text's own font; a large number must not wrap into a slot.
        long slot = code.NextNumber(&at);
        args[0] = uint8_t(slot < 0 ? 0 : slot > 255 ? 255 : slot);
        PutEntry(out, STYLE_FONT, args, 1);
        break;
    }
    default:
        break;
    }
}

}  // namespace

int IsStyledText(const char* text)
{
    if (!text) return 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    for (; *s; s++) {
        if (*s <= 32) continue;
        if (*s != '{') return 0;
        if (Upper(s[1]) == 'H' && Upper(s[2]) == 'E') return 1;
    }
    return 0;
}

void CompileStyledText(const char* source, MenuSystem* menu, StyleTable* table, std::vector<char>* out)
{
    out->clear();
    if (!source) {
        out->push_back(0);
        return;
    }
    const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
    bool textPart = false, seenCharacter = false;
    Code code;
    size_t i = 0;
    while (s[i]) {
        const unsigned char c = s[i];
        if (c == '{') {
            i = ReadCode(s, i, &code);
            if (!textPart) {
                if (Upper(code.At(0)) == 'T') textPart = true;
                else HeaderCode(code, menu, table);
            } else {
                TextCode(code, out);
            }
            continue;
        }
        i++;
        if (!textPart) continue;
        if (c >= 32) {
            out->push_back(char(c));
            seenCharacter = true;
        } else if (c == CODE_LF && seenCharacter) {
            out->push_back(char(CODE_CR));
        }
    }
    out->push_back(0);
}

void ReleaseStyleFonts(MenuSystem* menu, StyleTable* table)
{
    for (int i = 1; i < STYLE_FONT_SLOTS; i++) {
        if (table->fonts[i] && menu) menu->ReleaseFont(table->fonts[i]);
        table->fonts[i] = nullptr;
    }
}
