// The league editor: one page for a league's name, nation, options and up to 20 member clubs, the
// dialog that adds clubs, the league chooser, and loading and saving the league record.
#pragma once

#include "database/league.h"
#include "database/league_record.h"
#include "editor/club_entry.h"
#include "editor/screen_gadget.h"
#include "menu/menu_all.h"
#include "menu/sprite_cache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MenuSystem;
class Window;
struct ListDialogOwner;

enum LeaguePageId : int {
    LEAGUE_TITLE = 1000,
    LEAGUE_NAME = 2200,
    LEAGUE_NAME_LABEL = 2100,
    LEAGUE_NATION = 6357,
    LEAGUE_NATION_LABEL = 6355,
    LEAGUE_FLAG = 6408,
    LEAGUE_OPTION_A = 6530,
    LEAGUE_OPTION_B = 6531,
    LEAGUE_OPTION_C = 6532,
    LEAGUE_OPTION_D = 6535,
    LEAGUE_MATCH_DAYS = 6337,
    LEAGUE_MATCHES_PER_DAY = 6344,
    LEAGUE_AVERAGE = 6353,
    LEAGUE_CLUB_COUNT = 6336,
    LEAGUE_MATCH_DAYS_LABEL = 6330,
    LEAGUE_MATCHES_PER_DAY_LABEL = 6339,
    LEAGUE_AVERAGE_LABEL = 6351,
    LEAGUE_CLUB_COUNT_LABEL = 6108,
    LEAGUE_MEMBER_ROW = 5000,       // 5000..5019
    LEAGUE_MEMBER_STRENGTH = 5100,  // 5100..5119
    LEAGUE_ADD_CLUBS = 6048,
    LEAGUE_REMOVE_CLUBS = 6045,
    LEAGUE_EDIT_CLUB = 6534,
    LEAGUE_LOAD = 6001,
    LEAGUE_SAVE = 6054,
    LEAGUE_NEW = 6526,
    LEAGUE_LEAVE = 6071,
    LEAGUE_MEMBERS_HEADING = 6116,
    LEAGUE_CLUB_HEADING_LEFT = 6471,
    LEAGUE_CLUB_HEADING_RIGHT = 6513,
    LEAGUE_STRENGTH_HEADING_LEFT = 6472,
    LEAGUE_STRENGTH_HEADING_RIGHT = 6514,
    // Decoration.
    LEAGUE_NAME_FRAME_LEFT = 3000,
    LEAGUE_NAME_FRAME_RIGHT = 3001,
    LEAGUE_NAME_ICON = 3002,
    LEAGUE_MEMBERS_BAR = 3003,
    LEAGUE_FRAME_TOP = 3004,
    LEAGUE_FRAME_BOTTOM = 3005,
    LEAGUE_FRAME_LEFT = 3006,
    LEAGUE_FRAME_RIGHT = 3007,
};

// The page's own messages: the save protocol's save, and ask-to-save-then-open-another.
enum LeaguePageMessage : int {
    LEAGUE_MESSAGE_SAVE = 65440,
    LEAGUE_MESSAGE_LOAD = 65441,
};

constexpr int LEAGUE_MEMBER_ROWS = 20;
constexpr int LEAGUE_MIN_CLUBS = 3;
constexpr int LEAGUE_NAME_LENGTH = 18;
// A club head as the club lists read it: the 326 bytes and a little beyond when the record has them.
constexpr uint32_t CLUB_LIST_HEAD_READ = 330;

// One league of the league chooser.
struct LeagueChooserEntry {
    int32_t recordIndex;
    int32_t nationCode;
    char name[32];
};

extern const ScreenTable LEAGUE_PAGE_TABLE;

class LeagueEditor {
public:
    explicit LeagueEditor(MenuSystem* menu);
    ~LeagueEditor();
    LeagueEditor(const LeagueEditor&) = delete;
    LeagueEditor& operator=(const LeagueEditor&) = delete;

    // Edits a new league until the user leaves.
    void Run();
    // Replaces the page by a new league.
    void NewLeague();
    // Lets the user choose a league of the table and loads it.
    void LoadAnother(const char* table);
    // Loads the league at the record index of the table; 0 (nothing changed) when it cannot be read.
    int LoadLeague(const char* table, int32_t recordIndex);
    // Writes the league; refused in a scenario, after a refused overwrite and with too few clubs.
    void Save(const char* table);
    // Before a league is left: saves after the questions when it was changed; the question's answer.
    int32_t AskSave();
    // The answer to the overwrite question (0: the first button, which saves); 0 when the league is
    // not stored.
    int32_t ConfirmOverwrite(const char* table);
    int32_t IsModified();

    void Refresh();
    void PreparePage();
    void BuildClubList();
    void SortClubList();
    void SortMembers();
    void SnapshotMembers();
    int32_t AddClubs();
    void RemoveMember(int32_t index);
    // Edits the one marked member club in the club editor.
    void EditMarkedClub();
    // The members again from a fresh club list, by their club ids.
    void ResolveMembers();
    // 1 with the chosen league's record index in *recordIndex.
    int32_t ChooseLeague(const char* table, int32_t* recordIndex);

    void OnPage(Window* window, int id, int message, MenuParam param);
    void OnClubDialog(Window* window, int id, int message, MenuParam param);
    void OnLeagueChooser(Window* window, int id, int message, MenuParam param);
    void FilterClubDialog(Window* window, int32_t nationFlag);
    void RefreshDialogMarks(Window* window, int32_t entryCount);

    // What the page shows, for its handlers and checks.
    int MemberCount() const { return int(members.size()); }
    const ClubEntry& Member(int i) const { return members[size_t(i)]; }
    int MatchDays() const;
    int MatchesPerDay() const { return MemberCount() / 2; }
    // The members' average strength, 0 without members.
    int32_t AverageOfMembers() const;

    MenuSystem* menu;
    int32_t windowId;
    Window* window;
    int32_t done;
    League* league;
    int32_t leagueId;
    // The clubs of the league's nation, by name; owned.
    std::vector<std::unique_ptr<ClubEntry>> clubList;
    // The member clubs as copies of their entries, in display order: a rebuilt list never leaves them
    // dangling, and a nation may have any number of clubs.
    std::vector<ClubEntry> members;
    int32_t markedRow;
    std::vector<int32_t> rowMarks;  // one per entry of the open dialog, -1 unmarked
    int32_t openPopup;
    int32_t nationCode;
    int32_t averageRating;
    std::vector<LeagueChooserEntry> chooserEntries;
    std::string chooserPath;
    SpriteInfo previewSprite;
    int32_t chooserCount;
    int32_t dialogNationCode;
    int32_t dialogNationFilter;
    LeagueRecord snapshot;  // the head as loaded or last saved
    // The member ids as loaded or last saved, sorted: a swapped member is a change.
    std::vector<uint32_t> snapshotIds;
    // The members' entries in clubList.
    std::vector<const ClubEntry*> memberSet;
    std::vector<const ClubEntry*> candidates;  // the clubs the add-clubs dialog offers
    int32_t leaving;
    int32_t membersChanged;
    int32_t optionC, optionB, optionA;
    int32_t focusChainId;
    int32_t optionD;
    int32_t questionMarkShown;
    int32_t dialogScroll;  // the first entry the open dialog shows
    int32_t saveFailed;    // the last save was refused (too few clubs) or could not be written

    // Builds the page hidden, stores the editor in it, makes the League, takes the snapshot and
    // registers the name's focus chain; DeletePage undoes it.
    void BuildPage();
    void DeletePage();

private:
    // The record of what the page holds now, and the snapshot of it.
    LeagueRecord PageRecord() const;
    void TakeSnapshot();
    // The picture list for one of the dialogs, with its owner, title and scrolling set; null (and no
    // marks) when it cannot be had.
    Window* OpenPictureList(ListDialogOwner* owner, int title);
    // Whether the table holds a record of the league's id.
    int IsStored(const char* table) const;
    // The members' sorted ids.
    std::vector<uint32_t> MemberIds() const;
    const ClubEntry* ListedClub(uint32_t clubId) const;
    // Rows of the open dialog from its entries at the scroll bar's value.
    void WriteClubDialogRows(Window* dialog);
    void WriteChooserRows(Window* dialog);
    int ReadChooserEntries();
    void ShowClubPicture(Window* dialog, const ClubEntry* entry);
    void ShowChooserPicture(Window* dialog);
    int MarkedCandidates() const;
};

// The page, created hidden (user data still to be set): the window, its id through id; null when the
// window cannot be had.
Window* CreateLeaguePageWindow(MenuSystem* menu, int32_t* id);
void LeaguePageCallback(Window* window, MenuParam id, int message, MenuParam param);
class RecordFile;
// The league at the record index of an open table, its head and the entries it holds, at most 20; 0
// (out cleared) when the record cannot be read.
int ReadLeagueAt(RecordFile& file, int recordIndex, LeagueRecord* out);
// RecordFile::NextFreeId of the league table; 1 for a table that is missing or cannot be read.
int32_t NextFreeLeagueId(const char* table);
