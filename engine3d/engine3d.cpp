// The engine's construction, slot tables, cameras, instances and the freeing of models.
#include "engine3d/engine3d.h"

#include "engine3d/camera3d.h"
#include "engine3d/light3d.h"
#include "engine3d/material3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/soft_render_device.h"
#include "engine3d/texture3d.h"

#include <cmath>
#include <cstring>

#include "core/safeguards.h"

namespace {

// The lowest empty slot, or -1.
template <class T, int N>
int FreeSlot(T* (&table)[N])
{
    // Freed slots are handed out again, so a slot number kept after its object is freed may later
    // name a different one.
    for (int i = 0; i < N; i++)
        if (!table[i]) return i;
    return -1;
}

// Slot numbers from callers pass through here: one out of range and one that is empty both come
// back as null, so a single test covers both.
template <class T, int N>
T* SlotEntry(T* (&table)[N], int slot)
{
    return slot >= 0 && slot < N ? table[slot] : nullptr;
}

// One more than the highest occupied slot.
template <class T, int N>
int32_t SlotCount(T* (&table)[N])
{
    // Holes below the top still count: with only slots 0 and 5 occupied the result is 6, so a loop
    // up to it reaches every object but must skip empty slots.
    for (int i = N; i > 0; i--)
        if (table[i - 1]) return i;
    return 0;
}

int Refuse(int* error, int code)
{
    if (error) *error = code;
    return 0;
}

// Null when the model has no instance array or the index is outside it, which turns the setters
// below into no-ops.
ModelInstance* Instance(Model3D* model, int instance)
{
    if (!model || !model->instances || instance < 0 || instance >= model->instanceCount) return nullptr;
    return &model->instances[instance];
}

}  // namespace

Engine3D::Engine3D(LoadClass* fileLayer, int* error, const CpuData* cpu, RenderSettings* renderSettings,
                   Math3D* mathContext, int colourDepth, int frameWidth, int frameHeight, int reserved)
    : math(mathContext), settings(renderSettings), files(fileLayer), width(frameWidth), height(frameHeight)
{
    // Cleared before the device is made, so that a code the device stores is not overwritten.
    if (error) *error = 0;
    const size_t side = SHADOW_BUFFER_SIDE;
    // With a side of 128 the two square buffers hold 16384 words each, the edge list 4 values per
    // row (512) and the row extents 2 per row (256).
    silhouetteBuffer = new uint32_t[side * side];
    shadowScratch = new uint32_t[side * side]();
    edgeList = new int32_t[side * 4]();
    rowExtents = new int32_t[side * 2]();
    ClearShadowBuffer();
    UpdateLighting();
    device = new SoftRenderDevice(error, cpu, settings, width, height);
}

Engine3D::~Engine3D() { Release(); }

// May run twice, once by the owner and again from the destructor: freed slots are skipped and the
// buffer and device pointers are nulled, so the second run finds nothing to delete.
void Engine3D::Release()
{
    for (int i = 0; i < ENGINE_MESH_SLOTS; i++) FreeMesh(i);
    for (int i = 0; i < ENGINE_MATERIAL_SLOTS; i++) FreeMaterial(i);
    for (int i = 0; i < ENGINE_LIGHT_SLOTS; i++) FreeLight(i);
    for (int i = 0; i < ENGINE_CAMERA_SLOTS; i++) FreeCamera(i);
    FreeAllTextures();
    delete[] silhouetteBuffer;
    delete[] shadowScratch;
    delete[] edgeList;
    delete[] rowExtents;
    silhouetteBuffer = shadowScratch = nullptr;
    edgeList = rowExtents = nullptr;
    delete device;
    device = nullptr;
}

uint32_t* Engine3D::GetFrameBuffer() { return device ? device->GetFrameBuffer() : nullptr; }

// Slots ------------------------------------------------------------------------------------------------

int Engine3D::CreateMesh(int* error, int faceCount, int vertexCount, const Face3D* faces, const Vertex3D* vertices)
{
    int slot = FreeSlot(meshes);
    if (slot < 0) return Refuse(error, ENGINE_ERROR_MESHES_FULL);
    Mesh3D* m = new Mesh3D;
    // A negative count is stored as 0, which also skips the copy, so the matching array pointer
    // may then be null.
    m->faceCount = faceCount > 0 ? faceCount : 0;
    m->vertexCount = vertexCount > 0 ? vertexCount : 0;
    if (m->faceCount) {
        m->faces = new Face3D[size_t(m->faceCount)];
        memcpy(m->faces, faces, sizeof(Face3D) * size_t(m->faceCount));
    }
    if (m->vertexCount) {
        m->vertices = new Vertex3D[size_t(m->vertexCount)];
        // The copy is shallow: each vertex's bones pointer comes along, and FreeMesh deletes it.
        // The mesh thus owns those arrays from here on, and the caller must not free them.
        memcpy(m->vertices, vertices, sizeof(Vertex3D) * size_t(m->vertexCount));
    }
    meshes[slot] = m;
    return slot;
}

void Engine3D::FreeMesh(int slot)
{
    Mesh3D* m = SlotEntry(meshes, slot);
    if (!m) return;
    // The bones pointers live inside the vertex array, so they are deleted before it.
    for (int i = 0; i < m->vertexCount; i++) delete[] m->vertices[i].bones;
    delete[] m->faces;
    delete[] m->vertices;
    delete m;
    meshes[slot] = nullptr;
}

int Engine3D::CreateMaterial(int* error, const Material3D* record)
{
    int slot = FreeSlot(materials);
    if (slot < 0) return Refuse(error, ENGINE_ERROR_MATERIALS_FULL);
    Material3D* m = new Material3D(*record);
    // The render and shading values of the record are not taken over; every material starts from
    // 0, 0 and 1.
    for (int32_t& p : m->render) p = 0;
    m->shading[0] = m->shading[1] = 0.0f;
    m->shading[2] = 1.0f;
    materials[slot] = m;
    // Keeps materialCount right whenever a slot is filled or emptied; lights do the same with
    // lightCount.
    RecountMaterials();
    return slot;
}

void Engine3D::FreeMaterial(int slot)
{
    if (!SlotEntry(materials, slot)) return;
    delete materials[slot];
    materials[slot] = nullptr;
    RecountMaterials();
}

int Engine3D::CreateLight(int* error, float x, float y, float z, float, float, float, float range, uint32_t colour,
                          int fileType, uint32_t fileWord, int switch0, int switch1, int switch2)
{
    int slot = FreeSlot(lights);
    if (slot < 0) return Refuse(error, ENGINE_ERROR_LIGHTS_FULL);
    Light3D* l = new Light3D{};
    l->switches[0] = switch0;
    l->switches[1] = switch1;
    l->switches[2] = switch2;
    // File type 2 becomes kind 1 and type 4 becomes kind 2; any other type becomes kind 0.
    l->kind = fileType == 2 ? 1 : fileType == 4 ? 2 : 0;
    l->fileWord = fileWord;
    l->range = range;
    // Each byte is scaled to 0..1: 0x00FF8000 gives 1.0, about 0.502 and 0.0.
    l->colour[0] = float((colour >> 16) & 0xFF) / 255.0f;
    l->colour[1] = float((colour >> 8) & 0xFF) / 255.0f;
    l->colour[2] = float(colour & 0xFF) / 255.0f;
    l->position = {x, y, z};
    lights[slot] = l;
    RecountLights();
    return slot;
}

void Engine3D::FreeLight(int slot)
{
    if (!SlotEntry(lights, slot)) return;
    delete lights[slot];
    lights[slot] = nullptr;
    RecountLights();
}

int Engine3D::CreateCamera(int* error, float x, float y, float z, float targetX, float targetY, float targetZ,
                           float angleX, float angleY, float angleZ)
{
    int slot = FreeSlot(cameras);
    if (slot < 0) return Refuse(error, ENGINE_ERROR_CAMERAS_FULL);
    Camera3D* c = new Camera3D{};
    // Both positions start equal, so the camera shows no movement until SetCameraPosition is
    // called.
    c->position = c->previousPosition = {x, y, z};
    c->target = {targetX, targetY, targetZ};
    c->angles = {angleX, angleY, angleZ};
    // The identity: no rotation and no translation.
    c->viewMatrix = Matrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    cameras[slot] = c;
    return slot;
}

void Engine3D::FreeCamera(int slot)
{
    if (!SlotEntry(cameras, slot)) return;
    delete cameras[slot];
    cameras[slot] = nullptr;
}

int Engine3D::LoadTexture(int* error, const char* name, const char* secondName, const char* thirdName, int number,
                          int colourKey, int alpha, int tryTex, int unique, int reserved)
{
    if (!name) name = "";
    // Only the name is compared. A repeated request gets the texture as first loaded, even if its
    // colour key, alpha or number differ.
    if (!unique)
        for (int i = 0; i < ENGINE_TEXTURE_SLOTS; i++)
            if (textures[i] && strcmp(textures[i]->name, name) == 0) return i;
    int slot = FreeSlot(textures);
    if (slot < 0) {
        if (error) *error = ENGINE_ERROR_TEXTURES_FULL;
        return -1;
    }
    // A local code lets a failure be recognised even when the caller passes no error pointer.
    int code = 0;
    Texture3D* t = new Texture3D(files, &code, name, secondName, thirdName, number, colourKey, alpha, unique, tryTex,
                                 reserved, memoryTextures, settings);
    // Slot 0 is a texture too: a failure must not answer with it.
    if (code > 0) {
        delete t;
        if (error) *error = code;
        return -1;
    }
    textures[slot] = t;
    return slot;
}

void Engine3D::FreeAllTextures()
{
    for (Texture3D*& t : textures) {
        if (!t) continue;
        t->FreeLevels();
        delete t;
        t = nullptr;
    }
    // These slots pointed into the table just emptied; left as they were, they could name
    // unrelated textures loaded later.
    for (int32_t& slot : shadowTextures) slot = -1;
}

int Engine3D::MeasureTextures()
{
    for (Texture3D* t : textures)
        if (t) t->MeasureSize();
    return 0;
}

void Engine3D::RecountLights() { lightCount = SlotCount(lights); }

void Engine3D::RecountMaterials() { materialCount = SlotCount(materials); }

// Cameras ----------------------------------------------------------------------------------------------

void Engine3D::SetCameraPosition(int camera, float x, float y, float z)
{
    Camera3D* c = SlotEntry(cameras, camera);
    if (!c) return;
    // The old position is saved before it is overwritten, so previousPosition lags one call
    // behind.
    c->previousPosition = c->position;
    c->position = {x, y, z};
}

// Turns the camera toward a point by deriving its angles from the current position. Set the
// position first: a later SetCameraPosition does not update the angles.
void Engine3D::SetCameraTarget(int camera, float x, float y, float z)
{
    Camera3D* c = SlotEntry(cameras, camera);
    if (!c) return;
    c->target = {x, y, z};
    // The differences run from the target to the camera, in double precision.
    double dx = double(c->position.x) - x, dy = double(c->position.y) - y, dz = double(c->position.z) - z;
    double h = std::sqrt(dx * dx + dz * dz);
    // A camera at (0, 0, -10) aimed at the origin has dx 0 and dz -10, so atan2 gives -pi/2 and
    // the angle is 0, looking along +z. From (10, 0, 0) it is pi/2.
    c->angles.y = float(std::atan2(dz, dx) + pi / 2.0);
    // A camera 10 above its target and 10 away from it gets -pi/4. With no horizontal distance the
    // angle is set to 0.
    c->angles.x = h == 0.0 ? 0.0f : float(-std::atan2(dy, h));
    c->angles.z = 0.0f;
}

// Instances and animations -----------------------------------------------------------------------------

void Engine3D::SetInstancePosition(Model3D* model, int instance, float x, float y, float z)
{
    if (ModelInstance* in = Instance(model, instance)) {
        in->position = {x, y, z};
        // The position, rotation and scale setters raise this flag; the animation setters do not.
        in->changed = 1;
    }
}

void Engine3D::SetInstanceRotation(Model3D* model, int instance, float x, float y, float z)
{
    if (ModelInstance* in = Instance(model, instance)) {
        in->angles = {x, y, z};
        in->changed = 1;
    }
}

void Engine3D::SetInstanceScale(Model3D* model, int instance, float x, float y, float z)
{
    if (ModelInstance* in = Instance(model, instance)) {
        in->scale = {x, y, z};
        in->changed = 1;
    }
}

void Engine3D::SetInstanceAnimation(Model3D* model, int instance, float timeA, float timeB, float weight,
                                    int animationA, int animationB)
{
    ModelInstance* in = Instance(model, instance);
    if (!in) return;
    // An animation the model does not have plays its own instead of reading past the table.
    if (animationA < 0 || animationA > model->lastAnimation) animationA = 0;
    if (animationB < 0 || animationB > model->lastAnimation) animationB = 0;
    in->animationA = animationA;
    in->animationB = animationB;
    // Stored already mapped, with the animation's start added, so a later change of its loop
    // setting does not affect these times until they are set again.
    in->timeA = AnimationTime(model, animationA, timeA);
    in->timeB = AnimationTime(model, animationB, timeB);
    in->weight = weight;
}

void Engine3D::SetInstanceTime(Model3D* model, int instance, float t)
{
    ModelInstance* in = Instance(model, instance);
    if (!in) return;
    in->clock = t;
    // At t = 1.5 both times are 30 before mapping. The two animations are the same and the weight
    // is 0. For a model that is not static only the clock changes.
    if (model->isStatic) SetInstanceAnimation(model, instance, 20.0f * t, 20.0f * t, 0.0f, 0, 0);
}

float Engine3D::AnimationTime(const Model3D* model, int animation, float t) const
{
    // Without a valid animation there is no range to map into, so t comes back unchanged.
    if (!model || animation < 0 || animation >= MAX_ANIMATIONS) return t;
    const AnimationInfo& a = model->animations[animation];
    if (a.loop) {
        // An animation of no length has one pose to loop: t mod 0 would be NaN.
        if (!(a.length > 0.0f)) return a.start;
        // With start 100 and length 40, t = 50 wraps to 10 and gives 110; without a loop it is
        // clamped to 40 and gives 140.
        return a.start + math->FloatMod(t, a.length);
    }
    if (t < 0.0f) t = 0.0f;
    if (t > a.length) t = a.length;
    return a.start + t;
}

void Engine3D::SetAnimationLoop(Model3D* model, int animation, float reserved, int loop)
{
    if (!model || animation < 0 || animation >= MAX_ANIMATIONS) return;
    model->animations[animation].loop = loop;
    model->animations[animation].reserved = reserved;
}

// Freeing models ---------------------------------------------------------------------------------------

void Engine3D::FreeModel(Model3D* model)
{
    if (!model) return;
    // Slots are released through the lists, so the lists are deleted only after these loops. Null
    // lists are skipped, which lets a partly loaded model be freed too.
    FreeNodeTree(model->root, 1);
    if (model->meshes)
        for (int i = 0; i < model->meshCount; i++) FreeMesh(model->meshes[i]);
    if (model->lights)
        for (int i = 0; i < model->lightCount; i++) FreeLight(model->lights[i]);
    if (model->materials)
        for (int i = 0; i < model->materialCount; i++) FreeMaterial(model->materials[i]);
    for (AnimationInfo& a : model->animations) {
        delete[] a.leftAnkle;
        delete[] a.rightAnkle;
    }
    // The model struct itself stays with its owner. The reset that follows nulls its pointers and
    // counts, so freeing it again does nothing.
    delete[] model->instances;
    delete[] model->meshes;
    delete[] model->lights;
    delete[] model->materials;
    delete[] model->aux;
    *model = Model3D{};
}

// For siblings A, B and C, a call on A with siblings frees A's children, then B with its subtree,
// then C with its own, and A last. Passing 0 for each sibling keeps it from freeing those after
// it, so recursion deepens with the tree's levels and not with the length of a sibling list.
void Engine3D::FreeNodeTree(SceneNode* node, int withSiblings)
{
    if (!node) return;
    if (node->firstChild) FreeNodeTree(node->firstChild, 1);
    // Each sibling unlinks itself when it is deleted, so the next one moves up.
    if (withSiblings)
        while (node->nextSibling) FreeNodeTree(node->nextSibling, 0);
    delete node;
}
