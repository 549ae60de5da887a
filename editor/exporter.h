// Export of chosen players, clubs and leagues of the current data set, with copies of their pictures,
// into an export set below "export\".
#pragma once

#include "editor/copy_job.h"
#include "menu/menu_all.h"

#include <cstdint>
#include <vector>

class MenuSystem;
class RecordFile;
class Window;

// One listed record of a chooser. The name follows the first two words (CompareListEntries).
struct RecordListEntry {
    int32_t listNumber;  // the record index while the list is read, then the place in the sorted list
    int32_t id;
    char name[32];
    char picture[260];
    int32_t filterValue;  // the nation code of the player, club or league
};

// The export files of a set and their header names.
constexpr char EXPORT_FOLDER[] = "export\\";
constexpr char EXPORT_CLUB_HEADER[] = "EXPORT Verein";
constexpr char EXPORT_LEAGUE_CLUB_HEADER[] = "EXP Verein";
constexpr char EXPORT_SQUAD_PLAYER_HEADER[] = "EXP Spieler";
constexpr char EXPORT_PLAYER_HEADER[] = "EXPORT Spieler";
constexpr char EXPORT_LEAGUE_HEADER[] = "EXPORT Liga";
// The longest set name the set-name requester takes.
constexpr int MAX_EXPORT_SET_NAME = 18;

// What a run exports; also the chooser it shows.
enum ExportKind : int32_t { EXPORT_KIND_PLAYERS = 0, EXPORT_KIND_CLUBS = 1, EXPORT_KIND_LEAGUES = 2 };

class Exporter {
public:
    explicit Exporter(MenuSystem* menu);
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    // One whole run each: the chooser, the set name, the records and then their pictures.
    void ExportPlayers();
    void ExportClubs();
    void ExportLeagues();

    // Append one record of the data set and queue its pictures; first asks about an existing set and
    // makes the set's folders. 1 to go on (a record the data set does not hold, or one already written
    // in this run, is passed over), 0 when the run must stop.
    int ExportPlayer(int id, int first, const char* setName);
    int ExportClub(int id, int first, const char* setName);
    int ExportLeague(int id, int first, const char* setName);

    // The chooser handlers, by the list window's kind.
    void OnPlayerChooser(Window* window, int id, int message, MenuParam param);
    void OnClubChooser(Window* window, int id, int message, MenuParam param);
    void OnLeagueChooser(Window* window, int id, int message, MenuParam param);

    // Reads the entries of the run's table with its filters, sorted by name; every mark cleared.
    void ReadEntries(int kind);
    void ShowRows(Window* window);
    void ShowMarks(Window* window);
    // Copies the queued pictures, never over an existing file.
    void RunCopyJobs();

    MenuSystem* menu;
    int32_t done;
    std::vector<RecordListEntry> entries;
    int32_t nationFilterOn, positionFilterOn;
    int32_t nationCode, positionCode;
    int32_t firstVisible;
    std::vector<int32_t> marks;
    int32_t questionMarkShown;
    std::vector<CopyJob> copyJobs;
    int32_t insideLeagueExport;
    // What this run has written, so that a club of two leagues or a player of two squads is written once.
    std::vector<int32_t> exportedClubs, exportedPlayers;

private:
    void RunExport(int kind);
    // The chooser's modal run; 0 when the quit event ended it.
    int RunChooser(int kind);
    // The messages the three choosers share: 1 when it was one of them.
    int OnChooserList(Window* window, int id, int message, MenuParam param);
    // The filters of the player and club choosers: 1 when it was one of theirs.
    int OnFilters(Window* window, int id, int message, MenuParam param);
    // The entry list again after a filter changed, from the top.
    void Refilter(Window* window);
    void ShowPicture(Window* window, const RecordListEntry& entry, int selected);
    // The set's folder or one of its files ("" for the folder itself).
    void SetPath(char* out, size_t size, const char* setName, const char* file) const;
    // When the set's file exists asks whether to replace the set's records; yes removes the files
    // named. 0 after no.
    int ConfirmReplace(const char* setName, const char* asked, const char* const* removed, int count);
    // Makes the set's folder and the picture folders named.
    void MakeSetFolders(const char* setName, const char* const* folders, int count);
    // Queues the copy of the record's picture at the offset from the data set's picture folder into the
    // set's; a name that is not plain is not copied.
    void QueuePicture(const char* setName, const char* folder, const std::vector<uint8_t>& record, size_t offset);
    // Appends the player of the data set's table to the set's player file under his id, without a club
    // when clearClub is set, and queues his picture. 1 when written or passed over (not held, or
    // written before in this run), 0 when writing failed.
    int CopyPlayer(RecordFile& players, RecordFile& out, int id, int clearClub, const char* setName);
    // The record of the id from the data set's table: 1 when it holds it, 0 when not, -1 (after language
    // text 452) when the table does not open.
    int ReadDataSetRecord(const char* table, const char* header, int id, std::vector<uint8_t>* stored);

    int32_t kind;
};
