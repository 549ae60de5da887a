// Seeds for the club-table fuzz target: the small data set's player and club tables.
#include "fuzz/seeds/seed_registry.h"
#include "tools/demo_tables.h"

TWK_FUZZ_SEEDS(club_tables)
{
    std::vector<uint8_t> players, clubs;
    BuildDemoTables(&players, &clubs);
    WriteSeed(folder, "players", players);
    WriteSeed(folder, "clubs", clubs);
}
