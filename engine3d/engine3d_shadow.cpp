// The projected shadow: a model's shadow-facing faces rasterized on the ground into the silhouette
// buffer, uploaded into an alpha texture and laid on the ground as one quad.
#include "engine3d/engine3d.h"

#include "core/strings.h"
#include "engine3d/float_to_int.h"
#include "engine3d/mesh3d.h"
#include "engine3d/render_device.h"
#include "engine3d/span_fill.h"
#include "engine3d/texture3d.h"

#include <cmath>

#include "core/safeguards.h"

namespace {

constexpr float SHADOW_THRESHOLD = 0.05f;  // intensities at or below it cast nothing
// Below 1 so that the alpha fits a byte: 0.99 x 256 gives 253, while 1.0 would give 256 and wrap
// to 0.
constexpr float SHADOW_MAX = 0.99f;
constexpr float SHADOW_DAY_FACTOR = 0.6f;
constexpr float SHADOW_EXTENT_START = 99999.0f;
constexpr int SHADOW_SUN_SLOT = SHADOW_TEXTURES - 1;  // the 128 x 128 texture

// Per row of the edge list: left x, left intensity, right x, right intensity.
enum EdgeEntry { EDGE_LEFT_X, EDGE_LEFT_I, EDGE_RIGHT_X, EDGE_RIGHT_I, EDGE_ENTRIES };

Mesh3D* ModelMesh(const Engine3D& e, const Model3D* model, int i)
{
    const int slot = model->meshes ? model->meshes[i] : -1;
    return slot >= 0 && slot < ENGINE_MESH_SLOTS ? e.meshes[slot] : nullptr;
}

// 16.16 fixed point of v texels, kept inside 0 ... limit texels so that no row or column lies outside
// the buffer whatever the model holds.
int32_t ToFixed(float v, int limit)
{
    // For a limit of 128, top is 8388607, which shifts down to 127, the last row or column.
    const float top = float(limit) * 65536.0f - 1.0f;
    // Written as a negation so that NaN also ends at 0.
    if (!(v >= 0.0f)) return 0;
    return v < top ? TruncateToInt(v) : TruncateToInt(top);
}

// A shadow vertex in the buffer: column and row in 16.16, intensity x 65536.
struct ShadowPoint {
    int32_t x, z, i;
};

// One edge from the upper point a to the lower point b into the entries of its rows on one side.
void WalkEdge(int32_t* edges, const ShadowPoint& a, const ShadowPoint& b, int side, bool flat)
{
    // The lower point's row is left out, so the next edge down can start there: an edge from row 3
    // to row 7 fills 3 to 6.
    const int first = a.z >> 16, rows = (b.z >> 16) - first;
    if (rows <= 0) return;
    int64_t x = a.x, i = a.i, dx, di = 0;
    if (flat) {
        dx = (int64_t(b.x) - a.x) / rows;
    } else {
        // One rounded reciprocal serves both slopes: 10 rows give 25, so each step is 25/256 of
        // the difference instead of 1/10 and the edge ends slightly short.
        const int64_t k = 256 / rows;
        dx = ((int64_t(b.x) - a.x) * k) >> 8;
        di = ((int64_t(b.i) - a.i) * k) >> 8;
    }
    for (int r = 0; r < rows; r++) {
        int32_t* e = edges + (first + r) * EDGE_ENTRIES + side;
        e[0] = int32_t(x >> 16);
        e[1] = int32_t(i);
        x += dx;
        i += di;
    }
}

}  // namespace

// Sides double from 8 upwards. A failure ends the loading at once: earlier slots stay listed, the
// failing and later ones stay -1.
int Engine3D::LoadShadowTextures()
{
    // Slots of an earlier load may name other textures by now.
    for (int32_t& slot : shadowTextures) slot = -1;
    for (int k = 0; k < SHADOW_TEXTURES; k++) {
        const int side = 8 << k;
        char name[64];
        FormatString(name, sizeof name, "particles/shadowdummy%d.bmp", side);
        int error = 0;
        int slot = LoadTexture(&error, name, name, nullptr, 0, 0, 1, 0, 0, 1);
        if (slot < 0) return error ? error : TEXTURE_ERROR_OPEN;
        // The silhouette is copied into the texture whole: any other size would read past it.
        const TextureLevel& level = textures[slot]->levels[0][0];
        if (level.width != side || level.height != side) {
            // No shadow slot records this texture yet, so it is released here, and its entry is
            // nulled so that the table holds no pointer to the deleted object.
            textures[slot]->FreeLevels();
            delete textures[slot];
            textures[slot] = nullptr;
            return TEXTURE_ERROR_BMP;
        }
        shadowTextures[k] = slot;
    }
    return 0;
}

// RasterizeSilhouette writes only covered texels, so the buffer has to be zero beforehand;
// ClearShadowRows restores that after a shadow is drawn.
void Engine3D::ClearShadowBuffer()
{
    if (silhouetteBuffer) FillRect32(silhouetteBuffer, 0, 0, SHADOW_BUFFER_SIDE, SHADOW_BUFFER_SIDE, SHADOW_BUFFER_SIDE, 0);
}

void Engine3D::GroundPoint(Vec3* out, const Vec3* p, const Vec3* light) const
{
    const float g = groundHeight;
    // The light has to be strictly above the point, which also keeps the divisor from being 0.
    // Other points, among them those at or below the ground, are moved vertically onto it.
    if (g < p->y && p->y < light->y) {
        // Light at height 10, point at 5 and ground at 0 give t = 2, so an offset of 3 from the
        // light becomes 6. The result is built whole before it is stored, so out may be p itself,
        // as in ShadowWorthDrawing.
        const float t = (g - light->y) / (p->y - light->y);
        *out = {light->x + (p->x - light->x) * t, g, light->z + (p->z - light->z) * t};
    } else {
        *out = {p->x, g, p->z};
    }
}

// Works in stages: world positions, a quick test on the model box, then per mesh the ground
// points, faces and intensities, and last one drawing for the whole model.
void Engine3D::DrawModelShadow(int, Model3D* model, int instance, int lightMode)
{
    if (!model || (lightMode != LIGHT_ZONE && lightMode != LIGHT_ZONE_SHADE) || model->shadowVisibility == 0) return;
    if (!model->instances || instance < 0 || instance >= model->instanceCount || !silhouetteBuffer) return;
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ModelMesh(*this, model, i);
        if (!m) continue;
        m->visible = model->shadowVisibility;
        if (m->vertexCount > 0) TransformVertices(model, instance, m, TRANSFORM_WORLD);
    }
    SetRenderStates(1, 0, 1, 1, 0, 1);
    SetTexture(-1);
    if (sunPosition.y <= 0.0f || !ShadowWorthDrawing(model, instance, &sunPosition, 0)) return;
    shadowFactor = SHADOW_DAY_FACTOR;
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ModelMesh(*this, model, i);
        if (!m || m->vertexCount == 0) continue;
        // The order is fixed: faces are judged by the ground points, and intensities are worked
        // out only for vertices that visible faces marked as used.
        ProjectShadowVertices(m, &sunPosition, 0);
        ShadowFaceVisibility(m, 0);
        ShadowIntensities(m, &sunPosition, 0, 0);
    }
    RenderSunShadow(model, 0);
}

void Engine3D::ProjectShadowVertices(Mesh3D* mesh, const Vec3* light, int i)
{
    const Matrix34* view = CurrentView();
    for (int k = 0; k < mesh->vertexCount; k++) {
        Vertex3D& v = mesh->vertices[k];
        GroundPoint(&v.groundPoint[i], &v.worldPosition, light);
        if (view) math->TransformPoint(&v.groundCamera[i], &v.groundPoint[i], view);
    }
}

void Engine3D::ShadowFaceVisibility(Mesh3D* mesh, int i)
{
    // Vertices are shared between faces, so all marks are cleared before any face sets its own.
    for (int k = 0; k < mesh->vertexCount; k++) mesh->vertices[k].used = 0;
    for (int f = 0; f < mesh->faceCount; f++) {
        Face3D& face = mesh->faces[f];
        const Vec3& a = mesh->vertices[face.vertex[0]].groundPoint[i];
        const Vec3& b = mesh->vertices[face.vertex[1]].groundPoint[i];
        const Vec3& c = mesh->vertices[face.vertex[2]].groundPoint[i];
        // Twice the signed area of the projected triangle: (x, z) points (0, 0), (0, 1), (1, 0)
        // give 1 and are kept, the reverse order gives -1. Triangles without area are dropped.
        // This winding is what lets RasterizeSilhouette tell left edges from right.
        face.visible = (b.z - a.z) * (c.x - a.x) - (c.z - a.z) * (b.x - a.x) > 0.0f;
        if (face.visible)
            for (int k = 0; k < 3; k++) mesh->vertices[face.vertex[k]].used = 1;
    }
}

float Engine3D::ShadowIntensity(const Vec3* p, const Vec3* light, int distance, float factor) const
{
    const float level = shadowZone.Level(p->x, p->z);
    // The callers' factor holds 0.01, so 100 means full strength.
    float d = 100.0f;
    if (distance) {
        const float dx = light->x - p->x, dy = light->y - p->y, dz = light->z - p->z;
        // Full strength at 40 units from the light, half at 90 (140 - 90 = 50) and 0 at 140.
        d = 140.0f - std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    const float v = (level * shadowGrey + shadowBase) * d * factor;
    if (!(v >= 0.0f)) return 0.0f;
    return v > SHADOW_MAX ? SHADOW_MAX : v;
}

void Engine3D::ShadowIntensities(Mesh3D* mesh, const Vec3* light, int distance, int i)
{
    const float factor = shadowFactor * 0.01f;
    for (int k = 0; k < mesh->vertexCount; k++) {
        Vertex3D& v = mesh->vertices[k];
        // Vertices not in use keep an old litColour, so used has to be checked before it is read.
        if (v.used) v.litColour[1] = ShadowIntensity(&v.groundPoint[i], light, distance, factor);
    }
}

int Engine3D::ShadowWorthDrawing(Model3D* model, int instance, const Vec3* light, int distance)
{
    // Only the eight corners of the model box are tested, which spares the per-vertex projection
    // when all of them are too faint; the first corner dark enough decides.
    Vec3 corners[8];
    BoxCorners(model->box, corners);
    const float factor = shadowFactor * 0.01f;
    for (Vec3& c : corners) {
        Vec3 w;
        math->TransformPoint(&w, &c, &model->instances[instance].worldMatrix);
        GroundPoint(&w, &w, light);
        if (ShadowIntensity(&w, light, distance, factor) > SHADOW_THRESHOLD) return 1;
    }
    return 0;
}

void Engine3D::RenderSunShadow(Model3D* model, int i)
{
    ShadowExtent extent;
    ShadowBounds(model, i, &extent);
    const int slot = shadowTextures[SHADOW_SUN_SLOT];
    if (slot < 0 || slot >= ENGINE_TEXTURE_SLOTS || !textures[slot]) return;
    // A shadow seen edge-on from the sun covers no texels; dividing by its extent would not end.
    if (!(extent.xMax - extent.xMin >= MIN_SHADOW_EXTENT) || !(extent.zMax - extent.zMin >= MIN_SHADOW_EXTENT)) return;
    const int side = SHADOW_BUFFER_SIDE;
    ResetShadowRows(side, side);
    // An empty range: when no face is drawn, ClearShadowRows has no row to visit.
    int firstRow = side, endRow = 0;
    RasterizeSilhouette(model, i, &extent, side, side, &firstRow, &endRow);
    UploadShadow(slot);
    SetTexture(slot);
    DrawShadowQuad(&extent, side, side);
    // Comes after the upload, which reads the buffer; leftovers would show up in the next shadow.
    ClearShadowRows(side, side, firstRow, endRow);
}

// Counts every vertex, also those that no visible face uses. ProjectShadowVertices must have run
// for the current light and view.
void Engine3D::ShadowBounds(Model3D* model, int i, ShadowExtent* out)
{
    *out = {SHADOW_EXTENT_START, -SHADOW_EXTENT_START, SHADOW_EXTENT_START, -SHADOW_EXTENT_START,
            SHADOW_EXTENT_START, -SHADOW_EXTENT_START, SHADOW_EXTENT_START, -SHADOW_EXTENT_START};
    auto widen = [](float v, float* low, float* high) {
        if (v < *low) *low = v;
        if (v > *high) *high = v;
    };
    for (int k = 0; k < model->meshCount; k++) {
        const Mesh3D* m = ModelMesh(*this, model, k);
        if (!m) continue;
        for (int j = 0; j < m->vertexCount; j++) {
            const Vertex3D& v = m->vertices[j];
            widen(v.groundPoint[i].x, &out->xMin, &out->xMax);
            widen(v.groundPoint[i].z, &out->zMin, &out->zMax);
            const Vec3& c = v.groundCamera[i];
            // Behind the camera the division gives no usable screen position; the ground extent
            // above has already taken the point.
            if (!(c.z > 0.0f)) continue;
            widen(c.x / c.z * pixelProjection.scaleX, &out->screenXMin, &out->screenXMax);
            widen(c.y / c.z * pixelProjection.scaleY, &out->screenYMin, &out->screenYMax);
        }
    }
}

void Engine3D::ResetShadowRows(int w, int h)
{
    for (int r = 0; r < h; r++) {
        // Left at w and right at 0 mark an untouched row, which ClearShadowRows skips.
        rowExtents[2 * r] = w;
        rowExtents[2 * r + 1] = 0;
    }
}

void Engine3D::RasterizeSilhouette(Model3D* model, int i, const ShadowExtent* extent, int w, int h, int* firstRow,
                                   int* endRow)
{
    // Two texels fewer leave a margin: with w = 128 and an extent of 10, sx is 12.6 and points run
    // from column 1 to 127, so spans fill at most 1 to 126.
    const float sx = float(w - 2) / (extent->xMax - extent->xMin);
    const float sz = float(h - 2) / (extent->zMax - extent->zMin);
    for (int k = 0; k < model->meshCount; k++) {
        const Mesh3D* m = ModelMesh(*this, model, k);
        if (!m || m->vertexCount == 0 || m->faceCount == 0) continue;
        // The starting values are reversed, so a mesh with no vertex in use ends with hi at 0 and
        // is skipped.
        float lo = 1.0f, hi = 0.0f;
        for (int j = 0; j < m->vertexCount; j++) {
            if (!m->vertices[j].used) continue;
            const float v = m->vertices[j].litColour[1];
            if (v < lo) lo = v;
            if (v > hi) hi = v;
        }
        if (hi <= SHADOW_THRESHOLD) continue;
        // The mean intensity x 256, in the top byte: 0.50 and 0.52 give 130.56, cut to 130.
        const uint32_t flatValue = uint32_t(TruncateToInt((lo + hi) * 128.0f)) << 24;
        const bool flat = hi - lo < SHADOW_THRESHOLD;

        for (int f = 0; f < m->faceCount; f++) {
            const Face3D& face = m->faces[f];
            if (!face.visible) continue;
            const Vertex3D* v[3] = {&m->vertices[face.vertex[0]], &m->vertices[face.vertex[1]],
                                    &m->vertices[face.vertex[2]]};
            if (v[0]->litColour[1] <= SHADOW_THRESHOLD && v[1]->litColour[1] <= SHADOW_THRESHOLD) continue;
            ShadowPoint p[3];
            int first = h, end = 0;
            for (int c = 0; c < 3; c++) {
                const Vec3& g = v[c]->groundPoint[i];
                p[c].x = ToFixed(((g.x - extent->xMin) + 1.0f / sx) * sx * 65536.0f, w);
                p[c].z = ToFixed(((g.z - extent->zMin) + 1.0f / sz) * sz * 65536.0f, h);
                p[c].i = TruncateToInt(v[c]->litColour[1] * 65536.0f);
                const int row = p[c].z >> 16;
                if (row < first) first = row;
                if (row > end) end = row;
            }
            if (end <= first) continue;
            // Edges going down the rows make the left side, edges going up the right.
            for (int c = 0; c < 3; c++) {
                const ShadowPoint& a = p[c];
                const ShadowPoint& b = p[(c + 1) % 3];
                // Going once round a triangle passes each of its rows once downwards and once
                // upwards, so both halves of an entry are fresh and leftovers of other faces in
                // edgeList are not read.
                if ((b.z >> 16) > (a.z >> 16))
                    WalkEdge(edgeList, a, b, EDGE_LEFT_X, flat);
                else if ((b.z >> 16) < (a.z >> 16))
                    WalkEdge(edgeList, b, a, EDGE_RIGHT_X, flat);
            }
            if (first < *firstRow) *firstRow = first;
            if (end > *endRow) *endRow = end;

            for (int r = first; r < end; r++) {
                const int32_t* e = edgeList + r * EDGE_ENTRIES;
                int left = e[EDGE_LEFT_X], right = e[EDGE_RIGHT_X];
                // Also keeps the divisor below from being 0.
                if (right <= left) continue;
                int32_t intensity = e[EDGE_LEFT_I];
                // From 16384 at column 10 to 32768 at column 20 the step is 1638 per texel.
                const int32_t step = flat ? 0 : (e[EDGE_RIGHT_I] - e[EDGE_LEFT_I]) / (right - left);
                if (left < 0) {
                    intensity += step * -left;
                    left = 0;
                }
                if (right > w) right = w;
                if (right <= left) continue;
                // Taken after clipping and across all faces, so the recorded span covers
                // everything written to the row.
                if (left < rowExtents[2 * r]) rowExtents[2 * r] = left;
                if (right > rowExtents[2 * r + 1]) rowExtents[2 * r + 1] = right;
                uint32_t* row = silhouetteBuffer + r * w;
                for (int x = left; x < right; x++) {
                    // Texels are overwritten, not added up, so overlapping faces do not darken
                    // each other. An intensity of 16384 gives alpha 64.
                    row[x] = flat ? flatValue : uint32_t((intensity >> 8) & 255) << 24;
                    intensity += step;
                }
            }
        }
    }
}

void Engine3D::UploadShadow(int slot)
{
    if (device) device->EndScene();
    Texture3D* t = textures[slot];
    const TextureLevel& level = t->levels[0][0];
    // CopyPixels receives no size, so with a texture of more texels than the buffer the copy could
    // run past the buffer's end.
    if (memoryTextures && level.width * level.height <= SHADOW_BUFFER_SIDE * SHADOW_BUFFER_SIDE)
        t->CopyPixels(silhouetteBuffer);
    if (device) device->BeginScene();
}

void Engine3D::DrawShadowQuad(const ShadowExtent* extent, int w, int h)
{
    const Matrix34* view = CurrentView();
    if (!view) return;
    // About one texel's width on the ground, by which the quad grows on each side to take in the
    // margin of the silhouette.
    const float dx = (extent->xMax - extent->xMin) / float(w), dz = (extent->zMax - extent->zMin) / float(h);
    const float uMax = 1.0f - 1.0f / float(w), vMax = 1.0f - 1.0f / float(h);
    // v follows z as the rows do, with row 0 on the zMin side. With w = 128, uMax is 127/128.
    const struct {
        float x, z, u, v;
    } corners[4] = {
        {extent->xMin - dx, extent->zMax + dz, 0.0f, vMax},
        {extent->xMax + dx, extent->zMax + dz, uMax, vMax},
        {extent->xMax + dx, extent->zMin - dz, uMax, 0.0f},
        {extent->xMin - dx, extent->zMin - dz, 0.0f, 0.0f},
    };
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 4; k++) {
        const Vec3 ground = {corners[k].x, groundHeight, corners[k].z};
        Vec3 camera;
        math->TransformPoint(&camera, &ground, view);
        math->PackTexturedVertex(&deviceVertices[k], &camera, white, corners[k].u, corners[k].v);
    }
    DrawPolygon(deviceVertices, 4);
}

// Wipes each touched row between its recorded ends instead of the whole buffer.
void Engine3D::ClearShadowRows(int w, int h, int firstRow, int endRow)
{
    if (firstRow < 0) firstRow = 0;
    if (endRow > h) endRow = h;
    for (int r = firstRow; r < endRow; r++) {
        const int left = rowExtents[2 * r] > 0 ? rowExtents[2 * r] : 0;
        const int right = rowExtents[2 * r + 1] < w ? rowExtents[2 * r + 1] : w;
        if (right > left)
            FillBytes(reinterpret_cast<uint8_t*>(silhouetteBuffer + r * w + left), 0, (right - left) * 4);
    }
}
