// The shared selection-list windows: their layouts with fixed gadget ids, the callbacks that hand each
// message to the owner that runs the list, and the helpers every owner uses.
#pragma once

#include "editor/screen_gadget.h"
#include "menu/menu_all.h"
#include "menu/window.h"

#include <cstdint>

class MenuSystem;
class Window;

// The gadgets the list windows share.
enum ListDialogId : int {
    LIST_TITLE_BAR = 1214,
    LIST_TITLE = 1215,
    LIST_BAR_TOP = 1007,
    LIST_BAR_BOTTOM = 1009,
    LIST_BAR_LEFT = 1008,
    LIST_BAR_RIGHT = 1010,
    LIST_UP = 1042,
    LIST_DOWN = 1043,
    LIST_SCROLL = 1045,
    LIST_ROW_FIRST = 1200,  // rows 1200..1213
    LIST_CANCEL = 1012,
    LIST_OK = 1013,
    LIST_ACTION = 1331,          // the owner's further action; OK of the picture windows
    LIST_PICTURE_ACTION = 1333,  // the picture windows' second action
    // The picture area of the player, club and picture windows.
    LIST_PICTURE_BACK = 1314,
    LIST_PICTURE_FRAME = 1324,
    LIST_PICTURE = 1332,
    LIST_PICTURE_LABEL = 1318,
    LIST_PREVIEW_LABEL = 1320,
    LIST_PICTURE_TITLE = 1330,
    // The filters of the player and club lists.
    LIST_FILTER_BAR = 1334,
    LIST_FILTER_TITLE = 1335,
    LIST_FILTER_FRAME_1 = 1336,
    LIST_FILTER_FRAME_2 = 1337,
    LIST_FILTER_FRAME_3 = 1346,
    LIST_FILTER_FRAME_4 = 1347,
    LIST_POSITION_POPUP = 1338,
    LIST_POSITION_FILTER = 1339,
    LIST_NATION_POPUP = 1348,
    LIST_NATION_FILTER = 1349,
    LIST_FILTER_RULE = 1344,
};
constexpr int LIST_ROWS = 14;
constexpr int LIST_ROW_HEIGHT = 11;
// The club list's nation filter toggle is the player list's position filter's gadget.
constexpr int CLUB_LIST_NATION_FILTER = LIST_POSITION_FILTER;

// Which handler of the owner serves a list window, by the window's callback.
enum ListDialogKind : int32_t {
    // PlayerListCallback and ClubListCallback:
    LIST_KIND_PLAYER_EDITOR = 0,   // the player editor's player list and club list
    LIST_KIND_CLUB_SQUAD = 1,      // the club editor's player chooser and club chooser
    LIST_KIND_EXPORT_PLAYERS = 2,  // PlayerListCallback: the exporter's player chooser
    LIST_KIND_EXPORT_CLUBS = 3,    // ClubListCallback: the exporter's club chooser
    // PictureListCallback:
    LIST_KIND_LEAGUE_CLUBS = 0,    // the league editor's clubs to add
    LIST_KIND_KIT_DESIGNS = 1,     // the kit designer's design list
    LIST_KIND_LEAGUE_CHOOSER = 2,  // the league editor's league chooser
    LIST_KIND_EXPORT_LEAGUES = 3,  // the exporter's league chooser
    // PlainListCallback (4 the scenario editor's scenario chooser):
    LIST_KIND_SCENARIO_LEAGUES = 3,  // the scenario editor's league chooser
    LIST_KIND_START_SCENARIOS = 5,   // the start menu's scenario chooser
    // PictureChooserCallback:
    LIST_KIND_PLAYER_PICTURES = 7,  // the player editor's picture chooser
    LIST_KIND_CLUB_PICTURES = 8,    // the club editor's picture chooser
};

// The window's user data: the object that runs the list and which of its handlers serves it. It
// belongs to the owner's method that runs the list and outlives the window.
struct ListDialogOwner {
    void* owner;
    int32_t kind;  // ListDialogKind
};

// The look the list windows share.
constexpr char LIST_FONT[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t LIST_TITLE_COLOUR = 0x00FFFF;
constexpr uint32_t LIST_ROW_NORMAL = 0xFFFFFF;
constexpr uint32_t LIST_ROW_HOVER = 0xC8C8C8;
constexpr uint32_t LIST_ROW_SELECTED = 0x00FFFF;
constexpr uint32_t LIST_SCROLL_COLOURS[3] = {3276800, 7910600, 3276800};

// Rows of the list windows' tables.
constexpr ScreenGadget ListTitle(int text) { return TextAt(LIST_TITLE, 18, 8, LIST_FONT, text, LIST_TITLE_COLOUR); }
// A frame bar: a gauge that only decorates.
constexpr ScreenGadget ListBar(int id, int x, int y, int length, bool vertical)
{
    return SliderAt(id, x, y, length, vertical ? "relief02_00.spr" : "relief01_00.spr",
                    SG_GAUGE | (vertical ? uint32_t(SG_VERTICAL) : 0u));
}
constexpr ScreenGadget ListScrollBar(int x)
{
    return SliderAt(LIST_SCROLL, x, 68, 127, "slider02_00.spr", SG_VERTICAL, LIST_SCROLL_COLOURS[0],
                    LIST_SCROLL_COLOURS[1], LIST_SCROLL_COLOURS[2]);
}
constexpr ScreenGadget ListRows(int x, int width)
{
    return Repeated(TextButtonAt(LIST_ROW_FIRST, x, 50, LIST_FONT, NO_TEXT, "txtmrk02_00.spr", width, SG_TOGGLE,
                                 LIST_ROW_NORMAL, LIST_ROW_HOVER, LIST_ROW_SELECTED),
                    LIST_ROWS, LIST_ROW_HEIGHT);
}
constexpr ScreenGadget ListButton(int id, int x, int y, int text, const char* sprite, int width,
                                  uint32_t flags = SG_CENTRED)
{
    return TextButtonAt(id, x, y, LIST_FONT, text, sprite, width, flags, LIST_ROW_NORMAL, LIST_ROW_HOVER,
                        LIST_ROW_SELECTED);
}

// The four colours of every dialog window.
constexpr uint32_t DIALOG_COLOURS[4] = {0xA67971, 0x31415D, 0x86827D, 0x7D645F};

// The layouts: each creates its window hidden from its window file at its place with its callback,
// stores the window id through id and adds its gadgets; null (and no gadgets) when the window cannot
// be had.
Window* CreatePlayerListWindow(MenuSystem* menu, int* id);
Window* CreateClubListWindow(MenuSystem* menu, int* id);
Window* CreatePlainListWindow(MenuSystem* menu, int* id);
Window* CreatePictureListWindow(MenuSystem* menu, int* id);
// The picture list's gadgets with a callback of its own.
Window* CreatePictureChooserWindow(MenuSystem* menu, int* id);
// A dialog window of the window file at x, y in the dialog colours: the window, its id through id;
// null when none can be had.
Window* CreateDialogWindow(MenuSystem* menu, int x, int y, const char* windowFile, WindowCallback callback, int* id);

// Each hands (window, gadget id, message, param) to the handler the window's ListDialogOwner names.
void PlayerListCallback(Window* window, MenuParam id, int message, MenuParam param);
void ClubListCallback(Window* window, MenuParam id, int message, MenuParam param);
void PlainListCallback(Window* window, MenuParam id, int message, MenuParam param);
void PictureListCallback(Window* window, MenuParam id, int message, MenuParam param);
void PictureChooserCallback(Window* window, MenuParam id, int message, MenuParam param);

// The scroll parts for a list of count entries: more than the 14 rows shows the arrows and the scroll
// bar with the range 0 to count - 14 (0 at the top), continuous reporting and the value given (kept in
// the range); otherwise hides them. The value the bar holds afterwards.
int SetListScroll(Window* window, int count, int value);

// Selects the row of a list window that shows the entry of the index and deselects the other rows.
void MarkListRow(Window* window, int index);
// Makes the rows of a list window one exclusive group: selecting one deselects the others.
void AddListRowGroup(Window* window);
// The first entry the rows show: the scroll bar's value, 0 at the top.
int ListScrollValue(Window* window);
// The lists of clubs and designs show their picture 2 pixels up and left of the player picture's place;
// called once the window is shown.
void ShiftListPicture(Window* window);
// Whether the message scrolls a list: an arrow pressed or the scroll bar moved.
int IsListScroll(int id, int message);
// Scrolls by one for an arrow (not past either end) or to the bar's reported value.
void ScrollList(Window* window, int id, int message, MenuParam param);
// The scroll parts for count entries (SetListScroll, keeping the value) and rows showing name(k) for
// the entries from the first visible one; rows past the entries are hidden.
template <class Name>
void FillListRows(Window* window, int count, Name name)
{
    const int scroll = SetListScroll(window, count, ListScrollValue(window));
    for (int r = 0; r < LIST_ROWS; r++) {
        const int k = scroll + r;
        window->SetGadgetVisible(LIST_ROW_FIRST + r, k < count);
        if (k < count) window->SetTextButtonText(LIST_ROW_FIRST + r, name(k));
    }
}

// Opens the menu system's pop-up menu for the window a little up and left of the pointer, with the
// texts up to their null end, at most maxCount of them (-1: no limit) and at most 255. The choice comes
// to the window's callback as MM_ENDRCLICK with the item's index as the gadget id. An empty list opens
// nothing.
constexpr int CHOICE_LIST_MAX = 255;
void ShowChoiceList(MenuSystem* menu, Window* window, const char* const* texts, int maxCount);

// qsort comparison of two list entries by the names that follow their first two int32 words, without
// regard to case.
constexpr int LIST_ENTRY_NAME_OFFSET = 8;
int CompareListEntries(const void* a, const void* b);

// The tables of the layouts, for the checks that walk every screen.
extern const ScreenTable PLAYER_LIST_TABLE;
extern const ScreenTable CLUB_LIST_TABLE;
extern const ScreenTable PLAIN_LIST_TABLE;
extern const ScreenTable PICTURE_LIST_TABLE;
