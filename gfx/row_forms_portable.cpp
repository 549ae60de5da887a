// The portable row loops: the odd pixel first, then 32-bit moves of two pixels.
#include "gfx/row_forms.h"

#include "gfx/row_steps.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

void CopyRow(uint8_t* d, const uint8_t* s, int count)
{
    // An odd count gives up one pixel here so that the rest divides into pairs: 5 pixels are one
    // 2-byte copy and two 4-byte moves.
    if (count & 1) {
        memcpy(d, s, 2);
        d += 2;
        s += 2;
    }
    for (int i = count >> 1; i > 0; i--, d += 4, s += 4) {
        uint32_t v;
        memcpy(&v, s, 4);
        memcpy(d, &v, 4);
    }
}

void CopyKeyedRow(uint8_t* d, const uint8_t* s, int count, uint16_t key)
{
    if (count & 1) {
        uint16_t p;
        memcpy(&p, s, 2);
        if (p != key) memcpy(d, &p, 2);
        d += 2;
        s += 2;
    }
    // The key in both halves: 0x1234 becomes 0x12341234.
    const uint32_t keys = uint32_t(key) * 0x00010001u;
    for (int i = count >> 1; i > 0; i--, d += 4, s += 4) {
        uint32_t v;
        memcpy(&v, s, 4);
        // A half of t is zero exactly where that pixel equals the key, so one XOR tests both
        // pixels.
        uint32_t t = v ^ keys;
        if ((t & 0xFFFF) && (t >> 16)) {
            memcpy(d, &v, 4);
            continue;
        }
        // At least one pixel equals the key here, so at most one of these two copies runs, and a
        // pair of keyed pixels leaves the destination untouched.
        if (t & 0xFFFF) memcpy(d, s, 2);
        if (t >> 16) memcpy(d + 2, s + 2, 2);
    }
}

void Copy(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows)
{
    ForRows<CopyRow>(dst, dstPitch, src, srcPitch, count, rows);
}

void CopyKeyed(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows,
               uint16_t key)
{
    ForRows<CopyKeyedRow>(dst, dstPitch, src, srcPitch, count, rows, key);
}

int SpanBeforeKey(const uint8_t* src, int count, uint16_t key) { return count < 1 ? 0 : KeyFrom(src, 0, count, key); }

}  // namespace

// Callers must test the null last entry before calling it.
const RowForms PORTABLE_ROW_FORMS = {"portable", Copy, CopyKeyed, SpanBeforeKey, nullptr};
