// The club editor's player list built from player tables of 10,000 and 50,000 players (half of them
// free, a tenth of the rest in the listed club), beside one raw read of every record of the same table.
#include "database/player.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/club_editor.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "platform/file.h"
#include "tools/record_table_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A home of its own with one table per size, made once, removed at exit.
struct Home {
    Home()
    {
        path = platform::MakeTempDir("twkbenchsquad");
        for (int size : {10000, 50000}) {
            const std::string folder = path + "/set" + std::to_string(size);
            platform::MakeDirectory(folder.c_str());
            std::vector<TableRecord> records;
            for (int i = 0; i < size; i++) {
                Player p;
                // 7919 shares no factor with either size, so each number occurs once, in scattered
                // order: in the small table player 3 becomes "Player 03757". Even players get a
                // small first letter, so the names also differ in case.
                snprintf(p.name, sizeof p.name, "%s %05d", i % 2 ? "Player" : "player", (i * 7919) % size);
                for (double& k : p.skills) k = 20 + i % 60;
                PlayerRecord rec;
                EncodePlayerRecord(&rec, &p);
                // The club fields are set after the encoding, which would otherwise overwrite them
                // with the Player's own.
                rec.hasClub = i % 2;
                // One player in twenty gets club 1, the listed one. The other club players go to
                // clubs 2 to 8, so they never add to its count.
                rec.clubId = rec.hasClub ? (i % 20 == 1 ? 1 : 2 + i % 7) : -1;
                ByteWriter w;
                WritePlayerRecord(rec, w);
                records.push_back({i + 1, w.Bytes()});
            }
            const std::vector<uint8_t> bytes = BuildRecordFileBytes(PLAYER_TABLE_HEADER, RECORD_FILE_VERSION, records);
            platform::WriteWholeFile((folder + "/spieler.twk").c_str(), bytes.data(), bytes.size());
        }
        SetHomePath(path.c_str());
    }
    ~Home() { platform::RemoveTree(path.c_str()); }
    std::string path;
};

// The tables are built on the first call, which UseTables makes before the timed loops.
const Home& TheHome()
{
    static Home home;
    return home;
}

void UseTables(int size)
{
    TheHome();
    // TablePrefix is global and keeps its last value, so each benchmark must set it before
    // touching a table.
    snprintf(TablePrefix, sizeof TablePrefix, "set%d\\", size);
}

void BM_BuildPlayerList(benchmark::State& state)
{
    const int size = int(state.range(0));
    UseTables(size);
    ClubEditor editor(nullptr);
    for (auto _ : state) {
        // The same editor is used for every iteration. If entries piled up from one build to the
        // next, the size check below would fail: 5,500 are expected for 10,000 players.
        editor.BuildPlayerList(1, 0);
        benchmark::DoNotOptimize(editor.playerList.data());
    }
    // The free half and the listed club's players.
    if (editor.playerList.size() != size_t(size / 2 + size / 20)) state.SkipWithError("unexpected list size");
    // Counts records in the table, not entries in the list, so the rate can be set beside the raw
    // read's.
    state.SetItemsProcessed(state.iterations() * size);
}
// The sizes must be among those Home writes, as the argument picks the folder.
BENCHMARK(BM_BuildPlayerList)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RawReadOfTheTable(benchmark::State& state)
{
    const int size = int(state.range(0));
    UseTables(size);
    char path[600];
    ClubTablePath(path, sizeof path, PLAYER_TABLE);
    uint8_t bytes[PLAYER_RECORD_SIZE];
    for (auto _ : state) {
        // Opening and closing belong to the timed work.
        RecordFile table(RECORD_FILE_VERSION, PLAYER_TABLE_HEADER);
        if (!table.Open(path, RecordFile::MODE_READ)) state.SkipWithError("cannot open");
        uint32_t sum = 0;
        for (int i = 0; i < table.Count(); i++) {
            // Positions start at 0, while the record numbers given out by Home start at 1.
            table.SeekIndex(i);
            table.Read(bytes, sizeof bytes);
            // Adding up one byte per record gives the loop a result that depends on the data read.
            sum += bytes[134];
        }
        table.Close();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(BM_RawReadOfTheTable)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
