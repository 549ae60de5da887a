// The processor record of the 3D engine: render settings and what CPUID reports.
#pragma once

#include "platform/process.h"

#include <cstdint>

struct RenderSettings {
    int32_t textureLevelBias;  // [0] the first size level a texture loads
    int32_t mipmapping;        // [1] 1: textures build their level chain, polygons pick a level
    int32_t reserved2;         // [2]
    int32_t reserved3;         // [3]
    int32_t clearBeforeFrame;  // [4] the device's clear fills the frame only while non-zero
};

struct CpuData {
    char vendor[16];  // "unknown" until CPUID reports its twelve characters
    int32_t isAmd;    // vendor "AuthenticAMD"
    int32_t isAmdFamily6;
    int32_t stepping, model, family, type;  // leaf 1 EAX bits 0-3, 4-7, 8-11, 12-14
    int32_t hasMMX;                 // leaf 1 EDX bit 23
    int32_t hasSSE;                 // leaf 1 EDX bit 25
    int32_t has3DNow;               // leaf 0x80000001 EDX bit 31
    int32_t hasAmdMmxExtensions;    // leaf 0x80000001 EDX bit 22
    int32_t has3DNowExtensions;     // leaf 0x80000001 EDX bit 30
};

// Clears data and fills it from probe; a null probe stands for a processor without CPUID, and so does
// a probe whose leaf 0 is all zeros.
void DetectProcessor(CpuData* data, platform::CpuidFn probe);

class CpuInfo {
public:
    RenderSettings settings;
    CpuData cpuData;

    // Default settings, then detection through the platform's probe.
    CpuInfo();

    void SetDefaults();  // settings 0, 0, 0, 1, 1
    void Detect();
    RenderSettings* GetSettings() { return &settings; }
    CpuData* GetCpuData() { return &cpuData; }
};
