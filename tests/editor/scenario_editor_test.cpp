// The scenario editor on a demo data set: the page's rules, the country structure page's checks and
// refusals, the record codec, and saving the folder (copies, overwrite question, names, failures).
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "editor/list_dialog.h"
#include "editor/scenario_editor.h"
#include "editor_test_support.h"
#include "tools/record_table_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

constexpr int NORTH = 12, SOUTH = 30;

struct DemoLeague {
    int id;
    const char* name;
    int nation;
    int level;
    std::vector<int> clubs;
};

std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; i++) v.push_back(i);
    return v;
}

std::string ClubName(int id) { return id == 1 ? "100% Club" : "Club " + std::to_string(id); }

// Nation 12: Alpha (clubs 1..18, level 1), Beta (19..36, level 2), Mixed (shares club 1 with Alpha),
// Second (level 2), Tiny (2 clubs). Nation 30: South (46..63) and North Cup (shares 1..3 with Alpha).
// Every club has 25 players of its own; club 46 also lists player 1 of club 1.
const std::vector<DemoLeague>& Leagues()
{
    static const std::vector<DemoLeague> leagues = {
        {1, "Alpha", NORTH, 1, Range(1, 18)},  {2, "Beta", NORTH, 2, Range(19, 36)},
        {3, "Tiny", NORTH, 0, {37, 38}},       {4, "Mixed", NORTH, 0, {1, 37, 39}},
        {5, "Second", NORTH, 2, Range(40, 45)}, {6, "South", SOUTH, 1, Range(46, 63)},
        {7, "North Cup", SOUTH, 0, {1, 2, 3, 46, 47}},
    };
    return leagues;
}

class ScenarioEditorTest : public EditorHomeTest {
protected:
    void SetUp() override
    {
        EditorHomeTest::SetUp();
        MakeFolders({"editor/Standard"});
        WriteDataSet();
        BuildNationList();
        // An unexpected requester ends by the driver's limit instead of waiting for ever.
        user.Then([](MenuSystem&) { return false; });
    }

    static void WriteTable(const std::string& relative, const char* header, const std::vector<TableRecord>& records)
    {
        const std::vector<uint8_t> bytes = BuildRecordFileBytes(header, 1.1, records);
        ASSERT_TRUE(platform::WriteWholeFile(Path(relative).c_str(), bytes.data(), bytes.size())) << relative;
    }
    static void WriteDataSet()
    {
        std::vector<TableRecord> leagues, clubs, players;
        for (const DemoLeague& l : Leagues()) {
            LeagueRecord r{};
            CopyString(r.name, l.name);
            r.kind = 1;
            r.clubCount = uint32_t(l.clubs.size());
            r.nationCode = uint32_t(l.nation);
            r.optionC = uint16_t(l.level);
            for (size_t i = 0; i < l.clubs.size(); i++) {
                r.clubs[i].clubId = uint32_t(l.clubs[i]);
                CopyString(r.clubs[i].name, ClubName(l.clubs[i]).c_str());
            }
            ByteWriter w;
            WriteLeagueRecord(r, w);
            leagues.push_back({l.id, w.Bytes()});
        }
        for (int c = 1; c <= 63; c++) {
            ClubRecord r{};
            CopyString(r.name, ClubName(c).c_str());
            r.kitA = r.kitB = NoKit();
            r.squadCount = c == 46 ? 26 : 25;
            for (int p = 0; p < 25; p++) r.squad[p] = {uint32_t(PlayerId(c, p)), "Player"};
            if (c == 46) r.squad[25] = {1, "Player"};
            ByteWriter w;
            WriteClubRecord(r, w);
            clubs.push_back({c, w.Bytes()});
            for (int p = 0; p < 25; p++) {
                PlayerRecord pr{};
                snprintf(pr.name, sizeof pr.name, "Player %d", PlayerId(c, p));
                pr.clubId = c;
                ByteWriter pw;
                WritePlayerRecord(pr, pw);
                players.push_back({PlayerId(c, p), pw.Bytes()});
            }
        }
        WriteTable("editor/Standard/Liga.twk", LEAGUE_TABLE_HEADER, leagues);
        WriteTable("editor/Standard/verein.twk", CLUB_TABLE_HEADER, clubs);
        WriteTable("editor/Standard/spieler.twk", PLAYER_TABLE_HEADER, players);
    }
    static int PlayerId(int club, int p) { return (club - 1) * 25 + p + 1; }

    // Every file below the folder with its bytes.
    static std::map<std::string, std::vector<unsigned char>> Tree(const std::string& relative)
    {
        std::map<std::string, std::vector<unsigned char>> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Path(relative), ec)) {
            std::vector<unsigned char> bytes;
            if (e.is_regular_file()) platform::ReadWholeFile(e.path().c_str(), &bytes);
            files[e.path().string().substr(Home().size())] = bytes;
        }
        return files;
    }
    static std::vector<int> Ids(const std::string& relative, const char* header)
    {
        RecordFile f(1.1, header);
        std::vector<int> ids;
        if (!f.Open(Path(relative).c_str(), RecordFile::MODE_READ)) return ids;
        for (int i = 0; i < f.Count(); i++) ids.push_back(f.Entry(i)->id);
        return ids;
    }

    // A scenario page on the data set, as Run prepares it.
    std::unique_ptr<ScenarioEditor> Editor()
    {
        auto ed = std::make_unique<ScenarioEditor>(menu.get());
        ed->BuildPage();
        EXPECT_NE(ed->pageWindow, nullptr);
        ed->PreparePage();
        ed->Refresh();
        return ed;
    }
    // A scenario of the name with Alpha as country 0's league, saved.
    std::unique_ptr<ScenarioEditor> SavedEditor(const char* name)
    {
        auto ed = Editor();
        ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, name);
        SetCountry(*ed, 0, NORTH, 0, {"Alpha"});
        ed->Save(SCENARIO_TABLE, 0);
        return ed;
    }
    // The country gets the nation and its leagues by name in the slots.
    static void SetCountry(ScenarioEditor& ed, int c, int code, int shape, const std::vector<std::string>& leagues)
    {
        ed.currentCountry = c;
        ed.treeNation = code;
        ed.nation[c] = code;
        ed.shape[c] = shape;
        ed.tierCount = SHAPE_TIERS[shape];
        ed.BuildLeagueList();
        for (size_t k = 0; k < leagues.size(); k++)
            for (size_t i = 0; i < ed.leagueLists[c]->size(); i++)
                if (leagues[k] == (*ed.leagueLists[c])[i].name) ed.slotLeague[c][k] = int(i);
    }
    // Answers the next requester that does not say skip: the one answered last may still be closing.
    editortest::UserStep AnswerOther(std::string* text, std::string skip)
    {
        return [this, text, skip](MenuSystem& m) {
            Window* top = editortest::UserDriver::Top(m);
            if (!top || top->callback != RequesterCallback || editortest::UserDriver::Lines(top) == skip) return false;
            return user.Answer(text, 0)(m);
        };
    }
    static void Press(ScenarioEditor& ed, int id, MenuParam param = 0) { ed.OnScenarioPage(ed.pageWindow, id, MM_BUTTON, param); }
    static std::vector<uint8_t> Bytes(const ScenarioRecord& rec)
    {
        ByteWriter w;
        WriteScenarioRecord(rec, w);
        return w.Bytes();
    }
};

}  // namespace

// Switching a competition off takes its partner along and clears every place count; on is refused
// while the partner is off.
TEST_F(ScenarioEditorTest, CompetitionSwitchRules)
{
    const struct {
        std::vector<int> presses;
        std::vector<int> off;
    } cases[] = {
        {{1}, {1, 1, 0, 0}},       {{1, 0}, {1, 1, 0, 0}},    {{1, 1}, {1, 0, 0, 0}},
        {{1, 1, 0}, {0, 0, 0, 0}}, {{3}, {0, 0, 1, 1}},       {{3, 2}, {0, 0, 1, 1}},
        {{0}, {1, 0, 0, 0}},       {{0, 0}, {0, 0, 0, 0}},    {{2, 3, 3, 2}, {0, 0, 0, 0}},
    };
    for (const auto& t : cases) {
        auto ed = Editor();
        ed->places[3][0] = 2;
        for (int k : t.presses) {
            const bool switchingOn = ed->competitionOff[k] == 1;
            ed->places[5][1] = 1;
            Press(*ed, SCENARIO_PAGE_SWITCH + k);
            // Off clears every country's counts; on leaves them.
            EXPECT_EQ(ed->places[5][1], switchingOn ? 1 : 0);
        }
        EXPECT_EQ(std::vector<int>(ed->competitionOff, ed->competitionOff + 4), t.off);
        for (int k = 0; k < 4; k++) EXPECT_EQ(ed->pageWindow->IsButtonSelected(SCENARIO_PAGE_SWITCH + k), t.off[size_t(k)]);
    }
}

TEST_F(ScenarioEditorTest, StartYearIsKeptWithinItsRange)
{
    auto ed = Editor();
    const struct {
        const char* typed;
        int year;
    } cases[] = {{"1750", 1800}, {"2500", 2200}, {"abc", 1800}, {"2042", 2042}};
    for (const auto& t : cases) {
        ed->pageWindow->SetInputText(SCENARIO_PAGE_START_YEAR, t.typed);
        ed->OnScenarioPage(ed->pageWindow, SCENARIO_PAGE_START_YEAR, MM_EDIT, 0);
        EXPECT_EQ(ed->startYear, t.year) << t.typed;
        EXPECT_EQ(std::string(ed->pageWindow->GetInputText(SCENARIO_PAGE_START_YEAR)), std::to_string(t.year));
    }
}

// CanRaiseExchange by shape and counter; n(k) the clubs in slot k, e the counters.
TEST_F(ScenarioEditorTest, ExchangeCountersByShape)
{
    const struct {
        int shape, counter, value;
        std::vector<int> clubs;  // per slot, 0 = empty
        std::vector<int> e;
        int allowed;
    } cases[] = {
        {1, 0, 5, {18, 6, 0, 0}, {0, 0, 0, 0}, 1},   {1, 0, 6, {18, 6, 0, 0}, {0, 0, 0, 0}, 0},
        {1, 0, 0, {18, 0, 0, 0}, {0, 0, 0, 0}, 0},   {2, 0, 9, {18, 6, 4, 0}, {0, 0, 0, 0}, 1},
        {2, 0, 10, {18, 6, 4, 0}, {0, 0, 0, 0}, 0},  {2, 0, 0, {18, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {3, 0, 3, {18, 6, 6, 0}, {0, 2, 0, 0}, 1},   {3, 0, 4, {18, 6, 6, 0}, {0, 2, 0, 0}, 0},
        {3, 1, 3, {18, 6, 6, 0}, {2, 0, 2, 0}, 1},   {3, 1, 4, {18, 6, 6, 0}, {2, 0, 2, 0}, 0},
        {3, 1, 4, {18, 6, 0, 0}, {2, 0, 0, 0}, 0},   {3, 1, 3, {18, 6, 0, 0}, {2, 0, 0, 0}, 1},
        {4, 1, 0, {18, 6, 0, 0}, {0, 0, 0, 0}, 0},   {4, 1, 5, {18, 8, 3, 3}, {2, 0, 0, 0}, 1},
        {4, 1, 6, {18, 8, 3, 3}, {2, 0, 0, 0}, 0},   {4, 1, 5, {18, 9, 3, 2}, {0, 0, 0, 0}, 0},
        {5, 2, 2, {18, 6, 6, 6}, {0, 3, 0, 3}, 1},   {5, 2, 3, {18, 6, 6, 6}, {0, 3, 0, 3}, 0},
        {5, 2, 3, {18, 6, 6, 0}, {0, 2, 0, 0}, 1},   {5, 2, 4, {18, 6, 6, 0}, {0, 2, 0, 0}, 0},
        {0, 0, 99, {18, 0, 0, 0}, {0, 0, 0, 0}, 1},
    };
    auto ed = Editor();
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.shape) + "/" + std::to_string(t.counter) + "/" + std::to_string(t.value));
        delete ed->leagueLists[0];
        ed->leagueLists[0] = new std::vector<LeagueSlot>();
        ed->currentCountry = 0;
        ed->shape[0] = t.shape;
        for (int k = 0; k < 4; k++) {
            LeagueSlot s{};
            s.clubCount = uint8_t(t.clubs[size_t(k)]);
            ed->leagueLists[0]->push_back(s);
            ed->slotLeague[0][k] = t.clubs[size_t(k)] ? k : -1;
            ed->exchange[0][k] = t.e[size_t(k)];
        }
        EXPECT_EQ(ed->CanRaiseExchange(t.counter, t.value), t.allowed);
    }
}

// In shape C the top counter moves by 2 and stays below the top league's clubs; in shape E counter 1
// moves by 2 under the middle league's clubs less counter 0; minus steps alike and stops at 0.
TEST_F(ScenarioEditorTest, ExchangeStepsOfTwo)
{
    auto ed = Editor();
    auto press = [&](int id, int times) {
        for (int i = 0; i < times; i++) ed->OnCountryPage(ed->pageWindow, id, MM_BUTTON, 0);
    };
    SetCountry(*ed, 0, NORTH, 2, {"Alpha", "Beta", "Second"});
    press(COUNTRY_PAGE_EXCHANGE_PLUS, 3);
    EXPECT_EQ(ed->exchange[0][0], 6);
    press(COUNTRY_PAGE_EXCHANGE_PLUS, 20);
    EXPECT_EQ(ed->exchange[0][0], 16);  // 16 + 2 is not below 18
    press(COUNTRY_PAGE_EXCHANGE_MINUS, 1);
    EXPECT_EQ(ed->exchange[0][0], 14);
    press(COUNTRY_PAGE_EXCHANGE_MINUS, 10);
    EXPECT_EQ(ed->exchange[0][0], 0);

    SetCountry(*ed, 1, NORTH, 4, {"Alpha", "Beta", "Second", "Tiny"});
    ed->exchange[1][0] = 5;
    press(COUNTRY_PAGE_EXCHANGE_PLUS + 3, 20);
    // Raised while below the lower leagues' 6 + 2 clubs, each step staying below
    // 18 - ((5 - 1) with its lowest bit cleared) = 14.
    EXPECT_EQ(ed->exchange[1][1], 8);
    press(COUNTRY_PAGE_EXCHANGE_MINUS + 3, 1);
    EXPECT_EQ(ed->exchange[1][1], 6);
    ed->exchange[1][0] = 11;
    ed->exchange[1][1] = 0;
    press(COUNTRY_PAGE_EXCHANGE_PLUS + 3, 20);
    EXPECT_EQ(ed->exchange[1][1], 6);  // 6 + 2 is not below 18 - 10
    // An empty upper slot raises nothing.
    SetCountry(*ed, 2, SOUTH, 1, {});
    press(COUNTRY_PAGE_EXCHANGE_PLUS, 1);
    EXPECT_EQ(ed->exchange[2][0], 0);
}

// Competition 3's row stops at 15 places over all eight countries; the other rows, and every row while
// competition 3 is not offered, have no such limit. A country's places stay below its top league's clubs.
TEST_F(ScenarioEditorTest, PlaceLimits)
{
    auto ed = Editor();
    for (int c = 0; c < 8; c++) ed->places[c][3] = 2;
    EXPECT_EQ(ed->UnderPlaceLimit(3), 0);
    ed->places[7][3] = 0;
    EXPECT_EQ(ed->UnderPlaceLimit(3), 1);  // 14
    ed->places[7][3] = 1;
    EXPECT_EQ(ed->UnderPlaceLimit(3), 0);  // 15
    EXPECT_EQ(ed->UnderPlaceLimit(0), 1);

    for (int c = 0; c < 8; c++) ed->places[c][0] = 2;
    Press(*ed, SCENARIO_PAGE_SWITCH + 3);
    for (int c = 0; c < 8; c++) ed->places[c][0] = ed->places[c][1] = 2;
    for (int row = 0; row < 4; row++) EXPECT_EQ(ed->UnderPlaceLimit(row), 1) << row;

    // Through the plus button: at most 5, and the four counts stay below the top league's clubs.
    SetCountry(*ed, 0, NORTH, 0, {"Tiny"});
    for (int32_t& p : ed->places[0]) p = 0;
    for (int i = 0; i < 5; i++) ed->OnCountryPage(ed->pageWindow, COUNTRY_PAGE_PLACE_PLUS, MM_BUTTON, 0);
    EXPECT_EQ(ed->places[0][0], 2);
    SetCountry(*ed, 1, NORTH, 0, {"Alpha"});
    for (int32_t& p : ed->places[1]) p = 0;
    for (int i = 0; i < 9; i++) ed->OnCountryPage(ed->pageWindow, COUNTRY_PAGE_PLACE_PLUS, MM_BUTTON, 0);
    EXPECT_EQ(ed->places[1][0], 5);
    EXPECT_EQ(HasFreePlaces(5, ed->places[1]), 0);
}

// A new user's way through the structure page: every refusal says why, in the language's words.
TEST_F(ScenarioEditorTest, CountryPageRefusals)
{
    user.Reset();
    ScenarioEditor ed(menu.get());
    auto choose = [&](int popup, int entry) {
        return user.On(COUNTRY_PAGE_BACK, [&ed, popup, entry](Window* w) {
            ed.openPopup = popup;
            ed.OnCountryPage(w, entry, MM_ENDRCLICK, 0);
        });
    };
    auto pick = [&](int box, int row) {
        user.Then(user.Click(COUNTRY_PAGE_LEAGUE_BOX + box));
        user.Then(user.Click(LIST_ROW_FIRST + row));
        user.Then(user.Click(LIST_OK));
    };
    const int north = NationSortIndex[NORTH - 2] + 1;
    std::string tiny, twice, clash, levels, nationTwice;
    user.Then(user.Click(SCENARIO_PAGE_COUNTRY_BOX));
    user.Then(choose(COUNTRY_PAGE_NATION, north));
    user.Then(choose(COUNTRY_PAGE_SHAPE, 2));
    // Alpha 0, Beta 1, Mixed 2, Second 3, Tiny 4.
    pick(0, 4);
    user.Then(user.Answer(&tiny, 0));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    pick(0, 0);
    user.Then(user.Answer(&twice, 0));
    user.Then(user.Click(LIST_CANCEL));
    pick(1, 2);
    user.Then(user.Answer(&clash, 0));
    pick(1, 1);
    pick(2, 3);
    user.Then(user.Answer(&levels, 0));
    user.Then(user.Click(COUNTRY_PAGE_BACK));
    user.Then(user.On(SCENARIO_PAGE_SAVE, [](Window*) {}));
    user.Then(user.Click(SCENARIO_PAGE_COUNTRY_BOX + 1));
    user.Then(choose(COUNTRY_PAGE_NATION, north));
    user.Then(user.Click(COUNTRY_PAGE_BACK));
    user.Then(user.Answer(&nationTwice, 0));
    user.Then(user.On(SCENARIO_PAGE_BACK, [](Window*) {}));
    user.Then(user.Click(SCENARIO_PAGE_BACK));
    user.Then(user.Answer(nullptr, 1));  // text 41: not saved
    ed.Run();
    EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
    EXPECT_EQ(tiny, GetText(69));
    EXPECT_EQ(twice, std::string("Alpha ") + GetText(23));
    EXPECT_EQ(clash, std::string(GetText(52)) + "\n\n100% Club");
    EXPECT_EQ(levels, "Both leagues are Level 2:\nchoose leagues of different levels.");
    EXPECT_EQ(nationTwice, GetText(51));
    EXPECT_EQ(ed.nation[0], NORTH);
    EXPECT_EQ(ed.nation[1], 0);
    EXPECT_EQ(ed.shape[0], 2);
    EXPECT_EQ((std::vector<int>(ed.slotLeague[0], ed.slotLeague[0] + 4)), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(menu->WindowCount(), 0);
    EXPECT_TRUE(Tree("szenario").empty());
}

// What BuildRecord makes, ApplyRecord takes back whole: building again gives the same bytes.
TEST_F(ScenarioEditorTest, RecordRoundTrip)
{
    auto ed = Editor();
    ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, "Europa");
    ed->pageWindow->SetInputText(SCENARIO_PAGE_START_YEAR, "2010");
    Press(*ed, SCENARIO_PAGE_SWITCH + 3);
    SetCountry(*ed, 0, NORTH, 3, {"Alpha", "Beta", "Second"});
    ed->exchange[0][0] = 3;
    ed->places[0][0] = 2;
    ed->places[0][1] = 1;
    ed->cupSwitch[0] = 1;
    ed->countryOption[0] = 0;
    CopyString(ed->countryName[0], "North");
    SetCountry(*ed, 5, SOUTH, 0, {"South"});
    ScenarioRecord first;
    ed->BuildRecord(&first);
    EXPECT_EQ(first.countries[0].slotCount, 3);
    EXPECT_EQ(first.countries[0].places[0], 2u);
    EXPECT_EQ(first.countries[0].places[2], 0u);  // not offered
    EXPECT_EQ(first.countries[5].slots[0].clubCount, 18);
    EXPECT_EQ(first.countries[1], CountryBlock{});

    auto other = Editor();
    other->ApplyRecord(&first);
    ScenarioRecord second;
    other->BuildRecord(&second);
    EXPECT_EQ(Bytes(second), Bytes(first));
    EXPECT_TRUE(Tree("szenario").empty());
}

// Crafted records apply without fault: every value out of bounds and every unterminated text becomes
// the default.
TEST_F(ScenarioEditorTest, CraftedRecordsApplyAsDefaults)
{
    ScenarioRecord rec{};
    memset(rec.name, 'N', sizeof rec.name);
    memset(rec.text, 'T', sizeof rec.text);
    for (auto& name : rec.competitionName) memset(name, 'C', sizeof name);
    rec.competitionOff[1] = 7;
    rec.startYear = 99;
    for (int c = 0; c < 8; c++) {
        CountryBlock& b = rec.countries[c];
        b.inUse = 1;
        b.nationCode = c == 0 ? NORTH : c == 1 ? 200 : 1;
        b.shape = 9;
        b.option = 99;
        for (uint32_t& p : b.places) p = 99;
        b.slotCount = 99;
        b.cupSwitch = 99;
        memset(b.name, 'X', sizeof b.name);
        for (LeagueSlot& s : b.slots) {
            s.used = 99;
            s.clubCount = 99;
            s.exchange = 99;
            memset(s.name, 'L', sizeof s.name);
        }
    }
    auto ed = Editor();
    ed->ApplyRecord(&rec);
    EXPECT_EQ(std::string(ed->pageWindow->GetInputText(SCENARIO_PAGE_NAME)), GetText(0));
    EXPECT_EQ(std::string(ed->pageWindow->GetInputText(SCENARIO_PAGE_TEXT)), GetText(0));
    EXPECT_EQ(std::string(ed->pageWindow->GetInputText(SCENARIO_PAGE_COMPETITION)), GetText(71));
    EXPECT_EQ(ed->startYear, 2000);
    EXPECT_EQ(ed->competitionOff[1], 0);
    EXPECT_EQ(ed->nation[0], NORTH);
    for (int c = 1; c < 8; c++) EXPECT_EQ(ed->nation[c], 0) << c;
    EXPECT_EQ(ed->shape[0], 0);
    EXPECT_EQ(ed->countryOption[0], 1);
    EXPECT_EQ(ed->cupSwitch[0], 0);
    EXPECT_EQ(std::string(ed->countryName[0]), GetText(75));
    for (int n = 0; n < 4; n++) EXPECT_EQ(ed->places[0][n], 0);
    for (int k = 0; k < 4; k++) EXPECT_EQ(ed->slotLeague[0][k], -1);
    ScenarioRecord again;
    ed->BuildRecord(&again);
    EXPECT_NE(CheckedScenarioText(again, SF_NAME), nullptr);
    EXPECT_NE(CheckedScenarioText(again, SF_COUNTRY_NAME, 0), nullptr);
    EXPECT_TRUE(Tree("szenario").empty());
}

// Two countries of one 18-club league each, 25 players a club: 2 leagues, 36 clubs, 900 players, each
// league followed by its clubs and each club by its players. Player 1, also in club 46's squad, once.
TEST_F(ScenarioEditorTest, SaveCopiesLeaguesClubsAndPlayers)
{
    auto ed = Editor();
    ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, "Europa");
    SetCountry(*ed, 0, NORTH, 0, {"Alpha"});
    SetCountry(*ed, 1, SOUTH, 0, {"South"});
    const auto dataSet = Tree("editor");
    ed->Save(SCENARIO_TABLE, 0);
    EXPECT_EQ(Ids("szenario/Europa/Liga.twk", LEAGUE_TABLE_HEADER), (std::vector<int>{1, 6}));
    std::vector<int> clubs = Range(1, 18), more = Range(46, 63), players;
    clubs.insert(clubs.end(), more.begin(), more.end());
    EXPECT_EQ(Ids("szenario/Europa/verein.twk", CLUB_TABLE_HEADER), clubs);
    for (int c : clubs)
        for (int p = 0; p < 25; p++) players.push_back(PlayerId(c, p));
    EXPECT_EQ(Ids("szenario/Europa/spieler.twk", PLAYER_TABLE_HEADER), players);
    EXPECT_EQ(Ids("szenario/Europa/Szenario.twk", SCENARIO_TABLE_HEADER), (std::vector<int>{1}));
    // The copies are the data set's records byte for byte.
    RecordFile source(1.1, CLUB_TABLE_HEADER), copy(1.1, CLUB_TABLE_HEADER);
    ASSERT_TRUE(source.Open(Path("editor/Standard/verein.twk").c_str(), RecordFile::MODE_READ));
    ASSERT_TRUE(copy.Open(Path("szenario/Europa/verein.twk").c_str(), RecordFile::MODE_READ));
    for (int i = 0; i < copy.Count(); i++) {
        const int at = source.IndexOfId(copy.Entry(i)->id);
        ASSERT_GE(at, 0);
        std::vector<uint8_t> a(source.Entry(at)->size), b(copy.Entry(i)->size);
        ASSERT_TRUE(source.SeekIndex(at) && source.Read(a.data(), uint32_t(a.size())));
        ASSERT_TRUE(copy.SeekIndex(i) && copy.Read(b.data(), uint32_t(b.size())));
        EXPECT_EQ(a, b) << copy.Entry(i)->id;
    }
    EXPECT_EQ(Tree("editor"), dataSet);
    EXPECT_EQ(ed->IsModified(), 0);
    EXPECT_EQ(menu->WindowCount(), 1);
}

// A club in two of the scenario's leagues is copied once, with its players.
TEST_F(ScenarioEditorTest, SharedClubCopiedOnce)
{
    auto ed = Editor();
    ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, "Shared");
    SetCountry(*ed, 0, NORTH, 0, {"Alpha"});
    SetCountry(*ed, 1, SOUTH, 0, {"North Cup"});
    ed->Save(SCENARIO_TABLE, 0);
    std::vector<int> clubs = Range(1, 18);
    clubs.push_back(46);
    clubs.push_back(47);
    EXPECT_EQ(Ids("szenario/Shared/verein.twk", CLUB_TABLE_HEADER), clubs);
    EXPECT_EQ(Ids("szenario/Shared/spieler.twk", PLAYER_TABLE_HEADER).size(), size_t(20 * 25));
}

// Source records whose counts claim more than they hold are left out like missing ones: from the
// league list, from the club counts and from the copies.
TEST_F(ScenarioEditorTest, DamagedSourceRecordsAreSkipped)
{
    {
        RecordFile l(1.1, LEAGUE_TABLE_HEADER), c(1.1, CLUB_TABLE_HEADER);
        ASSERT_TRUE(l.Open(Path("editor/Standard/Liga.twk").c_str(), RecordFile::MODE_REWRITE));
        ASSERT_TRUE(c.Open(Path("editor/Standard/verein.twk").c_str(), RecordFile::MODE_REWRITE));
        LeagueRecord broken{};
        CopyString(broken.name, "Broken");
        broken.nationCode = NORTH;
        broken.clubCount = 3;
        ByteWriter b;
        WriteLeagueHead(broken, b);  // three members claimed, none stored
        ASSERT_TRUE(l.AppendRecord(8, b.Bytes().data(), uint32_t(b.Size())));
        LeagueRecord holed{};
        CopyString(holed.name, "Holed");
        holed.nationCode = SOUTH;
        holed.clubCount = 2;
        holed.clubs[0] = {64, "Club 64"};
        holed.clubs[1] = {46, "Club 46"};
        ByteWriter h;
        WriteLeagueRecord(holed, h);
        ASSERT_TRUE(l.AppendRecord(9, h.Bytes().data(), uint32_t(h.Size())));
        ClubRecord club{};
        CopyString(club.name, "Club 64");
        club.squadCount = 5;
        ByteWriter w;
        WriteClubHead(club, w);  // five players claimed, none stored
        ASSERT_TRUE(c.AppendRecord(64, w.Bytes().data(), uint32_t(w.Size())));
        ASSERT_TRUE(l.Close() && c.Close());
    }
    auto ed = Editor();
    ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, "Holes");
    SetCountry(*ed, 0, NORTH, 0, {"Alpha"});
    for (const LeagueSlot& s : *ed->leagueLists[0]) EXPECT_STRNE(s.name, "Broken");
    SetCountry(*ed, 1, SOUTH, 0, {"Holed"});
    ASSERT_EQ(ed->slotLeague[1][0], 0);
    EXPECT_EQ((*ed->leagueLists[1])[0].clubCount, 1);
    ed->Save(SCENARIO_TABLE, 0);
    std::vector<int> clubs18 = Range(1, 18);
    clubs18.push_back(46);
    EXPECT_EQ(Ids("szenario/Holes/verein.twk", CLUB_TABLE_HEADER), clubs18);
    EXPECT_EQ(Ids("szenario/Holes/spieler.twk", PLAYER_TABLE_HEADER).size(), size_t(19 * 25));
}

// Saving again asks text 16 (17 while leaving); yes writes the tables anew and replaces only the
// scenario's own record, no and closing write nothing.
TEST_F(ScenarioEditorTest, SavingAgainAsksAndReplacesOnlyItsRecord)
{
    auto ed = SavedEditor("Europa");
    // Another scenario's record beside it.
    {
        RecordFile f(1.1, SCENARIO_TABLE_HEADER);
        ASSERT_TRUE(f.Open(Path("szenario/Europa/Szenario.twk").c_str(), RecordFile::MODE_REWRITE));
        std::vector<uint8_t> other(SCENARIO_RECORD_SIZE, 0);
        ASSERT_TRUE(f.AppendRecord(7, other.data(), uint32_t(other.size())));
        ASSERT_TRUE(f.Close());
    }
    const auto saved = Tree("szenario");
    std::string asked, leaving;
    user.Reset();
    user.Then(user.Answer(&asked, 1));
    user.Then([](MenuSystem&) { return false; });
    SetCountry(*ed, 0, NORTH, 0, {"Beta"});
    ed->Save(SCENARIO_TABLE, 0);
    EXPECT_EQ(asked, GetText(16));
    EXPECT_EQ(Tree("szenario"), saved);

    user.Reset();
    user.Then(user.Answer(&leaving, 0));
    user.Then([](MenuSystem&) { return false; });
    ed->leaving = 1;
    ed->Save(SCENARIO_TABLE, 0);
    ed->leaving = 0;
    EXPECT_EQ(leaving, GetText(17));
    EXPECT_EQ(Ids("szenario/Europa/Liga.twk", LEAGUE_TABLE_HEADER), (std::vector<int>{2}));
    EXPECT_EQ(Ids("szenario/Europa/verein.twk", CLUB_TABLE_HEADER), Range(19, 36));
    EXPECT_EQ(Ids("szenario/Europa/Szenario.twk", SCENARIO_TABLE_HEADER), (std::vector<int>{7, 1}));
    EXPECT_EQ(ed->IsModified(), 0);
}

// A folder whose tables cannot all be written keeps the ones it had, and the user is told.
TEST_F(ScenarioEditorTest, FailedSaveKeepsTheFolderAndReports)
{
    auto ed = SavedEditor("Europa");
    SetCountry(*ed, 0, NORTH, 0, {"Beta"});
    // The league table's new copy cannot be made beside it.
    MakeFolders({"szenario/Europa/Liga.twk.new"});
    const auto before = Tree("szenario");
    // Saves over the overwrite question; what the user is told afterwards.
    std::string said;
    auto saveAndHear = [&] {
        said.clear();
        user.Reset();
        user.Then(user.Answer(nullptr, 0));
        user.Then(AnswerOther(&said, GetText(16)));
        user.Then([](MenuSystem&) { return false; });
        ed->Save(SCENARIO_TABLE, 0);
        return said;
    };
    EXPECT_EQ(saveAndHear(), GetText(452));
    EXPECT_EQ(Tree("szenario"), before);
    EXPECT_EQ(ed->IsModified(), 1);
    platform::RemoveTree(Path("szenario/Europa/Liga.twk.new").c_str());

    // A read-only folder, where the user is bound by it.
    ASSERT_TRUE(platform::SetPermissions(Path("szenario/Europa").c_str(), 0555));
    FILE* probe = platform::CreateNewFile(Path("szenario/Europa/probe").c_str());
    if (probe) {
        fclose(probe);
        platform::RemoveFile(Path("szenario/Europa/probe").c_str());
    } else {
        const auto locked = Tree("szenario");
        EXPECT_EQ(saveAndHear(), GetText(452));
        EXPECT_EQ(Tree("szenario"), locked);
    }
    platform::SetPermissions(Path("szenario/Europa").c_str(), 0755);
}

// Only a plain name becomes the folder: paths, dots and nothing are refused with text 77 before
// anything is written, and the data set stays as it was.
TEST_F(ScenarioEditorTest, NamesThatAreNoPlainFolderWriteNothing)
{
    const auto dataSet = Tree("editor");
    const auto home = Names(".");
    for (const char* name : {"..\\Editor\\D1", "../Editor/D1", "..", "", "a:b"}) {
        SCOPED_TRACE(name);
        auto ed = Editor();
        ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, name);
        SetCountry(*ed, 0, NORTH, 0, {"Alpha"});
        std::string said;
        user.Reset();
        user.Then(user.Answer(&said, 0));
        user.Then([](MenuSystem&) { return false; });
        ed->Save(SCENARIO_TABLE, 0);
        char expected[1024];
        snprintf(expected, sizeof expected, GetText(77), name);
        EXPECT_EQ(said, expected);
        EXPECT_TRUE(Tree("szenario").empty());
    }
    // A long paste is refused or cut to a plain name of 16 characters: either way nothing outside
    // "Szenario\" changes.
    auto ed = Editor();
    ed->pageWindow->SetInputText(SCENARIO_PAGE_NAME, std::string(40, 'x').c_str());
    SetCountry(*ed, 0, NORTH, 0, {"Alpha"});
    user.Reset();
    user.Then(user.Answer(nullptr, 0));
    ed->Save(SCENARIO_TABLE, 0);
    const std::vector<std::string> made = Names("szenario");
    EXPECT_TRUE(made.empty() || made == std::vector<std::string>{std::string(16, 'x')});
    EXPECT_EQ(Tree("editor"), dataSet);
    EXPECT_EQ(Names("."), home);
}

// A viewed scenario is shown read-only and nothing is written, not even when its leagues no longer
// match the data it was saved with.
TEST_F(ScenarioEditorTest, ViewedScenarioWritesNothing)
{
    SavedEditor("Europa");
    // The folder's league now goes by another name: the record no longer matches it.
    {
        RecordFile f(1.1, LEAGUE_TABLE_HEADER);
        ASSERT_TRUE(f.Open(Path("szenario/Europa/Liga.twk").c_str(), RecordFile::MODE_REWRITE));
        LeagueRecord r{};
        CopyString(r.name, "Renamed");
        r.nationCode = NORTH;
        r.clubCount = 3;
        for (uint32_t i = 0; i < 3; i++) r.clubs[i] = {i + 1, "Club"};
        ByteWriter w;
        WriteLeagueRecord(r, w);
        ASSERT_TRUE(f.Delete(0));
        ASSERT_TRUE(f.AppendRecord(1, w.Bytes().data(), uint32_t(w.Size())));
        ASSERT_TRUE(f.Close());
    }
    const auto before = Tree("szenario");
    ScenarioMode = 1;
    CopyString(ScenarioPath, "Szenario\\Europa\\");
    CopyString(TablePrefix, ScenarioPath);
    auto ed = Editor();
    EXPECT_EQ(ed->loaded, 1);
    EXPECT_EQ(std::string(ed->pageWindow->GetInputText(SCENARIO_PAGE_NAME)), "Europa");
    EXPECT_EQ(ed->nation[0], NORTH);
    EXPECT_EQ(ed->slotLeague[0][0], 0);
    EXPECT_FALSE(ed->pageWindow->IsGadgetVisible(SCENARIO_PAGE_SAVE));
    EXPECT_FALSE(ed->pageWindow->IsGadgetVisible(SCENARIO_PAGE_NEW));
    ed->Save(SCENARIO_TABLE, 0);
    ed->AskSave(0);
    EXPECT_EQ(Tree("szenario"), before);
}
