// The AVX-512 row loops: 32 pixels per 512-bit move, the row's end and the colour key by lane masks, so
// that keyed pixels are never read back and written; plain rows in 256-bit moves. Only this file is compiled for AVX-512, and it is
// run only where the processor probe allows it.
#include "gfx/row_forms.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VL__)

#include <immintrin.h>

#include <cstring>

#include "core/safeguards.h"

// Nothing here may be an inline function or template of external linkage that another file also uses:
// the linker could
// keep this file's AVX-512 copy for all of them.
namespace {

// The first n of 32 lanes.
inline __mmask32 First(size_t n) { return n >= 32 ? ~__mmask32(0) : (__mmask32(1) << n) - 1; }

// Plain rows move as fast in 256-bit pieces, and the processor keeps its clock for them; only the
// row's end goes by a lane mask.
void Copy(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows)
{
    if (count < 1) return;
    const size_t n = size_t(count);
    for (int r = 0; r < rows; r++, dst += dstPitch, src += srcPitch) {
        size_t i = 0;
        for (; i + 64 <= n; i += 64) {
            const uint8_t* s = src + i * 2;
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
            __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 64));
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 96));
            uint8_t* t = dst + i * 2;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(t), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 32), b);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 64), c);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 96), d);
        }
        for (; i < n; i += 16) {
            const __mmask16 m = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
            _mm256_mask_storeu_epi16(dst + i * 2, m, _mm256_maskz_loadu_epi16(m, src + i * 2));
        }
    }
}

// Only the lanes inside the row and unlike the key are stored.
void CopyKeyed(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int count, int rows,
               uint16_t key)
{
    if (count < 1) return;
    const __m512i keys = _mm512_set1_epi16(short(key));
    const size_t n = size_t(count);
    for (int r = 0; r < rows; r++, dst += dstPitch, src += srcPitch) {
        for (size_t i = 0; i < n; i += 32) {
            const __mmask32 m = First(n - i);
            const __m512i v = _mm512_maskz_loadu_epi16(m, src + i * 2);
            _mm512_mask_storeu_epi16(dst + i * 2, _mm512_mask_cmpneq_epi16_mask(m, v, keys), v);
        }
    }
}

int SpanBeforeKey(const uint8_t* src, int count, uint16_t key)
{
    const __m512i keys = _mm512_set1_epi16(short(key));
    for (int i = 0; i < count; i += 32) {
        const __mmask32 m = First(size_t(count - i));
        const __mmask32 hit = _mm512_mask_cmpeq_epi16_mask(m, _mm512_maskz_loadu_epi16(m, src + size_t(i) * 2), keys);
        if (hit) return i + __builtin_ctz(hit);
    }
    return count < 0 ? 0 : count;
}

// Sixteen entries at a time: the opaque ones in front are stored, their colours narrowed to 16 bits.
int OpaqueAlpha(uint16_t* dst, const uint8_t* src, int count, int is565)
{
    const __m512i codes = _mm512_set1_epi32(0xFF00), opaque = _mm512_set1_epi32(0x3C00);
    const __m256i upper = _mm256_set1_epi16(short(0xFFE0)), blue = _mm256_set1_epi16(0x001F);
    for (int i = 0; i < count; i += 16) {
        const int left = count - i;
        const __mmask16 m = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        const __m512i v = _mm512_maskz_loadu_epi32(m, src + size_t(i) * 4);
        const unsigned ok = _mm512_mask_cmpeq_epi32_mask(m, _mm512_and_si512(v, codes), opaque);
        // The opaque entries before the first that is not (or the row's end).
        const unsigned front = ~ok & 0xFFFF ? unsigned(__builtin_ctz(~ok & 0xFFFF)) : 16u;
        const int n = int(front) < left ? int(front) : left;
        // The zero-masked forms: GCC takes the undefined source of the plain ones for an uninitialised value.
        __m256i px = _mm512_maskz_cvtepi32_epi16(0xFFFF, _mm512_maskz_srli_epi32(0xFFFF, v, 16));
        if (is565) px = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(px, upper), 1), _mm256_and_si256(px, blue));
        _mm256_mask_storeu_epi16(dst + i, __mmask16((1u << n) - 1), px);
        if (n < 16) return i + n;
    }
    return count < 0 ? 0 : count;
}

const RowForms AVX512_ROW_FORMS = {"AVX-512", Copy, CopyKeyed, SpanBeforeKey, OpaqueAlpha};

}  // namespace

const RowForms* Avx512RowForms() { return &AVX512_ROW_FORMS; }

#else

const RowForms* Avx512RowForms() { return nullptr; }

#endif
