// The modal requesters on an in-memory screen: their geometry, the keys that answer them, nesting over
// the backdrop, the quit event, the input requester, and what they do without sprites or font.
#include "core/language.h"
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "menu/input_ring.h"
#include "menu/menu_system.h"
#include "menu/requester.h"
#include "menu/screen_transition.h"
#include "menu/text_gadget.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "menu_test_support.h"
#include "platform/clock.h"
#include "toolkit_files.h"
#include "tools/font_writer.h"
#include "tools/language_compiler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace menutest;

namespace {

constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int LINE = 10;  // the requester font's line height

// Runs between the steps of every modal loop (in place of its sleep).
std::function<void()>& BetweenSteps()
{
    static std::function<void()> probe;
    return probe;
}

// What the topmost window looked like at the first pause of its loop.
struct Seen {
    Rect window, client;
    std::map<int, Rect> gadgets;  // client coordinates
    int backdrops = 0;
    bool taken = false;
};

struct RequesterTest : ::testing::Test {
    ToolkitFiles media;
    MemoryTarget target{800, 600, 0, 0x1234};
    std::unique_ptr<MenuSystem> menu;
    Seen seen;

    void SetUp() override
    {
        media.Bytes("fonts/BANKGOTHIC_12.fnt", EncodeFont(BlockFontSource(LINE, 8, 4, 3, 5)));
        for (int i = 0; i < 8; i++) media.Sprite16(Numbered("REQUEST_OUTL", i), 8, 8, RED_555);
        // Push text buttons: piece p of state s is number s + 3 p; left and right 8, middle 4 wide.
        for (int i = 0; i < 9; i++) media.Sprite16(Numbered("TXTBUTTON04", i), i / 3 == 1 ? 4 : 8, 20, BLUE_555);
        std::vector<std::string> texts(69, "");
        texts[66] = "OK";
        texts[67] = "Yes";
        texts[68] = "No";
        std::vector<uint8_t> bytes = BuildLanguageBytes(texts);
        LoadLanguageBytes(bytes.data(), bytes.size());
        QuitEvent().Reset();
        menu.reset(new MenuSystem(&target, nullptr, &media.files, 800, 600));
        platform::SetSleepFunction([](uint32_t) {
            if (BetweenSteps()) BetweenSteps()();
        });
        BetweenSteps() = [this] { Look(); };
    }
    void TearDown() override
    {
        BetweenSteps() = nullptr;
        platform::SetSleepFunction(nullptr);
        menu.reset();
        FreeLanguage();
        QuitEvent().Reset();
    }
    static std::string Numbered(const char* base, int i)
    {
        char name[64];
        snprintf(name, sizeof name, "%s_%02d.spr", base, i);
        return name;
    }
    Window* Top() const { return menu->WindowAt(menu->WindowCount() - 1); }
    void Look()
    {
        if (seen.taken) return;
        Window* w = Top();
        seen.taken = true;
        seen.window = w->windowRect;
        seen.client = w->clientRect;
        seen.backdrops = BackdropCount();
        for (int i = 0; i < w->gadgets.Count(); i++) {
            Gadget* g = w->gadgets.InCreationOrder(i);
            seen.gadgets[g->id] = g->rect;
        }
    }
    // Queued before the requester opens: its loop takes them one step at a time.
    void Keys(std::vector<int> keys)
    {
        for (int key : keys) menu->PushInput(1, WM_CHAR, key, 0, 0);
    }
    void ClickAt(int x, int y)
    {
        menu->PushInput(1, WM_MOUSEMOVE, 0, x, y);
        menu->PushInput(1, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        menu->PushInput(1, WM_LBUTTONUP, 0, x, y);
    }
};

TEST_F(RequesterTest, ThreeLinesAndOneButtonLieOnTheirLineHeights)
{
    for (int key : {KEY_RETURN, KEY_ESCAPE}) {
        seen = Seen{};
        Keys({key});
        EXPECT_EQ(MessageRequester("one\ntwo\nthree", 1, "OK"), 0) << key;
        ASSERT_TRUE(seen.taken);
        // 180 wide for one button; 4.6 line heights + 20 high; centred by its client size.
        EXPECT_EQ(seen.client.Width(), 180);
        EXPECT_EQ(seen.client.Height(), 66);
        EXPECT_EQ(seen.window.left, (800 - 180) / 2);
        EXPECT_EQ(seen.window.top, (600 - 66) / 2);
        EXPECT_EQ(seen.gadgets[0].top, 3);
        EXPECT_EQ(seen.gadgets[1].top, 13);
        EXPECT_EQ(seen.gadgets[2].top, 23);
        EXPECT_EQ(seen.gadgets[0].left, (180 - 15) / 2);  // "one": three glyphs of 5
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].top, 36);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].left, 10);  // its 160-pixel box centred
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].Width(), 160);
        EXPECT_EQ(seen.backdrops, 1);
    }
    // The requester and its backdrop are gone again.
    EXPECT_EQ(menu->WindowCount(), 0);
    EXPECT_EQ(BackdropCount(), 0);
    EXPECT_EQ(menu->GetModalWindow(), nullptr);
}

TEST_F(RequesterTest, TwoButtonsShareTheWidthAndAnswerReturnAndEscape)
{
    const struct {
        std::vector<int> keys;
        int answer;
    } cases[] = {{{KEY_RETURN}, 1}, {{KEY_ESCAPE}, 0}, {{'x', KEY_ESCAPE}, 0}};
    for (const auto& c : cases) {
        seen = Seen{};
        Keys(c.keys);
        EXPECT_EQ(AskQuestion("Save %s?", "Meier"), c.answer);
        EXPECT_EQ(seen.client.Width(), 360);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].left, 10);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON + 1].left, 190);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON + 1].top, 16);
    }
    // A click on the second button presses it at once.
    seen = Seen{};
    BetweenSteps() = [this] {
        if (seen.taken) return;
        Look();
        const Rect b = seen.gadgets[REQUESTER_BUTTON + 1];
        ClickAt(seen.client.left + b.left + 20, seen.client.top + b.top + 5);
    };
    EXPECT_EQ(MessageRequester("Which?", 2, "This", "That"), 1);
}

// The key handler of the nesting test: 'n' opens a second requester, 's' looks at a point of the first
// that the narrower second one does not cover.
struct Nesting {
    MemoryTarget* target = nullptr;
    MenuSystem* menu = nullptr;
    Rect first;
    Window* firstWindow = nullptr;
    uint16_t backdropGrey = 0;
    std::vector<uint16_t> seen;
    std::vector<Window*> modal;
    int inner = -99;
};
Nesting* gNesting = nullptr;

void NestingKeys(Window*, MenuParam, int message, MenuParam param)
{
    if (message != MM_KEY || !gNesting) return;
    Nesting& n = *gNesting;
    if (param == 'n') n.inner = MessageRequester("inner", 1, "OK");
    if (param != 's') return;
    if (!n.firstWindow) {
        // The first look: the first requester lies over its backdrop.
        n.firstWindow = n.menu->WindowAt(n.menu->WindowCount() - 1);
        n.first = n.firstWindow->windowRect;
        const Picture* grey = n.menu->WindowAt(n.menu->WindowCount() - 2)->picture;
        n.backdropGrey = reinterpret_cast<const uint16_t*>(grey->pixels)[(n.first.top + 4) * 800 + n.first.left + 4];
    }
    n.seen.push_back(n.target->At(n.first.left + 4, n.first.top + 4));
    n.modal.push_back(n.menu->GetModalWindow());
}

TEST_F(RequesterTest, ANestedRequesterHidesTheFirstAndGivesItBack)
{
    Nesting nesting;
    nesting.target = &target;
    nesting.menu = menu.get();
    gNesting = &nesting;
    menu->SetGlobalCallback(NestingKeys);
    // Each look follows a step that drew the screen.
    Keys({'x', 's', 'n', 'x', 's', KEY_RETURN, 'x', 's', KEY_ESCAPE});
    EXPECT_EQ(MessageRequester("outer", 2, "A", "B"), 1);
    gNesting = nullptr;
    menu->SetGlobalCallback(nullptr);

    EXPECT_EQ(nesting.inner, 0);
    ASSERT_EQ(nesting.seen.size(), 3u);
    // Under the second backdrop the first requester is as grey as the screen under it was; then it is back.
    EXPECT_NE(nesting.seen[0], nesting.backdropGrey);
    EXPECT_EQ(nesting.seen[1], nesting.backdropGrey);
    EXPECT_EQ(nesting.seen[2], nesting.seen[0]);
    EXPECT_EQ(nesting.modal[0], nesting.firstWindow);
    EXPECT_NE(nesting.modal[1], nesting.firstWindow);
    EXPECT_EQ(nesting.modal[2], nesting.firstWindow);
    EXPECT_EQ(menu->WindowCount(), 0);
}

TEST_F(RequesterTest, TheBackdropOfARunningTransitionIsItsWholeNewFrame)
{
    FakeClock clock;
    menu->SetTransition(1);
    menu->Pump();
    const uint16_t before = target.At(50, 50);
    Window* shown = ShownFrameWindow(*menu, 0, 0, 100, 100, nullptr);
    ASSERT_TRUE(menu->GetTransition()->IsRunning());
    ASSERT_EQ(target.At(50, 50), before);  // the screen still shows the old picture
    uint16_t onBackdrop = 0;
    BetweenSteps() = [&] {
        if (seen.taken) return;
        Look();
        onBackdrop = reinterpret_cast<const uint16_t*>(menu->WindowAt(1)->picture->pixels)[50 * 800 + 50];
    };
    Keys({KEY_RETURN});
    EXPECT_EQ(ShowMessage("over the new frame"), 1);
    uint16_t grey = uint16_t(MakePixel(0, 0x40, 0x40, 0x40));  // the new window's fill
    GreyPixels(&grey, 1, 0);
    EXPECT_EQ(onBackdrop, grey);
    menu->DeleteWindow(shown);
}

TEST_F(RequesterTest, TheQuitEventEndsTheWait)
{
    QuitEvent().Set();
    EXPECT_EQ(MessageRequester("bye", 2, "A", "B"), REQUESTER_QUIT);
    EXPECT_EQ(ShowMessage("bye"), 1);
    EXPECT_EQ(AskQuestion("bye?"), 0);
    EXPECT_EQ(InputRequester("name", "Hello", 20, "OK", "Cancel"), nullptr);
    EXPECT_EQ(menu->WindowCount(), 0);
    EXPECT_EQ(BackdropCount(), 0);
}

TEST_F(RequesterTest, TheInputRequesterAnswersWithACopyOrNothing)
{
    const struct {
        std::vector<int> keys;
        const char* answer;  // null: none
    } cases[] = {
        {{KEY_RETURN, KEY_RETURN}, "Hello"},  // the first Return ends the edit, the second presses OK
        {{KEY_ESCAPE, KEY_ESCAPE}, nullptr},
        {{'Z', KEY_RETURN, KEY_RETURN}, "Z"},  // the initial text starts selected
        {{KEY_RETURN, KEY_ESCAPE}, nullptr},
    };
    for (const auto& c : cases) {
        seen = Seen{};
        Keys(c.keys);
        char* typed = InputRequester("Name of the new data set:", "Hello", 18, "OK", "Cancel");
        if (c.answer) {
            ASSERT_NE(typed, nullptr);
            EXPECT_STREQ(typed, c.answer);
        } else {
            EXPECT_EQ(typed, nullptr);
        }
        delete[] typed;
        // 25 glyphs of 5 and 20 are below the least width of 280.
        EXPECT_EQ(seen.client.Width(), 280);
        EXPECT_EQ(seen.client.Height(), 85);
        EXPECT_EQ(seen.backdrops, 0);
        EXPECT_EQ(seen.gadgets[REQUESTER_INPUT].top, 25);
        EXPECT_EQ(seen.gadgets[REQUESTER_INPUT].left, 40);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].left, 10);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON + 1].left, 150);
        EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].top, 45);
    }
    // The width follows the prompt's pixels: 70 glyphs of 5 and the margin of 20.
    seen = Seen{};
    Keys({KEY_ESCAPE, KEY_ESCAPE});
    delete[] InputRequester(std::string(70, 'W').c_str(), "", 18, "OK", "Cancel");
    EXPECT_EQ(seen.client.Width(), 370);
    EXPECT_EQ(menu->WindowCount(), 0);
}

TEST_F(RequesterTest, LongTextsAreCutToTheLimitAndTheScreen)
{
    std::string text = std::string(400, 'W');
    for (int i = 0; i < 50; i++) text += "\nline";
    Keys({KEY_RETURN});
    EXPECT_EQ(MessageRequester(text.c_str(), 1, "OK"), 0);
    EXPECT_EQ(seen.gadgets.count(REQUESTER_MAX_LINES - 1), 1u);
    EXPECT_EQ(seen.gadgets.count(REQUESTER_MAX_LINES), 0u);
    EXPECT_EQ(seen.client.Height(), int((REQUESTER_MAX_LINES + 1.6) * LINE) + 20);
    // The first line, 2000 pixels wide, is cut; the frame (8 on each side) stays on the screen.
    EXPECT_EQ(seen.client.Width(), 800 - 2 * 16);
    EXPECT_GE(seen.window.left, 0);
    EXPECT_LE(seen.window.right, 800);

    // Text that users typed is shown as it stands, even when it looks like a styled text.
    BetweenSteps() = [this] {
        if (seen.taken) return;
        Look();
        auto* line = static_cast<Text*>(Top()->LookupGadget(0));
        EXPECT_EQ(line->IsStyled(), 0);
    };
    seen = Seen{};
    Keys({KEY_RETURN});
    EXPECT_EQ(ShowMessage("%s", "{HEADER} typed by a user"), 1);
}

TEST_F(RequesterTest, WithoutButtonSpritesTheCaptionsAreTheButtons)
{
    for (int i = 0; i < 9; i++) ASSERT_EQ(platform::RemoveFile(media.Path("sprites/" + Numbered("TXTBUTTON04", i)).c_str()), 1);
    BetweenSteps() = [this] {
        if (seen.taken) return;
        Look();
        const Rect b = seen.gadgets[REQUESTER_BUTTON];
        ClickAt(seen.client.left + b.left + 80, seen.client.top + b.top + 2);
    };
    EXPECT_EQ(MessageRequester("No sprites", 1, "OK"), 0);
    EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].Width(), 160);
    EXPECT_EQ(seen.gadgets[REQUESTER_BUTTON].left, 10);
    Keys({KEY_ESCAPE});
    EXPECT_EQ(AskQuestion("Still?"), 0);
}

TEST_F(RequesterTest, WithoutTheFontNothingIsShown)
{
    ASSERT_EQ(platform::RemoveFile(media.Path("fonts/BANKGOTHIC_12.fnt").c_str()), 1);
    EXPECT_EQ(MessageRequester("text", 1, "OK"), REQUESTER_NO_FONT);
    EXPECT_EQ(ShowMessage("text"), 0);
    EXPECT_EQ(AskQuestion("text"), 0);
    EXPECT_EQ(InputRequester("text", "x", 10, "OK", "Cancel"), nullptr);
    EXPECT_EQ(MessageRequester("text", 0, nullptr), REQUESTER_NO_FONT);
    EXPECT_FALSE(seen.taken);
    EXPECT_EQ(menu->WindowCount(), 0);
    EXPECT_EQ(BackdropCount(), 0);
}

TEST(BackdropTest, GreyWeighsTheChannelsInBothPixelModes)
{
    // Pure red, green, blue and white in 5-5-5 and 5-6-5.
    const struct {
        int is565;
        uint16_t in;
        int grey;
    } cases[] = {
        {0, 0x7C00, 248 / 19},     {0, 0x03E0, 6 * 248 / 19}, {0, 0x001F, 3 * 248 / 19},
        {0, 0x7FFF, 10 * 248 / 19}, {1, 0xF800, 248 / 19},     {1, 0x07E0, 6 * 252 / 19},
    };
    for (const auto& c : cases) {
        uint16_t p = c.in;
        GreyPixels(&p, 1, c.is565);
        EXPECT_EQ(p, MakePixel(c.is565, uint8_t(c.grey), uint8_t(c.grey), uint8_t(c.grey))) << std::hex << c.in;
    }
}

}  // namespace
