// The choice of the row forms by the processor probe.
#include "gfx/row_forms.h"

#include "platform/process.h"

#include <atomic>

#include "core/safeguards.h"

namespace {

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

std::atomic<const RowForms*> gBest{nullptr};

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

void ReselectRowForms() { gBest.store(Probe(), std::memory_order_release); }
