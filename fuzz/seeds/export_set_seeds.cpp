// Seeds for the export-set fuzz target: a league set, a club set and a player set, written by the
// record writers.
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "fuzz/export_set_fuzz.h"
#include "fuzz/seeds/seed_registry.h"
#include "tools/record_table_writer.h"

namespace {

TableRecord SquadPlayer(int32_t id, const char* name, int club)
{
    // Zeroing the record first gives every field not set here a fixed value, so the seeds come out
    // the same on each run.
    PlayerRecord p{};
    CopyString(p.name, name);
    CopyString(p.picture, "face.spr");
    p.clubId = club;
    p.hasClub = 1;
    return MakeTableRecord(id, p);
}

}  // namespace

TWK_FUZZ_SEEDS(export_set)
{
    ClubRecord club{};
    CopyString(club.name, "FC Musterstadt");
    CopyString(club.bigPicture, "big.spr");
    // Unlike the big picture, this name carries a folder step.
    CopyString(club.smallPicture, "../small.spr");
    // The count matches the two entries filled below, whose ids 1 and 2 are those of the player
    // records in the squad table.
    club.squadCount = 2;
    club.squad[0] = {1, "Karl Berger"};
    club.squad[1] = {2, "Otto Meier"};
    // Id 7 ties the set together: the players' club id and the league's first entry both refer to
    // it.
    const TableRecord c = MakeTableRecord(7, club);
    LeagueRecord league{};
    CopyString(league.name, "Oberliga");
    league.clubCount = 2;
    league.clubs[0] = {7, "FC Musterstadt"};
    // No club record has id 8, so the league set also holds a reference that finds nothing.
    league.clubs[1] = {8, "Gone"};

    const std::vector<TableRecord> squad = {SquadPlayer(1, "Karl Berger", 7), SquadPlayer(2, "Otto Meier", 7)};
    const std::vector<uint8_t> leagues = BuildRecordFileBytes("EXPORT Liga", 1.1, {MakeTableRecord(3, league)});
    // The set's own table is titled "EXPORT", the tables that go with it "EXP".
    WriteSeed(folder, "leagues",
              FrameExportSet(EXPORT_SET_LEAGUES, leagues, BuildRecordFileBytes("EXP Verein", 1.1, {c}),
                             BuildRecordFileBytes("EXP Spieler", 1.1, squad)));
    // The same record is given twice, which makes a table with a duplicate id 7.
    WriteSeed(folder, "clubs",
              FrameExportSet(EXPORT_SET_CLUBS, {}, BuildRecordFileBytes("EXPORT Verein", 1.1, {c, c}),
                             BuildRecordFileBytes("EXP Spieler", 1.1, squad)));
    WriteSeed(folder, "players", FrameExportSet(EXPORT_SET_PLAYERS, {}, {}, BuildRecordFileBytes("EXPORT Spieler", 1.1, squad)));
}
