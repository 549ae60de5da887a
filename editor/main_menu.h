// The editor's top-level flow: the start menu and the pages it leads to (database menu, scenario menu,
// information page, the data-set and scenario choosers), the current table context and the sorted
// nation list of every nation pop-up.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

#include <cstdint>
#include <string>
#include <vector>

class ClubEditor;
class Exporter;
class Importer;
class LeagueEditor;
class MenuSystem;
class PlayerEditor;
class ScenarioEditor;
class Window;

constexpr int TABLE_PATH_SIZE = 260;

// The folder of the current tables below HomePath, ending in '\': "Editor\<data set>\", or the opened
// scenario's folder.
extern char TablePrefix[TABLE_PATH_SIZE];
// "Szenario\<name>\" of the scenario being opened.
extern char ScenarioPath[TABLE_PATH_SIZE];
// 1 while an opened scenario is viewed: the editors show their data read-only.
extern int32_t ScenarioMode;
// The nation names sorted without regard to case (null end), and each nation's place among them.
extern char** SortedNationNames;
extern int32_t* NationSortIndex;

// The folders of the data sets and of the scenarios below HomePath.
constexpr char DATA_SET_FOLDER[] = "Editor\\";
constexpr char SCENARIO_FOLDER[] = "Szenario\\";
// The longest data-set or scenario name a chooser lists or takes.
constexpr int MAX_DATA_SET_NAME = 16;
// The data version the editor writes.
constexpr double DATA_VERSION = 1.1;

enum StartMenuId : int {
    START_TITLE = 1000,
    START_VERSION = 6113,
    START_EDIT_DATABASE = 5000,
    START_SCENARIOS = 5001,
    START_EXPORT = 5004,
    START_IMPORT = 5005,
    START_INFORMATION = 5002,
    START_QUIT = 5003,
    START_LABEL_EDIT_DATABASE = 6132,
    START_LABEL_SCENARIOS = 6131,
    START_LABEL_EXPORT = 3004,
    START_LABEL_IMPORT = 3005,
    START_LABEL_INFORMATION = 6130,
    START_LABEL_QUIT = 6129,
};

enum DatabaseMenuId : int {
    DATABASE_TITLE = 2005,
    DATABASE_CHANGE_DATA_SET = 2000,
    DATABASE_PLAYERS = 2001,
    DATABASE_CLUBS = 2002,
    DATABASE_LEAGUES = 2003,
    DATABASE_BACK = 2004,
    DATABASE_LABEL_CHANGE_DATA_SET = 1010,
    DATABASE_LABEL_PLAYERS = 1003,
    DATABASE_LABEL_CLUBS = 1002,
    DATABASE_LABEL_LEAGUES = 1001,
    DATABASE_LABEL_BACK = 1000,
};

// The database menu's modes.
enum DatabaseMode : int { DATABASE_EDIT = 0, DATABASE_EXPORT = 1, DATABASE_IMPORT = 2 };

enum ScenarioMenuId : int {
    SCENARIO_MENU_TITLE = 2006,
    SCENARIO_MENU_PLAYERS = 2001,
    SCENARIO_MENU_CLUBS = 2002,
    SCENARIO_MENU_LEAGUES = 2003,
    SCENARIO_MENU_EDITOR = 2004,
    SCENARIO_MENU_BACK = 2005,
    SCENARIO_MENU_LABEL_PLAYERS = 1003,
    SCENARIO_MENU_LABEL_CLUBS = 1002,
    SCENARIO_MENU_LABEL_LEAGUES = 1001,
    SCENARIO_MENU_LABEL_EDITOR = 1000,
    SCENARIO_MENU_LABEL_BACK = 1012,
};

// The information page's one button, which closes it.
enum InfoPageId : int {
    INFO_CLOSE = 1002,
};

// The data-set chooser's own gadgets; the list's are those of the list windows.
enum DataSetChooserId : int {
    DATA_SET_OK = 1013,
    DATA_SET_NAME_FRAME_LEFT = 1332,
    DATA_SET_NAME_FRAME_RIGHT = 1333,
    DATA_SET_NAME = 1334,
    DATA_SET_EDIT_ICON = 1336,
    DATA_SET_BACK = 1337,
};

// What the scenario chooser adds to the plain list.
enum ScenarioChooserId : int {
    SCENARIO_OPEN = 1013,
    SCENARIO_NEW = 1331,
    SCENARIO_DELETE = 1332,
};

// The outcome of the last chooser.
enum ChooserResult : int32_t {
    CHOSEN_DATA_SET = 0,
    CHOOSER_LEFT = -1,
    CHOSEN_NEW_SCENARIO = 1,
    CHOSEN_OPEN_SCENARIO = 2,
};

// The database menu's texts by mode: its title and each button with its label.
struct DatabaseModeText {
    int id;
    int labelId;  // -1 for the title
    int text[3];  // by DatabaseMode
};

// The pages' tables. The menu buttons' labels lie under them, centred on these x.
constexpr int START_MENU_LABEL_X = 406;
constexpr int SCENARIO_MENU_LABEL_X = 399;
constexpr int MENU_LABEL_DROP = 4;
// Every menu button's caption is centred in a box this wide.
constexpr int MENU_BUTTON_BOX_WIDTH = 400;
extern const ScreenTable START_MENU_TABLE;
extern const ScreenTable DATABASE_MENU_TABLE;  // the edit mode's texts
extern const DatabaseModeText DATABASE_MODE_TEXTS[];
extern const int DATABASE_MODE_TEXT_COUNT;
extern const ScreenTable SCENARIO_MENU_TABLE;
extern const ScreenTable INFO_PAGE_TABLE;
extern const ScreenTable DATA_SET_CHOOSER_TABLE;
extern const ScreenTable SCENARIO_CHOOSER_TABLE;  // added to the plain list

class MainMenu {
public:
    // Builds the nation list.
    explicit MainMenu(MenuSystem* menu);
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The whole editor run: returns when the user quits or the quit event is set.
    void Run();
    void OnStartMenu(Window* window, int id, int message, MenuParam param);

    // The database menu in the mode the flags give (import before export, else edit), after a data set
    // was chosen.
    void RunDatabaseMenu();
    void OnDatabaseMenu(Window* window, int id, int message, MenuParam param);

    // Lets the user choose or make a data set (existingOnly: only a listed one); result tells how it
    // ended, TablePrefix names the data set taken.
    void ChooseDataSet(int existingOnly);
    // Lists the data sets from the scroll bar's value; no data set at all makes the default one and
    // takes it.
    void ListDataSets(Window* window);
    void OnDataSetChooser(Window* window, int id, int message, MenuParam param);

    // Scenarios: open one read-only, make a new one from a data set, or delete one.
    void RunScenarioFlow();
    void ChooseScenario();
    void ListScenarios(Window* window);
    void OnScenarioChooser(Window* window, int id, int message, MenuParam param);
    void OnScenarioMenu(Window* window, int id, int message, MenuParam param);

    void ShowInfoPage();
    void OnInfoPage(Window* window, int id, int message, MenuParam param);

    MenuSystem* menu;
    int32_t pageId;
    Window* page;
    int32_t done;    // ends the modal loop that is running
    int32_t chosen;  // ends the data-set chooser's loop
    PlayerEditor* playerEditor;
    ClubEditor* clubEditor;
    LeagueEditor* leagueEditor;
    ScenarioEditor* scenarioEditor;
    // The entry of the running chooser that is marked ("" for none): a mark belongs to its entry and
    // stays with it while the list scrolls.
    std::string markedName;
    std::vector<std::string> listed;  // the running chooser's entries, in list order
    int32_t scrollPosition;           // the first listed entry shown
    int32_t result;                   // ChooserResult of the last chooser
    int32_t importMode, exportMode;
    Exporter* exporter;
    Importer* importer;

private:
    // Hides the window, runs a new editor of the kind held in field, deletes it and shows the window.
    template <class Editor>
    void RunEditor(Editor** field, int windowId);
    // A chooser's window from its layout, with nothing marked and the list at its top; null (result
    // CHOOSER_LEFT) when it cannot be had.
    Window* StartChooser(Window* (*create)(MenuSystem*, int*), int* id);
    // Arrows, scroll bar and rows of either chooser: 1 when the message was one of theirs (the list is
    // to be shown again); a row's mark is taken or dropped.
    int OnChooserList(Window* window, int id, int message, MenuParam param);
    // Lists the folders of a chooser (DATA_SET_FOLDER or SCENARIO_FOLDER) into its rows; their count.
    int ListFolders(Window* window, const char* folder);
    // The data set of the name becomes the current one, made when missing; 0 (TablePrefix unchanged)
    // when the name is refused, the folder cannot be made or the version check refuses it.
    int TakeDataSet(const char* name, int checkVersion);
};

// Builds the nation list from the nation texts (freeing an older one).
void BuildNationList();
// Frees the nation list; both pointers become null.
void FreeNationList();
// The first nation whose sorted position is position; -1 when there is none.
int NationFromSortedPosition(int position);
// qsort comparison of two name pointers, without regard to case.
int CompareNationNames(const void* a, const void* b);

// Whether a typed or listed name may become a folder of "Editor\", "Szenario\" or "export\": 1 to
// maxLength characters, no separator, colon or control character, not "." or "..", no leading or
// trailing dot or blank.
int IsPlainFolderName(const char* name, int maxLength = MAX_DATA_SET_NAME);
// The player table of the current data set (of the opened scenario in ScenarioMode): 1 to go on with
// it, 0 when it is of a newer version. A missing or foreign table is accepted; an older one is
// accepted after a message.
int CheckDataVersion();
// The file "%s\%s%s.twk" of HomePath, the current tables' folder (the opened scenario's in
// ScenarioMode) and the table name.
std::string TablePath(const char* table);
// Makes the data folders below HomePath that are missing.
void CreateDataFolders();
// Deletes a folder with everything in it, read-only files included; a symbolic link is removed, never
// followed. Failures are passed over.
void DeleteFolderTree(const char* path);

// The pages, created hidden with their callbacks (window user data still to be set): the window, its id
// through id; null when the window cannot be had.
Window* CreateStartMenuWindow(MenuSystem* menu, int* id);
Window* CreateDatabaseMenuWindow(MenuSystem* menu, int* id, int mode);
Window* CreateScenarioMenuWindow(MenuSystem* menu, int* id);
Window* CreateInfoPageWindow(MenuSystem* menu, int* id);
Window* CreateDataSetWindow(MenuSystem* menu, int* id);
// The plain list with the scenario chooser's title and buttons.
Window* CreateScenarioChooserWindow(MenuSystem* menu, int* id);
void StartMenuCallback(Window* window, MenuParam id, int message, MenuParam param);
void DatabaseMenuCallback(Window* window, MenuParam id, int message, MenuParam param);
void ScenarioMenuCallback(Window* window, MenuParam id, int message, MenuParam param);
void DataSetChooserCallback(Window* window, MenuParam id, int message, MenuParam param);
void InfoPageCallback(Window* window, MenuParam id, int message, MenuParam param);
