// A small data set of our own for scripted runs: seven players, four of them in one club.
#include "tools/demo_tables.h"

#include "core/strings.h"
#include "database/club_record.h"
#include "database/player.h"
#include "database/player_record.h"
#include "database/position_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "platform/file.h"
#include "tools/record_table_writer.h"

#include <cstring>
#include <vector>

#include "core/safeguards.h"

namespace {

// Turns a fixed list of players into the bytes of a player table and a club table that agree with
// each other. One loop makes each player's record and, for club members, also fills the next squad
// slot and adds to the strength sum, so the club record is complete only after the loop.
// WriteDemoTables builds both tables in memory before it writes either file.
struct DemoPlayer {
    const char* name;
    int listIndex;  // of the position
    int skill;
    int inClub;
};

// The club's four come first; their club is id 1, "Rovers".
const DemoPlayer kPlayers[] = {
    {"Ralf Rover", 0, 62, 1}, {"Otto Rover", 8, 55, 1}, {"bernd Rover", 14, 71, 1}, {"Anton Rover", 23, 48, 1},
    {"Fritz Free", 3, 66, 0}, {"Emil Free", 12, 44, 0}, {"Dieter Free", 20, 58, 0},
};
constexpr int CLUB_ID = 1;

int Write(const char* folder, const char* table, const std::vector<uint8_t>& bytes)
{
    std::string path = std::string(folder) + "\\" + table + ".twk";
    return platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

}  // namespace

void BuildDemoTables(std::vector<uint8_t>* playerBytes, std::vector<uint8_t>* clubBytesOut)
{
    std::vector<TableRecord> players;
    ClubRecord club{};
    Club head;
    CopyString(head.name, "Rovers");
    EncodeClubHead(&club, &head);
    SetTextField(club.bigPicture, NO_BIG_CLUB_PICTURE);
    SetTextField(club.smallPicture, NO_SMALL_CLUB_PICTURE);
    SetTextField(club.soundName, "frei.wav");
    club.money = 50000000;
    club.amountA = club.amountB = 5000;
    club.nationCode = 12;
    club.kitA = club.kitB = NoKit();
    uint32_t sum = 0;
    for (int i = 0; i < int(sizeof kPlayers / sizeof kPlayers[0]); i++) {
        const DemoPlayer& d = kPlayers[i];
        Player p;
        CopyString(p.name, d.name);
        p.height = 180;
        p.positionCode = int32_t(ListIndexToPosition(uint32_t(d.listIndex)));
        for (double& k : p.skills) k = d.skill;
        PlayerRecord rec;
        // Has to come before the lines below: they set club fields on top of the encoded record,
        // copy its positionCode and later read its strength.
        EncodePlayerRecord(&rec, &p);
        rec.hasClub = uint32_t(d.inClub);
        // Free players carry -1 here together with hasClub 0.
        rec.clubId = d.inClub ? CLUB_ID : -1;
        rec.listedPosition = rec.positionCode;
        players.push_back(MakeTableRecord(i + 1, rec));
        if (d.inClub) {
            SquadEntry& e = club.squad[club.squadCount++];
            // The same i + 1 is the player's id in the player table, which ties the two together:
            // "Anton Rover" at i 3 gets id 4.
            e.playerId = uint32_t(i + 1);
            CopyTextField(e.name, sizeof e.name, d.name, strlen(d.name));
            sum += rec.strength;
        }
    }
    // Whole-number division drops the fraction, so a sum of 237 over four players gives 59. An
    // empty squad gives 0 instead of dividing by zero.
    club.averageStrength = uint16_t(club.squadCount ? sum / club.squadCount : 0);
    *playerBytes = BuildRecordFileBytes(PLAYER_TABLE_HEADER, RECORD_FILE_VERSION, players);
    *clubBytesOut = BuildRecordFileBytes(CLUB_TABLE_HEADER, RECORD_FILE_VERSION, {MakeTableRecord(CLUB_ID, club)});
}

int WriteDemoTables(const char* folder, std::string* error)
{
    std::vector<uint8_t> players, clubs;
    BuildDemoTables(&players, &clubs);
    // The player table goes first; if that write fails, the club table is not attempted.
    if (!Write(folder, PLAYER_TABLE, players) || !Write(folder, CLUB_TABLE, clubs)) {
        if (error) *error = std::string("cannot write the tables into ") + folder;
        return 0;
    }
    return 1;
}
