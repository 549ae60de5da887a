// Bounded string helpers.
#include "core/strings.h"

#include <cstdio>
#include <cstring>

#include "core/safeguards.h"

char* CopyString(char* dst, size_t size, const char* src)
{
    if (size == 0) return dst;
    // Leaves a byte for the NUL, so "abcdef" into 4 bytes gives "abc"; a null src gives the empty
    // text.
    size_t n = src ? strnlen(src, size - 1) : 0;
    // memmove, since src may overlap dst.
    if (n) memmove(dst, src, n);
    dst[n] = 0;
    return dst;
}

char* AppendString(char* dst, size_t size, const char* src)
{
    if (size == 0) return dst;
    // Without a NUL in dst, used becomes size - 1, and CopyString then has one byte left, which
    // takes just the terminator.
    size_t used = strnlen(dst, size - 1);
    CopyString(dst + used, size - used, src);
    return dst;
}

char* FormatStringV(char* dst, size_t size, const char* format, va_list args)
{
    if (size == 0) return dst;
    // A negative result is a formatting error, after which dst cannot be relied on, so it becomes
    // the empty text.
    if (vsnprintf(dst, size, format, args) < 0) dst[0] = 0;
    dst[size - 1] = 0;
    return dst;
}

char* FormatString(char* dst, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatStringV(dst, size, format, args);
    va_end(args);
    return dst;
}

namespace {

int LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

int CompareNoCase(const char* a, const char* b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; p++, q++) {
        int d = LowerAscii(*p) - LowerAscii(*q);
        // With no difference, a NUL in a is also one in b, so both texts end here.
        if (d || !*p) return d;
    }
}

char* UpperCase(char* text)
{
    for (char* p = text; *p; p++)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - ('a' - 'A'));
    return text;
}

int IsPlainFileName(const char* name)
{
    if (!name || !*name || strcmp(name, ".") == 0 || strstr(name, "..")) return 0;
    // Read as unsigned, so bytes from 128 up are not mistaken for control characters.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++)
        if (*p < 32 || *p == 127 || *p == '\\' || *p == '/' || *p == ':') return 0;
    return 1;
}
