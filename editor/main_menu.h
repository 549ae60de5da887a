// The editor's top-level flow: the start menu and the pages it leads to, the current table context
// and the sorted nation list of every nation pop-up.
#pragma once

#include "menu/gadget.h"
#include "menu/menu_all.h"

#include <cstdint>

class MenuSystem;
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

// The start menu's gadgets.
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

// The information page's one button, which closes it.
enum InfoPageId : int {
    INFO_CLOSE = 1002,
};

// One gadget of a menu page. A TextButton gets a label of the same text, labelId, created before it.
struct MenuPageGadget {
    int id;
    GadgetKind kind;  // GADGET_TEXT or GADGET_TEXT_BUTTON
    int x, y;
    int text;         // language text
    int labelId;      // TextButtons only
};
extern const MenuPageGadget START_MENU_GADGETS[];
extern const int START_MENU_GADGET_COUNT;
// Labels are centred on this x, 4 pixels below their button.
constexpr int START_MENU_LABEL_X = 406;
constexpr int MENU_LABEL_DROP = 4;
// Every menu button's caption is centred in a box this wide.
constexpr int MENU_BUTTON_BOX_WIDTH = 400;

class MainMenu {
public:
    // Builds the nation list.
    explicit MainMenu(MenuSystem* menu);
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The whole editor run: returns when the user quits or the quit event is set.
    void Run();
    void OnStartMenu(Window* window, int id, int message, MenuParam param);
    void ShowInfoPage();
    void OnInfoPage(Window* window, int id, int message, MenuParam param);

    MenuSystem* menu;
    int32_t pageId;
    Window* page;
    int32_t done;  // ends the modal loop that is running
};

// Frees the nation list; both pointers become null.
void FreeNationList();
// The first nation whose sorted position is position; -1 when there is none.
int NationFromSortedPosition(int position);
// qsort comparison of two name pointers, without regard to case.
int CompareNationNames(const void* a, const void* b);
// Makes the data folders below HomePath that are missing.
void CreateDataFolders();

// The pages, created hidden with their callbacks (window user data still to be set): the window, its id
// through id; null when the window cannot be had.
Window* CreateStartMenuWindow(MenuSystem* menu, int* id);
Window* CreateInfoPageWindow(MenuSystem* menu, int* id);
void StartMenuCallback(Window* window, MenuParam id, int message, MenuParam param);
void InfoPageCallback(Window* window, MenuParam id, int message, MenuParam param);
