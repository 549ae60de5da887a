// The file requester: its window, the listing of the folder being browsed, the drives and filters.
#include "editor/file_requester.h"

#include "core/language.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/list_dialog.h"
#include "menu/button_base.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/popup_menu.h"
#include "menu/requester.h"
#include "menu/slider.h"
#include "menu/text_button.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "platform/drives.h"
#include "platform/file.h"

#include <algorithm>
#include <cstring>

#include "core/safeguards.h"

// Runs a modal window in which the user walks folders and picks a file that is in the listing. Run
// sets up the folder and filters, then blocks in the modal loop; meanwhile the window's callback
// passes messages to HandleMessage, which changes the scroll position, folder or filter and
// redraws. A change of folder or filter goes through ScanDirectory, which refills the entries and
// drops scroll position and mark, so rows must be filled again afterwards. CheckOk settles the
// chosen name, and Run joins it to the folder once the loop ends. LastDirectory is shared by all
// requesters and carries the folder from one run to the next.
std::string LastDirectory;

namespace {

constexpr uint32_t LABEL_COLOUR = 0x0C3159;
constexpr uint32_t TITLE_COLOUR = 0x00FFFF;
constexpr uint32_t WHITE = 0xFFFFFF;

constexpr int TEXT_FOLDER_LABEL = 406;
constexpr int TEXT_LIST_LABEL = 335;
constexpr int TEXT_CANCEL = 292;
constexpr int TEXT_OK = 359;
constexpr int TEXT_FOLDER_DATE = 53;
constexpr int TEXT_NAME_TOO_LONG = 70;
// Base of the drive kind texts: BuildDriveList adds the drive type less one, so type 3 reads text
// 247.
constexpr int TEXT_DRIVE_KIND_FIRST = 245;

// Null until Run has stored itself in the window's user data; the callback then drops the message.
FileRequester* Owner(Window* window) { return window ? static_cast<FileRequester*>(window->userData) : nullptr; }

// A text of a fixed field that may lack its terminator.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The next line of text from *pos ("" past the end).
std::string NextLine(const std::string& text, size_t* pos)
{
    // A last line without a newline leaves *pos one past the size, which this test catches. For
    // "a\nb" the position goes 0, 2, 4, and the third call returns "".
    if (*pos > text.size()) return "";
    size_t end = text.find('\n', *pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(*pos, end - *pos);
    *pos = end + 1;
    return line;
}

// Names of different length are settled by the size test, before any characters are compared.
int EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareNoCase(a.c_str(), b.c_str()) == 0;
}

// The extension with its dot, as the runtime's path splitting gives it: from the name's last dot.
std::string Extension(const std::string& name)
{
    // "a.tar.gz" gives ".gz", a name without a dot gives "", and ".profile" gives the whole name.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// Keeps ".." out of the listing of the topmost folder.
bool IsRoot(const std::string& directory) { return directory == "/"; }

// The folder and filter buttons that open a pop-up.
constexpr ScreenGadget PopupButton(int id, int x, int y, int width)
{
    return TextButtonAt(id, x, y, FILE_REQUESTER_FONT, NO_TEXT, "txtbutsel00_00.spr", width, 0, 0xFFFFFF, 0xC8C8C8,
                        0x00FFFF);
}
// OK and Cancel keep a text button's own colours.
constexpr ScreenGadget CloseButton(int id, int y, int text, const char* sprite)
{
    return TextButtonAt(id, 270, y, FILE_REQUESTER_FONT, text, sprite, 100, SG_CENTRED, TEXT_BUTTON_NORMAL,
                        TEXT_BUTTON_HOVER, TEXT_BUTTON_SELECTED);
}

// The repeated row and date gadgets take consecutive ids from their FIRST id; FillRows, ShowMark
// and HandleMessage rely on that to turn a row number into an id and back.
const ScreenGadget kFileRequester[] = {
    StaticAt(FILEREQ_TITLE_BAR, 10, 7, "txtarray02_00.spr"),
    TextAt(FILEREQ_TITLE, 18, 8, FILE_REQUESTER_FONT, NO_TEXT, TITLE_COLOUR),
    TextAt(FILEREQ_FOLDER_LABEL, 103, 26, FILE_REQUESTER_FONT, TEXT_FOLDER_LABEL, LABEL_COLOUR, SG_RIGHT),
    PopupButton(FILEREQ_FOLDER, 12, 40, 365),
    TextAt(FILEREQ_LIST_LABEL, 137, 57, FILE_REQUESTER_FONT, TEXT_LIST_LABEL, LABEL_COLOUR, SG_RIGHT),
    SliderAt(FILEREQ_FRAME_TOP, 10, 74, 342, "relief01_00.spr", SG_GAUGE),
    SliderAt(FILEREQ_FRAME_BOTTOM, 11, 234, 341, "relief01_00.spr", SG_GAUGE),
    SliderAt(FILEREQ_FRAME_LEFT, 14, 72, 162, "relief02_00.spr", SG_GAUGE | SG_VERTICAL),
    SliderAt(FILEREQ_FRAME_RIGHT, 352, 72, 162, "relief02_00.spr", SG_GAUGE | SG_VERTICAL),
    StaticAt(FILEREQ_NAME_FRAME_LEFT, 10, 248, "txtarray01_00.spr"),
    StaticAt(FILEREQ_NAME_FRAME, 117, 248, "txtarray03_00.spr"),
    ButtonAt(FILEREQ_UP, 347, 66, "PFEILE04_00.spr"),
    SliderAt(FILEREQ_SCROLL, 367, 114, 80, "slider02_00.spr", SG_VERTICAL, 3276800, 7910600, 3276800),
    ButtonAt(FILEREQ_DOWN, 347, 198, "PFEILE02_00.spr"),
    InputAt(FILEREQ_NAME, 19, 249, FILE_REQUESTER_FONT, 238, 0xFFFFFF, 0x0000FF, 0xC0C0C0, 0xFFFFFF),
    PopupButton(FILEREQ_FILTER, 11, 273, 265),
    Repeated(TextAt(FILEREQ_DATE_FIRST, 237, 80, FILE_REQUESTER_FONT, NO_TEXT, WHITE, SG_RIGHT, 110),
             FILE_REQUESTER_ROWS, FILE_REQUESTER_ROW_STEP),
    CloseButton(FILEREQ_CANCEL, 266, TEXT_CANCEL, "txtbutton02_00.spr"),
    CloseButton(FILEREQ_OK, 238, TEXT_OK, "txtbutton03_00.spr"),
    StaticAt(FILEREQ_ICON, 6, 243, "editicon.spr"),
    Repeated(TextButtonAt(FILEREQ_ROW_FIRST, 17, 80, FILE_REQUESTER_FONT, NO_TEXT, "txtmrk02_00.spr", 205, SG_TOGGLE,
                          0xFFFFFF, 0x00FFFF, 0xC8C8C8),
             FILE_REQUESTER_ROWS, FILE_REQUESTER_ROW_STEP),
};

}  // namespace

// Built from the array above, so its count stays in step with the gadgets that
// CreateFileRequesterWindow adds.
const ScreenTable FILE_REQUESTER_TABLE = MakeScreenTable("file requester", kFileRequester);

FileRequester::FileRequester(MenuSystem* menu)
    : menu(menu), result(0), windowId(-1), done(0), firstVisible(0), marked(-1), popupSource(0), highlighted(-1),
      mountTable(platform::SYSTEM_MOUNT_TABLE)
{
    // Just the first requester finds this empty; later ones keep the folder the previous run ended
    // in.
    if (LastDirectory.empty()) LastDirectory = platform::GetCurrentDir();
}

// The window is looked up by id on each use, so outside a run, with the id at -1, the methods that
// draw find null and do nothing.
Window* FileRequester::FindWindow() const { return windowId >= 0 && menu ? menu->FindWindow(windowId) : nullptr; }

// Returns 1 with the full path in path, or 0 with path left empty on cancel, on a name or path
// that is too long, or when the window cannot be made.
int FileRequester::Run(const FileRequesterDescriptor* request, char* path, int pathSize, int maxNameLength)
{
    if (path && pathSize > 0) path[0] = 0;
    if (!menu || !request || !path || pathSize < 1) return 0;
    // A start directory that is no folder opens the last one, as a failed change of directory would.
    directory.clear();
    // ChangeDirectory sets directory only on success, so an empty directory after the loop means
    // that neither candidate could be opened.
    for (const std::string* candidate : {&startDirectory, &LastDirectory})
        if (!candidate->empty() && ChangeDirectory(*candidate)) break;
    // Last resorts: the home path, then the current directory taken as it is.
    if (directory.empty() && !ChangeDirectory(HomePath)) directory = platform::GetCurrentDir();
    result = done = firstVisible = 0;
    marked = highlighted = -1;
    chosenName.clear();
    markedFieldText.clear();
    filters.clear();

    const std::string descriptions = FieldText(request->descriptions, sizeof request->descriptions);
    const std::string patterns = FieldText(request->patterns, sizeof request->patterns);
    size_t descriptionPos = 0, patternPos = 0;
    // The filter button shows its entries in a pop-up, so no more are kept than a pop-up can hold.
    // A count of zero or less leaves the list empty.
    const int count = std::min(int(request->filterCount), POPUP_MAX_ITEMS);
    for (int i = 0; i < count; i++) {
        FileFilterEntry filter;
        // Descriptions and patterns are parallel lists, one line per filter; a list that runs
        // short yields empty strings.
        std::string description = NextLine(descriptions, &descriptionPos);
        filter.patternLine = NextLine(patterns, &patternPos);
        // "Pictures" with the pattern line "*.tga;*.spr" becomes "Pictures (*.tga;*.spr)".
        filter.label = description + " (" + filter.patternLine + ")";
        filters.push_back(filter);
    }

    Window* window = CreateFileRequesterWindow(menu, &windowId);
    if (!window) {
        windowId = -1;
        return 0;
    }
    window->SetInputMaxLength(FILEREQ_NAME, FILE_REQUESTER_NAME_LENGTH);
    window->SetButtonRepeat(FILEREQ_UP);
    window->SetButtonRepeat(FILEREQ_DOWN);
    window->SetSliderWheel(FILEREQ_SCROLL, 1);
    int rows[FILE_REQUESTER_ROWS];
    for (int i = 0; i < FILE_REQUESTER_ROWS; i++) rows[i] = FILEREQ_ROW_FIRST + i;
    // The rows exclude one another, so that a click on one releases the row selected before.
    window->AddGroupArray(GROUP_EXCLUSIVE, FILE_REQUESTER_ROWS, rows);
    // Must be set before the modal loop runs, since the callback finds its requester through it.
    window->userData = this;
    menu->ShowWindow(windowId);

    // Remembered so that a cancel can undo the browsing.
    const std::string openedIn = directory;
    title = FieldText(request->title, sizeof request->title);
    // Without filters the pattern is empty, and the listing then holds folders but no files.
    patternLine = filters.empty() ? "" : filters[0].patternLine;
    window->SetInputText(FILEREQ_NAME, "");
    window->SetTextButtonText(FILEREQ_FILTER, filters.empty() ? "" : filters[0].label.c_str());
    window->SetText(FILEREQ_TITLE, title.c_str());
    ScanDirectory(patternLine.c_str());
    FillRows();
    ShowDirectory();

    // Returns once HandleMessage has set done through OK or Cancel, or when the modal loop ends
    // for its own reasons; result is still 0 in that case.
    RunModal(menu, window, &done);
    menu->DeleteWindow(window);
    windowId = -1;
    entries.clear();
    drives.clear();

    // A cancelled run leaves the folder as it was at opening. An accepted one keeps the new
    // folder, even if the name is refused below for its length.
    if (!result) directory = openedIn;
    LastDirectory = directory;
    if (!result) return 0;

    if (maxNameLength != NO_NAME_LIMIT && int(chosenName.size()) > maxNameLength) {
        const char* format = GetText(TEXT_NAME_TOO_LONG);
        // The text comes from the language file: it formats the limit only when it takes one integer.
        if (IsIntegerFormat(format))
            ShowMessage(format, maxNameLength);
        else
            ShowMessage("%s", format);
        return 0;
    }
    // A folder that already ends in a separator gets no second one: "/" and "a.spr" give "/a.spr",
    // while "/data" gives "/data\a.spr".
    const char last = directory.empty() ? 0 : directory.back();
    std::string full = directory + (last == '\\' || last == '/' ? "" : "\\") + chosenName;
    // The terminator needs a byte too: a buffer of 260 takes a path of at most 259 characters.
    if (full.size() + 1 > size_t(pathSize)) {
        ShowMessage("The path of the chosen file is longer than %d characters.", pathSize - 1);
        return 0;
    }
    memcpy(path, full.c_str(), full.size() + 1);
    return 1;
}

// Splits the pattern line at semicolons into masks, then lists the folders and those files that
// fit a mask. Resets scroll position, mark and highlight, because their indices refer to the old
// entries.
void FileRequester::ScanDirectory(const char* line)
{
    const std::string pattern = line ? line : "";
    // Holds for the whole line only; "*.*" as one of several masks is not treated this way.
    const bool everyFile = pattern == "*.*";
    std::vector<std::string> masks;
    for (size_t start = 0;;) {
        size_t end = pattern.find(';', start);
        std::string mask = pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Dropping the star turns "*.spr" into ".spr", to be compared with an extension; a mask
        // without a star, such as "face.tga", stays a full name.
        if (!mask.empty() && mask[0] == '*') mask.erase(0, 1);
        masks.push_back(mask);
        if (end == std::string::npos) break;
        start = end + 1;
    }

    entries.clear();
    firstVisible = 0;
    marked = highlighted = -1;
    if (!IsRoot(directory)) entries.push_back(FileEntry{"..", FILE_KIND_DIRECTORY, 0});
    std::vector<platform::DirEntry> found;
    platform::ListDirectory(directory.c_str(), &found);
    for (const platform::DirEntry& e : found) {
        // Folders pass whatever the filter, otherwise the user could not browse through them.
        if (!e.isDirectory && !everyFile) {
            const std::string extension = Extension(e.name);
            bool kept = false;
            for (const std::string& mask : masks) {
                if (mask.empty()) continue;
                // A mask with a leading dot is held against the extension, any other against the
                // whole name, both without regard to case.
                if (mask[0] == '.' ? EqualNoCase(mask, extension) : EqualNoCase(mask, e.name)) {
                    kept = true;
                    break;
                }
            }
            if (!kept) continue;
        }
        // The folder test comes first, so a read-only folder still counts as a folder and can be
        // entered.
        const int32_t kind = e.isDirectory ? FILE_KIND_DIRECTORY : e.readOnly ? FILE_KIND_READ_ONLY : FILE_KIND_PLAIN;
        entries.push_back(FileEntry{e.name, kind, e.created});
    }
    SortEntries();
}

void FileRequester::SortEntries()
{
    // Order: ".." first, then folders, then files, each group by name without regard to case.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        const bool upA = a.name == "..", upB = b.name == "..";
        if (upA != upB) return upA;
        const bool dirA = a.kind == FILE_KIND_DIRECTORY, dirB = b.kind == FILE_KIND_DIRECTORY;
        if (dirA != dirB) return dirA;
        const int c = CompareNoCase(a.name.c_str(), b.name.c_str());
        // Names that differ only in case, such as "A.spr" and "a.spr", are ordered by their exact
        // characters, so their order does not vary between scans.
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

// Shows the entries from firstVisible on in the fixed rows. It leaves the rows' selected state
// alone, so callers that scroll also call ShowMark.
void FileRequester::FillRows()
{
    Window* window = FindWindow();
    if (!window) return;
    const int count = int(entries.size());
    if (count > FILE_REQUESTER_ROWS) {
        window->SetSliderContinuous(FILEREQ_SCROLL, 1);
        // The slider counts first visible entries, so its end is the position where the last entry
        // sits in the last row: five entries more than rows give 0 to 5.
        window->SetSliderRange(FILEREQ_SCROLL, 0, count - FILE_REQUESTER_ROWS, 0);
        window->SetSliderPos(FILEREQ_SCROLL, firstVisible, 0);
        window->ShowGadgets(3, FILEREQ_SCROLL, FILEREQ_UP, FILEREQ_DOWN);
    } else {
        window->HideGadgets(3, FILEREQ_SCROLL, FILEREQ_UP, FILEREQ_DOWN);
    }
    for (int i = 0; i < FILE_REQUESTER_ROWS; i++) {
        const int index = firstVisible + i;
        const int rowId = FILEREQ_ROW_FIRST + i, dateId = FILEREQ_DATE_FIRST + i;
        // Rows past the end of a short listing are hidden, which also keeps them from being
        // clicked.
        if (index < 0 || index >= count) {
            window->HideGadgets(2, rowId, dateId);
            continue;
        }
        const FileEntry& entry = entries[size_t(index)];
        window->SetTextButtonText(rowId, entry.name.c_str());
        if (entry.kind == FILE_KIND_DIRECTORY) {
            window->SetText(dateId, GetText(TEXT_FOLDER_DATE));
        } else {
            const platform::CalendarTime date = platform::ToCalendar(entry.creationTime, true);
            window->GadgetPrintf(dateId, "%d.%d.%d", date.day, date.month, date.year);
        }
        window->ShowGadgets(2, rowId, dateId);
    }
}

void FileRequester::HandleMessage(Window* window, int id, int message, MenuParam param)
{
    if (!window) return;
    switch (message) {
    case MM_BUTTON:
        if (id == FILEREQ_FOLDER) {
            // The pop-up's closing message carries just an item index; this records which of the
            // two lists it refers to.
            popupSource = FILEREQ_FOLDER;
            BuildDriveList();
            std::vector<const char*> items;
            for (const DriveEntry& d : drives) items.push_back(d.text.c_str());
            // The null pointer ends the item list.
            items.push_back(nullptr);
            menu->OpenPopup(window, items.data(), nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
        } else if (id == FILEREQ_FILTER) {
            popupSource = FILEREQ_FILTER;
            std::vector<const char*> items;
            for (const FileFilterEntry& f : filters) items.push_back(f.label.c_str());
            items.push_back(nullptr);
            menu->OpenPopup(window, items.data(), nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
        } else if (id == FILEREQ_CANCEL) {
            result = 0;
            done = 1;
        } else if (id == FILEREQ_OK) {
            if (CheckOk()) {
                result = 1;
                done = 1;
            }
        } else if (id == FILEREQ_UP || id == FILEREQ_DOWN) {
            if (id == FILEREQ_UP)
                firstVisible = std::max(0, firstVisible - 1);
            else
                firstVisible = std::max(0, std::min(firstVisible + 1, int(entries.size()) - FILE_REQUESTER_ROWS));
            window->SetSliderPos(FILEREQ_SCROLL, firstVisible, 0);
            FillRows();
            ShowMark();
        } else if (id >= FILEREQ_ROW_FIRST && id < FILEREQ_ROW_FIRST + FILE_REQUESTER_ROWS) {
            // Set for folders as well as files, unlike marked, and before ClickRow, whose rescan
            // on entering a folder clears it again.
            highlighted = firstVisible + (id - FILEREQ_ROW_FIRST);
            ClickRow(id - FILEREQ_ROW_FIRST);
        }
        break;
    case MM_SLIDER:
    case MM_SLIDER_CHANGED:
        if (id != FILEREQ_SCROLL) break;
        firstVisible = std::max(0, std::min(int(param), int(entries.size()) - FILE_REQUESTER_ROWS));
        FillRows();
        ShowMark();
        break;
    case MM_ENDRCLICK:
        // The item index arrives in id; a negative one stands for no choice. SelectFilter makes
        // the same range check itself.
        if (popupSource == FILEREQ_FOLDER && id >= 0)
            ChangeDrive(id);
        else if (popupSource == FILEREQ_FILTER)
            SelectFilter(id);
        break;
    default: break;
    }
}

// A folder is entered at once; a file is put into the name field and marked for CheckOk.
void FileRequester::ClickRow(int row)
{
    Window* window = FindWindow();
    const int index = firstVisible + row;
    if (!window || index < 0 || index >= int(entries.size())) return;
    const FileEntry& entry = entries[size_t(index)];
    if (entry.kind == FILE_KIND_DIRECTORY) {
        // ".." leaves by the name that led here, not by where a link on disk points.
        ChangeDirectory(directory + "/" + entry.name);
        // Clears entries and with it the object that entry refers to, so entry must not be used
        // from here on.
        Rebuild();
        ShowDirectory();
        return;
    }
    window->SetInputText(FILEREQ_NAME, entry.name.c_str());
    // Read back instead of copied from the entry, because the field may hold less than the full
    // name; CheckOk compares against what it really shows.
    const char* shown = window->GetInputText(FILEREQ_NAME);
    markedFieldText = shown ? shown : "";
    chosenName = entry.name;
    marked = index;
}

// The highlight belongs to an entry, not to a row, so it is worked out anew after scrolling: entry
// 7 with firstVisible 5 lights row 2, and with firstVisible 8 no row.
void FileRequester::ShowMark()
{
    Window* window = FindWindow();
    if (!window) return;
    for (int i = 0; i < FILE_REQUESTER_ROWS; i++) window->SetTextButtonState(FILEREQ_ROW_FIRST + i, 0);
    const int row = highlighted - firstVisible;
    if (highlighted >= 0 && row >= 0 && row < FILE_REQUESTER_ROWS) window->SetTextButtonState(FILEREQ_ROW_FIRST + row, 1);
}

// Decides which listed file OK means and stores it in chosenName; returns 0, which keeps the
// window open, when there is none.
int FileRequester::CheckOk()
{
    Window* window = FindWindow();
    const char* field = window ? window->GetInputText(FILEREQ_NAME) : nullptr;
    const std::string typed = field ? field : "";
    // A rescan sets marked to -1, so a field text left over from another folder cannot pass for a
    // marked file.
    const bool haveMark = marked >= 0 && marked < int(entries.size());
    // The field may hold a long name cut short: while it shows what the click put there, the marked
    // file is meant, even when the cut name is another file's.
    if (haveMark && !markedFieldText.empty() && typed == markedFieldText) {
        chosenName = entries[size_t(marked)].name;
        return 1;
    }
    if (!typed.empty()) {
        const FileEntry* match = nullptr;
        for (const FileEntry& e : entries) {
            if (e.kind == FILE_KIND_DIRECTORY) continue;
            // An exact match ends the search. A match that differs in case is kept but the search
            // goes on, so with "A.spr" and "a.spr" listed, typing "a.spr" finds the second.
            if (e.name == typed) {
                match = &e;
                break;
            }
            if (!match && EqualNoCase(e.name, typed)) match = &e;
        }
        if (match) {
            chosenName = match->name;
            return 1;
        }
    }
    // Reached with an empty field or with text that names no listed file: the file clicked last
    // still counts.
    if (haveMark) {
        chosenName = entries[size_t(marked)].name;
        return 1;
    }
    return 0;
}

void FileRequester::SelectFilter(int index)
{
    Window* window = FindWindow();
    // Closing the pop-up without a choice arrives as an index out of range and leaves the filter
    // as it is.
    if (!window || index < 0 || index >= int(filters.size())) return;
    const FileFilterEntry& filter = filters[size_t(index)];
    window->SetTextButtonText(FILEREQ_FILTER, filter.label.c_str());
    patternLine = filter.patternLine;
    Rebuild();
}

// Made anew for each opening of the pop-up, so that drives added or removed meanwhile show up. The
// order must match the pop-up items, since ChangeDrive gets an index into it.
void FileRequester::BuildDriveList()
{
    drives.clear();
    std::vector<platform::DriveInfo> found;
    const std::string userHome = platform::UserHomeDir();
    platform::ListDrives(HomePath, userHome.c_str(), mountTable.c_str(), &found);
    for (const platform::DriveInfo& d : found) {
        if (d.type < platform::DRIVE_REMOVABLE || d.type > platform::DRIVE_REMOTE) continue;
        const std::string kind = GetText(TEXT_DRIVE_KIND_FIRST + d.type - 1);
        // A drive labelled "DATA" reads "DATA (kind)"; one without a label shows the kind alone.
        const std::string description = d.label.empty() ? kind : d.label + " (" + kind + ")";
        drives.push_back(DriveEntry{d.root, d.root + " - " + description, d.type});
    }
}

void FileRequester::ChangeDrive(int index)
{
    if (index < 0 || index >= int(drives.size())) return;
    // If the drive cannot be opened, the old folder stays and is simply listed again.
    ChangeDirectory(drives[size_t(index)].root);
    ShowDirectory();
    Rebuild();
}

void FileRequester::Rebuild()
{
    ScanDirectory(patternLine.c_str());
    // The scan has cleared the highlight, so this releases all rows before they are given new
    // names.
    ShowMark();
    FillRows();
}

// Touches directory only on success and draws nothing; callers follow it with ShowDirectory and
// Rebuild when the window is open.
int FileRequester::ChangeDirectory(const std::string& name)
{
    std::string resolved;
    if (!platform::ResolveDirectory(name.c_str(), &resolved)) return 0;
    directory = resolved;
    return 1;
}

void FileRequester::ShowDirectory()
{
    if (Window* window = FindWindow()) window->SetTextButtonText(FILEREQ_FOLDER, directory.c_str());
}

Window* CreateFileRequesterWindow(MenuSystem* menu, int* id)
{
    Window* window = CreateDialogWindow(menu, FILE_REQUESTER_X, FILE_REQUESTER_Y, FILE_REQUESTER_WINDOW_FILE,
                                        FileRequesterCallback, id);
    // The id comes from CreateDialogWindow; the gadgets are added only when there is a window, and
    // null goes back to the caller.
    if (window) AddScreenGadgets(window, kFileRequester, FILE_REQUESTER_TABLE.count);
    return window;
}

void FileRequesterCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (FileRequester* owner = Owner(window)) owner->HandleMessage(window, int(id), message, param);
}
