// The per-row and per-subspan set-up that both forms of the span fillers share, in single precision.
#pragma once

#include "engine3d/float_to_int.h"
#include "engine3d/span_entry.h"

#include <cstddef>
#include <cstdint>

struct SpanRow {
    int first;  // first column
    int count;  // pixels, at least 1
    float U, V, W;  // at the first pixel
    uint32_t depth, depthStep;
    uint16_t lane[4], laneStep[4];  // blue, green, red, alpha: the order of the pixel's bytes
};

// The columns of a row clipped to 0..width and the distance from its left X to where its first column
// takes its values; 0 when the row draws nothing.
inline int SpanRowColumns(const SpanEntry* s, int width, int* firstOut, int* countOut, float* prestepOut)
{
    float xl = s->leftX, xr = s->rightX;
    int first = TruncateToInt(xl), end = TruncateToInt(xr);
    if (first > width || end < 0) return 0;
    // Column first takes the values at x = first + 1, as rows do in the edge walk; a row reaching
    // left of the frame starts at column 0 with the values there.
    float prestep;
    if (first < 0) {
        prestep = 1.0f - xl;
        first = 0;
    } else {
        prestep = float(TruncateToInt(xl + 1.0f)) - xl;
    }
    if (end > width) end = width;
    if (end - first <= 0) return 0;
    *firstOut = first;
    *countOut = end - first;
    *prestepOut = prestep;
    return 1;
}

// Fills row from its span entry; 0 when the row draws nothing. Without alphaLane the fourth lane is 0.
inline int SetupSpanRow(const SpanEntry* s, int width, float dWdx, float dUdx, float dVdx, int alphaLane,
                        SpanRow* row)
{
    float prestep;
    if (!SpanRowColumns(s, width, &row->first, &row->count, &prestep)) return 0;
    float xl = s->leftX, xr = s->rightX;
    row->W = s->leftW + dWdx * prestep;
    row->U = s->leftU + dUdx * prestep;
    row->V = s->leftV + dVdx * prestep;
    row->depth = uint32_t(TruncateToInt(-2147483648.0f * row->W));
    row->depthStep = uint32_t(TruncateToInt(-2147483648.0f * dWdx));
    const float left[4] = {s->leftBlue, s->leftGreen, s->leftRed, s->leftAlpha};
    const float right[4] = {s->rightBlue, s->rightGreen, s->rightRed, s->rightAlpha};
    float span = xr - xl;
    for (int k = 0; k < 4; k++) {
        row->lane[k] = row->laneStep[k] = 0;
        if (k == 3 && !alphaLane) continue;
        float step = (right[k] - left[k]) / span;
        row->lane[k] = uint16_t(TruncateToInt(left[k] + step * prestep));
        row->laneStep[k] = uint16_t(TruncateToInt(step));
    }
    return 1;
}

// Walks a textured row in subspans: the texture coordinates are exact at every subspan end and stepped
// linearly in between. run(offset, n, u, v, du, dv) draws n pixels from the row's offset.
template <class Run>
inline void WalkSubspans(const SpanRow& row, float dUdx, float dVdx, float dWdx, int subspan, int log2Subspan,
                         Run run)
{
    float stepU = float(subspan) * dUdx, stepV = float(subspan) * dVdx, stepW = float(subspan) * dWdx;
    float U = row.U, V = row.V, W = row.W;
    float r = 1.0f / W;
    uint32_t u = uint32_t(TruncateToInt(U * r)), v = uint32_t(TruncateToInt(V * r));
    int full = row.count >> log2Subspan, last = row.count & (subspan - 1);
    for (int i = 0, offset = 0; i <= full; i++, offset += subspan) {
        int n = i < full ? subspan : last;
        if (n <= 0) break;
        // The last, shorter subspan steps toward the point a whole subspan ahead.
        U += stepU;
        V += stepV;
        W += stepW;
        r = 1.0f / W;
        uint32_t uEnd = uint32_t(TruncateToInt(U * r)), vEnd = uint32_t(TruncateToInt(V * r));
        uint32_t du = uint32_t(int32_t(uEnd - u) >> log2Subspan);
        uint32_t dv = uint32_t(int32_t(vEnd - v) >> log2Subspan);
        run(offset, n, u, v, du, dv);
        u += du * uint32_t(subspan);
        v += dv * uint32_t(subspan);
    }
}

// Calls draw(row, colour, depth) for every row that has pixels, colour and depth pointing at its first
// column (depth null when depthRow is).
template <class Draw>
inline void ForEachSpanRow(const SpanEntry* spans, uint32_t* colourRow, int32_t* depthRow, int rows, int width,
                           float dWdx, float dUdx, float dVdx, int alphaLane, Draw draw)
{
    for (int y = 0; y < rows; y++) {
        SpanRow row;
        if (!SetupSpanRow(spans + y, width, dWdx, dUdx, dVdx, alphaLane, &row)) continue;
        size_t start = size_t(y) * size_t(width) + size_t(row.first);
        draw(row, colourRow + start, depthRow ? depthRow + start : nullptr);
    }
}
