// Gadget groups, the one-message wrappers and key bindings: the four group rules, wrappers of the wrong
// kind, and which window's bindings a key reaches.
#include "menu/button.h"
#include "menu/menu_system.h"
#include "menu/text_button.h"
#include "menu/window.h"
#include "menu/window_gadgets.h"
#include "menu_test_support.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace menutest;

namespace {

// Drives gadgets as a user would and checks how groups, wrappers and key bindings answer. Clicks
// and keys enter the menu as injected window messages, what is posted back lands in the shared
// Log, and the gadgets' state is asked by message or read from their fields. ProbeGadget stands in
// where the messages a gadget receives matter more than its behaviour. Tests that run several
// group cases on the same ids remove the gadgets and clear the groups in between, because an older
// group would react first.
struct WindowGadgetsTest : ::testing::Test {
    ToolkitFiles files;
    // Declared after files: the menu is given their file layer, so it must be built later and
    // destroyed earlier.
    MenuSystem menu{nullptr, nullptr, &files.files, 800, 600};
    Window* window = nullptr;

    void SetUp() override { window = MakeWindow(); }
    Window* MakeWindow(int x = 0, int y = 0)
    {
        Window* w = ShownFrameWindow(menu, x, y, 400, 300, Record);
        EXPECT_NE(w, nullptr);
        // Showing the window may already have called Record; the test's log starts after that.
        Log().clear();
        return w;
    }
    // Toggle text buttons of the ids in a row, 50 pixels apart, 24 x 16 each.
    void Toggles(std::vector<int> ids)
    {
        for (size_t i = 0; i < ids.size(); i++)
            ASSERT_EQ(window->AddTextButton(ids[i], int(i) * 50, 0, nullptr, "AB", 1, nullptr), 1);
    }
    void Click(int id)
    {
        Gadget* g = window->LookupGadget(id);
        int x = g->rect.left + 5, y = g->rect.top + 5;
        // Gadget rectangles are in client coordinates, injected mouse messages in screen
        // coordinates.
        window->ClientToScreen(&x, &y);
        Inject(menu, WM_MOUSEMOVE, 0, x, y);
        Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Inject(menu, WM_LBUTTONUP, 0, x, y);
        // Leaves the pointer on an empty corner of the first window, so the next click starts with
        // a move onto its own gadget.
        Inject(menu, WM_MOUSEMOVE, 0, 390, 290);
    }
    std::vector<int> Selected(std::vector<int> ids)
    {
        std::vector<int> out;
        for (int id : ids) out.push_back(int(window->GadgetNotify(id, GADGET_ANY, GM_IS_SELECTED, 0, 0)));
        return out;
    }
    std::vector<int> Flags(std::vector<int> ids, int32_t Gadget::*flag)
    {
        std::vector<int> out;
        for (int id : ids) out.push_back(window->LookupGadget(id)->*flag);
        return out;
    }
};

using V = std::vector<int>;

}  // namespace

TEST_F(WindowGadgetsTest, RadioAndExclusiveGroupsAsTables)
{
    const V ids{10, 11, 12};
    // Each step starts from the state the one before it left. A radio group holds one selected
    // member and disables it, so a second click changes nothing; an exclusive group disables none,
    // and a second click leaves it with no selection.
    const struct Step {
        int click;  // -1: the group is added
        V selected, disabled;
    } radio[] = {
        {-1, {1, 0, 0}, {1, 0, 0}},  // none selected: the first is selected and cannot be clicked again
        {12, {0, 0, 1}, {0, 0, 1}},
        {12, {0, 0, 1}, {0, 0, 1}},  // the selected member takes no click
        {10, {1, 0, 0}, {1, 0, 0}},
    },
      exclusive[] = {
          {-1, {0, 0, 0}, {0, 0, 0}},
          {10, {1, 0, 0}, {0, 0, 0}},
          {11, {0, 1, 0}, {0, 0, 0}},
          {11, {0, 0, 0}, {0, 0, 0}},  // the selected member clicked again: none is selected
      };
    const struct {
        uint32_t type;
        const Step* steps;
        size_t count;
    } groups[] = {{GROUP_RADIO, radio, 4}, {GROUP_EXCLUSIVE, exclusive, 4}};
    for (const auto& group : groups) {
        for (int id : ids) window->RemoveGadget(id);
        // Clearing the groups also makes the next AddGroup return index 0 again, as the first step
        // expects.
        window->ClearGroups();
        Toggles(ids);
        for (size_t i = 0; i < group.count; i++) {
            const Step& step = group.steps[i];
            if (step.click < 0) {
                EXPECT_EQ(window->AddGroup(group.type, 3, 10, 11, 12), 0);
            } else {
                Click(step.click);
            }
            EXPECT_EQ(Selected(ids), step.selected) << "type " << group.type << " step " << i;
            EXPECT_EQ(Flags(ids, &Gadget::disabled), step.disabled) << "type " << group.type << " step " << i;
        }
    }
    // A radio group keeps the member already selected.
    for (int id : ids) window->RemoveGadget(id);
    window->ClearGroups();
    Toggles(ids);
    // Selected before the group exists, so the rule that selects the first member has no reason to
    // act.
    window->SetTextButtonState(11, 1);
    window->AddGroup(GROUP_RADIO, 3, 10, 11, 12);
    EXPECT_EQ(Selected(ids), (V{0, 1, 0}));
    EXPECT_EQ(Flags(ids, &Gadget::disabled), (V{0, 1, 0}));
    EXPECT_EQ(menu.redrawNow, 1);
}

TEST_F(WindowGadgetsTest, RadioSpriteButtonClickedPostsItsSelection)
{
    for (int i = 0; i < 4; i++) files.Sprite16("rad_0" + std::to_string(i) + ".spr", 20, 20, uint16_t(0x1111 * (i + 1)));
    ASSERT_EQ(window->AddButton(1, 0, 0, "rad_00", BUTTON_TOGGLE, 0), 1);
    ASSERT_EQ(window->AddButton(2, 50, 0, "rad_00", BUTTON_TOGGLE, 0), 1);
    window->AddGroup(GROUP_RADIO, 2, 1, 2);
    // Adding the group has selected button 1; clearing here leaves the click's own messages.
    Log().clear();
    Click(2);
    // Button 1 is deselected by the same click, but that change is not posted.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].id, 2);
    EXPECT_EQ(Log()[0].message, MM_BUTTON);
    EXPECT_EQ(Log()[0].param, 1);
    auto* second = static_cast<Button*>(window->LookupGadget(2));
    EXPECT_EQ(second->state, BUTTON_DOWN);  // disabled: no highlight
    EXPECT_EQ(second->disabled, 1);
    EXPECT_EQ(window->IsButtonSelected(1), 0);
    // Losing the selection makes the other member clickable again.
    EXPECT_EQ(window->LookupGadget(1)->disabled, 0);
}

TEST_F(WindowGadgetsTest, OneVisibleGroupAsATable)
{
    const V ids{10, 11, 12};
    // The last case takes two changes: adding the group shows 10, then showing 11 hides it.
    const struct {
        V visibleBefore;
        int shown;  // shown after the group is added, -1 for none
        V visibleAfter;
    } cases[] = {
        {{0, 0, 0}, -1, {1, 0, 0}},  // all hidden: the first is shown
        {{0, 1, 1}, -1, {0, 1, 0}},  // the first visible one stays
        {{1, 0, 0}, 12, {0, 0, 1}},  // showing another hides the others
        {{0, 0, 0}, 11, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        for (int id : ids) window->RemoveGadget(id);
        window->ClearGroups();
        Toggles(ids);
        // Set before the group is added; afterwards, showing one member would already hide the
        // others.
        for (size_t i = 0; i < ids.size(); i++) window->SetGadgetVisible(ids[i], c.visibleBefore[i]);
        window->AddGroup(GROUP_ONE_VISIBLE, 3, 10, 11, 12);
        if (c.shown >= 0) window->ShowGadget(c.shown);
        EXPECT_EQ(Flags(ids, &Gadget::visible), c.visibleAfter) << c.shown;
    }
}

TEST_F(WindowGadgetsTest, TabChainMovesFocusAndActivationToTheNextMember)
{
    std::vector<ProbeGadget*> probes;
    for (int id : {20, 21, 22}) {
        auto* probe = new ProbeGadget(window, id);
        probe->Move((id - 20) * 120, 40);
        window->AddGadget(probe, id);
        probes.push_back(probe);
    }
    EXPECT_EQ(window->AddGroup(GROUP_TAB_CHAIN, 3, 20, 21, 22), 0);
    const struct {
        int from, to;
    } cases[] = {{20, 21}, {21, 22}, {22, 20}};  // after the last, the first
    for (const auto& c : cases) {
        for (ProbeGadget* p : probes) p->received.clear();
        // Called directly with the id of the member being left, in place of user input.
        window->OnGroupMember(c.from);
        ProbeGadget* next = probes[size_t(c.to - 20)];
        EXPECT_EQ(menu.GetFocusGadget(), next) << c.from;
        // Hover moves with the focus although the mouse has not moved.
        EXPECT_EQ(menu.RefGadget(REF_HOVER), next);
        EXPECT_EQ(next->Count(GM_ACTIVATE), 1);
    }
    // Focus moving on deactivates the gadget that had it.
    probes[0]->received.clear();
    // The table ended with the step from 22 to 20, so probe 0 has the focus here and loses it to
    // 21.
    window->OnGroupMember(20);
    EXPECT_EQ(probes[0]->Count(GM_DEACTIVATE), 1);
    // A gadget that answers the activation takes the mouse.
    probes[2]->answer = 1;
    window->OnGroupMember(21);
    EXPECT_EQ(menu.GetCaptureGadget(), probes[2]);
}

TEST_F(WindowGadgetsTest, GroupMembersAreParsedAndOnlyTheFirstGroupReacts)
{
    // A count of 0 refuses the group even though an id follows, and the check below shows that no
    // empty group is kept.
    EXPECT_EQ(window->AddGroup(GROUP_EXCLUSIVE, 0, 10), -1);
    EXPECT_EQ(window->AddGroupArray(GROUP_EXCLUSIVE, 0, nullptr), -1);
    EXPECT_EQ(window->groups.Count(), 0);
    // -1 ends the list early, so 12 is not taken although the count covers it.
    EXPECT_EQ(window->AddGroup(GROUP_TAB_CHAIN, 4, 10, 11, -1, 12), 0);
    EXPECT_EQ(window->GroupAt(0)->members, (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(window->AddGroup(GROUP_TAB_CHAIN, 2, -1, 5), 1);  // the first id is always taken
    EXPECT_EQ(window->GroupAt(1)->members, (std::vector<int32_t>{-1, 5}));
    const int array[] = {7, -1, 8};
    EXPECT_EQ(window->AddGroupArray(GROUP_TAB_CHAIN, 3, array), 2);
    EXPECT_EQ(window->GroupAt(2)->members, (std::vector<int32_t>{7}));
    // In an array, -1 ends the list even in first place. The group is still added, empty, and has
    // index 3.
    const int leading[] = {-1, 8};
    EXPECT_EQ(window->AddGroupArray(GROUP_TAB_CHAIN, 2, leading), 3);
    EXPECT_TRUE(window->GroupAt(3)->members.empty());
    window->RemoveGadget(11);  // held by no gadget, still taken out of the groups
    EXPECT_EQ(window->GroupAt(0)->members, (std::vector<int32_t>{10}));
    window->ClearGroups();

    Toggles({30, 31, 32});
    window->AddGroup(GROUP_EXCLUSIVE, 2, 30, 31);
    // 30 belongs to both groups, while 31 and 32 do not share one; clicking each of them selects
    // it without touching the other.
    window->AddGroup(GROUP_EXCLUSIVE, 2, 30, 32);
    Click(31);
    Click(32);
    EXPECT_EQ(Selected({30, 31, 32}), (V{0, 1, 1}));
    Click(30);  // only the first group holding 30 reacts
    // 30 deselects 31 through the first group; 32 stays selected, because the second group does
    // not react.
    EXPECT_EQ(Selected({30, 31, 32}), (V{1, 0, 1}));
    window->RemoveGadget(30);
    EXPECT_EQ(window->GroupAt(0)->members, (std::vector<int32_t>{31}));
    EXPECT_EQ(window->GroupAt(1)->members, (std::vector<int32_t>{32}));
}

TEST_F(WindowGadgetsTest, WrapperOfTheWrongKindAnswersZeroAndSendsNothing)
{
    auto* button = new ProbeGadget(window, 1);
    // The kind is set by hand so that the wrappers take the probe for a real button, while it
    // records what it is sent.
    button->kind = GADGET_BUTTON;
    auto* text = new ProbeGadget(window, 2);
    text->kind = GADGET_TEXT_BUTTON;
    window->AddGadget(button, 1);
    window->AddGadget(text, 2);
    // An answer of 1 tells a message that arrived from the 0 of a wrapper that sent none.
    button->answer = text->answer = 1;
    // The text getter's pointer is compared as a number: the probe's 1 comes back as an address
    // that is never read, and a null counts as 0.
    const struct {
        const char* what;
        std::function<MenuParam(int id)> call;
        int kind;
        std::vector<int> messages;  // sent to a gadget of the kind
    } wrappers[] = {
        {"SetButtonState", [&](int id) { return window->SetButtonState(id, 1); }, GADGET_BUTTON, {GM_SET_SELECTED}},
        {"IsButtonSelected", [&](int id) { return window->IsButtonSelected(id); }, GADGET_BUTTON, {GM_IS_SELECTED}},
        {"SetButtonRepeat", [&](int id) { return window->SetButtonRepeat(id); }, GADGET_BUTTON, {GM_SET_MODE}},
        {"SetTextButtonColors", [&](int id) { return window->SetTextButtonColors(id, 1, 2, 3); }, GADGET_TEXT_BUTTON,
         {GM_SET_COLOUR, GM_SET_HOVER_COLOUR, GM_SET_ACTIVE_COLOUR}},
        {"SetTextButtonStyle", [&](int id) { return window->SetTextButtonStyle(id, 2, 10, 10, 0, 0); },
         GADGET_TEXT_BUTTON, {GM_SET_STYLE}},
        {"SetTextButtonState", [&](int id) { return window->SetTextButtonState(id, 1); }, GADGET_TEXT_BUTTON,
         {GM_SET_SELECTED}},
        {"IsTextButtonSelected", [&](int id) { return window->IsTextButtonSelected(id); }, GADGET_TEXT_BUTTON,
         {GM_IS_SELECTED}},
        {"SetTextButtonText", [&](int id) { return window->SetTextButtonText(id, "x"); }, GADGET_TEXT_BUTTON,
         {GM_SET_TEXT}},
        {"GetTextButtonText",
         [&](int id) { return reinterpret_cast<MenuParam>(window->GetTextButtonText(id)); }, GADGET_TEXT_BUTTON,
         {GM_GET_TEXT}},
    };
    for (const auto& w : wrappers) {
        ProbeGadget* right = w.kind == GADGET_BUTTON ? button : text;
        ProbeGadget* wrong = w.kind == GADGET_BUTTON ? text : button;
        right->received.clear();
        wrong->received.clear();
        EXPECT_EQ(w.call(wrong->id), 0) << w.what;
        EXPECT_EQ(w.call(3), 0) << w.what;  // no such gadget
        EXPECT_TRUE(wrong->received.empty()) << w.what;
        EXPECT_EQ(w.call(right->id), 1) << w.what;
        // The exact list in order: setting the colours sends three messages and still answers 1.
        EXPECT_EQ(right->received, w.messages) << w.what;
    }
    // A printed text is cut to 1023 characters.
    window->RemoveGadget(2);
    // A real text button takes the probe's place, since the text is now read back.
    ASSERT_EQ(window->AddTextButton(2, 0, 0, nullptr, "", 0, nullptr), 1);
    const std::string longText(1500, 'x');
    window->GadgetPrintf(2, "%s", longText.c_str());
    EXPECT_EQ(std::string(window->GetTextButtonText(2)), longText.substr(0, 1023));
    window->GadgetPrintf(2, "%d-%s", 42, "ok");
    EXPECT_STREQ(window->GetTextButtonText(2), "42-ok");
}

namespace {

// One key press and who is told of it. In the table the global callback hears the key exactly when
// no gadget does.
struct KeyCase {
    const char* what;
    int key;
    int modal;  // index of the modal window, -1 for none
    std::vector<int> pressed;  // the gadgets told GM_BOUND_KEY
    bool global;               // MM_KEY reached the global callback
};

}  // namespace

TEST_F(WindowGadgetsTest, KeysReachTheBindingsOfTheTopmostWindowAtOrAboveTheModalOne)
{
    // Three windows from the bottom: 0, 1 and 2, each with gadgets 100 + 10 w and 101 + 10 w.
    Window* windows[3] = {window, MakeWindow(20, 20), MakeWindow(40, 40)};
    std::vector<ProbeGadget*> probes;
    for (int w = 0; w < 3; w++) {
        for (int g = 0; g < 2; g++) {
            // Window w's gadget g ends up as probes[2 x w + g]: 101 is probes[1], 110 is probes[2]
            // and 121 is probes[5], as used at the end.
            int id = 100 + 10 * w + g;
            auto* probe = new ProbeGadget(windows[w], id);
            probe->Move(g * 120, 100);
            windows[w]->AddGadget(probe, id);
            probes.push_back(probe);
        }
    }
    windows[0]->AddKeyBinding(100, 13);
    windows[1]->AddKeyBinding(110, 13);
    windows[1]->AddKeyBinding(111, 13);  // two bindings of one key in one window both fire
    windows[1]->AddKeyBinding(110, 13);  // held once
    windows[0]->AddKeyBinding(101, 27);
    windows[2]->AddKeyBinding(120, 9);
    windows[0]->AddKeyBinding(999, 8);  // a gadget the window does not hold
    EXPECT_EQ(windows[1]->keyBindings.Count(), 2);
    menu.SetGlobalCallback(Record);

    const KeyCase cases[] = {
        {"Return: the higher window's two bindings", 13, -1, {110, 111}, false},
        {"Escape: only the bottom window binds it", 27, -1, {101}, false},
        {"Tab: the top window", 9, -1, {120}, false},
        {"unbound key", 65, -1, {}, true},
        {"binding without its gadget", 8, -1, {}, true},
        {"below the modal window: not reached", 27, 1, {}, true},
        {"the modal window's own bindings", 13, 1, {110, 111}, false},
        {"a window above the modal one", 9, 1, {120}, false},
        {"modal bottom window", 27, 0, {101}, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.modal >= 0) menu.SetModalWindow(windows[c.modal]);
        else menu.ClearModalWindow();
        for (ProbeGadget* p : probes) p->received.clear();
        Log().clear();
        Inject(menu, WM_CHAR, c.key);
        std::vector<int> pressed;
        // Probes are walked in ascending id, so the comparison does not depend on the order in
        // which the bindings fire.
        for (ProbeGadget* p : probes) {
            if (!p->Count(GM_BOUND_KEY)) continue;
            pressed.push_back(p->id);
            EXPECT_EQ(p->args.back(), c.key);
        }
        EXPECT_EQ(pressed, c.pressed);
        bool global = false;
        // Record is the windows' callback as well, so the entry is matched by message and key.
        for (const Delivered& d : Log()) global = global || (d.message == MM_KEY && d.param == c.key);
        EXPECT_EQ(global, c.global);
    }
    menu.ClearModalWindow();

    // A hidden window's binding fires when no higher window binds the key.
    menu.HideWindow(windows[0]->id);
    for (ProbeGadget* p : probes) p->received.clear();
    Inject(menu, WM_CHAR, 27);
    // probes[1] is gadget 101, whose window is now hidden; the higher windows 1 and 2 do not bind
    // 27.
    EXPECT_EQ(probes[1]->Count(GM_BOUND_KEY), 1);
    // The focus gadget is asked first; a key it takes reaches no binding.
    menu.SetFocusGadget(probes[5]);
    probes[5]->answer = 1;
    Inject(menu, WM_CHAR, 13);
    EXPECT_EQ(probes[5]->Count(GM_KEY), 1);
    // Gadget 110 binds this key, but the focus gadget took it.
    EXPECT_EQ(probes[2]->Count(GM_BOUND_KEY), 0);
    probes[5]->answer = 0;
    Inject(menu, WM_CHAR, 13);
    // The counts run on from the last clearing, so this single press is the one the focus gadget
    // passed on.
    EXPECT_EQ(probes[2]->Count(GM_BOUND_KEY), 1);
}
