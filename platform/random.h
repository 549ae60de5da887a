// The program-wide random generator: the classic runtime's 15-bit generator, one state per thread.
#pragma once

#include <cstdint>

namespace platform {

constexpr int RAND_LIMIT = 32767;

// Seeds the calling thread's generator; a thread that never seeds starts as if seeded with 1.
void SeedRandom(uint32_t seed);
// Next value 0..32767 of the calling thread's generator.
int Random();

}  // namespace platform
