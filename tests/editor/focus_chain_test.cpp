// The Tab key's chains: where each Tab goes, and what the chains ignore.
#include "editor/focus_chain.h"
#include "editor/main_menu.h"
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Presses keys through OnKey on a menu with two windows, the first holding probe gadgets 1 to 3,
// and reads from the probes or from the hover reference which gadget became active. Chains are
// added for a window and a key, then the current window is set, then the key is sent. ScenarioMode
// is a global that outlives a test, so it is cleared before and after.
class FocusChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = menutest::ShownFrameWindow(menu, 0, 0, 300, 200, nullptr);
        other = menutest::ShownFrameWindow(menu, 400, 0, 300, 200, nullptr);
        ASSERT_TRUE(window && other);
        for (int id : {1, 2, 3}) {
            auto* g = new menutest::ProbeGadget(window, id);
            window->AddGadget(g, id);
        }
        ScenarioMode = 0;
    }
    void TearDown() override { ScenarioMode = 0; }
    // The id of the gadget each Tab made active (0 when none was).
    std::vector<int> Tabs(int count)
    {
        std::vector<int> got;
        for (int i = 0; i < count; i++) {
            // Cleared before the key, so a count found afterwards comes from this Tab alone.
            for (int id : {1, 2, 3}) Probe(id)->received.clear();
            chains.OnKey(9);
            int active = 0;
            // If one Tab activates two probes, the highest id is kept, not the latest, so this
            // helper suits a single chain.
            for (int id : {1, 2, 3})
                if (Probe(id)->Count(GM_ACTIVATE)) active = id;
            got.push_back(active);
        }
        return got;
    }
    menutest::ProbeGadget* Probe(int id) { return static_cast<menutest::ProbeGadget*>(window->FindGadget(id)); }

    // The menu takes the target's address, so the target is declared first and destroyed after it.
    MemoryTarget target{800, 600, 1};
    MenuSystem menu{&target, nullptr, nullptr, 800, 600};
    Window* window = nullptr;
    Window* other = nullptr;
    FocusChain chains;
};

}  // namespace

TEST_F(FocusChainTest, TabCyclesThroughTheChain)
{
    EXPECT_EQ(chains.Add(window, 9, 0), -1);
    EXPECT_EQ(chains.Add(nullptr, 9, 1, 1), -1);
    int id = chains.Add(window, 9, 3, 1, 2, 3);
    EXPECT_GE(id, LIST_FIRST_ID);
    chains.SetCurrentWindow(window);
    // The first Tab activates the first id; after the last comes the first again.
    EXPECT_EQ(Tabs(4), (std::vector<int>{1, 2, 3, 1}));
    chains.Remove(id);
    EXPECT_EQ(chains.ChainCount(), 0);
    EXPECT_EQ(Tabs(1), (std::vector<int>{0}));
}

TEST_F(FocusChainTest, Cases)
{
    struct Case {
        const char* what;
        // In {1, 2, -1, 3} the third Tab meets the -1 and activates 1 again, so the 3 behind it is
        // not reached.
        std::vector<int> ids;
        int key;
        bool currentIsOther;
        int scenario;
        std::vector<int> expected;
    } cases[] = {
        {"a chain of one id", {2}, 9, false, 0, {2, 2, 2}},
        {"-1 after an id starts again", {1, 2, -1, 3}, 9, false, 0, {1, 2, 1}},
        {"another key", {1, 2}, 13, false, 0, {0, 0}},
        {"another current window", {1, 2}, 9, true, 0, {0, 0}},
        {"a scenario is viewed", {1, 2}, 9, false, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int id = -1;
        // The ids are passed as separate arguments after their count. A size without a branch,
        // such as 3, leaves id at -1 and stops at the assertion below.
        switch (c.ids.size()) {
        case 1: id = chains.Add(window, c.key, 1, c.ids[0]); break;
        case 2: id = chains.Add(window, c.key, 2, c.ids[0], c.ids[1]); break;
        case 4: id = chains.Add(window, c.key, 4, c.ids[0], c.ids[1], c.ids[2], c.ids[3]); break;
        }
        ASSERT_GE(id, LIST_FIRST_ID);
        chains.SetCurrentWindow(c.currentIsOther ? other : window);
        ScenarioMode = c.scenario;
        EXPECT_EQ(Tabs(int(c.expected.size())), c.expected);
        ScenarioMode = 0;
        chains.Remove(id);
    }
}

// Two chains of the window both advance on one Tab; the later one's id ends active.
TEST_F(FocusChainTest, EveryMatchingChainAdvances)
{
    // The first Tab activates 1 and then 3, the second 2 and then 1, so probe 2 is activated once.
    chains.Add(window, 9, 2, 1, 2);
    chains.Add(window, 9, 2, 3, 1);
    chains.SetCurrentWindow(window);
    chains.OnKey(9);
    EXPECT_EQ(menu.RefGadget(REF_HOVER), Probe(3));
    chains.OnKey(9);
    EXPECT_EQ(menu.RefGadget(REF_HOVER), Probe(1));
    EXPECT_EQ(Probe(2)->Count(GM_ACTIVATE), 1);
    chains.Remove(12345);
    chains.Remove(7);
    EXPECT_EQ(chains.ChainCount(), 2);
}

// A chain whose window has gone moves on without touching it.
TEST_F(FocusChainTest, WindowGoneActivatesNothing)
{
    Window* gone = menutest::ShownFrameWindow(menu, 0, 300, 100, 100, nullptr);
    auto* g = new menutest::ProbeGadget(gone, 1);
    gone->AddGadget(g, 1);
    chains.Add(gone, 9, 1, 1);
    chains.SetCurrentWindow(gone);
    menu.DeleteWindow(gone);
    // Read after the deletion, so a change made by the deletion itself is not blamed on the key.
    Gadget* hover = menu.RefGadget(REF_HOVER);
    chains.OnKey(9);
    EXPECT_EQ(menu.RefGadget(REF_HOVER), hover);
    // The lost chain names id 1, which this window has too; its probe must stay untouched.
    for (int id : {1, 2, 3}) EXPECT_EQ(Probe(id)->Count(GM_ACTIVATE), 0);
}
