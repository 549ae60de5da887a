// The start menu and its flows on a demo home, driven as a user would: the pages, the default data set,
// the database menu's modes, scrolling choosers whose marks stay with their entries, refused names and
// versions, opening, making and deleting scenarios, and the sorted nation list.
#include "database/record_file.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "editor/player_editor.h"
#include "editor/scenario_editor.h"
#include "editor_test_support.h"
#include "menu/text_button.h"
#include "menu/text_gadget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

using editortest::EditorHomeTest;

namespace {

class MainMenuTest : public EditorHomeTest {
protected:
    // Runs the whole editor with the user's steps; they must all have been taken.
    void RunEditor()
    {
        MainMenu mainMenu(menu.get());
        mainMenu.Run();
        EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
        EXPECT_TRUE(user.Finished());
        EXPECT_EQ(menu->WindowCount(), 0);
    }
    // A player table of the version and header name.
    static void WritePlayerTable(const std::string& folder, double version, const char* header = "TWK Spieler")
    {
        RecordFile table(version, header);
        const std::string path = Path(folder + "/spieler.twk");
        ASSERT_EQ(table.Open(path.c_str(), RecordFile::MODE_REWRITE), 1);
        ASSERT_EQ(table.Close(), 1);
    }
    static std::string Caption(Window* w, int id)
    {
        const char* t = w->GetTextButtonText(id);
        return t ? t : "";
    }
    static int CreationIndex(Window* w, int id)
    {
        for (int i = 0; i < w->gadgets.Count(); i++)
            if (w->gadgets.InCreationOrder(i)->id == id) return i;
        return -1;
    }
    static std::string TextOf(Window* w, int id)
    {
        auto* g = static_cast<Text*>(w->FindGadget(id));
        return g && g->GetText() ? g->GetText() : "";
    }
    // The captions of the rows shown and which of them are selected ("*" after a name).
    static std::vector<std::string> Rows(Window* w)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < LIST_ROWS; r++) {
            const int id = LIST_ROW_FIRST + r;
            if (!w->IsGadgetVisible(id)) continue;
            rows.push_back(Caption(w, id) + (w->IsTextButtonSelected(id) ? "*" : ""));
        }
        return rows;
    }
    static std::vector<std::string> Numbered(const char* format, int first, int last)
    {
        std::vector<std::string> names;
        for (int i = first; i <= last; i++) {
            char name[64];
            snprintf(name, sizeof name, format, i);
            names.push_back(name);
        }
        return names;
    }
};

}  // namespace

// Every page's title, labels and buttons are there in the page's look.
TEST_F(MainMenuTest, StartPageHoldsTitleVersionLabelsAndButtons)
{
    int id = -1;
    Window* page = CreateStartMenuWindow(menu.get(), &id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowRect, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(TextOf(page, START_TITLE), GetText(325));
    const struct {
        int button, label, text;
    } buttons[] = {{START_EDIT_DATABASE, START_LABEL_EDIT_DATABASE, 420}, {START_SCENARIOS, START_LABEL_SCENARIOS, 421},
                   {START_EXPORT, START_LABEL_EXPORT, 438},            {START_IMPORT, START_LABEL_IMPORT, 442},
                   {START_INFORMATION, START_LABEL_INFORMATION, 418},  {START_QUIT, START_LABEL_QUIT, 315}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        auto* button = static_cast<TextButton*>(page->FindGadget(b.button));
        auto* label = static_cast<Text*>(page->FindGadget(b.label));
        ASSERT_TRUE(button && label);
        EXPECT_EQ(button->caption, GetText(b.text));
        EXPECT_EQ(button->rect.left, 198);
        EXPECT_EQ(button->colourHover, 0x00FFFFu);
        EXPECT_EQ(TextOf(page, b.label), GetText(b.text));
        EXPECT_EQ(label->colour, 0x0C1C2Du);
        EXPECT_EQ((label->rect.left + label->rect.right) / 2, START_MENU_LABEL_X);
        EXPECT_EQ(label->rect.top, button->rect.top + MENU_LABEL_DROP);
        // The label lies under its button.
        EXPECT_LT(CreationIndex(page, b.label), CreationIndex(page, b.button));
    }
    menu->DeleteWindow(page);
}

// The quit button ends the run; the data folders that were missing have been made meanwhile, and the
// version line reads the data version.
TEST_F(MainMenuTest, QuitButtonEndsTheRunAfterTheDataFoldersAreMade)
{
    for (const char* folder : {"pics", "export", "sfx"}) platform::RemoveTree(Path(folder).c_str());
    std::string version;
    user.Then(user.On(START_VERSION, [&](Window* w) { version = TextOf(w, START_VERSION); }));
    user.Then(user.Click(START_QUIT));
    RunEditor();
    EXPECT_FALSE(QuitEvent().IsSet());
    EXPECT_EQ(version, std::string(GetText(405)) + ": 1.10b");
    for (const char* folder : {"pics", "sfx", "pics/teams/big", "pics/teams/small", "pics/player", "editor", "szenario", "export"})
        EXPECT_TRUE(platform::IsDirectory(Path(folder).c_str())) << folder;
}

TEST_F(MainMenuTest, QuitEventEndsTheRun)
{
    MainMenu mainMenu(menu.get());
    QuitEvent().Set();
    mainMenu.Run();
    EXPECT_EQ(mainMenu.done, 0);
    EXPECT_EQ(menu->WindowCount(), 0);
}

// Without any data set the default one is made and taken at once: the database menu opens without the
// chooser waiting; back leads to the start page.
TEST_F(MainMenuTest, FreshHomeMakesAndTakesTheDefaultDataSet)
{
    std::string title;
    user.Then(user.Click(START_EDIT_DATABASE));
    user.Then(user.On(DATABASE_BACK, [&](Window* w) { title = TextOf(w, DATABASE_TITLE); }));
    user.Then(user.Click(DATABASE_BACK));
    user.Then(user.Click(START_QUIT));
    RunEditor();
    EXPECT_EQ(title, GetText(435));
    EXPECT_EQ(Names("editor"), (std::vector<std::string>{GetText(76)}));
    EXPECT_STREQ(TablePrefix, (std::string("Editor\\") + GetText(76) + "\\").c_str());
}

// Each mode names its page and buttons after what they do; the players button reaches its part; the
// mode flags are cleared afterwards.
TEST_F(MainMenuTest, DatabaseMenuInEachMode)
{
    MakeFolders({"editor/Standard"});
    const struct {
        int start;
        int mode;
        int part;  // what the players button reaches
    } cases[] = {{START_EDIT_DATABASE, DATABASE_EDIT, 371}, {START_EXPORT, DATABASE_EXPORT, 440}, {START_IMPORT, DATABASE_IMPORT, 444}};
    std::vector<std::vector<std::string>> seen(3);
    std::vector<std::string> said(3);
    for (int i = 0; i < 3; i++) {
        user.Then(user.Click(cases[i].start));
        user.Then(user.Click(DATA_SET_OK));
        user.Then(user.On(DATABASE_BACK, [&, i](Window* w) {
            for (int id : {DATABASE_TITLE, DATABASE_LABEL_PLAYERS, DATABASE_LABEL_CLUBS, DATABASE_LABEL_LEAGUES})
                seen[size_t(i)].push_back(TextOf(w, id));
            for (int id : {DATABASE_PLAYERS, DATABASE_CLUBS, DATABASE_LEAGUES}) seen[size_t(i)].push_back(Caption(w, id));
        }));
        user.Then(user.Click(DATABASE_PLAYERS));
        if (cases[i].mode == DATABASE_EDIT) {
            // The player editor opens on its personal page.
            user.Then(user.On(PLAYER_BACK, [&, i](Window* w) { said[size_t(i)] = TextOf(w, PLAYER_TITLE); }));
            user.Then(user.Click(PLAYER_BACK));
        } else {
            // The export's player chooser and the import's file requester share the title's and
            // Cancel's ids.
            user.Then(user.On(LIST_TITLE, [&, i](Window* w) { said[size_t(i)] = TextOf(w, LIST_TITLE); }));
            user.Then(user.Click(LIST_CANCEL));
        }
        user.Then(user.Click(DATABASE_BACK));
    }
    user.Then(user.Click(START_QUIT));
    MainMenu mainMenu(menu.get());
    mainMenu.Run();
    EXPECT_TRUE(user.Finished()) << "stopped at step " << user.StepsDone();
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        std::vector<std::string> expected;
        for (int k = 0; k < 4; k++) expected.push_back(GetText(DATABASE_MODE_TEXTS[k].text[cases[i].mode]));
        for (int k = 1; k < 4; k++) expected.push_back(GetText(DATABASE_MODE_TEXTS[k].text[cases[i].mode]));
        EXPECT_EQ(seen[size_t(i)], expected);
        EXPECT_NE(said[size_t(i)].find(GetText(cases[i].part)), std::string::npos) << said[size_t(i)];
    }
    EXPECT_EQ(mainMenu.exportMode, 0);
    EXPECT_EQ(mainMenu.importMode, 0);
}

// 14 data sets fit the rows; 15 and 20 scroll by the arrows and the wheel over the range 0 to count - 14.
// The mark stays with its entry while the list scrolls, the name field keeps its name, and OK takes it.
TEST_F(MainMenuTest, DataSetChooserScrollsAndKeepsTheMarkOnItsEntry)
{
    for (int count : {14, 15, 20}) {
        SCOPED_TRACE(count);
        platform::RemoveTree(Path("editor").c_str());
        MakeFolders({"editor"});
        std::vector<std::string> names = Numbered("Set %02d", 1, count);
        for (const std::string& n : names) MakeFolders({"editor/" + n});
        const int last = count - LIST_ROWS;
        bool arrows = true;
        int low = -1, high = -1;
        std::vector<std::string> first, scrolled, wheeled, atEnd;
        std::string field;
        user.Reset();
        user.Then(user.Click(START_EDIT_DATABASE));
        user.Then(user.On(DATA_SET_OK, [&](Window* w) {
            arrows = w->IsGadgetVisible(LIST_SCROLL) && w->IsGadgetVisible(LIST_UP) && w->IsGadgetVisible(LIST_DOWN);
            w->GetSliderRange(LIST_SCROLL, &low, &high);
        }));
        user.Then(user.Click(LIST_ROW_FIRST));
        user.Then(user.On(DATA_SET_OK, [&](Window* w) { first = Rows(w); }));
        if (last > 0) {
            user.Then(user.Click(LIST_DOWN));
            user.Then(user.On(DATA_SET_OK, [&](Window* w) {
                scrolled = Rows(w);
                field = w->GetInputText(DATA_SET_NAME);
            }));
            user.Then(user.Wheel(LIST_SCROLL, -3));
            user.Then(user.On(DATA_SET_OK, [&](Window* w) { wheeled = Rows(w); }));
            for (int i = 0; i < last + 2; i++) user.Then(user.Click(LIST_DOWN));
            user.Then(user.On(DATA_SET_OK, [&](Window* w) { atEnd = Rows(w); }));
        }
        user.Then(user.Click(DATA_SET_OK));
        user.Then(user.Click(DATABASE_BACK));
        user.Then(user.Click(START_QUIT));
        RunEditor();

        std::vector<std::string> expected(names.begin(), names.begin() + LIST_ROWS);
        expected[0] += "*";
        EXPECT_EQ(first, expected);
        EXPECT_EQ(arrows, last > 0);
        if (last > 0) {
            EXPECT_EQ(low, last);  // the range runs downwards: 0 at the top
            EXPECT_EQ(high, 0);
            EXPECT_EQ(scrolled, std::vector<std::string>(names.begin() + 1, names.begin() + 1 + LIST_ROWS));
            EXPECT_EQ(field, "Set 01");
            // One wheel step moves the list by one entry.
            const int wheel = std::min(2, last);
            EXPECT_EQ(wheeled, std::vector<std::string>(names.begin() + wheel, names.begin() + wheel + LIST_ROWS));
            EXPECT_EQ(atEnd, std::vector<std::string>(names.end() - LIST_ROWS, names.end()));
        }
        EXPECT_STREQ(TablePrefix, "Editor\\Set 01\\");
        EXPECT_EQ(Names("editor").size(), size_t(count));
    }
}

TEST(DataSetNames, PlainNamesOnly)
{
    const struct {
        const char* name;
        int plain;
    } cases[] = {
        {"Standard", 1}, {"Liga 2024", 1}, {"sixteen chars 16", 1}, {"x", 1}, {"Ümlaut ok", 1}, {"a.b", 1},
        {"", 0}, {".", 0}, {"..", 0}, {"..\\evil", 0}, {"../evil", 0}, {"a\\b", 0}, {"a/b", 0}, {"c:evil", 0},
        {"\\root", 0}, {" lead", 0}, {"trail ", 0}, {".hidden", 0}, {"trail.", 0}, {"seventeen chars17", 0},
        {"tab\there", 0}, {"line\nfeed", 0}, {"del\x7f", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainFolderName(c.name), c.plain) << c.name;
    }
    EXPECT_EQ(IsPlainFolderName(nullptr), 0);
}

// Names typed into the chooser that are not plain folder names are refused with a message naming them:
// the chooser stays open, the table prefix is unchanged and nothing is made anywhere. A plain name of 16
// characters is made, taken and listed.
TEST_F(MainMenuTest, HostileDataSetNamesAreRefused)
{
    MakeFolders({"editor/Standard"});
    const std::vector<std::string> homeBefore = Names("");
    const char* hostile[] = {"..",           "..\\twk21evil", "../twk21evil", "a\\b",   "c:twk21evil",
                             "\\twk21evil", "/tmp/twk21evil", " lead",        "trail.", ".hidden",
                             "tab\there"};
    const bool absoluteBefore = platform::FileExists("/tmp/twk21evil");
    const std::string sentinel = "Editor\\Sentinel\\";
    CopyString(TablePrefix, sentinel.c_str());
    std::vector<std::string> said(std::size(hostile));
    std::vector<std::string> prefixes(std::size(hostile));
    user.Then(user.Click(START_EDIT_DATABASE));
    for (size_t i = 0; i < std::size(hostile); i++) {
        user.Then(user.On(DATA_SET_NAME, [&, i](Window* w) { w->SetInputText(DATA_SET_NAME, hostile[i]); }));
        user.Then(user.Click(DATA_SET_OK));
        user.Then(user.Answer(&said[i], 0));
        user.Then(user.On(DATA_SET_OK, [&, i](Window*) { prefixes[i] = TablePrefix; }));
    }
    std::vector<std::string> listed;
    // The field takes no more than a name may have.
    std::string cut;
    user.Then(user.On(DATA_SET_NAME, [&](Window* w) {
        w->SetInputText(DATA_SET_NAME, "seventeen chars17");
        cut = w->GetInputText(DATA_SET_NAME);
        w->SetInputText(DATA_SET_NAME, "sixteen chars 16");
    }));
    user.Then(user.Click(DATA_SET_OK));
    user.Then(user.Click(DATABASE_CHANGE_DATA_SET));
    user.Then(user.On(DATA_SET_OK, [&](Window* w) { listed = Rows(w); }));
    user.Then(user.Click(DATA_SET_BACK));
    user.Then(user.Click(DATABASE_BACK));
    user.Then(user.Click(START_QUIT));
    RunEditor();
    for (size_t i = 0; i < std::size(hostile); i++) {
        SCOPED_TRACE(hostile[i]);
        EXPECT_EQ(prefixes[i], sentinel);
        std::string shown = hostile[i];
        EXPECT_NE(said[i].find(shown.substr(0, shown.find('\t'))), std::string::npos) << said[i];
    }
    EXPECT_EQ(Names("editor"), (std::vector<std::string>{"sixteen chars 16", "Standard"}));
    EXPECT_EQ(listed, (std::vector<std::string>{"sixteen chars 16", "Standard"}));
    EXPECT_EQ(Names(""), homeBefore);
    EXPECT_FALSE(platform::FileExists(Path("../twk21evil").c_str()));
    EXPECT_EQ(platform::FileExists("/tmp/twk21evil"), absoluteBefore);
    EXPECT_EQ(cut, "seventeen chars1");
    EXPECT_STREQ(TablePrefix, "Editor\\sixteen chars 16\\");
}

// A default data set that cannot be made (its name is taken by a file) is a cancel: the message names
// it, the start page comes back and the table prefix is the one before.
TEST_F(MainMenuTest, DefaultDataSetThatCannotBeMadeIsACancel)
{
    ASSERT_TRUE(platform::WriteWholeFile(Path(std::string("editor/") + GetText(76)).c_str(), "x", 1));
    CopyString(TablePrefix, "Editor\\Before\\");
    std::string said;
    int startShown = 0;
    user.Then(user.Click(START_EDIT_DATABASE));
    user.Then(user.Answer(&said, 0));
    user.Then(user.On(START_QUIT, [&](Window* w) { startShown = w->visible; }));
    user.Then(user.Click(START_QUIT));
    RunEditor();
    EXPECT_NE(said.find(GetText(76)), std::string::npos) << said;
    EXPECT_EQ(startShown, 1);
    EXPECT_FALSE(QuitEvent().IsSet());
    EXPECT_STREQ(TablePrefix, "Editor\\Before\\");
}

// The player table's version as a table: missing, 1.0 (message 63, accepted), 1.1, 1.2 (message 65,
// refused), another table's header (accepted); in ScenarioMode the scenario's table is read.
TEST_F(MainMenuTest, CheckDataVersion)
{
    const struct {
        const char* what;
        double version;  // 0: no table
        const char* header;
        int accepted;
        int message;  // the language text shown, 0 none
    } cases[] = {
        {"missing", 0, nullptr, 1, 0},      {"1.0", 1.0, "TWK Spieler", 1, 63}, {"1.1", 1.1, "TWK Spieler", 1, 0},
        {"1.2", 1.2, "TWK Spieler", 0, 65}, {"foreign header", 1.2, "TWK Verein", 1, 0},
    };
    for (int scenario : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (scenario ? " in a scenario" : ""));
            platform::RemoveTree(Path("editor/Set").c_str());
            platform::RemoveTree(Path("szenario/Sc").c_str());
            MakeFolders({"editor/Set", "szenario/Sc"});
            if (c.version > 0) WritePlayerTable(scenario ? "szenario/Sc" : "editor/Set", c.version, c.header);
            // The other folder holds a table that would be refused.
            WritePlayerTable(scenario ? "editor/Set" : "szenario/Sc", 1.2);
            CopyString(TablePrefix, "Editor\\Set\\");
            CopyString(ScenarioPath, "Szenario\\Sc\\");
            ScenarioMode = scenario;
            std::string said;
            const size_t before = user.StepsDone();
            if (c.message) user.Then(user.Answer(&said, 0));
            EXPECT_EQ(CheckDataVersion(), c.accepted);
            EXPECT_EQ(user.StepsDone() - before, c.message ? 1u : 0u);
            if (c.message) {
                EXPECT_EQ(said, GetText(c.message));
            }
        }
    }
}

// A data set of a newer version is refused and the chooser stays open with the table prefix as before;
// an older one is taken after its message.
TEST_F(MainMenuTest, ChooserRefusesANewerDataSet)
{
    MakeFolders({"editor/New", "editor/Old"});
    WritePlayerTable("editor/New", 1.2);
    WritePlayerTable("editor/Old", 1.0);
    CopyString(TablePrefix, "Editor\\Before\\");
    std::string refused, older, prefixAfterRefusal;
    user.Then(user.Click(START_EDIT_DATABASE));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(DATA_SET_OK));
    user.Then(user.Answer(&refused, 0));
    user.Then(user.On(DATA_SET_OK, [&](Window*) { prefixAfterRefusal = TablePrefix; }));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(DATA_SET_OK));
    user.Then(user.Answer(&older, 0));
    user.Then(user.Click(DATABASE_BACK));
    user.Then(user.Click(START_QUIT));
    RunEditor();
    EXPECT_EQ(refused, GetText(65));
    EXPECT_EQ(prefixAfterRefusal, "Editor\\Before\\");
    EXPECT_EQ(older, GetText(63));
    EXPECT_STREQ(TablePrefix, "Editor\\Old\\");
}

namespace {

// A scenario folder holding a read-only file, a read-only subfolder with a file, a link to a folder
// outside the tree, a link whose target is gone, and a file whose name holds backslashes that lead to
// the file outside.
void FillHostileScenario(const std::string& folder, const std::string& outside)
{
    ASSERT_TRUE(platform::WriteWholeFile((folder + "/spieler.twk").c_str(), "x", 1));
    ASSERT_TRUE(platform::SetPermissions((folder + "/spieler.twk").c_str(), 0444));
    ASSERT_TRUE(platform::MakeDirectory((folder + "/pics").c_str()) == platform::MakeDirResult::Created);
    ASSERT_TRUE(platform::WriteWholeFile((folder + "/pics/a.spr").c_str(), "x", 1));
    ASSERT_TRUE(platform::SetPermissions((folder + "/pics").c_str(), 0555));
    ASSERT_TRUE(platform::MakeSymbolicLink(outside.c_str(), (folder + "/out").c_str()));
    ASSERT_TRUE(platform::MakeSymbolicLink((outside + "/gone").c_str(), (folder + "/dangling").c_str()));
    // Made under its bytes on disk: through the program's names it would be the file outside.
    FILE* f = fopen((platform::MapPath(folder.c_str()) + "/..\\..\\export\\target\\keep.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
}

}  // namespace

// The tree goes with its read-only parts and links; what a link points to stays, and so does the file
// a name with a separator would have reached outside the tree.
TEST_F(MainMenuTest, DeleteFolderTreeNeverFollowsALink)
{
    const std::string outside = Path("export/target");
    MakeFolders({"export/target", "szenario/Doomed"});
    ASSERT_TRUE(platform::WriteWholeFile((outside + "/keep.txt").c_str(), "keep", 4));
    FillHostileScenario(Path("szenario/Doomed"), outside);
    const std::string link = Path("szenario/Link");
    ASSERT_TRUE(platform::MakeSymbolicLink(outside.c_str(), link.c_str()));

    DeleteFolderTree((std::string(HomePath) + "\\Szenario\\Doomed").c_str());
    EXPECT_FALSE(platform::FileExists(Path("szenario/Doomed").c_str()));
    // A scenario that is itself a link loses the link only.
    DeleteFolderTree((std::string(HomePath) + "\\Szenario\\Link\\").c_str());
    EXPECT_FALSE(std::filesystem::is_symlink(platform::MapPath(link.c_str())));
    EXPECT_TRUE(platform::IsRegularFile((outside + "/keep.txt").c_str()));
    EXPECT_EQ(Names("szenario"), std::vector<std::string>{});
    DeleteFolderTree((std::string(HomePath) + "\\Szenario\\Missing").c_str());
    EXPECT_TRUE(platform::IsDirectory(Path("szenario").c_str()));
}

// 15 scenarios: the first is marked, the list scrolls it out of sight, and Delete asks about it by name;
// no keeps it, yes deletes its whole folder (read-only parts and links included) and nothing else.
TEST_F(MainMenuTest, DeleteRemovesTheMarkedScenarioAfterScrolling)
{
    std::vector<std::string> names = Numbered("Scenario %02d", 1, 15);
    for (const std::string& n : names) MakeFolders({"szenario/" + n});
    const std::string outside = Path("export/target");
    MakeFolders({"export/target"});
    ASSERT_TRUE(platform::WriteWholeFile((outside + "/keep.txt").c_str(), "keep", 4));
    FillHostileScenario(Path("szenario/Scenario 01"), outside);

    std::string askedNo, askedYes;
    std::vector<std::string> scrolled, afterNo, afterYes;
    bool arrowsAfter = true;
    user.Then(user.Click(START_SCENARIOS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(LIST_DOWN));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) { scrolled = Rows(w); }));
    user.Then(user.Click(SCENARIO_DELETE));
    user.Then(user.Answer(&askedNo, 1));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) { afterNo = Rows(w); }));
    user.Then(user.Click(SCENARIO_DELETE));
    user.Then(user.Answer(&askedYes, 0));
    user.Then(user.On(LIST_CANCEL, [&](Window* w) {
        afterYes = Rows(w);
        arrowsAfter = w->IsGadgetVisible(LIST_UP) || w->IsGadgetVisible(LIST_DOWN) || w->IsGadgetVisible(LIST_SCROLL);
    }));
    user.Then(user.Click(LIST_CANCEL));
    user.Then(user.Click(START_QUIT));
    RunEditor();

    EXPECT_EQ(scrolled, std::vector<std::string>(names.begin() + 1, names.end()));
    EXPECT_EQ(afterNo, scrolled);
    EXPECT_EQ(askedNo, std::string(GetText(2)) + "\nScenario 01");
    EXPECT_EQ(askedYes, askedNo);
    EXPECT_EQ(afterYes, std::vector<std::string>(names.begin() + 1, names.end()));
    EXPECT_FALSE(arrowsAfter);
    EXPECT_EQ(Names("szenario"), std::vector<std::string>(names.begin() + 1, names.end()));
    EXPECT_TRUE(platform::IsRegularFile((outside + "/keep.txt").c_str()));
}

// Open refuses a scenario of a newer version and opens one without tables: the scenario menu reads the
// scenario's folder in ScenarioMode, which outlasts the menu until the next chooser. New asks for a
// listed data set (OK needs a mark) and runs the scenario editor.
TEST_F(MainMenuTest, ScenarioChooserOpensAndStartsNewScenarios)
{
    MakeFolders({"szenario/Alpha", "szenario/Beta", "editor/Standard"});
    WritePlayerTable("szenario/Alpha", 1.2);
    std::string refused, viewed, made;
    int modeAfterRefusal = -1, modeInMenu = -1, modeBack = -1, modeInChooser = -1, nameFieldShown = -1;
    std::string prefixInMenu;
    user.Then(user.Click(START_SCENARIOS));
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(SCENARIO_OPEN));
    user.Then(user.Answer(&refused, 0));
    user.Then(user.On(SCENARIO_OPEN, [&](Window*) { modeAfterRefusal = ScenarioMode; }));
    user.Then(user.Click(LIST_ROW_FIRST + 1));
    user.Then(user.Click(SCENARIO_OPEN));
    user.Then(user.On(SCENARIO_MENU_BACK, [&](Window*) {
        modeInMenu = ScenarioMode;
        prefixInMenu = TablePrefix;
    }));
    user.Then(user.Click(SCENARIO_MENU_PLAYERS));
    user.Then(user.On(PLAYER_BACK, [&](Window* w) { viewed = TextOf(w, PLAYER_TITLE); }));
    user.Then(user.Click(PLAYER_BACK));
    user.Then(user.Click(SCENARIO_MENU_BACK));
    user.Then(user.On(START_QUIT, [&](Window*) { modeBack = ScenarioMode; }));
    user.Then(user.Click(START_SCENARIOS));
    user.Then(user.On(SCENARIO_NEW, [&](Window*) { modeInChooser = ScenarioMode; }));
    user.Then(user.Click(SCENARIO_NEW));
    user.Then(user.On(DATA_SET_OK, [&](Window* w) { nameFieldShown = w->IsGadgetVisible(DATA_SET_NAME); }));
    user.Then(user.Click(DATA_SET_OK));  // nothing is marked: nothing happens
    user.Then(user.Click(LIST_ROW_FIRST));
    user.Then(user.Click(DATA_SET_OK));
    user.Then(user.On(SCENARIO_PAGE_BACK, [&](Window* w) { made = TextOf(w, SCENARIO_PAGE_TITLE); }));
    user.Then(user.Click(SCENARIO_PAGE_BACK));
    user.Then(user.On(START_VERSION, [](Window*) {}));  // the start page is back on top
    user.Then(user.Click(START_QUIT));
    RunEditor();
    EXPECT_EQ(refused, GetText(65));
    EXPECT_EQ(modeAfterRefusal, 0);
    EXPECT_EQ(modeInMenu, 1);
    EXPECT_EQ(prefixInMenu, "Szenario\\Beta\\");
    EXPECT_EQ(viewed, GetText(423));
    EXPECT_EQ(modeBack, 1);
    EXPECT_EQ(modeInChooser, 0);
    EXPECT_EQ(nameFieldShown, 0);
    EXPECT_NE(made.find(GetText(386)), std::string::npos) << made;
    EXPECT_STREQ(TablePrefix, "Editor\\Standard\\");
}

TEST_F(MainMenuTest, NationListSortedWithoutRegardToCase)
{
    MainMenu mainMenu(menu.get());
    ASSERT_NE(SortedNationNames, nullptr);
    int n = 0;
    while (SortedNationNames[n]) n++;
    ASSERT_EQ(n, NATION_COUNT);
    for (int p = 1; p < n; p++) {
        EXPECT_LE(CompareNoCase(SortedNationNames[p - 1], SortedNationNames[p]), 0) << p;
    }
    for (int i = 0; i < n; i++) {
        EXPECT_STREQ(SortedNationNames[NationSortIndex[i]], NationTexts[i]);
        EXPECT_EQ(NationFromSortedPosition(NationSortIndex[i]), i);
    }
    EXPECT_EQ(NationFromSortedPosition(n), -1);
    FreeNationList();
    EXPECT_EQ(SortedNationNames, nullptr);
    EXPECT_EQ(NationSortIndex, nullptr);
    EXPECT_EQ(NationFromSortedPosition(0), -1);
}
