// The file layer for media: names mapped to folders by extension, looked for on disk, then in resource packs.
#pragma once

#include "core/named_lock.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace platform {
class MappedFile;
}

constexpr int MAX_RESOURCE_FILES = 20;
constexpr int MAX_OPEN_FILES = 20;
constexpr int LOAD_PATH_SIZE = 260;

// Resource pack layout shared with the pack writer.
constexpr char PACK_MAGIC[] = "ResourceFile-ID-7654\n\r";  // 22 characters, stored without the NUL
constexpr size_t PACK_MAGIC_SIZE = 22;
constexpr size_t PACK_HEADER_SIZE = 108;
constexpr size_t PACK_ENTRY_SIZE = 20;
constexpr uint32_t PACK_MAX_VERSION = 100;
constexpr uint8_t PACK_SCRAMBLE_KEY = 0xA7;
// The module resource type of an embedded pack.
constexpr char PACK_RESOURCE_TYPE[] = "ResourceFiles";

// Where a handle's bytes come from.
enum FileHandleKind : int32_t {
    FILE_KIND_PACK = 0,      // entry of a disk pack, read from its mapping, else through the pack's FILE
    FILE_KIND_DISK = 1,      // own disk file
    FILE_KIND_EMBEDDED = 2,  // entry of the embedded pack, read from memory
};

// An open file of the file layer; owned by its LoadClass, given back with LoadClass::Close.
struct FileHandle {
    int32_t pack;       // -1 for a disk file
    int32_t entry;      // -1 for a disk file
    uint32_t size;
    uint32_t base;      // 0 for a disk file, else the entry's offset in its pack
    uint32_t position;  // within the file
    int32_t inUse;
    FILE* file;         // own disk file, the pack's FILE, or null for memory
    int32_t kind;       // FileHandleKind
    const uint8_t* memory;  // the embedded pack's bytes, or the disk pack's where it is mapped
};

// One entry of a pack directory, decoded.
struct PackEntry {
    uint32_t size;
    uint32_t dataOffset;  // counted from the end of the header
    const char* name;     // into the slot's names area
};

// A pack's names to their entries, for lookups without a search (views into the directory).
using PackIndex = std::unordered_map<std::string_view, int32_t>;

struct PackSlot {
    FILE* file;                // disk packs
    uint8_t* directory;        // the unscrambled directory bytes (owned)
    char name[LOAD_PATH_SIZE];
    int32_t count;
    PackEntry* entries;        // sorted by name (owned)
    const char* names;         // the names area inside directory
    const uint8_t* memory;     // the embedded pack's bytes, or the disk pack's mapped ones
    int32_t ownFile;           // 1 for a disk pack
    char* streamBuffer;        // the disk pack's FILE buffer (owned)
    platform::MappedFile* mapped;  // the disk pack mapped for reading, or null (owned)
    PackIndex* index;          // null when there was no memory for it (owned)
};

// Bytes of a disk pack's FILE buffer: reads of the small files one after another then cost one read
// of the disk per many files.
constexpr size_t PACK_STREAM_BUFFER = 64 * 1024;

struct ExtensionPath {
    char directory[64];  // ends in '\'
    char extension[16];  // lower case, without the dot
    ExtensionPath* next;
};

class LoadClass {
public:
    LoadClass();
    virtual ~LoadClass();
    LoadClass(const LoadClass&) = delete;
    LoadClass& operator=(const LoadClass&) = delete;

    // The folder relative names are looked for under, with its trailing separator.
    void SetBasePath(const char* path);
    // Files with this extension are looked for in directory; a mapped extension gets the new directory.
    void AddExtensionPath(const char* directory, const char* extension);
    // A disk pack (relative to the current directory); 0 when it is missing, foreign, corrupt or too new.
    int AddResourceFile(const char* fileName);
    // The pack registered as an embedded resource of type "ResourceFiles" under this name; 1/0.
    int AddEmbeddedResourceFile(const char* resourceName);

    // Null when the file is neither on disk nor in a pack, or all handles are in use; with
    // fatalIfMissing those stop the program.
    FileHandle* Open(const char* name, int fatalIfMissing);
    // Bytes read, up to n; 0 at the end.
    int Read(void* buffer, int n, FileHandle* handle);
    // One line without its CR; a lone LF is dropped. The length, or -1 at the end of the file.
    int ReadLine(char* buffer, int size, FileHandle* handle);
    // whence 0 from the start, 1 from the position, 2 back from the end; clamped to the size.
    void Seek(int offset, FileHandle* handle, int whence);
    int GetSize(FileHandle* handle);
    void Close(FileHandle* handle);

    // The name as it is looked for: mapped folder in front, lower case, '\' separators; absolute
    // names unchanged. Returns 0 when it does not fit.
    int ResolveName(const char* name, char* out, size_t outSize) const;

    int PackCount() const { return packCount; }
    const char* BasePath() const { return basePath; }

private:
    // ResolveName, also giving the length of the result.
    int Resolve(const char* name, char* out, size_t outSize, size_t* length) const;
    int FindInResourceFiles(std::string_view name, int* entry) const;
    FileHandle* AllocHandle();
    bool OwnsHandle(const FileHandle* handle) const;
    // False once the mapped pack under the handle was found cut short.
    bool IsIntact(const FileHandle* handle) const;
    int InstallDirectory(PackSlot* slot, uint8_t* directory, uint32_t directorySize, uint64_t dataSize);
    void FreeSlot(PackSlot* slot);
    int FillReadAhead(FileHandle* handle);

    PackSlot packs[MAX_RESOURCE_FILES];
    int32_t packCount;
    NamedLock lock;
    FileHandle handles[MAX_OPEN_FILES];
    char basePath[LOAD_PATH_SIZE];
    ExtensionPath* extensions;
    int32_t diskFirst;
    uint32_t cachedPosition;
    FILE* cachedFile;
    // Bytes of one FILE from aheadStart, so that read-line need not take them one call at a time.
    FILE* aheadFile;
    uint32_t aheadStart;
    uint32_t aheadLength;
    uint8_t readAhead[4096];
};

// True for names the file layer takes unchanged: "X:...", "\\...", and "/..." on this system.
bool IsAbsoluteLoadName(const char* name);
