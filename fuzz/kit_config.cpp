// Fuzz target: the kit configuration readers on arbitrary bytes, given as all five configuration files
// beside a few small textures, counted and composed for several kits.
#include "core/embedded_resource.h"
#include "core/load_class.h"
#include "engine3d/kit_request.h"
#include "fuzz/engine_fuzz.h"
#include "tools/pack_writer.h"
#include "tools/texture_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The textures the seeds name, and the number and sponsor pictures of the kits composed.
const char* const kTextures[] = {"soccertextures\\a", "soccertextures\\b", "soccertextures\\c",
                                 "soccernumbers\\number07_c0", "soccernumbers\\number2x_c0",
                                 "soccernumbers\\numberx3_c0", "soccerwerbung\\werb01_1_t0"};

std::vector<PackFile> Textures()
{
    std::vector<PackFile> files;
    const std::vector<uint8_t> tex = EncodeTex(MakeTexChain(24, 4, 4, std::vector<uint32_t>(16, 0x00FF00)));
    for (const char* t : kTextures) files.push_back({std::string("engine\\textures\\") + t + ".tex", tex});
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16)) return 0;
    static const std::vector<PackFile> textures = Textures();
    std::vector<PackFile> files = textures;
    for (int part = 0; part < KIT_DESIGN_PARTS; part++)
        files.push_back({std::string("engine\\textures\\configfiles\\") + KitConfigFileName(part),
                         std::vector<uint8_t>(data, data + size)});
    PackOptions options;
    options.scrambled = false;
    const std::vector<uint8_t> pack = BuildPack(files, options);
    SetEmbeddedResource("FuzzKit", PACK_RESOURCE_TYPE, pack.data(), pack.size());
    {
        LoadClass lc;
        lc.AddExtensionPath("engine\\textures\\", "tex");
        lc.AddExtensionPath("engine\\textures\\configfiles\\", "cfg");
        if (!lc.AddEmbeddedResourceFile("FuzzKit")) __builtin_trap();
        Engine3D* e = FuzzEngine();
        e->files = &lc;
        int counts[KIT_DESIGN_PARTS], subcounts[KIT_DESIGN_PARTS];
        e->CountKitDesigns(counts);
        for (int d = 0; d <= 3; d++) {
            const int designs[KIT_DESIGN_PARTS] = {d, d, d, d, d};
            e->CountKitSubdesigns(designs, subcounts);
            for (int i = 0; i < KIT_DESIGN_PARTS; i++)
                if (counts[i] < 0 || subcounts[i] < 0) __builtin_trap();
            for (int s = 1; s <= 2; s++) {
                // Shirt and skin lines hold three names, the others one: the latter take the next line.
                KitRequest kit{d == 1 ? 7 : 23, d & 1, 1, {{d, s}, {d, s + 1}, {d, s + 1}, {d, s}, {d, s + 1}}};
                KitTextureSet set{};
                int r = e->ComposeKit(&kit, &set);
                for (int32_t slot : set.slot)
                    if ((r == 0) != (slot >= 0)) __builtin_trap();
            }
        }
        e->FreeAllTextures();
        e->files = nullptr;
        // Every reader closed its file.
        std::vector<FileHandle*> open;
        for (int i = 0; i < MAX_OPEN_FILES; i++) open.push_back(lc.Open(KitConfigFileName(0), 0));
        for (FileHandle* h : open) {
            if (!h) __builtin_trap();
            lc.Close(h);
        }
    }
    RemoveEmbeddedResource("FuzzKit", PACK_RESOURCE_TYPE);
    return 0;
}
