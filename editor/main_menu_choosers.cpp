// The start menu's two choosers: the data sets of "Editor\" and the scenarios of "Szenario\".
#include "core/language.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/editor_messages.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "platform/file.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// Builds the two modal choosers of the start menu and runs them on shared MainMenu state.
// StartChooser resets that state, the create function builds the window, and RunModal feeds button
// and slider messages back to the handlers until done or chosen is set. OnChooserList takes the
// list messages first; the handler then lists the folders again, so the rows are redrawn from
// disk, the slider and markedName. The outcome is left in result, with the picked folder in
// TablePrefix for a data set or ScenarioPath for a scenario.
const ScreenGadget kDataSetChooser[] = {
    StaticAt(LIST_TITLE_BAR, 10, 7, "txtarray02_00.spr"),
    ListTitle(309),
    ListBar(LIST_BAR_TOP, 35, 43, 215, false),
    ListBar(LIST_BAR_BOTTOM, 35, 216, 215, false),
    ListBar(LIST_BAR_RIGHT, 250, 42, 174, true),
    ListBar(LIST_BAR_LEFT, 38, 42, 174, true),
    ButtonAt(LIST_UP, 249, 21, "PFEILE04_00.spr"),
    ButtonAt(LIST_DOWN, 249, 198, "PFEILE02_00.spr"),
    ListScrollBar(269),
    ListRows(44, 190),
    ListButton(DATA_SET_OK, 9, 261, 359, "txtbutton02_00.spr", 128, SG_CENTRED | SG_CAPTION_UP),
    StaticAt(DATA_SET_NAME_FRAME_LEFT, 38, 236, "txtarray01_00.spr"),
    StaticAt(DATA_SET_NAME_FRAME_RIGHT, 94, 236, "txtarray03_00.spr"),
    InputAt(DATA_SET_NAME, 46, 237, LIST_FONT, 198, 0xFFFFFF, 0x0000FF, 0xC0C0C0, 0xFFFFFF),
    StaticAt(DATA_SET_EDIT_ICON, 34, 231, "editicon.spr"),
    ListButton(DATA_SET_BACK, 137, 261, 293, "txtbutton02_00.spr", 128, SG_CENTRED | SG_CAPTION_UP),
};

// The plain list's further action becomes these two.
const ScreenGadget kScenarioChooser[] = {
    ListButton(SCENARIO_NEW, 7, 233, 427, "txtbutton03_00.spr", 128),
    ListButton(SCENARIO_DELETE, 139, 233, 345, "txtbutton03_00.spr", 128),
};

}  // namespace

const ScreenTable DATA_SET_CHOOSER_TABLE = MakeScreenTable("data-set chooser", kDataSetChooser);
const ScreenTable SCENARIO_CHOOSER_TABLE = MakeScreenTable("scenario chooser", kScenarioChooser);

Window* CreateDataSetWindow(MenuSystem* menu, int* id)
{
    Window* window = CreateDialogWindow(menu, 255, 150, "dialog5.set", DataSetChooserCallback, id);
    if (window) AddScreenGadgets(window, kDataSetChooser, DATA_SET_CHOOSER_TABLE.count);
    return window;
}

// Reuses the plain list window and only changes its texts and buttons. The texts go through "%s"
// so that a percent sign in them is not read as a format.
Window* CreateScenarioChooserWindow(MenuSystem* menu, int* id)
{
    Window* window = CreatePlainListWindow(menu, id);
    if (!window) return nullptr;
    window->GadgetPrintf(LIST_TITLE, "%s", GetText(421));
    window->GadgetPrintf(SCENARIO_OPEN, "%s", GetText(426));
    window->RemoveGadget(LIST_ACTION);
    AddScreenGadgets(window, kScenarioChooser, SCENARIO_CHOOSER_TABLE.count);
    return window;
}

void DataSetChooserCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    auto* owner = window ? static_cast<MainMenu*>(window->userData) : nullptr;
    if (owner) owner->OnDataSetChooser(window, int(id), message, param);
}

// With existingOnly the name field and its frame are hidden, and OnDataSetChooser then takes the
// marked row instead of typed text. ListDataSets may set chosen before the loop starts, so chosen
// has to be cleared first and not after the listing.
void MainMenu::ChooseDataSet(int existingOnly)
{
    chosen = 0;
    int id = -1;
    Window* window = StartChooser(CreateDataSetWindow, &id);
    if (!window) return;
    window->userData = this;
    if (existingOnly)
        window->HideGadgets(4, DATA_SET_NAME_FRAME_LEFT, DATA_SET_NAME_FRAME_RIGHT, DATA_SET_NAME, DATA_SET_EDIT_ICON);
    // Longer names are never listed, so the field takes no more.
    window->SetInputMaxLength(DATA_SET_NAME, MAX_DATA_SET_NAME);
    menu->ShowWindow(id);
    AddListRowGroup(window);
    window->SetInputText(DATA_SET_NAME, GetText(76));
    ListDataSets(window);
    RunModal(menu, window, &done, &chosen);
    menu->DeleteWindow(window);
}

// Also runs after each list message. The test of chosen keeps an empty folder from making the
// default set again once the chooser is already ending.
void MainMenu::ListDataSets(Window* window)
{
    if (ListFolders(window, DATA_SET_FOLDER) > 0 || chosen) return;
    // No data set at all: the default one is made and taken at once; when it cannot be, the chooser is
    // left as by its back button.
    if (!TakeDataSet(GetText(76), 0)) result = CHOOSER_LEFT;
    // Set on success and on failure alike, since either way there is nothing to choose from;
    // result tells the two apart.
    chosen = 1;
}

void MainMenu::OnDataSetChooser(Window* window, int id, int message, MenuParam param)
{
    if (!window) return;
    if (OnChooserList(window, id, message, param)) {
        // OnChooserList has already updated markedName, so the field follows the mark. Taking the
        // mark off puts the default name back.
        if (message == MM_BUTTON && id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS)
            window->SetInputText(DATA_SET_NAME, markedName.empty() ? GetText(76) : markedName.c_str());
        ListDataSets(window);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id == DATA_SET_OK) {
        std::string name = markedName;
        // A visible field wins over the mark, because its text may have been changed after a row
        // was picked.
        if (window->IsGadgetVisible(DATA_SET_NAME)) {
            const char* typed = window->GetInputText(DATA_SET_NAME);
            name = typed ? typed : "";
        }
        // Without a name the button does nothing and the chooser stays open.
        if (name.empty()) return;
        if (TakeDataSet(name.c_str(), 1)) {
            chosen = 1;
        } else {
            chosen = 0;
            done = 0;
        }
    } else if (id == DATA_SET_BACK) {
        chosen = 1;
        result = CHOOSER_LEFT;
    }
}

// Makes the folder when it is not there yet and leaves TablePrefix pointing at it. On every
// refusal TablePrefix is as it was before, so the data set in use stays in use.
int MainMenu::TakeDataSet(const char* name, int checkVersion)
{
    if (!IsPlainFolderName(name)) {
        ShowNameMessage(77, name);
        return 0;
    }
    char previous[TABLE_PATH_SIZE];
    memcpy(previous, TablePrefix, sizeof previous);
    // Has to come before the version check, which finds its table through TablePrefix while
    // ScenarioMode is 0.
    FormatString(TablePrefix, sizeof TablePrefix, "%s%s\\", DATA_SET_FOLDER, name);
    const std::string folder = std::string(HomePath) + "\\" + TablePrefix;
    const platform::MakeDirResult made = platform::MakeDirectory(folder.c_str());
    if (made != platform::MakeDirResult::Created && made != platform::MakeDirResult::AlreadyDirectory) {
        memcpy(TablePrefix, previous, sizeof TablePrefix);
        ShowNameMessage(77, name);
        return 0;
    }
    // A folder just made holds no table and passes. Only data newer than DATA_VERSION is refused;
    // older data gets a message and is taken.
    if (checkVersion && !CheckDataVersion()) {
        memcpy(TablePrefix, previous, sizeof TablePrefix);
        return 0;
    }
    return 1;
}

// Reads the folder anew on each call and fills the visible rows. A folder that cannot be listed
// counts as empty. The return value is the number of all entries, not of the rows shown.
int MainMenu::ListFolders(Window* window, const char* folder)
{
    // The slider holds the real position; scrollPosition is a copy that OnChooserList later uses
    // to turn a row into an entry.
    scrollPosition = window->GetSliderPos(LIST_SCROLL, 0);
    listed.clear();
    std::vector<platform::DirEntry> entries;
    const std::string path = std::string(HomePath) + "\\" + folder;
    if (platform::ListDirectory(path.c_str(), &entries))
        for (const platform::DirEntry& entry : entries)
            if (entry.isDirectory && IsPlainFolderName(entry.name.c_str())) listed.push_back(entry.name);
    const int count = int(listed.size());
    scrollPosition = SetListScroll(window, count, scrollPosition);
    for (int row = 0; row < LIST_ROWS; row++) {
        // With scrollPosition 3, row 2 shows entry 5.
        const int id = LIST_ROW_FIRST + row, entry = scrollPosition + row;
        if (entry < count) {
            window->SetTextButtonText(id, listed[size_t(entry)].c_str());
            // The mark belongs to the name and not to the row, so it moves along when the list
            // scrolls.
            window->SetTextButtonState(id, listed[size_t(entry)] == markedName);
            window->ShowGadget(id);
        } else {
            window->SetTextButtonState(id, 0);
            window->HideGadget(id);
        }
    }
    return count;
}

// Sets result to CHOSEN_DATA_SET in advance: the data-set handler writes result only when the
// chooser is left, while each exit of the scenario handler writes its own.
Window* MainMenu::StartChooser(Window* (*create)(MenuSystem*, int*), int* id)
{
    result = CHOSEN_DATA_SET;
    scrollPosition = 0;
    markedName.clear();
    listed.clear();
    Window* window = create(menu, id);
    if (!window) {
        result = CHOOSER_LEFT;
        return nullptr;
    }
    // The arrows repeat while held and the wheel moves the list by one entry.
    window->SetButtonRepeat(LIST_UP);
    window->SetButtonRepeat(LIST_DOWN);
    window->SetSliderWheel(LIST_SCROLL, 1);
    return window;
}

// Answers 1 when the message belonged to the list and the caller has to list again, 0 when it is
// left to the caller's own buttons.
int MainMenu::OnChooserList(Window* window, int id, int message, MenuParam param)
{
    if (message == MM_BUTTON && (id == LIST_UP || id == LIST_DOWN)) {
        ScrollList(window, id, message, param);
        return 1;
    }
    if ((message == MM_SLIDER || message == MM_SLIDER_CHANGED) && id == LIST_SCROLL) return 1;
    if (message == MM_BUTTON && id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        // The reverse of the sum in ListFolders: at scrollPosition 3 the third row gives 3 + 2 =
        // entry 5. With only five entries that is past the end and is ignored.
        const size_t entry = size_t(scrollPosition + id - LIST_ROW_FIRST);
        if (entry >= listed.size()) return 1;
        if (param) markedName = listed[entry];
        else if (markedName == listed[entry]) markedName.clear();
        return 1;
    }
    return 0;
}

void MainMenu::ChooseScenario()
{
    ScenarioMode = 0;
    int id = -1;
    Window* window = StartChooser(CreateScenarioChooserWindow, &id);
    if (!window) return;
    // Lives on the stack while the window points at it, so the window must be deleted before this
    // function returns.
    ListDialogOwner owner{this, LIST_KIND_START_SCENARIOS};
    window->userData = &owner;
    AddListRowGroup(window);
    ListScenarios(window);
    RunModal(menu, window, &done);
    menu->DeleteWindow(window);
    // The handler ended the loop through done; it is cleared so that the next loop using the flag
    // does not end at once.
    done = 0;
}

void MainMenu::ListScenarios(Window* window) { ListFolders(window, SCENARIO_FOLDER); }

// Ends the chooser by setting done, with the reason in result. Open and delete need a marked
// scenario and do nothing without one.
void MainMenu::OnScenarioChooser(Window* window, int id, int message, MenuParam param)
{
    if (!window) return;
    if (OnChooserList(window, id, message, param)) {
        ListScenarios(window);
        return;
    }
    if (message != MM_BUTTON) return;
    switch (id) {
    case LIST_CANCEL:
        done = 1;
        result = CHOOSER_LEFT;
        break;
    case SCENARIO_OPEN:
        if (markedName.empty()) break;
        // Mode and path are both set before the check, because TablePath looks in ScenarioPath
        // only while ScenarioMode is set.
        ScenarioMode = 1;
        FormatString(ScenarioPath, sizeof ScenarioPath, "%s%s\\", SCENARIO_FOLDER, markedName.c_str());
        if (CheckDataVersion()) {
            result = CHOSEN_OPEN_SCENARIO;
            done = 1;
        } else {
            // Sends TablePath back to the data set's tables; the chooser stays open for another
            // pick.
            ScenarioMode = 0;
            done = 0;
        }
        break;
    case SCENARIO_NEW:
        result = CHOSEN_NEW_SCENARIO;
        done = 1;
        break;
    case SCENARIO_DELETE: {
        // With an empty name the path below would be the scenario folder itself, and all scenarios
        // would go. A marked name came from ListFolders, so it has passed IsPlainFolderName and
        // holds no separator.
        if (markedName.empty()) break;
        // The question names the scenario: its row may have scrolled out of sight.
        if (!AskAboutName(2, markedName.c_str())) break;
        DeleteFolderTree((std::string(HomePath) + "\\" + SCENARIO_FOLDER + markedName).c_str());
        for (int row = 0; row < LIST_ROWS; row++) window->SetTextButtonState(LIST_ROW_FIRST + row, 0);
        // Cleared before listing, so that open and delete do not act on the deleted name.
        markedName.clear();
        ListScenarios(window);
        break;
    }
    default: break;
    }
}
