// Writes the demo data set's three tables with the record writers.
#include "tools/demo_league_set.h"

#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "tools/home_file.h"
#include "tools/record_table_writer.h"

#include <vector>

#include "core/safeguards.h"

namespace {

// Builds three leagues with their clubs and players in memory, then writes them as three tables
// into one folder. WriteDemoLeagueSet walks kLeagues once and finishes a club's players before the
// club and the clubs before their league, so that each outer record can take in the ids and names
// of the inner ones. WriteTable then saves one list at a time and turns a failure into a message.
constexpr int PLAYERS_PER_CLUB = 3;

const struct {
    const char* name;
    int nation;
    int level;
    int clubs;
} kLeagues[] = {
    {"First Division", DEMO_LEAGUE_SET_NATION, 1, 12},
    {"Second Division", DEMO_LEAGUE_SET_NATION, 2, 12},
    {"Premier League", 2, 1, 10},
};

int WriteTable(const std::string& path, const char* header, const std::vector<TableRecord>& records, std::string* error)
{
    if (WriteRecordFile(path.c_str(), header, records)) return 1;
    if (error) *error = "cannot write " + path;
    return 0;
}

}  // namespace

int WriteDemoLeagueSet(const char* folder, std::string* error)
{
    if (!MakeFolder(folder)) {
        if (error) *error = std::string("cannot make ") + folder;
        return 0;
    }
    std::vector<TableRecord> leagues, clubs, players;
    // Neither counter restarts with a new league, which keeps the ids unique: the second league
    // begins at club 13, and club n owns players 3n - 2 to 3n, so club 13 has 37 to 39.
    int clubId = 1, playerId = 1;
    for (int l = 0; l < int(sizeof kLeagues / sizeof kLeagues[0]); l++) {
        LeagueRecord league{};
        CopyString(league.name, kLeagues[l].name);
        league.kind = 1;
        league.nationCode = uint32_t(kLeagues[l].nation);
        league.optionC = uint16_t(kLeagues[l].level);
        league.clubCount = uint32_t(kLeagues[l].clubs);
        for (int i = 0; i < kLeagues[l].clubs; i++, clubId++) {
            ClubRecord club{};
            FormatString(club.name, sizeof club.name, "%s %d", l == 2 ? "Athletic" : "United", clubId);
            CopyString(club.bigPicture, NO_BIG_CLUB_PICTURE);
            CopyString(club.smallPicture, NO_SMALL_CLUB_PICTURE);
            club.nationCode = uint16_t(kLeagues[l].nation);
            club.kitA = club.kitB = NoKit();
            club.squadCount = PLAYERS_PER_CLUB;
            for (int p = 0; p < PLAYERS_PER_CLUB; p++, playerId++) {
                PlayerRecord player{};
                FormatString(player.name, sizeof player.name, "Player %d", playerId);
                CopyString(player.picture, NO_PLAYER_PICTURE);
                player.hasClub = 1;
                player.clubId = clubId;
                // Ages run from 20 to 31 and start over: player 11 is 31, player 12 is 20 again.
                player.age = uint32_t(20 + playerId % 12);
                player.nationCode = uint32_t(kLeagues[l].nation);
                players.push_back(MakeTableRecord(playerId, player));
                club.squad[p].playerId = uint32_t(playerId);
                CopyString(club.squad[p].name, player.name);
            }
            clubs.push_back(MakeTableRecord(clubId, club));
            league.clubs[i].clubId = uint32_t(clubId);
            CopyString(league.clubs[i].name, club.name);
        }
        leagues.push_back(MakeTableRecord(l + 1, league));
    }
    const std::string base = std::string(folder) + "\\";
    // The && stops at the first table that fails; tables written before it stay in the folder.
    return WriteTable(base + LEAGUE_TABLE + ".twk", LEAGUE_TABLE_HEADER, leagues, error) &&
           WriteTable(base + CLUB_TABLE + ".twk", CLUB_TABLE_HEADER, clubs, error) &&
           WriteTable(base + PLAYER_TABLE + ".twk", PLAYER_TABLE_HEADER, players, error);
}
