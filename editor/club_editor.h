// The club editor: one page for a club's record, its pictures, its sound and its squad.
#pragma once

#include "database/club.h"
#include "database/club_record.h"
#include "database/kit_descriptor.h"
#include "database/player.h"
#include "editor/screen_gadget.h"
#include "menu/menu_all.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <string>
#include <vector>

class MenuSystem;
class RecordFile;
class Window;

enum ClubPageId : int {
    CLUB_TITLE = 1000,
    CLUB_NAME = 2200,
    CLUB_NAME_LABEL = 2100,
    CLUB_OPTION = 6083,
    CLUB_OPTION_LABEL = 2101,
    CLUB_NATION = 6302,
    CLUB_NATION_LABEL = 6297,
    CLUB_NATION_NAME = 6417,
    CLUB_FLAG = 6300,
    CLUB_MONEY = 6102,
    CLUB_MONEY_LABEL = 6103,
    CLUB_RANGE = 6113,
    CLUB_RANGE_LABEL = 6112,
    CLUB_AMOUNT_A = 6319,
    CLUB_AMOUNT_A_LABEL = 6320,
    CLUB_AMOUNT_B = 6324,
    CLUB_AMOUNT_B_LABEL = 6325,
    CLUB_TEXT1 = 6413,
    CLUB_TEXT1_LABEL = 6409,
    CLUB_TEXT2 = 6420,
    CLUB_TEXT2_LABEL = 6421,
    CLUB_RATING = 6107,
    CLUB_RATING_LABEL = 6108,
    CLUB_STAR_FIRST = 6400,  // 6400..6404
    CLUB_BIG_PICTURE = 6082,
    CLUB_SMALL_PICTURE = 6311,
    CLUB_CHOOSE_BIG = 1316,
    CLUB_CHOOSE_SMALL = 6310,
    CLUB_SOUND = 6426,
    CLUB_KIT_A = 6405,
    CLUB_KIT_B = 6406,
    CLUB_EDIT_PLAYER = 6040,
    CLUB_ADD_PLAYERS = 6048,
    CLUB_REMOVE_PLAYERS = 6045,
    CLUB_TAKE_PLAYERS = 6418,
    CLUB_ROW_MARK = 5000,      // 5000..5014
    CLUB_ROW_POSITION = 5100,  // 5100..5114
    CLUB_ROW_NAME = 5200,
    CLUB_ROW_RATING_A = 5300,
    CLUB_ROW_RATING_B = 5400,
    CLUB_ROW_RATING_C = 5600,
    CLUB_ROW_RATING_D = 5700,
    CLUB_ROW_STRENGTH = 5800,
    CLUB_AVERAGE_LABEL = 6274,
    CLUB_AVERAGE_A = 6275,
    CLUB_AVERAGE_B = 6276,
    CLUB_AVERAGE_C = 6278,
    CLUB_AVERAGE_D = 6279,
    CLUB_AVERAGE_STRENGTH = 6280,
    CLUB_SQUAD_UP = 6284,
    CLUB_SQUAD_DOWN = 6286,
    CLUB_SQUAD_SCROLL = 6290,
    CLUB_SQUAD_TITLE = 6116,
    CLUB_HEAD_MARK = 6117,
    CLUB_HEAD_POSITION = 6118,
    CLUB_HEAD_NAME = 6119,
    CLUB_HEAD_A = 6120,
    CLUB_HEAD_B = 6121,
    CLUB_HEAD_C = 6123,
    CLUB_HEAD_D = 6124,
    CLUB_HEAD_STRENGTH = 6125,
    CLUB_LOAD = 6001,
    CLUB_SAVE = 6054,
    CLUB_NEW = 6309,
    CLUB_LEAVE = 6071,
    // Decoration behind the fields, never looked up.
    CLUB_DECOR_FIRST = 10000,
};

// The page's own messages: save, and ask to save before another club is opened.
constexpr int CLUB_MSG_SAVE = 65440;
constexpr int CLUB_MSG_LOAD = 65441;

constexpr int SQUAD_ROWS = 15;
constexpr int RANGE_COUNT = 18;
constexpr int MAX_MONEY = 100000000;
constexpr int MAX_AMOUNT = 100000;
constexpr int DEFAULT_MONEY = 50000000;
constexpr int DEFAULT_AMOUNT = 5000;
constexpr int MAX_RATING = 99;
// The 40-byte name fields of the record hold 39 characters.
constexpr int CLUB_FILE_NAME_MAX = 39;
// The largest sound file copied into "sfx".
constexpr int64_t MAX_SOUND_SIZE = 52428800;
constexpr int SOUND_COPY_BLOCK = 4096;
constexpr char DEFAULT_CLUB_SOUND[] = "frei.wav";
// A club that cannot be saved: its table cannot give it an id.
constexpr int32_t NO_CLUB_ID = -1;

struct RangeRow {
    uint32_t low, high;
};
extern const RangeRow RangeTable[RANGE_COUNT];

// One player of the player table the squad operations may use.
struct ClubPlayerEntry {
    int32_t listPosition;
    int32_t playerId;
    int32_t recordIndex;
    int32_t taken;  // 0: the chooser may offer him
    int32_t clubId;
    int32_t listedPosition;
    Player player;
};

// One club of the club chooser.
struct ClubChooserEntry {
    int32_t recordIndex;
    char bigPicture[40];
    char name[32];
};

// Byte counts of a file system.
struct DiskSpaceInfo {
    uint64_t free;
    uint64_t used;
    uint64_t total;
};

class ClubEditor {
public:
    explicit ClubEditor(MenuSystem* menu);
    // Gives the players removed since the last save back to the club.
    ~ClubEditor();
    ClubEditor(const ClubEditor&) = delete;
    ClubEditor& operator=(const ClubEditor&) = delete;

    // Edits a new club until the user leaves.
    void Run();
    // Edits the stored club with this id until the user leaves; its nation stays, and no other club
    // can be opened or started.
    void EditClub(int32_t id);
    void NewClub();
    void LoadAnother(const char* table);
    void Save(const char* table);
    int AskSave();
    int ConfirmOverwrite(const char* table);
    int IsModified();
    void Refresh();
    void PreparePage();
    void OnPage(Window* window, int id, int message, MenuParam param);

    // The squad.
    void BuildPlayerList(int32_t clubId, int onlyWithClub);
    void SortPlayerList();
    void SortSquad();
    int AddPlayers();
    void TakePlayers();
    void RemoveFromSquad(int32_t playerId);
    void ResolveSquad();
    // 1 when the record holds what was asked (written or already so).
    int SetPlayerClub(const ClubPlayerEntry* player, int flag);
    void RestoreRemovedPlayers();
    void UpdateClubAverage(int32_t clubId);
    void ReleaseFromOldClub(const ClubPlayerEntry* player);
    int ChooseClub(const char* table, int32_t* recordIndex);
    void FreeClubPlayers(int32_t recordIndex);
    void FilterPlayerList(Window* window, int nationFlag, int positionFlag);
    void FilterClubList(Window* window, int nationFlag);
    void OnPlayerChooser(Window* window, int id, int message, MenuParam param);
    void OnClubChooser(Window* window, int id, int message, MenuParam param);
    void RefreshRowMarks();
    void RefreshDialogMarks(Window* window, int count);

    // Pictures and sound.
    void ChoosePicture(int small);
    void OnPictureChooser(Window* window, int id, int message, MenuParam param);
    void ChooseSound();
    // Starts the club sound, or stops it when the user started it.
    void PlayOrStopSound();
    // Stops the club sound the user started.
    void StopSound();

    // Loads the stored club at the index of the open table (mode 0) into the editor and its page, its
    // squad held to 99 players found in the player list; 0 when the record cannot be read.
    int LoadRecord(RecordFile* table, int index, int matchIds);
    // The listed player with the id, or null.
    ClubPlayerEntry* FindListed(int32_t playerId);
    Window* Page() const;

    MenuSystem* menu;
    int32_t windowId;
    int32_t done;
    Club* club;
    int32_t clubId;
    // The squad as player ids, in display order: ids stay the same players however the list is rebuilt.
    std::vector<ClubPlayerEntry> playerList;
    int32_t squad[MAX_SQUAD + 1];
    int32_t squadCount;
    int32_t markedRow;
    std::vector<int32_t> rowEntries, rowMarks, chosenIds;
    int32_t currentSquad[MAX_SQUAD + 1];
    int32_t savedSquad[MAX_SQUAD + 1];
    std::vector<ClubChooserEntry> chooserEntries;
    char chooserPath[512];
    int32_t averageStrength;
    int32_t nationCode;
    int32_t openPopup;
    SpriteInfo previewSprite;
    int32_t chooserCount;
    char bigPicture[512];
    char smallPicture[512];
    std::vector<std::string> pictureNames;
    int32_t rating;
    int32_t listNationCode, listNationFilter, listPositionFilter, listPositionCode;
    ClubRecord snapshot;
    int32_t squadChanged;
    int32_t leaving;
    KitDescriptor kitA, kitB;
    int32_t pictureRow, choosingSmall;
    int32_t rangeIndex;
    int32_t smallPictureRow, bigPictureRow;
    int32_t focusChainId;
    int32_t listedClubId;
    int32_t chooserNationCode, chooserNationFilter;
    int32_t rowMarksSquad[MAX_SQUAD + 1];
    int32_t takingPlayers;
    int32_t option;
    char text2[32];
    int32_t ownCountAtTake;
    char soundName[40];
    int32_t streamNumber, playing;
    // Set while EditClub runs: the nation and the other club buttons stay hidden.
    int32_t fromLeague;

private:
    // The page for the current fields; shown by the caller.
    void BuildPage(int resetMarks);
    void ResetFields();
    void TakeDefaultsSnapshot();
    void BuildSquadFromRecord(const ClubRecord& record, int matchIds);
    void ClosePage();
    void ShowSquadRows();
    void OnEdit(Window* window, int id);
    void OnSquadButton(Window* window, int id);
    int ScrollValue();
    void FillPlayerRows(Window* window);
    void FillClubRows(Window* window);
    void ShowPreview(Window* window, const char* folder, const char* name, int small);
    void FillPictureRows(Window* window);
    // The chooser's import: a picture file converted into the kind's folder.
    void ImportPicture(Window* window);
    // The players the squad holds, noted by id, then found again after the list was rebuilt.
    void RestoreSquad(const std::vector<int32_t>& ids);
};

// The page, hidden, with its gadgets: the window, its id through id; null when none can be had.
Window* CreateClubPageWindow(MenuSystem* menu, int* id);
void ClubPageCallback(Window* window, MenuParam id, int message, MenuParam param);
// The id a new club of the table takes: 1 for a missing table; NO_CLUB_ID when the table cannot be
// read or holds the largest id.
int32_t NextFreeClubId(const char* table);
// The amount a text shows: '.' groups left out, a money text's " E" suffix ignored, the leading
// integer saturated to the int32 range.
int32_t ParseAmount(const char* text, int32_t moneyFlag);
// The leading integer of a text as atoi reads it (sign, digits), saturated to the int32 range.
int32_t LeadingInteger(const char* text);
// "%s\<prefix><table>.twk" of the home and the current tables.
void ClubTablePath(char* out, size_t size, const char* table);
// A stored club, its squad count held to the entries inside the record and to 99.
int ReadHeldClub(const std::vector<uint8_t>& raw, ClubRecord* out);
// Puts the club's record at the end of the club table of the path, as every saved club moves.
int RewriteClub(const char* path, int32_t id, const std::vector<uint8_t>& raw);
// The free bytes of the file system holding the path; every count 0 when it cannot be had (then the
// return is null).
DiskSpaceInfo* GetDiskSpace(DiskSpaceInfo* out, const char* path);

extern const ScreenTable CLUB_PAGE_TABLE;
