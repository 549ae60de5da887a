// The render device that rasterises with the processor alone into a 32-bit frame and a depth buffer.
#pragma once

#include "engine3d/render_device.h"
#include "engine3d/span_entry.h"

#include <cstddef>
#include <cstdint>

struct CpuData;
struct DeviceVertex;
struct RenderSettings;
struct TextureLevel;

// What the polygon set-up hands to the edge walk.
struct SpanGradients {
    float inverseArea;  // of twice the signed screen area
    float dWdx, dUdx, dVdx;
    int32_t subspan;  // a power of two, 4 to 256
    int32_t log2Subspan;
};

// A polygon vertex on the screen: its row coordinate and the values the edge walk interpolates.
struct EdgePoint {
    float Y;
    float value[8];  // X, W, U, V, red, green, blue, alpha (screen quads: X, u, v)
    const DeviceVertex* vertex;
};

// The rows an edge walk wrote, and where the first of them starts in the span table and the buffers.
struct WalkedRows {
    int rows;  // none when 0 or less
    const SpanEntry* spans;
    uint32_t* colour;
    int32_t* depth;
};

// Twice the screen area below which a polygon is dropped: its gradients would be infinite.
constexpr float MIN_POLYGON_AREA = 1e-3f;
constexpr uint32_t DEVICE_KEY = 0x0000FF00;
// Each of the at most five edges of a polygon adds at most two vertices at the near plane.
constexpr int MAX_CLIPPED_VERTICES = 10;

class SoftRenderDevice : public RenderDevice {
public:
    // The error out-parameter is never written. Without memory for the buffers the device is 0 x 0 and
    // its frame buffer null.
    SoftRenderDevice(int* error, const CpuData* cpu, RenderSettings* settings, int32_t width, int32_t height);
    ~SoftRenderDevice() override;
    SoftRenderDevice(const SoftRenderDevice&) = delete;
    SoftRenderDevice& operator=(const SoftRenderDevice&) = delete;

    int32_t SetProjection(float zoomX, float zoomY, int32_t reserved, float nearZ, float farZ, float, float, float,
                          float) override;
    void BeginScreenSpace() override { screenSpace = 1; }
    int32_t SetTexture(int32_t index, Texture3D* texture) override;
    int32_t SetZBuffer(int32_t on) override { return zTest = on; }
    void SetReservedState1(int32_t) override {}
    int32_t SetBlendMode(int32_t mode) override { return blendMode = mode; }
    void SetReservedState2(int32_t) override {}
    int32_t SetDrawMode(int32_t mode) override { return drawMode = mode; }
    float SetFog(float start, float end, int32_t, int32_t) override;
    int32_t EnableFog(int32_t on) override { return fogOn = on; }
    void PutPixel(float x, float y, uint32_t colour) override;
    void DrawLine(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2) override;
    void DrawLineSmooth(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2) override;
    void DrawLine2D(float sx, float sy, float x1, float y1, float x2, float y2, uint32_t colour) override;
    void DrawPolygon(const DeviceVertex* vertices, int32_t count) override;
    void Reserved(uint32_t, uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    int32_t Query(uint32_t) override { return 0; }
    void Clear(uint32_t colour) override;
    uint32_t* GetFrameBuffer() override { return colour; }

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    const int32_t* DepthBuffer() const { return depth; }

    // Near-plane clipping of count (at most 5) vertices into out (MAX_CLIPPED_VERTICES); the number left.
    int ClipPolygon(const DeviceVertex* in, int count, DeviceVertex* out) const;

private:
    int ClipNearTextured(const DeviceVertex* in, int count, DeviceVertex* out) const;
    int ClipNearPlain(const DeviceVertex* in, int count, DeviceVertex* out) const;
    int ChooseTextureLevel(const EdgePoint* points, int count) const;
    // 0 when the polygon has no area to take gradients from.
    int SetupGradients(const EdgePoint* points, int count, const TextureLevel* level, SpanGradients* g) const;
    template <int KIND>
    WalkedRows WalkEdges(const EdgePoint* points, int count);
    void FillTexturedPolygon(const EdgePoint* points, int count, const TextureLevel* level, const SpanGradients* g,
                             uint32_t key);
    void FillVertexAlphaPolygon(const EdgePoint* points, int count, const TextureLevel* level,
                                const SpanGradients* g);
    void FillGouraudPolygon(const EdgePoint* points, int count, const SpanGradients* g);
    void FillGouraudBlendPolygon(const EdgePoint* points, int count, const SpanGradients* g);
    void DrawScreenQuad(const DeviceVertex* vertices);
    void DrawAdditiveQuad(const DeviceVertex* vertices);
    WalkedRows WalkScreenQuad(const DeviceVertex* vertices, const TextureLevel* level);
    template <int SMOOTH>
    void LineWalk(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2);
    void BlendLinePixel(size_t index, uint32_t alpha, int64_t red, int64_t green, int64_t blue);

    int32_t width = 0, height = 0;
    SpanEntry* spans = nullptr;
    uint32_t* colour = nullptr;
    int32_t* depth = nullptr;
    int32_t textureIndex = -1;
    Texture3D* texture = nullptr;
    float zoomX = 0.0f, zoomYPrime = 0.0f;
    float scaleX = 0.0f, scaleY = 0.0f, centreX = 0.0f, centreY = 0.0f;
    float nearZ = 0.0f, farZ = 0.0f;
    int32_t mmx = 0;
    int32_t drawMode = -1, blendMode = -1, zTest = -1, screenSpace = -1;
    RenderSettings* settings = nullptr;
    float fogStart = 0.0f, fogEnd = 0.0f;
    int32_t fogOn = 0;
};
