// The portable span fillers: the 16-bit lane arithmetic in plain integers, one pixel at a time.
#include "engine3d/span_fill.h"

#include "engine3d/span_row.h"

#include "core/safeguards.h"

namespace {

enum TexelRule { TEXTURED_Z, TEXTURED, KEYED_Z, ALPHA_Z };

inline uint32_t Channel(uint32_t pixel, int k) { return (pixel >> (8 * k)) & 0xFF; }
// A byte channel as a 16-bit lane: trunc(t x 257 / 2).
inline int16_t Widen(uint32_t t) { return int16_t((t * 257) >> 1); }
// The upper 16 bits of the signed product.
inline int16_t HighMul(int16_t a, int16_t b) { return int16_t((int32_t(a) * int32_t(b)) >> 16); }
inline int16_t Add16(int16_t a, int16_t b) { return int16_t(uint16_t(uint16_t(a) + uint16_t(b))); }
inline int16_t Sub16(int16_t a, int16_t b) { return int16_t(uint16_t(uint16_t(a) - uint16_t(b))); }
// Logical shift of the lane, saturated to a byte.
inline uint32_t ToByte(int16_t lane, int shift)
{
    uint32_t v = uint32_t(uint16_t(lane)) >> shift;
    return v > 255 ? 255 : v;
}

struct Lanes {
    uint16_t value[4], step[4];
    explicit Lanes(const SpanRow& r)
    {
        for (int k = 0; k < 4; k++) {
            value[k] = r.lane[k];
            step[k] = r.laneStep[k];
        }
    }
    int16_t operator[](int k) const { return int16_t(value[k]); }
    void Advance()
    {
        for (int k = 0; k < 4; k++) value[k] = uint16_t(value[k] + step[k]);
    }
};

inline uint32_t Modulate(uint32_t texel, const Lanes& c)
{
    uint32_t out = 0;
    for (int k = 0; k < 4; k++) out |= ToByte(HighMul(Widen(Channel(texel, k)), c[k]), 6) << (8 * k);
    return out;
}

inline uint32_t AlphaBlend(uint32_t texel, uint32_t dest, const Lanes& c)
{
    int16_t a = int16_t((texel >> 25) * 257);
    uint32_t out = 0;
    for (int k = 0; k < 4; k++) {
        int16_t m = HighMul(Widen(Channel(texel, k)), c[k]);
        int16_t src = HighMul(Add16(m, m), a);
        int16_t dst = HighMul(Widen(Channel(dest, k)), Sub16(32767, a));
        out |= ToByte(Add16(src, dst), 6) << (8 * k);
    }
    return out;
}

inline uint32_t Gouraud(const Lanes& c)
{
    uint32_t out = 0;
    for (int k = 0; k < 4; k++) out |= ToByte(c[k], 7) << (8 * k);
    return out;
}

inline uint32_t GouraudBlend(uint32_t dest, const Lanes& c)
{
    int16_t a = c[3];
    uint32_t out = 0;
    for (int k = 0; k < 4; k++)
        out |= ToByte(Add16(HighMul(c[k], a), HighMul(Widen(Channel(dest, k)), Sub16(32767, a))), 6) << (8 * k);
    return out;
}

template <TexelRule RULE>
void TexturedRows(const TexturedSpans* a)
{
    ForEachSpanRow(a->spans, a->colourRow, RULE == TEXTURED ? nullptr : a->depthRow, a->rows, a->width, a->dWdx,
                   a->dUdx, a->dVdx, 0, [a](const SpanRow& r, uint32_t* colour, int32_t* depth) {
        uint32_t z = r.depth;
        Lanes c(r);
        WalkSubspans(r, a->dUdx, a->dVdx, a->dWdx, a->subspan, a->log2Subspan,
                     [&](int offset, int n, uint32_t u, uint32_t v, uint32_t du, uint32_t dv) {
                         for (int x = offset; x < offset + n; x++) {
                             uint32_t texel = a->texels[((u & a->uMask) | (v & a->vMask)) >> 12];
                             if (RULE == TEXTURED) {
                                 colour[x] = Modulate(texel, c);
                             } else if (int32_t(z) < depth[x] && !(RULE == KEYED_Z && texel == a->key)) {
                                 if (RULE == ALPHA_Z) {
                                     colour[x] = AlphaBlend(texel, colour[x], c);
                                 } else {
                                     colour[x] = Modulate(texel, c);
                                     depth[x] = int32_t(z);
                                 }
                             }
                             u += du;
                             v += dv;
                             z += r.depthStep;
                             c.Advance();
                         }
                     });
    });
}

template <int BLEND>
void GouraudRows(const GouraudSpans* a)
{
    ForEachSpanRow(a->spans, a->colourRow, a->depthRow, a->rows, a->width, a->dWdx, 0.0f, 0.0f, BLEND,
                   [](const SpanRow& r, uint32_t* colour, int32_t* depth) {
        uint32_t z = r.depth;
        Lanes c(r);
        for (int x = 0; x < r.count; x++) {
            if (int32_t(z) < depth[x]) {
                if (BLEND) {
                    colour[x] = GouraudBlend(colour[x], c);
                } else {
                    colour[x] = Gouraud(c);
                    depth[x] = int32_t(z);
                }
            }
            z += r.depthStep;
            c.Advance();
        }
    });
}

const SpanFillers PORTABLE = {
    "portable",
    TexturedRows<TEXTURED_Z>,
    TexturedRows<TEXTURED>,
    TexturedRows<KEYED_Z>,
    TexturedRows<ALPHA_Z>,
    GouraudRows<0>,
    GouraudRows<1>,
};

}  // namespace

const SpanFillers* PortableSpanFillers() { return &PORTABLE; }
