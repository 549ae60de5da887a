// Resource pack writer for the packtool, the tests, the fuzz seeds and the demo home.
#include "tools/pack_writer.h"

#include "core/byte_writer.h"
#include "core/load_class.h"
#include "platform/file.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Gathers a folder tree into a list of named byte blocks and lays such a list out as one pack
// image. Collecting recurses through the folders and then sorts, so the result doesn't depend on
// the order in which the directory is listed. Building works in memory in three stages: names,
// then the directory that refers to them, then the header with directory and data behind it. The
// directory must be complete before it is scrambled, and the data itself stays plain. Failures to
// list, read or write come back as 0.
std::string Lower(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return r;
}

int Collect(const std::string& folder, const std::string& prefix, std::vector<PackFile>* out)
{
    std::vector<platform::DirEntry> entries;
    if (!platform::ListDirectory(folder.c_str(), &entries)) return 0;
    for (const platform::DirEntry& e : entries) {
        // Hidden files (".gitattributes") are the folder's housekeeping, not its contents.
        if (e.name.empty() || e.name[0] == '.') continue;
        // The disk path keeps the original case, which a case-sensitive file system needs; just
        // the stored name is lowered.
        std::string path = folder + "/" + e.name;
        std::string name = prefix + Lower(e.name);
        if (e.isDirectory) {
            if (!Collect(path, name + "\\", out)) return 0;
            continue;
        }
        PackFile file;
        file.name = name;
        if (!platform::ReadWholeFile(path.c_str(), &file.bytes)) return 0;
        out->push_back(std::move(file));
    }
    return 1;
}

}  // namespace

std::vector<uint8_t> BuildPack(const std::vector<PackFile>& files, const PackOptions& options)
{
    ByteWriter names;
    std::vector<uint32_t> nameOffsets;
    for (const PackFile& f : files) {
        // Offsets count from the start of the name block, including each NUL: after "a.spr" the
        // next name starts at 6.
        nameOffsets.push_back(uint32_t(names.Size()));
        names.Write(f.name.data(), f.name.size());
        names.U8(0);
    }
    // The size is needed before the directory is written, because the data offsets start from it.
    uint32_t directorySize = uint32_t(4 + PACK_ENTRY_SIZE * files.size() + names.Size());

    ByteWriter dir;
    dir.I32(int32_t(files.size()));
    // Offsets count from the start of the directory, not of the pack. With a directory of 100
    // bytes and files of 10 and 20 bytes, the data lies at 100 and 110.
    uint32_t dataOffset = directorySize;  // the data follows the directory
    for (size_t i = 0; i < files.size(); i++) {
        dir.U32(0);
        dir.U32(0);
        dir.U32(uint32_t(files[i].bytes.size()));
        dir.U32(dataOffset);
        dir.U32(nameOffsets[i]);
        dataOffset += uint32_t(files[i].bytes.size());
    }
    dir.Write(names.Bytes().data(), names.Size());
    std::vector<uint8_t>& d = dir.Bytes();
    // Works in place on the writer's buffer and keeps its size. The position is added after the
    // XOR, modulo 256, so a reader must subtract it first and then XOR.
    if (options.scrambled)
        for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t((d[i] ^ PACK_SCRAMBLE_KEY) + uint8_t(i));

    ByteWriter pack;
    pack.Write(PACK_MAGIC, PACK_MAGIC_SIZE);
    pack.U8(0x1A);
    pack.Zeros(9);
    pack.String(options.created.c_str(), 64);
    pack.U32(directorySize);
    pack.U32(options.version);
    pack.U32(options.scrambled ? 1 : 0);
    pack.Write(d.data(), d.size());
    for (const PackFile& f : files) pack.Write(f.bytes.data(), f.bytes.size());
    return std::move(pack.Bytes());
}

int WritePack(const char* path, const std::vector<PackFile>& files, const PackOptions& options)
{
    std::vector<uint8_t> bytes = BuildPack(files, options);
    return platform::WriteWholeFile(path, bytes.data(), bytes.size());
}

int CollectPackFolder(const char* folder, std::vector<PackFile>* out)
{
    // Old contents are dropped first; after a failure the list may hold the files read so far.
    out->clear();
    if (!Collect(folder, "", out)) return 0;
    std::sort(out->begin(), out->end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
    return 1;
}

int WritePackFromFolder(const char* folder, const char* path, const PackOptions& options)
{
    std::vector<PackFile> files;
    if (!CollectPackFolder(folder, &files)) return 0;
    return WritePack(path, files, options);
}
