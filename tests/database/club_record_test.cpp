// The club record: head and squad layout, the squad count checked against the record, the head codec.
#include "database/club_record.h"

#include "core/strings.h"
#include "tests/database/golden_bytes.h"
#include "tests/database/language_scope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A club with two players, built once as a struct and once as bytes at literal offsets, pins the
// packed format for writing and reading. The next tests change the count, the size or the text
// bytes to show where the full reader and the head reader differ. The last two move heads between
// ClubRecord and Club, where decoding can also change the record it reads from. Each test builds
// its own records, and the one that depends on language text 0 loads the texts itself.
ClubRecord TwoPlayerClub()
{
    ClubRecord r{};
    CopyString(r.name, "FC Musterstadt");
    CopyString(r.bigPicture, "fcm_big.spr");
    CopyString(r.smallPicture, "fcm_small.spr");
    CopyString(r.soundName, "fcm.wav");
    CopyString(r.text1, "Stadion");
    r.rangeIndex = 17;
    r.rating = 88;
    r.money = 50000000;
    r.amountA = 5000;
    r.amountB = 100000;
    r.squadCount = 2;
    r.averageStrength = 61;
    r.nationCode = 12;
    r.option = 1;
    CopyString(r.text2, "Trainer");
    for (int i = 0; i < KIT_PART_COUNT; i++) {
        r.kitA.designs[i] = i + 1;
        r.kitA.subdesigns[i] = 10 + i;
    }
    r.kitB = NoKit();
    r.squad[0] = {7, "Karl Berger"};
    r.squad[1] = {0xFFFFFFFEu, "Otto Meier"};
    return r;
}

// The head takes 326 bytes and each player 34: a four-byte id and a 30-byte name, so the second
// player starts at 326 + 34 = 360. Bytes not set here stay zero, which means the writer must also
// emit zeros after the end of each text.
std::vector<uint8_t> TwoPlayerClubBytes()
{
    std::vector<uint8_t> g(326 + 2 * 34, 0);
    golden::Text(g, 0, "FC Musterstadt");
    golden::Text(g, 30, "fcm_big.spr");
    golden::Text(g, 70, "fcm_small.spr");
    golden::Text(g, 110, "fcm.wav");
    golden::Text(g, 150, "Stadion");
    golden::U32(g, 182, 17);
    golden::U32(g, 186, 88);
    golden::U32(g, 190, 50000000);
    golden::U32(g, 194, 5000);
    golden::U32(g, 198, 100000);
    golden::U32(g, 202, 2);
    // Strength and nation code take two bytes each, at 206 and 208. Written as four bytes they
    // would move all later fields.
    golden::U16(g, 206, 61);
    golden::U16(g, 208, 12);
    golden::U32(g, 210, 1);
    golden::Text(g, 214, "Trainer");
    for (int i = 0; i < 5; i++) {
        golden::U32(g, 246 + 4 * i, uint32_t(i + 1));
        golden::U32(g, 266 + 4 * i, uint32_t(10 + i));
    }
    // The value from NoKit() is ten fields with all bits set, not zeros.
    for (int i = 0; i < 10; i++) golden::U32(g, 286 + 4 * i, 0xFFFFFFFFu);
    golden::U32(g, 326, 7);
    golden::Text(g, 330, "Karl Berger");
    golden::U32(g, 360, 0xFFFFFFFEu);
    golden::Text(g, 364, "Otto Meier");
    return g;
}

}  // namespace

TEST(ClubRecordTest, GoldenBytesAndRoundTrip)
{
    ClubRecord r = TwoPlayerClub();
    ByteWriter w;
    WriteClubRecord(r, w);
    std::vector<uint8_t> g = TwoPlayerClubBytes();
    EXPECT_EQ(w.Bytes(), g);

    ClubRecord back;
    ASSERT_EQ(ReadClubRecord(g.data(), g.size(), &back), 1);
    EXPECT_EQ(back, r);

    // A head reader sees the squad count but reads no entries.
    ASSERT_EQ(ReadClubHead(g.data(), CLUB_HEAD_SIZE, &back), 1);
    EXPECT_EQ(back.squadCount, 2u);
    // The full read above left both players in back, so an empty entry shows that the head reader
    // clears the squad instead of leaving old players behind.
    EXPECT_EQ(back.squad[0], SquadEntry{});
    ByteWriter head;
    WriteClubHead(back, head);
    EXPECT_EQ(head.Bytes(), std::vector<uint8_t>(g.begin(), g.begin() + CLUB_HEAD_SIZE));
}

TEST(ClubRecordTest, SquadMustFitTheRecord)
{
    std::vector<uint8_t> g = TwoPlayerClubBytes();
    // The full reader needs 326 + 34 * count bytes: 394 for two players, 428 for three. The head
    // reader needs just the 326 bytes and a count of at most 99, so a count of 99 in 394 bytes
    // passes there and fails in the full reader.
    struct Case {
        uint32_t count;
        size_t size;
        int record;
        int head;
    } cases[] = {
        {2, 326 + 68, 1, 1},
        {2, 326 + 67, 0, 1},   // second entry cut short
        {3, 326 + 68, 0, 1},   // count claims an entry beyond the record
        {0, 326, 1, 1},
        {0, 325, 0, 0},        // head cut short
        {99, 326 + 68, 0, 1},
        {100, 326 + 68, 0, 0}, // more than a squad can hold
        {0xFFFFFFFFu, 326 + 68, 0, 0},
    };
    for (const Case& c : cases) {
        golden::U32(g, 202, c.count);
        ClubRecord r = TwoPlayerClub();
        EXPECT_EQ(ReadClubRecord(g.data(), c.size, &r), c.record) << c.count << " " << c.size;
        if (!c.record) {
            // The record was filled before the call, so this proves that a refused read empties it
            // and leaves no partly read club.
            EXPECT_EQ(r, ClubRecord{});
        }
        EXPECT_EQ(ReadClubHead(g.data(), c.size, &r), c.head) << c.count << " " << c.size;
    }
    // A full squad of 99 in a record of exactly its size.
    ClubRecord full{};
    // The upper limit itself is valid: 326 + 99 * 34 = 3692 bytes.
    full.squadCount = MAX_SQUAD;
    for (int i = 0; i < MAX_SQUAD; i++) full.squad[i].playerId = uint32_t(i + 1);
    ByteWriter w;
    WriteClubRecord(full, w);
    ASSERT_EQ(w.Size(), ClubRecordSize(99));
    ClubRecord back;
    ASSERT_EQ(ReadClubRecord(w.Bytes().data(), w.Size(), &back), 1);
    EXPECT_EQ(back, full);
}

TEST(ClubRecordTest, UnterminatedNamesStayInTheirFields)
{
    std::vector<uint8_t> g(326 + 34, 'B');
    // Filled with 'B', the count would be 0x42424242 and the read would be refused before any text
    // could be checked. One player makes the 360 bytes fit exactly.
    golden::U32(g, 202, 1);
    ClubRecord r;
    ASSERT_EQ(ReadClubRecord(g.data(), g.size(), &r), 1);
    EXPECT_EQ(strlen(r.name), 29u);
    EXPECT_EQ(strlen(r.bigPicture), 39u);
    EXPECT_EQ(strlen(r.text2), 31u);
    EXPECT_EQ(strlen(r.squad[0].name), 29u);
    Club c;
    DecodeClubHead(&c, &r);
    EXPECT_EQ(strlen(c.name), 29u);
    EXPECT_EQ(strlen(c.smallPicture), 39u);
}

TEST(ClubRecordTest, EncodeHeadClearsTheHeadAndKeepsTheSquad)
{
    ClubRecord r = TwoPlayerClub();
    Club c;
    CopyString(c.name, "SV 100%");
    CopyString(c.bigPicture, "sv.spr");
    CopyString(c.smallPicture, "never_stored.spr");
    c.rating = 12;
    EncodeClubHead(&r, &c);

    // Whatever Club does not supply goes back to its default, including money, kits and the squad
    // count. The small picture stays empty too, because encoding does not store it.
    ClubRecord expected{};
    CopyString(expected.name, "SV 100%");
    CopyString(expected.bigPicture, "sv.spr");
    expected.rating = 12;
    expected.squad[0] = r.squad[0];
    expected.squad[1] = r.squad[1];
    EXPECT_EQ(r, expected);
    // The expected squad was copied from r after encoding, so the comparison above cannot notice a
    // lost player. This check against fixed values can.
    EXPECT_EQ(r.squad[0], (SquadEntry{7, "Karl Berger"}));

    ByteWriter w;
    WriteClubRecord(r, w);
    ASSERT_EQ(w.Size(), CLUB_HEAD_SIZE);  // squad count 0 until the club editor sets it
}

TEST(ClubRecordTest, DecodeHeadReplacesOnlyLanguageTextZero)
{
    // Must be in place before decoding, since the picture names are compared with text 0, here
    // "Neu".
    LanguageScope texts;
    ClubRecord r{};
    CopyString(r.name, "Rot-Weiss");
    CopyString(r.bigPicture, "rw.spr");
    CopyString(r.smallPicture, "rw_small.spr");
    r.rating = 70;
    Club c;
    DecodeClubHead(&c, &r);
    EXPECT_STREQ(c.name, "Rot-Weiss");
    EXPECT_STREQ(c.bigPicture, "rw.spr");
    EXPECT_STREQ(c.smallPicture, "rw_small.spr");
    EXPECT_EQ(c.rating, 70u);

    CopyString(r.bigPicture, "Neu");
    CopyString(r.smallPicture, "Neu");
    DecodeClubHead(&c, &r);
    EXPECT_STREQ(c.bigPicture, "q_mark_064.spr");
    // The replacement is written back into the source record as well, so a record saved after
    // decoding carries the question mark picture.
    EXPECT_STREQ(r.bigPicture, "q_mark_064.spr");
    EXPECT_STREQ(c.smallPicture, "q_mark_032.spr");
    EXPECT_STREQ(r.smallPicture, "q_mark_032.spr");

    // An empty name is not text 0 and stays empty.
    r.bigPicture[0] = r.smallPicture[0] = 0;
    // Both structs still hold the question mark names from the previous call, so decoding must
    // overwrite the club's old names with empty ones.
    DecodeClubHead(&c, &r);
    EXPECT_STREQ(c.bigPicture, "");
    EXPECT_STREQ(c.smallPicture, "");
}
