// Record-file speed: reading a whole player table of 20,000 and of 200,000 records against one raw read
// of its bytes, and saving one record into a club-sized table by deletion and append.
#include "database/record_file.h"

#include "platform/file.h"
#include "tools/record_table_writer.h"

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Compares RecordFile with plain reads on tables written once and kept until exit. Two player
// tables, ten times apart in size, show whether the time per record stays level as a table grows,
// and a third table takes the saves. The saves change that table for good, but each one replaces a
// record by another of the same id and length, so its 5,000 ids remain complete. The main function
// at the end states the expected ratios.
struct Tables {
    std::string dir = platform::MakeTempDir("twkbenchrec");
    std::string clubs = dir + "/verein.twk";
    std::map<int, std::string> players;  // by record count

    Tables()
    {
        for (int count : {20000, 200000}) {
            std::vector<TableRecord> recs;
            // 286 bytes a record, the size of the buffer in the reading benchmark; the two must
            // change together. The records come to 5,720,000 bytes for the small table and
            // 57,200,000 for the large one.
            for (int i = 0; i < count; i++) recs.push_back({i + 1, std::vector<uint8_t>(286, uint8_t(i))});
            std::vector<uint8_t> b = BuildRecordFileBytes("TWK Spieler", 1.1, recs);
            players[count] = dir + "/spieler" + std::to_string(count) + ".twk";
            platform::WriteWholeFile(players[count].c_str(), b.data(), b.size());
        }
        std::vector<TableRecord> recs;
        for (int i = 0; i < 5000; i++) recs.push_back({i + 1, std::vector<uint8_t>(360, uint8_t(i))});
        std::vector<uint8_t> b = BuildRecordFileBytes("TWK Verein", 1.1, recs);
        platform::WriteWholeFile(clubs.c_str(), b.data(), b.size());
    }
    ~Tables() { platform::RemoveTree(dir.c_str()); }
};

Tables& GetTables()
{
    static Tables t;
    return t;
}

void BM_RecordFileReadAllPlayers(benchmark::State& state)
{
    // The argument is the key into the map. A count for which the constructor wrote no table would
    // yield an empty path, so a new Arg needs a table there first.
    const std::string& path = GetTables().players[int(state.range(0))];
    uint8_t rec[286];
    for (auto _ : state) {
        RecordFile f(RECORD_FILE_VERSION, "TWK Spieler");
        if (!f.Open(path.c_str(), RecordFile::MODE_READ)) state.SkipWithError("open");
        for (int i = 0; i < f.Count(); i++) {
            f.SeekIndex(i);
            f.Read(rec, sizeof rec);
            benchmark::DoNotOptimize(rec);
        }
        f.Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordFileReadAllPlayers)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The peer: the whole file into one buffer.
void BM_RawReadPlayerFile(benchmark::State& state)
{
    const std::string& path = GetTables().players[int(state.range(0))];
    for (auto _ : state) {
        FILE* f = platform::OpenFile(path.c_str(), "rb");
        fseek(f, 0, SEEK_END);
        long size = ftell(f);
        fseek(f, 0, SEEK_SET);
        // Allocated and zeroed inside the loop, so the peer's time includes the cost of a fresh
        // buffer on each pass.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("read");
        fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Counts records, although one call reads them all, so that the time per item compares with
    // the record-by-record reading.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawReadPlayerFile)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_SaveOneClubRecord(benchmark::State& state)
{
    const std::string& path = GetTables().clubs;
    std::vector<uint8_t> rec(360, 0x5A);
    int id = 2500;
    for (auto _ : state) {
        RecordFile f(RECORD_FILE_VERSION, "TWK Verein");
        if (!f.Open(path.c_str(), RecordFile::MODE_REWRITE)) state.SkipWithError("open");
        // The id is looked up afresh on each pass because an append puts the record in a new
        // place. Deleting first keeps the id from occurring twice.
        f.Delete(f.IndexOfId(id));
        f.AppendRecord(id, rec.data(), uint32_t(rec.size()));
        if (!f.Close()) state.SkipWithError("close");
        // Walks through 1 to 5000 and round again: 2500 gives 2501, 5000 gives 1. Each id asked
        // for therefore exists in the table.
        id = id % 5000 + 1;
    }
}
BENCHMARK(BM_SaveOneClubRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The benchmark library adds the argument to the name, hence the /20000 and /200000. In the
    // second row the closing 10.0 is the ratio of the record counts, 200,000 / 20,000, which turns
    // the comparison of whole runs into one per record.
    return RunBenchmarksWithGoals(
        argc, argv,
        {
            {"reading a 20,000-player table", "BM_RecordFileReadAllPlayers/20000", "BM_RawReadPlayerFile/20000",
             BenchGoal::WITHIN, 1.3},
            {"reading 200,000 players, per record against 20,000 (linear)", "BM_RecordFileReadAllPlayers/200000",
             "BM_RecordFileReadAllPlayers/20000", BenchGoal::WITHIN, 1.3, 10.0},
        });
}
