// Record-file bytes from a list of records.
#include "tools/record_table_writer.h"

#include "core/byte_writer.h"

#include "core/safeguards.h"

std::vector<uint8_t> BuildRecordFileBytes(const char* headerName, double version, const std::vector<TableRecord>& records)
{
    ByteWriter w;
    w.String(headerName, 15);
    w.I32(int32_t(records.size()));
    w.F64(version);
    for (const TableRecord& r : records) w.Write(r.bytes.data(), r.bytes.size());
    uint32_t offset = 27;
    for (const TableRecord& r : records) {
        w.U32(offset);
        w.I32(r.id);
        w.U32(uint32_t(r.bytes.size()));
        offset += uint32_t(r.bytes.size());
    }
    return w.Bytes();
}
