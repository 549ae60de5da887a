// Export and import speed: 1,000 players of a data set of 10,000 exported one by one (the set's player
// file is rewritten for each), and those 1,000 imported into an empty data set.
#include "core/byte_writer.h"
#include "core/strings.h"
#include "database/player_record.h"
#include "editor/editor_globals.h"
#include "editor/exporter.h"
#include "editor/importer.h"
#include "editor/main_menu.h"
#include "platform/file.h"
#include "tools/record_table_writer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Times exporting players one at a time into a set file and importing that file into an empty data
// set. Both benchmarks share one temporary home, built on first use, and the global TablePrefix,
// which selects the data set being worked on. The import reads the file the export leaves behind,
// or makes it first when it is absent, so either can run alone. Old output is deleted with the
// clock stopped.
constexpr int TABLE_PLAYERS = 10000;
constexpr int EXPORTED = 1000;

struct Home {
    // Initialised before the constructor body runs, which needs it for every path.
    std::string dir = platform::MakeTempDir("twkbenchexp");
    Home()
    {
        SetHomePath(dir.c_str());
        // Parents stand before their children, since each folder is made by its own call.
        for (const char* folder : {"/export", "/Editor", "/Editor/Big", "/Editor/Empty", "/pics", "/pics/player"})
            platform::MakeDirectory((dir + folder).c_str());
        std::vector<TableRecord> records;
        for (int i = 0; i < TABLE_PLAYERS; i++) {
            // Starts zeroed, so the fields not set below are the same in each record.
            PlayerRecord p{};
            FormatString(p.name, sizeof p.name, "Player %05d", i);
            CopyString(p.picture, NO_PLAYER_PICTURE);
            p.clubId = -1;
            ByteWriter w;
            WritePlayerRecord(p, w);
            records.push_back({i + 1, w.Bytes()});
        }
        const std::vector<uint8_t> bytes = BuildRecordFileBytes(PLAYER_TABLE_HEADER, 1.1, records);
        platform::WriteWholeFile((dir + "/Editor/Big/spieler.twk").c_str(), bytes.data(), bytes.size());
    }
    ~Home() { platform::RemoveTree(dir.c_str()); }
    // The folder name has to match the set name "Bench" passed in ExportThousand.
    std::string SetFile() const { return dir + "/export/Bench/spieler.exp"; }
};

Home& GetHome()
{
    static Home home;
    return home;
}

// Every tenth player of the table, the first one asking about (and making) the set.
void ExportThousand()
{
    CopyString(TablePrefix, "Editor\\Big\\");
    Exporter exporter(nullptr);
    // With a step of 10 the players are 1, 11, 21 and so on up to 9991, within the record numbers
    // 1 to 10,000. A failed export ends the loop without a message; the file size check in the
    // benchmark is what notices a short set.
    for (int i = 0; i < EXPORTED; i++)
        if (!exporter.ExportPlayer(1 + i * (TABLE_PLAYERS / EXPORTED), i == 0, "Bench")) return;
}

void BM_ExportThousandPlayersOfTenThousand(benchmark::State& state)
{
    Home& home = GetHome();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration must start without the set, or it would export into one that already
        // holds these players.
        platform::RemoveFile(home.SetFile().c_str());
        state.ResumeTiming();
        ExportThousand();
    }
    if (platform::FileSize(home.SetFile().c_str()) < int64_t(EXPORTED) * 286) state.SkipWithError("export incomplete");
    state.SetItemsProcessed(state.iterations() * EXPORTED);
}
BENCHMARK(BM_ExportThousandPlayersOfTenThousand)->Unit(benchmark::kMillisecond);

void BM_ImportThousandPlayers(benchmark::State& state)
{
    Home& home = GetHome();
    // Has to come before the prefix is set in the loop, because ExportThousand points TablePrefix
    // at the big table.
    if (!platform::FileExists(home.SetFile().c_str())) ExportThousand();
    const std::string table = home.dir + "/Editor/Empty/spieler.twk";
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later iterations would import into a table already filled by the one
        // before.
        platform::RemoveFile(table.c_str());
        CopyString(TablePrefix, "Editor\\Empty\\");
        state.ResumeTiming();
        Importer importer(nullptr);
        importer.ImportPlayersFrom(home.SetFile().c_str());
    }
    // Looks at the table left by the last iteration; fewer than 286,000 bytes for the 1,000
    // players marks the run as failed.
    if (platform::FileSize(table.c_str()) < int64_t(EXPORTED) * 286) state.SkipWithError("import incomplete");
    state.SetItemsProcessed(state.iterations() * EXPORTED);
}
BENCHMARK(BM_ImportThousandPlayers)->Unit(benchmark::kMillisecond);

}  // namespace
