// The AVX-512 form of the PCX line expansion: the tokens of 64 bytes of data found at once, and the
// bytes they give gathered by one byte compression; planes interleaved by byte permutes. Only this file
// is compiled for AVX-512 VBMI and VBMI2 (and BMI1, BMI2, LZCNT), and it is run only where the processor
// probe allows it.
#include "gfx/pcx_line.h"

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VBMI__) && defined(__AVX512VBMI2__)

#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "core/safeguards.h"

// Nothing here may be an inline function or template of external linkage that another file also uses:
// the linker could keep this file's AVX-512 copy for all of them.
namespace {

constexpr uint64_t EVEN_BITS = 0x5555555555555555ull;

// The first n of 64 lanes.
inline __mmask64 First(size_t n) { return n >= 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1; }

// Lanes from..to-1.
inline uint64_t Lanes(size_t from, size_t to)
{
    return _bzhi_u64(~uint64_t(0), unsigned(to)) & ~_bzhi_u64(~uint64_t(0), unsigned(from));
}

// The block's bytes taken where its kept lane j (counted from 0) gives the line's last byte: a run of two
// cut short counts whole.
inline size_t TakenThrough(uint64_t keep, uint64_t twos, size_t j)
{
    const size_t last = size_t(_tzcnt_u64(_pdep_u64(uint64_t(1) << j, keep)));
    return last + 1 + ((twos >> last) & 1);
}

// The bytes that start runs among those from C0 on (high), the first starting a token: in each stretch
// of them, the first starts a run, the next is its value, and so on. Adding a stretch's first lane clears
// the stretch where it starts on an even lane, so the sum tells each stretch's parity.
inline uint64_t RunStarts(uint64_t high)
{
    const uint64_t starts = high & ~(high << 1);
    return high & ((high + (starts & EVEN_BITS)) ^ EVEN_BITS);
}

// How a block was written where it could not be written the quick way.
struct BlockEnd {
    size_t written;  // bytes written
    size_t taken;    // where the line ends in the block: the block's bytes taken, else 0
    bool skipValue;  // an empty run on the last lane: its value, the next block's first byte, gives nothing
};

// A block holding runs of other lengths than one and two (longs) not written the quick way, or one where
// the line may end: c holds the kept lanes compressed, where such a run gives its value once, from its
// value's lane (a run on the last lane from the next block's first). Writes at most need bytes.
__attribute__((noinline)) BlockEnd Spread(const uint8_t* p, uint8_t* out, size_t need, __m512i c, uint64_t keep,
                                          uint64_t twos, uint64_t longs)
{
    const size_t cnt = size_t(__builtin_popcountll(keep));
    BlockEnd r{0, 0, false};
    if (cnt + 64 + 63 * size_t(__builtin_popcountll(longs)) <= need) {
        // The line goes on past the block: the kept bytes, then each run from its value's place on and
        // the kept bytes after it, moved on by the run's length less one.
        _mm512_storeu_si512(out, c);
        ptrdiff_t moved = 0;
        for (uint64_t todo = longs; todo; todo &= todo - 1) {
            const size_t b = size_t(__builtin_ctzll(todo));
            const size_t q = size_t(__builtin_popcountll(_bzhi_u64(keep, unsigned(b))));
            const ptrdiff_t n = p[b] & 0x3F;
            uint8_t* const place = out + (ptrdiff_t(q) + moved);
            if (b == 63) {
                // All but its last byte here.
                if (n == 0) r.skipValue = true;
                else _mm512_storeu_si512(place, _mm512_set1_epi8(char(p[64])));
                moved += n == 0 ? 0 : n - 1;
                continue;
            }
            _mm512_storeu_si512(place, _mm512_set1_epi8(char(p[b + 1])));
            _mm512_storeu_si512(place + n, _mm512_maskz_compress_epi8(_cvtu64_mask64(Lanes(q + 1, 64)), c));
            moved += n - 1;
        }
        r.written = size_t(ptrdiff_t(cnt) + moved);
        return r;
    }
    // Piece by piece, each checked against the line's end.
    size_t done = 0;  // c's lanes written
    for (;;) {
        const size_t b = longs ? size_t(_tzcnt_u64(longs)) : 64;
        const size_t q = size_t(__builtin_popcountll(_bzhi_u64(keep, unsigned(b))));
        const size_t lanes = q - done;
        const __m512i piece = _mm512_maskz_compress_epi8(_cvtu64_mask64(Lanes(done, q)), c);
        if (r.written + lanes >= need) {
            const size_t left = need - r.written;
            _mm512_mask_storeu_epi8(out + r.written, First(left), piece);
            r.written = need;
            r.taken = TakenThrough(keep, twos, done + left - 1);
            return r;
        }
        _mm512_mask_storeu_epi8(out + r.written, First(lanes), piece);
        r.written += lanes;
        done = q;
        if (b == 64) return r;
        longs &= longs - 1;
        const size_t n = p[b] & 0x3F;
        const size_t here = b == 63 ? (n == 0 ? 0 : n - 1) : n;
        const size_t m = std::min(here, need - r.written);
        _mm512_mask_storeu_epi8(out + r.written, First(m), _mm512_set1_epi8(char(p[b + 1])));
        r.written += m;
        if (b == 63) {
            r.skipValue = n == 0;
            if (r.written == need) r.taken = 65;
            return r;
        }
        done = q + 1;
        if (m > 0 && r.written == need) {
            r.taken = b + 2;
            return r;
        }
    }
}

// A block of 64 bytes is read with the byte after it, which holds the value of a run of two started on its
// last byte. Its kept lanes compressed give its bytes: every lane but the runs' first, where a run of two
// gives its value from its first lane too; a run of another length (a long) gives its value once there and
// is widened after, the kept bytes behind it moved on. carry: the block's first byte is the value of a run
// started on the last lane of the block before.
size_t Expand(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total)
{
    if (total == 0) return 0;
    const __m512i runMark = _mm512_set1_epi8(char(0xC0));
    const __m512i c1 = _mm512_set1_epi8(char(0xC1)), c2 = _mm512_set1_epi8(char(0xC2));
    const uint8_t* p = at;
    size_t k = 0;
    uint64_t carry = 0;
    // Below this, a whole block's store stays inside the line.
    const size_t roomy = total > 64 ? total - 64 : 0;
    while (end - p >= 65) {
        const __m512i x = _mm512_loadu_si512(p);
        // The masks are worked on as plain words.
        const uint64_t high = _cvtmask64_u64(_mm512_cmpge_epu8_mask(x, runMark));
        const uint64_t isOne = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(x, c1));
        const uint64_t isTwo = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(x, c2));
        const uint64_t heads = RunStarts(high & ~carry);
        const uint64_t twos = heads & isTwo;
        const uint64_t longs = heads & ~(isOne | isTwo);
        const uint64_t keep = ~(heads & ~twos);
        const __m512i picked = _mm512_mask_loadu_epi8(x, _cvtu64_mask64(twos), p + 1);
        const __m512i c = _mm512_maskz_compress_epi8(_cvtu64_mask64(keep), picked);
        // The last lane starts a run where the stretch of bytes from C0 on that ends the block is odd; where
        // the stretch is the whole block, where carry says. Not taken from heads, so that one block's carry
        // waits for little of the block before.
        const uint64_t ending = _lzcnt_u64(~high) & 1;
        carry = ~high ? ending : carry;
        if (__builtin_expect(!longs && k < roomy, 1)) {
            _mm512_storeu_si512(out + k, c);
            k += size_t(__builtin_popcountll(keep));
        } else if (!longs) {
            // Near the line's end.
            const size_t cnt = size_t(__builtin_popcountll(keep)), need = total - k;
            if (cnt < need) {
                _mm512_mask_storeu_epi8(out + k, First(cnt), c);
                k += cnt;
            } else {
                _mm512_mask_storeu_epi8(out + k, First(need), c);
                at = p + TakenThrough(keep, twos, need - 1);
                return total;
            }
        } else if ((longs & (longs - 1)) == 0 && !(longs >> 63) && k + 192 < total &&
                   (p[__builtin_ctzll(longs)] & 0x3F) != 0) {
            // One run of another length, not on the last lane nor empty: the kept bytes to its value, the
            // value n times, then the kept bytes after it.
            const size_t b = size_t(__builtin_ctzll(longs));
            const size_t n = p[b] & 0x3F;
            const size_t q = size_t(__builtin_popcountll(_bzhi_u64(keep, unsigned(b))));
            _mm512_storeu_si512(out + k, c);
            _mm512_storeu_si512(out + k + q, _mm512_set1_epi8(char(p[b + 1])));
            _mm512_mask_storeu_epi8(out + k + n - 1, _cvtu64_mask64(~_bzhi_u64(~uint64_t(0), unsigned(q + 1))), c);
            k += size_t(__builtin_popcountll(keep)) + n - 1;
        } else {
            const BlockEnd r = Spread(p, out + k, total - k, c, keep, twos, longs);
            if (r.taken) {
                at = p + r.taken;
                return total;
            }
            k += r.written;
            if (r.skipValue) {
                p++;
                carry = 0;
            }
        }
        p += 64;
    }
    // The value of a run started on the last block's last lane.
    if (carry) out[k++] = *p++;
    at = p;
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

// The vth 64 bytes of the pixels of 64 bytes of each plane.
inline __m512i Pixels(__m512i b, __m512i g, __m512i r, size_t v)
{
    const __m512i bg = _mm512_permutex2var_epi8(b, _mm512_load_si512(INTERLEAVE.pair[v]), g);
    return _mm512_mask_permutexvar_epi8(bg, INTERLEAVE.redLanes[v], _mm512_load_si512(INTERLEAVE.third[v]), r);
}

void Interleave(uint8_t* out, const uint8_t* blue, const uint8_t* green, const uint8_t* red, size_t n)
{
    size_t x = 0;
    for (; x + 64 <= n; x += 64) {
        const __m512i b = _mm512_loadu_si512(blue + x), g = _mm512_loadu_si512(green + x),
                      r = _mm512_loadu_si512(red + x);
        for (size_t v = 0; v < 3; v++) _mm512_storeu_si512(out + 3 * x + 64 * v, Pixels(b, g, r, v));
    }
    if (x == n) return;
    // The last pixels by lane masks.
    const size_t left = n - x;
    const __mmask64 in = First(left);
    const __m512i b = _mm512_maskz_loadu_epi8(in, blue + x), g = _mm512_maskz_loadu_epi8(in, green + x),
                  r = _mm512_maskz_loadu_epi8(in, red + x);
    for (size_t v = 0; v < 3 && 64 * v < 3 * left; v++)
        _mm512_mask_storeu_epi8(out + 3 * x + 64 * v, First(3 * left - 64 * v), Pixels(b, g, r, v));
}

const PcxLineForms AVX512_FORMS = {"avx512", Expand, Interleave};

}  // namespace

const PcxLineForms* Avx512PcxLineForms() { return &AVX512_FORMS; }

#else

const PcxLineForms* Avx512PcxLineForms() { return nullptr; }

#endif
