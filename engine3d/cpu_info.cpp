// Processor detection over the platform's CPUID probe, and the default render settings.
#include "engine3d/cpu_info.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

// Fills a processor record from CPUID answers: the vendor, then the signature and features of leaf
// 1, then the extended features. The record is cleared first, so an early return leaves the later
// fields zero and an unanswered question reads like a missing feature. CpuInfo sets its default
// render settings and then runs this with the platform's probe.
constexpr uint32_t LEAF1_EDX_SSE = 1u << 25;
constexpr uint32_t EXT_EDX_AMD_MMX = 1u << 22;
constexpr uint32_t EXT_EDX_3DNOW_EXT = 1u << 30;
constexpr uint32_t EXT_EDX_3DNOW = 1u << 31;

}  // namespace

void DetectProcessor(CpuData* data, platform::CpuidFn probe)
{
    memset(data, 0, sizeof(*data));
    memcpy(data->vendor, "unknown", 8);
    if (!probe) return;

    platform::CpuidResult leaf0 = probe(0);
    if ((leaf0.ebx | leaf0.ecx | leaf0.edx) == 0) return;
    // CPUID spreads the vendor over EBX, EDX, ECX in that order: "Auth", "enti", "cAMD".
    memcpy(data->vendor, &leaf0.ebx, 4);
    memcpy(data->vendor + 4, &leaf0.edx, 4);
    memcpy(data->vendor + 8, &leaf0.ecx, 4);
    data->vendor[12] = 0;
    data->isAmd = memcmp(data->vendor, "AuthenticAMD", 12) == 0 ? 1 : 0;

    platform::CpuidResult leaf1 = probe(1);
    // An EAX of 0x662 gives stepping 2, model 6, family 6 and type 0.
    data->stepping = int32_t(leaf1.eax & 15);
    data->model = int32_t((leaf1.eax >> 4) & 15);
    data->family = int32_t((leaf1.eax >> 8) & 15);
    data->type = int32_t((leaf1.eax >> 12) & 7);
    data->isAmdFamily6 = (data->isAmd && data->family == 6) ? 1 : 0;
    data->hasMMX = (leaf1.edx & platform::CPUID_EDX_MMX) ? 1 : 0;
    data->hasSSE = (leaf1.edx & LEAF1_EDX_SSE) ? 1 : 0;

    // Leaf 0x80000000 answers with the highest extended leaf, so the feature leaf is read only
    // where it exists.
    if (probe(0x80000000u).eax < 0x80000001u) return;
    platform::CpuidResult ext = probe(0x80000001u);
    data->has3DNow = (ext.edx & EXT_EDX_3DNOW) ? 1 : 0;
    data->hasAmdMmxExtensions = (ext.edx & EXT_EDX_AMD_MMX) ? 1 : 0;
    data->has3DNowExtensions = (ext.edx & EXT_EDX_3DNOW_EXT) ? 1 : 0;
}

CpuInfo::CpuInfo()
{
    SetDefaults();
    Detect();
}

void CpuInfo::SetDefaults()
{
    settings = RenderSettings{0, 0, 0, 1, 1};
}

void CpuInfo::Detect()
{
    DetectProcessor(&cpuData, platform::Cpuid);
}
