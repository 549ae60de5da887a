// The portable span fillers: the 16-bit lane arithmetic in plain integers, one pixel at a time.
#include "engine3d/span_fill.h"

#include "engine3d/span_row.h"

#include "core/safeguards.h"

namespace {

// Draws rows of textured, colour-shaded and screen-quad spans in plain integer arithmetic. Except
// for quads, ForEachSpanRow sets up a row, and depth, colour lanes and texture coordinates are
// then stepped together pixel by pixel, with the rule for writing a pixel fixed at compile time.
// Colours are 16-bit lanes in which 32767 is full, so the upper half of a product is at most 16383
// and a shift of 6 brings it back to a byte. PORTABLE offers six fillers as a table; the vertex
// alpha and quad fillers are reached through the functions at the end.
enum TexelRule { TEXTURED_Z, TEXTURED, KEYED_Z, ALPHA_Z, VERTEX_ALPHA_Z };

inline uint32_t Channel(uint32_t pixel, int k) { return (pixel >> (8 * k)) & 0xFF; }
// A byte channel as a 16-bit lane: trunc(t x 257 / 2).
inline int16_t Widen(uint32_t t) { return int16_t((t * 257) >> 1); }
// The upper 16 bits of the signed product.
inline int16_t HighMul(int16_t a, int16_t b) { return int16_t((int32_t(a) * int32_t(b)) >> 16); }
// Wraps modulo 65536 instead of saturating: 32767 + 1 comes out as -32768.
inline int16_t Add16(int16_t a, int16_t b) { return int16_t(uint16_t(uint16_t(a) + uint16_t(b))); }
inline int16_t Sub16(int16_t a, int16_t b) { return int16_t(uint16_t(uint16_t(a) - uint16_t(b))); }
// Logical shift of the lane, saturated to a byte.
inline uint32_t ToByte(int16_t lane, int shift)
{
    // Reading the lane as unsigned sends a negative lane to 255, not to 0: -1 is 65535, and 65535
    // >> 6 is 1023, which saturates.
    uint32_t v = uint32_t(uint16_t(lane)) >> shift;
    return v > 255 ? 255 : v;
}

// The colour lanes at the current pixel. Values and steps are unsigned so that a falling colour is
// a wrapping add: a step of -3 is held as 65533, and 1000 + 65533 wraps to 997. Advance has to run
// once for every pixel passed, drawn or not, or the colours slide along the row.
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

// A full texel under a full lane gives 32767 x 32767 >> 16 = 16383, and 16383 >> 6 = 255, so white
// stays white. The rules that call this set up no alpha lane, which makes the top byte 0.
inline uint32_t Modulate(uint32_t texel, const Lanes& c)
{
    uint32_t out = 0;
    for (int k = 0; k < 4; k++) out |= ToByte(HighMul(Widen(Channel(texel, k)), c[k]), 6) << (8 * k);
    return out;
}

// The modulated texel over dest by alpha a (a 16-bit lane) in the first channels; the others 0.
inline uint32_t BlendModulated(uint32_t texel, uint32_t dest, const Lanes& c, int16_t a, int channels)
{
    uint32_t out = 0;
    for (int k = 0; k < channels; k++) {
        int16_t m = HighMul(Widen(Channel(texel, k)), c[k]);
        // m lost a bit in its product, so it is doubled back to 0..32766 before alpha scales it;
        // otherwise the source would weigh half as much as dest.
        int16_t src = HighMul(Add16(m, m), a);
        // dest gets what alpha leaves of 32767. With a = 32639 that is 128, and a full dest
        // channel then adds 63, less than one step of the final byte.
        int16_t dst = HighMul(Widen(Channel(dest, k)), Sub16(32767, a));
        out |= ToByte(Add16(src, dst), 6) << (8 * k);
    }
    return out;
}

inline uint32_t AlphaBlend(uint32_t texel, uint32_t dest, const Lanes& c)
{
    // Half the alpha byte, spread over the lane: 255 gives 127 x 257 = 32639, so the lane can't
    // turn negative.
    return BlendModulated(texel, dest, c, int16_t((texel >> 25) * 257), 4);
}

// By the alpha lane; the top byte stays 0.
inline uint32_t VertexAlphaBlend(uint32_t texel, uint32_t dest, const Lanes& c)
{
    return BlendModulated(texel, dest, c, c[3], 3);
}

inline uint32_t Gouraud(const Lanes& c)
{
    uint32_t out = 0;
    // No product was taken here, so the shift is 7 and not 6: 32767 >> 7 = 255.
    for (int k = 0; k < 4; k++) out |= ToByte(c[k], 7) << (8 * k);
    return out;
}

inline uint32_t GouraudBlend(uint32_t dest, const Lanes& c)
{
    // The frame's top byte stays 0.
    int16_t a = c[3];
    uint32_t out = 0;
    for (int k = 0; k < 3; k++)
        out |= ToByte(Add16(HighMul(c[k], a), HighMul(Widen(Channel(dest, k)), Sub16(32767, a))), 6) << (8 * k);
    return out;
}

template <TexelRule RULE>
void TexturedRows(const TexturedSpans* a)
{
    // TEXTURED gets no depth row, so its branch below has to come before anything that reads
    // depth. Only VERTEX_ALPHA_Z asks for an alpha lane.
    ForEachSpanRow(a->spans, a->colourRow, RULE == TEXTURED ? nullptr : a->depthRow, a->rows, a->width, a->dWdx,
                   a->dUdx, a->dVdx, RULE == VERTEX_ALPHA_Z, [a](const SpanRow& r, uint32_t* colour, int32_t* depth) {
        // z and c live outside the callback because they run on across subspans, which arrive left
        // to right without gaps; u and v are handed in anew for each one.
        uint32_t z = r.depth;
        Lanes c(r);
        WalkSubspans(r, a->dUdx, a->dVdx, a->dWdx, a->subspan, a->log2Subspan,
                     [&](int offset, int n, uint32_t u, uint32_t v, uint32_t du, uint32_t dv) {
                         for (int x = offset; x < offset + n; x++) {
                             // The masks wrap the coordinates and the low 12 bits are dropped:
                             // with uMask 0x3F000, u = 0x45000 becomes 0x5000 and picks column 5.
                             // OR joins the two parts, so the masks must not share bits.
                             uint32_t texel = a->texels[((u & a->uMask) | (v & a->vMask)) >> 12];
                             if (RULE == TEXTURED) {
                                 colour[x] = Modulate(texel, c);
                             } else if (int32_t(z) < depth[x] && !(RULE == KEYED_Z && texel == a->key)) {
                                 // The two blending rules test depth but leave it unwritten.
                                 if (RULE == ALPHA_Z) {
                                     colour[x] = AlphaBlend(texel, colour[x], c);
                                 } else if (RULE == VERTEX_ALPHA_Z) {
                                     colour[x] = VertexAlphaBlend(texel, colour[x], c);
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
    // BLEND doubles as the request for an alpha lane, which GouraudBlend reads as its weight.
    ForEachSpanRow(a->spans, a->colourRow, a->depthRow, a->rows, a->width, a->dWdx, 0.0f, 0.0f, BLEND,
                   [](const SpanRow& r, uint32_t* colour, int32_t* depth) {
        uint32_t z = r.depth;
        Lanes c(r);
        for (int x = 0; x < r.count; x++) {
            // z is -2147483648 x W, so a larger W compares lower: 0.5 gives -1073741824 and passes
            // over 0.25 at -536870912. A tie keeps the pixel already there.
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

// Filled by position, so the entries must follow the field order of SpanFillers.
const SpanFillers PORTABLE = {
    "portable",
    TexturedRows<TEXTURED_Z>,
    TexturedRows<TEXTURED>,
    TexturedRows<KEYED_Z>,
    TexturedRows<ALPHA_Z>,
    GouraudRows<0>,
    GouraudRows<1>,
};

enum QuadRule { QUAD_COPY, QUAD_BLEND, QUAD_ADD };

// Screen quads: u and v linear across the row from the left to the right entry, no depth.
template <QuadRule RULE>
void QuadRows(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows, int width,
              uint32_t uMask, uint32_t vMask, uint32_t colour)
{
    int16_t scale[3];
    // Read by QUAD_ADD alone; the other two rules are called with a colour of 0.
    for (int k = 0; k < 3; k++) scale[k] = Widen(Channel(colour, k));
    for (int y = 0; y < rows; y++) {
        const SpanEntry* s = spans + y;
        int first, count;
        float prestep;
        if (!SpanRowColumns(s, width, &first, &count, &prestep)) continue;
        // Positive here: SpanRowColumns only accepts a row whose right column lies beyond its left
        // one.
        float span = s->rightX - s->leftX;
        float su = (s->rightW - s->leftW) / span, sv = (s->rightU - s->leftU) / span;
        // With leftX = 10.25 the prestep is 0.75, so an su of 4096 starts u 3072 past leftW.
        uint32_t u = uint32_t(TruncateToInt(s->leftW + su * prestep)), du = uint32_t(TruncateToInt(su));
        uint32_t v = uint32_t(TruncateToInt(s->leftU + sv * prestep)), dv = uint32_t(TruncateToInt(sv));
        uint32_t* row = colourRow + size_t(y) * size_t(width) + size_t(first);
        for (int x = 0; x < count; x++, u += du, v += dv) {
            uint32_t texel = texels[((u & uMask) | (v & vMask)) >> 12];
            uint32_t out = 0;
            if (RULE == QUAD_COPY) {
                out = texel & 0x00FFFFFF;
            } else if (RULE == QUAD_BLEND) {
                int16_t a = int16_t((texel >> 25) * 257);
                for (int k = 0; k < 3; k++) {
                    // An unmodulated texel lane still has its full range, so it needs no doubling.
                    int16_t src = HighMul(Widen(Channel(texel, k)), a);
                    int16_t dst = HighMul(Widen(Channel(row[x], k)), Sub16(32767, a));
                    out |= ToByte(Add16(src, dst), 6) << (8 * k);
                }
            } else {
                // A black texel adds nothing. Skipping it also keeps the frame's top byte, which a
                // drawn pixel sets to 0; u and v still move on in the loop header.
                if ((texel & 0x00FFFFFF) == 0) continue;
                for (int k = 0; k < 3; k++) {
                    uint32_t sum = Channel(row[x], k) + ToByte(HighMul(Widen(Channel(texel, k)), scale[k]), 6);
                    // 200 + 100 is stored as 255; unclamped, the sum would spill into the next
                    // channel.
                    out |= (sum > 255 ? 255 : sum) << (8 * k);
                }
            }
            row[x] = out;
        }
    }
}

}  // namespace

const SpanFillers* PortableSpanFillers() { return &PORTABLE; }

void FillVertexAlphaSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                           int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                           uint32_t uMask, uint32_t vMask)
{
    // The closing 0 is the key, which this rule does not read.
    TexturedSpans a = {texels, spans, colourRow, depthRow, rows, width, dWdx, dUdx, dVdx,
                       subspan, log2Subspan, uMask, vMask, 0};
    TexturedRows<VERTEX_ALPHA_Z>(&a);
}

void FillScreenQuadSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows, int width,
                         uint32_t uMask, uint32_t vMask)
{
    QuadRows<QUAD_COPY>(texels, spans, colourRow, rows, width, uMask, vMask, 0);
}

void FillScreenQuadBlendSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows,
                              int width, uint32_t uMask, uint32_t vMask)
{
    QuadRows<QUAD_BLEND>(texels, spans, colourRow, rows, width, uMask, vMask, 0);
}

void FillAdditiveQuadSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows, int width,
                           uint32_t uMask, uint32_t vMask, uint32_t colour)
{
    QuadRows<QUAD_ADD>(texels, spans, colourRow, rows, width, uMask, vMask, colour);
}
