// The last-resort stop, the technical warning box and small shared utilities.
#pragma once

#include <cstdint>

constexpr int FATAL_EXIT_CODE = 54;

// Writes "FatalError: <message>" to "temp\error.txt", shows "Critical Error" and ends the process with 54.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A box titled "Achtung"; returns when it is confirmed.
void ShowWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// lo..hi from one draw of the program's generator.
uint32_t RandomRange(uint32_t lo, uint32_t hi);
// 0..n-1, or 0 without a draw when n < 1.
int RandomBelow(int n);

// The editor's number format with "." thousands groups (" E" appended with the suffix); returns out.
// out must hold at least FORMAT_THOUSANDS_SIZE characters.
constexpr int FORMAT_THOUSANDS_SIZE = 20;
char* FormatThousands(int value, char* out, bool withSuffix);
// Keeps the two leading digits (three when they form 100) and zeroes the rest; 100 and below unchanged.
int RoundToLeadingDigits(int value);
