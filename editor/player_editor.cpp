// The player editor: the object, its run loops and its two pages.
#include "editor/player_editor.h"

#include "core/fatal_error.h"
#include "core/language.h"
#include "core/list.h"
#include "core/strings.h"
#include "database/nation_codes.h"
#include "database/player.h"
#include "database/position_codes.h"
#include "database/text_field.h"
#include "editor/club_entry.h"
#include "editor/editor_globals.h"
#include "editor/editor_messages.h"
#include "editor/focus_chain.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/file.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Lets the user create or change one player on two windows, personal data and attributes, that
// share a title, tabs and bottom part. Constant tables describe the gadgets, and BuildPages turns
// them into windows whose callbacks find the editor through userData. Run and EditPlayer build the
// pages, fill the player and stay in RunPages until leave or the quit event is set; handlers only
// set flags such as pageDone and renew to steer that loop. Handlers write input into the player,
// and ShowPlayer then refills both pages from it, so the player is the master copy and the gadgets
// merely mirror it. The pages must exist before a player is shown, and they are deleted before the
// player is freed.
const char kFont[] = "BANKGOTHIC_08.fnt";
const char kPageFont[] = "BANKGOTHIC_24.fnt";
// Colour values carry red in the low byte: yellow is 0x00FFFF here, where an order with red on top
// would need 0xFFFF00.
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t YELLOW = 0x00FFFF;
constexpr uint32_t GREY = 0xC8C8C8;
constexpr int TAB = 9;

constexpr ScreenGadget Label(int id, int x, int y, int text, uint32_t colour = WHITE)
{
    return TextAt(id, x, y, kFont, text, colour);
}
constexpr ScreenGadget LabelBack(int id, int x, int y) { return StaticAt(id, x, y, "txtarray01_00.spr"); }
// Created without text because the caption is the current choice; ShowPlayer writes it with
// SetTextButtonText whenever the player is shown.
constexpr ScreenGadget Popup(int id, int x, int y, int width)
{
    return TextButtonAt(id, x, y, kFont, NO_TEXT, "txtbutsel00_00.spr", width, SG_CENTRED, WHITE, YELLOW, GREY);
}
constexpr ScreenGadget Field(int id, int x, int y, int width, uint32_t caret = 0xFF)
{
    return InputAt(id, x, y, kFont, width, WHITE, YELLOW, GREY, caret);
}
constexpr ScreenGadget PersonalSlider(int id, int x, int y)
{
    return SliderAt(id, x, y, 175, "slider01_00.spr", 0, 0x320000, 0x555A78, 0x78B4C8);
}
constexpr ScreenGadget ValueSlider(int id, int x, int y, int length)
{
    return SliderAt(id, x, y, length, "slider01_00.spr", 0, 0x80, 0xFF, 0xFFFF);
}
constexpr ScreenGadget Plus(int id, int x, int y) { return ButtonAt(id, x, y, "PFEILE05_00.spr"); }
constexpr ScreenGadget Minus(int id, int x, int y) { return ButtonAt(id, x, y, "PFEILE07_00.spr"); }
constexpr ScreenGadget PageButton(int id, int x, int text)
{
    return TextButtonAt(id, x, 554, kPageFont, text, "TXTMRK06_00.SPR", 150, SG_CENTRED, WHITE, 0x0000FF, YELLOW);
}
constexpr ScreenGadget TextButton(int id, int x, int y, int text, const char* sprite, int width)
{
    return TextButtonAt(id, x, y, kFont, text, sprite, width, SG_CENTRED, WHITE, YELLOW, GREY);
}

#define PLAYER_PAGE_HEAD                                                                                    \
    TextAt(PLAYER_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 371, WHITE),                                     \
        TextButtonAt(PLAYER_TAB_PERSONAL, 245, 70, kFont, 360, "writer01_00.spr", 130, SG_TOGGLE | SG_CENTRED, \
                     WHITE, YELLOW, GREY),                                                                  \
        TextButtonAt(PLAYER_TAB_ATTRIBUTES, 385, 70, kFont, 318, "writer01_00.spr", 130, SG_TOGGLE | SG_CENTRED, \
                     WHITE, YELLOW, GREY)

// A field of the personal page: label on its background, input, slider and the two steps.
#define PLAYER_FIELD(n, text, input, slider, minus, plus, y)                                               \
    LabelBack(PLAYER_LABEL_FIRST + n, 286, y + 1), Label(PLAYER_LABEL_FIRST + 20 + n, 292, y + 3, text, YELLOW), \
        Field(input, 393, y, 105), PersonalSlider(slider, 525, y + 7), Minus(minus, 496, y - 3), Plus(plus, 705, y - 3)

// Row n of PLAYER_FIELD uses PLAYER_LABEL_FIRST + n for the label's background and
// PLAYER_LABEL_FIRST + 20 + n for its text, so row 3 takes offsets 3 and 23. Offsets 25, 40 and 41
// belong to the club and flag captions, so new rows must keep clear of them. The picture and flag
// files named here only fill the place until ShowPicture and ShowFlags put in the player's own.
// The club has both a button and a plain label; which of them is used depends on editMode.
const ScreenGadget kPersonal[] = {
    PLAYER_PAGE_HEAD,
    Label(PLAYER_SECTION_LABEL, 292, 96, 306, YELLOW),
    TextAt(PLAYER_PICTURE_LABEL, 218, 96, kFont, 377, YELLOW, SG_CENTRED),
    StaticAt(PLAYER_PICTURE_FRAME, 177, 112, "picarea02_00.spr"),
    StaticAt(PLAYER_PICTURE, 185, 120, "PLAY64X64_37.spr"),
    TextButtonAt(PLAYER_PICTURE_BUTTON, 114, 189, kFont, 378, "txtbutton03_00.spr", 110, SG_CENTRED, WHITE, YELLOW, GREY),
    TextButton(PLAYER_FACE_BUTTON, 114, 219, 379, "txtbutton02_00.spr", 110),
    Label(PLAYER_LABEL_FIRST + 40, 94, 259, 354, YELLOW),
    StaticAt(PLAYER_NATION_FLAG, 94, 275, "FLAG94X64_11.spr"),
    Label(PLAYER_LABEL_FIRST + 41, 239, 259, 317, YELLOW),
    StaticAt(PLAYER_GROUP_FLAG, 239, 275, "FLAG94X64_00.spr"),
    Popup(PLAYER_NATION_POPUP, 147, 344, 130),
    LabelBack(PLAYER_LABEL_FIRST, 286, 117),
    Label(PLAYER_LABEL_FIRST + 20, 292, 119, 352, YELLOW),
    Field(PLAYER_NAME, 394, 116, 214, 0x7FFF),
    PLAYER_FIELD(1, 295, PLAYER_AGE, PLAYER_AGE_SLIDER, PLAYER_AGE_MINUS, PLAYER_AGE_PLUS, 158),
    PLAYER_FIELD(2, 323, PLAYER_HEIGHT, PLAYER_HEIGHT_SLIDER, PLAYER_HEIGHT_MINUS, PLAYER_HEIGHT_PLUS, 200),
    PLAYER_FIELD(3, 322, PLAYER_WEIGHT, PLAYER_WEIGHT_SLIDER, PLAYER_WEIGHT_MINUS, PLAYER_WEIGHT_PLUS, 243),
    PLAYER_FIELD(4, 365, PLAYER_VALUE, PLAYER_VALUE_SLIDER, PLAYER_VALUE_MINUS, PLAYER_VALUE_PLUS, 338),
    Label(PLAYER_LABEL_FIRST + 25, 342, 301, 395, YELLOW),
    Popup(PLAYER_CLUB_BUTTON, 384, 298, 214),
    Label(PLAYER_CLUB_NAME, 541, 299, NO_TEXT),
    StaticAt(PLAYER_RANDOM_BACK_PERSONAL, 10, 477, "txtarray07_00.spr"),
    Label(PLAYER_RANDOM_LABEL_PERSONAL, 16, 479, 370, YELLOW),
};
#undef PLAYER_FIELD

// The attribute rows: rows 6 to 11 lie one pixel lower.
#define PLAYER_ROWS(first, y)                                                                               \
    Repeated(Label(PLAYER_ROW_NAME + first, 217, y, NO_TEXT), 6, 19),                                         \
        Repeated(Field(PLAYER_ROW_INPUT + first, 463, y, 25), 6, 19),                                         \
        Repeated(ValueSlider(PLAYER_ROW_SLIDER + first, 518, y + 7, 100), 6, 19),                            \
        Repeated(Minus(PLAYER_ROW_MINUS + first, 489, y - 3), 6, 19), Repeated(Plus(PLAYER_ROW_PLUS + first, 623, y - 3), 6, 19)

// Twelve rows serve as a window onto a longer attribute list: their names are empty here and
// ShowPlayer fills them for the current scroll position. Six rows at a step of 19 starting from
// 109 would put the seventh at 223; the second block starts at 224. The ids must run on without a
// gap across both blocks, since the handlers compute them as base plus row.
const ScreenGadget kAttributes[] = {
    PLAYER_PAGE_HEAD,
    ButtonAt(PLAYER_SCROLL_UP, 668, 89, "PFEILE04_00.spr"),
    SliderAt(PLAYER_SCROLL, 688, 135, 188, "slider02_00.spr", SG_VERTICAL, 0x320000, 0x78B4C8, 0x320000),
    ButtonAt(PLAYER_SCROLL_DOWN, 668, 327, "PFEILE02_00.spr"),
    PLAYER_ROWS(0, 109),
    PLAYER_ROWS(6, 224),
    StaticAt(PLAYER_RANDOM_BACK_ATTRIBUTES, 10, 477, "txtarray07_00.spr"),
    Label(PLAYER_RANDOM_LABEL_ATTRIBUTES, 16, 479, 370, YELLOW),
};
#undef PLAYER_ROWS
#undef PLAYER_PAGE_HEAD

// CreatePage adds these rows to both windows, so the same id exists once on each page. Code that
// changes one of these gadgets therefore has to loop over both windows, or the pages would show
// different values after a switch.
const ScreenGadget kBottom[] = {
    Label(PLAYER_BOTTOM_LABEL_FIRST, 110, 395, 388),
    Popup(PLAYER_POSITION_POPUP, 181, 392, 170),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 1, 120, 413, 332),
    Label(PLAYER_RATING_A, 198, 413, NO_TEXT),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 2, 278, 413, 390),
    Label(PLAYER_RATING_B, 356, 413, NO_TEXT),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 3, 452, 413, 312),
    Label(PLAYER_RATING_C, 514, 413, NO_TEXT),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 4, 610, 413, 358),
    Label(PLAYER_RATING_D, 672, 413, NO_TEXT),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 5, 110, 436, 384),
    Field(PLAYER_STRENGTH, 182, 434, 25),
    ValueSlider(PLAYER_STRENGTH_SLIDER, 241, 441, 100),
    Plus(PLAYER_STRENGTH_PLUS_BACK, 346, 431),
    Minus(PLAYER_STRENGTH_MINUS_BACK, 212, 431),
    Plus(PLAYER_STRENGTH_PLUS, 346, 431),
    Minus(PLAYER_STRENGTH_MINUS, 212, 431),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 6, 540, 436, 321),
    Label(PLAYER_SALARY, 652, 434, NO_TEXT),
    Label(PLAYER_BOTTOM_LABEL_FIRST + 7, 520, 457, 348),
    Label(PLAYER_MARKET_VALUE, 629, 455, NO_TEXT),
    TextButton(PLAYER_RANDOM_PLAYER, 116, 474, 294, "TXTBUTTON01_00.spr", 200),
    TextButton(PLAYER_RANDOM_STRENGTH, 344, 474, 381, "TXTBUTTON01_00.spr", 200),
    PageButton(PLAYER_LOAD, 18, 461),
    PageButton(PLAYER_SAVE, 181, 368),
    PageButton(PLAYER_NEW, 425, 462),
    PageButton(PLAYER_BACK, 600, 463),
};

// Gives null until BuildPages has set userData, so messages that arrive while a window is still
// being filled are dropped by the callbacks.
PlayerEditor* Owner(Window* window) { return window ? static_cast<PlayerEditor*>(window->userData) : nullptr; }

// The id is stored even if the window cannot be found, and the result is then null. BuildPages
// skips a null window, and the callers of BuildPages test both pages before using them.
Window* CreatePage(MenuSystem* menu, WindowCallback callback, const ScreenTable& table, int* id)
{
    *id = menu->CreateRequester("Editor.tga", callback);
    Window* window = menu->FindWindow(*id);
    if (!window) return nullptr;
    AddScreenGadgets(window, table.rows, table.count);
    AddScreenGadgets(window, PLAYER_BOTTOM_TABLE.rows, PLAYER_BOTTOM_TABLE.count);
    return window;
}

// The range has to be set before the position, because the start position is the new minimum.
void SetRange(Window* w, int id, int minimum, int maximum)
{
    w->SetSliderRange(id, minimum, maximum, 0);
    w->SetSliderContinuous(id, 1);
    w->SetSliderPos(id, minimum, 0);
}

void ShowNumber(Window* w, int id, int value)
{
    if (w) w->GadgetPrintf(id, "%d", value);
}

// The personal fields: input, slider, steps, range and the player's field.
struct PersonalField {
    int input, slider, plus, minus, minimum, maximum;
    // Null for the value row: valueField is unsigned, so a pointer to an int32_t member cannot
    // name it. FieldValue and SetFieldValue take null as the sign to use valueField.
    int32_t Player::*field;
};
// One row drives the slider's range, button repeat, the message handling and the display of a
// field. Typed numbers are clamped to the two limits, so a height of 220 becomes 210. ShowPlayer
// walks the rows with a fixed count of four, which has to be changed together with this table.
const PersonalField kFields[] = {
    {PLAYER_AGE, PLAYER_AGE_SLIDER, PLAYER_AGE_PLUS, PLAYER_AGE_MINUS, 16, 40, &Player::age},
    {PLAYER_HEIGHT, PLAYER_HEIGHT_SLIDER, PLAYER_HEIGHT_PLUS, PLAYER_HEIGHT_MINUS, 150, 210, &Player::height},
    {PLAYER_WEIGHT, PLAYER_WEIGHT_SLIDER, PLAYER_WEIGHT_PLUS, PLAYER_WEIGHT_MINUS, 50, 150, &Player::weight},
    {PLAYER_VALUE, PLAYER_VALUE_SLIDER, PLAYER_VALUE_PLUS, PLAYER_VALUE_MINUS, 1, 99, nullptr},
};

int FieldValue(const Player* p, const PersonalField& f) { return f.field ? p->*f.field : int(p->valueField); }
void SetFieldValue(Player* p, const PersonalField& f, int v)
{
    if (f.field) p->*f.field = v;
    else p->valueField = uint32_t(v);
}

}  // namespace

const ScreenTable PLAYER_PERSONAL_TABLE = MakeScreenTable("player personal page", kPersonal);
const ScreenTable PLAYER_ATTRIBUTE_TABLE = MakeScreenTable("player attribute page", kAttributes);
const ScreenTable PLAYER_BOTTOM_TABLE = MakeScreenTable("player page bottom", kBottom);

Window* CreatePlayerPersonalWindow(MenuSystem* menu, int* id)
{
    return CreatePage(menu, PlayerPersonalCallback, PLAYER_PERSONAL_TABLE, id);
}

Window* CreatePlayerAttributeWindow(MenuSystem* menu, int* id)
{
    return CreatePage(menu, PlayerAttributeCallback, PLAYER_ATTRIBUTE_TABLE, id);
}

void PlayerPersonalCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (PlayerEditor* owner = Owner(window)) owner->OnPersonalPage(window, int(id), message, param);
}

void PlayerAttributeCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (PlayerEditor* owner = Owner(window)) owner->OnAttributePage(window, int(id), message, param);
}

namespace {

// A new player's id: a data set without a player table starts at 1.
int32_t FirstFreeId()
{
    const int32_t id = NextFreePlayerId(PLAYER_TABLE);
    return id == 0 ? 1 : id;
}

}  // namespace

// Creates neither windows nor a player; that is left to Run and EditPlayer. An id of -1 stands for
// no window, chain or club. With a scroll maximum of 8, the last of the twelve rows (row 11)
// reaches attribute index 19. The player table is already read here, for the first free id.
PlayerEditor::PlayerEditor(MenuSystem* menu)
    : menu(menu), player(nullptr), fileRequester(nullptr), personalWindow(nullptr), attributeWindow(nullptr),
      currentWindow(nullptr), personalWindowId(-1), attributeWindowId(-1), currentWindowId(-1), pageDone(0), leave(0),
      facePictureName(), openPopup(0), clubList(nullptr), attributeScrollMax(8), playerId(0), listEntries(nullptr),
      listCount(0), markedRow(-1), listTablePath(), rowMarks(nullptr), rowMarkCount(0), pictureNames(),
      listNationCode(DEFAULT_NATION_CODE), listNationFilter(0), listPositionFilter(0), listPositionCode(0), clubId(-1),
      oldClubId(-1), snapshot(), leaving(0), face(), pictureMarked(0), focusChains{-1, -1}, listedPosition(0),
      pictureScroll(0), clubNationFilter(0), clubNationCode(DEFAULT_NATION_CODE), lastClubId(NO_LAST_CLUB),
      editMode(0), shownName(), listOwner{this, LIST_KIND_PLAYER_EDITOR}, renew(0)
{
    std::fill(std::begin(attributeValues), std::end(attributeValues), 1);
    playerId = FirstFreeId();
}

// Uses menu to release the flag sprites, so the menu system must outlive the editor. The player is
// not freed here because Run and EditPlayer delete it before they return.
PlayerEditor::~PlayerEditor()
{
    RemoveFocusChains();
    if (nationFlag.sprite) menu->ReleaseSprite(&nationFlag);
    if (groupFlag.sprite) menu->ReleaseSprite(&groupFlag);
    FreeClubList();
    delete[] listEntries;
    delete[] rowMarks;
}

// Resets each id to -1 even without a global focus chain, so repeated calls do no harm. That
// matters as NewPlayer, DeletePages, BuildPages and the destructor all call it, often one after
// the other.
void PlayerEditor::RemoveFocusChains()
{
    for (int32_t& chain : focusChains) {
        if (GlobalFocusChain && chain != -1) GlobalFocusChain->Remove(chain);
        chain = -1;
    }
}

// Chains of earlier pages go first, since they refer to windows that are being replaced. Either
// window may come out null; the setup then skips it, and the caller must check both before it
// starts a player. The personal page becomes the current one, but nothing is shown here.
void PlayerEditor::BuildPages()
{
    RemoveFocusChains();
    personalWindow = CreatePlayerPersonalWindow(menu, &personalWindowId);
    attributeWindow = CreatePlayerAttributeWindow(menu, &attributeWindowId);
    for (Window* w : {personalWindow, attributeWindow}) {
        if (!w) continue;
        w->AddGroup(0, 2, PLAYER_TAB_PERSONAL, PLAYER_TAB_ATTRIBUTES);
        w->userData = this;
        SetRange(w, PLAYER_STRENGTH_SLIDER, MIN_STRENGTH, MAX_STRENGTH);
    }
    if (Window* w = personalWindow) {
        w->SetInputMaxLength(PLAYER_NAME, PLAYER_NAME_LENGTH);
        for (const PersonalField& f : kFields) SetRange(w, f.slider, f.minimum, f.maximum);
    }
    if (Window* w = attributeWindow) {
        // The lower limit of 1 matches ShowPlayer, which raises smaller skill values to 1 for
        // display.
        for (int r = 0; r < PLAYER_ATTRIBUTE_ROWS; r++) SetRange(w, PLAYER_ROW_SLIDER + r, 1, 99);
        // A vertical slider counts from its bottom: the range runs downwards so that 0 is at the top.
        w->SetSliderRange(PLAYER_SCROLL, attributeScrollMax, 0, 0);
        w->SetSliderContinuous(PLAYER_SCROLL, 1);
        w->SetSliderPos(PLAYER_SCROLL, 0, 0);
    }
    currentWindow = personalWindow;
    currentWindowId = personalWindowId;
    PreparePages();
    if (GlobalFocusChain && personalWindow && attributeWindow) {
        GlobalFocusChain->SetCurrentWindow(personalWindow);
        // The number after TAB is the count of gadget ids that follow in the variable argument
        // list: 6 here, and 13 below for twelve row ids plus the strength input. Adding or
        // removing an id means changing the count as well.
        focusChains[0] = GlobalFocusChain->Add(personalWindow, TAB, 6, PLAYER_NAME, PLAYER_AGE, PLAYER_HEIGHT,
                                               PLAYER_WEIGHT, PLAYER_VALUE, PLAYER_STRENGTH);
        focusChains[1] = GlobalFocusChain->Add(attributeWindow, TAB, 13, 5200, 5201, 5202, 5203, 5204, 5205, 5206,
                                               5207, 5208, 5209, 5210, 5211, PLAYER_STRENGTH);
    }
}

// In scenario mode the pages become a view for reading: the gadgets are first made unclickable in
// bulk, then the few needed for moving about are switched on again. That order is essential, as
// the bulk loop would otherwise lock the tabs, Load, Back and the scroll controls too. The button
// repeat is set in both modes.
void PlayerEditor::PreparePages()
{
    for (Window* w : {personalWindow, attributeWindow}) {
        if (!w) continue;
        if (ScenarioMode) {
            for (int i = 0; i < w->gadgets.Count(); i++) {
                const int id = w->gadgets.InCreationOrder(i)->id;
                // Only ids from 0 to 9999 are locked; gadgets with ids outside that range keep
                // their state.
                if (id >= 0 && id <= 9999) w->SetGadgetClickable(id, 0);
            }
            for (int id : {int(PLAYER_TAB_PERSONAL), int(PLAYER_TAB_ATTRIBUTES), int(PLAYER_LOAD), int(PLAYER_BACK)}) w->SetGadgetClickable(id, 1);
            w->HideGadgets(4, PLAYER_SAVE, PLAYER_NEW, PLAYER_RANDOM_PLAYER, PLAYER_RANDOM_STRENGTH);
            w->GadgetPrintf(PLAYER_TITLE, "%s", GetText(423));
        }
        w->SetButtonRepeat(PLAYER_STRENGTH_PLUS);
        w->SetButtonRepeat(PLAYER_STRENGTH_MINUS);
    }
    if (Window* w = personalWindow) {
        if (ScenarioMode)
            w->HideGadgets(4, PLAYER_PICTURE_BUTTON, PLAYER_FACE_BUTTON, PLAYER_RANDOM_LABEL_PERSONAL,
                           PLAYER_RANDOM_BACK_PERSONAL);
        for (const PersonalField& f : kFields) {
            w->SetButtonRepeat(f.plus);
            w->SetButtonRepeat(f.minus);
        }
    }
    if (Window* w = attributeWindow) {
        if (ScenarioMode) {
            // The bulk loop above has locked these as well; without them the attributes below the
            // twelfth could not be reached in scenario mode.
            for (int id : {PLAYER_SCROLL, PLAYER_SCROLL_UP, PLAYER_SCROLL_DOWN}) w->SetGadgetClickable(id, 1);
            w->HideGadgets(2, PLAYER_RANDOM_LABEL_ATTRIBUTES, PLAYER_RANDOM_BACK_ATTRIBUTES);
        }
        for (int r = 0; r < PLAYER_ATTRIBUTE_ROWS; r++) {
            w->SetButtonRepeat(PLAYER_ROW_MINUS + r);
            w->SetButtonRepeat(PLAYER_ROW_PLUS + r);
        }
        w->SetButtonRepeat(PLAYER_SCROLL_UP);
        w->SetButtonRepeat(PLAYER_SCROLL_DOWN);
    }
}

// The focus chain lets go of the current window before it is destroyed, so it keeps no pointer to
// a deleted one. Windows are looked up by id instead of through the stored pointers, so a page
// that was never made or is already gone is skipped.
void PlayerEditor::DeletePages()
{
    RemoveFocusChains();
    if (GlobalFocusChain) GlobalFocusChain->SetCurrentWindow(nullptr);
    for (int id : {personalWindowId, attributeWindowId})
        if (Window* w = menu->FindWindow(id)) menu->DeleteWindow(w);
    personalWindow = attributeWindow = currentWindow = nullptr;
    personalWindowId = attributeWindowId = currentWindowId = -1;
}

// Encoding must come first, because the assignments after it replace fields of the encoded record.
// The snapshot thus says "no club" whatever clubId holds, and its strength is the one the player
// computes.
void PlayerEditor::TakeSnapshot()
{
    EncodePlayerRecord(&snapshot, player);
    snapshot.strength = uint32_t(player->GetStrength());
    snapshot.clubId = -1;
    snapshot.hasClub = 0;
}

// The age is put back afterwards because generating skills may change it: a player of 30 is still
// 30 after a new strength or position is chosen. The skills are generated anew, so attributes set
// by hand do not survive a call.
void PlayerEditor::Regenerate(uint32_t position, int level)
{
    const int32_t age = player->age;
    player->GenerateSkills(int(position), level);
    player->age = age;
}

// Overwrites the player pointer without freeing it, so the caller must come with none: Run calls
// it once at the start, and NewPlayer deletes the old player first. The snapshot is taken after
// ShowPlayer because ShowPicture fills an empty picture name with the default; taken earlier, the
// snapshot would lack that name.
void PlayerEditor::StartNewPlayer()
{
    if (personalWindow) personalWindow->HideGadget(PLAYER_CLUB_NAME);
    player = new Player;
    player->SetNationality(listNationCode);
    currentWindow = personalWindow;
    currentWindowId = personalWindowId;
    Regenerate(uint32_t(player->positionCode), StrengthInput());
    ShowPlayer();
    TakeSnapshot();
}

// Blocks until the user leaves or the program quits. If a page could not be created, the loop is
// skipped and the clean-up still runs, with deleting a null player being harmless.
void PlayerEditor::Run()
{
    BuildPages();
    if (personalWindow && attributeWindow) {
        BuildClubList();
        StartNewPlayer();
        RunPages();
    }
    DeletePages();
    delete player;
    player = nullptr;
}

// Works like Run, but on a stored record: if the record cannot be read, the editor closes again
// without showing a page. The Player has to exist before TakeRecord fills the editor from the
// record.
void PlayerEditor::EditPlayer(int32_t recordIndex)
{
    BuildPages();
    PlayerRecord rec;
    player = new Player;
    if (personalWindow && attributeWindow && ReadStoredPlayer(PLAYER_TABLE, recordIndex, &rec)) {
        personalWindow->HideGadget(PLAYER_CLUB_BUTTON);
        // Makes ShowPlayer write the club's name into the plain label, since the club button has
        // just been hidden on this path.
        editMode = 1;
        BuildClubList();
        TakeRecord(&rec);
        // Both buttons would swap the record being edited for another player, so they are taken
        // off each page.
        for (Window* w : {personalWindow, attributeWindow}) w->HideGadgets(2, PLAYER_LOAD, PLAYER_NEW);
        RunPages();
    }
    DeletePages();
    delete player;
    player = nullptr;
}

// Resets the choices and filters to their starting values and rebuilds both windows. The player is
// deleted and set to null before the pages go, so handlers called in between return at their null
// check. The club list is kept, as Run has built it already. Must run outside the page handlers,
// because it destroys the windows they are working on.
void PlayerEditor::NewPlayer()
{
    RemoveFocusChains();
    pageDone = leave = openPopup = 0;
    std::fill(std::begin(attributeValues), std::end(attributeValues), 1);
    delete player;
    player = nullptr;
    lastClubId = NO_LAST_CLUB;
    clubNationCode = listNationCode = DEFAULT_NATION_CODE;
    clubId = oldClubId = -1;
    clubNationFilter = listNationFilter = listPositionFilter = 0;
    listPositionCode = listedPosition = 0;
    face = FaceDescriptor{};
    // Asked again for each new player, because one saved in the meantime may have used up the
    // previous number.
    playerId = FirstFreeId();
    DeletePages();
    BuildPages();
    if (!personalWindow || !attributeWindow) {
        // Tells RunPages to stop; without both pages there is nothing left to run.
        leave = 1;
        return;
    }
    StartNewPlayer();
    menu->ShowWindow(currentWindowId);
}

// Each round runs the window that is current at that moment, which is how a page switch takes
// effect. Pressing New, for example, sets renew and pageDone: RunModal returns, pageDone is
// cleared, and the next round calls NewPlayer before it enters the new personal page.
void PlayerEditor::RunPages()
{
    while (!leave && !QuitEvent().IsSet()) {
        if (renew) {
            // A new player replaces the pages between two runs of the loop, never inside their handlers.
            renew = 0;
            NewPlayer();
            if (leave) break;
        }
        // The tab is set anew each round so that it matches the page, whichever way the page
        // became current.
        currentWindow->SetTextButtonState(currentWindow == personalWindow ? PLAYER_TAB_PERSONAL : PLAYER_TAB_ATTRIBUTES, 1);
        RunModal(menu, currentWindow, &leave, &pageDone);
        pageDone = 0;
    }
}

// Does nothing if the target is missing or already shown. The lock covers the whole change, so the
// menu's state is not seen half switched by others who take it. The new window is shown before the
// old one is hidden, and pageDone ends the present RunModal so that RunPages goes on with the new
// window.
void PlayerEditor::SwitchPage(int toAttributes)
{
    Window* to = toAttributes ? attributeWindow : personalWindow;
    if (!to || to == currentWindow) return;
    {
        LockScope lock(menu->MenuLock());
        Window* from = currentWindow;
        menu->ShowWindow(to->id);
        currentWindow = to;
        currentWindowId = to->id;
        pageDone = 1;
        ShowPlayer();
        if (from) menu->HideWindow(from->id);
    }
    if (GlobalFocusChain) GlobalFocusChain->SetCurrentWindow(currentWindow);
}

// Sets the strength by generating new skills for the current position at that level. The final
// figure comes from the player: ShowPlayer writes GetStrength back to the slider and input, so it
// may differ from the number asked for. The step buttons may pass a value one beyond the limits,
// which is why it is clamped here.
void PlayerEditor::SetStrength(int s)
{
    for (Window* w : {personalWindow, attributeWindow})
        if (w) w->SetSliderPos(PLAYER_STRENGTH_SLIDER, s, 0);
    s = std::clamp(s, MIN_STRENGTH, MAX_STRENGTH);
    for (Window* w : {personalWindow, attributeWindow}) ShowNumber(w, PLAYER_STRENGTH, s);
    Regenerate(uint32_t(player->positionCode), s);
    ShowPlayer();
}

// Both page handlers call this first, for the gadgets of the shared bottom part and the editor's
// own load and save messages. It does not report whether it used a message, so the page handlers
// go on to test the same message against their own gadgets.
void PlayerEditor::OnCommonMessage(Window* window, int id, int message, MenuParam param)
{
    if (!player || !window) return;
    if (message == PLAYER_MESSAGE_LOAD) {
        if (AskSave()) LoadPlayer(PLAYER_TABLE);
        return;
    }
    if (message == PLAYER_MESSAGE_SAVE) {
        Save(PLAYER_TABLE);
        return;
    }
    if ((message == MM_EDIT || message == MM_EDIT_CANCEL) && id == PLAYER_STRENGTH) {
        const char* t = window->GetInputText(PLAYER_STRENGTH);
        // Missing or non-numeric text counts as 0 and so ends up as MIN_STRENGTH.
        SetStrength(std::clamp(t ? atoi(t) : 0, MIN_STRENGTH, MAX_STRENGTH));
        return;
    }
    if ((message == MM_SLIDER || message == MM_SLIDER_CHANGED) && id == PLAYER_STRENGTH_SLIDER) {
        SetStrength(int(param));
        return;
    }
    // When a choice list closes, id is the index of the chosen entry and not a gadget id. Only
    // openPopup tells which list it belongs to, so it is set before a list opens and cleared as
    // soon as the answer arrives.
    if (message == MM_ENDRCLICK && openPopup == PLAYER_POSITION_POPUP) {
        openPopup = 0;
        listedPosition = int32_t(ListIndexToPosition(uint32_t(id)));
        player->positionCode = listedPosition;
        Regenerate(uint32_t(listedPosition), StrengthInput());
        ShowPlayer();
        return;
    }
    if (message != MM_BUTTON) return;
    switch (id) {
    case PLAYER_LOAD:
    case PLAYER_SAVE:
        // The text being typed arrives before the own message.
        menu->SetFocusGadget(nullptr);
        // Posted rather than called directly, so that the edit message caused by losing the focus
        // is handled first and the typed value is part of what gets saved or compared.
        window->PostMessage(0, id == PLAYER_LOAD ? PLAYER_MESSAGE_LOAD : PLAYER_MESSAGE_SAVE, 0);
        break;
    case PLAYER_NEW:
        if (AskSave()) {
            renew = 1;
            pageDone = 1;
        }
        break;
    case PLAYER_BACK:
        if (AskSave()) leave = 1;
        break;
    case PLAYER_RANDOM_PLAYER: {
        // The random values stay inside the limits of kFields: age 16 to 39, height 150 to 209,
        // weight 50 to 149 and value 1 to 99. The top of the first three ranges is never drawn, as
        // the remainder ends one below the divisor.
        player->SetNationality(platform::Random() % 83 + 2);
        player->age = platform::Random() % 24 + 16;
        player->height = platform::Random() % 60 + 150;
        player->weight = platform::Random() % 100 + 50;
        player->valueField = uint32_t(platform::Random() % 99 + 1);
        const uint32_t index = uint32_t((platform::Random() + 1) % SPECIFIC_POSITION_COUNT);
        // The remainder gives a level from 0 to 98.
        const int level = (platform::Random() + 1) % 99;
        const uint32_t position = ListIndexToPosition(index);
        Regenerate(position, level);
        // Regenerate receives the position as an argument; the player's own code and the position
        // shown in the popup are set here, so that later calls, which pass positionCode, use the
        // same one.
        player->positionCode = int32_t(position);
        listedPosition = int32_t(position);
        for (Window* w : {personalWindow, attributeWindow})
            if (w) w->SetSliderPos(PLAYER_STRENGTH_SLIDER, player->GetStrength(), 0);
        ShowPlayer();
        break;
    }
    case PLAYER_POSITION_POPUP:
        openPopup = PLAYER_POSITION_POPUP;
        ShowChoiceList(menu, window, PositionTexts, POSITION_LIST_COUNT);
        break;
    case PLAYER_STRENGTH_PLUS:
    case PLAYER_STRENGTH_MINUS: {
        // Steps from the slider of the page in view, not from the typed number: a slider at 60
        // gives 61 or 59.
        const int s = currentWindow->GetSliderPos(PLAYER_STRENGTH_SLIDER, 0) + (id == PLAYER_STRENGTH_PLUS ? 1 : -1);
        SetStrength(s);
        break;
    }
    case PLAYER_RANDOM_STRENGTH:
        Regenerate(uint32_t(player->positionCode), (platform::Random() + 1) % 99);
        for (Window* w : {personalWindow, attributeWindow})
            if (w) w->SetSliderPos(PLAYER_STRENGTH_SLIDER, player->GetStrength(), 0);
        ShowPlayer();
        break;
    default: break;
    }
}

// The shared handler runs first and may load another player, so player is tested only afterwards.
// Messages from a window other than the present personal page stop here.
void PlayerEditor::OnPersonalPage(Window* window, int id, int message, MenuParam param)
{
    OnCommonMessage(window, id, message, param);
    if (!player || window != personalWindow) return;
    if (message == MM_BUTTON) {
        switch (id) {
        case PLAYER_TAB_ATTRIBUTES: SwitchPage(1); return;
        case PLAYER_PICTURE_BUTTON: ChoosePicture(); return;
        case PLAYER_FACE_BUTTON: ComposeFace(window); return;
        case PLAYER_NATION_POPUP:
            openPopup = PLAYER_NATION_POPUP;
            ShowChoiceList(menu, window, SortedNationNames, -1);
            return;
        case PLAYER_CLUB_BUTTON: ChooseClub(&clubId); return;
        default: break;
        }
        for (const PersonalField& f : kFields) {
            if (id != f.plus && id != f.minus) continue;
            window->SetSliderPos(f.slider, window->GetSliderPos(f.slider, 0) + (id == f.plus ? 1 : -1), 0);
            // Read back after the step, so the player and the input get the value the slider
            // really took, not the one that was asked for at the end of its range.
            const int v = window->GetSliderPos(f.slider, 0);
            SetFieldValue(player, f, v);
            ShowNumber(window, f.input, v);
            ShowPlayer();
        }
        return;
    }
    if (message == MM_EDIT || message == MM_EDIT_CANCEL) {
        const char* t = window->GetInputText(id);
        if (!t) return;
        if (id == PLAYER_NAME) {
            // The name is stored only if the text differs from what ShowPlayer last put into the
            // input. The input has a maximum length, so a name that it shows shortened would
            // otherwise be cut merely by passing through the field.
            if (strcmp(t, shownName) != 0) SetTextField(player->name, t);
            return;
        }
        for (const PersonalField& f : kFields) {
            if (id != f.input) continue;
            // Text that is no number counts as 0 and becomes the minimum; an age typed as 12 is
            // stored as 16.
            const int v = std::clamp(atoi(t), f.minimum, f.maximum);
            window->SetSliderPos(f.slider, v, 0);
            ShowNumber(window, f.input, window->GetSliderPos(f.slider, 0));
            SetFieldValue(player, f, v);
        }
        return;
    }
    if (message == MM_SLIDER || message == MM_SLIDER_CHANGED) {
        for (const PersonalField& f : kFields) {
            if (id != f.slider) continue;
            SetFieldValue(player, f, int(param));
            ShowNumber(window, f.input, int(param));
            // Height, weight and value only need their own number updated; a change of age
            // refreshes the whole display, including the ratings and amounts computed by the
            // player.
            if (id == PLAYER_AGE_SLIDER) ShowPlayer();
        }
        return;
    }
    if (message == MM_ENDRCLICK && openPopup == PLAYER_NATION_POPUP) {
        openPopup = 0;
        const int nation = NationFromSortedPosition(id);
        // A closed list without a valid choice leaves the nationality as it was; openPopup is
        // already cleared by then, so the next list starts fresh.
        if (nation < 0) return;
        player->SetNationality(FIRST_NATION_CODE + nation);
        ShowPlayer();
    }
}

void PlayerEditor::OnAttributePage(Window* window, int id, int message, MenuParam param)
{
    OnCommonMessage(window, id, message, param);
    if (!player || window != attributeWindow) return;
    // Finds the row by testing the id blocks from the highest base down, which relies on the order
    // minus, slider, plus, input. The third slider, PLAYER_ROW_SLIDER + 2, gives row 2. Ids of
    // other gadgets can also yield a number from 0 to 11, so each use below compares id with base
    // plus row again.
    const int row = id >= PLAYER_ROW_INPUT ? id - PLAYER_ROW_INPUT
                    : id >= PLAYER_ROW_PLUS ? id - PLAYER_ROW_PLUS
                    : id >= PLAYER_ROW_SLIDER ? id - PLAYER_ROW_SLIDER
                    : id - PLAYER_ROW_MINUS;
    const bool isRow = row >= 0 && row < PLAYER_ATTRIBUTE_ROWS;
    if (message == MM_BUTTON) {
        if (id == PLAYER_TAB_PERSONAL) {
            SwitchPage(0);
        } else if (id == PLAYER_SCROLL_DOWN || id == PLAYER_SCROLL_UP) {
            // Down adds 1 because the position is the index of the attribute in the top row;
            // ShowPlayer then refills the rows from there.
            window->SetSliderPos(PLAYER_SCROLL, window->GetSliderPos(PLAYER_SCROLL, 0) + (id == PLAYER_SCROLL_DOWN ? 1 : -1), 0);
            ShowPlayer();
        } else if (isRow && (id == PLAYER_ROW_MINUS + row || id == PLAYER_ROW_PLUS + row)) {
            const int slider = PLAYER_ROW_SLIDER + row;
            window->SetSliderPos(slider, window->GetSliderPos(slider, 0) + (id == PLAYER_ROW_PLUS + row ? 1 : -1), 0);
            OnAttributeRow(row);
        }
    } else if ((message == MM_EDIT || message == MM_EDIT_CANCEL) && isRow && id == PLAYER_ROW_INPUT + row) {
        const char* t = window->GetInputText(id);
        // The typed number goes through the slider, and OnAttributeRow reads it from there, so
        // typing, dragging and stepping share one path. Missing or non-numeric text is passed on
        // as 0.
        window->SetSliderPos(PLAYER_ROW_SLIDER + row, t ? atoi(t) : 0, 0);
        OnAttributeRow(row);
    } else if (message == MM_SLIDER || message == MM_SLIDER_CHANGED) {
        if (id == PLAYER_SCROLL) ShowPlayer();
        else if (isRow && id == PLAYER_ROW_SLIDER + row) OnAttributeRow(row);
    }
}

// Takes the row's slider as the new value of the attribute behind it: with the list scrolled by 3,
// row 2 stands for attribute 5. The slider must therefore be set before the call. ShowPlayer at
// the end brings the strength, ratings and amounts in line with the changed skill.
void PlayerEditor::OnAttributeRow(int32_t row)
{
    Window* w = attributeWindow;
    if (!w || !player || row < 0 || row >= PLAYER_ATTRIBUTE_ROWS) return;
    const int a = w->GetSliderPos(PLAYER_SCROLL, 0) + row;
    if (a < 0 || a >= SKILL_COUNT) return;
    const int slider = PLAYER_ROW_SLIDER + row;
    if (a == PAIR_FIRST || a == PAIR_SECOND) {
        // The two attributes of the pair may add up to 100 at most; PAIR_FIRST + PAIR_SECOND - a
        // is the index of the other one. If the partner has 70, a slider at 50 is pulled back to
        // 30. The limit on the sum is applied last and wins over the lower bound of 10: a partner
        // of 95 leaves 5.
        const int v = std::min(std::clamp(w->GetSliderPos(slider, 0), 10, 90), 100 - attributeValues[PAIR_FIRST + PAIR_SECOND - a]);
        w->SetSliderPos(slider, v, 0);
    }
    const int v = w->GetSliderPos(slider, 0);
    ShowNumber(w, PLAYER_ROW_INPUT + row, v);
    attributeValues[a] = v;
    player->skills[a] = double(v);
    ShowPlayer();
}

// Needs the personal window and a player, both checked by ShowPlayer. The sprites belong to the
// editor, which returns the old pair to the menu before it fetches the new one; clearing the
// structs keeps a returned sprite from being released a second time. Nation code 7 gives
// flag94x64_07.spr.
void PlayerEditor::ShowFlags()
{
    Window* w = personalWindow;
    if (nationFlag.sprite) menu->ReleaseSprite(&nationFlag);
    if (groupFlag.sprite) menu->ReleaseSprite(&groupFlag);
    nationFlag = SpriteInfo{};
    groupFlag = SpriteInfo{};
    char name[64];
    FormatString(name, sizeof name, "flag94x64_%02d.spr", player->nationCode);
    menu->GetSprite(name, 0, &nationFlag);
    menu->GetSprite(player->nationalityGroup == 1 ? "flag94x64_01.spr" : "flag94x64_00.spr", 0, &groupFlag);
    w->SetStaticImage(PLAYER_NATION_FLAG, nationFlag.sprite);
    w->SetStaticImage(PLAYER_GROUP_FLAG, groupFlag.sprite);
}

void PlayerEditor::ShowPicture()
{
    Window* w = personalWindow;
    // Changes the player, not just the display: an empty picture name is replaced by the default,
    // which is then encoded with the record.
    if (!player->picture[0]) CopyString(player->picture, NO_PLAYER_PICTURE);
    // A name from a record opens only as a file of the picture folder; any other shows the question mark.
    const std::string path = HomePicturePath(PLAYER_PICTURE_FOLDER, player->picture, NO_PLAYER_PICTURE);
    int x = 185, y = 120;
    w->GetGadgetPos(PLAYER_PICTURE, &x, &y);
    // The gadget has to go before the purge, so that it no longer uses the old sprite, and its
    // position is read before that to place the new one. If the file cannot be added, an empty 64
    // x 64 graphic takes over the same id, so the next call finds a gadget to replace.
    w->RemoveGadget(PLAYER_PICTURE);
    // A picture changed on disk is read again.
    menu->PurgeSprites();
    if (!w->AddStatic(PLAYER_PICTURE, x, y, path.c_str())) w->AddGraphic(PLAYER_PICTURE, x, y, 64, 64, 16);
}

// Refills both pages from the player and is called after nearly every change, so it must not
// depend on which page is visible. Without a player or a personal window it does nothing, whereas
// a missing attribute window is simply left out. Besides drawing, it renews shownName and
// attributeValues, on which the name input and the pair rule rely.
void PlayerEditor::ShowPlayer()
{
    Window* p = personalWindow;
    if (!player || !p) return;
    const PersonalField* fields = kFields;
    for (int i = 0; i < 4; i++) ShowNumber(p, fields[i].input, FieldValue(player, fields[i]));
    const char* nation = IsNationCode(player->nationCode) ? GetText(NationTextNumber(player->nationCode)) : "";
    p->SetTextButtonText(PLAYER_NATION_POPUP, nation);
    ShowFlags();
    const int strength = player->GetStrength();
    // A computed strength of 0 leaves the slider alone, and the number shown further down is then
    // taken from the slider instead.
    for (Window* w : {personalWindow, attributeWindow})
        if (w && strength) w->SetSliderPos(PLAYER_STRENGTH_SLIDER, strength, 0);
    // A negative index means that clubId is not in the club list, as with -1 for no club; the
    // general text is shown in that case.
    const int club = ClubIndexOfId(clubId);
    const char* clubName = GetText(3);
    if (club >= 0) clubName = static_cast<ClubEntry*>(clubList->Get(club))->club.name;
    if (editMode) p->SetPlainText(PLAYER_CLUB_NAME, clubName);
    else p->SetTextButtonText(PLAYER_CLUB_BUTTON, clubName);
    ShowPicture();
    for (int i = 0; i < 4; i++) p->SetSliderPos(fields[i].slider, FieldValue(player, fields[i]), 0);
    p->SetInputText(PLAYER_NAME, player->name);
    // Read back from the input instead of copied from the player, since the input may hold less
    // than the full name; OnPersonalPage compares against exactly this text.
    const char* shown = p->GetInputText(PLAYER_NAME);
    CopyString(shownName, shown ? shown : "");
    char amount[FORMAT_THOUSANDS_SIZE];
    for (Window* w : {personalWindow, attributeWindow}) {
        if (!w) continue;
        const int index = PositionToListIndex(uint32_t(listedPosition));
        w->SetTextButtonText(PLAYER_POSITION_POPUP, index >= 0 ? PositionTexts[index] : "");
        ShowNumber(w, PLAYER_RATING_A, player->GetRatingA());
        ShowNumber(w, PLAYER_STRENGTH, strength ? strength : w->GetSliderPos(PLAYER_STRENGTH_SLIDER, 0));
        ShowNumber(w, PLAYER_RATING_B, player->GetRatingB());
        ShowNumber(w, PLAYER_RATING_C, player->GetRatingC());
        ShowNumber(w, PLAYER_RATING_D, player->GetRatingD());
        // The amount buffer is shared by both figures, so each has to be printed before the next
        // is formatted.
        w->GadgetPrintf(PLAYER_SALARY, "%s", FormatThousands(player->GetSalaryDemand(3, false), amount, true));
        w->GadgetPrintf(PLAYER_MARKET_VALUE, "%s", FormatThousands(player->GetMarketValue(), amount, true));
    }
    // Only the whole-number copy is raised to 1; the player's own skill keeps its exact value
    // until its row is changed.
    for (int i = 0; i < SKILL_COUNT; i++) attributeValues[i] = std::max(SkillToInt(player->skills[i]), 1);
    if (Window* a = attributeWindow) {
        const int scroll = a->GetSliderPos(PLAYER_SCROLL, 0);
        for (int r = 0; r < PLAYER_ATTRIBUTE_ROWS; r++) {
            // Keeps the index inside the attribute list whatever the scroll position, so a row
            // past the end would repeat the last attribute.
            const int at = std::clamp(scroll + r, 0, SKILL_COUNT - 1);
            a->GadgetPrintf(PLAYER_ROW_NAME + r, "%s", AttributeTexts[at] ? AttributeTexts[at] : "");
            ShowNumber(a, PLAYER_ROW_INPUT + r, attributeValues[at]);
            a->SetSliderPos(PLAYER_ROW_SLIDER + r, attributeValues[at], 0);
        }
    }
}
