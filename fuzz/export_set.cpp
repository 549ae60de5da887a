// Fuzz target: the import of an export set (league, club or player run) from arbitrary export files into
// a small data set; afterwards every table still opens and every record in it reads.
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/importer.h"
#include "editor/main_menu.h"
#include "fuzz/export_set_fuzz.h"
#include "platform/file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Home {
    std::string dir = platform::MakeTempDir("twkfuzzexp");
    ~Home() { platform::RemoveTree(dir.c_str()); }
};

uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Every record of the table reads with its codec.
template <typename Record, typename Reader>
void CheckTable(const std::string& path, const char* header, Reader read)
{
    if (!platform::FileExists(path.c_str())) return;
    RecordFile table(1.1, header);
    if (!table.Open(path.c_str(), RecordFile::MODE_READ)) __builtin_trap();
    std::vector<uint8_t> bytes;
    static Record record;
    for (int i = 0; i < table.Count(); i++)
        if (!ReadRecordAt(table, i, &bytes, nullptr) || !read(bytes.data(), bytes.size(), &record)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSyncSkipped(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Home home;
    if (size < EXPORT_SET_FRAME || size > 65536 || home.dir.empty()) return 0;
    const uint32_t leagueSize = U32At(data + 1), clubSize = U32At(data + 5);
    if (leagueSize > size - EXPORT_SET_FRAME || clubSize > size - EXPORT_SET_FRAME - leagueSize) return 0;
    const uint8_t* leagues = data + EXPORT_SET_FRAME;
    const uint8_t* clubs = leagues + leagueSize;
    const uint8_t* players = clubs + clubSize;
    const size_t playerSize = size - EXPORT_SET_FRAME - leagueSize - clubSize;

    SetHomePath(home.dir.c_str());
    CopyString(TablePrefix, "Editor\\Fuzz\\");
    const std::string set = home.dir + "/export/Set/";
    const std::string tables = home.dir + "/Editor/Fuzz/";
    for (const std::string& folder : {home.dir + "/export", set, home.dir + "/Editor", tables})
        platform::MakeDirectory(folder.c_str());
    for (const char* table : {"spieler.twk", "verein.twk", "Liga.twk"}) platform::RemoveFile((tables + table).c_str());
    platform::WriteWholeFile((set + "Liga.exp").c_str(), leagues, leagueSize);
    platform::WriteWholeFile((set + "verein.exp").c_str(), clubs, clubSize);
    platform::WriteWholeFile((set + "spieler.exp").c_str(), players, playerSize);

    Importer importer(nullptr);
    if (data[0] == EXPORT_SET_LEAGUES) importer.ImportLeaguesFrom((set + "Liga.exp").c_str());
    else if (data[0] == EXPORT_SET_CLUBS) importer.ImportClubsFrom((set + "verein.exp").c_str());
    else importer.ImportPlayersFrom((set + "spieler.exp").c_str());

    CheckTable<PlayerRecord>(tables + "spieler.twk", "TWK Spieler", ReadPlayerRecord);
    CheckTable<ClubRecord>(tables + "verein.twk", "TWK Verein", ReadClubRecord);
    CheckTable<LeagueRecord>(tables + "Liga.twk", "TWK Liga", ReadLeagueRecord);
    return 0;
}
