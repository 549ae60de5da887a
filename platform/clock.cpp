// Clock and sleep over the monotonic clock.
#include "platform/clock.h"

#include <atomic>
#include <ctime>

namespace platform {

namespace {

// Answers time and sleep requests from the monotonic clock, unless a replacement function is set,
// which TimeMs and SleepMs look up on each call.
uint64_t MonotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

const uint64_t gStartNs = MonotonicNs();
std::atomic<TimeFn> gTimeFn{nullptr};
std::atomic<SleepFn> gSleepFn{nullptr};

}  // namespace

uint32_t TimeMs()
{
    if (TimeFn fn = gTimeFn.load()) return fn();
    return uint32_t((MonotonicNs() - gStartNs) / 1000000ull);
}

void SleepMs(uint32_t ms)
{
    if (SleepFn fn = gSleepFn.load()) {
        fn(ms);
        return;
    }
    // 1500 ms becomes 1 s and 500000000 ns.
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // An interrupted nanosleep writes the time left into ts, so the retry sleeps only the
    // remainder.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

uint64_t PerfCounter() { return MonotonicNs(); }
uint64_t PerfFrequency() { return 1000000000ull; }

void SetTimeSource(TimeFn fn) { gTimeFn.store(fn); }
void SetSleepFunction(SleepFn fn) { gSleepFn.store(fn); }

}  // namespace platform
