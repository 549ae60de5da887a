// A model's meshes at load (draw passes and vertex light flags) and their vertices transformed per frame.
#include "engine3d/engine3d.h"

#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"

#include "core/safeguards.h"

namespace {

// Fills in the per-mesh and per-vertex data that drawing relies on, in two stages.
// PrepareMeshPasses scans the faces once, marks the passes each mesh has work in and stamps light
// flags and a material slot on the vertices. TransformVertices then turns the rest positions into
// world, camera and projected positions for one instance. Faces name their material by slot
// number, and a slot out of range resolves to null, so the result must be tested before use.
const Material3D* FaceMaterial(const Engine3D& e, const Face3D& f)
{
    return f.material >= 0 && f.material < ENGINE_MATERIAL_SLOTS ? e.materials[f.material] : nullptr;
}

}  // namespace

void Engine3D::PrepareMeshPasses(Model3D* model)
{
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = meshes[model->meshes[i]];
        if (!m || m->faceCount == 0) continue;
        for (int32_t& p : m->passes) p = 0;
        for (int f = 0; f < m->faceCount; f++) {
            const Face3D& face = m->faces[f];
            const Material3D* mat = FaceMaterial(*this, face);
            // The face's texture flags are its texture's alpha and colour-key flags (0 in kit mode).
            if (!mat || mat->texture < 0) {
                m->passes[PASS_UNTEXTURED] = 1;
            } else {
                // The flags are independent: a face with textureFlags 3 marks both the alpha and
                // the keyed pass, and the plain pass is marked only when neither bit is set.
                if (face.textureFlags & 2) m->passes[PASS_ALPHA] = 1;
                if (face.textureFlags & 1) m->passes[PASS_KEYED] = 1;
                if (!(face.textureFlags & 3)) m->passes[PASS_PLAIN] = 1;
            }
            if (mat && mat->render[MATERIAL_EDGE_LINES]) m->passes[PASS_EDGE_LINES] = 1;
        }
        if (m->vertexCount == 0) continue;
        for (int f = 0; f < m->faceCount; f++) {
            const Face3D& face = m->faces[f];
            const Material3D* mat = FaceMaterial(*this, face);
            if (!mat) continue;
            int flags = 0;
            if (mat->render[MATERIAL_LAMP]) flags = 1;
            if (mat->render[MATERIAL_BRIGHTENED]) flags |= 2;
            // A lamp group replaces the flags set so far instead of joining them. Lamp and
            // brightened give 3, but with group index 1 also set the result is 8; when several
            // groups are set, the highest wins.
            for (int g = 0; g < 4; g++)
                if (mat->render[MATERIAL_LAMP_GROUP_4 + g]) flags = 4 << g;
            // Vertices are shared between faces, so the last face with a material decides a
            // vertex's flags and material.
            for (int k = 0; k < 3; k++) {
                Vertex3D& v = m->vertices[face.vertex[k]];
                v.lightFlags = flags;
                v.material = face.material;
            }
        }
    }
}

void Engine3D::TransformVertices(Model3D* model, int instance, Mesh3D* mesh, int mode)
{
    const ModelInstance& in = model->instances[instance];
    // Copies, because the node's transform is multiplied in below and the instance's own matrices
    // must stay as InstanceMatrices left them.
    Matrix34 world = in.worldMatrix, view = in.worldViewMatrix;
    const bool skinned = model->skinned != 0;
    if (!skinned && mesh->node) {
        // The node's transform first, then the instance's.
        math->Multiply(&world, &mesh->node->worldMatrix, &in.worldMatrix);
        math->Multiply(&view, &mesh->node->worldMatrix, &in.worldViewMatrix);
    }
    for (int i = 0; i < mesh->vertexCount; i++) {
        Vertex3D& v = mesh->vertices[i];
        Vec3 p = v.position;
        // The skinned point goes into p, so v.position keeps the rest pose for the next frame. A
        // vertex without bones in a skinned model gets the instance's transform alone.
        if (skinned && v.boneCount > 0) math->SkinPoint(&p, &v.position, v.bones, v.boneCount);
        if (mode == TRANSFORM_WORLD || mode == TRANSFORM_WORLD_PROJECT) math->TransformPoint(&v.worldPosition, &p, &world);
        if (mode == TRANSFORM_WORLD_PROJECT || mode == TRANSFORM_PROJECT) {
            math->Project(&v.projected, &v.cameraPosition, &p, &view, &normalizedProjection);
            if (mesh->visible == 1) v.clipCode = math->ClipCode(&v.projected, frustumBox);
        }
    }
}

// Corners 0 to 3 walk round the rectangle at box[5] and 4 to 7 repeat the walk at box[4], so
// neighbours in each group of four share an edge.
void Engine3D::BoxCorners(const float* box, Vec3* corners)
{
    for (int k = 0; k < 8; k++) {
        corners[k].x = ((k + 1) & 2) ? box[0] : box[1];
        corners[k].y = (k & 2) ? box[2] : box[3];
        corners[k].z = (k & 4) ? box[4] : box[5];
    }
}
