// The league editor's club list over a club table of 10,000 clubs, half of them of the league's nation:
// reading every head, keeping the nation's clubs and sorting them by name; and the reading of the
// heads alone, for scale.
#include "core/byte_writer.h"
#include "database/club_record.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/league_editor.h"
#include "editor/main_menu.h"
#include "platform/file.h"
#include "tools/record_table_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times two ways through one temporary club table, which is written by whichever benchmark runs
// first and shared by both. The editor finds the table through its global home path and table
// prefix, so TheHome has to run before an editor or TablePath is used. Both benchmarks count
// 10,000 clubs a pass, so the cost of building the list can be set against that of the bare reads.
constexpr int CLUBS = 10000;

// Made once for the whole run, removed at exit.
struct Home {
    Home()
    {
        path = platform::MakeTempDir("twkbenchleague");
        platform::MakeDirectory((path + "/editor").c_str());
        platform::MakeDirectory((path + "/editor/Bench").c_str());
        std::vector<TableRecord> records;
        for (int i = 0; i < CLUBS; i++) {
            ClubRecord club{};
            // 7919 shares no factor with 10,000, so each number from 0 to 9999 comes up once but
            // out of order: i = 1 gives Club 07919, i = 2 gives Club 05838. The sort by name
            // therefore gets unsorted input.
            snprintf(club.name, sizeof club.name, "Club %05d", (i * 7919) % CLUBS);
            club.nationCode = i % 2 ? 12 : 30;
            club.squadCount = uint32_t(i % 3);
            club.averageStrength = uint16_t(i % 100);
            ByteWriter bytes;
            WriteClubRecord(club, bytes);
            records.push_back({i + 1, bytes.Bytes()});
        }
        const std::vector<uint8_t> table = BuildRecordFileBytes(CLUB_TABLE_HEADER, 1.1, records);
        platform::WriteWholeFile((path + "/editor/Bench/verein.twk").c_str(), table.data(), table.size());
        SetHomePath(path.c_str());
        snprintf(TablePrefix, sizeof TablePrefix, "Editor\\Bench\\");
    }
    ~Home() { platform::RemoveTree(path.c_str()); }
    std::string path;
};

const Home& TheHome()
{
    static Home home;
    return home;
}

void BM_BuildClubList(benchmark::State& state)
{
    TheHome();
    LeagueEditor editor(nullptr);
    for (auto _ : state) {
        editor.BuildClubList();
        benchmark::DoNotOptimize(editor.clubList.data());
    }
    // Odd i got nation 12 and even i nation 30, so either nation has 5,000 clubs. A list that grew
    // from pass to pass instead of being rebuilt would fail here too.
    if (editor.clubList.size() != CLUBS / 2) state.SkipWithError("unexpected club count");
    state.SetItemsProcessed(state.iterations() * CLUBS);
}
BENCHMARK(BM_BuildClubList)->Unit(benchmark::kMillisecond);

void BM_ReadClubHeads(benchmark::State& state)
{
    TheHome();
    const std::string path = TablePath(CLUB_TABLE);
    uint8_t head[CLUB_LIST_HEAD_READ];
    for (auto _ : state) {
        RecordFile file(1.1, CLUB_TABLE_HEADER);
        file.Open(path.c_str(), RecordFile::MODE_READ);
        for (int i = 0; i < file.Count(); i++) {
            // Seeks by position, which starts at 0, while the record ids start at 1.
            file.SeekIndex(i);
            file.Read(head, CLUB_HEAD_SIZE);
            benchmark::DoNotOptimize(head);
        }
        file.Close();
    }
    state.SetItemsProcessed(state.iterations() * CLUBS);
}
BENCHMARK(BM_ReadClubHeads)->Unit(benchmark::kMillisecond);

}  // namespace
