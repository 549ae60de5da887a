// The span fillers' entry points, the choice of their form, and the memory routines.
#include "engine3d/span_fill.h"

#include "platform/process.h"

#include <cstddef>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Gives callers plain argument lists for the span fillers and passes each call to the form that
// suits the processor. The textured entry points name a slot of the SpanFillers table and go
// through FillTextured, which packs the arguments into one struct; the Gouraud ones pack their
// own. The table is picked once, on first use, and shared by all later calls. The byte and
// rectangle routines at the end work without it.
const SpanFillers* ChooseSpanFillers()
{
    const SpanFillers* sse2 = Sse2SpanFillers();
    // The table may be null, so it is tested first; the processor is asked only when there is an
    // SSE2 form to run.
    if (sse2 && (platform::Cpuid(1).edx & platform::CPUID_EDX_SSE2)) return sse2;
    return PortableSpanFillers();
}

using TexturedFiller = void (*SpanFillers::*)(const TexturedSpans*);

// filler is a pointer to a member, not to a function: the caller says which operation it wants,
// and the selected table supplies the code.
void FillTextured(TexturedFiller filler, const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow,
                  int32_t* depthRow, int rows, int width, float dWdx, float dUdx, float dVdx, int subspan,
                  int log2Subspan, uint32_t uMask, uint32_t vMask, uint32_t key)
{
    // Filled by position, so the order must match the fields of TexturedSpans; swapping neighbours
    // of one type, such as rows and width, would still compile.
    TexturedSpans a = {texels, spans, colourRow, depthRow, rows, width, dWdx, dUdx, dVdx,
                       subspan, log2Subspan, uMask, vMask, key};
    (SelectedSpanFillers()->*filler)(&a);
}

}  // namespace

const SpanFillers* SelectedSpanFillers()
{
    // A local static is initialised once, even when several threads make the first call together.
    static const SpanFillers* selected = ChooseSpanFillers();
    return selected;
}

void FillTexturedSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                        int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                        uint32_t uMask, uint32_t vMask)
{
    // The closing 0 only fills the key field, which this filler does not use.
    FillTextured(&SpanFillers::texturedZ, texels, spans, colourRow, depthRow, rows, width, dWdx, dUdx, dVdx, subspan,
                 log2Subspan, uMask, vMask, 0);
}

void FillTexturedSpans(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                       int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                       uint32_t uMask, uint32_t vMask)
{
    FillTextured(&SpanFillers::textured, texels, spans, colourRow, depthRow, rows, width, dWdx, dUdx, dVdx, subspan,
                 log2Subspan, uMask, vMask, 0);
}

void FillKeyedSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                     int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                     uint32_t uMask, uint32_t vMask, uint32_t key)
{
    FillTextured(&SpanFillers::keyedZ, texels, spans, colourRow, depthRow, rows, width, dWdx, dUdx, dVdx, subspan,
                 log2Subspan, uMask, vMask, key);
}

void FillAlphaSpansZ(const uint32_t* texels, const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow,
                     int rows, int width, float dWdx, float dUdx, float dVdx, int subspan, int log2Subspan,
                     uint32_t uMask, uint32_t vMask)
{
    FillTextured(&SpanFillers::alphaZ, texels, spans, colourRow, depthRow, rows, width, dWdx, dUdx, dVdx, subspan,
                 log2Subspan, uMask, vMask, 0);
}

void FillGouraudSpansZ(const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow, int rows, int width,
                       float dWdx)
{
    // Without a texture, W is the only value that needs a gradient from the caller.
    GouraudSpans a{spans, colourRow, depthRow, rows, width, dWdx};
    SelectedSpanFillers()->gouraudZ(&a);
}

void FillGouraudBlendSpansZ(const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow, int rows, int width,
                            float dWdx)
{
    GouraudSpans a{spans, colourRow, depthRow, rows, width, dWdx};
    SelectedSpanFillers()->gouraudBlendZ(&a);
}

void FillBytes(uint8_t* dest, uint32_t value, int count)
{
    // The count is tested while still signed; -1 converted to size_t would be an enormous length.
    if (count > 0) memset(dest, int(value & 0xFF), size_t(count));
}

void CopyBytes(uint8_t* dest, const uint8_t* source, int count)
{
    // memmove, unlike memcpy, allows the two ranges to overlap.
    if (count > 0) memmove(dest, source, size_t(count));
}

// Nothing is clipped here: the caller must keep the rectangle inside the buffer.
void FillRect32(uint32_t* buffer, int x, int y, int width, int height, int pitch, uint32_t value)
{
    if (width <= 0 || height <= 0) return;
    for (int r = 0; r < height; r++) {
        // pitch counts pixels, not bytes: with pitch 640, x 10 and y 2 the first row starts at
        // element 1290. The ptrdiff_t cast makes the product as wide as a pointer offset.
        uint32_t* row = buffer + (ptrdiff_t(y) + r) * pitch + x;
        for (int c = 0; c < width; c++) row[c] = value;
    }
}
