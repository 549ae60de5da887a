// The player editor's player list and club chooser: the filters, the order, deleting, and the club
// chooser's answers and remembered club.
#include "player_editor_support.h"

#include "core/list.h"
#include "editor/club_entry.h"

using editortest::PlayerEditorTest;
using editortest::TestEditor;

namespace {

class PlayerListsTest : public PlayerEditorTest {
protected:
    // The names of the player list after a fill with the filters.
    std::vector<std::string> Listed(PlayerEditor& e, int nationFilter, int positionFilter)
    {
        int id = -1;
        Window* w = CreatePlayerListWindow(menu.get(), &id);
        EXPECT_NE(w, nullptr);
        std::vector<std::string> names;
        if (!w) return names;
        e.FillPlayerList(w, nationFilter, positionFilter);
        for (int i = 0; i < e.listCount; i++) names.push_back(e.listEntries[i].name);
        menu->DeleteWindow(w);
        return names;
    }
    static std::vector<std::string> Rows(Window* w)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < LIST_ROWS; r++)
            if (w->IsGadgetVisible(LIST_ROW_FIRST + r))
                rows.push_back(std::string(w->GetTextButtonText(LIST_ROW_FIRST + r)) +
                               (w->IsTextButtonSelected(LIST_ROW_FIRST + r) ? "*" : ""));
        return rows;
    }
};

}  // namespace

// Filters alone and together; a group code matches only players listed under it; names sorted without
// regard to case; a record that is not a player record is left out.
TEST_F(PlayerListsTest, FiltersAndOrder)
{
    const uint32_t keeper = ListIndexToPosition(0), group = ListIndexToPosition(27);
    const uint32_t ofGroup = ListIndexToPosition(5);
    ASSERT_TRUE(IsGroupPosition(group));
    ASSERT_EQ(ofGroup & POSITION_GROUP_MASK, group);
    WritePlayers({{1, Stored("delta", -1, 12, keeper)},
                  {2, Stored("Alpha", -1, 20, ofGroup)},
                  {3, Stored("charlie", -1, 12, group)},
                  {4, Stored("Bravo", -1, 20, group)},
                  {5, Stored("echo", -1, 12, ofGroup)}});
    {
        RecordFile table(DATA_VERSION, PLAYER_TABLE_HEADER);
        ASSERT_EQ(table.Open(TableFile("spieler").c_str(), RecordFile::MODE_REWRITE), 1);
        std::vector<uint8_t> longer = Bytes(Stored("Foreign"));
        longer.push_back(0);
        ASSERT_EQ(table.AppendRecord(6, longer.data(), uint32_t(longer.size())), 1);
        ASSERT_EQ(table.Close(), 1);
    }
    TestEditor t(menu.get());
    CopyString(t.e.listTablePath, TableFile("spieler").c_str());
    const struct {
        int nationFilter, nation, positionFilter;
        uint32_t position;
        std::vector<std::string> names;
    } cases[] = {
        {0, 12, 0, 0, {"Alpha", "Bravo", "charlie", "delta", "echo"}},
        {1, 12, 0, 0, {"charlie", "delta", "echo"}},
        {1, 20, 0, 0, {"Alpha", "Bravo"}},
        {0, 12, 1, group, {"Bravo", "charlie"}},
        {0, 12, 1, ofGroup, {"Alpha", "echo"}},
        {1, 12, 1, group, {"charlie"}},
        {1, 20, 1, keeper, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nationFilter) + std::to_string(c.nation) + std::to_string(c.positionFilter) +
                     "/" + std::to_string(c.position));
        t.e.listNationCode = c.nation;
        t.e.listPositionCode = int32_t(c.position);
        EXPECT_EQ(Listed(t.e, c.nationFilter, c.positionFilter), c.names);
    }
}

// The marked player is deleted on the first answer only; the list is filled again with the filters as
// set, and nothing else of the table changes.
TEST_F(PlayerListsTest, DeleteYesAndNo)
{
    WritePlayers({{1, Stored("Anna")}, {2, Stored("Bert")}, {3, Stored("Carl")}});
    const auto before = ReadTable("spieler", PLAYER_TABLE_HEADER);
    TestEditor t(menu.get());
    std::string asked;
    std::vector<std::string> afterNo, afterYes;
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_ACTION));
    user.Then(Answer(&asked, 1));
    user.Then(user.On(LIST_OK, [&](Window* w) { afterNo = Rows(w); }));
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(user.Click(LIST_ACTION));
    user.Then(Answer(nullptr, 0));
    user.Then(user.On(LIST_OK, [&](Window* w) { afterYes = Rows(w); }));
    user.Then(user.Click(LIST_OK));  // nothing marked: nothing happens
    user.Then(user.Click(LIST_CANCEL));
    int32_t index = -1;
    EXPECT_EQ(t.e.ChoosePlayer(PLAYER_TABLE, &index), 0);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(asked, GetText(2));
    EXPECT_EQ(afterNo, (std::vector<std::string>{"Anna", "Bert*", "Carl"}));
    EXPECT_EQ(afterYes, (std::vector<std::string>{"Anna", "Bert"}));
    const auto after = ReadTable("spieler", PLAYER_TABLE_HEADER);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].bytes, before[0].bytes);
    EXPECT_EQ(after[1].bytes, before[1].bytes);
    // An empty table opens no list.
    WritePlayers({});
    EXPECT_EQ(t.e.ChoosePlayer(PLAYER_TABLE, &index), 0);
}

// The club chooser: OK with nothing marked does nothing; Cancel keeps the club; a chosen club and the
// no-club entry are taken; the club of the last OK is marked when the chooser opens again, by its id
// even after a save moved its record and a filter changed the rows; a last club with an empty squad (a
// 326-byte record) is listed.
TEST_F(PlayerListsTest, ClubChooserAnswersAndRememberedClub)
{
    WriteClubs({{1, Club("Zeta", 20, {{50, "Someone"}})},
                {2, Club("Alpha", 12, {{51, "Else"}})},
                {3, Club("alpha", 20, {{52, "Third"}})},
                {4, Club("Mid", 12, {})}});
    ASSERT_EQ(ReadTable("verein", CLUB_TABLE_HEADER).back().bytes.size(), CLUB_HEAD_SIZE);
    TestEditor t(menu.get());
    t.e.clubId = 4;
    std::vector<std::string> rows, reopened, filtered;
    // Sorted without case, equal names in table order: Alpha, alpha, Mid, No club, Zeta.
    user.Then(user.On(LIST_OK, [&](Window* w) { rows = Rows(w); }));
    user.Then(user.Click(LIST_OK));
    user.Then(user.Click(LIST_CANCEL));
    EXPECT_EQ(t.e.ChooseClub(&t.e.clubId), 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"Alpha", "alpha", "Mid", GetText(3), "Zeta"}));
    EXPECT_EQ(t.e.clubId, 4);

    user.Reset();
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_OK));
    t.e.ChooseClub(&t.e.clubId);
    EXPECT_EQ(t.e.clubId, 3);
    EXPECT_EQ(std::string(t.e.personalWindow->GetTextButtonText(PLAYER_CLUB_BUTTON)), "alpha");

    // Saved into club 3, whose record moves to the end of the table.
    t.e.playerId = 60;
    ASSERT_EQ(t.e.Save(PLAYER_TABLE), 1);
    EXPECT_EQ(ReadTable("verein", CLUB_TABLE_HEADER).back().id, 3);
    user.Reset();
    user.Then(user.On(LIST_OK, [&](Window* w) { reopened = Rows(w); }));
    user.Then(user.Click(CLUB_LIST_NATION_FILTER));
    user.Then(user.On(LIST_OK, [&](Window* w) { filtered = Rows(w); }));
    user.Then(user.Click(CLUB_LIST_NATION_FILTER));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_OK));
    t.e.ChooseClub(&t.e.clubId);
    EXPECT_EQ(reopened, (std::vector<std::string>{"Alpha", "alpha*", "Mid", GetText(3), "Zeta"}));
    EXPECT_EQ(filtered, (std::vector<std::string>{"Alpha", "Mid", GetText(3)}));
    EXPECT_EQ(t.e.clubId, 3);

    // The no-club entry.
    user.Reset();
    user.Then(user.Click(LIST_ROW_FIRST + 3));
    user.Then(user.Click(LIST_OK));
    t.e.ChooseClub(&t.e.clubId);
    EXPECT_EQ(t.e.clubId, -1);
    EXPECT_EQ(std::string(t.e.personalWindow->GetTextButtonText(PLAYER_CLUB_BUTTON)), GetText(3));
    EXPECT_TRUE(user.Finished());
}
