// The player editor's two selection lists: the stored players to load or delete, and the clubs to
// choose the player's club from.
#include "editor/player_editor.h"

#include "core/language.h"
#include "core/list.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/nation_codes.h"
#include "database/player.h"
#include "database/position_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/club_entry.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "menu/window_proc.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/safeguards.h"

namespace {

// A club head is read from at most this many bytes of its record; a club without players has only 326.
constexpr uint32_t CLUB_HEAD_READ = 330;

// Clears only the buttons' selected state. The marks in rowMarks stay, so callers that drop the
// selection also refill the list, which resets them.
void DeselectRows(Window* window)
{
    for (int r = 0; r < LIST_ROWS; r++) window->SetTextButtonState(LIST_ROW_FIRST + r, 0);
}

// A code that is no nation code gives an empty caption, so the nation popup can stand without a
// choice.
void CaptionNation(Window* window, int id, int code)
{
    window->SetTextButtonText(id, IsNationCode(code) ? GetText(NationTextNumber(code)) : "");
}

void CaptionPosition(Window* window, int id, int code)
{
    const int index = PositionToListIndex(uint32_t(code));
    window->SetTextButtonText(id, index >= 0 ? PositionTexts[index] : "");
}

}  // namespace

// When the named picture cannot be set as the sprite, the substitute is set instead, so the
// picture of the entry marked before does not stay beside the new one.
void PlayerEditor::ShowListPicture(Window* window, const char* folder, const char* name, const char* none)
{
    const std::string path = HomePicturePath(folder, name, none);
    if (!window->SetStaticSprite(LIST_PICTURE, path.c_str())) window->SetStaticSprite(LIST_PICTURE, none);
}

// Marks belong to entries, not to rows, so a selection survives scrolling: with the slider at 5,
// the mark of entry 7 selects row 2. Rows past the last entry are not touched here, so a list that
// may have become shorter needs DeselectRows first.
void PlayerEditor::ShowRowMarks(Window* window, int32_t count)
{
    const int scroll = window->GetSliderPos(LIST_SCROLL, 0);
    for (int e = scroll; e < count && e < rowMarkCount && e - scroll < LIST_ROWS; e++)
        window->SetTextButtonState(LIST_ROW_FIRST + e - scroll, rowMarks[e] != -1);
}

// Serves both lists and tells them apart by the window's callback. Names and marks are both drawn
// from the current slider position, so call this after each change of the scroll value or of the
// entries.
void PlayerEditor::ShowListRows(Window* window)
{
    if (window->callback == ClubListCallback) {
        const int count = clubList ? clubList->Count() : 0;
        FillListRows(window, count, [this](int e) { return static_cast<ClubEntry*>(clubList->Get(e))->club.name; });
        ShowRowMarks(window, count);
    } else {
        FillListRows(window, listCount, [this](int e) { return listEntries[e].name; });
        ShowRowMarks(window, listCount);
    }
}

namespace {

// Frees the old marks and leaves every entry unmarked, -1 being the value for no mark. At least
// one element is allocated, so the pointer is valid even for an empty list: a count of 0 gives one
// element but a markCount of 0.
void ResetMarks(int32_t** marks, int32_t* markCount, int count)
{
    delete[] *marks;
    *markCount = std::max(count, 0);
    *marks = new int32_t[size_t(std::max(count, 1))];
    std::fill(*marks, *marks + std::max(count, 1), -1);
}

}  // namespace

// Returns 1 with the record's index in recordIndex, or 0 with recordIndex untouched when the table
// cannot be opened or is empty, the window cannot be had or nothing was chosen. The entries and
// marks live only as long as the dialog and are freed before the return.
int32_t PlayerEditor::ChoosePlayer(const char* table, int32_t* recordIndex)
{
    markedRow = -1;
    TablePath(table, listTablePath, sizeof listTablePath);
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    if (!file.Open(listTablePath, RecordFile::MODE_READ)) return 0;
    const int records = file.Count();
    file.Close();
    if (records == 0) return 0;
    int id = -1;
    Window* window = CreatePlayerListWindow(menu, &id);
    if (!window) return 0;
    if (ScenarioMode) window->HideGadget(LIST_ACTION);
    window->SetButtonRepeat(LIST_UP);
    window->SetButtonRepeat(LIST_DOWN);
    window->SetSliderWheel(LIST_SCROLL, 1);
    window->SetTextButtonState(LIST_POSITION_FILTER, listPositionFilter);
    window->SetTextButtonState(LIST_NATION_FILTER, listNationFilter);
    CaptionNation(window, LIST_NATION_POPUP, listNationCode);
    CaptionPosition(window, LIST_POSITION_POPUP, listPositionCode);
    if (records > 1) AddListRowGroup(window);
    // The window keeps a pointer to listOwner, so this is a member and not a local. It has to be
    // set before the loop runs.
    listOwner = {this, LIST_KIND_PLAYER_EDITOR};
    window->userData = &listOwner;
    FillPlayerList(window, listNationFilter, listPositionFilter);
    RunModal(menu, window, &pageDone);
    // The same flag ends the other dialogs of this editor, so it must be 0 again before the next
    // one starts.
    pageDone = 0;
    int chosen = -1;
    // Cancel sets markedRow to -1 but leaves rowMarks as they are, so markedRow decides whether
    // there is a choice and rowMarks tells which entry it is. The row alone would not do, since
    // the list may have been scrolled after the click.
    if (markedRow != -1)
        for (int e = 0; e < listCount && e < rowMarkCount; e++)
            if (rowMarks[e] != -1) chosen = e;
    menu->DeleteWindow(window);
    if (chosen >= 0) *recordIndex = listEntries[chosen].recordIndex;
    delete[] listEntries;
    listEntries = nullptr;
    listCount = 0;
    delete[] rowMarks;
    rowMarks = nullptr;
    rowMarkCount = 0;
    return chosen >= 0;
}

// Reads the whole table again, so it also serves after a deletion. The two parameters only switch
// the filters on; the codes compared come from listNationCode and listPositionCode. A table that
// cannot be opened gives an empty list.
void PlayerEditor::FillPlayerList(Window* window, int32_t nationFilter, int32_t positionFilter)
{
    delete[] listEntries;
    listEntries = nullptr;
    listCount = 0;
    std::vector<PlayerListEntry> entries;
    RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
    if (file.Open(listTablePath, RecordFile::MODE_READ)) {
        Player scratch;
        uint8_t bytes[PLAYER_RECORD_SIZE];
        for (int i = 0; i < file.Count(); i++) {
            // Only player records are listed: a record of another size would be read as something else.
            const RecordIndexEntry* entry = file.Entry(i);
            PlayerRecord rec;
            if (!entry || entry->size != PLAYER_RECORD_SIZE || !file.SeekIndex(i) || !file.Read(bytes, sizeof bytes) ||
                !ReadPlayerRecord(bytes, sizeof bytes, &rec))
                continue;
            DecodePlayerRecord(&scratch, &rec);
            // The nation is tested on the record while reading, the position only after the sort.
            // Removing entries then keeps the others in order.
            if (nationFilter && int32_t(rec.nationCode) != listNationCode) continue;
            PlayerListEntry e{};
            // The index in the table is kept with the entry, because sorting and filtering
            // separate the row order from the record order. Loading and deleting both go by this
            // index.
            e.recordIndex = i;
            e.listedPosition = int32_t(rec.listedPosition);
            CopyTextField(e.name, sizeof e.name, scratch.name, sizeof scratch.name);
            CopyTextField(e.picture, sizeof e.picture, scratch.picture, sizeof scratch.picture);
            entries.push_back(e);
        }
        file.Close();
    }
    // CompareListEntries expects two words and then the name, which is why PlayerListEntry starts
    // with its two integers. Moving or inserting a field before the name would break the sort.
    if (!entries.empty()) qsort(entries.data(), entries.size(), sizeof entries[0], CompareListEntries);
    // A player listed under a group code matches only that code.
    if (positionFilter)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [this](const PlayerListEntry& e) { return e.listedPosition != listPositionCode; }),
                      entries.end());
    listCount = int32_t(entries.size());
    listEntries = new PlayerListEntry[size_t(std::max(listCount, 1))];
    std::copy(entries.begin(), entries.end(), listEntries);
    // The marks are indexed like listEntries and must be renewed with them. Any earlier selection
    // is lost here.
    ResetMarks(&rowMarks, &rowMarkCount, listCount);
    SetListScroll(window, listCount, 0);
    ShowListRows(window);
}

// The rows are deselected first because the refill sets the state only of rows that have an entry:
// if 3 players remain, rows 3 and up would keep their old state.
void PlayerEditor::ResetPlayerList(Window* window)
{
    DeselectRows(window);
    window->SetSliderPos(LIST_SCROLL, 0, 0);
    markedRow = -1;
    FillPlayerList(window, listNationFilter, listPositionFilter);
}

// A choice list answers with MM_ENDRCLICK, where id is the position chosen in it and no gadget of
// this window. That message is therefore handled first, and openPopup tells which of the two
// popups was asked.
void PlayerEditor::OnPlayerList(Window* window, int id, int message, MenuParam param)
{
    if (message == MM_ENDRCLICK) {
        if (openPopup == LIST_NATION_POPUP) {
            const int nation = NationFromSortedPosition(id);
            if (nation < 0) return;
            // Choosing a nation also switches its filter on, so the choice takes effect at once.
            // The button and listNationFilter have to change together.
            window->SetTextButtonState(LIST_NATION_FILTER, 1);
            listNationFilter = 1;
            listNationCode = FIRST_NATION_CODE + nation;
            CaptionNation(window, LIST_NATION_POPUP, listNationCode);
        } else if (openPopup == LIST_POSITION_POPUP) {
            window->SetTextButtonState(LIST_POSITION_FILTER, 1);
            listPositionFilter = 1;
            listPositionCode = int32_t(ListIndexToPosition(uint32_t(id)));
            CaptionPosition(window, LIST_POSITION_POPUP, listPositionCode);
        } else {
            return;
        }
        openPopup = 0;
        ResetPlayerList(window);
        return;
    }
    if (IsListScroll(id, message)) {
        ScrollList(window, id, message, param);
        ShowListRows(window);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int r = id - LIST_ROW_FIRST;
        const int entry = window->GetSliderPos(LIST_SCROLL, 0) + r;
        // All marks are cleared before one is set, so at most one player is marked. Clicking the
        // selected row again or a row without an entry leaves none: with the slider at 10, row 3
        // is entry 13, which a list of 12 does not have.
        std::fill(rowMarks, rowMarks + rowMarkCount, -1);
        markedRow = -1;
        if (entry >= listCount || !window->IsTextButtonSelected(id)) return;
        markedRow = r;
        // Any value other than -1 counts as a mark; markedRow only records that a selection
        // exists.
        rowMarks[entry] = entry;
        const char* picture = listEntries[entry].picture;
        ShowListPicture(window, PLAYER_PICTURE_FOLDER, picture, NO_PLAYER_PICTURE);
        return;
    }
    switch (id) {
    case LIST_CANCEL:
        markedRow = -1;
        pageDone = 1;
        break;
    case LIST_OK:
        if (markedRow != -1) pageDone = 1;
        break;
    // The entry's position is looked up before the question is asked. In ScenarioMode the button
    // is hidden, and the action is refused here as well.
    case LIST_ACTION: {
        if (markedRow == -1 || ScenarioMode) break;
        int marked = -1;
        for (int e = 0; e < listCount && e < rowMarkCount; e++)
            if (rowMarks[e] != -1) marked = e;
        const int yes = AskQuestion("%s", GetText(2));
        menu->SetModalWindow(window);
        if (!yes || marked < 0) break;
        RecordFile file(DATA_VERSION, PLAYER_TABLE_HEADER);
        // The steps stop at the first failure, and Close counts as one of them, so a failure
        // reported while closing also brings the message.
        if (!file.Open(listTablePath, RecordFile::MODE_REWRITE) || !file.Delete(listEntries[marked].recordIndex) ||
            !file.Close())
            ShowMessage("The player could not be deleted: the player table cannot be written.");
        // Needed when Delete failed, since the chain above then ended before its own Close.
        file.Close();
        DeselectRows(window);
        listPositionFilter = window->IsTextButtonSelected(LIST_POSITION_FILTER);
        listNationFilter = window->IsTextButtonSelected(LIST_NATION_FILTER);
        // The list is built anew even after a failed deletion, so the record indexes in it match
        // what the table now holds.
        FillPlayerList(window, listNationFilter, listPositionFilter);
        markedRow = -1;
        break;
    }
    // openPopup must be set when the answer arrives, as the answer itself does not say which list
    // it came from.
    case LIST_POSITION_POPUP:
        openPopup = id;
        ShowChoiceList(menu, window, PositionTexts, POSITION_LIST_COUNT);
        break;
    case LIST_NATION_POPUP:
        openPopup = id;
        ShowChoiceList(menu, window, SortedNationNames, -1);
        break;
    case LIST_POSITION_FILTER:
    case LIST_NATION_FILTER:
        (id == LIST_POSITION_FILTER ? listPositionFilter : listNationFilter) = window->IsTextButtonSelected(id);
        ResetPlayerList(window);
        break;
    default: break;
    }
}

// The entries are deleted one by one because deleting a List leaves them alive; SortClubList and
// FilterClubList rely on that when they move entries to another list.
void PlayerEditor::FreeClubList()
{
    if (!clubList) return;
    for (int i = 0; i < clubList->Count(); i++) delete static_cast<ClubEntry*>(clubList->Get(i));
    delete clubList;
    clubList = nullptr;
}

// Returns the index in the list as it is now filtered and sorted, so it must not be kept across a
// rebuild. The id -1 finds the entry for no club, whose unsigned id becomes -1 in the cast.
// Without a list or a match the result is also -1.
int PlayerEditor::ClubIndexOfId(int id)
{
    if (!clubList) return -1;
    for (int i = 0; i < clubList->Count(); i++)
        if (int32_t(static_cast<ClubEntry*>(clubList->Get(i))->clubId) == id) return i;
    return -1;
}

// Frees the old list with its entries, so pointers into it become invalid. The entry for no club
// is added before the table is opened and is there even when the table cannot be read.
void PlayerEditor::BuildClubList()
{
    FreeClubList();
    clubList = new List;
    // Both the club id and the nation are -1: the id makes choosing this entry mean no club, and
    // the nation lets it pass every nation filter.
    auto* none = new ClubEntry{uint32_t(-1), 0, uint32_t(-1), 0, Club()};
    CopyString(none->club.name, GetText(3));
    CopyString(none->club.bigPicture, NO_BIG_CLUB_PICTURE);
    CopyString(none->club.smallPicture, NO_SMALL_CLUB_PICTURE);
    clubList->Add(none);
    char path[TABLE_PATH_SIZE * 2];
    TablePath(CLUB_TABLE, path, sizeof path);
    RecordFile file(DATA_VERSION, CLUB_TABLE_HEADER);
    if (file.Open(path, RecordFile::MODE_READ)) {
        uint8_t bytes[CLUB_HEAD_READ];
        for (int i = 0; i < file.Count(); i++) {
            const RecordIndexEntry* entry = file.Entry(i);
            // Only the head is needed, so a long record is read up to 330 bytes and one of 326
            // bytes just to its end. A record shorter than CLUB_HEAD_SIZE, or one that cannot be
            // read, is skipped and the rest still listed.
            const uint32_t size = entry ? std::min(entry->size, CLUB_HEAD_READ) : 0;
            ClubRecord rec;
            if (size < CLUB_HEAD_SIZE || !file.SeekIndex(i) || !file.Read(bytes, size) || !ReadClubHead(bytes, size, &rec))
                continue;
            auto* e = new ClubEntry{uint32_t(entry->id), 0, rec.nationCode, rec.averageStrength, Club()};
            DecodeClubHead(&e->club, &rec);
            clubList->Add(e);
        }
        file.Close();
    }
    SortClubList();
}

// Sorts small copies of the names and then builds a new list from the old one's pointers. The
// entries themselves are neither copied nor freed, so pointers to them stay valid while their
// indexes change.
void PlayerEditor::SortClubList()
{
    if (!clubList) return;
    const int count = clubList->Count();
    std::vector<ClubSortItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        const Club& club = static_cast<ClubEntry*>(clubList->Get(i))->club;
        // The first word carries the entry's former index through the sort; the new list is put
        // together from it.
        items[size_t(i)].unused[0] = i;
        CopyTextField(items[size_t(i)].name, sizeof items[0].name, club.name, sizeof club.name);
    }
    // Equal names keep their former order.
    std::stable_sort(items.begin(), items.end(), [](const ClubSortItem& a, const ClubSortItem& b) {
        return CompareListEntries(&a, &b) < 0;
    });
    List* sorted = new List;
    for (const ClubSortItem& item : items) sorted->Add(clubList->Get(item.unused[0]));
    delete clubList;
    clubList = sorted;
}

// Starts from the table each time, because filtering deletes the entries it drops and they could
// not be brought back when the nation changes or the filter is switched off.
void PlayerEditor::FilterClubList(Window* window, int32_t filterOn)
{
    BuildClubList();
    if (filterOn) {
        List* kept = new List;
        for (int i = 0; i < clubList->Count(); i++) {
            auto* e = static_cast<ClubEntry*>(clubList->Get(i));
            if (int32_t(e->nationCode) == -1 || int32_t(e->nationCode) == clubNationCode) kept->Add(e);
            else delete e;
        }
        delete clubList;
        clubList = kept;
        SortClubList();
    }
    ResetMarks(&rowMarks, &rowMarkCount, clubList->Count());
    SetListScroll(window, clubList->Count(), 0);
    ShowListRows(window);
}

void PlayerEditor::ResetClubList(Window* window)
{
    DeselectRows(window);
    window->SetSliderPos(LIST_SCROLL, 0, 0);
    markedRow = -1;
    FilterClubList(window, clubNationFilter);
}

// The result is 1 in every case, so only club tells whether something was chosen: it is left alone
// when the dialog was cancelled, the program is quitting or the window could not be had.
int32_t PlayerEditor::ChooseClub(int32_t* club)
{
    markedRow = -1;
    BuildClubList();
    int id = -1;
    Window* window = CreateClubListWindow(menu, &id);
    if (!window) return 1;
    window->SetButtonRepeat(LIST_UP);
    window->SetButtonRepeat(LIST_DOWN);
    window->SetSliderWheel(LIST_SCROLL, 1);
    AddListRowGroup(window);
    window->GadgetPrintf(LIST_TITLE, "%s", GetText(57));
    listOwner = {this, LIST_KIND_PLAYER_EDITOR};
    window->userData = &listOwner;
    window->SetTextButtonState(CLUB_LIST_NATION_FILTER, clubNationFilter);
    CaptionNation(window, LIST_NATION_POPUP, clubNationCode);
    window->HideGadget(LIST_ACTION);
    menu->ShowWindow(id);
    FilterClubList(window, clubNationFilter);
    RunModal(menu, window, &pageDone);
    // In this dialog markedRow holds a club id and not a row. That is why cancelling needs its own
    // value: -1 is a valid answer meaning no club, -2 means that the player keeps his club.
    if (markedRow != CLUB_CHOICE_CANCELLED && !QuitEvent().IsSet()) *club = markedRow;
    delete[] rowMarks;
    rowMarks = nullptr;
    rowMarkCount = 0;
    pageDone = 0;
    menu->DeleteWindow(window);
    // The filter may have left the player's club out of the list the page names it from.
    BuildClubList();
    ShowPlayer();
    return 1;
}

void PlayerEditor::OnClubList(Window* window, int id, int message, MenuParam param)
{
    if (!clubList) return;
    const int count = clubList->Count();
    auto entryAt = [this](int e) { return static_cast<ClubEntry*>(clubList->Get(e)); };
    if (message == MM_WINDOW_SHOW) {
        markedRow = -1;
        ShiftListPicture(window);
        const int e = lastClubId == NO_LAST_CLUB ? -1 : ClubIndexOfId(lastClubId);
        if (e < 0) return;
        if (e < LIST_ROWS - 1) window->SetTextButtonState(LIST_ROW_FIRST + e, 1);
        rowMarks[e] = e;
        ShowListPicture(window, BIG_CLUB_PICTURE_FOLDER, entryAt(e)->club.bigPicture, NO_BIG_CLUB_PICTURE);
        markedRow = int32_t(entryAt(e)->clubId);
        return;
    }
    if (message == MM_ENDRCLICK) {
        if (openPopup != LIST_NATION_POPUP) return;
        openPopup = 0;
        const int nation = NationFromSortedPosition(id);
        // Choosing the nation already filtered by changes nothing, so the list is not rebuilt and
        // the scroll position and mark are kept.
        if (nation < 0 || (FIRST_NATION_CODE + nation == clubNationCode && clubNationFilter)) return;
        window->SetTextButtonState(CLUB_LIST_NATION_FILTER, 1);
        clubNationFilter = 1;
        clubNationCode = FIRST_NATION_CODE + nation;
        CaptionNation(window, LIST_NATION_POPUP, clubNationCode);
        ResetClubList(window);
        return;
    }
    if (IsListScroll(id, message)) {
        ScrollList(window, id, message, param);
        ShowListRows(window);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int e = window->GetSliderPos(LIST_SCROLL, 0) + id - LIST_ROW_FIRST;
        std::fill(rowMarks, rowMarks + rowMarkCount, -1);
        markedRow = -1;
        if (e >= count || !window->IsTextButtonSelected(id)) return;
        rowMarks[e] = e;
        ShowListPicture(window, BIG_CLUB_PICTURE_FOLDER, entryAt(e)->club.bigPicture, NO_BIG_CLUB_PICTURE);
        markedRow = int32_t(entryAt(e)->clubId);
        return;
    }
    switch (id) {
    case LIST_CANCEL:
        std::fill(rowMarks, rowMarks + rowMarkCount, -1);
        markedRow = CLUB_CHOICE_CANCELLED;
        pageDone = 1;
        break;
    case LIST_OK:
        // Only a marked entry is taken: with nothing marked OK does nothing.
        for (int e = 0; e < count && e < rowMarkCount; e++) {
            // The marks are asked and not markedRow, since the entry for no club has the id -1,
            // the same value as nothing marked.
            if (rowMarks[e] == -1) continue;
            markedRow = int32_t(entryAt(e)->clubId);
            lastClubId = markedRow;
            pageDone = 1;
            break;
        }
        break;
    // Only the switch changes; clubNationCode is kept, so the filter can be turned on again for
    // the same nation.
    case CLUB_LIST_NATION_FILTER:
        clubNationFilter = window->IsTextButtonSelected(id);
        ResetClubList(window);
        break;
    case LIST_NATION_POPUP:
        openPopup = id;
        ShowChoiceList(menu, window, SortedNationNames, -1);
        break;
    default: break;
    }
}
