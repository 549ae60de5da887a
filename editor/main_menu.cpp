// The start menu and its pages, the data folders and the sorted nation list.
#include "editor/main_menu.h"

#include "core/language.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "menu/button_base.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/style_block.h"
#include "menu/window.h"
#include "platform/file.h"

#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

char TablePrefix[TABLE_PATH_SIZE];
char ScenarioPath[TABLE_PATH_SIZE];
int32_t ScenarioMode = 0;
// This and NationSortIndex form a pair: BuildNationList allocates both, FreeNationList releases
// both, and null in either one means there is no list.
char** SortedNationNames = nullptr;
int32_t* NationSortIndex = nullptr;

// The text column holds the number given to GetText, and OnStartMenu repeats the same numbers in
// its messages, so change both together. The last column is the label's gadget id, 0 in the two
// text rows; AddMenuPageGadgets does not read it.
const MenuPageGadget START_MENU_GADGETS[] = {
    {START_TITLE, GADGET_TEXT, 274, 6, 325, 0},
    {START_VERSION, GADGET_TEXT, 729, 563, 405, 0},
    {START_EDIT_DATABASE, GADGET_TEXT_BUTTON, 198, 189, 420, START_LABEL_EDIT_DATABASE},
    {START_SCENARIOS, GADGET_TEXT_BUTTON, 198, 243, 421, START_LABEL_SCENARIOS},
    {START_EXPORT, GADGET_TEXT_BUTTON, 198, 297, 438, START_LABEL_EXPORT},
    {START_IMPORT, GADGET_TEXT_BUTTON, 198, 347, 442, START_LABEL_IMPORT},
    {START_INFORMATION, GADGET_TEXT_BUTTON, 198, 397, 418, START_LABEL_INFORMATION},
    {START_QUIT, GADGET_TEXT_BUTTON, 198, 442, 315, START_LABEL_QUIT},
};
const int START_MENU_GADGET_COUNT = int(sizeof START_MENU_GADGETS / sizeof START_MENU_GADGETS[0]);

namespace {

const char kMenuFont[] = "BANKGOTHIC_16.fnt";
const char kMenuButtonSprite[] = "txtmrk06_00.spr";
constexpr uint32_t MENU_CAPTION_NORMAL = 0xFFFFFF;
constexpr uint32_t MENU_CAPTION_HOVER = 0x00FFFF;
constexpr uint32_t MENU_CAPTION_SELECTED = 0xC8C8C8;

// The folders below HomePath, in the order they are made.
const char* const kDataFolders[] = {
    "pics\\", "sfx\\", "pics\\teams\\", "pics\\teams\\big\\", "pics\\teams\\small\\",
    "pics\\player\\", "editor\\", "szenario\\", "export\\",
};

// Adds the page's menu buttons. Its texts come with the toolkit's Text gadget; until then the page is
// built without them: the title and the version line of the table, and before each button its label,
// the button's text in the page font in 0x0C1C2D, centred on the page's label x, MENU_LABEL_DROP below.
void AddMenuPageGadgets(Window* window, const MenuPageGadget* rows, int count)
{
    for (int i = 0; i < count; i++) {
        const MenuPageGadget& row = rows[i];
        if (row.kind != GADGET_TEXT_BUTTON) continue;
        // Colours and style are set by gadget id, so a button that could not be added is skipped
        // and the remaining rows still get theirs.
        if (!window->AddTextButton(row.id, row.x, row.y, kMenuFont, GetText(row.text), 0, kMenuButtonSprite))
            continue;
        window->SetTextButtonColors(row.id, MENU_CAPTION_NORMAL, MENU_CAPTION_HOVER, MENU_CAPTION_SELECTED);
        window->SetTextButtonStyle(row.id, ALIGN_CENTRED, MENU_BUTTON_BOX_WIDTH, 0, 0, 0);
    }
}

// The flows behind the start menu that are not there yet say so instead of doing anything.
void ReportMissingFlow(int text) { ShowMessage("%s: this part of the editor is not built yet.", GetText(text)); }

int NationCount()
{
    // NationTexts ends with a null pointer, which is not counted.
    int n = 0;
    while (NationTexts[n]) n++;
    return n;
}

// Copies the nation texts, sorts the copies and records where each nation landed. For the texts
// Spain, Austria, Italy the sorted names are Austria, Italy, Spain and NationSortIndex is 2, 0, 1.
void BuildNationList()
{
    FreeNationList();
    const int n = NationCount();
    // The extra zeroed element is the null end at which FreeNationList and
    // NationFromSortedPosition stop.
    SortedNationNames = new char*[size_t(n) + 1]();
    NationSortIndex = new int32_t[size_t(n) > 0 ? size_t(n) : 1]();
    for (int i = 0; i < n; i++) {
        size_t length = strlen(NationTexts[i]);
        SortedNationNames[i] = new char[length + 1];
        memcpy(SortedNationNames[i], NationTexts[i], length + 1);
    }
    qsort(SortedNationNames, size_t(n), sizeof(char*), CompareNationNames);
    // Positions can only be looked up once the sort is finished. The sort ignores case but this
    // search is exact, so names differing only in case each find their own copy; identical names
    // share the lowest position.
    for (int i = 0; i < n; i++) {
        NationSortIndex[i] = -1;
        for (int p = 0; p < n; p++)
            if (strcmp(SortedNationNames[p], NationTexts[i]) == 0) {
                NationSortIndex[i] = p;
                break;
            }
    }
}

MainMenu* Owner(Window* window) { return window ? static_cast<MainMenu*>(window->userData) : nullptr; }

}  // namespace

// The nation list is global: constructing another MainMenu frees and rebuilds it, which
// invalidates name pointers taken from the old one.
MainMenu::MainMenu(MenuSystem* menu) : menu(menu), pageId(-1), page(nullptr), done(0) { BuildNationList(); }

void MainMenu::Run()
{
    CreateDataFolders();
    page = CreateStartMenuWindow(menu, &pageId);
    if (!page) return;
    // StartMenuCallback finds this object through userData and drops messages while it is null, so
    // it must be set before the modal loop runs.
    page->userData = this;
    page->GadgetPrintf(START_VERSION, "%s: %.02f%s", GetText(405), 1.1, "b");
    RunModal(menu, page, &done);
    menu->DeleteWindow(page);
    page = nullptr;
    pageId = -1;
}

// Runs inside the modal loop started by Run. Choices other than quit leave done at 0, so the menu
// stays open after them.
void MainMenu::OnStartMenu(Window*, int id, int message, MenuParam)
{
    if (message != MM_BUTTON) return;
    switch (id) {
    case START_EDIT_DATABASE: ReportMissingFlow(420); break;
    case START_SCENARIOS: ReportMissingFlow(421); break;
    case START_EXPORT: ReportMissingFlow(438); break;
    case START_IMPORT: ReportMissingFlow(442); break;
    case START_INFORMATION:
        // The start page stays hidden, not deleted, while ShowInfoPage runs its own nested modal
        // loop, so its id remains valid for showing it again.
        menu->HideWindow(pageId);
        ShowInfoPage();
        menu->ShowWindow(pageId);
        break;
    case START_QUIT: done = 1; break;
    default: break;
    }
}

void MainMenu::ShowInfoPage()
{
    int id = -1;
    Window* info = CreateInfoPageWindow(menu, &id);
    if (!info) return;
    info->userData = this;
    RunModal(menu, info, &done);
    menu->DeleteWindow(info);
    // Both loops watch the same done flag. INFO_CLOSE set it to 1 to end the inner loop; left at
    // 1, it would end the start menu's loop too.
    done = 0;
}

void MainMenu::OnInfoPage(Window*, int id, int message, MenuParam)
{
    if (message == MM_BUTTON && id == INFO_CLOSE) done = 1;
}

void FreeNationList()
{
    if (SortedNationNames) {
        // Each name is its own allocation and must go before the array that points to them.
        for (char** p = SortedNationNames; *p; p++) delete[] *p;
        delete[] SortedNationNames;
    }
    delete[] NationSortIndex;
    SortedNationNames = nullptr;
    NationSortIndex = nullptr;
}

// Reverses NationSortIndex by a linear search. With the index 2, 0, 1, position 0 gives nation 1
// and position 3 gives -1.
int NationFromSortedPosition(int position)
{
    if (!SortedNationNames || !NationSortIndex) return -1;
    // The names serve only as the loop bound here, since both arrays have one entry per nation and
    // only the names have an end mark.
    for (int i = 0; SortedNationNames[i]; i++)
        if (NationSortIndex[i] == position) return i;
    return -1;
}

int CompareNationNames(const void* a, const void* b)
{
    // qsort passes the addresses of the array elements, which are themselves char pointers, hence
    // the extra dereference.
    return CompareNoCase(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

void CreateDataFolders()
{
    for (const char* folder : kDataFolders) {
        char path[TABLE_PATH_SIZE];
        FormatString(path, sizeof path, "%s\\%s", HomePath, folder);
        // A folder that cannot be made is passed over; the flows that need it say so then.
        platform::MakeDirectory(path);
    }
}

Window* CreateStartMenuWindow(MenuSystem* menu, int* id)
{
    *id = menu->CreateRequester("Editor.tga", StartMenuCallback);
    Window* window = menu->FindWindow(*id);
    // The id has already been stored by now, so callers must test the returned pointer, not the
    // id, to detect failure.
    if (!window) return nullptr;
    AddMenuPageGadgets(window, START_MENU_GADGETS, START_MENU_GADGET_COUNT);
    return window;
}

Window* CreateInfoPageWindow(MenuSystem* menu, int* id)
{
    *id = menu->CreateRequester("editoraol2.tga", InfoPageCallback);
    Window* window = menu->FindWindow(*id);
    if (!window) return nullptr;
    window->AddButton(INFO_CLOSE, 599, 556, "E_SUBBUT04_00.spr", BUTTON_PUSH, 0);
    return window;
}

void StartMenuCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    // The window carries its MainMenu as user data, which lets a plain function reach the member
    // handler.
    if (MainMenu* owner = Owner(window)) owner->OnStartMenu(window, int(id), message, param);
}

void InfoPageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (MainMenu* owner = Owner(window)) owner->OnInfoPage(window, int(id), message, param);
}
