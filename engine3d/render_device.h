// The one way the 3D engine puts pixels into a frame: render states, textures, lines and polygons.
#pragma once

#include <cstdint>

class Texture3D;
struct DeviceVertex;

class RenderDevice {
public:
    virtual ~RenderDevice() {}
    // Points project to x / z x zoomX x width / 2 + width / 2 and y / z x -zoomY x width / 2 + height / 2;
    // the four trailing values are not read. Ends screen space; 0.
    virtual int32_t SetProjection(float zoomX, float zoomY, int32_t reserved, float nearZ, float farZ, float, float,
                                  float, float) = 0;
    virtual void BeginScreenSpace() = 0;
    // -1 selects no texture and answers 1; otherwise 0.
    virtual int32_t SetTexture(int32_t index, Texture3D* texture) = 0;
    virtual int32_t SetZBuffer(int32_t on) = 0;
    virtual void SetReservedState1(int32_t value) = 0;
    // 0 opaque, 1 blend by texel alpha, 2 blend by vertex alpha.
    virtual int32_t SetBlendMode(int32_t mode) = 0;
    virtual void SetReservedState2(int32_t value) = 0;
    // 2 draws polygons as additive screen quads.
    virtual int32_t SetDrawMode(int32_t mode) = 0;
    virtual float SetFog(float start, float end, int32_t, int32_t) = 0;
    virtual int32_t EnableFog(int32_t on) = 0;
    virtual void PutPixel(float x, float y, uint32_t colour) = 0;
    // Camera-space ends with colours 0xAARRGGBB.
    virtual void DrawLine(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2) = 0;
    virtual void DrawLineSmooth(const float p1[3], const float p2[3], uint32_t colour1, uint32_t colour2) = 0;
    virtual void DrawLine2D(float sx, float sy, float x1, float y1, float x2, float y2, uint32_t colour) = 0;
    // A convex polygon of 3 to 5 camera-space vertices in either winding.
    virtual void DrawPolygon(const DeviceVertex* vertices, int32_t count) = 0;
    virtual void Reserved(uint32_t, uint32_t) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual int32_t Query(uint32_t) = 0;
    virtual void Clear(uint32_t colour) = 0;
    // width x height pixels 0x00RRGGBB, rows from the top.
    virtual uint32_t* GetFrameBuffer() = 0;
};
