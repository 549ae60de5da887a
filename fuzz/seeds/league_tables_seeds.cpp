// Seeds for the league-table fuzz target: a league table and a club table, written by the record writers.
#include "database/club_record.h"
#include "database/league_record.h"
#include "fuzz/seeds/seed_registry.h"
#include "tools/record_table_writer.h"

#include "core/strings.h"

TWK_FUZZ_SEEDS(league_tables)
{
    std::vector<TableRecord> leagues;
    // Record n + 1 lists n + 1 clubs with ids 1 to n + 1, so the three leagues hold one, two and
    // three clubs and none lists a club twice.
    for (int n = 0; n < 3; n++) {
        LeagueRecord league{};
        CopyString(league.name, n ? "Oberliga" : "Landesliga");
        league.kind = 1;
        league.nationCode = 12;
        league.clubCount = uint32_t(n + 1);
        for (int k = 0; k <= n; k++) league.clubs[k] = {uint32_t(k + 1), "FC Musterstadt"};
        leagues.push_back(MakeTableRecord(n + 1, league));
    }
    WriteSeed(folder, "leagues", BuildRecordFileBytes("TWK Liga", 1.1, leagues));

    // Ids 1 to 3 are the ones the leagues refer to. Club 1 is named differently here than in the
    // leagues' own lists.
    std::vector<TableRecord> clubs;
    for (int n = 0; n < 3; n++) {
        ClubRecord club{};
        CopyString(club.name, n ? "FC Musterstadt" : "SV Beispiel");
        // The nation whose club list the fuzz target builds.
        club.nationCode = 12;
        club.kitA = club.kitB = NoKit();
        clubs.push_back(MakeTableRecord(n + 1, club));
    }
    WriteSeed(folder, "clubs", BuildRecordFileBytes("TWK Verein", 1.1, clubs));
}
