// Small model files for the loader's tests, made with our writer.
#pragma once

#include "tools/model_writer.h"

#include <utility>
#include <vector>

// A track of keys (time, value) with flat tangents; with slope, every key's tangents give that slope.
inline CofTrack Track(uint32_t type, std::vector<std::pair<float, float>> keys, uint32_t flags = 0, float slope = 0.0f)
{
    CofTrack t;
    t.type = type;
    t.flags = flags;
    for (auto [time, value] : keys) t.keys.push_back({time, value, 1.0f, 25.0f * slope, 1.0f, 25.0f * slope});
    return t;
}

// Unit scale over 0 ... length, which every node needs (a scale track absent from the file is 0).
inline std::vector<CofTrack> UnitScale(float length)
{
    return {Track(9, {{0, 1}, {length, 1}}), Track(10, {{0, 1}, {length, 1}}), Track(11, {{0, 1}, {length, 1}})};
}

inline CofNode NodeWith(uint32_t mesh, std::vector<CofTrack> tracks, uint32_t endFlags = 1, float length = 10.0f)
{
    CofNode n;
    n.mesh = mesh;
    n.tracks = UnitScale(length);
    n.tracks.insert(n.tracks.end(), tracks.begin(), tracks.end());
    n.endFlags = endFlags;
    return n;
}

inline CofMesh EmptyMesh(const char* name)
{
    CofMesh m;
    m.name = name;
    return m;
}

// Meshes "body" (one triangle), "b1" and "b2"; nodes body, then b1 with its child b2 (b1 is the
// stride node); keys over 0 ... 10.
inline CofFile SmallModel()
{
    CofFile f;
    f.materials.push_back(CofMaterial{});
    CofMesh body;
    body.name = "body";
    body.vertices = {{1, 2, 3, 0.1f, 0.2f, 0.3f}, {4, 5, 6}, {7, 8, 9}};
    body.uvs = {0.1f, 0.25f, 0.2f, 0.5f, 0.3f, 0.75f};
    body.faces = {{0, {0, 1, 2}, {0, 1, 2}}};
    f.meshes = {body, EmptyMesh("b1"), EmptyMesh("b2")};
    CofNode b1 = NodeWith(1, {Track(4, {{0, 1}, {10, 1}})});
    b1.children.push_back(NodeWith(2, {Track(4, {{0, 2}, {10, 2}})}));
    f.nodes = {NodeWith(0, {}), b1};
    return f;
}
