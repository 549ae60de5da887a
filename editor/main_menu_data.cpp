// What the start menu's flows keep on disk and in memory: the data folders, the data version check,
// folder names and folder deletion, and the sorted nation list.
#include "core/language.h"
#include "core/strings.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "menu/requester.h"
#include "platform/file.h"

#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

char** SortedNationNames = nullptr;
int32_t* NationSortIndex = nullptr;

namespace {

// The folders below HomePath, in the order they are made.
const char* const kDataFolders[] = {
    "pics\\", "sfx\\", "pics\\teams\\", "pics\\teams\\big\\", "pics\\teams\\small\\",
    "pics\\player\\", "editor\\", "szenario\\", "export\\",
};

int NationCount()
{
    int n = 0;
    while (NationTexts[n]) n++;
    return n;
}

}  // namespace

void BuildNationList()
{
    FreeNationList();
    const int n = NationCount();
    SortedNationNames = new char*[size_t(n) + 1]();
    NationSortIndex = new int32_t[size_t(n) > 0 ? size_t(n) : 1]();
    for (int i = 0; i < n; i++) {
        size_t length = strlen(NationTexts[i]);
        SortedNationNames[i] = new char[length + 1];
        memcpy(SortedNationNames[i], NationTexts[i], length + 1);
    }
    qsort(SortedNationNames, size_t(n), sizeof(char*), CompareNationNames);
    for (int i = 0; i < n; i++) {
        NationSortIndex[i] = -1;
        for (int p = 0; p < n; p++)
            if (strcmp(SortedNationNames[p], NationTexts[i]) == 0) {
                NationSortIndex[i] = p;
                break;
            }
    }
}

void FreeNationList()
{
    if (SortedNationNames) {
        for (char** p = SortedNationNames; *p; p++) delete[] *p;
        delete[] SortedNationNames;
    }
    delete[] NationSortIndex;
    SortedNationNames = nullptr;
    NationSortIndex = nullptr;
}

int NationFromSortedPosition(int position)
{
    if (!SortedNationNames || !NationSortIndex) return -1;
    for (int i = 0; SortedNationNames[i]; i++)
        if (NationSortIndex[i] == position) return i;
    return -1;
}

int CompareNationNames(const void* a, const void* b)
{
    return CompareNoCase(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

int IsPlainFolderName(const char* name, int maxLength)
{
    if (!name) return 0;
    const size_t length = strlen(name);
    if (length < 1 || length > size_t(maxLength)) return 0;
    for (size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127 || c == '\\' || c == '/' || c == ':') return 0;
    }
    // Covers "." and ".." too.
    const char first = name[0], last = name[length - 1];
    return first != '.' && first != ' ' && last != '.' && last != ' ';
}

std::string TablePath(const char* table)
{
    return std::string(HomePath) + "\\" + (ScenarioMode ? ScenarioPath : TablePrefix) + table + ".twk";
}

int CheckDataVersion()
{
    RecordFile table(DATA_VERSION, "TWK Spieler");
    // A missing table, or one of another kind, leaves the data to the editors.
    if (!table.Open(TablePath("spieler").c_str(), RecordFile::MODE_READ)) return 1;
    const double version = table.Version();
    table.Close();
    if (version < DATA_VERSION) {
        ShowMessage("%s", GetText(63));
        return 1;
    }
    if (version > DATA_VERSION) {
        ShowMessage("%s", GetText(65));
        return 0;
    }
    return 1;
}

void CreateDataFolders()
{
    for (const char* folder : kDataFolders) {
        char path[TABLE_PATH_SIZE * 2];
        FormatString(path, sizeof path, "%s\\%s", HomePath, folder);
        // A folder that cannot be made is passed over; the flows that need it say so then.
        platform::MakeDirectory(path);
    }
}

void DeleteFolderTree(const char* path)
{
    // An empty path would name the current folder.
    if (!path || !*path) return;
    platform::RemoveTree(path);
}
