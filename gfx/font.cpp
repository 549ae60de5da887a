// Font: the .fnt reader, measuring, printing with line breaks and alignment, glyph drawing and word wrap.
#include "gfx/font.h"

#include "core/byte_reader.h"
#include "core/fatal_error.h"
#include "core/load_class.h"
#include "gfx/alpha_table.h"
#include "gfx/canvas.h"
#include "platform/file.h"

#include <cstring>
#include <vector>

#include "core/safeguards.h"

namespace {

// Turns the bytes of a .fnt file into per-glyph tables and one block of run data, then measures
// and draws text with them. Load checks the runs before storing anything, and the glyph pointers
// lead into the block it allocates. Print splits text into lines, shifts the pen for alignment and
// sends characters to PutChar, which draws through DrawGlyph and advances the pen. SetPos sets
// both the pen and the line start that Print returns to after a break. WordWrap prepares text
// beforehand by writing line feeds into it.
constexpr int GLYPH_CAPITAL_I = 'I' - FONT_FIRST_CODE;
constexpr int CODE_LF = 10;
constexpr int CODE_CR = 13;
// Longest file worth reading: the tables and every glyph at its largest length.
constexpr size_t FONT_MAX_FILE = size_t(FONT_HEADER_SIZE) + size_t(FONT_GLYPH_COUNT) * 0xFFFF;

// Whether a glyph's runs cover exactly height rows of width pixels within length bytes, each run
// ending within its row: only such glyphs are ever walked.
bool GlyphRunsFit(const uint8_t* data, size_t length, int width, int rows)
{
    // A glyph without area passes whatever its length, since DrawGlyph returns before reading its
    // data.
    if (width <= 0 || rows <= 0) return true;
    size_t at = 0;
    for (int r = 0; r < rows; r++) {
        int x = 0;
        // A zero byte is followed by a count of pixels to skip; any other byte is one pixel. With
        // width 5 the bytes 0, 3, 15, 7 fill a row: skip 3, then two pixels. A skip of 6 would
        // leave the row and is refused. Bytes left over after the last row are accepted.
        while (x < width) {
            if (at >= length) return false;
            uint8_t b = data[at++];
            if (b == 0) {
                if (at >= length) return false;
                int n = data[at++];
                if (x + n > width) return false;
                x += n;
            } else {
                x++;
            }
        }
    }
    return true;
}

// Character codes are unsigned: a char of 128..255 arrives here as a negative int from callers with
// signed chars.
int CodeOf(int code) { return (code < 0 && code >= -128) ? code + 256 : code; }

}  // namespace

Font::Font(LoadClass* files, const char* name, int* error) : glyphData(nullptr), glyphDataSize(0)
{
    // Clear deletes glyphData, so the initializer has to set that pointer to null before this
    // call.
    Clear();
    if (error) *error = 0;
    std::vector<unsigned char> bytes;
    bool read = false;
    if (name && name[0]) {
        if (files) {
            if (FileHandle* h = files->Open(name, 0)) {
                // A file beyond the longest font is refused, as from the disk.
                size_t size = size_t(files->GetSize(h));
                if (size <= FONT_MAX_FILE) {
                    bytes.resize(size);
                    // A short read counts as a failure, so Load never sees a partly filled buffer.
                    read = size_t(files->Read(bytes.data(), int(size), h)) == size;
                }
                files->Close(h);
            }
        } else {
            read = platform::ReadWholeFile(name, &bytes, int64_t(FONT_MAX_FILE)) != 0;
        }
    }
    // When Load refuses the bytes, the font stays as Clear left it: zero widths and no glyphs.
    // With an error pointer the caller then holds this empty font.
    if (read && Load(bytes.data(), bytes.size())) return;
    if (error) {
        *error = FONT_ERROR;
        return;
    }
    if (files) FatalError("Font::Font: Unable to open file '%s' !", name ? name : "");
    FatalError("Cannot open font file '%s' !", name ? name : "");
}

Font::~Font() { delete[] glyphData; }

// Also resets pen, colour and alignment, so a position or colour set before Load is lost.
void Font::Clear()
{
    delete[] glyphData;
    glyphData = nullptr;
    glyphDataSize = 0;
    memset(widthField, 0, sizeof widthField);
    memset(height, 0, sizeof height);
    memset(advance, 0, sizeof advance);
    memset(xOffset, 0, sizeof xOffset);
    memset(yOffset, 0, sizeof yOffset);
    memset(dataLength, 0, sizeof dataLength);
    for (const uint8_t*& g : glyphs) g = nullptr;
    lineHeight = ascent = 0;
    penX = penY = lineStartX = lineStartY = 0;
    colour = 0x00FFFFFF;
    alignment = 0;
}

// Reads into local tables first and copies them to the members after the last check, so a refused
// file leaves a cleared font and not a half-filled one. Returns 1 on success, 0 on refusal.
int Font::Load(const uint8_t* bytes, size_t size)
{
    Clear();
    ByteReader r(bytes, size);
    uint8_t width[FONT_GLYPH_COUNT], rows[FONT_GLYPH_COUNT], xo[FONT_GLYPH_COUNT], yo[FONT_GLYPH_COUNT],
        adv[FONT_GLYPH_COUNT];
    uint16_t lengths[FONT_GLYPH_COUNT];
    r.Read(width, sizeof width);
    r.Read(rows, sizeof rows);
    r.Read(xo, sizeof xo);
    r.Read(yo, sizeof yo);
    size_t total = 0;
    for (uint16_t& n : lengths) {
        n = r.U16();
        total += n;
    }
    r.Read(adv, sizeof adv);
    uint32_t metrics = r.U32();
    // A file shorter than its tables, or than the runs they announce, is refused.
    const uint8_t* runs = r.Ok() ? r.Peek(total) : nullptr;
    // With a total of 0 there are no runs to point at, so a null pointer is accepted in that case.
    if (!r.Ok() || (total && !runs)) return 0;
    size_t at = 0;
    for (int i = 0; i < FONT_GLYPH_COUNT; i++) {
        // The width field holds twice the pixel width, hence the halving here and in DrawGlyph. A
        // glyph that has an area but a length of 0 fails this check.
        if (!GlyphRunsFit(runs + at, lengths[i], width[i] / 2, rows[i])) return 0;
        at += lengths[i];
    }

    glyphData = new uint8_t[total ? total : 1];
    glyphDataSize = total;
    if (total) memcpy(glyphData, runs, total);
    memcpy(widthField, width, sizeof width);
    memcpy(height, rows, sizeof rows);
    memcpy(xOffset, xo, sizeof xo);
    memcpy(yOffset, yo, sizeof yo);
    memcpy(advance, adv, sizeof adv);
    memcpy(dataLength, lengths, sizeof lengths);
    // Runs lie back to back in glyph order: lengths 10, 0, 7 give the offsets 0, 10, 10. An empty
    // glyph shares its address with the next one, so dataLength has to be checked before reading.
    at = 0;
    for (int i = 0; i < FONT_GLYPH_COUNT; i++) {
        glyphs[i] = glyphData + at;
        at += lengths[i];
    }
    // Low half is the line height, high half the ascent: 0x000C0010 gives 16 and 12. An ascent of
    // 0 is replaced by the bottom edge of the capital I.
    lineHeight = int32_t(metrics & 0xFFFF);
    ascent = int32_t(metrics >> 16);
    if (ascent == 0) ascent = yOffset[GLYPH_CAPITAL_I] + height[GLYPH_CAPITAL_I];
    return 1;
}

void Font::SetPos(int x, int y, int align)
{
    penX = lineStartX = x;
    penY = lineStartY = y;
    alignment = align;
}

void Font::GetPos(int* x, int* y) const
{
    if (x) *x = penX;
    if (y) *y = penY;
}

// Leaves the line start alone, so after the next break Print goes back to the position from SetPos
// and the lines counted since.
void Font::MovePos(int x, int y)
{
    penX = x;
    penY = y;
}

int Font::CharWidth(int code) const
{
    code = CodeOf(code);
    if (code < FONT_FIRST_CODE || code > 255) return 0;
    // A font without any run data gives each valid code the advance of the first glyph.
    if (glyphDataSize == 0) return advance[0];
    return advance[code - FONT_FIRST_CODE];
}

// Codes below FONT_FIRST_CODE count as the first glyph's advance, line breaks included, so text of
// several lines yields the sum of its lines. CharWidth differs and returns 0 for such codes.
int Font::TextWidth(const char* text) const
{
    if (!text) return 0;
    int width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
        width += advance[*p < FONT_FIRST_CODE ? 0 : *p - FONT_FIRST_CODE];
    return width;
}

int Font::DefaultWidth() const
{
    // Takes the first glyph that has run data, passing over blank ones.
    for (int i = 0; i < FONT_GLYPH_COUNT; i++)
        if (dataLength[i]) return advance[i];
    return 0;
}

int Font::LineWidth(const char* text, int first, int end) const
{
    if (!text || first < 0) return 0;
    int width = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // The end index is exclusive and the terminator stops the loop earlier, but first itself must
    // lie within the text.
    for (int i = first; i < end && p[i]; i++) width += advance[p[i] < FONT_FIRST_CODE ? 0 : p[i] - FONT_FIRST_CODE];
    return width;
}

void Font::PutChar(Canvas* canvas, char code)
{
    const int c = static_cast<unsigned char>(code);
    if (c == CODE_LF || c == CODE_CR) {
        // A break sent straight to PutChar goes to column 0. Print handles breaks itself and
        // returns to lineStartX instead.
        penX = 0;
        penY += lineHeight;
        return;
    }
    if (c < FONT_FIRST_CODE) {
        penX += advance[0];
        return;
    }
    const int i = c - FONT_FIRST_CODE;
    DrawGlyph(canvas, glyphs[i], dataLength[i], widthField[i], height[i], xOffset[i], yOffset[i]);
    penX += advance[i];
}

void Font::Print(Canvas* canvas, const char* text)
{
    if (!text) return;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    int pos = 0;
    while (t[pos]) {
        int end = pos;
        while (t[end] >= FONT_FIRST_CODE) end++;
        if (alignment == 1)
            penX -= LineWidth(text, pos, end);
        else if (alignment == 2)
            penX -= LineWidth(text, pos, end) >> 1;
        for (int i = pos; i < end; i++) PutChar(canvas, text[i]);
        // Without a closing break the pen stays behind the last character, and the line start is
        // not moved down.
        if (!t[end]) return;
        // The next line is counted from the line start and not from the pen, so an earlier MovePos
        // does not carry over. Any code below FONT_FIRST_CODE ends a line here, not just CR and
        // LF.
        lineStartY += lineHeight;
        penX = lineStartX;
        penY = lineStartY;
        pos = end + 1;
        // A break code with an LF right behind it is one line break (CR LF, and LF LF as well).
        if (t[pos] == CODE_LF) pos++;
    }
}

void Font::DrawGlyph(Canvas* canvas, const uint8_t* data, int length, int glyphWidthField, int glyphHeight,
                     int glyphX, int glyphY)
{
    const int rowWidth = glyphWidthField / 2;
    if (!canvas || !canvas->pixels || !data || length <= 0 || rowWidth <= 0 || glyphHeight <= 0) return;
    int x = penX + glyphX, y = penY + glyphY;
    int skipX = 0, skipY = 0, visibleW = rowWidth, visibleH = glyphHeight;
    const Rect& clip = canvas->clip;
    // With x = -3, a clip starting at 0 and a row of 8 pixels, skipX is 3, visibleW 5 and x 0.
    // Limits come from the clip alone, which therefore has to lie within the canvas.
    if (x < clip.left) {
        skipX = clip.left - x;
        visibleW -= skipX;
        x = clip.left;
    }
    if (x + visibleW > clip.right) visibleW = clip.right - x;
    if (y < clip.top) {
        skipY = clip.top - y;
        visibleH -= skipY;
        y = clip.top;
    }
    if (y + visibleH > clip.bottom) visibleH = clip.bottom - y;
    if (visibleW < 1 || visibleH < 1) return;

    const bool is565 = canvas->is565 != 0;
    const uint16_t full = uint16_t(canvas->ColorFromRGB(colour));
    // Each channel is reduced to 0..31, green as well, whatever the pixel format.
    const int sr = int(colour & 0xFF) >> 3, sg = int(colour & 0xFF00) >> 11, sb = int(colour & 0xFF0000) >> 19;
    const int lastRow = skipY + visibleH;
    int at = 0;
    // Rows vary in byte length, so rows above the clip must still be decoded to find where the
    // first visible one begins. Rows below it are not read.
    for (int r = 0; r < lastRow; r++) {
        // Subtracting skipX lets px, the column within the glyph, index dst directly: with skipX =
        // 3 and x = 0, px = 3 lands on column 0. Rows above the clip get null and are decoded
        // without drawing.
        uint16_t* dst = r >= skipY ? canvas->pixels + size_t(y + r - skipY) * canvas->pitch + x - skipX : nullptr;
        int px = 0;
        while (px < rowWidth && at < length) {
            const uint8_t b = data[at++];
            if (b == 0) {
                px += at < length ? data[at++] : rowWidth;
                continue;
            }
            if (dst && px >= skipX && px < skipX + visibleW) {
                uint16_t* d = dst + px;
                *d = b >= 15 ? full : BlendPixel(*d, sr, sg, sb, b, is565);
            }
            px++;
        }
    }
}

// Works in place without changing the length: old line feeds become spaces first, so text can be
// wrapped again for another width. Carriage returns stay as fixed breaks. A word wider than
// maxWidth is not split.
void Font::WordWrap(char* text, int maxWidth) const
{
    if (!text) return;
    for (char* p = text; *p; p++)
        if (*p == CODE_LF) *p = ' ';
    const int spaceWidth = CharWidth(' ');
    int width = 0, lastSpace = -1, widthBeforeSpace = 0;
    for (int i = 0; text[i]; i++) {
        const int c = static_cast<unsigned char>(text[i]);
        if (c == CODE_CR) {
            width = 0;
            lastSpace = -1;
            continue;
        }
        if (c == ' ') {
            lastSpace = i;
            widthBeforeSpace = width;
        }
        const int w = CharWidth(c);
        // With every character 10 wide and maxWidth 50, "ab cde" reaches 50 before the e. The
        // space becomes a line feed, width drops by 20 + 10 to 20, and adding the e gives 30, the
        // width of "cde".
        if (width + w > maxWidth && lastSpace >= 0) {
            text[lastSpace] = char(CODE_LF);
            // If the space itself overflows, width turns negative for a moment: 50 - (50 + 10) =
            // -10, and adding the space below brings the new line to 0.
            width -= widthBeforeSpace + spaceWidth;
            lastSpace = -1;
        }
        width += w;
    }
}
