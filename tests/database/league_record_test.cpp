// The league record: head and member layout, the member count checked against the record, the head codec.
#include "database/league_record.h"

#include "core/strings.h"
#include "tests/database/golden_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A league with two clubs, as a struct and as hand-placed bytes, fixes the packed layout for the
// writer and both readers. The tests then vary the member count and the size to separate the full
// reader, which needs room for all entries, from the head reader, which does not. The head codec
// is checked last: it carries name and kind between League and the record and must leave the
// member entries alone.
LeagueRecord TwoClubLeague()
{
    LeagueRecord r{};
    CopyString(r.name, "Oberliga Nord");
    r.kind = 3;
    r.clubCount = 2;
    r.nationCode = 85;
    r.averageRating = 64;
    r.optionA = 1;
    r.optionB = 1;
    r.optionC = 2;
    r.optionD = 1;
    r.clubs[0] = {12, "FC Musterstadt"};
    r.clubs[1] = {0x80000000u, "SV Beispiel"};
    return r;
}

// The head is 60 bytes and each club 34, a four-byte id and a 30-byte name, so the entries start
// at 60 and 94 and the total is 128.
std::vector<uint8_t> TwoClubLeagueBytes()
{
    std::vector<uint8_t> g(60 + 2 * 34, 0);
    golden::Text(g, 0, "Oberliga Nord");
    golden::U32(g, 32, 3);
    golden::U32(g, 36, 2);
    golden::U32(g, 40, 85);
    golden::U32(g, 44, 64);
    golden::U32(g, 48, 1);
    golden::U32(g, 52, 1);
    // The last two options are two bytes wide, unlike the first two. That is how the head ends at
    // 60 and not at 64.
    golden::U16(g, 56, 2);
    golden::U16(g, 58, 1);
    golden::U32(g, 60, 12);
    golden::Text(g, 64, "FC Musterstadt");
    // An id with the top bit set must pass through unchanged as an unsigned value.
    golden::U32(g, 94, 0x80000000u);
    golden::Text(g, 98, "SV Beispiel");
    return g;
}

}  // namespace

TEST(LeagueRecordTest, GoldenBytesAndRoundTrip)
{
    LeagueRecord r = TwoClubLeague();
    ByteWriter w;
    WriteLeagueRecord(r, w);
    std::vector<uint8_t> g = TwoClubLeagueBytes();
    EXPECT_EQ(w.Bytes(), g);

    LeagueRecord back;
    ASSERT_EQ(ReadLeagueRecord(g.data(), g.size(), &back), 1);
    EXPECT_EQ(back, r);
    ASSERT_EQ(ReadLeagueHead(g.data(), LEAGUE_HEAD_SIZE, &back), 1);
    EXPECT_EQ(back.clubCount, 2u);
    // back held both clubs from the full read, so the head reader must have cleared them.
    EXPECT_EQ(back.clubs[0], LeagueClubEntry{});

    League l;
    DecodeLeagueHead(&l, &r);
    EXPECT_STREQ(l.name, "Oberliga Nord");
    EXPECT_EQ(l.kind, 3);
}

TEST(LeagueRecordTest, MembersMustFitTheRecord)
{
    std::vector<uint8_t> g = TwoClubLeagueBytes();
    // Twenty clubs is the limit. A count of 21 is refused even with a size of 2000, although the
    // entries would need just 60 + 21 * 34 = 774 bytes. That refusal has to come before any entry
    // is read, because g itself holds 128 bytes.
    struct Case {
        uint32_t count;
        size_t size;
        int record;
        int head;
    } cases[] = {
        {2, 128, 1, 1}, {2, 127, 0, 1}, {3, 128, 0, 1}, {0, 60, 1, 1},
        {0, 59, 0, 0},  {20, 128, 0, 1}, {21, 2000, 0, 0}, {0xFFFFFFFFu, 128, 0, 0},
    };
    for (const Case& c : cases) {
        golden::U32(g, 36, c.count);
        LeagueRecord r = TwoClubLeague();
        EXPECT_EQ(ReadLeagueRecord(g.data(), c.size, &r), c.record) << c.count << " " << c.size;
        if (!c.record) {
            EXPECT_EQ(r, LeagueRecord{});
        }
        EXPECT_EQ(ReadLeagueHead(g.data(), c.size, &r), c.head) << c.count << " " << c.size;
    }
    std::vector<uint8_t> names(60 + 34, 'C');
    // A count of 'C' bytes would exceed the limit, so it is set to the one entry that the 94 bytes
    // hold.
    golden::U32(names, 36, 1);
    LeagueRecord r;
    ASSERT_EQ(ReadLeagueRecord(names.data(), names.size(), &r), 1);
    EXPECT_EQ(strlen(r.name), 31u);
    EXPECT_EQ(strlen(r.clubs[0].name), 29u);
}

TEST(LeagueRecordTest, EncodeHeadClearsTheHeadAndKeepsTheMembers)
{
    LeagueRecord r = TwoClubLeague();
    League l;
    CopyString(l.name, "Liga 50%");
    l.kind = 2;
    EncodeLeagueHead(&r, &l);
    // The member count drops to 0 with the rest of the head while the entries stay in memory.
    LeagueRecord expected{};
    CopyString(expected.name, "Liga 50%");
    expected.kind = 2;
    expected.clubs[0] = r.clubs[0];
    expected.clubs[1] = r.clubs[1];
    EXPECT_EQ(r, expected);
    EXPECT_EQ(r.clubs[0].clubId, 12u);
}
