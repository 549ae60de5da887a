// The AVX-512 form of the PCX line expansion: the tokens of 64 bytes of data found at once, and the
// bytes they give gathered by one byte compression; planes interleaved by byte permutes. Only this file
// is compiled for AVX-512 VBMI and VBMI2, and it is run only where the processor probe allows it.
#include "gfx/pcx_line.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VBMI__) && defined(__AVX512VBMI2__)

#include <immintrin.h>

#include <algorithm>

#include "core/safeguards.h"

// Nothing here may be an inline function or template of external linkage that another file also uses:
// the linker could keep this file's AVX-512 copy for all of them.
namespace {

constexpr uint64_t EVEN_BITS = 0x5555555555555555ull;
constexpr uint64_t TOP_BIT = uint64_t(1) << 63;

// The first n of 64 lanes.
inline __mmask64 First(size_t n) { return n >= 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1; }

// The place of the nth (from 1) lane set in mask, which has at least n.
size_t NthLane(uint64_t mask, size_t n)
{
    alignas(64) uint8_t lanes[64];
    for (int i = 0; i < 64; i++) lanes[i] = uint8_t(i);
    _mm512_store_si512(lanes, _mm512_maskz_compress_epi8(mask, _mm512_load_si512(lanes)));
    return lanes[n - 1];
}

// The bytes that start runs among those from C0 on (high), the first starting a token: in each stretch
// of them, the first starts a run, the next is its value, and so on.
inline uint64_t RunStarts(uint64_t high)
{
    const uint64_t starts = high & ~(high << 1);
    const uint64_t evenStretches = high & ~(high + (starts & EVEN_BITS));
    return (evenStretches & EVEN_BITS) | (high & ~evenStretches & ~EVEN_BITS);
}

// A block of 64 bytes is read with the byte after it, which holds the value of a run started on its last
// byte. A run of one gives its value from the value's place, a run of two from its first byte too; runs
// of other lengths are written one by one between the compressed pieces. carry: the block's first byte
// is the value of a run started in the block before; first: that value gives a byte here.
size_t Expand(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total)
{
    if (total == 0) return 0;
    const __m512i runMark = _mm512_set1_epi8(char(0xC0));
    const __m512i countBits = _mm512_set1_epi8(0x3F);
    const __m512i one = _mm512_set1_epi8(1), two = _mm512_set1_epi8(2);
    const uint8_t* p = at;
    size_t k = 0;
    uint64_t carry = 0, first = 0;
    while (end - p >= 65) {
        const __m512i x = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        // The masks are worked on as plain words.
        const __m512i count = _mm512_and_si512(x, countBits);
        const uint64_t high = _cvtmask64_u64(_mm512_cmpge_epu8_mask(x, runMark));
        const uint64_t isOne = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(count, one));
        const uint64_t isTwo = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(count, two));
        const uint64_t heads = RunStarts(high & ~carry);
        const uint64_t ones = heads & isOne, twos = heads & isTwo;
        const uint64_t single = heads & ~(ones | twos);
        const uint64_t takes = twos | (ones & TOP_BIT);
        const uint64_t keep = (~(heads | (carry & ~first) | (single << 1))) | takes;
        const __m512i picked = _mm512_mask_blend_epi8(_cvtu64_mask64(takes), x, next);
        const __m512i bytes = _mm512_maskz_compress_epi8(_cvtu64_mask64(keep), picked);
        size_t n = size_t(__builtin_popcountll(keep));
        if (!single && n < total - k) {
            _mm512_mask_storeu_epi8(out + k, First(n), bytes);
            k += n;
        } else {
            // Pieces between the runs written one by one, each compressed again from the block.
            uint64_t rest = keep, todo = single;
            for (;;) {
                const uint64_t piece = todo ? rest & ((todo & (0 - todo)) - 1) : rest;
                n = size_t(__builtin_popcountll(piece));
                if (n >= total - k) {
                    // The line fills here: its last byte's token is the last one taken.
                    const size_t left = total - k;
                    _mm512_mask_storeu_epi8(out + k, First(left), _mm512_maskz_compress_epi8(piece, picked));
                    const size_t last = NthLane(piece, left);
                    at = p + last + ((takes >> last) & 1 ? 2 : 1);
                    return total;
                }
                _mm512_mask_storeu_epi8(out + k, First(n), _mm512_maskz_compress_epi8(piece, picked));
                k += n;
                if (!todo) break;
                const size_t b = size_t(__builtin_ctzll(todo));
                todo &= todo - 1;
                rest &= ~((uint64_t(2) << b) - 1);
                const size_t m = std::min<size_t>(p[b] & 0x3F, total - k);
                _mm512_mask_storeu_epi8(out + k, First(m), _mm512_set1_epi8(char(p[b + 1])));
                k += m;
                if (k == total) {
                    at = p + b + 2;
                    return total;
                }
            }
        }
        // The last byte starts a run where the stretch of bytes from C0 on that ends the block is of odd
        // length; where it is the whole block, where carry says.
        carry = high == ~uint64_t(0) ? carry : uint64_t(__builtin_clzll(~high) & 1);
        first = (twos >> 63) & 1;
        p += 64;
    }
    // The second byte of a run of two started on the last block's last byte.
    if (carry && first) out[k++] = p[0];
    at = p + carry;
    return k;
}

// Blue, green and red planes into pixels of blue, green, red: each 64 bytes of pixels picked from two
// planes by one permute and from the third by another.
struct InterleaveIndex {
    alignas(64) uint8_t pair[3][64];   // blue (0 to 63) or green (64 to 127) for the lanes they fill
    alignas(64) uint8_t third[3][64];  // red for the lanes it fills
    uint64_t redLanes[3];
};

constexpr InterleaveIndex MakeInterleaveIndex()
{
    InterleaveIndex t{};
    for (int v = 0; v < 3; v++) {
        t.redLanes[v] = 0;
        for (int lane = 0; lane < 64; lane++) {
            const int o = v * 64 + lane, x = o / 3, c = o % 3;
            t.pair[v][lane] = uint8_t(c == 0 ? x : c == 1 ? 64 + x : 0);
            t.third[v][lane] = uint8_t(x);
            if (c == 2) t.redLanes[v] |= uint64_t(1) << lane;
        }
    }
    return t;
}

constexpr InterleaveIndex INTERLEAVE = MakeInterleaveIndex();

void Interleave(uint8_t* out, const uint8_t* blue, const uint8_t* green, const uint8_t* red, size_t n)
{
    for (size_t x = 0; x < n; x += 64) {
        // The last pixels by lane masks.
        const size_t left = n - x;
        const __mmask64 in = First(left);
        const __m512i b = _mm512_maskz_loadu_epi8(in, blue + x), g = _mm512_maskz_loadu_epi8(in, green + x),
                      r = _mm512_maskz_loadu_epi8(in, red + x);
        for (size_t v = 0; v < 3 && 64 * v < 3 * left; v++) {
            const __m512i bg = _mm512_permutex2var_epi8(b, _mm512_load_si512(INTERLEAVE.pair[v]), g);
            const __m512i bgr = _mm512_mask_permutexvar_epi8(bg, INTERLEAVE.redLanes[v], _mm512_load_si512(INTERLEAVE.third[v]), r);
            _mm512_mask_storeu_epi8(out + 3 * x + 64 * v, First(3 * left - 64 * v), bgr);
        }
    }
}

const PcxLineForms AVX512_FORMS = {"avx512", Expand, Interleave};

}  // namespace

const PcxLineForms* Avx512PcxLineForms() { return &AVX512_FORMS; }

#else

const PcxLineForms* Avx512PcxLineForms() { return nullptr; }

#endif
