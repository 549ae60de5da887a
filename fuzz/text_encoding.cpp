// Fuzz target: UTF-8 <-> Windows-1252 conversion of arbitrary names.
#include "platform/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Converts the input from Windows-1252 to UTF-8 and back, traps unless it returns unchanged, then
// decodes the raw bytes as UTF-8, valid or not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string s(reinterpret_cast<const char*>(data), size);
    std::string back = platform::Utf8ToCp1252(platform::Cp1252ToUtf8(s));
    if (back != s) __builtin_trap();
    platform::Utf8ToCp1252(s);
    return 0;
}
