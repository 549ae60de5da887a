// Windows-1252 <-> UTF-8.
#include "platform/text_encoding.h"

namespace platform {

namespace {

// Code points of 0x80..0x9F; 0 where Windows-1252 leaves the code undefined (kept as the C1 control).
const unsigned short kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Only 0x80 to 0x9F go through the table: 0x80 becomes 0x20AC, while 0x81, whose entry is 0, stays
// 0x81.
unsigned Cp1252ToCodePoint(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80]) return kHigh[c - 0x80];
    return c;
}

// Each byte after the first carries six bits, highest bits first: 0x20AC is written as E2 82 AC.
void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text)
{
    // Plain ASCII, as most names are, reads the same in both.
    bool ascii = true;
    // The bytes are read as unsigned; as signed chars those from 0x80 up would be negative and
    // pass for ASCII.
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii) return text;
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) AppendUtf8(out, Cp1252ToCodePoint(c));
    return out;
}

int CodePointToCp1252(unsigned cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return int(cp);
    for (int i = 0; i < 32; i++)
        if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
    // U+0081 goes back to 0x81, so undefined codes survive a round trip; U+0080 gives -1, because
    // byte 0x80 stands for 0x20AC.
    if (cp >= 0x80 && cp < 0xA0 && !kHigh[cp - 0x80]) return int(cp);
    return -1;
}

unsigned DecodeUtf8(const std::string& text, size_t* pos)
{
    size_t i = *pos;
    unsigned char c = (unsigned char)text[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // *pos must lie inside the text. A stray continuation byte or a sequence cut off by the end of
    // the text uses up one byte.
    if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
        *pos = i + 1;
        return extra == 0 ? c : 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: mask 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes.
    unsigned cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; k++) {
        unsigned char d = (unsigned char)text[i + k];
        // Only the lead byte is passed over, so the byte that broke the sequence is read again: C3
        // 41 gives 0xFFFD, then 'A'.
        if ((d & 0xC0) != 0x80) {
            *pos = i + 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    *pos = i + 1 + extra;
    return cp;
}

std::string Utf8ToCp1252(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        // Each call advances by at least one byte, so the loop ends. 0xFFFD has no code here: a
        // text ending in E2 82 gives two '?'.
        int c = CodePointToCp1252(DecodeUtf8(text, &pos));
        out += c < 0 ? '?' : char(c);
    }
    return out;
}

}  // namespace platform
