// The club editor's page and record on a demo home, driven as a user would: untouched pages ask
// nothing, typed amounts and ratings, stored values out of range, saving with its questions, the
// scenario view, and the ids new clubs get.
#include "club_editor_support.h"
#include "core/fatal_error.h"
#include "editor/main_menu.h"
#include "menu/text_button.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using clubtest::ClubEditorTest;
using clubtest::ClubSpec;
using clubtest::PlayerSpec;

namespace {

std::string Caption(Window* w, int id)
{
    const char* t = w->GetTextButtonText(id);
    return t ? t : "";
}
std::string InputOf(Window* w, int id)
{
    const char* t = w->GetInputText(id);
    return t ? t : "";
}

}  // namespace

TEST(ClubAmounts, ParseAmountAndLeadingInteger)
{
    const struct {
        const char* text;
        int money;
        int32_t value;
    } amounts[] = {
        {"1.234.567 E", 1, 1234567},  {"1.234.567 E", 0, 1234567}, {"50.000.000 E", 1, 50000000},
        {"5.000", 0, 5000},           {"", 0, 0},                  {"12abc", 0, 12},
        {"-5", 0, -5},                {"999.999.999 E", 1, 999999999},
        {"1234567890", 0, 1234567890}, {"99999999999", 0, INT_MAX},  {"12345678901234567890", 1, INT_MAX},
        {"-12345678901234567890", 0, INT_MIN}, {"7 E5", 1, 7},     {"7 E5", 0, 7},
    };
    for (const auto& a : amounts) EXPECT_EQ(ParseAmount(a.text, a.money), a.value) << a.text << " " << a.money;
    const struct {
        const char* text;
        int32_t value;
    } ratings[] = {{"-5", -5}, {"150", 150}, {"42xyz", 42}, {"  +7", 7}, {"x1", 0}, {"9999999999", INT_MAX}};
    for (const auto& r : ratings) EXPECT_EQ(LeadingInteger(r.text), r.value) << r.text;
}

// A page the user does not touch, new or loaded from the table or through the chooser, is not
// modified: leaving asks nothing and writes nothing.
TEST_F(ClubEditorTest, UntouchedPagesAreNotModified)
{
    WritePlayers({{1, "Anton", 5}, {2, "berta", 5}, {3, "Carl"}});
    WriteClubs({{5, "Lions", {{1, "Anton"}, {2, "berta"}}, -1, 0, 0, 12, 50}, {6, "Eagles", {}}});
    const std::vector<uint8_t> clubs = FileBytes(TablePath(CLUB_TABLE));
    const std::vector<uint8_t> players = FileBytes(TablePath(PLAYER_TABLE));
    int modified[3] = {-1, -1, -1};
    {
        ClubEditor editor(menu.get());
        user.Then(user.On(CLUB_LEAVE, [&](Window*) { modified[0] = editor.IsModified(); }));
        user.Then(user.Click(CLUB_LEAVE));
        editor.Run();
        Finish();
    }
    {
        user.Reset();
        ClubEditor editor(menu.get());
        user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
            modified[1] = editor.IsModified();
            EXPECT_EQ(editor.squadCount, 2);
            EXPECT_EQ(InputOf(w, CLUB_NAME), "Lions");
            EXPECT_FALSE(w->IsGadgetVisible(CLUB_NATION));
            EXPECT_FALSE(w->IsGadgetVisible(CLUB_NEW));
        }));
        user.Then(user.Click(CLUB_LEAVE));
        editor.EditClub(5);
        Finish();
    }
    {
        user.Reset();
        ClubEditor editor(menu.get());
        user.Then(user.Click(CLUB_LOAD));
        user.Then(user.Click(LIST_ROW_FIRST + 1));  // "Lions", after "Eagles"
        user.Then(user.Click(LIST_OK));
        user.Then(user.On(CLUB_LEAVE, [&](Window*) {
            EXPECT_EQ(editor.clubId, 5);
            modified[2] = editor.IsModified();
        }));
        user.Then(user.Click(CLUB_LEAVE));
        editor.Run();
        Finish();
    }
    EXPECT_EQ(modified[0], 0);
    EXPECT_EQ(modified[1], 0);
    EXPECT_EQ(modified[2], 0);
    EXPECT_EQ(FileBytes(TablePath(CLUB_TABLE)), clubs);
    EXPECT_EQ(FileBytes(TablePath(PLAYER_TABLE)), players);
}

// Typed values are limited and shown again in their form; the rating shows as stars.
TEST_F(ClubEditorTest, TypedValuesAreLimitedAndShownAgain)
{
    ClubEditor editor(menu.get());
    struct Seen {
        std::string money, amount, rating;
        int stars;
    };
    std::vector<Seen> seen;
    auto look = [&](Window* w) {
        int stars = 0;
        for (int i = 0; i < 5; i++) stars += w->IsGadgetVisible(CLUB_STAR_FIRST + i);
        seen.push_back({InputOf(w, CLUB_MONEY), InputOf(w, CLUB_AMOUNT_A), InputOf(w, CLUB_RATING), stars});
    };
    user.Then(Type(editor, CLUB_MONEY, "999.999.999 E"));
    user.Then(Type(editor, CLUB_AMOUNT_A, "1234567"));
    user.Then(Type(editor, CLUB_RATING, "-5"));
    user.Then(user.On(CLUB_LEAVE, look));
    user.Then(Type(editor, CLUB_MONEY, "1.234.567 E"));
    user.Then(Type(editor, CLUB_AMOUNT_A, "-3"));
    user.Then(Type(editor, CLUB_RATING, "150"));
    user.Then(user.On(CLUB_LEAVE, look));
    user.Then(Type(editor, CLUB_RATING, "45abc"));
    user.Then(user.On(CLUB_LEAVE, look));
    user.Then(Type(editor, CLUB_RATING, "99999999999999999999"));
    user.Then(user.On(CLUB_LEAVE, look));
    user.Then(Type(editor, CLUB_RATING, "0"));
    user.Then(Type(editor, CLUB_MONEY, "50.000.000 E"));
    user.Then(Type(editor, CLUB_AMOUNT_A, "5000"));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].money, "100.000.000 E");
    EXPECT_EQ(seen[0].amount, "100.000");
    EXPECT_EQ(seen[0].rating, "0");
    EXPECT_EQ(seen[0].stars, 1);
    EXPECT_EQ(seen[1].money, "1.234.567 E");
    EXPECT_EQ(seen[1].amount, "0");
    EXPECT_EQ(seen[1].rating, "99");
    EXPECT_EQ(seen[1].stars, 5);
    EXPECT_EQ(seen[2].rating, "45");
    EXPECT_EQ(seen[2].stars, 3);
    EXPECT_EQ(seen[3].rating, "99");
    // Back at the defaults the new club is not modified: leaving asked nothing.
    EXPECT_TRUE(Clubs().empty());
}

// A stored range index of 25 shows row 17, an option of 2 and a nation code of 90 are read as 0 and 12;
// the page is not modified by them, and a save writes the values taken.
TEST_F(ClubEditorTest, StoredValuesOutOfRangeAreReadAndSavedInRange)
{
    WriteClubs({{3, "Lions", {}, -1, 25, 2, 90}});
    ClubEditor editor(menu.get());
    std::string range, nation, question;
    int modified = -1;
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        range = Caption(w, CLUB_RANGE);
        nation = w->GetText(CLUB_NATION_NAME) ? w->GetText(CLUB_NATION_NAME) : "";
        modified = editor.IsModified();
    }));
    user.Then(Type(editor, CLUB_NAME, "Lions II"));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(&question, 0));
    user.Then(user.Click(CLUB_LEAVE));
    editor.EditClub(3);
    Finish();
    EXPECT_EQ(range, "90.000-110.000");
    EXPECT_EQ(nation, GetText(94));
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(question, GetText(12));
    const auto clubs = Clubs();
    ASSERT_EQ(clubs.size(), 1u);
    const ClubRecord rec = Decoded(clubs[0]);
    EXPECT_STREQ(rec.name, "Lions II");
    EXPECT_EQ(rec.rangeIndex, 17u);
    EXPECT_EQ(rec.option, 0u);
    EXPECT_EQ(rec.nationCode, 12u);
}

// Saving a stored club asks the overwrite question: the second button writes nothing, the first
// moves the record to the end of the table. Leaving a changed club asks text 13, whose first button
// saves.
TEST_F(ClubEditorTest, SavingAStoredClubAsksAndMovesItsRecordToTheEnd)
{
    WriteClubs({{1, "One", {}}, {2, "Two", {}}, {3, "Three", {}}});
    const std::vector<uint8_t> before = FileBytes(TablePath(CLUB_TABLE));
    std::string refused, taken, leaving;
    std::vector<uint8_t> afterRefusal;
    ClubEditor editor(menu.get());
    user.Then(Type(editor, CLUB_RATING, "42"));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(&refused, 1));
    user.Then(user.On(CLUB_SAVE, [&](Window*) { afterRefusal = FileBytes(TablePath(CLUB_TABLE)); }));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(&taken, 0));
    user.Then(Type(editor, CLUB_RATING, "43"));
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(&leaving, 0));
    editor.EditClub(1);
    Finish();
    EXPECT_EQ(refused, GetText(12));
    EXPECT_EQ(taken, GetText(12));
    EXPECT_EQ(leaving, GetText(13));
    EXPECT_EQ(afterRefusal, before);
    const auto clubs = Clubs();
    ASSERT_EQ(clubs.size(), 3u);
    EXPECT_EQ(clubs[0].id, 2);
    EXPECT_EQ(clubs[1].id, 3);
    EXPECT_EQ(clubs[2].id, 1);
    EXPECT_EQ(Decoded(clubs[2]).rating, 43u);
}

// A changed new club asks text 41 when it is left; its first button saves without a further question,
// under id 1 in a table that did not exist, with the page's fields.
TEST_F(ClubEditorTest, LeavingAChangedNewClubAsksAndSaves)
{
    std::string question;
    ClubEditor editor(menu.get());
    EXPECT_EQ(editor.clubId, 1);
    user.Then(Type(editor, CLUB_NAME, "Fresh"));
    user.Then(Type(editor, CLUB_AMOUNT_B, "100.000"));
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(&question, 0));
    editor.Run();
    Finish();
    EXPECT_EQ(question, GetText(41));
    const auto clubs = Clubs();
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0].id, 1);
    EXPECT_EQ(clubs[0].bytes.size(), CLUB_HEAD_SIZE);
    const ClubRecord rec = Decoded(clubs[0]);
    EXPECT_STREQ(rec.name, "Fresh");
    EXPECT_EQ(rec.money, 50000000u);
    EXPECT_EQ(rec.amountA, 5000u);
    EXPECT_EQ(rec.amountB, 100000u);
    EXPECT_EQ(rec.nationCode, 12u);
    EXPECT_EQ(rec.squadCount, 0u);
    EXPECT_EQ(rec.averageStrength, 0u);
    EXPECT_STREQ(rec.soundName, "frei.wav");
    EXPECT_STREQ(rec.bigPicture, NO_BIG_CLUB_PICTURE);
    EXPECT_EQ(rec.kitA, NoKit());
    EXPECT_EQ(rec.kitB, NoKit());
}

// Viewing a scenario writes nothing, whatever is changed, and asks nothing.
TEST_F(ClubEditorTest, ScenarioModeWritesNothing)
{
    WritePlayers({{1, "Anton", 4}, {2, "Berta"}});
    WriteClubs({{4, "Lions", {{1, "Anton"}}}});
    const std::vector<uint8_t> clubs = FileBytes(TablePath(CLUB_TABLE));
    const std::vector<uint8_t> players = FileBytes(TablePath(PLAYER_TABLE));
    ScenarioMode = 1;
    ClubEditor editor(menu.get());
    bool viewOnly = false;
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        viewOnly = !w->IsGadgetVisible(CLUB_SAVE) && !w->IsGadgetVisible(CLUB_ADD_PLAYERS) &&
                   Caption(w, CLUB_SOUND) == GetText(428) && w->GetText(CLUB_TITLE) == std::string(GetText(425));
        editor.Save(CLUB_TABLE);
    }));
    user.Then(Type(editor, CLUB_RATING, "77"));
    user.Then(user.Click(CLUB_LEAVE));
    editor.EditClub(4);
    Finish();
    EXPECT_TRUE(viewOnly);
    EXPECT_EQ(FileBytes(TablePath(CLUB_TABLE)), clubs);
    EXPECT_EQ(FileBytes(TablePath(PLAYER_TABLE)), players);
}

// A missing table gives the first club id 1; an unreadable table or one holding the largest id gives
// none, and such a club is not saved.
TEST_F(ClubEditorTest, NextFreeClubIdAndAClubWithoutOne)
{
    EXPECT_EQ(NextFreeClubId(CLUB_TABLE), 1);
    WriteClubs({{7, "Seven", {}}});
    EXPECT_EQ(NextFreeClubId(CLUB_TABLE), 8);
    WriteClubs({{INT_MAX, "Last", {}}});
    EXPECT_EQ(NextFreeClubId(CLUB_TABLE), NO_CLUB_ID);
    ASSERT_EQ(platform::WriteWholeFile(TablePath(CLUB_TABLE).c_str(), "garbage", 7), 1);
    EXPECT_EQ(NextFreeClubId(CLUB_TABLE), NO_CLUB_ID);

    ClubEditor editor(menu.get());
    std::string said;
    user.Then(Type(editor, CLUB_NAME, "Nowhere"));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(&said, 0));
    std::string asked, refused;
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(&asked, 0));
    user.Then(Reply(&refused, 0));
    editor.Run();
    EXPECT_EQ(asked, GetText(41));
    EXPECT_EQ(refused, said);
    Finish();
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;
    EXPECT_EQ(FileBytes(TablePath(CLUB_TABLE)), std::vector<uint8_t>({'g', 'a', 'r', 'b', 'a', 'g', 'e'}));
}

// An id the table does not hold keeps the defaults of a new club: nothing of another record is read.
TEST_F(ClubEditorTest, EditingAnAbsentIdKeepsTheDefaults)
{
    WriteClubs({{2, "Two", {}, -1, 5, 1, 20}});
    ClubEditor editor(menu.get());
    int modified = -1;
    std::string name;
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        modified = editor.IsModified();
        name = InputOf(w, CLUB_NAME);
    }));
    user.Then(user.Click(CLUB_LEAVE));
    editor.EditClub(9);
    Finish();
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(name, GetText(0));
    EXPECT_EQ(editor.rangeIndex, 0);
    EXPECT_EQ(editor.nationCode, 12);
    EXPECT_EQ(editor.clubId, 3);
}
