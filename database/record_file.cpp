// Opening, checking, reading, rewriting and updating record files.
#include "database/record_file.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/strings.h"
#include "platform/file.h"

#include <bit>
#include <cstring>

#include "core/safeguards.h"

namespace {

constexpr int LOAD_FAILED = 0;
constexpr int LOAD_OK = 1;
constexpr int LOAD_MISSING = -1;

bool ReadAt(FILE* f, long offset, void* dst, size_t n)
{
    if (fseek(f, offset, SEEK_SET) != 0) return false;
    return n == 0 || fread(dst, 1, n, f) == n;
}

bool WriteAll(FILE* f, const void* src, size_t n) { return n == 0 || fwrite(src, 1, n, f) == n; }

}  // namespace

RecordFile::RecordFile(double version, const char* headerName)
    : mode(MODE_READ), headerVersion(version), readPos(RECORD_HEADER_SIZE), closed(1), updateFile(nullptr)
{
    CopyString(expectedName, headerName ? headerName : "");
}

RecordFile::~RecordFile()
{
    if (!closed) Close();
    Reset(false);
}

void RecordFile::Reset(bool keepIndex)
{
    rewrite.Abandon();
    if (updateFile) {
        fclose(updateFile);
        updateFile = nullptr;
    }
    if (!keepIndex) index.clear();
    mapped.Close();
    data.clear();
    data.shrink_to_fit();
    readPos = RECORD_HEADER_SIZE;
    closed = 1;
}

uint32_t RecordFile::DataEnd() const
{
    if (index.empty()) return RECORD_HEADER_SIZE;
    return index.back().offset + index.back().size;
}

// Reads header and index, and checks them against the file before trusting any of it: the name
// within its 15 bytes, a count of 0 or more, an index that fits, packed offsets and records that end
// exactly where the index begins. Mode 0 reads from the table mapped into memory where it can, and then
// leaves the records there.
int RecordFile::LoadTable(bool withData, FILE** keep)
{
    if (platform::IsDirectory(path.c_str())) return LOAD_FAILED;
    FILE* f = nullptr;
    long fileSize = -1;
    if (mode == MODE_READ && !keep && mapped.Open(path.c_str()) && mapped.Size() <= UINT32_MAX) {
        fileSize = long(mapped.Size());
    } else {
        mapped.Close();
        f = platform::OpenFile(path.c_str(), keep ? "r+b" : "rb");
        if (!f) return platform::FileExists(path.c_str()) ? LOAD_FAILED : LOAD_MISSING;
        if (fseek(f, 0, SEEK_END) == 0) fileSize = ftell(f);
    }
    auto readAt = [&](long offset, void* dst, size_t n) {
        return f ? ReadAt(f, offset, dst, n) : mapped.Read(dst, uint64_t(offset), n) != 0;
    };

    uint8_t head[RECORD_HEADER_SIZE];
    bool ok = fileSize >= RECORD_HEADER_SIZE && fileSize <= long(UINT32_MAX) && readAt(0, head, sizeof head);
    int32_t count = 0;
    double version = 0;
    if (ok) {
        ByteReader r(head, sizeof head);
        const uint8_t* name = r.Peek(RECORD_HEADER_NAME_SIZE);
        ok = memchr(name, 0, RECORD_HEADER_NAME_SIZE) && strcmp(reinterpret_cast<const char*>(name), expectedName) == 0;
        r.Skip(RECORD_HEADER_NAME_SIZE);
        count = r.I32();
        version = r.F64();
        ok = ok && count >= 0 && RECORD_HEADER_SIZE + int64_t(RECORD_INDEX_ENTRY_SIZE) * count <= fileSize;
    }
    std::vector<RecordIndexEntry> entries;
    long indexStart = fileSize - long(RECORD_INDEX_ENTRY_SIZE) * count;
    if (ok) {
        // The index where it lies in the mapped table, else read into memory.
        size_t indexSize = size_t(count) * RECORD_INDEX_ENTRY_SIZE;
        const uint8_t* raw = f ? nullptr : mapped.Bytes(uint64_t(indexStart), indexSize);
        std::vector<uint8_t> read;
        if (f) {
            read.resize(indexSize);
            ok = readAt(indexStart, read.data(), read.size());
            raw = read.data();
        }
        ok = ok && (raw || indexSize == 0);
        entries.reserve(ok ? size_t(count) : 0);
        uint64_t expected = RECORD_HEADER_SIZE;
        for (int32_t i = 0; ok && i < count; i++) {
            const uint8_t* p = raw + size_t(i) * RECORD_INDEX_ENTRY_SIZE;
            RecordIndexEntry e;
            if constexpr (std::endian::native == std::endian::little && sizeof e == RECORD_INDEX_ENTRY_SIZE) {
                // The entries as they lie in the file are the entries in memory.
                memcpy(&e, p, sizeof e);
            } else {
                ByteReader r(p, RECORD_INDEX_ENTRY_SIZE);
                e.offset = r.U32();
                e.id = r.I32();
                e.size = r.U32();
            }
            ok = e.offset == expected;
            expected += e.size;
            entries.push_back(e);
        }
        ok = ok && expected == uint64_t(indexStart) && (f || mapped.Intact());
    }
    std::vector<uint8_t> bytes;
    if (ok && withData && f) {
        bytes.resize(size_t(indexStart - RECORD_HEADER_SIZE));
        ok = readAt(RECORD_HEADER_SIZE, bytes.data(), bytes.size());
    }
    if (!ok) {
        if (f) fclose(f);
        mapped.Close();
        return LOAD_FAILED;
    }
    index.swap(entries);
    data.swap(bytes);
    if (mode == MODE_READ) headerVersion = version;
    if (keep)
        *keep = f;
    else if (f)
        fclose(f);
    return LOAD_OK;
}

int RecordFile::Open(const char* newPath, int newMode)
{
    if (!closed) Close();
    Reset(false);
    if (!newPath || (newMode != MODE_READ && newMode != MODE_REWRITE && newMode != MODE_UPDATE)) return 0;
    mode = newMode;
    path = newPath;

    if (mode == MODE_READ) {
        if (LoadTable(true, nullptr) != LOAD_OK) return 0;
    } else if (mode == MODE_UPDATE) {
        if (LoadTable(false, &updateFile) != LOAD_OK) {
            Reset(false);
            return 0;
        }
    } else {
        // A table that exists but cannot be read is an error, not an empty table to write over it.
        if (LoadTable(true, nullptr) == LOAD_FAILED) {
            Reset(false);
            return 0;
        }
        // The new table is put in place by a rename, which a read-only table would not stop: ask for
        // write access to the table itself first, as rewriting it in place would.
        if (platform::FileExists(path.c_str())) {
            FILE* check = platform::OpenFile(path.c_str(), "r+b");
            if (!check) {
                Reset(false);
                return 0;
            }
            fclose(check);
        }
        // Made anew, so that whatever was left at the name (a stale table, a link to another file) is
        // neither written through nor kept.
        if (!rewrite.Open(path, ".tmp")) {
            Reset(false);
            return 0;
        }
    }
    readPos = RECORD_HEADER_SIZE;
    closed = 0;
    return 1;
}

int RecordFile::Close()
{
    if (closed) return 1;
    int ok = 1;
    if (mode == MODE_REWRITE)
        ok = CloseRewrite();
    else if (mode == MODE_UPDATE)
        ok = CloseUpdate();
    Reset(true);
    return ok;
}

int RecordFile::CloseRewrite()
{
    data.resize(DataEnd() - RECORD_HEADER_SIZE);  // bytes written but never registered are dropped
    ByteWriter head;
    head.String(expectedName, RECORD_HEADER_NAME_SIZE);
    head.I32(Count());
    head.F64(headerVersion);
    ByteWriter tail;
    for (const RecordIndexEntry& e : index) {
        tail.U32(e.offset);
        tail.I32(e.id);
        tail.U32(e.size);
    }
    if (!rewrite.IsOpen()) return 0;
    FILE* out = rewrite.File();
    const bool written = WriteAll(out, head.Bytes().data(), head.Size()) && WriteAll(out, data.data(), data.size()) &&
                         WriteAll(out, tail.Bytes().data(), tail.Size());
    // Only a completely written new table replaces the old one, and keeps its permissions.
    if (!written) {
        rewrite.Abandon();
        return 0;
    }
    return rewrite.Commit(platform::GetPermissions(path.c_str()));
}

int RecordFile::CloseUpdate()
{
    ByteWriter tail;
    for (const RecordIndexEntry& e : index) {
        tail.U32(e.offset);
        tail.I32(e.id);
        tail.U32(e.size);
    }
    ByteWriter count;
    count.I32(Count());
    bool ok = fseek(updateFile, long(DataEnd()), SEEK_SET) == 0 && WriteAll(updateFile, tail.Bytes().data(), tail.Size()) &&
              fseek(updateFile, RECORD_HEADER_NAME_SIZE, SEEK_SET) == 0 && WriteAll(updateFile, count.Bytes().data(), 4);
    ok = fclose(updateFile) == 0 && ok;
    updateFile = nullptr;
    return ok;
}

int RecordFile::SeekIndex(int i)
{
    if (closed || i < 0 || i >= Count()) return 0;
    if (mode == MODE_READ) readPos = index[size_t(i)].offset;
    return 1;
}

int RecordFile::SeekId(int id)
{
    int i = IndexOfId(id);
    if (closed || i < 0) return 0;
    readPos = index[size_t(i)].offset;
    return 1;
}

int RecordFile::Read(void* dst, uint32_t size)
{
    if (closed || mode != MODE_READ) return 0;
    if (uint64_t(readPos) + size > DataEnd()) return 0;
    // A mapped table cut short by another program since it was opened reads as ending sooner.
    if (mapped.IsOpen()) {
        if (!mapped.Read(dst, readPos, size)) return 0;
    } else if (size) {
        memcpy(dst, data.data() + (readPos - RECORD_HEADER_SIZE), size);
    }
    readPos += size;
    return 1;
}

int RecordFile::Write(const void* src, uint32_t size)
{
    if (closed || mode != MODE_REWRITE) return 0;
    // Offsets are 32 bits: the table must stay below 4 GiB with its index.
    if (RECORD_HEADER_SIZE + uint64_t(data.size()) + size + uint64_t(Count() + 1) * RECORD_INDEX_ENTRY_SIZE > UINT32_MAX)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(src);
    data.insert(data.end(), p, p + size);
    return 1;
}

int RecordFile::AddIndexEntry(int id, uint32_t size)
{
    if (closed || mode != MODE_REWRITE || id < 1 || HasId(id)) return 0;
    // The size must be exactly what was written since the last entry: with bytes left over, every
    // later entry would point at the wrong bytes.
    uint64_t written = RECORD_HEADER_SIZE + uint64_t(data.size());
    if (DataEnd() + uint64_t(size) != written) return 0;
    index.push_back({DataEnd(), id, size});
    return 1;
}

int RecordFile::AppendRecord(int id, const void* src, uint32_t size)
{
    if (closed || mode != MODE_REWRITE || DataEnd() != RECORD_HEADER_SIZE + data.size()) return 0;
    if (id < 1 || HasId(id)) return 0;
    return Write(src, size) && AddIndexEntry(id, size);
}

int RecordFile::Delete(int i)
{
    if (closed || mode != MODE_REWRITE || i < 0 || i >= Count()) return 0;
    RecordIndexEntry gone = index[size_t(i)];
    auto from = data.begin() + (gone.offset - RECORD_HEADER_SIZE);
    data.erase(from, from + gone.size);
    index.erase(index.begin() + i);
    for (size_t k = size_t(i); k < index.size(); k++) index[k].offset -= gone.size;
    return 1;
}

int RecordFile::WriteAt(int i, const void* src, uint32_t size)
{
    if (closed || i < 0 || i >= Count()) return 0;
    const RecordIndexEntry& e = index[size_t(i)];
    if (size != e.size) return 0;
    if (mode == MODE_REWRITE) {
        if (size) memcpy(data.data() + (e.offset - RECORD_HEADER_SIZE), src, size);
        return 1;
    }
    if (mode != MODE_UPDATE) return 0;
    return fseek(updateFile, long(e.offset), SEEK_SET) == 0 && WriteAll(updateFile, src, size);
}

int RecordFile::HasId(int id) const { return IndexOfId(id) >= 0; }

int RecordFile::IndexOfId(int id) const
{
    for (size_t i = 0; i < index.size(); i++)
        if (index[i].id == id) return int(i);
    return -1;
}

int RecordFile::NextFreeId() const
{
    int highest = 0;
    for (const RecordIndexEntry& e : index)
        if (e.id > highest) highest = e.id;
    // A table read from outside may already hold the largest id.
    if (highest == INT32_MAX) return -1;
    return highest + 1;
}

const RecordIndexEntry* RecordFile::Entry(int i) const
{
    if (i < 0 || i >= Count()) return nullptr;
    return &index[size_t(i)];
}
