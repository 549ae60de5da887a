// The player record: byte layout, codec to and from Player, and text fields read from a file.
#include "database/player_record.h"

#include "core/strings.h"
#include "tests/database/golden_bytes.h"
#include "tests/database/language_scope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A record with a distinct value in nearly all fields is written, compared with bytes placed by
// hand, and read back. Short and unterminated input then tests the reader on its own. The last
// tests pass data through Player, which keeps fewer fields than the record: encoding must fill the
// rest, and decoding must rebuild what the record does not store. Decoding can also change the
// picture name in its source record.
PlayerRecord FullPlayerRecord()
{
    PlayerRecord r{};
    CopyString(r.name, "Karl %s Berger");
    CopyString(r.picture, "berger.spr");
    r.face.present = 1;
    r.face.set = 1;
    // The second number is negative and the third grows by 100 per part, so a swapped order or a
    // lost sign shows up in the bytes.
    for (int i = 0; i < FACE_PART_COUNT; i++) r.face.parts[i] = {uint8_t(10 + i), -i - 1, 100 * i + 7};
    r.hasClub = 1;
    r.clubId = 4711;
    r.age = 27;
    r.height = 183;
    r.weight = 79;
    r.nationCode = 12;
    r.positionCode = 35;
    for (int k = 0; k < SKILL_COUNT; k++) r.skills[k] = 40 + k;
    r.skills[19] = -5;
    // The four bytes of the first word differ, so a wrong byte order cannot pass: 0x01020304 is
    // stored as 04 03 02 01.
    for (int k = 0; k < PLAYER_WORD_COUNT; k++) r.words[k] = 0x01020304u * uint32_t(k + 1);
    r.strength = 55;
    r.valueField = 77;
    r.listedPosition = 32;
    return r;
}

}  // namespace

TEST(PlayerRecordTest, GoldenBytesAndRoundTrip)
{
    PlayerRecord r = FullPlayerRecord();
    ByteWriter w;
    WritePlayerRecord(r, w);

    std::vector<uint8_t> g(PLAYER_RECORD_SIZE, 0);
    golden::Text(g, 0, "Karl %s Berger");
    golden::Text(g, 32, "berger.spr");
    golden::U32(g, 72, 1);
    golden::U32(g, 76, 1);
    // A face part is packed into nine bytes, one byte and two four-byte numbers, with no padding.
    // Six parts take 80 to 133, which is why the fields from 134 on are not aligned to four bytes.
    for (int i = 0; i < 6; i++) {
        g[80 + 9 * i] = uint8_t(10 + i);
        golden::U32(g, 81 + 9 * i, uint32_t(-i - 1));
        golden::U32(g, 85 + 9 * i, uint32_t(100 * i + 7));
    }
    golden::U32(g, 134, 1);
    golden::U32(g, 138, 4711);
    golden::U32(g, 142, 27);
    golden::U32(g, 146, 183);
    golden::U32(g, 150, 79);
    golden::U32(g, 154, 12);
    golden::U32(g, 158, 35);
    for (int k = 0; k < 20; k++) golden::U32(g, 162 + 4 * k, uint32_t(k == 19 ? -5 : 40 + k));
    for (int k = 0; k < 8; k++) golden::U32(g, 242 + 4 * k, 0x01020304u * uint32_t(k + 1));
    golden::U32(g, 274, 55);
    golden::U32(g, 278, 77);
    golden::U32(g, 282, 32);
    EXPECT_EQ(w.Bytes(), g);

    PlayerRecord back;
    ASSERT_EQ(ReadPlayerRecord(g.data(), g.size(), &back), 1);
    EXPECT_EQ(back, r);
}

TEST(PlayerRecordTest, ShortRecordIsRefused)
{
    // One byte too few is enough for refusal, and the filled record must come back empty, not half
    // read.
    std::vector<uint8_t> bytes(PLAYER_RECORD_SIZE - 1, 0x41);
    PlayerRecord r = FullPlayerRecord();
    EXPECT_EQ(ReadPlayerRecord(bytes.data(), bytes.size(), &r), 0);
    EXPECT_EQ(r, PlayerRecord{});
}

TEST(PlayerRecordTest, UnterminatedTextsStayInTheirFields)
{
    // Every byte 'A': no field holds a NUL.
    std::vector<uint8_t> bytes(PLAYER_RECORD_SIZE, 'A');
    PlayerRecord r;
    ASSERT_EQ(ReadPlayerRecord(bytes.data(), bytes.size(), &r), 1);
    EXPECT_EQ(strlen(r.name), sizeof r.name - 1);
    EXPECT_EQ(strlen(r.picture), sizeof r.picture - 1);
    // Player's own text fields have the same limits, so the cut texts must arrive there still
    // terminated and at full length.
    Player p;
    DecodePlayerRecord(&p, &r);
    EXPECT_EQ(strlen(p.name), 31u);
    EXPECT_EQ(strlen(p.picture), 39u);
    // Skills of any 32-bit value do not overflow the weighted sums.
    EXPECT_GE(p.GetStrength(), 0);
    EXPECT_LE(p.GetStrength(), 99);
}

TEST(PlayerRecordTest, EncodeDecodeThroughPlayer)
{
    Player p;
    CopyString(p.name, "100% Meier");
    CopyString(p.picture, "meier.spr");
    p.age = 31;
    p.height = 177;
    p.weight = 81;
    p.SetNationality(3);
    p.positionCode = 33;
    p.valueField = 42;
    // The fraction of 0.9 tells cutting from rounding: rounding would store 58 for skill 7.
    for (int k = 0; k < SKILL_COUNT; k++) p.skills[k] = 50 + k + 0.9;
    for (int k = 0; k < PLAYER_WORD_COUNT; k++) p.words[k] = uint32_t(k * 1000 + 1);

    PlayerRecord r;
    // The fill pattern would survive in any field that encoding forgets. The face, club and listed
    // position have no source in Player and must become zero.
    memset(&r, 0x55, sizeof r);
    EncodePlayerRecord(&r, &p);
    EXPECT_STREQ(r.name, "100% Meier");
    EXPECT_STREQ(r.picture, "meier.spr");
    EXPECT_EQ(r.skills[7], 57);  // 57.9 is cut toward zero
    // Strength is stored as a computed result, so encoding has to work it out from the skills and
    // position at that moment.
    EXPECT_EQ(r.strength, uint32_t(p.GetStrength()));
    EXPECT_EQ(r.face, FaceDescriptor{});
    EXPECT_EQ(r.hasClub, 0u);
    EXPECT_EQ(r.clubId, 0);
    EXPECT_EQ(r.listedPosition, 0u);

    Player q;
    DecodePlayerRecord(&q, &r);
    EXPECT_STREQ(q.name, "100% Meier");
    EXPECT_STREQ(q.picture, "meier.spr");
    EXPECT_EQ(q.skills[7], 57.0);
    EXPECT_EQ(q.age, 31);
    EXPECT_EQ(q.height, 177);
    EXPECT_EQ(q.weight, 81);
    EXPECT_EQ(q.nationCode, 3);
    // The golden bytes have no place for this group, so decoding derives it from nation code 3.
    EXPECT_EQ(q.nationalityGroup, 1);
    EXPECT_EQ(q.positionCode, 33);
    EXPECT_EQ(q.valueField, 42u);
    for (int k = 0; k < PLAYER_WORD_COUNT; k++) EXPECT_EQ(q.words[k], p.words[k]);
    // The fractions are gone from q, yet the strength is equal because the calculation cuts each
    // skill to a whole number first.
    EXPECT_EQ(q.GetStrength(), p.GetStrength());
}

TEST(PlayerRecordTest, MissingPictureBecomesQuestionMark)
{
    LanguageScope texts;
    // Unlike a club's picture, an empty player picture is replaced too, not just the text 0 name.
    const char* pictures[] = {"", "Neu"};
    for (const char* pic : pictures) {
        PlayerRecord r{};
        CopyString(r.picture, pic);
        Player p;
        DecodePlayerRecord(&p, &r);
        EXPECT_STREQ(p.picture, "q_mark_064.spr") << pic;
        // The record gets the new name as well, so decoding is not read-only for its source.
        EXPECT_STREQ(r.picture, "q_mark_064.spr") << pic;
    }
}
