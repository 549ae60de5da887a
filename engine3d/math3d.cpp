// The math context: its portable forms, the form choice and the operations that have one form.
#include "engine3d/math3d.h"

#include "engine3d/camera3d.h"
#include "engine3d/cpu_info.h"
#include "engine3d/device_vertex.h"
#include "engine3d/float_to_int.h"
#include "engine3d/key_table.h"
#include "engine3d/math3d_forms.h"
#include "engine3d/model_instance.h"
#include "platform/random.h"

#include <cmath>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Supplies the matrix, vector, projection, skinning and keyframe arithmetic of the engine. A
// matrix is three rows of four, with the translation in the last column and an implied bottom row
// 0 0 0 1. Translate, Scale and the rotations change a matrix in place and take effect after what
// it already holds, so the order of calls is the order in which a point is transformed. Operations
// with a packed form choose it by use3DNow and otherwise run the portable form, which computes in
// double and rounds to float at the end.
constexpr int RANDOM_TABLE_SIZE = 65536;

// Rows a, b := c a - s b, s a + c b.
void TurnRows(float* a, float* b, float angle)
{
    double c = std::cos(double(angle)), s = std::sin(double(angle));
    for (int k = 0; k < 4; k++) {
        double x = a[k], y = b[k];
        a[k] = float(c * x - s * y);
        b[k] = float(s * x + c * y);
    }
}

// Row r of m applied to (x, y, z, w).
inline double RowDot(const Matrix34* m, int r, double x, double y, double z, double w)
{
    // With w = 1 the translation counts, as for a point; with w = 0 it drops out, as for a
    // direction.
    const float* e = m->m + 4 * r;
    return e[0] * x + e[1] * y + e[2] * z + e[3] * w;
}

// Sums each bone's transform of the same input, scaled by its weight. The weights are not
// normalised: a sum of 0.5 gives half the position, and a count of 0 gives the zero vector, so
// callers must handle vertices without bones themselves.
void SkinPortable(Vec3* out, const Vec3* p, double w, const BoneWeight* bones, int count)
{
    double x = p->x, y = p->y, z = p->z;
    double sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < count; i++) {
        const Matrix34* m = bones[i].bone;
        double k = bones[i].weight;
        sx += k * RowDot(m, 0, x, y, z, w);
        sy += k * RowDot(m, 1, x, y, z, w);
        sz += k * RowDot(m, 2, x, y, z, w);
    }
    out->x = float(sx);
    out->y = float(sy);
    out->z = float(sz);
}

// Key i's segment covers [time(i), time(i + 1)].
inline bool SegmentHolds(const AnimKey* keys, int i, float t)
{
    // Both ends belong to the segment, so a time exactly on an inner key fits two segments and the
    // search order in FindKey decides.
    return keys[i].time <= t && t <= keys[i + 1].time;
}

}  // namespace

namespace math3d_forms {

void RotateXYZPortable(Matrix34* m, float ax, float ay, float az)
{
    RotateRowsXYZ(m, ax, ay, az, TurnRows);
}

void TransformPointPortable(Vec3* out, const Vec3* p, const Matrix34* m)
{
    double x = p->x, y = p->y, z = p->z;
    out->x = float(RowDot(m, 0, x, y, z, 1));
    out->y = float(RowDot(m, 1, x, y, z, 1));
    out->z = float(RowDot(m, 2, x, y, z, 1));
}

void TransformDirectionPortable(Vec3* out, const Vec3* d, const Matrix34* m)
{
    double x = d->x, y = d->y, z = d->z;
    // Elements 3, 7 and 11 are left out: a direction turns and scales but does not move.
    const float* e = m->m;
    out->x = float(e[0] * x + e[1] * y + e[2] * z);
    out->y = float(e[4] * x + e[5] * y + e[6] * z);
    out->z = float(e[8] * x + e[9] * y + e[10] * z);
}

void ProjectPortable(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params)
{
    double x = p->x, y = p->y, z = p->z;
    double cx = RowDot(m, 0, x, y, z, 1), cy = RowDot(m, 1, x, y, z, 1), cz = RowDot(m, 2, x, y, z, 1);
    camera->x = float(cx);
    camera->y = float(cy);
    camera->z = float(cz);
    // The perspective division, then scale and centre: a camera x of 2 at depth 4 with scale 300
    // and centre 320 lands at 470. The depth itself is stored undivided, and ClipCode compares it
    // with the near and far limits.
    screen->x = float(cx / cz * params->scaleX + params->centreX);
    screen->y = float(cy / cz * params->scaleY + params->centreY);
    screen->z = float(cz);
}

void SkinPointPortable(Vec3* out, const Vec3* p, const BoneWeight* bones, int count)
{
    SkinPortable(out, p, 1, bones, count);
}

void SkinDirectionPortable(Vec3* out, const Vec3* d, const BoneWeight* bones, int count)
{
    SkinPortable(out, d, 0, bones, count);
}

}  // namespace math3d_forms

using namespace math3d_forms;

Math3D::Math3D(const CpuData* cpu)
{
    if (cpu) {
        // The packed forms need both the 3DNow flag and an AMD processor.
        use3DNow = (cpu->has3DNow && cpu->isAmd) ? 1 : 0;
        sse = cpu->hasSSE ? 1 : 0;
    }
    randomTable = new float[RANDOM_TABLE_SIZE];
    FillRandomTable();
}

Math3D::~Math3D()
{
    delete[] randomTable;
}

void Math3D::FillRandomTable()
{
    for (int i = 0; i < RANDOM_TABLE_SIZE; i++) randomTable[i] = float(platform::Random()) * (1.0f / 32768.0f);
}

void Math3D::Identity(Matrix34* m)
{
    static const Matrix34 IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    *m = IDENTITY;
}

// Adds to the last column only, so an earlier Scale does not affect the offset: scaling by 2 and
// then moving by 3 moves by 3.
void Math3D::Translate(Matrix34* m, float x, float y, float z)
{
    m->m[3] += x;
    m->m[7] += y;
    m->m[11] += z;
}

// Scales rows, translation included: moving by 5 and then scaling by 2 leaves an offset of 10.
void Math3D::Scale(Matrix34* m, float sx, float sy, float sz)
{
    const float f[3] = {sx, sy, sz};
    for (int r = 0; r < 3; r++) {
        if (f[r] == 1.0f) continue;
        for (int c = 0; c < 4; c++) m->At(r, c) *= f[r];
    }
}

void Math3D::RotateXYZ(Matrix34* m, float ax, float ay, float az)
{
    if (use3DNow)
        RotateXYZPacked(m, ax, ay, az);
    else
        RotateXYZPortable(m, ax, ay, az);
}

// Turns about y, then x, then z; CameraViewMatrix depends on this order.
void Math3D::RotateYXZ(Matrix34* m, float ax, float ay, float az)
{
    float* r = m->m;
    TurnRows(r + 8, r, ay);
    TurnRows(r + 4, r + 8, ax);
    TurnRows(r, r + 4, az);
}

// The result applies a first and b second, the product b a in matrix terms. It is built in a
// local, so out may be the same matrix as a or b.
void Math3D::Multiply(Matrix34* out, const Matrix34* a, const Matrix34* b)
{
    Matrix34 t;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) {
            double v = 0;
            for (int k = 0; k < 3; k++) v += double(b->At(r, k)) * a->At(k, c);
            // The implied bottom row is 0 0 0 1, so b's translation enters the last column only.
            if (c == 3) v += b->At(r, 3);
            t.At(r, c) = float(v);
        }
    *out = t;
}

void Math3D::Invert(Matrix34* m)
{
    // A reference to the matrix being inverted, so the result is collected in r and written back
    // only once it is complete.
    const Matrix34& s = *m;
    double a = s.At(0, 0), b = s.At(0, 1), c = s.At(0, 2);
    double d = s.At(1, 0), e = s.At(1, 1), f = s.At(1, 2);
    double g = s.At(2, 0), h = s.At(2, 1), k = s.At(2, 2);
    double det = a * (e * k - f * h) - d * (b * k - c * h) + g * (b * f - c * e);
    double inv[9] = {
        (e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
        (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
        (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det,
    };
    double tx = s.At(0, 3), ty = s.At(1, 3), tz = s.At(2, 3);
    Matrix34 r;
    for (int row = 0; row < 3; row++) {
        const double* q = inv + 3 * row;
        for (int col = 0; col < 3; col++) r.At(row, col) = float(q[col]);
        // Undoing the move comes after undoing the linear part, hence minus the inverse times the
        // translation: scale 2 with offset 6 inverts to scale 0.5 with offset -3.
        r.At(row, 3) = float(-(q[0] * tx + q[1] * ty + q[2] * tz));
    }
    // A node scaled to 0 has no inverse; NaN and infinities would reach every vertex drawn with it.
    bool regular = det != 0.0;
    // Catches what the determinant test lets through: a tiny determinant whose quotients overflow
    // a float, or input that was already NaN.
    for (float v : r.m) regular = regular && std::isfinite(v);
    if (regular)
        *m = r;
    else
        Identity(m);
}

// Brings the root of the summed squares of the 3x3 part to s. The identity has the value sqrt(3),
// so s = 1 shrinks its diagonal to about 0.577. The translation is not measured but is scaled
// along.
void Math3D::NormalizeMatrix(Matrix34* m, float s)
{
    double sum = 0;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) sum += double(m->At(r, c)) * m->At(r, c);
    double n = std::sqrt(sum);
    if (n == 0.0 || !std::isfinite(n)) return;  // s / 0 would turn the matrix into NaN
    float f = float(s / n);
    Scale(m, f, f, f);
}

void Math3D::FromMatrix4x4(Matrix34* out, const float* in)
{
    // The source holds its columns one after another, so the translation comes from elements 12 to
    // 14, and its bottom row, elements 3, 7, 11 and 15, is dropped.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) out->At(r, c) = in[4 * c + r];
}

// values holds the translation in 0 to 2, the angles in 3 to 5 and the scale in 6 to 8; x and the
// second angle change sign. Here the translation comes first and is scaled and turned with the
// rest, while scaleFirst applies it last. With y = 1, a y scale of 2 and no rotation, the node
// sits at 2 here and at 1 with scaleFirst. The matrix passed in is applied after the node's own.
void Math3D::ApplyNodeTransform(const float* values, Matrix34* m, int scaleFirst)
{
    if (scaleFirst) return ApplyNodeTransformScaled(values, m, 0, 1, 1, 1);
    Matrix34 local, t;
    Identity(&local);
    Translate(&local, -values[0], values[1], values[2]);
    Scale(&local, values[6], values[7], values[8]);
    RotateXYZ(&local, values[3], -values[4], values[5]);
    Multiply(&t, &local, m);
    *m = t;
}

void Math3D::ApplyNodeTransformScaled(const float* values, Matrix34* m, int divide, float dx, float dy, float dz)
{
    float sx = values[6], sy = values[7], sz = values[8];
    // A parent scaled to 0 is not divided by: the child collapses with it instead of becoming NaN.
    if (divide) {
        if (dx != 0.0f) sx /= dx;
        if (dy != 0.0f) sy /= dy;
        if (dz != 0.0f) sz /= dz;
    }
    Matrix34 local, t;
    Identity(&local);
    Scale(&local, sx, sy, sz);
    RotateXYZ(&local, values[3], -values[4], values[5]);
    Translate(&local, -values[0], values[1], values[2]);
    Multiply(&t, &local, m);
    *m = t;
}

void Math3D::CameraViewMatrix(Camera3D* camera)
{
    Matrix34* v = &camera->viewMatrix;
    Identity(v);
    // The camera is moved to the origin before turning; the other way round, the world would swing
    // about its own origin.
    Translate(v, -camera->position.x, -camera->position.y, -camera->position.z);
    RotateYXZ(v, camera->angles.x, camera->angles.y, camera->angles.z);
}

void Math3D::InstanceMatrices(ModelInstance* instance, Camera3D* camera)
{
    CameraViewMatrix(camera);
    // The world matrix is rebuilt only when the instance is marked as changed, and the mark is not
    // cleared here. The view product below is formed on each call, because the camera may have
    // moved.
    if (instance->changed) {
        Matrix34* w = &instance->worldMatrix;
        Identity(w);
        Scale(w, instance->scale.x, instance->scale.y, instance->scale.z);
        RotateXYZ(w, instance->angles.x, instance->angles.y, instance->angles.z);
        Translate(w, instance->position.x, instance->position.y, instance->position.z);
    }
    Multiply(&instance->worldViewMatrix, &instance->worldMatrix, &camera->viewMatrix);
}

void Math3D::SetVec(Vec3* v, float x, float y, float z)
{
    v->x = x;
    v->y = y;
    v->z = z;
}

void Math3D::CopyVec(Vec3* dst, const Vec3* src) { *dst = *src; }

void Math3D::AddVec(Vec3* a, const Vec3* b)
{
    a->x += b->x;
    a->y += b->y;
    a->z += b->z;
}

void Math3D::SubVec(Vec3* a, const Vec3* b)
{
    a->x -= b->x;
    a->y -= b->y;
    a->z -= b->z;
}

void Math3D::SetLength(Vec3* v, float len)
{
    double x = v->x, y = v->y, z = v->z;
    double n = std::sqrt(x * x + y * y + z * z);
    if (n == 0.0) return;  // no direction to keep: a zero normal stays zero instead of NaN
    // A negative len reverses the vector.
    double k = len / n;
    v->x = float(x * k);
    v->y = float(y * k);
    v->z = float(z * k);
}

// The cross product of c - a and b - a, not brought to unit length: it is twice the triangle's
// area long, and zero for a degenerate one. For a (0,0,0), b (1,0,0), c (0,1,0) it is (0,0,-1), so
// swapping b and c flips the side it points to.
void Math3D::TriangleNormal(Vec3* out, const Vec3* a, const Vec3* b, const Vec3* c)
{
    double ux = double(c->x) - a->x, uy = double(c->y) - a->y, uz = double(c->z) - a->z;
    double vx = double(b->x) - a->x, vy = double(b->y) - a->y, vz = double(b->z) - a->z;
    out->x = float(uy * vz - uz * vy);
    out->y = float(uz * vx - ux * vz);
    out->z = float(ux * vy - uy * vx);
}

// Equals the z component of TriangleNormal and ignores depth. The sign tells the winding in the
// x-y plane, and 0 means the corners lie on one line.
float Math3D::SignedArea2(const Vec3* a, const Vec3* b, const Vec3* c)
{
    return float((double(b->y) - a->y) * (double(c->x) - a->x) - (double(c->y) - a->y) * (double(b->x) - a->x));
}

void Math3D::TransformPoint(Vec3* out, const Vec3* p, const Matrix34* m)
{
    if (use3DNow)
        TransformPointPacked(out, p, m);
    else
        TransformPointPortable(out, p, m);
}

void Math3D::TransformDirection(Vec3* out, const Vec3* d, const Matrix34* m)
{
    if (use3DNow)
        TransformDirectionPacked(out, d, m);
    else
        TransformDirectionPortable(out, d, m);
}

void Math3D::Project(Vec3* screen, Vec3* camera, const Vec3* p, const Matrix34* m, const ProjectionParams* params)
{
    if (use3DNow)
        ProjectPacked(screen, camera, p, m, params);
    else
        ProjectPortable(screen, camera, p, m, params);
}

// The last step of Project, for points already in camera space.
void Math3D::ProjectCameraPoint(Vec3* screen, const Vec3* p, const ProjectionParams* params)
{
    double x = p->x, y = p->y, z = p->z;
    screen->x = float(x / z * params->scaleX + params->centreX);
    screen->y = float(y / z * params->scaleY + params->centreY);
    screen->z = p->z;
}

void Math3D::SkinPoint(Vec3* out, const Vec3* p, const BoneWeight* bones, int count)
{
    if (use3DNow)
        SkinPointPacked(out, p, bones, count);
    else
        SkinPointPortable(out, p, bones, count);
}

void Math3D::SkinDirection(Vec3* out, const Vec3* d, const BoneWeight* bones, int count)
{
    if (use3DNow)
        SkinDirectionPacked(out, d, bones, count);
    else
        SkinDirectionPortable(out, d, bones, count);
}

void Math3D::PackVertex(DeviceVertex* out, const Vec3* position, const float* colour)
{
    out->x = position->x;
    out->y = position->y;
    out->z = position->z;
    // The source colour starts with alpha, so red, green and blue are elements 1 to 3.
    out->red = colour[1];
    out->green = colour[2];
    out->blue = colour[3];
    out->alpha = colour[0];
}

void Math3D::PackTexturedVertex(DeviceVertex* out, const Vec3* position, const float* colour, float u, float v)
{
    PackVertex(out, position, colour);
    out->u = u;
    out->v = v;
}

void Math3D::SinCos(float a, float* sinOut, float* cosOut)
{
    *sinOut = float(std::sin(double(a)));
    *cosOut = float(std::cos(double(a)));
}

// One bit per side of the box, whose limits come as low and high pairs for x, y and z. A point
// below box[0] and above box[3] gets 1 + 8 = 9; inside gives 0.
int Math3D::ClipCode(const Vec3* p, const float* box)
{
    // Nearer than the near limit, x and y come from dividing by a very small or negative depth and
    // say nothing about the sides, so this code stands alone.
    if (p->z < box[4]) return 16;
    int code = 0;
    if (p->z > box[5]) code |= 32;
    if (p->x < box[0])
        code |= 1;
    else if (p->x > box[1])
        code |= 2;
    if (p->y < box[2])
        code |= 4;
    else if (p->y > box[3])
        code |= 8;
    return code;
}

float Math3D::FloatMod(float a, float b)
{
    // Truncation rounds negative quotients up, so one more is taken off to keep the result from
    // going negative for a positive b: -1 mod 6 gives k = -1 and 5. A negative exact multiple
    // comes out as b itself: -6 mod 6 gives 6.
    double k = double(TruncateToInt(double(a) / b)) - (a < 0.0f ? 1 : 0);
    return float(a - k * b);
}

float Math3D::LerpAngle(float a, float b, float t)
{
    float twoPi = 2.0f * pi;
    float d = FloatMod(b - a, twoPi);
    // Takes the shorter way round: from 0.1 to 6.2 the difference 6.1 becomes about -0.183, so
    // halfway is about 0.008 and not 3.15. A difference that FloatMod returned as a full turn
    // becomes 0 here. The result is not wrapped again.
    if (d > pi) d -= twoPi;
    return float(a + double(d) * t);
}

// Finds the key whose segment contains t, starting at the instance's cached key, since time
// usually moves on a little between calls. The cache is only read here; storing the answer is up
// to the caller.
int Math3D::FindKey(float t, const KeyTable* table, int instance)
{
    int n = table->keyCount;
    int c = table->cachedKey[instance];
    const AnimKey* keys = table->keys;
    if (c >= n) return 0;
    if (c >= n - 1) return n - 1;
    if (SegmentHolds(keys, c, t)) return c;
    for (int i = c; i <= n - 2; i++)
        if (SegmentHolds(keys, i, t)) return i;
    if (c < 1) return 0;
    // Earlier segments are tried last, as needed when time has jumped back: with keys at 0, 10 and
    // 20 and key 1 cached, t = 5 returns 0. A time that fits no segment also returns 0.
    for (int i = 0; i <= c - 1; i++)
        if (SegmentHolds(keys, i, t)) return i;
    return 0;
}

void Math3D::MakeSplineSegment(float t0, float t1, float y0, float y1, const float* tangent0, const float* tangent1,
                               float* out)
{
    // Two keys at the same time would divide by zero below; the segment becomes the constant y1.
    if (t0 == t1) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = y1;
        return;
    }
    // A tangent is a span and a change, and their quotient gives the slope; a span of 0 counts as
    // flat.
    double s0 = tangent0[0] != 0.0f ? tangent0[1] * 0.04 / tangent0[0] : 0.0;
    double s1 = tangent1[0] != 0.0f ? tangent1[1] * 0.04 / tangent1[0] : 0.0;
    double span = double(t1) - t0, change = double(y1) - y0;
    // The cubic starts at y0 with slope s0 and reaches y1 with slope s1 after span. From 0 to 5
    // over 10 with flat ends, a = -0.01 and b = 0.15, which gives 2.5 at the middle.
    out[0] = float((s0 * span + s1 * span - 2 * change) / (span * span * span));
    out[1] = float((3 * change - 2 * s0 * span - s1 * span) / (span * span));
    out[2] = float(s0);
    out[3] = y0;
}

float Math3D::EvalSplineSegment(int i, float t, const AnimKey* keys)
{
    const AnimKey& k = keys[i];
    // The coefficients count time from their own key, so i must be the key whose segment holds t;
    // past its end the cubic runs on unchecked.
    double u = double(t) - k.time;
    return float(((k.coeff[0] * u + k.coeff[1]) * u + k.coeff[2]) * u + k.coeff[3]);
}
