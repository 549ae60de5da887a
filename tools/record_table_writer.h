// Builds record-file bytes directly from records, for fixtures, seeds and damaged tables in tests.
#pragma once

#include <cstdint>
#include <vector>

struct ClubRecord;
struct LeagueRecord;
struct PlayerRecord;

struct TableRecord {
    int32_t id;
    std::vector<uint8_t> bytes;
    bool operator==(const TableRecord&) const = default;
};

// The record of the id as its codec writes it.
TableRecord MakeTableRecord(int32_t id, const PlayerRecord& record);
TableRecord MakeTableRecord(int32_t id, const ClubRecord& record);
TableRecord MakeTableRecord(int32_t id, const LeagueRecord& record);

// A packed record file: header (name, count, version), the records from 27, the index at the end.
std::vector<uint8_t> BuildRecordFileBytes(const char* headerName, double version, const std::vector<TableRecord>& records);
// Writes the packed record file of the current version to path (a program name); 1, or 0.
int WriteRecordFile(const char* path, const char* headerName, const std::vector<TableRecord>& records);
