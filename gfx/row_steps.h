// The pixel-by-pixel steps the row forms share, and their loop over rows.
//
// Every file that includes this gets copies of its own (internal linkage): the AVX2 and AVX-512 files
// compile them for those processors, and no other file may be handed that code by the linker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// row(dst, src) for each of rows rows.
template <class Row>
inline void EachRow(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int rows, Row row)
{
    for (int r = 0; r < rows; r++, dst += dstPitch, src += srcPitch) row(dst, src);
}

// A form's rectangle over its row loop Row(dst, src, count, more...); nothing for a count below 1.
template <auto Row, class... More>
inline void ForRows(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows,
                    More... more)
{
    if (count < 1) return;
    for (int r = 0; r < rows; r++, dst += dstPitch, src += srcPitch) Row(dst, src, count, more...);
}

inline void CopyKeyedPixels(uint8_t* d, const uint8_t* s, int count, uint16_t key)
{
    for (int i = 0; i < count; i++, d += 2, s += 2) {
        uint16_t p;
        memcpy(&p, s, 2);
        if (p != key) memcpy(d, &p, 2);
    }
}

// The first pixel equal to key from pixel i on, or count.
inline int KeyFrom(const uint8_t* src, int i, int count, uint16_t key)
{
    for (; i < count; i++) {
        uint16_t p;
        memcpy(&p, src + size_t(i) * 2, 2);
        if (p == key) return i;
    }
    return i;
}

// The opaque alpha entries from entry i on, stored, up to the first that is not or count.
inline int OpaqueAlphaFrom(uint16_t* dst, const uint8_t* src, int i, int count, int is565)
{
    for (; i < count; i++) {
        uint32_t v;
        memcpy(&v, src + size_t(i) * 4, 4);
        if (((v >> 8) & 0xFF) != 60) break;
        uint16_t s = uint16_t(v >> 16);
        dst[i] = is565 ? uint16_t((s & 0xFFE0) << 1 | (s & 0x1F)) : s;
    }
    return i;
}

}  // namespace
