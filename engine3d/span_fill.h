// The span fillers that fill a polygon's rows of 32-bit pixels, and three memory routines.
#pragma once

#include "engine3d/span_entry.h"

#include <cstdint>

// Every filler clips each row to 0..width and advances the colour and depth rows by width per row.
// Depth values are trunc(-2^31 W); a pixel passes the z test when its value is smaller than the stored
// one. Colour lanes are factors x 32768 in 16 bits; a texel channel t widens to (t x 257) / 2, is
// multiplied by its lane keeping the upper 16 bits, shifted right by 6 and saturated to 0..255.
// Texels are 0xAARRGGBB, addressed by ((u & uMask) | (v & vMask)) >> 12; the texture coordinates are
// divided exactly every subspan pixels (a power of two, 4 to 256) and stepped in between.
void FillTexturedSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                        int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                        uint32_t uMask, uint32_t vMask);
// The same pixels, always written; the depth rows are neither read nor written.
void FillTexturedSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                       int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                       uint32_t uMask, uint32_t vMask);
// As FillTexturedSpansZ; a texel equal to key leaves pixel and depth untouched.
void FillKeyedSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                     int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                     uint32_t uMask, uint32_t vMask, uint32_t key);
// The modulated texel blended over the pixel by the texel's alpha; depth is tested, not written.
void FillAlphaSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                     int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                     uint32_t uMask, uint32_t vMask);
// The interpolated colour, lane >> 7; depth tested and written.
void FillGouraudSpansZ(const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow, int rows, int width,
                       float dWdx);
// The interpolated colour blended over the pixel by the alpha lane, top byte 0; depth tested, not written.
void FillGouraudBlendSpansZ(const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow, int rows, int width,
                            float dWdx);

// The paths the engine never takes, in the portable form only. The textured rule, then blended over the
// pixel by the alpha lane; depth tested, not written.
void FillVertexAlphaSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                           int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                           uint32_t uMask, uint32_t vMask);
// Screen quads in an affine texture: u runs from leftW to rightW and v from leftU to rightU of each span
// entry, in the units of the other fillers; no depth. The texel is copied.
void FillScreenQuadSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows, int width,
                         uint32_t uMask, uint32_t vMask);
// The texel blended over the pixel by its alpha.
void FillScreenQuadBlendSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows,
                              int width, uint32_t uMask, uint32_t vMask);
// The texel scaled by colour (0x00RRGGBB) and added with saturation; texels whose colour is 0 skipped.
void FillAdditiveQuadSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int rows, int width,
                           uint32_t uMask, uint32_t vMask, uint32_t colour);

void FillBytes(uint8_t* dest, uint32_t value, int count);  // the low byte of value
void CopyBytes(uint8_t* dest, const uint8_t* source, int count);
// height rows of width pixels from buffer + y x pitch + x; nothing when width or height is below 1.
void FillRect32(uint32_t* buffer, int x, int y, int width, int height, int pitch, uint32_t value);

// The arguments of one call of a textured filler (key only for the keyed one).
struct TexturedSpans {
    const uint32_t* texels;
    const SpanEntry* spans;
    uint32_t* colourRow;
    int32_t* depthRow;
    int rows, width;
    float dWdx, dUdx, dVdx;
    int subspan, log2Subspan;
    uint32_t uMask, vMask;
    uint32_t key;
};

// The arguments of one call of an untextured filler.
struct GouraudSpans {
    const SpanEntry* spans;
    uint32_t* colourRow;
    int32_t* depthRow;
    int rows, width;
    float dWdx;
};

// One form of the fillers; every form gives the same bytes.
struct SpanFillers {
    const char* name;
    void (*texturedZ)(const TexturedSpans* a);
    void (*textured)(const TexturedSpans* a);
    void (*keyedZ)(const TexturedSpans* a);
    void (*alphaZ)(const TexturedSpans* a);
    void (*gouraudZ)(const GouraudSpans* a);
    void (*gouraudBlendZ)(const GouraudSpans* a);
};

const SpanFillers* PortableSpanFillers();  // 16-bit lanes in plain integers, a pixel at a time
const SpanFillers* Sse2SpanFillers();      // four pixels per SSE2 step; null in a build without SSE2
// The form the fillers above run, chosen at the first call: SSE2 when the processor reports it.
const SpanFillers* SelectedSpanFillers();
