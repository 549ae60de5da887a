// Seeds for the scenario record fuzz target, written by the record writer.
#include "database/scenario_record.h"
#include "fuzz/seeds/seed_registry.h"

#include "core/strings.h"

TWK_FUZZ_SEEDS(scenario_record)
{
    // Zeroed first, so every country block and slot not filled below is written as zeros.
    ScenarioRecord rec{};
    CopyString(rec.name, "Europa");
    rec.startYear = 2000;
    CountryBlock& b = rec.countries[0];
    b.inUse = 1;
    b.nationCode = 12;
    b.shape = 1;
    b.option = 1;
    // Equals the number of slots the loop below fills.
    b.slotCount = 2;
    CopyString(b.name, "Country");
    for (int k = 0; k < 2; k++) {
        b.slots[k].used = 1;
        b.slots[k].leagueId = uint32_t(k + 1);
        CopyString(b.slots[k].name, k ? "Second" : "First");
        b.slots[k].clubCount = 18;
    }
    ByteWriter w;
    // The fuzz target uses this same writer to check that a record it read comes back byte for
    // byte.
    WriteScenarioRecord(rec, w);
    WriteSeed(folder, "scenario", w.Bytes());
}
