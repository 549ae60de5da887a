// Float-to-integer conversion that is defined for every input.
#pragma once

#include <cstdint>

// Truncates toward zero as the processor's cvttss2si does: NaN and values outside the 32-bit range
// give 0x80000000 (a plain cast would be undefined there).
inline int32_t TruncateToInt(double v)
{
    if (v > -2147483649.0 && v < 2147483648.0) return int32_t(v);
    return INT32_MIN;
}
