// The math context: matrix order, projection, node and camera matrices, keys and curves, the mended
// singular cases, and the packed-single forms against the portable ones.
#include "engine3d/math3d.h"

#include "engine3d/camera3d.h"
#include "engine3d/cpu_info.h"
#include "engine3d/device_vertex.h"
#include "engine3d/float_to_int.h"
#include "engine3d/key_table.h"
#include "engine3d/model_instance.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// The float nearest pi, so the cosine of PI / 2 comes out near -4e-8 and not 0; comparisons after
// a turn need a small tolerance.
constexpr float PI = 3.1415927f;

// Every other field is zeroed first, so a test sees only the two flags it asked for. Both are set
// together because the packed form needs both.
CpuData Processor(int amd3DNow)
{
    CpuData d;
    memset(&d, 0, sizeof(d));
    d.isAmd = amd3DNow;
    d.has3DNow = amd3DNow;
    return d;
}

// Both forms: index 0 portable, 1 packed single.
struct Forms {
    // The processor data stands before the contexts because members are built in order and each
    // Math3D is given a pointer into this array. Swapping the two lines would hand the
    // constructors data not yet filled.
    CpuData cpu[2] = {Processor(0), Processor(1)};
    std::unique_ptr<Math3D> math[2] = {std::make_unique<Math3D>(&cpu[0]), std::make_unique<Math3D>(&cpu[1])};
};

Matrix34 Identity()
{
    return Matrix34{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
}

// The matrix is three rows of four with the translation as each row's last element, at indices 3,
// 7 and 11.
Matrix34 Translation(float x, float y, float z)
{
    return Matrix34{{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z}};
}

Vec3 Apply(Math3D& m, const Matrix34& t, Vec3 p)
{
    Vec3 out;
    m.TransformPoint(&out, &p, &t);
    return out;
}

// A tolerance of 0 demands equal values. NaN fails at any tolerance, so these checks also catch a
// division by zero.
void ExpectNear(const Vec3& got, const Vec3& want, float tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Checks elements one by one because a single infinity or NaN may not show in a transformed point
// whose coordinate for that column is 0.
void ExpectFinite(const Matrix34& m)
{
    for (float v : m.m) EXPECT_TRUE(std::isfinite(v));
}

// Neither flag alone is enough for the packed form, and SSE is only recorded in its own field,
// without a say in the choice. Null processor data gives the portable form.
TEST(Math3DTest, FormChosenOnlyForAmdWith3DNow)
{
    struct Case {
        int isAmd, has3DNow, hasSSE;
        uint32_t use3DNow;
    } cases[] = {{1, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        CpuData d = Processor(0);
        d.isAmd = c.isAmd;
        d.has3DNow = c.has3DNow;
        d.hasSSE = c.hasSSE;
        Math3D m(&d);
        EXPECT_EQ(m.use3DNow, c.use3DNow);
        EXPECT_EQ(m.sse, uint32_t(c.hasSSE));
    }
    Math3D none(nullptr);
    EXPECT_EQ(none.use3DNow, 0u);
}

// The same seed is set before the constructor and again before the comparison, so entry i must be
// draw i. The constructor may therefore take no other number from the generator before or while it
// fills the table.
TEST(Math3DTest, RandomTableTakesTheProgramsGenerator)
{
    platform::SeedRandom(4242);
    CpuData d = Processor(0);
    Math3D m(&d);
    platform::SeedRandom(4242);
    for (int i = 0; i < 65536; i++) {
        float want = float(platform::Random()) / 32768.0f;
        // FAIL leaves the test at the first wrong entry; an expectation here could print 65536
        // failures.
        if (m.randomTable[i] != want) FAIL() << "entry " << i;
        ASSERT_LT(m.randomTable[i], 1.0f);
    }
}

// The parameters are scale x, scale y, centre x, centre y, and the screen point is camera x *
// scale / camera z + centre, with z carried over. For the third case the camera point is (2, -1,
// 5): 2 * 3 / 5 + 100 = 101.2 and -1 * 3 / 5 + 50 = 49.4.
TEST(Math3DTest, ProjectTable)
{
    struct Case {
        Matrix34 m;
        Vec3 p;
        ProjectionParams params;
        Vec3 camera, screen;
    } cases[] = {
        {Identity(), {0, 0, 2}, {3, 3, 100, 50}, {0, 0, 2}, {100, 50, 2}},
        {Identity(), {1, 1, 2}, {3, 3, 100, 50}, {1, 1, 2}, {101.5f, 51.5f, 2}},
        {Translation(0, 0, 5), {2, -1, 0}, {3, 3, 100, 50}, {2, -1, 5}, {101.2f, 49.4f, 5}},
        {Identity(), {1, 2, 4}, {400, -400, 400, 300}, {1, 2, 4}, {500, 100, 4}},  // screen rows grow down
        {Matrix34{{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 1}}, {1, 0, 1}, {10, 10, 0, 0}, {0, 1, 3}, {0, 3.3333333f, 3}},
    };
    Forms f;
    for (const Case& c : cases) {
        for (int form = 0; form < 2; form++) {
            SCOPED_TRACE(form);
            Vec3 camera, screen;
            f.math[form]->Project(&screen, &camera, &c.p, &c.m, &c.params);
            // The camera point has to be exact in both forms; only the division that follows is
            // approximate.
            ExpectNear(camera, c.camera, 0);
            // the packed form divides by the processor's approximate reciprocal
            float tol = form ? 0.002f * std::fabs(c.params.scaleX) : 1e-5f;
            ExpectNear(screen, c.screen, tol);
        }
        Vec3 screen;
        // Projecting the expected camera point alone must give the same screen point, which ties
        // the second half of Project to the separate method.
        f.math[0]->ProjectCameraPoint(&screen, &c.camera, &c.params);
        ExpectNear(screen, c.screen, 1e-5f);
    }
}

TEST(Math3DTest, MultiplyAppliesTheFirstMatrixFirst)
{
    Forms f;
    Math3D& m = *f.math[0];
    Matrix34 turn = Identity();
    m.RotateXYZ(&turn, 0, 0, PI / 2);  // (1, 0, 0) -> (0, 1, 0)
    Matrix34 move = Translation(1, 0, 0), id = Identity();
    struct Case {
        const Matrix34 *a, *b;
        Vec3 p, want;
    } cases[] = {
        {&move, &id, {0, 0, 0}, {1, 0, 0}},
        {&id, &move, {0, 0, 0}, {1, 0, 0}},
        {&move, &turn, {0, 0, 0}, {0, 1, 0}},  // moved, then turned
        {&turn, &move, {0, 0, 0}, {1, 0, 0}},  // turned, then moved
        {&turn, &move, {1, 0, 0}, {1, 1, 0}},
        {&move, &turn, {0, 2, 0}, {-2, 1, 0}},
    };
    // The last case traced: (0, 2, 0) is moved to (1, 2, 0), and the quarter turn about z takes
    // (x, y) to (-y, x), so it ends at (-2, 1, 0). The opposite order would give (-1, 0, 0).
    for (const Case& c : cases) {
        Matrix34 out;
        m.Multiply(&out, c.a, c.b);
        ExpectNear(Apply(m, out, c.p), c.want, 1e-6f);
    }
    Matrix34 left, right;
    m.Multiply(&left, &turn, &id);
    m.Multiply(&right, &id, &turn);
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(left.m[i], turn.m[i]) << i;
        EXPECT_EQ(right.m[i], turn.m[i]) << i;
    }
}

TEST(Math3DTest, RotationOrderAndSkips)
{
    Forms f;
    for (int form = 0; form < 2; form++) {
        SCOPED_TRACE(form);
        Math3D& m = *f.math[form];
        Matrix34 base = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, r = base;
        // Zero angles and unit scales must leave the matrix bit for bit as it was, hence memcmp
        // and not a tolerance.
        m.RotateXYZ(&r, 0, 0, 0);
        m.Scale(&r, 1, 1, 1);
        EXPECT_EQ(memcmp(&r, &base, sizeof(r)), 0);
        // Scale acts after the matrix, so it multiplies whole rows, translation included: row 1
        // goes from 8 to 16 in its last element while row 0 keeps its 4.
        m.Scale(&r, 1, 2, 1);
        EXPECT_EQ(r.At(1, 3), 16);
        EXPECT_EQ(r.At(0, 3), 4);
        // X first: (0, 1, 0) turns to (0, 0, 1) about x, then to (1, 0, 0) about y
        Matrix34 xyz = Identity();
        m.RotateXYZ(&xyz, PI / 2, PI / 2, 0);
        ExpectNear(Apply(m, xyz, {0, 1, 0}), {1, 0, 0}, 1e-6f);
        // the translation turns too
        Matrix34 moved = Translation(1, 0, 0);
        m.RotateXYZ(&moved, 0, 0, PI / 2);
        ExpectNear(Apply(m, moved, {0, 0, 0}), {0, 1, 0}, 1e-6f);
    }
    // Y first: (0, 1, 0) stays about y, then turns to (0, 0, 1) about x
    Math3D& m = *f.math[0];
    Matrix34 yxz = Identity();
    m.RotateYXZ(&yxz, PI / 2, PI / 2, 0);
    ExpectNear(Apply(m, yxz, {0, 1, 0}), {0, 0, 1}, 1e-6f);
}

// The nine values are translation, rotation and scale, three each. The flag decides whether a
// point is scaled before it is translated, or the translation is scaled as well.
TEST(Math3DTest, NodeTransformOrders)
{
    Forms f;
    Math3D& m = *f.math[0];
    struct Case {
        float values[9];
        int scaleFirst;
        Vec3 p, want;
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 1, 1, 1}, 1, {0, 0, 0}, {-1, 0, 0}},  // x translation enters negated
        {{1, 0, 0, 0, 0, 0, 1, 1, 1}, 0, {0, 0, 0}, {-1, 0, 0}},
        {{1, 2, 3, 0, 0, 0, 2, 2, 2}, 1, {0, 0, 0}, {-1, 2, 3}},  // T R S: the translation is not scaled
        {{1, 2, 3, 0, 0, 0, 2, 2, 2}, 0, {0, 0, 0}, {-2, 4, 6}},  // R S T: it is
        {{0, 0, 0, 0, PI / 2, 0, 1, 1, 1}, 1, {1, 0, 0}, {0, 0, 1}},  // y rotation enters negated
    };
    for (const Case& c : cases) {
        Matrix34 world = Identity();
        m.ApplyNodeTransform(c.values, &world, c.scaleFirst);
        ExpectNear(Apply(m, world, c.p), c.want, 1e-6f);
    }
    // world = parent world . local
    Matrix34 world = Translation(10, 0, 0);
    const float move[9] = {-1, 0, 0, 0, 0, 0, 1, 1, 1};
    m.ApplyNodeTransform(move, &world, 1);
    ExpectNear(Apply(m, world, {0, 0, 0}), {11, 0, 0}, 1e-6f);

    // Each scale is divided by the parent's scale on that axis: 4 / 2, 6 / 3 and 8 / 4 all give 2.
    // With parent scales 0, 3, 0 below, x and z keep their 4 and 8 and only y is divided.
    const float scaled[9] = {0, 0, 0, 0, 0, 0, 4, 6, 8};
    Matrix34 child = Identity();
    m.ApplyNodeTransformScaled(scaled, &child, 1, 2, 3, 4);
    ExpectNear(Apply(m, child, {1, 1, 1}), {2, 2, 2}, 1e-6f);
    child = Identity();
    m.ApplyNodeTransformScaled(scaled, &child, 1, 0, 3, 0);  // a parent scaled to 0 divides nothing
    ExpectFinite(child);
    ExpectNear(Apply(m, child, {1, 1, 1}), {4, 2, 8}, 1e-6f);
}

TEST(Math3DTest, InvertAndItsSingularCases)
{
    Forms f;
    Math3D& m = *f.math[0];
    // Rotation together with unequal scales makes this a general matrix: transposing the rotation
    // part would not invert it.
    Matrix34 a = Translation(3, -2, 5);
    m.RotateXYZ(&a, 0.3f, -1.1f, 2.0f);
    m.Scale(&a, 2, 0.5f, 3);
    Matrix34 inv = a, product;
    m.Invert(&inv);
    m.Multiply(&product, &a, &inv);
    Matrix34 id = Identity();
    for (int i = 0; i < 12; i++) EXPECT_NEAR(product.m[i], id.m[i], 1e-5f) << i;

    Matrix34 flat = Translation(1, 2, 3);
    m.Scale(&flat, 0, 1, 1);  // a node scaled to 0
    Matrix34 nan = Identity();
    // A NaN determinant compares unequal to 0, so a plain test for zero would let this matrix
    // through.
    nan.m[5] = std::nanf("");
    Matrix34 zero;
    memset(&zero, 0, sizeof(zero));
    // The loop variable is a copy, since Invert works in place. A matrix without an inverse
    // becomes the identity.
    for (Matrix34 s : {flat, nan, zero}) {
        m.Invert(&s);
        EXPECT_EQ(memcmp(&s, &id, sizeof(s)), 0);
    }
}

TEST(Math3DTest, NormalizeMatrix)
{
    Forms f;
    Math3D& m = *f.math[0];
    Matrix34 s = Translation(1, 2, 3);
    m.Scale(&s, 4, 4, 4);
    // The second argument is the wanted root of the sum of squares over the nine rotation
    // elements, sqrt(3) for a unit matrix. Here that root is sqrt(48), so the factor is 1/4 and
    // the translation (4, 8, 12) returns to (1, 2, 3).
    m.NormalizeMatrix(&s, std::sqrt(3.0f));  // back to unit rows, the translation scaled with them
    ExpectNear(Apply(m, s, {1, 0, 0}), {2, 2, 3}, 1e-5f);
    Matrix34 zero;
    memset(&zero, 0, sizeof(zero));
    // With all nine elements 0 there is no length to divide by; the matrix stays untouched, and
    // the 7 shows that the translation does too.
    zero.m[3] = 7;
    Matrix34 z = zero;
    m.NormalizeMatrix(&z, 1);
    EXPECT_EQ(memcmp(&z, &zero, sizeof(z)), 0);
}

TEST(Math3DTest, FromMatrix4x4TakesColumns)
{
    float in[16];
    // Each element holds its own index, so the expected matrix reads as a map of sources. Every
    // fourth input, 3, 7, 11 and 15, is dropped.
    for (int i = 0; i < 16; i++) in[i] = float(i);
    Forms f;
    Matrix34 out;
    f.math[0]->FromMatrix4x4(&out, in);
    const Matrix34 want = {{0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14}};
    EXPECT_EQ(memcmp(&out, &want, sizeof(out)), 0);
}

TEST(Math3DTest, CameraAndInstanceMatrices)
{
    Forms f;
    Math3D& m = *f.math[0];
    Camera3D cam;
    memset(&cam, 0, sizeof(cam));
    cam.position = {0, 0, -10};
    cam.angles = {0, PI / 2, 0};
    m.CameraViewMatrix(&cam);
    ExpectNear(Apply(m, cam.viewMatrix, {1, 0, -10}), {0, 0, -1}, 1e-6f);  // moved to the camera, then turned

    ModelInstance inst;
    memset(&inst, 0, sizeof(inst));
    inst.position = {1, 2, 3};
    inst.scale = {2, 2, 2};
    inst.angles = {0, 0, PI / 2};
    // The world matrix is built from position, angles and scale only while this is set.
    inst.changed = 1;
    cam.position = {0, 0, -10};
    cam.angles = {0, 0, 0};
    // The camera was changed without another CameraViewMatrix call, yet the result below shows no
    // quarter turn: the view follows the camera's present position and angles, not the matrix left
    // from before.
    m.InstanceMatrices(&inst, &cam);
    ExpectNear(Apply(m, inst.worldMatrix, {1, 0, 0}), {1, 4, 3}, 1e-6f);  // scaled, turned, placed
    ExpectNear(Apply(m, inst.worldViewMatrix, {1, 0, 0}), {1, 4, 13}, 1e-6f);
    // InstanceMatrices leaves the flag set; clearing it is up to the caller.
    EXPECT_EQ(inst.changed, 1);

    inst.changed = 0;
    inst.position = {100, 100, 100};  // not rebuilt while unchanged
    // The camera moves while the instance counts as unchanged. The world-view matrix must still
    // follow, so z drops from 13 to 3 although the world matrix is kept.
    cam.position = {0, 0, 0};
    m.InstanceMatrices(&inst, &cam);
    ExpectNear(Apply(m, inst.worldViewMatrix, {1, 0, 0}), {1, 4, 3}, 1e-6f);
}

TEST(Math3DTest, Vectors)
{
    Forms f;
    Math3D& m = *f.math[0];
    Vec3 v = {3, 4, 0};
    m.SetLength(&v, 10);
    ExpectNear(v, {6, 8, 0}, 0);
    Vec3 zero = {0, 0, 0};
    m.SetLength(&zero, 1);
    ExpectNear(zero, {0, 0, 0}, 0);  // not NaN

    Vec3 a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0}, n;
    // The normal is (c - a) x (b - a), so this triangle, counter-clockwise with y up, faces -z.
    // SignedArea2 has the same sense and gives twice the area: 1 for this half square, with the
    // sign turned by swapping two corners.
    m.TriangleNormal(&n, &a, &b, &c);
    ExpectNear(n, {0, 0, -1}, 0);
    EXPECT_EQ(m.SignedArea2(&a, &b, &c), -1);
    EXPECT_EQ(m.SignedArea2(&a, &c, &b), 1);

    Vec3 s;
    m.SetVec(&s, 1, 2, 3);
    m.AddVec(&s, &b);
    m.SubVec(&s, &c);
    ExpectNear(s, {2, 1, 3}, 0);

    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};  // alpha, red, green, blue
    DeviceVertex dv;
    memset(&dv, 0, sizeof(dv));
    // A marker value: PackVertex writes position and colour but must not touch the texture
    // coordinates.
    dv.u = 7;
    m.PackVertex(&dv, &s, colour);
    EXPECT_EQ(dv.x, 2);
    EXPECT_EQ(dv.u, 7);  // left as it was
    EXPECT_EQ(dv.red, 0.5f);
    EXPECT_EQ(dv.blue, 1.0f);
    EXPECT_EQ(dv.alpha, 0.25f);
    m.PackTexturedVertex(&dv, &s, colour, 0.125f, 2.5f);
    EXPECT_EQ(dv.u, 0.125f);
    EXPECT_EQ(dv.v, 2.5f);
}

TEST(Math3DTest, ClipCodeTable)
{
    // Bounds come as min and max for x, y and z. The codes are 1 and 2 for x below and above, 4
    // and 8 for y, 16 and 32 for z, added together except when the point lies before z min.
    const float box[6] = {-1, 1, -1, 1, 0.5f, 100};
    struct Case {
        Vec3 p;
        int code;
    } cases[] = {
        {{0, 0, 1}, 0},       {{-5, 5, 0.25f}, 16},  // in front of z min nothing else counts
        {{-1, 1, 0.5f}, 0},   {{1, -1, 100}, 0},     // on every bound is inside
        {{-2, 0, 1}, 1},      {{2, 0, 1}, 2},        {{0, -2, 1}, 4}, {{0, 2, 1}, 8},
        {{2, 2, 101}, 2 | 8 | 32}, {{-2, -2, 200}, 1 | 4 | 32},
    };
    Forms f;
    for (const Case& c : cases)
        EXPECT_EQ(f.math[0]->ClipCode(&c.p, box), c.code) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(Math3DTest, FloatModAndLerpAngle)
{
    Forms f;
    Math3D& m = *f.math[0];
    // A negative value gets the divisor added after the truncated division: -5 mod 20 is 15. A
    // negative exact multiple therefore gives the divisor itself, -2 mod 2 being 2, while 0 and
    // positive multiples give 0.
    struct Mod {
        float a, b, want;
    } mods[] = {{-0.5f, 2, 1.5f}, {-2, 2, 2},   {5, 2, 1},     {0, 2, 0},
                {4, 2, 0},       {45, 20, 5}, {-5, 20, 15}, {1.5f, 2, 1.5f}};
    for (const Mod& c : mods) EXPECT_FLOAT_EQ(m.FloatMod(c.a, c.b), c.want) << c.a << " mod " << c.b;
    // quotients outside the integer range and a zero divisor give defined results, not a crash
    EXPECT_TRUE(std::isfinite(m.FloatMod(1e20f, 1e-10f)));
    EXPECT_EQ(m.FloatMod(3, 0), 3);

    // When the ends lie more than pi apart, the target is shifted by a full turn and the result is
    // not wrapped. From 6.2 to 0.1 the target becomes 6.3831853 and the middle 6.2915926, which is
    // above 2 pi.
    struct Lerp {
        float a, b, t, want;
    } lerps[] = {
        {0.1f, 6.2f, 0.5f, 0.0084073f},  // backwards across 0, not forwards through pi
        {6.2f, 0.1f, 0.5f, 6.2915926f},
        {0, 1, 0.25f, 0.25f},
        {1, 1, 0.5f, 1},
        {0, 3, 1, 3},
    };
    for (const Lerp& c : lerps) EXPECT_NEAR(m.LerpAngle(c.a, c.b, c.t), c.want, 1e-5f) << c.a << " to " << c.b;
}

TEST(Math3DTest, FindKeyTable)
{
    std::vector<AnimKey> keys(4);
    const float times[4] = {0, 10, 20, 30};
    for (int i = 0; i < 4; i++) keys[i].time = times[i];
    // Slot 0 stays 0 and the test uses slot 1, so reading the wrong slot would fail the cases with
    // another cached index.
    int32_t cached[2] = {0, 0};
    struct Case {
        int count, cached;
        float t;
        int want;
    } cases[] = {
        {1, 0, 5, 0},    {1, 0, 50, 0},   // one key: always 0
        {3, 0, 25, 0},   {3, 0, -1, 0},   // outside every segment
        {3, 0, 10, 0},   {3, 1, 10, 1},   // the cached segment is taken when it holds t
        {3, 0, 15, 1},   {3, 1, 5, 0},    // forward from the cache, then from the start
        {4, 1, 25, 2},   {4, 2, 5, 0},   {4, 2, 15, 1},
        {3, 2, 5, 2},    {3, 3, 5, 0},    // cache at the last key, and beyond it
        {0, 0, 5, 0},
    };
    Forms f;
    for (const Case& c : cases) {
        // All four keys stay in the array, so the count alone must bound the search: with 3 keys,
        // t 25 gives 0 even though a key at 30 follows in memory.
        KeyTable table = {c.count, 2, cached, 1, keys.data()};
        cached[1] = c.cached;
        EXPECT_EQ(f.math[0]->FindKey(c.t, &table, 1), c.want)
            << c.count << " keys, cached " << c.cached << ", t " << c.t;
        EXPECT_EQ(cached[1], c.cached);  // the caller stores the result
    }
}

TEST(Math3DTest, SplineSegment)
{
    Forms f;
    Math3D& m = *f.math[0];
    // A tangent is a pair of span and change. The 7 in the second pair must be ignored, as
    // dividing it by the span of 0 would give infinity.
    const float flat[2] = {0, 0}, none[2] = {0, 7};  // a zero span means no slope
    struct Case {
        float t0, t1, y0, y1;
        const float *tan0, *tan1;
        float a, b, c, d;
    } cases[] = {
        {5, 5, 1, 3, flat, flat, 0, 0, 0, 3},                    // one instant: the constant y1
        {0, 2, 1, 5, flat, flat, -1, 3, 0, 1},                   // smooth step: -2D/span^3, 3D/span^2
        {10, 12, 1, 5, none, none, -1, 3, 0, 1},
    };
    for (const Case& c : cases) {
        AnimKey k[2];
        memset(k, 0, sizeof(k));
        // The coefficients belong to a h^3 + b h^2 + c h + d, with h the time since t0. In the
        // second case D is 4 and the span 2, so a = -8 / 8 = -1 and b = 12 / 4 = 3; at h = 2 that
        // gives -8 + 12 + 1 = 5, the wanted end.
        m.MakeSplineSegment(c.t0, c.t1, c.y0, c.y1, c.tan0, c.tan1, k[0].coeff);
        EXPECT_FLOAT_EQ(k[0].coeff[0], c.a);
        EXPECT_FLOAT_EQ(k[0].coeff[1], c.b);
        EXPECT_FLOAT_EQ(k[0].coeff[2], c.c);
        EXPECT_FLOAT_EQ(k[0].coeff[3], c.d);
    }
    // with tangents: starts at y0 with slope s0 = change x 0.04 / span, ends at y1 with slope s1
    const float out0[2] = {2, 50}, in1[2] = {4, -100};  // slopes 1 and -1
    AnimKey k[2];
    memset(k, 0, sizeof(k));
    // Evaluation measures from the key's own time, which MakeSplineSegment does not receive a
    // place for; it has to be set separately.
    k[0].time = 10;
    m.MakeSplineSegment(10, 14, 2, 6, out0, in1, k[0].coeff);
    EXPECT_FLOAT_EQ(k[0].coeff[2], 1);
    EXPECT_FLOAT_EQ(m.EvalSplineSegment(0, 10, k), 2);
    EXPECT_NEAR(m.EvalSplineSegment(0, 14, k), 6, 1e-5f);
    float h = 1e-3f;
    // The end slope is taken as a backward difference; the tolerance covers the curve's bend over
    // the step and float rounding.
    EXPECT_NEAR((m.EvalSplineSegment(0, 14, k) - m.EvalSplineSegment(0, 14 - h, k)) / h, -1, 1e-2f);
    EXPECT_NEAR(m.EvalSplineSegment(0, 12, k), 5, 1e-5f);  // rising from the start, falling into the end
}

TEST(Math3DTest, PackedFormsMatchPortableUpToRounding)
{
    Forms f;
    // The seed is fixed so that a failing round comes up again on the next run.
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> any(-4, 4), angle(-7, 7), depth(1, 50), share(0, 1);
    for (int round = 0; round < 500; round++) {
        Matrix34 bones[3];
        for (Matrix34& b : bones) {
            b = Translation(any(rng), any(rng), any(rng));
            f.math[0]->RotateXYZ(&b, angle(rng), angle(rng), angle(rng));
            f.math[0]->Scale(&b, share(rng) + 0.5f, share(rng) + 0.5f, 1);
        }
        Matrix34 r[2] = {bones[0], bones[0]};
        // Every fifth round has a z angle of exactly 0, so the skipped rotation is compared
        // between the forms as well.
        float ax = angle(rng), ay = angle(rng), az = round % 5 ? angle(rng) : 0;
        for (int k = 0; k < 2; k++) f.math[k]->RotateXYZ(&r[k], ax, ay, az);
        for (int i = 0; i < 12; i++) ASSERT_NEAR(r[0].m[i], r[1].m[i], 1e-5f);

        Vec3 p = {any(rng), any(rng), any(rng)};
        // The weights do not add up to 1. That is fine here, since the two forms only have to
        // agree with each other.
        BoneWeight w[3] = {{&bones[0], share(rng)}, {&bones[1], share(rng)}, {&bones[2], share(rng)}};
        // The depth of 60 keeps camera z between 56 and 64 for points within 4 of the origin, well
        // away from a division by 0.
        Matrix34 view = Translation(any(rng), any(rng), 60);
        ProjectionParams params = {400, -400, 400, 300};
        Vec3 out[2][6];
        for (int k = 0; k < 2; k++) {
            Math3D& m = *f.math[k];
            m.TransformPoint(&out[k][0], &p, &bones[0]);
            m.TransformDirection(&out[k][1], &p, &bones[0]);
            // The bone count runs through 1, 2 and 3, so each length of the weight list is
            // compared.
            m.SkinPoint(&out[k][2], &p, w, 1 + round % 3);
            m.SkinDirection(&out[k][3], &p, w, 1 + round % 3);
            m.Project(&out[k][4], &out[k][5], &p, &view, &params);
        }
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(i);
            const Vec3 &a = out[0][i], &b = out[1][i];
            // the screen point carries the approximate reciprocal (12 bits) over 400 pixels
            float tol = i == 4 ? 0.1f : 2e-6f * (1 + std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z));
            ASSERT_NEAR(a.x, b.x, tol);
            ASSERT_NEAR(a.y, b.y, tol);
            // Screen z is the depth itself and not a scaled quotient, so it is held much closer
            // than x and y.
            ASSERT_NEAR(a.z, b.z, i == 4 ? 1e-4f : tol);
        }
    }
    // a direction ignores the translation, even an infinite one
    Matrix34 far = Translation(INFINITY, 0, 0);
    // Multiplying the infinite translation by 0 would give NaN, so it must not enter the sum at
    // all.
    Vec3 d = {1, 2, 3}, out[2];
    for (int k = 0; k < 2; k++) f.math[k]->TransformDirection(&out[k], &d, &far);
    for (int k = 0; k < 2; k++) ExpectNear(out[k], d, 0);
}

// Converting an out-of-range double to int is undefined in C++, so TruncateToInt must itself give
// INT32_MIN for values too large, too small or NaN. 2147483520 is the largest float below 2^31,
// and -2147483904 the first one below -2^31.
TEST(TruncateToIntTest, ProcessorResultOutOfRange)
{
    struct Case {
        double v;
        int32_t want;
    } cases[] = {
        {0.99, 0},           {-0.99, 0},          {-3.5, -3},          {2147483520.0, 2147483520},
        {-2147483648.0, INT32_MIN}, {2147483648.0, INT32_MIN}, {-2147483904.0, INT32_MIN},
        {1e30, INT32_MIN},   {-INFINITY, INT32_MIN}, {NAN, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncateToInt(c.v), c.want) << c.v;
    // -2^31 is in range and converts to itself, so this result cannot be told from the
    // out-of-range one.
    EXPECT_EQ(TruncateToInt(-2147483648.0f * 1.0f), INT32_MIN);
    // The product is about 32440.32, and the fraction is cut off.
    EXPECT_EQ(TruncateToInt(0.99f * 32768.0f), 32440);
}

}  // namespace
