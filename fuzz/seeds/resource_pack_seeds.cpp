// Seeds for the resource-pack fuzz target: plain and scrambled packs from our pack writer.
#include "fuzz/seeds/seed_registry.h"

#include "tools/pack_writer.h"

TWK_FUZZ_SEEDS(resource_pack)
{
    std::vector<PackFile> files = {
        {"a.txt", {'a', 'l', 'p', 'h', 'a'}},
        {"lines.txt", {'a', 'b', '\r', '\n', 'c', '\n', 'd', '\r', '\r', '\n'}},
        {"sprites\\mouse.spr", std::vector<uint8_t>(40, 0x55)},
        {"empty.bin", {}},
        {"b.txt", {'b'}},
    };
    PackOptions plain, scrambled;
    plain.scrambled = false;
    WriteSeed(folder, "plain", BuildPack(files, plain));
    WriteSeed(folder, "scrambled", BuildPack(files, scrambled));
    WriteSeed(folder, "one", BuildPack({files[0]}, plain));
    WriteSeed(folder, "none", BuildPack({}, scrambled));
}
