// The run-length expansion and plane interleaving of PCX lines: a portable form, and an AVX-512 one.
#pragma once

#include <cstddef>
#include <cstdint>

struct PcxLineForms {
    const char* name;
    // Expands tokens from at on into out, fewer than total bytes, or total where the line fills, while
    // the form can read ahead before end. Returns the bytes written; at is moved past the tokens taken,
    // always whole ones (a run cut at total counts as taken whole).
    size_t (*expand)(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total);
    // Blue, green and red planes of n bytes into n pixels of blue, green, red.
    void (*interleave)(uint8_t* out, const uint8_t* blue, const uint8_t* green, const uint8_t* red, size_t n);
};

extern const PcxLineForms PORTABLE_PCX_LINE_FORMS;  // eight bytes at a time
// 64 bytes of data at a time, by byte compression and permutes; null in a build without AVX-512.
const PcxLineForms* Avx512PcxLineForms();
// The AVX-512 form where the processor probe allows it, else the portable one: chosen at the first call.
const PcxLineForms& BestPcxLineForms();

// One line of total bytes from at on (checked against end): a run may pass from one plane into the next,
// and what passes the end of the line is dropped. False where the data end first.
bool UnpackPcxLine(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total, const PcxLineForms& forms);
