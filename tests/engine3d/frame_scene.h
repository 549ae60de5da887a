// A render device that records what the engine asks of it, and small scenes to render into it.
#pragma once

#include "engine3d/camera3d.h"
#include "engine3d/device_vertex.h"
#include "engine3d/render_device.h"
#include "engine_home.h"
#include "small_models.h"
#include "tools/texture_writer.h"

#include <vector>

class Texture3D;

class RecordingDevice : public RenderDevice {
public:
    struct Polygon {
        std::vector<DeviceVertex> vertices;
        int32_t texture;  // the slot selected when it was drawn
        int32_t blendMode;
    };

    int32_t SetProjection(float, float, int32_t, float, float, float, float, float, float) override { return 0; }
    void BeginScreenSpace() override {}
    int32_t SetTexture(int32_t index, Texture3D* t) override
    {
        textureCalls.push_back(index);
        textureObjects.push_back(t);
        texture = index;
        return index == -1 ? 1 : 0;
    }
    int32_t SetZBuffer(int32_t on) override { return on; }
    void SetReservedState1(int32_t) override {}
    int32_t SetBlendMode(int32_t mode) override { return blendMode = mode; }
    void SetReservedState2(int32_t) override {}
    int32_t SetDrawMode(int32_t mode) override { return mode; }
    float SetFog(float start, float, int32_t, int32_t) override { return start; }
    int32_t EnableFog(int32_t on) override { return on; }
    void PutPixel(float, float, uint32_t) override {}
    void DrawLine(const float*, const float*, uint32_t, uint32_t) override { lines++; }
    void DrawLineSmooth(const float*, const float*, uint32_t, uint32_t) override {}
    void DrawLine2D(float, float, float, float, float, float, uint32_t) override {}
    void DrawPolygon(const DeviceVertex* v, int32_t count) override
    {
        polygons.push_back({std::vector<DeviceVertex>(v, v + count), texture, blendMode});
    }
    void Reserved(uint32_t, uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    int32_t Query(uint32_t) override { return 0; }
    void Clear(uint32_t) override {}
    uint32_t* GetFrameBuffer() override { return nullptr; }

    // The texture changes with a texture (not -1).
    int TextureChanges() const
    {
        int n = 0;
        for (int32_t t : textureCalls) n += t >= 0;
        return n;
    }
    int Quads() const
    {
        int n = 0;
        for (const Polygon& p : polygons) n += p.vertices.size() == 4;
        return n;
    }
    void Forget()
    {
        polygons.clear();
        textureCalls.clear();
        textureObjects.clear();
        lines = 0;
    }

    std::vector<Polygon> polygons;
    std::vector<int32_t> textureCalls;
    std::vector<Texture3D*> textureObjects;
    int lines = 0;
    int32_t texture = -1, blendMode = -1;
};

// A triangle in the engine's own space (x right, y up, z away from a camera at the origin); a face is
// seen from the front when it runs clockwise on the screen.
struct SceneTriangle {
    Vec3 a, b, c;
    uint32_t material = 0;
};

// One mesh of the triangles on one node; the file's mirrored x and turned faces are undone here, so the
// engine holds the triangles as given. Vertices get (u, v) (0, 0), (1, 0), (0, 1).
inline CofFile SceneModel(const std::vector<SceneTriangle>& triangles, uint32_t meshFlags = 0)
{
    CofFile f;
    f.materials.push_back(CofMaterial{});
    CofMesh m;
    m.name = "scene";
    m.flags = meshFlags;
    m.uvs = {0, 0, 1, 0, 0, 1};
    for (const SceneTriangle& t : triangles) {
        const uint32_t base = uint32_t(m.vertices.size());
        for (const Vec3& p : {t.a, t.b, t.c}) m.vertices.push_back({-p.x, p.y, p.z});
        m.faces.push_back({t.material, {base + 2, base + 1, base}, {2, 1, 0}});
    }
    f.meshes = {m};
    f.nodes = {NodeWith(0, {})};
    return f;
}

// A square of side 1 facing the camera, centred on (x, y, z).
inline std::vector<SceneTriangle> FacingSquare(float x, float y, float z, uint32_t material = 0)
{
    return {{{x - 0.5f, y - 0.5f, z}, {x - 0.5f, y + 0.5f, z}, {x + 0.5f, y - 0.5f, z}, material},
            {{x + 0.5f, y - 0.5f, z}, {x - 0.5f, y + 0.5f, z}, {x + 0.5f, y + 0.5f, z}, material}};
}

// An engine on a recording device, a camera at the origin looking along +z with zoom 1 (the view is
// |x| <= z and |y| <= z), near 1 and far 100.
class FrameScene : public EngineHome {
protected:
    void SetUp() override
    {
        EngineHome::SetUp();
        files.AddExtensionPath("engine\\textures\\", "bmp");
        delete engine->device;
        device = new RecordingDevice;
        engine->device = device;
        int error = 0;
        camera = engine->CreateCamera(&error, 0, 0, 0, 0, 0, 1, 0, 0, 0);
        ASSERT_EQ(error, 0);
    }
    void TearDown() override
    {
        engine->FreeModel(&model);
        EngineHome::TearDown();
    }

    // 0 or the load's error; the instance stands at (x, y, z) unturned.
    int Load(const CofFile& file, int isStatic = 0, int kitMode = 0)
    {
        engine->FreeModel(&model);
        std::vector<uint8_t> bytes = EncodeCof(file);
        int r = engine->LoadModelBytes(bytes.data(), bytes.size(), nullptr, 0, &model, 1, isStatic, kitMode, nullptr);
        if (r == 0) Place(0, 0, 0);
        return r;
    }
    void Place(float x, float y, float z)
    {
        engine->SetInstancePosition(&model, 0, x, y, z);
        engine->SetInstanceRotation(&model, 0, 0, 0, 0);
        engine->SetInstanceScale(&model, 0, 1, 1, 1);
    }
    // An 8 x 8 ".tex" texture of one colour under "engine\textures\", loaded as a model loads it; its slot.
    int PutTexture(const char* name, uint32_t colour)
    {
        Put(std::string("engine/textures/") + name + ".tex",
            EncodeTex(MakeTexChain(24, 8, 8, std::vector<uint32_t>(64, colour))));
        int error = 0;
        return engine->LoadTexture(&error, name, nullptr, nullptr, 0, 0, 0, 1, 0, 0);
    }
    // One frame with the model, as the kit preview draws its player.
    void Frame(int lightMode = LIGHT_ZONE_SHADE, int withShadow = 1)
    {
        device->Forget();
        engine->BeginFrame();
        engine->ClearFrame(0);
        engine->SetProjection(1.0f, 1.0f, 1, 1.0f, 100.0f, 32, 32);
        engine->PrepareModel(camera, &model, 0);
        engine->DrawModel(camera, &model, 0, lightMode);
        if (withShadow) engine->DrawModelShadow(camera, &model, 0, lightMode);
        engine->EndFrame();
    }

    RecordingDevice* device = nullptr;
    int camera = 0;
    Model3D model{};
};
