// The record file of every table and export file: header, records back to back, index at the end.
//
// Layout (little-endian, packed): header name 15 bytes (NUL-terminated, zero-filled), count N int32 at
// 15, version f64 at 19, the N records from 27 in index order without gaps, then N index entries
// {offset u32, id int32, size u32} as the last 12 N bytes of the file.
//
// One object serves one operation at a time: Open, then reads or changes, then Close. A rewrite
// (mode 2) builds the new table beside the old one and replaces it only at Close, so until then, and
// after any failure, the old table stays whole.
#pragma once

#include "platform/file.h"
#include "platform/mapped_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr double RECORD_FILE_VERSION = 1.1;
constexpr int RECORD_HEADER_NAME_SIZE = 15;
constexpr int RECORD_HEADER_SIZE = 27;  // name, count, version
constexpr int RECORD_INDEX_ENTRY_SIZE = 12;

struct RecordIndexEntry {
    uint32_t offset;
    int32_t id;
    uint32_t size;
};

class RecordFile {
public:
    enum Mode { MODE_READ = 0, MODE_REWRITE = 2, MODE_UPDATE = 3 };

    // headerName: at most 14 characters (the stored field keeps a NUL within its 15 bytes).
    RecordFile(double version, const char* headerName);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // 1/0. Mode 0 read, positioned at the first record; mode 2 rewrite (a missing file starts an empty
    // table); mode 3 update in place through WriteAt. A file whose header name differs or whose
    // header and index do not describe a packed table opens as 0 in every mode and is left unchanged.
    // An opening still pending is closed first.
    int Open(const char* path, int mode);
    // Ends the opening; mode 2 writes and replaces the table, mode 3 rewrites index and count in
    // place. 1 when everything was written (or nothing was pending), 0 when a write failed, which in
    // mode 2 leaves the old table as it was. The index stays until the next Open: Count, HasId,
    // IndexOfId, NextFreeId and Entry go on answering for the table.
    int Close();

    // Mode 0: positions the reading at record i; other modes: only checks i. 0 outside 0..N-1.
    int SeekIndex(int i);
    // Positions the reading at the first record with the id; 0 when absent.
    int SeekId(int id);
    // Mode 0: reads size bytes at the reading position and moves on; 0 (nothing read) when the
    // records end sooner.
    int Read(void* data, uint32_t size);

    // Mode 2: appends bytes after the last record; register them with AddIndexEntry.
    int Write(const void* data, uint32_t size);
    // Registers the bytes written since the last entry as a record with the id; 0, and nothing
    // registered, when size is not their count or the id is below 1 or already in the table (its
    // record could never be found).
    int AddIndexEntry(int id, uint32_t size);
    // Write and AddIndexEntry in one; nothing is written for an id AddIndexEntry would refuse.
    int AppendRecord(int id, const void* data, uint32_t size);
    // Mode 2: removes record i; 0 outside 0..N-1.
    int Delete(int i);
    // Modes 2 and 3: overwrites record i; 0 outside 0..N-1 or when size is not the stored size.
    int WriteAt(int i, const void* data, uint32_t size);

    int HasId(int id) const;
    int IndexOfId(int id) const;  // -1 when absent
    int NextFreeId() const;       // highest id + 1; 1 for an empty table; -1 when the highest is INT32_MAX

    int Count() const { return int(index.size()); }
    // Entry i, or null outside 0..N-1.
    const RecordIndexEntry* Entry(int i) const;
    // The header version: the constructor's, or the one the last mode 0 opening read.
    double Version() const { return headerVersion; }
    int Mode() const { return mode; }
    int IsOpen() const { return !closed; }
    const char* HeaderName() const { return expectedName; }

private:
    int LoadTable(bool withData, FILE** keep);
    // Ends whatever is open; keepIndex leaves the index of the table as the opening left it.
    void Reset(bool keepIndex);
    int CloseRewrite();
    int CloseUpdate();
    uint32_t DataEnd() const;

    char expectedName[16];
    int mode;
    double headerVersion;
    std::vector<RecordIndexEntry> index;
    // Mode 0: the table mapped into memory, read straight from there.
    platform::MappedFile mapped;
    // Mode 2, and mode 0 where the table cannot be mapped: the records' bytes, file offset 27 at data[0];
    // in mode 2 also the appended ones.
    std::vector<uint8_t> data;
    uint32_t readPos;  // file offset of the reading, mode 0
    int closed;
    std::string path;
    platform::ReplacementFile rewrite;  // mode 2: the new table, beside the old one until Close puts it in place
    FILE* updateFile;  // mode 3: the table opened for writing in place
};
