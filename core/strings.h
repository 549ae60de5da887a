// Bounded copies and formatting into fixed buffers: a long text is cut, never overruns.
#pragma once

#include <cstdarg>
#include <cstddef>

// Copies src into dst of size bytes, always terminated; returns dst.
char* CopyString(char* dst, size_t size, const char* src);
// Appends src to the text in dst of size bytes, always terminated; returns dst.
char* AppendString(char* dst, size_t size, const char* src);
// snprintf that never fails to terminate; returns dst.
char* FormatString(char* dst, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
char* FormatStringV(char* dst, size_t size, const char* format, va_list args);

// ASCII letters only, as the C runtime's _stricmp and _strupr in the "C" locale: other bytes stay.
int CompareNoCase(const char* a, const char* b);
char* UpperCase(char* text);

// Whether a typed name or one read from a record may be opened as a file of its folder: not empty, no
// separator, "..", drive or control character.
int IsPlainFileName(const char* name);

template <size_t N>
char* CopyString(char (&dst)[N], const char* src) { return CopyString(dst, N, src); }
template <size_t N>
char* AppendString(char (&dst)[N], const char* src) { return AppendString(dst, N, src); }
