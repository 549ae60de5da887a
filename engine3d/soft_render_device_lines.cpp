// The render device's points and lines: near-plane cut, one pixel per step along the longer axis.
#include "engine3d/soft_render_device.h"

#include "engine3d/float_to_int.h"

#include <cmath>

#include "core/safeguards.h"

namespace {

// Fixed-point values of a line are kept in 64 bits, so that one far outside the frame cannot wrap
// back into it.
int64_t Fixed(float v, float scale)
{
    // The product is taken in double, and the negated test also sends a NaN to the lower limit.
    // With the limit at 1e15, thousands of steps of that size can still be added before 64 bits
    // overflow.
    double d = double(v) * double(scale);
    if (!(d > -1e15 && d < 1e15)) return d > 0 ? int64_t(1e15) : int64_t(-1e15);
    return int64_t(d);
}

int64_t Clamp(int64_t v, int64_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

}  // namespace

// Overwrites without a depth test or blending and clears the top byte; a point outside the frame
// is dropped.
void SoftRenderDevice::PutPixel(float x, float y, uint32_t value)
{
    int px = TruncateToInt(x), py = TruncateToInt(y);
    if (colour && px >= 0 && px < width && py >= 0 && py < height)
        colour[size_t(py) * size_t(width) + size_t(px)] = value & 0x00FFFFFF;
}

void SoftRenderDevice::DrawLine(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2)
{
    LineWalk<0>(p1, p2, colour1, colour2);
}

void SoftRenderDevice::DrawLineSmooth(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2)
{
    LineWalk<1>(p1, p2, colour1, colour2);
}

// Walks in unit steps from the first end, so the far end itself is not drawn: (0,0) to (3,4) has
// length 5 and puts five pixels, the last at (2.4, 3.2). Returning when n is 0 also keeps the
// divisions by length away from zero.
void SoftRenderDevice::DrawLine2D(float sx, float sy, float x1, float y1, float x2, float y2, uint32_t value)
{
    float x = sx * x1, y = sy * y1;
    float dx = sx * x2 - x, dy = sy * y2 - y;
    float length = std::sqrt(dx * dx + dy * dy);
    int n = TruncateToInt(length);
    if (n <= 0) return;
    float ux = dx / length, uy = dy / length;
    for (int i = 0; i < n; i++) PutPixel(x + float(i) * ux, y + float(i) * uy, value);
}

// alpha 0..255; red with 16 fraction bits, green and blue with 8.
void SoftRenderDevice::BlendLinePixel(size_t index, uint32_t alpha, int64_t red, int64_t green, int64_t blue)
{
    const int64_t a = alpha > 255 ? 255 : alpha;
    uint32_t old = colour[index];
    // The alpha adds 8 bits to the channel's fraction, hence shifts of 24 for red and 16 for the
    // others. The two weights sum to 255 but are divided by 256, so no sum can carry into the next
    // channel: full alpha over red 255 gives 254.
    int64_t r = ((int64_t(old >> 16 & 255) * (255 - a)) >> 8) + ((a * Clamp(red, (256 << 16) - 1)) >> 24);
    int64_t g = ((int64_t(old >> 8 & 255) * (255 - a)) >> 8) + ((a * Clamp(green, (256 << 8) - 1)) >> 16);
    int64_t b = ((int64_t(old & 255) * (255 - a)) >> 8) + ((a * Clamp(blue, (256 << 8) - 1)) >> 16);
    colour[index] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Cuts the line at the near plane, projects both ends, then steps one pixel at a time along the
// longer axis. Colours run linearly on the screen, without perspective correction.
template <int SMOOTH>
void SoftRenderDevice::LineWalk(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2)
{
    if (!colour || !p1 || !p2) return;
    // x, y, z, then alpha, red, green, blue
    float e[2][7];
    const float* p[2] = {p1, p2};
    const uint32_t c[2] = {colour1, colour2};
    for (int i = 0; i < 2; i++) {
        for (int k = 0; k < 3; k++) e[i][k] = p[i][k];
        for (int k = 0; k < 4; k++) e[i][3 + k] = float(c[i] >> (24 - 8 * k) & 255);
    }
    // A point exactly on the near plane counts as behind it, so the divisor of t below cannot be
    // zero.
    bool front0 = e[0][2] > nearZ, front1 = e[1][2] > nearZ;
    if (!front0 && !front1) return;
    if (!front0 || !front1) {
        int b = front0 ? 1 : 0, f = 1 - b;
        // With nearZ 1, b at depth 0 and f at depth 4, t is 0.25: b moves a quarter of the way to
        // f, colours included.
        float t = (nearZ - e[b][2]) / (e[f][2] - e[b][2]);
        for (int k = 0; k < 7; k++)
            if (k != 2) e[b][k] += (e[f][k] - e[b][k]) * t;
        e[b][2] = nearZ;
    }
    float X[2], Y[2], W[2];
    for (int i = 0; i < 2; i++) {
        W[i] = 1.0f / e[i][2];
        X[i] = W[i] * e[i][0] * scaleX + centreX;
        Y[i] = W[i] * e[i][1] * scaleY + centreY;
        // A zero z gives an infinite W; such a line is dropped before anything is turned into an
        // integer.
        if (!std::isfinite(X[i]) || !std::isfinite(Y[i]) || !std::isfinite(W[i])) return;
    }
    // Equal extents count as x-major.
    const bool yMajor = std::fabs(Y[1] - Y[0]) > std::fabs(X[1] - X[0]);
    const float* major = yMajor ? Y : X;
    const float* minor = yMajor ? X : Y;
    const int majorSize = yMajor ? height : width, minorSize = yMajor ? width : height;
    // a is the end with the smaller major coordinate, so the walk below only has to count upwards.
    const int a = major[0] > major[1] ? 1 : 0, b = 1 - a;
    const float start = major[a];
    float end = major[b];
    if (end <= 0.0f || start >= float(majorSize)) return;
    // Measured before the end is cut to the frame, so that the gradients stay those of the whole
    // line.
    const float length = end - start;
    if (end > float(majorSize)) end = float(majorSize);
    // From 2.3 to 6.8 the steps are 2 to 5 and prestep is 0.7, giving step 2 the values at 3.0. A
    // start of -1.5 begins at step 0 with prestep 2.5, the values at 1.0.
    const int first = start < 0.0f ? 0 : TruncateToInt(start);
    const int last = TruncateToInt(end) - 1;
    if (last < first || !(length > 0.0f)) return;
    // Step k takes the line's values at k + 1, as polygon rows do.
    const float prestep = start >= 0.0f ? 1.0f - (start - float(TruncateToInt(start))) : 1.0f - start;

    const float dMinor = (minor[b] - minor[a]) / length;
    int64_t m = Fixed(minor[a] + prestep * dMinor, 65536.0f), mStep = Fixed(dMinor, 65536.0f);
    const float dW = (W[b] - W[a]) / length;
    // Nearer points have a larger W and so a smaller depth value: z 2 gives -2^30, z 4 gives
    // -2^29. Unsigned arithmetic lets the stepping wrap without undefined behaviour.
    uint32_t z = uint32_t(TruncateToInt(-2147483648.0f * (W[a] + prestep * dW)));
    const uint32_t zStep = uint32_t(TruncateToInt(-2147483648.0f * dW));
    // Alpha and red carry 16 fraction bits, green and blue 8.
    static const float scales[4] = {65536.0f, 65536.0f, 256.0f, 256.0f};
    int64_t ch[4], chStep[4];
    for (int k = 0; k < 4; k++) {
        float d = (e[b][3 + k] - e[a][3 + k]) / length;
        ch[k] = Fixed(e[a][3 + k] + prestep * d, scales[k]);
        chStep[k] = Fixed(d, scales[k]);
    }
    for (int s = first; s <= last; s++) {
        const int64_t whole = m >> 16;
        const uint32_t alpha = uint32_t(Clamp(ch[0] >> 16, 255));
        // Column 0 of a y-major line and row 0 of an x-major one are never drawn.
        for (int side = 0; side <= SMOOTH; side++) {
            int64_t at = whole + side;
            // Each side is tested by itself, so a smooth line along the border keeps the half that
            // lies inside the frame.
            if (at < 1 || at > minorSize - 1) continue;
            size_t x = size_t(yMajor ? at : s), y = size_t(yMajor ? s : at);
            size_t index = y * size_t(width) + x;
            // Lines test the depth buffer but leave it unchanged.
            if (zTest != 0 && int32_t(z) >= depth[index]) continue;
            uint32_t cover = alpha;
            if (SMOOTH) {
                // The fraction shares the alpha between two neighbours: at minor position 5.25
                // with alpha 200, pixel 5 gets 150 and pixel 6 gets 50.
                uint32_t frac = uint32_t(m & 0xFFFF);
                cover = (alpha * (side ? frac : 65536 - frac)) >> 16;
            }
            BlendLinePixel(index, cover, ch[1], ch[2], ch[3]);
        }
        // Reached for skipped pixels too, since continue only leaves the inner loop's turn;
        // position, depth and colours stay in step.
        m += mStep;
        z += zStep;
        for (int k = 0; k < 4; k++) ch[k] += chStep[k];
    }
}
