// Sprite buttons through injected input: the message sequences of push, toggle and auto-repeat buttons
// and bound keys, the numbering of their state sprites, drawing, hit tests, export and removal while
// they hold the mouse.
#include "gfx/memory_target.h"
#include "gfx/sprite.h"
#include "menu/button.h"
#include "menu/dlg_record.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace menutest;

namespace {

constexpr int ID = 700;
// The window's client area starts at (100, 50); the button sits at (10, 10) of it, 40 x 20.
constexpr int IN_X = 125, IN_Y = 65;
constexpr int OUT_X = 300, OUT_Y = 200;

struct Posted {
    int message;
    MenuParam param;
    uint32_t at;  // ms after the start of the sequence
    bool operator==(const Posted& o) const { return message == o.message && param == o.param && at == o.at; }
};

std::vector<Posted>& Timeline()
{
    static std::vector<Posted> timeline;
    return timeline;
}

uint32_t gStart = 0;

void Timed(Window*, MenuParam id, int message, MenuParam param)
{
    if (id == ID) Timeline().push_back(Posted{message, param, FakeClock::Now() - gStart});
}

struct ButtonTest : ::testing::Test {
    ToolkitFiles files;
    FakeClock clock;
    MenuSystem menu{nullptr, nullptr, &files.files, 800, 600};
    Window* window = nullptr;

    void SetUp() override
    {
        window = ShownFrameWindow(menu, 100, 50, 300, 200, Timed);
        ASSERT_NE(window, nullptr);
        Timeline().clear();
        gStart = FakeClock::Now();
    }
    // "<base>_<first + i>.spr" for each i in numbers, 40 x 20, colour i + 1 of Colour.
    void StateSprites(const std::string& base, int first, std::vector<int> numbers, bool keyed = false)
    {
        for (int i : numbers)
            files.Sprite16(base + "_" + (first + i < 10 ? "0" : "") + std::to_string(first + i) + ".spr", 40, 20,
                           Colour(i), keyed);
    }
    static uint16_t Colour(int i) { return uint16_t(0x0C63 * (i + 1)); }
    Button* Add(int mode, const char* sprite = "btn_04")
    {
        if (!window->AddButton(ID, 10, 10, sprite, mode, 0)) return nullptr;
        return static_cast<Button*>(window->LookupGadget(ID));
    }
};

enum Act { MOVE_IN, MOVE_OUT, PRESS, RELEASE_IN, RELEASE_OUT, WAIT_50, WAIT_500, KEY_RETURN };

}  // namespace

TEST_F(ButtonTest, MessageSequencesThroughInjectedInput)
{
    StateSprites("btn", 4, {0, 1, 2, 3});
    const struct Case {
        const char* what;
        int mode;
        std::vector<Act> acts;
        std::vector<Posted> posted;
        int finalState;
    } cases[] = {
        {"push clicked", BUTTON_PUSH, {MOVE_IN, PRESS, RELEASE_IN}, {{MM_BUTTON, 1, 0}}, BUTTON_UP_HIGHLIGHTED},
        {"push pressed, dragged off, released", BUTTON_PUSH, {MOVE_IN, PRESS, MOVE_OUT, RELEASE_OUT}, {}, BUTTON_UP},
        {"push dragged off and back", BUTTON_PUSH, {MOVE_IN, PRESS, MOVE_OUT, MOVE_IN, RELEASE_IN},
         {{MM_BUTTON, 1, 0}}, BUTTON_UP_HIGHLIGHTED},
        {"toggle clicked twice", BUTTON_TOGGLE, {MOVE_IN, PRESS, RELEASE_IN, PRESS, RELEASE_IN},
         {{MM_BUTTON, 1, 0}, {MM_BUTTON, 0, 0}}, BUTTON_UP_HIGHLIGHTED},
        {"toggle dragged off", BUTTON_TOGGLE, {MOVE_IN, PRESS, MOVE_OUT, RELEASE_OUT}, {}, BUTTON_UP},
        {"auto-repeat held", BUTTON_REPEAT, {MOVE_IN, PRESS, WAIT_500, WAIT_50, RELEASE_IN, WAIT_500},
         {{MM_BUTTON, 1, 0}, {MM_BUTTON, 1, 500}, {MM_BUTTON, 1, 550}}, BUTTON_UP_HIGHLIGHTED},
        {"auto-repeat left while held", BUTTON_REPEAT, {MOVE_IN, PRESS, WAIT_500, MOVE_OUT, WAIT_500, RELEASE_OUT},
         {{MM_BUTTON, 1, 0}, {MM_BUTTON, 1, 500}}, BUTTON_UP},
        {"bound key clicks without the mouse", BUTTON_PUSH, {KEY_RETURN}, {{MM_BUTTON, 1, 0}}, BUTTON_UP},
        {"bound key toggles", BUTTON_TOGGLE, {KEY_RETURN, WAIT_50, KEY_RETURN},
         {{MM_BUTTON, 1, 0}, {MM_BUTTON, 0, 50}}, BUTTON_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inject(menu, WM_MOUSEMOVE, 0, OUT_X, OUT_Y);
        Button* button = Add(c.mode);
        ASSERT_NE(button, nullptr);
        window->AddKeyBinding(ID, 13);
        Timeline().clear();
        gStart = FakeClock::Now();
        for (Act act : c.acts) {
            switch (act) {
            case MOVE_IN: Inject(menu, WM_MOUSEMOVE, 0, IN_X, IN_Y); break;
            case MOVE_OUT: Inject(menu, WM_MOUSEMOVE, MK_LBUTTON, OUT_X, OUT_Y); break;
            case PRESS: Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, IN_X, IN_Y); break;
            case RELEASE_IN: Inject(menu, WM_LBUTTONUP, 0, IN_X, IN_Y); break;
            case RELEASE_OUT: Inject(menu, WM_LBUTTONUP, 0, OUT_X, OUT_Y); break;
            case WAIT_50:
            case WAIT_500:
                clock.Advance(act == WAIT_50 ? 50 : 500);
                menu.Pump();
                break;
            case KEY_RETURN: Inject(menu, WM_CHAR, 13); break;
            }
        }
        EXPECT_EQ(Timeline(), c.posted);
        EXPECT_EQ(button->state, c.finalState);
        EXPECT_EQ(button->pressed, 0);
        EXPECT_EQ(menu.GetCaptureGadget(), nullptr);
        if (c.acts[0] == KEY_RETURN) {
            EXPECT_EQ(button->mouseInside, 0);  // the key leaves the pointer's state
        }
        EXPECT_NE(window->RemoveGadget(ID), -1);
        window->ClearKeyBindings();
    }
}

TEST_F(ButtonTest, ToggleAnswersItsSelectionAndTheWrappersReachIt)
{
    StateSprites("btn", 4, {0, 1, 2, 3});
    Button* button = Add(BUTTON_TOGGLE);
    ASSERT_NE(button, nullptr);
    Inject(menu, WM_MOUSEMOVE, 0, IN_X, IN_Y);
    Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, IN_X, IN_Y);
    Inject(menu, WM_LBUTTONUP, 0, IN_X, IN_Y);
    EXPECT_EQ(window->IsButtonSelected(ID), 1);
    EXPECT_EQ(button->state, BUTTON_DOWN_HIGHLIGHTED);
    // Selected from the program while the pointer is over it: shown highlighted.
    window->SetButtonState(ID, 0);
    EXPECT_EQ(button->state, BUTTON_UP_HIGHLIGHTED);
    Inject(menu, WM_MOUSEMOVE, 0, OUT_X, OUT_Y);
    EXPECT_EQ(button->state, BUTTON_UP);
    window->SetButtonState(ID, 1);
    EXPECT_EQ(button->state, BUTTON_DOWN);
    window->SetButtonRepeat(ID);
    EXPECT_EQ(button->mode, BUTTON_REPEAT);
    // A right click posts the raw messages with the pointer record.
    Inject(menu, WM_MOUSEMOVE, 0, IN_X, IN_Y);
    Timeline().clear();
    Inject(menu, WM_RBUTTONDOWN, MK_RBUTTON, IN_X, IN_Y);
    Inject(menu, WM_RBUTTONUP, 0, IN_X, IN_Y);
    ASSERT_EQ(Timeline().size(), 2u);
    EXPECT_EQ(Timeline()[0].message, MM_RBUTTONDOWN);
    EXPECT_EQ(Timeline()[1].message, MM_RBUTTONUP);
    EXPECT_NE(Timeline()[1].param, 0);
}

TEST_F(ButtonTest, StateSpritesAreNumberedFromTheName)
{
    const struct Case {
        const char* base;
        int mode;
        std::vector<int> present;  // numbers after 04
        int made;
        std::vector<int> taken;    // held by the button afterwards
    } cases[] = {
        {"pa", BUTTON_PUSH, {0, 1, 2}, 1, {0, 1, 2}},
        {"pb", BUTTON_PUSH, {0, 1, 2, 3}, 1, {0, 1, 2}},  // a push button takes three
        {"pc", BUTTON_PUSH, {0, 1}, 1, {0, 1}},           // a missing 06 is tolerated
        {"pd", BUTTON_PUSH, {0, 2}, 0, {}},               // a missing 05 is not
        {"pe", BUTTON_PUSH, {1, 2}, 0, {}},
        {"ta", BUTTON_TOGGLE, {0, 1, 2, 3}, 1, {0, 1, 2, 3}},
        {"tb", BUTTON_TOGGLE, {0, 1}, 1, {0, 1}},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        StateSprites(c.base, 4, c.present);
        std::string name = std::string(c.base) + "_04";
        EXPECT_EQ(window->AddButton(id, 0, 0, name.c_str(), c.mode, 0), c.made);
        EXPECT_EQ(window->LookupGadget(id) != nullptr, c.made == 1);
        for (int i = 0; i < 4; i++) {
            std::string key = MakeCacheKey((std::string(c.base) + "_0" + std::to_string(4 + i) + ".spr").c_str());
            const SpriteCacheEntry* entry = menu.FindCachedSprite(key.c_str());
            bool taken = false;
            for (int t : c.taken) taken = taken || t == i;
            EXPECT_EQ(entry && entry->references > 0, taken) << key;
        }
        id++;
    }
    // Without an underscore the whole name is the base and the first number 0.
    StateSprites("plain", 0, {0, 1, 2});
    EXPECT_EQ(window->AddButton(50, 0, 0, "plain", BUTTON_PUSH, 0), 1);
    EXPECT_STREQ(static_cast<Button*>(window->LookupGadget(50))->sprites[0].name, "PLAIN_00.SPR");
    // A name given with its extension.
    EXPECT_EQ(window->AddButton(51, 0, 0, "plain_00.spr", BUTTON_PUSH, 1), 1);
    EXPECT_EQ(window->IsButtonSelected(51), 1);
}

TEST_F(ButtonTest, DrawsTheStateSpriteOrThePlainOneAndHitsWhereOpaque)
{
    StateSprites("btn", 4, {0, 1}, true);  // no highlighted sprites; keyed, transparent at the centre
    Button* button = Add(BUTTON_TOGGLE);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, (Rect{10, 10, 50, 30}));
    MemoryTarget target;
    const struct {
        int state;
        uint16_t colour;
    } cases[] = {{0, Colour(0)}, {1, Colour(1)}, {2, Colour(0)}, {3, Colour(1)}};
    for (const auto& c : cases) {
        button->HandleMessage(GM_SET_STATE, c.state, 0);
        button->Draw(&target.canvas, 100, 50);
        EXPECT_EQ(target.At(111, 61), c.colour) << c.state;
    }
    EXPECT_EQ(button->HitTest(0, 0), 1);
    EXPECT_EQ(button->HitTest(20, 10), 0);  // the transparent centre
    EXPECT_EQ(button->HitTest(40, 0), 0);
    const int32_t size[2] = {60, 30};
    button->HandleMessage(GM_FORCE_SIZE, 0, reinterpret_cast<MenuParam>(size));
    EXPECT_EQ(button->rect, (Rect{10, 10, 70, 40}));
    EXPECT_EQ(button->HitTest(20, 10), 1);
    EXPECT_EQ(reinterpret_cast<SpriteInfo*>(button->HandleMessage(GM_GET_SPRITE_INFO, 0, 0)), &button->sprites[0]);

    const struct {
        int mode;
        uint32_t type;
    } exports[] = {{BUTTON_PUSH, 100}, {BUTTON_REPEAT, 100}, {BUTTON_TOGGLE, 101}, {7, 101}};
    for (const auto& e : exports) {
        button->mode = e.mode;
        DlgRecord record;
        button->Export(&record);
        EXPECT_EQ(record.GetU32(DLG_KIND), e.type) << e.mode;
        EXPECT_EQ(record.GetU32(DLG_CODE), 3u);
        EXPECT_STREQ(record.TextAt(DLG_NAME), "BTN_04.SPR");
    }
}

TEST_F(ButtonTest, DisabledButtonTakesNoClicksAndShowsNoHighlight)
{
    StateSprites("btn", 4, {0, 1, 2, 3});
    Button* button = Add(BUTTON_TOGGLE);
    ASSERT_NE(button, nullptr);
    Inject(menu, WM_MOUSEMOVE, 0, IN_X, IN_Y);
    EXPECT_EQ(button->state, BUTTON_UP_HIGHLIGHTED);
    button->Disable();
    EXPECT_EQ(button->state, BUTTON_UP);
    Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, IN_X, IN_Y);
    Inject(menu, WM_LBUTTONUP, 0, IN_X, IN_Y);
    window->AddKeyBinding(ID, 13);
    Inject(menu, WM_CHAR, 13);
    EXPECT_TRUE(Timeline().empty());
    EXPECT_EQ(button->state, BUTTON_UP);
    button->Enable();
    EXPECT_EQ(button->state, BUTTON_UP_HIGHLIGHTED);  // the pointer is still over it
    button->Hide();
    Inject(menu, WM_CHAR, 13);
    EXPECT_TRUE(Timeline().empty());
}

TEST_F(ButtonTest, RemovedWhileHoveredOrHoldingTheMouse)
{
    StateSprites("btn", 4, {0, 1, 2, 3});
    const struct {
        const char* what;
        int mode;
        bool press;
    } cases[] = {
        {"hovered", BUTTON_PUSH, false},
        {"holding the mouse", BUTTON_PUSH, true},
        {"repeating", BUTTON_REPEAT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Add(c.mode), nullptr);
        Inject(menu, WM_MOUSEMOVE, 0, IN_X, IN_Y);
        if (c.press) Inject(menu, WM_LBUTTONDOWN, MK_LBUTTON, IN_X, IN_Y);
        ASSERT_EQ(menu.RefGadget(REF_HOVER), window->LookupGadget(ID));
        EXPECT_EQ(window->RemoveGadget(ID), 0);
        EXPECT_EQ(menu.RefGadget(REF_HOVER), nullptr);
        EXPECT_EQ(menu.GetCaptureGadget(), nullptr);
        EXPECT_EQ(menu.RefGadget(REF_REPEAT), nullptr);
        Timeline().clear();
        Inject(menu, WM_MOUSEMOVE, c.press ? MK_LBUTTON : 0, IN_X + 1, IN_Y);
        Inject(menu, WM_MOUSEMOVE, 0, OUT_X, OUT_Y);
        clock.Advance(600);
        menu.Pump();
        Inject(menu, WM_LBUTTONUP, 0, IN_X, IN_Y);
        EXPECT_TRUE(Timeline().empty());
    }
}
