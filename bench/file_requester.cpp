// The file requester's listing of a folder of 10,000 files in mixed case and 100 folders: the scan with
// every file and with two masks (half the files pass), each sorted; the sort of a shuffled listing
// alone; and the platform's listing by itself, for scale.
#include "editor/file_requester.h"
#include "platform/file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int FILES = 10000;
constexpr int FOLDERS = 100;

// Made once for the whole run, removed at exit.
struct Folder {
    Folder()
    {
        path = platform::MakeTempDir("twkbenchlist");
        const char* extensions[] = {".bmp", ".PCX", ".jpg", ".TGA"};
        for (int i = 0; i < FILES; i++) {
            char name[64];
            snprintf(name, sizeof name, "%s/%s%05d%s", path.c_str(), i % 3 ? "Player_" : "player_", (i * 7919) % FILES,
                     extensions[i % 4]);
            // Straight to the disk: the file layer would look for each new name among all the others.
            if (FILE* f = fopen(name, "wb")) fclose(f);
        }
        for (int i = 0; i < FOLDERS; i++) platform::MakeDirectory((path + "/Folder" + std::to_string(i)).c_str());
    }
    ~Folder() { platform::RemoveTree(path.c_str()); }
    std::string path;
};

const Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

void Scan(benchmark::State& state, const char* patternLine, size_t expected)
{
    FileRequester requester(nullptr);
    requester.directory = TheFolder().path;
    for (auto _ : state) {
        requester.ScanDirectory(patternLine);
        benchmark::DoNotOptimize(requester.entries.data());
    }
    if (requester.entries.size() != expected) state.SkipWithError("unexpected entry count");
    state.SetItemsProcessed(state.iterations() * (FILES + FOLDERS));
}

void BM_ScanAndSortEveryFile(benchmark::State& state) { Scan(state, "*.*", 1 + FOLDERS + FILES); }
BENCHMARK(BM_ScanAndSortEveryFile)->Unit(benchmark::kMillisecond);

void BM_ScanAndSortTwoMasks(benchmark::State& state) { Scan(state, "*.BMP;*.PCX", 1 + FOLDERS + FILES / 2); }
BENCHMARK(BM_ScanAndSortTwoMasks)->Unit(benchmark::kMillisecond);

void BM_SortShuffledListing(benchmark::State& state)
{
    FileRequester requester(nullptr);
    requester.directory = TheFolder().path;
    requester.ScanDirectory("*.*");
    std::vector<FileEntry> shuffled = requester.entries;
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (auto _ : state) {
        state.PauseTiming();
        requester.entries = shuffled;
        state.ResumeTiming();
        requester.SortEntries();
        benchmark::DoNotOptimize(requester.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(shuffled.size()));
}
BENCHMARK(BM_SortShuffledListing)->Unit(benchmark::kMillisecond);

void BM_PlatformListing(benchmark::State& state)
{
    std::vector<platform::DirEntry> entries;
    for (auto _ : state) {
        platform::ListDirectory(TheFolder().path.c_str(), &entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * (FILES + FOLDERS));
}
BENCHMARK(BM_PlatformListing)->Unit(benchmark::kMillisecond);

}  // namespace
