// The scenario editor: the scenario page, the country structure page, the scenario record and folder.
#pragma once

#include "database/scenario_record.h"
#include "editor/club_entry.h"
#include "editor/screen_gadget.h"
#include "menu/menu_all.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

class MenuSystem;
class Window;
struct LeagueRecord;

enum ScenarioPageId : int {
    SCENARIO_PAGE_TITLE = 1000,
    SCENARIO_PAGE_NAME = 6453,
    SCENARIO_PAGE_TEXT = 6458,
    SCENARIO_PAGE_DATE = 6463,
    SCENARIO_PAGE_START_YEAR = 6508,
    SCENARIO_PAGE_COUNTRY_BOX = 5000,   // + country 0..7
    SCENARIO_PAGE_NATION_NAME = 5100,   // + country
    SCENARIO_PAGE_FLAG = 5200,          // + country
    SCENARIO_PAGE_COMPETITION = 5300,   // + competition 0..3: its name
    SCENARIO_PAGE_SWITCH = 6100,        // + competition: on or off
    SCENARIO_PAGE_LOAD = 6001,
    SCENARIO_PAGE_SAVE = 6054,
    SCENARIO_PAGE_NEW = 6362,
    SCENARIO_PAGE_BACK = 6071,
    // Decoration.
    SCENARIO_PAGE_LABEL_NAME = 6454,
    SCENARIO_PAGE_LABEL_TEXT = 6459,
    SCENARIO_PAGE_LABEL_DATE = 6464,
    SCENARIO_PAGE_LABEL_START_YEAR = 6509,
    SCENARIO_PAGE_LABEL_COUNTRIES = 6600,
    SCENARIO_PAGE_LABEL_COMPETITIONS = 6601,
    SCENARIO_PAGE_CUP_LEFT = 6602,
    SCENARIO_PAGE_CUP_RIGHT = 6603,
    SCENARIO_PAGE_RULE = 6604,
    SCENARIO_PAGE_EDIT_ICON = 6610,  // + 0..2, beside the three inputs at the top
};

enum CountryPageId : int {
    COUNTRY_PAGE_TITLE = 1000,
    COUNTRY_PAGE_NATION = 6412,
    COUNTRY_PAGE_FLAG = 6391,
    COUNTRY_PAGE_NATION_NAME = 6404,
    COUNTRY_PAGE_SHAPE = 6458,
    COUNTRY_PAGE_SHAPE_PICTURE = 6513,
    COUNTRY_PAGE_SHAPE_LABEL = 6457,
    COUNTRY_PAGE_CUP = 6434,
    COUNTRY_PAGE_CUP_PICTURE = 6435,
    COUNTRY_PAGE_OPTION = 6573,
    COUNTRY_PAGE_NAME = 6436,
    COUNTRY_PAGE_PLACE_MINUS = 7000,  // + 3 row
    COUNTRY_PAGE_PLACE_PLUS = 7001,   // + 3 row
    COUNTRY_PAGE_PLACE_TEXT = 7002,   // + 3 row
    COUNTRY_PAGE_ROW_LEFT = 4550,     // + 2 row
    COUNTRY_PAGE_ROW_RIGHT = 4551,    // + 2 row
    COUNTRY_PAGE_BACK = 6459,
    COUNTRY_PAGE_LABEL_NATION = 6414,
    COUNTRY_PAGE_LABEL_SHAPE = 6415,
    COUNTRY_PAGE_LABEL_PLACES = 6416,
    // The shape gadgets.
    COUNTRY_PAGE_LEAGUE_BOX = 5000,        // + slot 0..3
    COUNTRY_PAGE_LEAGUE_TEXT = 5400,       // + slot
    COUNTRY_PAGE_EXCHANGE_MINUS = 5500,    // + 3 counter
    COUNTRY_PAGE_EXCHANGE_TEXT = 5501,     // + 3 counter
    COUNTRY_PAGE_EXCHANGE_PLUS = 5502,     // + 3 counter
    COUNTRY_PAGE_EXCHANGE_BACK = 5600,     // + 2 counter, + 1 the right half
    COUNTRY_PAGE_LINE_SPLIT = 6471,
    COUNTRY_PAGE_LINE_TOP = 6473,
    COUNTRY_PAGE_LINE_LEFT = 6481,
    COUNTRY_PAGE_LINE_RIGHT = 6494,
    COUNTRY_PAGE_LINE_MIDDLE = 6495,
    COUNTRY_PAGE_LINE_BOTTOM = 6554,
};

// The page's own messages.
constexpr int SCENARIO_MESSAGE_SAVE = 65440;
constexpr int SCENARIO_MESSAGE_LOAD = 65441;

// League slots and exchange counters each shape shows.
constexpr int SHAPE_TIERS[SCENARIO_SHAPES] = {1, 2, 3, 3, 4, 4};
constexpr int SHAPE_COUNTERS[SCENARIO_SHAPES] = {0, 1, 1, 2, 2, 3};
constexpr int CUP_PLACE_LIMIT = 15;

extern const ScreenTable SCENARIO_PAGE_TABLE;
extern const ScreenTable COUNTRY_PAGE_TABLE;
extern const ScreenTable SHAPE_TABLES[SCENARIO_SHAPES];

class ScenarioEditor {
public:
    explicit ScenarioEditor(MenuSystem* menu);
    ~ScenarioEditor();
    ScenarioEditor(const ScenarioEditor&) = delete;
    ScenarioEditor& operator=(const ScenarioEditor&) = delete;

    // The scenario page. BuildPage makes it (the window, its owner and its focus chain) as Run and New do.
    void Run();
    void BuildPage();
    void New();
    void PreparePage();
    void Refresh();
    void OnScenarioPage(Window* window, int id, int message, MenuParam param);

    // The country structure page of currentCountry.
    void EditCountry();
    void NextShape(int old);
    void OnCountryPage(Window* window, int id, int message, MenuParam param);
    int ChooseLeague();
    void OnLeagueChooser(Window* window, int id, int message, MenuParam param);
    void ShowRowMarks(Window* window, int count);
    void BuildLeagueList();
    void SortLeagueList();
    void BuildClubIndex();
    int CountLeagueClubs(int index);
    int CheckLeagueClash(int index);
    int CheckLevels(int slot);
    int CanRaiseExchange(int counter, int value);
    int UnderPlaceLimit(int row);

    // The record and the folder.
    void BuildRecord(ScenarioRecord* rec);
    void ApplyRecord(ScenarioRecord* rec);
    void Save(const char* table, int noQuestion);
    int Load(const char* table, int noChooser);
    int ConfirmOverwrite(const char* table);
    int AskSave(int flag);
    int IsModified();

    MenuSystem* menu;
    int32_t pageWindowId;
    Window* pageWindow;
    Window* countryWindow;
    int32_t countryWindowId;
    int32_t done;
    // Per country the leagues of its nation (byte 43 the league level), sorted by name; null for none.
    std::vector<LeagueSlot>* leagueLists[SCENARIO_COUNTRIES];
    std::vector<LeagueSlot>* dialogList;
    std::vector<ClubEntry>* clubIndex;
    std::set<std::string> clubNames;  // of the club index, for the club counts
    std::set<int32_t> clubIds;
    int32_t* rowMarks;
    int32_t chosenIndex;
    int32_t competitionOff[SCENARIO_COMPETITIONS];
    int32_t slotLeague[SCENARIO_COUNTRIES][COUNTRY_SLOTS];
    int32_t exchange[SCENARIO_COUNTRIES][COUNTRY_SLOTS];
    int32_t places[SCENARIO_COUNTRIES][SCENARIO_COMPETITIONS];
    int32_t competitionMap[SCENARIO_COUNTRIES][SCENARIO_COMPETITIONS];
    int32_t cupSwitch[SCENARIO_COUNTRIES];
    int32_t chosenSlot;
    int32_t scenarioId;
    int32_t shape[SCENARIO_COUNTRIES];
    SpriteInfo structurePicture;
    int32_t openPopup;
    int32_t tierCount;
    int32_t treeNation;
    SpriteInfo treeFlag;
    int32_t currentCountry;
    int32_t nation[SCENARIO_COUNTRIES];
    SpriteInfo countryFlags[SCENARIO_COUNTRIES];
    char countryName[SCENARIO_COUNTRIES][20];
    int32_t countryOption[SCENARIO_COUNTRIES];
    ScenarioRecord snapshot;
    int32_t leaving;
    int32_t focusChain;
    int32_t startYear;
    int32_t loaded;
    int32_t listScroll;  // the league chooser's first row shown

private:
    // The page's state without its windows: the constructor's and New's.
    void ResetState();
    void RefreshScenarioPage();
    void RefreshCountryPage();
    void AddShapeGadgets(int which);
    void RemoveShapeGadgets(int which);
    void ListLeagues(Window* window);
    // The league's clubs found in the club index by name or id.
    int CountClubs(const LeagueRecord& league);
    // The club count of the league in slot k of the current country, 0 when empty.
    int SlotClubs(int k);
    void OnExchange(int counter, int plus);
    void SetCountryPopupChoice(int entry);
    // Copies the scenario's leagues, clubs and players into the folder beside the record; 1/0.
    int WriteFolder(const ScenarioRecord& rec);
    // The offered competitions in index order.
    int OfferedCompetitions(int offered[SCENARIO_COMPETITIONS]);
    // The text of an input of the scenario page, "" when there is none.
    const char* InputText(int id);
};

// The next free id of the current table prefix's scenario table; 0 when it cannot be opened.
int NextFreeScenarioId(const char* table);
// 1 while the club count is above the four place counts summed.
int HasFreePlaces(int clubCount, const int32_t places[SCENARIO_COMPETITIONS]);

// A full-screen page on "Editor.tga", created hidden with its callback and the table's gadgets, the
// pictures given not clickable: the window (its id through id), or null.
Window* CreateScenarioPage(MenuSystem* menu, WindowCallback callback, const ScreenTable& table,
                           std::initializer_list<int> unclickable, int* id);
// The pages, created hidden with their callbacks and gadgets: the window, its id through id.
Window* CreateScenarioWindow(MenuSystem* menu, int* id);
Window* CreateCountryWindow(MenuSystem* menu, int* id);
void ScenarioPageCallback(Window* window, MenuParam id, int message, MenuParam param);
void CountryPageCallback(Window* window, MenuParam id, int message, MenuParam param);
