// The demo player and podium, modelled in the engine's coordinates and written as the files store them
// (x mirrored, faces turned round, v from the bottom).
#include "tools/demo_model.h"

#include "engine3d/kit_texture_set.h"
#include "engine3d/model_format.h"
#include "tools/home_file.h"

#include <cmath>

#include "core/safeguards.h"

namespace {

// Builds a jointed player out of tubes, poses it for a rest file and two animations, builds a
// podium, and writes these with their textures. MakeBody gives corners with bone weights and
// triangles; PlayerFile turns them into a mesh and adds a node tree whose tracks come from the
// pose function it is given. MakeDemoPlayerWeights runs MakeBody again, so the body must come out
// in the same corner order each time for the weights to fit the mesh. Tracks and Node do the
// mirroring for nodes, while PlayerFile and MakeDemoPodium do it for vertices and faces.
constexpr float PI = 3.14159265f;

// The skeleton: each joint relative to its parent's, at rest.
struct BoneDef {
    const char* name;
    int parent;
    float x, y, z;
};

// A bone's value is its index in kBones, its column in the corner weights and, plus one, its mesh
// number. A new joint must go in at the same place here and in kBones, before BONES.
enum Bone : int {
    HIPS, CHEST, NECK, HEAD,
    UPPERARM_R, FOREARM_R, HAND_R, UPPERARM_L, FOREARM_L, HAND_L,
    THIGH_R, SHIN_R, ANKLE_R, THIGH_L, SHIN_L, ANKLE_L,
    BONES,
};

// Adding the offsets up the parents gives a joint's place in the model: the right shin is at y
// 0.95 - 0.05 - 0.42 = 0.48, just where AddLimbs puts the knee ring shared by thigh and shin.
// Moving a joint means moving the rings around it too.
const BoneDef kBones[BONES] = {
    {"hips", -1, 0.0f, 0.95f, 0.0f},        {"chest", HIPS, 0.0f, 0.30f, 0.0f},
    {"neck", CHEST, 0.0f, 0.22f, 0.0f},     {"head", NECK, 0.0f, 0.10f, 0.0f},
    {"upperarm_r", CHEST, 0.23f, 0.18f, 0.0f}, {"forearm_r", UPPERARM_R, 0.02f, -0.28f, 0.0f},
    {"hand_r", FOREARM_R, 0.0f, -0.24f, 0.0f}, {"upperarm_l", CHEST, -0.23f, 0.18f, 0.0f},
    {"forearm_l", UPPERARM_L, -0.02f, -0.28f, 0.0f}, {"hand_l", FOREARM_L, 0.0f, -0.24f, 0.0f},
    {"thigh_r", HIPS, 0.095f, -0.05f, 0.0f}, {"shin_r", THIGH_R, 0.0f, -0.42f, 0.0f},
    {"ankle_r", SHIN_R, 0.0f, -0.40f, 0.0f}, {"thigh_l", HIPS, -0.095f, -0.05f, 0.0f},
    {"shin_l", THIGH_L, 0.0f, -0.42f, 0.0f}, {"ankle_l", SHIN_L, 0.0f, -0.40f, 0.0f},
};

constexpr char SKIN_MESH[] = "spieler";

// A ring of a tube: centre, radii and at most two bones sharing it.
struct Ring {
    float x, y, z, rx, rz;
    int bone0;
    float weight0;
    int bone1 = -1;
    float weight1 = 0.0f;
};

// Rings from the top down, u from u0 to u1 round them (u 0 at the back, 0.25 at +x, 0.5 at the
// front), texture coordinates stretched over the part.
struct Tube {
    std::vector<Ring> rings;
    int sides;
    // These bound the arc the tube covers, not its texture: the texture's u runs from 0 to 1 over
    // whatever arc is chosen.
    float u0, u1;
    int part;  // kit part
    bool topCap, bottomCap;
};

struct Corner {
    float x, y, z, u, v;
    float weights[BONES];
};

struct Triangle {
    int part;
    int a, b, c;  // outward by (b - a) x (c - a), in the engine's coordinates
};

struct Body {
    std::vector<Corner> corners;
    std::vector<Triangle> triangles;

    // The weights start at zero and take only the ring's one or two bones. Nothing normalises
    // them, so a ring's weights must add up to 1, as 1 or 0.5 + 0.5 do here.
    int Add(const Ring& r, float x, float z, float u, float v)
    {
        Corner c{x, r.y, z, u, v, {}};
        c.weights[r.bone0] += r.weight0;
        if (r.bone1 >= 0) c.weights[r.bone1] += r.weight1;
        corners.push_back(c);
        return int(corners.size()) - 1;
    }

    void AddTube(const Tube& t)
    {
        const int n = t.sides;
        std::vector<std::vector<int>> ids;
        for (size_t i = 0; i < t.rings.size(); i++) {
            const Ring& r = t.rings[i];
            // v goes by ring number, not by height: four rings get 0, 1/3, 2/3 and 1 however far
            // apart they are. A single ring gets 0, which avoids a division by zero.
            float v = t.rings.size() > 1 ? float(i) / float(t.rings.size() - 1) : 0.0f;
            std::vector<int> row;
            // A ring of n sides gets n + 1 corners. On a closed tube the first and last share a
            // place but need u 0 and u 1; one shared corner would squeeze the whole texture
            // backwards into the last side.
            for (int k = 0; k <= n; k++) {
                float s = float(k) / float(n), a = 2.0f * PI * (t.u0 + (t.u1 - t.u0) * s);
                row.push_back(Add(r, r.x + r.rx * std::sin(a), r.z - r.rz * std::cos(a), s, v));
            }
            ids.push_back(row);
        }
        for (size_t i = 0; i + 1 < ids.size(); i++)
            for (int k = 0; k < n; k++) {
                int a = ids[i][k], b = ids[i][k + 1], c = ids[i + 1][k + 1], d = ids[i + 1][k];
                triangles.push_back({t.part, a, b, c});
                triangles.push_back({t.part, a, c, d});
            }
        if (t.topCap) Cap(t, t.rings.front(), ids.front(), 0.0f, true);
        if (t.bottomCap) Cap(t, t.rings.back(), ids.back(), 1.0f, false);
    }

    // Closes an end with a fan round a new centre corner, reusing the ring's own corners. Centre
    // and ring have the same v, so the cap shows one row of the texture. The two ends wind in
    // opposite ways to face up and down.
    void Cap(const Tube& t, const Ring& r, const std::vector<int>& row, float v, bool top)
    {
        int centre = Add(r, r.x, r.z, 0.5f, v);
        for (int k = 0; k < t.sides; k++) {
            if (top)
                triangles.push_back({t.part, centre, row[k + 1], row[k]});
            else
                triangles.push_back({t.part, centre, row[k], row[k + 1]});
        }
    }
};

Ring R(float x, float y, float z, float rx, float rz, int bone0, float w0 = 1.0f, int bone1 = -1, float w1 = 0.0f)
{
    return Ring{x, y, z, rx, rz, bone0, w0, bone1, w1};
}

// Side is 1 for the right limbs and -1 for the left. It moves only the centres of the rings; the
// angle still runs the same way round, so the triangles face outward on both sides without a
// second winding.
void AddLimbs(Body& b, float side)
{
    const int s = side > 0 ? 0 : 1;
    const int upper = s ? UPPERARM_L : UPPERARM_R, fore = s ? FOREARM_L : FOREARM_R, hand = s ? HAND_L : HAND_R;
    const int thigh = s ? THIGH_L : THIGH_R, shin = s ? SHIN_L : SHIN_R, ankle = s ? ANKLE_L : ANKLE_R;
    const float ax = 0.24f * side, lx = 0.095f * side;
    b.AddTube({{R(ax, 1.46f, 0, 0.065f, 0.065f, CHEST, 0.5f, upper, 0.5f), R(ax, 1.28f, 0, 0.06f, 0.06f, upper)},
               6, 0, 1, KIT_SHIRT_ARM, true, false});
    b.AddTube({{R(ax, 1.28f, 0, 0.05f, 0.05f, upper), R(0.25f * side, 1.15f, 0, 0.048f, 0.048f, upper, 0.5f, fore, 0.5f),
                R(0.25f * side, 0.93f, 0, 0.04f, 0.04f, fore)},
               6, 0, 1, KIT_HANDS_ARMS, false, false});
    b.AddTube({{R(0.25f * side, 0.93f, 0, 0.042f, 0.042f, fore, 0.5f, hand, 0.5f),
                R(0.25f * side, 0.85f, 0.005f, 0.045f, 0.04f, hand), R(0.25f * side, 0.78f, 0.01f, 0.03f, 0.028f, hand)},
               6, 0, 1, KIT_HANDS_ARMS, false, true});
    b.AddTube({{R(lx, 0.90f, 0, 0.085f, 0.085f, HIPS, 0.5f, thigh, 0.5f), R(lx, 0.70f, 0, 0.08f, 0.08f, thigh)},
               6, 0, 1, KIT_SHORTS, false, false});
    // The leg begins at y 0.71 with radius 0.07, just inside the shorts that end at 0.70 with
    // radius 0.08, so no gap shows at the hem.
    b.AddTube({{R(lx, 0.71f, 0, 0.07f, 0.07f, thigh), R(lx, 0.48f, 0, 0.06f, 0.06f, thigh, 0.5f, shin, 0.5f)},
               6, 0, 1, KIT_LEG, false, false});
    b.AddTube({{R(lx, 0.46f, 0, 0.062f, 0.062f, shin), R(lx, 0.25f, 0, 0.055f, 0.055f, shin),
                R(lx, 0.10f, 0, 0.045f, 0.045f, shin, 0.5f, ankle, 0.5f)},
               6, 0, 1, KIT_SOCK, false, false});
    // The shoe: a box from the heel to the toe, its corners at u 1/8, 3/8 ...
    const float root2 = 1.4142136f;
    // Four sides starting at an eighth of a turn put the corners on the diagonals, where sine and
    // cosine are 0.707. The factor root2 cancels that, leaving a box of half width 0.05 and half
    // length 0.13, with z from -0.06 to 0.20.
    b.AddTube({{R(lx, 0.11f, 0.07f, 0.05f * root2, 0.13f * root2, ankle), R(lx, 0.0f, 0.07f, 0.05f * root2, 0.13f * root2, ankle)},
               4, 0.125f, 1.125f, KIT_SHOE, true, true});
}

Body MakeBody()
{
    Body b;
    // The shirt: front and back halves, each seen from its own side from u 0 to 1.
    const std::vector<Ring> torso = {R(0, 1.46f, 0, 0.19f, 0.10f, CHEST), R(0, 1.30f, 0, 0.20f, 0.12f, CHEST),
                                     R(0, 1.12f, 0, 0.17f, 0.11f, CHEST, 0.5f, HIPS, 0.5f),
                                     R(0, 0.98f, 0, 0.165f, 0.105f, HIPS)};
    // The arc from 0.25 to 0.75 passes the front at 0.5, the next one passes the back at 1.0. Both
    // use the same rings, so they meet at the sides, but each has its own corners there for its
    // own texture.
    b.AddTube({torso, 4, 0.25f, 0.75f, KIT_SHIRT_FRONT, false, false});
    b.AddTube({torso, 4, 0.75f, 1.25f, KIT_SHIRT_BACK, false, false});
    // One ring makes no side faces, so this tube adds only its top cap: the shoulders, closing the
    // open torso.
    b.AddTube({{torso.front()}, 8, 0, 1, KIT_SHIRT_ARM, true, false});
    b.AddTube({{R(0, 1.02f, 0, 0.175f, 0.115f, HIPS), R(0, 0.86f, 0, 0.18f, 0.12f, HIPS)}, 8, 0, 1, KIT_SHORTS, false, true});
    AddLimbs(b, 1.0f);
    AddLimbs(b, -1.0f);
    b.AddTube({{R(0, 1.44f, 0, 0.05f, 0.05f, CHEST, 0.5f, NECK, 0.5f), R(0, 1.60f, 0, 0.045f, 0.045f, NECK, 0.5f, HEAD, 0.5f)},
               6, 0, 1, KIT_HANDS_ARMS, false, false});
    b.AddTube({{R(0, 1.80f, 0.005f, 0.045f, 0.05f, HEAD), R(0, 1.76f, 0.005f, 0.085f, 0.095f, HEAD),
                R(0, 1.66f, 0.005f, 0.095f, 0.105f, HEAD), R(0, 1.56f, 0.01f, 0.075f, 0.085f, HEAD)},
               8, 0, 1, KIT_HEAD, true, false});
    return b;
}

// One pose value per track of a node: translation, rotation (radians), scale, in the engine's axes.
struct Pose {
    float t[3], r[3], s[3];
};

Pose Rest(int bone)
{
    Pose p{};
    if (bone >= 0) {
        p.t[0] = kBones[bone].x;
        p.t[1] = kBones[bone].y;
        p.t[2] = kBones[bone].z;
    }
    p.s[0] = p.s[1] = p.s[2] = 1.0f;
    return p;
}

// The trot: phase 0 has the left leg forward and the right arm forward.
Pose TrotPose(int bone, float t)
{
    Pose p = Rest(bone);
    const float ph = 2.0f * PI * t / 20.0f, c = std::cos(ph);
    // Left leg and right arm swing together with 1, the opposite pair with -1. At frame 0 the left
    // thigh has -0.4 + 0.05 = -0.35 and the right one 0.45; a negative x rotation swings a limb
    // forward.
    const float side = bone == THIGH_L || bone == SHIN_L || bone == ANKLE_L || bone == UPPERARM_R || bone == FOREARM_R ? 1.0f : -1.0f;
    switch (bone) {
    case HIPS:
        // The body rises twice in a cycle, once for each step: by 0.02 at frames 0, 10 and 20 and
        // by 0.045 at frames 5 and 15.
        p.t[1] += 0.02f + 0.025f * std::fabs(std::sin(ph));
        p.t[2] += 1.2f * t / 20.0f;  // the stride, measured and taken out again when played
        p.r[1] = 0.1f * std::sin(ph);
        break;
    case CHEST:
        p.r[0] = 0.12f;
        p.r[1] = -0.15f * std::sin(ph);
        break;
    case HEAD: p.r[0] = -0.08f; break;
    case THIGH_L:
    case THIGH_R: p.r[0] = -0.4f * side * c + 0.05f; break;
    case SHIN_L:
    case SHIN_R: {
        // Bent most while the leg swings forward again.
        float q = side > 0 ? ph : ph + PI;
        // For the left leg this gives 0.35, 0.25, 0.65 and 0.75 at frames 0, 5, 10 and 15. The
        // right leg is half a cycle later and so has its 0.75 at frame 5.
        p.r[0] = 0.5f - 0.15f * std::cos(q) - 0.25f * std::sin(q);
        break;
    }
    case ANKLE_L:
    case ANKLE_R: p.r[0] = -0.175f * side * c + 0.025f; break;
    case UPPERARM_L:
    case UPPERARM_R:
        p.r[0] = -0.45f * side * c;
        p.r[2] = bone == UPPERARM_L ? -0.12f : 0.12f;
        break;
    case FOREARM_L:
    case FOREARM_R: p.r[0] = -1.2f - 0.15f * side * c; break;
    default: break;
    }
    return p;
}

// Standing: a slow breath over 40 frames.
Pose StandPose(int bone, float t)
{
    Pose p = Rest(bone);
    // Runs from 0 at frame 0 to 1 at frame 20 and back to 0 at frame 40, so every breathing value
    // ends where it began.
    const float breath = 0.5f - 0.5f * std::cos(2.0f * PI * t / 40.0f);
    switch (bone) {
    case HIPS: p.t[1] -= 0.004f * breath; break;
    case CHEST: p.s[0] = p.s[2] = 1.0f + 0.02f * breath; break;
    case HEAD: p.r[1] = 0.08f * breath; break;
    case UPPERARM_L: p.r[2] = -0.06f - 0.01f * breath; break;
    case UPPERARM_R: p.r[2] = 0.06f + 0.01f * breath; break;
    case FOREARM_L:
    case FOREARM_R: p.r[0] = -0.1f; break;
    default: break;
    }
    return p;
}

Pose BindPose(int bone, float) { return Rest(bone); }

// Keys at the given times, each with the slope its neighbours give (around the loop for a value that
// comes back to its start). The file's x axis points the other way: x translation and the y and z
// rotations change sign.
std::vector<CofTrack> Tracks(int bone, Pose (*pose)(int, float), const std::vector<float>& times)
{
    std::vector<Pose> poses;
    for (float t : times) poses.push_back(pose(bone, t));
    std::vector<CofTrack> tracks;
    for (int k = 0; k < 10; k++) {
        CofTrack track;
        // Translation x, y, z become types 3 to 5, rotation 6 to 8 and scale 9 to 11; the tenth
        // track is type 2 and holds a constant 1.
        track.type = k < 9 ? uint32_t(3 + k) : 2u;
        track.flags = COF_FLAG_SCALE_FIRST;
        std::vector<float> values;
        for (const Pose& p : poses) {
            float v = k < 3 ? p.t[k] : k < 6 ? p.r[k - 3] : k < 9 ? p.s[k - 6] : 1.0f;
            if (k == 0 || k == 4 || k == 5) v = -v;
            values.push_back(v);
        }
        const size_t n = values.size();
        // A loop needs at least three keys and exactly equal first and last values. The hips'
        // forward travel goes from 0 to 1.2 in the trot, so it is no loop and its end keys take
        // their slope from one neighbour.
        const bool loop = n > 2 && values.front() == values.back();
        for (size_t i = 0; i < n; i++) {
            // In a loop the first and last keys are the same moment, so both look to the second to
            // last and the second key. Using the key at the other end instead would add a
            // neighbour at no distance in time.
            size_t lo = i > 0 ? i - 1 : (loop ? n - 2 : 0), hi = i + 1 < n ? i + 1 : (loop ? 1 : n - 1);
            // Across the loop's seam the plain difference is negative, so the length of the loop
            // is added: with keys 0, 5, 10, 15, 20 the first key gets 5 - 15 + 20 = 10. A lone key
            // has dt 0 and takes slope 0.
            float dt = (times[hi] - times[lo]) + (loop && (i == 0 || i + 1 == n) ? times[n - 1] - times[0] : 0.0f);
            float slope = dt > 0.0f ? (values[hi] - values[lo]) / dt : 0.0f;
            // The engine takes change / span / 25 as the slope per frame.
            track.keys.push_back({times[i], values[i], 1.0f, 25.0f * slope, 1.0f, 25.0f * slope});
        }
        tracks.push_back(track);
    }
    return tracks;
}

// A bone's matrix holds the same rest offset that its tracks start from, with x negated in both.
// Bone -1 stands for a node without a joint: its matrix stays as constructed, and the pose
// functions give it the rest pose.
CofNode Node(uint32_t mesh, int bone, Pose (*pose)(int, float), const std::vector<float>& times)
{
    CofNode n;
    n.mesh = mesh;
    if (bone >= 0) {
        n.matrix[12] = -kBones[bone].x;
        n.matrix[13] = kBones[bone].y;
        n.matrix[14] = kBones[bone].z;
    }
    n.tracks = Tracks(bone, pose, times);
    n.endFlags = COF_FLAG_SCALE_FIRST;
    return n;
}

// Finds the children by scanning the whole table, so the order of kBones need not follow the tree.
// The parents must form no circle, or the recursion would not end.
CofNode BoneTree(int bone, Pose (*pose)(int, float), const std::vector<float>& times)
{
    CofNode n = Node(uint32_t(1 + bone), bone, pose, times);
    for (int b = 0; b < BONES; b++)
        if (kBones[b].parent == bone) n.children.push_back(BoneTree(b, pose, times));
    return n;
}

// Meshes and nodes of the player; the animation files repeat them with other tracks.
CofFile PlayerFile(Pose (*pose)(int, float), const std::vector<float>& times)
{
    CofFile f;
    for (const char* name : KIT_TEXTURE_NAMES) f.textures.push_back(std::string("soccertextures\\") + name + ".tex");
    for (int i = 0; i < KIT_PARTS; i++) {
        CofMaterial m;
        m.texture = i;
        m.name = KIT_TEXTURE_NAMES[i];
        f.materials.push_back(m);
    }
    Body body = MakeBody();
    CofMesh skin;
    skin.name = SKIN_MESH;
    for (const Corner& c : body.corners) {
        skin.vertices.push_back({-c.x, c.y, c.z});
        skin.uvs.push_back(c.u);
        skin.uvs.push_back(1.0f - c.v);
    }
    for (const Triangle& t : body.triangles) {
        uint32_t a = uint32_t(t.a), b = uint32_t(t.b), c = uint32_t(t.c);
        // Kit parts count from 1 and materials from 0, hence the - 1. The corners are reversed
        // because mirroring x alone would turn the faces inside out. Both index triples are equal
        // since each vertex has just one texture coordinate.
        skin.faces.push_back({uint32_t(t.part - 1), {c, b, a}, {c, b, a}});
    }
    f.meshes.push_back(skin);
    // One empty mesh for each bone, after the skin at index 0, so that bone b is mesh 1 + b as
    // BoneTree expects.
    for (const BoneDef& bone : kBones) {
        CofMesh m;
        m.name = bone.name;
        f.meshes.push_back(m);
    }
    f.skinned = true;
    f.nodes.push_back(Node(0, -1, pose, times));
    f.nodes.push_back(BoneTree(HIPS, pose, times));
    return f;
}

}  // namespace

CofFile MakeDemoPlayer() { return PlayerFile(BindPose, {0.0f, 20.0f}); }

// Keys at each quarter of the 20 frame cycle catch the swings at their ends and at mid-stride; the
// last key repeats the first pose one stride further on.
CofFile MakeDemoTrot() { return PlayerFile(TrotPose, {0.0f, 5.0f, 10.0f, 15.0f, 20.0f}); }

CofFile MakeDemoStanding() { return PlayerFile(StandPose, {0.0f, 20.0f, 40.0f}); }

MaeFile MakeDemoPlayerWeights()
{
    MaeFile f;
    f.mesh = SKIN_MESH;
    for (const BoneDef& b : kBones) f.bones.push_back(b.name);
    Body body = MakeBody();
    f.vertexCount = uint32_t(body.corners.size());
    // One row for each corner, in the mesh's vertex order, with a weight for every bone in kBones
    // order, zeros included.
    for (const Corner& c : body.corners)
        for (float w : c.weights) f.weights.push_back(w);
    return f;
}

CofFile MakeDemoPodium()
{
    CofFile f;
    f.textures.push_back(std::string("engine\\textures\\") + DEMO_PODIUM_TEXTURE + ".tex");
    CofMaterial m;
    m.texture = 0;
    m.name = "podest";
    f.materials.push_back(m);
    CofMesh mesh;
    mesh.name = "podest";
    // Top, a bevel and the side down to the floor, eight sides; the top is mapped flat, the side four
    // times round.
    const int sides = 8;
    const float radius[3] = {0.90f, 0.93f, 0.95f}, height[3] = {1.04f, 1.0f, 0.0f};
    auto vertex = [&](float x, float y, float z, float u, float v) {
        mesh.vertices.push_back({-x, y, z, 0.8f, 0.8f, 0.8f});
        mesh.uvs.push_back(u);
        mesh.uvs.push_back(1.0f - v);
        return uint32_t(mesh.vertices.size() - 1);
    };
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { mesh.faces.push_back({0, {c, b, a}, {c, b, a}}); };
    uint32_t centre = vertex(0, height[0], 0, 0.5f, 0.5f);
    std::vector<uint32_t> top;
    for (int k = 0; k <= sides; k++) {
        float a = 2.0f * PI * float(k) / float(sides), x = radius[0] * std::sin(a), z = -radius[0] * std::cos(a);
        // The flat map puts the centre at 0.5, 0.5 and the rim on a circle of radius 0.5, so the
        // top shows the texture's inscribed disc.
        top.push_back(vertex(x, height[0], z, 0.5f + 0.5f * x / radius[0], 0.5f + 0.5f * z / radius[0]));
    }
    for (int k = 0; k < sides; k++) face(centre, top[k + 1], top[k]);
    // The first row lies exactly on the top's rim but needs vertices of its own, because the
    // side's texture coordinates differ from the flat map.
    std::vector<uint32_t> rows[3];
    for (int r = 0; r < 3; r++)
        for (int k = 0; k <= sides; k++) {
            float a = 2.0f * PI * float(k) / float(sides);
            rows[r].push_back(vertex(radius[r] * std::sin(a), height[r], -radius[r] * std::cos(a), 4.0f * float(k) / float(sides),
                                     r == 0 ? 0.0f : r == 1 ? 0.05f : 1.0f));
        }
    for (int r = 0; r < 2; r++)
        for (int k = 0; k < sides; k++) {
            face(rows[r][k], rows[r][k + 1], rows[r + 1][k + 1]);
            face(rows[r][k], rows[r + 1][k + 1], rows[r + 1][k]);
        }
    f.meshes.push_back(mesh);
    CofLight lamp;
    lamp.x = -2.0f;
    lamp.y = 5.0f;
    lamp.z = -3.0f;
    f.lights.push_back(lamp);
    f.nodes.push_back(Node(0, -1, BindPose, {0.0f, 20.0f}));
    return f;
}

TexFile MakeDemoPodiumTexture()
{
    // Slate tiles with light joints and a little grain.
    const int side = 64;
    std::vector<uint32_t> pixels(size_t(side) * side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            bool joint = x % 16 == 0 || y % 16 == 0;
            int grain = ((x * 7 + y * 13) ^ (x * y)) & 7;
            int tile = ((x / 16 + y / 16) & 1) ? 6 : 0;
            // The largest sum is 0x60 + 6 + 7 = 109, so no channel can spill into its neighbour
            // when the three are packed.
            int r = joint ? 0x9A : 0x4A + tile + grain, g = joint ? 0x9E : 0x52 + tile + grain, b = joint ? 0xA8 : 0x60 + tile + grain;
            pixels[size_t(y) * side + size_t(x)] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    return MakeTexChain(24, side, side, pixels);
}

int WriteDemoModels(const char* home, std::string* error)
{
    const std::string objects = "engine/objects/";
    return WriteHomeFiles(home, {"engine", "engine/objects", "engine/textures"},
                          {
                              {objects + DEMO_PLAYER_MODEL, EncodeCof(MakeDemoPlayer())},
                              {objects + DEMO_PLAYER_WEIGHTS, EncodeMae(MakeDemoPlayerWeights())},
                              {objects + DEMO_TROT_ANIMATION, EncodeCof(MakeDemoTrot())},
                              {objects + DEMO_STAND_ANIMATION, EncodeCof(MakeDemoStanding())},
                              {objects + DEMO_PODIUM_MODEL, EncodeCof(MakeDemoPodium())},
                              {std::string("engine/textures/") + DEMO_PODIUM_TEXTURE + ".tex",
                               EncodeTex(MakeDemoPodiumTexture())},
                          },
                          error);
}

int DemoShadowSide(int k) { return 8 << k; }

std::vector<uint8_t> MakeDemoShadowTexture(int k)
{
    const int side = DemoShadowSide(k);
    return EncodeEngineBmp24(side, side, std::vector<uint32_t>(size_t(side) * size_t(side), 0));
}

int WriteDemoShadowTextures(const char* home, std::string* error)
{
    std::vector<HomeFile> files;
    // The side length is part of the file name, so name and picture change together: k 0 gives
    // shadowdummy8.bmp of 8 x 8 black pixels, k 1 gives shadowdummy16.bmp.
    for (int k = 0; k < DEMO_SHADOW_TEXTURES; k++)
        files.push_back({"engine/textures/particles/shadowdummy" + std::to_string(DemoShadowSide(k)) + ".bmp",
                         MakeDemoShadowTexture(k)});
    return WriteHomeFiles(home, {"engine", "engine/textures", "engine/textures/particles"}, files, error);
}
