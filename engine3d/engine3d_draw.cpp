// Drawing a model: its meshes transformed and lit, face by face visibility, and the three draw passes.
#include "engine3d/engine3d.h"

#include "engine3d/float_to_int.h"
#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/texture3d.h"

#include "core/safeguards.h"

namespace {

const Material3D* FaceMaterial(const Engine3D& e, const Face3D& f)
{
    return f.material >= 0 && f.material < ENGINE_MATERIAL_SLOTS ? e.materials[f.material] : nullptr;
}

// Null stands for a missing mesh list, a slot out of range or an empty slot. The index i is not
// checked here, so callers keep it below meshCount.
Mesh3D* ModelMesh(const Engine3D& e, const Model3D* model, int i)
{
    const int slot = model->meshes ? model->meshes[i] : -1;
    return slot >= 0 && slot < ENGINE_MESH_SLOTS ? e.meshes[slot] : nullptr;
}

// A mesh DrawModel transformed and lit this frame.
bool Prepared(const Mesh3D* m) { return m && m->vertexCount > 0 && m->visible != 0; }

// Every point beyond one side of the view.
bool AllBeyondOneSide(const Vec3* p, int n)
{
    // One side must hold the full n points to reject. Points at x -2, 0 and 2 give left 1 and
    // right 1, so that polygon is kept: it may cross the view.
    int left = 0, right = 0, bottom = 0, top = 0;
    for (int k = 0; k < n; k++) {
        left += p[k].x < -1.0f;
        right += p[k].x > 1.0f;
        bottom += p[k].y < -1.0f;
        top += p[k].y > 1.0f;
    }
    return left == n || right == n || bottom == n || top == n;
}

uint32_t LineColour(const Vertex3D& v)
{
    // The mask keeps a channel inside its own byte. Components 1 to 3 at 1.0 give 90, 130 and 90,
    // packed as 0xFF5A825A.
    auto channel = [](float scale, float c) { return uint32_t(TruncateToInt(scale * c)) & 0xFF; };
    return 0xFF000000u | channel(90.0f, v.litColour[1]) << 16 | channel(130.0f, v.litColour[2]) << 8 |
           channel(90.0f, v.litColour[3]);
}

}  // namespace

// PrepareModel must have run first: it sets visibilityState and, on a static model, the visible
// flag of the meshes. Keyed and alpha faces wait until the opaque faces of the whole model are
// drawn, because blending needs what lies behind them to be on screen already.
void Engine3D::DrawModel(int, Model3D* model, int instance, int lightMode)
{
    if (!model || model->visibilityState == 0 || !model->instances || instance < 0 || instance >= model->instanceCount)
        return;
    const ModelInstance* in = &model->instances[instance];
    const int mode = model->isStatic ? TRANSFORM_PROJECT : TRANSFORM_WORLD_PROJECT;
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ModelMesh(*this, model, i);
        if (!m) continue;
        // A moving model is tested as one box, so its meshes share that result; a static one keeps
        // the values SetMeshVisibility stored per mesh.
        if (!model->isStatic) m->visible = model->visibilityState;
        if (!Prepared(m)) continue;
        TransformVertices(model, instance, m, mode);
        // This order matters: the face tests read the projected points and clip codes just made,
        // and cullingSwitch must already match the mesh. A twoSided of 1 gives 0, which turns the
        // facing test off.
        cullingSwitch = 1 - m->twoSided;
        DetermineVisibleFaces(m);
        LightMesh(model, instance, m, lightMode);
    }

    SetRenderStates(1, 1, 1, 0, 1, -1);
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ModelMesh(*this, model, i);
        if (!Prepared(m)) continue;
        if (m->passes[PASS_UNTEXTURED]) DrawUntexturedFaces(m);
        if (m->passes[PASS_PLAIN]) DrawTexturedFaces(m, 0, 0, in);
        if (m->passes[PASS_EDGE_LINES]) {
            // Lines go without the depth test. The call after them puts back the values of the
            // opaque pass, or the next mesh's faces would be drawn with the line states.
            SetRenderStates(0, -1, -1, 1, 0, 0);
            SetTexture(-1);
            DrawEdgeLines(m);
            SetRenderStates(1, -1, -1, 0, 1, -1);
        }
    }
    SetRenderStates(-1, -1, -1, 1, 1, -1);
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ModelMesh(*this, model, i);
        if (Prepared(m) && m->passes[PASS_KEYED]) DrawTexturedFaces(m, 1, 0, in);
    }
    SetRenderStates(-1, 0, -1, 1, 0, -1);
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = ModelMesh(*this, model, i);
        if (Prepared(m) && m->passes[PASS_ALPHA]) DrawTexturedFaces(m, 0, 1, in);
    }
}

void Engine3D::DetermineVisibleFaces(Mesh3D* mesh)
{
    // With the box counted as wholly in view and culling off, no face needs a test, so the flags
    // are simply set.
    if (mesh->visible == 2 && cullingSwitch == 0) {
        for (int i = 0; i < mesh->vertexCount; i++) mesh->vertices[i].used = 1;
        for (int f = 0; f < mesh->faceCount; f++) mesh->faces[f].visible = 1;
        return;
    }
    // Cleared first because faces share vertices: one visible face is enough to keep a vertex
    // used, whatever its other faces give.
    for (int i = 0; i < mesh->vertexCount; i++) mesh->vertices[i].used = 0;
    for (int f = 0; f < mesh->faceCount; f++) {
        Face3D& face = mesh->faces[f];
        face.visible = mesh->visible == 2 ? FaceFacesCamera(mesh, &face) : FaceVisibleNearClip(mesh, &face);
        if (face.visible)
            for (int k = 0; k < 3; k++) mesh->vertices[face.vertex[k]].used = 1;
    }
}

int Engine3D::FaceFacesCamera(const Mesh3D* mesh, const Face3D* face)
{
    const Vertex3D* v = mesh->vertices;
    // The winding of the projected points decides. A face seen edge on has area 0 and counts as
    // turned away.
    return math->SignedArea2(&v[face->vertex[0]].projected, &v[face->vertex[1]].projected,
                             &v[face->vertex[2]].projected) > 0.0f;
}

int Engine3D::FaceVisibleNearClip(const Mesh3D* mesh, const Face3D* face)
{
    const Vertex3D* v[3] = {&mesh->vertices[face->vertex[0]], &mesh->vertices[face->vertex[1]],
                            &mesh->vertices[face->vertex[2]]};
    // A bit common to the three codes puts the whole face beyond one bound. Codes 1, 5 and 1 share
    // bit 1 and are rejected; 1, 2 and 0 share none and go on.
    if (v[0]->clipCode & v[1]->clipCode & v[2]->clipCode) return 0;
    if (!((v[0]->clipCode | v[1]->clipCode | v[2]->clipCode) & 16))
        return cullingSwitch == 0 ? 1 : FaceFacesCamera(mesh, face);

    // Cut at the near plane in camera space as the device cuts, then judged by the projected points.
    const float nearZ = frustumBox[4];
    // One plane leaves a triangle at most four corners. With v[0] behind and the others in front,
    // the edges add a cut and v[1], then v[2], then the second cut. This walk keeps the winding
    // that the area test below needs.
    Vec3 p[4];
    int n = 0;
    for (int k = 0; k < 3; k++) {
        const Vec3& a = v[k]->cameraPosition;
        const Vec3& b = v[(k + 1) % 3]->cameraPosition;
        const bool aFront = a.z > nearZ, bFront = b.z > nearZ;
        if (aFront != bFront) {
            const Vec3& f = aFront ? a : b;
            const Vec3& r = aFront ? b : a;
            // Measured from the front end whichever way the edge runs. With nearZ 1, f.z 3 and r.z
            // -1, t is 0.5. The divisor cannot be 0, as f.z is above nearZ and r.z is not.
            const float t = (nearZ - f.z) / (r.z - f.z);
            p[n++] = {f.x + (r.x - f.x) * t, f.y + (r.y - f.y) * t, nearZ};
        }
        if (bFront) p[n++] = b;
    }
    if (n < 3) return 0;
    for (int k = 0; k < n; k++)
        p[k] = {p[k].x / p[k].z * normalizedProjection.scaleX, p[k].y / p[k].z * normalizedProjection.scaleY, p[k].z};
    if (cullingSwitch != 0 && !(math->SignedArea2(&p[0], &p[1], &p[2]) > 0.0f)) return 0;
    return AllBeyondOneSide(p, n) ? 0 : 1;
}

void Engine3D::DrawUntexturedFaces(Mesh3D* mesh)
{
    SetCulling(1 - mesh->twoSided);
    SetTexture(-1);
    for (int f = 0; f < mesh->faceCount; f++) {
        const Face3D& face = mesh->faces[f];
        if (!face.visible) continue;
        const Material3D* mat = FaceMaterial(*this, face);
        if (mat && mat->texture >= 0) continue;
        for (int k = 0; k < 3; k++) {
            const Vertex3D& v = mesh->vertices[face.vertex[k]];
            math->PackVertex(&deviceVertices[k], &v.cameraPosition, v.litColour);
        }
        DrawPolygon(deviceVertices, 3);
    }
}

void Engine3D::DrawTexturedFaces(Mesh3D* mesh, int keyed, int alpha, const ModelInstance* instance)
{
    SetCulling(1 - mesh->twoSided);
    // Plain is 0, keyed 1 and alpha 2. The match is exact, so a face is drawn in one pass and not
    // repeated in another.
    const int kind = 2 * alpha + keyed;
    for (int f = 0; f < mesh->faceCount; f++) {
        const Face3D& face = mesh->faces[f];
        if (!face.visible || face.textureFlags != kind) continue;
        const Material3D* mat = FaceMaterial(*this, face);
        if (!mat) continue;
        // Kit slots count from 1 and the set from 0, so slot 3 reads kitTextures.slot[2]. An
        // instance with another kitSet gets -1, and those faces are skipped.
        int slot = mat->texture;
        // A kit instance draws its parts with the composed kit; the engine holds the one set, set 0.
        if (instance && instance->kit && slot >= 1 && slot <= KIT_PARTS)
            slot = instance->kitSet == 0 ? kitTextures.slot[slot - 1] : -1;
        const Texture3D* t = slot >= 0 && slot < ENGINE_TEXTURE_SLOTS ? textures[slot] : nullptr;
        if (!t) continue;
        SetTexture(slot);
        if (mat->render[MATERIAL_LAMP] && nightSwitch == 0) continue;
        const float du = t->uOffset + mat->uOffset, dv = t->vOffset + mat->vOffset;
        for (int k = 0; k < 3; k++) {
            const Vertex3D& v = mesh->vertices[face.vertex[k]];
            math->PackTexturedVertex(&deviceVertices[k], &v.cameraPosition, v.litColour,
                                     mat->uScale * face.uv[k][0] + du, mat->vScale * face.uv[k][1] + dv);
        }
        DrawPolygon(deviceVertices, 3);
    }
}

void Engine3D::DrawEdgeLines(Mesh3D* mesh)
{
    SetTexture(-1);
    // A whole number division: a width of 1000 gives 12. One vertex deeper than this is enough,
    // though the line itself joins just the first two.
    const float limit = float(width / 80);
    for (int f = 0; f < mesh->faceCount; f++) {
        const Face3D& face = mesh->faces[f];
        const Material3D* mat = FaceMaterial(*this, face);
        if (!face.visible || !mat || !mat->render[MATERIAL_EDGE_LINES]) continue;
        const Vertex3D& a = mesh->vertices[face.vertex[0]];
        const Vertex3D& b = mesh->vertices[face.vertex[1]];
        const Vertex3D& c = mesh->vertices[face.vertex[2]];
        if (!(a.cameraPosition.z > limit || b.cameraPosition.z > limit || c.cameraPosition.z > limit)) continue;
        const float p1[3] = {a.cameraPosition.x, a.cameraPosition.y, a.cameraPosition.z};
        const float p2[3] = {b.cameraPosition.x, b.cameraPosition.y, b.cameraPosition.z};
        DrawLine(p1, p2, LineColour(a), LineColour(b));
    }
}
