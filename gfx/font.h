// Bitmap fonts of the .fnt format: glyphs 32 to 255 run-coded in 16 coverage levels, printed with a pen.
#pragma once

#include <cstddef>
#include <cstdint>

class Canvas;
class LoadClass;

constexpr int FONT_FIRST_CODE = 32;
constexpr int FONT_GLYPH_COUNT = 224;  // codes 32 to 255
constexpr int FONT_HEADER_SIZE = 1572;  // the tables and the metrics word in front of the run data
constexpr int FONT_ERROR = 801;

class Font {
public:
    // Reads a .fnt file through the file layer when files is given, else from disk. Failure stores 801
    // through error, or stops the program without an error pointer.
    Font(LoadClass* files, const char* name, int* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Decodes a whole .fnt file held in memory; 1/0 (0 leaves the font without glyphs).
    int Load(const uint8_t* bytes, size_t size);

    void SetColor(uint32_t rgb) { colour = rgb; }
    uint32_t GetColor() const { return colour; }
    // Pen and line start; alignment 0 left, 1 right, 2 centred on x.
    void SetPos(int x, int y, int align);
    void GetPos(int* x, int* y) const;
    void MovePos(int x, int y);

    int CharWidth(int code) const;
    int TextWidth(const char* text) const;
    int DefaultWidth() const;
    int LineWidth(const char* text, int first, int end) const;

    void PutChar(Canvas* canvas, char code);
    void Print(Canvas* canvas, const char* text);
    // Draws length bytes of run data of a glyph at the pen; the walk never reads past length.
    void DrawGlyph(Canvas* canvas, const uint8_t* data, int length, int widthField, int glyphHeight, int glyphX,
                   int glyphY);
    void WordWrap(char* text, int maxWidth) const;

    uint8_t widthField[FONT_GLYPH_COUNT];
    uint8_t height[FONT_GLYPH_COUNT];
    uint8_t advance[FONT_GLYPH_COUNT];
    uint8_t xOffset[FONT_GLYPH_COUNT];
    uint8_t yOffset[FONT_GLYPH_COUNT];
    const uint8_t* glyphs[FONT_GLYPH_COUNT];  // into glyphData
    uint16_t dataLength[FONT_GLYPH_COUNT];
    int32_t lineHeight;
    int32_t ascent;
    int32_t penX, penY;
    int32_t lineStartX, lineStartY;
    uint32_t colour;
    int32_t alignment;

private:
    void Clear();

    uint8_t* glyphData;  // one block holding every glyph's runs, owned
    size_t glyphDataSize;
};
