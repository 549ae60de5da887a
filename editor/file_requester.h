// The editor's own modal file-open dialog: folders and drives to browse, a sorted list of the files
// that pass a filter, and a name field; the caller gets the chosen file's full path.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"

#include <cstdint>
#include <string>
#include <vector>

class MenuSystem;
class Window;

enum FileRequesterId : int {
    FILEREQ_TITLE_BAR = 1214,
    FILEREQ_TITLE = 1215,
    FILEREQ_FOLDER_LABEL = 1002,
    FILEREQ_FOLDER = 1005,  // shows the folder; opens the drive pop-up
    FILEREQ_LIST_LABEL = 1011,
    FILEREQ_FRAME_TOP = 1007,
    FILEREQ_FRAME_LEFT = 1008,
    FILEREQ_FRAME_BOTTOM = 1009,
    FILEREQ_FRAME_RIGHT = 1010,
    FILEREQ_NAME_FRAME_LEFT = 1032,
    FILEREQ_NAME_FRAME = 1034,
    FILEREQ_UP = 1042,
    FILEREQ_SCROLL = 1045,  // its value is the first visible entry
    FILEREQ_DOWN = 1043,
    FILEREQ_NAME = 1213,
    FILEREQ_FILTER = 1230,  // shows the filter's label; opens the filter pop-up
    FILEREQ_DATE_FIRST = 1300,  // the date column, row i at 1300 + i
    FILEREQ_CANCEL = 1012,
    FILEREQ_OK = 1013,
    FILEREQ_ICON = 1313,
    FILEREQ_ROW_FIRST = 1400,  // the name rows, row i at 1400 + i
};

constexpr int FILE_REQUESTER_ROWS = 13;
constexpr int FILE_REQUESTER_ROW_STEP = 11;
constexpr int FILE_REQUESTER_X = 200;
constexpr int FILE_REQUESTER_Y = 150;
constexpr int FILE_REQUESTER_NAME_LENGTH = 18;  // what the name field takes
constexpr char FILE_REQUESTER_WINDOW_FILE[] = "dialog1.set";
constexpr char FILE_REQUESTER_FONT[] = "BANKGOTHIC_08.fnt";
// Run's name limit for "any length".
constexpr int NO_NAME_LIMIT = -1;

// What a caller asks for. The lists hold one line per filter, separated by '\n'; a pattern line holds
// masks separated by ';' ("*.BMP;*.PCX", "verein.exp"; "*.*" takes every file).
struct FileRequesterDescriptor {
    char title[100];
    char descriptions[256];
    char patterns[256];
    int32_t filterCount;
};

struct FileFilterEntry {
    std::string patternLine;
    std::string label;  // "description (pattern line)"
};

enum FileEntryKind : int32_t {
    FILE_KIND_PLAIN = 0,
    FILE_KIND_READ_ONLY = 2,  // not writable
    FILE_KIND_DIRECTORY = 3,
};

struct FileEntry {
    std::string name;  // as found on disk
    int32_t kind;      // FileEntryKind
    int64_t creationTime;  // seconds since 1970, UTC
};

struct DriveEntry {
    std::string root;
    std::string text;  // "root - description"
    int32_t type;      // platform::DriveType
};

// The folder the next request without a start directory opens in; the current directory until the
// first request ends, then the folder in which the last request ended.
extern std::string LastDirectory;

class FileRequester {
public:
    // No window yet.
    explicit FileRequester(MenuSystem* menu);
    FileRequester(const FileRequester&) = delete;
    FileRequester& operator=(const FileRequester&) = delete;

    // One request: 1 with the chosen file's full path in path (pathSize bytes), else 0 with path empty.
    // A chosen name longer than maxNameLength (NO_NAME_LIMIT: any) is refused with language text 70, a
    // path that does not fit the buffer with a message too.
    int Run(const FileRequesterDescriptor* request, char* path, int pathSize, int maxNameLength);

    // The listing of the folder for the pattern line: ".." (but in the root), every folder, and the files
    // that pass a mask; sorted, from its first entry, nothing marked.
    void ScanDirectory(const char* patternLine);
    // ".." first, then the folders, then the files, each by name without regard to case.
    void SortEntries();
    // The rows from the first visible entry, and the scroll bar for more than 13 entries.
    void FillRows();
    void HandleMessage(Window* window, int id, int message, MenuParam param);
    // A folder's row opens it; a file's row marks it and puts its name into the name field.
    void ClickRow(int row);
    // Selects the row of the highlighted entry only.
    void ShowMark();
    // 1 when OK may close the dialog; the chosen name is set then.
    int CheckOk();
    void SelectFilter(int index);
    void BuildDriveList();
    void ChangeDrive(int index);

    // The window of the running request, or null.
    Window* FindWindow() const;

    MenuSystem* menu;
    std::vector<FileEntry> entries;
    std::string title;
    std::string patternLine;  // the current filter's
    std::vector<DriveEntry> drives;
    std::string chosenName;
    int32_t result;  // 1 after a successful OK
    int32_t windowId;
    int32_t done;
    int32_t firstVisible;
    int32_t marked;       // the marked file entry, -1 for none
    int32_t popupSource;  // FILEREQ_FOLDER or FILEREQ_FILTER
    int32_t highlighted;  // the entry whose row shows selected, -1 for none
    std::vector<FileFilterEntry> filters;
    // Empty, or the folder the next request opens in; callers set it before Run.
    std::string startDirectory;
    // The folder being browsed; the process's current directory stays where it is.
    std::string directory;
    // What the name field showed after the last click on a file (the field may cut a long name).
    std::string markedFieldText;
    // The mount table BuildDriveList reads.
    std::string mountTable;

private:
    // The listing again with the current pattern line, every row deselected.
    void Rebuild();
    // Makes the folder the one browsed; 0 (nothing changes) when it is no folder.
    int ChangeDirectory(const std::string& name);
    void ShowDirectory();
};

// The dialog's gadgets, for the checks that walk it.
extern const ScreenTable FILE_REQUESTER_TABLE;

// The dialog, hidden, from its window file at 200,150 with its gadgets: the window, its id through id;
// null when the window cannot be had.
Window* CreateFileRequesterWindow(MenuSystem* menu, int* id);
// Hands every message to the FileRequester in the window's user data.
void FileRequesterCallback(Window* window, MenuParam id, int message, MenuParam param);
