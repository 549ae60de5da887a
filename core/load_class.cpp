// The file layer: extension map, disk files, disk packs and the embedded pack behind one handle type.
#include "core/load_class.h"

#include "core/byte_reader.h"
#include "core/embedded_resource.h"
#include "core/fatal_error.h"
#include "core/strings.h"
#include "platform/file.h"
#include "platform/mapped_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "core/safeguards.h"

namespace {

// Opens files by name from disk or from packs and reads them through a fixed table of handles. A
// relative name is resolved to a lower-case backslash path, led by the directory registered for
// its extension; Open then tries the disk if diskFirst is set, and after it the packs in the order
// they were added. Handles into one pack share its FILE or memory, so each keeps its own position,
// and a cached stream position tells when a seek is needed. A pack's directory is checked whole
// when it is added, so lookups and reads can use its offsets directly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Resets the fields without closing anything; an open file must be closed or handed over first.
void ClearHandle(FileHandle* h)
{
    h->pack = -1;
    h->entry = -1;
    h->size = 0;
    h->base = 0;
    h->position = 0;
    h->inUse = 0;
    h->file = nullptr;
    h->kind = FILE_KIND_DISK;
    h->memory = nullptr;
}

// Frees nothing: FreeSlot releases what the slot owns and then calls this.
void ClearSlot(PackSlot* s)
{
    s->file = nullptr;
    s->directory = nullptr;
    s->name[0] = 0;
    s->count = 0;
    s->entries = nullptr;
    s->names = nullptr;
    s->memory = nullptr;
    s->mapped = nullptr;
    s->ownFile = 0;
    s->streamBuffer = nullptr;
    s->index = nullptr;
}

void Descramble(uint8_t* bytes, uint32_t size)
{
    // The subtraction comes before the XOR, and both wrap within a byte: 3 at index 10 becomes 249
    // before the key is applied. The index counts from the first byte of the directory, so the
    // directory must be passed whole.
    for (uint32_t i = 0; i < size; i++) bytes[i] = uint8_t(uint8_t(bytes[i] - uint8_t(i)) ^ PACK_SCRAMBLE_KEY);
}

// Names compare as NUL-terminated strings of unsigned bytes.
int CompareNames(const char* a, const char* b) { return strcmp(a, b); }

// -1 when the file's length cannot be had or does not fit an int.
long FileLength(FILE* f)
{
    // Leaves the stream at its start, so AddResourceFile can read the header straight after.
    if (fseek(f, 0, SEEK_END) != 0) return -1;
    long size = ftell(f);
    if (fseek(f, 0, SEEK_SET) != 0) return -1;
    if (size < 0 || size > INT_MAX) return -1;
    return size;
}

}  // namespace

bool IsAbsoluteLoadName(const char* name)
{
    if (!name || !name[0]) return false;
    // A single leading slash is absolute but a single leading backslash is not: "\gfx\a.bmp" still
    // gets prefixes. For a one-character name, name[1] is the terminator, so the tests stay inside
    // the string.
    if (name[0] == '/') return true;
    if (name[1] == ':') return true;
    return name[0] == '\\' && name[1] == '\\';
}

// The null cachedFile matches no open file, so the first stream read seeks.
LoadClass::LoadClass()
    : packCount(0), lock("loadclass-crit"), extensions(nullptr), diskFirst(1), cachedPosition(0xFFFFFFFFu),
      cachedFile(nullptr), aheadFile(nullptr), aheadStart(0), aheadLength(0)
{
    for (PackSlot& s : packs) ClearSlot(&s);
    for (FileHandle& h : handles) ClearHandle(&h);
    basePath[0] = 0;
}

LoadClass::~LoadClass()
{
    // Pack handles borrow the FILE of their slot, which is closed here; the loop below therefore
    // closes the files of disk handles alone.
    for (int i = 0; i < packCount; i++) FreeSlot(&packs[i]);
    // Own files of handles never closed would otherwise stay open for the rest of the run.
    for (FileHandle& h : handles)
        if (h.inUse && h.kind == FILE_KIND_DISK && h.file) fclose(h.file);
    while (extensions) {
        ExtensionPath* next = extensions->next;
        delete extensions;
        extensions = next;
    }
}

void LoadClass::FreeSlot(PackSlot* slot)
{
    delete slot->mapped;
    // The FILE uses streamBuffer until it is closed, so the buffer is deleted after fclose.
    // slot->memory is not freed, as it belongs to the mapping or to the embedded resource.
    if (slot->file) fclose(slot->file);
    delete[] slot->streamBuffer;
    delete slot->index;
    delete[] slot->directory;
    delete[] slot->entries;
    ClearSlot(slot);
}

// Open joins this path and the name with nothing in between, so the path must bring its own
// trailing separator. Null clears it.
void LoadClass::SetBasePath(const char* path) { CopyString(basePath, path ? path : ""); }

void LoadClass::AddExtensionPath(const char* directory, const char* extension)
{
    if (!directory || !extension) return;
    char ext[sizeof(ExtensionPath::extension)];
    size_t n = 0;
    // Stored in lower case and without a dot, as Resolve compares it with the text after the last
    // dot: register "bmp", not ".bmp".
    for (; extension[n] && n < sizeof ext - 1; n++) ext[n] = LowerAscii(extension[n]);
    ext[n] = 0;

    ExtensionPath* node = nullptr;
    // An extension registered again gets its directory replaced, so there is one node per
    // extension.
    for (ExtensionPath* p = extensions; p; p = p->next)
        if (strcmp(p->extension, ext) == 0) node = p;
    if (!node) {
        node = new ExtensionPath;
        CopyString(node->extension, ext);
        node->next = extensions;
        extensions = node;
    }
    // Room is kept for the separator.
    CopyString(node->directory, sizeof node->directory - 1, directory);
    size_t len = strlen(node->directory);
    if (len == 0 || !IsSlash(node->directory[len - 1])) AppendString(node->directory, "\\");
}

int LoadClass::ResolveName(const char* name, char* out, size_t outSize) const
{
    size_t length;
    return Resolve(name, out, outSize, &length);
}

// Returns 0 with an empty out when the name is null or does not fit. "Logo.BMP" with "bmp" mapped
// to "Gfx\" gives "gfx\logo.bmp" and length 12. An absolute name is copied as it is, keeping its
// case and slashes.
int LoadClass::Resolve(const char* name, char* out, size_t outSize, size_t* length) const
{
    *length = 0;
    if (!out || outSize == 0) return 0;
    out[0] = 0;
    if (!name) return 0;
    const size_t nameLen = strlen(name);
    if (IsAbsoluteLoadName(name)) {
        if (nameLen >= outSize) return 0;
        memcpy(out, name, nameLen + 1);
        *length = nameLen;
        return 1;
    }

    const char* prefix = "";
    size_t prefixLen = 0;
    // Ends just behind the last dot, or at 0 when there is none: 5 for "logo.bmp". A dot in a
    // folder name counts too, so "a.b/c" is looked up as extension "b/c".
    size_t dot = nameLen;
    while (dot > 0 && name[dot - 1] != '.') dot--;
    // The text from the last dot on, the dot included, is shorter than 64 characters.
    if (dot > 0 && nameLen - dot + 1 < 64) {
        char ext[64];
        size_t n = 0;
        for (const char* p = name + dot; *p; p++) ext[n++] = LowerAscii(*p);
        ext[n] = 0;
        for (const ExtensionPath* p = extensions; p; p = p->next) {
            if (strcmp(p->extension, ext) == 0) {
                prefix = p->directory;
                prefixLen = strlen(prefix);
                break;
            }
        }
    }
    // Equality fails too, because the NUL needs a byte: a 4-character prefix and an 8-character
    // name need outSize 13.
    if (prefixLen + nameLen >= outSize) return 0;
    memcpy(out, prefix, prefixLen);
    memcpy(out + prefixLen, name, nameLen + 1);
    const size_t total = prefixLen + nameLen;
    // The prefix is lowered along with the name. The binary search compares bytes exactly, so pack
    // entries must be stored in lower case with backslashes to be found.
    for (size_t i = 0; i < total; i++) out[i] = out[i] == '/' ? '\\' : LowerAscii(out[i]);
    *length = total;
    return 1;
}

// The handle is marked in use at once, so a caller that then fails must clear it or the slot is
// lost. Null means that every slot is taken.
FileHandle* LoadClass::AllocHandle()
{
    for (FileHandle& h : handles) {
        if (!h.inUse) {
            ClearHandle(&h);
            h.inUse = 1;
            return &h;
        }
    }
    return nullptr;
}

bool LoadClass::IsIntact(const FileHandle* handle) const
{
    // Called for handles with memory; for a pack kind that memory comes from the mapping, so
    // mapped is set. Disk and embedded handles count as intact.
    return handle->kind != FILE_KIND_PACK || packs[handle->pack].mapped->Intact();
}

// Compares addresses before reading any field, so a null, foreign or closed handle is refused
// without being dereferenced.
bool LoadClass::OwnsHandle(const FileHandle* handle) const
{
    if (!handle) return false;
    for (const FileHandle& h : handles)
        if (&h == handle) return h.inUse != 0;
    return false;
}

namespace {

// The binary search over a pack's sorted entries: the entry it finds, or -1.
int SearchEntries(const PackSlot& s, const char* name)
{
    // Needs entries sorted by CompareNames. The loop stops with lo and hi as neighbours and both
    // are tested; where a name repeats, the result is whichever copy is hit first.
    if (s.count <= 0) return -1;
    int lo = 0, hi = s.count - 1;
    while (lo < hi - 1) {
        int mid = (lo + hi) / 2;
        int c = CompareNames(s.entries[mid].name, name);
        if (c == 0) return mid;
        if (c > 0)
            hi = mid;
        else
            lo = mid;
    }
    if (CompareNames(s.entries[lo].name, name) == 0) return lo;
    if (CompareNames(s.entries[hi].name, name) == 0) return hi;
    return -1;
}

}  // namespace

int LoadClass::FindInResourceFiles(std::string_view name, int* entry) const
{
    // The pack added first wins when several hold the name.
    for (int p = 0; p < packCount; p++) {
        const PackSlot& s = packs[p];
        int found;
        if (s.index) {
            auto it = s.index->find(name);
            found = it != s.index->end() ? it->second : -1;
        } else {
            // Used when the index could not be allocated. This reads name as a C string, so the
            // view must end at a NUL, as the one from Open does.
            found = SearchEntries(s, name.data());
        }
        if (found >= 0) {
            *entry = found;
            return p;
        }
    }
    return -1;
}

FileHandle* LoadClass::Open(const char* name, int fatalIfMissing)
{
    LockScope scope(lock);
    char resolved[LOAD_PATH_SIZE];
    size_t resolvedLength;
    bool fits = Resolve(name, resolved, sizeof resolved, &resolvedLength) != 0;
    // A name that does not fit skips both lookups; the copy serves the error message.
    if (!fits) CopyString(resolved, name ? name : "");

    FileHandle* h = AllocHandle();
    if (!h) {
        if (fatalIfMissing) FatalError("Too many files open - Unable to get a free file pointer !");
        return nullptr;
    }

    if (fits && diskFirst) {
        char path[2 * LOAD_PATH_SIZE];
        size_t used = 0;
        // The base path goes in front of relative names only.
        if (!IsAbsoluteLoadName(resolved)) {
            used = strlen(basePath);
            memcpy(path, basePath, used);
        }
        memcpy(path + used, resolved, resolvedLength + 1);
        // Only a plain file: a folder holds no bytes, and a FIFO or a device would block or never end.
        FILE* f = platform::OpenRegularFile(path, nullptr);
        if (f) {
            // A new FILE may sit where a closed one was: the cached position is not its.
            cachedFile = nullptr;
            long size = FileLength(f);
            if (size >= 0) {
                h->size = uint32_t(size);
                h->file = f;
                h->kind = FILE_KIND_DISK;
                return h;
            }
            // A file whose length cannot be used is closed, and the search goes on in the packs.
            fclose(f);
        }
    }

    int entry = -1;
    int pack = fits ? FindInResourceFiles(std::string_view(resolved, resolvedLength), &entry) : -1;
    if (pack >= 0) {
        const PackSlot& s = packs[pack];
        const PackEntry& e = s.entries[entry];
        h->pack = pack;
        h->entry = entry;
        h->size = e.size;
        // Directory offsets count from the end of the header, so base + position is an offset from
        // the start of the pack. InstallDirectory has checked that the sum fits 32 bits.
        h->base = uint32_t(PACK_HEADER_SIZE) + e.dataOffset;
        h->position = 0;
        // The kind tells Close that file and memory are borrowed from the slot and must be left
        // open.
        h->kind = s.ownFile ? FILE_KIND_PACK : FILE_KIND_EMBEDDED;
        h->file = s.file;
        h->memory = s.memory;
        return h;
    }

    // Gives the slot taken by AllocHandle back.
    ClearHandle(h);
    if (fatalIfMissing) FatalError("Unable to open file '%s' !", resolved);
    return nullptr;
}

int LoadClass::Read(void* buffer, int n, FileHandle* handle)
{
    LockScope scope(lock);
    if (!buffer || !OwnsHandle(handle)) return 0;
    int64_t count = n;
    // Cuts the request at the end of the file: size 100, position 90 and n 20 leave 10. At the
    // end, or for a negative n, the count is not positive and 0 is returned.
    if (int64_t(handle->position) + count >= int64_t(handle->size)) count = int64_t(handle->size) - handle->position;
    if (count <= 0) return 0;

    if (handle->memory) {
        memcpy(buffer, handle->memory + handle->base + handle->position, size_t(count));
        // Tested after the copy, so a pack cut short meanwhile is noticed too; the position then
        // stays where it was.
        if (!IsIntact(handle)) return 0;
    } else {
        uint32_t at = handle->base + handle->position;
        // Handles of one pack share a FILE, so the stream may stand where another handle left it.
        // The seek is skipped when this read continues at the cached position.
        if (handle->file != cachedFile || cachedPosition != at) {
            if (fseek(handle->file, long(at), SEEK_SET) != 0) {
                cachedFile = nullptr;
                return 0;
            }
        }
        count = int64_t(fread(buffer, 1, size_t(count), handle->file));
        // A short fread moves both positions by the bytes really read, keeping them in step with
        // the stream.
        cachedFile = handle->file;
        cachedPosition = at + uint32_t(count);
    }
    handle->position += uint32_t(count);
    return int(count);
}

// Returns the characters stored, or -1 at the end, so an empty line (0) differs from no line. CR
// ends a line and LF is dropped wherever it stands: "ab\r\ncd" gives "ab", then "cd", the second
// call skipping the LF. A file that ends in CR LF yields one more empty line before -1. A line
// longer than size - 1 continues in the next call.
int LoadClass::ReadLine(char* buffer, int size, FileHandle* handle)
{
    LockScope scope(lock);
    // A buffer of no bytes has no room even for the terminator.
    if (!buffer || size <= 0) return 0;
    // With room for the terminator alone, nothing is consumed from the file.
    if (size - 1 < 1) {
        buffer[0] = 0;
        return 0;
    }
    if (!OwnsHandle(handle) || handle->position >= handle->size) return -1;

    int stored = 0;
    if (handle->memory) {
        const uint8_t* p = handle->memory + handle->base;
        while (stored < size - 1 && handle->position < handle->size) {
            char c = char(p[handle->position++]);
            if (c == 13) break;
            if (c == 10) continue;
            buffer[stored++] = c;
        }
        if (!IsIntact(handle)) {
            // A pack cut short since it was opened: the line is not taken, and the file ends.
            handle->position = handle->size;
            stored = 0;
        }
    } else {
        while (stored < size - 1 && handle->position < handle->size) {
            uint32_t at = handle->base + handle->position;
            // The one window serves all handles and is matched by FILE and absolute offset: start
            // 1000 and length 512 cover 1000 to 1511. Testing at < aheadStart first keeps the
            // unsigned subtraction from wrapping.
            if (aheadFile != handle->file || at < aheadStart || at - aheadStart >= aheadLength) {
                if (!FillReadAhead(handle)) {
                    // A file cut short since it was opened ends the line like its end would.
                    handle->position = handle->size;
                    break;
                }
            }
            char c = char(readAhead[at - aheadStart]);
            handle->position++;
            if (c == 13) break;
            if (c != 10) buffer[stored++] = c;
        }
    }
    buffer[stored] = 0;
    return stored;
}

// Moves the handle's position alone; the next stream read does the actual seek. With whence 2 the
// offset counts back from the end: 10 in a file of 100 gives 90. Any other whence keeps the
// position.
void LoadClass::Seek(int offset, FileHandle* handle, int whence)
{
    if (!OwnsHandle(handle)) return;
    uint32_t pos = handle->position;
    if (whence == 0)
        pos = uint32_t(offset);
    else if (whence == 1)
        pos = handle->position + uint32_t(offset);
    else if (whence == 2)
        pos = handle->size - uint32_t(offset);
    // Compared unsigned: a position before the start counts as past the end.
    if (pos > handle->size) pos = handle->size;
    handle->position = pos;
}

int LoadClass::GetSize(FileHandle* handle)
{
    if (!OwnsHandle(handle)) return 0;
    // The cast cannot turn negative, because FileLength and InstallDirectory refuse sizes above
    // INT_MAX.
    return int(handle->size);
}

void LoadClass::Close(FileHandle* handle)
{
    LockScope scope(lock);
    // A handle closed twice is already free: its file must not be closed again.
    if (!OwnsHandle(handle)) return;
    if (handle->kind == FILE_KIND_DISK && handle->file) {
        // A later file may get the same FILE address, and a stale cache would then skip a needed
        // seek or hand out the old file's bytes.
        if (cachedFile == handle->file) cachedFile = nullptr;
        if (aheadFile == handle->file) aheadFile = nullptr;
        fclose(handle->file);
    }
    ClearHandle(handle);
}

int LoadClass::FillReadAhead(FileHandle* handle)
{
    uint32_t at = handle->base + handle->position;
    // The window is invalid until the new bytes are in, so a failed seek or read leaves none
    // behind.
    aheadFile = nullptr;
    if (handle->file != cachedFile || cachedPosition != at) {
        if (fseek(handle->file, long(at), SEEK_SET) != 0) {
            cachedFile = nullptr;
            return 0;
        }
    }
    // Stops at the end of this entry, even where the pack's FILE goes on with other data.
    uint32_t want = std::min<uint32_t>(uint32_t(sizeof readAhead), handle->size - handle->position);
    size_t got = fread(readAhead, 1, want, handle->file);
    cachedFile = handle->file;
    // The stream now stands beyond the handle's own position, so a Read that follows sees the
    // mismatch and seeks back.
    cachedPosition = at + uint32_t(got);
    if (got == 0) return 0;
    aheadFile = handle->file;
    aheadStart = at;
    aheadLength = uint32_t(got);
    return 1;
}

// On success the slot takes over directory, into which the entry names point. On 0 the slot is
// unchanged and the caller must delete directory.
int LoadClass::InstallDirectory(PackSlot* slot, uint8_t* directory, uint32_t directorySize, uint64_t dataSize)
{
    ByteReader r(directory, directorySize);
    int32_t count = r.I32();
    // The product is formed in 64 bits, so a huge count cannot wrap; once this holds, namesSize
    // below cannot go under zero.
    if (!r.Ok() || count < 0 || uint64_t(count) * PACK_ENTRY_SIZE > r.Remaining()) return 0;
    const char* names = reinterpret_cast<const char*>(directory) + 4 + size_t(count) * PACK_ENTRY_SIZE;
    size_t namesSize = directorySize - 4 - size_t(count) * PACK_ENTRY_SIZE;

    PackEntry* entries = new (std::nothrow) PackEntry[count > 0 ? count : 1];
    if (!entries) return 0;
    for (int32_t i = 0; i < count; i++) {
        r.U32();
        r.U32();
        uint32_t size = r.U32();
        uint32_t dataOffset = r.U32();
        uint32_t nameOffset = r.U32();
        // Every name ends inside the names area and every file inside the pack's data.
        bool sound = nameOffset < namesSize && memchr(names + nameOffset, 0, namesSize - nameOffset) &&
                     uint64_t(dataOffset) + size <= dataSize && size <= uint32_t(INT_MAX) &&
                     uint64_t(PACK_HEADER_SIZE) + dataOffset + size <= 0xFFFFFFFFull;
        // One bad entry rejects the whole pack.
        if (!sound) {
            delete[] entries;
            return 0;
        }
        entries[i].size = size;
        entries[i].dataOffset = dataOffset;
        entries[i].name = names + nameOffset;
    }
    std::sort(entries, entries + count,
              [](const PackEntry& a, const PackEntry& b) { return CompareNames(a.name, b.name) < 0; });
    // These fields are set before the index is built, because SearchEntries reads them from the
    // slot.
    slot->directory = directory;
    slot->count = count;
    slot->entries = entries;
    slot->names = names;
    // Each name maps to the entry the binary search finds for it, also where a pack repeats a name.
    slot->index = new (std::nothrow) PackIndex();
    // Without the index the pack still works: lookups use the binary search.
    if (slot->index) {
        slot->index->reserve(size_t(count));
        for (int32_t i = 0; i < count; i++) {
            std::string_view n(entries[i].name);
            if (slot->index->find(n) == slot->index->end()) slot->index->emplace(n, SearchEntries(*slot, entries[i].name));
        }
    }
    return 1;
}

int LoadClass::AddResourceFile(const char* fileName)
{
    LockScope scope(lock);
    if (packCount >= MAX_RESOURCE_FILES || !fileName) return 0;
    cachedFile = nullptr;
    FILE* f = platform::OpenRegularFile(fileName, nullptr);
    if (!f) return 0;
    // Set before the first read; without the memory the FILE keeps its own small buffer.
    char* buffer = new (std::nothrow) char[PACK_STREAM_BUFFER];
    // The buffer must outlive the FILE, so both the failure path and FreeSlot close the file
    // before deleting it.
    if (buffer) setvbuf(f, buffer, _IOFBF, PACK_STREAM_BUFFER);
    auto fail = [&]() {
        fclose(f);
        delete[] buffer;
        return 0;
    };
    uint8_t header[PACK_HEADER_SIZE];
    long fileSize = FileLength(f);
    if (fileSize < long(PACK_HEADER_SIZE) || fread(header, 1, sizeof header, f) != sizeof header) return fail();
    ByteReader r(header, sizeof header);
    bool magic = memcmp(header, PACK_MAGIC, PACK_MAGIC_SIZE) == 0;
    r.Seek(96);
    uint32_t directorySize = r.U32();
    uint32_t version = r.U32();
    uint32_t scrambled = r.U32();
    uint64_t afterHeader = uint64_t(fileSize) - PACK_HEADER_SIZE;
    // A pack whose directory does not fit the file is taken as missing.
    if (!magic || version > PACK_MAX_VERSION || directorySize < 4 || directorySize > afterHeader) return fail();
    uint8_t* directory = new (std::nothrow) uint8_t[directorySize];
    // The directory follows the header directly, so the stream already stands at its first byte.
    if (!directory || fread(directory, 1, directorySize, f) != directorySize) {
        delete[] directory;
        return fail();
    }
    if (scrambled) Descramble(directory, directorySize);

    // The slot counts once packCount is raised at the end; until then a failure leaves it free for
    // the next pack.
    PackSlot* slot = &packs[packCount];
    ClearSlot(slot);
    if (!InstallDirectory(slot, directory, directorySize, afterHeader)) {
        delete[] directory;
        return fail();
    }
    slot->file = f;
    slot->ownFile = 1;
    slot->streamBuffer = buffer;
    // Entries are read from the pack mapped into memory where it can be, the FILE kept beside it.
    platform::MappedFile* mapped = new (std::nothrow) platform::MappedFile;
    // The offsets were checked against fileSize, so a mapping of another size is not used and
    // reads go through the FILE.
    if (mapped && mapped->Open(f) && mapped->Size() == uint64_t(fileSize)) {
        slot->mapped = mapped;
        slot->memory = mapped->Bytes(0, size_t(fileSize));
    } else {
        delete mapped;
    }
    CopyString(slot->name, fileName);
    packCount++;
    return 1;
}

int LoadClass::AddEmbeddedResourceFile(const char* resourceName)
{
    LockScope scope(lock);
    // A full table ends the program here, as does a version that is too new, whereas
    // AddResourceFile answers both with 0.
    if (packCount >= MAX_RESOURCE_FILES)
        FatalError("Unable to load resourcefile ! To much files (max %d) !", MAX_RESOURCE_FILES);
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!FindEmbeddedResource(resourceName, PACK_RESOURCE_TYPE, &data, &size) || !data) return 0;
    if (size < PACK_HEADER_SIZE || memcmp(data, PACK_MAGIC, PACK_MAGIC_SIZE) != 0) return 0;
    ByteReader r(data, PACK_HEADER_SIZE);
    r.Seek(96);
    uint32_t directorySize = r.U32();
    uint32_t version = r.U32();
    uint32_t scrambled = r.U32();
    if (version > PACK_MAX_VERSION)
        FatalError("The resourcefile '%s' was created with a newer version of packwright (%d<->%d)!", resourceName,
                   int(version), int(PACK_MAX_VERSION));
    uint64_t afterHeader = uint64_t(size) - PACK_HEADER_SIZE;
    if (directorySize < 4 || directorySize > afterHeader || afterHeader > 0xFFFFFFFFull) return 0;
    uint8_t* directory = new (std::nothrow) uint8_t[directorySize];
    if (!directory) return 0;
    // Copied because Descramble writes in place and FreeSlot deletes the directory, while the
    // resource bytes are constant and not owned.
    memcpy(directory, data + PACK_HEADER_SIZE, directorySize);
    if (scrambled) Descramble(directory, directorySize);

    PackSlot* slot = &packs[packCount];
    ClearSlot(slot);
    if (!InstallDirectory(slot, directory, directorySize, afterHeader)) {
        delete[] directory;
        return 0;
    }
    // Entries are read straight from the registered bytes. With ownFile 0, Open marks their
    // handles FILE_KIND_EMBEDDED, which need no check of a mapping.
    slot->memory = data;
    slot->ownFile = 0;
    packCount++;
    return 1;
}
