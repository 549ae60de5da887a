// Seeds for the record-file fuzz target.
#include "fuzz/seeds/seed_registry.h"
#include "tools/record_table_writer.h"

TWK_FUZZ_SEEDS(record_file)
{
    auto seed = [&](const char* file, const std::vector<TableRecord>& records) {
        WriteSeed(folder, file, BuildRecordFileBytes("TWK Spieler", 1.1, records));
    };
    seed("empty", {});
    // The ids are out of order and the sizes differ: 40, 12 and 3 bytes.
    seed("three", {{5, std::vector<uint8_t>(40, 1)}, {2, std::vector<uint8_t>(12, 2)}, {9, std::vector<uint8_t>(3, 3)}});
    // Record 1 has no bytes at all, with a one-byte record behind it.
    seed("zero_size", {{1, {}}, {2, {7}}});
}
