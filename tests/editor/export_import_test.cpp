// Export sets written from a data set and read back into another: the records, ids and references,
// the questions asked, the pictures queued and copied, the choosers, and hostile sets.
#include "core/byte_writer.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/export_files.h"
#include "editor/exporter.h"
#include "editor/importer.h"
#include "editor/list_dialog.h"
#include "editor_test_support.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

// A record as it lies in a table file: its id beside its still encoded bytes. Keeping the bytes
// raw lets a test store what the record writers would not produce, such as a player cut one byte
// short.
struct Stored {
    int32_t id;
    std::vector<uint8_t> bytes;
};

// Starts from a zeroed record, so fields not set here are 0 when a record read back is compared
// with a freshly built one. A club of -1 means none, and hasClub is derived from it so that the
// two fields agree. The position goes into both position fields, so a filter on either one sees
// the same value.
PlayerRecord APlayer(const char* name, int club, const char* picture = "q_mark_064.spr", int nation = 12, int position = 16)
{
    PlayerRecord p{};
    SetTextField(p.name, name);
    SetTextField(p.picture, picture);
    p.clubId = club;
    p.hasClub = club == -1 ? 0 : 1;
    p.nationCode = uint32_t(nation);
    p.listedPosition = uint32_t(position);
    p.positionCode = uint32_t(position);
    p.age = 25;
    return p;
}

// Builds the squad from ids alone and names each entry "member". An import may therefore change
// the ids, but the names must come through unchanged for a whole-record comparison to hold. The
// list has to fit the record's squad, as the loop does not check it.
ClubRecord AClub(const char* name, std::vector<uint32_t> squad, const char* big = "q_mark_064.spr",
                const char* small = "q_mark_032.spr", int nation = 12)
{
    ClubRecord c{};
    SetTextField(c.name, name);
    SetTextField(c.bigPicture, big);
    SetTextField(c.smallPicture, small);
    c.nationCode = uint16_t(nation);
    c.squadCount = uint32_t(squad.size());
    for (size_t i = 0; i < squad.size(); i++) {
        c.squad[i].playerId = squad[i];
        SetTextField(c.squad[i].name, "member");
    }
    return c;
}

// The club ids are stored as given, whether or not such clubs exist. The tests use this for
// references that lead nowhere, like 77 in "North".
LeagueRecord ALeague(const char* name, std::vector<uint32_t> clubs, int nation = 12)
{
    LeagueRecord l{};
    SetTextField(l.name, name);
    l.kind = 1;
    l.nationCode = uint32_t(nation);
    l.clubCount = uint32_t(clubs.size());
    for (size_t i = 0; i < clubs.size(); i++) l.clubs[i].clubId = clubs[i];
    return l;
}

// The three overloads encode through the program's own record writers. The helpers further down
// that overwrite bytes at fixed offsets depend on the layout these writers give.
std::vector<uint8_t> Bytes(const PlayerRecord& p)
{
    ByteWriter w;
    WritePlayerRecord(p, w);
    return w.Bytes();
}
std::vector<uint8_t> Bytes(const ClubRecord& c)
{
    ByteWriter w;
    WriteClubRecord(c, w);
    return w.Bytes();
}
std::vector<uint8_t> Bytes(const LeagueRecord& l)
{
    ByteWriter w;
    WriteLeagueRecord(l, w);
    return w.Bytes();
}

// Adds to the demo home what an export or import works on: the data set's tables, sets below
// "export" and the picture folders below "pics". Helpers write and read records directly, without
// the exporter or importer, so each side is checked on its own. Others queue the user's answers,
// which has to happen before the call that runs the modal loop.
class ExportImportTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        // Must come first: it loads the texts that DataSet() takes its folder name from, and
        // empties "editor" so that the data set's folder can be created anew.
        EditorHomeTest::SetUp();
        // The home is shared by the whole suite and the base class does not clear "pics", so
        // pictures left by an earlier test have to go here.
        platform::RemoveTree(Path("pics").c_str());
        // Parents stand before their children, because MakeFolders accepts a folder only when it
        // was newly created by that call.
        MakeFolders({"pics", "pics/player", "pics/teams", "pics/teams/big", "pics/teams/small", DataSet()});
    }
    // Text 76 also ends the table prefix set by the base class, which is how the tables written
    // here become the ones the exporter and importer open. It can be called only once the language
    // is loaded.
    static std::string DataSet() { return std::string("editor/") + GetText(76); }
    static std::string Table(const char* name) { return Path(DataSet() + "/" + name + ".twk"); }
    static std::string SetFile(const std::string& set, const char* name) { return Path("export/" + set + "/" + name); }

    // A file of records written byte by byte (any ids, any bytes).
    static void WriteFile(const std::string& path, const char* header, const std::vector<Stored>& records)
    {
        std::vector<TableRecord> table;
        for (const Stored& r : records) table.push_back({r.id, r.bytes});
        // The version 1.1 is the one ReadFile opens with, so the two have to be changed together.
        const std::vector<uint8_t> bytes = BuildRecordFileBytes(header, 1.1, table);
        ASSERT_EQ(platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()), 1) << path;
    }
    // The records of a file in index order; none when it does not open with the header.
    static std::vector<Stored> ReadFile(const std::string& path, const char* header)
    {
        std::vector<Stored> out;
        RecordFile file(1.1, header);
        // A missing file, a wrong header and a file without records all give an empty list.
        // Reading with a given header thus also checks which header was written, while an expected
        // empty list does not tell a missing table from an empty one.
        if (!file.Open(path.c_str(), RecordFile::MODE_READ)) return out;
        for (int i = 0; i < file.Count(); i++) {
            Stored s;
            // EXPECT rather than ASSERT, since gtest's fatal checks return without a value and
            // cannot be used in a function that returns one. The same holds for the decoders
            // below.
            EXPECT_EQ(ReadRecordAt(file, i, &s.bytes, &s.id), 1);
            out.push_back(s);
        }
        return out;
    }
    // Keeps the index order, so comparing the result checks the order of the records as well as
    // their ids.
    static std::vector<int32_t> Ids(const std::vector<Stored>& records)
    {
        std::vector<int32_t> ids;
        for (const Stored& r : records) ids.push_back(r.id);
        return ids;
    }
    static PlayerRecord AsPlayer(const Stored& s)
    {
        PlayerRecord p;
        EXPECT_EQ(ReadPlayerRecord(s.bytes.data(), s.bytes.size(), &p), 1);
        return p;
    }
    static ClubRecord AsClub(const Stored& s)
    {
        ClubRecord c;
        EXPECT_EQ(ReadClubRecord(s.bytes.data(), s.bytes.size(), &c), 1);
        return c;
    }
    static LeagueRecord AsLeague(const Stored& s)
    {
        LeagueRecord l;
        EXPECT_EQ(ReadLeagueRecord(s.bytes.data(), s.bytes.size(), &l), 1);
        return l;
    }
    // The content is plain text, not an image: the tests only compare bytes, and a readable
    // content tells which copy ended up where. The folder must exist already.
    static void WritePicture(const std::string& relative, const std::string& content)
    {
        ASSERT_EQ(platform::WriteWholeFile(Path(relative).c_str(), content.data(), content.size()), 1);
    }
    static std::string FileText(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        // A marker of its own keeps a missing file apart from an empty one, which gives "".
        if (!platform::ReadWholeFile(path.c_str(), &bytes)) return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }

    // Players 1..5, clubs 10 (players 1, 2) and 11 (players 3, 4, 5), leagues 20 (clubs 10, 11 and a
    // missing 77) and 21 (club 11); pictures for player 1 and club 10.
    void WriteDataSet()
    {
        // Only Anton has a picture name of his own. The others share the default name, for which
        // no file is written here.
        WriteFile(Table("spieler"), "TWK Spieler",
                  {{1, Bytes(APlayer("Anton", 10, "anton.spr"))},
                   {2, Bytes(APlayer("Bert", 10))},
                   {3, Bytes(APlayer("Carl", 11))},
                   {4, Bytes(APlayer("Dirk", 11))},
                   {5, Bytes(APlayer("Emil", 11))}});
        WriteFile(Table("verein"), "TWK Verein",
                  {{10, Bytes(AClub("Alpha", {1, 2}, "alpha.spr", "alpha_s.spr"))}, {11, Bytes(AClub("Beta", {3, 4, 5}))}});
        // Club 11 is in both leagues, which shows whether a league export writes it twice. Club 77
        // is in no table, which shows what happens to a dangling entry.
        WriteFile(Table("Liga"), "TWK Liga", {{20, Bytes(ALeague("North", {10, 11, 77}))}, {21, Bytes(ALeague("South", {11}))}});
        WritePicture("pics/player/anton.spr", "anton's face");
        WritePicture("pics/teams/big/alpha.spr", "alpha big");
        WritePicture("pics/teams/small/alpha_s.spr", "alpha small");
    }

    // Answers a requester once it is open and not yet answered (one that is closing still lies on top).
    editortest::UserStep AnswerNext(std::string* text, int button)
    {
        return [this, text, button](MenuSystem& m) {
            Window* top = editortest::UserDriver::Top(m);
            // The window's user data is read as a requester's result only after the callback has
            // shown that the window is a requester.
            auto* result = top && top->callback == RequesterCallback ? static_cast<RequesterResult*>(top->userData) : nullptr;
            // Without the check of done, the answer to a second question could be spent on the
            // first requester while it is still closing on top.
            if (!result || result->done) return false;
            return user.Answer(text, button)(m);
        };
    }
    // Every message or question the run shows is answered with the button, its text kept.
    void Answer(std::vector<std::string>* texts, std::vector<int> buttons)
    {
        // Sized before the addresses of its elements are handed to the steps. Growing the vector
        // afterwards could move the strings and leave the steps writing to freed memory, so it
        // must also outlive the run.
        texts->resize(buttons.size());
        // One step for each expected requester, in order. With {1, 0} the first question gets its
        // second button and the following message its first.
        for (size_t i = 0; i < buttons.size(); i++) user.Then(AnswerNext(&(*texts)[i], buttons[i]));
    }
    // The chooser's first row marked, OK, and the set-name requester's field handled by name.
    void MarkFirstAndNameTheSet(std::function<void(Window*)> name)
    {
        user.Then(user.Click(LIST_ROW_FIRST));
        user.Then(user.Click(LIST_OK));
        // The callback runs while the requester is open and before its button is pressed, so it
        // can both inspect the suggested name and replace it.
        user.Then(user.On(REQUESTER_INPUT, std::move(name)));
        user.Then(user.Click(REQUESTER_BUTTON));
    }
    void ExpectAllAnswered()
    {
        // After its limit of pauses the driver sets the quit event, which ends the modal loops. A
        // run that got stuck therefore fails here with the step it waited at.
        EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
        // Catches the other case, a run that came to its end by itself with steps left over, for
        // example because an expected question was not asked.
        EXPECT_TRUE(user.Finished());
    }
};

}  // namespace

// Two clubs: two records, both squads' players under their own ids with their clubs, and the big and
// small picture and every squad player's picture queued.
TEST_F(ExportImportTest, ClubExportWritesClubsWithTheirSquadsAndQueuesTheirPictures)
{
    WriteDataSet();
    Exporter exporter(menu.get());
    // The second argument is 1 for the first record of a run and 0 for those that follow, which
    // are added to the same set.
    EXPECT_EQ(exporter.ExportClub(10, 1, "Set"), 1);
    EXPECT_EQ(exporter.ExportClub(11, 0, "Set"), 1);
    // The header tells what a set was made for. Here the club file is the main one and starts with
    // "EXPORT", while the player file that goes with it starts with "EXP".
    const std::vector<Stored> clubs = ReadFile(SetFile("Set", "verein.exp"), "EXPORT Verein");
    ASSERT_EQ(Ids(clubs), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(AsClub(clubs[1]), AClub("Beta", {3, 4, 5}));
    const std::vector<Stored> players = ReadFile(SetFile("Set", "spieler.exp"), "EXP Spieler");
    ASSERT_EQ(Ids(players), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(AsPlayer(players[2]), APlayer("Carl", 11));
    // Alpha's two pictures, its 2 players, Beta's two pictures and its 3 players make 9 jobs.
    // Repeated picture names are queued again, as four of the players share the default one.
    ASSERT_EQ(exporter.copyJobs.size(), size_t(2 + 2 + 2 + 3));
    // The jobs follow the order of export: Alpha's pictures come first, so the job at index 2
    // belongs to Anton, the first player of its squad.
    EXPECT_EQ(exporter.copyJobs[0].source, std::string(HomePath) + "\\pics\\teams\\big\\alpha.spr");
    EXPECT_EQ(exporter.copyJobs[0].destination, std::string(HomePath) + "\\export\\Set\\pics\\teams\\big\\alpha.spr");
    EXPECT_EQ(exporter.copyJobs[2].destination, std::string(HomePath) + "\\export\\Set\\pics\\player\\anton.spr");
    // The target folders are there before the jobs have run, so they are made by the export itself
    // and not by the copying.
    for (const char* folder : {"pics/player", "pics/teams/big", "pics/teams/small"}) {
        EXPECT_TRUE(platform::IsDirectory(Path(std::string("export/Set/") + folder).c_str())) << folder;
    }
    exporter.RunCopyJobs();
    EXPECT_EQ(FileText(SetFile("Set", "pics/teams/big/alpha.spr")), "alpha big");
    EXPECT_EQ(FileText(SetFile("Set", "pics/player/anton.spr")), "anton's face");
}

// Into a set that holds a club file the first league asks once; after yes no older record remains, a
// club of both leagues is written once, and a missing club is passed over while its league stays as
// stored.
TEST_F(ExportImportTest, LeagueExportAsksOnceAndReplacesTheOlderSet)
{
    WriteDataSet();
    MakeFolders({"export/Set"});
    // The old ids 500, 600 and 700 do not occur in the data set, so a record left over from the
    // older set would show up in the id lists below.
    WriteFile(SetFile("Set", "verein.exp"), "EXP Verein", {{500, Bytes(AClub("Old", {}))}});
    WriteFile(SetFile("Set", "spieler.exp"), "EXP Spieler", {{600, Bytes(APlayer("Old", 500))}});
    WriteFile(SetFile("Set", "Liga.exp"), "EXPORT Liga", {{700, Bytes(ALeague("Old", {500}))}});
    std::vector<std::string> texts;
    // A single answer for two exports: the second league, passed with 0, must go in without asking
    // again.
    Answer(&texts, {0});
    Exporter exporter(menu.get());
    EXPECT_EQ(exporter.ExportLeague(20, 1, "Set"), 1);
    EXPECT_EQ(exporter.ExportLeague(21, 0, "Set"), 1);
    ExpectAllAnswered();
    EXPECT_EQ(texts[0], GetText(446));
    // League 20 brings clubs 10 and 11 and league 21 names 11 again, yet 11 is stored once, and so
    // are its players 3, 4 and 5.
    EXPECT_EQ(Ids(ReadFile(SetFile("Set", "verein.exp"), "EXP Verein")), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(Ids(ReadFile(SetFile("Set", "spieler.exp"), "EXP Spieler")), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    const std::vector<Stored> leagues = ReadFile(SetFile("Set", "Liga.exp"), "EXPORT Liga");
    ASSERT_EQ(Ids(leagues), (std::vector<int32_t>{20, 21}));
    // The entry for the missing club 77 is still there, with the count at 3. Dropping such entries
    // is left to the import.
    EXPECT_EQ(AsLeague(leagues[0]), ALeague("North", {10, 11, 77}));
}

// A player export asks only when the set holds a player file; no keeps that file as it was. The copy
// has no club.
TEST_F(ExportImportTest, PlayerExportAsksOnlyAboutAnExistingPlayerFile)
{
    WriteDataSet();
    MakeFolders({"export/Clubs", "export/Players"});
    WriteFile(SetFile("Clubs", "verein.exp"), "EXPORT Verein", {{500, Bytes(AClub("Old", {}))}});
    WriteFile(SetFile("Players", "spieler.exp"), "EXPORT Spieler", {{600, Bytes(APlayer("Old", -1))}});
    Exporter exporter(menu.get());
    // The set holds a club file but no player file, so no answer is queued for this call.
    EXPECT_EQ(exporter.ExportPlayer(1, 1, "Clubs"), 1);
    const std::vector<Stored> written = ReadFile(SetFile("Clubs", "spieler.exp"), "EXPORT Spieler");
    ASSERT_EQ(Ids(written), (std::vector<int32_t>{1}));
    // Anton is stored with club 10. The exported copy must have lost both the id and the flag,
    // since the set does not bring his club along.
    EXPECT_EQ(AsPlayer(written[0]), APlayer("Anton", -1, "anton.spr"));
    EXPECT_EQ(AsPlayer(written[0]).hasClub, 0u);

    std::vector<std::string> texts;
    // Button 1 is the no. The export then returns 0 and the record 600 must still be the only one
    // in the file.
    Answer(&texts, {1});
    EXPECT_EQ(exporter.ExportPlayer(2, 1, "Players"), 0);
    ExpectAllAnswered();
    EXPECT_EQ(texts[0], GetText(446));
    EXPECT_EQ(Ids(ReadFile(SetFile("Players", "spieler.exp"), "EXPORT Spieler")), (std::vector<int32_t>{600}));
}

// The player filters: either match lists a player when both are on.
TEST_F(ExportImportTest, PlayerFiltersListEitherMatch)
{
    // Against nation 30 and position 16, Dora matches by position alone, carla by nation alone,
    // and Bea and Ada by neither. If both filters had to match, the last case would list nobody.
    WriteFile(Table("spieler"), "TWK Spieler",
              {{1, Bytes(APlayer("Dora", -1, "x.spr", 12, 16))},
               {2, Bytes(APlayer("carla", -1, "x.spr", 30, 20))},
               {3, Bytes(APlayer("Bea", -1, "x.spr", 12, 20))},
               {4, Bytes(APlayer("Ada", -1, "x.spr", 40, 40))}});
    const struct {
        int nationOn, positionOn;
        std::vector<std::string> names;
    } cases[] = {{0, 0, {"Ada", "Bea", "carla", "Dora"}}, {1, 0, {"carla"}}, {0, 1, {"Dora"}}, {1, 1, {"carla", "Dora"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nationOn << c.positionOn);
        Exporter exporter(menu.get());
        exporter.nationFilterOn = c.nationOn;
        exporter.positionFilterOn = c.positionOn;
        exporter.nationCode = 30;
        exporter.positionCode = 16;
        // Called directly, without opening the chooser, so the filter fields have to be set
        // beforehand.
        exporter.ReadEntries(EXPORT_KIND_PLAYERS);
        std::vector<std::string> names;
        for (const RecordListEntry& e : exporter.entries) names.push_back(e.name);
        EXPECT_EQ(names, c.names);
        // Reading the entries gives one mark for each of them, all cleared. The two vectors must
        // keep the same length, as a mark belongs to the entry at its index.
        EXPECT_EQ(exporter.marks, std::vector<int32_t>(c.names.size(), 0));
    }
}

// 14 clubs fit the rows without arrows and scroll bar; 15 scroll by one. Cancel exports nothing.
TEST_F(ExportImportTest, ClubChooserScrollsOnlyPastFourteenEntries)
{
    for (int count : {14, 15}) {
        SCOPED_TRACE(count);
        std::vector<Stored> clubs;
        for (int i = 0; i < count; i++) {
            char name[16];
            // The two digits make name order equal to id order. Without them "Club 10" would sort
            // before "Club 2" and the expected first row would be another.
            snprintf(name, sizeof name, "Club %02d", i);
            clubs.push_back({i + 1, Bytes(AClub(name, {}))});
        }
        WriteFile(Table("verein"), "TWK Verein", clubs);
        user.Reset();
        bool scrolls = false;
        std::vector<std::string> firstRows;
        auto firstRow = [&](Window* w) { firstRows.push_back(w->GetTextButtonText(LIST_ROW_FIRST)); };
        user.Then(user.On(LIST_ROW_FIRST, [&](Window* w) {
            scrolls = w->IsGadgetVisible(LIST_UP) && w->IsGadgetVisible(LIST_SCROLL);
            // The last row has to be in use with 14 as well as with 15 entries, which ties the 14
            // to LIST_ROWS.
            EXPECT_TRUE(w->IsGadgetVisible(LIST_ROW_FIRST + LIST_ROWS - 1));
            EXPECT_EQ(std::string(w->GetText(LIST_TITLE)), GetText(441));
        }));
        // With 15 entries the range is one row, so the second click down must stop there and leave
        // "Club 01" on top. With 14 there are no arrows to click, so the two clicks go to the
        // first row and the list must stay where it is.
        user.Then(user.Click(count > 14 ? LIST_DOWN : LIST_ROW_FIRST));
        user.Then(user.Click(count > 14 ? LIST_DOWN : LIST_ROW_FIRST));
        user.Then(user.On(LIST_ROW_FIRST, firstRow));
        user.Then(user.Click(LIST_CANCEL));
        Exporter exporter(menu.get());
        exporter.ExportClubs();
        ExpectAllAnswered();
        EXPECT_EQ(scrolls, count > 14);
        EXPECT_EQ(firstRows, std::vector<std::string>{count > 14 ? "Club 01" : "Club 00"});
        EXPECT_FALSE(platform::FileExists(Path("export/Club 00").c_str()));
        // Leaving by Cancel must also take the chooser's window out of the menu system, or the
        // next pass would start below an old one.
        EXPECT_EQ(menu->WindowCount(), 0);
    }
}

// The whole club run: a row marked, OK, the set name, the records and pictures, and text 447; a
// picture already in the set is not replaced.
TEST_F(ExportImportTest, ClubRunExportsTheMarkedClubUnderTheTypedSetName)
{
    WriteDataSet();
    // The set's folder exists but has no club file in it, so the run goes from the name straight
    // to the closing message, without a question about replacing.
    MakeFolders({"export/Mine", "export/Mine/pics", "export/Mine/pics/teams", "export/Mine/pics/teams/small"});
    WritePicture("export/Mine/pics/teams/small/alpha_s.spr", "older");
    std::string prompt, done;
    MarkFirstAndNameTheSet([&](Window* w) {
        prompt = w->GetText(REQUESTER_PROMPT) ? w->GetText(REQUESTER_PROMPT) : "";
        // The field starts with the name of the marked club, and the typed name takes its place as
        // the set's folder.
        EXPECT_EQ(std::string(w->GetInputText(REQUESTER_INPUT)), "Alpha");
        w->SetInputText(REQUESTER_INPUT, "Mine");
    });
    user.Then(AnswerNext(&done, 0));
    Exporter exporter(menu.get());
    exporter.ExportClubs();
    ExpectAllAnswered();
    EXPECT_EQ(prompt, GetText(458));
    EXPECT_EQ(done, GetText(447));
    EXPECT_EQ(Ids(ReadFile(SetFile("Mine", "verein.exp"), "EXPORT Verein")), (std::vector<int32_t>{10}));
    EXPECT_EQ(FileText(SetFile("Mine", "pics/teams/big/alpha.spr")), "alpha big");
    // Unlike an import, the export leaves a picture that is already there without asking: no step
    // is queued for such a question.
    EXPECT_EQ(FileText(SetFile("Mine", "pics/teams/small/alpha_s.spr")), "older");
}

// A set name that is not a plain folder name is refused with text 452 and nothing is written.
TEST_F(ExportImportTest, SetNameThatIsNoPlainNameIsRefused)
{
    WriteDataSet();
    // One name for each way out of a plain folder name: the parent folder itself, a backslash, a
    // forward slash and a colon.
    for (const char* name : {"..", "a\\b", "../up", "x:y"}) {
        SCOPED_TRACE(name);
        user.Reset();
        std::string said;
        MarkFirstAndNameTheSet([&](Window* w) { w->SetInputText(REQUESTER_INPUT, name); });
        user.Then(AnswerNext(&said, 0));
        Exporter exporter(menu.get());
        exporter.ExportClubs();
        ExpectAllAnswered();
        EXPECT_EQ(said, GetText(452));
        // The export folder must be empty, so the name has to be refused before the set's folder
        // is made.
        EXPECT_TRUE(Names("export").empty());
        EXPECT_FALSE(platform::FileExists(Path("up").c_str()));
    }
}

// A club set imported twice: the clubs and their players twice, under fresh ids, squads and clubs
// pointing at each other.
TEST_F(ExportImportTest, ClubSetImportedTwiceGivesDuplicatesUnderFreshIds)
{
    WriteDataSet();
    // No menu system is given, which works here because the set is new and the export has nothing
    // to ask.
    Exporter exporter(nullptr);
    ASSERT_EQ(exporter.ExportClub(10, 1, "Set"), 1);
    ASSERT_EQ(exporter.ExportClub(11, 0, "Set"), 1);
    // The data set's pictures are there already: each run asks, and no keeps them.
    std::vector<std::string> texts;
    // Two answers for each run: no to replacing the pictures, then the button of the closing
    // message. The second run asks again because the answer is kept by the importer, and each run
    // has its own.
    Answer(&texts, {1, 0, 1, 0});
    for (int run = 0; run < 2; run++) {
        Importer importer(menu.get());
        EXPECT_EQ(importer.ImportClubsFrom(SetFile("Set", "verein.exp").c_str()), 1);
    }
    ExpectAllAnswered();
    EXPECT_EQ(texts, (std::vector<std::string>{GetText(454), GetText(448), GetText(454), GetText(448)}));
    const std::vector<Stored> clubs = ReadFile(Table("verein"), "TWK Verein");
    // New ids go on from the highest one stored: the first run turns 10 and 11 into 12 and 13, the
    // second into 14 and 15. The players become 6 to 10 and then 11 to 15.
    ASSERT_EQ(Ids(clubs), (std::vector<int32_t>{10, 11, 12, 13, 14, 15}));
    const std::vector<Stored> players = ReadFile(Table("spieler"), "TWK Spieler");
    ASSERT_EQ(Ids(players), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Index 4 is the Alpha of the second run, with id 14. Its members 1 and 2 must point at that
    // run's copies, 11 and 12, and not at the originals or the first copies.
    EXPECT_EQ(AsClub(clubs[4]), AClub("Alpha", {11, 12}, "alpha.spr", "alpha_s.spr"));
    EXPECT_EQ(AsClub(clubs[5]).squad[2].playerId, 15u);
    // The way back: Anton's second copy, id 11, names club 14, and Emil's, id 15, names club 15.
    EXPECT_EQ(AsPlayer(players[10]), APlayer("Anton", 14, "anton.spr"));
    EXPECT_EQ(AsPlayer(players[14]), APlayer("Emil", 15));
}

// A league import: new club ids, the leagues' entries remapped (a club the set does not hold is
// dropped), the squads and the players' clubs rewritten; a club export file of a league set is no
// club set (text 459).
TEST_F(ExportImportTest, LeagueImportRemapsEntriesSquadsAndPlayersClubs)
{
    WriteDataSet();
    Exporter exporter(nullptr);
    ASSERT_EQ(exporter.ExportLeague(20, 1, "Set"), 1);
    ASSERT_EQ(exporter.ExportLeague(21, 0, "Set"), 1);
    exporter.RunCopyJobs();
    // With the pictures only in the set, the import finds nothing to replace and asks no question,
    // and the picture checked at the end must have come from the set.
    platform::RemoveTree(Path("pics").c_str());
    MakeFolders({"pics", "pics/player", "pics/teams", "pics/teams/big", "pics/teams/small"});
    // The new data set already holds records, so every id moves.
    TablePrefix[0] = 0;
    FormatString(TablePrefix, sizeof TablePrefix, "Editor\\New\\");
    MakeFolders({"editor/New"});
    // The highest ids here are 40, 70 and 3, so the imported records must start at 41, 71 and 4.
    WriteFile(Path("editor/New/spieler.twk"), "TWK Spieler", {{40, Bytes(APlayer("Here", 70))}});
    WriteFile(Path("editor/New/verein.twk"), "TWK Verein", {{70, Bytes(AClub("Here", {40}))}});
    WriteFile(Path("editor/New/Liga.twk"), "TWK Liga", {{3, Bytes(ALeague("Here", {70}))}});
    std::vector<std::string> texts;
    Answer(&texts, {0, 0});
    Importer importer(menu.get());
    importer.ImportLeaguesFrom(SetFile("Set", "Liga.exp").c_str());
    EXPECT_EQ(importer.MapClubId(10), -1);  // the map lives only during the import
    // The club file of a league set has the header "EXP Verein" where a club set has "EXPORT
    // Verein". It is refused by that header, and the club table checked below must not have grown.
    importer.ImportClubsFrom(SetFile("Set", "verein.exp").c_str());
    ExpectAllAnswered();
    EXPECT_EQ(texts, (std::vector<std::string>{GetText(448), GetText(459)}));
    const std::vector<Stored> leagues = ReadFile(Path("editor/New/Liga.twk"), "TWK Liga");
    ASSERT_EQ(Ids(leagues), (std::vector<int32_t>{3, 4, 5}));
    // "North" listed 10, 11 and 77. The first two become 71 and 72, and 77, which the set has no
    // club for, is dropped, which lowers the count from 3 to 2.
    EXPECT_EQ(AsLeague(leagues[1]).clubCount, 2u);
    EXPECT_EQ(AsLeague(leagues[1]).clubs[0].clubId, 71u);
    EXPECT_EQ(AsLeague(leagues[1]).clubs[1].clubId, 72u);
    // "South" must lead to the same new club 72 as "North", as the shared club is imported once.
    EXPECT_EQ(AsLeague(leagues[2]).clubs[0].clubId, 72u);
    const std::vector<Stored> clubs = ReadFile(Path("editor/New/verein.twk"), "TWK Verein");
    ASSERT_EQ(Ids(clubs), (std::vector<int32_t>{70, 71, 72}));
    EXPECT_EQ(AsClub(clubs[1]), AClub("Alpha", {41, 42}, "alpha.spr", "alpha_s.spr"));
    EXPECT_EQ(AsClub(clubs[2]), AClub("Beta", {43, 44, 45}));
    const std::vector<Stored> players = ReadFile(Path("editor/New/spieler.twk"), "TWK Spieler");
    ASSERT_EQ(Ids(players), (std::vector<int32_t>{40, 41, 42, 43, 44, 45}));
    EXPECT_EQ(AsPlayer(players[1]), APlayer("Anton", 71, "anton.spr"));
    EXPECT_EQ(AsPlayer(players[5]), APlayer("Emil", 72));
    EXPECT_EQ(FileText(Path("pics/teams/big/alpha.spr")), "alpha big");
}

// Single players get no club; an empty file still says the import is done.
TEST_F(ExportImportTest, PlayerImportGivesNoClubAndAnEmptyFileStillFinishes)
{
    MakeFolders({"export/One", "export/Empty"});
    // The record names a club 33. Taken over as it is, that id could later point at an unrelated
    // club, so the import has to clear it.
    WriteFile(SetFile("One", "spieler.exp"), "EXPORT Spieler", {{9, Bytes(APlayer("Solo", 33))}});
    WriteFile(SetFile("Empty", "spieler.exp"), "EXPORT Spieler", {});
    std::vector<std::string> texts;
    Answer(&texts, {0, 0});
    Importer importer(menu.get());
    importer.ImportPlayersFrom(SetFile("One", "spieler.exp").c_str());
    importer.ImportPlayersFrom(SetFile("Empty", "spieler.exp").c_str());
    ExpectAllAnswered();
    EXPECT_EQ(texts, (std::vector<std::string>{GetText(448), GetText(448)}));
    const std::vector<Stored> players = ReadFile(Table("spieler"), "TWK Spieler");
    // The stored id 9 is not kept: numbering starts at 1 in a data set without players.
    ASSERT_EQ(Ids(players), (std::vector<int32_t>{1}));
    EXPECT_EQ(AsPlayer(players[0]), APlayer("Solo", -1));
}

// Existing pictures: one question per run; no keeps every one, yes replaces every one.
TEST_F(ExportImportTest, PictureQuestionIsAskedOnceAndHoldsForTheRun)
{
    MakeFolders({"export/Pics", "export/Pics/pics", "export/Pics/pics/player"});
    WriteFile(SetFile("Pics", "spieler.exp"), "EXPORT Spieler",
              {{1, Bytes(APlayer("A", -1, "a.spr"))}, {2, Bytes(APlayer("B", -1, "b.spr"))}, {3, Bytes(APlayer("C", -1, "c.spr"))}});
    for (const char* name : {"a.spr", "b.spr", "c.spr"}) WritePicture(std::string("export/Pics/pics/player/") + name, "new");
    for (int yes : {0, 1}) {
        SCOPED_TRACE(yes);
        user.Reset();
        // Both passes start alike, with a and b in the way and c absent. Two conflicts must lead
        // to one question, and c is copied whichever answer is given.
        WritePicture("pics/player/a.spr", "old");
        WritePicture("pics/player/b.spr", "old");
        platform::RemoveFile(Path("pics/player/c.spr").c_str());
        std::vector<std::string> texts;
        // Button 0 is yes and button 1 is no, the reverse of the loop's value. The second answer
        // closes the final message.
        Answer(&texts, {yes ? 0 : 1, 0});
        Importer importer(menu.get());
        importer.ImportPlayersFrom(SetFile("Pics", "spieler.exp").c_str());
        ExpectAllAnswered();
        EXPECT_EQ(texts, (std::vector<std::string>{GetText(454), GetText(448)}));
        const char* kept = yes ? "new" : "old";
        EXPECT_EQ(FileText(Path("pics/player/a.spr")), kept);
        EXPECT_EQ(FileText(Path("pics/player/b.spr")), kept);
        EXPECT_EQ(FileText(Path("pics/player/c.spr")), "new");
    }
}

// A set whose picture folders are the home's own: allowing replacement copies nothing onto itself.
TEST_F(ExportImportTest, PictureIsNeverCopiedOntoItself)
{
    // The set file lies in the home itself, so the picture folder beside it is the one the import
    // copies into, and source and destination are the same file. A copy that first emptied its
    // destination would lose the picture.
    WriteFile(Path("spieler.exp"), "EXPORT Spieler", {{1, Bytes(APlayer("Self", -1, "self.spr"))}});
    WritePicture("pics/player/self.spr", "mine");
    std::vector<std::string> texts;
    Answer(&texts, {0, 0});
    Importer importer(menu.get());
    importer.ImportPlayersFrom(Path("spieler.exp").c_str());
    ExpectAllAnswered();
    EXPECT_EQ(texts, (std::vector<std::string>{GetText(454), GetText(448)}));
    EXPECT_EQ(FileText(Path("pics/player/self.spr")), "mine");
    // The base class clears some folders but no files directly in the home, so this one would stay
    // for the tests that follow.
    platform::RemoveFile(Path("spieler.exp").c_str());
}

namespace {

// Stores the value with its lowest byte first, so 100 becomes the bytes 100, 0, 0, 0. The four
// bytes must lie within the record.
void PutU32(std::vector<uint8_t>* bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++) (*bytes)[at + size_t(i)] = uint8_t(value >> (8 * i));
}
// Fills the whole field, with zeros after the text. A text as long as the field leaves no room for
// a zero, so a reader that looks for the end would run on into the next field.
void PutField(std::vector<uint8_t>* bytes, size_t at, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; i++) (*bytes)[at + i] = i < text.size() ? uint8_t(text[i]) : 0;
}
// The record has as many entries as there are ids, but the squad count at byte 202 is overwritten,
// so the count and the entries can disagree.
std::vector<uint8_t> Squad(std::vector<uint32_t> ids, uint32_t storedCount)
{
    std::vector<uint8_t> bytes = Bytes(AClub("Evil", ids));
    PutU32(&bytes, 202, storedCount);
    return bytes;
}
// The same for a league, whose club count is at byte 36.
std::vector<uint8_t> Members(std::vector<uint32_t> ids, uint32_t storedCount)
{
    std::vector<uint8_t> bytes = Bytes(ALeague("Evil", ids));
    PutU32(&bytes, 36, storedCount);
    return bytes;
}

// Every file below the folder with its contents, by path.
void Snapshot(const std::string& folder, const std::string& prefix, std::vector<std::string>* out)
{
    // Folders are noted with a trailing slash and files as path=content. A file whose content
    // changed therefore appears as a new line, not just one that was added.
    std::vector<platform::DirEntry> entries;
    if (!platform::ListDirectory(folder.c_str(), &entries)) return;
    for (const platform::DirEntry& e : entries) {
        const std::string path = folder + "/" + e.name;
        if (e.isDirectory) {
            out->push_back(prefix + e.name + "/");
            Snapshot(path, prefix + e.name + "/", out);
        } else {
            std::vector<unsigned char> bytes;
            platform::ReadWholeFile(path.c_str(), &bytes);
            out->push_back(prefix + e.name + "=" + std::string(bytes.begin(), bytes.end()));
        }
    }
}

}  // namespace

// Hostile sets written byte by byte: picture names that leave their folder or run into the next field,
// counts past the limits or the record, a short player, a repeated id, members the set does not hold.
// Nothing outside the picture folders and the three tables changes, and the tables stay valid.
TEST_F(ExportImportTest, HostileSetsLoseNothingAndLeaveTheirFolders)
{
    std::vector<uint8_t> upPlayer = Bytes(APlayer("Up", -1)), backPlayer = upPlayer, longPlayer = upPlayer;
    // Byte 32 is where the picture name of 40 bytes starts. The copies were taken beforehand, so
    // each player carries just one bad name.
    PutField(&upPlayer, 32, "../up.spr", 40);
    PutField(&backPlayer, 32, "..\\..\\..\\up.spr", 40);
    // 40 characters fill the field to its last byte and leave it without an end.
    PutField(&longPlayer, 32, std::string(40, 'x'), 40);
    std::vector<uint8_t> shortPlayer = Bytes(APlayer("Short", -1));
    shortPlayer.pop_back();
    std::vector<uint8_t> evilClub = Bytes(AClub("Evil", {1, 99}));
    // In a club record the big picture's name is at byte 30 and the small one's at byte 70, both
    // 40 bytes long. One has no end, the other climbs out of its folder.
    PutField(&evilClub, 30, std::string(40, 'b'), 40);
    PutField(&evilClub, 70, "..\\small.spr", 40);
    const std::vector<Stored> squadPlayers = {{1, Bytes(APlayer("One", 4))}, {2, shortPlayer}};

    // Each case gives the three files of a set and the ids expected in the tables afterwards. Bad
    // picture names cost a player only his picture, while short records, impossible counts and
    // repeated ids cost the record. In the league case no player is expected although one names
    // club 4: players come in through a club's squad, and that squad is empty.
    const struct {
        const char* name;
        const char* run;  // "players", "clubs" or "leagues"
        std::vector<Stored> leagues, clubs, players;
        std::vector<int32_t> playerIds, clubIds, leagueIds;
    } cases[] = {
        {"pictures, a short player, a repeat", "players", {}, {},
         {{1, upPlayer}, {2, backPlayer}, {3, longPlayer}, {5, shortPlayer}, {1, Bytes(APlayer("Again", -1))}},
         {1, 2, 3}, {}, {}},
        {"squad counts", "clubs", {},
         {{1, Squad({1}, 0xFFFFFFFF)}, {2, Squad({1}, 100)}, {3, Squad({1, 1}, 5)}, {4, evilClub}, {4, Bytes(AClub("Again", {1}))}},
         squadPlayers, {1}, {1}, {}},
        {"member counts and missing clubs", "leagues",
         {{1, Members({4}, 21)}, {2, Members({4}, 0xFFFFFFFF)}, {3, Members({4, 4}, 3)}, {6, Bytes(ALeague("Kept", {50, 4, 51}))}},
         {{4, Bytes(AClub("Member", {}))}}, squadPlayers, {}, {1}, {1}},
    };
    MakeFolders({"export/Evil", "export/Evil/pics", "export/Evil/pics/player"});
    // From the set's player folder "../up.spr" leads to this file. Without a real source a copy
    // would fail anyway, and its absence at the destination would prove nothing.
    WritePicture("export/Evil/pics/up.spr", "outside");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.Reset();
        // Each case has to start without tables, so that ids begin at 1 and the tables count as
        // new in the comparison below.
        for (const char* table : {"spieler", "verein", "Liga"}) platform::RemoveFile(Table(table).c_str());
        const bool leagues = std::string(c.run) == "leagues", clubs = std::string(c.run) == "clubs";
        WriteFile(SetFile("Evil", "Liga.exp"), "EXPORT Liga", c.leagues);
        // The file a run starts from needs the "EXPORT" header, and those it merely draws on have
        // "EXP". With the wrong one the import would be refused before it looked at a record.
        WriteFile(SetFile("Evil", "verein.exp"), leagues ? "EXP Verein" : "EXPORT Verein", c.clubs);
        WriteFile(SetFile("Evil", "spieler.exp"), leagues || clubs ? "EXP Spieler" : "EXPORT Spieler", c.players);
        std::vector<std::string> before, after;
        // Taken after the set is written and before the import, so the difference holds just what
        // the import did.
        Snapshot(Home(), "", &before);
        std::vector<std::string> texts;
        // One answer, for the closing message: bad records are passed over without a message of
        // their own.
        Answer(&texts, {0});
        Importer importer(menu.get());
        if (leagues) importer.ImportLeaguesFrom(SetFile("Evil", "Liga.exp").c_str());
        else if (clubs) importer.ImportClubsFrom(SetFile("Evil", "verein.exp").c_str());
        else importer.ImportPlayersFrom(SetFile("Evil", "spieler.exp").c_str());
        ExpectAllAnswered();
        EXPECT_EQ(texts[0], GetText(448));

        const std::vector<Stored> players = ReadFile(Table("spieler"), "TWK Spieler");
        const std::vector<Stored> clubRecords = ReadFile(Table("verein"), "TWK Verein");
        const std::vector<Stored> leagueRecords = ReadFile(Table("Liga"), "TWK Liga");
        EXPECT_EQ(Ids(players), c.playerIds);
        EXPECT_EQ(Ids(clubRecords), c.clubIds);
        EXPECT_EQ(Ids(leagueRecords), c.leagueIds);
        // The bad names must have been replaced by the default picture, which also shows that the
        // overlong one was not cut to fit and kept.
        for (const Stored& p : players) {
            EXPECT_EQ(std::string(AsPlayer(p).picture), "q_mark_064.spr");
        }
        if (clubs) {
            const ClubRecord club = AsClub(clubRecords[0]);
            EXPECT_EQ(std::string(club.bigPicture), "q_mark_064.spr");
            EXPECT_EQ(std::string(club.smallPicture), "q_mark_032.spr");
            // The squad listed 1 and 99. The set has no player 99, so one member is left.
            EXPECT_EQ(club.squadCount, 1u);
        }
        if (leagues) {
            const LeagueRecord league = AsLeague(leagueRecords[0]);
            EXPECT_EQ(std::string(league.name), "Kept");
            // Of 50, 4 and 51 only club 4 is in the set. It becomes club 1 and moves up to the
            // first entry.
            EXPECT_EQ(league.clubCount, 1u);
            EXPECT_EQ(league.clubs[0].clubId, 1u);
        }
        // Only the data set's tables are new.
        Snapshot(Home(), "", &after);
        std::vector<std::string> added;
        // Cut at the equals sign, a line is reduced to its path, and a file's content does not get
        // into the messages.
        for (const std::string& a : after)
            if (std::find(before.begin(), before.end(), a) == before.end()) added.push_back(a.substr(0, a.find('=')));
        for (const std::string& a : added) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the path begins with the data set's folder.
            EXPECT_EQ(a.rfind(DataSet() + "/", 0), 0u) << a;
        }
        EXPECT_LE(added.size(), size_t(3));
        // Where the two climbing names would end up, seen from pics/player: one step up is "pics",
        // and three steps up is the folder that holds the home, which the snapshot does not cover.
        EXPECT_FALSE(platform::FileExists(Path("pics/up.spr").c_str()));
        EXPECT_FALSE(platform::FileExists(Path("../up.spr").c_str()));
    }
}
