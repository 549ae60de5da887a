// The packed-single forms of the transforming operations, four floats per SSE instruction.
#include "engine3d/math3d_forms.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
// Multiplies affine matrices with points, directions and weighted bone lists, and turns pairs of
// matrix rows, in SSE2 registers. Apply is the core: it yields all three result rows in one
// register, and points and directions differ in the fourth element, 1 or 0, and in the column
// mask. Results are stored after the inputs have been read, so out may be the input vector.
// Without SSE2 the same names pass on to the portable forms.
#define TWK_PACKED_SSE 1
#endif

#include "core/safeguards.h"

namespace math3d_forms {

#ifdef TWK_PACKED_SSE

namespace {

inline __m128 Row(const Matrix34* m, int r) { return _mm_loadu_ps(m->m + 4 * r); }

// M v for the three rows; each row sums as (e0 + e2) + (e1 + e3), the order of two-float adds.
inline __m128 Apply(const Matrix34* m, __m128 v, __m128 columns)
{
    // The mask goes on before the product, since a zero fourth element alone would still meet an
    // infinite translation as infinity times 0.
    __m128 p0 = _mm_mul_ps(_mm_and_ps(Row(m, 0), columns), v);
    __m128 p1 = _mm_mul_ps(_mm_and_ps(Row(m, 1), columns), v);
    __m128 p2 = _mm_mul_ps(_mm_and_ps(Row(m, 2), columns), v);
    __m128 p3 = _mm_setzero_ps();
    // After the transpose each register holds one column's products for all rows, so three
    // additions finish x, y and z together; the zero p3 keeps lane 3 at 0.
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    return _mm_add_ps(_mm_add_ps(p0, p2), _mm_add_ps(p1, p3));
}

inline __m128 AllColumns() { return _mm_castsi128_ps(_mm_set1_epi32(-1)); }
// Leaves out the translation, so that an infinite one cannot make NaN out of a direction.
inline __m128 NoTranslation() { return _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)); }

inline void Store3(Vec3* out, __m128 v)
{
    // The detour through f keeps the fourth lane from being written past z.
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    out->x = f[0];
    out->y = f[1];
    out->z = f[2];
}

// Rows a, b := c a - s b, s a + c b.
inline void TurnRows(float* a, float* b, float angle)
{
    __m128 c = _mm_set1_ps(float(std::cos(double(angle))));
    __m128 s = _mm_set1_ps(float(std::sin(double(angle))));
    // Both rows are loaded before either is stored, because the new b needs the old a. Column 3
    // turns along, which makes the rotation act after the existing transform.
    __m128 ra = _mm_loadu_ps(a), rb = _mm_loadu_ps(b);
    _mm_storeu_ps(a, _mm_sub_ps(_mm_mul_ps(c, ra), _mm_mul_ps(s, rb)));
    _mm_storeu_ps(b, _mm_add_ps(_mm_mul_ps(s, ra), _mm_mul_ps(c, rb)));
}

// Blends transformed results, not matrices: weight 0.25 on x = 8 and 0.75 on x = 4 give 5. Weights
// are used as given, and a count of 0 gives zero.
__m128 Skin(const Vec3* p, float one, const BoneWeight* bones, int count, __m128 columns)
{
    __m128 v = _mm_setr_ps(p->x, p->y, p->z, one);
    __m128 sum = _mm_setzero_ps();
    for (int i = 0; i < count; i++)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(bones[i].weight), Apply(bones[i].bone, v, columns)));
    return sum;
}

}  // namespace

void RotateXYZPacked(Matrix34* m, float ax, float ay, float az)
{
    RotateRowsXYZ(m, ax, ay, az, TurnRows);
}

void TransformPointPacked(Vec3* out, const Vec3* p, const Matrix34* m)
{
    Store3(out, Apply(m, _mm_setr_ps(p->x, p->y, p->z, 1.0f), AllColumns()));
}

void TransformDirectionPacked(Vec3* out, const Vec3* d, const Matrix34* m)
{
    Store3(out, Apply(m, _mm_setr_ps(d->x, d->y, d->z, 0.0f), NoTranslation()));
}

void ProjectPacked(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params)
{
    __m128 c = Apply(m, _mm_setr_ps(p->x, p->y, p->z, 1.0f), AllColumns());
    __m128 z = _mm_shuffle_ps(c, c, _MM_SHUFFLE(2, 2, 2, 2));
    __m128 scale = _mm_setr_ps(params->scaleX, params->scaleY, 1.0f, 1.0f);
    __m128 centre = _mm_setr_ps(params->centreX, params->centreY, 0.0f, 0.0f);
    // The reciprocal is good to about 12 bits and is not refined, so x and y carry that relative
    // error.
    __m128 s = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(c, _mm_rcp_ps(z)), scale), centre);
    Store3(camera, c);
    // lanes: x, y from the division, z kept
    Store3(screen, _mm_shuffle_ps(s, c, _MM_SHUFFLE(3, 2, 1, 0)));
}

void SkinPointPacked(Vec3* out, const Vec3* p, const BoneWeight* bones, int count)
{
    Store3(out, Skin(p, 1.0f, bones, count, AllColumns()));
}

void SkinDirectionPacked(Vec3* out, const Vec3* d, const BoneWeight* bones, int count)
{
    Store3(out, Skin(d, 0.0f, bones, count, NoTranslation()));
}

#else

// A context that chose the packed forms still works in a build without SSE2, with the portable
// rounding.
void RotateXYZPacked(Matrix34* m, float ax, float ay, float az) { RotateXYZPortable(m, ax, ay, az); }
void TransformPointPacked(Vec3* out, const Vec3* p, const Matrix34* m) { TransformPointPortable(out, p, m); }
void TransformDirectionPacked(Vec3* out, const Vec3* d, const Matrix34* m) { TransformDirectionPortable(out, d, m); }
void ProjectPacked(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params)
{
    ProjectPortable(screen, camera, p, m, params);
}
void SkinPointPacked(Vec3* out, const Vec3* p, const BoneWeight* bones, int count)
{
    SkinPointPortable(out, p, bones, count);
}
void SkinDirectionPacked(Vec3* out, const Vec3* d, const BoneWeight* bones, int count)
{
    SkinDirectionPortable(out, d, bones, count);
}

#endif

}  // namespace math3d_forms
