// The process's mapped memory as the system lists it: which addresses may be written or run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class MemoryMap {
public:
    // Reads the map of the running process; 1/0.
    int Load();
    // Adds a region [start, end) by hand.
    void Add(uintptr_t start, uintptr_t end, bool writable, bool executable);

    // Every byte of [address, address + size) lies in writable memory.
    bool IsWritable(uintptr_t address, size_t size) const;
    // The address lies in memory that may be run.
    bool IsCode(uintptr_t address) const;

private:
    struct Region {
        uintptr_t start, end;
        bool writable, executable;
    };
    const Region* Find(uintptr_t address) const;

    std::vector<Region> regions;  // sorted by start
};

}  // namespace platform
