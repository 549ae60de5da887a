// The player editor: its two pages, the edited player's record and club, the player list and the club
// chooser.
#pragma once

#include "database/club_record.h"
#include "database/face_descriptor.h"
#include "database/player_record.h"
#include "editor/copy_job.h"
#include "editor/editor_globals.h"
#include "editor/list_dialog.h"
#include "editor/screen_gadget.h"
#include "menu/menu_all.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <string>
#include <vector>

class FileRequester;
class List;
class MenuSystem;
class Player;
class Window;

// The personal page's gadgets.
enum PlayerPersonalId : int {
    PLAYER_TITLE = 1000,
    PLAYER_TAB_PERSONAL = 1222,
    PLAYER_TAB_ATTRIBUTES = 1223,
    PLAYER_PICTURE = 1314,
    PLAYER_PICTURE_BUTTON = 1315,
    PLAYER_FACE_BUTTON = 1316,
    PLAYER_NATION_FLAG = 1317,
    PLAYER_NATION_POPUP = 1318,
    PLAYER_GROUP_FLAG = 1344,
    PLAYER_NAME = 2200,
    PLAYER_AGE = 2201,
    PLAYER_HEIGHT = 2202,
    PLAYER_WEIGHT = 2203,
    PLAYER_VALUE = 2247,
    PLAYER_AGE_SLIDER = 2000,
    PLAYER_HEIGHT_SLIDER = 2001,
    PLAYER_WEIGHT_SLIDER = 2002,
    PLAYER_VALUE_SLIDER = 2246,
    PLAYER_AGE_PLUS = 1347,
    PLAYER_AGE_MINUS = 1348,
    PLAYER_HEIGHT_PLUS = 1357,
    PLAYER_HEIGHT_MINUS = 1358,
    PLAYER_WEIGHT_PLUS = 1364,
    PLAYER_WEIGHT_MINUS = 1365,
    PLAYER_VALUE_PLUS = 2242,
    PLAYER_VALUE_MINUS = 2243,
    PLAYER_CLUB_BUTTON = 6096,
    PLAYER_CLUB_NAME = 6097,
    PLAYER_PICTURE_FRAME = 7000,
    PLAYER_PICTURE_LABEL = 7001,
    PLAYER_SECTION_LABEL = 7002,
    PLAYER_LABEL_FIRST = 7010,  // the field labels' backgrounds 7010.., their texts 7030..
    PLAYER_RANDOM_LABEL_PERSONAL = 6064,
    PLAYER_RANDOM_BACK_PERSONAL = 6065,
};

// The attribute page's gadgets besides title and tabs.
enum PlayerAttributeId : int {
    PLAYER_SCROLL = 1249,
    PLAYER_SCROLL_DOWN = 1251,
    PLAYER_SCROLL_UP = 1252,
    PLAYER_ROW_NAME = 5000,    // + row
    PLAYER_ROW_MINUS = 5069,   // + row
    PLAYER_ROW_SLIDER = 5082,  // + row
    PLAYER_ROW_PLUS = 5094,    // + row
    PLAYER_ROW_INPUT = 5200,   // + row
    PLAYER_RANDOM_LABEL_ATTRIBUTES = 6067,
    PLAYER_RANDOM_BACK_ATTRIBUTES = 6068,
};

// The bottom area of both pages.
enum PlayerBottomId : int {
    PLAYER_POSITION_POPUP = 6022,
    PLAYER_RATING_A = 6025,
    PLAYER_RATING_B = 6028,
    PLAYER_RATING_C = 6030,
    PLAYER_RATING_D = 6032,
    PLAYER_STRENGTH = 6033,
    PLAYER_STRENGTH_SLIDER = 6037,
    PLAYER_STRENGTH_PLUS = 6039,
    PLAYER_STRENGTH_MINUS = 6040,
    PLAYER_STRENGTH_PLUS_BACK = 6038,   // the arrows without an action under the two steps
    PLAYER_STRENGTH_MINUS_BACK = 6041,
    PLAYER_SALARY = 6018,
    PLAYER_MARKET_VALUE = 6017,
    PLAYER_RANDOM_PLAYER = 6021,
    PLAYER_RANDOM_STRENGTH = 6042,
    PLAYER_LOAD = 6000,
    PLAYER_SAVE = 6001,
    PLAYER_NEW = 6002,
    PLAYER_BACK = 6003,
    PLAYER_BOTTOM_LABEL_FIRST = 7100,  // the bottom area's labels 7100..
};

// The pages' own messages: a text being typed has arrived before they run.
constexpr int PLAYER_MESSAGE_SAVE = 65440;
constexpr int PLAYER_MESSAGE_LOAD = 65441;

constexpr int PLAYER_ATTRIBUTE_ROWS = 12;
constexpr int PLAYER_NAME_LENGTH = 18;
// The complementary pair of attributes: one may not exceed 100 minus the other.
constexpr int PAIR_FIRST = 7;
constexpr int PAIR_SECOND = 8;
// The club chooser's answer when it was cancelled; no remembered club.
constexpr int CLUB_CHOICE_CANCELLED = -2;
constexpr int NO_LAST_CLUB = -2;

// One listed player of the player list.
struct PlayerListEntry {
    int32_t recordIndex;
    int32_t listedPosition;
    char name[32];
    char picture[52];
};

// A club while the club list is sorted: two words, then the name (as CompareListEntries expects).
struct ClubSortItem {
    int32_t unused[2];
    char name[32];
};

// The pages' tables, for the checks that walk every screen.
extern const ScreenTable PLAYER_PERSONAL_TABLE;
extern const ScreenTable PLAYER_ATTRIBUTE_TABLE;
extern const ScreenTable PLAYER_BOTTOM_TABLE;

// The pages, created hidden with their callbacks: the window, its id through id; null when the window
// cannot be had.
Window* CreatePlayerPersonalWindow(MenuSystem* menu, int* id);
Window* CreatePlayerAttributeWindow(MenuSystem* menu, int* id);
void PlayerPersonalCallback(Window* window, MenuParam id, int message, MenuParam param);
void PlayerAttributeCallback(Window* window, MenuParam id, int message, MenuParam param);

// The player table's next free id: 0 when it cannot be opened, -1 when its highest id is the largest.
int32_t NextFreePlayerId(const char* table);

class PlayerEditor {
public:
    explicit PlayerEditor(MenuSystem* menu);
    ~PlayerEditor();
    PlayerEditor(const PlayerEditor&) = delete;
    PlayerEditor& operator=(const PlayerEditor&) = delete;

    // Edits new players until the user leaves.
    void Run();
    // Edits the player at the record index of the player table until the user leaves; the club is shown
    // read-only and no other player can be loaded or made.
    void EditPlayer(int32_t recordIndex);
    // Replaces the edited player by a new one with new pages.
    void NewPlayer();

    // Records. Save: 1 written, 0 nothing written (a viewed scenario, the overwrite refused), -1 the save
    // failed or was refused, which was said.
    int32_t Save(const char* table);
    // Saves after the questions when the player was changed: 1 to go on, 0 when a save failed.
    int32_t AskSave();
    // 0 when the player's id is not in the table, else the pressed button of the overwrite question
    // (0 overwrite), or the requester's own answer.
    int32_t ConfirmOverwrite(const char* table);
    int32_t IsModified();
    // Lets the user choose a stored player and loads him: 1 when a record was read.
    int32_t LoadPlayer(const char* table);
    // Moves the player's squad entry from the club of oldClubId to that of clubId: 1 done or nothing to
    // do, 0 when the club table could not be rewritten.
    int32_t MoveToClub();

    // Pages.
    void BuildPages();
    void DeletePages();
    // A new player on the built pages, shown and taken as the snapshot.
    void StartNewPlayer();
    void TakeSnapshot();
    void PreparePages();
    void ShowPlayer();
    void OnCommonMessage(Window* window, int id, int message, MenuParam param);
    void OnPersonalPage(Window* window, int id, int message, MenuParam param);
    void OnAttributePage(Window* window, int id, int message, MenuParam param);
    void OnAttributeRow(int32_t row);

    // The player list and the club chooser.
    int32_t ChoosePlayer(const char* table, int32_t* recordIndex);
    void FillPlayerList(Window* window, int32_t nationFilter, int32_t positionFilter);
    void OnPlayerList(Window* window, int id, int message, MenuParam param);
    void ShowRowMarks(Window* window, int32_t count);
    int32_t ChooseClub(int32_t* club);
    void BuildClubList();
    void SortClubList();
    void FilterClubList(Window* window, int32_t filterOn);
    void OnClubList(Window* window, int id, int message, MenuParam param);

    // The player picture: the chooser of the picture folder with its import, and the options that go
    // with a picture.
    void ChoosePicture();
    void OnPictureChooser(Window* window, int id, int message, MenuParam param);
    void PictureOptions(const char* name);
    void OnPictureOptions(Window* window, int id, int message, MenuParam param);
    // The face composer with the typed name; a saved face becomes the player's picture.
    void ComposeFace(Window* window);

    MenuSystem* menu;
    Player* player;
    FileRequester* fileRequester;  // the picture import's
    Window* personalWindow;
    Window* attributeWindow;
    Window* currentWindow;
    int32_t personalWindowId, attributeWindowId, currentWindowId;
    int32_t pageDone;
    int32_t leave;
    char facePictureName[1024];
    int32_t openPopup;
    List* clubList;  // ClubEntry, owned with its entries
    SpriteInfo nationFlag, groupFlag;
    int32_t attributeScrollMax;
    int32_t attributeValues[SKILL_COUNT];
    int32_t playerId;  // -1: the table has no id left for a new player
    PlayerListEntry* listEntries;
    int32_t listCount;  // entries of listEntries
    int32_t markedRow;
    char listTablePath[512];
    int32_t* rowMarks;
    int32_t rowMarkCount;
    // The picture chooser's entries: language text 64 (no picture), then the picture files.
    std::vector<std::string> pictureNames;
    int32_t listNationCode, listNationFilter, listPositionFilter, listPositionCode;
    int32_t clubId;
    int32_t oldClubId;
    PlayerRecord snapshot;
    int32_t leaving;
    FaceDescriptor face;
    int32_t pictureMarked;
    int32_t focusChains[2];
    int32_t listedPosition;
    int32_t pictureScroll;
    int32_t clubNationFilter, clubNationCode;
    // The club id of the club chooser's last OK (not its list index, which a filter or a save changes).
    int32_t lastClubId;
    int32_t editMode;
    // The name Input 2200 was last given: a stored name longer than the field stays unless edited.
    char shownName[PLAYER_NAME_SIZE];
    ListDialogOwner listOwner;
    int32_t renew;  // a new player is to replace the pages once the handler has returned

private:
    // The current page's window and its twin.
    void RemoveFocusChains();
    // The personal inputs into the player (name only where the user changed it).
    void TakePersonalInputs();
    int StrengthInput();
    // Strength s on both pages' inputs and sliders, skills regenerated for it, refresh.
    void SetStrength(int s);
    void Regenerate(uint32_t position, int level);
    void SwitchPage(int toAttributes);
    void RunPages();
    // The record of the table at index into rec and playerId; 0 (said) when the index or size is wrong.
    int ReadStoredPlayer(const char* table, int index, PlayerRecord* rec);
    void TakeRecord(PlayerRecord* rec);
    void ShowPicture();
    // The chooser's rows from the scroll value, the marked entry's row selected.
    void ShowPictureRows(Window* window);
    // Imports a picture file chosen in the file requester, then closes the chooser.
    void ImportPicture(Window* chooser);
    void ShowFlags();
    void ShowListPicture(Window* window, const char* folder, const char* name, const char* none);
    void ResetPlayerList(Window* window);
    void ResetClubList(Window* window);
    void ShowListRows(Window* window);
    void FreeClubList();
    int ClubIndexOfId(int id);
    // The squad check before a save: 0 (said) when the new club's squad is full.
    int NewClubHasRoom();
    void TablePath(const char* table, char* out, int size) const;
};
