// FatalError, ShowWarning and the small utilities.
#include "core/fatal_error.h"

#include "core/strings.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/thread.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "core/safeguards.h"

namespace {
std::atomic<bool> gStopping{false};
std::atomic<uint32_t> gStoppingThread{0};
}  // namespace

void FatalError(const char* format, ...)
{
    // A second fatal error on another thread waits for the first to end the process. On the stopping
    // thread itself (an exit handler, a destructor run by the exit) waiting would never end: it ends
    // the process at once.
    if (gStopping.exchange(true)) {
        if (gStoppingThread.load() == platform::CurrentThreadId()) platform::QuickExit(FATAL_EXIT_CODE);
        for (;;) platform::SleepMs(1000);
    }
    gStoppingThread.store(platform::CurrentThreadId());
    char message[2048];
    va_list args;
    va_start(args, format);
    FormatStringV(message, sizeof message, format, args);
    va_end(args);

    if (FILE* f = platform::OpenFile("temp\\error.txt", "wt")) {
        fprintf(f, "FatalError: %s", message);
        fclose(f);
    }
    platform::ShowMessageBox("Critical Error", message);
    // Exit handlers free what the main thread may still be reading: only the main thread runs them.
    if (platform::IsMainThread()) platform::ExitProcess(FATAL_EXIT_CODE);
    platform::QuickExit(FATAL_EXIT_CODE);
}

void ShowWarning(const char* format, ...)
{
    char message[256];
    va_list args;
    va_start(args, format);
    FormatStringV(message, sizeof message, format, args);
    va_end(args);
    platform::ShowMessageBox("Achtung", message);
}

uint32_t RandomRange(uint32_t lo, uint32_t hi)
{
    uint32_t r = uint32_t(platform::Random());
    uint32_t v = lo + (r * (hi - lo + 1u)) / 32767u;
    return v < hi ? v : hi;
}

int RandomBelow(int n)
{
    if (n < 1) return 0;
    return platform::Random() % n;
}

char* FormatThousands(int value, char* out, bool withSuffix)
{
    // Computed in 64 bits: the magnitude of the most negative int and d * 1000 both pass 2^31.
    int64_t v = value;
    out[0] = 0;
    if (v < 0) {
        CopyString(out, FORMAT_THOUSANDS_SIZE, "-");
        v = -v;
    }
    int64_t d = 1;
    if (v >= 1000) {
        for (;;) {
            if (d > 1000000) break;
            d *= 1000;
            if (v < d * 1000) break;
        }
    }
    char group[16];
    if (d > 1) {
        bool first = true;
        while (d > 1) {
            int64_t g = v / d;
            FormatString(group, sizeof group, first ? "%d." : "%03d.", int(g));
            AppendString(out, FORMAT_THOUSANDS_SIZE, group);
            v -= g * d;
            d /= 1000;
            first = false;
        }
        FormatString(group, sizeof group, "%03d", int(v));
    } else {
        FormatString(group, sizeof group, "%d", int(v));
    }
    AppendString(out, FORMAT_THOUSANDS_SIZE, group);
    if (withSuffix) AppendString(out, FORMAT_THOUSANDS_SIZE, " E");
    return out;
}

int RoundToLeadingDigits(int value)
{
    if (value <= 100) return value;
    int k = 0;
    while (value > 100) {
        value /= 10;
        k++;
    }
    while (k--) value *= 10;
    return value;
}
