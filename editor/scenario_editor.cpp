// The scenario editor's scenario page: name, text, date, start year, the eight countries and the four
// competitions.
#include "editor/scenario_editor.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/nation_codes.h"
#include "database/record_file.h"
#include "editor/editor_globals.h"
#include "editor/focus_chain.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/window.h"
#include "platform/file.h"

#include <cstdlib>
#include <cstring>

#include "core/safeguards.h"

namespace {

// Runs the scenario page and turns its state into a ScenarioRecord. Run builds the page, fills it
// with defaults and stays in a modal loop until done is set; New swaps the page for a fresh one
// inside that loop. The callback finds the editor through the window's userData and sends clicks
// on to saving, the competition switches or the country editor. Per-country arrays hold the
// choices, Refresh shows them, and BuildRecord collects them with the typed texts. The snapshot
// built from the defaults is the starting state of a new scenario.
const char kFont[] = "BANKGOTHIC_08.fnt";
constexpr uint32_t LABEL_COLOUR = 0x00FFFF;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr int COUNTRY_X[4] = {125, 264, 403, 543};
constexpr int COMPETITION_X[4] = {78, 227, 369, 511};
constexpr int SWITCH_X[4] = {107, 247, 388, 529};

constexpr ScreenGadget Label(int id, int x, int y, int text) { return TextAt(id, x, y, kFont, text, LABEL_COLOUR); }
constexpr ScreenGadget PageInput(int id, int x, int y, int width)
{
    return InputAt(id, x, y, kFont, width, WHITE, 0x00FFFF, 0xC8C8C8, 0x7FFF);
}
constexpr ScreenGadget PageButton(int id, int x, int text)
{
    return TextButtonAt(id, x, 554, "BANKGOTHIC_24.fnt", text, "TXTMRK06_00.SPR", 150, SG_CENTRED, WHITE, 0x0000FF,
                        0x00FFFF);
}
// Makes three gadgets for country i, in column i % 4. Country 5 at y 271 gets its box at 264,271,
// its flag at 272,281 and its name centred on 321,347. The ids rise with i, so the click handler
// gets the country back by subtracting the first id.
#define COUNTRY_ROW(i, y)                                                                              \
    ButtonAt(SCENARIO_PAGE_COUNTRY_BOX + (i), COUNTRY_X[(i) % 4], y, "quadselbox01_00.spr"),           \
        StaticAt(SCENARIO_PAGE_FLAG + (i), COUNTRY_X[(i) % 4] + 8, (y) + 10, "neutralflag94x64.spr"), \
        TextAt(SCENARIO_PAGE_NATION_NAME + (i), COUNTRY_X[(i) % 4] + 57, (y) + 76, kFont, 47, WHITE, SG_CENTRED)
// A switch with the competition's name input below it: competition 2 has its switch at 388,396 and
// its input at 369,472.
#define COMPETITION(k)                                                                                      \
    ButtonAt(SCENARIO_PAGE_SWITCH + (k), SWITCH_X[k], 396, "quadselbox02_00.spr", SG_TOGGLE),               \
        PageInput(SCENARIO_PAGE_COMPETITION + (k), COMPETITION_X[k], 472, 130)

const ScreenGadget kScenarioPage[] = {
    TextAt(SCENARIO_PAGE_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 386, WHITE),
    Label(SCENARIO_PAGE_LABEL_NAME, 240, 72, 308),
    StaticAt(SCENARIO_PAGE_EDIT_ICON, 318, 66, "editicon.spr"),
    PageInput(SCENARIO_PAGE_NAME, 342, 70, 189),
    Label(SCENARIO_PAGE_LABEL_TEXT, 240, 92, 305),
    StaticAt(SCENARIO_PAGE_EDIT_ICON + 1, 318, 86, "editicon.spr"),
    PageInput(SCENARIO_PAGE_TEXT, 341, 90, 189),
    Label(SCENARIO_PAGE_LABEL_DATE, 240, 113, 316),
    TextAt(SCENARIO_PAGE_DATE, 342, 113, kFont, NO_TEXT, WHITE),
    Label(SCENARIO_PAGE_LABEL_START_YEAR, 540, 113, 411),
    StaticAt(SCENARIO_PAGE_EDIT_ICON + 2, 610, 109, "editicon.spr"),
    PageInput(SCENARIO_PAGE_START_YEAR, 634, 113, 38),
    Label(SCENARIO_PAGE_LABEL_COUNTRIES, 125, 152, 340),
    COUNTRY_ROW(0, 171), COUNTRY_ROW(1, 171), COUNTRY_ROW(2, 171), COUNTRY_ROW(3, 171),
    COUNTRY_ROW(4, 271), COUNTRY_ROW(5, 271), COUNTRY_ROW(6, 271), COUNTRY_ROW(7, 271),
    Label(SCENARIO_PAGE_LABEL_COMPETITIONS, 78, 378, 329),
    StaticAt(SCENARIO_PAGE_CUP_LEFT, 16, 402, "Pok064_01.spr"),
    StaticAt(SCENARIO_PAGE_CUP_RIGHT, 680, 402, "Pok064_03.spr"),
    COMPETITION(0), COMPETITION(1), COMPETITION(2), COMPETITION(3),
    SliderAt(SCENARIO_PAGE_RULE, 16, 540, 768, "relief01_00.spr", SG_GAUGE),
    PageButton(SCENARIO_PAGE_LOAD, 18, 461),
    PageButton(SCENARIO_PAGE_SAVE, 181, 368),
    PageButton(SCENARIO_PAGE_NEW, 425, 462),
    PageButton(SCENARIO_PAGE_BACK, 600, 463),
};
#undef COUNTRY_ROW
#undef COMPETITION

// The cast is unchecked, so only a ScenarioEditor may be stored in userData. Messages that come
// before it is set find null and are dropped.
ScenarioEditor* Owner(Window* window) { return window ? static_cast<ScenarioEditor*>(window->userData) : nullptr; }

void TodaysDate(uint16_t* day, uint16_t* month, uint16_t* year)
{
    const platform::CalendarTime now = platform::ToCalendar(-1, true);
    *day = uint16_t(now.day);
    *month = uint16_t(now.month);
    *year = uint16_t(now.year);
}

}  // namespace

const ScreenTable SCENARIO_PAGE_TABLE = MakeScreenTable("scenario page", kScenarioPage);

Window* CreateScenarioPage(MenuSystem* menu, WindowCallback callback, const ScreenTable& table,
                           std::initializer_list<int> unclickable, int* id)
{
    *id = menu->CreateRequester("Editor.tga", callback);
    Window* window = menu->FindWindow(*id);
    // Looking the id up also catches a requester that could not be created.
    if (!window) return nullptr;
    AddScreenGadgets(window, table.rows, table.count);
    // Done after the gadgets were added, since a gadget has to exist before its click can be
    // turned off.
    for (int picture : unclickable) window->SetGadgetClickable(picture, 0);
    return window;
}

Window* CreateScenarioWindow(MenuSystem* menu, int* id)
{
    // The flags lie over their boxes: the click goes through to the box.
    return CreateScenarioPage(menu, ScenarioPageCallback, SCENARIO_PAGE_TABLE,
                              {SCENARIO_PAGE_FLAG, SCENARIO_PAGE_FLAG + 1, SCENARIO_PAGE_FLAG + 2, SCENARIO_PAGE_FLAG + 3,
                               SCENARIO_PAGE_FLAG + 4, SCENARIO_PAGE_FLAG + 5, SCENARIO_PAGE_FLAG + 6, SCENARIO_PAGE_FLAG + 7},
                              id);
}

void ScenarioPageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    if (ScenarioEditor* owner = Owner(window)) owner->OnScenarioPage(window, int(id), message, param);
}

int NextFreeScenarioId(const char* table)
{
    char path[TABLE_PATH_SIZE * 2];
    TablePath(path, sizeof path, TablePrefix, table);
    RecordFile file(DATA_VERSION, SCENARIO_TABLE_HEADER);
    if (!file.Open(path, RecordFile::MODE_READ)) return 0;
    const int id = file.NextFreeId();
    file.Close();
    return id;
}

ScenarioEditor::ScenarioEditor(MenuSystem* menu)
    : menu(menu), pageWindowId(-1), pageWindow(nullptr), countryWindow(nullptr), countryWindowId(-1), done(0),
      leagueLists{}, dialogList(nullptr), clubIndex(nullptr), rowMarks(nullptr), chosenIndex(-1), chosenSlot(0),
      scenarioId(0), openPopup(0), tierCount(1), treeNation(DEFAULT_NATION_CODE), currentCountry(0), snapshot{},
      leaving(0), focusChain(-1), startYear(2000), loaded(0), listScroll(0)
{
    // The league lists must already be null here, which the initialiser list sees to, because
    // ResetState deletes whatever they point to.
    ResetState();
}

ScenarioEditor::~ScenarioEditor()
{
    // Found by id, as Run normally has deleted the page already. The menu system is used
    // throughout this destructor, so it must outlive the editor.
    if (Window* page = menu->FindWindow(pageWindowId)) menu->DeleteWindow(page);
    menu->ReleaseSprite(&structurePicture);
    menu->ReleaseSprite(&treeFlag);
    for (SpriteInfo& flag : countryFlags) menu->ReleaseSprite(&flag);
    for (auto*& list : leagueLists) {
        delete list;
        list = nullptr;
    }
    delete clubIndex;
    delete[] rowMarks;
}

void ScenarioEditor::ResetState()
{
    // Each reset asks the table for a free id, so a new scenario does not take over the id of the
    // one edited before.
    scenarioId = NextFreeScenarioId(SCENARIO_TABLE);
    for (int c = 0; c < SCENARIO_COUNTRIES; c++) {
        for (int k = 0; k < COUNTRY_SLOTS; k++) {
            // -1 marks a slot without a league, as 0 is a valid index into the country's list.
            slotLeague[c][k] = -1;
            exchange[c][k] = 0;
            places[c][k] = 0;
            competitionMap[c][k] = -1;
        }
        cupSwitch[c] = 0;
        shape[c] = 0;
        nation[c] = 0;
        countryOption[c] = 1;
        CopyString(countryName[c], GetText(75));
        // New forgets the lists as well: they are built again when a nation is chosen.
        delete leagueLists[c];
        leagueLists[c] = nullptr;
    }
    // The flags tell what is switched off, so zero offers the four competitions.
    for (int32_t& off : competitionOff) off = 0;
    treeNation = DEFAULT_NATION_CODE;
    currentCountry = 0;
    chosenSlot = 0;
}

void ScenarioEditor::BuildPage()
{
    // The entry for the former page goes first, so the focus chain does not keep a window that is
    // being replaced.
    if (GlobalFocusChain) GlobalFocusChain->Remove(focusChain);
    focusChain = -1;
    pageWindow = CreateScenarioWindow(menu, &pageWindowId);
    if (!pageWindow) return;
    // From here on the page's messages reach this editor.
    pageWindow->userData = this;
    if (GlobalFocusChain) {
        GlobalFocusChain->SetCurrentWindow(pageWindow);
        // The 7 is the number of gadget ids that follow; an input added to or taken from the list
        // has to change it too.
        focusChain = GlobalFocusChain->Add(pageWindow, 9, 7, SCENARIO_PAGE_NAME, SCENARIO_PAGE_TEXT,
                                           SCENARIO_PAGE_START_YEAR, SCENARIO_PAGE_COMPETITION,
                                           SCENARIO_PAGE_COMPETITION + 1, SCENARIO_PAGE_COMPETITION + 2,
                                           SCENARIO_PAGE_COMPETITION + 3);
    }
}

void ScenarioEditor::Run()
{
    BuildPage();
    if (!pageWindow) return;
    // PreparePage writes the defaults and takes the snapshot, and Refresh then shows flags and
    // switches, so the page is complete when the loop starts.
    PreparePage();
    Refresh();
    RunModal(menu, pageWindow, &done);
    // New may have replaced the page while the loop ran, so the current one is found by the id it
    // left behind.
    if (Window* page = menu->FindWindow(pageWindowId)) menu->DeleteWindow(page);
    pageWindow = nullptr;
    pageWindowId = -1;
    if (GlobalFocusChain) GlobalFocusChain->Remove(focusChain);
    focusChain = -1;
    // Cleared for the next Run, whose loop would otherwise find the flag already set.
    done = 0;
}

void ScenarioEditor::New()
{
    // Called from a click while Run's modal loop is still going, so it changes the page underneath
    // that loop and does not return to Run for it.
    if (GlobalFocusChain) GlobalFocusChain->Remove(focusChain);
    focusChain = -1;
    if (Window* page = menu->FindWindow(pageWindowId)) menu->DeleteWindow(page);
    pageWindow = nullptr;
    pageWindowId = -1;
    countryWindow = nullptr;
    countryWindowId = -1;
    done = 0;
    ResetState();
    // Cleared before PreparePage, whose BuildRecord would otherwise take the old scenario's date
    // and not today's.
    loaded = 0;
    BuildPage();
    if (!pageWindow) {
        // Without a page nothing could be clicked any more, so Run's loop is told to end.
        done = 1;
        return;
    }
    PreparePage();
    Refresh();
    // The loop is already running and will not start afresh for this page, so showing it and
    // making it modal is done here.
    menu->ShowWindow(pageWindowId);
    menu->SetModalWindow(pageWindow);
}

void ScenarioEditor::PreparePage()
{
    Window* w = pageWindow;
    w->HideGadget(SCENARIO_PAGE_LOAD);
    for (int32_t& cup : cupSwitch) cup = 0;
    w->SetInputMaxLength(SCENARIO_PAGE_NAME, MAX_DATA_SET_NAME);
    w->SetInputMaxLength(SCENARIO_PAGE_TEXT, 18);
    for (int k = 0; k < SCENARIO_COMPETITIONS; k++) {
        w->SetInputMaxLength(SCENARIO_PAGE_COMPETITION + k, 18);
        w->SetInputText(SCENARIO_PAGE_COMPETITION + k, GetText(71 + k));
    }
    w->SetInputText(SCENARIO_PAGE_NAME, GetText(0));
    w->SetInputText(SCENARIO_PAGE_TEXT, GetText(0));
    startYear = 2000;
    w->GadgetPrintf(SCENARIO_PAGE_START_YEAR, "%d", startYear);
    uint16_t day, month, year;
    TodaysDate(&day, &month, &year);
    w->GadgetPrintf(SCENARIO_PAGE_DATE, "%02d.%02d.%d", day, month, year);
    // Taken once the defaults stand in the inputs, because BuildRecord reads the texts from the
    // page.
    BuildRecord(&snapshot);
    if (!ScenarioMode) return;
    // Locks whatever gadgets exist in this id range. The country boxes and Back are released
    // afterwards; the other way round this loop would lock them again.
    for (int id = 0; id <= 9999; id++)
        if (w->FindGadget(id)) w->SetGadgetClickable(id, 0);
    for (int i = 0; i < SCENARIO_COUNTRIES; i++) w->SetGadgetClickable(SCENARIO_PAGE_COUNTRY_BOX + i, 1);
    w->SetGadgetClickable(SCENARIO_PAGE_BACK, 1);
    w->HideGadgets(3, SCENARIO_PAGE_LOAD, SCENARIO_PAGE_SAVE, SCENARIO_PAGE_NEW);
    Load(SCENARIO_TABLE, 1);
}

void ScenarioEditor::Refresh()
{
    // While a country is being edited its page is the one to show, although the scenario page
    // still exists.
    if (countryWindow) RefreshCountryPage();
    else if (pageWindow) RefreshScenarioPage();
}

void ScenarioEditor::RefreshScenarioPage()
{
    Window* w = pageWindow;
    for (int i = 0; i < SCENARIO_COUNTRIES; i++) {
        char name[CACHE_KEY_SIZE];
        if (nation[i] != 0) {
            // The nation number is padded to two digits: 7 gives "flag94x64_07.spr".
            FormatString(name, sizeof name, "flag94x64_%02d.spr", nation[i]);
            w->SetText(SCENARIO_PAGE_NATION_NAME + i, GetText(NationTextNumber(nation[i])));
        } else {
            // A country without nation leaves the scenario; its slots keep their values.
            delete leagueLists[i];
            // A null list is what makes BuildRecord leave this country's block unused.
            leagueLists[i] = nullptr;
            CopyString(name, "neutralflag94x64.spr");
            w->SetText(SCENARIO_PAGE_NATION_NAME + i, GetText(47));
        }
        // The old flag is given back before the same SpriteInfo is filled again, or its reference
        // would be lost.
        menu->ReleaseSprite(&countryFlags[i]);
        // When the picture cannot be had, the gadget's image is cleared, so it does not go on
        // showing the sprite just released.
        if (menu->GetSprite(name, 0, &countryFlags[i])) w->SetStaticImage(SCENARIO_PAGE_FLAG + i, countryFlags[i].sprite);
        else w->SetStaticImage(SCENARIO_PAGE_FLAG + i, nullptr);
    }
    // A pressed button means switched off.
    for (int k = 0; k < SCENARIO_COMPETITIONS; k++) w->SetButtonState(SCENARIO_PAGE_SWITCH + k, competitionOff[k]);
}

void ScenarioEditor::OnScenarioPage(Window* window, int id, int message, MenuParam)
{
    if (!window) return;
    // This message and the next are posted by the button branch further down, which puts the work
    // off until the click has been dealt with.
    if (message == SCENARIO_MESSAGE_SAVE) {
        Save(SCENARIO_TABLE, 0);
        return;
    }
    if (message == SCENARIO_MESSAGE_LOAD) {
        AskSave(0);
        Load(SCENARIO_TABLE, 0);
        return;
    }
    if ((message == MM_EDIT || message == MM_EDIT_CANCEL) && id == SCENARIO_PAGE_START_YEAR) {
        const char* typed = window->GetInputText(SCENARIO_PAGE_START_YEAR);
        // Empty or non-numeric text counts as 0 and is raised to MIN_START_YEAR. A cancelled edit
        // goes the same way, so the input shows the year that was taken.
        int year = atoi(typed ? typed : "");
        if (year < MIN_START_YEAR) year = MIN_START_YEAR;
        if (year > MAX_START_YEAR) year = MAX_START_YEAR;
        startYear = year;
        window->GadgetPrintf(SCENARIO_PAGE_START_YEAR, "%d", startYear);
        return;
    }
    if (message != MM_BUTTON) return;
    if (id == SCENARIO_PAGE_SAVE || id == SCENARIO_PAGE_LOAD) {
        // The save runs after the button has let go of the mouse.
        menu->SetActiveGadget(nullptr, 0);
        window->PostMessage(0, id == SCENARIO_PAGE_SAVE ? SCENARIO_MESSAGE_SAVE : SCENARIO_MESSAGE_LOAD, 0);
    } else if (id == SCENARIO_PAGE_BACK) {
        AskSave(0);
        done = 1;
    } else if (id == SCENARIO_PAGE_NEW) {
        AskSave(0);
        New();
    } else if (id >= SCENARIO_PAGE_SWITCH && id < SCENARIO_PAGE_SWITCH + SCENARIO_COMPETITIONS) {
        const int k = id - SCENARIO_PAGE_SWITCH;
        // The competitions form two pairs. Switching 1 off takes 0 with it, and a click on 0 then
        // has no effect until 1 is on again; 3 and 2 behave alike.
        if (competitionOff[k]) {
            // Competition 0 needs competition 1, competition 2 needs 3.
            if (!(k == 0 && competitionOff[1]) && !(k == 2 && competitionOff[3])) competitionOff[k] = 0;
        } else {
            // The columns of places are numbered by offered competition, not by competition, so
            // the counts would belong to the wrong ones after one drops out. They are cleared for
            // the whole scenario.
            for (auto& row : places)
                for (int32_t& p : row) p = 0;
            if (k == 1) competitionOff[0] = 1;
            if (k == 3) competitionOff[2] = 1;
            competitionOff[k] = 1;
        }
        // Also sets the buttons from the flags again, so a refused click does not leave its toggle
        // in the wrong position.
        Refresh();
    } else if (id >= SCENARIO_PAGE_COUNTRY_BOX && id < SCENARIO_PAGE_COUNTRY_BOX + SCENARIO_COUNTRIES) {
        const int i = id - SCENARIO_PAGE_COUNTRY_BOX;
        currentCountry = i;
        // EditCountry works on treeNation and currentCountry. The nation is copied in before and
        // back after it, and Refresh then drops the country's league list if no nation was left.
        treeNation = nation[i];
        EditCountry();
        nation[i] = treeNation;
        Refresh();
    }
}

const char* ScenarioEditor::InputText(int id)
{
    const char* text = pageWindow ? pageWindow->GetInputText(id) : nullptr;
    // A missing page or input reads as empty text, so callers can hand the result straight to
    // strcmp and atoi.
    return text ? text : "";
}

int ScenarioEditor::OfferedCompetitions(int offered[SCENARIO_COMPETITIONS])
{
    // Packs the numbers of the usable competitions to the front; entries from the returned count
    // on are not set. A competition drops out when it is switched off or its name is text 47.
    int n = 0;
    for (int k = 0; k < SCENARIO_COMPETITIONS; k++)
        if (!competitionOff[k] && strcmp(InputText(SCENARIO_PAGE_COMPETITION + k), GetText(47)) != 0) offered[n++] = k;
    return n;
}

void ScenarioEditor::BuildRecord(ScenarioRecord* rec)
{
    *rec = ScenarioRecord{};
    SetScenarioText(rec, SF_TEXT, InputText(SCENARIO_PAGE_TEXT));
    SetScenarioText(rec, SF_NAME, InputText(SCENARIO_PAGE_NAME));
    // A loaded scenario keeps the date it was stored with; a new one takes today's.
    if (loaded) {
        rec->day = snapshot.day;
        rec->month = snapshot.month;
        rec->year = snapshot.year;
    } else {
        TodaysDate(&rec->day, &rec->month, &rec->year);
    }
    // Building a record also renews the date shown on the page, so the call is not free of side
    // effects.
    if (pageWindow) pageWindow->GadgetPrintf(SCENARIO_PAGE_DATE, "%02d.%02d.%d", rec->day, rec->month, rec->year);
    for (int k = 0; k < SCENARIO_COMPETITIONS; k++) {
        SetScenarioText(rec, SF_COMPETITION_NAME, InputText(SCENARIO_PAGE_COMPETITION + k), 0, 0, k);
        rec->competitionOff[k] = uint32_t(competitionOff[k]);
    }
    rec->startYear = uint32_t(atoi(InputText(SCENARIO_PAGE_START_YEAR)));
    int offered[SCENARIO_COMPETITIONS];
    // With only competition 0 off, offered is 1, 2, 3. A country's places 0, 1 and 2 then go to
    // competitions 1, 2 and 3, and competition 0 keeps its zero.
    const int offeredCount = OfferedCompetitions(offered);
    for (int c = 0; c < SCENARIO_COUNTRIES; c++) {
        const std::vector<LeagueSlot>* list = leagueLists[c];
        // A country without a list keeps the zeroed block, with inUse 0, whatever its slots still
        // hold.
        if (!list) continue;
        CountryBlock& b = rec->countries[c];
        b.inUse = 1;
        b.nationCode = uint16_t(nation[c]);
        b.shape = uint16_t(shape[c]);
        b.option = uint32_t(countryOption[c]);
        // Each offered competition takes its row's count; the others stay 0.
        for (int n = 0; n < offeredCount; n++) b.places[offered[n]] = uint32_t(places[c][n]);
        b.cupSwitch = uint32_t(cupSwitch[c]);
        SetScenarioText(rec, SF_COUNTRY_NAME, countryName[c], c);
        int written = 0;
        for (int k = 0; k < COUNTRY_SLOTS; k++) {
            const int index = slotLeague[c][k];
            // Skips empty slots and also an index that no longer fits the list, for instance after
            // a shorter one was built.
            if (index < 0 || index >= int(list->size())) continue;
            // A copy, so the changes below go into the record and the editor's own list stays as
            // it is.
            LeagueSlot s = (*list)[size_t(index)];
            s.used = 1;
            s.level = 0;
            s.exchange = uint16_t(exchange[c][k]);
            // Stored at its own position, so gaps between slots are kept.
            b.slots[k] = s;
            written++;
        }
        // Counts the filled slots and is not the last position in use: with slots 0 and 3 filled
        // it is 2.
        b.slotCount = uint16_t(written);
    }
}
