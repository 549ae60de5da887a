// The portable form of the PCX line expansion, the choice of a form, and the line's expansion.
#include "gfx/pcx_line.h"

#include "platform/process.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

constexpr uint64_t LANE_LOW = 0x00FF00FF00FF00FFull;
constexpr uint64_t PAIR_MARKS = 0x00C100C100C100C1ull;
constexpr uint64_t BYTE_TOPS = 0x8080808080808080ull;

// The odd bytes of v, the values of four pairs, as four bytes.
inline uint32_t PairValues(uint64_t v)
{
    uint64_t t = (v >> 8) & LANE_LOW;
    t = (t | (t >> 8)) & 0x0000FFFF0000FFFFull;
    return uint32_t(t | (t >> 16));
}

// Single bytes found and moved eight at a time, and sixteen bytes of runs of one ("C1" and a value, as
// a photo's bright parts are stored) at once; the bytes written.
size_t PortableStretch(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total)
{
    size_t k = 0;
    while (k + 8 <= total && end - at >= 16) {
        uint64_t a;
        memcpy(&a, at, 8);
        // A byte with both top bits set starts a run.
        uint64_t marks = a & (a << 1) & BYTE_TOPS;
        if ((marks & 0x80) == 0) {
            // The single bytes before the first run, moved as eight; those after it are moved again.
            size_t n = marks ? size_t(__builtin_ctzll(marks)) / 8 : 8;
            memcpy(out + k, at, 8);
            k += n;
            at += n;
            continue;
        }
        uint64_t b;
        memcpy(&b, at + 8, 8);
        if ((a & LANE_LOW) == PAIR_MARKS && (b & LANE_LOW) == PAIR_MARKS) {
            uint32_t lo = PairValues(a), hi = PairValues(b);
            memcpy(out + k, &lo, 4);
            memcpy(out + k + 4, &hi, 4);
            k += 8;
            at += 16;
            continue;
        }
        break;
    }
    return k;
}

void Interleave(uint8_t* __restrict out, const uint8_t* __restrict blue, const uint8_t* __restrict green,
                const uint8_t* __restrict red, size_t n)
{
    for (size_t x = 0; x < n; x++) {
        out[3 * x] = blue[x];
        out[3 * x + 1] = green[x];
        out[3 * x + 2] = red[x];
    }
}

}  // namespace

const PcxLineForms PORTABLE_PCX_LINE_FORMS = {"portable", PortableStretch, Interleave};

const PcxLineForms& BestPcxLineForms()
{
    static const PcxLineForms* const best =
        Avx512PcxLineForms() && platform::CanRunAvx512Vbmi() ? Avx512PcxLineForms() : &PORTABLE_PCX_LINE_FORMS;
    return *best;
}

bool UnpackPcxLine(const uint8_t*& at, const uint8_t* end, uint8_t* out, size_t total, const PcxLineForms& forms)
{
    size_t k = 0;
    while (k < total) {
        k += forms.expand(at, end, out + k, total - k);
        if (k >= total) break;
        // One token the form did not take.
        if (at == end) return false;
        uint8_t c = *at++;
        if (c < 0xC0) {
            out[k++] = c;
            continue;
        }
        if (at == end) return false;
        size_t n = size_t(c & 0x3F);
        if (n > total - k) n = total - k;
        memset(out + k, *at++, n);
        k += n;
    }
    return true;
}
