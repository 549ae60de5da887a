// The choice of the row forms by the processor probe.
#include "gfx/row_forms.h"

#include "platform/process.h"

#include <atomic>

#include "core/safeguards.h"

namespace {

// Widest first, so the first form that passes is the best one. A getter returns null when its form
// was not built, hence the pointer test before the processor test. The 64-bit form needs no test,
// so the result is never null.
const RowForms* Probe()
{
    const RowForms* avx512 = Avx512RowForms();
    if (avx512 && platform::CanRunAvx512()) return avx512;
    const RowForms* avx2 = Avx2RowForms();
    if (avx2 && platform::CanRunAvx2()) return avx2;
    const RowForms* sse2 = Sse2RowForms();
    if (sse2 && (platform::Cpuid(1).edx & platform::CPUID_EDX_SSE2)) return sse2;
    return &WIDE_ROW_FORMS;
}

// Null until the first choice. Threads that meet at the first call may each probe and store; the
// release store pairs with the acquire load in BestRowForms.
std::atomic<const RowForms*> gBest{nullptr};

// No SSE2 bit and zeros for other leaves, so Probe falls through to the 64-bit form.
platform::CpuidResult OffersMmx(uint32_t leaf) { return {0, 0, 0, leaf == 1 ? platform::CPUID_EDX_MMX : 0u}; }

platform::CpuidResult OffersSse2(uint32_t leaf)
{
    return {0, 0, 0, leaf == 1 ? platform::CPUID_EDX_MMX | platform::CPUID_EDX_SSE2 : 0u};
}

platform::CpuidResult OffersAvx2(uint32_t leaf)
{
    platform::CpuidResult r = OffersSse2(leaf);
    if (leaf == 1) r.ecx = platform::CPUID_ECX_OSXSAVE | platform::CPUID_ECX_AVX;
    if (leaf == 7) r.ebx = platform::CPUID7_EBX_AVX2;
    return r;
}

platform::CpuidResult OffersAvx512(uint32_t leaf)
{
    platform::CpuidResult r = OffersAvx2(leaf);
    // Or-ed in, because the AVX2 bit from OffersAvx2 must stay set.
    if (leaf == 7) r.ebx |= platform::CPUID7_EBX_AVX512F | platform::CPUID7_EBX_AVX512BW | platform::CPUID7_EBX_AVX512VL;
    return r;
}

}  // namespace

const RowForms& BestRowForms()
{
    const RowForms* forms = gBest.load(std::memory_order_acquire);
    if (!forms) {
        forms = Probe();
        gBest.store(forms, std::memory_order_release);
    }
    return *forms;
}

// Stores even when a choice exists. References handed out earlier keep pointing at the former
// form.
void ReselectRowForms() { gBest.store(Probe(), std::memory_order_release); }

// Forms are told apart by address, not by name. A getter returning null matches nothing, since a
// reference has an address.
platform::CpuidFn ProbeOffering(const RowForms& forms)
{
    if (&forms == &WIDE_ROW_FORMS) return OffersMmx;
    if (&forms == Sse2RowForms()) return OffersSse2;
    if (&forms == Avx2RowForms()) return OffersAvx2;
    if (&forms == Avx512RowForms()) return OffersAvx512;
    return nullptr;
}
