// The club editor's page: building it, loading and saving the club record, the check for changes and
// the questions before a club is written or left.
#include "editor/club_editor.h"

#include "core/byte_writer.h"
#include "core/fatal_error.h"
#include "core/language.h"
#include "core/strings.h"
#include "database/nation_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/editor_globals.h"
#include "editor/export_files.h"
#include "editor/focus_chain.h"
#include "editor/kit_designer.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/window.h"
#include "platform/clock.h"
#include "platform/file.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Runs one club's editing page, from building its window to writing the record and leaving. Run
// opens it on a new club and EditClub on a stored one; BuildPage creates the window, and clicks
// and edits then reach OnPage through the window's userData while RunModal waits for done. Most
// values live in the editor's fields, which Refresh shows, but the money, the two amounts and
// text1 are held only in their input gadgets and are read back by parsing. LoadRecord, Save and
// TakeDefaultsSnapshot each leave a snapshot record, and IsModified compares the page with it to
// decide whether AskSave has anything to do.
const char kFont[] = "BANKGOTHIC_08.fnt";
const char kBigFont[] = "BANKGOTHIC_24.fnt";
constexpr uint32_t WHITE = 0xFFFFFF;
// Colours keep red in the lowest byte and blue in the highest, so full red plus full green is
// 0x00FFFF and pure red is 0x0000FF.
constexpr uint32_t YELLOW = 0x00FFFF;
constexpr uint32_t GREY = 0xC8C8C8;
constexpr uint32_t RED = 0x0000FF;
constexpr uint32_t CARET = 0x007FFF;

constexpr ScreenGadget Label(int id, int x, int y, int text) { return TextAt(id, x, y, kFont, text, YELLOW); }
constexpr ScreenGadget Field(int id, int x, int y, int width)
{
    return InputAt(id, x, y, kFont, width, WHITE, YELLOW, GREY, CARET);
}
constexpr ScreenGadget Popup(int id, int x, int y, int width)
{
    return TextButtonAt(id, x, y, kFont, NO_TEXT, "txtbutsel00_00.spr", width, SG_CENTRED, WHITE, YELLOW, GREY);
}
constexpr ScreenGadget PageButton(int id, int x, int y, int text, const char* sprite, int width)
{
    return TextButtonAt(id, x, y, kFont, text, sprite, width, SG_CENTRED, WHITE, YELLOW, GREY);
}
constexpr ScreenGadget BottomButton(int id, int x, int text)
{
    return TextButtonAt(id, x, 554, kBigFont, text, "TXTMRK06_00.SPR", 150, SG_CENTRED, WHITE, RED, YELLOW);
}
// One column of the squad list: SQUAD_ROWS copies of the same text at a pitch of 11. The row marks
// in the table use the same count and pitch, so these must change together or the marks drift away
// from their rows.
constexpr ScreenGadget RowText(int id, int x, uint32_t flags = 0, int width = 0)
{
    return Repeated(TextAt(id, x, 280, kFont, NO_TEXT, WHITE, flags, width), SQUAD_ROWS, 11);
}
constexpr ScreenGadget Heading(int id, int x, int text) { return TextAt(id, x, 267, kFont, text, YELLOW); }
constexpr ScreenGadget Average(int id, int x, uint32_t flags = 0, int width = 0)
{
    return TextAt(id, x, 453, kFont, NO_TEXT, YELLOW, flags, width);
}

// Ids from CLUB_DECOR_FIRST upwards belong to decoration. PreparePage relies on that split when it
// locks the page, so a new gadget that can be clicked or typed into needs an id below it.
const ScreenGadget kClubPage[] = {
    // Decoration behind the fields.
    StaticAt(CLUB_DECOR_FIRST + 0, 435, 58, "txtarray03_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 1, 314, 175, "txtarray03_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 2, 493, 196, "txtarray03_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 3, 610, 114, "txtarray03_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 4, 605, 154, "txtarray06_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 5, 604, 174, "txtarray06_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 6, 436, 225, "txtarray06_00.spr"),
    StaticAt(CLUB_DECOR_FIRST + 7, 415, 55, "editicon.spr"),
    StaticAt(CLUB_DECOR_FIRST + 8, 95, 248, "txtarray02_00.spr"),
    ListBar(CLUB_DECOR_FIRST + 10, 88, 262, 650, false),
    ListBar(CLUB_DECOR_FIRST + 11, 88, 447, 650, false),
    ListBar(CLUB_DECOR_FIRST + 12, 86, 262, 188, true),
    ListBar(CLUB_DECOR_FIRST + 13, 738, 262, 188, true),

    TextAt(CLUB_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 396, WHITE),
    Label(CLUB_NAME_LABEL, 360, 61, 404),
    Field(CLUB_NAME, 439, 60, 140),
    Label(CLUB_OPTION_LABEL, 308, 81, 363),
    Popup(CLUB_OPTION, 308, 93, 110),
    Label(CLUB_NATION_LABEL, 470, 95, 334),
    Popup(CLUB_NATION, 522, 93, 110),
    TextAt(CLUB_NATION_NAME, 568, 94, kFont, NO_TEXT, WHITE),
    {CLUB_FLAG, GADGET_STATIC, 701, 90, 0, NO_TEXT, nullptr, "FLAG32X22_12.ani", SG_ANIMATED, {}, 1, 0},
    Label(CLUB_MONEY_LABEL, 555, 117, 385),
    Field(CLUB_MONEY, 614, 116, 140),
    Label(CLUB_RANGE_LABEL, 308, 124, 382),
    Popup(CLUB_RANGE, 308, 136, 140),
    Label(CLUB_AMOUNT_A_LABEL, 530, 157, 327),
    Field(CLUB_AMOUNT_A, 609, 156, 70),
    Label(CLUB_AMOUNT_B_LABEL, 530, 177, 303),
    Field(CLUB_AMOUNT_B, 608, 176, 70),
    Label(CLUB_TEXT1_LABEL, 318, 165, 383),
    Field(CLUB_TEXT1, 318, 177, 140),
    Label(CLUB_TEXT2_LABEL, 430, 199, 344),
    Field(CLUB_TEXT2, 497, 198, 140),
    Label(CLUB_RATING_LABEL, 380, 228, 392),
    Field(CLUB_RATING, 440, 227, 70),
    StaticAt(CLUB_STAR_FIRST, 524, 224, "be_stars00.spr"),
    StaticAt(CLUB_STAR_FIRST + 1, 555, 224, "be_stars00.spr"),
    StaticAt(CLUB_STAR_FIRST + 2, 586, 224, "be_stars00.spr"),
    StaticAt(CLUB_STAR_FIRST + 3, 617, 224, "be_stars00.spr"),
    StaticAt(CLUB_STAR_FIRST + 4, 648, 224, "be_stars00.spr"),
    StaticAt(CLUB_BIG_PICTURE, 227, 74, "VL64_000.spr"),
    StaticAt(CLUB_SMALL_PICTURE, 178, 92, "vl32_000.spr"),
    PageButton(CLUB_CHOOSE_BIG, 122, 144, 342, "txtbutton02_00.spr", 100),
    PageButton(CLUB_CHOOSE_SMALL, 122, 173, 343, "txtbutton02_00.spr", 100),
    PageButton(CLUB_SOUND, 122, 208, 409, "txtbutton02_00.spr", 100),

    TextAt(CLUB_SQUAD_TITLE, 101, 250, kFont, 341, YELLOW),
    Heading(CLUB_HEAD_MARK, 106, 356),
    Heading(CLUB_HEAD_POSITION, 145, 361),
    Heading(CLUB_HEAD_NAME, 192, 352),
    Heading(CLUB_HEAD_A, 486, 331),
    Heading(CLUB_HEAD_B, 516, 389),
    Heading(CLUB_HEAD_C, 549, 313),
    Heading(CLUB_HEAD_D, 583, 357),
    Heading(CLUB_HEAD_STRENGTH, 611, 384),
    Repeated(TextButtonAt(CLUB_ROW_MARK, 101, 281, kFont, NO_TEXT, "txtmrk02_00.spr", 36, SG_TOGGLE | SG_CENTRED,
                          YELLOW, YELLOW, YELLOW),
             SQUAD_ROWS, 11),
    RowText(CLUB_ROW_POSITION, 145),
    RowText(CLUB_ROW_NAME, 192),
    RowText(CLUB_ROW_RATING_A, 486),
    RowText(CLUB_ROW_RATING_B, 516),
    RowText(CLUB_ROW_RATING_C, 549),
    RowText(CLUB_ROW_RATING_D, 583),
    RowText(CLUB_ROW_STRENGTH, 632, SG_CENTRED, 40),
    Average(CLUB_AVERAGE_LABEL, 192),
    Average(CLUB_AVERAGE_A, 486),
    Average(CLUB_AVERAGE_B, 516),
    Average(CLUB_AVERAGE_C, 549),
    Average(CLUB_AVERAGE_D, 583),
    Average(CLUB_AVERAGE_STRENGTH, 632, SG_CENTRED, 40),
    ButtonAt(CLUB_SQUAD_UP, 748, 265, "PFEILE04_00.spr"),
    ButtonAt(CLUB_SQUAD_DOWN, 748, 424, "PFEILE02_00.spr"),
    SliderAt(CLUB_SQUAD_SCROLL, 768, 311, 110, "slider02_00.spr", SG_VERTICAL, LIST_SCROLL_COLOURS[0],
             LIST_SCROLL_COLOURS[1], LIST_SCROLL_COLOURS[2]),

    PageButton(CLUB_ADD_PLAYERS, 86, 463, 374, "TXTBUTTON01_00.spr", 150),
    PageButton(CLUB_REMOVE_PLAYERS, 268, 463, 373, "TXTBUTTON01_00.spr", 150),
    PageButton(CLUB_TAKE_PLAYERS, 436, 463, 369, "TXTBUTTON01_00.spr", 150),
    PageButton(CLUB_EDIT_PLAYER, 87, 493, 372, "TXTBUTTON01_00.spr", 150),
    PageButton(CLUB_KIT_A, 255, 493, 328, "TXTBUTTON01_00.spr", 150),
    PageButton(CLUB_KIT_B, 414, 493, 304, "TXTBUTTON01_00.spr", 150),

    BottomButton(CLUB_LOAD, 18, 461),
    BottomButton(CLUB_SAVE, 181, 368),
    BottomButton(CLUB_NEW, 425, 462),
    BottomButton(CLUB_LEAVE, 600, 463),
};

// The seven inputs in the order Tab visits them.
const int kFocusOrder[7] = {CLUB_NAME, CLUB_TEXT1, CLUB_TEXT2, CLUB_RATING, CLUB_MONEY, CLUB_AMOUNT_A, CLUB_AMOUNT_B};

// Clickable in ScenarioMode besides the rows.
const int kViewButtons[] = {CLUB_LOAD,       CLUB_LEAVE,         CLUB_KIT_A,        CLUB_KIT_B,
                            CLUB_SOUND,      CLUB_SQUAD_UP,      CLUB_SQUAD_DOWN,   CLUB_SQUAD_SCROLL,
                            CLUB_EDIT_PLAYER};

void SetAmountText(Window* w, int id, int value, bool money)
{
    char text[FORMAT_THOUSANDS_SIZE];
    FormatThousands(value, text, money);
    w->SetInputText(id, text);
}

// Takes 64 bits so that a caller can pass a wider value without it wrapping first. Negative
// amounts become 0, and high has to fit an int because the result is narrowed.
int ClampAmount(int64_t v, int64_t high) { return int(std::clamp<int64_t>(v, 0, high)); }

// Gives an empty text, not null, when the page is gone or the gadget has no text, so callers can
// parse or compare the result without a check.
const char* InputText(Window* w, int id)
{
    const char* t = w ? w->GetInputText(id) : nullptr;
    return t ? t : "";
}

void CopyName(char (&field)[40], const char* name) { SetTextField(field, name); }

// A row of the range table as the page shows it.
const char* RangeText(int row, char* out, size_t size)
{
    // The clamp keeps a row number from outside the table on its first or last entry: -1 reads row
    // 0 and 18 reads row 17.
    const RangeRow& range = RangeTable[std::clamp(row, 0, RANGE_COUNT - 1)];
    char low[FORMAT_THOUSANDS_SIZE], high[FORMAT_THOUSANDS_SIZE];
    FormatThousands(int(range.low), low, false);
    FormatThousands(int(range.high), high, false);
    // A row whose two bounds are equal is shown as one figure; row 0, with 5000 and 7000, is shown
    // as both figures joined by a hyphen.
    if (range.low == range.high) return FormatString(out, size, "%s", high);
    return FormatString(out, size, "%s-%s", low, high);
}

void SaveFailed() { ShowMessage("%s", "The club could not be written to its table; it is not saved."); }

}  // namespace

const ScreenTable CLUB_PAGE_TABLE = MakeScreenTable("club page", kClubPage);

// A club record stores the row number, not the two bounds. Inserting or reordering rows would
// therefore change what already saved clubs mean. Neighbouring rows may overlap, as 5000-7000 is
// followed by 7000-10000 and then 8000-12000, so a figure alone does not identify its row.
const RangeRow RangeTable[RANGE_COUNT] = {
    {5000, 7000},   {7000, 10000},  {8000, 12000},  {10000, 13000}, {13000, 16000}, {15000, 18000},
    {17000, 20000}, {20000, 25000}, {25000, 30000}, {30000, 35000}, {30000, 40000}, {35000, 45000},
    {40000, 50000}, {50000, 60000}, {60000, 80000}, {70000, 90000}, {80000, 100000}, {90000, 110000},
};

void ClubTablePath(char* out, size_t size, const char* table) { TablePath(out, size, TablePrefix, table); }

// A table that does not exist yet gives the first id, 1. One that exists but cannot be opened
// gives NO_CLUB_ID, as does an id below 1, and Save refuses to write a club with that id. Treating
// an unreadable table as an empty one would hand out id 1 although it may be taken.
int32_t NextFreeClubId(const char* table)
{
    char path[600];
    ClubTablePath(path, sizeof path, table);
    if (!platform::FileExists(path)) return 1;
    RecordFile file(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    if (!file.Open(path, RecordFile::MODE_READ)) return NO_CLUB_ID;
    const int id = file.NextFreeId();
    file.Close();
    return id < 1 ? NO_CLUB_ID : id;
}

// Reads like atoi: leading white space, one optional sign, then digits up to the first other
// character. "-12abc" gives -12, while null or a text without leading digits gives 0.
int32_t LeadingInteger(const char* text)
{
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t v = 0;
    // The cap is INT_MAX + 1, not INT_MAX, so that -2147483648 can still be reached. Since v never
    // starts a round above that cap, v * 10 + 9 stays far inside 64 bits. The final clamp brings a
    // positive overflow down to INT_MAX.
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        // Saturated: the runtime library leaves an overflow undefined.
        if (v > int64_t(INT_MAX) + 1) v = int64_t(INT_MAX) + 1;
    }
    if (negative) v = -v;
    return int32_t(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Undoes the formatting of SetAmountText. Dots are treated as thousands separators and dropped, so
// "1.250.000" is read as 1250000 and a dot is never a decimal point. Without this step
// LeadingInteger would stop at the first dot and return 1.
int32_t ParseAmount(const char* text, int32_t moneyFlag)
{
    if (!text) return 0;
    std::string copy;
    for (const char* p = text; *p; p++) {
        // With moneyFlag set, a space followed by 'E' starts the currency suffix and ends the
        // number. Looking at p[1] stays inside the text because p[0] is a space, so the next
        // character is at worst the terminator.
        if (moneyFlag && p[0] == ' ' && p[1] == 'E') break;
        if (*p != '.') copy += *p;
    }
    return LeadingInteger(copy.c_str());
}

// Writes the window id even if the window cannot be found, so the caller has to test the returned
// pointer. The window does not know its editor yet; BuildPage sets userData afterwards.
Window* CreateClubPageWindow(MenuSystem* menu, int* id)
{
    *id = menu->CreateRequester("Editor.tga", ClubPageCallback);
    Window* window = menu->FindWindow(*id);
    if (window) AddScreenGadgets(window, kClubPage, CLUB_PAGE_TABLE.count);
    return window;
}

// Bridges the menu's plain function callback to the editor object stored in userData. Messages for
// a window without an editor are dropped.
void ClubPageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    auto* editor = window ? static_cast<ClubEditor*>(window->userData) : nullptr;
    if (editor) editor->OnPage(window, int(id), message, param);
}

ClubEditor::ClubEditor(MenuSystem* menu)
    : menu(menu), windowId(-1), done(0), club(nullptr), clubId(0), squadCount(0), markedRow(-1), chooserPath{},
      averageStrength(0), nationCode(DEFAULT_NATION_CODE), openPopup(0), chooserCount(0), bigPicture{},
      smallPicture{}, rating(0), listNationCode(DEFAULT_NATION_CODE), listNationFilter(0), listPositionFilter(0),
      listPositionCode(0), snapshot{}, squadChanged(0), leaving(0), kitA(NoKit()), kitB(NoKit()), pictureRow(0),
      choosingSmall(0), rangeIndex(0), smallPictureRow(0), bigPictureRow(0), focusChainId(-1), listedClubId(-1),
      chooserNationCode(DEFAULT_NATION_CODE), chooserNationFilter(0), rowMarksSquad{}, takingPlayers(0), option(0),
      text2{}, ownCountAtTake(0), soundName{}, streamNumber(0), playing(0), fromLeague(0)
{
    // Gives the squad arrays their empty value and fetches the id for a new club, so constructing
    // an editor already reads the club table.
    ResetFields();
    smallPictureRow = 0;
    bigPictureRow = 0;
}

// The club is normally gone by now, since ClosePage deletes it and sets the pointer to null;
// deleting null does nothing. The preview sprite is handed back to the menu only if one is held.
ClubEditor::~ClubEditor()
{
    RestoreRemovedPlayers();
    StopSound();
    if (previewSprite.sprite) menu->ReleaseSprite(&previewSprite);
    delete club;
}

// Puts the fields back to those of an empty club, for the constructor and NewClub. It touches no
// gadget: BuildPage must follow before the page shows these values. In the squad arrays -1 marks a
// free place.
void ClubEditor::ResetFields()
{
    CopyString(text2, GetText(0));
    openPopup = 0;
    chooserNationCode = listNationCode = nationCode = DEFAULT_NATION_CODE;
    listNationFilter = listPositionFilter = chooserNationFilter = 0;
    listPositionCode = 0;
    CopyString(bigPicture, NO_BIG_CLUB_PICTURE);
    CopyString(smallPicture, NO_SMALL_CLUB_PICTURE);
    CopyString(soundName, DEFAULT_CLUB_SOUND);
    listedClubId = -1;
    markedRow = -1;
    // The id of a new club is chosen here, not when it is saved. Save therefore asks the table
    // again, through ConfirmOverwrite, whether the id is held.
    clubId = NextFreeClubId(CLUB_TABLE);
    squadCount = 0;
    std::fill(std::begin(squad), std::end(squad), -1);
    std::fill(std::begin(currentSquad), std::end(currentSquad), -1);
    std::fill(std::begin(savedSquad), std::end(savedSquad), -1);
    rating = 0;
    option = 0;
    kitA = NoKit();
    kitB = NoKit();
    rangeIndex = 0;
    averageStrength = 0;
    squadChanged = 0;
}

// Looks the window up by its id each time, because NewClub replaces the window while the editor
// lives on. Callers must be ready for null and should not keep the pointer across a call that can
// rebuild the page.
Window* ClubEditor::Page() const { return windowId == -1 ? nullptr : menu->FindWindow(windowId); }

// Builds the window with a new club's defaults; EditClub then loads a record over them. If no
// window can be made, windowId becomes -1 and club is left as it was, which is why Run and
// EditClub test Page() straight afterwards.
void ClubEditor::BuildPage(int resetMarks)
{
    if (resetMarks) std::fill(std::begin(rowMarksSquad), std::end(rowMarksSquad), 0);
    Window* w = CreateClubPageWindow(menu, &windowId);
    if (!w) {
        windowId = -1;
        return;
    }
    w->userData = this;
    w->SetSliderContinuous(CLUB_SQUAD_SCROLL, 1);
    w->SetSliderPos(CLUB_SQUAD_SCROLL, 0, 0);
    // A club opened from a league may not be swapped for another, so New and Load disappear and
    // the nation is plain text; EditClub hides the nation button itself. Otherwise the button
    // shows the nation and the text is hidden.
    if (fromLeague) w->HideGadgets(2, CLUB_NEW, CLUB_LOAD);
    else w->HideGadget(CLUB_NATION_NAME);
    if (GlobalFocusChain) {
        GlobalFocusChain->SetCurrentWindow(w);
        focusChainId = GlobalFocusChain->Add(w, 9, 7, kFocusOrder[0], kFocusOrder[1], kFocusOrder[2], kFocusOrder[3],
                                             kFocusOrder[4], kFocusOrder[5], kFocusOrder[6]);
    }
    BuildPlayerList(listedClubId, 0);
    // The editor owns the club object. Replacing it here gives each page a fresh one, and
    // ClosePage and NewClub delete it again.
    delete club;
    club = new Club();
    PreparePage();
    SetAmountText(w, CLUB_MONEY, DEFAULT_MONEY, true);
    SetAmountText(w, CLUB_AMOUNT_B, DEFAULT_AMOUNT, false);
    SetAmountText(w, CLUB_AMOUNT_A, DEFAULT_AMOUNT, false);
    w->SetInputText(CLUB_TEXT1, GetText(0));
    CopyString(soundName, DEFAULT_CLUB_SOUND);
    Refresh();
    // Must come last, because the snapshot reads back the inputs filled just above. Taken earlier,
    // it would hold other amounts and an untouched page would count as changed.
    TakeDefaultsSnapshot();
}

// Records the untouched new club in the same form as a stored one, so IsModified needs only one
// comparison. The amounts go through the same inputs and ParseAmount calls that IsModified uses,
// so formatting alone cannot make a difference.
void ClubEditor::TakeDefaultsSnapshot()
{
    Window* w = Page();
    snapshot = ClubRecord{};
    EncodeClubHead(&snapshot, club);
    CopyName(snapshot.bigPicture, bigPicture);
    CopyName(snapshot.smallPicture, smallPicture);
    CopyName(snapshot.soundName, soundName);
    SetTextField(snapshot.text1, InputText(w, CLUB_TEXT1));
    snapshot.rating = uint32_t(rating);
    snapshot.money = uint32_t(ParseAmount(InputText(w, CLUB_MONEY), 1));
    snapshot.amountA = uint32_t(ParseAmount(InputText(w, CLUB_AMOUNT_A), 0));
    snapshot.amountB = uint32_t(ParseAmount(InputText(w, CLUB_AMOUNT_B), 0));
    snapshot.squadCount = uint32_t(squadCount);
    snapshot.averageStrength = uint16_t(averageStrength);
    snapshot.nationCode = uint16_t(nationCode);
    snapshot.option = 0;
    SetTextField(snapshot.text2, text2);
    snapshot.kitA = NoKit();
    snapshot.kitB = NoKit();
    snapshot.rangeIndex = uint32_t(rangeIndex);
}

// The window stops being the modal one before it is deleted. Setting windowId to -1 makes Page()
// return null from here on, and the focus chain entry is removed by the id that BuildPage kept.
void ClubEditor::ClosePage()
{
    menu->ClearModalWindow();
    if (Window* w = Page()) menu->DeleteWindow(w);
    windowId = -1;
    if (GlobalFocusChain) GlobalFocusChain->Remove(focusChainId);
    focusChainId = -1;
    delete club;
    club = nullptr;
}

// Blocks in RunModal until OnPage sets done, which happens on Leave. Any saving has been settled
// by AskSave at that point, so nothing is written here.
void ClubEditor::Run()
{
    fromLeague = 0;
    BuildPage(1);
    Window* w = Page();
    if (!w) return;
    done = 0;
    RunModal(menu, w, &done);
    StopSound();
    ClosePage();
}

void ClubEditor::EditClub(int32_t id)
{
    // Both values have to be set before BuildPage, which reads fromLeague to choose the gadgets to
    // hide and listedClubId to build the player list.
    fromLeague = 1;
    listedClubId = id;
    BuildPage(1);
    Window* w = Page();
    if (!w) return;
    char path[600];
    ClubTablePath(path, sizeof path, CLUB_TABLE);
    RecordFile table(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    // A table that cannot be opened is treated like a missing id: the index stays -1 and the page
    // keeps its defaults.
    const int index = table.Open(path, RecordFile::MODE_READ) ? table.IndexOfId(id) : -1;
    // An id that is not stored keeps the defaults of a new club.
    if (index < 0 || !LoadRecord(&table, index, 1)) {
        // The list was built for the requested id, which turned out to be unusable, so it is built
        // again for no club.
        listedClubId = -1;
        BuildPlayerList(listedClubId, 0);
    }
    table.Close();
    w->HideGadget(CLUB_NATION);
    Refresh();
    // The snapshot takes the average as it stands after Refresh. If it differed from the stored
    // one, IsModified would otherwise report a change the user never made.
    snapshot.averageStrength = uint16_t(averageStrength);
    // Copied after Refresh because that sorts the squad. savedSquad is the list IsModified
    // compares against.
    std::copy(std::begin(squad), std::end(squad), currentSquad);
    std::copy(std::begin(squad), std::end(squad), savedSquad);
    done = 0;
    RunModal(menu, Page(), &done);
    StopSound();
    ClosePage();
}

// Reads and decodes the record before changing anything, so a return of 0 leaves the editor as it
// was. After that the fields, the inputs and the snapshot are all replaced. The index is a
// position in the table, not a club id.
int ClubEditor::LoadRecord(RecordFile* table, int index, int matchIds)
{
    std::vector<uint8_t> raw;
    ClubRecord rec;
    if (!ReadRecordAt(*table, index, &raw, nullptr) || !ReadHeldClub(raw, &rec)) return 0;
    Window* w = Page();
    clubId = table->Entry(index)->id;
    listedClubId = clubId;
    BuildPlayerList(listedClubId, 0);
    DecodeClubHead(club, &rec);
    CopyTextField(bigPicture, sizeof bigPicture, rec.bigPicture, sizeof rec.bigPicture);
    CopyTextField(smallPicture, sizeof smallPicture, rec.smallPicture, sizeof rec.smallPicture);
    CopyTextField(soundName, sizeof soundName, rec.soundName, sizeof rec.soundName);
    BuildSquadFromRecord(rec, matchIds);
    // A code that names no nation is read as the default one.
    nationCode = IsNationCode(rec.nationCode) ? rec.nationCode : DEFAULT_NATION_CODE;
    // Stored numbers are unsigned and may lie outside what the page can show, so they are limited
    // before use. A rating above INT_MAX would turn negative, a range row of 40 becomes the last
    // row, 17, and an option above 1 becomes 0.
    rating = int32_t(std::min<uint32_t>(rec.rating, uint32_t(INT_MAX)));
    rangeIndex = int32_t(std::min<uint32_t>(rec.rangeIndex, RANGE_COUNT - 1));
    option = rec.option <= 1 ? int32_t(rec.option) : 0;
    kitA = rec.kitA;
    kitB = rec.kitB;
    CopyTextField(text2, sizeof text2, rec.text2, sizeof rec.text2);
    squadChanged = 0;
    if (w) {
        w->SetInputText(CLUB_TEXT1, rec.text1);
        SetAmountText(w, CLUB_MONEY, int(std::min<uint32_t>(rec.money, INT_MAX)), true);
        SetAmountText(w, CLUB_AMOUNT_B, int(std::min<uint32_t>(rec.amountB, INT_MAX)), false);
        SetAmountText(w, CLUB_AMOUNT_A, int(std::min<uint32_t>(rec.amountA, INT_MAX)), false);
    }
    snapshot = rec;
    // The corrected values replace the raw ones in the snapshot. With a stored range row of 40
    // both the page and the snapshot hold 17, so opening the club does not by itself count as a
    // change.
    snapshot.rangeIndex = uint32_t(rangeIndex);
    snapshot.option = uint32_t(option);
    snapshot.nationCode = uint16_t(nationCode);
    snapshot.rating = uint32_t(rating);
    snapshot.squadCount = uint32_t(squadCount);
    SetTextField(snapshot.text1, InputText(w, CLUB_TEXT1));
    // Read back from the inputs, not taken from the record, so that the snapshot holds exactly
    // what IsModified will parse later from an untouched page.
    snapshot.money = uint32_t(ParseAmount(InputText(w, CLUB_MONEY), 1));
    snapshot.amountA = uint32_t(ParseAmount(InputText(w, CLUB_AMOUNT_A), 0));
    snapshot.amountB = uint32_t(ParseAmount(InputText(w, CLUB_AMOUNT_B), 0));
    return 1;
}

// Swaps the page for an empty one while the loop started by Run is still going. The focus chain
// entry, the club and the old window go first, then the fields are reset, and only then is the new
// page built from them.
void ClubEditor::NewClub()
{
    StopSound();
    if (GlobalFocusChain) GlobalFocusChain->Remove(focusChainId);
    focusChainId = -1;
    squadChanged = 0;
    playerList.clear();
    delete club;
    club = nullptr;
    if (Window* w = Page()) {
        menu->ClearModalWindow();
        menu->DeleteWindow(w);
    }
    windowId = -1;
    ResetFields();
    smallPictureRow = bigPictureRow = 0;
    streamNumber = playing = 0;
    // Passing 0 leaves the row marks alone. The club pointer is null here, so the delete inside
    // BuildPage has nothing to free.
    BuildPage(0);
    if (Window* w = Page()) {
        // Run leaves showing the window to RunModal, but no such call follows here, so the new
        // window is shown and made modal directly.
        menu->ShowWindow(windowId);
        menu->SetModalWindow(w);
    }
}

// Cancelling the chooser returns before anything is touched. ChooseClub delivers a table position,
// which is what LoadRecord expects. The caller has to offer saving first, as the fields are
// overwritten.
void ClubEditor::LoadAnother(const char* table)
{
    int32_t index = -1;
    if (!ChooseClub(table, &index)) return;
    RestoreRemovedPlayers();
    StopSound();
    Window* w = Page();
    if (w) w->SetSliderPos(CLUB_SQUAD_SCROLL, 0, 0);
    char path[600];
    ClubTablePath(path, sizeof path, table);
    RecordFile file(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    if (file.Open(path, RecordFile::MODE_READ)) LoadRecord(&file, index, 1);
    file.Close();
    Refresh();
    // As in EditClub, the average and the squad copies are taken after Refresh, so that sorting
    // and recalculation are not mistaken for edits.
    snapshot.averageStrength = uint16_t(averageStrength);
    std::copy(std::begin(squad), std::end(squad), savedSquad);
    std::copy(std::begin(squad), std::end(squad), currentSquad);
}

// Returns 1 to stop the save and 0 to go on. An id the table does not hold needs no question and
// gives 0, as does a yes from the user. While AskSave is running, leaving selects the other
// wording.
int ClubEditor::ConfirmOverwrite(const char* table)
{
    char path[600];
    ClubTablePath(path, sizeof path, table);
    RecordFile file(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    const int held = file.Open(path, RecordFile::MODE_READ) && file.HasId(clubId);
    file.Close();
    if (!held) return 0;
    return AskQuestion("%s", GetText(leaving ? 13 : 12)) ? 0 : 1;
}

// Collects fields and inputs into a record, writes it, then updates the players. The snapshot is
// replaced only when all of this has worked; after a refusal or a failure the old one stays, and
// so the changes still count as unsaved.
void ClubEditor::Save(const char* table)
{
    if (ScenarioMode) return;
    Window* w = Page();
    if (clubId == NO_CLUB_ID) {
        ShowMessage("%s", "The club table cannot give this club an id; it is not saved.");
        return;
    }
    if (ConfirmOverwrite(table)) return;
    BuildPlayerList(listedClubId, 0);

    // Starts zeroed, so squad places beyond squadCount are written as zeros and not as leftover
    // memory.
    ClubRecord rec{};
    EncodeClubHead(&rec, club);
    CopyName(rec.bigPicture, bigPicture);
    CopyName(rec.smallPicture, smallPicture);
    CopyName(rec.soundName, soundName);
    SetTextField(rec.text1, InputText(w, CLUB_TEXT1));
    rec.rangeIndex = uint32_t(rangeIndex);
    rec.rating = uint32_t(rating);
    // Limited again here because the inputs are the only place these amounts are held, whatever
    // OnEdit did with them. A typed -500 is stored as 0, and anything above MAX_MONEY as
    // MAX_MONEY.
    rec.money = uint32_t(ClampAmount(ParseAmount(InputText(w, CLUB_MONEY), 1), MAX_MONEY));
    rec.amountA = uint32_t(ClampAmount(ParseAmount(InputText(w, CLUB_AMOUNT_A), 0), MAX_AMOUNT));
    rec.amountB = uint32_t(ClampAmount(ParseAmount(InputText(w, CLUB_AMOUNT_B), 0), MAX_AMOUNT));
    if (squadCount == 0) averageStrength = 0;
    rec.squadCount = uint32_t(squadCount);
    rec.averageStrength = uint16_t(averageStrength);
    rec.nationCode = uint16_t(nationCode);
    rec.option = uint32_t(option);
    SetTextField(rec.text2, text2);
    rec.kitA = kitA;
    rec.kitB = kitB;
    for (int i = 0; i < squadCount; i++) {
        rec.squad[i].playerId = uint32_t(squad[i]);
        // The name is copied only for a player found in the list. For any other the id is still
        // stored, with an empty name.
        if (const ClubPlayerEntry* p = FindListed(squad[i])) CopyTextField(rec.squad[i].name, p->player.name);
    }

    char path[600];
    ClubTablePath(path, sizeof path, table);
    ByteWriter bytes;
    WriteClubRecord(rec, bytes);
    // The club is stored before any player is touched. If it fails, no player has been pointed at
    // a club that is not in the table.
    if (!RewriteClub(path, clubId, bytes.Bytes())) {
        SaveFailed();
        return;
    }
    listedClubId = clubId;
    // The players follow the record only once it is stored.
    int playersWritten = 1;
    // One failure does not end the loop: the remaining players are still written, and &= remembers
    // that something went wrong.
    for (int i = 0; i < squadCount; i++)
        if (const ClubPlayerEntry* p = FindListed(squad[i])) playersWritten &= SetPlayerClub(p, 1);
    if (!playersWritten) {
        ShowMessage("%s", "Not every player of the squad could be given the club in the player table.");
        return;
    }
    // The saved state becomes the new point of comparison, so IsModified reports nothing until the
    // next edit.
    std::copy(std::begin(squad), std::end(squad), currentSquad);
    std::copy(std::begin(squad), std::end(squad), savedSquad);
    snapshot = rec;
}

// Asks at most one question itself. A changed club that is not in the table yet gets the question
// here; a changed one that is already there goes straight to Save, whose ConfirmOverwrite asks
// instead. Asking here as well would question the user twice. The result 1 means that Save was
// called, not that it succeeded.
int ClubEditor::AskSave()
{
    leaving = 1;
    char path[600];
    ClubTablePath(path, sizeof path, CLUB_TABLE);
    RecordFile file(RECORD_FILE_VERSION, CLUB_TABLE_HEADER);
    const int held = file.Open(path, RecordFile::MODE_READ) && file.HasId(clubId);
    file.Close();
    int answer = 0;
    if (!held) {
        if (!IsModified()) {
            leaving = 0;
            return 0;
        }
        answer = AskQuestion("%s", GetText(41));
        if (answer) Save(CLUB_TABLE);
    } else if (IsModified()) {
        answer = 1;
        Save(CLUB_TABLE);
    }
    leaving = 0;
    return answer;
}

// Compares the page with the snapshot from the last load, save or new page. Numbers are compared
// after parsing, so "12.500" and "12500" count as equal.
int ClubEditor::IsModified()
{
    Window* w = Page();
    // A squad of the same size with other players is a change too: it would be left unsaved silently.
    if (squadChanged) {
        // Different sizes settle it at once. With equal sizes each player is looked up in
        // savedSquad regardless of place, since Refresh sorts the squad. If 5, 9, 12 were saved,
        // then 9, 12, 5 is no change, but 5, 9, 14 is one because 14 is not found.
        if (int32_t(snapshot.squadCount) != squadCount) return 1;
        for (int i = 0; i < squadCount; i++)
            if (std::find(std::begin(savedSquad), std::end(savedSquad), squad[i]) == std::end(savedSquad)) return 1;
    }
    if (!(kitA == snapshot.kitA) || !(kitB == snapshot.kitB)) return 1;
    if (!TextFieldEquals(snapshot.text2, sizeof snapshot.text2, text2) ||
        !TextFieldEquals(snapshot.soundName, sizeof snapshot.soundName, soundName) ||
        uint32_t(option) != snapshot.option ||
        !TextFieldEquals(snapshot.text1, sizeof snapshot.text1, InputText(w, CLUB_TEXT1)))
        return 1;
    if (uint32_t(rangeIndex) != snapshot.rangeIndex) return 1;
    if (!TextFieldEquals(snapshot.bigPicture, sizeof snapshot.bigPicture, bigPicture) ||
        !TextFieldEquals(snapshot.smallPicture, sizeof snapshot.smallPicture, smallPicture))
        return 1;
    if (uint32_t(ParseAmount(InputText(w, CLUB_AMOUNT_B), 0)) != snapshot.amountB ||
        uint32_t(ParseAmount(InputText(w, CLUB_AMOUNT_A), 0)) != snapshot.amountA ||
        uint32_t(ParseAmount(InputText(w, CLUB_MONEY), 1)) != snapshot.money)
        return 1;
    if (club && !TextFieldEquals(snapshot.name, sizeof snapshot.name, club->name)) return 1;
    if (uint32_t(nationCode) != snapshot.nationCode || uint32_t(averageStrength) != snapshot.averageStrength ||
        uint32_t(rating) != snapshot.rating)
        return 1;
    return 0;
}

// Sets up a freshly built page. In ScenarioMode it becomes a viewer: texts change, the seven
// buttons that choose pictures, alter the squad, save or start a new club are hidden, and the rest
// is locked except for a short list.
void ClubEditor::PreparePage()
{
    Window* w = Page();
    if (!w) return;
    if (ScenarioMode) {
        // Locks every gadget below the decoration ids first and then reopens the ones in
        // kViewButtons and the row marks, so the order matters. A button added to the page later
        // stays locked in this mode until it is listed there.
        for (int i = 0; i < w->gadgets.Count(); i++) {
            Gadget* g = w->gadgets.InCreationOrder(i);
            if (g && g->id < CLUB_DECOR_FIRST) w->SetGadgetClickable(g->id, 0);
        }
        for (int id : kViewButtons) w->SetGadgetClickable(id, 1);
        for (int r = 0; r < SQUAD_ROWS; r++) w->SetGadgetClickable(CLUB_ROW_MARK + r, 1);
        w->SetTextButtonText(CLUB_SOUND, GetText(428));
        w->HideGadgets(7, CLUB_CHOOSE_BIG, CLUB_CHOOSE_SMALL, CLUB_ADD_PLAYERS, CLUB_REMOVE_PLAYERS, CLUB_TAKE_PLAYERS,
                       CLUB_SAVE, CLUB_NEW);
        w->GadgetPrintf(CLUB_TITLE, "%s", GetText(425));
        w->SetTextButtonText(CLUB_EDIT_PLAYER, GetText(423));
    }
    w->SetInputMaxLength(CLUB_AMOUNT_B, 7);
    w->SetInputMaxLength(CLUB_AMOUNT_A, 7);
    w->SetInputMaxLength(CLUB_TEXT1, 18);
    w->SetInputMaxLength(CLUB_TEXT2, 18);
    w->SetInputMaxLength(CLUB_NAME, 18);
    w->SetButtonRepeat(CLUB_SQUAD_UP);
    w->SetButtonRepeat(CLUB_SQUAD_DOWN);
}

// Redraws the page from the fields and is called after nearly every change. It does not write the
// money, the two amounts or text1, as their inputs hold the only copy. An edit to the name, text2
// or rating must be stored in its field first, or this call puts the old value back.
void ClubEditor::Refresh()
{
    Window* w = Page();
    if (!w) return;
    SortSquad();
    char text[64];
    w->SetTextButtonText(CLUB_RANGE, RangeText(rangeIndex, text, sizeof text));
    w->SetInputText(CLUB_TEXT2, text2);
    w->SetTextButtonText(CLUB_OPTION, GetText(230 + std::clamp(option, 0, 1)));
    w->GadgetPrintf(CLUB_RATING, "%d", rating);

    // One star for each started band of 20, with at least one and at most five: 19 gives 1, 20
    // gives 2, 45 gives 3, and 80 or more gives 5.
    const int stars = rating < 20 ? 1 : rating < 40 ? 2 : rating < 60 ? 3 : rating < 80 ? 4 : 5;
    for (int i = 0; i < 5; i++) w->SetGadgetVisible(CLUB_STAR_FIRST + i, i < stars);

    const char* none = GetText(0);
    // Both the empty choice and the default name lead straight to the default picture; only a
    // picture of the club's own is looked up in the picture folder.
    const bool bigNamed = strcmp(bigPicture, none) != 0 && strcmp(bigPicture, NO_BIG_CLUB_PICTURE) != 0;
    const std::string big = bigNamed ? HomePicturePath(BIG_CLUB_PICTURE_FOLDER, bigPicture, NO_BIG_CLUB_PICTURE)
                                     : std::string(NO_BIG_CLUB_PICTURE);
    w->SetStaticSprite(CLUB_BIG_PICTURE, big.c_str());
    menu->PurgeSprites();
    const std::string small = strcmp(smallPicture, none) != 0
                                  ? HomePicturePath(SMALL_CLUB_PICTURE_FOLDER, smallPicture, NO_SMALL_CLUB_PICTURE)
                                  : std::string(NO_SMALL_CLUB_PICTURE);
    w->SetStaticSprite(CLUB_SMALL_PICTURE, small.c_str());

    // The flag gadget is removed and added again under the same id to show another animation, so
    // its position is read first. The fallback 701, 90 is the place given in the page table, and
    // has to follow it if the flag is moved.
    int x = 0, y = 0;
    if (!w->GetGadgetPos(CLUB_FLAG, &x, &y)) {
        x = 701;
        y = 90;
    }
    w->RemoveGadget(CLUB_FLAG);
    char flag[32];
    // The nation code is part of the file name, with at least two digits: 7 gives flag32x22_07.ani
    // and 12 gives flag32x22_12.ani.
    FormatString(flag, sizeof flag, "flag32x22_%02d.ani", nationCode);
    if (w->AddAnimation(CLUB_FLAG, x, y, flag)) w->PlayStaticAnimation(CLUB_FLAG, 0);

    // The last position is the number of players that do not fit: three more than SQUAD_ROWS gives
    // 3. A squad that fits gives 0 instead of a negative range.
    w->SetSliderRange(CLUB_SQUAD_SCROLL, std::max(0, squadCount - SQUAD_ROWS), 0, 0);
    const char* nation = GetText(NationTextNumber(nationCode));
    // Both nation gadgets are filled, whichever of them is visible, so this does not depend on how
    // the page was opened.
    w->GadgetPrintf(CLUB_NATION_NAME, "%s", nation);
    w->SetTextButtonText(CLUB_NATION, nation);
    if (club) w->SetInputText(CLUB_NAME, club->name);
    w->GadgetPrintf(CLUB_AVERAGE_LABEL, "%s", GetText(7));
    ShowSquadRows();
}

// Stores or tidies an input once editing ends, also when it was cancelled. Amounts are parsed,
// limited and written back formatted, so "-5" turns into 0. Text1 needs no case because it is read
// from its input when needed.
void ClubEditor::OnEdit(Window* w, int id)
{
    const char* text = InputText(w, id);
    switch (id) {
    case CLUB_NAME:
        if (club) CopyString(club->name, text);
        break;
    case CLUB_MONEY: SetAmountText(w, id, ClampAmount(ParseAmount(text, 1), MAX_MONEY), true); break;
    case CLUB_AMOUNT_A:
    case CLUB_AMOUNT_B: SetAmountText(w, id, ClampAmount(ParseAmount(text, 0), MAX_AMOUNT), false); break;
    case CLUB_RATING:
        rating = ClampAmount(LeadingInteger(text), MAX_RATING);
        w->SetInputText(id, std::to_string(rating).c_str());
        Refresh();
        break;
    case CLUB_TEXT2:
        CopyString(text2, text);
        Refresh();
        break;
    default: break;
    }
}

// Handles the page's messages. The id means different things: a gadget for clicks and edits, but
// the picked row for MM_ENDRCLICK. Some cases replace or close the window, so they return without
// using the pointer again.
void ClubEditor::OnPage(Window* window, int id, int message, MenuParam param)
{
    if (!window) return;
    switch (message) {
    case MM_BUTTON:
        switch (id) {
        case CLUB_SAVE:
            // Save and Load first take the focus off any input and then post a message of their
            // own; the work is done in the CLUB_MSG cases further down.
            menu->SetActiveGadget(nullptr, 0);
            window->PostMessage(0, CLUB_MSG_SAVE, 0);
            return;
        case CLUB_LOAD:
            menu->SetActiveGadget(nullptr, 0);
            window->PostMessage(0, CLUB_MSG_LOAD, 0);
            return;
        case CLUB_LEAVE:
            // Saving is offered before the removed players are restored. Setting done ends
            // RunModal whatever the answer was, so declining to save does not keep the page open.
            AskSave();
            RestoreRemovedPlayers();
            StopSound();
            done = 1;
            return;
        case CLUB_NEW:
            AskSave();
            RestoreRemovedPlayers();
            // NewClub deletes the window this message came from, so window must not be used after
            // this call.
            NewClub();
            return;
        case CLUB_CHOOSE_BIG: ChoosePicture(0); return;
        case CLUB_CHOOSE_SMALL: ChoosePicture(1); return;
        case CLUB_KIT_A:
        case CLUB_KIT_B: {
            // The designer gets the addresses of both kits, so what it changes lands in the fields
            // IsModified compares. The last argument tells it which of the two buttons was
            // pressed. Afterwards the page is made the modal window again.
            KitDesigner* designer = new KitDesigner(menu, &kitA, &kitB, InputText(window, CLUB_NAME), id == CLUB_KIT_A);
            designer->Run();
            delete designer;
            if (Window* page = Page()) menu->SetModalWindow(page);
            return;
        }
        case CLUB_SOUND:
            if (ScenarioMode) PlayOrStopSound();
            else ChooseSound();
            return;
        case CLUB_OPTION:
            // The three choice lists all answer with the same message, so openPopup records which
            // one was opened and thus which field the answer belongs to.
            openPopup = CLUB_OPTION;
            ShowChoiceList(menu, window, ClubOptionTexts, -1);
            return;
        case CLUB_RANGE: {
            openPopup = CLUB_RANGE;
            // Static, so the row texts outlive this call. The item array has one place more than
            // there are rows, for the null that ends it.
            static char texts[RANGE_COUNT][48];
            const char* items[RANGE_COUNT + 1];
            for (int i = 0; i < RANGE_COUNT; i++) items[i] = RangeText(i, texts[i], sizeof texts[i]);
            items[RANGE_COUNT] = nullptr;
            ShowChoiceList(menu, window, items, -1);
            return;
        }
        case CLUB_NATION:
            openPopup = CLUB_NATION;
            ShowChoiceList(menu, window, SortedNationNames, -1);
            return;
        default: OnSquadButton(window, id); return;
        }
    case MM_EDIT:
    case MM_EDIT_CANCEL: OnEdit(window, id); return;
    case MM_ENDRCLICK:
        // A negative id means that no row was picked, and the fields stay as they are. The other
        // checks keep a row beyond the option or range table from being stored.
        if (id < 0) return;
        if (openPopup == CLUB_OPTION && id <= 1) option = id;
        else if (openPopup == CLUB_RANGE && id < RANGE_COUNT) rangeIndex = id;
        else if (openPopup == CLUB_NATION) {
            // The nation list is shown in sorted order, so a row is not a nation number. It is
            // translated first, then moved by FIRST_NATION_CODE to give the stored code; a
            // negative result keeps the old nation.
            const int nation = NationFromSortedPosition(id);
            if (nation >= 0) nationCode = nation + FIRST_NATION_CODE;
        }
        Refresh();
        return;
    case MM_RBUTTONDOWN:
        // The right button plays or stops the sound in either mode. The left one does so only in
        // ScenarioMode and otherwise opens the sound choice.
        if (id == CLUB_SOUND) PlayOrStopSound();
        return;
    case MM_SLIDER:
    case MM_SLIDER_CHANGED:
        if (id == CLUB_SQUAD_SCROLL) {
            RefreshRowMarks();
            Refresh();
        }
        return;
    case CLUB_MSG_SAVE: Save(CLUB_TABLE); return;
    case CLUB_MSG_LOAD:
        // Unsaved changes are offered for saving first, because a successful load replaces the
        // fields and the snapshot.
        AskSave();
        LoadAnother(CLUB_TABLE);
        return;
    default: return;
    }
}
