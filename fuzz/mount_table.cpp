// Fuzz target: reading a mount table and typing its volumes.
#include "platform/drives.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    std::vector<platform::MountEntry> mounts;
    // The input has no closing zero, so the length is passed along; zero bytes inside it stay in
    // the text.
    platform::ParseMountTable(std::string(reinterpret_cast<const char*>(data), size), &mounts);
    for (const platform::MountEntry& m : mounts) {
        if (m.mountPoint.empty() || m.mountPoint[0] != '/') __builtin_trap();
        // The result is dropped; the call only has to return for each accepted entry.
        platform::DriveTypeOf(m.mountPoint, m.fsType);
    }
    return 0;
}
