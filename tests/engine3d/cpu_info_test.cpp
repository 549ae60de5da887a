// Processor detection from injected CPUID probes, the default render settings and the math form choice.
#include "engine3d/cpu_info.h"

#include "engine3d/math3d.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A processor as its CPUID leaves answer; the probe below reads the current one.
struct FakeCpu {
    const char* vendor;  // twelve characters
    // The signature in leaf1Eax packs stepping, model, family and type from the lowest bits up:
    // 0x058C is stepping 12, model 8, family 5, type 0.
    uint32_t leaf1Eax, leaf1Edx;
    uint32_t maxExtended, extendedEdx;
};
// A probe is handed nothing but a leaf number, so the processor it plays is passed through this
// pointer, which must be set before FakeProbe runs.
const FakeCpu* gCpu = nullptr;

uint32_t Chars(const char* s)
{
    // Copying the bytes keeps them in memory order, so a detector that stores the registers back
    // to memory gets the same text.
    uint32_t v;
    memcpy(&v, s, 4);
    return v;
}

platform::CpuidResult FakeProbe(uint32_t leaf)
{
    const FakeCpu& c = *gCpu;
    // CPUID spells the vendor across ebx, edx, ecx, which is why the last four characters come
    // before the middle four here: "Genu", "ntel", "ineI".
    if (leaf == 0) return {1, Chars(c.vendor), Chars(c.vendor + 8), Chars(c.vendor + 4)};
    if (leaf == 1) return {c.leaf1Eax, 0, 0, c.leaf1Edx};
    if (leaf == 0x80000000u) return {c.maxExtended, 0, 0, 0};
    if (leaf == 0x80000001u) return {0, 0, 0, c.extendedEdx};
    return {0, 0, 0, 0};
}

platform::CpuidResult NothingProbe(uint32_t) { return {0, 0, 0, 0}; }

// These bits belong to leaf 1's edx, and those on the next line to the edx of leaf 0x80000001;
// bits of the two sets must not be mixed in one field.
constexpr uint32_t MMX = 1u << 23, SSE = 1u << 25, SSE2 = 1u << 26;
constexpr uint32_t AMD_MMX = 1u << 22, EXT_3DNOW = 1u << 30, NOW3D = 1u << 31;

struct Want {
    const char* vendor;
    int isAmd, isAmdFamily6, stepping, model, family, type;
    int mmx, sse, now3d, amdMmx, now3dExt;
    int use3DNow;  // the math context's choice
};

void ExpectDecoded(const CpuData& d, const Want& w)
{
    EXPECT_STREQ(d.vendor, w.vendor);
    EXPECT_EQ(d.isAmd, w.isAmd);
    EXPECT_EQ(d.isAmdFamily6, w.isAmdFamily6);
    EXPECT_EQ(d.stepping, w.stepping);
    EXPECT_EQ(d.model, w.model);
    EXPECT_EQ(d.family, w.family);
    EXPECT_EQ(d.type, w.type);
    EXPECT_EQ(d.hasMMX, w.mmx);
    EXPECT_EQ(d.hasSSE, w.sse);
    EXPECT_EQ(d.has3DNow, w.now3d);
    EXPECT_EQ(d.hasAmdMmxExtensions, w.amdMmx);
    EXPECT_EQ(d.has3DNowExtensions, w.now3dExt);
    // The math context is built from the decoded data itself, so a wrong flag also shows in the
    // form it chooses.
    Math3D math(&d);
    EXPECT_EQ(math.use3DNow, uint32_t(w.use3DNow));
    EXPECT_EQ(math.sse, uint32_t(w.sse));
}

TEST(DetectProcessorTest, DecodesInjectedProcessors)
{
    struct Case {
        const char* what;
        FakeCpu cpu;
        Want want;
    } cases[] = {
        {"Pentium III: extended leaves absent, their bits unread",
         {"GenuineIntel", 0x0673, MMX | SSE, 0x80000000u, NOW3D},
         {"GenuineIntel", 0, 0, 3, 7, 6, 0, 1, 1, 0, 0, 0, 0}},
        {"K6-2: 3DNow! on AMD selects the packed forms",
         {"AuthenticAMD", 0x058C, MMX, 0x80000005u, NOW3D | AMD_MMX},
         {"AuthenticAMD", 1, 0, 12, 8, 5, 0, 1, 0, 1, 1, 0, 1}},
        {"Athlon: family 6, type bits 12-14, every extended flag",
         {"AuthenticAMD", 0x3621, MMX, 0x80000001u, NOW3D | EXT_3DNOW | AMD_MMX},
         {"AuthenticAMD", 1, 1, 1, 2, 6, 3, 1, 0, 1, 1, 1, 1}},
        {"3DNow! bit on another vendor keeps the portable forms",
         {"CyrixInstead", 0x0520, MMX, 0x80000001u, NOW3D},
         {"CyrixInstead", 0, 0, 0, 2, 5, 0, 1, 0, 1, 0, 0, 0}},
        {"today's AMD: SSE2, no 3DNow!",
         {"AuthenticAMD", 0x00F10F81, MMX | SSE | SSE2, 0x80000023u, AMD_MMX},
         {"AuthenticAMD", 1, 0, 1, 8, 15, 0, 1, 1, 0, 1, 0, 0}},
    };
    // The last case's signature 0x00F10F81 must give family 15 and model 8: the extended family
    // and model bits above bit 15 are not added in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCpu = &c.cpu;
        CpuData d;
        memset(&d, 0x5A, sizeof(d));  // every field must be written
        DetectProcessor(&d, FakeProbe);
        ExpectDecoded(d, c.want);
    }
}

TEST(DetectProcessorTest, NoCpuidLeavesUnknownAndNoFlags)
{
    const Want none = {"unknown", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CpuData d;
    memset(&d, 0x5A, sizeof(d));
    DetectProcessor(&d, nullptr);
    ExpectDecoded(d, none);
    // Filled again so that the second detection cannot pass on what the first one left behind.
    memset(&d, 0x5A, sizeof(d));
    DetectProcessor(&d, NothingProbe);
    ExpectDecoded(d, none);
}

// The order matters: the constructor of CpuInfo does the detecting, so both the processor and the
// probe must be in place before it. The probe is taken out again straight after, since it is
// shared by the whole process.
TEST(CpuInfoTest, DefaultsAndDetectionThroughThePlatformProbe)
{
    static const FakeCpu k62 = {"AuthenticAMD", 0x058C, MMX, 0x80000001u, NOW3D};
    gCpu = &k62;
    platform::SetCpuidProbe(FakeProbe);
    CpuInfo info;
    platform::SetCpuidProbe(nullptr);
    const RenderSettings* s = info.GetSettings();
    EXPECT_EQ(s->textureLevelBias, 0);
    EXPECT_EQ(s->mipmapping, 0);
    EXPECT_EQ(s->reserved2, 0);
    EXPECT_EQ(s->reserved3, 1);
    EXPECT_EQ(s->clearBeforeFrame, 1);
    // The settings must lie at the very start of the object.
    EXPECT_EQ(static_cast<void*>(info.GetSettings()), static_cast<void*>(&info));
    EXPECT_STREQ(info.GetCpuData()->vendor, "AuthenticAMD");
    EXPECT_EQ(info.GetCpuData()->has3DNow, 1);
}

}  // namespace
