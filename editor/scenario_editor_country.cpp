// The scenario editor's country structure page: nation, shape, leagues, exchanges, places, cup switch,
// option and name of one country, and the league chooser with its checks.
#include "editor/scenario_editor.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/nation_codes.h"
#include "database/record_file.h"
#include "database/text_field.h"
#include "editor/editor_globals.h"
#include "editor/editor_messages.h"
#include "editor/focus_chain.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/style_block.h"
#include "menu/text_gadget.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

const char kFont[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t LABEL_COLOUR = 0x00FFFF;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr size_t PATH_SIZE = 2 * TABLE_PATH_SIZE;
constexpr int LEAGUE_TEXT_WIDTH = 94;
constexpr int LEAGUE_TEXT_HEIGHT = 64;

// Each place row takes five gadgets, and row n lies 20 pixels below row n - 1. The arrows and the
// text step by 3 ids and the two background halves by 2, so row 2 has minus 7006, plus 7007, text
// 7008 and halves 4554 and 4555. OnCountryPage gets the row back by dividing by 3, so these steps
// must stay in line with it.
#define PLACE_ROW(n)                                                                                         \
    StaticAt(COUNTRY_PAGE_ROW_LEFT + 2 * (n), 466, 370 + 20 * (n), "txtarray05_00.spr"),                     \
        StaticAt(COUNTRY_PAGE_ROW_RIGHT + 2 * (n), 575, 370 + 20 * (n), "txtarray06_00.spr"),                \
        ButtonAt(COUNTRY_PAGE_PLACE_MINUS + 3 * (n), 448, 369 + 20 * (n), "PFEILE07_00.spr"),                \
        ButtonAt(COUNTRY_PAGE_PLACE_PLUS + 3 * (n), 663, 369 + 20 * (n), "PFEILE05_00.spr"),                 \
        TextAt(COUNTRY_PAGE_PLACE_TEXT + 3 * (n), 568, 372 + 20 * (n), kFont, NO_TEXT, WHITE, SG_CENTRED)

// Holds just the gadgets that stay for any shape; AddShapeGadgets puts the leagues, lines and
// counters on top. The flag, the shape picture and the texts given as NO_TEXT are placeholders
// until NextShape and RefreshCountryPage fill them from the editor's state.
const ScreenGadget kCountryPage[] = {
    TextAt(COUNTRY_PAGE_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 386, WHITE),
    TextAt(COUNTRY_PAGE_LABEL_NATION, 447, 92, kFont, 334, LABEL_COLOUR),
    ButtonAt(COUNTRY_PAGE_NATION, 447, 106, "quadselbox01_00.spr"),
    StaticAt(COUNTRY_PAGE_FLAG, 455, 116, "neutralflag94x64.spr"),
    TextAt(COUNTRY_PAGE_NATION_NAME, 504, 182, kFont, 47, WHITE, SG_CENTRED),
    TextAt(COUNTRY_PAGE_LABEL_SHAPE, 582, 92, kFont, 338, LABEL_COLOUR),
    ButtonAt(COUNTRY_PAGE_SHAPE, 582, 106, "quadselbox01_00.spr"),
    StaticAt(COUNTRY_PAGE_SHAPE_PICTURE, 591, 117, "udtree_00.spr"),
    TextAt(COUNTRY_PAGE_SHAPE_LABEL, 639, 182, kFont, NO_TEXT, WHITE, SG_CENTRED),
    StaticAt(COUNTRY_PAGE_CUP_PICTURE, 534, 205, "Pok064_02.spr"),
    ButtonAt(COUNTRY_PAGE_CUP, 526, 199, "quadselbox02_00.spr", SG_TOGGLE),
    InputAt(COUNTRY_PAGE_NAME, 507, 275, kFont, 120, WHITE, 0x00FFFF, 0xC8C8C8, 0x7FFF),
    TextButtonAt(COUNTRY_PAGE_OPTION, 442, 294, kFont, 242, "txtbutsel00_00.spr", 250, SG_CENTRED, WHITE, 0x00FFFF,
                 0xC8C8C8),
    TextAt(COUNTRY_PAGE_LABEL_PLACES, 466, 352, kFont, 391, LABEL_COLOUR),
    PLACE_ROW(0), PLACE_ROW(1), PLACE_ROW(2), PLACE_ROW(3),
    TextButtonAt(COUNTRY_PAGE_BACK, 600, 554, "BANKGOTHIC_24.fnt", 463, "TXTMRK06_00.SPR", 150, SG_CENTRED, WHITE,
                 0x0000FF, 0x00FFFF),
};
#undef PLACE_ROW

// The slot number is carried by the id: OnCountryPage subtracts COUNTRY_PAGE_LEAGUE_BOX to learn
// which slot to fill.
constexpr ScreenGadget LeagueBox(int k, int x, int y)
{
    return ButtonAt(COUNTRY_PAGE_LEAGUE_BOX + k, x, y, "quadselbox03_00.spr");
}
constexpr ScreenGadget LeagueText(int k, int x, int y)
{
    return TextAt(COUNTRY_PAGE_LEAGUE_TEXT + k, x + 10, y + 10, kFont, 47, WHITE, SG_CENTRED, LEAGUE_TEXT_WIDTH);
}
// A connecting line is a slider drawn as a gauge, and AddShapeGadgets turns clicks off for it. Its
// length is in pixels from x, y along the chosen direction.
constexpr ScreenGadget Line(int id, int x, int y, int length, bool vertical)
{
    return SliderAt(id, x, y, length, vertical ? "treeline00_00.spr" : "treeline01_00.spr",
                    SG_GAUGE | (vertical ? uint32_t(SG_VERTICAL) : 0u));
}
#define LEAGUE(k, x, y) LeagueBox(k, x, y), LeagueText(k, x, y)
// Ids here run minus, text, plus, unlike the place rows, where plus is + 1 and the text + 2.
// OnCountryPage decodes the two groups differently for that reason. Counter j stands between the
// leagues that trade clubs through it.
#define COUNTER(j, y)                                                                                   \
    StaticAt(COUNTRY_PAGE_EXCHANGE_BACK + 2 * (j), 186, (y) - 4, "txtarray05_00.spr"),                  \
        StaticAt(COUNTRY_PAGE_EXCHANGE_BACK + 2 * (j) + 1, 216, (y) - 4, "txtarray06_00.spr"),          \
        ButtonAt(COUNTRY_PAGE_EXCHANGE_MINUS + 3 * (j), 162, (y) - 5, "PFEILE07_00.spr"),               \
        ButtonAt(COUNTRY_PAGE_EXCHANGE_PLUS + 3 * (j), 296, (y) - 5, "PFEILE05_00.spr"),                \
        TextAt(COUNTRY_PAGE_EXCHANGE_TEXT + 3 * (j), 241, y, kFont, NO_TEXT, WHITE, SG_CENTRED)

// Lines first: the boxes and counters lie over them.
const ScreenGadget kShape0[] = {LEAGUE(0, 183, 262)};
// Line lengths are worked out to end at the next box: this one starts at 262 and runs 83 pixels
// down, to 345, where the box of slot 1 begins. Moving a box means changing its lines too.
const ScreenGadget kShape1[] = {Line(COUNTRY_PAGE_LINE_TOP, 237, 262, 83, true), LEAGUE(0, 183, 188),
                                LEAGUE(1, 182, 345), COUNTER(0, 263)};
// Slots 1 and 2 lie side by side below slot 0 and share counter 0. The middle line falls from 260
// to 297, the split runs across at 297, and both branches drop 38 pixels to the boxes at 335.
const ScreenGadget kShape2[] = {Line(COUNTRY_PAGE_LINE_MIDDLE, 237, 260, 37, true),
                                Line(COUNTRY_PAGE_LINE_SPLIT, 155, 297, 166, false),
                                Line(COUNTRY_PAGE_LINE_LEFT, 155, 297, 38, true),
                                Line(COUNTRY_PAGE_LINE_RIGHT, 318, 297, 38, true),
                                LEAGUE(0, 183, 186), LEAGUE(1, 101, 335), LEAGUE(2, 264, 335), COUNTER(0, 261)};
const ScreenGadget kShape3[] = {Line(COUNTRY_PAGE_LINE_TOP, 237, 180, 82, true),
                                Line(COUNTRY_PAGE_LINE_MIDDLE, 237, 336, 81, true),
                                LEAGUE(0, 183, 106), LEAGUE(1, 183, 262), LEAGUE(2, 182, 417),
                                COUNTER(0, 181), COUNTER(1, 337)};
// Here the pair is slots 2 and 3, sharing counter 1, while counter 0 joins two single leagues.
// OnExchange steps by two for this counter and for counter 0 of the third shape.
const ScreenGadget kShape4[] = {Line(COUNTRY_PAGE_LINE_TOP, 237, 180, 82, true),
                                Line(COUNTRY_PAGE_LINE_MIDDLE, 237, 336, 37, true),
                                Line(COUNTRY_PAGE_LINE_SPLIT, 155, 373, 166, false),
                                Line(COUNTRY_PAGE_LINE_LEFT, 155, 373, 38, true),
                                Line(COUNTRY_PAGE_LINE_RIGHT, 318, 373, 38, true),
                                LEAGUE(0, 183, 106), LEAGUE(1, 183, 262), LEAGUE(2, 101, 411), LEAGUE(3, 264, 411),
                                COUNTER(0, 181), COUNTER(1, 337)};
const ScreenGadget kShape5[] = {Line(COUNTRY_PAGE_LINE_TOP, 237, 180, 30, true),
                                Line(COUNTRY_PAGE_LINE_MIDDLE, 237, 284, 29, true),
                                Line(COUNTRY_PAGE_LINE_BOTTOM, 237, 387, 29, true),
                                LEAGUE(0, 183, 106), LEAGUE(1, 183, 210), LEAGUE(2, 183, 313), LEAGUE(3, 182, 416),
                                COUNTER(0, 181), COUNTER(1, 285), COUNTER(2, 388)};
#undef LEAGUE
#undef COUNTER

// Works only for windows whose userData is the editor itself, as EditCountry sets it. The league
// chooser's window holds a ListDialogOwner there, so it must not be passed in.
ScenarioEditor* Owner(Window* window) { return window ? static_cast<ScenarioEditor*>(window->userData) : nullptr; }

// The league record at index of an open league table; 0 when it is short or its count does not hold.
int ReadLeagueAt(RecordFile& table, int index, LeagueRecord* out)
{
    // An index outside the table must end here, because ReadLeague passes on the result of its id
    // search unchecked.
    const RecordIndexEntry* entry = table.Entry(index);
    if (!entry || !table.SeekIndex(index)) return 0;
    // The buffer is capped at the size of a record with MAX_LEAGUE_CLUBS clubs, so a larger size
    // in the table's index cannot ask for more memory. ReadLeagueRecord gets the true byte count
    // to hold the record's own club count against.
    std::vector<uint8_t> bytes(std::min<size_t>(entry->size, LeagueRecordSize(MAX_LEAGUE_CLUBS)));
    return table.Read(bytes.data(), uint32_t(bytes.size())) && ReadLeagueRecord(bytes.data(), bytes.size(), out);
}

// The league record of the id from the current league table; 0 when it is missing or does not hold.
int ReadLeague(int id, LeagueRecord* out)
{
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, LEAGUE_TABLE);
    RecordFile table(DATA_VERSION, LEAGUE_TABLE_HEADER);
    return table.Open(path, RecordFile::MODE_READ) && ReadLeagueAt(table, table.IndexOfId(id), out);
}

}  // namespace

const ScreenTable COUNTRY_PAGE_TABLE = MakeScreenTable("country structure page", kCountryPage);
// Indexed by shape number, as SHAPE_TIERS and SHAPE_COUNTERS are, so the three must change
// together. Entry 3, shown to the user as D, has three leagues and two counters in all of them.
const ScreenTable SHAPE_TABLES[SCENARIO_SHAPES] = {
    MakeScreenTable("shape A", kShape0), MakeScreenTable("shape B", kShape1), MakeScreenTable("shape C", kShape2),
    MakeScreenTable("shape D", kShape3), MakeScreenTable("shape E", kShape4), MakeScreenTable("shape F", kShape5),
};

Window* CreateCountryWindow(MenuSystem* menu, int* id)
{
    // The pictures lie over or under their buttons: the click goes to the button.
    return CreateScenarioPage(menu, CountryPageCallback, COUNTRY_PAGE_TABLE,
                              {COUNTRY_PAGE_FLAG, COUNTRY_PAGE_SHAPE_PICTURE, COUNTRY_PAGE_CUP_PICTURE}, id);
}

void CountryPageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (ScenarioEditor* owner = Owner(window)) owner->OnCountryPage(window, int(id), message, param);
}

// The comparison is strict, so a caller that asks before adding one place can reach the club count
// but not pass it. With 10 clubs and places 4, 3, 2 and 0 the answer is 1; after one more place it
// is 0. A club count of 0, as from an empty slot, gives 0.
int HasFreePlaces(int clubCount, const int32_t counts[SCENARIO_COMPETITIONS])
{
    return clubCount - (counts[0] + counts[1] + counts[2] + counts[3]) > 0;
}

// Runs the page for currentCountry from creation to deletion and returns when the user goes back.
// Choices go straight into the per-country arrays, but the nation is edited in treeNation, and
// nothing here copies it to or from nation[].
void ScenarioEditor::EditCountry()
{
    const int c = currentCountry;
    countryWindow = CreateCountryWindow(menu, &countryWindowId);
    if (!countryWindow) {
        countryWindowId = -1;
        return;
    }
    countryWindow->userData = this;
    // Stepping back one lets NextShape step forward to the shape the country already has. Shape 2
    // becomes 1, then 2 again, and the gadgets NextShape takes away for shape 1 are not on the new
    // window. Shape 0 becomes -1, which RemoveShapeGadgets ignores, and then 0.
    shape[c]--;
    NextShape(-1);
    int32_t chain = -1;
    if (GlobalFocusChain) {
        GlobalFocusChain->SetCurrentWindow(countryWindow);
        chain = GlobalFocusChain->Add(countryWindow, 9, 1, COUNTRY_PAGE_NAME);
    }
    // Eighteen characters and the terminator fit the 20 bytes of countryName.
    countryWindow->SetInputMaxLength(COUNTRY_PAGE_NAME, 18);
    for (int n = 0; n < SCENARIO_COMPETITIONS; n++) {
        countryWindow->SetButtonRepeat(COUNTRY_PAGE_PLACE_MINUS + 3 * n);
        countryWindow->SetButtonRepeat(COUNTRY_PAGE_PLACE_PLUS + 3 * n);
    }
    // In this mode the page can be looked at but not changed: only the back button keeps its
    // clicks. The sweep must come after NextShape, or the shape's own gadgets would be missed, and
    // its upper bound has to stay above the highest gadget id in use.
    if (ScenarioMode) {
        for (int id = 0; id <= 9999; id++)
            if (countryWindow->FindGadget(id)) countryWindow->SetGadgetClickable(id, 0);
        countryWindow->SetGadgetClickable(COUNTRY_PAGE_BACK, 1);
    }
    RunModal(menu, countryWindow, &done);
    if (GlobalFocusChain) {
        GlobalFocusChain->Remove(chain);
        GlobalFocusChain->SetCurrentWindow(pageWindow);
    }
    // The window goes before its sprites, since its static gadgets still point to structurePicture
    // and treeFlag. Clearing done lets the next modal loop on the same flag start fresh.
    menu->DeleteWindow(countryWindow);
    done = 0;
    countryWindow = nullptr;
    countryWindowId = -1;
    menu->ReleaseSprite(&structurePicture);
    menu->ReleaseSprite(&treeFlag);
    if (pageWindow) menu->SetModalWindow(pageWindow);
}

// Needs countryWindow, and expects the former shape's gadgets to be gone, because all shapes draw
// on the same ids. The league text style is set here since the table row only gives a width.
void ScenarioEditor::AddShapeGadgets(int which)
{
    if (which < 0 || which >= SCENARIO_SHAPES || !countryWindow) return;
    const ScreenTable& table = SHAPE_TABLES[which];
    AddScreenGadgets(countryWindow, table.rows, table.count);
    for (int i = 0; i < table.count; i++) {
        const ScreenGadget& row = table.rows[i];
        if (row.kind == GADGET_SLIDER) countryWindow->SetGadgetClickable(row.id, 0);
        // A league's name and club count take two lines, centred in the box's window.
        if (row.id >= COUNTRY_PAGE_LEAGUE_TEXT && row.id < COUNTRY_PAGE_LEAGUE_TEXT + COUNTRY_SLOTS)
            countryWindow->SetTextStyle(row.id, ALIGN_CENTRED, LEAGUE_TEXT_WIDTH, LEAGUE_TEXT_HEIGHT, VERTICAL_CENTRED);
    }
}

// A table row can stand for several gadgets with ids in sequence, so each row is removed count
// times from its first id. A shape out of range is a normal case: EditCountry leads here with -1
// for a country of shape 0.
void ScenarioEditor::RemoveShapeGadgets(int which)
{
    if (which < 0 || which >= SCENARIO_SHAPES || !countryWindow) return;
    const ScreenTable& table = SHAPE_TABLES[which];
    for (int i = 0; i < table.count; i++)
        for (int k = 0; k < table.rows[i].count; k++) countryWindow->RemoveGadget(table.rows[i].id + k);
}

// Moves the country on to the next shape, from the last back to the first, and swaps the gadgets
// while the window is hidden. old names the shape whose gadgets are on the window now, with -1 for
// shape[c] itself. To reach a given shape, a caller sets shape[c] one below it and passes the
// shape on show as old.
void ScenarioEditor::NextShape(int old)
{
    const int c = currentCountry;
    if (old == -1) old = shape[c];
    menu->HideWindow(countryWindowId);
    RemoveShapeGadgets(old);
    shape[c] = shape[c] + 1 >= SCENARIO_SHAPES || shape[c] + 1 < 0 ? 0 : shape[c] + 1;
    AddShapeGadgets(shape[c]);
    menu->ShowWindow(countryWindowId);
    menu->SetModalWindow(countryWindow);
    char name[CACHE_KEY_SIZE];
    FormatString(name, sizeof name, "udtree_%02d.spr", shape[c]);
    menu->ReleaseSprite(&structurePicture);
    if (menu->GetSprite(name, 0, &structurePicture))
        countryWindow->SetStaticImage(COUNTRY_PAGE_SHAPE_PICTURE, structurePicture.sprite);
    countryWindow->GadgetPrintf(COUNTRY_PAGE_SHAPE_LABEL, "%s %c", GetText(46), 'A' + shape[c]);
    // Must be set before Refresh, which draws this many league slots; CheckLevels reads it later
    // as well.
    tierCount = SHAPE_TIERS[shape[c]];
    for (int k = 0; k < tierCount; k++) countryWindow->SetText(COUNTRY_PAGE_LEAGUE_TEXT + k, GetText(47));
    Refresh();
}

// Slots hold positions in the sorted league list, not league ids, with -1 for an empty one. Any
// position outside the list counts as 0 clubs, so the sums and limits below can use the result
// without testing the slot first.
int ScenarioEditor::SlotClubs(int k)
{
    const int c = currentCountry;
    const std::vector<LeagueSlot>* list = leagueLists[c];
    const int index = slotLeague[c][k];
    if (!list || index < 0 || index >= int(list->size())) return 0;
    return (*list)[size_t(index)].clubCount;
}

// Redraws the page from the editor's state, so handlers change the arrays and then call Refresh
// rather than touching gadgets. It also has a lasting effect: it writes competitionMap for the
// country.
void ScenarioEditor::RefreshCountryPage()
{
    Window* w = countryWindow;
    const int c = currentCountry;
    w->SetButtonState(COUNTRY_PAGE_CUP, cupSwitch[c]);
    w->SetTextButtonText(COUNTRY_PAGE_OPTION, GetText(countryOption[c] ? 242 : 243));
    w->SetInputText(COUNTRY_PAGE_NAME, countryName[c]);
    const std::vector<LeagueSlot>* list = leagueLists[c];
    for (int k = 0; k < tierCount; k++) {
        const int index = slotLeague[c][k];
        if (list && index >= 0 && index < int(list->size())) {
            const LeagueSlot& s = (*list)[size_t(index)];
            char text[128];
            FormatString(text, sizeof text, "%s\n(%d %s)", s.name, s.clubCount, GetText(49));
            w->SetPlainText(COUNTRY_PAGE_LEAGUE_TEXT + k, text);
        } else {
            w->SetText(COUNTRY_PAGE_LEAGUE_TEXT + k, GetText(47));
        }
    }
    for (int j = 0; j < SHAPE_COUNTERS[shape[c]]; j++)
        w->GadgetPrintf(COUNTRY_PAGE_EXCHANGE_TEXT + 3 * j, "%d %s", exchange[c][j], GetText(50));
    char flag[CACHE_KEY_SIZE];
    if (treeNation) FormatString(flag, sizeof flag, "flag94x64_%02d.spr", treeNation);
    else CopyString(flag, "neutralflag94x64.spr");
    menu->ReleaseSprite(&treeFlag);
    w->SetStaticImage(COUNTRY_PAGE_FLAG, menu->GetSprite(flag, 0, &treeFlag) ? treeFlag.sprite : nullptr);
    w->SetText(COUNTRY_PAGE_NATION_NAME, GetText(IsNationCode(treeNation) ? NationTextNumber(treeNation) : 47));
    int offered[SCENARIO_COMPETITIONS];
    const int rows = OfferedCompetitions(offered);
    // Place rows are numbered by offered competition, not by competition index. With 0 and 3
    // offered, rows 0 and 1 show them, the map becomes 0, 3, 0, 0 and rows 2 and 3 are hidden. A 0
    // in the map can thus also mean an unused row, and places[c][1] here belongs to competition 3.
    for (int n = 0; n < SCENARIO_COMPETITIONS; n++) {
        competitionMap[c][n] = n < rows ? offered[n] : 0;
        const int ids[5] = {COUNTRY_PAGE_PLACE_MINUS + 3 * n, COUNTRY_PAGE_PLACE_PLUS + 3 * n,
                            COUNTRY_PAGE_PLACE_TEXT + 3 * n, COUNTRY_PAGE_ROW_LEFT + 2 * n, COUNTRY_PAGE_ROW_RIGHT + 2 * n};
        for (int id : ids) w->SetGadgetVisible(id, n < rows);
        if (n < rows) {
            char text[64];
            FormatString(text, sizeof text, "%d %s", places[c][n], InputText(SCENARIO_PAGE_COMPETITION + offered[n]));
            w->SetPlainText(COUNTRY_PAGE_PLACE_TEXT + 3 * n, text);
        }
    }
}

// Popup lists open and return at once; the choice comes later as MM_ENDRCLICK, with the entry
// number in id. openPopup remembers which list it belongs to. That message must be handled first,
// because an entry number is not a gadget id.
void ScenarioEditor::OnCountryPage(Window* window, int id, int message, MenuParam)
{
    if (!window) return;
    const int c = currentCountry;
    if (message == MM_ENDRCLICK) {
        SetCountryPopupChoice(id);
        return;
    }
    if (message == MM_RBUTTONDOWN && id == COUNTRY_PAGE_SHAPE) {
        openPopup = COUNTRY_PAGE_SHAPE;
        char texts[SCENARIO_SHAPES][32];
        const char* items[SCENARIO_SHAPES + 1] = {};
        for (int s = 0; s < SCENARIO_SHAPES; s++) {
            FormatString(texts[s], sizeof texts[s], "%s %c", GetText(46), 'A' + s);
            items[s] = texts[s];
        }
        ShowChoiceList(menu, window, items, -1);
        return;
    }
    if (message == MM_EDIT && id == COUNTRY_PAGE_NAME) {
        const char* typed = window->GetInputText(COUNTRY_PAGE_NAME);
        CopyString(countryName[c], typed ? typed : "");
        return;
    }
    if (message != MM_BUTTON) return;
    if (id == COUNTRY_PAGE_NATION) {
        openPopup = COUNTRY_PAGE_NATION;
        // Entry 0 stands for no nation, so the sorted names start at entry 1 and
        // SetCountryPopupChoice subtracts one. The list must end with a null pointer.
        std::vector<const char*> items = {GetText(48)};
        for (int i = 0; SortedNationNames && SortedNationNames[i]; i++) items.push_back(SortedNationNames[i]);
        items.push_back(nullptr);
        ShowChoiceList(menu, window, items.data(), -1);
    } else if (id == COUNTRY_PAGE_SHAPE) {
        // Counters and places are dropped as they were set for the former shape, while the chosen
        // leagues stay. One loop clears both arrays, so COUNTRY_SLOTS must not exceed
        // SCENARIO_COMPETITIONS.
        for (int k = 0; k < COUNTRY_SLOTS; k++) places[c][k] = exchange[c][k] = 0;
        NextShape(-1);
    } else if (id == COUNTRY_PAGE_OPTION) {
        openPopup = COUNTRY_PAGE_OPTION;
        const char* items[3] = {GetText(242), GetText(243), nullptr};
        ShowChoiceList(menu, window, items, -1);
    } else if (id == COUNTRY_PAGE_CUP) {
        cupSwitch[c] = window->IsButtonSelected(COUNTRY_PAGE_CUP) ? 1 : 0;
        Refresh();
    } else if (id >= COUNTRY_PAGE_LEAGUE_BOX && id < COUNTRY_PAGE_LEAGUE_BOX + COUNTRY_SLOTS) {
        chosenSlot = id - COUNTRY_PAGE_LEAGUE_BOX;
        // A new league voids the exchange counts, whichever slot it went to. The places are kept
        // only while the clubs of slot 0 still outnumber them: 18 places given survive a league of
        // 20 clubs but not one of 18.
        if (ChooseLeague()) {
            for (int32_t& e : exchange[c]) e = 0;
            if (!HasFreePlaces(SlotClubs(0), places[c]))
                for (int32_t& p : places[c]) p = 0;
        }
        Refresh();
    } else if (id >= COUNTRY_PAGE_EXCHANGE_MINUS && id < COUNTRY_PAGE_EXCHANGE_MINUS + 9) {
        // Id 5505 gives 5 / 3 = 1 and 5 % 3 = 2, the plus of counter 1. Part 1 is the text between
        // the arrows and does nothing.
        const int j = (id - COUNTRY_PAGE_EXCHANGE_MINUS) / 3, part = (id - COUNTRY_PAGE_EXCHANGE_MINUS) % 3;
        if (part != 1) OnExchange(j, part == 2);
    } else if (id >= COUNTRY_PAGE_PLACE_MINUS && id < COUNTRY_PAGE_PLACE_MINUS + 12) {
        // In this group part 1 is the plus and part 2 the text: 7007 gives row 2, part 1. A place
        // is added only if slot 0's league has clubs left, the competition's limit over all
        // countries allows it and the row is below MAX_PLACES.
        const int n = (id - COUNTRY_PAGE_PLACE_MINUS) / 3, part = (id - COUNTRY_PAGE_PLACE_MINUS) % 3;
        if (part == 0 && places[c][n] > 0) places[c][n]--;
        if (part == 1 && HasFreePlaces(SlotClubs(0), places[c]) && UnderPlaceLimit(n) && places[c][n] < MAX_PLACES)
            places[c][n]++;
        Refresh();
    } else if (id == COUNTRY_PAGE_BACK) {
        // Closing is assumed first and taken back if the user declines the message. Accepting it
        // clears treeNation and lets the page close; declining leaves the page open with the
        // nation as it was.
        done = 1;
        // A nation belongs to one country: going back with one taken already leaves this one without.
        for (int i = 0; i < SCENARIO_COUNTRIES; i++) {
            if (i == c || treeNation == 0 || nation[i] != treeNation) continue;
            if (ShowMessage("%s", GetText(51))) {
                treeNation = 0;
                break;
            }
            done = 0;
        }
    }
}

void ScenarioEditor::SetCountryPopupChoice(int entry)
{
    const int c = currentCountry;
    const int opened = openPopup;
    // Cleared at once, so a further end message with no list open matches none of the branches.
    openPopup = 0;
    if (opened == COUNTRY_PAGE_NATION) {
        if (entry == 0) {
            treeNation = 0;
            for (int k = 0; k < COUNTRY_SLOTS; k++) {
                slotLeague[c][k] = -1;
                exchange[c][k] = 0;
            }
        } else {
            // Choosing the nation already set returns early and keeps its leagues. For a new one
            // the slots are emptied because their positions refer to the old nation's list, and
            // treeNation has to be set before BuildLeagueList, which filters by it.
            const int index = NationFromSortedPosition(entry - 1);
            if (index < 0) return;
            const int code = index + FIRST_NATION_CODE;
            if (code == treeNation) return;
            for (int k = 0; k < COUNTRY_SLOTS; k++) {
                places[c][k] = exchange[c][k] = 0;
                slotLeague[c][k] = -1;
            }
            treeNation = code;
            BuildLeagueList();
        }
        Refresh();
    } else if (opened == COUNTRY_PAGE_SHAPE) {
        if (entry < 0 || entry >= SCENARIO_SHAPES || entry == shape[c]) return;
        for (int k = 0; k < COUNTRY_SLOTS; k++) places[c][k] = exchange[c][k] = 0;
        // NextShape adds one, so the target is stored one lower, and the shape on show is passed
        // apart for its gadgets to be removed. Going from B (1) to D (3) stores 2, removes the
        // gadgets of 1 and adds those of 3.
        const int previous = shape[c];
        shape[c] = entry - 1;
        NextShape(previous);
    } else if (opened == COUNTRY_PAGE_OPTION) {
        if (entry == 0) countryOption[c] = 1;
        else if (entry == 1) countryOption[c] = 0;
        Refresh();
    }
}

// Changes one exchange counter by a click. A counter above two leagues side by side moves by two,
// and the rest by one. Raising needs a league in the upper slot j and the consent of
// CanRaiseExchange; lowering stops at 0.
void ScenarioEditor::OnExchange(int j, int plus)
{
    const int c = currentCountry;
    int32_t& value = exchange[c][j];
    const bool pairBelow = (j == 0 && shape[c] == 2) || (j == 1 && shape[c] == 4);
    if (!plus) {
        value -= pairBelow ? 2 : 1;
        if (value < 0) value = 0;
    } else if (slotLeague[c][j] >= 0 && leagueLists[c] && slotLeague[c][j] < int(leagueLists[c]->size()) &&
               CanRaiseExchange(j, value)) {
        if (j == 0 && shape[c] == 2) {
            // The bound is strict: with 10 clubs the count goes from 6 to 8, but 8 + 2 is not
            // below 10, so it stays at 8.
            if (value + 2 < SlotClubs(0)) value += 2;
        } else if (j == 1 && shape[c] == 4) {
            // The middle league also trades through counter 0, whose count is lowered by one and
            // rounded down to even: 3 and 4 both take off 2. With 18 clubs the bound is then 16,
            // and the counter stops at 14.
            if (value + 2 < SlotClubs(1) - ((exchange[c][0] - 1) & ~1)) value += 2;
        } else {
            value++;
        }
        if (value > SlotClubs(j)) value = SlotClubs(j);
    }
    Refresh();
}

// Answers whether counter j, now at v, may rise as far as the lower leagues and the neighbouring
// counters go; OnExchange caps it by the upper league. The key is shape * 4 + j, so a new shape
// needs its own cases, or the default lets it rise.
int ScenarioEditor::CanRaiseExchange(int j, int v)
{
    const int c = currentCountry;
    auto n = [&](int k) { return SlotClubs(k); };
    const std::vector<LeagueSlot>* list = leagueLists[c];
    auto set = [&](int k) { return list && slotLeague[c][k] >= 0 && slotLeague[c][k] < int(list->size()); };
    const int32_t* e = exchange[c];
    switch (shape[c] * 4 + j) {
    case 1 * 4 + 0: return !(!set(1) || v >= n(1));
    case 2 * 4 + 0: return !((!set(1) && !set(2)) || v >= n(1) + n(2));
    case 3 * 4 + 0:
    case 4 * 4 + 0:
    // League 1 trades both upward and downward, so the two counts share its clubs. With 16 clubs
    // and 3 exchanged below, v may rise from 12 to 13 but no further.
    case 5 * 4 + 0: return !(!set(1) || v >= n(1) - e[1]);
    case 3 * 4 + 1:
    // An empty slot sets no bound here, whereas in the cases above an empty lower league forbids
    // any rise.
    case 5 * 4 + 1: return !((set(2) && v >= n(2) - e[2]) || (set(1) && v >= n(1) - e[0]));
    case 4 * 4 + 1: return !((!set(2) && !set(3)) || (set(1) && v >= n(1) - e[0]) || v >= n(2) + n(3));
    case 5 * 4 + 2: return !((set(3) && v >= n(3) - e[3]) || (set(2) && v >= n(2) - e[1]));
    default: return 1;
    }
}

int ScenarioEditor::UnderPlaceLimit(int row)
{
    int offered[SCENARIO_COMPETITIONS];
    const int rows = OfferedCompetitions(offered);
    // Only competition 3's own row has the limit; while it is not offered no row has.
    if (row < 0 || row >= rows || offered[row] != 3) return 1;
    // Offered competitions are the same for all countries, so a row means the same competition in
    // each of them. At a sum of 14 one more place is allowed; at 15 the answer is 0.
    int sum = 0;
    for (int i = 0; i < SCENARIO_COUNTRIES; i++) sum += places[i][row];
    return sum < CUP_PLACE_LIMIT;
}

// Reads the club table into clubIndex and fills the name and id sets that CountClubs searches. If
// the table cannot be opened, the index is empty but not null.
void ScenarioEditor::BuildClubIndex()
{
    delete clubIndex;
    clubIndex = new std::vector<ClubEntry>();
    clubNames.clear();
    clubIds.clear();
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, CLUB_TABLE);
    RecordFile table(DATA_VERSION, CLUB_TABLE_HEADER);
    if (!table.Open(path, RecordFile::MODE_READ)) return;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < table.Count(); i++) {
        bytes.resize(std::min<size_t>(table.Entry(i)->size, ClubRecordSize(MAX_SQUAD)));
        ClubRecord club;
        if (!table.SeekIndex(i) || !table.Read(bytes.data(), uint32_t(bytes.size())) ||
            !ReadClubRecord(bytes.data(), bytes.size(), &club))
            continue;
        ClubEntry e;
        e.clubId = table.Entry(i)->id;
        // The number is the place in the table, which differs from the place in clubIndex once an
        // unreadable record has been skipped.
        e.listNumber = uint32_t(i);
        e.nationCode = club.nationCode;
        e.averageStrength = club.squadCount ? club.averageStrength : 0;
        DecodeClubHead(&e.club, &club);
        clubIndex->push_back(e);
        clubNames.insert(e.club.name);
        clubIds.insert(e.clubId);
    }
}

// Here index is a position in the league table, not in a country's sorted list. The club index is
// built on first use and kept for further calls, until BuildLeagueList drops it.
int ScenarioEditor::CountLeagueClubs(int index)
{
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, LEAGUE_TABLE);
    RecordFile table(DATA_VERSION, LEAGUE_TABLE_HEADER);
    LeagueRecord league;
    if (!table.Open(path, RecordFile::MODE_READ) || !ReadLeagueAt(table, index, &league)) return 0;
    if (!clubIndex) BuildClubIndex();
    return CountClubs(league);
}

// A member counts once if either its name or its id is known. The sets must be filled first: after
// BuildLeagueList has cleared them, the result would be 0.
int ScenarioEditor::CountClubs(const LeagueRecord& league)
{
    int count = 0;
    for (uint32_t i = 0; i < league.clubCount; i++)
        if (clubNames.count(league.clubs[i].name) || clubIds.count(int32_t(league.clubs[i].clubId))) count++;
    return count;
}

void ScenarioEditor::SortLeagueList()
{
    std::vector<LeagueSlot>* list = leagueLists[currentCountry];
    if (!list) return;
    // A stable sort keeps leagues of equal name in table order, so a rebuild from the same table
    // gives the same positions. The slots depend on this, since they store positions.
    std::stable_sort(list->begin(), list->end(),
                     [](const LeagueSlot& a, const LeagueSlot& b) { return CompareNoCase(a.name, b.name) < 0; });
}

// Replaces the current country's list with the leagues of treeNation. Slots are left alone, so
// their positions hold only while the nation and the league table stay the same. The club index
// serves just for the counts and is freed at the end.
void ScenarioEditor::BuildLeagueList()
{
    const int c = currentCountry;
    delete leagueLists[c];
    leagueLists[c] = new std::vector<LeagueSlot>();
    BuildClubIndex();
    char path[PATH_SIZE];
    TablePath(path, sizeof path, TablePrefix, LEAGUE_TABLE);
    RecordFile table(DATA_VERSION, LEAGUE_TABLE_HEADER);
    if (table.Open(path, RecordFile::MODE_READ)) {
        // A record whose member count does not hold is left out as a missing one would be.
        for (int i = 0; i < table.Count(); i++) {
            LeagueRecord league;
            if (!ReadLeagueAt(table, i, &league) || uint16_t(league.nationCode) != treeNation) continue;
            LeagueSlot s{};
            s.leagueId = uint32_t(table.Entry(i)->id);
            CopyTextField(s.name, league.name);
            s.nationCode = uint16_t(league.nationCode);
            s.level = uint8_t(league.optionC);
            s.clubCount = uint8_t(CountClubs(league));
            leagueLists[c]->push_back(s);
        }
        table.Close();
    }
    delete clubIndex;
    clubIndex = nullptr;
    clubNames.clear();
    clubIds.clear();
    SortLeagueList();
}

// Returns 1 when the league may be taken and 0 after naming the clubs it shares with leagues
// already in the slots. The list entries carry only a club count, so the records are read again
// from the table. A record that cannot be read counts as no clash.
int ScenarioEditor::CheckLeagueClash(int index)
{
    const int c = currentCountry;
    const std::vector<LeagueSlot>& list = *leagueLists[c];
    LeagueRecord chosen;
    if (index < 0 || index >= int(list.size()) || !ReadLeague(int(list[size_t(index)].leagueId), &chosen)) return 1;
    std::string clashes;
    for (int k = 0; k < COUNTRY_SLOTS; k++) {
        const int held = slotLeague[c][k];
        LeagueRecord other;
        if (held < 0 || held >= int(list.size()) || !ReadLeague(int(list[size_t(held)].leagueId), &other)) continue;
        for (uint32_t a = 0; a < other.clubCount; a++)
            for (uint32_t b = 0; b < chosen.clubCount; b++)
                if (strcmp(other.clubs[a].name, chosen.clubs[b].name) == 0) {
                    clashes += "\n";
                    clashes += other.clubs[a].name;
                    // Leaves the inner loop only, so the search goes on with the next club and the
                    // message names all the shared ones.
                    break;
                }
    }
    if (clashes.empty()) return 1;
    // The names are shown as they stand: they are never a format.
    ShowMessage("%s\n%s", GetText(52), clashes.c_str());
    return 0;
}

// With three or four leagues, slots 1 and 2 may not hold leagues of the same level; other slots
// and smaller shapes pass. Level 0 is exempt: two leagues of level 0 are accepted, two of level 2
// are refused with a message.
int ScenarioEditor::CheckLevels(int slot)
{
    const int c = currentCountry;
    if ((tierCount != 3 && tierCount != 4) || (slot != 1 && slot != 2)) return 1;
    const std::vector<LeagueSlot>& list = *leagueLists[c];
    const int other = slotLeague[c][slot == 1 ? 2 : 1];
    if (other < 0 || other >= int(list.size()) || chosenIndex < 0 || chosenIndex >= int(list.size())) return 1;
    const int level = list[size_t(chosenIndex)].level;
    if (level == 0 || list[size_t(other)].level != level) return 1;
    ShowNameMessage(419, GetText(229 + level));
    return 0;
}

// Runs the chooser for chosenSlot and returns 1 if the user confirmed a league, even when the
// checks below then keep it out of the slot. The list is rebuilt first, and dialogList only
// borrows it, so the list must not be replaced while the chooser is open.
int ScenarioEditor::ChooseLeague()
{
    const int c = currentCountry;
    BuildLeagueList();
    chosenIndex = -1;
    dialogList = leagueLists[c];
    const int count = int(dialogList->size());
    if (count == 0) {
        ShowMessage("%s", GetText(43));
        return 0;
    }
    // Marks are kept per league, not per visible row, so they survive scrolling.
    rowMarks = new int32_t[size_t(count)];
    for (int i = 0; i < count; i++) rowMarks[i] = -1;
    int id = -1;
    Window* window = CreatePlainListWindow(menu, &id);
    if (!window) {
        delete[] rowMarks;
        rowMarks = nullptr;
        return 0;
    }
    window->SetButtonRepeat(LIST_UP);
    window->SetButtonRepeat(LIST_DOWN);
    window->SetSliderWheel(LIST_SCROLL, 1);
    if (count > 1) AddListRowGroup(window);
    window->GadgetPrintf(LIST_TITLE, "%s", GetText(34));
    // The owner lives on this stack frame, so the window that points to it must be deleted before
    // the method returns.
    ListDialogOwner owner{this, LIST_KIND_SCENARIO_LEAGUES};
    window->userData = &owner;
    window->HideGadget(LIST_ACTION);
    listScroll = SetListScroll(window, count, 0);
    ShowRowMarks(window, count);
    Window* modal = menu->GetModalWindow();
    RunModal(menu, window, &done);
    if (modal) menu->SetModalWindow(modal);
    // The level check runs only if no clash was reported, so a refusal shows one message, not two.
    if (chosenIndex != -1 && CheckLeagueClash(chosenIndex) && CheckLevels(chosenSlot)) slotLeague[c][chosenSlot] = chosenIndex;
    // The country page waits on the same flag; left at 1, it would close along with the chooser.
    done = 0;
    menu->DeleteWindow(window);
    delete[] rowMarks;
    rowMarks = nullptr;
    dialogList = nullptr;
    Refresh();
    return chosenIndex != -1;
}

void ScenarioEditor::ShowRowMarks(Window* window, int count)
{
    for (int r = 0; r < LIST_ROWS; r++) {
        // Row r shows entry listScroll + r, so with a scroll of 4 the third row shows entry 6.
        // Rows past the end of the list are hidden.
        const int id = LIST_ROW_FIRST + r, entry = listScroll + r;
        if (entry < count && dialogList) {
            window->SetTextButtonText(id, (*dialogList)[size_t(entry)].name);
            window->SetTextButtonState(id, rowMarks[entry] != -1);
            window->ShowGadget(id);
        } else {
            window->SetTextButtonState(id, 0);
            window->HideGadget(id);
        }
    }
}

void ScenarioEditor::OnLeagueChooser(Window* window, int id, int message, MenuParam param)
{
    if (!window || !dialogList) return;
    const int c = currentCountry;
    const int count = int(dialogList->size());
    if ((message == MM_SLIDER || message == MM_SLIDER_CHANGED) && id == LIST_SCROLL) {
        listScroll = window->GetSliderPos(LIST_SCROLL, 0);
        ShowRowMarks(window, count);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id == LIST_CANCEL) {
        for (int i = 0; i < count; i++) rowMarks[i] = -1;
        chosenIndex = -1;
        done = 1;
    } else if (id == LIST_OK) {
        if (chosenIndex == -1) return;
        done = 1;
        // The flag set above is taken back if the league already fills a slot of this country or
        // has fewer than 3 of its clubs in the club table. The chooser then stays open with the
        // mark in place.
        const LeagueSlot& league = (*dialogList)[size_t(chosenIndex)];
        for (int k = 0; k < COUNTRY_SLOTS; k++)
            if (slotLeague[c][k] == chosenIndex) {
                ShowMessage("%s %s", league.name, GetText(23));
                done = 0;
            }
        if (league.clubCount < 3) {
            ShowMessage("%s", GetText(69));
            done = 0;
        }
    } else if (id == LIST_UP || id == LIST_DOWN) {
        // The position is read back from the slider, so listScroll follows what the slider
        // accepted at either end of the list.
        window->SetSliderPos(LIST_SCROLL, window->GetSliderPos(LIST_SCROLL, 0) + (id == LIST_UP ? -1 : 1), 0);
        listScroll = window->GetSliderPos(LIST_SCROLL, 0);
        ShowRowMarks(window, count);
    } else if (id >= LIST_ROW_FIRST && id < LIST_ROW_FIRST + LIST_ROWS) {
        const int entry = listScroll + id - LIST_ROW_FIRST;
        if (entry >= count) return;
        chosenIndex = -1;
        // One league at a time: a new mark takes the place of the last one.
        for (int i = 0; i < count; i++) rowMarks[i] = -1;
        // A zero param means the row was switched off: all marks are gone by now and chosenIndex
        // stays -1, so OK does nothing until another row is picked.
        if (param) {
            for (int i = 0; i < count; i++)
                if ((*dialogList)[size_t(i)].leagueId == (*dialogList)[size_t(entry)].leagueId) rowMarks[i] = i;
            chosenIndex = entry;
        }
        ShowRowMarks(window, count);
    }
}
