// The 64-bit row loops: the leftover pixels first, then four pixels per move; keyed rows merge by a mask.
#include "gfx/row_forms.h"

#include "gfx/row_steps.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

void CopyRow(uint8_t* d, const uint8_t* s, int count)
{
    // The remainder goes first so that the loop sees whole groups: 7 pixels are 3 by memcpy and
    // one 8-byte move.
    int lead = count & 3;
    memcpy(d, s, size_t(lead) * 2);
    d += lead * 2;
    s += lead * 2;
    for (int i = count >> 2; i > 0; i--, d += 8, s += 8) {
        uint64_t v;
        memcpy(&v, s, 8);
        memcpy(d, &v, 8);
    }
}

// One bit 15 per 16-bit lane of v that is not zero.
inline uint64_t NonZeroLanes(uint64_t v)
{
    const uint64_t low = 0x7FFF7FFF7FFF7FFFull;
    // Adding 0x7FFF to a lane's low 15 bits carries into bit 15 unless they are all zero, and the
    // sum, at most 0xFFFE, cannot spill into the next lane. Or-ing v catches 0x8000, whose low
    // bits are zero.
    return (((v & low) + low) | v) & 0x8000800080008000ull;
}

void CopyKeyedRow(uint8_t* d, const uint8_t* s, int count, uint16_t key)
{
    const int lead = count & 3;
    CopyKeyedPixels(d, s, lead, key);
    d += lead * 2;
    s += lead * 2;
    const uint64_t keys = uint64_t(key) * 0x0001000100010001ull;
    for (int i = count >> 2; i > 0; i--, d += 8, s += 8) {
        uint64_t v;
        memcpy(&v, s, 8);
        uint64_t keep = NonZeroLanes(v ^ keys);
        if (keep == 0) continue;
        // Four pixels unlike the key are written without reading the destination; only a mixed
        // group needs the merge.
        if (keep != 0x8000800080008000ull) {
            // Each kept lane's bit moves to the lane's bottom and is multiplied into a full lane:
            // 0x0000800000008000 gives 0x0000FFFF0000FFFF.
            uint64_t mask = (keep >> 15) * 0xFFFF;
            uint64_t old;
            memcpy(&old, d, 8);
            v = (v & mask) | (old & ~mask);
        }
        memcpy(d, &v, 8);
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

int SpanBeforeKey(const uint8_t* src, int count, uint16_t key)
{
    const uint64_t keys = uint64_t(key) * 0x0001000100010001ull;
    int i = 0;
    for (; i + 4 <= count; i += 4, src += 8) {
        uint64_t v;
        memcpy(&v, src, 8);
        // Inverted, so bit 15 now marks lanes equal to the key. A first hit in the third lane is
        // bit 47, and 47 / 16 gives pixel 2.
        uint64_t hit = ~NonZeroLanes(v ^ keys) & 0x8000800080008000ull;
        if (hit) return i + __builtin_ctzll(hit) / 16;
    }
    // src has moved on by 2 * i bytes, while KeyFrom indexes from the row's start, so it is wound
    // back.
    return KeyFrom(src - size_t(i) * 2, i, count, key);
}

}  // namespace

const RowForms WIDE_ROW_FORMS = {"wide", Copy, CopyKeyed, SpanBeforeKey, nullptr};
