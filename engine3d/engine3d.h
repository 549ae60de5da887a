// The 3D engine: slot tables of meshes, materials, lights, textures and cameras, the render device,
// model loading, hierarchy animation and vertex lighting.
#pragma once

#include "engine3d/device_vertex.h"
#include "engine3d/kit_request.h"
#include "engine3d/kit_texture_set.h"
#include "engine3d/light_zone.h"
#include "engine3d/math3d.h"
#include "engine3d/model3d.h"
#include "engine3d/vec3.h"

#include <cstddef>
#include <cstdint>

class ByteReader;
class LoadClass;
class RenderDevice;
class Texture3D;
struct Camera3D;
struct CpuData;
struct Face3D;
struct Light3D;
struct Material3D;
struct Mesh3D;
struct ModelInstance;
struct RenderSettings;
struct Vertex3D;

constexpr int ENGINE_MESH_SLOTS = 1024;
constexpr int ENGINE_MATERIAL_SLOTS = 1024;
constexpr int ENGINE_LIGHT_SLOTS = 128;
constexpr int ENGINE_TEXTURE_SLOTS = 1024;
constexpr int ENGINE_CAMERA_SLOTS = 16;
constexpr int ENGINE_DEVICE_VERTICES = 10;
constexpr int SHADOW_TEXTURES = 5;
constexpr int SHADOW_BUFFER_SIDE = 128;

// Error codes; 0 is success, and the first error met is passed up unchanged.
constexpr int ENGINE_ERROR_LIGHTS_FULL = 1281;
constexpr int ENGINE_ERROR_CAMERAS_FULL = 1282;
constexpr int ENGINE_ERROR_MESHES_FULL = 1283;
constexpr int ENGINE_ERROR_MATERIALS_FULL = 1285;
constexpr int ENGINE_ERROR_TEXTURES_FULL = 1286;
constexpr int MODEL_ERROR_SHAPE = 1288;  // an animation does not fit the model's tree
constexpr int MODEL_ERROR_CHUNK = 1289;  // a bad chunk header, a file ending early, or a corrupt chunk
constexpr int MODEL_ERROR_MAGIC = 1290;  // not "GPPFCOFF"
constexpr int MODEL_ERROR_OPEN = 1291;   // the ".cof" file cannot be opened
constexpr int KIT_ERROR_OPEN = 1292;     // a kit configuration file cannot be opened
constexpr int KIT_ERROR_LINE = 1293;     // it ends before the line looked for, or that line is unusable
constexpr int KIT_ERROR_RANGE = 1294;    // a design or subdesign beyond the file's

// A model's node depth below the root, and the longest animation, in frames.
constexpr int MAX_NODE_DEPTH = 64;
constexpr float MAX_ANIMATION_LENGTH = 10000.0f;

// How DrawModel lights a mesh.
enum LightMode : int {
    LIGHT_FLAGGED = 0,
    LIGHT_ZONE = 1,
    LIGHT_ZONE_SHADE = 2,
    LIGHT_LAMP_GROUPS = 3,
    LIGHT_FULL_BRIGHT = 4,
};

// TransformVertices: world positions; world and projected positions; projected positions only.
enum TransformMode : int {
    TRANSFORM_WORLD = 0,
    TRANSFORM_WORLD_PROJECT = 1,
    TRANSFORM_PROJECT = 2,
};

// Where a model's ground points lie: on the ground, and on the screen from the current camera.
struct ShadowExtent {
    float xMin, xMax, zMin, zMax;
    float screenXMin, screenXMax, screenYMin, screenYMax;
};

// Below this a shadow's ground extent has no texels to spread over.
constexpr float MIN_SHADOW_EXTENT = 1e-4f;

// Made with new and released with Release before its owner deletes it (deletion releases too). Create
// operations return the slot, or 0 with the error code stored (0 is also a slot: callers test the code).
class Engine3D {
public:
    Engine3D(LoadClass* files, int* error, const CpuData* cpu, RenderSettings* settings, Math3D* math,
             int colourDepth, int width, int height, int reserved);
    ~Engine3D();
    Engine3D(const Engine3D&) = delete;
    Engine3D& operator=(const Engine3D&) = delete;

    // Frees every slot, the buffers and the device; models are freed by their owners first.
    void Release();
    uint32_t* GetFrameBuffer();

    // Slots.
    int CreateMesh(int* error, int faceCount, int vertexCount, const Face3D* faces, const Vertex3D* vertices);
    void FreeMesh(int slot);
    int CreateMaterial(int* error, const Material3D* record);
    void FreeMaterial(int slot);
    // Colour 0x00RRGGBB; the three values after the position are not kept.
    int CreateLight(int* error, float x, float y, float z, float, float, float, float range, uint32_t colour,
                    int fileType, uint32_t fileWord, int switch0, int switch1, int switch2);
    void FreeLight(int slot);
    int CreateCamera(int* error, float x, float y, float z, float targetX, float targetY, float targetZ, float angleX,
                     float angleY, float angleZ);
    void FreeCamera(int slot);
    // A texture of the same name is found again unless unique is set (which also paints the second and
    // third images over the first). The slot, or -1 with the error stored: a texture that failed to
    // load is freed again.
    int LoadTexture(int* error, const char* name, const char* secondName, const char* thirdName, int number,
                    int colourKey, int alpha, int tryTex, int unique, int reserved);
    void FreeAllTextures();
    int MeasureTextures();

    // Cameras.
    void SetCameraPosition(int camera, float x, float y, float z);
    void SetCameraTarget(int camera, float x, float y, float z);

    // Instances and animations.
    void SetInstancePosition(Model3D* model, int instance, float x, float y, float z);
    void SetInstanceRotation(Model3D* model, int instance, float x, float y, float z);
    void SetInstanceScale(Model3D* model, int instance, float x, float y, float z);
    void SetInstanceAnimation(Model3D* model, int instance, float timeA, float timeB, float weight, int animationA,
                              int animationB);
    // A static model also plays animation 0 at 20 t.
    void SetInstanceTime(Model3D* model, int instance, float t);
    // t mapped into the animation: wrapped with a loop, clamped without.
    float AnimationTime(const Model3D* model, int animation, float t) const;
    void SetAnimationLoop(Model3D* model, int animation, float reserved, int loop);
    // Evaluate node, its children and its later siblings for the instance; callers pass the root.
    void UpdateHierarchy(SceneNode* node, Model3D* model, int instance);
    void UpdateHierarchyBlended(SceneNode* node, Model3D* model, int instance);

    // Frees the node tree, the model's mesh, light and material slots, its animations' arrays, its
    // instances and lists; texture slots stay.
    void FreeModel(Model3D* model);
    // The node's children, then (with siblings) every later sibling, then the node.
    void FreeNodeTree(SceneNode* node, int withSiblings);

    // Model files. The model is zeroed beforehand; a failed load leaves in the model's lists exactly what
    // it created, for FreeModel. Kit mode maps texture names to kit parts; with a request it composes
    // the kit textures first.
    int LoadModel(const char* fileName, Model3D* model, int instanceCount, int isStatic, int kitMode,
                  const KitRequest* kit);
    // The file's node tracks become the model's next animation. A failed append leaves the model as it was.
    int AppendAnimation(const char* fileName, Model3D* model, int instanceCount);
    // The same on files in memory; mae null when there is no ".mae" file.
    int LoadModelBytes(const uint8_t* cof, size_t cofSize, const uint8_t* mae, size_t maeSize, Model3D* model,
                       int instanceCount, int isStatic, int kitMode, const KitRequest* kit);
    int AppendAnimationBytes(const uint8_t* data, size_t size, Model3D* model);
    // The weights of a ".mae" file, checked whole before any is kept; 0 or MODEL_ERROR_CHUNK.
    int ReadSkinWeights(const uint8_t* data, size_t size, Model3D* model);
    void ComputeBindPose(Model3D* model, int instance, float t);
    void MeasureStride(Model3D* model, int animation);
    void RecordAnkles(Model3D* model, int animation);
    void AnimatedBounds(Model3D* model, int instance);
    void StaticBounds(Model3D* model, int instance);

    // Kit designs, in the part order of KitDesignPart; the first error is returned, later counts stay 0.
    int CountKitDesigns(int counts[KIT_DESIGN_PARTS]);
    int CountKitSubdesigns(const int designs[KIT_DESIGN_PARTS], int counts[KIT_DESIGN_PARTS]);
    int ReadDesignCount(const char* fileName, int* count);
    // The non-empty lines of the design's subdesign list, which an empty line ends.
    int ReadSubdesignCount(const char* fileName, int design, int* count);
    // The nine kit textures of the request; the set is filled only when all of them load, and textures
    // loaded before an error stay in their slots.
    int ComposeKit(const KitRequest* kit, KitTextureSet* set);

    // Meshes at load and per frame.
    void PrepareMeshPasses(Model3D* model);
    void TransformVertices(Model3D* model, int instance, Mesh3D* mesh, int mode);
    // Corner k: x min when (k + 1) & 2, y min when k & 2, z min when k & 4, else the maxima.
    static void BoxCorners(const float* box, Vec3* corners);

    // Frames: BeginFrame, ClearFrame, SetProjection, prepare and draw pairs, shadows, EndFrame.
    void BeginFrame();
    // Begins the screen-space mode that SetProjection ends.
    void ClearFrame(uint32_t colour);
    // The view is -1 ... 1 in x and y of the normalized projection (y up), near ... far in z.
    void SetProjection(float zoomX, float zoomY, int32_t reserved, float nearZ, float farZ, int32_t frameWidth,
                       int32_t frameHeight);
    void EndFrame();
    // The frame's lighting, and every occupied light's camera-space position for the model's instance 0.
    void UpdateFrameLights(Model3D* model);
    void TransformLight(Model3D* model, int slot, int instance);

    // Device wrappers; a state of -1 is left as it is.
    void BeginScreenSpace();
    void DrawPolygon(const DeviceVertex* vertices, int count);
    void DrawLine(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2);
    void SetRenderStates(int zTest, int reserved1, int drawMode, int blendMode, int reserved2, int culling);
    void SetCulling(int culling);
    // 1 without a device call when the slot is already current.
    int SetTexture(int slot);

    // Per model instance, with the camera of the frame: PrepareModel before DrawModel and DrawModelShadow.
    void PrepareModel(int camera, Model3D* model, int instance);
    void DrawModel(int camera, Model3D* model, int instance, int lightMode);
    // A visibility state of a box: 0 hidden, 1 partly inside the view, 2 wholly inside. With shadow the
    // box's world corners are first put on the ground plane from the light.
    int BoxVisibility(const float* box, const Matrix34* world, const Matrix34* view, int shadow, const Vec3* light);
    int ModelVisibility(Model3D* model, int shadow, int instance, const Vec3* light);
    // A static model's meshes each by their own box, moved with the instance.
    void SetMeshVisibility(Model3D* model, int instance);
    void DetermineVisibleFaces(Mesh3D* mesh);
    int FaceFacesCamera(const Mesh3D* mesh, const Face3D* face);
    int FaceVisibleNearClip(const Mesh3D* mesh, const Face3D* face);
    void DrawUntexturedFaces(Mesh3D* mesh);
    // The visible faces of texture kind 2 x alpha + keyed.
    void DrawTexturedFaces(Mesh3D* mesh, int keyed, int alpha, const ModelInstance* instance);
    void DrawEdgeLines(Mesh3D* mesh);

    // Shadows. The five shadow textures, each of its own size; the first error stops the load.
    int LoadShadowTextures();
    void DrawModelShadow(int camera, Model3D* model, int instance, int lightMode);
    void ClearShadowBuffer();
    // p put on the ground plane along the line from the light, or straight down when it lies at or
    // below the ground or at or above the light.
    void GroundPoint(Vec3* out, const Vec3* p, const Vec3* light) const;
    void ProjectShadowVertices(Mesh3D* mesh, const Vec3* light, int i);
    void ShadowFaceVisibility(Mesh3D* mesh, int i);
    float ShadowIntensity(const Vec3* p, const Vec3* light, int distance, float factor) const;
    void ShadowIntensities(Mesh3D* mesh, const Vec3* light, int distance, int i);
    int ShadowWorthDrawing(Model3D* model, int instance, const Vec3* light, int distance);
    void RenderSunShadow(Model3D* model, int distance);
    void ShadowBounds(Model3D* model, int i, ShadowExtent* out);
    void ResetShadowRows(int w, int h);
    // Fills the silhouette buffer's rows and widens firstRow ... endRow to the rows written.
    void RasterizeSilhouette(Model3D* model, int i, const ShadowExtent* extent, int w, int h, int* firstRow,
                             int* endRow);
    void UploadShadow(int slot);
    void DrawShadowQuad(const ShadowExtent* extent, int w, int h);
    // Zeroes what the rows' extents say was written.
    void ClearShadowRows(int w, int h, int firstRow, int endRow);

    // Lighting.
    void UpdateLighting();
    void CheckUniformLight(Model3D* model, int instance);
    // The operations of a light mode, in order; other modes leave the lit colours.
    void LightMesh(Model3D* model, int instance, Mesh3D* mesh, int lightMode);
    void LightByZone(Model3D* model, int instance, Mesh3D* mesh);
    void ShadeTowardCamera(Model3D* model, int instance, Mesh3D* mesh);
    void ClampLitColours(Mesh3D* mesh);
    void LightFullBright(Mesh3D* mesh);
    void LightFlagged(Mesh3D* mesh);
    void LightLampGroups(Mesh3D* mesh);
    void ComputeVertexNormals(Mesh3D* mesh);
    // Channel 0 red, 1 green, 2 blue of the zone colour at a level.
    float ZoneColour(float level, int channel) const;

    float pi = 3.1415927f;
    float inverse255 = 0.003921569f;
    Math3D* math = nullptr;
    RenderSettings* settings = nullptr;
    LoadClass* files = nullptr;
    Mesh3D* meshes[ENGINE_MESH_SLOTS] = {};
    Material3D* materials[ENGINE_MATERIAL_SLOTS] = {};
    Light3D* lights[ENGINE_LIGHT_SLOTS] = {};
    Texture3D* textures[ENGINE_TEXTURE_SLOTS] = {};
    Camera3D* cameras[ENGINE_CAMERA_SLOTS] = {};
    DeviceVertex deviceVertices[ENGINE_DEVICE_VERTICES] = {};
    KitTextureSet kitTextures = {{-1, -1, -1, -1, -1, -1, -1, -1, -1}};
    int32_t width = 0, height = 0;
    int32_t memoryTextures = 1;  // textures keep their pixels in memory
    int32_t shadowTextures[SHADOW_TEXTURES] = {-1, -1, -1, -1, -1};

    // Frame state.
    int32_t currentCamera = 0;
    int32_t cullingSwitch = -1;
    int32_t currentTexture = -2;
    float frustumBox[6] = {-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 0.0f};
    ProjectionParams normalizedProjection = {};  // zoom x, zoom y', 0, 0
    ProjectionParams pixelProjection = {};

    // Lighting, rewritten by UpdateLighting every frame.
    Vec3 sunPosition = {10.0f, 70.0f, 70.0f};
    int32_t nightSwitch = 0;
    uint32_t ambientGrey = 0x007F7F7F;
    float brightening = 0.0f;
    float colourSlope[3] = {};
    float colourOffset[3] = {};
    LightZone lightZone = {};
    LightZone shadowZone = {};
    float shadowGrey = 0.0f, shadowBase = 0.0f;
    float hourOfDay = 0.0f;

    // Shadows.
    float groundHeight = 1.05f;
    float shadowFactor = 0.0f;
    float shadowDivisor = 75.0f;
    int32_t softShadow = 0;
    uint32_t* silhouetteBuffer = nullptr;  // SHADOW_BUFFER_SIDE squared
    uint32_t* shadowScratch = nullptr;     // SHADOW_BUFFER_SIDE squared
    int32_t* edgeList = nullptr;           // per row: left x, left intensity, right x, right intensity
    int32_t* rowExtents = nullptr;         // per row: leftmost, rightmost + 1

    int32_t lightCount = 0;     // one more than the highest occupied light slot
    int32_t materialCount = 0;  // one more than the highest occupied material slot
    RenderDevice* device = nullptr;

private:
    // The view matrix of the current camera, or null without one.
    const Matrix34* CurrentView() const;
    void RecountLights();
    void RecountMaterials();
    // The value of a track's key table for an animation at t; the first and last keys hold outside them.
    float TrackValue(AnimTrack* track, int animation, float t, int instance, int evaluateAnyPair);
    void EvaluateNode(SceneNode* node, Model3D* model, int instance, int blended);
    void UpdateNodes(SceneNode* node, Model3D* model, int instance, int blended, int depth);
    // The steps of LoadModel: before the file is read, the file itself, what is derived afterwards.
    int BeginModel(Model3D* model, int instanceCount, int isStatic, int kitMode, const KitRequest* kit);
    int ParseModel(const uint8_t* data, size_t size, Model3D* model, int kitMode);
    int FinishModel(Model3D* model, const uint8_t* mae, size_t maeSize);
    // Every mesh with vertices taken to world space, widening the model's box, or without one each mesh's own.
    void WidenBoxes(Model3D* model, int instance, float* modelBox);
    // Start and length from the key times; MODEL_ERROR_CHUNK for an animation beyond the limit.
    int FinishAnimation(Model3D* model, int animation);
};
