// One row of a polygon's span table: the values at its left and right edge.
#pragma once

// W is 1/z; U and V are the texel column and row (times the row length) in 1/4096 texel, times W;
// colours are factors times 32768.
struct SpanEntry {
    float leftX, leftW, leftU, leftV;
    float leftRed, leftGreen, leftBlue, leftAlpha;
    float rightX, rightW, rightU, rightV;
    float rightRed, rightGreen, rightBlue, rightAlpha;
};
