// Input dispatch through injected input: who receives each click, drag, key and wheel turn (capture
// and the covered test, the modal swallow, transparent parts, the focus gadget before the bindings,
// the nearest slider), the tooltip's timing and keyboard activation.
#include "menu/button.h"
#include "menu/input_gadget.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"
#include "tools/font_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace menutest;

namespace {

// Feeds raw window messages into a menu with three stacked windows and checks two records of what
// came of them. Gadgets write the messages they are sent into Journal, in one list, so the order
// between gadgets can be compared. The window and global callbacks write the posted messages into
// Log, which Posted reduces to message and receiver. The windows and gadgets are placed so that
// chosen screen points fall on a transparent corner, on an opaque part or at equal distance from
// two sliders. Both records have to be emptied after a test's preparations, because those send
// messages too.
constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;

// One message as a gadget received it. The second parameter is not kept, so the comparisons say
// nothing about it.
struct Received {
    int id, message;
    MenuParam a;
    bool operator==(const Received& o) const { return id == o.id && message == o.message && a == o.a; }
};

// One list shared by all gadgets and kept from test to test, so a test clears it before the part
// it checks.
std::vector<Received>& Journal()
{
    static std::vector<Received> journal;
    return journal;
}

// Lets through mouse, key, wheel and activation messages. Others, such as GM_GET_STEP, stay out,
// so the expected lists need not name them. The first test is a range and depends on the order of
// the message numbers: one added between its ends would be journalled as well.
bool Journalled(int message)
{
    return (message >= GM_MOUSE_MOVE && message <= GM_RIGHT_UP) || message == GM_KEY || message == GM_WHEEL ||
           message == GM_BOUND_KEY || message == GM_DEACTIVATE || message == GM_ACTIVATE;
}

// A sprite button that writes what it is sent into the journal.
class JournalButton : public Button {
public:
    // The sprite name ends in the first number of the four that SetUp writes, btn_04 to btn_07.
    JournalButton(Window* window, int id, int x, int y, int* error) : Button(id, BUTTON_PUSH, x, y, window, "btn_04", error) {}
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override
    {
        // Written before the base class acts, so anything it causes while handling the message
        // comes later in the journal.
        if (Journalled(message)) Journal().push_back(Received{id, message, a});
        return Button::HandleMessage(message, a, b);
    }
};

// An input field that writes what it is sent into the journal.
class JournalInput : public Input {
public:
    // The font name refers to fonts/test.fnt, which SetUp has to write before a field is made.
    JournalInput(Window* window, int id, int x, int y, int* error) : Input(id, x, y, "TEST", "", 100, window, error) {}
    MenuParam HandleMessage(int message, MenuParam a, MenuParam b) override
    {
        if (Journalled(message)) Journal().push_back(Received{id, message, a});
        return Input::HandleMessage(message, a, b);
    }
};

// A gadget that writes what it is sent into the journal and answers as its role says.
class JournalGadget : public Gadget {
public:
    enum Role { PLAIN, SLIDER };
    JournalGadget(Window* window, int id, int x, int y, int w, int h, Role role) : Gadget(id, x, y, window), role(role)
    {
        SetSize(w, h);
        if (role == SLIDER) kind = GADGET_SLIDER;
    }
    MenuParam HandleMessage(int message, MenuParam a, MenuParam) override
    {
        if (Journalled(message)) Journal().push_back(Received{id, message, a});
        // For presses, moves, leaves and activations the answer says whether the gadget wants to
        // hold the mouse. With grabs set, a press turns held on, moves and leaves repeat it, and
        // the release turns it off and answers 0.
        switch (message) {
        case GM_GET_STEP: return role == SLIDER;
        case GM_LEFT_DOWN: held = grabs; return held;
        // Reports held without changing it, so a test sets held by hand to choose whether an
        // activation takes the mouse.
        case GM_ACTIVATE: return held;
        case GM_MOUSE_MOVE:
        case GM_MOUSE_LEAVE: return held;
        case GM_LEFT_UP: held = 0; return 0;
        default: return 0;
        }
    }
    Role role;
    // Zero by default, so a press is received but the mouse is not held.
    int grabs = 0;  // a grabber holds the mouse from its press to its release
    int held = 0;
};

// None of the ids is 0, since a scenario uses 0 to say that no input is being edited.
enum GadgetId { BUTTON = 10, BELOW = 11, BOUND = 12, BESIDE = 13, INPUT = 14, HOLDER = 15, LOW_SLIDER = 20, HIGH_SLIDER = 21 };

// The arguments of one injected message. The position is in screen coordinates; characters and
// keys leave it at 0.
struct Event {
    uint32_t message;
    int32_t wParam;
    int x, y;
};

// A drag passes MK_LBUTTON as the flags, as Windows does for a move with the button down.
Event Move(int x, int y, uint32_t flags = 0) { return Event{WM_MOUSEMOVE, int32_t(flags), x, y}; }
Event Press(int x, int y) { return Event{WM_LBUTTONDOWN, MK_LBUTTON, x, y}; }
Event Release(int x, int y) { return Event{WM_LBUTTONUP, 0, x, y}; }
Event Char(int c) { return Event{WM_CHAR, c, 0, 0}; }
Event Key(int code) { return Event{WM_KEYDOWN, code, 0, 0}; }
// The turn goes into wParam as a plain number, 120 or -120; Windows itself packs it into the high
// word.
Event Wheel(int x, int y, int delta) { return Event{WM_MOUSEWHEEL, delta, x, y}; }

// Who a posted message went to: a window's index, or GLOBAL.
constexpr int GLOBAL = -1;
// The receiver is kept as an index rather than a pointer, so that expected values can be written
// down before the windows exist.
struct Post {
    int message, to;
    bool operator==(const Post& o) const { return message == o.message && to == o.to; }
};

// The order of the members matters: the files and the clock are built before the menu that uses
// them and are destroyed after it.
struct DispatchTest : ::testing::Test {
    ToolkitFiles files;
    FakeClock clock;
    MenuSystem menu{nullptr, nullptr, &files.files, 800, 600};
    // From the bottom: the page, a shaped window over part of it, a small requester.
    Window* windows[3] = {};
    JournalGadget* below = nullptr;

    void SetUp() override
    {
        // Writes btn_04 to btn_07, four sprites of one size in different colours.
        for (int i = 0; i < 4; i++) files.Sprite16("btn_0" + std::to_string(4 + i) + ".spr", 40, 20, uint16_t(0x0C63 * (i + 1)));
        files.Sprite16("square.spr", 25, 25, RED_555);
        files.Bytes("fonts/test.fnt", EncodeFont(BlockFontSource(10, 8, 4, 3, 5)));
        // An L of three squares: the inside corner, (175..200, 125..150) on the screen, is transparent.
        files.WindowFileOf("l.set", {"square.spr"}, {Place(0, 0), Place(25, 0), Place(0, 25)});
        // The same recorder serves the menu and the windows, so Log holds both kinds of message in
        // the order they were delivered.
        menu.SetGlobalCallback(Record);

        // The windows are created from the bottom up, and the later ones lie higher. The covered
        // and wheel scenarios depend on this order.
        windows[0] = ShownFrameWindow(menu, 0, 0, 400, 300, Record);
        windows[1] = menu.FindWindow(menu.CreateFileWindow(150, 100, "l.set", Record, 0x404040, UNSET, UNSET, UNSET, nullptr));
        ASSERT_NE(windows[1], nullptr);
        menu.ShowWindow(windows[1]->id);
        windows[2] = ShownFrameWindow(menu, 500, 300, 200, 100, Record);
        ASSERT_TRUE(windows[0] && windows[2]);
        // The scenarios use fixed screen points, so the L has to be exactly 50 x 50 with its
        // corner at (150, 100).
        ASSERT_EQ(windows[1]->windowRect, (Rect{150, 100, 200, 150}));

        int error = 0;
        auto* button = new JournalButton(windows[0], BUTTON, 20, 20, &error);
        ASSERT_EQ(error, 0);
        windows[0]->AddGadget(button, BUTTON);
        auto* input = new JournalInput(windows[0], INPUT, 20, 250, &error);
        ASSERT_EQ(error, 0);
        windows[0]->AddGadget(input, INPUT);
        // It covers (170..210, 120..160), which is more than the transparent corner. A click at
        // (185, 135) passes through to it, while (172, 140) is still over the gadget but under an
        // opaque square.
        below = Add(0, BELOW, 170, 120, 40, 40, JournalGadget::PLAIN);  // under the shaped window's corner
        Add(0, BOUND, 20, 200, 40, 20, JournalGadget::PLAIN);
        Add(0, BESIDE, 100, 20, 40, 20, JournalGadget::PLAIN);
        Add(0, HOLDER, 200, 250, 100, 20, JournalGadget::PLAIN);  // answers the activation with held
        Add(0, LOW_SLIDER, 300, 200, 20, 20, JournalGadget::SLIDER);   // centre (310, 210)
        Add(2, HIGH_SLIDER, 0, 0, 20, 20, JournalGadget::SLIDER);      // centre (510, 310)
        // Key 9 is Tab. The input field gets it first while it is edited, and this binding gets
        // what the field refuses.
        windows[0]->AddKeyBinding(BOUND, 9);
        // Delivers what the creation of the windows posted, so it cannot turn up among the results
        // of a test.
        menu.Pump();
    }
    JournalGadget* Add(int window, int id, int x, int y, int w, int h, JournalGadget::Role role)
    {
        auto* g = new JournalGadget(windows[window], id, x, y, w, h, role);
        windows[window]->AddGadget(g, id);
        return g;
    }
    // Reduces the log to message and receiver, keeping the order.
    std::vector<Post> Posted() const
    {
        std::vector<Post> posts;
        for (const Delivered& d : Log()) {
            // A message that belongs to none of the three windows keeps this value.
            int to = GLOBAL;
            for (int i = 0; i < 3; i++)
                if (d.window == windows[i]) to = i;
            // Showing and updating windows posts messages of its own; they say nothing about who
            // received the input.
            if (d.message == MM_WINDOW_SHOW || d.message == MM_WINDOW_UPDATE) continue;
            posts.push_back(Post{d.message, to});
        }
        return posts;
    }
};

}  // namespace

TEST_F(DispatchTest, ClickScenariosThroughInjectedInput)
{
    // A scenario states the setup, the input and both records expected from it. In the first, the
    // press at (30, 30) gives the button the mouse. The move to (110, 30) is therefore sent to it
    // as a leave, although BESIDE lies under the pointer, and the release there posts no
    // MM_BUTTON.
    const struct Scenario {
        const char* what;
        int modal;           // window index, -1 for none
        int active;          // the input being edited, 0 for none
        bool belowGrabs;     // the gadget under the shaped window holds the mouse while pressed
        // For the wheel the point decides. (410, 260) is 100 across and 50 down from both slider
        // centres, a tie, while (320, 215) is 10 and 5 from the lower window's slider. GM_WHEEL
        // carries 1 for a turn of 120 and 0 for -120.
        std::vector<Event> inputs;
        // In the editing scenario the field refuses 9, so the same key appears twice, first for
        // INPUT and then as GM_BOUND_KEY for BOUND. Key 27 ends the edit from inside the field,
        // and no GM_DEACTIVATE follows.
        std::vector<Received> received;
        // MM_LBUTTONDOWN is posted for every press, even one a gadget takes. MM_LBUTTONUP is
        // missing where a gadget held the mouse until the release.
        std::vector<Post> posted;
    } scenarios[] = {
        {"press, drag off and release: all to the capturing button, no click",
         -1, 0, false,
         {Move(30, 30), Press(30, 30), Move(110, 30, MK_LBUTTON), Release(110, 30)},
         {{BUTTON, GM_MOUSE_MOVE, 0}, {BUTTON, GM_LEFT_DOWN, 0}, {BUTTON, GM_MOUSE_LEAVE, 0}, {BUTTON, GM_LEFT_UP, 0}},
         {{MM_LBUTTONDOWN, GLOBAL}}},
        {"a click on the button",
         -1, 0, false,
         {Move(30, 30), Press(30, 30), Release(30, 30)},
         {{BUTTON, GM_MOUSE_MOVE, 0}, {BUTTON, GM_LEFT_DOWN, 0}, {BUTTON, GM_LEFT_UP, 0}},
         {{MM_LBUTTONDOWN, GLOBAL}, {MM_BUTTON, 0}}},
        {"a move that stays over a gadget is not sent again",
         -1, 0, false,
         {Move(30, 30), Move(31, 32), Move(59, 39)},
         {{BUTTON, GM_MOUSE_MOVE, 0}},
         {}},
        {"a click outside the modal window: only the raw messages",
         2, 0, false,
         {Move(30, 30), Press(30, 30), Release(30, 30)},
         {},
         {{MM_LBUTTONDOWN, GLOBAL}, {MM_LBUTTONUP, GLOBAL}}},
        {"a click on the shaped window's colour-keyed corner reaches the window below",
         -1, 0, false,
         {Move(185, 135), Press(185, 135), Release(185, 135)},
         {{BELOW, GM_MOUSE_MOVE, 0}, {BELOW, GM_LEFT_DOWN, 0}, {BELOW, GM_LEFT_UP, 0}},
         {{MM_LBUTTONDOWN, GLOBAL}, {MM_LBUTTONUP, GLOBAL}}},
        {"a click on the shaped window's opaque part is its own",
         -1, 0, false,
         {Move(160, 110), Press(160, 110), Release(160, 110)},
         {},
         {{MM_LBUTTONDOWN, GLOBAL}, {MM_LCLICK, 1}, {MM_LBUTTONUP, GLOBAL}}},
        {"a captured drag under an opaque part of a higher window counts as off the gadget",
         -1, 0, true,
         {Move(185, 135), Press(185, 135), Move(172, 140, MK_LBUTTON), Move(185, 140, MK_LBUTTON), Release(185, 140)},
         {{BELOW, GM_MOUSE_MOVE, 0}, {BELOW, GM_LEFT_DOWN, 0}, {BELOW, GM_MOUSE_LEAVE, 0}, {BELOW, GM_MOUSE_MOVE, 0},
          {BELOW, GM_LEFT_UP, 0}},
         {{MM_LBUTTONDOWN, GLOBAL}}},
        {"the input being edited takes characters and named keys; Tab, which it refuses, reaches the "
         "bindings; once it is left, keys go to MM_KEY",
         -1, INPUT, false,
         {Char('a'), Key(309), Char(9), Char(27), Char('b')},
         {{INPUT, GM_KEY, 'a'}, {INPUT, GM_KEY, 309}, {INPUT, GM_KEY, 9}, {BOUND, GM_BOUND_KEY, 9}, {INPUT, GM_KEY, 27}},
         {{MM_EDIT, 0}, {MM_EDIT_CANCEL, 0}, {MM_KEY, GLOBAL}}},
        {"a wheel tie goes to the slider of the higher window",
         -1, 0, false,
         {Wheel(410, 260, 120)},
         {{HIGH_SLIDER, GM_WHEEL, 1}},
         {}},
        {"the wheel nearer the lower window's slider turns it",
         -1, 0, false,
         {Wheel(320, 215, -120)},
         {{LOW_SLIDER, GM_WHEEL, 0}},
         {}},
        {"the wheel skips windows under the modal one",
         2, 0, false,
         {Wheel(320, 215, 120)},
         {{HIGH_SLIDER, GM_WHEEL, 1}},
         {}},
        {"the wheel does nothing while a gadget holds the mouse",
         -1, 0, false,
         {Move(30, 30), Press(30, 30), Wheel(320, 215, 120), Release(30, 30)},
         {{BUTTON, GM_MOUSE_MOVE, 0}, {BUTTON, GM_LEFT_DOWN, 0}, {BUTTON, GM_LEFT_UP, 0}},
         {{MM_LBUTTONDOWN, GLOBAL}, {MM_BUTTON, 0}}},
    };
    // All scenarios run on one menu, so each has to undo what the one before left: the pointer,
    // the modal window, the focus and the grabbing.
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        // Each starts with the pointer over no window and nothing held.
        Inject(menu, WM_MOUSEMOVE, 0, 790, 10);
        ASSERT_EQ(menu.GetCaptureGadget(), nullptr);
        if (s.modal >= 0) menu.SetModalWindow(windows[s.modal]);
        else menu.ClearModalWindow();
        // The old focus goes before the new input is activated. Both steps can send GM_DEACTIVATE
        // or GM_ACTIVATE, which is why the journal and the log are cleared after them.
        menu.SetFocusGadget(nullptr);
        if (s.active) menu.SetActiveGadget(windows[0], s.active);
        below->grabs = s.belowGrabs;
        Journal().clear();
        Log().clear();
        for (const Event& in : s.inputs) Inject(menu, in.message, in.wParam, in.x, in.y);
        // Delivers what is still queued, so that the log is complete before it is compared.
        menu.Pump();
        EXPECT_EQ(Journal(), s.received);
        EXPECT_EQ(Posted(), s.posted);
        // A gadget that kept the mouse here would receive the input of the next scenario.
        EXPECT_EQ(menu.GetCaptureGadget(), nullptr);
    }
    menu.ClearModalWindow();
}

TEST_F(DispatchTest, PressOnAnotherGadgetEndsTheEdit)
{
    // The gadget has to hold the mouse on a press, because the test looks at the capture and the
    // focus together.
    below->grabs = 1;
    Gadget* input = windows[0]->FindGadget(INPUT);
    menu.SetActiveGadget(windows[0], INPUT);
    ASSERT_EQ(menu.GetFocusGadget(), input);
    Journal().clear();
    Log().clear();
    Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, 185, 135);
    EXPECT_EQ(menu.GetCaptureGadget(), below);
    EXPECT_EQ(menu.GetFocusGadget(), nullptr);
    // The pressed gadget is asked first, and the field is told it lost the focus after that. The
    // size is asserted so that the two reads below stay in range.
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], (Received{BELOW, GM_LEFT_DOWN, 0}));
    EXPECT_EQ(Journal()[1], (Received{INPUT, GM_DEACTIVATE, 0}));
    // The field's cancel is posted before the raw press, so a callback learns that the edit has
    // ended before it sees the click.
    const std::vector<Post> want = {{MM_EDIT_CANCEL, 0}, {MM_LBUTTONDOWN, GLOBAL}};
    EXPECT_EQ(Posted(), want);
    Inject(menu, WM_LBUTTONUP, 0, 185, 135);
    EXPECT_EQ(menu.GetCaptureGadget(), nullptr);
}

TEST_F(DispatchTest, ActivationByKeyboard)
{
    // The cast holds because SetUp creates this id as a JournalGadget.
    JournalGadget* holder = static_cast<JournalGadget*>(windows[0]->FindGadget(HOLDER));
    below->grabs = 1;
    // Gives BELOW the mouse. It serves as the witness: a refused activation must leave this
    // capture alone.
    Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, 185, 135);
    ASSERT_EQ(menu.GetCaptureGadget(), below);

    // No window, a hidden one, one under the modal window, an id it does not hold: nothing changes.
    menu.HideWindow(windows[2]->id);
    Journal().clear();
    menu.SetActiveGadget(nullptr, 0);
    // The shaped window lies above the page, so making it modal puts the page, and HOLDER with it,
    // out of reach until it is cleared.
    menu.SetModalWindow(windows[1]);
    menu.SetActiveGadget(windows[0], HOLDER);
    menu.ClearModalWindow();
    menu.SetActiveGadget(windows[0], 999);
    menu.SetActiveGadget(windows[2], HIGH_SLIDER);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(menu.GetCaptureGadget(), below);

    // The holder of the mouse is told it lost the activation; a gadget that answers 0 takes no capture.
    menu.SetActiveGadget(windows[0], HOLDER);
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0], (Received{BELOW, GM_DEACTIVATE, 0}));
    EXPECT_EQ(Journal()[1], (Received{HOLDER, GM_ACTIVATE, 0}));
    EXPECT_EQ(menu.GetCaptureGadget(), nullptr);
    // The activated gadget becomes the hover gadget although the pointer is still at (185, 135),
    // outside it.
    EXPECT_EQ(menu.GetHoverGadget(), holder);

    // One that answers non-zero receives every mouse event from now on.
    holder->held = 1;
    menu.SetActiveGadget(windows[0], HOLDER);
    EXPECT_EQ(menu.GetCaptureGadget(), holder);
    Journal().clear();
    // (30, 30) lies over BUTTON, but HOLDER has the mouse and is sent the move as a leave, since
    // the point is outside it.
    Inject(menu, WM_MOUSEMOVE, 0, 30, 30);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0], (Received{HOLDER, GM_MOUSE_LEAVE, 0}));
    // The next mouse message is answered with 0, and that answer ends the capture without a
    // release of the button.
    holder->held = 0;
    Inject(menu, WM_MOUSEMOVE, 0, 31, 30);
    EXPECT_EQ(menu.GetCaptureGadget(), nullptr);

    // The focus gadget changes only on a change, and the one leaving is told.
    menu.SetFocusGadget(holder);
    Journal().clear();
    menu.SetFocusGadget(holder);
    // Setting the focus to the gadget that has it sends no message.
    EXPECT_TRUE(Journal().empty());
    menu.SetFocusGadget(nullptr);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0], (Received{HOLDER, GM_DEACTIVATE, 0}));
}

TEST_F(DispatchTest, TooltipIsDueAfterThePointerRestsAndLeavesWithThePointer)
{
    JournalGadget* g = static_cast<JournalGadget*>(windows[0]->FindGadget(BESIDE));
    // Asks for the hover messages; the value set next comes back as their parameter, checked below
    // as 77.
    g->hoverNotify = 1;
    g->hoverValue = 77;
    g->tooltip = new char[8];
    // Seven bytes are the six letters and the closing zero.
    memcpy(g->tooltip, "Beside", 7);
    Log().clear();

    Inject(menu, WM_MOUSEMOVE, 0, 110, 30);
    EXPECT_EQ(menu.GetTooltipGadget(), g);
    EXPECT_EQ(menu.IsTooltipShown(), 0);
    clock.Advance(300);
    Inject(menu, WM_MOUSEMOVE, 0, 112, 30);  // a move restarts the delay
    // 700 have passed since the pointer came in but 400 since it last moved, and the tooltip is
    // not due yet.
    clock.Advance(400);
    menu.Pump();
    EXPECT_EQ(menu.IsTooltipShown(), 0);
    // That makes 501 since the last move, and the next pump marks the tooltip shown.
    clock.Advance(101);
    menu.Pump();
    EXPECT_EQ(menu.IsTooltipShown(), 1);

    // HOLDER reaches from x 200 up to but not including 300, so this point is just beside it.
    Inject(menu, WM_MOUSEMOVE, 0, 300, 250);  // off the gadget, onto the window's background
    menu.Pump();
    EXPECT_EQ(menu.GetTooltipGadget(), nullptr);
    // One MM_HOVER for two moves over the gadget: it is posted on entering, not for every move.
    const std::vector<Post> want = {{MM_HOVER, 0}, {MM_HOVER_LEAVE, 0}};
    EXPECT_EQ(Posted(), want);
    EXPECT_EQ(Log()[0].id, BESIDE);
    EXPECT_EQ(Log()[0].param, 77);

    // A shorter delay, and a gadget without a text: due, marked shown, nothing to show.
    menu.SetTooltipDelay(100);
    g->hoverNotify = 0;
    // The pointer has left and no gadget has a tooltip at this moment, so the text can be freed;
    // the pointer is then cleared so that nothing reads it again.
    delete[] g->tooltip;
    g->tooltip = nullptr;
    Inject(menu, WM_MOUSEMOVE, 0, 110, 30);
    // One more than the new delay of 100, which would not have been enough for the default.
    clock.Advance(101);
    menu.Pump();
    EXPECT_EQ(menu.IsTooltipShown(), 1);
}
