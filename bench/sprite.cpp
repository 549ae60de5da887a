// Loading 100 small sprites through the file layer, from disk files and from a resource pack.
#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/image_descriptor.h"
#include "gfx/sprite.h"
#include "platform/file.h"
#include "tools/pack_writer.h"
#include "tools/sprite_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures constructing and destroying sprites by file name, with the same images stored either
// loose or in a pack. Setup writes them to a temporary folder and points the file layer at it; the
// timed loop then asks for bare names, so both variants go through the same constructor call. The
// folder is deleted once the loop is over.
constexpr int SPRITES = 100;

std::string Name(int i)
{
    char name[32];
    snprintf(name, sizeof name, "s%d.spr", i);
    return name;
}

void LoadAll(benchmark::State& state, bool fromPack)
{
    const std::string root = platform::MakeTempDir("twksprbench");
    platform::MakeDirectory((root + "/sprites").c_str());
    std::vector<PackFile> packed;
    for (int i = 0; i < SPRITES; i++) {
        std::vector<uint16_t> pixels(32 * 32);
        // Adding i makes each sprite's pixels differ; the mask keeps 15 bits, so p = 1023 with i =
        // 0 gives 37851 & 32767 = 5083.
        for (size_t p = 0; p < pixels.size(); p++) pixels[p] = uint16_t((p * 37 + i) & 0x7FFF);
        std::unique_ptr<Sprite> s(MakeSprite16(32, 32, pixels, 0x03E0, IMAGE_COLOR_KEY));
        if (fromPack)
            packed.push_back({"sprites\\" + Name(i), SpriteFileBytes(s.get(), nullptr, nullptr)});
        else
            WriteSpriteFile(s.get(), (root + "/sprites/" + Name(i)).c_str());
    }
    LoadClass files;
    files.SetBasePath((root + "/").c_str());
    // Names are looked up bare, so this folder prefix has to match both the directory on disk and
    // the prefix of the packed names.
    files.AddExtensionPath("sprites\\", "spr");
    if (fromPack) {
        WritePack((root + "/gfx.pak").c_str(), packed, PackOptions());
        files.AddResourceFile((root + "/gfx.pak").c_str());
    }
    Canvas canvas;
    canvas.SetPixelMode(1);
    for (auto _ : state) {
        for (int i = 0; i < SPRITES; i++) {
            int error = 0;
            Sprite s(&canvas, &files, Name(i).c_str(), &error, nullptr, 0);
            if (error) state.SkipWithError("load failed");
            benchmark::DoNotOptimize(s.GetData());
        }
    }
    state.SetItemsProcessed(state.iterations() * SPRITES);
    platform::RemoveTree(root.c_str());
}

}  // namespace

static void BM_LoadSpritesFromDisk(benchmark::State& state) { LoadAll(state, false); }
static void BM_LoadSpritesFromPack(benchmark::State& state) { LoadAll(state, true); }
BENCHMARK(BM_LoadSpritesFromDisk);
BENCHMARK(BM_LoadSpritesFromPack);
