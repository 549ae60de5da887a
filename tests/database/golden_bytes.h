// Builds expected record bytes by hand, independent of the writers under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace golden {

inline void U16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void U32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}
inline void Text(std::vector<uint8_t>& b, size_t at, const char* s) { memcpy(&b[at], s, strlen(s)); }

}  // namespace golden
