// The stored scenario of the table "Szenario" (2074 bytes): its field table, reader, writer and checks.
#pragma once

#include "core/byte_writer.h"

#include <cstddef>
#include <cstdint>

constexpr size_t SCENARIO_RECORD_SIZE = 2074;
constexpr size_t COUNTRY_BLOCK_SIZE = 238;
constexpr size_t LEAGUE_SLOT_SIZE = 46;
constexpr size_t COUNTRY_BLOCK_OFFSET = 166;
constexpr size_t LEAGUE_SLOT_OFFSET = 54;
constexpr int SCENARIO_COUNTRIES = 8;
constexpr int SCENARIO_COMPETITIONS = 4;
constexpr int COUNTRY_SLOTS = 4;
constexpr int SCENARIO_SHAPES = 6;
constexpr int MAX_PLACES = 5;
constexpr int MIN_START_YEAR = 1800;
constexpr int MAX_START_YEAR = 2200;
constexpr const char* SCENARIO_TABLE = "Szenario";
constexpr const char* SCENARIO_TABLE_HEADER = "TWK Szenario";

// The fields keep the bytes as stored: a text field need not hold a NUL until it is checked.
struct LeagueSlot {
    uint32_t used;        // 0: 1
    uint32_t leagueId;    // 4
    char name[32];        // 8
    uint16_t nationCode;  // 40
    uint8_t clubCount;    // 42: clubs of the league found in the club table
    uint8_t level;        // 43: 0 when stored; the league level in the editor's lists
    uint16_t exchange;    // 44: clubs exchanged with the tier below

    bool operator==(const LeagueSlot&) const = default;
};

struct CountryBlock {
    uint32_t inUse;       // 0: 1
    uint16_t nationCode;  // 4
    uint16_t shape;       // 6: 0..5
    uint32_t option;      // 8: 1 or 0
    uint32_t places[SCENARIO_COMPETITIONS];  // 12: 0..5 by competition
    uint16_t slotCount;   // 28: slots written
    uint32_t cupSwitch;   // 30
    char name[20];        // 34
    LeagueSlot slots[COUNTRY_SLOTS];  // 54

    bool operator==(const CountryBlock&) const = default;
};

struct ScenarioRecord {
    char name[32];  // 0
    char text[32];  // 32
    uint16_t day, month, year;  // 64
    char competitionName[SCENARIO_COMPETITIONS][20];  // 70
    uint32_t competitionOff[SCENARIO_COMPETITIONS];   // 150: 1 = not offered
    CountryBlock countries[SCENARIO_COUNTRIES];       // 166
    uint32_t startYear;                               // 2070

    bool operator==(const ScenarioRecord&) const = default;
};

// Where a field lies: in the head, in each country block, or in each league slot of each block.
enum ScenarioFieldLevel : uint8_t { FIELD_HEAD, FIELD_COUNTRY, FIELD_SLOT };
enum ScenarioFieldType : uint8_t { FIELD_U8, FIELD_U16, FIELD_U32, FIELD_TEXT };

enum ScenarioFieldId : uint8_t {
    SF_NAME, SF_TEXT, SF_DAY, SF_MONTH, SF_YEAR, SF_COMPETITION_NAME, SF_COMPETITION_OFF,
    SF_IN_USE, SF_NATION, SF_SHAPE, SF_OPTION, SF_PLACES, SF_SLOT_COUNT, SF_CUP_SWITCH, SF_COUNTRY_NAME,
    SF_SLOT_USED, SF_SLOT_LEAGUE, SF_SLOT_NAME, SF_SLOT_NATION, SF_SLOT_CLUBS, SF_SLOT_LEVEL, SF_SLOT_EXCHANGE,
    SF_START_YEAR,
    SCENARIO_FIELD_COUNT,
};

// One field: its place in its level (count elements, each size bytes, back to back), its type, the
// values a record may hold there and what stands in for one it may not (a text: a NUL within the
// field, at most maximum characters).
struct ScenarioField {
    ScenarioFieldId id;
    const char* name;
    ScenarioFieldLevel level;
    ScenarioFieldType type;
    uint16_t offset;  // within the record, the country block or the league slot
    uint16_t size;    // of one element
    uint8_t count;
    size_t member;    // offsetof in the record, block or slot struct
    uint32_t minimum, maximum;
    uint32_t fallback;
};

// By id; the head's fields, each block's and each slot's in stored order.
extern const ScenarioField SCENARIO_FIELDS[SCENARIO_FIELD_COUNT];

// Every element of every field in stored order: field, country, slot, element and byte offset in the
// record. visit returns false to stop the walk.
template <typename Visit>
void ForEachScenarioField(Visit visit)
{
    // The fields of one level for country c, slot k; false once visit stopped the walk.
    auto level = [&](ScenarioFieldLevel which, bool beforeBlocks, int c, int k) {
        for (const ScenarioField& f : SCENARIO_FIELDS) {
            if (f.level != which || (which == FIELD_HEAD && (f.offset < COUNTRY_BLOCK_OFFSET) != beforeBlocks)) continue;
            for (int n = 0; n < f.count; n++) {
                size_t at = f.offset + size_t(n) * f.size;
                if (which != FIELD_HEAD) at += COUNTRY_BLOCK_OFFSET + size_t(c) * COUNTRY_BLOCK_SIZE;
                if (which == FIELD_SLOT) at += LEAGUE_SLOT_OFFSET + size_t(k) * LEAGUE_SLOT_SIZE;
                if (!visit(f, c, k, n, at)) return false;
            }
        }
        return true;
    };
    if (!level(FIELD_HEAD, true, 0, 0)) return;
    for (int c = 0; c < SCENARIO_COUNTRIES; c++) {
        if (!level(FIELD_COUNTRY, false, c, 0)) return;
        for (int k = 0; k < COUNTRY_SLOTS; k++)
            if (!level(FIELD_SLOT, false, c, k)) return;
    }
    level(FIELD_HEAD, false, 0, 0);
}

// Reads the first 2074 bytes as they stand (no check); 0 and a cleared record when there are fewer.
int ReadScenarioRecord(const void* data, size_t size, ScenarioRecord* out);
// Appends exactly 2074 bytes: what the reader read is written back byte for byte.
void WriteScenarioRecord(const ScenarioRecord& rec, ByteWriter& out);

// The value of element n of a number field of country c, slot k, as stored.
uint32_t ScenarioValue(const ScenarioRecord& rec, ScenarioFieldId id, int c = 0, int k = 0, int n = 0);
// The same when it lies within the field's bounds, else the field's fallback.
uint32_t CheckedScenarioValue(const ScenarioRecord& rec, ScenarioFieldId id, int c = 0, int k = 0, int n = 0);
// A text field's text when it holds a NUL within the field and at most the field's maximum
// characters, else null.
const char* CheckedScenarioText(const ScenarioRecord& rec, ScenarioFieldId id, int c = 0, int k = 0, int n = 0);
// Sets a number field, or a text field (cut to the field, NUL-padded).
void SetScenarioValue(ScenarioRecord* rec, ScenarioFieldId id, uint32_t value, int c = 0, int k = 0, int n = 0);
void SetScenarioText(ScenarioRecord* rec, ScenarioFieldId id, const char* text, int c = 0, int k = 0, int n = 0);
