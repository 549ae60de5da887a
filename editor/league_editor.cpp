// The league editor's page: its layout, building and refreshing it, and its handler.
#include "editor/league_editor.h"

#include "core/language.h"
#include "core/strings.h"
#include "database/nation_codes.h"
#include "editor/club_editor.h"
#include "editor/editor_globals.h"
#include "editor/focus_chain.h"
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "menu/menu_system.h"
#include "menu/modal_loop.h"
#include "menu/requester.h"
#include "menu/style_block.h"
#include "menu/text_gadget.h"
#include "menu/window.h"

#include "core/safeguards.h"

namespace {

const char kFont[] = "BANKGOTHIC_08.fnt";
const char kBigFont[] = "BANKGOTHIC_24.fnt";
const char kStrengthFont[] = "BANKGOTHIC_12.fnt";
// The red component sits in the lowest byte, so 0x00FFFF is red plus green and 0x0000FF is pure
// red, the reverse of the usual 0xRRGGBB order.
constexpr uint32_t WHITE = 0xFFFFFF, YELLOW = 0x00FFFF, GREY = 0xC8C8C8, RED = 0x0000FF, CARET = 0x007FFF;
constexpr int FLAG_X = 669, FLAG_Y = 110;
// A count field starts at COUNT_RIGHT - COUNT_WIDTH, which is 403 - 60 = 343, and is right-aligned
// over its 60 pixels, so numbers of different lengths all end at x 403.
constexpr int COUNT_RIGHT = 403, COUNT_WIDTH = 60;
constexpr int POPUP_WIDTH = 170, BUTTON_WIDTH = 200, PAGE_BUTTON_WIDTH = 160, MEMBER_WIDTH = 230;

constexpr ScreenGadget Label(int id, int x, int y, int text) { return TextAt(id, x, y, kFont, text, YELLOW); }
constexpr ScreenGadget PopupButton(int id, int y)
{
    // The text stays empty here because Refresh writes the current choice.
    return TextButtonAt(id, 438, y, kFont, NO_TEXT, "txtbutsel00_00.spr", POPUP_WIDTH, SG_CENTRED, WHITE, YELLOW, GREY);
}
constexpr ScreenGadget Count(int id, int y) { return TextAt(id, COUNT_RIGHT - COUNT_WIDTH, y, kFont, NO_TEXT, WHITE, 0, COUNT_WIDTH); }
constexpr ScreenGadget ClubButton(int id, int x, int y, int text)
{
    return TextButtonAt(id, x, y, kFont, text, "TXTBUTTON01_00.spr", BUTTON_WIDTH, SG_CENTRED, WHITE, YELLOW, GREY);
}
constexpr ScreenGadget PageButton(int id, int x, int text)
{
    return TextButtonAt(id, x, 554, kBigFont, text, "TXTMRK06_00.SPR", PAGE_BUTTON_WIDTH, SG_CENTRED, WHITE, RED, YELLOW);
}
// Member rows 0-9 on the left, 10-19 on the right.
constexpr ScreenGadget MemberRows(int first, int x)
{
    // Ten rows, 17 pixels apart, run from y 290 to 443 and so stay inside the frame bars, which
    // span 280 to 464. The second column passes first = 10 so that its ids go on at 5010; OnPage
    // and Refresh rely on row id minus LEAGUE_MEMBER_ROW being the index into members.
    return Repeated(TextButtonAt(LEAGUE_MEMBER_ROW + first, x, 290, kFont, NO_TEXT, "txtmrk02_00.spr", MEMBER_WIDTH,
                                 SG_TOGGLE, WHITE, YELLOW, GREY),
                    10, 17);
}
constexpr ScreenGadget StrengthColumn(int first, int x)
{
    return Repeated(TextAt(LEAGUE_MEMBER_STRENGTH + first, x, 287, kStrengthFont, NO_TEXT, YELLOW, SG_CENTRED), 10, 17);
}
constexpr ScreenGadget FrameBar(int id, int x, int y, int length, bool vertical)
{
    // The frame's bars are sliders in gauge form, which gives a border of any length from one
    // relief sprite.
    return SliderAt(id, x, y, length, vertical ? "relief02_00.spr" : "relief01_00.spr",
                    SG_GAUGE | (vertical ? uint32_t(SG_VERTICAL) : 0u));
}

const ScreenGadget kLeaguePage[] = {
    TextAt(LEAGUE_TITLE, 274, 6, "SERPENTINELIGHT_32.fnt", 336, WHITE),
    StaticAt(LEAGUE_NAME_FRAME_LEFT, 333, 89, "txtarray01_00.spr"),
    StaticAt(LEAGUE_NAME_FRAME_RIGHT, 389, 89, "txtarray03_00.spr"),
    StaticAt(LEAGUE_NAME_ICON, 318, 86, "editicon.spr"),
    Label(LEAGUE_NAME_LABEL, 200, 92, 308),
    InputAt(LEAGUE_NAME, 341, 91, kFont, 190, WHITE, YELLOW, GREY, CARET),
    Label(LEAGUE_NATION_LABEL, 341, 119, 334),
    TextButtonAt(LEAGUE_NATION, 438, 116, kFont, NO_TEXT, "txtbutsel00_00.spr", POPUP_WIDTH, SG_CENTRED, WHITE, YELLOW, GREY),
    PopupButton(LEAGUE_OPTION_A, 145),
    PopupButton(LEAGUE_OPTION_B, 169),
    PopupButton(LEAGUE_OPTION_C, 193),
    PopupButton(LEAGUE_OPTION_D, 217),
    Label(LEAGUE_MATCH_DAYS_LABEL, 200, 146, 300),
    Label(LEAGUE_MATCHES_PER_DAY_LABEL, 200, 170, 298),
    Label(LEAGUE_AVERAGE_LABEL, 200, 194, 314),
    Label(LEAGUE_CLUB_COUNT_LABEL, 200, 218, 297),
    Count(LEAGUE_MATCH_DAYS, 146),
    Count(LEAGUE_MATCHES_PER_DAY, 170),
    Count(LEAGUE_AVERAGE, 194),
    Count(LEAGUE_CLUB_COUNT, 218),
    StaticAt(LEAGUE_MEMBERS_BAR, 64, 243, "txtarray02_00.spr"),
    Label(LEAGUE_MEMBERS_HEADING, 72, 244, 402),
    Label(LEAGUE_CLUB_HEADING_LEFT, 72, 264, 347),
    Label(LEAGUE_CLUB_HEADING_RIGHT, 385, 264, 347),
    TextAt(LEAGUE_STRENGTH_HEADING_LEFT, 329, 264, kFont, 384, YELLOW, SG_CENTRED),
    TextAt(LEAGUE_STRENGTH_HEADING_RIGHT, 642, 264, kFont, 384, YELLOW, SG_CENTRED),
    FrameBar(LEAGUE_FRAME_TOP, 60, 280, 640, false),
    FrameBar(LEAGUE_FRAME_BOTTOM, 60, 460, 640, false),
    FrameBar(LEAGUE_FRAME_LEFT, 60, 280, 184, true),
    FrameBar(LEAGUE_FRAME_RIGHT, 696, 280, 184, true),
    MemberRows(0, 72),
    MemberRows(10, 385),
    StrengthColumn(0, 329),
    StrengthColumn(10, 642),
    ClubButton(LEAGUE_ADD_CLUBS, 116, 465, 399),
    ClubButton(LEAGUE_REMOVE_CLUBS, 344, 465, 398),
    ClubButton(LEAGUE_EDIT_CLUB, 232, 498, 397),
    PageButton(LEAGUE_LOAD, 18, 461),
    PageButton(LEAGUE_SAVE, 181, 368),
    PageButton(LEAGUE_NEW, 425, 462),
    PageButton(LEAGUE_LEAVE, 600, 463),
};

// OnPage looks here to tell an option button from the page's other gadgets.
const int kOptionButtons[] = {LEAGUE_OPTION_A, LEAGUE_OPTION_B, LEAGUE_OPTION_C, LEAGUE_OPTION_D};

// The choices of an option pop-up: its first language text and how many follow.
struct OptionTexts {
    // The texts of one option are consecutive, so the text of choice n is first + n.
    int first, count;
};
// Refresh adds the option's value to the same first numbers, so both places must change together.
// For example, option C at value 2 shows text 229 + 2 = 231. The default case stands for
// LEAGUE_OPTION_D, because OnPage passes only the four option ids.
OptionTexts OptionTextsOf(int id)
{
    switch (id) {
    case LEAGUE_OPTION_A: return {239, 2};
    case LEAGUE_OPTION_B: return {236, 2};
    case LEAGUE_OPTION_C: return {229, 3};
    default: return {233, 2};
    }
}

}  // namespace

const ScreenTable LEAGUE_PAGE_TABLE = MakeScreenTable("league page", kLeaguePage);

// The id is stored before the window is looked up, so it is written even when null is returned.
// The caller has to set userData afterwards, since LeaguePageCallback ignores messages until then.
Window* CreateLeaguePageWindow(MenuSystem* menu, int32_t* id)
{
    *id = menu->CreateRequester("Editor.tga", LeaguePageCallback);
    Window* window = menu->FindWindow(*id);
    if (!window) return nullptr;
    AddScreenGadgets(window, LEAGUE_PAGE_TABLE.rows, LEAGUE_PAGE_TABLE.count);
    for (int id : {LEAGUE_MATCH_DAYS, LEAGUE_MATCHES_PER_DAY, LEAGUE_AVERAGE, LEAGUE_CLUB_COUNT})
        window->SetTextStyle(id, ALIGN_RIGHT, COUNT_WIDTH, 0, VERTICAL_TOP);
    // The flag follows the nation: Refresh adds it.
    return window;
}

// The window carries its editor in userData, which BuildPage sets once the window exists. Messages
// that come before that are dropped here.
void LeaguePageCallback(Window* window, MenuParam id, int message, MenuParam param)
{
    auto* editor = window ? static_cast<LeagueEditor*>(window->userData) : nullptr;
    if (editor) editor->OnPage(window, int(id), message, param);
}

// Only the state is set up here; the window and the League are made by BuildPage, which Run calls.
LeagueEditor::LeagueEditor(MenuSystem* menu)
    : menu(menu), windowId(-1), window(nullptr), done(0), league(nullptr), leagueId(NextFreeLeagueId(LEAGUE_TABLE)),
      markedRow(-1), openPopup(0), nationCode(DEFAULT_NATION_CODE), averageRating(0), chooserCount(0),
      dialogNationCode(DEFAULT_NATION_CODE), dialogNationFilter(0), snapshot{}, leaving(0), membersChanged(0),
      optionC(0), optionB(0), optionA(0), focusChainId(-1), optionD(0), questionMarkShown(0), dialogScroll(0),
      saveFailed(0)
{
}

// DeletePage leaves league null, so the delete does nothing after a finished Run.
LeagueEditor::~LeagueEditor()
{
    if (previewSprite.sprite) menu->ReleaseSprite(&previewSprite);
    delete league;
}

// The order matters. PreparePage and Refresh write to and read from the League, so it is made
// first, and the snapshots come last so that the defaults they fill in count as the unchanged
// state. When the window cannot be had, the method returns before making a League and leaves
// window null, which callers test.
void LeagueEditor::BuildPage()
{
    if (GlobalFocusChain && focusChainId != -1) GlobalFocusChain->Remove(focusChainId);
    focusChainId = -1;
    window = CreateLeaguePageWindow(menu, &windowId);
    if (!window) return;
    window->userData = this;
    delete league;
    league = new League();
    PreparePage();
    Refresh();
    BuildClubList();
    TakeSnapshot();
    if (GlobalFocusChain) {
        GlobalFocusChain->SetCurrentWindow(window);
        focusChainId = GlobalFocusChain->Add(window, 9, 1, LEAGUE_NAME);
    }
    SnapshotMembers();
}

// The focus chain is removed while its window still exists. Pointers and ids are then reset, so a
// second call finds nothing left to delete.
void LeagueEditor::DeletePage()
{
    if (GlobalFocusChain && focusChainId != -1) GlobalFocusChain->Remove(focusChainId);
    focusChainId = -1;
    delete league;
    league = nullptr;
    if (window) menu->DeleteWindow(window);
    window = nullptr;
    windowId = -1;
}

void LeagueEditor::Run()
{
    BuildPage();
    if (!window) return;
    // RunModal works until done is set. NewLeague may have exchanged the page meanwhile, and
    // DeletePage goes by the member window, so it deletes whichever page is current.
    RunModal(menu, window, &done);
    DeletePage();
}

// Drops the current league without asking, so OnPage calls AskSave first. All values are reset
// before BuildPage, because its Refresh shows them and its snapshot records them.
void LeagueEditor::NewLeague()
{
    membersChanged = 0;
    DeletePage();
    optionA = optionB = optionC = optionD = 0;
    done = 0;
    // The id is fetched anew, since saving the previous league may have taken the one held so far.
    leagueId = NextFreeLeagueId(LEAGUE_TABLE);
    markedRow = -1;
    members.clear();
    // These pointers lead into clubList, which BuildPage has filled again, so they are dropped
    // before that.
    memberSet.clear();
    nationCode = DEFAULT_NATION_CODE;
    averageRating = 0;
    BuildPage();
    if (!window) return;
    // The loop that runs goes on with the new page.
    menu->ShowWindow(windowId);
    menu->SetModalWindow(window);
}

void LeagueEditor::PreparePage()
{
    if (league) CopyString(league->name, GetText(0));
    if (!window) return;
    // In a scenario the page only serves to view leagues and edit clubs. Every gadget with an id
    // below 10000 is first made unclickable, then the member rows and the edit, load and leave
    // buttons are enabled again; the other order would disable those too.
    if (ScenarioMode) {
        for (int i = 0; i < window->gadgets.Count(); i++)
            if (Gadget* g = window->gadgets.InCreationOrder(i); g && g->id < 10000) window->SetGadgetClickable(g->id, 0);
        for (int r = 0; r < LEAGUE_MEMBER_ROWS; r++) window->SetGadgetClickable(LEAGUE_MEMBER_ROW + r, 1);
        for (int id : {LEAGUE_EDIT_CLUB, LEAGUE_LOAD, LEAGUE_LEAVE}) window->SetGadgetClickable(id, 1);
        // The first argument is the number of ids that follow, and must match them. The same holds
        // for ShowGadgets.
        window->HideGadgets(4, LEAGUE_ADD_CLUBS, LEAGUE_REMOVE_CLUBS, LEAGUE_SAVE, LEAGUE_NEW);
        window->GadgetPrintf(LEAGUE_TITLE, "%s", GetText(422));
        window->SetTextButtonText(LEAGUE_EDIT_CLUB, GetText(425));
    }
    window->SetInputMaxLength(LEAGUE_NAME, LEAGUE_NAME_LENGTH);
    window->SetInputText(LEAGUE_NAME, GetText(0));
}

// Brings the derived values and the whole page in line with the editor's fields. Sorting comes
// first, because row i shows members[i] and the handlers turn a marked row straight into that
// index. Without a window, the sorting, option B and the average are still updated.
void LeagueEditor::Refresh()
{
    SortMembers();
    // Option B exists for at most ten members. With an eleventh it falls back to choice 0 and its
    // button is hidden below, so a choice made earlier does not linger unseen.
    if (MemberCount() > 10) optionB = 0;
    averageRating = AverageOfMembers();
    if (!window) return;
    window->SetTextButtonText(LEAGUE_OPTION_A, GetText(239 + optionA));
    window->SetTextButtonText(LEAGUE_OPTION_C, GetText(229 + optionC));
    if (MemberCount() <= 10) {
        window->ShowGadget(LEAGUE_OPTION_B);
        window->SetTextButtonText(LEAGUE_OPTION_B, GetText(236 + optionB));
    } else {
        window->HideGadget(LEAGUE_OPTION_B);
    }
    window->SetTextButtonText(LEAGUE_OPTION_D, GetText(233 + optionD));
    window->SetTextButtonText(LEAGUE_NATION, GetText(NationTextNumber(nationCode)));

    char flag[32];
    // The code is padded to two digits, so nation code 7 gives "flag32x22_07.ani". The old flag is
    // removed first because the new one reuses its id; if the animation cannot be added, the page
    // simply has no flag.
    FormatString(flag, sizeof flag, "flag32x22_%02d.ani", nationCode);
    window->RemoveGadget(LEAGUE_FLAG);
    if (window->AddAnimation(LEAGUE_FLAG, FLAG_X, FLAG_Y, flag)) {
        window->SetGadgetClickable(LEAGUE_FLAG, 0);
        window->PlayStaticAnimation(LEAGUE_FLAG, 0);
    }

    window->GadgetPrintf(LEAGUE_CLUB_COUNT, "%d", MemberCount());
    window->GadgetPrintf(LEAGUE_MATCH_DAYS, "%d", MatchDays());
    window->GadgetPrintf(LEAGUE_MATCHES_PER_DAY, "%d", MatchesPerDay());
    window->GadgetPrintf(LEAGUE_AVERAGE, "%d", averageRating);
    // The input is overwritten from the League, so a typed name survives a refresh only once
    // OnPage has copied it there on MM_EDIT.
    if (league) window->SetInputText(LEAGUE_NAME, league->name);

    // With 12 members, rows 0 to 11 are filled and shown and rows 12 to 19 are hidden.
    for (int i = 0; i < LEAGUE_MEMBER_ROWS; i++) {
        if (i < MemberCount()) {
            window->SetTextButtonText(LEAGUE_MEMBER_ROW + i, members[size_t(i)].club.name);
            window->GadgetPrintf(LEAGUE_MEMBER_STRENGTH + i, "%u", members[size_t(i)].averageStrength);
            window->ShowGadgets(2, LEAGUE_MEMBER_ROW + i, LEAGUE_MEMBER_STRENGTH + i);
        } else {
            window->HideGadgets(2, LEAGUE_MEMBER_ROW + i, LEAGUE_MEMBER_STRENGTH + i);
        }
    }
}

// The first switch deals with every message except button presses and returns; only MM_BUTTON goes
// on to the second switch, where id names the pressed gadget.
void LeagueEditor::OnPage(Window* page, int id, int message, MenuParam param)
{
    if (!page) return;
    switch (message) {
    case MM_BUTTON: break;
    case MM_EDIT:
    case MM_EDIT_CANCEL:
        if (id == LEAGUE_NAME && league) {
            const char* text = page->GetInputText(LEAGUE_NAME);
            CopyString(league->name, text ? text : "");
        }
        return;
    case MM_ENDRCLICK: {
        // For a choice from a pop-up, id is the position in the list and not a gadget id.
        // openPopup, set when the list was opened, tells which value the choice belongs to.
        if (openPopup == LEAGUE_NATION) {
            // The list shows the nations in sorted order, so the position has to be mapped back to
            // the nation before the code is formed. A negative result leaves the nation as it was.
            const int nation = NationFromSortedPosition(id);
            if (nation < 0) return;
            nationCode = nation + FIRST_NATION_CODE;
            page->SetTextButtonText(LEAGUE_NATION, GetText(NationTextNumber(nationCode)));
        } else if (openPopup == LEAGUE_OPTION_A || openPopup == LEAGUE_OPTION_B || openPopup == LEAGUE_OPTION_C ||
                   openPopup == LEAGUE_OPTION_D) {
            // Positions outside the option's choices are ignored; option C, with three texts,
            // takes 0 to 2.
            if (id < 0 || id >= OptionTextsOf(openPopup).count) return;
            int32_t* option = openPopup == LEAGUE_OPTION_A   ? &optionA
                              : openPopup == LEAGUE_OPTION_B ? &optionB
                              : openPopup == LEAGUE_OPTION_C ? &optionC
                                                             : &optionD;
            *option = id;
        }
        Refresh();
        return;
    }
    case MM_SLIDER:
    case MM_SLIDER_CHANGED: Refresh(); return;
    case LEAGUE_MESSAGE_SAVE: Save(LEAGUE_TABLE); return;
    case LEAGUE_MESSAGE_LOAD:
        AskSave();
        // After a failed save the current league stays on the page, so its changes are not lost.
        // LEAGUE_NEW follows the same rule.
        if (!saveFailed) LoadAnother(LEAGUE_TABLE);
        return;
    default: return;
    }

    switch (id) {
    case LEAGUE_SAVE:
    case LEAGUE_LOAD:
        // A name being typed arrives before the league is written or left.
        menu->SetFocusGadget(nullptr);
        // The work is posted instead of called, so that the MM_EDIT caused by giving up the focus
        // is handled first and league->name is current. The posted message comes back through the
        // first switch.
        page->PostMessage(0, id == LEAGUE_SAVE ? LEAGUE_MESSAGE_SAVE : LEAGUE_MESSAGE_LOAD, 0);
        break;
    case LEAGUE_LEAVE:
        done = 1;
        AskSave();
        break;
    case LEAGUE_NEW:
        AskSave();
        if (!saveFailed) NewLeague();
        break;
    case LEAGUE_ADD_CLUBS: AddClubs(); break;
    case LEAGUE_REMOVE_CLUBS:
        // Runs from the last row up, because a removal moves the later members down by one index.
        // With rows 2 and 5 marked, removing 5 first leaves row 2 pointing at the right club.
        for (int r = LEAGUE_MEMBER_ROWS - 1; r >= 0; r--)
            if (page->IsTextButtonSelected(LEAGUE_MEMBER_ROW + r)) {
                RemoveMember(r);
                page->SetTextButtonState(LEAGUE_MEMBER_ROW + r, 0);
            }
        break;
    case LEAGUE_EDIT_CLUB: EditMarkedClub(); break;
    case LEAGUE_NATION:
        // The nation can change only while the league is empty, since its clubs come from the list
        // of that nation.
        if (members.empty()) {
            openPopup = LEAGUE_NATION;
            ShowChoiceList(menu, page, SortedNationNames, -1);
        } else {
            ShowMessage("%s", GetText(35));
        }
        break;
    default:
        for (int button : kOptionButtons)
            if (id == button) {
                const OptionTexts texts = OptionTextsOf(id);
                // Four places hold the largest option, which has three texts; the rest stay null.
                const char* items[4] = {};
                for (int i = 0; i < texts.count; i++) items[i] = GetText(texts.first + i);
                openPopup = id;
                ShowChoiceList(menu, page, items, texts.count);
            }
        break;
    }
}

// Clears every mark while counting them, so the page comes back unmarked whatever the outcome.
// Exactly one marked club is edited; several give a message, and none, or a last marked row
// without a member, ends the call silently.
void LeagueEditor::EditMarkedClub()
{
    if (members.empty() || !window) return;
    int marked = 0, member = -1;
    for (int r = 0; r < LEAGUE_MEMBER_ROWS; r++)
        if (window->IsTextButtonSelected(LEAGUE_MEMBER_ROW + r)) {
            window->SetTextButtonState(LEAGUE_MEMBER_ROW + r, 0);
            marked++;
            member = r;
        }
    if (marked == 0 || member >= MemberCount()) return;
    if (marked > 1) {
        ShowMessage("%s", GetText(ScenarioMode ? 39 : 37));
        return;
    }
    // The page is hidden while the club editor runs its own, and afterwards has to be shown, made
    // modal and given back the focus chain's attention.
    menu->HideWindow(windowId);
    ClubEditor* editor = new ClubEditor(menu);
    editor->EditClub(int32_t(members[size_t(member)].clubId));
    delete editor;
    menu->ShowWindow(windowId);
    menu->SetModalWindow(window);
    if (GlobalFocusChain) GlobalFocusChain->SetCurrentWindow(window);
    // members holds copies, which would still show the club's old name and strength after the
    // edit, so they are read again by club id.
    ResolveMembers();
}
