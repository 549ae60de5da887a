// The exporter's record choosers: the entry list with its filters, rows, marks and picture.
#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/nation_codes.h"
#include "database/player_record.h"
#include "database/position_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/exporter.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/popup_menu.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/file.h"

#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Lets the user mark records of one table and keeps the result in entries and marks, two lists of
// the same length. ReadEntries fills both from the table, RunChooser shows them in a modal window,
// and the handlers change them until done is set. The window has a fixed number of rows over a
// list of any length, so firstVisible ties a row to its entry, and ShowRows has to run before
// ShowMarks. A changed filter goes through Refilter, which reads the table anew and so drops the
// marks.
constexpr int PATH_SIZE = 600;
// The league chooser's flag is wider than the question mark: it stands this much further left.
constexpr int FLAG_SHIFT = 20;

// What differs between the three choosers. okId is the gadget that confirms, which is not the same
// one in the league chooser as in the other two.
struct ChooserLook {
    Window* (*create)(MenuSystem*, int*);
    int32_t listKind;
    int title;
    int okId;
    const char* table;
    const char* header;
};

// Indexed by the ExportKind value, so the rows must stay in the order players 0, clubs 1, leagues
// 2.
const ChooserLook kLooks[] = {
    {CreatePlayerListWindow, LIST_KIND_EXPORT_PLAYERS, 440, LIST_OK, PLAYER_TABLE, PLAYER_TABLE_HEADER},
    {CreateClubListWindow, LIST_KIND_EXPORT_CLUBS, 441, LIST_OK, CLUB_TABLE, CLUB_TABLE_HEADER},
    {CreatePictureListWindow, LIST_KIND_EXPORT_LEAGUES, 439, LIST_ACTION, LEAGUE_TABLE, LEAGUE_TABLE_HEADER},
};

// An empty picture stands for none: ShowPicture tests its first character before it looks for a
// file.
void SetPicture(RecordListEntry* entry, const std::vector<uint8_t>& record, size_t offset)
{
    const char* name = PlainPictureAt(record, offset);
    CopyString(entry->picture, name ? name : "");
}

}  // namespace

void Exporter::ReadEntries(int runKind)
{
    entries.clear();
    marks.clear();
    firstVisible = 0;
    const ChooserLook& look = kLooks[runKind];
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, look.table);
    RecordFile table(DATA_VERSION, look.header);
    // Leaves both lists empty, so the chooser still opens but has nothing to mark.
    if (!table.Open(path, RecordFile::MODE_READ)) return;
    std::vector<uint8_t> record;
    auto* club = new ClubRecord;
    for (int i = 0; i < table.Count(); i++) {
        RecordListEntry entry{};
        entry.listNumber = i;
        if (!ReadRecordAt(table, i, &record, &entry.id)) continue;
        if (runKind == EXPORT_KIND_PLAYERS) {
            PlayerRecord player;
            if (!ReadPlayerRecord(record.data(), record.size(), &player)) continue;
            const bool filtered = nationFilterOn || positionFilterOn;
            const bool nationMatch = nationFilterOn && int(player.nationCode) == nationCode;
            const bool positionMatch = positionFilterOn && int(player.listedPosition) == positionCode;
            // With both filters on, a player stays when either one matches: nation right and
            // position wrong is kept, both wrong is dropped. With no filter on, each player that
            // can be read is listed.
            if (filtered && !nationMatch && !positionMatch) continue;
            CopyTextField(entry.name, player.name);
            SetPicture(&entry, record, PLAYER_PICTURE_AT);
            entry.filterValue = int32_t(player.nationCode);
        } else if (runKind == EXPORT_KIND_CLUBS) {
            // Only a club whose squad its record holds can be exported.
            if (!ReadClubRecord(record.data(), record.size(), club)) continue;
            if (nationFilterOn && club->nationCode != nationCode) continue;
            CopyTextField(entry.name, club->name);
            SetPicture(&entry, record, CLUB_BIG_PICTURE_AT);
            entry.filterValue = club->nationCode;
        } else {
            LeagueRecord league;
            if (!ReadLeagueRecord(record.data(), record.size(), &league)) continue;
            CopyTextField(entry.name, league.name);
            // A league has no picture name here; ShowPicture builds the name of its flag from this
            // code instead.
            entry.filterValue = int32_t(league.nationCode);
        }
        entries.push_back(entry);
    }
    delete club;
    table.Close();
    // The guard keeps qsort away from the data pointer of an empty vector, which may be null.
    // Sorting moves entries as raw bytes, so the entry type must stay free of members that own
    // memory.
    if (!entries.empty()) qsort(entries.data(), entries.size(), sizeof entries[0], CompareListEntries);
    for (size_t i = 0; i < entries.size(); i++) entries[i].listNumber = int32_t(i);
    // Made only after filtering and sorting, because marks[i] belongs to entries[i] by position
    // alone.
    marks.assign(entries.size(), 0);
}

int Exporter::RunChooser(int runKind)
{
    const ChooserLook& look = kLooks[runKind];
    int id = -1;
    Window* window = look.create(menu, &id);
    // Without a window the result is the same as after the quit event, and RunExport ends.
    if (!window) return 0;
    window->GadgetPrintf(LIST_TITLE, "%s", GetText(look.title));
    if (runKind == EXPORT_KIND_LEAGUES) {
        window->HideGadgets(6, LIST_PICTURE_BACK, LIST_PICTURE_FRAME, LIST_PICTURE_TITLE, LIST_PICTURE_LABEL,
                            LIST_PREVIEW_LABEL, LIST_PICTURE_ACTION);
        // The league window starts with the question mark in place. ShowPicture reads this flag to
        // know whether the picture gadget has been shifted.
        questionMarkShown = 1;
    } else {
        window->HideGadget(LIST_ACTION);
        // The sorted names are built on first need and then kept. OnFilters opens the nation list
        // only when they exist.
        if (!SortedNationNames) BuildNationList();
        window->SetTextButtonText(LIST_POSITION_POPUP, PositionTexts[PositionToListIndex(uint32_t(positionCode))]);
        // The texts are indexed from 0 while nation codes start at FIRST_NATION_CODE, so the first
        // nation's text is entry 0.
        window->SetTextButtonText(LIST_NATION_POPUP, NationTexts[nationCode - FIRST_NATION_CODE]);
    }
    window->SetStaticSprite(LIST_PICTURE, NO_PLAYER_PICTURE);
    // The owner lives on this method's stack and the window points to it, so the window has to be
    // deleted before the method returns.
    ListDialogOwner owner{this, look.listKind};
    window->userData = &owner;
    window->SetButtonRepeat(LIST_UP);
    window->SetButtonRepeat(LIST_DOWN);
    window->SetSliderWheel(LIST_SCROLL, 1);
    ShowRows(window);
    ShowMarks(window);
    RunModal(menu, window, &done);
    menu->DeleteWindow(window);
    // Cleared for the next chooser, whose modal loop watches the same flag.
    done = 0;
    // Cancel also gives 1 here; it is the cleared marks that keep RunExport from writing anything.
    return !QuitEvent().IsSet();
}

void Exporter::ShowRows(Window* window)
{
    const int count = int(entries.size());
    // The top entry follows from the slider and the length of the list. With firstVisible at 20,
    // row 3 shows entry 23; rows past the end are hidden.
    firstVisible = SetListScroll(window, count, window->GetSliderPos(LIST_SCROLL, 0));
    for (int row = 0; row < LIST_ROWS; row++) {
        const int id = LIST_ROW_FIRST + row, entry = firstVisible + row;
        if (entry < count) {
            window->SetTextButtonText(id, entries[size_t(entry)].name);
            window->ShowGadget(id);
        } else {
            window->HideGadget(id);
        }
    }
}

void Exporter::ShowMarks(Window* window)
{
    for (int row = 0; row < LIST_ROWS; row++) {
        const size_t entry = size_t(firstVisible + row);
        // Row buttons are reused while the list scrolls, so each one's state is set anew from its
        // entry. The size test comes first and leaves rows past the end unselected.
        window->SetTextButtonState(LIST_ROW_FIRST + row, entry < marks.size() && marks[entry] == 1);
    }
}

void Exporter::OnPlayerChooser(Window* window, int id, int message, MenuParam param)
{
    // OnFilters sees only what the shared list handler did not take.
    if (window && !OnChooserList(window, id, message, param)) OnFilters(window, id, message, param);
}

void Exporter::OnClubChooser(Window* window, int id, int message, MenuParam param)
{
    if (window && !OnChooserList(window, id, message, param)) OnFilters(window, id, message, param);
}

void Exporter::OnLeagueChooser(Window* window, int id, int message, MenuParam param)
{
    // Leagues have no filters, so a message the list does not know is dropped.
    if (window) OnChooserList(window, id, message, param);
}

int Exporter::OnChooserList(Window* window, int id, int message, MenuParam)
{
    if ((message == MM_SLIDER || message == MM_SLIDER_CHANGED) && id == LIST_SCROLL) {
        ShowRows(window);
        ShowMarks(window);
        return 1;
    }
    if (message != MM_BUTTON) return 0;
    if (id == LIST_CANCEL) {
        // The marks are how RunExport learns of the cancel, so they must be cleared before the
        // window closes.
        marks.assign(marks.size(), 0);
        done = 1;
    } else if (id == kLooks[kind].okId) {
        // With nothing marked, done stays 0 and the chooser remains open.
        for (int32_t mark : marks)
            if (mark) done = 1;
    } else if (id == LIST_UP || id == LIST_DOWN) {
        ScrollList(window, id, message, 0);
        ShowRows(window);
        ShowMarks(window);
    } else if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        // A place below zero turns into a huge number in the cast, so the one comparison below
        // refuses it as well as a row past the end.
        const size_t entry = size_t(window->GetSliderPos(LIST_SCROLL, 0) + id - LIST_ROW_FIRST);
        if (entry >= entries.size()) return 1;
        // The row button is a toggle, and its present state becomes the mark: pressing a marked
        // row again unmarks it.
        const int selected = window->IsTextButtonSelected(id) ? 1 : 0;
        marks[entry] = selected;
        ShowPicture(window, entries[entry], selected);
    } else {
        return 0;
    }
    return 1;
}

void Exporter::ShowPicture(Window* window, const RecordListEntry& entry, int selected)
{
    if (kind == EXPORT_KIND_LEAGUES) {
        int x = 0, y = 0;
        window->GetGadgetPos(LIST_PICTURE, &x, &y);
        if (selected) {
            char flag[32];
            if (IsNationCode(entry.filterValue)) FormatString(flag, sizeof flag, "flag94x64_%02d.spr", int(entry.filterValue));
            else CopyString(flag, "neutralflag94x64.spr");
            window->SetStaticSprite(LIST_PICTURE, flag);
            // Moved only on the change from question mark to flag. Starting at x 300, the first
            // flag goes to 280, a second flag stays there, and the question mark returns to 300.
            if (questionMarkShown) window->MoveGadget(LIST_PICTURE, x - FLAG_SHIFT, y);
            questionMarkShown = 0;
        } else if (!questionMarkShown) {
            window->SetStaticSprite(LIST_PICTURE, NO_PLAYER_PICTURE);
            window->MoveGadget(LIST_PICTURE, x + FLAG_SHIFT, y);
            questionMarkShown = 1;
        }
        return;
    }
    char path[PATH_SIZE];
    FormatString(path, sizeof path, "%s\\%s%s", HomePath,
                 kind == EXPORT_KIND_PLAYERS ? PLAYER_PICTURE_FOLDER : BIG_CLUB_PICTURE_FOLDER, entry.picture);
    // The tests run from left to right: an empty name would leave only the folder's path, and the
    // sprite is loaded only from a regular file. If any step fails, the question mark is shown.
    const bool shown = selected && entry.picture[0] && platform::IsRegularFile(path) &&
                       window->SetStaticSprite(LIST_PICTURE, path);
    if (!shown) window->SetStaticSprite(LIST_PICTURE, NO_PLAYER_PICTURE);
}

int Exporter::OnFilters(Window* window, int id, int message, MenuParam param)
{
    // The club list's nation toggle is the player list's position toggle.
    const int nationToggle = kind == EXPORT_KIND_PLAYERS ? LIST_NATION_FILTER : CLUB_LIST_NATION_FILTER;
    if (message == MM_BUTTON && id == LIST_POSITION_POPUP && kind == EXPORT_KIND_PLAYERS) {
        const char* items[POSITION_LIST_COUNT + 1];
        for (int i = 0; i < POSITION_LIST_COUNT; i++) items[i] = PositionTexts[i];
        // The null entry ends the item list, hence the one extra place in the array.
        items[POSITION_LIST_COUNT] = nullptr;
        menu->OpenPopupTagged(window, LIST_POSITION_POPUP, items, nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
    } else if (message == MM_BUTTON && id == LIST_NATION_POPUP) {
        if (SortedNationNames)
            menu->OpenPopupTagged(window, LIST_NATION_POPUP, SortedNationNames, nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
    } else if (message == MM_BUTTON && id == nationToggle) {
        nationFilterOn = window->IsTextButtonSelected(id) ? 1 : 0;
        Refilter(window);
    } else if (message == MM_BUTTON && id == LIST_POSITION_FILTER && kind == EXPORT_KIND_PLAYERS) {
        positionFilterOn = window->IsTextButtonSelected(id) ? 1 : 0;
        Refilter(window);
    } else if (message == MM_ENDRCLICK && param == LIST_POSITION_POPUP && kind == EXPORT_KIND_PLAYERS) {
        // A choice outside the list changes no filter but still counts as handled.
        if (id < 0 || id >= POSITION_LIST_COUNT) return 1;
        // Choosing a position also turns its filter on and presses its toggle, so that button and
        // filter agree.
        positionFilterOn = 1;
        window->SetTextButtonState(LIST_POSITION_FILTER, 1);
        positionCode = int32_t(ListIndexToPosition(uint32_t(id)));
        Refilter(window);
    } else if (message == MM_ENDRCLICK && param == LIST_NATION_POPUP) {
        // The popup is sorted by name, so the chosen place is first turned into the nation's own
        // index. Adding FIRST_NATION_CODE then gives the code that the records hold.
        const int nation = NationFromSortedPosition(id);
        if (nation < 0) return 1;
        nationFilterOn = 1;
        window->SetTextButtonState(nationToggle, 1);
        nationCode = nation + FIRST_NATION_CODE;
        Refilter(window);
    } else {
        return 0;
    }
    return 1;
}

void Exporter::Refilter(Window* window)
{
    // Must come before ShowRows, which takes its top row from the slider; otherwise the new list
    // would open at the old place.
    window->SetSliderPos(LIST_SCROLL, 0, 0);
    ReadEntries(kind);
    window->SetTextButtonText(LIST_POSITION_POPUP, PositionTexts[PositionToListIndex(uint32_t(positionCode))]);
    window->SetTextButtonText(LIST_NATION_POPUP, NationTexts[nationCode - FIRST_NATION_CODE]);
    ShowRows(window);
    ShowMarks(window);
    // The entry whose picture was shown is no longer marked, so the picture goes as well.
    window->SetStaticSprite(LIST_PICTURE, NO_PLAYER_PICTURE);
}
