// Builds record-file bytes directly from records, for fixtures, seeds and damaged tables in tests.
#pragma once

#include <cstdint>
#include <vector>

struct TableRecord {
    int32_t id;
    std::vector<uint8_t> bytes;
    bool operator==(const TableRecord&) const = default;
};

// A packed record file: header (name, count, version), the records from 27, the index at the end.
std::vector<uint8_t> BuildRecordFileBytes(const char* headerName, double version, const std::vector<TableRecord>& records);
