// The frame: projection, the device wrappers, and which models and meshes the camera can see.
#include "engine3d/engine3d.h"

#include "engine3d/camera3d.h"
#include "engine3d/light3d.h"
#include "engine3d/mesh3d.h"
#include "engine3d/render_device.h"

#include "core/safeguards.h"

namespace {

// Weight of a corner in front of the near plane, and the count at which a whole box lies beyond a bound.
constexpr int CORNER_WEIGHT = 3;
// Eight corners of weight 3 make 24. A corner behind the near plane adds 1 for each of its three
// edges instead, so both kinds are held to one limit.
constexpr int ALL_BEYOND = 24;

enum Bound { BOUND_LEFT, BOUND_RIGHT, BOUND_BOTTOM, BOUND_TOP, BOUND_NEAR, BOUND_FAR, BOUNDS };

// The three corners that share a box edge with corner k (0 to 3 round the z max face, 4 to 7 round z min).
void EdgeNeighbours(int k, int* out)
{
    // Bit 4 keeps the face and the mask of 3 wraps round it: corner 3 has the neighbours 0, 2 and
    // 7.
    out[0] = (k & 4) | ((k + 1) & 3);
    out[1] = (k & 4) | ((k + 3) & 3);
    out[2] = k ^ 4;
}

}  // namespace

void Engine3D::BeginFrame()
{
    if (device) device->BeginScene();
    SetTexture(-1);
}

void Engine3D::ClearFrame(uint32_t colour)
{
    if (!device) return;
    device->BeginScreenSpace();
    device->Clear(colour);
}

void Engine3D::SetProjection(float zoomX, float zoomY, int32_t reserved, float nearZ, float farZ, int32_t frameWidth,
                             int32_t frameHeight)
{
    // Scaling by the aspect ratio keeps pixels square: at 640 by 480 with both zooms 1, zoomYPrime
    // is 1.333 and the pixel scales are 320 and -320. The minus turns upward camera y into
    // downward screen y. A height of 0 skips the division.
    const float zoomYPrime = frameHeight > 0 ? zoomY * float(frameWidth) / float(frameHeight) : zoomY;
    normalizedProjection = {zoomX, zoomYPrime, 0.0f, 0.0f};
    pixelProjection = {zoomX * float(frameWidth) / 2.0f, -zoomYPrime * float(frameHeight) / 2.0f,
                       float(frameWidth) / 2.0f, float(frameHeight) / 2.0f};
    const float box[6] = {-1.0f, 1.0f, -1.0f, 1.0f, nearZ, farZ};
    // BoxVisibility and FaceVisibleNearClip read the near distance from here, so the projection
    // must be set before models are prepared and drawn.
    for (int k = 0; k < 6; k++) frustumBox[k] = box[k];
    if (device)
        device->SetProjection(zoomX, zoomY, reserved, nearZ, farZ, pixelProjection.scaleX, pixelProjection.scaleY,
                              pixelProjection.centreX, pixelProjection.centreY);
}

void Engine3D::EndFrame()
{
    if (device) device->EndScene();
}

// The lights are moved into camera space by instance 0 of the model, so its worldViewMatrix must
// be current by then.
void Engine3D::UpdateFrameLights(Model3D* model)
{
    UpdateLighting();
    for (int slot = 0; slot < lightCount; slot++)
        if (lights[slot]) TransformLight(model, slot, 0);
}

void Engine3D::TransformLight(Model3D* model, int slot, int instance)
{
    if (!model || !model->instances || instance < 0 || instance >= model->instanceCount) return;
    if (slot < 0 || slot >= ENGINE_LIGHT_SLOTS || !lights[slot]) return;
    math->TransformPoint(&lights[slot]->cameraPosition, &lights[slot]->position,
                         &model->instances[instance].worldViewMatrix);
}

// Device wrappers ---------------------------------------------------------------------------------------

void Engine3D::BeginScreenSpace()
{
    if (device) device->BeginScreenSpace();
}

void Engine3D::DrawPolygon(const DeviceVertex* vertices, int count)
{
    if (device) device->DrawPolygon(vertices, count);
}

void Engine3D::DrawLine(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2)
{
    if (device) device->DrawLine(p1, p2, colour1, colour2);
}

// A value of -1 leaves that state as it was, which lets a pass change just the states it differs
// in.
void Engine3D::SetRenderStates(int zTest, int reserved1, int drawMode, int blendMode, int reserved2, int culling)
{
    if (!device) return;
    if (zTest != -1) device->SetZBuffer(zTest);
    if (reserved1 != -1) device->SetReservedState1(reserved1);
    if (drawMode != -1) device->SetDrawMode(drawMode);
    if (blendMode != -1) device->SetBlendMode(blendMode);
    if (reserved2 != -1) device->SetReservedState2(reserved2);
    if (culling != -1) SetCulling(culling);
}

// Culling stays inside the engine: the value is kept for the face tests and nothing is sent to the
// device here.
void Engine3D::SetCulling(int culling) { cullingSwitch = culling; }

int Engine3D::SetTexture(int slot)
{
    // The comparison is by slot number, so asking for the current slot sends nothing and returns
    // 1. The slot is remembered even without a device.
    if (slot == currentTexture) return 1;
    currentTexture = slot;
    if (!device) return 0;
    Texture3D* t = slot >= 0 && slot < ENGINE_TEXTURE_SLOTS ? textures[slot] : nullptr;
    return device->SetTexture(slot, t);
}

// Visibility ---------------------------------------------------------------------------------------------

void Engine3D::PrepareModel(int camera, Model3D* model, int instance)
{
    if (!model) return;
    // Cleared before the checks, so an early return leaves a model that DrawModel skips.
    model->visibilityState = 0;
    model->shadowVisibility = 0;
    Camera3D* c = camera >= 0 && camera < ENGINE_CAMERA_SLOTS ? cameras[camera] : nullptr;
    if (!c || !model->instances || instance < 0 || instance >= model->instanceCount) return;
    // Both steps must come before the visibility tests: CurrentView looks up currentCamera, and
    // the box tests read the instance's world matrix.
    currentCamera = camera;
    math->InstanceMatrices(&model->instances[instance], c);

    // A static model passes as visible whole, and its meshes carry the real result, which
    // DrawModel checks one by one.
    if (model->isStatic) {
        SetMeshVisibility(model, instance);
        model->visibilityState = 2;
        UpdateHierarchy(model->root, model, instance);
        model->shadowVisibility = 1;
        return;
    }
    model->visibilityState = ModelVisibility(model, 0, instance, nullptr);
    if (model->visibilityState != 0) {
        UpdateHierarchyBlended(model->root, model, instance);
        CheckUniformLight(model, instance);
    }
    model->shadowVisibility = 1;
    if (sunPosition.y > 0.0f) {
        shadowFactor = sunPosition.y / shadowDivisor;
        model->shadowVisibility = ModelVisibility(model, 1, instance, &sunPosition);
    }
    // A model out of view can still throw its shadow into it, so its nodes are posed here when the
    // view test above skipped them.
    if (model->shadowVisibility != 0 && model->visibilityState == 0)
        UpdateHierarchyBlended(model->root, model, instance);
}

// Gives 0 when the box is out of view, 2 when no bound was counted, and 1 for anything between,
// which sends faces through the near clip test.
int Engine3D::BoxVisibility(const float* box, const Matrix34* world, const Matrix34* view, int shadow,
                            const Vec3* light)
{
    Vec3 c[8];
    BoxCorners(box, c);
    for (Vec3& corner : c) {
        Vec3 w;
        math->TransformPoint(&w, &corner, world);
        // Flattened between the two transforms, because the ground is found in world space and not
        // in the camera's.
        if (shadow && light) GroundPoint(&w, &w, light);
        math->TransformPoint(&corner, &w, view);
    }
    const float nearZ = frustumBox[4], farZ = frustumBox[5];
    int behind = 0;
    for (const Vec3& corner : c) behind += corner.z < nearZ;
    if (behind == 8) return 0;

    int count[BOUNDS] = {};
    auto add = [&](float x, float y, float z, int weight) {
        const float px = x / z * normalizedProjection.scaleX, py = y / z * normalizedProjection.scaleY;
        if (px < -1.0f) count[BOUND_LEFT] += weight;
        if (px > 1.0f) count[BOUND_RIGHT] += weight;
        if (py < -1.0f) count[BOUND_BOTTOM] += weight;
        if (py > 1.0f) count[BOUND_TOP] += weight;
        if (z > farZ) count[BOUND_FAR] += weight;
    };
    for (int k = 0; k < 8; k++) {
        const Vec3& a = c[k];
        // Seven corners in front and left of the view give 21. If the eighth is behind the plane
        // and its three cut points are also left, they add 3: the total is 24 and the box is
        // rejected.
        if (a.z > nearZ) {
            add(a.x, a.y, a.z, CORNER_WEIGHT);
            continue;
        }
        // A corner at or behind the near plane counts by its three edges instead.
        int n[3];
        EdgeNeighbours(k, n);
        for (int e : n) {
            const Vec3& b = c[e];
            if (b.z <= nearZ) {
                count[BOUND_NEAR]++;
                count[BOUND_FAR]++;
                continue;
            }
            // Here a.z is at most nearZ and b.z above it, so the divisor is positive. With nearZ
            // 1, a.z -1 and b.z 3, t is 0.5.
            const float t = (nearZ - a.z) / (b.z - a.z);
            add(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, nearZ, 1);
        }
    }
    bool none = true;
    for (int n : count) {
        if (n >= ALL_BEYOND) return 0;
        if (n) none = false;
    }
    return none ? 2 : 1;
}

const Matrix34* Engine3D::CurrentView() const
{
    // Null for a slot out of range or empty. ModelVisibility then answers 0, while
    // SetMeshVisibility leaves the flags as they were.
    const Camera3D* c = currentCamera >= 0 && currentCamera < ENGINE_CAMERA_SLOTS ? cameras[currentCamera] : nullptr;
    return c ? &c->viewMatrix : nullptr;
}

int Engine3D::ModelVisibility(Model3D* model, int shadow, int instance, const Vec3* light)
{
    const Matrix34* view = CurrentView();
    if (!view || !model->instances || instance < 0 || instance >= model->instanceCount) return 0;
    return BoxVisibility(model->box, &model->instances[instance].worldMatrix, view, shadow, light);
}

void Engine3D::SetMeshVisibility(Model3D* model, int instance)
{
    const Matrix34* view = CurrentView();
    if (!view || !model->instances || instance < 0 || instance >= model->instanceCount) return;
    // The boxes were measured with the instance unmoved: they move with it.
    const Matrix34* world = &model->instances[instance].worldMatrix;
    for (int i = 0; i < model->meshCount; i++) {
        Mesh3D* m = meshes[model->meshes[i]];
        if (m) m->visible = BoxVisibility(m->box, world, view, 0, nullptr);
    }
}
