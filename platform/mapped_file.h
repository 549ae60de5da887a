// A plain file mapped into memory for reading, safe against the file being cut short meanwhile.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

// Reading a mapped file that another program has cut short would end this one with a bus error. Here
// the pages that are gone read as zeros instead, and the read that met them reports a failure.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps a plain file (a program name); 1/0. An empty file maps nothing and reads nothing.
    int Open(const char* name);
    // Maps the open plain file f as it is now; f stays open.
    int Open(FILE* f);
    void Close();
    bool IsOpen() const { return slot >= 0; }
    // The size when it was opened.
    uint64_t Size() const { return size; }
    // The n bytes from offset where they lie, or null when they lie beyond the size; whoever reads them
    // asks Intact afterwards.
    const uint8_t* Bytes(uint64_t offset, size_t n) const { return Holds(offset, n) ? data + offset : nullptr; }
    // False once the file was found cut short under the mapping.
    bool Intact() const { return slot >= 0 && cut->load(std::memory_order_acquire) == 0; }
    // Copies n bytes from offset; 0 when they lie beyond the size or the file was cut short under them.
    int Read(void* dst, uint64_t offset, size_t n) const
    {
        if (!Holds(offset, n)) return 0;
        if (n == 0) return 1;
        memcpy(dst, data + offset, n);
        return Intact();
    }

private:
    int Map(FILE* f, int64_t length);
    // Whether the n bytes from offset lie inside an open mapping's size.
    bool Holds(uint64_t offset, size_t n) const { return slot >= 0 && offset <= size && n <= size - offset; }

    const uint8_t* data = nullptr;
    uint64_t size = 0;
    int slot = -1;  // in the table of mappings the bus-error handler knows
    const std::atomic<int>* cut = nullptr;  // set by the handler when pages were found gone
};

// For the crash guard's handler: a bus error at address inside a mapped file is taken care of (1: carry on).
int RepairMappedFileFault(int signal, void* address);

}  // namespace platform
