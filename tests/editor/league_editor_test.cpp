// The league editor on a demo home: the derived values of the page, the check for changes and the
// questions before leaving, the overwrite question's answers, loading crafted league records, deleting
// in the league chooser, a data set that cannot be written, and viewing a scenario read-only.
#include "core/byte_writer.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/record_file.h"
#include "editor/focus_chain.h"
#include "editor/league_editor.h"
#include "editor/list_dialog.h"
#include "editor_test_support.h"
#include "menu/gadget.h"
#include "menu/text_gadget.h"
#include "tools/demo_art.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

// Plain input for one club record. ClubBytes turns it into stored bytes and WriteClubs uses the id
// as the record's key in the table. The picture defaults to the name that stands for no big
// picture, so a test names one only where the preview matters.
struct TestClub {
    int32_t id;
    std::string name;
    uint16_t nation;
    uint32_t players;  // squad entries stored
    uint16_t strength;
    std::string picture = NO_BIG_CLUB_PICTURE;
};

// The record goes through the program's own WriteClubRecord, so the tests follow its stored layout
// without repeating it. The number of players is both the squad count and the number of squad
// entries filled, and it must not exceed the room in the squad array, as the loop does not check
// it.
std::vector<uint8_t> ClubBytes(const TestClub& c)
{
    ClubRecord r{};
    snprintf(r.name, sizeof r.name, "%s", c.name.c_str());
    snprintf(r.bigPicture, sizeof r.bigPicture, "%s", c.picture.c_str());
    snprintf(r.smallPicture, sizeof r.smallPicture, "%s", NO_SMALL_CLUB_PICTURE);
    r.nationCode = c.nation;
    r.squadCount = c.players;
    r.averageStrength = c.strength;
    for (uint32_t i = 0; i < c.players; i++) r.squad[i].playerId = i + 1;
    ByteWriter w;
    WriteClubRecord(r, w);
    return w.Bytes();
}

// A league record as a stored table may hold it: count and entries as given, whatever they claim.
std::vector<uint8_t> LeagueBytes(const std::string& name, uint32_t count, uint32_t nation,
                                 const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    // The head is written with the program's own writer and the count is then put over bytes 36 to
    // 39. This lets a record claim more clubs than it carries: "Endless" claims 0xFFFFFFFF and is
    // followed by two entries. The entries are appended as given, without sorting or checking.
    LeagueRecord r{};
    snprintf(r.name, sizeof r.name, "%s", name.c_str());
    r.kind = 1;
    r.nationCode = nation;
    ByteWriter w;
    WriteLeagueHead(r, w);
    std::vector<uint8_t> bytes = w.Bytes();
    memcpy(bytes.data() + 36, &count, 4);
    for (const auto& [id, club] : entries) {
        uint8_t entry[LEAGUE_CLUB_ENTRY_SIZE] = {};
        memcpy(entry, &id, 4);
        // The club name takes up to 30 bytes from the fifth byte of the entry, terminator
        // included, so a longer name is cut to 29 characters. The rest of the entry stays zero.
        snprintf(reinterpret_cast<char*>(entry + 4), 30, "%s", club.c_str());
        bytes.insert(bytes.end(), entry, entry + sizeof entry);
    }
    return bytes;
}

// Answers a requester that no step has answered yet: one that is closing still lies on top.
int answeredMark;
// Wraps the driver's answer step so that two questions in a row get one answer each. A window
// already answered carries the address of answeredMark as its owner, and the step reports false
// for it until another window is on top. The text pointer is kept in the step, so the string must
// live until the steps have run.
editortest::UserStep AnswerOnce(editortest::UserDriver& user, std::string* text, int button)
{
    editortest::UserStep answer = user.Answer(text, button);
    return [answer](MenuSystem& m) {
        Window* top = editortest::UserDriver::Top(m);
        if (!top || top->owner == &answeredMark || !answer(m)) return false;
        // The mark is set after the answer has succeeded; set earlier, a failed try would make the
        // step skip the requester for good. The window must therefore still exist once it has been
        // answered.
        top->owner = &answeredMark;
        return true;
    };
}

// Fixture for tests that either build the page and call the editor's methods directly, or queue
// user steps and let Run work through them. Tables are written as whole files into the data set
// folder, and a test must write them before the editor reads them.
class LeagueEditorTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the paths and the menu used by the tests belong to
        // it. The data set folder must exist before WriteTable can put a file there.
        EditorHomeTest::SetUp();
        BuildNationList();
        platform::MakeDirectory(Path(DataSet()).c_str());
        focus = new FocusChain();
        GlobalFocusChain = focus;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the chain is deleted, so that nothing running
        // during the base class's clean-up finds a freed chain.
        GlobalFocusChain = nullptr;
        delete focus;
        EditorHomeTest::TearDown();
    }
    // The folder's name comes from the program's text table, so the tests use the same folder as
    // the editor whatever that text says.
    static std::string DataSet() { return std::string("editor/") + GetText(76); }
    static std::string Table(const char* name) { return Path(DataSet() + "/" + name + ".twk"); }
    // Replaces the whole table, so a second call with the same name drops the earlier records. The
    // assertion leaves this helper only: a failed write marks the test as failed, but the test
    // goes on.
    static void WriteTable(const char* name, const char* header, const std::vector<TableRecord>& records)
    {
        const std::vector<uint8_t> bytes = BuildRecordFileBytes(header, 1.1, records);
        ASSERT_TRUE(platform::WriteWholeFile(Table(name).c_str(), bytes.data(), bytes.size()));
    }
    static void WriteClubs(const std::vector<TestClub>& clubs)
    {
        std::vector<TableRecord> records;
        // Records keep the order of the list given, which need not be the order of names or ids.
        for (const TestClub& c : clubs) records.push_back({c.id, ClubBytes(c)});
        WriteTable("verein", CLUB_TABLE_HEADER, records);
    }
    static std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        platform::ReadWholeFile(path.c_str(), &bytes);
        return bytes;
    }
    // The stored leagues in table order: id, then the record decoded.
    static std::vector<std::pair<int, LeagueRecord>> Leagues()
    {
        // An absent or unreadable table gives an empty list, so a test that expects leagues should
        // check the size before it indexes. Each buffer is sized from the record's own entry
        // because records grow with their number of clubs. A record that does not decode fails the
        // test but is still listed.
        std::vector<std::pair<int, LeagueRecord>> out;
        RecordFile f(1.1, LEAGUE_TABLE_HEADER);
        if (!f.Open(Table("Liga").c_str(), RecordFile::MODE_READ)) return out;
        for (int i = 0; i < f.Count(); i++) {
            std::vector<uint8_t> bytes(f.Entry(i)->size);
            LeagueRecord r;
            f.SeekIndex(i);
            f.Read(bytes.data(), uint32_t(bytes.size()));
            EXPECT_TRUE(ReadLeagueRecord(bytes.data(), bytes.size(), &r));
            out.push_back({f.Entry(i)->id, r});
        }
        f.Close();
        return out;
    }
    static std::vector<std::string> MemberNames(const LeagueEditor& e)
    {
        std::vector<std::string> names;
        for (int i = 0; i < e.MemberCount(); i++) names.push_back(e.Member(i).club.name);
        return names;
    }
    static std::string TextOf(Window* w, int id)
    {
        // The gadget is cast without a check of its kind, so the id must belong to a text gadget.
        // A missing gadget or an unset text gives an empty string, which then fails the comparison
        // rather than the program.
        auto* g = static_cast<Text*>(w->FindGadget(id));
        return g && g->GetText() ? g->GetText() : "";
    }
    static std::string Caption(Window* w, int id)
    {
        const char* t = w->GetTextButtonText(id);
        return t ? t : "";
    }
    // Five clubs of nation 12 (one without players) and one of nation 5.
    static std::vector<TestClub> FiveClubs()
    {
        // The names mix upper and lower case and are out of order on purpose. Sorted without
        // regard to case they run alpha, Bravo, Charlie, Delta, Echo, while a plain byte
        // comparison would put alpha last.
        return {{1, "Delta", 12, 2, 60}, {2, "alpha", 12, 1, 30}, {3, "Charlie", 12, 0, 99},
                {4, "Bravo", 12, 3, 45}, {5, "Echo", 12, 2, 70}, {6, "Foreign", 5, 1, 10}};
    }
    // The listed club of the name as a member.
    static void AddMember(LeagueEditor& e, const char* name)
    {
        // Copies the entry out of the editor's club list, which must already be built. The name
        // has to match exactly, and an unknown name adds nothing. The member goes to the end
        // without sorting, and neither the change flag nor the page is updated; callers that need
        // them do that themselves.
        for (const auto& entry : e.clubList)
            if (strcmp(entry->club.name, name) == 0) e.members.push_back(*entry);
    }
    // Runs the editor's page with the user's steps, which must all be taken.
    void RunPage(LeagueEditor& editor)
    {
        // The steps must be queued before this call, since Run returns only when the page has been
        // left. The last check finds any window, such as a dialog or requester, that outlived the
        // page.
        editor.Run();
        EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
        EXPECT_TRUE(user.Finished());
        EXPECT_EQ(menu->WindowCount(), 0);
    }

    // Owned by the fixture; GlobalFocusChain points to the same object between SetUp and TearDown.
    FocusChain* focus = nullptr;
};

}  // namespace

// Match days, matches per match day and the average for the numbers of members; a member without
// players counts 0; an eleventh member hides option B and resets it.
TEST_F(LeagueEditorTest, RefreshDerivesMatchDaysMatchesAndAverage)
{
    std::vector<TestClub> clubs;
    // Numbers from 100 to 119 all have three digits, so name order equals creation order and the
    // club without players is the first in the list. It is therefore among the members in every
    // case that has any.
    for (int i = 0; i < 20; i++) clubs.push_back({i + 1, "Club " + std::to_string(100 + i), 12, i == 0 ? 0u : 1u, 50});
    WriteClubs(clubs);
    LeagueEditor editor(menu.get());
    // The page is built without Run, so the test can set the members and call Refresh itself.
    // DeletePage at the end is the counterpart.
    editor.BuildPage();
    ASSERT_NE(editor.window, nullptr);
    // Match days are 2 * (members - 1), doubled by option B, and matches per day are half the
    // members rounded down. Ten members give 2 * 9 = 18 days, or 36 with option B, and 5 matches;
    // seven give 12 and 3. With no member the days are 0, not -2.
    const struct {
        int members, optionB, days, perDay;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 2, 1}, {7, 0, 12, 3}, {10, 0, 18, 5}, {10, 1, 36, 5}, {20, 0, 38, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, option B " << c.optionB);
        editor.members.clear();
        for (int i = 0; i < c.members; i++) editor.members.push_back(*editor.clubList[size_t(i)]);
        editor.optionB = c.optionB;
        editor.Refresh();
        EXPECT_EQ(TextOf(editor.window, LEAGUE_MATCH_DAYS), std::to_string(c.days));
        EXPECT_EQ(TextOf(editor.window, LEAGUE_MATCHES_PER_DAY), std::to_string(c.perDay));
        EXPECT_EQ(TextOf(editor.window, LEAGUE_CLUB_COUNT), std::to_string(c.members));
        // Club 100 has no players and counts 0.
        const int average = c.members ? 50 * (c.members - 1) / c.members : 0;
        // The division drops the fraction: seven members give 50 * 6 / 7 = 42 and twenty give 50 *
        // 19 / 20 = 47. The club without players adds nothing to the sum but still counts in the
        // divisor.
        EXPECT_EQ(TextOf(editor.window, LEAGUE_AVERAGE), std::to_string(average));
        for (int r = 0; r < LEAGUE_MEMBER_ROWS; r++) EXPECT_EQ(editor.window->IsGadgetVisible(LEAGUE_MEMBER_ROW + r) != 0, r < c.members) << r;
    }

    editor.members.clear();
    for (int i = 0; i < 10; i++) editor.members.push_back(*editor.clubList[size_t(i)]);
    // Option B starts switched on with ten members, so the step to eleven tests both the hiding
    // and the reset.
    editor.optionB = 1;
    editor.Refresh();
    EXPECT_TRUE(editor.window->IsGadgetVisible(LEAGUE_OPTION_B));
    EXPECT_EQ(Caption(editor.window, LEAGUE_OPTION_B), GetText(237));
    editor.members.push_back(*editor.clubList[10]);
    editor.Refresh();
    EXPECT_FALSE(editor.window->IsGadgetVisible(LEAGUE_OPTION_B));
    EXPECT_EQ(editor.optionB, 0);
    // 2 * 10 = 20 rather than 40: the reset of option B has to take effect before the match days
    // are worked out, within the same Refresh.
    EXPECT_EQ(TextOf(editor.window, LEAGUE_MATCH_DAYS), "20");
    editor.DeletePage();
}

// A club list holds the clubs of the league's nation by name, the last club of the table too when it
// has no players (its record is only 326 bytes).
TEST_F(LeagueEditorTest, ClubListReadsEveryHeadWithinItsRecord)
{
    std::vector<TestClub> clubs = FiveClubs();
    // Zulu has the highest id and is written last, so no further record follows its short one in
    // the table.
    clubs.push_back({7, "Zulu", 12, 0, 0});
    WriteClubs(clubs);
    LeagueEditor editor(menu.get());
    editor.BuildClubList();
    std::vector<std::string> names;
    for (const auto& e : editor.clubList) names.push_back(e->club.name);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Bravo", "Charlie", "Delta", "Echo", "Zulu"}));
    // Charlie is stored with a strength of 99 but has no squad entries, so the list must set the
    // stored value aside. Delta, the next in the list, keeps its 60.
    EXPECT_EQ(editor.clubList[2]->averageStrength, 0u) << "a club without players has no average";
    EXPECT_EQ(editor.clubList[3]->averageStrength, 60u);
    // The list number is the place after sorting, not the place in the table.
    for (size_t i = 0; i < editor.clubList.size(); i++) EXPECT_EQ(editor.clubList[i]->listNumber, i);
}

// Which changes count, and what leaving a new league asks.
TEST_F(LeagueEditorTest, IsModifiedAfterEachKindOfChange)
{
    WriteClubs(FiveClubs());
    // The id is 4 while the cases below load with 0: LoadLeague takes the place in the table, not
    // the league's id.
    WriteTable("Liga", LEAGUE_TABLE_HEADER,
               {{4, LeagueBytes("Stored", 3, 12, {{1, "Delta"}, {2, "alpha"}, {4, "Bravo"}})}});
    const struct {
        const char* name;
        std::function<void(LeagueEditor&)> change;
        int modified;
    } cases[] = {
        {"untouched new league", [](LeagueEditor&) {}, 0},
        {"name only", [](LeagueEditor& e) { snprintf(e.league->name, sizeof e.league->name, "Premier"); }, 1},
        {"name in another case", [](LeagueEditor& e) { snprintf(e.league->name, sizeof e.league->name, "%s", "UNNAMED"); }, 1},
        {"option", [](LeagueEditor& e) { e.optionC = 2; }, 1},
        {"loaded", [](LeagueEditor& e) { ASSERT_TRUE(e.LoadLeague(LEAGUE_TABLE, 0)); }, 0},
        {"member removed", [](LeagueEditor& e) {
             ASSERT_TRUE(e.LoadLeague(LEAGUE_TABLE, 0));
             // Loaded members are in name order, so member 0 is alpha although the record lists
             // Delta first.
             e.RemoveMember(0);
         }, 1},
        {"member removed and added back", [](LeagueEditor& e) {
             ASSERT_TRUE(e.LoadLeague(LEAGUE_TABLE, 0));
             e.RemoveMember(0);
             // Alpha now stands last instead of first and the league still counts as unchanged:
             // which clubs are members matters, not their order.
             AddMember(e, "alpha");
         }, 0},
        {"member swapped", [](LeagueEditor& e) {
             ASSERT_TRUE(e.LoadLeague(LEAGUE_TABLE, 0));
             e.RemoveMember(0);
             // The number of members is three again, so comparing counts alone would miss this
             // change.
             AddMember(e, "Echo");
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeagueEditor editor(menu.get());
        editor.BuildPage();
        c.change(editor);
        EXPECT_EQ(editor.IsModified(), c.modified);
        editor.DeletePage();
    }
}

// Leaving an untouched league asks nothing; leaving a changed new league of two clubs asks to save,
// is told that three are needed, and stays on the page; then it can be left unsaved.
TEST_F(LeagueEditorTest, LeavingAModifiedTwoClubLeagueKeepsThePage)
{
    WriteClubs(FiveClubs());
    const std::vector<uint8_t> clubs = Bytes(Table("verein"));
    {
        // The first editor lives in its own block, so it is gone before the second run starts. No
        // answer is queued here: a question would leave the page open and the run would not finish
        // properly.
        LeagueEditor editor(menu.get());
        user.Then(user.Click(LEAGUE_LEAVE));
        RunPage(editor);
    }
    user.Reset();
    LeagueEditor editor(menu.get());
    std::string question, refusal, again;
    user.Then(user.On(LEAGUE_LEAVE, [&](Window*) {
        AddMember(editor, "Delta");
        AddMember(editor, "Echo");
        // AddMember goes past the editor's own dialog, so the change flag is set by hand, as the
        // check for changes depends on it.
        editor.membersChanged = 1;
        editor.Refresh();
    }));
    user.Then(user.Click(LEAGUE_LEAVE));
    user.Then(AnswerOnce(user, &question, 0));
    // The refusal follows directly on the first question, which may still be closing on top. Both
    // are answered with button 0, so without the mark this step could take the first window again
    // and leave the refusal unanswered.
    user.Then(AnswerOnce(user, &refusal, 0));
    user.Then(user.On(LEAGUE_LEAVE, [&](Window* top) { EXPECT_EQ(top, editor.window) << "the page stays"; }));
    user.Then(user.Click(LEAGUE_LEAVE));
    // Button 1 declines to save, which lets the page close with the changes dropped.
    user.Then(AnswerOnce(user, &again, 1));
    RunPage(editor);
    EXPECT_EQ(question, GetText(41));
    EXPECT_EQ(refusal, GetText(44));
    EXPECT_EQ(again, GetText(41));
    // No league table existed before, so the refused save must not have created even an empty one.
    EXPECT_FALSE(platform::FileExists(Table("Liga").c_str()));
    EXPECT_EQ(Bytes(Table("verein")), clubs);
}

// The overwrite question writes only on its first button; the second, no font and the quit event write
// nothing. A save moves the league to the end of the table.
TEST_F(LeagueEditorTest, OverwriteSavesOnlyOnTheFirstButton)
{
    WriteClubs(FiveClubs());
    const std::string font = Path("fonts/bankgothic_12.fnt");
    // The first two values are real buttons. The other two are results a requester gives without a
    // button being pressed; they are negative, which the test for answer >= 0 below relies on.
    for (int answer : {0, 1, REQUESTER_NO_FONT, REQUESTER_QUIT}) {
        SCOPED_TRACE(answer);
        // The table is written anew in each round because the first round's save changes it.
        WriteTable("Liga", LEAGUE_TABLE_HEADER,
                   {{7, LeagueBytes("Stored", 3, 12, {{1, "Delta"}, {2, "alpha"}, {4, "Bravo"}})},
                    {9, LeagueBytes("Other", 3, 12, {{3, "Charlie"}, {5, "Echo"}, {4, "Bravo"}})}});
        const std::vector<uint8_t> before = Bytes(Table("Liga"));
        user.Reset();
        QuitEvent().Reset();
        // Each round gets its own menu system so that nothing loaded or left open earlier carries
        // over. The user driver must be attached to the new one, or its steps would not run there.
        menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
        user.Attach(menu.get());
        // No page: the requester alone asks for the font.
        LeagueEditor editor(menu.get());
        // BuildPage is not called here, so the league that LoadLeague fills has to be created by
        // hand.
        editor.league = new League();
        ASSERT_TRUE(editor.LoadLeague(LEAGUE_TABLE, 0));
        snprintf(editor.league->name, sizeof editor.league->name, "Renamed");
        std::string question;
        if (answer >= 0) user.Then(AnswerOnce(user, &question, answer));
        // Waits until a requester with a button is on top before it sets the quit event, so that
        // the question is really open when the program is told to quit.
        if (answer == REQUESTER_QUIT) user.Then([](MenuSystem& m) {
            if (!editortest::UserDriver::OnTop(m, REQUESTER_BUTTON)) return false;
            QuitEvent().Set();
            return true;
        });
        if (answer == REQUESTER_NO_FONT) {
            ASSERT_TRUE(platform::RenameFile(font.c_str(), (font + ".away").c_str()));
            // Asks directly first, to show that the missing font gives this result, before Save
            // meets the same condition. The font is moved back before the final checks.
            EXPECT_EQ(editor.ConfirmOverwrite(LEAGUE_TABLE), REQUESTER_NO_FONT);
        }
        editor.Save(LEAGUE_TABLE);
        if (answer == REQUESTER_QUIT) {
            EXPECT_TRUE(QuitEvent().IsSet());
        }
        if (answer == REQUESTER_NO_FONT) {
            ASSERT_TRUE(platform::RenameFile((font + ".away").c_str(), font.c_str()));
        }
        EXPECT_TRUE(user.Finished());
        if (answer == 0) {
            EXPECT_EQ(question, GetText(14));
            const auto leagues = Leagues();
            ASSERT_EQ(leagues.size(), 2u);
            // League 7 was first and is now behind 9: the old record is taken out and the new one
            // appended under the same id. A place in the table noted before a save may therefore
            // mean another league afterwards.
            EXPECT_EQ(leagues[0].first, 9);
            EXPECT_EQ(leagues[1].first, 7);
            EXPECT_STREQ(leagues[1].second.name, "Renamed");
            EXPECT_EQ(editor.IsModified(), 0);
        } else {
            EXPECT_EQ(Bytes(Table("Liga")), before);
            EXPECT_EQ(editor.IsModified(), 1);
        }
    }
}

// The add-clubs dialog takes marks up to 20 members and shows a club's picture only from a plain name in
// the club picture folder.
TEST_F(LeagueEditorTest, AddClubsStopsAtTwentyAndShowsOnlyPlainPictures)
{
    std::vector<TestClub> clubs;
    for (int i = 1; i <= 18; i++) clubs.push_back({i, "Member " + std::to_string(10 + i), 12, 1, 20});
    // These three names sort before every "Member", so they fill the first three rows of the
    // dialog. With 18 members already in the league, two of them fit and the third does not.
    clubs.push_back({19, "A Crest", 12, 1, 20, "test_crest.spr"});
    clubs.push_back({20, "B Escape", 12, 1, 20, "..\\secret.spr"});
    clubs.push_back({21, "C Third", 12, 1, 20});
    WriteClubs(clubs);
    // The same picture in the club picture folder and one folder up.
    DemoArt crest(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) crest.Set(x, y, x < 32 ? 0x2050C0 : 0xF0F0F0);
    // Both files really exist, so a picture that stays away for the second club is due to its name
    // and not to a missing file.
    ASSERT_TRUE(SaveDemoSprite(crest, Path("pics/teams/big/test_crest.spr").c_str(), DEMO_GREEN_KEY));
    ASSERT_TRUE(SaveDemoSprite(crest, Path("pics/teams/secret.spr").c_str(), DEMO_GREEN_KEY));
    LeagueEditor editor(menu.get());
    editor.BuildPage();
    editor.BuildClubList();
    for (int i = 1; i <= 18; i++) AddMember(editor, ("Member " + std::to_string(10 + i)).c_str());
    ASSERT_EQ(editor.MemberCount(), 18);
    // Each flag starts with the opposite of what is expected, so a step that never ran would fail
    // the test.
    bool crestShown = false, escapeShown = true, thirdMarked = true;
    std::string full;
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) {
        crestShown = editor.previewSprite.sprite && w->GetStaticImage(LIST_PICTURE) == editor.previewSprite.sprite;
    }));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    // The first club's picture was loaded one step earlier, so this also shows that the preview is
    // emptied and does not keep the old picture.
    user.Then(user.On(LIST_CANCEL, [&](Window*) { escapeShown = editor.previewSprite.sprite != nullptr; }));
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(AnswerOnce(user, &full, 0));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) { thirdMarked = w->IsTextButtonSelected(LIST_ROW_FIRST + 2); }));
    user.Then(user.Click(LIST_ACTION));
    // AddClubs runs the dialog itself and returns when it closes, so all steps had to be queued
    // before. The result 1 means that clubs were taken over.
    EXPECT_EQ(editor.AddClubs(), 1);
    EXPECT_TRUE(user.Finished());
    EXPECT_TRUE(crestShown);
    EXPECT_FALSE(escapeShown);
    EXPECT_EQ(full, GetText(80));
    EXPECT_FALSE(thirdMarked);
    EXPECT_EQ(editor.MemberCount(), 20);
    // The new members stand in front of the 18 old ones: the list is sorted by name after adding,
    // not just extended.
    EXPECT_EQ(editor.Member(0).club.name, std::string("A Crest"));
    EXPECT_EQ(editor.Member(1).club.name, std::string("B Escape"));
    EXPECT_EQ(editor.IsModified(), 1);
    editor.DeletePage();
    platform::RemoveFile(Path("pics/teams/secret.spr").c_str());
    platform::RemoveFile(Path("pics/teams/big/test_crest.spr").c_str());
}

// Crafted records: each loads at most 20 distinct members of the league's nation and no fault.
TEST_F(LeagueEditorTest, LoadAnotherTakesCraftedRecordsWithinBounds)
{
    // 300 clubs of nation 12, so that members lie beyond the 256th place of the list.
    std::vector<TestClub> clubs;
    // The padded numbers make name order equal id order, so a club's place in the list can be told
    // from its id. The first club is renamed below and so moves behind all the numbered ones.
    for (int i = 1; i <= 300; i++) {
        char name[16];
        snprintf(name, sizeof name, "Club %03d", i);
        clubs.push_back({i, name, 12, 1, uint16_t(i % 100)});
    }
    clubs.push_back({301, "Abroad", 40, 1, 10});
    clubs[0].name = "Renamed Club";  // was "Club 001" when the league was saved
    WriteClubs(clubs);
    std::vector<std::pair<uint32_t, std::string>> twentyFive;
    // Ids run from 270 to 291 and start again at 270 with the 23rd entry. The first 20 entries are
    // thus 270 to 289, all different. The stored name "Club" matches no club, so these members can
    // be found only by id.
    for (uint32_t i = 0; i < 25; i++) twentyFive.push_back({270 + i % 22, "Club"});
    WriteTable("Liga", LEAGUE_TABLE_HEADER,
               {{1, LeagueBytes("Endless", 0xFFFFFFFFu, 12, {{290, "Club 290"}, {291, "Club 291"}})},
                {2, LeagueBytes("Crowded", 25, 12, twentyFive)},
                {3, LeagueBytes("Far away", 3, 200, {{2, "Club 002"}, {3, "Club 003"}, {4, "Club 004"}})},
                {4, LeagueBytes("Renamed", 3, 12, {{1, "Club 001"}, {2, "Club 002"}, {3, "Club 003"}})},
                {5, LeagueBytes("Thinned", 4, 12, {{2, "Club 002"}, {999, "Gone"}, {301, "Abroad"}, {3, "Club 003"}})}});
    // "Endless" must stop at the two entries its bytes hold. "Thinned" loses id 999, which no club
    // has, and 301, which belongs to another nation. "Renamed" finds club 1 by id and lists it
    // last under its new name. "Crowded" has no names here because its members are only counted.
    const struct {
        int index;
        std::vector<std::string> members;
    } cases[] = {
        {0, {"Club 290", "Club 291"}},
        {1, {}},
        {2, {"Club 002", "Club 003", "Club 004"}},
        {3, {"Club 002", "Club 003", "Renamed Club"}},
        {4, {"Club 002", "Club 003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        LeagueEditor editor(menu.get());
        editor.BuildPage();
        ASSERT_TRUE(editor.LoadLeague(LEAGUE_TABLE, c.index));
        EXPECT_LE(editor.MemberCount(), MAX_LEAGUE_CLUBS);
        std::set<uint32_t> ids;
        for (int i = 0; i < editor.MemberCount(); i++) ids.insert(editor.Member(i).clubId);
        EXPECT_EQ(int(ids.size()), editor.MemberCount()) << "members are distinct";
        // This holds for "Far away" too, whose record says nation 200: the editor stays with 12,
        // and its three clubs are still found there.
        EXPECT_EQ(editor.nationCode, 12);
        // Members dropped on loading must not count as a change, or just looking at such a league
        // would bring up the question to save.
        EXPECT_EQ(editor.IsModified(), 0) << "loading alone changes nothing";
        if (c.index == 1) {
            EXPECT_EQ(editor.MemberCount(), 20) << "the first 20 entries, repeats dropped";
        } else {
            EXPECT_EQ(MemberNames(editor), c.members);
        }
        editor.DeletePage();
    }
}

// Sixteen leagues: one is marked, the list scrolled, the mark deleted. Only that league goes; clubs
// and players stay.
TEST_F(LeagueEditorTest, ChooserDeletesTheMarkedLeagueAfterScrolling)
{
    WriteClubs(FiveClubs());
    WriteTable("spieler", "TWK Spieler", {});
    std::vector<TableRecord> leagues;
    // The leagues are stored from 16 down to 1, so table order is the reverse of name order.
    // League 03 is in row 2 of the sorted list but at place 13 of the table, so confusing the two
    // would delete another league.
    for (int i = 16; i >= 1; i--) {
        char name[16];
        snprintf(name, sizeof name, "League %02d", i);
        leagues.push_back({i, LeagueBytes(name, 3, 12, {{1, "Delta"}, {2, "alpha"}, {4, "Bravo"}})});
    }
    WriteTable("Liga", LEAGUE_TABLE_HEADER, leagues);
    const std::vector<uint8_t> clubs = Bytes(Table("verein")), players = Bytes(Table("spieler"));
    LeagueEditor editor(menu.get());
    std::vector<std::string> rowsAfter;
    user.Then(user.Click(LIST_ROW_FIRST + 2));  // League 03
    user.Then(user.Click(LIST_DOWN));
    // Sixteen entries in 14 rows can scroll by two, so this reaches the end. Row 2 now shows
    // League 05, while the mark must still mean League 03.
    user.Then(user.Click(LIST_DOWN));
    user.Then(user.Click(LIST_PICTURE_ACTION));
    user.Then(AnswerOnce(user, nullptr, 0));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) {
        for (int r = 0; r < LIST_ROWS; r++)
            if (w->IsGadgetVisible(LIST_ROW_FIRST + r)) rowsAfter.push_back(Caption(w, LIST_ROW_FIRST + r));
    }));
    user.Then(user.Click(LIST_CANCEL));
    int32_t chosen = -1;
    // The chooser is left by cancel, so the result is 0 even though a league was deleted in it.
    EXPECT_EQ(editor.ChooseLeague(LEAGUE_TABLE, &chosen), 0);
    EXPECT_TRUE(user.Finished());
    std::vector<std::string> names;
    for (const auto& [id, r] : Leagues()) names.push_back(r.name);
    ASSERT_EQ(names.size(), 15u);
    for (int i = 1; i <= 16; i++) {
        char name[16];
        snprintf(name, sizeof name, "League %02d", i);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), i == 3 ? 0 : 1) << name;
    }
    // Fifteen leagues remain, one more than fits, so all 14 rows must be filled again after the
    // deletion.
    EXPECT_EQ(rowsAfter.size(), 14u);
    EXPECT_EQ(Bytes(Table("verein")), clubs);
    EXPECT_EQ(Bytes(Table("spieler")), players);
}

// A data set that cannot be written: the save says so, the league stays changed, and leaving asks again.
TEST_F(LeagueEditorTest, FailedSaveIsReportedAndLeavingAsksAgain)
{
    WriteClubs(FiveClubs());
    const std::string folder = Path(DataSet());
    ASSERT_TRUE(platform::SetPermissions(folder.c_str(), 0555));
    // A user that may write anyway finds the new table's place taken.
    const std::string blocker = Table("Liga") + ".tmp";
    // Folder permissions do not hold back every user, for example a superuser. If the probe file
    // can be created, a directory with the name of the temporary table takes its place, so that
    // the save fails in that case as well.
    if (FILE* probe = platform::CreateNewFile((folder + "/probe").c_str())) {
        fclose(probe);
        platform::RemoveFile((folder + "/probe").c_str());
        ASSERT_TRUE(platform::MakeDirectory(blocker.c_str()) == platform::MakeDirResult::Created);
    }
    LeagueEditor editor(menu.get());
    std::string failed, question, failedAgain, askedAgain;
    user.Then(user.On(LEAGUE_SAVE, [&](Window*) {
        // Three clubs are enough for a league, so the save gets past the check on the number of
        // clubs and fails at the file.
        for (const char* name : {"Delta", "Echo", "Bravo"}) AddMember(editor, name);
        editor.membersChanged = 1;
        editor.Refresh();
    }));
    user.Then(user.Click(LEAGUE_SAVE));
    user.Then(AnswerOnce(user, &failed, 0));
    user.Then(user.Click(LEAGUE_LEAVE));
    // Button 0 asks to save, which fails a second time and must keep the page open; the later
    // answer 1 leaves without saving.
    user.Then(AnswerOnce(user, &question, 0));
    user.Then(AnswerOnce(user, &failedAgain, 0));
    user.Then(user.Click(LEAGUE_LEAVE));
    user.Then(AnswerOnce(user, &askedAgain, 1));
    RunPage(editor);
    // The folder is made writable again before the checks, so that the home can be cleared even
    // when one of them fails.
    platform::RemoveDirectory(blocker.c_str());
    ASSERT_TRUE(platform::SetPermissions(folder.c_str(), 0755));
    EXPECT_NE(failed.find("could not be saved"), std::string::npos) << failed;
    EXPECT_EQ(failedAgain, failed);
    EXPECT_EQ(question, GetText(41));
    EXPECT_EQ(askedAgain, GetText(41));
    EXPECT_FALSE(platform::FileExists(Table("Liga").c_str()));
}

// Viewing a scenario: only the member rows, edit, open and leave take the mouse; loading and leaving
// leave every table as it was.
TEST_F(LeagueEditorTest, ScenarioModeOnlyViews)
{
    WriteClubs(FiveClubs());
    WriteTable("spieler", "TWK Spieler", {});
    WriteTable("Liga", LEAGUE_TABLE_HEADER, {{4, LeagueBytes("Viewed", 3, 12, {{1, "Delta"}, {2, "alpha"}, {4, "Bravo"}})}});
    // The scenario's folder holds the tables of the data set.
    MakeFolders({"szenario/Viewed"});
    for (const char* t : {"verein", "spieler", "Liga"}) {
        const std::vector<uint8_t> bytes = Bytes(Table(t));
        ASSERT_TRUE(platform::WriteWholeFile(Path(std::string("szenario/Viewed/") + t + ".twk").c_str(), bytes.data(), bytes.size()));
    }
    // With the data set gone, the page can get its clubs and leagues only from the scenario's
    // folder.
    platform::RemoveTree(Path(DataSet()).c_str());
    // The path has backslashes and a capital letter while the folder on disk is in lower case, so
    // the editor's file access has to bring the two together.
    FormatString(ScenarioPath, sizeof ScenarioPath, "Szenario\\Viewed\\");
    ScenarioMode = 1;
    const std::vector<uint8_t> league = Bytes(Path("szenario/Viewed/Liga.twk"));
    const std::vector<uint8_t> clubs = Bytes(Path("szenario/Viewed/verein.twk"));

    LeagueEditor editor(menu.get());
    editor.BuildPage();
    ASSERT_NE(editor.window, nullptr);
    std::set<int> responding = {LEAGUE_EDIT_CLUB, LEAGUE_LOAD, LEAGUE_LEAVE};
    for (int r = 0; r < LEAGUE_MEMBER_ROWS; r++) responding.insert(LEAGUE_MEMBER_ROW + r);
    for (int i = 0; i < editor.window->gadgets.Count(); i++) {
        Gadget* g = editor.window->gadgets.InCreationOrder(i);
        if (g->id < 10000) {
            // Checked in both directions: a gadget outside the set that takes the mouse fails just
            // like one inside it that does not. Ids from 10000 up are left out of the comparison.
            EXPECT_EQ(g->clickable != 0, responding.count(g->id) == 1) << g->id;
        }
    }
    for (int id : {LEAGUE_ADD_CLUBS, LEAGUE_REMOVE_CLUBS, LEAGUE_SAVE, LEAGUE_NEW}) EXPECT_FALSE(editor.window->IsGadgetVisible(id)) << id;
    EXPECT_EQ(TextOf(editor.window, LEAGUE_TITLE), GetText(422));
    editor.DeletePage();

    LeagueEditor viewer(menu.get());
    bool deleteHidden = false;
    user.Then(user.Click(LEAGUE_LOAD));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) { deleteHidden = !w->IsGadgetVisible(LIST_PICTURE_ACTION); }));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_ACTION));
    user.Then(user.On(LEAGUE_LEAVE, [&](Window*) {
        EXPECT_EQ(MemberNames(viewer), (std::vector<std::string>{"alpha", "Bravo", "Delta"}));
    }));
    // No answer is queued after this click, because viewing a league must not lead to a question
    // on leaving.
    user.Then(user.Click(LEAGUE_LEAVE));
    RunPage(viewer);
    EXPECT_TRUE(deleteHidden);
    EXPECT_EQ(Bytes(Path("szenario/Viewed/Liga.twk")), league);
    EXPECT_EQ(Bytes(Path("szenario/Viewed/verein.twk")), clubs);
}

// A new league of a fresh data set is league 1, as in an empty table.
TEST_F(LeagueEditorTest, FirstLeagueOfAFreshDataSetIsOne)
{
    EXPECT_EQ(NextFreeLeagueId(LEAGUE_TABLE), 1);
    WriteTable("Liga", LEAGUE_TABLE_HEADER, {});
    EXPECT_EQ(NextFreeLeagueId(LEAGUE_TABLE), 1);
    // The next id is 6 although 1 to 4 are free: gaps are not filled.
    WriteTable("Liga", LEAGUE_TABLE_HEADER, {{5, LeagueBytes("Five", 0, 12, {})}});
    EXPECT_EQ(NextFreeLeagueId(LEAGUE_TABLE), 6);
}

// A league opened from the chooser: a marked member row is taken out by the remove button.
TEST_F(LeagueEditorTest, OpenedLeagueLosesTheMarkedMember)
{
    WriteClubs(FiveClubs());
    WriteTable("Liga", LEAGUE_TABLE_HEADER, {{1, LeagueBytes("Stored", 3, 12, {{1, "Delta"}, {2, "alpha"}, {4, "Bravo"}})}});
    LeagueEditor editor(menu.get());
    std::vector<std::string> after;
    user.Then(user.Click(LEAGUE_LOAD));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_ACTION));
    // The first row is alpha, as the opened league is shown in name order and not in the order of
    // its record.
    user.Then(user.Click(LEAGUE_MEMBER_ROW));
    user.Then(user.Click(LEAGUE_REMOVE_CLUBS));
    user.Then(user.On(LEAGUE_LEAVE, [&](Window*) { after = MemberNames(editor); }));
    user.Then(user.Click(LEAGUE_LEAVE));
    // Taking a member out counts as a change, so leaving asks; button 1 leaves without saving, and
    // the text is not needed here.
    user.Then(AnswerOnce(user, nullptr, 1));
    RunPage(editor);
    EXPECT_EQ(after, (std::vector<std::string>{"Bravo", "Delta"}));
}

// After a member club was edited: the members are found again by their ids, under their new names and
// in the new name order; marking more than one club to edit is refused.
TEST_F(LeagueEditorTest, MembersResolvedByIdAfterAClubIsEdited)
{
    WriteClubs(FiveClubs());
    WriteTable("Liga", LEAGUE_TABLE_HEADER, {{1, LeagueBytes("Stored", 3, 12, {{1, "Delta"}, {2, "alpha"}, {4, "Bravo"}})}});
    LeagueEditor editor(menu.get());
    editor.BuildPage();
    ASSERT_TRUE(editor.LoadLeague(LEAGUE_TABLE, 0));
    std::vector<TestClub> renamed = FiveClubs();
    renamed[1].name = "Zeta";  // club 2, was "alpha"
    // The table changes under the open page, as it does when a club is edited. The editor still
    // holds its earlier copies until ResolveMembers reads the clubs again.
    WriteClubs(renamed);
    editor.ResolveMembers();
    EXPECT_EQ(MemberNames(editor), (std::vector<std::string>{"Bravo", "Delta", "Zeta"}));
    EXPECT_EQ(Caption(editor.window, LEAGUE_MEMBER_ROW + 2), "Zeta");
    // The new name belongs to the club's record; the league has the same three ids and so is not
    // changed.
    EXPECT_EQ(editor.IsModified(), 0);

    std::string refused;
    editor.window->SetTextButtonState(LEAGUE_MEMBER_ROW, 1);
    editor.window->SetTextButtonState(LEAGUE_MEMBER_ROW + 1, 1);
    // The answer is queued before the call, because the refusal is shown and answered inside
    // EditMarkedClub.
    user.Then(AnswerOnce(user, &refused, 0));
    editor.EditMarkedClub();
    EXPECT_EQ(refused, GetText(37));
    // The refusal also clears the marks, so the user starts again with none.
    EXPECT_FALSE(editor.window->IsTextButtonSelected(LEAGUE_MEMBER_ROW));
    editor.DeletePage();
}
