// Fuzz target: a resource pack of arbitrary bytes, added from memory and from disk, its files read.
#include "core/embedded_resource.h"
#include "core/load_class.h"
#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The names the seeds hold.
const char* const kNames[] = {"a.txt", "b.txt", "lines.txt", "sprites\\mouse.spr", "empty.bin"};

void ReadEverything(LoadClass& lc)
{
    char buf[64];
    for (const char* name : kNames) {
        FileHandle* h = lc.Open(name, 0);
        if (!h) continue;
        int size = lc.GetSize(h);
        int total = 0;
        for (int n; (n = lc.Read(buf, sizeof buf, h)) > 0;) total += n;
        if (total != size) __builtin_trap();
        lc.Seek(0, h, 0);
        for (int lines = 0; lines < 256 && lc.ReadLine(buf, sizeof buf, h) >= 0; lines++) {
        }
        lc.Seek(3, h, 2);
        lc.Read(buf, 10, h);
        lc.Close(h);
    }
}

// One folder for the run's disk copies, removed at exit.
struct TempFolder {
    std::string path = platform::MakeTempDir("twkfuzzpack");
    ~TempFolder() { platform::RemoveTree(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    // A newer embedded pack stops the program on purpose.
    if (size >= 104 && (uint32_t(data[100]) | uint32_t(data[101]) << 8 | uint32_t(data[102]) << 16 |
                        uint32_t(data[103]) << 24) > PACK_MAX_VERSION)
        return 0;
    {
        SetEmbeddedResource("FuzzPack", PACK_RESOURCE_TYPE, data, size);
        LoadClass lc;
        if (lc.AddEmbeddedResourceFile("FuzzPack")) ReadEverything(lc);
        RemoveEmbeddedResource("FuzzPack", PACK_RESOURCE_TYPE);
    }
    static TempFolder folder;
    static std::string path = folder.path + "/fuzz.pak";
    if (platform::WriteWholeFile(path.c_str(), data, size)) {
        LoadClass lc;
        if (lc.AddResourceFile(path.c_str())) ReadEverything(lc);
    }
    return 0;
}
