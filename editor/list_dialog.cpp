// The shared selection-list windows, their callbacks and the owners' list helpers.
#include "editor/list_dialog.h"

#include "core/strings.h"
#include "editor/club_editor.h"
#include "editor/exporter.h"
#include "editor/kit_designer.h"
#include "editor/league_editor.h"
#include "editor/main_menu.h"
#include "editor/player_editor.h"
#include "editor/scenario_editor.h"
#include "menu/menu_system.h"
#include "menu/popup_menu.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"

#include <algorithm>

#include "core/safeguards.h"

namespace {

// Builds the selection-list windows the editors share, sends their messages to the right editor
// and keeps their scroll bars. A create function opens a window file and adds the gadgets of one
// table; the opener then stores a ListDialogOwner in userData. Each callback reads that owner and
// uses its kind to choose the class and handler to call. The scroll position lives in the window's
// slider, whose range SetListScroll must set before ScrollList can move within it. These helpers
// do not write row texts, so the owner redraws its rows after a scroll.
const char kFont[] = "BANKGOTHIC_08.fnt";
const char kPictureFont[] = "BANKGOTHIC_12.fnt";
constexpr uint32_t PICTURE_LABEL_COLOUR = 0x71BADF;
constexpr uint32_t PICTURE_TITLE_COLOUR = 0x08355D;

// The popup buttons share one look and differ only in id, place and text number.
constexpr ScreenGadget PopupButton(int id, int x, int y, int text)
{
    return TextButtonAt(id, x, y, kFont, text, "txtbutsel00_00.spr", 170, SG_CENTRED, 0xFFFFFF, 0x00FFFF, 0xC8C8C8);
}
// The height is fixed to suit the filter frames at y 240: a toggle at 20, 243 lies three pixels
// inside the frame corner at 17, 240, and one at 200 does the same for the frame at 197.
constexpr ScreenGadget FilterToggle(int id, int x, int text)
{
    return TextButtonAt(id, x, 243, kFont, text, "txtmrk02_00.spr", 152, SG_TOGGLE, LIST_ROW_NORMAL, LIST_ROW_HOVER, LIST_ROW_SELECTED);
}

// Six gadgets joined by commas with none at the end, so a table uses it like a single entry. The
// picture starts at 299, 49, nine pixels inside the corner at 290, 40; ShiftListPicture and the
// league chooser move it relative to that place, so a change here carries through to both.
#define LIST_PICTURE_AREA                                                                     \
    StaticAt(LIST_PICTURE_BACK, 290, 40, "picarea02_00.spr"),                                 \
        StaticAt(LIST_PICTURE_FRAME, 290, 40, "picarea02_01.spr"),                            \
        StaticAt(LIST_PICTURE, 299, 49, "q_mark_064.spr"),                                    \
        TextAt(LIST_PICTURE_LABEL, 329, 123, kPictureFont, 291, PICTURE_LABEL_COLOUR, SG_CENTRED), \
        TextAt(LIST_PREVIEW_LABEL, 330, 139, kPictureFont, 290, PICTURE_LABEL_COLOUR, SG_CENTRED), \
        TextAt(LIST_PICTURE_TITLE, 329, 27, kFont, 362, PICTURE_TITLE_COLOUR, SG_CENTRED)

// The frame bars, arrows and scroll bar of the player, club and picture windows; the club list's
// lower bar lies one pixel lower.
#define LIST_WIDE_FRAME(titleText, bottomY)                                                              \
    StaticAt(LIST_TITLE_BAR, 10, 7, "txtarray02_00.spr"), ListTitle(titleText),                   \
        ListBar(LIST_BAR_TOP, 11, 43, 245, false), ListBar(LIST_BAR_BOTTOM, 11, bottomY, 245, false), \
        ListBar(LIST_BAR_LEFT, 14, 42, 174, true), ListBar(LIST_BAR_RIGHT, 256, 42, 174, true),       \
        ButtonAt(LIST_UP, 251, 21, "PFEILE04_00.spr"), ButtonAt(LIST_DOWN, 251, 198, "PFEILE02_00.spr"), ListScrollBar(271)

// Has two independent filters, position and nation, each with a toggle at y 243 above its popup
// button at y 261.
const ScreenGadget kPlayerList[] = {
    LIST_WIDE_FRAME(375, 216),
    ListRows(20, 210),
    ListButton(LIST_CANCEL, 249, 311, 292, "txtbutton02_00.spr", 115),
    ListButton(LIST_OK, 249, 283, 359, "txtbutton03_00.spr", 115),
    ListButton(LIST_ACTION, 7, 311, 345, "txtbutton02_00.spr", 240),
    LIST_PICTURE_AREA,
    StaticAt(LIST_FILTER_BAR, 10, 219, "txtarray02_00.spr"),
    TextAt(LIST_FILTER_TITLE, 18, 220, kFont, 376, LIST_TITLE_COLOUR),
    StaticAt(LIST_FILTER_FRAME_1, 17, 240, "txtarray05_00.spr"),
    StaticAt(LIST_FILTER_FRAME_2, 96, 240, "txtarray06_00.spr"),
    StaticAt(LIST_FILTER_FRAME_3, 197, 240, "txtarray05_00.spr"),
    StaticAt(LIST_FILTER_FRAME_4, 276, 240, "txtarray06_00.spr"),
    PopupButton(LIST_POSITION_POPUP, 17, 261, 169),
    FilterToggle(LIST_POSITION_FILTER, 20, 351),
    PopupButton(LIST_NATION_POPUP, 197, 261, 94),
    FilterToggle(LIST_NATION_FILTER, 200, 350),
    ListBar(LIST_FILTER_RULE, 13, 283, 355, false),
};

// Has the nation filter alone, so its toggle takes the first filter's place and its popup button
// stands beside it at y 241. That saves height: the lower buttons are 19 pixels higher than in the
// player list, 292 against 311 and 264 against 283.
const ScreenGadget kClubList[] = {
    LIST_WIDE_FRAME(400, 217),
    ListRows(20, 210),
    ListButton(LIST_CANCEL, 249, 292, 292, "txtbutton02_00.spr", 115),
    ListButton(LIST_OK, 249, 264, 359, "txtbutton03_00.spr", 115),
    ListButton(LIST_ACTION, 7, 292, 345, "txtbutton02_00.spr", 240),
    LIST_PICTURE_AREA,
    StaticAt(LIST_FILTER_BAR, 10, 219, "txtarray02_00.spr"),
    TextAt(LIST_FILTER_TITLE, 18, 220, kFont, 401, LIST_TITLE_COLOUR),
    StaticAt(LIST_FILTER_FRAME_1, 17, 240, "txtarray05_00.spr"),
    StaticAt(LIST_FILTER_FRAME_2, 96, 240, "txtarray06_00.spr"),
    FilterToggle(CLUB_LIST_NATION_FILTER, 20, 350),
    PopupButton(LIST_NATION_POPUP, 197, 241, 94),
    ListBar(LIST_FILTER_RULE, 13, 263, 355, false),
};

// Without a picture area the window is narrower, so the frame is written out here instead of taken
// from the shared macro: the list begins 24 pixels further right, its rows at 44 instead of 20,
// and its bars are 215 long instead of 245.
const ScreenGadget kPlainList[] = {
    StaticAt(LIST_TITLE_BAR, 10, 7, "txtarray02_00.spr"),
    ListTitle(339),
    ListBar(LIST_BAR_TOP, 35, 43, 215, false),
    ListBar(LIST_BAR_BOTTOM, 35, 216, 215, false),
    ListBar(LIST_BAR_LEFT, 38, 42, 174, true),
    ListBar(LIST_BAR_RIGHT, 250, 42, 174, true),
    ButtonAt(LIST_UP, 249, 21, "PFEILE04_00.spr"),
    ButtonAt(LIST_DOWN, 249, 198, "PFEILE02_00.spr"),
    ListScrollBar(269),
    ListRows(44, 190),
    ListButton(LIST_CANCEL, 139, 261, 292, "txtbutton02_00.spr", 128),
    ListButton(LIST_OK, 7, 261, 359, "txtbutton02_00.spr", 128),
    ListButton(LIST_ACTION, 7, 233, 346, "txtbutton03_00.spr", 260),
};

// There is no LIST_OK here: LIST_ACTION carries the text that LIST_OK has in the other tables, so
// handlers of this window confirm on LIST_ACTION. The owners share the table and hide the gadgets
// they do not need, such as LIST_PICTURE_ACTION when clubs are added to a league.
const ScreenGadget kPictureList[] = {
    LIST_WIDE_FRAME(375, 216),
    ListRows(20, 210),
    ListButton(LIST_CANCEL, 187, 261, 292, "txtbutton02_00.spr", 175),
    ListButton(LIST_ACTION, 7, 261, 359, "txtbutton02_00.spr", 175),
    ListButton(LIST_PICTURE_ACTION, 7, 233, 346, "txtbutton03_00.spr", 355),
    LIST_PICTURE_AREA,
};
#undef LIST_WIDE_FRAME
#undef LIST_PICTURE_AREA

// userData is untyped, so whoever opens one of these windows must store a ListDialogOwner there
// and nothing else. A null window, userData or inner owner gives null, and the callbacks then
// ignore the message.
ListDialogOwner* OwnerOf(Window* window)
{
    auto* owner = window ? static_cast<ListDialogOwner*>(window->userData) : nullptr;
    return owner && owner->owner ? owner : nullptr;
}

// Gadgets are added only to a window that was found; otherwise null goes back to the opener, which
// has to check for it.
Window* CreateListWindow(MenuSystem* menu, int x, int y, const char* file, WindowCallback callback,
                         const ScreenTable& table, int* id)
{
    Window* window = CreateDialogWindow(menu, x, y, file, callback, id);
    if (window) AddScreenGadgets(window, table.rows, table.count);
    return window;
}

}  // namespace

const ScreenTable PLAYER_LIST_TABLE = MakeScreenTable("player list", kPlayerList);
const ScreenTable CLUB_LIST_TABLE = MakeScreenTable("club list", kClubList);
const ScreenTable PLAIN_LIST_TABLE = MakeScreenTable("plain list", kPlainList);
const ScreenTable PICTURE_LIST_TABLE = MakeScreenTable("picture list", kPictureList);

// The id is written even when no window is found for it, so callers judge success by the returned
// pointer and not by the id.
Window* CreateDialogWindow(MenuSystem* menu, int x, int y, const char* windowFile, WindowCallback callback, int* id)
{
    *id = menu->CreateFileWindow(x, y, windowFile, callback, DIALOG_COLOURS[0], DIALOG_COLOURS[1], DIALOG_COLOURS[2],
                                 DIALOG_COLOURS[3], nullptr);
    return menu->FindWindow(*id);
}

Window* CreatePlayerListWindow(MenuSystem* menu, int* id)
{
    return CreateListWindow(menu, 205, 125, "dialog2.set", PlayerListCallback, PLAYER_LIST_TABLE, id);
}

Window* CreateClubListWindow(MenuSystem* menu, int* id)
{
    return CreateListWindow(menu, 205, 135, "dialog3.set", ClubListCallback, CLUB_LIST_TABLE, id);
}

Window* CreatePlainListWindow(MenuSystem* menu, int* id)
{
    return CreateListWindow(menu, 255, 150, "dialog5.set", PlainListCallback, PLAIN_LIST_TABLE, id);
}

Window* CreatePictureListWindow(MenuSystem* menu, int* id)
{
    return CreateListWindow(menu, 205, 148, "dialog4.set", PictureListCallback, PICTURE_LIST_TABLE, id);
}

// Same window file, place and gadgets as the picture list; only the callback differs, and with it
// the set of owner kinds that are served.
Window* CreatePictureChooserWindow(MenuSystem* menu, int* id)
{
    return CreateListWindow(menu, 205, 148, "dialog4.set", PictureChooserCallback, PICTURE_LIST_TABLE, id);
}

// The kind alone decides the cast, and nothing checks it: an opener must pair its own address with
// its own kind, or another class's method would run on it. A kind without a case is ignored, so a
// new user of this window needs one here.
void PlayerListCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    ListDialogOwner* owner = OwnerOf(window);
    if (!owner) return;
    switch (owner->kind) {
    case LIST_KIND_PLAYER_EDITOR:
        static_cast<PlayerEditor*>(owner->owner)->OnPlayerList(window, int(id), message, param);
        break;
    case LIST_KIND_CLUB_SQUAD:
        static_cast<ClubEditor*>(owner->owner)->OnPlayerChooser(window, int(id), message, param);
        break;
    case LIST_KIND_EXPORT_PLAYERS:
        static_cast<Exporter*>(owner->owner)->OnPlayerChooser(window, int(id), message, param);
        break;
    default: break;
    }
}

// A kind names the owner, not the window: LIST_KIND_CLUB_SQUAD leads to OnClubChooser here and to
// OnPlayerChooser in the player list, so one owner kind can serve both windows.
void ClubListCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    ListDialogOwner* owner = OwnerOf(window);
    if (!owner) return;
    switch (owner->kind) {
    case LIST_KIND_PLAYER_EDITOR:
        static_cast<PlayerEditor*>(owner->owner)->OnClubList(window, int(id), message, param);
        break;
    case LIST_KIND_CLUB_SQUAD:
        static_cast<ClubEditor*>(owner->owner)->OnClubChooser(window, int(id), message, param);
        break;
    case LIST_KIND_EXPORT_CLUBS:
        static_cast<Exporter*>(owner->owner)->OnClubChooser(window, int(id), message, param);
        break;
    default: break;
    }
}

void PictureChooserCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    ListDialogOwner* owner = OwnerOf(window);
    if (!owner) return;
    switch (owner->kind) {
    case LIST_KIND_PLAYER_PICTURES:
        static_cast<PlayerEditor*>(owner->owner)->OnPictureChooser(window, int(id), message, param);
        break;
    case LIST_KIND_CLUB_PICTURES:
        static_cast<ClubEditor*>(owner->owner)->OnPictureChooser(window, int(id), message, param);
        break;
    default: break;
    }
}

// Both league editor dialogs arrive here with the same LeagueEditor as owner, so the kind is all
// that separates adding clubs from choosing a league.
void PictureListCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    ListDialogOwner* owner = OwnerOf(window);
    if (!owner) return;
    switch (owner->kind) {
    case LIST_KIND_KIT_DESIGNS:
        static_cast<KitDesigner*>(owner->owner)->OnDesignList(window, int(id), message, param);
        break;
    case LIST_KIND_LEAGUE_CLUBS:
        static_cast<LeagueEditor*>(owner->owner)->OnClubDialog(window, int(id), message, param);
        break;
    case LIST_KIND_LEAGUE_CHOOSER:
        static_cast<LeagueEditor*>(owner->owner)->OnLeagueChooser(window, int(id), message, param);
        break;
    case LIST_KIND_EXPORT_LEAGUES:
        static_cast<Exporter*>(owner->owner)->OnLeagueChooser(window, int(id), message, param);
        break;
    default: break;
    }
}

void PlainListCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    ListDialogOwner* owner = OwnerOf(window);
    if (!owner) return;
    switch (owner->kind) {
    case LIST_KIND_SCENARIO_LEAGUES:
        static_cast<ScenarioEditor*>(owner->owner)->OnLeagueChooser(window, int(id), message, param);
        break;
    case LIST_KIND_START_SCENARIOS:
        static_cast<MainMenu*>(owner->owner)->OnScenarioChooser(window, int(id), message, param);
        break;
    default: break;
    }
}

// Fits the scroll bar to count entries and returns the position really taken, which the caller
// must use as its first entry. With 20 entries and 14 rows the last position is 6, so a wish for 9
// gives 6 and one for -1 gives 0. Callers can therefore pass the old position plus or minus one
// unchecked.
int SetListScroll(Window* window, int count, int value)
{
    if (!window) return 0;
    if (count <= LIST_ROWS) {
        window->HideGadgets(3, LIST_SCROLL, LIST_DOWN, LIST_UP);
        // A list that fits starts at its first entry: the rows above could not be reached again.
        window->SetSliderRange(LIST_SCROLL, 0, 0, 0);
        window->SetSliderPos(LIST_SCROLL, 0, 0);
        return 0;
    }
    window->ShowGadgets(3, LIST_SCROLL, LIST_DOWN, LIST_UP);
    // A vertical slider counts from its bottom: the range runs downwards so that 0 is at the top.
    const int last = count - LIST_ROWS;
    window->SetSliderRange(LIST_SCROLL, last, 0, 0);
    window->SetSliderContinuous(LIST_SCROLL, 1);
    window->SetSliderPos(LIST_SCROLL, std::clamp(value, 0, last), 0);
    // Read back from the slider, so that the caller's first entry and the bar cannot differ.
    return window->GetSliderPos(LIST_SCROLL, 0);
}

// A maxCount of -1 means that texts ends in a null; otherwise reading stops at maxCount or at a
// null, whichever comes first. Texts beyond CHOICE_LIST_MAX are left out, and an empty list opens
// no popup.
void ShowChoiceList(MenuSystem* menu, Window* window, const char* const* texts, int maxCount)
{
    if (!menu || !window || !texts) return;
    // One place more than the limit, so the closing null still fits when the list is full.
    const char* items[CHOICE_LIST_MAX + 1];
    int count = 0;
    // The limits come first: a table of maxCount texts need not end in a null.
    while (count < CHOICE_LIST_MAX && (maxCount == -1 || count < maxCount) && texts[count]) {
        items[count] = texts[count];
        count++;
    }
    items[count] = nullptr;
    if (count == 0) return;
    menu->OpenPopup(window, items, nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
}

int ListScrollValue(Window* window) { return window ? std::max(0, window->GetSliderPos(LIST_SCROLL, 0)) : 0; }

// The shift is relative, so each call moves the picture again: from 299, 49 to 297, 47, then to
// 295, 45. It belongs in a step that happens once per window.
void ShiftListPicture(Window* window)
{
    int x = 0, y = 0;
    if (window && window->GetGadgetPos(LIST_PICTURE, &x, &y)) window->MoveGadget(LIST_PICTURE, x - 2, y - 2);
}

// The message is tested along with the id because an id is not always a gadget: with a popup
// choice it is a position in the popup and could equal LIST_UP by chance.
int IsListScroll(int id, int message)
{
    return (message == MM_BUTTON && (id == LIST_UP || id == LIST_DOWN)) ||
           ((message == MM_SLIDER || message == MM_SLIDER_CHANGED) && id == LIST_SCROLL);
}

// Takes the limit from the slider instead of a count, so SetListScroll must have run for the
// present list. With 20 entries the range is 6 to 0 and last is 6: LIST_DOWN at 6 asks for 7 and
// stays at 6. For slider messages param is the new position.
void ScrollList(Window* window, int id, int message, MenuParam param)
{
    if (!window) return;
    int minimum = 0, maximum = 0;
    window->GetSliderRange(LIST_SCROLL, &minimum, &maximum);
    // The range runs downwards, from count - 14 at the bottom to 0 at the top.
    const int last = std::max({0, minimum, maximum});
    int value = ListScrollValue(window);
    if (id == LIST_UP) value--;
    else if (id == LIST_DOWN) value++;
    else if (message == MM_SLIDER || message == MM_SLIDER_CHANGED) value = int(param);
    window->SetSliderPos(LIST_SCROLL, std::clamp(value, 0, last), 0);
}

// index counts entries, not rows: at scroll 5, index 7 selects row 2. The other rows are switched
// off, so an index out of view, or -1, leaves no row selected.
void MarkListRow(Window* window, int index)
{
    if (!window) return;
    const int scroll = ListScrollValue(window);
    for (int r = 0; r < LIST_ROWS; r++) window->SetTextButtonState(LIST_ROW_FIRST + r, scroll + r == index);
}

// The group takes in all the row buttons, hidden ones too, so it holds for whatever entries the
// rows show after scrolling.
void AddListRowGroup(Window* window)
{
    int rows[LIST_ROWS];
    for (int r = 0; r < LIST_ROWS; r++) rows[r] = LIST_ROW_FIRST + r;
    window->AddGroupArray(GROUP_EXCLUSIVE, LIST_ROWS, rows);
}

// Knows nothing of the entry type: it reads a null-terminated name at a fixed offset, so each
// struct sorted with it must keep its name there. Names that differ only in case compare equal,
// and a stable sort then leaves them in their old order.
int CompareListEntries(const void* a, const void* b)
{
    return CompareNoCase(static_cast<const char*>(a) + LIST_ENTRY_NAME_OFFSET,
                         static_cast<const char*>(b) + LIST_ENTRY_NAME_OFFSET);
}
