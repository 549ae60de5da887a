// Seeds for the registry settings fuzz target.
#include "fuzz/seeds/seed_registry.h"

#include <string>

TWK_FUZZ_SEEDS(registry_settings)
{
    WriteTextSeed(folder, "home", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\r\nPath=/srv/game\r\n");
    WriteTextSeed(folder, "quoted", "; comment\n[other]\nPath=x\n[hkey_local_machine\\software\\vendor\\menu\\data]\n path = \"/a b\" \n");
}
