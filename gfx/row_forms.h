// The row loops of the canvas and image blitters, in a portable and a 64-bit form, and their selector.
#pragma once

#include <cstdint>

// Both forms give the same pixels; pointers may be unaligned. Counts are in pixels; below 1 does nothing.
struct RowForms {
    const char* name;
    void (*copy)(void* dst, const void* src, int count);
    // Writes only the source pixels that differ from key.
    void (*copyKeyed)(void* dst, const void* src, int count, uint16_t key);
};

extern const RowForms PORTABLE_ROW_FORMS;  // 32-bit moves, two pixels at a time
extern const RowForms WIDE_ROW_FORMS;      // 64-bit moves, four pixels at a time

// The forms a canvas uses: the 64-bit ones when its hasMMX flag is 1.
inline const RowForms& SelectRowForms(int hasMMX)
{
    return hasMMX == 1 ? WIDE_ROW_FORMS : PORTABLE_ROW_FORMS;
}
