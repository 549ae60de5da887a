// Record-file bytes from a list of records.
#include "tools/record_table_writer.h"

#include "core/byte_writer.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "platform/file.h"

#include "core/safeguards.h"

namespace {

// Encodes database records with their own codecs and packs the results into a single file image.
// The overloads pick the codec by record type, after which a record is just an id and its bytes.
// The image is the header, the records back to back and then an index, so the bytes can also be
// altered between the two steps.
template <typename Record>
TableRecord Encoded(int32_t id, const Record& record, void (*write)(const Record&, ByteWriter&))
{
    ByteWriter w;
    write(record, w);
    return {id, w.Bytes()};
}

}  // namespace

TableRecord MakeTableRecord(int32_t id, const PlayerRecord& record) { return Encoded(id, record, WritePlayerRecord); }
TableRecord MakeTableRecord(int32_t id, const ClubRecord& record) { return Encoded(id, record, WriteClubRecord); }
TableRecord MakeTableRecord(int32_t id, const LeagueRecord& record) { return Encoded(id, record, WriteLeagueRecord); }

std::vector<uint8_t> BuildRecordFileBytes(const char* headerName, double version, const std::vector<TableRecord>& records)
{
    ByteWriter w;
    w.String(headerName, 15);
    w.I32(int32_t(records.size()));
    w.F64(version);
    for (const TableRecord& r : records) w.Write(r.bytes.data(), r.bytes.size());
    // The header takes 15 + 4 + 8 = 27 bytes; a change to it must change this start too.
    uint32_t offset = 27;
    for (const TableRecord& r : records) {
        // Entries follow the order of the list, with ids neither sorted nor checked for
        // duplicates. Records of 100 and 50 bytes get the offsets 27 and 127, and the index itself
        // begins at 177.
        w.U32(offset);
        w.I32(r.id);
        w.U32(uint32_t(r.bytes.size()));
        offset += uint32_t(r.bytes.size());
    }
    return w.Bytes();
}

int WriteRecordFile(const char* path, const char* headerName, const std::vector<TableRecord>& records)
{
    const std::vector<uint8_t> bytes = BuildRecordFileBytes(headerName, RECORD_FILE_VERSION, records);
    return platform::WriteWholeFile(path, bytes.data(), bytes.size());
}
