// The records of the export files and tables as the export and the import read them: whole records by
// index, and the stored fields they look at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RecordFile;

// Byte offsets of the picture names (40-byte fields) in the stored records.
constexpr size_t PICTURE_FIELD_SIZE = 40;
constexpr size_t PLAYER_PICTURE_AT = 32;
constexpr size_t CLUB_BIG_PICTURE_AT = 30;
constexpr size_t CLUB_SMALL_PICTURE_AT = 70;

// Reads record i of a table opened for reading, its id through id; 0 when it cannot be read.
int ReadRecordAt(RecordFile& file, int i, std::vector<uint8_t>* out, int32_t* id);
// Reads the first record with the id; 0 when the table does not hold it.
int ReadRecordById(RecordFile& file, int id, std::vector<uint8_t>* out);
// The picture field at the offset, when the record holds it and it is a plain name of its folder.
const char* PlainPictureAt(const std::vector<uint8_t>& record, size_t offset);
// Whether the id is in the list; otherwise adds it.
bool SeenBefore(std::vector<int32_t>* ids, int32_t id);
