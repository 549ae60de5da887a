// The processor-only render device: states, clearing, and polygons from clipping to the span fillers.
#include "engine3d/soft_render_device.h"

#include "engine3d/cpu_info.h"
#include "engine3d/device_vertex.h"
#include "engine3d/float_to_int.h"
#include "engine3d/span_fill.h"
#include "engine3d/texture3d.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/safeguards.h"

namespace {

// Rasterizes convex polygons into a colour and a depth buffer owned by the device. DrawPolygon
// clips at the near plane, projects to EdgePoints, forces one winding and computes gradients;
// WalkEdges then turns the edges into one SpanEntry per row, and a span filler picked from the
// texture, blend and z states writes the pixels. Screen and additive quads skip clipping and
// gradients and enter through WalkScreenQuad. The span table is scratch space reused by each
// polygon, and the state setters affect the polygons drawn after them.
enum WalkKind { WALK_GOURAUD, WALK_GOURAUD_BLEND, WALK_TEXTURED, WALK_VERTEX_ALPHA, WALK_QUAD };


// Twice the signed area. Corners (0, 0), (4, 0), (0, 4), clockwise on a screen whose y grows
// downward, give -16; negative is the winding WalkEdges relies on to tell left edges from right
// ones.
float Area2(const EdgePoint* p, int a, int b, int c)
{
    return (p[c].value[0] - p[a].value[0]) * (p[b].Y - p[a].Y) - (p[b].value[0] - p[a].value[0]) * (p[c].Y - p[a].Y);
}

// The fan triangle (0, k, k + 1) the gradients are taken from: the first one unless it has no area
// (clipping can repeat a vertex on the near plane), else the largest; 0 when none has any.
int GradientTriple(const EdgePoint* p, int count)
{
    if (std::fabs(Area2(p, 0, 1, 2)) >= MIN_POLYGON_AREA) return 1;
    int best = 0;
    float bestArea = MIN_POLYGON_AREA;
    for (int k = 2; k + 1 < count; k++) {
        float a = std::fabs(Area2(p, 0, k, k + 1));
        if (a >= bestArea) {
            best = k;
            bestArea = a;
        }
    }
    // A real triangle has k of at least 1, which leaves 0 free to mean none.
    return best;
}

void Reverse(EdgePoint* p, int count)
{
    for (int k = 0; k < count / 2; k++) {
        EdgePoint t = p[k];
        p[k] = p[count - 1 - k];
        p[count - 1 - k] = t;
    }
}

// Starts the polygon at its topmost corner (the leftmost of equals): a polygon given in the other
// winding, or cut at the near plane from the other side, then has the same corners in the same order.
void StartAtTop(EdgePoint* p, int count)
{
    int top = 0;
    for (int i = 1; i < count; i++)
        if (p[i].Y < p[top].Y || (p[i].Y == p[top].Y && p[i].value[0] < p[top].value[0])) top = i;
    // The corners are rotated, not sorted, so the winding survives: with top = 2 of 4 the order
    // becomes 2, 3, 0, 1. The copy is needed because writing in place would overwrite corners
    // still to be read.
    EdgePoint copy[MAX_CLIPPED_VERTICES];
    for (int i = 0; i < count; i++) copy[i] = p[(top + i) % count];
    for (int i = 0; i < count; i++) p[i] = copy[i];
}

// Walks the edges and emits the crossing point, if there is one, and then the edge's end when that
// lies in front. A convex polygon crosses the plane at most twice, so out needs room for one
// vertex more than comes in. With UV 0 the crossing points get u and v of 0.
template <int UV>
int ClipNear(const DeviceVertex* in, int count, DeviceVertex* out, float nearZ)
{
    int front = 0;
    for (int i = 0; i < count; i++) front += in[i].z > nearZ;
    if (front == count) {
        memcpy(out, in, sizeof(DeviceVertex) * size_t(count));
        return count;
    }
    int n = 0;
    for (int i = 0; i < count; i++) {
        const DeviceVertex& a = in[i];
        const DeviceVertex& b = in[i + 1 < count ? i + 1 : 0];
        // A vertex on the plane counts as behind it.
        bool aFront = a.z > nearZ, bFront = b.z > nearZ;
        if (aFront != bFront) {
            // Measured from the end in front, so that the edge gives the same point in either direction.
            const DeviceVertex& f = aFront ? a : b;
            const DeviceVertex& r = aFront ? b : a;
            // With nearZ = 2, f.z = 5 and r.z = 1, t is -3 / -4 = 0.75. The divisor cannot be 0,
            // as one end is beyond nearZ and the other is not.
            float t = (nearZ - f.z) / (r.z - f.z);
            DeviceVertex& v = out[n++];
            v.x = f.x + (r.x - f.x) * t;
            v.y = f.y + (r.y - f.y) * t;
            // Set rather than interpolated, so that rounding cannot leave the new vertex off the
            // plane.
            v.z = nearZ;
            v.u = UV ? f.u + (r.u - f.u) * t : 0.0f;
            v.v = UV ? f.v + (r.v - f.v) * t : 0.0f;
            v.red = f.red + (r.red - f.red) * t;
            v.green = f.green + (r.green - f.green) * t;
            v.blue = f.blue + (r.blue - f.blue) * t;
            v.alpha = f.alpha + (r.alpha - f.alpha) * t;
        }
        if (bFront) out[n++] = b;
    }
    return n;
}

// The fillers' texel addressing: column and row times the row length, in 1/4096 texel.
uint32_t UMask(const TextureLevel* l) { return uint32_t(l->width - 1) * 4096u; }
// Row bits lie above the column and the 12 fraction bits: with a log2Width of 6 they start at bit
// 18. Both masks are unbroken runs of ones only when width and height are powers of two.
uint32_t VMask(const TextureLevel* l) { return uint32_t(l->height - 1) << (l->log2Width + 12); }

template <int KIND>
inline void WriteSpan(SpanEntry* s, const float* v, bool left)
{
    if (KIND == WALK_QUAD) {
        // A quad has no W: WalkScreenQuad puts U in value 1 and V in value 2, so the W and U
        // fields carry them here. Both ends are stored because no gradients are computed for
        // quads.
        if (left) {
            s->leftX = v[0];
            s->leftW = v[1];
            s->leftU = v[2];
        } else {
            s->rightX = v[0];
            s->rightW = v[1];
            s->rightU = v[2];
        }
        return;
    }
    const bool uv = KIND == WALK_TEXTURED || KIND == WALK_VERTEX_ALPHA;
    const bool alpha = KIND == WALK_GOURAUD_BLEND || KIND == WALK_VERTEX_ALPHA;
    // W, U and V of the right edge follow from the gradients along the row.
    if (left) {
        s->leftX = v[0];
        s->leftW = v[1];
        if (uv) {
            s->leftU = v[2];
            s->leftV = v[3];
        }
        s->leftRed = v[4];
        s->leftGreen = v[5];
        s->leftBlue = v[6];
        if (alpha) s->leftAlpha = v[7];
    } else {
        s->rightX = v[0];
        s->rightRed = v[4];
        s->rightGreen = v[5];
        s->rightBlue = v[6];
        if (alpha) s->rightAlpha = v[7];
    }
}

}  // namespace

SoftRenderDevice::SoftRenderDevice(int* error, const CpuData* cpu, RenderSettings* settings, int32_t w, int32_t h)
    : mmx(cpu ? cpu->hasMMX : 0), settings(settings)
{
    (void)error;
    if (w > 0 && h > 0) {
        size_t pixels = size_t(w) * size_t(h);
        spans = new (std::nothrow) SpanEntry[size_t(h)]();
        colour = new (std::nothrow) uint32_t[pixels]();
        depth = new (std::nothrow) int32_t[pixels]();
        // All three buffers or none: the size is taken over only when every allocation succeeded.
        // After a failure colour is null, which makes Clear and DrawPolygon return at once.
        if (spans && colour && depth) {
            width = w;
            height = h;
        } else {
            delete[] spans;
            delete[] colour;
            delete[] depth;
            spans = nullptr;
            colour = nullptr;
            depth = nullptr;
        }
    }
}

SoftRenderDevice::~SoftRenderDevice()
{
    delete[] spans;
    delete[] colour;
    delete[] depth;
}

int32_t SoftRenderDevice::SetProjection(float zx, float zy, int32_t, float nearPlane, float farPlane, float, float,
                                        float, float)
{
    zoomX = zx;
    // Multiplied by the height this gives zy times the width again, so ChooseTextureLevel measures
    // both axes in the same unit. For 640 x 480 and zy = 1 it is 1.333.
    zoomYPrime = height > 0 ? zy * float(width) / float(height) : zy;
    nearZ = nearPlane;
    farZ = farPlane;
    scaleX = zx * float(width) / 2.0f;
    // Scaled by the width like x, which keeps pixels square, and negated because screen rows grow
    // downward. At 640 x 480 and zoom 1, x / z = 1 lands on 320 + 320 = 640, the right border.
    scaleY = -zy * float(width) / 2.0f;
    centreX = float(width) / 2.0f;
    centreY = float(height) / 2.0f;
    screenSpace = 0;
    return 0;
}

int32_t SoftRenderDevice::SetTexture(int32_t index, Texture3D* t)
{
    // The index alone decides: with -1 a texture passed along is ignored, and polygons take the
    // untextured path.
    if (index == -1) {
        textureIndex = -1;
        texture = nullptr;
        return 1;
    }
    textureIndex = index;
    texture = t;
    return 0;
}

float SoftRenderDevice::SetFog(float start, float end, int32_t, int32_t)
{
    fogStart = start;
    fogEnd = end;
    fogOn = 1;
    return start;
}

void SoftRenderDevice::Clear(uint32_t value)
{
    if (!colour) return;
    // The frame's top byte is always 0.
    if (settings && settings->clearBeforeFrame) FillRect32(colour, 0, 0, width, height, width, value & 0x00FFFFFF);
    // Depth is reset even when the settings keep the old colours.
    FillRect32(reinterpret_cast<uint32_t*>(depth), 0, 0, width, height, width, 0);
}

int SoftRenderDevice::ClipNearTextured(const DeviceVertex* in, int count, DeviceVertex* out) const
{
    return ClipNear<1>(in, count, out, nearZ);
}

int SoftRenderDevice::ClipNearPlain(const DeviceVertex* in, int count, DeviceVertex* out) const
{
    return ClipNear<0>(in, count, out, nearZ);
}

int SoftRenderDevice::ClipPolygon(const DeviceVertex* in, int count, DeviceVertex* out) const
{
    // At most 5 vertices in means at most 6 out for a convex polygon, which bounds what the
    // caller's array must hold.
    if (!in || count < 1 || count > 5) return 0;
    return texture ? ClipNearTextured(in, count, out) : ClipNearPlain(in, count, out);
}

// Compares each edge's length in pixels with its length in texels of level 0 and lets the largest
// ratio decide, so the edge that shrinks the texture least sets the detail.
int SoftRenderDevice::ChooseTextureLevel(const EdgePoint* p, int count) const
{
    const TextureLevel& base = texture->levels[0][0];
    float largest = 0.0f;
    for (int i = 0; i < count; i++) {
        const DeviceVertex& a = *p[i].vertex;
        const DeviceVertex& b = *p[i + 1 < count ? i + 1 : 0].vertex;
        // dX and dY come out at twice the pixel distance, since scaleX and scaleY contain a
        // division by 2; the factor 0.5 in the ratio takes that back.
        float dX = (b.x / b.z - a.x / a.z) * float(width) * zoomX;
        float dY = (b.y / b.z - a.y / a.z) * float(height) * zoomYPrime;
        float du = (b.u - a.u) * float(base.width), dv = (b.v - a.v) * float(base.height);
        // An edge without any change in u and v gives infinity and thereby level 0. If it has no
        // length on the screen either, the NaN fails the comparison below and the edge is passed
        // over.
        float ratio = 0.5f * std::sqrt((dX * dX + dY * dY) / (du * du + dv * dv));
        if (ratio > largest) largest = ratio;
    }
    static const float sizes[5] = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f};
    // Picks the last size still above the ratio: 0.3 gives level 1 (0.5), 0.1 gives level 3
    // (0.125), and 1 or more stays at level 0.
    int k = 0;
    for (int i = 0; i < 5; i++)
        if (sizes[i] > largest) k = i;
    int last = texture->levelCount > 0 ? texture->levelCount - 1 : 0;
    if (last >= TEXTURE_LEVELS) last = TEXTURE_LEVELS - 1;
    return k < last ? k : last;
}

int SoftRenderDevice::SetupGradients(const EdgePoint* p, int count, const TextureLevel* level,
                                     SpanGradients* g) const
{
    // Chosen anew, because DrawPolygon has rotated the corners since its own test and the fan now
    // starts at another one.
    int k = GradientTriple(p, count);
    if (k == 0) return 0;
    const EdgePoint &a = p[0], &b = p[k], &c = p[k + 1];
    g->inverseArea = 1.0f / Area2(p, 0, k, k + 1);
    // Slope per pixel in x of the plane through the three corners; for value 0, x itself, it would
    // be 1. One slope serves the whole polygon because W, U and V, already multiplied by 1/z, are
    // linear on the screen.
    auto gradient = [&](int i) {
        return ((c.value[i] - a.value[i]) * (b.Y - a.Y) - (b.value[i] - a.value[i]) * (c.Y - a.Y)) * g->inverseArea;
    };
    g->dWdx = gradient(1);
    g->dUdx = level ? gradient(2) : 0.0f;
    g->dVdx = level ? gradient(3) : 0.0f;
    // The faster 1/z changes across the screen, the shorter the runs between two divisions.
    int base = 4 * (width / 320);
    if (base < 4) base = 4;
    float dW = std::fabs(g->dWdx);
    // Keeps a polygon parallel to the screen from dividing by 0; the quotient then peaks near
    // 9727, well inside an int.
    if (dW < 1e-7f) dW = 1e-7f;
    // At width 640 base is 8 and the limit 64. A dW of 0.00002 gives 48, which the loop below
    // rounds down to the power of two 32; a value from 4 to 7 keeps the default of 4.
    int n = TruncateToInt(255.0f / (dW * 262144.0f));
    if (n < base) n = base;
    if (n > 8 * base) n = 8 * base;
    g->subspan = 4;
    g->log2Subspan = 2;
    for (int log2 = 8; log2 >= 3; log2--)
        if ((1 << log2) <= n) {
            g->subspan = 1 << log2;
            g->log2Subspan = log2;
            break;
        }
    return 1;
}

// Interpolates all eight values down each edge and writes them to the left or right half of the
// row's span. A convex polygon in the negative winding of Area2 thus fills both halves of each row
// it covers.
template <int KIND>
WalkedRows SoftRenderDevice::WalkEdges(const EdgePoint* p, int count)
{
    // If no edge reaches a row, these starting values make the returned row count zero or
    // negative, which callers test before filling.
    int firstRow = height, endRow = 0;
    for (int i = 0; i < count; i++) {
        const EdgePoint& a = p[i];
        const EdgePoint& b = p[i + 1 < count ? i + 1 : 0];
        // A level edge bounds no row, and its dy of 0 would be a divisor below.
        if (a.Y == b.Y) continue;
        // An edge running up the screen is a left edge.
        const bool left = a.Y > b.Y;
        const EdgePoint& top = left ? b : a;
        const EdgePoint& bottom = left ? a : b;
        float bottomY = bottom.Y < float(height) ? bottom.Y : float(height);
        int first = top.Y < 0.0f ? 0 : TruncateToInt(top.Y);
        // The end row is exclusive and truncated like the start, so two edges meeting at a corner
        // neither skip a row nor share one.
        int end = TruncateToInt(bottomY);
        if (top.Y >= float(height) || end <= first) continue;
        // Row k takes the edge's values at y = k + 1.
        float prestep = top.Y >= 0.0f ? 1.0f - (top.Y - float(TruncateToInt(top.Y))) : 1.0f - top.Y;
        float dy = bottom.Y - top.Y;
        float value[8], step[8];
        for (int c = 0; c < 8; c++) {
            step[c] = (bottom.value[c] - top.value[c]) / dy;
            value[c] = top.value[c] + prestep * step[c];
        }
        for (int row = first; row < end; row++) {
            WriteSpan<KIND>(spans + row, value, left);
            for (int c = 0; c < 8; c++) value[c] += step[c];
        }
        if (first < firstRow) firstRow = first;
        if (end > endRow) endRow = end;
    }
    // The three pointers start at the same row, so a filler can advance them in step.
    const size_t at = endRow > firstRow ? size_t(firstRow) * size_t(width) : 0;
    return WalkedRows{endRow - firstRow, spans + (endRow > firstRow ? firstRow : 0), colour + at, depth + at};
}

void SoftRenderDevice::DrawPolygon(const DeviceVertex* vertices, int32_t count)
{
    if (!vertices || count < 3 || count > 5 || !colour) return;
    // Without MMX, draw mode 2 falls through to the paths below. The quad functions read four
    // vertices, hence the test for count.
    if (drawMode == 2 && mmx) {
        if (count >= 4) DrawAdditiveQuad(vertices);
        return;
    }
    if (screenSpace != 0) {
        if (count >= 4) DrawScreenQuad(vertices);
        return;
    }
    DeviceVertex clipped[MAX_CLIPPED_VERTICES];
    int n = ClipPolygon(vertices, count, clipped);
    if (n < 3) return;

    EdgePoint points[MAX_CLIPPED_VERTICES];
    for (int i = 0; i < n; i++) {
        const DeviceVertex& v = clipped[i];
        EdgePoint& e = points[i];
        float W = 1.0f / v.z;
        e.value[0] = W * v.x * scaleX + centreX;
        e.Y = W * v.y * scaleY + centreY;
        e.value[1] = W;
        // U and V have to wait until the texture level is known, as they are scaled by its size.
        e.value[2] = e.value[3] = 0.0f;
        e.value[4] = v.red * 32768.0f;
        e.value[5] = v.green * 32768.0f;
        e.value[6] = v.blue * 32768.0f;
        e.value[7] = v.alpha * 32768.0f;
        e.vertex = &v;
        // Stops infinities and NaN before WalkEdges converts coordinates to row numbers.
        if (!std::isfinite(e.value[0]) || !std::isfinite(e.Y) || !std::isfinite(W)) return;
    }
    // One winding on the screen for every polygon; culling is the caller's.
    int k = GradientTriple(points, n);
    if (k == 0) return;
    // The vertex pointer moves with its EdgePoint, so texture coordinates set later still reach
    // the right corner.
    if (Area2(points, 0, k, k + 1) > 0.0f) Reverse(points, n);
    StartAtTop(points, n);

    SpanGradients g;
    if (texture) {
        int index = settings && settings->mipmapping ? ChooseTextureLevel(points, n) : 0;
        const TextureLevel* level = &texture->levels[0][index];
        if (!level->pixels) return;
        const float tw = float(level->width), th = float(level->height);
        for (int i = 0; i < n; i++) {
            EdgePoint& e = points[i];
            float W = e.value[1];
            // Multiplying by W makes u linear on the screen: u = 0.25, W = 0.5 and a width of 64
            // give 32768. V has the width as a further factor, so at W = 1 one texel row is 64 x
            // 4096 = 262144, the lowest bit of VMask at that width.
            e.value[2] = e.vertex->u * W * tw * 4096.0f;
            e.value[3] = e.vertex->v * W * th * tw * 4096.0f;
        }
        if (!SetupGradients(points, n, level, &g) || !mmx) return;
        if (blendMode == 2)
            FillVertexAlphaPolygon(points, n, level, &g);
        else
            FillTexturedPolygon(points, n, level, &g, DEVICE_KEY);
        return;
    }
    if (!SetupGradients(points, n, nullptr, &g) || !mmx) return;
    if (blendMode == 0)
        FillGouraudPolygon(points, n, &g);
    else
        FillGouraudBlendPolygon(points, n, &g);
}

void SoftRenderDevice::FillTexturedPolygon(const EdgePoint* p, int count, const TextureLevel* level,
                                           const SpanGradients* g, uint32_t key)
{
    using Filler = void (*)(const uint32_t*, const SpanEntry*, uint32_t*, int32_t*, int, int, float, float, float,
                            int, int, uint32_t, uint32_t);
    Filler filler = nullptr;  // null: the keyed filler
    // Any non-zero z switch counts as on, the -1 of a new device included.
    if (zTest == 0) {
        filler = FillTexturedSpans;
    } else if (texture->alpha) {
        if (blendMode != 1) return;
        filler = FillAlphaSpansZ;
    } else if (!texture->hasKeyTexels) {
        filler = FillTexturedSpansZ;
    }
    WalkedRows r = WalkEdges<WALK_TEXTURED>(p, count);
    if (r.rows <= 0) return;
    if (filler)
        filler(level->pixels, r.spans, r.colour, r.depth, r.rows, width, g->dWdx, g->dUdx, g->dVdx, g->subspan,
               g->log2Subspan, UMask(level), VMask(level));
    else
        FillKeyedSpansZ(level->pixels, r.spans, r.colour, r.depth, r.rows, width, g->dWdx, g->dUdx, g->dVdx,
                        g->subspan, g->log2Subspan, UMask(level), VMask(level), key);
}

void SoftRenderDevice::FillVertexAlphaPolygon(const EdgePoint* p, int count, const TextureLevel* level,
                                              const SpanGradients* g)
{
    WalkedRows r = WalkEdges<WALK_VERTEX_ALPHA>(p, count);
    if (r.rows > 0)
        FillVertexAlphaSpansZ(level->pixels, r.spans, r.colour, r.depth, r.rows, width, g->dWdx, g->dUdx, g->dVdx,
                              g->subspan, g->log2Subspan, UMask(level), VMask(level));
}

void SoftRenderDevice::FillGouraudPolygon(const EdgePoint* p, int count, const SpanGradients* g)
{
    WalkedRows r = WalkEdges<WALK_GOURAUD>(p, count);
    if (r.rows > 0) FillGouraudSpansZ(r.spans, r.colour, r.depth, r.rows, width, g->dWdx);
}

void SoftRenderDevice::FillGouraudBlendPolygon(const EdgePoint* p, int count, const SpanGradients* g)
{
    // Blend modes 1 and 2 both arrive here for untextured polygons; this walk kind adds alpha to
    // the spans.
    WalkedRows r = WalkEdges<WALK_GOURAUD_BLEND>(p, count);
    if (r.rows > 0) FillGouraudBlendSpansZ(r.spans, r.colour, r.depth, r.rows, width, g->dWdx);
}

// Takes x and y as pixels and steps U and V evenly, with no perspective. Only the first four
// vertices are read.
WalkedRows SoftRenderDevice::WalkScreenQuad(const DeviceVertex* v, const TextureLevel* level)
{
    const WalkedRows none = {0, nullptr, nullptr, nullptr};
    EdgePoint points[4];
    float twice = 0.0f;
    for (int i = 0; i < 4; i++) {
        EdgePoint& e = points[i];
        // WalkEdges steps all eight values, so those a quad does not use must be initialized too.
        memset(&e, 0, sizeof(e));
        e.value[0] = v[i].x;
        e.Y = v[i].y;
        e.value[1] = v[i].u * float(level->width) * 4096.0f;
        e.value[2] = v[i].v * float(level->height) * float(level->width) * 4096.0f;
        e.vertex = v + i;
        const DeviceVertex& n = v[(i + 1) & 3];
        twice += v[i].x * n.y - n.x * v[i].y;
        if (!std::isfinite(e.value[0]) || !std::isfinite(e.Y)) return none;
    }
    // Written as a negation so that a NaN area is refused as well.
    if (!(std::fabs(twice) >= MIN_POLYGON_AREA)) return none;
    // This sum has the opposite sign to Area2: the square (0, 0), (4, 0), (4, 4), (0, 4) gives +32
    // and is already in the order WalkEdges needs.
    if (twice < 0.0f) Reverse(points, 4);
    return WalkEdges<WALK_QUAD>(points, 4);
}

void SoftRenderDevice::DrawScreenQuad(const DeviceVertex* v)
{
    if (!texture || !mmx) return;
    const TextureLevel* level = &texture->levels[0][0];
    if (!level->pixels) return;
    WalkedRows r = WalkScreenQuad(v, level);
    if (r.rows <= 0) return;
    // Depth is not handed to either filler, so the order of drawing decides which quad ends up on
    // top.
    if (blendMode != 0)
        FillScreenQuadBlendSpans(level->pixels, r.spans, r.colour, r.rows, width, UMask(level), VMask(level));
    else
        FillScreenQuadSpans(level->pixels, r.spans, r.colour, r.rows, width, UMask(level), VMask(level));
}

void SoftRenderDevice::DrawAdditiveQuad(const DeviceVertex* v)
{
    if (!texture) return;
    const TextureLevel* level = &texture->levels[0][0];
    if (!level->pixels) return;
    WalkedRows r = WalkScreenQuad(v, level);
    if (r.rows <= 0) return;
    auto byte = [](float f) {
        // Clamped after the conversion: 0.5 gives 127, 1.5 gives 255 and -1 gives 0.
        int b = TruncateToInt(f * 255.0f);
        return uint32_t(b < 0 ? 0 : b > 255 ? 255 : b);
    };
    // The first vertex colours the whole quad; red 1, green 0.5, blue 0 pack to 0xFF7F00.
    const uint32_t scale = byte(v[0].red) << 16 | byte(v[0].green) << 8 | byte(v[0].blue);
    FillAdditiveQuadSpans(level->pixels, r.spans, r.colour, r.rows, width, UMask(level), VMask(level), scale);
}
