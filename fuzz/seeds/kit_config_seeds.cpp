// Seeds for the kit configuration readers: the demo home's five files and a small kit of the textures
// the target provides.
#include "fuzz/seeds/seed_registry.h"
#include "tools/demo_kits.h"

#include "core/safeguards.h"

TWK_FUZZ_SEEDS(kit_config)
{
    for (int part = 0; part < KIT_DESIGN_PARTS; part++)
        WriteTextSeed(folder, KitConfigFileName(part), MakeDemoKitConfig(part));
    const std::string small = "designs 2\r\n*design01\r\nsubdesigns\r\na,b,c\r\na\r\nc,b,a\r\n\r\n*design02\r\n"
                              "subdesigns\r\nb,a,c\r\nb\r\n\r\n";
    WriteTextSeed(folder, "small", small);
}
