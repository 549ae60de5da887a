// Fuzz target: RecordFile::Open in each mode on arbitrary bytes, then the operations of each mode.
#include "database/record_file.h"

#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Folder {
    std::string dir = platform::MakeTempDir("twkfuzzrec");
    ~Folder() { platform::RemoveTree(dir.c_str()); }
};

bool Same(const std::string& path, const uint8_t* data, size_t size)
{
    std::vector<unsigned char> now;
    return platform::ReadWholeFile(path.c_str(), &now) && now.size() == size && (size == 0 || std::equal(now.begin(), now.end(), data));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every input is written and thrown away: syncing each to the disk would cap the run at a few
    // hundred inputs a second.
    platform::SetSyncSkipped(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folder folder;
    if (size > 65536 || folder.dir.empty()) return 0;
    std::string path = folder.dir + "/spieler.twk";
    const char* name = "TWK Spieler";

    for (int mode : {0, 3, 2}) {
        if (!platform::WriteWholeFile(path.c_str(), data, size)) return 0;
        RecordFile f(RECORD_FILE_VERSION, name);
        if (!f.Open(path.c_str(), mode)) {
            // A table that does not open is never written.
            if (!Same(path, data, size)) __builtin_trap();
            continue;
        }
        int count = f.Count();
        if (mode == RecordFile::MODE_READ) {
            std::vector<uint8_t> buf;
            for (int i = 0; i < count; i++) {
                buf.resize(f.Entry(i)->size);
                if (!f.SeekIndex(i) || !f.Read(buf.data(), uint32_t(buf.size()))) __builtin_trap();
            }
            f.SeekId(f.NextFreeId() - 1);
        } else if (mode == RecordFile::MODE_UPDATE) {
            if (count > 0) {
                std::vector<uint8_t> zeros(f.Entry(count - 1)->size);
                if (!f.WriteAt(count - 1, zeros.data(), uint32_t(zeros.size()))) __builtin_trap();
            }
        } else {
            f.Delete(0);
            const uint8_t rec[3] = {1, 2, 3};
            int id = f.NextFreeId();  // -1 when the table holds the largest id
            if (f.AppendRecord(id, rec, 3) != (id > 0 ? 1 : 0)) __builtin_trap();
            count = f.Count();
        }
        if (!f.Close()) __builtin_trap();
        // What a successful opening leaves behind is a valid table again.
        RecordFile check(RECORD_FILE_VERSION, name);
        if (!check.Open(path.c_str(), RecordFile::MODE_READ) || check.Count() != count) __builtin_trap();
    }
    return 0;
}
