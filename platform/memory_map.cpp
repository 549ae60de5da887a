// The memory map from /proc/self/maps.
#include "platform/memory_map.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace platform {

// Answers whether addresses may be written or run, from a list of regions sorted by start. Load
// fills it from the system's map through Add, which keeps the order that Find's binary search
// needs. The answers are as old as the last Load or Add.
int MemoryMap::Load()
{
    regions.clear();
    FILE* f = fopen("/proc/self/maps", "r");
    if (!f) return 0;
    char line[4096];
    while (fgets(line, sizeof line, f)) {
        uintptr_t start, end;
        char perms[5] = {0};
        // For "00400000-00452000 r-xp" perms[1] is '-' and perms[2] is 'x': code, not writable.
        if (sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &start, &end, perms) == 3)
            Add(start, end, perms[1] == 'w', perms[2] == 'x');
    }
    fclose(f);
    return 1;
}

void MemoryMap::Add(uintptr_t start, uintptr_t end, bool writable, bool executable)
{
    if (end <= start) return;
    Region r{start, end, writable, executable};
    auto at = std::upper_bound(regions.begin(), regions.end(), start,
                               [](uintptr_t a, const Region& b) { return a < b.start; });
    regions.insert(at, r);
}

const MemoryMap::Region* MemoryMap::Find(uintptr_t address) const
{
    auto at = std::upper_bound(regions.begin(), regions.end(), address,
                               [](uintptr_t a, const Region& b) { return a < b.start; });
    if (at == regions.begin()) return nullptr;
    --at;
    return address < at->end ? &*at : nullptr;
}

bool MemoryMap::IsWritable(uintptr_t address, size_t size) const
{
    if (size == 0) size = 1;
    uintptr_t last = address + (size - 1);
    // A range that wraps past the top of the address space is refused.
    if (last < address) return false;
    for (uintptr_t p = address;;) {
        const Region* r = Find(p);
        if (!r || !r->writable) return false;
        if (last < r->end) return true;
        // Goes on in the adjoining region: 16 bytes from 0x1ff8 with a boundary at 0x2000 need
        // both regions writable.
        p = r->end;
    }
}

bool MemoryMap::IsCode(uintptr_t address) const
{
    const Region* r = Find(address);
    return r && r->executable;
}

}  // namespace platform
