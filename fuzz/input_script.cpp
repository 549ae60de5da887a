// Fuzz target: reading an input script.
#include "platform/input_script.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses inputs of up to 64 KiB as one script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    platform::InputScript script;
    // The explicit length keeps embedded zero bytes.
    script.Parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
