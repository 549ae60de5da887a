// Benchmarks: decoding a table's worth of player records, and random skills over every position and strength.
#include "database/player_record.h"
#include "database/position_codes.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Times two separate jobs on player data. The first serialises 20000 made-up records into one byte
// block and, in each pass, reads every record back, decodes it into a new player and adds its
// strength to a sum that keeps the work from being optimised away. The second drives the skill
// generator from a fixed seed across a grid of positions and levels.
constexpr int kRecords = 20000;

std::vector<uint8_t> PlayerTable()
{
    ByteWriter w;
    for (int i = 0; i < kRecords; i++) {
        PlayerRecord r{};
        snprintf(r.name, sizeof r.name, "Player %d", i);
        snprintf(r.picture, sizeof r.picture, "p%05d.spr", i);
        r.clubId = i % 500;
        r.positionCode = ListIndexToPosition(uint32_t(i % 27));
        // Keeps each skill within 1..99: i = 1, k = 2 gives 1 + 33 % 99 = 34.
        for (int k = 0; k < SKILL_COUNT; k++) r.skills[k] = 1 + (i * 7 + k * 13) % 99;
        WritePlayerRecord(r, w);
    }
    return w.Bytes();
}

void BM_DecodePlayerRecords(benchmark::State& state)
{
    std::vector<uint8_t> table = PlayerTable();
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRecords; i++) {
            PlayerRecord r;
            // Records are found by multiplication, so WritePlayerRecord must emit exactly
            // PLAYER_RECORD_SIZE bytes for each.
            ReadPlayerRecord(table.data() + size_t(i) * PLAYER_RECORD_SIZE, PLAYER_RECORD_SIZE, &r);
            Player p;
            DecodePlayerRecord(&p, &r);
            sum += p.GetStrength();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * int64_t(table.size()));
}
BENCHMARK(BM_DecodePlayerRecords)->Unit(benchmark::kMillisecond);

// Every one of the 30 list positions at every strength 1..99.
void BM_GenerateSkillsGrid(benchmark::State& state)
{
    platform::SeedRandom(1);
    Player p;
    int64_t calls = 0;
    for (auto _ : state) {
        for (int index = 0; index < POSITION_LIST_COUNT; index++)
            for (int level = 1; level <= 99; level++) {
                p.GenerateSkills(int(ListIndexToPosition(uint32_t(index))), level);
                calls++;
            }
        benchmark::DoNotOptimize(p.skills[0]);
    }
    state.SetItemsProcessed(calls);
    // calls already spans all passes, 30 * 99 = 2970 in each. The rate is inverted to seconds per
    // call, so 2970 calls in 2.97 ms show as 1u.
    state.counters["us_per_call"] =
        benchmark::Counter(double(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_GenerateSkillsGrid)->Unit(benchmark::kMillisecond);

}  // namespace
