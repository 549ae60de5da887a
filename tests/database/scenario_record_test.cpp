// The scenario record: its field table covers the 2074 bytes without gaps, a golden two-country record
// read field by field, a lossless round trip, and the checks that turn crafted values into fallbacks.
#include "database/scenario_record.h"

#include "core/strings.h"
#include "tests/database/golden_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Two countries, each a block with slots, laid out by hand.
std::vector<uint8_t> GoldenBytes()
{
    // The offsets are written as plain numbers, so the field table and the reader are checked
    // against values they did not supply. The zeroed buffer provides the NUL padding and the six
    // unused country blocks.
    std::vector<uint8_t> g(2074, 0);
    golden::Text(g, 0, "Europa");
    golden::Text(g, 32, "Two countries");
    golden::U16(g, 64, 19);
    golden::U16(g, 66, 12);
    golden::U16(g, 68, 2026);
    const char* competitions[4] = {"League", "Cup", "League cup", "Super cup"};
    for (int k = 0; k < 4; k++) golden::Text(g, 70 + 20 * size_t(k), competitions[k]);
    golden::U32(g, 150, 0);
    golden::U32(g, 154, 0);
    golden::U32(g, 158, 1);
    golden::U32(g, 162, 1);
    for (int c = 0; c < 2; c++) {
        // Blocks of 238 bytes follow the 166 bytes of general fields, so the second starts at 404.
        // Eight blocks end at 166 + 1904 = 2070, where the start year lies.
        const size_t b = 166 + 238 * size_t(c);
        golden::U32(g, b + 0, 1);
        golden::U16(g, b + 4, c == 0 ? 12 : 30);
        golden::U16(g, b + 6, c == 0 ? 1 : 0);
        golden::U32(g, b + 8, c == 0 ? 1 : 0);
        golden::U32(g, b + 12, 2);
        golden::U32(g, b + 16, 1);
        golden::U16(g, b + 28, c == 0 ? 2 : 1);
        golden::U32(g, b + 30, uint32_t(c));
        golden::Text(g, b + 34, c == 0 ? "North" : "South");
        for (int k = 0; k < (c == 0 ? 2 : 1); k++) {
            // A country's own fields take 54 bytes and its four slots 46 each: 54 + 184 = 238. The
            // first slot of the second country starts at 404 + 54 = 458.
            const size_t s = b + 54 + 46 * size_t(k);
            golden::U32(g, s, 1);
            golden::U32(g, s + 4, uint32_t(100 * (c + 1) + k));
            golden::Text(g, s + 8, k == 0 ? "First League" : "Second League");
            golden::U16(g, s + 40, c == 0 ? 12 : 30);
            // The club count is a single byte, 18 in the first slot and 17 in the second.
            g[s + 42] = uint8_t(18 - k);
            golden::U16(g, s + 44, k == 0 && c == 0 ? 3 : 0);
        }
    }
    golden::U32(g, 2070, 2001);
    return g;
}

// The same values as GoldenBytes in memory form; a change to one needs the same change in the
// other. The empty initializer zeroes whatever is not set here, matching the zeroed buffer.
ScenarioRecord GoldenRecord()
{
    ScenarioRecord r{};
    CopyString(r.name, "Europa");
    CopyString(r.text, "Two countries");
    r.day = 19;
    r.month = 12;
    r.year = 2026;
    const char* competitions[4] = {"League", "Cup", "League cup", "Super cup"};
    for (int k = 0; k < 4; k++) CopyString(r.competitionName[k], competitions[k]);
    r.competitionOff[2] = r.competitionOff[3] = 1;
    for (int c = 0; c < 2; c++) {
        CountryBlock& b = r.countries[c];
        b.inUse = 1;
        b.nationCode = c == 0 ? 12 : 30;
        b.shape = c == 0 ? 1 : 0;
        b.option = c == 0 ? 1 : 0;
        b.places[0] = 2;
        b.places[1] = 1;
        b.slotCount = c == 0 ? 2 : 1;
        b.cupSwitch = uint32_t(c);
        CopyString(b.name, c == 0 ? "North" : "South");
        for (int k = 0; k < b.slotCount; k++) {
            LeagueSlot& s = b.slots[k];
            s.used = 1;
            s.leagueId = uint32_t(100 * (c + 1) + k);
            CopyString(s.name, k == 0 ? "First League" : "Second League");
            s.nationCode = b.nationCode;
            s.clubCount = uint8_t(18 - k);
            s.exchange = k == 0 && c == 0 ? 3 : 0;
        }
    }
    r.startYear = 2001;
    return r;
}

}  // namespace

// The table walks every byte once, in stored order, each field within its level's block.
TEST(ScenarioRecord, FieldTableCoversTheRecordWithoutGaps)
{
    // Minus one marks a byte that no field has claimed yet.
    std::vector<int> owner(SCENARIO_RECORD_SIZE, -1);
    size_t expected = 0;
    int fields = 0;
    ForEachScenarioField([&](const ScenarioField& f, int, int, int, size_t at) {
        EXPECT_EQ(at, expected) << f.name;
        // The second bound keeps a wrong table entry from writing past the vector; the offset
        // checks report it instead.
        for (size_t i = at; i < at + f.size && i < owner.size(); i++) owner[i] = f.id;
        expected = at + f.size;
        fields++;
        return true;
    });
    EXPECT_EQ(expected, SCENARIO_RECORD_SIZE);
    for (size_t i = 0; i < owner.size(); i++) EXPECT_NE(owner[i], -1) << i;
    // Two texts, three date parts, four competition names and four switches, then eight countries
    // with 11 values and four slots of seven each, and the start year: 13 + 8 * 39 + 1 = 326. The
    // four places count one by one.
    EXPECT_EQ(fields, 2 + 3 + 4 + 4 + 8 * (11 + 4 * 7) + 1);
    // Code such as SCENARIO_FIELDS[t.id] below uses the id as an index, so the table's order must
    // follow the ids.
    for (int i = 0; i < SCENARIO_FIELD_COUNT; i++) EXPECT_EQ(SCENARIO_FIELDS[i].id, i);
}

// The golden record, read field by field through the table, holds the values laid out by hand; the
// writer gives the same bytes back.
TEST(ScenarioRecord, GoldenTwoCountryRecord)
{
    const std::vector<uint8_t> g = GoldenBytes();
    ScenarioRecord rec;
    ASSERT_EQ(ReadScenarioRecord(g.data(), g.size(), &rec), 1);
    EXPECT_EQ(rec, GoldenRecord());
    ForEachScenarioField([&](const ScenarioField& f, int c, int k, int n, size_t at) {
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(c) + "/" + std::to_string(k) + "/" + std::to_string(n));
        if (f.type == FIELD_TEXT) {
            const char* text = CheckedScenarioText(rec, f.id, c, k, n);
            EXPECT_TRUE(text);
            // EXPECT_TRUE does not stop the test, and building a std::string from a null pointer
            // is undefined, hence the empty replacement.
            EXPECT_EQ(std::string(text ? text : ""), std::string(reinterpret_cast<const char*>(&g[at])));
        } else {
            uint32_t v = 0;
            // One loop serves each field width, low byte first: the year 2026 is stored as EA 07
            // and read as 0xEA + 0x700.
            for (int i = 0; i < f.size; i++) v |= uint32_t(g[at + size_t(i)]) << (8 * i);
            EXPECT_EQ(ScenarioValue(rec, f.id, c, k, n), v);
        }
        return true;
    });
    ByteWriter w;
    // The writer gets the record built by hand, not the one just read, so a reader error cannot
    // cancel out a matching writer error.
    WriteScenarioRecord(GoldenRecord(), w);
    EXPECT_EQ(w.Bytes(), g);
}

// Whatever bytes were read are written back unchanged, unterminated texts and stray values included.
TEST(ScenarioRecord, RoundTripKeepsEveryByte)
{
    // Five bytes more than a record: the reader must accept a longer buffer and take only its own
    // part.
    std::vector<uint8_t> bytes(SCENARIO_RECORD_SIZE + 5);
    // As 37 is odd, the pattern passes through all 256 byte values before it repeats, so shifted
    // or swapped fields show up.
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = uint8_t(i * 37 + 11);
    ScenarioRecord rec;
    ASSERT_EQ(ReadScenarioRecord(bytes.data(), bytes.size(), &rec), 1);
    ByteWriter w;
    WriteScenarioRecord(rec, w);
    EXPECT_EQ(w.Bytes(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + SCENARIO_RECORD_SIZE));
    // One byte too few is refused, and the output is reset rather than keeping the values of the
    // earlier read.
    EXPECT_EQ(ReadScenarioRecord(bytes.data(), SCENARIO_RECORD_SIZE - 1, &rec), 0);
    EXPECT_EQ(rec, ScenarioRecord{});
}

// Values outside a field's bounds read as its fallback; texts without a NUL read as none.
TEST(ScenarioRecord, CheckedValuesFallBack)
{
    ScenarioRecord rec = GoldenRecord();
    const struct {
        ScenarioFieldId id;
        int c, k, n;
        // The fallback belongs to the field, not to its former content: the switch at index 3 was
        // 1, yet a stored 2 reads as 0. An option of 7 reads as 1, and the year 1750 as 2000.
        uint32_t stored, checked;
    } cases[] = {
        {SF_SHAPE, 0, 0, 0, 9, 0},          {SF_SHAPE, 1, 0, 0, 5, 5},
        {SF_NATION, 0, 0, 0, 200, 0},       {SF_NATION, 0, 0, 0, 1, 0},       {SF_NATION, 0, 0, 0, 85, 85},
        {SF_PLACES, 0, 0, 2, 99, 0},        {SF_SLOT_COUNT, 1, 0, 0, 99, 0},  {SF_SLOT_CLUBS, 0, 1, 0, 99, 0},
        {SF_SLOT_EXCHANGE, 0, 0, 0, 99, 0}, {SF_OPTION, 0, 0, 0, 7, 1},       {SF_COMPETITION_OFF, 0, 0, 3, 2, 0},
        {SF_START_YEAR, 0, 0, 0, 1750, 2000}, {SF_START_YEAR, 0, 0, 0, 2200, 2200}, {SF_SLOT_LEAGUE, 0, 0, 0, 0x80000000u, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(SCENARIO_FIELDS[t.id].name);
        // The setter stores the value unchecked, and the bounds apply when it is read through the
        // checked function. That lets odd values survive a round trip.
        SetScenarioValue(&rec, t.id, t.stored, t.c, t.k, t.n);
        EXPECT_EQ(ScenarioValue(rec, t.id, t.c, t.k, t.n), t.stored);
        EXPECT_EQ(CheckedScenarioValue(rec, t.id, t.c, t.k, t.n), t.checked);
    }
    // Fills the whole field so that no NUL is left; the checked reader must then give null instead
    // of reading on into the next field.
    memset(rec.countries[0].name, 'x', sizeof rec.countries[0].name);
    memset(rec.name, 'y', sizeof rec.name);
    EXPECT_EQ(CheckedScenarioText(rec, SF_COUNTRY_NAME, 0), nullptr);
    EXPECT_EQ(CheckedScenarioText(rec, SF_NAME), nullptr);
    EXPECT_STREQ(CheckedScenarioText(rec, SF_COUNTRY_NAME, 1), "South");
    // Elements outside the field answer the fallback and are never touched.
    EXPECT_EQ(CheckedScenarioValue(rec, SF_PLACES, 8, 0, 0), 0u);
    // Countries run 0..7 and slots 0..3, so country 8 and slot 4 are the first ones outside.
    EXPECT_EQ(CheckedScenarioText(rec, SF_SLOT_NAME, 0, 4), nullptr);
    // The name field has 20 bytes, so the text is cut to 19 characters and its NUL, which also
    // ends the unterminated state made above.
    SetScenarioText(&rec, SF_COUNTRY_NAME, "a name far longer than the field", 0);
    EXPECT_STREQ(CheckedScenarioText(rec, SF_COUNTRY_NAME, 0), "a name far longer t");
}
