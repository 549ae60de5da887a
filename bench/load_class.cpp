// File layer speed: every entry of a 2,000-file pack opened and read (each first looked for on disk)
// against one read of the whole pack; read-line over a 1 MB text file.
#include "core/embedded_resource.h"
#include "core/load_class.h"
#include "platform/file.h"
#include "tools/pack_writer.h"

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Measures LoadClass against plain reads of the same bytes. One fixture, built on first use and
// kept until exit, writes the sprite pack and the text both to disk and into packs, and also
// registers the sprite pack as an embedded resource. The benchmarks then differ in where LoadClass
// is told to look, while the names they ask for stay the same for both sprite runs. The main
// function at the end pairs the pack benchmarks with the raw read by name.
struct Fixture {
    std::string root;
    std::vector<PackFile> files;
    std::vector<uint8_t> pack;
    std::string packPath;
    std::string text;  // 1 MB of CR LF lines
    int lines = 0;

    Fixture()
    {
        root = platform::MakeTempDir("twkbenchload");
        for (int i = 0; i < 2000; i++) {
            char name[40];
            // 7919 and 2000 have no common factor, so the 2,000 names are all different and come
            // in mixed order: i = 1 is s1919, i = 2 is s1838. A repeated name would leave two
            // entries competing for one lookup.
            snprintf(name, sizeof name, "sprites\\menu\\s%04d.spr", (i * 7919) % 2000);
            // Sizes run from 256 to at most 4095 bytes, so that an entry fits the 4096-byte buffer
            // of OpenAndReadAll. Raising the range means raising that buffer as well.
            std::vector<uint8_t> bytes(size_t(256 + (i * 131) % 3840));
            for (size_t k = 0; k < bytes.size(); k++) bytes[k] = uint8_t(k ^ size_t(i));
            files.push_back({name, bytes});
        }
        PackOptions o;
        pack = BuildPack(files, o);
        packPath = root + "/bench.pak";
        platform::WriteWholeFile(packPath.c_str(), pack.data(), pack.size());
        SetEmbeddedResource("BenchPack", PACK_RESOURCE_TYPE, pack.data(), pack.size());

        // Stops after the line that passes 1,048,576 bytes, so the text is slightly longer than 1
        // MB: 21,194 lines and 1,048,590 bytes. Rates must use text.size(), not the round figure.
        while (text.size() < (1u << 20)) {
            char line[80];
            int n = snprintf(line, sizeof line, "line %d of the text, with some words after it\r\n", lines);
            text.append(line, size_t(n));
            lines++;
        }
        platform::WriteWholeFile((root + "/lines.txt").c_str(), text.data(), text.size());
        PackOptions p;
        std::vector<uint8_t> textPack = BuildPack({{"packed.txt", std::vector<uint8_t>(text.begin(), text.end())}}, p);
        platform::WriteWholeFile((root + "/lines.pak").c_str(), textPack.data(), textPack.size());
    }
    ~Fixture() { platform::RemoveTree(root.c_str()); }
};

Fixture& Data()
{
    static Fixture f;
    return f;
}

void OpenAndReadAll(benchmark::State& state, bool embedded)
{
    Fixture& f = Data();
    LoadClass lc;
    // The base path is the fixture's folder, which has no sprites folder in it. The look on disk
    // therefore fails for each name and the entry comes from the pack.
    lc.SetBasePath((f.root + "/").c_str());
    if (embedded)
        lc.AddEmbeddedResourceFile("BenchPack");
    else
        lc.AddResourceFile(f.packPath.c_str());
    std::vector<uint8_t> buf(4096);
    // Summed over the whole run, so it goes to SetBytesProcessed as it is, without the
    // multiplication by the iteration count that the raw read needs.
    size_t bytes = 0;
    for (auto _ : state) {
        for (const PackFile& file : f.files) {
            FileHandle* h = lc.Open(file.name.c_str(), 1);
            bytes += size_t(lc.Read(buf.data(), lc.GetSize(h), h));
            lc.Close(h);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.files.size()));
    state.SetBytesProcessed(int64_t(bytes));
}

void BM_PackOpenReadAll(benchmark::State& state) { OpenAndReadAll(state, false); }
void BM_EmbeddedPackOpenReadAll(benchmark::State& state) { OpenAndReadAll(state, true); }

// The peer: the same bytes with plain fread from one FILE, no lookups.
void BM_PackRawFread(benchmark::State& state)
{
    Fixture& f = Data();
    std::vector<uint8_t> buf(f.pack.size());
    for (auto _ : state) {
        FILE* file = platform::OpenFile(f.packPath.c_str(), "rb");
        size_t n = fread(buf.data(), 1, buf.size(), file);
        fclose(file);
        benchmark::DoNotOptimize(n);
    }
    // Counts the 2,000 entries although the pack is read in one go, which gives a time per entry
    // that compares with OpenAndReadAll.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.files.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.pack.size()));
}

void ReadLines(benchmark::State& state, const char* name, bool packed)
{
    Fixture& f = Data();
    LoadClass lc;
    lc.SetBasePath((f.root + "/").c_str());
    // lines.txt lies on disk and packed.txt exists only inside lines.pak, so the name and the flag
    // have to be chosen together.
    if (packed) lc.AddResourceFile((f.root + "/lines.pak").c_str());
    char line[256];
    int64_t lines = 0;
    for (auto _ : state) {
        FileHandle* h = lc.Open(name, 1);
        while (lc.ReadLine(line, sizeof line, h) >= 0) lines++;
        lc.Close(h);
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}

void BM_ReadLineDisk(benchmark::State& state) { ReadLines(state, "lines.txt", false); }
void BM_ReadLinePack(benchmark::State& state) { ReadLines(state, "packed.txt", true); }

}  // namespace

BENCHMARK(BM_PackOpenReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbeddedPackOpenReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackRawFread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLineDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinePack)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The goals find their benchmarks by name in a string. Renaming a benchmark function needs the
    // same change here, as the compiler does not notice a mismatch.
    return RunBenchmarksWithGoals(
        argc, argv,
        {
            {"opening and reading every entry of a 2,000-file disk pack", "BM_PackOpenReadAll", "BM_PackRawFread",
             BenchGoal::WITHIN, 10.0},
            {"opening and reading every entry of the same pack embedded", "BM_EmbeddedPackOpenReadAll",
             "BM_PackRawFread", BenchGoal::WITHIN, 10.0},
        });
}
