// The two forms of the math context's transforming operations.
#pragma once

#include "engine3d/math3d.h"

namespace math3d_forms {

// Rz Ry Rx applied to the rows of m (X first), zero angles skipped; turn(a, b, angle) sets rows a and b
// to c a - s b and s a + c b.
template <class Turn>
inline void RotateRowsXYZ(Matrix34* m, float ax, float ay, float az, Turn turn)
{
    float* r = m->m;
    if (ax != 0.0f) turn(r + 4, r + 8, ax);
    if (ay != 0.0f) turn(r + 8, r, ay);
    if (az != 0.0f) turn(r, r + 4, az);
}

// Extended precision inside, every stored result rounded to single precision.
void RotateXYZPortable(Matrix34* m, float ax, float ay, float az);
void TransformPointPortable(Vec3* out, const Vec3* p, const Matrix34* m);
void TransformDirectionPortable(Vec3* out, const Vec3* d, const Matrix34* m);
void ProjectPortable(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params);
void SkinPointPortable(Vec3* out, const Vec3* p, const BoneWeight* bones, int count);
void SkinDirectionPortable(Vec3* out, const Vec3* d, const BoneWeight* bones, int count);

// Packed single precision, pairs of columns at a time; the projection multiplies by the processor's
// approximate reciprocal of z.
void RotateXYZPacked(Matrix34* m, float ax, float ay, float az);
void TransformPointPacked(Vec3* out, const Vec3* p, const Matrix34* m);
void TransformDirectionPacked(Vec3* out, const Vec3* d, const Matrix34* m);
void ProjectPacked(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params);
void SkinPointPacked(Vec3* out, const Vec3* p, const BoneWeight* bones, int count);
void SkinDirectionPacked(Vec3* out, const Vec3* d, const BoneWeight* bones, int count);

}  // namespace math3d_forms
