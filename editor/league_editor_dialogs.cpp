// The league editor's dialogs: the clubs to add, and the league chooser with its delete.
#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/nation_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/editor_globals.h"
#include "editor/league_editor.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "editor/picture_import.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "platform/file.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Runs the league editor's two modal list dialogs: one adds clubs to the members, the other picks
// a stored league or deletes one. AddClubs and ChooseLeague fill an entry list, give it one mark
// per entry in rowMarks, open the window and block in RunModal; meanwhile the handlers change
// marks and scroll position, and set done to end the loop. The opener then reads the result from
// the marks. Both dialogs share rowMarks, markedRow, dialogScroll and done, so only one can be
// open at a time.
constexpr int PICTURE_SHIFT = 20;

int IsListRow(int id) { return id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS; }

// Asks the row buttons themselves and not rowMarks, so it sees just the rows in view and misses a
// marked entry that has scrolled away.
bool AnyRowSelected(Window* dialog)
{
    bool selected = false;
    for (int row = 0; row < LIST_ROWS; row++) selected |= dialog->IsTextButtonSelected(LIST_ROW_FIRST + row) != 0;
    return selected;
}

// Rows showing name(k) for the count entries from the first one; rows past them are cleared and hidden.
template <class Name>
void WriteDialogRows(Window* dialog, int first, size_t count, Name name)
{
    // With 20 entries and first at 6, the 14 rows show entries 6 to 19; with 3 entries and first
    // at 0, rows 3 to 13 are hidden.
    for (int r = 0; r < LIST_ROWS; r++) {
        const size_t k = size_t(first + r);
        if (k < count) {
            dialog->SetTextButtonText(LIST_ROW_FIRST + r, name(k));
            dialog->ShowGadget(LIST_ROW_FIRST + r);
        } else {
            // Hiding is not enough: AnyRowSelected also asks hidden rows, so a state left on would
            // count as a selection.
            dialog->SetTextButtonState(LIST_ROW_FIRST + r, 0);
            dialog->HideGadget(LIST_ROW_FIRST + r);
        }
    }
}

}  // namespace

// The window keeps only the address of owner, so owner must outlive it: both callers hold it on
// their stack and delete the window before they return. On failure rowMarks is emptied here, while
// the caller empties its own entry list.
Window* LeagueEditor::OpenPictureList(ListDialogOwner* owner, int title)
{
    int id = -1;
    Window* dialog = CreatePictureListWindow(menu, &id);
    if (!dialog) {
        rowMarks.clear();
        return nullptr;
    }
    dialog->userData = owner;
    // The arrows repeat while held and the wheel moves the list by one entry.
    dialog->SetButtonRepeat(LIST_UP);
    dialog->SetButtonRepeat(LIST_DOWN);
    dialog->SetSliderWheel(LIST_SCROLL, 1);
    dialog->GadgetPrintf(LIST_TITLE, "%s", GetText(title));
    return dialog;
}

// Counts over the whole list, scrolled-out entries included: rowMarks has one element per entry,
// -1 when unmarked and otherwise the entry's own index.
int LeagueEditor::MarkedCandidates() const
{
    return int(std::count_if(rowMarks.begin(), rowMarks.end(), [](int32_t mark) { return mark != -1; }));
}

// The row buttons are reused as the list scrolls, so their state is set again from the marks: at
// scroll 5, row 2 takes the mark of entry 7.
void LeagueEditor::RefreshDialogMarks(Window* dialog, int32_t entryCount)
{
    if (!dialog) return;
    for (int r = 0; r < LIST_ROWS; r++) {
        const int k = dialogScroll + r;
        if (k < entryCount && size_t(k) < rowMarks.size()) dialog->SetTextButtonState(LIST_ROW_FIRST + r, rowMarks[size_t(k)] != -1);
    }
}

void LeagueEditor::WriteClubDialogRows(Window* dialog)
{
    WriteDialogRows(dialog, dialogScroll, candidates.size(), [this](size_t k) { return candidates[k]->club.name; });
    RefreshDialogMarks(dialog, int32_t(candidates.size()));
}

void LeagueEditor::WriteChooserRows(Window* dialog)
{
    WriteDialogRows(dialog, dialogScroll, chooserEntries.size(), [this](size_t k) { return chooserEntries[k].name; });
    RefreshDialogMarks(dialog, chooserCount);
}

// The club list is rebuilt first, which also renews memberSet, because members are told apart by
// the address of their clubList entry. candidates holds such addresses too and is valid only until
// the next rebuild. Returns 1 once the dialog has been shown, even if it was cancelled.
int32_t LeagueEditor::AddClubs()
{
    markedRow = -1;
    BuildClubList();
    dialogNationFilter = 0;
    dialogNationCode = DEFAULT_NATION_CODE;
    candidates.clear();
    for (const auto& entry : clubList)
        if (std::find(memberSet.begin(), memberSet.end(), entry.get()) == memberSet.end()) candidates.push_back(entry.get());
    if (clubList.empty() || candidates.empty()) {
        ShowMessage("%s", GetText(24));
        return 0;
    }
    if (MemberCount() >= MAX_LEAGUE_CLUBS) {
        ShowMessage("%s", GetText(80));
        return 0;
    }
    rowMarks.assign(candidates.size(), -1);
    ListDialogOwner owner{this, LIST_KIND_LEAGUE_CLUBS};
    Window* dialog = OpenPictureList(&owner, 33);
    if (!dialog) {
        candidates.clear();
        return 0;
    }
    dialog->HideGadget(LIST_PICTURE_ACTION);
    dialogScroll = SetListScroll(dialog, int(candidates.size()), 0);
    WriteClubDialogRows(dialog);
    RunModal(menu, dialog, &done);

    // Relies on rowMarks being as long as candidates, which FilterClubDialog keeps true while the
    // dialog runs. After a cancel all marks are -1 and nothing is added. Each club is copied, so a
    // member does not depend on its clubList entry.
    for (size_t k = 0; k < candidates.size(); k++)
        if (rowMarks[k] != -1 && MemberCount() < MAX_LEAGUE_CLUBS) {
            members.push_back(*candidates[k]);
            membersChanged = 1;
        }
    SnapshotMembers();
    rowMarks.clear();
    // The page uses the same flag, so a 1 left over from the dialog would close the page as well.
    done = 0;
    menu->DeleteWindow(dialog);
    candidates.clear();
    if (window) menu->SetModalWindow(window);
    Refresh();
    return 1;
}

// One preview sprite is held at a time: the last one is released before the next is loaded into
// the same handle. A club without a picture, or one that fails to load, gets the fallback image.
void LeagueEditor::ShowClubPicture(Window* dialog, const ClubEntry* entry)
{
    const char* name = entry ? entry->club.bigPicture : "";
    const std::string path = HomePicturePath(BIG_CLUB_PICTURE_FOLDER, name);
    if (previewSprite.sprite) menu->ReleaseSprite(&previewSprite);
    if (!path.empty() && menu->GetSprite(path.c_str(), 0, &previewSprite)) {
        dialog->SetStaticImage(LIST_PICTURE, previewSprite.sprite);
        return;
    }
    dialog->SetStaticSprite(LIST_PICTURE, NO_BIG_CLUB_PICTURE);
}

void LeagueEditor::OnClubDialog(Window* dialog, int id, int message, MenuParam param)
{
    if (!dialog) return;
    if (message == MM_WINDOW_SHOW) {
        ShiftListPicture(dialog);
        return;
    }
    if (message == MM_SLIDER || message == MM_SLIDER_CHANGED) {
        dialogScroll = dialog->GetSliderPos(LIST_SCROLL, 0);
        WriteClubDialogRows(dialog);
        return;
    }
    // Here id is the chosen position in the sorted name list and not a gadget, so openPopup has to
    // tell which popup the choice belongs to.
    if (message == MM_ENDRCLICK) {
        const int nation = NationFromSortedPosition(id);
        if (openPopup != LIST_NATION_POPUP || nation < 0) return;
        dialogNationCode = nation + FIRST_NATION_CODE;
        dialog->SetTextButtonText(LIST_NATION_POPUP, GetText(NationTextNumber(dialogNationCode)));
        FilterClubDialog(dialog, dialogNationFilter);
        return;
    }
    if (message != MM_BUTTON) return;
    if (IsListRow(id)) {
        const int r = id - LIST_ROW_FIRST;
        const size_t k = size_t(dialogScroll + r);
        if (k >= candidates.size()) return;
        // param is the row's new state. Marks count as future members: with 17 members and 3 marks
        // the limit of 20 is reached, so a further row is switched off again and gets no mark.
        if (param && MemberCount() + MarkedCandidates() >= MAX_LEAGUE_CLUBS) {
            ShowMessage("%s", GetText(80));
            dialog->SetTextButtonState(id, 0);
            return;
        }
        rowMarks[k] = param ? int32_t(k) : -1;
        markedRow = r;
        if (param) ShowClubPicture(dialog, candidates[k]);
        return;
    }
    switch (id) {
    case LIST_ACTION:
        if (MarkedCandidates() > 0) done = 1;
        break;
    case LIST_CANCEL:
        std::fill(rowMarks.begin(), rowMarks.end(), -1);
        done = 1;
        break;
    case LIST_UP:
    case LIST_DOWN:
        dialogScroll = SetListScroll(dialog, int(candidates.size()), dialogScroll + (id == LIST_UP ? -1 : 1));
        WriteClubDialogRows(dialog);
        break;
    case CLUB_LIST_NATION_FILTER:
        dialogNationFilter = int32_t(param);
        FilterClubDialog(dialog, dialogNationFilter);
        break;
    case LIST_NATION_POPUP:
        openPopup = LIST_NATION_POPUP;
        ShowChoiceList(menu, dialog, SortedNationNames, -1);
        break;
    default: break;
    }
}

void LeagueEditor::FilterClubDialog(Window* dialog, int32_t nationFlag)
{
    candidates.clear();
    for (const auto& entry : clubList) {
        if (std::find(memberSet.begin(), memberSet.end(), entry.get()) != memberSet.end()) continue;
        if (nationFlag && entry->nationCode != uint32_t(dialogNationCode)) continue;
        candidates.push_back(entry.get());
    }
    // Marks are positions in candidates, so they mean nothing once that list is rebuilt: a change
    // of filter drops them all and goes back to the top.
    rowMarks.assign(candidates.size(), -1);
    if (!dialog) return;
    dialogScroll = SetListScroll(dialog, int(candidates.size()), 0);
    WriteClubDialogRows(dialog);
}

// Returns 0 for a table that cannot be opened as well as for an empty one. Unreadable records are
// skipped and the rest sorted, so an entry's position is not its place in the table; recordIndex
// keeps that.
int LeagueEditor::ReadChooserEntries()
{
    chooserEntries.clear();
    RecordFile file(DATA_VERSION, LEAGUE_TABLE_HEADER);
    if (!file.Open(chooserPath.c_str(), RecordFile::MODE_READ)) return 0;
    for (int i = 0; i < file.Count(); i++) {
        LeagueRecord record;
        if (!ReadLeagueAt(file, i, &record)) continue;
        LeagueChooserEntry entry{};
        entry.recordIndex = i;
        entry.nationCode = int32_t(record.nationCode);
        CopyTextField(entry.name, record.name);
        chooserEntries.push_back(entry);
    }
    file.Close();
    // CompareListEntries finds the name by a fixed byte offset, so the name in LeagueChooserEntry
    // has to stay at LIST_ENTRY_NAME_OFFSET.
    std::stable_sort(chooserEntries.begin(), chooserEntries.end(),
                     [](const LeagueChooserEntry& a, const LeagueChooserEntry& b) { return CompareListEntries(&a, &b) < 0; });
    return int(chooserEntries.size());
}

// The flag stands 20 pixels left of the question mark. questionMarkShown records which of the two
// places the gadget is in, so it moves only on a change: from x 299 to 279 for the first flag, not
// again for the next flag, and back to 299 when the mark is gone.
void LeagueEditor::ShowChooserPicture(Window* dialog)
{
    const auto marked = std::find_if(rowMarks.begin(), rowMarks.end(), [](int32_t mark) { return mark != -1; });
    int x = 0, y = 0;
    dialog->GetGadgetPos(LIST_PICTURE, &x, &y);
    if (markedRow != -1 && marked != rowMarks.end()) {
        if (questionMarkShown) {
            dialog->MoveGadget(LIST_PICTURE, x - PICTURE_SHIFT, y);
            questionMarkShown = 0;
        }
        int nation = chooserEntries[size_t(marked - rowMarks.begin())].nationCode;
        // The chooser entry holds the code as stored, so it is checked before it becomes part of a
        // file name; code 7 gives flag94x64_07.spr.
        if (!IsNationCode(nation)) nation = DEFAULT_NATION_CODE;
        char flag[32];
        FormatString(flag, sizeof flag, "flag94x64_%02d.spr", nation);
        dialog->SetStaticSprite(LIST_PICTURE, flag);
        return;
    }
    if (!questionMarkShown) {
        dialog->MoveGadget(LIST_PICTURE, x + PICTURE_SHIFT, y);
        questionMarkShown = 1;
    }
    dialog->SetStaticSprite(LIST_PICTURE, NO_BIG_CLUB_PICTURE);
}

// Writes recordIndex only when it returns 1, so a cancelled or empty chooser leaves the caller's
// value alone.
int32_t LeagueEditor::ChooseLeague(const char* table, int32_t* recordIndex)
{
    BuildClubList();
    markedRow = -1;
    chooserPath = TablePath(table);
    chooserCount = ReadChooserEntries();
    if (chooserCount == 0) return 0;
    rowMarks.assign(size_t(chooserCount), -1);
    ListDialogOwner owner{this, LIST_KIND_LEAGUE_CHOOSER};
    Window* dialog = OpenPictureList(&owner, 34);
    if (!dialog) {
        chooserEntries.clear();
        return 0;
    }
    if (ScenarioMode) dialog->HideGadget(LIST_PICTURE_ACTION);
    // The gadget table starts with the question mark in its own place; with 0 here the first flag
    // would not be shifted.
    questionMarkShown = 1;
    dialog->HideGadgets(4, LIST_PICTURE_FRAME, LIST_PICTURE_BACK, LIST_PICTURE_LABEL, LIST_PREVIEW_LABEL);
    if (chooserCount > 1) AddListRowGroup(dialog);
    dialogScroll = SetListScroll(dialog, chooserCount, 0);
    WriteChooserRows(dialog);
    RunModal(menu, dialog, &done);
    done = 0;
    int32_t chosen = -1;
    // Cancel resets markedRow but leaves the mark in rowMarks, so markedRow decides whether there
    // is a choice. The index is taken out before the entries are cleared.
    if (markedRow != -1)
        for (size_t k = 0; k < rowMarks.size(); k++)
            if (rowMarks[k] != -1) chosen = chooserEntries[k].recordIndex;
    menu->DeleteWindow(dialog);
    if (window) menu->SetModalWindow(window);
    chooserEntries.clear();
    rowMarks.clear();
    if (chosen == -1) return 0;
    *recordIndex = chosen;
    return 1;
}

void LeagueEditor::OnLeagueChooser(Window* dialog, int id, int message, MenuParam param)
{
    if (!dialog) return;
    if (message == MM_SLIDER || message == MM_SLIDER_CHANGED) {
        dialogScroll = dialog->GetSliderPos(LIST_SCROLL, 0);
        WriteChooserRows(dialog);
        return;
    }
    if (message != MM_BUTTON) return;
    if (IsListRow(id)) {
        const int r = id - LIST_ROW_FIRST;
        const size_t k = size_t(dialogScroll + r);
        if (k >= chooserEntries.size()) return;
        // At most one league is marked: the old mark goes first, wherever it has scrolled to, and
        // clicking a row off leaves none.
        std::fill(rowMarks.begin(), rowMarks.end(), -1);
        markedRow = r;
        if (param) rowMarks[k] = int32_t(k);
        if (!AnyRowSelected(dialog) || !param) markedRow = -1;
        ShowChooserPicture(dialog);
        return;
    }
    switch (id) {
    case LIST_ACTION:
        if (markedRow != -1) done = 1;
        break;
    case LIST_CANCEL:
        markedRow = -1;
        done = 1;
        break;
    case LIST_PICTURE_ACTION: {
        if (ScenarioMode || markedRow == -1) break;
        const bool selected = AnyRowSelected(dialog);
        // The marked entry, wherever the list has scrolled: markedRow is only the row it was marked in.
        const auto marked = std::find_if(rowMarks.begin(), rowMarks.end(), [](int32_t mark) { return mark != -1; });
        if (!selected || marked == rowMarks.end()) break;
        // A copy, since reading the table again replaces the entries.
        const LeagueChooserEntry entry = chooserEntries[size_t(marked - rowMarks.begin())];
        const int yes = AskQuestion("%s", GetText(2));
        // The question was modal itself, so the dialog is made modal again before either answer is
        // acted on.
        menu->SetModalWindow(dialog);
        if (!yes) break;
        RecordFile file(DATA_VERSION, LEAGUE_TABLE_HEADER);
        if (file.Open(chooserPath.c_str(), RecordFile::MODE_REWRITE) && file.Delete(entry.recordIndex)) file.Close();
        for (int row = 0; row < LIST_ROWS; row++) dialog->SetTextButtonState(LIST_ROW_FIRST + row, 0);
        chooserCount = ReadChooserEntries();
        rowMarks.assign(size_t(chooserCount), -1);
        // The old position is kept as far as the shorter list allows: with 20 leagues at scroll 6,
        // a delete leaves 19 and the scroll becomes 5.
        dialogScroll = SetListScroll(dialog, chooserCount, dialogScroll);
        WriteChooserRows(dialog);
        markedRow = -1;
        ShowChooserPicture(dialog);
        break;
    }
    case LIST_UP:
    case LIST_DOWN:
        dialogScroll = SetListScroll(dialog, chooserCount, dialogScroll + (id == LIST_UP ? -1 : 1));
        WriteChooserRows(dialog);
        break;
    default: break;
    }
}
