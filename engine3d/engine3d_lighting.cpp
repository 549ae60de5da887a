// Vertex lighting: the lit zone of the ground, the shade toward the viewer, the light modes and normals.
#include "engine3d/engine3d.h"

#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/model3d.h"

#include <cmath>

#include "core/safeguards.h"

namespace {

// With each ambient channel at 127, a channel scales to 127 * 0.0068359375 = 0.868, the figure the
// slopes, offsets and shadow values in UpdateLighting are built from.
constexpr float AMBIENT_SCALE = 0.0068359375f;  // 1.75 / 256
constexpr float FULL_BRIGHT = 0.99f;
// The shade of skinned vertices: p1 (1.5 - 2a / pi) + exp(-p2 a^2) + p3.
constexpr float SKIN_SHADE[3] = {0.8f, 4.0f, 0.2f};
// For a vertex without a material: both angle terms drop out and the sum is 1, so
// ShadeTowardCamera leaves 0.8 of the zone's red at every angle.
constexpr float DEFAULT_SHADE[3] = {0.0f, 0.0f, 1.0f};
// Lamp groups 4, 8, 16 and 32 through the four quarters of the day.
constexpr float LAMP_TABLE[4][4] = {
    {0.99f, 0.7f, 0.4f, 0.7f},
    {0.99f, 0.5f, 0.0f, 0.5f},
    {0.99f, 0.7f, 0.4f, 0.7f},
    {0.99f, 0.99f, 0.99f, 0.99f},
};

bool Lightable(const Mesh3D* m) { return m && m->vertexCount > 0 && m->faceCount > 0; }

// Writes indices 1 to 3 only; litColour[0] keeps the 1.0 that MakeMesh gave it.
void SetLit(Vertex3D& v, float red, float green, float blue)
{
    v.litColour[1] = red;
    v.litColour[2] = green;
    v.litColour[3] = blue;
}

// NaN goes to 0 with the negatives.
float ClampLit(float c)
{
    if (!(c >= 0.0f)) return 0.0f;
    return c > FULL_BRIGHT ? FULL_BRIGHT : c;
}

}  // namespace

// Sets the slopes, offsets, brightening and zones that the zone and flagged modes read, so it has
// to run before them. nightSwitch comes first because brightening and shadowBase depend on it.
void Engine3D::UpdateLighting()
{
    sunPosition = {10.0f, 70.0f, 70.0f};
    nightSwitch = 0;
    ambientGrey = 0x007F7F7F;
    brightening = nightSwitch ? 0.5f : 0.0f;
    const float ambient[3] = {float((ambientGrey >> 16) & 0xFF), float((ambientGrey >> 8) & 0xFF),
                              float(ambientGrey & 0xFF)};
    for (int c = 0; c < 3; c++) {
        // For 127 the slope is 0.868 / 256 = 0.00339 and the offset 0.3 - 0.289 = 0.011.
        colourSlope[c] = ambient[c] * AMBIENT_SCALE / 256.0f;
        colourOffset[c] = 0.3f - ambient[c] * AMBIENT_SCALE * 0.33333334f;
    }
    lightZone = {0.45f, 0.85f, 37.0f, 38.0f, 19.0f, 20.0f, 0.4f, 0.4f};
    shadowZone = {0.3f, 0.9f, 37.0f, 38.0f, 19.0f, 20.0f, 0.6f, 0.6f};
    shadowGrey = (ambient[0] + ambient[1] + ambient[2]) / 3.0f * AMBIENT_SCALE;
    shadowBase = 0.25f - shadowGrey * 0.5714286f + (nightSwitch ? 0.25f : 0.0f);
}

// Linear in level and not clamped: at 127 ambient and no brightening, level 0 gives 0.011 and
// level 1 gives about 0.875. Callers limit the result themselves.
float Engine3D::ZoneColour(float level, int channel) const
{
    return level * 255.0f * colourSlope[channel] + colourOffset[channel] + brightening;
}

// Tests whether one colour can serve the whole model, which spares LightByZone a zone lookup per
// vertex. An invalid instance leaves the previous uniformLight and uniformColour in place.
void Engine3D::CheckUniformLight(Model3D* model, int instance)
{
    if (!model->instances || instance < 0 || instance >= model->instanceCount) return;
    Vec3 corners[8];
    BoxCorners(model->box, corners);
    float level[8];
    for (int k = 0; k < 8; k++) {
        Vec3 w;
        math->TransformPoint(&w, &corners[k], &model->instances[instance].worldMatrix);
        level[k] = lightZone.Level(w.x, w.z);
    }
    float sum = 0.0f;
    // Walks the eight corners as a ring, so the sum is 0 only when all levels are exactly equal. A
    // NaN level also fails the test and leaves the model lit per vertex.
    for (int k = 0; k < 8; k++) sum += std::fabs(level[(k + 1) % 8] - level[k]);
    model->uniformLight = sum == 0.0f ? 1 : 0;
    if (!model->uniformLight) return;
    for (int c = 0; c < 3; c++) {
        float v = ZoneColour(level[0], c);
        model->uniformColour[c] = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    }
}

void Engine3D::LightMesh(Model3D* model, int instance, Mesh3D* mesh, int lightMode)
{
    switch (lightMode) {
    case LIGHT_FLAGGED:
        LightFlagged(mesh);
        ClampLitColours(mesh);
        break;
    case LIGHT_ZONE:
        LightByZone(model, instance, mesh);
        ClampLitColours(mesh);
        break;
    // The order matters: the shade multiplies the colour the zone pass has just written, and its
    // result can lie below 0 or above 1 until the clamp.
    case LIGHT_ZONE_SHADE:
        LightByZone(model, instance, mesh);
        ShadeTowardCamera(model, instance, mesh);
        ClampLitColours(mesh);
        break;
    // This mode and the next need no clamp, as their values already lie between 0 and FULL_BRIGHT.
    case LIGHT_LAMP_GROUPS: LightLampGroups(mesh); break;
    case LIGHT_FULL_BRIGHT: LightFullBright(mesh); break;
    default: break;
    }
}

void Engine3D::LightByZone(Model3D* model, int instance, Mesh3D* mesh)
{
    if (!Lightable(mesh)) return;
    for (int i = 0; i < mesh->vertexCount; i++) {
        Vertex3D& v = mesh->vertices[i];
        if (!v.used) continue;
        if (model->uniformLight) {
            SetLit(v, model->uniformColour[0], model->uniformColour[1], model->uniformColour[2]);
        } else {
            // Uses the vertex's stored world position, which must be current for this instance
            // before the call.
            float level = lightZone.Level(v.worldPosition.x, v.worldPosition.z);
            SetLit(v, ZoneColour(level, 0), ZoneColour(level, 1), ZoneColour(level, 2));
        }
    }
}

// Scales the zone colour by the angle between normal and view axis. It reads and overwrites
// litColour, so a second call without relighting would shade twice.
void Engine3D::ShadeTowardCamera(Model3D* model, int instance, Mesh3D* mesh)
{
    if (!Lightable(mesh) || !model->instances || instance < 0 || instance >= model->instanceCount) return;
    const ModelInstance& in = model->instances[instance];
    const bool skinned = model->skinned != 0;
    Matrix34 rigid;
    if (!skinned) {
        const Matrix34* object = mesh->node ? &mesh->node->objectMatrix : nullptr;
        if (object)
            math->Multiply(&rigid, object, &in.worldViewMatrix);
        else
            rigid = in.worldViewMatrix;
        math->NormalizeMatrix(&rigid, 1.0f);
    }
    const float halfPiInverse = 2.0f / pi;
    for (int i = 0; i < mesh->vertexCount; i++) {
        Vertex3D& v = mesh->vertices[i];
        if (!v.used) continue;
        Vec3 n;
        const float* p = SKIN_SHADE;
        if (skinned) {
            // A skinned vertex without bones has no direction to turn, so it keeps its zone
            // colour.
            if (v.boneCount <= 0) continue;
            Vec3 s;
            math->SkinDirection(&s, &v.normal, v.bones, v.boneCount);
            math->TransformDirection(&n, &s, &in.worldViewMatrix);
        } else {
            math->TransformDirection(&n, &v.normal, &rigid);
            const Material3D* mat = v.material >= 0 && v.material < ENGINE_MATERIAL_SLOTS ? materials[v.material] : nullptr;
            p = mat ? mat->shading : DEFAULT_SHADE;
        }
        // The angle to the viewer: a zero normal counts as side-on, and rounding must not take the
        // cosine past 1.
        double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
        // A normal along negative z faces the viewer: c = 1 and the angle is 0.
        double c = length > 0.0 ? -n.z / length : 0.0;
        if (std::isnan(c)) c = 0.0;
        c = c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c;
        float a = float(std::acos(c));
        float term1 = p[0] > 0.0f ? p[0] * (1.5f - a * halfPiInverse) : 0.0f;
        float term2 = p[1] > 0.0f ? std::exp(-p[1] * a * a) : 0.0f;
        // Only red is read, and the result is grey. With SKIN_SHADE the sum is 1.2 + 1 + 0.2 = 2.4
        // facing the viewer, about 0.6 side-on and -0.2 facing away, which ClampLitColours turns
        // into 0.
        float value = (term1 + term2 + p[2]) * v.litColour[1] * 0.8f;
        SetLit(v, value, value, value);
    }
}

void Engine3D::ClampLitColours(Mesh3D* mesh)
{
    if (!mesh) return;
    for (int i = 0; i < mesh->vertexCount; i++) {
        Vertex3D& v = mesh->vertices[i];
        if (!v.used) continue;
        for (int c = 1; c <= 3; c++) v.litColour[c] = ClampLit(v.litColour[c]);
    }
}

void Engine3D::LightFullBright(Mesh3D* mesh)
{
    if (!mesh) return;
    for (int i = 0; i < mesh->vertexCount; i++)
        if (mesh->vertices[i].used) SetLit(mesh->vertices[i], FULL_BRIGHT, FULL_BRIGHT, FULL_BRIGHT);
}

void Engine3D::LightFlagged(Mesh3D* mesh)
{
    if (!mesh) return;
    for (int i = 0; i < mesh->vertexCount; i++) {
        Vertex3D& v = mesh->vertices[i];
        if (!v.used) continue;
        // Bit 1 wins over bit 2: such a vertex ignores its base colour and the brightening.
        if (v.lightFlags & 1) {
            SetLit(v, FULL_BRIGHT, FULL_BRIGHT, FULL_BRIGHT);
            continue;
        }
        // Takes the level from baseColour[1] for all three channels, without ZoneColour's factor
        // of 255: 255 here equals a level of 1 there. Brightening is added only for bit 2.
        const float level = v.baseColour[1], extra = (v.lightFlags & 2) ? brightening : 0.0f;
        float c[3];
        for (int k = 0; k < 3; k++) c[k] = level * colourSlope[k] + colourOffset[k] + extra;
        SetLit(v, c[0], c[1], c[2]);
    }
}

void Engine3D::LightLampGroups(Mesh3D* mesh)
{
    if (!mesh) return;
    // Table columns 0 to 3 hold exactly at 14, 20, 2 and 8 o'clock. At 17, h = 15 / 6 + 2 = 4.5,
    // so columns 0 and 1 are mixed half and half and group 4 gets 0.845.
    const float h = math->FloatMod(hourOfDay - 2.0f, 24.0f) / 6.0f + 2.0f;
    const int whole = int(h);
    const int i0 = whole % 4, i1 = (whole + 1) % 4;
    const float f = h - float(whole);
    float grey[4];
    for (int g = 0; g < 4; g++) grey[g] = LAMP_TABLE[g][i0] + (LAMP_TABLE[g][i1] - LAMP_TABLE[g][i0]) * f;
    for (int i = 0; i < mesh->vertexCount; i++) {
        Vertex3D& v = mesh->vertices[i];
        if (!v.used) continue;
        // Compares the whole flag word, so a vertex with any further bit set matches no group and
        // keeps its previous colour.
        for (int g = 0; g < 4; g++)
            if (v.lightFlags == (4 << g)) SetLit(v, grey[g], grey[g], grey[g]);
    }
}

void Engine3D::ComputeVertexNormals(Mesh3D* mesh)
{
    if (!Lightable(mesh)) return;
    // The face loop adds to these normals, so old values must be cleared first.
    for (int i = 0; i < mesh->vertexCount; i++) mesh->vertices[i].normal = {0.0f, 0.0f, 0.0f};
    for (int f = 0; f < mesh->faceCount; f++) {
        const int32_t* k = mesh->faces[f].vertex;
        Vec3 n;
        math->TriangleNormal(&n, &mesh->vertices[k[0]].position, &mesh->vertices[k[1]].position,
                             &mesh->vertices[k[2]].position);
        // Each face adds a vector of length 1, so large and small faces weigh the same; the
        // negative length reverses TriangleNormal's direction.
        math->SetLength(&n, -1.0f);
        for (int j = 0; j < 3; j++) math->AddVec(&mesh->vertices[k[j]].normal, &n);
    }
    // A vertex in no face, or one whose faces cancel out, arrives here with a zero sum;
    // ShadeTowardCamera counts a zero or NaN normal as side-on.
    for (int i = 0; i < mesh->vertexCount; i++) math->SetLength(&mesh->vertices[i].normal, 1.0f);
}
