// The SSE2 row loops: eight pixels per 128-bit move; keyed rows merge source and destination by a compare.
#include "gfx/row_forms.h"

#if defined(__SSE2__)

#include "gfx/row_steps.h"

#include <emmintrin.h>

#include <cstring>

#include "core/safeguards.h"

namespace {

// Rows shorter than a vector, pixel by pixel.
void CopyShort(uint8_t* d, const uint8_t* s, int count) { memcpy(d, s, size_t(count) * 2); }


inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Whole vectors, then the last vector again ending at the row's end: writing pixels twice gives the same.
void CopyRow(uint8_t* d, const uint8_t* s, int count)
{
    if (count < 8) {
        CopyShort(d, s, count);
        return;
    }
    const size_t bytes = size_t(count) * 2;
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        __m128i a = Load(s + i), b = Load(s + i + 16);
        Store(d + i, a);
        Store(d + i + 16, b);
    }
    if (i + 16 <= bytes) {
        Store(d + i, Load(s + i));
        i += 16;
    }
    if (i < bytes) Store(d + bytes - 16, Load(s + bytes - 16));
}

inline __m128i Merge(__m128i src, __m128i dst, __m128i keys)
{
    __m128i clear = _mm_cmpeq_epi16(src, keys);
    return _mm_or_si128(_mm_andnot_si128(clear, src), _mm_and_si128(clear, dst));
}

// Merging again where the last vector overlaps the one before keeps the merged pixels.
void CopyKeyedRow(uint8_t* d, const uint8_t* s, int count, __m128i keys, uint16_t key)
{
    if (count < 8) {
        CopyKeyedPixels(d, s, count, key);
        return;
    }
    const size_t bytes = size_t(count) * 2;
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) Store(d + i, Merge(Load(s + i), Load(d + i), keys));
    if (i < bytes) {
        size_t at = bytes - 16;
        Store(d + at, Merge(Load(s + at), Load(d + at), keys));
    }
}

void Copy(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows)
{
    ForRows<CopyRow>(dst, dstPitch, src, srcPitch, count, rows);
}

void CopyKeyed(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows,
               uint16_t key)
{
    ForRows<CopyKeyedRow>(dst, dstPitch, src, srcPitch, count, rows, _mm_set1_epi16(short(key)), key);
}

// The last vector ends at count, overlapping pixels already known to differ from the key.
int SpanBeforeKey(const uint8_t* src, int count, uint16_t key)
{
    if (count >= 8) {
        const __m128i keys = _mm_set1_epi16(short(key));
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            int hit = _mm_movemask_epi8(_mm_cmpeq_epi16(Load(src + size_t(i) * 2), keys));
            if (hit) return i + __builtin_ctz(unsigned(hit)) / 2;
        }
        if (i == count) return count;
        i = count - 8;
        int hit = _mm_movemask_epi8(_mm_cmpeq_epi16(Load(src + size_t(i) * 2), keys));
        return hit ? i + __builtin_ctz(unsigned(hit)) / 2 : count;
    }
    return count < 1 ? 0 : KeyFrom(src, 0, count, key);
}

// Opaque entries eight at a time: the colours, sign-extended from their 16 bits, pack without loss.
int OpaqueAlpha(uint16_t* dst, const uint8_t* src, int count, int is565)
{
    const __m128i codes = _mm_set1_epi32(0xFF00), opaque = _mm_set1_epi32(0x3C00);
    const __m128i upper = _mm_set1_epi16(short(0xFFE0)), blue = _mm_set1_epi16(0x001F);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i a = Load(src + size_t(i) * 4), b = Load(src + size_t(i) * 4 + 16);
        __m128i ok = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(a, codes), opaque),
                                   _mm_cmpeq_epi32(_mm_and_si128(b, codes), opaque));
        if (_mm_movemask_epi8(ok) != 0xFFFF) break;
        __m128i px = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
        if (is565) px = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(px, upper), 1), _mm_and_si128(px, blue));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), px);
    }
    return OpaqueAlphaFrom(dst, src, i, count, is565);
}

const RowForms SSE2_ROW_FORMS = {"SSE2", Copy, CopyKeyed, SpanBeforeKey, OpaqueAlpha};

}  // namespace

const RowForms* Sse2RowForms() { return &SSE2_ROW_FORMS; }

#else

const RowForms* Sse2RowForms() { return nullptr; }

#endif
