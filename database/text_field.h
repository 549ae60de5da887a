// Fixed-size text fields of the records: copies and comparisons that never read past a field.
#pragma once

#include <cstddef>
#include <cstring>

// Copies the text of a field of srcSize bytes (terminated or not) into dst of dstSize, cut to fit
// and always terminated.
inline void CopyTextField(char* dst, size_t dstSize, const char* src, size_t srcSize)
{
    if (!dstSize) return;
    size_t len = strnlen(src, srcSize);
    if (len > dstSize - 1) len = dstSize - 1;
    memmove(dst, src, len);
    dst[len] = 0;
}

template <size_t D, size_t S>
void CopyTextField(char (&dst)[D], const char (&src)[S]) { CopyTextField(dst, D, src, S); }

// Replaces a field's text, clearing the bytes after it.
template <size_t D>
void SetTextField(char (&dst)[D], const char* text)
{
    memset(dst, 0, D);
    CopyTextField(dst, D, text, strlen(text));
}

// True when the text of a field of fieldSize bytes equals text.
inline bool TextFieldEquals(const char* field, size_t fieldSize, const char* text)
{
    size_t len = strnlen(field, fieldSize);
    return strlen(text) == len && memcmp(field, text, len) == 0;
}
