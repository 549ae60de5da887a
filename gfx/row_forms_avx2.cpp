// The AVX2 row loops: sixteen pixels per 256-bit move. Only this file is compiled for AVX2, and it is
// run only where the processor probe allows it.
#include "gfx/row_forms.h"

#if defined(__AVX2__)

#include "gfx/row_steps.h"

#include <immintrin.h>

#include <cstring>

#include "core/safeguards.h"

// Nothing here may be an inline function or template of external linkage that another file also uses:
// the linker could
// keep this file's AVX2 copy for all of them.
namespace {

inline __m256i Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline __m128i Load128(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store128(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Rows of fewer than 16 pixels: a 128-bit vector and, overlapping it, a second one ending at the row's
// end; below eight pixels one by one. Writing pixels twice gives the same.
void CopyShort(uint8_t* d, const uint8_t* s, size_t bytes)
{
    if (bytes >= 16) {
        __m128i a = Load128(s), b = Load128(s + bytes - 16);
        Store128(d, a);
        Store128(d + bytes - 16, b);
        return;
    }
    memcpy(d, s, bytes);
}

void CopyRow(uint8_t* d, const uint8_t* s, int count)
{
    const size_t bytes = size_t(count) * 2;
    if (bytes < 32) {
        CopyShort(d, s, bytes);
        return;
    }
    size_t i = 0;
    for (; i + 128 <= bytes; i += 128) {
        __m256i a = Load(s + i), b = Load(s + i + 32), c = Load(s + i + 64), e = Load(s + i + 96);
        Store(d + i, a);
        Store(d + i + 32, b);
        Store(d + i + 64, c);
        Store(d + i + 96, e);
    }
    for (; i + 32 <= bytes; i += 32) Store(d + i, Load(s + i));
    if (i < bytes) Store(d + bytes - 32, Load(s + bytes - 32));
}

inline __m256i Merge(__m256i src, __m256i dst, __m256i keys)
{
    return _mm256_blendv_epi8(src, dst, _mm256_cmpeq_epi16(src, keys));
}

inline __m128i Merge128(__m128i src, __m128i dst, __m128i keys)
{
    return _mm_blendv_epi8(src, dst, _mm_cmpeq_epi16(src, keys));
}

// Rows of fewer than 16 pixels: two 128-bit vectors overlapping, or one by one below eight pixels.
void CopyKeyedShort(uint8_t* d, const uint8_t* s, size_t bytes, __m256i keys, uint16_t key)
{
    if (bytes >= 16) {
        const __m128i k = _mm256_castsi256_si128(keys);
        const size_t at = bytes - 16;
        // Both halves are read before either is written, so the overlap merges from the old pixels.
        __m128i a = Merge128(Load128(s), Load128(d), k), b = Merge128(Load128(s + at), Load128(d + at), k);
        Store128(d, a);
        Store128(d + at, b);
        return;
    }
    CopyKeyedPixels(d, s, int(bytes / 2), key);
}

void Copy(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows)
{
    ForRows<CopyRow>(dst, dstPitch, src, srcPitch, count, rows);
}

// Whole vectors, then one more ending at the row's end: merging again where it overlaps the one before
// keeps the merged pixels.
void CopyKeyed(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows,
               uint16_t key)
{
    if (count < 1) return;
    const __m256i keys = _mm256_set1_epi16(short(key));
    const size_t bytes = size_t(count) * 2;
    if (bytes < 32) {
        EachRow(dst, dstPitch, src, srcPitch, rows,
                [bytes, keys, key](uint8_t* d, const uint8_t* s) { CopyKeyedShort(d, s, bytes, keys, key); });
        return;
    }
    const size_t last = bytes - 32;
    EachRow(dst, dstPitch, src, srcPitch, rows, [last, keys](uint8_t* d, const uint8_t* s) {
        for (size_t i = 0; i < last; i += 32) Store(d + i, Merge(Load(s + i), Load(d + i), keys));
        Store(d + last, Merge(Load(s + last), Load(d + last), keys));
    });
}

// The last vector ends at count, overlapping pixels already known to differ from the key.
int SpanBeforeKey(const uint8_t* src, int count, uint16_t key)
{
    if (count >= 16) {
        const __m256i keys = _mm256_set1_epi16(short(key));
        int i = 0;
        for (; i + 16 <= count; i += 16) {
            unsigned hit = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(Load(src + size_t(i) * 2), keys)));
            if (hit) return i + __builtin_ctz(hit) / 2;
        }
        if (i == count) return count;
        i = count - 16;
        unsigned hit = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(Load(src + size_t(i) * 2), keys)));
        return hit ? i + __builtin_ctz(hit) / 2 : count;
    }
    if (count >= 8) {
        const __m128i keys = _mm_set1_epi16(short(key));
        unsigned hit = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(Load128(src), keys)));
        if (hit) return __builtin_ctz(hit) / 2;
        const int i = count - 8;
        hit = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(Load128(src + size_t(i) * 2), keys)));
        return hit ? i + __builtin_ctz(hit) / 2 : count;
    }
    return count < 1 ? 0 : KeyFrom(src, 0, count, key);
}

// Opaque entries sixteen at a time: the colours, sign-extended from their 16 bits, pack without loss;
// the pack works within 128-bit halves, so the quarters are put back in order after it.
int OpaqueAlpha(uint16_t* dst, const uint8_t* src, int count, int is565)
{
    const __m256i codes = _mm256_set1_epi32(0xFF00), opaque = _mm256_set1_epi32(0x3C00);
    const __m256i upper = _mm256_set1_epi16(short(0xFFE0)), blue = _mm256_set1_epi16(0x001F);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i a = Load(src + size_t(i) * 4), b = Load(src + size_t(i) * 4 + 32);
        __m256i ok = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(a, codes), opaque),
                                      _mm256_cmpeq_epi32(_mm256_and_si256(b, codes), opaque));
        if (unsigned(_mm256_movemask_epi8(ok)) != 0xFFFFFFFFu) break;
        __m256i px = _mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
        px = _mm256_permute4x64_epi64(px, 0xD8);
        if (is565) px = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(px, upper), 1), _mm256_and_si256(px, blue));
        Store(reinterpret_cast<uint8_t*>(dst + i), px);
    }
    return OpaqueAlphaFrom(dst, src, i, count, is565);
}

const RowForms AVX2_ROW_FORMS = {"AVX2", Copy, CopyKeyed, SpanBeforeKey, OpaqueAlpha};

}  // namespace

const RowForms* Avx2RowForms() { return &AVX2_ROW_FORMS; }

#else

const RowForms* Avx2RowForms() { return nullptr; }

#endif
