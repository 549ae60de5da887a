// The start menu and the pages it leads to.
#include "editor/main_menu.h"

#include "core/language.h"
#include "editor/club_editor.h"
#include "editor/exporter.h"
#include "editor/importer.h"
#include "editor/league_editor.h"
#include "editor/player_editor.h"
#include "editor/scenario_editor.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/window.h"

#include <cstring>

#include "core/safeguards.h"

char TablePrefix[TABLE_PATH_SIZE];
char ScenarioPath[TABLE_PATH_SIZE];
int32_t ScenarioMode = 0;

namespace {

const char kMenuFont[] = "BANKGOTHIC_16.fnt";

constexpr ScreenGadget PageTitle(int id, int text)
{
    return TextAt(id, 274, 6, "SERPENTINELIGHT_32.fnt", text, 0xFFFFFF);
}
// A menu button's label: its text in the page font, dark, under the button and a little lower.
constexpr ScreenGadget MenuLabel(int id, int x, int buttonY, int text)
{
    return TextAt(id, x, buttonY + MENU_LABEL_DROP, kMenuFont, text, 0x0C1C2D, SG_CENTRED);
}
constexpr ScreenGadget MenuButton(int id, int x, int y, int text)
{
    return TextButtonAt(id, x, y, kMenuFont, text, "txtmrk06_00.spr", MENU_BUTTON_BOX_WIDTH, SG_CENTRED, 0xFFFFFF,
                        0x00FFFF, 0xC8C8C8);
}

const ScreenGadget kStartMenu[] = {
    PageTitle(START_TITLE, 325),
    TextAt(START_VERSION, 729, 563, "BANKGOTHIC_08.fnt", 405, 0xFFFFFF, SG_CENTRED),
    MenuLabel(START_LABEL_EDIT_DATABASE, START_MENU_LABEL_X, 189, 420),
    MenuButton(START_EDIT_DATABASE, 198, 189, 420),
    MenuLabel(START_LABEL_SCENARIOS, START_MENU_LABEL_X, 243, 421),
    MenuButton(START_SCENARIOS, 198, 243, 421),
    MenuLabel(START_LABEL_EXPORT, START_MENU_LABEL_X, 297, 438),
    MenuButton(START_EXPORT, 198, 297, 438),
    MenuLabel(START_LABEL_IMPORT, START_MENU_LABEL_X, 347, 442),
    MenuButton(START_IMPORT, 198, 347, 442),
    MenuLabel(START_LABEL_INFORMATION, START_MENU_LABEL_X, 397, 418),
    MenuButton(START_INFORMATION, 198, 397, 418),
    MenuLabel(START_LABEL_QUIT, START_MENU_LABEL_X, 442, 315),
    MenuButton(START_QUIT, 198, 442, 315),
};

const ScreenGadget kDatabaseMenu[] = {
    PageTitle(DATABASE_TITLE, 435),
    MenuLabel(DATABASE_LABEL_CHANGE_DATA_SET, START_MENU_LABEL_X, 146, 355),
    MenuButton(DATABASE_CHANGE_DATA_SET, 198, 146, 355),
    MenuLabel(DATABASE_LABEL_PLAYERS, START_MENU_LABEL_X, 189, 372),
    MenuButton(DATABASE_PLAYERS, 198, 189, 372),
    MenuLabel(DATABASE_LABEL_CLUBS, START_MENU_LABEL_X, 243, 397),
    MenuButton(DATABASE_CLUBS, 198, 243, 397),
    MenuLabel(DATABASE_LABEL_LEAGUES, START_MENU_LABEL_X, 297, 337),
    MenuButton(DATABASE_LEAGUES, 198, 297, 337),
    MenuLabel(DATABASE_LABEL_BACK, START_MENU_LABEL_X, 342, 429),
    MenuButton(DATABASE_BACK, 198, 342, 429),
};

const ScreenGadget kScenarioMenu[] = {
    PageTitle(SCENARIO_MENU_TITLE, 436),
    MenuLabel(SCENARIO_MENU_LABEL_PLAYERS, SCENARIO_MENU_LABEL_X, 171, 423),
    MenuButton(SCENARIO_MENU_PLAYERS, 191, 171, 423),
    MenuLabel(SCENARIO_MENU_LABEL_CLUBS, SCENARIO_MENU_LABEL_X, 225, 425),
    MenuButton(SCENARIO_MENU_CLUBS, 191, 225, 425),
    MenuLabel(SCENARIO_MENU_LABEL_LEAGUES, SCENARIO_MENU_LABEL_X, 279, 422),
    MenuButton(SCENARIO_MENU_LEAGUES, 191, 279, 422),
    MenuLabel(SCENARIO_MENU_LABEL_EDITOR, SCENARIO_MENU_LABEL_X, 324, 424),
    MenuButton(SCENARIO_MENU_EDITOR, 191, 324, 424),
    MenuLabel(SCENARIO_MENU_LABEL_BACK, SCENARIO_MENU_LABEL_X, 373, 429),
    MenuButton(SCENARIO_MENU_BACK, 191, 373, 429),
};

const ScreenGadget kInfoPage[] = {
    ButtonAt(INFO_CLOSE, 599, 556, "E_SUBBUT04_00.spr"),
};

MainMenu* Owner(Window* window) { return window ? static_cast<MainMenu*>(window->userData) : nullptr; }

// A full-screen page on its picture with the table's gadgets.
Window* CreatePage(MenuSystem* menu, const char* picture, WindowCallback callback, const ScreenTable& table, int* id)
{
    *id = menu->CreateRequester(picture, callback);
    Window* window = menu->FindWindow(*id);
    if (window) AddScreenGadgets(window, table.rows, table.count);
    return window;
}

// Creates the page with the menu as its owner, runs it until done or the quit event, then deletes it
// and clears done.
void RunPage(MainMenu* owner, Window* window)
{
    if (!window) return;
    window->userData = owner;
    RunModal(owner->menu, window, &owner->done);
    owner->menu->DeleteWindow(window);
    owner->done = 0;
}

}  // namespace

const ScreenTable START_MENU_TABLE = MakeScreenTable("start menu", kStartMenu);
const ScreenTable DATABASE_MENU_TABLE = MakeScreenTable("database menu", kDatabaseMenu);
const ScreenTable SCENARIO_MENU_TABLE = MakeScreenTable("scenario menu", kScenarioMenu);
const ScreenTable INFO_PAGE_TABLE = MakeScreenTable("information page", kInfoPage);

const DatabaseModeText DATABASE_MODE_TEXTS[] = {
    {DATABASE_TITLE, -1, {435, 438, 442}},
    {DATABASE_PLAYERS, DATABASE_LABEL_PLAYERS, {372, 440, 444}},
    {DATABASE_CLUBS, DATABASE_LABEL_CLUBS, {397, 441, 445}},
    {DATABASE_LEAGUES, DATABASE_LABEL_LEAGUES, {337, 439, 443}},
};
const int DATABASE_MODE_TEXT_COUNT = int(sizeof DATABASE_MODE_TEXTS / sizeof DATABASE_MODE_TEXTS[0]);

MainMenu::MainMenu(MenuSystem* menu)
    : menu(menu), pageId(-1), page(nullptr), done(0), chosen(0), playerEditor(nullptr), clubEditor(nullptr),
      leagueEditor(nullptr), scenarioEditor(nullptr), scrollPosition(0), result(0), importMode(0), exportMode(0),
      exporter(nullptr), importer(nullptr)
{
    BuildNationList();
}

void MainMenu::Run()
{
    CreateDataFolders();
    page = CreateStartMenuWindow(menu, &pageId);
    if (!page) return;
    page->userData = this;
    page->GadgetPrintf(START_VERSION, "%s: %.02f%s", GetText(405), DATA_VERSION, "b");
    RunModal(menu, page, &done);
    menu->DeleteWindow(page);
    page = nullptr;
    pageId = -1;
}

void MainMenu::OnStartMenu(Window*, int id, int message, MenuParam)
{
    if (message != MM_BUTTON) return;
    switch (id) {
    case START_EDIT_DATABASE:
    case START_SCENARIOS:
    case START_EXPORT:
    case START_IMPORT:
    case START_INFORMATION:
        if (id == START_EXPORT) exportMode = 1;
        if (id == START_IMPORT) importMode = 1;
        menu->HideWindow(pageId);
        if (id == START_SCENARIOS) RunScenarioFlow();
        else if (id == START_INFORMATION) ShowInfoPage();
        else RunDatabaseMenu();
        menu->ShowWindow(pageId);
        break;
    case START_QUIT: done = 1; break;
    default: break;
    }
}

template <class Editor>
void MainMenu::RunEditor(Editor** field, int windowId)
{
    menu->HideWindow(windowId);
    *field = new Editor(menu);
    (*field)->Run();
    delete *field;
    *field = nullptr;
    menu->ShowWindow(windowId);
}

void MainMenu::RunDatabaseMenu()
{
    const int mode = importMode ? DATABASE_IMPORT : exportMode ? DATABASE_EXPORT : DATABASE_EDIT;
    ScenarioMode = 0;
    ChooseDataSet(0);
    if (result != CHOOSER_LEFT) {
        int id = -1;
        RunPage(this, CreateDatabaseMenuWindow(menu, &id, mode));
    }
    importMode = 0;
    exportMode = 0;
}

void MainMenu::OnDatabaseMenu(Window* window, int id, int message, MenuParam)
{
    if (message != MM_BUTTON || !window) return;
    const int mode = importMode ? DATABASE_IMPORT : exportMode ? DATABASE_EXPORT : DATABASE_EDIT;
    switch (id) {
    case DATABASE_CHANGE_DATA_SET: ChooseDataSet(0); return;
    case DATABASE_BACK: done = 1; return;
    case DATABASE_PLAYERS:
    case DATABASE_CLUBS:
    case DATABASE_LEAGUES: break;
    default: return;
    }
    if (mode == DATABASE_EDIT) {
        if (id == DATABASE_PLAYERS) RunEditor(&playerEditor, window->id);
        else if (id == DATABASE_CLUBS) RunEditor(&clubEditor, window->id);
        else RunEditor(&leagueEditor, window->id);
    } else if (mode == DATABASE_EXPORT) {
        // An export runs its dialogs over the menu.
        exporter = new Exporter(menu);
        if (id == DATABASE_PLAYERS) exporter->ExportPlayers();
        else if (id == DATABASE_CLUBS) exporter->ExportClubs();
        else exporter->ExportLeagues();
        delete exporter;
        exporter = nullptr;
    } else {
        menu->HideWindow(window->id);
        importer = new Importer(menu);
        if (id == DATABASE_PLAYERS) importer->ImportPlayers();
        else if (id == DATABASE_CLUBS) importer->ImportClubs();
        else importer->ImportLeagues();
        delete importer;
        importer = nullptr;
        menu->ShowWindow(window->id);
    }
}

void MainMenu::RunScenarioFlow()
{
    ChooseScenario();
    if (result == CHOSEN_NEW_SCENARIO) {
        ChooseDataSet(1);
        if (result == CHOOSER_LEFT) return;
        // The start page is hidden already.
        scenarioEditor = new ScenarioEditor(menu);
        scenarioEditor->Run();
        delete scenarioEditor;
        scenarioEditor = nullptr;
    } else if (result == CHOSEN_OPEN_SCENARIO) {
        memcpy(TablePrefix, ScenarioPath, sizeof TablePrefix);
        int id = -1;
        RunPage(this, CreateScenarioMenuWindow(menu, &id));
    }
}

void MainMenu::OnScenarioMenu(Window* window, int id, int message, MenuParam)
{
    if (message != MM_BUTTON || !window) return;
    switch (id) {
    case SCENARIO_MENU_PLAYERS: RunEditor(&playerEditor, window->id); break;
    case SCENARIO_MENU_CLUBS: RunEditor(&clubEditor, window->id); break;
    case SCENARIO_MENU_LEAGUES: RunEditor(&leagueEditor, window->id); break;
    case SCENARIO_MENU_EDITOR: RunEditor(&scenarioEditor, window->id); break;
    case SCENARIO_MENU_BACK: done = 1; break;
    default: break;
    }
}

void MainMenu::ShowInfoPage()
{
    int id = -1;
    RunPage(this, CreateInfoPageWindow(menu, &id));
}

void MainMenu::OnInfoPage(Window*, int id, int message, MenuParam)
{
    if (message == MM_BUTTON && id == INFO_CLOSE) done = 1;
}

Window* CreateStartMenuWindow(MenuSystem* menu, int* id)
{
    return CreatePage(menu, "Editor.tga", StartMenuCallback, START_MENU_TABLE, id);
}

Window* CreateDatabaseMenuWindow(MenuSystem* menu, int* id, int mode)
{
    Window* window = CreatePage(menu, "Editor.tga", DatabaseMenuCallback, DATABASE_MENU_TABLE, id);
    if (!window || mode < DATABASE_EDIT || mode > DATABASE_IMPORT) return window;
    for (int i = 0; i < DATABASE_MODE_TEXT_COUNT; i++) {
        const DatabaseModeText& t = DATABASE_MODE_TEXTS[i];
        window->GadgetPrintf(t.id, "%s", GetText(t.text[mode]));
        if (t.labelId != -1) window->GadgetPrintf(t.labelId, "%s", GetText(t.text[mode]));
    }
    return window;
}

Window* CreateScenarioMenuWindow(MenuSystem* menu, int* id)
{
    return CreatePage(menu, "Editor.tga", ScenarioMenuCallback, SCENARIO_MENU_TABLE, id);
}

Window* CreateInfoPageWindow(MenuSystem* menu, int* id)
{
    return CreatePage(menu, "editoraol2.tga", InfoPageCallback, INFO_PAGE_TABLE, id);
}

void StartMenuCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (MainMenu* owner = Owner(window)) owner->OnStartMenu(window, int(id), message, param);
}

void DatabaseMenuCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (MainMenu* owner = Owner(window)) owner->OnDatabaseMenu(window, int(id), message, param);
}

void ScenarioMenuCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (MainMenu* owner = Owner(window)) owner->OnScenarioMenu(window, int(id), message, param);
}

void InfoPageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (MainMenu* owner = Owner(window)) owner->OnInfoPage(window, int(id), message, param);
}
