// The gadget base and a window's gadget access: sending messages by id and kind, adding and removing
// gadgets, placement and visibility.
#include "menu/gadget.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <thread>

using namespace menutest;

namespace {

// Drives a window's gadgets through the window's own calls, by id, and watches the effect on
// probes that record what they receive. The fixture builds a menu without screen or files and one
// frame window, then clears its dirty marks so that a test sees its own changes alone. Calls on an
// unknown id are checked beside the normal ones. Rectangles of gadgets are in client coordinates,
// while the dirty rectangle comes back in screen coordinates, so expected values are shifted by
// the client corner.
constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;

// One window with a client area 200 wide. The menu has no files, so no font or sprite can take
// part in these tests.
struct GadgetAccess : ::testing::Test {
    MenuSystem menu{nullptr, nullptr, nullptr, 800, 600};
    Window* window = nullptr;

    void SetUp() override
    {
        window = menu.FindWindow(menu.CreateFrameWindow(100, 50, 200, 100, Record, UNSET, UNSET, UNSET, UNSET));
        ASSERT_NE(window, nullptr);
        // A new window is dirty. Clean draws it to a null target, which clears the marks although
        // nothing is painted.
        Clean();
    }
    // A probe of the id at (x, y), 100 x 20, of the kind.
    ProbeGadget* Probe(int id, int x = 0, int y = 0, int kind = GADGET_BUTTON)
    {
        auto* probe = new ProbeGadget(window, id);
        probe->kind = kind;
        // Placed before it is added, so that the add marks its final rectangle.
        probe->Move(x, y);
        window->AddGadget(probe, id);
        return probe;
    }
    // Forgets what is dirty.
    void Clean() { window->Draw(nullptr); }
};

}  // namespace

TEST_F(GadgetAccess, NotifyChecksTheKindAndSendsNothingOtherwise)
{
    DebugTexts texts;
    ProbeGadget* button = Probe(5);
    ProbeGadget* graphic = Probe(6, 0, 30, GADGET_GRAPHIC);
    button->answer = 77;
    const struct {
        int id, kind;
        MenuParam answer;
        // The running total for the button over the cases so far. It stays at 2 once the refused
        // sends begin, which shows that they did not reach the gadget.
        size_t received;
        const char* text;
    } cases[] = {
        {5, GADGET_ANY, 77, 1, nullptr},
        {5, GADGET_BUTTON, 77, 2, nullptr},
        {5, GADGET_TEXT, 0, 2, "Window::GadgetNotify: Gadget is no 'text'!"},
        {5, GADGET_TEXT_BUTTON, 0, 2, "Window::GadgetNotify: Gadget is no 'textbutton'!"},
        {5, GADGET_GRAPHIC, 0, 2, "Window::GadgetNotify: Gadget is no 'unknown gadget'!"},
        {9, GADGET_ANY, 0, 2, "Window::GadgetNotify: Gadget (9) not found in window !"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a text left by an earlier one cannot satisfy the check.
        DebugTexts::Texts().clear();
        EXPECT_EQ(window->GadgetNotify(c.id, c.kind, GM_IS_SELECTED, 3, 4), c.answer) << c.id << " " << c.kind;
        EXPECT_EQ(button->received.size(), c.received) << c.kind;
        if (c.text) {
            EXPECT_TRUE(texts.Has(c.text)) << c.text;
        } else {
            EXPECT_TRUE(DebugTexts::Texts().empty());
        }
    }
    // The first parameter, 3, arrived unchanged with the last send that was let through.
    EXPECT_EQ(button->args.back(), 3);
    // This probe answers 0, which is also the answer to a refused send, so the count on the next
    // line has to prove the delivery.
    EXPECT_EQ(window->GadgetNotify(6, GADGET_GRAPHIC, GM_GET_CONTENT, 0, 0), 0);
    EXPECT_EQ(graphic->Count(GM_GET_CONTENT), 1);
}

namespace {

// Records whether the menu lock was held by its own thread while it handled a message.
class LockProbe : public Gadget {
public:
    LockProbe(Window* window, NamedLock* lock) : Gadget(1, 0, 0, window), lock(lock) {}
    MenuParam HandleMessage(int, MenuParam, MenuParam) override
    {
        // Depth alone would also be above 0 while some other thread held the lock, so the owner is
        // compared too. The flag is overwritten by each message and tells of the latest one.
        held = lock->Depth() > 0 && lock->Owner() == platform::CurrentThreadId();
        return 1;
    }
    // Borrowed from the menu, which has to outlive the probe's last message.
    NamedLock* lock;
    bool held = false;
};

}  // namespace

TEST_F(GadgetAccess, NotifyTakesTheMenuLockOnlyOffThePumpThread)
{
    auto* probe = new LockProbe(window, &menu.MenuLock());
    window->AddGadget(probe, 1);
    // Pumping here first makes this thread the pump thread, so the send below goes without the
    // lock.
    menu.Pump();
    EXPECT_EQ(window->GadgetNotify(1, GADGET_ANY, GM_IS_SELECTED, 0, 0), 1);
    EXPECT_FALSE(probe->held);
    std::thread other([&] { EXPECT_EQ(window->GadgetNotify(1, GADGET_ANY, GM_IS_SELECTED, 0, 0), 1); });
    // The join comes before held is read: it makes the other thread's write visible here, and
    // without it the two accesses would race.
    other.join();
    EXPECT_TRUE(probe->held);
    EXPECT_EQ(menu.MenuLock().Depth(), 0);
}

TEST_F(GadgetAccess, AddAndRemoveKeepBothTablesAndMarkTheWindow)
{
    Probe(30);
    Probe(10, 0, 40);
    Probe(20, 0, 60);
    Probe(20, 0, 80);  // a second gadget of an id goes in beside the first
    EXPECT_EQ(window->gadgets.Count(), 4);
    Rect dirty;
    window->GetDirtyRect(&dirty);
    // The union of all four probes: they start at y 0, 40, 60 and 80 and are 20 high, so it
    // reaches from 0 to 100.
    EXPECT_EQ(dirty, (Rect{window->clientRect.left, window->clientRect.top, window->clientRect.left + 100,
                           window->clientRect.top + 100}));
    Clean();
    EXPECT_EQ(window->RemoveGadget(10), 1);  // its index in the order added
    EXPECT_TRUE(window->redrawWhole);
    EXPECT_EQ(window->RemoveGadget(10), -1);
    int index = window->RemoveGadget(20);
    // With 10 gone the order is 30, 20, 20. Either gadget of the id may be the one removed, so
    // both indices are right.
    EXPECT_TRUE(index == 1 || index == 2) << index;
    EXPECT_EQ(window->gadgets.Count(), 2);
    ASSERT_NE(window->LookupGadget(20), nullptr);
    EXPECT_NE(window->RemoveGadget(20), -1);
    EXPECT_EQ(window->LookupGadget(20), nullptr);
    // A null gadget is refused, and the count stays at the one gadget left, 30.
    EXPECT_EQ(window->AddGadget(nullptr, 4), 0);
    EXPECT_EQ(window->gadgets.Count(), 1);
}

TEST_F(GadgetAccess, RemovedGadgetIsForgottenByEveryReference)
{
    ProbeGadget* kept = Probe(1);
    ProbeGadget* doomed = Probe(2, 0, 30);
    doomed->JoinTickList();
    // Every gadget reference is pointed at the doomed gadget first, so one the removal forgot
    // would show below. The modal reference is left out because it names a window, and that has to
    // survive the removal.
    for (int kind = 0; kind < REF_COUNT; kind++)
        if (kind != REF_MODAL) menu.SetRef(MenuRefKind(kind), window, doomed);
    menu.SetModalWindow(window);
    EXPECT_EQ(window->RemoveGadget(2), 1);
    for (int kind = 0; kind < REF_COUNT; kind++) {
        if (kind != REF_MODAL) {
            EXPECT_EQ(menu.RefGadget(MenuRefKind(kind)), nullptr) << kind;
        }
    }
    EXPECT_EQ(menu.GetFocusGadget(), nullptr);
    EXPECT_EQ(menu.GetModalWindow(), window);
    // The focus of another gadget stays.
    menu.SetFocusGadget(kept);
    Probe(3, 0, 60);
    window->RemoveGadget(3);
    EXPECT_EQ(menu.GetFocusGadget(), kept);
    // A tick after the removals runs through the tick list, which the doomed gadget had joined and
    // must have left.
    menu.Tick();
}

TEST_F(GadgetAccess, MoveShiftsTheRectangleAndMarksBothPlaces)
{
    ProbeGadget* probe = Probe(1, 10, 10);
    probe->rect = Rect{8, 6, 108, 26};  // sprites with offsets start the rectangle elsewhere
    Clean();
    // A move to the present origin changes nothing and so marks nothing.
    EXPECT_EQ(window->MoveGadget(1, 10, 10), 1);
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(window->MoveGadget(1, 50, 30), 1);
    // The origin moves from (10, 10) to (50, 30), and the rectangle shifts by the same 40 and 20,
    // keeping its offset of -2 and -4.
    EXPECT_EQ(probe->rect, (Rect{48, 26, 148, 46}));
    EXPECT_EQ(probe->originX, 50);
    EXPECT_EQ(probe->originY, 30);
    Rect dirty;
    window->GetDirtyRect(&dirty);
    EXPECT_EQ(dirty, (Rect{8, 6, 148, 46}.Offset(window->clientRect.left, window->clientRect.top)));
    EXPECT_EQ(window->MoveGadget(2, 0, 0), 0);
    int x = 0, y = 0, w = 0, h = 0;
    // The position reported is the origin, 50 and 30, not the rectangle's corner at 48 and 26; the
    // size comes from the rectangle.
    EXPECT_EQ(window->GetGadgetPos(1, &x, &y), 1);
    EXPECT_EQ(window->GetGadgetSize(1, &w, &h), 1);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(window->GetGadgetPos(2, &x, &y), 0);
}

TEST_F(GadgetAccess, MoveAwayFromThePointerSendsLeave)
{
    ProbeGadget* probe = Probe(1, 0, 0);
    // The pointer at client (5, 5).
    menu.DispatchMouse(WM_MOUSEMOVE, window->clientRect.left + 5, window->clientRect.top + 5, 0);
    // The flag is set by hand and the record emptied, so the counts below tell of the moves alone.
    probe->mouseInside = 1;
    probe->received.clear();
    window->MoveGadget(1, 2, 0);  // still under the pointer
    EXPECT_EQ(probe->Count(GM_MOUSE_LEAVE), 0);
    window->MoveGadget(1, 0, 40);
    EXPECT_EQ(probe->Count(GM_MOUSE_LEAVE), 1);
    // With the flag down the gadget does not count as entered, so moving it sends no second leave.
    probe->mouseInside = 0;
    window->MoveGadget(1, 0, 80);
    EXPECT_EQ(probe->Count(GM_MOUSE_LEAVE), 1);
}

TEST_F(GadgetAccess, CenterGadgetXRoundsTowardZero)
{
    ProbeGadget* probe = Probe(1, 0, 0);
    const struct {
        // x is (200 - width) / 2. For 101 that is 49.5, giving 49; for 301 it is -50.5, giving
        // -50, where rounding down would give -51.
        int width, x;
    } cases[] = {{100, 50}, {101, 49}, {200, 0}, {301, -50}, {300, -50}};
    for (const auto& c : cases) {
        probe->SetSize(c.width, 20);
        EXPECT_EQ(window->CenterGadgetX(1, 7), 1);
        EXPECT_EQ(probe->originX, c.x) << c.width;
        EXPECT_EQ(probe->originY, 7);
    }
    EXPECT_EQ(window->CenterGadgetX(2, 7), 0);
}

TEST_F(GadgetAccess, VisibilityAndTheDisabledStateChangeOnlyOnAChange)
{
    ProbeGadget* probe = Probe(1);
    Clean();
    EXPECT_EQ(window->ShowGadget(1), 1);  // visible already
    EXPECT_FALSE(window->IsDirty());
    EXPECT_EQ(window->SetGadgetVisible(1, 0), 1);
    EXPECT_EQ(window->IsGadgetVisible(1), 0);
    EXPECT_TRUE(window->IsDirty());
    EXPECT_FALSE(window->redrawWhole);
    Clean();
    // The gadget is hidden already at this point, and the window is still marked whole.
    EXPECT_EQ(window->HideGadget(1), 1);
    EXPECT_FALSE(window->IsGadgetVisible(1));
    EXPECT_TRUE(window->redrawWhole);  // hiding through HideGadget redraws the window whole
    EXPECT_EQ(window->SetGadgetVisible(1, 1), 1);
    EXPECT_EQ(window->IsGadgetVisible(1), 1);
    EXPECT_EQ(window->HideGadget(2), 0);
    EXPECT_EQ(window->IsGadgetVisible(2), 0);

    Probe(2, 0, 30);
    EXPECT_EQ(window->HideGadgets(0), 0);
    // The first argument is the number of ids that follow. A count of 0 or less is answered with
    // 0.
    EXPECT_EQ(window->HideGadgets(2, 1, 2), 1);
    EXPECT_FALSE(window->IsGadgetVisible(1) || window->IsGadgetVisible(2));
    EXPECT_EQ(window->ShowGadgets(-1), 0);
    EXPECT_EQ(window->ShowGadgets(2, 2, 1), 1);
    EXPECT_TRUE(window->IsGadgetVisible(1) && window->IsGadgetVisible(2));

    probe->answer = 9;
    probe->received.clear();
    probe->Disable();
    probe->Disable();
    // The first Enable passes on the gadget's own answer. The second finds nothing to change,
    // sends nothing and gives 0.
    EXPECT_EQ(probe->Enable(), 9);
    EXPECT_EQ(probe->Enable(), 0);
    EXPECT_EQ(probe->received, (std::vector<int>{GM_DISABLED, GM_ENABLED}));

    // The gadget stays visible and (5, 5) lies inside it; the hit test fails because of this
    // setting alone.
    window->SetGadgetClickable(1, 0);
    EXPECT_EQ(probe->HitTestAt(5, 5), 0);
    window->SetGadgetClickable(1, 1);
    EXPECT_EQ(probe->HitTestAt(5, 5), 1);
}
