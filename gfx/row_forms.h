// The inner loops of the canvas and image blitters in several forms, and the choice among them.
#pragma once

#include "platform/process.h"

#include <cstddef>
#include <cstdint>

// Every form gives the same pixels. Pointers may be unaligned; source and destination never overlap.
// Counts are in 16-bit pixels and pitches in bytes; a count or row count below 1 does nothing.
struct RowForms {
    const char* name;
    // rows rows of count pixels.
    void (*copy)(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows);
    // The same, writing only the source pixels that differ from key.
    void (*copyKeyed)(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count,
                      int rows, uint16_t key);
    // The number of pixels from src on before the first one equal to key; count when there is none.
    int (*spanBeforeKey)(const uint8_t* src, int count, uint16_t key);
    // 16-bit alpha entries from src on, at most count, as long as they are opaque (alpha code 60 in
    // bits 8..15): their 5-5-5 colours (bits 16..31) stored at dst, as 5-6-5 when is565. The number
    // stored. Null: the blitter's own loop does it.
    int (*opaqueAlpha)(uint16_t* dst, const uint8_t* src, int count, int is565);
};

extern const RowForms PORTABLE_ROW_FORMS;  // 32-bit moves, two pixels at a time
extern const RowForms WIDE_ROW_FORMS;      // 64-bit moves, four pixels at a time
const RowForms* Sse2RowForms();            // 128-bit moves; null in a build without SSE2
const RowForms* Avx2RowForms();            // 256-bit moves; null in a build without the AVX2 file
const RowForms* Avx512RowForms();          // 512-bit moves and lane masks; null without the AVX-512 file

// The widest form the processor probe allows (AVX-512, AVX2, SSE2, else the 64-bit one), chosen at the
// first call.
const RowForms& BestRowForms();
// Chooses again by the probe, after a test has replaced it.
void ReselectRowForms();
// A processor probe offering what forms needs and no more (the 64-bit, SSE2, AVX2 or AVX-512 ones), so
// that ReselectRowForms chooses it where the processor runs it: how tests, fuzzing and benchmarks pick
// a form. Null for the portable form, which a canvas takes with hasMMX 0.
platform::CpuidFn ProbeOffering(const RowForms& forms);

// The forms a canvas uses: the best one when its hasMMX flag is 1, else the portable one.
inline const RowForms& SelectRowForms(int hasMMX)
{
    return hasMMX == 1 ? BestRowForms() : PORTABLE_ROW_FORMS;
}
