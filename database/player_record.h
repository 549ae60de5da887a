// The stored player of the table "spieler" (286 bytes) and its codec to and from a Player.
#pragma once

#include "core/byte_writer.h"
#include "database/face_descriptor.h"
#include "database/player.h"

#include <cstddef>
#include <cstdint>

constexpr size_t PLAYER_RECORD_SIZE = 286;
constexpr const char* PLAYER_TABLE = "spieler";
constexpr const char* PLAYER_TABLE_HEADER = "TWK Spieler";
// Picture name that stands for a player without a picture.
constexpr const char* NO_PLAYER_PICTURE = "q_mark_064.spr";

// Fields in stored order; the comment gives each one's byte offset. Text fields always hold a NUL.
struct PlayerRecord {
    char name[32];             // 0
    char picture[40];          // 32: "q_mark_064.spr" means no picture
    FaceDescriptor face;       // 72
    uint32_t hasClub;          // 134: 1 when clubId is not -1
    int32_t clubId;            // 138: -1 for none
    uint32_t age;              // 142
    uint32_t height;           // 146
    uint32_t weight;           // 150
    uint32_t nationCode;       // 154
    uint32_t positionCode;     // 158: the skill model's specific position, never a group code
    int32_t skills[SKILL_COUNT];       // 162
    uint32_t words[PLAYER_WORD_COUNT];  // 242
    uint32_t strength;         // 274
    uint32_t valueField;       // 278
    uint32_t listedPosition;   // 282: the position shown in lists, may be a group code

    bool operator==(const PlayerRecord&) const = default;
};

// Reads the first 286 bytes of data; returns 0 and clears out when there are fewer.
int ReadPlayerRecord(const void* data, size_t size, PlayerRecord* out);
// Appends exactly 286 bytes.
void WritePlayerRecord(const PlayerRecord& rec, ByteWriter& out);

// Clears the record and stores the player's fields and strength; face, club and listed position stay 0.
void EncodePlayerRecord(PlayerRecord* out, const Player* p);
// Fills the player from the record. A picture that is empty or language text 0 becomes
// "q_mark_064.spr" in both the record and the player.
void DecodePlayerRecord(Player* p, PlayerRecord* rec);
