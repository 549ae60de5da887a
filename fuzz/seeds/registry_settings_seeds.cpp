// Seeds for the registry settings fuzz target.
#include "fuzz/seeds/seed_registry.h"

#include <string>

namespace {
std::vector<unsigned char> Text(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TWK_FUZZ_SEEDS(registry_settings)
{
    WriteSeed(folder, "home", Text("[HKEY_LOCAL_MACHINE\\SOFTWARE\\VENDOR\\Menu\\Data]\r\nPath=/srv/game\r\n"));
    WriteSeed(folder, "quoted", Text("; comment\n[other]\nPath=x\n[hkey_local_machine\\software\\vendor\\menu\\data]\n path = \"/a b\" \n"));
}
