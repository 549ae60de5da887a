// The SSE2 span fillers: the same lane arithmetic on four pixels per step.
#include "engine3d/span_fill.h"

#if defined(__SSE2__)

#include "engine3d/span_row.h"

#include <emmintrin.h>

#include <cstddef>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Draws textured and colour-shaded rows four pixels at a time with SSE2 integer instructions.
// Interpolants holds depth and colour at the next pixel and spreads them over a group of four;
// InBlocks cuts a run into groups, hands each to TexelBlock or ColourBlock and then advances the
// interpolants. A block computes all four pixels and uses masks to put the old value back where a
// pixel fails its test. Lanes and depth wrap at their width, which makes several steps added at
// once equal to the same steps added singly.
enum TexelRule { TEXTURED_Z, TEXTURED, KEYED_Z, ALPHA_Z };
enum ColourRule { GOURAUD_Z, GOURAUD_BLEND_Z };

// The interpolants of a row at its next pixel: depth and the four colour lanes.
struct Interpolants {
    uint32_t depth, depthStep;
    uint16_t lane[4], laneStep[4];
    __m128i depthOffsets;          // 0, 1, 2, 3 depth steps
    __m128i laneOffsetsLow;        // 0 and 1 lane steps (pixels 0 and 1)
    __m128i laneOffsetsHigh;       // 2 and 3 lane steps

    explicit Interpolants(const SpanRow& r) : depth(r.depth), depthStep(r.depthStep)
    {
        uint16_t off[4][4];
        for (int k = 0; k < 4; k++) {
            lane[k] = r.lane[k];
            laneStep[k] = r.laneStep[k];
            // The pixel is the first index, so two neighbouring rows of off fill one register:
            // off[0] and off[1] hold pixels 0 and 1. A step of -3, held as 65533, gives the
            // offsets 0, 65533, 65530 and 65527.
            for (int p = 0; p < 4; p++) off[p][k] = uint16_t(p * laneStep[k]);
        }
        depthOffsets = _mm_setr_epi32(0, int32_t(depthStep), int32_t(depthStep * 2), int32_t(depthStep * 3));
        laneOffsetsLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(off[0]));
        laneOffsetsHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(off[2]));
    }
    __m128i Depths() const { return _mm_add_epi32(_mm_set1_epi32(int32_t(depth)), depthOffsets); }
    __m128i LanesBase() const
    {
        int64_t packed;
        // memcpy joins the lanes into 64 bits without breaking the aliasing rules. x86 is
        // little-endian, so lane[0] lands lowest, where unpacking puts a pixel's lowest byte.
        memcpy(&packed, lane, 8);
        return _mm_set1_epi64x(packed);
    }
    __m128i LanesLow() const { return _mm_add_epi16(LanesBase(), laneOffsetsLow); }
    __m128i LanesHigh() const { return _mm_add_epi16(LanesBase(), laneOffsetsHigh); }
    // pixels is below four at the end of a run whose length is no multiple of four; the next run
    // then starts at the right values.
    void Advance(int pixels)
    {
        depth += depthStep * uint32_t(pixels);
        for (int k = 0; k < 4; k++) lane[k] = uint16_t(lane[k] + laneStep[k] * pixels);
    }
};

// Byte channels as 16-bit lanes: (t x 257) >> 1, with t x 257 = t << 8 | t.
inline __m128i Widen(__m128i t) { return _mm_srli_epi16(_mm_or_si128(_mm_slli_epi16(t, 8), t), 1); }

// Four pixels of lanes (low: pixels 0 and 1) shifted logically and saturated to bytes.
inline __m128i ToBytes(__m128i low, __m128i high, int shift)
{
    __m128i s = _mm_cvtsi32_si128(shift);
    // After a logical shift by 6 a lane is at most 1023, and the pack saturates it to 255. An
    // arithmetic shift would leave a negative lane negative, and the pack would turn it into 0.
    return _mm_packus_epi16(_mm_srl_epi16(low, s), _mm_srl_epi16(high, s));
}

// Works bit by bit, so the mask must be all ones or all zeros across each pixel, as the 32-bit
// compares deliver it.
inline __m128i Select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The alpha lane of each pixel in all four of its lanes.
inline __m128i SpreadAlphaLane(__m128i c)
{
    // 0xFF picks lane 3 four times; one shuffle does the low half of the register, the other the
    // high half.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
}

// (src + hi(e(dest) x (32767 - a))) >> 6, saturated.
inline __m128i BlendOver(__m128i srcLow, __m128i srcHigh, __m128i aLow, __m128i aHigh, __m128i dest)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(32767);
    // Unpacking against zero turns the lower eight bytes, pixels 0 and 1, into 16-bit lanes; the
    // line below does the same for pixels 2 and 3.
    __m128i dLow = _mm_mulhi_epi16(Widen(_mm_unpacklo_epi8(dest, zero)), _mm_sub_epi16(full, aLow));
    __m128i dHigh = _mm_mulhi_epi16(Widen(_mm_unpackhi_epi8(dest, zero)), _mm_sub_epi16(full, aHigh));
    return ToBytes(_mm_add_epi16(srcLow, dLow), _mm_add_epi16(srcHigh, dHigh), 6);
}

// Draws four pixels whose texels are already gathered. colour must have room for four, and so must
// depth for the rules that test it; neither needs alignment. key is read by KEYED_Z alone.
template <TexelRule RULE>
inline void TexelBlock(__m128i texels, uint32_t* colour, int32_t* depth, const Interpolants& in, uint32_t key)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i cLow = in.LanesLow(), cHigh = in.LanesHigh();
    __m128i mLow = _mm_mulhi_epi16(Widen(_mm_unpacklo_epi8(texels, zero)), cLow);
    __m128i mHigh = _mm_mulhi_epi16(Widen(_mm_unpackhi_epi8(texels, zero)), cHigh);
    __m128i* colourV = reinterpret_cast<__m128i*>(colour);
    // Must return before depth is used, because depth is null for the whole groups of this rule.
    if (RULE == TEXTURED) {
        _mm_storeu_si128(colourV, ToBytes(mLow, mHigh, 6));
        return;
    }
    __m128i* depthV = reinterpret_cast<__m128i*>(depth);
    __m128i z = in.Depths(), stored = _mm_loadu_si128(depthV);
    // A signed compare that yields one mask per pixel; equal depths fail, so the pixel already
    // there stays.
    __m128i pass = _mm_cmplt_epi32(z, stored);
    // A texel equal to the key drops out of the mask and leaves colour and depth as they were.
    if (RULE == KEYED_Z) pass = _mm_andnot_si128(_mm_cmpeq_epi32(texels, _mm_set1_epi32(int32_t(key))), pass);
    __m128i dest = _mm_loadu_si128(colourV);
    __m128i out;
    if (RULE == ALPHA_Z) {
        // a = alpha byte >> 1, times 257, in all four lanes of its pixel
        __m128i a = _mm_srli_epi32(texels, 25);
        // An alpha byte of 255 arrives as 0x7F. This step makes it 0x7F7F, which is 127 x 257 =
        // 32639, and the next repeats that in the upper half of the pixel.
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        // Pairing a with itself widens each pixel from two lanes to four, in step with mLow and
        // mHigh.
        __m128i aLow = _mm_unpacklo_epi32(a, a), aHigh = _mm_unpackhi_epi32(a, a);
        // Doubling makes up for the bit lost in the product with the colour lanes.
        __m128i sLow = _mm_mulhi_epi16(_mm_add_epi16(mLow, mLow), aLow);
        __m128i sHigh = _mm_mulhi_epi16(_mm_add_epi16(mHigh, mHigh), aHigh);
        out = BlendOver(sLow, sHigh, aLow, aHigh, dest);
    } else {
        out = ToBytes(mLow, mHigh, 6);
        // Depth is written only on this opaque path; pixels that failed get their stored depth
        // back.
        _mm_storeu_si128(depthV, Select(pass, z, stored));
    }
    _mm_storeu_si128(colourV, Select(pass, out, dest));
}

template <ColourRule RULE>
inline void ColourBlock(uint32_t* colour, int32_t* depth, const Interpolants& in)
{
    __m128i* colourV = reinterpret_cast<__m128i*>(colour);
    __m128i* depthV = reinterpret_cast<__m128i*>(depth);
    __m128i cLow = in.LanesLow(), cHigh = in.LanesHigh();
    __m128i z = in.Depths(), stored = _mm_loadu_si128(depthV);
    __m128i pass = _mm_cmplt_epi32(z, stored);
    __m128i dest = _mm_loadu_si128(colourV);
    __m128i out;
    if (RULE == GOURAUD_BLEND_Z) {
        // Each pixel's own interpolated alpha is its weight, so it has to stand beside all of that
        // pixel's colour lanes before multiplying.
        __m128i aLow = SpreadAlphaLane(cLow), aHigh = SpreadAlphaLane(cHigh);
        // The frame's top byte stays 0.
        out = _mm_and_si128(BlendOver(_mm_mulhi_epi16(cLow, aLow), _mm_mulhi_epi16(cHigh, aHigh), aLow, aHigh, dest),
                            _mm_set1_epi32(0x00FFFFFF));
    } else {
        // The lanes went through no product, hence 7 instead of 6: 32767 >> 7 = 255. The alpha
        // lane is 0 under this rule, and so is the top byte.
        out = ToBytes(cLow, cHigh, 7);
        _mm_storeu_si128(depthV, Select(pass, z, stored));
    }
    _mm_storeu_si128(colourV, Select(pass, out, dest));
}

// Runs block on n pixels from colour and depth: whole groups of four in place, the rest through a
// copy, so that nothing beyond the row is read or written.
template <class Block>
inline void InBlocks(uint32_t* colour, int32_t* depth, int n, Interpolants& in, Block block)
{
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        // The block reads the interpolants for this group's first pixel, so Advance has to come
        // after it.
        block(colour + x, depth ? depth + x : nullptr);
        in.Advance(4);
    }
    int rest = n - x;
    if (rest <= 0) return;
    // With n = 7, four pixels are drawn in place and three through c and d; the fourth is computed
    // from zeros and dropped.
    uint32_t c[4] = {0, 0, 0, 0};
    int32_t d[4] = {0, 0, 0, 0};
    memcpy(c, colour + x, size_t(rest) * 4);
    if (depth) memcpy(d, depth + x, size_t(rest) * 4);
    block(c, d);
    memcpy(colour + x, c, size_t(rest) * 4);
    if (depth) memcpy(depth + x, d, size_t(rest) * 4);
    // In a textured row the same interpolants serve the next subspan, which goes on from here.
    in.Advance(rest);
}

template <TexelRule RULE>
void TexturedRows(const TexturedSpans* a)
{
    ForEachSpanRow(a->spans, a->colourRow, RULE == TEXTURED ? nullptr : a->depthRow, a->rows, a->width, a->dWdx,
                   a->dUdx, a->dVdx, 0, [a](const SpanRow& r, uint32_t* colour, int32_t* depth) {
        Interpolants in(r);
        WalkSubspans(r, a->dUdx, a->dVdx, a->dWdx, a->subspan, a->log2Subspan,
                     [&](int offset, int n, uint32_t u, uint32_t v, uint32_t du, uint32_t dv) {
                         InBlocks(colour + offset, depth ? depth + offset : nullptr, n, in,
                                  [&](uint32_t* c, int32_t* d) {
                                      uint32_t t[4];
                                      // u and v are captured by reference, so they carry on from
                                      // group to group. A short last group fetches spare texels as
                                      // well, and the masks bound their index like the others.
                                      for (int k = 0; k < 4; k++, u += du, v += dv)
                                          t[k] = a->texels[((u & a->uMask) | (v & a->vMask)) >> 12];
                                      TexelBlock<RULE>(_mm_setr_epi32(int32_t(t[0]), int32_t(t[1]),
                                                                      int32_t(t[2]), int32_t(t[3])),
                                                       c, d, in, a->key);
                                  });
                     });
    });
}

template <ColourRule RULE>
void ColourRows(const GouraudSpans* a)
{
    ForEachSpanRow(a->spans, a->colourRow, a->depthRow, a->rows, a->width, a->dWdx, 0.0f, 0.0f,
                   RULE == GOURAUD_BLEND_Z, [](const SpanRow& r, uint32_t* colour, int32_t* depth) {
        Interpolants in(r);
        // Depth and colour are linear along the row, so it is drawn as one run without subspans.
        InBlocks(colour, depth, r.count, in, [&](uint32_t* c, int32_t* d) { ColourBlock<RULE>(c, d, in); });
    });
}

// Filled by position, in the same order of rules as the portable table.
const SpanFillers SSE2 = {
    "SSE2",
    TexturedRows<TEXTURED_Z>,
    TexturedRows<TEXTURED>,
    TexturedRows<KEYED_Z>,
    TexturedRows<ALPHA_Z>,
    ColourRows<GOURAUD_Z>,
    ColourRows<GOURAUD_BLEND_Z>,
};

}  // namespace

const SpanFillers* Sse2SpanFillers() { return &SSE2; }

#else

// Without SSE2 in the build there is no table, so a caller has to test the result for null.
const SpanFillers* Sse2SpanFillers() { return nullptr; }

#endif
