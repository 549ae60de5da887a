// The millisecond clock and sleep of the whole program; tests may replace both.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the process started, as an unsigned 32-bit counter that wraps.
uint32_t TimeMs();
// True once `now` has reached `target`, across the counter's wrap.
inline bool TimeReached(uint32_t now, uint32_t target) { return int32_t(now - target) >= 0; }
void SleepMs(uint32_t ms);
// High-resolution counter in ticks and its frequency (ticks per second).
uint64_t PerfCounter();
uint64_t PerfFrequency();

using TimeFn = uint32_t (*)();
using SleepFn = void (*)(uint32_t);
// Null restores the real one.
void SetTimeSource(TimeFn fn);
void SetSleepFunction(SleepFn fn);

}  // namespace platform
