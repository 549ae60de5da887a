// Fuzz target: the scenario record reader and its checks on arbitrary bytes.
#include "database/scenario_record.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192) return 0;
    static ScenarioRecord rec;
    if (!ReadScenarioRecord(data, size, &rec)) return 0;
    // What was read is written back byte for byte.
    ByteWriter w;
    WriteScenarioRecord(rec, w);
    if (w.Size() != SCENARIO_RECORD_SIZE || memcmp(w.Bytes().data(), data, SCENARIO_RECORD_SIZE) != 0) __builtin_trap();
    // Every checked value lies within its field's bounds, every checked text ends inside its field.
    ForEachScenarioField([&](const ScenarioField& f, int c, int k, int n, size_t) {
        if (f.type == FIELD_TEXT) {
            const char* t = CheckedScenarioText(rec, f.id, c, k, n);
            if (t && strlen(t) >= f.size) __builtin_trap();
        } else {
            const uint32_t v = CheckedScenarioValue(rec, f.id, c, k, n);
            if (v != f.fallback && (v < f.minimum || v > f.maximum)) __builtin_trap();
        }
        return true;
    });
    return 0;
}
