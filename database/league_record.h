// The stored league of the table "Liga": a 60-byte head and its member clubs, and the head's codec.
#pragma once

#include "core/byte_writer.h"
#include "database/league.h"

#include <cstddef>
#include <cstdint>

constexpr size_t LEAGUE_HEAD_SIZE = 60;
constexpr size_t LEAGUE_CLUB_ENTRY_SIZE = 34;
constexpr int MAX_LEAGUE_CLUBS = 20;
constexpr const char* LEAGUE_TABLE = "Liga";
constexpr const char* LEAGUE_TABLE_HEADER = "TWK Liga";

// One member club: offset 0 the club id, offset 4 the club's name at the time of saving.
struct LeagueClubEntry {
    uint32_t clubId;
    char name[30];

    bool operator==(const LeagueClubEntry&) const = default;
};

// Head fields in stored order with their byte offsets, then the members. Text fields always hold a NUL.
struct LeagueRecord {
    char name[32];           // 0
    uint32_t kind;           // 32: 1..4
    uint32_t clubCount;      // 36: 0..20 entries of clubs are stored
    uint32_t nationCode;     // 40
    uint32_t averageRating;  // 44
    uint32_t optionA;        // 48
    uint32_t optionB;        // 52
    uint16_t optionC;        // 56: the league level
    uint16_t optionD;        // 58
    LeagueClubEntry clubs[MAX_LEAGUE_CLUBS];  // 60: clubCount entries of 34 bytes

    bool operator==(const LeagueRecord&) const = default;
};

// 60 + 34 N bytes.
constexpr size_t LeagueRecordSize(uint32_t clubCount) { return LEAGUE_HEAD_SIZE + LEAGUE_CLUB_ENTRY_SIZE * clubCount; }

// Reads the head of a record of size bytes (at least 60); the member entries are left zero.
// Returns 0 and clears out when the head is short or its club count is above 20.
int ReadLeagueHead(const void* data, size_t size, LeagueRecord* out);
// Reads head and members; returns 0 and clears out as ReadLeagueHead does, and also when the members
// do not fit in size bytes.
int ReadLeagueRecord(const void* data, size_t size, LeagueRecord* out);
// Appends the 60 bytes of the head.
void WriteLeagueHead(const LeagueRecord& rec, ByteWriter& out);
// Appends head and members, 60 + 34 N bytes; a count above 20 is stored as 20.
void WriteLeagueRecord(const LeagueRecord& rec, ByteWriter& out);

// Clears every head field (the member entries stay) and stores the league's name and kind.
void EncodeLeagueHead(LeagueRecord* out, const League* l);
// The league's name and kind from the head.
void DecodeLeagueHead(League* l, const LeagueRecord* rec);
