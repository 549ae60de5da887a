// state = state * 214013 + 2531011; result = bits 16..30 of the state.
#include "platform/random.h"

namespace platform {

namespace {
thread_local uint32_t tState = 1;
}

void SeedRandom(uint32_t seed) { tState = seed; }

int Random()
{
    tState = tState * 214013u + 2531011u;
    return int((tState >> 16) & 0x7FFF);
}

}  // namespace platform
