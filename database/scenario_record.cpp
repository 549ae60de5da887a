// The stored scenario: one field table serves the reader, the writer and the checks.
#include "database/scenario_record.h"

#include "core/byte_reader.h"
#include "database/league_record.h"
#include "database/nation_codes.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

// Moves a scenario between its 2074 stored bytes and a ScenarioRecord, with the table of field
// descriptions deciding every position, width and permitted range. Reading and writing both walk
// that table with ForEachScenarioField and use Member to find the matching struct bytes. The
// single-value functions pick one row by field id, let InRange vet the country, slot and element
// numbers, and then go through the same Member, Load and Store. Values are kept as stored, even
// outside their bounds; the bounds apply only when a value is fetched through a Checked function.
constexpr uint32_t ANY = 0xFFFFFFFFu;

}  // namespace

// clang-format off
const ScenarioField SCENARIO_FIELDS[SCENARIO_FIELD_COUNT] = {
    {SF_NAME,             "name",             FIELD_HEAD,    FIELD_TEXT, 0,    32, 1, offsetof(ScenarioRecord, name),            0, 31, 0},
    {SF_TEXT,             "text",             FIELD_HEAD,    FIELD_TEXT, 32,   32, 1, offsetof(ScenarioRecord, text),            0, 31, 0},
    {SF_DAY,              "day",              FIELD_HEAD,    FIELD_U16,  64,   2,  1, offsetof(ScenarioRecord, day),             0, ANY, 0},
    {SF_MONTH,            "month",            FIELD_HEAD,    FIELD_U16,  66,   2,  1, offsetof(ScenarioRecord, month),           0, ANY, 0},
    {SF_YEAR,             "year",             FIELD_HEAD,    FIELD_U16,  68,   2,  1, offsetof(ScenarioRecord, year),            0, ANY, 0},
    {SF_COMPETITION_NAME, "competition name", FIELD_HEAD,    FIELD_TEXT, 70,   20, 4, offsetof(ScenarioRecord, competitionName), 0, 19, 0},
    {SF_COMPETITION_OFF,  "competition off",  FIELD_HEAD,    FIELD_U32,  150,  4,  4, offsetof(ScenarioRecord, competitionOff),  0, 1, 0},
    {SF_IN_USE,           "in use",           FIELD_COUNTRY, FIELD_U32,  0,    4,  1, offsetof(CountryBlock, inUse),             0, 1, 0},
    {SF_NATION,           "nation",           FIELD_COUNTRY, FIELD_U16,  4,    2,  1, offsetof(CountryBlock, nationCode),        FIRST_NATION_CODE, LAST_NATION_CODE, 0},
    {SF_SHAPE,            "shape",            FIELD_COUNTRY, FIELD_U16,  6,    2,  1, offsetof(CountryBlock, shape),             0, SCENARIO_SHAPES - 1, 0},
    {SF_OPTION,           "option",           FIELD_COUNTRY, FIELD_U32,  8,    4,  1, offsetof(CountryBlock, option),            0, 1, 1},
    {SF_PLACES,           "places",           FIELD_COUNTRY, FIELD_U32,  12,   4,  4, offsetof(CountryBlock, places),            0, MAX_PLACES, 0},
    {SF_SLOT_COUNT,       "slot count",       FIELD_COUNTRY, FIELD_U16,  28,   2,  1, offsetof(CountryBlock, slotCount),         0, COUNTRY_SLOTS, 0},
    {SF_CUP_SWITCH,       "cup switch",       FIELD_COUNTRY, FIELD_U32,  30,   4,  1, offsetof(CountryBlock, cupSwitch),         0, 1, 0},
    {SF_COUNTRY_NAME,     "country name",     FIELD_COUNTRY, FIELD_TEXT, 34,   20, 1, offsetof(CountryBlock, name),              0, 19, 0},
    {SF_SLOT_USED,        "slot used",        FIELD_SLOT,    FIELD_U32,  0,    4,  1, offsetof(LeagueSlot, used),                0, 1, 0},
    {SF_SLOT_LEAGUE,      "league id",        FIELD_SLOT,    FIELD_U32,  4,    4,  1, offsetof(LeagueSlot, leagueId),            1, 0x7FFFFFFF, 0},
    {SF_SLOT_NAME,        "league name",      FIELD_SLOT,    FIELD_TEXT, 8,    32, 1, offsetof(LeagueSlot, name),                0, 31, 0},
    {SF_SLOT_NATION,      "league nation",    FIELD_SLOT,    FIELD_U16,  40,   2,  1, offsetof(LeagueSlot, nationCode),          0, ANY, 0},
    {SF_SLOT_CLUBS,       "club count",       FIELD_SLOT,    FIELD_U8,   42,   1,  1, offsetof(LeagueSlot, clubCount),           0, MAX_LEAGUE_CLUBS, 0},
    {SF_SLOT_LEVEL,       "level",            FIELD_SLOT,    FIELD_U8,   43,   1,  1, offsetof(LeagueSlot, level),               0, ANY, 0},
    {SF_SLOT_EXCHANGE,    "exchange",         FIELD_SLOT,    FIELD_U16,  44,   2,  1, offsetof(LeagueSlot, exchange),            0, MAX_LEAGUE_CLUBS, 0},
    {SF_START_YEAR,       "start year",       FIELD_HEAD,    FIELD_U32,  2070, 4,  1, offsetof(ScenarioRecord, startYear),       MIN_START_YEAR, MAX_START_YEAR, 2000},
};
// clang-format on

namespace {

// The struct bytes of element n of the field for country c, slot k.
uint8_t* Member(ScenarioRecord* rec, const ScenarioField& f, int c, int k, int n)
{
    // Each level's member offset counts from its own struct, so the base moves from the record to
    // the block or the slot before the offset is added.
    uint8_t* base = reinterpret_cast<uint8_t*>(rec);
    if (f.level != FIELD_HEAD) base = reinterpret_cast<uint8_t*>(&rec->countries[c]);
    if (f.level == FIELD_SLOT) base = reinterpret_cast<uint8_t*>(&rec->countries[c].slots[k]);
    // Stepping by the stored size works because array elements are as wide in the struct as in the
    // record: places[2] lies 2 * 4 = 8 bytes after places[0].
    return base + f.member + size_t(n) * f.size;
}

// The cast only lets both overloads share one calculation; the result is const again, so the
// record is not written through it.
const uint8_t* Member(const ScenarioRecord& rec, const ScenarioField& f, int c, int k, int n)
{
    return Member(const_cast<ScenarioRecord*>(&rec), f, c, k, n);
}

// Numbers a level does not use must be 0: a head field accepts only c = 0 and k = 0, and a country
// field such as SF_PLACES with k = 1 is refused.
bool InRange(const ScenarioField& f, int c, int k, int n)
{
    const int countries = f.level == FIELD_HEAD ? 1 : SCENARIO_COUNTRIES;
    const int slots = f.level == FIELD_SLOT ? COUNTRY_SLOTS : 1;
    return c >= 0 && c < countries && k >= 0 && k < slots && n >= 0 && n < f.count;
}

// Widens a number member to 32 bits. Text fields must be kept away from here, since any type other
// than U8 and U16 is loaded as four bytes.
uint32_t Load(const uint8_t* p, const ScenarioField& f)
{
    if (f.type == FIELD_U8) return *p;
    if (f.type == FIELD_U16) {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// Keeps only the low bits that fit the member: 65537 stored in a U16 field becomes 1.
void Store(uint8_t* p, const ScenarioField& f, uint32_t value)
{
    if (f.type == FIELD_U8) {
        *p = uint8_t(value);
    } else if (f.type == FIELD_U16) {
        const uint16_t v = uint16_t(value);
        memcpy(p, &v, 2);
    } else {
        memcpy(p, &value, 4);
    }
}

}  // namespace

int ReadScenarioRecord(const void* data, size_t size, ScenarioRecord* out)
{
    *out = ScenarioRecord{};
    // Bytes beyond the first 2074 are ignored, so a longer buffer is accepted.
    if (!data || size < SCENARIO_RECORD_SIZE) return 0;
    ByteReader in(data, SCENARIO_RECORD_SIZE);
    ForEachScenarioField([&](const ScenarioField& f, int c, int k, int n, size_t at) {
        // The position comes from the stored layout and not from the struct, where alignment may
        // add padding, as before cupSwitch at stored offset 30.
        in.Seek(at);
        uint8_t* m = Member(out, f, c, k, n);
        switch (f.type) {
        case FIELD_U8: *m = in.U8(); break;
        case FIELD_U16: Store(m, f, in.U16()); break;
        case FIELD_U32: Store(m, f, in.U32()); break;
        case FIELD_TEXT: in.Read(m, f.size); break;
        }
        return true;
    });
    return 1;
}

void WriteScenarioRecord(const ScenarioRecord& rec, ByteWriter& out)
{
    ByteWriter w;
    // Gives the buffer its full length first, so that each field can be placed at its own offset.
    w.Zeros(SCENARIO_RECORD_SIZE);
    ForEachScenarioField([&](const ScenarioField& f, int c, int k, int n, size_t at) {
        const uint8_t* m = Member(rec, f, c, k, n);
        uint8_t* dst = w.Bytes().data() + at;
        if (f.type == FIELD_TEXT) {
            memcpy(dst, m, f.size);
        } else {
            const uint32_t v = Load(m, f);
            // Lowest byte first whatever the machine's byte order: the year 1900, 0x076C, is
            // stored as 6C 07.
            for (int i = 0; i < f.size; i++) dst[i] = uint8_t(v >> (8 * i));
        }
        return true;
    });
    // The offsets count from the start of the record, so it is built apart and then appended to
    // whatever out already holds.
    out.Write(w.Bytes().data(), w.Size());
}

// A text field or a number out of range also gives 0, which the caller cannot tell from a stored
// 0. The id indexes the table unchecked and must be below SCENARIO_FIELD_COUNT.
uint32_t ScenarioValue(const ScenarioRecord& rec, ScenarioFieldId id, int c, int k, int n)
{
    const ScenarioField& f = SCENARIO_FIELDS[id];
    if (f.type == FIELD_TEXT || !InRange(f, c, k, n)) return 0;
    return Load(Member(rec, f, c, k, n), f);
}

uint32_t CheckedScenarioValue(const ScenarioRecord& rec, ScenarioFieldId id, int c, int k, int n)
{
    const ScenarioField& f = SCENARIO_FIELDS[id];
    if (f.type == FIELD_TEXT || !InRange(f, c, k, n)) return f.fallback;
    const uint32_t v = Load(Member(rec, f, c, k, n), f);
    // Both bounds are inclusive. A stored option of 7 comes back as 1, and a start year of 1799 as
    // 2000, while the record itself stays unchanged.
    return v >= f.minimum && v <= f.maximum ? v : f.fallback;
}

// The pointer leads into rec and is usable only as long as rec lives and the field is not changed.
const char* CheckedScenarioText(const ScenarioRecord& rec, ScenarioFieldId id, int c, int k, int n)
{
    const ScenarioField& f = SCENARIO_FIELDS[id];
    if (f.type != FIELD_TEXT || !InRange(f, c, k, n)) return nullptr;
    const char* text = reinterpret_cast<const char*>(Member(rec, f, c, k, n));
    const size_t len = strnlen(text, f.size);
    // strnlen returns the field size when there is no NUL, so a 20-byte name filled to its last
    // byte gives 20 and is refused.
    return len < f.size && len <= f.maximum ? text : nullptr;
}

// The field's minimum and maximum are not applied here; an unsuitable value is stored and shows up
// only in CheckedScenarioValue.
void SetScenarioValue(ScenarioRecord* rec, ScenarioFieldId id, uint32_t value, int c, int k, int n)
{
    const ScenarioField& f = SCENARIO_FIELDS[id];
    if (f.type == FIELD_TEXT || !InRange(f, c, k, n)) return;
    Store(Member(rec, f, c, k, n), f, value);
}

void SetScenarioText(ScenarioRecord* rec, ScenarioFieldId id, const char* text, int c, int k, int n)
{
    const ScenarioField& f = SCENARIO_FIELDS[id];
    if (f.type != FIELD_TEXT || !InRange(f, c, k, n)) return;
    char* dst = reinterpret_cast<char*>(Member(rec, f, c, k, n));
    // Clearing the whole field first leaves no remains of a longer old text in the stored bytes.
    // It also means that text must not point into this same field.
    memset(dst, 0, f.size);
    // One byte is held back for the NUL, so a 32-byte field takes at most 31 characters; a null
    // text leaves the field empty.
    const size_t len = text ? strnlen(text, size_t(f.size) - 1) : 0;
    if (len) memcpy(dst, text, len);
}
