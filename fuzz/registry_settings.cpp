// Fuzz target: looking a value up in the text of a registry settings file.
#include "platform/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string out;
    platform::FindRegistryString(text, "HKEY_LOCAL_MACHINE", "SOFTWARE\\VENDOR\\Menu\\Data", "Path", &out);
    return 0;
}
