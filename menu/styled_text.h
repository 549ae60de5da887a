// Styled texts: the header that marks them, the codes they hold and their compiled form.
#pragma once

#include <cstdint>
#include <vector>

class Font;
class MenuSystem;

constexpr int STYLE_FONT_SLOTS = 10;
constexpr int STYLE_MAX_BULLET_RADIUS = 20;
constexpr int STYLE_CODE_MAX = 127;  // characters of a code's content; the rest up to the brace is dropped
constexpr uint8_t STYLE_ENTRY = 1;   // opens a code entry: then the length L, the operation, L - 1 arguments
constexpr int STYLE_ENUMERATION_WIDTH = 20;  // what a line's measure counts for an enumeration

enum StyleOperation : uint8_t {
    STYLE_FONT = 0,         // slot
    STYLE_COLOUR = 1,       // red, green, blue
    STYLE_ENUMERATE = 2,    // number: the rest of the paragraph indented
    STYLE_BULLET = 3,       // number: the same with a bullet dot
    STYLE_ALIGN = 4,        // 0 left, 1 right, 2 centred
    STYLE_SOFT_HYPHEN = 5,
};

// The header's settings and the fonts it names. Slot 0 is the text's own font; slots 1 to 9 hold a
// reference of the font cache each.
struct StyleTable {
    int32_t indent = 20;
    uint32_t bulletColour = 0;  // 0x00BBGGRR
    int32_t bulletRadius = 2;
    Font* fonts[STYLE_FONT_SLOTS] = {};
};

// Whether the text is styled: past blanks, control characters and braces that open no header, it
// begins with "{HE" in any case.
int IsStyledText(const char* text);

// Compiles a styled text into out (its characters and code entries, a CR for each line break, a NUL at
// the end). The header's settings go into table; fonts named by it are taken from the menu's font cache
// into slots 1 to 9 (none without a menu), a font already in the slot being released.
void CompileStyledText(const char* source, MenuSystem* menu, StyleTable* table, std::vector<char>* out);

// Gives the fonts of slots 1 to 9 back to the cache and empties them.
void ReleaseStyleFonts(MenuSystem* menu, StyleTable* table);
