// Reading whole records of export files and tables.
#include "editor/export_files.h"

#include "database/record_file.h"
#include "editor/copy_job.h"

#include <algorithm>

#include "core/safeguards.h"

// Reads one whole record into the caller's buffer, by index or by id, and checks single fields of
// it; when a read fails the buffer is left empty, so a caller cannot mistake part of a record for
// a whole one.
int ReadRecordAt(RecordFile& file, int i, std::vector<uint8_t>* out, int32_t* id)
{
    const RecordIndexEntry* entry = file.Entry(i);
    out->clear();
    if (!entry || !file.SeekIndex(i)) return 0;
    out->resize(entry->size);
    if (!file.Read(out->data(), entry->size)) {
        out->clear();
        return 0;
    }
    if (id) *id = entry->id;
    return 1;
}

int ReadRecordById(RecordFile& file, int id, std::vector<uint8_t>* out)
{
    const int i = file.IndexOfId(id);
    if (i < 0) {
        out->clear();
        return 0;
    }
    return ReadRecordAt(file, i, out, nullptr);
}

const char* PlainPictureAt(const std::vector<uint8_t>& record, size_t offset)
{
    // The whole field must fit: one at offset 32 needs a record of at least 72 bytes. The pointer
    // returned leads into the record's own bytes.
    if (record.size() < offset + PICTURE_FIELD_SIZE) return nullptr;
    const char* field = reinterpret_cast<const char*>(record.data() + offset);
    return IsPlainPictureField(field, PICTURE_FIELD_SIZE) ? field : nullptr;
}

bool SeenBefore(std::vector<int32_t>* ids, int32_t id)
{
    if (std::find(ids->begin(), ids->end(), id) != ids->end()) return true;
    ids->push_back(id);
    return false;
}
