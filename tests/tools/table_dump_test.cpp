// twktable: generated player, club and league tables dump to the expected text; damaged tables exit 1.
#include "tools/table_dump.h"

#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "platform/file.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a record with a different value in nearly every field, so that a dump mixing up two
// fields shows. PlayerText repeats these constants as text, so a value changed here must be
// changed there too.
PlayerRecord Player(const char* name, int clubId, int base)
{
    PlayerRecord r{};
    snprintf(r.name, sizeof r.name, "%s", name);
    snprintf(r.picture, sizeof r.picture, "%s", NO_PLAYER_PICTURE);
    r.face.present = 1;
    r.face.set = 2;
    // One part alone is filled, with a negative dx, to show that parts keep their index and that
    // offsets print signed.
    r.face.parts[1] = {3, -4, 5};
    // Derived from the id: 7 gives hasClub 1, while -1 gives 0 and the dump still prints clubId =
    // -1.
    r.hasClub = clubId > 0;
    r.clubId = clubId;
    r.age = 24;
    r.height = 181;
    r.weight = 77;
    r.nationCode = 9;
    r.positionCode = 4;
    // Consecutive values expose a skill that is skipped or out of order: base 40 gives 40 up to
    // 59.
    for (int i = 0; i < SKILL_COUNT; i++) r.skills[i] = base + i;
    r.words[7] = 1;
    r.strength = 66;
    r.valueField = 1500000;
    r.listedPosition = 12;
    return r;
}

// Expected dump of one record made by Player. The index is the record's place in the file, the id
// is the number stored with it. Name, club and skills arrive as finished text, so the caller
// spells out the escaping and the numbers instead of computing them as the dump does.
std::string PlayerText(int index, int id, const char* name, const char* clubId, const char* hasClub, const char* skills)
{
    return "record " + std::to_string(index) + " id " + std::to_string(id) + "\n"
           "  name = " + name + "\n"
           "  picture = q_mark_064.spr\n"
           "  face.present = 1\n  face.set = 2\n"
           "  face.parts[0].variant = 0\n  face.parts[0].dx = 0\n  face.parts[0].dy = 0\n"
           "  face.parts[1].variant = 3\n  face.parts[1].dx = -4\n  face.parts[1].dy = 5\n"
           "  face.parts[2].variant = 0\n  face.parts[2].dx = 0\n  face.parts[2].dy = 0\n"
           "  face.parts[3].variant = 0\n  face.parts[3].dx = 0\n  face.parts[3].dy = 0\n"
           "  face.parts[4].variant = 0\n  face.parts[4].dx = 0\n  face.parts[4].dy = 0\n"
           "  face.parts[5].variant = 0\n  face.parts[5].dx = 0\n  face.parts[5].dy = 0\n"
           "  hasClub = " + hasClub + "\n  clubId = " + clubId + "\n"
           "  age = 24\n  height = 181\n  weight = 77\n  nationCode = 9\n  positionCode = 4\n"
           "  skills = " + skills + "\n"
           "  words = 0 0 0 0 0 0 0 1\n"
           "  strength = 66\n  valueField = 1500000\n  listedPosition = 12\n";
}

// Gives each test its own temporary directory. Write leaves the file image in bytes and Run leaves
// the output in out and err, so each call replaces what the previous one left.
class TableDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = platform::MakeTempDir("twktable");
        // A fatal failure here skips the test body; with an empty dir, Write would build paths
        // directly under the root, such as /spieler.twk.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { platform::RemoveTree(dir.c_str()); }

    // Stores the built image in bytes as well as on disk, because the damage test later writes a
    // shorter prefix of it over the same path. EXPECT is used since ASSERT can't appear in a
    // function that returns a value.
    std::string Write(const char* name, const char* header, const std::vector<TableRecord>& records)
    {
        std::string path = dir + "/" + name;
        bytes = BuildRecordFileBytes(header, RECORD_FILE_VERSION, records);
        EXPECT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
        return path;
    }
    // twktable's exit code on the arguments; its output in out and err.
    int Run(std::vector<const char*> args)
    {
        // The program name takes the place of argv[0], as in a real command line. The list holds
        // bare pointers, so the strings behind them must live until Run returns.
        args.insert(args.begin(), "twktable");
        return RunTableDump(int(args.size()), args.data(), &out, &err);
    }

    std::string dir;
    std::vector<uint8_t> bytes;
    std::string out, err;
};

TEST_F(TableDumpTest, TwoPlayersDumpFieldByField)
{
    // The names cover the text conversion: the single byte FC comes out as UTF-8 C3 BC, a
    // backslash is doubled and a tab becomes \x09. Ids 3 and 8 differ from the indexes 0 and 1, so
    // the two can't be confused.
    std::string path = Write("spieler.twk", PLAYER_TABLE_HEADER,
                             {MakeTableRecord(3, Player("Hans M\xfcller", 7, 40)),
                              MakeTableRecord(8, Player("Back\\slash\tTab", -1, 70))});
    ASSERT_EQ(Run({path.c_str()}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "header TWK Spieler\nversion 1.1\nrecords 2\n" +
                       PlayerText(0, 3, "Hans M\xc3\xbcller", "7", "1", "40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59") +
                       PlayerText(1, 8, "Back\\\\slash\\x09Tab", "-1", "0", "70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89"));
}

TEST_F(TableDumpTest, ClubWithSquadAndLeagueWithMembers)
{
    static ClubRecord club{};
    snprintf(club.name, sizeof club.name, "FC Beispiel");
    snprintf(club.bigPicture, sizeof club.bigPicture, "fcb.spr");
    snprintf(club.smallPicture, sizeof club.smallPicture, "%s", NO_SMALL_CLUB_PICTURE);
    snprintf(club.soundName, sizeof club.soundName, "frei.wav");
    club.rating = 5;
    club.money = 4000000;
    // Matches the two squad entries filled below; the expected text ends after squad[1].
    club.squadCount = 2;
    club.averageStrength = 61;
    club.nationCode = 9;
    club.kitA = {{1, 2, 3, 4, 5}, {0, 1, 0, 1, 0}};
    // Prints as -1 in every design and subdesign, unlike kitA, whose second list holds real zeros.
    club.kitB = NoKit();
    club.squad[0] = {3, "Hans"};
    club.squad[1] = {8, "Otto"};
    // Named by the kind option: an export file's name says nothing of it here.
    std::string path = Write("club.bin", "EXP Verein", {MakeTableRecord(7, club)});
    ASSERT_EQ(Run({"--kind", "club", path.c_str()}), 0) << err;
    // Fields left unset still appear, as 0 or as an empty text after "= ".
    EXPECT_EQ(out, "header EXP Verein\nversion 1.1\nrecords 1\nrecord 0 id 7\n"
                   "  name = FC Beispiel\n  bigPicture = fcb.spr\n  smallPicture = q_mark_032.spr\n"
                   "  soundName = frei.wav\n  text1 = \n  rangeIndex = 0\n  rating = 5\n  money = 4000000\n"
                   "  amountA = 0\n  amountB = 0\n  squadCount = 2\n  averageStrength = 61\n  nationCode = 9\n"
                   "  option = 0\n  text2 = \n"
                   "  kitA.designs = 1 2 3 4 5\n  kitA.subdesigns = 0 1 0 1 0\n"
                   "  kitB.designs = -1 -1 -1 -1 -1\n  kitB.subdesigns = -1 -1 -1 -1 -1\n"
                   "  squad[0].playerId = 3\n  squad[0].name = Hans\n"
                   "  squad[1].playerId = 8\n  squad[1].name = Otto\n");

    LeagueRecord league{};
    snprintf(league.name, sizeof league.name, "Erste Liga");
    league.kind = 1;
    league.clubCount = 1;
    league.optionC = 2;
    league.clubs[0] = {7, "FC Beispiel"};
    // Named by the file name, any case, table or export file.
    path = Write("LIGA.exp", "EXPORT Liga", {MakeTableRecord(2, league)});
    ASSERT_EQ(Run({path.c_str()}), 0) << err;
    EXPECT_EQ(out, "header EXPORT Liga\nversion 1.1\nrecords 1\nrecord 0 id 2\n"
                   "  name = Erste Liga\n  kind = 1\n  clubCount = 1\n  nationCode = 0\n  averageRating = 0\n"
                   "  optionA = 0\n  optionB = 0\n  optionC = 2\n  optionD = 0\n"
                   "  clubs[0].clubId = 7\n  clubs[0].name = FC Beispiel\n");

    // The raw dump prints 16 bytes a row. A size of 94 gives five full rows, then one at offset
    // 0050 with the remaining 14 bytes. The first row is the ten letters of the name and six zero
    // bytes; only the start and that last row are checked.
    ASSERT_EQ(Run({"--raw", path.c_str()}), 0) << err;
    std::string start = "header EXPORT Liga\nversion 1.1\nrecords 1\nrecord 0 id 2 size 94\n"
                        "  0000 45 72 73 74 65 20 4c 69 67 61 00 00 00 00 00 00\n";
    EXPECT_EQ(out.substr(0, start.size()), start);
    EXPECT_NE(out.find("\n  0050 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"), std::string::npos);
}

// Each damaged or mismatched file: exit code 1, the reason on stderr, nothing on stdout.
TEST_F(TableDumpTest, DamagedTablesExitOneWithTheReason)
{
    std::vector<TableRecord> two = {MakeTableRecord(3, Player("A", 7, 40)),
                                    MakeTableRecord(8, Player("B", 7, 50))};
    // A null header means that just the first 20 bytes of the file are kept, and cut is then
    // ignored.
    struct Case {
        const char* what;
        size_t cut;  // bytes cut off the end of the file
        std::vector<TableRecord> records;
        const char* header;
        const char* reason;
    };
    // In the last case the records are good player records and the header alone is wrong: the file
    // name selects the player kind, which the club header contradicts.
    const Case cases[] = {
        {"truncated", 40, two, PLAYER_TABLE_HEADER, "corrupt or truncated table"},
        {"header only", 0, {}, nullptr, "too short for a table header"},
        {"short record", 0, {{3, std::vector<uint8_t>(100, 1)}}, PLAYER_TABLE_HEADER, "record 0 id 3: its 100 bytes are not a player record"},
        {"club table", 0, two, CLUB_TABLE_HEADER, "is not a player table's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Write("spieler.twk", c.header ? c.header : PLAYER_TABLE_HEADER, c.records);
        // For the truncated case the cut falls at the end of the file, after the first record has
        // begun.
        size_t keep = c.header ? bytes.size() - c.cut : 20;
        ASSERT_TRUE(platform::WriteWholeFile(path.c_str(), bytes.data(), keep));
        EXPECT_EQ(Run({path.c_str()}), 1);
        // Output must stay empty even when an earlier record could be read, so no partial dump may
        // come out before the error is found.
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    EXPECT_EQ(Run({(dir + "/missing.twk").c_str()}), 1);
    // An unknown kind is a usage error with its own code, 2. The file still exists from the last
    // case, so the code can't come from a missing file.
    EXPECT_EQ(Run({"--kind", "scenario", (dir + "/spieler.twk").c_str()}), 2);
}

}  // namespace
