// The club squad on a demo home, driven as a user would: the free players offered, the squad's order
// and rows, removing, adding and taking players with the players' records following, the club chooser's
// delete, and squads read back from stored records that no longer match their players.
#include "club_editor_support.h"
#include "editor/player_editor.h"
#include "menu/text_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using clubtest::ClubEditorTest;
using clubtest::ClubSpec;
using clubtest::PlayerSpec;

namespace {

class ClubSquadTest : public ClubEditorTest {
protected:
    static std::vector<std::string> Rows(Window* w, int first, int count)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < count; r++)
            if (w->IsGadgetVisible(first + r)) {
                const char* t = w->GetTextButtonText(first + r);
                rows.push_back(std::string(t ? t : "") + (w->IsTextButtonSelected(first + r) ? "*" : ""));
            }
        return rows;
    }
    // The names of the squad rows shown.
    static std::vector<std::string> SquadNames(Window* w)
    {
        std::vector<std::string> names;
        for (int r = 0; r < SQUAD_ROWS; r++)
            if (w->IsGadgetVisible(CLUB_ROW_NAME + r)) names.push_back(w->GetText(CLUB_ROW_NAME + r));
        return names;
    }
    static std::vector<uint32_t> SquadIds(const ClubRecord& rec)
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < rec.squadCount; i++) ids.push_back(rec.squad[i].playerId);
        return ids;
    }
    static const TableRecord* ClubWithId(const std::vector<TableRecord>& clubs, int32_t id)
    {
        for (const TableRecord& r : clubs)
            if (r.id == id) return &r;
        return nullptr;
    }
    // count players "P01".. of club id (or free), ids from first.
    static std::vector<PlayerSpec> Numbered(int first, int count, int32_t club)
    {
        std::vector<PlayerSpec> players;
        for (int i = 0; i < count; i++) {
            char name[16];
            snprintf(name, sizeof name, "P%02d", first + i);
            players.push_back({first + i, name, club});
        }
        return players;
    }
    // Waits for the player chooser, whose nation filter the club chooser lacks.
    editortest::UserStep PlayerChooser()
    {
        return user.On(LIST_NATION_FILTER, [](Window*) {});
    }
    static ClubSpec ClubOf(int32_t id, const std::string& name, const std::vector<PlayerSpec>& players)
    {
        ClubSpec c{id, name, {}};
        for (const PlayerSpec& p : players) c.squad.push_back({uint32_t(p.id), p.name});
        return c;
    }
};

}  // namespace

// A new club is offered only the free players, in name order regardless of case; it is stored with
// the mean strength of its squad, and with 0 when the squad is empty again.
TEST_F(ClubSquadTest, NewClubOffersFreePlayersAndStoresItsAverage)
{
    WritePlayers({{1, "delta", -1, 0, 40}, {2, "Alpha", -1, 0, 60}, {3, "Owned", 9}, {4, "charlie", -1, 0, 80}});
    WriteClubs({{9, "Other", {{3, "Owned"}}}});
    ClubEditor editor(menu.get());
    std::vector<std::string> offered;
    user.Then(user.Click(CLUB_ADD_PLAYERS));
    user.Then(user.On(LIST_NATION_FILTER, [&](Window* w) { offered = Rows(w, LIST_ROW_FIRST, LIST_ROWS); }));
    user.Then(user.Click(LIST_ROW_FIRST));  // Alpha
    user.Then(user.Click(LIST_ROW_FIRST + 1));  // charlie
    user.Then(user.Click(LIST_OK));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        for (int r = 0; r < SQUAD_ROWS; r++) w->SetTextButtonState(CLUB_ROW_MARK + r, r < 2);
    }));
    user.Then(user.Click(CLUB_REMOVE_PLAYERS));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(nullptr, 0));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    EXPECT_EQ(offered, (std::vector<std::string>{"Alpha", "charlie", "delta"}));
    const auto clubs = Clubs();
    ASSERT_EQ(clubs.size(), 2u);
    const ClubRecord rec = Decoded(clubs[1]);
    EXPECT_EQ(rec.squadCount, 0u);
    EXPECT_EQ(rec.averageStrength, 0u);
    EXPECT_EQ(PlayerOf(2).hasClub, 0u);
    EXPECT_EQ(PlayerOf(4).clubId, -1);
}

// The squad stores its players' ids and names in squad order and the mean of their strengths; their
// records get the club.
TEST_F(ClubSquadTest, SavedSquadHoldsItsPlayersInOrder)
{
    WritePlayers({{1, "zed", -1, 0, 40, 17}, {2, "Bob", -1, 0, 60, 17}, {3, "amy", -1, 0, 80, 17}, {4, "Keeper", -1, 0, 50, 0}});
    ClubEditor editor(menu.get());
    std::vector<std::string> shown;
    int average = -1;
    user.Then(user.Click(CLUB_ADD_PLAYERS));
    for (int r = 0; r < 4; r++) user.Then(user.Click(LIST_ROW_FIRST + r));
    user.Then(user.Click(LIST_OK));
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        shown = SquadNames(w);
        average = editor.averageStrength;
    }));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    // Position code 0 first, then one code in name order regardless of case.
    EXPECT_EQ(shown, (std::vector<std::string>{"Keeper", "amy", "Bob", "zed"}));
    const auto clubs = Clubs();
    ASSERT_EQ(clubs.size(), 1u);
    const ClubRecord rec = Decoded(clubs[0]);
    EXPECT_EQ(SquadIds(rec), (std::vector<uint32_t>{4, 3, 2, 1}));
    EXPECT_STREQ(rec.squad[1].name, "amy");
    EXPECT_EQ(clubs[0].bytes.size(), ClubRecordSize(4));
    EXPECT_EQ(int(rec.averageStrength), average);
    int sum = 0;
    for (const char* name : {"zed", "Bob", "amy", "Keeper"}) {
        for (int id = 1; id <= 4; id++) {
            const PlayerRecord p = PlayerOf(id);
            if (strcmp(p.name, name) == 0) {
                sum += int(p.strength);
                EXPECT_EQ(p.hasClub, 1u);
                EXPECT_EQ(p.clubId, 1);
            }
        }
    }
    EXPECT_EQ(average, sum / 4);
}

// 15 players fit the rows without arrows; 16 show them with a range of 0..1. Marks made after scrolling
// remove exactly the marked players, whose records are freed at once.
TEST_F(ClubSquadTest, RowsScrollAndMarksRemoveTheMarkedPlayers)
{
    std::vector<PlayerSpec> players = Numbered(1, 16, 1);
    const std::vector<PlayerSpec> fifteen = Numbered(21, 15, 2);
    players.insert(players.end(), fifteen.begin(), fifteen.end());
    WritePlayers(players);
    WriteClubs({ClubOf(1, "Sixteen", Numbered(1, 16, 1)), ClubOf(2, "Fifteen", fifteen)});
    bool arrows15 = true;
    {
        ClubEditor editor(menu.get());
        user.Then(user.On(CLUB_LEAVE, [&](Window* w) { arrows15 = w->IsGadgetVisible(CLUB_SQUAD_DOWN); }));
        user.Then(user.Click(CLUB_LEAVE));
        editor.EditClub(2);
        Finish();
    }
    user.Reset();
    ClubEditor editor(menu.get());
    int range = -1;
    bool arrows16 = false;
    std::vector<std::string> rows;
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        int minimum = 0, maximum = 0;
        w->GetSliderRange(CLUB_SQUAD_SCROLL, &minimum, &maximum);
        range = std::max(minimum, maximum);
        arrows16 = w->IsGadgetVisible(CLUB_SQUAD_DOWN);
    }));
    // Down twice: the second stops at the end of the range.
    for (int i = 0; i < 2; i++) user.Then(user.Click(CLUB_SQUAD_DOWN));
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) { rows = SquadNames(w); }));
    user.Then(user.Click(CLUB_ROW_MARK + 0));
    user.Then(user.Click(CLUB_ROW_MARK + 2));
    user.Then(user.Click(CLUB_REMOVE_PLAYERS));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(nullptr, 0));
    user.Then(user.Click(CLUB_LEAVE));
    editor.EditClub(1);
    Finish();
    EXPECT_FALSE(arrows15);
    EXPECT_TRUE(arrows16);
    EXPECT_EQ(range, 1);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0], "P02");
    const ClubRecord rec = Decoded(*ClubWithId(Clubs(), 1));
    EXPECT_EQ(rec.squadCount, 14u);
    const std::vector<uint32_t> ids = SquadIds(rec);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 2u), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 4u), 0);
    EXPECT_EQ(PlayerOf(2).hasClub, 0u);
    EXPECT_EQ(PlayerOf(4).clubId, -1);
    EXPECT_EQ(PlayerOf(3).clubId, 1);
}

// A removed player gets the club back when it is left unsaved, also after players were taken from
// another club meanwhile; saved, he stays free.
TEST_F(ClubSquadTest, RemovedPlayersReturnUnlessSaved)
{
    const std::vector<PlayerSpec> players = {{1, "Anna", 1}, {2, "Bert", 1}, {3, "Cleo", 2}, {4, "Dora", 2}};
    WritePlayers(players);
    WriteClubs({ClubOf(1, "Home", {players[0], players[1]}), ClubOf(2, "Away", {players[2], players[3]})});
    auto removeFirst = [&](ClubEditor& editor) {
        user.Then(user.Click(CLUB_ROW_MARK));
        user.Then(user.Click(CLUB_REMOVE_PLAYERS));
    };
    uint32_t freed = 9;
    {
        ClubEditor editor(menu.get());
        removeFirst(editor);
        user.Then(user.On(CLUB_LEAVE, [&](Window*) { freed = PlayerOf(1).hasClub; }));
        user.Then(user.Click(CLUB_LEAVE));
        user.Then(Reply(nullptr, 1));
        editor.EditClub(1);
        Finish();
    }
    EXPECT_EQ(freed, 0u);
    EXPECT_EQ(PlayerOf(1).hasClub, 1u);
    EXPECT_EQ(PlayerOf(1).clubId, 1);
    {
        user.Reset();
        ClubEditor editor(menu.get());
        removeFirst(editor);
        user.Then(user.Click(CLUB_TAKE_PLAYERS));
        user.Then(user.Click(LIST_ROW_FIRST));  // "Away"
        user.Then(user.Click(LIST_OK));
        user.Then(PlayerChooser());
        user.Then(user.Click(LIST_ROW_FIRST));  // Cleo
        user.Then(user.Click(LIST_OK));
        // Cleo in place of Anna: the same count, still a change that is asked about.
        user.Then(user.Click(CLUB_LEAVE));
        user.Then(Reply(nullptr, 1));
        editor.EditClub(1);
        Finish();
    }
    EXPECT_EQ(PlayerOf(1).clubId, 1);
    EXPECT_EQ(PlayerOf(2).clubId, 1);
    EXPECT_EQ(PlayerOf(3).hasClub, 0u);  // taken, then left unsaved: free
    EXPECT_EQ(PlayerOf(4).clubId, 2);
    {
        user.Reset();
        ClubEditor editor(menu.get());
        removeFirst(editor);
        user.Then(user.Click(CLUB_SAVE));
        user.Then(Reply(nullptr, 0));
        user.Then(user.Click(CLUB_LEAVE));
        editor.EditClub(1);
        Finish();
    }
    EXPECT_EQ(PlayerOf(1).hasClub, 0u);
    EXPECT_EQ(SquadIds(Decoded(*ClubWithId(Clubs(), 1))), (std::vector<uint32_t>{2}));
}

// A player added but not saved is offered again; OK refuses him with text 21 and, as he was the only
// one marked, the chooser stays open. A mark beyond 99 players is refused with text 6.
TEST_F(ClubSquadTest, AddingRefusesPlayersInTheSquadAndBeyondNinetyNine)
{
    std::vector<PlayerSpec> players = Numbered(1, 98, 1);
    players.push_back({99, "Free A"});
    players.push_back({100, "Free B"});
    WritePlayers(players);
    WriteClubs({ClubOf(1, "Full", std::vector<PlayerSpec>(players.begin(), players.begin() + 98))});
    std::string full;
    {
        ClubEditor editor(menu.get());
        user.Then(user.Click(CLUB_ADD_PLAYERS));
        user.Then(user.Click(LIST_ROW_FIRST));
        user.Then(user.Click(LIST_ROW_FIRST + 1));
        user.Then(Reply(&full, 0));
        user.Then(user.Click(LIST_CANCEL));
        user.Then(user.Click(CLUB_LEAVE));
        editor.EditClub(1);
        Finish();
    }
    EXPECT_EQ(full, GetText(6));
    WritePlayers({{1, "Ann"}, {2, "Ben"}});
    std::string refused;
    bool stillOpen = false;
    user.Reset();
    ClubEditor editor(menu.get());
    user.Then(user.Click(CLUB_ADD_PLAYERS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    user.Then(user.Click(CLUB_ADD_PLAYERS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    user.Then(Reply(&refused, 0));
    user.Then(user.On(LIST_NATION_FILTER, [&](Window*) { stillOpen = true; }));
    user.Then(user.Click(LIST_CANCEL));
    user.Then(user.On(CLUB_LEAVE, [&](Window*) { EXPECT_EQ(editor.squadCount, 1); }));
    user.Then(user.Click(CLUB_LEAVE));
    user.Then(Reply(nullptr, 1));
    editor.Run();
    Finish();
    EXPECT_EQ(refused, std::string("Ann") + GetText(21));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(PlayerOf(1).hasClub, 0u);
}

// Taking two players: the old club's record loses their entries at once and its average is rewritten
// from the stored strengths of the rest; a take cancelled in the player chooser leaves both tables
// byte-identical; a mark beyond 99 while taking is refused with text 9.
TEST_F(ClubSquadTest, TakingPlayersRewritesTheOldClub)
{
    std::vector<PlayerSpec> players = {{1, "Own", 1}, {2, "Tia", 2, 0, 50, -1, 40}, {3, "Uli", 2, 0, 50, -1, 60},
                                       {4, "Vic", 2, 0, 50, -1, 70}};
    WritePlayers(players);
    WriteClubs({ClubOf(1, "Home", {players[0]}), ClubOf(2, "Away", {players[1], players[2], players[3]})});
    const std::vector<uint8_t> clubs = FileBytes(TablePath(CLUB_TABLE));
    const std::vector<uint8_t> stored = FileBytes(TablePath(PLAYER_TABLE));
    std::vector<uint8_t> afterCancel[2];
    std::vector<std::string> offered;
    ClubEditor editor(menu.get());
    user.Then(user.Click(CLUB_TAKE_PLAYERS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    user.Then(PlayerChooser());
    user.Then(user.Click(LIST_CANCEL));
    user.Then(user.On(CLUB_LEAVE, [&](Window*) {
        afterCancel[0] = FileBytes(TablePath(CLUB_TABLE));
        afterCancel[1] = FileBytes(TablePath(PLAYER_TABLE));
        EXPECT_EQ(editor.squadCount, 1);
    }));
    user.Then(user.Click(CLUB_TAKE_PLAYERS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    user.Then(user.On(LIST_NATION_FILTER, [&](Window* w) { offered = Rows(w, LIST_ROW_FIRST, LIST_ROWS); }));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(user.Click(LIST_OK));
    user.Then(user.Click(CLUB_SAVE));
    user.Then(Reply(nullptr, 0));
    user.Then(user.Click(CLUB_LEAVE));
    editor.EditClub(1);
    Finish();
    EXPECT_EQ(afterCancel[0], clubs);
    EXPECT_EQ(afterCancel[1], stored);
    EXPECT_EQ(offered, (std::vector<std::string>{"Tia", "Uli", "Vic"}));
    const auto after = Clubs();
    const ClubRecord away = Decoded(*ClubWithId(after, 2));
    EXPECT_EQ(SquadIds(away), (std::vector<uint32_t>{3}));
    EXPECT_EQ(away.averageStrength, 60u);
    const ClubRecord home = Decoded(*ClubWithId(after, 1));
    EXPECT_EQ(home.squadCount, 3u);
    for (int id : {1, 2, 4}) EXPECT_EQ(PlayerOf(id).clubId, 1) << id;
    EXPECT_EQ(PlayerOf(3).clubId, 2);

    std::vector<PlayerSpec> many = Numbered(1, 97, 1);
    many.push_back({98, "Xa", 2});
    many.push_back({99, "Xb", 2});
    many.push_back({100, "Xc", 2});
    WritePlayers(many);
    WriteClubs({ClubOf(1, "Home", std::vector<PlayerSpec>(many.begin(), many.begin() + 97)),
                ClubOf(2, "Away", std::vector<PlayerSpec>(many.begin() + 97, many.end()))});
    std::string said;
    user.Reset();
    ClubEditor second(menu.get());
    user.Then(user.Click(CLUB_TAKE_PLAYERS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    user.Then(PlayerChooser());
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_ROW_FIRST + 2));
    user.Then(Reply(&said, 0));
    user.Then(user.Click(LIST_CANCEL));
    user.Then(user.Click(CLUB_LEAVE));
    second.EditClub(1);
    Finish();
    char expected[256];
    snprintf(expected, sizeof expected, GetText(9), 2, 97);
    EXPECT_EQ(said, expected);
}

// Deleting a club in the chooser frees its players and removes its record; the list is read again.
TEST_F(ClubSquadTest, DeletingAClubInTheChooserFreesItsPlayers)
{
    const std::vector<PlayerSpec> players = {{1, "Anna", 1}, {2, "Bert", 2}, {3, "Cleo", 2}};
    WritePlayers(players);
    WriteClubs({ClubOf(1, "Alpha", {players[0]}), ClubOf(2, "Beta", {players[1], players[2]})});
    std::string question;
    std::vector<std::string> after;
    ClubEditor editor(menu.get());
    user.Then(user.Click(CLUB_LOAD));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(LIST_ACTION));
    user.Then(Reply(&question, 0));
    user.Then(user.On(LIST_NATION_POPUP, [&](Window* w) { after = Rows(w, LIST_ROW_FIRST, LIST_ROWS); }));
    user.Then(user.Click(LIST_CANCEL));
    user.Then(user.Click(CLUB_LEAVE));
    editor.Run();
    Finish();
    EXPECT_EQ(question, GetText(2));
    EXPECT_EQ(after, (std::vector<std::string>{"Alpha"}));
    const auto clubs = Clubs();
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0].id, 1);
    EXPECT_EQ(PlayerOf(2).hasClub, 0u);
    EXPECT_EQ(PlayerOf(3).clubId, -1);
    EXPECT_EQ(PlayerOf(1).clubId, 1);
}

// Squads read back from records that no longer match: a renamed player is found by id, a vanished one
// is dropped, two players of one name are told apart by id, 120 entries hold the first 99, and a count
// of 5 in a record of two entries reads those two. Nothing is written unless the user saves.
TEST_F(ClubSquadTest, StoredSquadsThatNoLongerMatch)
{
    std::vector<PlayerSpec> players = {{1, "Renamed", 1}, {2, "Twin", 1}, {3, "Twin", 1}, {4, "Solo", 2}};
    std::vector<PlayerSpec> crowd = Numbered(10, 120, 3);
    players.insert(players.end(), crowd.begin(), crowd.end());
    WritePlayers(players);
    ClubSpec renamed{1, "Odd", {{1, "Old name"}, {3, "Twin"}, {2, "Twin"}, {77, "Gone"}}};
    ClubSpec shortRecord{2, "Short", {{4, "Solo"}, {99, "Nobody"}}, 5};
    ClubSpec big = ClubOf(3, "Crowd", crowd);
    WriteClubs({renamed, shortRecord, big});
    const std::vector<uint8_t> clubs = FileBytes(TablePath(CLUB_TABLE));
    const std::vector<uint8_t> stored = FileBytes(TablePath(PLAYER_TABLE));
    struct Seen {
        int count;
        std::vector<int32_t> ids;
        int modified;
    };
    std::vector<Seen> seen;
    for (int32_t id : {1, 2, 3}) {
        user.Reset();
        ClubEditor editor(menu.get());
        user.Then(user.On(CLUB_LEAVE, [&](Window*) {
            seen.push_back({editor.squadCount, std::vector<int32_t>(editor.squad, editor.squad + editor.squadCount),
                            editor.IsModified()});
        }));
        user.Then(user.Click(CLUB_LEAVE));
        editor.EditClub(id);
        Finish();
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].count, 3);
    EXPECT_EQ(std::count(seen[0].ids.begin(), seen[0].ids.end(), 1), 1);
    EXPECT_EQ(std::count(seen[0].ids.begin(), seen[0].ids.end(), 2), 1);
    EXPECT_EQ(std::count(seen[0].ids.begin(), seen[0].ids.end(), 3), 1);
    EXPECT_EQ(seen[1].count, 1);
    EXPECT_EQ(seen[1].ids, (std::vector<int32_t>{4}));
    EXPECT_EQ(seen[2].count, MAX_SQUAD);
    for (const Seen& s : seen) EXPECT_EQ(s.modified, 0);
    EXPECT_EQ(FileBytes(TablePath(CLUB_TABLE)), clubs);
    EXPECT_EQ(FileBytes(TablePath(PLAYER_TABLE)), stored);
}

// A marked squad player opens in the player editor, the page coming back after it with the squad
// found again; two marked players are refused with text 36.
TEST_F(ClubSquadTest, EditPlayerOpensTheMarkedOne)
{
    const std::vector<PlayerSpec> players = {{1, "Anna", 1}, {2, "Bert", 1}};
    WritePlayers(players);
    WriteClubs({ClubOf(1, "Home", players)});
    std::string said, edited;
    int afterwards = -1;
    ClubEditor editor(menu.get());
    user.Then(user.Click(CLUB_ROW_MARK));
    user.Then(user.Click(CLUB_ROW_MARK + 1));
    user.Then(user.Click(CLUB_EDIT_PLAYER));
    user.Then(Reply(&said, 0));
    user.Then(user.Click(CLUB_ROW_MARK));
    user.Then(user.Click(CLUB_EDIT_PLAYER));
    user.Then(user.On(PLAYER_BACK, [&](Window* w) {
        const char* name = w->GetInputText(PLAYER_NAME);
        edited = name ? name : "";
    }));
    user.Then(user.Click(PLAYER_BACK));
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        afterwards = editor.squadCount;
        EXPECT_TRUE(w->visible);
        EXPECT_FALSE(w->IsTextButtonSelected(CLUB_ROW_MARK));
    }));
    user.Then(user.Click(CLUB_LEAVE));
    editor.EditClub(1);
    Finish();
    EXPECT_EQ(said, GetText(36));
    EXPECT_EQ(edited, "Bert");
    EXPECT_EQ(afterwards, 2);
}
