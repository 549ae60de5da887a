// Fuzz target: the import of an export set (league, club or player run) from arbitrary export files into
// a small data set; afterwards every table still opens and every record in it reads.
#include "core/byte_reader.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/export_files.h"
#include "editor/importer.h"
#include "fuzz/editor_fuzz_home.h"
#include "fuzz/export_set_fuzz.h"
#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every record of the table reads with its codec.
template <typename Record, typename Reader>
void CheckTable(const std::string& path, const char* header, Reader read)
{
    // An import need not create every table, so a missing one passes; one that exists must open.
    if (!platform::FileExists(path.c_str())) return;
    RecordFile table(1.1, header);
    if (!table.Open(path.c_str(), RecordFile::MODE_READ)) __builtin_trap();
    std::vector<uint8_t> bytes;
    static Record record;
    for (int i = 0; i < table.Count(); i++)
        if (!ReadRecordAt(table, i, &bytes, nullptr) || !read(bytes.data(), bytes.size(), &record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EditorFuzzHome home("twkfuzzexp");
    if (size < EXPORT_SET_FRAME || size > 65536 || home.dir.empty()) return 0;
    // The eight bytes after the run byte hold the two sizes.
    ByteReader frame(data + 1, EXPORT_SET_FRAME - 1);
    const uint32_t leagueSize = frame.U32(), clubSize = frame.U32();
    // Subtracting from the space left cannot wrap: size is at least the frame, and the second test
    // runs only once leagueSize fits. With size 100, 91 bytes remain; leagues of 60 leave clubs at
    // most 31.
    if (leagueSize > size - EXPORT_SET_FRAME || clubSize > size - EXPORT_SET_FRAME - leagueSize) return 0;
    const uint8_t* leagues = data + EXPORT_SET_FRAME;
    const uint8_t* clubs = leagues + leagueSize;
    const uint8_t* players = clubs + clubSize;
    // The players get what remains, possibly nothing.
    const size_t playerSize = size - EXPORT_SET_FRAME - leagueSize - clubSize;

    const std::string set = home.dir + "/export/Set/";
    const std::string tables = home.dir + "/editor/Fuzz/";
    // Parent first, since the set folder lies inside it.
    for (const std::string& folder : {home.dir + "/export", set}) platform::MakeDirectory(folder.c_str());
    // The home outlives one input, so tables left by the previous run go first; otherwise the
    // result would depend on input order.
    for (const char* table : {"spieler.twk", "verein.twk", "Liga.twk"}) platform::RemoveFile((tables + table).c_str());
    // Written whichever run is chosen, so no export file from an earlier input remains.
    platform::WriteWholeFile((set + "Liga.exp").c_str(), leagues, leagueSize);
    platform::WriteWholeFile((set + "verein.exp").c_str(), clubs, clubSize);
    platform::WriteWholeFile((set + "spieler.exp").c_str(), players, playerSize);

    Importer importer(nullptr);
    // Any byte but 0 or 1 selects the player import.
    if (data[0] == EXPORT_SET_LEAGUES) importer.ImportLeaguesFrom((set + "Liga.exp").c_str());
    else if (data[0] == EXPORT_SET_CLUBS) importer.ImportClubsFrom((set + "verein.exp").c_str());
    else importer.ImportPlayersFrom((set + "spieler.exp").c_str());

    // All three tables are checked whichever import ran.
    CheckTable<PlayerRecord>(tables + "spieler.twk", "TWK Spieler", ReadPlayerRecord);
    CheckTable<ClubRecord>(tables + "verein.twk", "TWK Verein", ReadClubRecord);
    CheckTable<LeagueRecord>(tables + "Liga.twk", "TWK Liga", ReadLeagueRecord);
    return 0;
}
