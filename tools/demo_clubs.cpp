// A data set of five clubs with their players.
#include "tools/demo_clubs.h"

#include "core/strings.h"
#include "database/club_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "tools/home_file.h"
#include "tools/record_table_writer.h"

#include <vector>

#include "core/safeguards.h"

namespace {

// Big club pictures of the demo home.
const char* const kPictures[] = {"lions_64x64.spr", "eagles_64x64.spr"};

// The strength serves both as the club's average and as the strength of each of its players. The
// players count becomes squadCount and indexes the squad, so it must fit that array.
struct DemoClub {
    int32_t id;
    const char* name;
    uint16_t nation;
    uint16_t strength;
    int players;
    int picture;  // into kPictures, -1 for none
};

// Four clubs of nation 12, one of them without players, and one of nation 30.
const DemoClub kClubs[] = {
    {1, "Rovers", 12, 65, 2, 0}, {2, "United", 12, 52, 1, 1}, {3, "Athletic", 12, 40, 2, -1},
    {4, "City", 12, 77, 0, -1},  {5, "Harbour", 30, 58, 1, -1},
};

}  // namespace

// Builds both tables in memory and hands them to WriteHomeFiles together at the end. The data set
// name is joined into a path, so it must not be null.
int WriteDemoClubDataSet(const char* home, const char* dataSet, std::string* error)
{
    std::vector<TableRecord> clubs, players;
    // Runs on across the clubs so that ids stay unique: Rovers get 1 and 2, United 3, Athletic 4
    // and 5, City none and Harbour 6.
    int32_t playerId = 1;
    for (const DemoClub& c : kClubs) {
        // Starts zeroed, so squad slots beyond the club's players stay empty.
        ClubRecord club{};
        CopyString(club.name, c.name);
        CopyString(club.bigPicture, c.picture >= 0 ? kPictures[c.picture] : NO_BIG_CLUB_PICTURE);
        CopyString(club.smallPicture, NO_SMALL_CLUB_PICTURE);
        CopyString(club.soundName, "frei.wav");
        club.nationCode = c.nation;
        club.averageStrength = c.strength;
        club.squadCount = uint32_t(c.players);
        club.kitA = club.kitB = NoKit();
        // Both counters advance together, but p restarts with each club: names and ages begin
        // again at "Player 1" and 20.
        for (int p = 0; p < c.players; p++, playerId++) {
            PlayerRecord player{};
            FormatString(player.name, sizeof player.name, "%s Player %d", c.name, p + 1);
            CopyString(player.picture, NO_PLAYER_PICTURE);
            player.hasClub = 1;
            player.clubId = c.id;
            player.age = 20 + uint32_t(p);
            player.nationCode = c.nation;
            player.strength = c.strength;
            players.push_back(MakeTableRecord(playerId, player));
            // The link is stored on both sides: the player holds the club's id, the squad slot the
            // player's id and a copy of the name. Change them together.
            club.squad[p].playerId = uint32_t(playerId);
            CopyString(club.squad[p].name, player.name);
        }
        clubs.push_back(MakeTableRecord(c.id, club));
    }
    const std::string folder = std::string("editor/") + dataSet;
    const std::vector<HomeFile> tables = {
        {folder + "/verein.twk", BuildRecordFileBytes(CLUB_TABLE_HEADER, RECORD_FILE_VERSION, clubs)},
        {folder + "/spieler.twk", BuildRecordFileBytes(PLAYER_TABLE_HEADER, RECORD_FILE_VERSION, players)},
    };
    return WriteHomeFiles(home, {folder.c_str()}, tables, error);
}
