// The stored club of the table "verein": a 326-byte head and its squad, and the head's codec.
#pragma once

#include "core/byte_writer.h"
#include "database/club.h"
#include "database/kit_descriptor.h"

#include <cstddef>
#include <cstdint>

constexpr size_t CLUB_HEAD_SIZE = 326;
constexpr size_t SQUAD_ENTRY_SIZE = 34;
constexpr int MAX_SQUAD = 99;
constexpr const char* CLUB_TABLE = "verein";
constexpr const char* CLUB_TABLE_HEADER = "TWK Verein";
// Picture names that stand for a club without a big or small picture.
constexpr const char* NO_BIG_CLUB_PICTURE = "q_mark_064.spr";
constexpr const char* NO_SMALL_CLUB_PICTURE = "q_mark_032.spr";

// One squad player: offset 0 the player id, offset 4 the name at the time of saving.
struct SquadEntry {
    uint32_t playerId;
    char name[30];

    bool operator==(const SquadEntry&) const = default;
};

// Head fields in stored order with their byte offsets, then the squad. Text fields always hold a NUL.
struct ClubRecord {
    char name[30];             // 0
    char bigPicture[40];       // 30: 64 x 64, "q_mark_064.spr" for none
    char smallPicture[40];     // 70: 32 x 32, "q_mark_032.spr" for none
    char soundName[40];        // 110
    char text1[32];            // 150
    uint32_t rangeIndex;       // 182
    uint32_t rating;           // 186
    uint32_t money;            // 190
    uint32_t amountA;          // 194
    uint32_t amountB;          // 198
    uint32_t squadCount;       // 202: 0..99 entries of squad are stored
    uint16_t averageStrength;  // 206
    uint16_t nationCode;       // 208
    uint32_t option;           // 210
    char text2[32];            // 214
    KitDescriptor kitA;        // 246
    KitDescriptor kitB;        // 286
    SquadEntry squad[MAX_SQUAD];  // 326: squadCount entries of 34 bytes

    bool operator==(const ClubRecord&) const = default;
};

// 326 + 34 N bytes.
constexpr size_t ClubRecordSize(uint32_t squadCount) { return CLUB_HEAD_SIZE + SQUAD_ENTRY_SIZE * squadCount; }

// Reads the head of a record of size bytes (at least 326); the squad entries are left zero.
// Returns 0 and clears out when the head is short or its squad count is above 99.
int ReadClubHead(const void* data, size_t size, ClubRecord* out);
// Reads head and squad; returns 0 and clears out as ReadClubHead does, and also when the squad does
// not fit in size bytes.
int ReadClubRecord(const void* data, size_t size, ClubRecord* out);
// Appends the 326 bytes of the head.
void WriteClubHead(const ClubRecord& rec, ByteWriter& out);
// Appends head and squad, 326 + 34 N bytes; a count above 99 is stored as 99.
void WriteClubRecord(const ClubRecord& rec, ByteWriter& out);

// Clears every head field (the squad entries stay) and stores the club's name, big picture and rating.
void EncodeClubHead(ClubRecord* out, const Club* c);
// Fills the club from the head. A picture name equal to language text 0 becomes "q_mark_064.spr"
// (big) or "q_mark_032.spr" (small) in both the record and the club.
void DecodeClubHead(Club* c, ClubRecord* rec);
