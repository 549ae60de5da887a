// Fuzz target: the player, club and league record readers and codecs on arbitrary record bytes.
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// What a reader accepts, written back, reads as the same record.
template <typename Record, typename Reader, typename Writer>
void CheckRoundTrip(const Record& rec, Reader read, Writer write)
{
    ByteWriter w;
    write(rec, w);
    Record again;
    // The read comes first: if it fails, the short circuit keeps the comparison from looking at a
    // record that was not filled.
    if (!read(w.Bytes().data(), w.Size(), &again) || !(again == rec)) __builtin_trap();
}

}  // namespace

// Tries the same bytes as a player, a club and a league in turn; a refusal by one reader just
// moves on to the next kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192) return 0;

    static PlayerRecord player;
    if (ReadPlayerRecord(data, size, &player)) {
        CheckRoundTrip(player, ReadPlayerRecord, WritePlayerRecord);
        Player p;
        DecodePlayerRecord(&p, &player);
        // A length of at least the array size would mean that the terminator is missing from the
        // array.
        if (strlen(p.name) >= sizeof p.name || strlen(p.picture) >= sizeof p.picture) __builtin_trap();
        int s = p.GetStrength();
        if (s < 0 || s > 99) __builtin_trap();
        // The results of these calls are dropped; what counts is that they finish for any record
        // the reader accepts.
        p.GetRatingC();
        p.GetRatingD();
        p.GetMarketValue();
        p.GetSalaryDemand(3, false);
        PlayerRecord again;
        EncodePlayerRecord(&again, &p);
    }

    static ClubRecord club;
    if (ReadClubRecord(data, size, &club)) {
        CheckRoundTrip(club, ReadClubRecord, WriteClubRecord);
        Club c;
        DecodeClubHead(&c, &club);
        if (strlen(c.name) >= sizeof c.name) __builtin_trap();
        EncodeClubHead(&club, &c);
    }
    // Runs even when the full record was refused, so the head reader also meets bytes that the
    // full reader turns down.
    ReadClubHead(data, size, &club);

    static LeagueRecord league;
    if (ReadLeagueRecord(data, size, &league)) {
        CheckRoundTrip(league, ReadLeagueRecord, WriteLeagueRecord);
        League l;
        DecodeLeagueHead(&l, &league);
        EncodeLeagueHead(&league, &l);
    }
    ReadLeagueHead(data, size, &league);
    return 0;
}
