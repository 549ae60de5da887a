// Files mapped for reading, with a bus-error handler that turns pages cut from the file into zeros.
#include "platform/mapped_file.h"

#include "platform/file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The mappings open at once; beyond them Open fails and callers read the file instead.
constexpr int MAX_MAPPINGS = 64;

// One slot of the table that the bus-error handler searches. The fields are atomics because a
// signal handler may interrupt any thread and cannot wait for a lock. A start of 0 hides the slot
// from the search; used reserves it for one MappedFile.
struct Mapping {
    std::atomic<uintptr_t> start{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<int> cut{0};
    std::atomic<bool> used{false};
};

Mapping gMappings[MAX_MAPPINGS];

std::mutex gInstallLock;
bool gInstalled = false;
// The handler that was there before ours, which gets the faults that lie outside our mappings.
struct sigaction gPrevious;

// Replaces the pages from the faulting one to the end of its mapping by zeros; 1 when the address lies
// in a mapping of ours.
int Repair(uintptr_t address)
{
    for (Mapping& m : gMappings) {
        uintptr_t start = m.start.load(std::memory_order_acquire), end = m.end.load(std::memory_order_acquire);
        if (!start || address < start || address >= end) continue;
        uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        // Rounds down to the page. With 4096-byte pages, a mapping at 0x10000 of 10000 bytes and a
        // fault at 0x11010, from is 0x11000 and the remaining 0x1710 bytes are replaced; the page
        // before stays.
        uintptr_t from = address & ~(page - 1);
        // MAP_FIXED puts zero pages in the same place, so the interrupted read runs again after
        // the handler returns and succeeds.
        if (mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            return 0;
        // Set before the reader resumes, so the Intact check after its copy sees the cut.
        m.cut.store(1, std::memory_order_release);
        return 1;
    }
    return 0;
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    if (RepairMappedFileFault(signal, info ? info->si_addr : nullptr)) return;
    // Not ours: whoever handled it before, else the default action once this handler has returned.
    if ((gPrevious.sa_flags & SA_SIGINFO) && gPrevious.sa_sigaction) {
        gPrevious.sa_sigaction(signal, info, context);
        return;
    }
    if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN && gPrevious.sa_handler) {
        gPrevious.sa_handler(signal);
        return;
    }
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGBUS, &dfl, nullptr);
}

void InstallHandler()
{
    // Keeps two threads from installing at once; the second would save our own handler in
    // gPrevious and pass foreign faults to itself without end.
    std::lock_guard<std::mutex> lock(gInstallLock);
    if (gInstalled) return;
    struct sigaction act;
    memset(&act, 0, sizeof act);
    act.sa_sigaction = OnBusError;
    // SA_ONSTACK uses the thread's alternate signal stack if it has one; SA_RESTART lets
    // interrupted system calls go on.
    act.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&act.sa_mask);
    if (sigaction(SIGBUS, &act, &gPrevious) == 0) gInstalled = true;
}

}  // namespace

int RepairMappedFileFault(int signal, void* address)
{
    if (signal != SIGBUS || !address) return 0;
    return Repair(reinterpret_cast<uintptr_t>(address));
}

MappedFile::~MappedFile() { Close(); }

int MappedFile::Open(const char* name)
{
    Close();
    int64_t length = 0;
    FILE* f = OpenRegularFile(name, &length);
    if (!f) return 0;
    // The mapping outlives the descriptor.
    int ok = Map(f, length);
    fclose(f);
    return ok;
}

int MappedFile::Open(FILE* f)
{
    struct stat st;
    if (!f || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return 0;
    }
    return Map(f, int64_t(st.st_size));
}

int MappedFile::Map(FILE* f, int64_t length)
{
    Close();
    InstallHandler();
    int found = -1;
    for (int i = 0; i < MAX_MAPPINGS && found < 0; i++) {
        bool idle = false;
        // The exchange claims a slot for one caller even when several threads map at once.
        if (gMappings[i].used.compare_exchange_strong(idle, true)) found = i;
    }
    if (found < 0 || length < 0) {
        if (found >= 0) gMappings[found].used.store(false);
        return 0;
    }
    void* p = nullptr;
    // mmap refuses a length of 0, so an empty file holds a slot with null data and a start of 0.
    if (length > 0) {
        p = mmap(nullptr, size_t(length), PROT_READ, MAP_PRIVATE, fileno(f), 0);
        if (p == MAP_FAILED) {
            gMappings[found].used.store(false);
            return 0;
        }
    }
    Mapping& m = gMappings[found];
    m.cut.store(0);
    // end is stored before start, and Repair loads them the other way round, so whoever sees the
    // new start also sees its end.
    m.end.store(uintptr_t(p) + uintptr_t(length), std::memory_order_release);
    m.start.store(uintptr_t(p), std::memory_order_release);
    data = static_cast<const uint8_t*>(p);
    size = uint64_t(length);
    slot = found;
    cut = &m.cut;
    return 1;
}

void MappedFile::Close()
{
    if (slot < 0) return;
    Mapping& m = gMappings[slot];
    // Hidden from the handler before the memory is unmapped; otherwise a fault at a reused address
    // could be taken for ours. The slot is released only after that, so that a new owner's values
    // are not wiped.
    m.start.store(0, std::memory_order_release);
    m.end.store(0, std::memory_order_release);
    if (data) munmap(const_cast<uint8_t*>(data), size_t(size));
    m.used.store(false, std::memory_order_release);
    data = nullptr;
    size = 0;
    slot = -1;
    cut = nullptr;
}


}  // namespace platform
