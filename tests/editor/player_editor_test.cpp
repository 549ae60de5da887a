// The player editor on a demo home: the fields' clamps and steps, the complementary pair, the check
// for changes, the questions before a save, saving, loading and the club assignment, the refused
// records and names, and a viewed scenario that changes nothing.
#include "player_editor_support.h"

using editortest::PlayerEditorTest;
using editortest::TestEditor;

// Every personal field: typed below and above its range, stepped at both ends, and set by its slider.
TEST_F(PlayerEditorTest, PersonalFieldsClampStepAndFollowTheirSliders)
{
    TestEditor t(menu.get());
    Window* w = t.e.personalWindow;
    const struct {
        int input, slider, plus, minus, minimum, maximum;
        int32_t (*get)(const Player*);
    } fields[] = {
        {PLAYER_AGE, PLAYER_AGE_SLIDER, PLAYER_AGE_PLUS, PLAYER_AGE_MINUS, 16, 40, [](const Player* p) { return p->age; }},
        {PLAYER_HEIGHT, PLAYER_HEIGHT_SLIDER, PLAYER_HEIGHT_PLUS, PLAYER_HEIGHT_MINUS, 150, 210,
         [](const Player* p) { return p->height; }},
        {PLAYER_WEIGHT, PLAYER_WEIGHT_SLIDER, PLAYER_WEIGHT_PLUS, PLAYER_WEIGHT_MINUS, 50, 150,
         [](const Player* p) { return p->weight; }},
        {PLAYER_VALUE, PLAYER_VALUE_SLIDER, PLAYER_VALUE_PLUS, PLAYER_VALUE_MINUS, 1, 99,
         [](const Player* p) { return int32_t(p->valueField); }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.input);
        t.Type(w, f.input, "0");
        EXPECT_EQ(f.get(t.e.player), f.minimum);
        EXPECT_EQ(t.Input(w, f.input), std::to_string(f.minimum));
        t.Press(w, f.minus);
        EXPECT_EQ(f.get(t.e.player), f.minimum);
        t.Press(w, f.plus);
        EXPECT_EQ(f.get(t.e.player), f.minimum + 1);
        t.Type(w, f.input, "100000");
        EXPECT_EQ(f.get(t.e.player), f.maximum);
        EXPECT_EQ(w->GetSliderPos(f.slider, 0), f.maximum);
        t.Press(w, f.plus);
        EXPECT_EQ(f.get(t.e.player), f.maximum);
        t.Type(w, f.input, "abc");
        EXPECT_EQ(f.get(t.e.player), f.minimum);
        t.e.OnPersonalPage(w, f.slider, MM_SLIDER, f.minimum + 2);
        EXPECT_EQ(f.get(t.e.player), f.minimum + 2);
        EXPECT_EQ(t.Input(w, f.input), std::to_string(f.minimum + 2));
    }
    // The typed cases: age 12 shows 16, height 250 shows 210.
    t.Type(w, PLAYER_AGE, "12");
    EXPECT_EQ(t.Input(w, PLAYER_AGE), "16");
    t.Type(w, PLAYER_HEIGHT, "250");
    EXPECT_EQ(t.Input(w, PLAYER_HEIGHT), "210");
}

// Strength: typed, stepped at both ends and slid, on either page; both pages always show the same.
TEST_F(PlayerEditorTest, StrengthClampsStepsAndIsTheSameOnBothPages)
{
    TestEditor t(menu.get());
    Window* p = t.e.personalWindow;
    Window* a = t.e.attributeWindow;
    const struct {
        const char* typed;
        int shown;
    } typed[] = {{"0", 1}, {"150", 99}, {"x", 1}, {"70", 70}};
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        t.Type(p, PLAYER_STRENGTH, c.typed);
        EXPECT_EQ(t.Input(p, PLAYER_STRENGTH), t.Input(a, PLAYER_STRENGTH));
        EXPECT_EQ(p->GetSliderPos(PLAYER_STRENGTH_SLIDER, 0), a->GetSliderPos(PLAYER_STRENGTH_SLIDER, 0));
        EXPECT_EQ(t.e.player->GetStrength(), c.shown);
        EXPECT_EQ(t.Input(p, PLAYER_STRENGTH), std::to_string(c.shown));
    }
    t.Type(p, PLAYER_STRENGTH, "99");
    t.Press(p, PLAYER_STRENGTH_PLUS);
    EXPECT_EQ(t.e.player->GetStrength(), 99);
    t.Type(a, PLAYER_STRENGTH, "1");
    t.Press(a, PLAYER_STRENGTH_MINUS);
    EXPECT_EQ(t.e.player->GetStrength(), 1);
    EXPECT_EQ(t.Input(p, PLAYER_STRENGTH), "1");
    t.e.OnAttributePage(a, PLAYER_STRENGTH_SLIDER, MM_SLIDER, 55);
    EXPECT_EQ(t.e.player->GetStrength(), 55);
    EXPECT_EQ(t.Input(p, PLAYER_STRENGTH), "55");
    EXPECT_EQ(p->GetSliderPos(PLAYER_STRENGTH_SLIDER, 0), 55);
    // The age stays while the skills are made again.
    t.Type(p, PLAYER_AGE, "33");
    t.Press(p, PLAYER_RANDOM_STRENGTH);
    EXPECT_EQ(t.e.player->age, 33);
}

// Attribute rows: typed values kept to 1..99, steps at both ends, and the complementary pair 7 and 8
// at scroll 0 (both on the page) and at scroll 8 (only attribute 8 on it).
TEST_F(PlayerEditorTest, AttributeRowsAndTheComplementaryPair)
{
    TestEditor t(menu.get());
    Window* a = t.e.attributeWindow;
    t.Type(a, PLAYER_ROW_INPUT + 0, "0");
    EXPECT_EQ(SkillToInt(t.e.player->skills[0]), 1);
    t.Press(a, PLAYER_ROW_MINUS + 0);
    EXPECT_EQ(SkillToInt(t.e.player->skills[0]), 1);
    t.Type(a, PLAYER_ROW_INPUT + 0, "150");
    EXPECT_EQ(SkillToInt(t.e.player->skills[0]), 99);
    EXPECT_EQ(t.Input(a, PLAYER_ROW_INPUT + 0), "99");
    t.Press(a, PLAYER_ROW_PLUS + 0);
    EXPECT_EQ(SkillToInt(t.e.player->skills[0]), 99);

    const struct {
        int scroll, other, otherValue, typed, expected;
    } pairs[] = {
        {0, 8, 30, 95, 70}, {0, 8, 5, 95, 90}, {0, 8, 50, 3, 10},
        {8, 7, 30, 95, 70}, {8, 7, 5, 95, 90}, {0, 7, 20, 95, 80},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.scroll * 100 + c.other);
        const int changed = 15 - c.other;
        a->SetSliderPos(PLAYER_SCROLL, c.scroll, 0);
        t.e.player->skills[c.other] = c.otherValue;
        t.e.ShowPlayer();
        const int row = changed - c.scroll;
        t.Type(a, PLAYER_ROW_INPUT + row, std::to_string(c.typed).c_str());
        EXPECT_EQ(SkillToInt(t.e.player->skills[changed]), c.expected);
        EXPECT_EQ(t.Input(a, PLAYER_ROW_INPUT + row), std::to_string(c.expected));
        EXPECT_EQ(SkillToInt(t.e.player->skills[c.other]), c.otherValue);
    }
    // Scrolling shows the attributes from the scroll position, within 0..8.
    a->SetSliderPos(PLAYER_SCROLL, 0, 0);
    t.Press(a, PLAYER_SCROLL_UP);
    EXPECT_EQ(a->GetSliderPos(PLAYER_SCROLL, 0), 0);
    a->SetSliderPos(PLAYER_SCROLL, 8, 0);
    t.Press(a, PLAYER_SCROLL_UP);
    EXPECT_EQ(a->GetSliderPos(PLAYER_SCROLL, 0), 7);
    EXPECT_EQ(t.TextOf(a, PLAYER_ROW_NAME), GetText(249 + 7));
    a->SetSliderPos(PLAYER_SCROLL, 8, 0);
    t.Press(a, PLAYER_SCROLL_DOWN);
    EXPECT_EQ(a->GetSliderPos(PLAYER_SCROLL, 0), 8);
    EXPECT_EQ(t.TextOf(a, PLAYER_ROW_NAME + 11), GetText(249 + 19));
}

// The check for changes, field by field: the strength, the club flag and the listed position are not
// compared.
TEST_F(PlayerEditorTest, IsModifiedFieldByField)
{
    const struct {
        const char* what;
        std::function<void(TestEditor&)> change;
        int modified;
    } cases[] = {
        {"nothing", [](TestEditor&) {}, 0},
        {"name typed", [](TestEditor& t) { t.e.personalWindow->SetInputText(PLAYER_NAME, "Other"); }, 1},
        {"age typed", [](TestEditor& t) { t.e.personalWindow->SetInputText(PLAYER_AGE, "31"); }, 1},
        {"height typed", [](TestEditor& t) { t.e.personalWindow->SetInputText(PLAYER_HEIGHT, "199"); }, 1},
        {"weight typed", [](TestEditor& t) { t.e.personalWindow->SetInputText(PLAYER_WEIGHT, "99"); }, 1},
        {"value typed", [](TestEditor& t) { t.e.personalWindow->SetInputText(PLAYER_VALUE, "12"); }, 1},
        {"skill", [](TestEditor& t) { t.e.player->skills[19] += 1; }, 1},
        {"skill fraction", [](TestEditor& t) { t.e.player->skills[3] += 0.5; }, 0},
        {"word", [](TestEditor& t) { t.e.player->words[7] ^= 1; }, 1},
        {"nation", [](TestEditor& t) { t.e.player->nationCode = 40; }, 1},
        {"position", [](TestEditor& t) { t.e.player->positionCode ^= 1; }, 1},
        {"picture", [](TestEditor& t) { CopyString(t.e.player->picture, "me.spr"); }, 1},
        {"face", [](TestEditor& t) { t.e.face.parts[2].dx = 3; }, 1},
        {"club", [](TestEditor& t) { t.e.clubId = 5; }, 1},
        {"strength only", [](TestEditor& t) { t.e.snapshot.strength += 7; }, 0},
        {"club flag only", [](TestEditor& t) { t.e.snapshot.hasClub = 1; }, 0},
        {"listed position only", [](TestEditor& t) { t.e.listedPosition = 32; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEditor t(menu.get());
        c.change(t);
        EXPECT_EQ(t.e.IsModified(), c.modified);
    }
}

// The questions before a player is left: none for an unchanged one; language text 41 for a changed
// new one, the overwrite question (language text 11) for a changed stored one; only the first answer
// writes, the second, the quit event and a requester without its font write nothing.
TEST_F(PlayerEditorTest, AskSaveOverNewAndStoredChangedAndAnswers)
{
    enum Reply { FIRST, SECOND, QUIT, NO_FONT };
    for (int stored : {0, 1})
        for (int changed : {0, 1})
            for (Reply answer : {FIRST, SECOND, QUIT, NO_FONT}) {
                SCOPED_TRACE(std::to_string(stored) + std::to_string(changed) + std::to_string(int(answer)));
                platform::RemoveFile(TableFile("spieler").c_str());
                if (answer == NO_FONT) HideFont(true);
                {
                    TestEditor t(menu.get());
                    if (stored) {
                        ASSERT_EQ(t.e.Save(PLAYER_TABLE), 1);
                    }
                    const std::string before = FileBytes(TableFile("spieler"));
                    if (changed) t.e.personalWindow->SetInputText(PLAYER_NAME, "Changed");
                    std::string asked;
                    user.Reset();
                    if (changed && answer == FIRST) user.Then(Answer(&asked, 0));
                    if (changed && answer == SECOND) user.Then(Answer(&asked, 1));
                    if (changed && answer == QUIT) user.Then(QuitOnRequester(&asked));
                    EXPECT_EQ(t.e.AskSave(), 1);
                    EXPECT_TRUE(user.Finished());
                    const std::string after = FileBytes(TableFile("spieler"));
                    const bool writes = changed && answer == FIRST;
                    EXPECT_EQ(after != before, writes);
                    if (changed && (answer == FIRST || answer == SECOND || answer == QUIT)) {
                        EXPECT_EQ(asked, GetText(stored ? 11 : 41));
                    }
                    EXPECT_EQ(t.e.leaving, 0);
                }
                QuitEvent().Reset();
                if (answer == NO_FONT) HideFont(false);
            }
}

// The overwrite question of an edited squad player is language text 10 while leaving too.
TEST_F(PlayerEditorTest, OverwriteQuestionTextsByModeAndLeaving)
{
    WritePlayers({{7, Stored("Seven")}});
    TestEditor t(menu.get());
    t.e.playerId = 7;
    const struct {
        int leaving, editMode, text;
    } cases[] = {{0, 0, 10}, {1, 0, 11}, {1, 1, 10}, {0, 1, 10}};
    for (const auto& c : cases) {
        t.e.leaving = c.leaving;
        t.e.editMode = c.editMode;
        std::string asked;
        user.Reset();
        user.Then(Answer(&asked, 1));
        EXPECT_EQ(t.e.ConfirmOverwrite(PLAYER_TABLE), 1);
        EXPECT_EQ(asked, GetText(c.text));
    }
    t.e.playerId = 8;
    EXPECT_EQ(t.e.ConfirmOverwrite(PLAYER_TABLE), 0);
}

// Ids: 1 without a player table, the next after the highest otherwise; a table whose highest id is the
// largest has none left, and a new player is refused with a message.
TEST_F(PlayerEditorTest, NewPlayerIdsAndATableWithoutAnIdLeft)
{
    {
        TestEditor t(menu.get());
        EXPECT_EQ(NextFreePlayerId(PLAYER_TABLE), 0);
        EXPECT_EQ(t.e.playerId, 1);
    }
    WritePlayers({{4, Stored("Four")}, {9, Stored("Nine")}});
    {
        TestEditor t(menu.get());
        EXPECT_EQ(t.e.playerId, 10);
    }
    WritePlayers({{INT32_MAX, Stored("Last")}});
    TestEditor t(menu.get());
    EXPECT_EQ(t.e.playerId, -1);
    const std::string before = FileBytes(TableFile("spieler"));
    std::string said;
    user.Then(Answer(&said, 0));
    EXPECT_EQ(t.e.Save(PLAYER_TABLE), -1);
    EXPECT_NE(said.find("no id left"), std::string::npos) << said;
    EXPECT_EQ(FileBytes(TableFile("spieler")), before);
}

// A save that fails says so, leaves the club table and the old club as they were, and keeps the user on
// the page (AskSave answers 0).
TEST_F(PlayerEditorTest, FailedSaveSaysSoAndChangesNoSquad)
{
    // The stored record of the player's id is not a player record: it may not be overwritten.
    WriteTable(PLAYER_TABLE, PLAYER_TABLE_HEADER, {{1, std::vector<uint8_t>(100, 'x')}});
    WriteClubs({{3, Club("Three", 12, {})}});
    const std::string clubs = FileBytes(TableFile("verein")), players = FileBytes(TableFile("spieler"));
    {
        TestEditor t(menu.get());
        t.e.playerId = 1;
        t.e.clubId = 3;
        std::string said;
        user.Then(Answer(&said, 0));
        user.Then(Answer(&said, 0));
        EXPECT_EQ(t.e.AskSave(), 0);
        EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
        EXPECT_EQ(t.e.oldClubId, -1);
        EXPECT_EQ(FileBytes(TableFile("verein")), clubs);
        EXPECT_EQ(FileBytes(TableFile("spieler")), players);
    }
}

// The club assignment when the player is saved: no club, the same club (his entry renamed), from A to
// B, an old club that was deleted, a new club that is missing, and a full new club (refused).
TEST_F(PlayerEditorTest, MoveToClubCases)
{
    const std::string longName = "Abcdefghijklmnopqrstuvwxyz12345";  // 31 characters
    struct Case {
        const char* what;
        int oldClub, newClub;
        std::vector<int> clubIds;      // stored clubs (ids 1, 2, 3), before
        std::vector<int> squadOfOld;   // whether the player is in the old club's squad
        int result;                    // of Save
        std::vector<int> changedOrder; // the ids of the table afterwards
    };
    const Case cases[] = {
        {"no club", -1, -1, {1, 2, 3}, {}, 1, {1, 2, 3}},
        {"same club", 2, 2, {1, 2, 3}, {2}, 1, {1, 3, 2}},
        {"A to B", 1, 2, {1, 2, 3}, {1}, 1, {3, 1, 2}},
        {"old club deleted", 4, 2, {1, 2, 3}, {}, 1, {1, 3, 2}},
        {"new club missing", 1, 5, {1, 2, 3}, {1}, 1, {2, 3, 1}},
        {"new club full", 1, 3, {1, 2, 3}, {1}, -1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePlayers({{6, Stored(longName.c_str())}});
        std::vector<std::pair<int, std::vector<uint8_t>>> clubs;
        for (int id : c.clubIds) {
            std::vector<SquadEntry> squad = {{90, "Other"}};
            for (int in : c.squadOfOld)
                if (in == id) squad.push_back({6, "Old name"});
            if (id == 3 && std::string(c.what) == "new club full")
                while (squad.size() < size_t(MAX_SQUAD)) squad.push_back({uint32_t(100 + squad.size()), "Filler"});
            clubs.push_back({id, Club(("Club " + std::to_string(id)).c_str(), 12, squad)});
        }
        WriteClubs(clubs);
        const auto before = ReadTable("verein", CLUB_TABLE_HEADER);
        TestEditor t(menu.get());
        t.e.playerId = 6;
        t.e.oldClubId = c.oldClub;
        t.e.clubId = c.newClub;
        SetTextField(t.e.player->name, longName.c_str());
        CopyString(t.e.shownName, t.e.personalWindow->GetInputText(PLAYER_NAME));
        user.Reset();
        user.Then(Answer(nullptr, 0));  // the overwrite question
        if (c.result < 0) user.Then(Answer(nullptr, 0));
        EXPECT_EQ(t.e.Save(PLAYER_TABLE), c.result);
        const auto after = ReadTable("verein", CLUB_TABLE_HEADER);
        std::vector<int> order;
        for (const TableRecord& r : after) order.push_back(r.id);
        EXPECT_EQ(order, c.changedOrder);
        for (const TableRecord& r : after) {
            SCOPED_TRACE(r.id);
            ClubRecord club;
            ASSERT_EQ(ReadClubRecord(r.bytes.data(), r.bytes.size(), &club), 1);
            int entries = 0;
            for (uint32_t i = 0; i < club.squadCount; i++)
                if (club.squad[i].playerId == 6) {
                    entries++;
                    // 29 characters and the NUL.
                    if (c.result > 0) {
                        EXPECT_EQ(std::string(club.squad[i].name), longName.substr(0, 29));
                    }
                }
            const bool holds = c.result > 0 && r.id == c.newClub;
            const bool keeps = c.result < 0 && r.id == c.oldClub;
            EXPECT_EQ(entries, holds || keeps ? 1 : 0);
            // Clubs the move did not touch are byte for byte as they were.
            const bool touched = c.result > 0 && (r.id == c.newClub || r.id == c.oldClub);
            if (!touched) {
                for (const TableRecord& b : before) {
                    if (b.id == r.id) {
                        EXPECT_EQ(b.bytes, r.bytes);
                    }
                }
            }
        }
        EXPECT_EQ(t.e.oldClubId, c.result > 0 ? c.newClub : c.oldClub);
    }
}

// A stored name longer than the name field stays the player's name while the user leaves it alone:
// loading and leaving asks nothing and writes nothing.
TEST_F(PlayerEditorTest, LoadedLongNameIsNotAChange)
{
    WritePlayers({{1, Stored("A name of twenty-six chars")}, {2, Stored("Bee")}});
    const std::string before = FileBytes(TableFile("spieler"));
    TestEditor t(menu.get());
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    ASSERT_EQ(t.e.LoadPlayer(PLAYER_TABLE), 1);
    EXPECT_STREQ(t.e.player->name, "A name of twenty-six chars");
    EXPECT_EQ(t.e.playerId, 1);
    EXPECT_EQ(t.e.IsModified(), 0);
    EXPECT_EQ(t.e.AskSave(), 1);
    EXPECT_EQ(FileBytes(TableFile("spieler")), before);
    // Typing a name of its own does change it.
    t.Type(t.e.personalWindow, PLAYER_NAME, "Short");
    EXPECT_STREQ(t.e.player->name, "Short");
    EXPECT_EQ(t.e.IsModified(), 1);
}

// A club id naming no listed club shows the no-club caption, never the previous player's club; a
// picture name that is not a plain name shows the question mark and is stored back as it was.
TEST_F(PlayerEditorTest, UnknownClubAndForeignPictureNames)
{
    WriteClubs({{3, Club("Three", 12, {})}});
    PlayerRecord odd = Stored("Odd");
    CopyString(odd.picture, "..\\..\\x.spr");
    odd.clubId = 77;
    odd.hasClub = 1;
    WritePlayers({{1, Stored("Clubbed", 3)}, {2, odd}});
    TestEditor t(menu.get());
    user.Then(user.Click(LIST_ROW_FIRST));  // "Clubbed"
    user.Then(user.Click(LIST_OK));
    ASSERT_EQ(t.e.LoadPlayer(PLAYER_TABLE), 1);
    EXPECT_EQ(std::string(t.e.personalWindow->GetTextButtonText(PLAYER_CLUB_BUTTON)), "Three");
    user.Reset();
    user.Then(user.Click(LIST_ROW_FIRST + 1));  // "Odd"
    user.Then(user.Click(LIST_OK));
    ASSERT_EQ(t.e.LoadPlayer(PLAYER_TABLE), 1);
    EXPECT_EQ(std::string(t.e.personalWindow->GetTextButtonText(PLAYER_CLUB_BUTTON)), GetText(3));
    auto* picture = t.e.personalWindow->FindGadget(PLAYER_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->kind, GADGET_STATIC);
    const SpriteCacheEntry* mark = menu->FindCachedSprite(MakeCacheKey("q_mark_064.spr").c_str());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(t.e.personalWindow->GetStaticImage(PLAYER_PICTURE), mark->sprite);
    EXPECT_STREQ(t.e.player->picture, "..\\..\\x.spr");
    t.e.personalWindow->SetInputText(PLAYER_WEIGHT, "101");
    user.Reset();
    user.Then(Answer(nullptr, 0));
    ASSERT_EQ(t.e.Save(PLAYER_TABLE), 1);
    const auto stored = ReadTable("spieler", PLAYER_TABLE_HEADER);
    ASSERT_EQ(stored.size(), 2u);
    PlayerRecord back;
    ASSERT_EQ(ReadPlayerRecord(stored[1].bytes.data(), stored[1].bytes.size(), &back), 1);
    EXPECT_STREQ(back.picture, "..\\..\\x.spr");
    EXPECT_EQ(back.weight, 101u);
}

// A squad player opened by a record index the table lacks, or whose record is not a player record, is
// neither read nor overwritten: the editor says so and does not open.
TEST_F(PlayerEditorTest, EditPlayerRefusesMissingAndForeignRecords)
{
    WritePlayers({{1, Stored("One")}});
    {
        RecordFile table(DATA_VERSION, PLAYER_TABLE_HEADER);
        ASSERT_EQ(table.Open(TableFile("spieler").c_str(), RecordFile::MODE_REWRITE), 1);
        const uint8_t shortRecord[100] = {'X'};
        ASSERT_EQ(table.AppendRecord(2, shortRecord, sizeof shortRecord), 1);
        ASSERT_EQ(table.Close(), 1);
    }
    const std::string before = FileBytes(TableFile("spieler"));
    for (int index : {5, 1, -1}) {
        SCOPED_TRACE(index);
        PlayerEditor editor(menu.get());
        std::string said;
        user.Reset();
        user.Then(Answer(&said, 0));
        editor.EditPlayer(index);
        EXPECT_TRUE(user.Finished());
        EXPECT_NE(said.find("no player record"), std::string::npos) << said;
        EXPECT_EQ(menu->WindowCount(), 0);
    }
    EXPECT_EQ(FileBytes(TableFile("spieler")), before);
}

// The random player draws from the program's 15-bit generator, in the order of the draws.
TEST_F(PlayerEditorTest, RandomPlayerUsesTheProgramGenerator)
{
    TestEditor t(menu.get());
    for (uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        platform::SeedRandom(seed);
        const int nation = platform::Random() % 83 + 2, age = platform::Random() % 24 + 16;
        const int height = platform::Random() % 60 + 150, weight = platform::Random() % 100 + 50;
        const int value = platform::Random() % 99 + 1;
        const uint32_t position = ListIndexToPosition(uint32_t((platform::Random() + 1) % 27));
        platform::SeedRandom(seed);
        t.Press(t.e.personalWindow, PLAYER_RANDOM_PLAYER);
        EXPECT_EQ(t.e.player->nationCode, nation);
        EXPECT_EQ(t.e.player->age, age);
        EXPECT_EQ(t.e.player->height, height);
        EXPECT_EQ(t.e.player->weight, weight);
        EXPECT_EQ(t.e.player->valueField, uint32_t(value));
        EXPECT_EQ(uint32_t(t.e.listedPosition), position);
        EXPECT_EQ(uint32_t(t.e.player->positionCode), position);
        EXPECT_FALSE(IsGroupPosition(position));
        EXPECT_EQ(t.Input(t.e.personalWindow, PLAYER_AGE), std::to_string(age));
        EXPECT_EQ(t.Input(t.e.attributeWindow, PLAYER_STRENGTH), std::to_string(t.e.player->GetStrength()));
    }
}

// In a viewed scenario every gadget of both pages, the player list and a loaded player leave every
// table byte for byte as it was, and no question is asked.
TEST_F(PlayerEditorTest, ViewedScenarioWritesNothing)
{
    WritePlayers({{1, Stored("One", 2)}, {2, Stored("Two")}});
    WriteClubs({{2, Club("Two", 12, {{1, "One"}})}});
    const std::string players = FileBytes(TableFile("spieler")), clubs = FileBytes(TableFile("verein"));
    ScenarioMode = 1;
    const std::vector<int> keep = {PLAYER_TAB_PERSONAL, PLAYER_TAB_ATTRIBUTES, PLAYER_LOAD, PLAYER_BACK};
    int saveHidden = 0;
    user.Then(user.On(PLAYER_NAME, [&](Window* w) { saveHidden = !w->IsGadgetVisible(PLAYER_SAVE); }));
    user.Then(ClickEveryGadget(PLAYER_NAME, keep));
    user.Then(user.Click(PLAYER_TAB_ATTRIBUTES));
    user.Then(ClickEveryGadget(PLAYER_ROW_INPUT, keep));
    user.Then(user.Wheel(PLAYER_SCROLL, -3));
    user.Then(user.Click(PLAYER_TAB_PERSONAL));
    user.Then(user.Click(PLAYER_LOAD));
    user.Then(user.On(LIST_OK, [](Window* w) { EXPECT_FALSE(w->IsGadgetVisible(LIST_ACTION)); }));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_OK));
    user.Then(ClickEveryGadget(PLAYER_NAME, keep));
    user.Then(user.Click(PLAYER_TAB_ATTRIBUTES));
    user.Then(ClickEveryGadget(PLAYER_ROW_INPUT, keep));
    user.Then(user.Click(PLAYER_BACK));
    PlayerEditor editor(menu.get());
    editor.Run();
    EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(saveHidden, 1);
    EXPECT_EQ(FileBytes(TableFile("spieler")), players);
    EXPECT_EQ(FileBytes(TableFile("verein")), clubs);
    EXPECT_EQ(menu->WindowCount(), 0);
}

// A squad player opened by his record index: his club shown read-only, no load and no new, his changes
// saved in place after the overwrite question (language text 10 while leaving too).
TEST_F(PlayerEditorTest, EditPlayerOfASquad)
{
    WriteClubs({{3, Club("Three", 12, {{2, "Bee"}})}});
    PlayerRecord bee = Stored("Bee", 3);
    bee.nationCode = 0;
    WritePlayers({{1, Stored("Ay")}, {2, bee}});
    std::string club, asked;
    bool loadShown = true, newShown = true, clubButtonShown = true;
    user.Then(user.On(PLAYER_NAME, [&](Window* w) {
        club = TestEditor::TextOf(w, PLAYER_CLUB_NAME);
        loadShown = w->IsGadgetVisible(PLAYER_LOAD);
        newShown = w->IsGadgetVisible(PLAYER_NEW);
        clubButtonShown = w->IsGadgetVisible(PLAYER_CLUB_BUTTON);
        w->SetInputText(PLAYER_WEIGHT, "88");
    }));
    user.Then(user.Click(PLAYER_BACK));
    user.Then(Answer(&asked, 0));
    PlayerEditor editor(menu.get());
    editor.EditPlayer(1);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(club, "Three");
    EXPECT_FALSE(loadShown || newShown || clubButtonShown);
    EXPECT_EQ(asked, GetText(10));
    const auto stored = ReadTable("spieler", PLAYER_TABLE_HEADER);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].id, 2);
    PlayerRecord back;
    ASSERT_EQ(ReadPlayerRecord(stored[1].bytes.data(), stored[1].bytes.size(), &back), 1);
    EXPECT_EQ(back.weight, 88u);
    EXPECT_EQ(back.nationCode, 0u);  // as stored when opened from a squad
    EXPECT_EQ(back.clubId, 3);
    EXPECT_EQ(menu->WindowCount(), 0);
}

// The position pop-up lists all 30 positions; its group entry stays the listed position while the
// skills follow a specific position of the group; a choice of another pop-up is not taken.
TEST_F(PlayerEditorTest, PositionPopupGroupEntry)
{
    TestEditor t(menu.get());
    Window* a = t.e.attributeWindow;
    t.Press(a, PLAYER_POSITION_POPUP);
    EXPECT_EQ(t.e.openPopup, PLAYER_POSITION_POPUP);
    t.Send(a, 28, MM_ENDRCLICK);
    const uint32_t group = ListIndexToPosition(28);
    ASSERT_TRUE(IsGroupPosition(group));
    EXPECT_EQ(uint32_t(t.e.listedPosition), group);
    EXPECT_EQ(uint32_t(t.e.player->positionCode) & POSITION_GROUP_MASK, group);
    EXPECT_FALSE(IsGroupPosition(uint32_t(t.e.player->positionCode)));
    EXPECT_EQ(std::string(a->GetTextButtonText(PLAYER_POSITION_POPUP)), PositionTexts[28]);
    EXPECT_EQ(std::string(t.e.personalWindow->GetTextButtonText(PLAYER_POSITION_POPUP)), PositionTexts[28]);
    // No pop-up of the page is open: a stray choice changes nothing.
    t.Send(a, 3, MM_ENDRCLICK);
    EXPECT_EQ(uint32_t(t.e.listedPosition), group);
}
