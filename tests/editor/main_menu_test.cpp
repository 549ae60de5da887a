// The start menu: its gadget table, the page built from the demo home, a run ended by its quit button,
// the data folders and the sorted nation list.
#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "core/strings.h"
#include "editor/editor_globals.h"
#include "editor/main_menu.h"
#include "gfx/memory_target.h"
#include "menu/input_ring.h"
#include "menu/menu_system.h"
#include "menu/text_button.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/file.h"
#include "tools/demo_home.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

void LoadDemoTexts()
{
    std::string error;
    ASSERT_TRUE(LoadDemoLanguage(&error)) << error;
}

}  // namespace

TEST(StartMenuTable, IdsPlacesAndTexts)
{
    LoadDemoTexts();
    std::set<int> ids;
    for (int i = 0; i < START_MENU_GADGET_COUNT; i++) {
        const MenuPageGadget& g = START_MENU_GADGETS[i];
        SCOPED_TRACE(g.id);
        EXPECT_TRUE(ids.insert(g.id).second);
        if (g.kind == GADGET_TEXT_BUTTON) {
            EXPECT_TRUE(ids.insert(g.labelId).second);
            EXPECT_LE(g.x + MENU_BUTTON_BOX_WIDTH, 800);
        } else {
            EXPECT_EQ(g.kind, GADGET_TEXT);
        }
        EXPECT_TRUE(g.x >= 0 && g.x < 800 && g.y >= 0 && g.y < 600);
        EXPECT_STRNE(GetText(g.text), "") << "text " << g.text;
    }
    EXPECT_EQ(ids.count(START_QUIT), 1u);
    FreeLanguage();
}

class StartMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = platform::MakeTempDir("twkstart");
        ASSERT_EQ(GenerateDemoHome(home.c_str()), 1);
        LoadDemoTexts();
        ASSERT_EQ(SetHomePath(home.c_str()), 1);
        files.reset(SetupResources((home + "/").c_str()));
        menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
        QuitEvent().Reset();
    }
    void TearDown() override
    {
        menu.reset();
        FreeNationList();
        FreeLanguage();
        QuitEvent().Reset();
        platform::RemoveTree(home.c_str());
    }
    std::string home;
    std::unique_ptr<LoadClass> files;
    MemoryTarget target{800, 600, 1};
    std::unique_ptr<MenuSystem> menu;
};

// Every menu button is there with its language text, in the page's look.
TEST_F(StartMenuTest, PageHoldsTheMenuButtons)
{
    int id = -1;
    Window* page = CreateStartMenuWindow(menu.get(), &id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->id, id);
    EXPECT_EQ(page->windowRect, (Rect{0, 0, 800, 600}));
    for (int i = 0; i < START_MENU_GADGET_COUNT; i++) {
        const MenuPageGadget& g = START_MENU_GADGETS[i];
        if (g.kind != GADGET_TEXT_BUTTON) continue;
        SCOPED_TRACE(g.id);
        auto* button = static_cast<TextButton*>(page->FindGadget(g.id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->kind, GADGET_TEXT_BUTTON);
        EXPECT_EQ(button->caption, GetText(g.text));
        EXPECT_EQ(button->rect.left, g.x);
        EXPECT_EQ(button->rect.right - button->rect.left, MENU_BUTTON_BOX_WIDTH);
        EXPECT_EQ(button->colourHover, 0x00FFFFu);
    }
    menu->DeleteWindow(page);
}

// A click on the quit button ends the run; the data folders have been made meanwhile.
TEST_F(StartMenuTest, QuitButtonEndsTheRun)
{
    std::atomic<bool> finished{false};
    // A run that never ends is stopped as the quit event would stop it.
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished.load(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finished.load()) QuitEvent().Set();
    });
    MainMenu mainMenu(menu.get());
    // The start page's quit button: 198,442 with the box's width.
    const int x = 198 + MENU_BUTTON_BOX_WIDTH / 2, y = 450;
    menu->PushInput(0, WM_MOUSEMOVE, 0, x, y);
    menu->PushInput(1, WM_LBUTTONDOWN, 1, x, y);
    menu->PushInput(1, WM_LBUTTONUP, 0, x, y);
    mainMenu.Run();
    finished = true;
    watchdog.join();
    EXPECT_FALSE(QuitEvent().IsSet());
    EXPECT_EQ(mainMenu.done, 1);
    EXPECT_EQ(menu->WindowCount(), 0);
    for (const char* folder : {"pics", "sfx", "pics/teams/big", "pics/teams/small", "pics/player", "editor", "szenario", "export"})
        EXPECT_TRUE(platform::IsDirectory((home + "/" + folder).c_str())) << folder;
}

TEST_F(StartMenuTest, QuitEventEndsTheRun)
{
    MainMenu mainMenu(menu.get());
    QuitEvent().Set();
    mainMenu.Run();
    EXPECT_EQ(mainMenu.done, 0);
    EXPECT_EQ(menu->WindowCount(), 0);
}

TEST_F(StartMenuTest, NationListSortedWithoutRegardToCase)
{
    MainMenu mainMenu(menu.get());
    ASSERT_NE(SortedNationNames, nullptr);
    int n = 0;
    while (SortedNationNames[n]) n++;
    ASSERT_EQ(n, NATION_COUNT);
    for (int p = 1; p < n; p++) EXPECT_LE(CompareNoCase(SortedNationNames[p - 1], SortedNationNames[p]), 0) << p;
    for (int i = 0; i < n; i++) {
        EXPECT_STREQ(SortedNationNames[NationSortIndex[i]], NationTexts[i]);
        EXPECT_EQ(NationFromSortedPosition(NationSortIndex[i]), i);
    }
    EXPECT_EQ(NationFromSortedPosition(n), -1);
    FreeNationList();
    EXPECT_EQ(SortedNationNames, nullptr);
    EXPECT_EQ(NationSortIndex, nullptr);
    EXPECT_EQ(NationFromSortedPosition(0), -1);
}
