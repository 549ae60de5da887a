// Seeds for the table-record fuzz target, written by the record writers.
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "fuzz/seeds/seed_registry.h"

#include "core/strings.h"

// Fills one player, one club and one league record by hand and serialises each through its own
// writer into a separate seed. The records start value-initialised, so fields not set here hold
// defined values rather than stack leftovers.
TWK_FUZZ_SEEDS(table_records)
{
    PlayerRecord player{};
    CopyString(player.name, "Karl Berger");
    CopyString(player.picture, "berger.spr");
    player.clubId = -1;
    player.positionCode = 35;
    // Skill k gets 30 + k, so no two skills share a value.
    for (int k = 0; k < SKILL_COUNT; k++) player.skills[k] = 30 + k;
    ByteWriter p;
    WritePlayerRecord(player, p);
    WriteSeed(folder, "player", p.Bytes());

    ClubRecord club{};
    CopyString(club.name, "FC Musterstadt");
    // Matches the two squad entries filled below.
    club.squadCount = 2;
    club.nationCode = 12;
    club.kitA = club.kitB = NoKit();
    club.squad[0] = {1, "Karl Berger"};
    club.squad[1] = {2, "Otto Meier"};
    ByteWriter c;
    WriteClubRecord(club, c);
    WriteSeed(folder, "club", c.Bytes());

    LeagueRecord league{};
    CopyString(league.name, "Oberliga");
    league.kind = 1;
    league.clubCount = 1;
    league.clubs[0] = {1, "FC Musterstadt"};
    ByteWriter l;
    WriteLeagueRecord(league, l);
    WriteSeed(folder, "league", l.Bytes());
}
