// Playing input scripts on a replaced clock against a fake toolkit: the events of each command in order
// and at their times, the waits for the toolkit, and the runs that fail with code 3.
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/script_host.h"
#include "platform/script_runner.h"
#include "platform/sdl/sdl_events.h"
#include "tests/platform/event_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// The clock starts just before the counter wraps, so every case also crosses the wrap.
constexpr uint32_t START = 0xFFFFFF00u;
uint32_t gNow = START;
uint32_t FakeNow() { return gNow; }

void Record(const WindowEvent& e, void* context)
{
    static_cast<std::vector<std::string>*>(context)->push_back("@" + std::to_string(gNow - START) + " " + DescribeEvent(e));
}

// A toolkit whose gadgets appear at a time, with a pop-up menu and a queue of input it works off.
class FakeHost : public ScriptHost {
public:
    std::map<int, std::pair<int, int>> gadgets;
    uint32_t gadgetsAppear = 0;  // after the start
    std::vector<std::pair<int, int>> popupItems;
    uint32_t busyUntil = 0;      // after the start: InputPending answers busyCount until then
    int busyCount = 0;
    int shotResult = 1;
    std::vector<std::string> shots;
    int questions = 0;

    int InputPending() override { return gNow - START < busyUntil ? busyCount : 0; }
    int FindGadget(int id, int* x, int* y) override
    {
        questions++;
        auto it = gadgets.find(id);
        if (gNow - START < gadgetsAppear || it == gadgets.end()) return 0;
        *x = it->second.first;
        *y = it->second.second;
        return 1;
    }
    int FindPopupItem(int index, int* x, int* y) override
    {
        if (index < 0 || index >= int(popupItems.size())) return 0;
        *x = popupItems[size_t(index)].first;
        *y = popupItems[size_t(index)].second;
        return 1;
    }
    int WriteScreenshot(const char* name) override
    {
        shots.push_back(name);
        return shotResult;
    }
};

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        gNow = START;
        SetTimeSource(FakeNow);
    }
    void TearDown() override { SetTimeSource(nullptr); }

    // Plays the script until every command has run (or, with toTheEnd, until the run ends the process).
    std::vector<std::string> Play(const char* text, FakeHost* host = nullptr, bool toTheEnd = false)
    {
        InputScript script;
        EXPECT_EQ(script.Parse(text), 1) << script.Error();
        std::vector<std::string> events;
        ScriptRunner runner("test.txt", script.Commands(), Record, &events);
        runner.SetHost(host);
        for (int i = 0; i < 100000 && (toTheEnd || !runner.Done()); i++) gNow += runner.Run();
        EXPECT_TRUE(runner.Done());
        return events;
    }
};

}  // namespace

TEST_F(ScriptRun, EventsOfEachCommandInOrderAtAPersonsPace)
{
    struct Case {
        const char* script;
        std::vector<std::string> events;
    } cases[] = {
        {"move 10 20\nclick 30 40\nmove 1 1",
         {"@0 move 10 20", "@20 move 30 40", "@20 down 1 30 40", "@70 up 1 30 40", "@90 move 1 1"}},
        {"rclick 5 6", {"@0 move 5 6", "@0 down 2 5 6", "@50 up 2 5 6"}},
        {"press 1 2\nmove 8 9\nrelease 3 4",
         {"@0 move 1 2", "@0 down 1 1 2", "@20 move 8 9", "@40 move 3 4", "@40 up 1 3 4"}},
        {"wheel 7 8 -2", {"@0 move 7 8", "@0 wheel 7 8 -2"}},
        {"wait 100\nmove 1 1\nwait 0\nmove 2 2", {"@100 move 1 1", "@120 move 2 2"}},
        {"key Return", {"@0 keydown 13 0", "@0 text \r", "@0 keyup 13 0"}},
        {"key Escape\ntype x", {"@0 keydown 27 0", "@0 text \x1b", "@0 keyup 27 0", "@20 text x"}},
        {"key ctrl+shift+Home",
         {"@0 keydown 17 2", "@0 keydown 16 3", "@0 keydown 36 3", "@0 keyup 36 3", "@0 keyup 16 2", "@0 keyup 17 0"}},
        {"key alt+F4", {"@0 keydown 18 4", "@0 keydown 115 4", "@0 keyup 115 4", "@0 keyup 18 0"}},
        {"key ctrl+Return", {"@0 keydown 17 2", "@0 keydown 13 2", "@0 keyup 13 2", "@0 keyup 17 0"}},
        {"type a\xC3\xBC\xE2\x82\xAC b", {"@0 text a", "@20 text \xC3\xBC", "@40 text \xE2\x82\xAC", "@60 text  ", "@80 text b"}},
        {"quit", {"@0 close"}},
    };
    for (const Case& c : cases) {
        gNow = START;
        EXPECT_EQ(Play(c.script), c.events) << c.script;
    }
}

// The key events are those SDL gives for the same keys: the translation of SDL's own key events.
TEST_F(ScriptRun, KeysAsSdlReportsThem)
{
    struct Case {
        const char* name;
        SDL_Keycode key;
        int modifiers;
    } cases[] = {
        {"Return", SDLK_RETURN, 0},        {"Escape", SDLK_ESCAPE, 0},     {"Backspace", SDLK_BACKSPACE, 0},
        {"Tab", SDLK_TAB, 0},              {"shift+Tab", SDLK_TAB, MOD_SHIFT}, {"ctrl+Backspace", SDLK_BACKSPACE, MOD_CTRL},
        {"alt+Return", SDLK_RETURN, MOD_ALT}, {"ctrl+alt+Delete", SDLK_DELETE, MOD_CTRL | MOD_ALT},
        {"PageDown", SDLK_PAGEDOWN, 0},    {"ctrl+F10", SDLK_F10, MOD_CTRL}, {"alt+F4", SDLK_F4, MOD_ALT},
        {"shift+ctrl+alt+Home", SDLK_HOME, MOD_CTRL | MOD_ALT | MOD_SHIFT},
    };
    const struct {
        int bit;
        SDL_Keycode key;
        uint16_t mod;
    } modifierKeys[] = {{MOD_CTRL, SDLK_LCTRL, KMOD_LCTRL}, {MOD_ALT, SDLK_LALT, KMOD_LALT}, {MOD_SHIFT, SDLK_LSHIFT, KMOD_LSHIFT}};
    for (const Case& c : cases) {
        // What SDL sends: each modifier down (its own bit already set), the key down and up, the modifiers
        // up (their bit already clear).
        std::vector<SDL_Event> sdl;
        auto add = [&](uint32_t type, SDL_Keycode key, uint16_t mod) {
            SDL_Event ev;
            std::memset(&ev, 0, sizeof ev);
            ev.type = type;
            ev.key.keysym.sym = key;
            ev.key.keysym.mod = mod;
            sdl.push_back(ev);
        };
        uint16_t mod = 0;
        for (const auto& m : modifierKeys)
            if (c.modifiers & m.bit) add(SDL_KEYDOWN, m.key, mod |= m.mod);
        add(SDL_KEYDOWN, c.key, mod);
        add(SDL_KEYUP, c.key, mod);
        for (int i = 2; i >= 0; i--)
            if (c.modifiers & modifierKeys[i].bit) add(SDL_KEYUP, modifierKeys[i].key, mod &= uint16_t(~modifierKeys[i].mod));
        gNow = START;
        std::vector<std::string> expected;
        for (const SDL_Event& ev : sdl) TranslateSdlEvent(ev, Record, &expected);
        EXPECT_EQ(Play((std::string("key ") + c.name).c_str()), expected) << c.name;
    }
}

TEST_F(ScriptRun, GadgetAndPopupCommandsAskTheToolkit)
{
    FakeHost host;
    host.gadgets[5] = {100, 50};
    host.gadgets[9] = {300, 200};
    host.popupItems = {{10, 10}, {10, 30}};
    struct Case {
        const char* script;
        std::vector<std::string> events;
    } cases[] = {
        {"click-gadget 5", {"@0 move 100 50", "@0 down 1 100 50", "@50 up 1 100 50"}},
        {"rclick-gadget 9", {"@0 move 300 200", "@0 down 2 300 200", "@50 up 2 300 200"}},
        {"choose 1", {"@0 move 10 30", "@0 down 1 10 30", "@50 up 1 10 30"}},
        {"wait-gadget 5\nmove 1 1", {"@0 move 1 1"}},
    };
    for (const Case& c : cases) {
        gNow = START;
        EXPECT_EQ(Play(c.script, &host), c.events) << c.script;
    }

    // A gadget that appears later is waited for, asked at the poll's pace.
    gNow = START;
    host.gadgetsAppear = 300;
    host.questions = 0;
    EXPECT_EQ(Play("wait-gadget 9 1000\nmove 1 1", &host), std::vector<std::string>{"@300 move 1 1"});
    EXPECT_EQ(host.questions, int(300 / SCRIPT_POLL_MS) + 1);
    gNow = START;
    EXPECT_EQ(Play("click-gadget 5", &host), (std::vector<std::string>{"@300 move 100 50", "@300 down 1 100 50", "@350 up 1 100 50"}));
    host.gadgetsAppear = 0;

    // Input not yet dealt with is waited for before the toolkit is asked: a click may be opening the window.
    gNow = START;
    host.busyUntil = 200;
    host.busyCount = 1;
    EXPECT_EQ(Play("click-gadget 5", &host), (std::vector<std::string>{"@200 move 100 50", "@200 down 1 100 50", "@250 up 1 100 50"}));

    // A long backlog pauses the typing, which then goes on at its pace.
    gNow = START;
    host.busyCount = SCRIPT_BACKLOG;
    host.busyUntil = 100;
    EXPECT_EQ(Play("type ab", &host), (std::vector<std::string>{"@100 text a", "@120 text b"}));
    host.busyUntil = 0;

    // Shots take the name as the program's files are named (Windows-1252).
    gNow = START;
    EXPECT_TRUE(Play("shot shots\\M\xC3\xBC.tga\nshot b.tga", &host).empty());
    EXPECT_EQ(host.shots, (std::vector<std::string>{"shots\\M\xFC.tga", "b.tga"}));
}

TEST_F(ScriptRun, FailuresEndTheRunWithCode3NamingTheLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakeHost host;
    host.gadgets[5] = {1, 1};
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"move 1 1\nwait-gadget 9 200", "input script test.txt line 2: no visible window holds gadget 9"},
        {"# a comment\nclick-gadget 6", "input script test.txt line 2: no visible window holds gadget 6"},
        {"rclick-gadget 7", "line 1: no visible window holds gadget 7"},
        {"choose 0", "line 1: no pop-up menu with item 0 is open"},
    };
    for (const Case& c : cases) EXPECT_EXIT(Play(c.script, &host), ::testing::ExitedWithCode(3), c.message) << c.script;

    host.shotResult = 0;
    EXPECT_EXIT(Play("wait 1\nshot x.tga", &host), ::testing::ExitedWithCode(3), "line 2: the screen cannot be written to \"x.tga\"");
    EXPECT_EXIT(Play("shot x.tga"), ::testing::ExitedWithCode(3), "line 1: the screen cannot be written");

    // The wait-gadget time-out is the one given: just before it the run goes on.
    gNow = START;
    InputScript script;
    ASSERT_EQ(script.Parse("wait-gadget 9 200"), 1);
    std::vector<std::string> events;
    ScriptRunner runner("test.txt", script.Commands(), Record, &events);
    runner.SetHost(&host);
    while (gNow - START < 180) gNow += runner.Run();
    EXPECT_FALSE(runner.Done());
    gNow = START + 199;
    EXPECT_EQ(runner.Run(), 20u);
    EXPECT_EXIT((gNow = START + 200, runner.Run()), ::testing::ExitedWithCode(3), "line 1: no visible window");
}

TEST_F(ScriptRun, ScriptThatEndsBeforeTheProgramFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InputScript script;
    ASSERT_EQ(script.Parse("move 1 1\nwait 10\n# the end\n\n"), 1);
    std::vector<std::string> events;
    ScriptRunner runner("test.txt", script.Commands(), Record, &events);
    uint32_t wait = 0;
    while (!runner.Done()) {
        gNow += wait;
        wait = runner.Run();
    }
    // The program has its time to end after the last command.
    uint32_t ended = gNow;
    EXPECT_EQ(wait, SCRIPT_END_MS);
    gNow = ended + SCRIPT_END_MS - 1;
    EXPECT_EQ(runner.Run(), 1u);
    EXPECT_EXIT((gNow = ended + SCRIPT_END_MS, runner.Run()), ::testing::ExitedWithCode(3),
                "input script test.txt line 2: the script ended before the program");
    EXPECT_EXIT(Play("", nullptr, true), ::testing::ExitedWithCode(3), "input script test.txt: the script ended");
}

TEST_F(ScriptRun, FileOrLineThatCannotBeReadFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string dir = MakeTempDir("twkscript");
    ASSERT_FALSE(dir.empty());
    std::string path = dir + "/run.txt";
    const char text[] = "wait 1\n\nclick 1\n";
    ASSERT_EQ(WriteWholeFile(path.c_str(), text, sizeof text - 1), 1);
    EXPECT_EXIT(ScriptRunner::Load(path.c_str(), Record, nullptr), ::testing::ExitedWithCode(3),
                "input script .*/run.txt line 3: cannot read \"click 1\": expected \"click X Y\"");
    EXPECT_EXIT(ScriptRunner::Load((dir + "/none.txt").c_str(), Record, nullptr), ::testing::ExitedWithCode(3),
                "input script .*/none.txt: the file cannot be read");
    RemoveTree(dir.c_str());
}
