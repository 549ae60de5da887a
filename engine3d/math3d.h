// The 3D engine's math context: matrices, vectors, projection, skinning, clipping and key curves.
#pragma once

#include "engine3d/matrix34.h"
#include "engine3d/vec3.h"

#include <cstdint>

struct AnimKey;
struct Camera3D;
struct CpuData;
struct DeviceVertex;
struct KeyTable;
struct ModelInstance;

// One bone of a skinned vertex: the bone's matrix and its share.
struct BoneWeight {
    const Matrix34* bone;
    float weight;
};

// screen = camera.xy / camera.z * scale + centre.
struct ProjectionParams {
    float scaleX, scaleY, centreX, centreY;
};

// Two forms of the transforming operations: a portable one that rounds every stored result to single
// precision, and a packed-single form, chosen once at construction (processors reporting 3DNow! and
// AMD). Angles are radians. Matrix and vector arguments are pointers; out may be the input vector.
class Math3D {
public:
    float* randomTable = nullptr;  // 65536 values 0 <= v < 1; read by nothing
    float pi = 3.1415927f;
    uint32_t use3DNow = 0;  // 1: the packed-single forms for the context's whole life
    uint32_t sse = 0;       // copied from the processor record; read by nothing

    // Fills the random table from the program's generator; a null cpu chooses the portable forms.
    explicit Math3D(const CpuData* cpu);
    ~Math3D();
    Math3D(const Math3D&) = delete;
    Math3D& operator=(const Math3D&) = delete;

    void FillRandomTable();

    // Matrices. A transform that pre-multiplies is applied after the existing one.
    void Identity(Matrix34* m);
    void Translate(Matrix34* m, float x, float y, float z);
    void Scale(Matrix34* m, float sx, float sy, float sz);             // a factor of 1 skips its row
    void RotateXYZ(Matrix34* m, float ax, float ay, float az);         // Rz Ry Rx; zero angles skipped
    void RotateYXZ(Matrix34* m, float ax, float ay, float az);         // Rz Rx Ry; none skipped
    void Multiply(Matrix34* out, const Matrix34* a, const Matrix34* b);  // out = b a: a first
    // The inverse of the affine map; a singular matrix becomes the identity.
    void Invert(Matrix34* m);
    // Scales rows and translation by s over the norm of the 3x3 part; a zero part stays as it is.
    void NormalizeMatrix(Matrix34* m, float s);
    // in holds the translation in elements 12, 13, 14: out(r, c) = in[4c + r].
    void FromMatrix4x4(Matrix34* out, const float* in);

    // values: tx, ty, tz, rx, ry, rz, sx, sy, sz. m becomes m L, with L = T R S when scaleFirst is set,
    // else R S T; x translation and y rotation enter negated.
    void ApplyNodeTransform(const float* values, Matrix34* m, int scaleFirst);
    // The scale-first order; with divide set the scale is divided by (dx, dy, dz), except by a zero.
    void ApplyNodeTransformScaled(const float* values, Matrix34* m, int divide, float dx, float dy, float dz);
    // view = Rz Rx Ry T(-position) of the camera.
    void CameraViewMatrix(Camera3D* camera);
    // The camera's view V; the world W = T R S when the instance changed; world-view = V W.
    void InstanceMatrices(ModelInstance* instance, Camera3D* camera);

    // Vectors.
    void SetVec(Vec3* v, float x, float y, float z);
    void CopyVec(Vec3* dst, const Vec3* src);
    void AddVec(Vec3* a, const Vec3* b);
    void SubVec(Vec3* a, const Vec3* b);
    void SetLength(Vec3* v, float len);  // a zero vector stays zero
    void TriangleNormal(Vec3* out, const Vec3* a, const Vec3* b, const Vec3* c);  // (c - a) x (b - a)
    float SignedArea2(const Vec3* a, const Vec3* b, const Vec3* c);             // x and y only

    // Transforms.
    void TransformPoint(Vec3* out, const Vec3* p, const Matrix34* m);
    void TransformDirection(Vec3* out, const Vec3* d, const Matrix34* m);
    // camera = M p + t; screen = camera.xy / camera.z * scale + centre, screen.z = camera.z.
    void Project(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params);
    void ProjectCameraPoint(Vec3* screen, const Vec3* p, const ProjectionParams* params);
    // Sums of weight x transform over count >= 1 bones.
    void SkinPoint(Vec3* out, const Vec3* p, const BoneWeight* bones, int count);
    void SkinDirection(Vec3* out, const Vec3* d, const BoneWeight* bones, int count);
    // colour: alpha, red, green, blue.
    void PackVertex(DeviceVertex* out, const Vec3* position, const float* colour);
    void PackTexturedVertex(DeviceVertex* out, const Vec3* position, const float* colour, float u, float v);

    // Scalars and keys.
    void SinCos(float a, float* sinOut, float* cosOut);
    // box: x min, x max, y min, y max, z min, z max. 16 in front of z min; else 32 beyond z max,
    // 1 left, 2 right, 4 below, 8 above.
    int ClipCode(const Vec3* p, const float* box);
    float FloatMod(float a, float b);  // a - k b, k = trunc(a / b) - (a < 0)
    float LerpAngle(float a, float b, float t);  // the shorter way round
    // The key whose segment holds t, searched from the instance's cached key; 0 when none does.
    int FindKey(float t, const KeyTable* table, int instance);
    // The cubic of a key segment (tangents: span, change); out is a, b, c, d.
    void MakeSplineSegment(float t0, float t1, float y0, float y1, const float* tangent0, const float* tangent1,
                           float* out);
    float EvalSplineSegment(int i, float t, const AnimKey* keys);
};
