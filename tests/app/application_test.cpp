// The application's global callback (screenshots, shut-down, the focus chain), its look, the home path
// and the window icon.
#include "app/application.h"
#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "editor/editor_globals.h"
#include "editor/focus_chain.h"
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "menu/menu_system.h"
#include "menu/popup_menu.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "platform/file.h"
#include "platform/window_event.h"
#include "tests/menu/menu_test_support.h"
#include "tools/demo_art.h"
#include "tools/demo_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An ASSERT inside a helper returns from the helper alone, so a failed load is reported while the
// calling test goes on. Whoever calls this ends with FreeLanguage.
void LoadDemoTexts()
{
    std::string error;
    ASSERT_TRUE(LoadDemoLanguage(&error)) << error;
}

// Each test gets a fresh temporary folder as its current directory, because screenshots and
// sprites are written under relative names. The menu system draws into a plain memory target and
// has no window.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = platform::GetCurrentDir();
        dir = platform::MakeTempDir("twkapp");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(platform::SetCurrentDir(dir.c_str()));
        // The quit event and the screenshot counter outlive a test, so both start from a known
        // state here; the event is reset again in TearDown for the tests after this one.
        QuitEvent().Reset();
        ScreenshotCounter = 0;
        menu = new MenuSystem(&target, nullptr, nullptr, 800, 600);
        menu->SetGlobalCallback(GlobalMessageCallback);
    }
    void TearDown() override
    {
        // The menu system was given the address of target, so it goes here, while that member is
        // still alive.
        delete menu;
        QuitEvent().Reset();
        // Step out of the temporary folder before removing it, or the process would be left in a
        // directory that no longer exists.
        platform::SetCurrentDir(old.c_str());
        platform::RemoveTree(dir.c_str());
    }
    void Touch(const char* name) { ASSERT_TRUE(platform::WriteWholeFile(name, "x", 1)); }

    std::string old, dir;
    MemoryTarget target{800, 600, 1};
    MenuSystem* menu = nullptr;
};

}  // namespace

// With screenshots 0 and 1 present the first Ctrl+P writes 2; the next tries 3 first, even though 0 has
// gone meanwhile. Any name that exists is passed over, a folder too.
TEST_F(ApplicationTest, CtrlPWritesTheScreenUnderTheFirstFreeNumber)
{
    Touch("twked_shot0.tga");
    Touch("twked_shot1.tga");
    // The index modulo the width of 800 is the column: 0 to 399 turn red, 400 to 799 blue. A
    // mirrored picture would therefore fail the two pixel checks below.
    for (size_t i = 0; i < target.pixels.size(); i++) target.pixels[i] = uint16_t(i % 800 < 400 ? 0xF800 : 0x001F);

    menutest::Inject(*menu, WM_CHAR, SCREENSHOT_KEY);
    ASSERT_TRUE(platform::IsRegularFile("twked_shot2.tga"));
    int error = 0;
    Picture shot("twked_shot2.tga", nullptr, nullptr, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);
    // 5-6-5 red and blue, stored as 5-5-5.
    auto pixel = [&](int x, int y) { return reinterpret_cast<const uint16_t*>(shot.pixels)[y * 800 + x]; };
    // Red is 31 in the top five bits: 31 << 11 = 0xF800 becomes 31 << 10 = 0x7C00. Blue sits in
    // the lowest five bits either way and stays 0x001F.
    EXPECT_EQ(pixel(10, 300), 0x7C00);
    EXPECT_EQ(pixel(790, 300), 0x001F);

    platform::RemoveFile("twked_shot0.tga");
    menutest::Inject(*menu, WM_CHAR, SCREENSHOT_KEY);
    EXPECT_TRUE(platform::IsRegularFile("twked_shot3.tga"));
    EXPECT_FALSE(platform::FileExists("twked_shot0.tga"));

    ASSERT_EQ(platform::MakeDirectory("twked_shot4.tga"), platform::MakeDirResult::Created);
    menutest::Inject(*menu, WM_CHAR, SCREENSHOT_KEY);
    EXPECT_TRUE(platform::IsRegularFile("twked_shot5.tga"));
    // The counter stands one past the last number written: 4 was a folder, 5 was written, so 6 is
    // tried next.
    EXPECT_EQ(ScreenshotCounter, 6);
}

TEST_F(ApplicationTest, ShutdownKeysSetTheQuitEvent)
{
    // Alt+X and Alt+F4, which arrive as system keys. The reset inside the loop keeps the second
    // key from passing on the event the first one set.
    for (int key : {int('X'), platform::VK_F1 + 3}) {
        QuitEvent().Reset();
        menutest::Inject(*menu, WM_SYSKEYDOWN, key);
        EXPECT_TRUE(QuitEvent().IsSet()) << key;
    }
}

// Keys nobody took reach the focus chain through the callback.
TEST_F(ApplicationTest, KeysReachTheFocusChain)
{
    Window* window = menutest::ShownFrameWindow(*menu, 100, 100, 200, 100, nullptr);
    ASSERT_NE(window, nullptr);
    auto* first = new menutest::ProbeGadget(window, 7);
    auto* second = new menutest::ProbeGadget(window, 8);
    window->AddGadget(first, 7);
    window->AddGadget(second, 8);
    FocusChain chain;
    // The menu system keeps a bare pointer to this local chain. It has to be cleared before the
    // test returns, as TearDown deletes the menu system after the chain is gone.
    menu->focusChain = &chain;
    chain.Add(window, 9, 2, 7, 8);
    chain.SetCurrentWindow(window);

    menutest::Inject(*menu, WM_CHAR, 9);
    EXPECT_EQ(first->Count(GM_ACTIVATE), 1);
    menutest::Inject(*menu, WM_CHAR, 9);
    EXPECT_EQ(second->Count(GM_ACTIVATE), 1);
    menu->focusChain = nullptr;
}

TEST_F(ApplicationTest, LookOfTheEditor)
{
    LoadDemoTexts();
    // The pop-up skin of the demo home, where the menu system finds it without a file layer.
    for (int i = 0; i < 9; i++) {
        char name[32];
        snprintf(name, sizeof name, "rkmenu_%02d.spr", i);
        ASSERT_EQ(SaveDemoSprite(DrawPopupPiece(i), name, 0x7C1F), 1);
    }
    // Switched off first, so that the 1 read back below can only come from ApplyLook.
    menu->SetInsertMode(0);
    ApplyLook(menu, 0);
    ASSERT_NE(menu->GetPopup(), nullptr);
    EXPECT_EQ(menu->GetPopup()->normalColour, 0xC0C0C0u);
    EXPECT_EQ(menu->GetPopup()->highlightColour, 0xFFFF00u);
    const TextStyle* style = menu->GetTextStyle();
    EXPECT_STREQ(style->fontName, "BANKGOTHIC_08");
    const uint32_t colours[8] = {0x808080, 0xFFFFFF, 0xFF0000, 0xC9C9FF, 0x800000, 0x000080, 0xFF000000, 0xFF000000};
    for (int i = 0; i < 8; i++) EXPECT_EQ(style->colour[i], colours[i]) << i;
    EXPECT_STREQ(style->cancelCaption, GetText(19));
    EXPECT_STREQ(style->okCaption, GetText(359));
    EXPECT_EQ(MenuSystem::GetInsertMode(), 1);
    EXPECT_NE(menu->GetTransition(), nullptr);
    FreeLanguage();
}

TEST_F(ApplicationTest, HomePathIsTheCurrentDirectory)
{
    RecordHomePath();
    EXPECT_EQ(std::string(HomePath), platform::GetCurrentDir());

    // HOME_PATH_SIZE includes the terminating zero: one character less fits, exactly that many are
    // refused, and a refused path leaves the earlier one in place.
    std::string fits(HOME_PATH_SIZE - 1, 'a'), over(HOME_PATH_SIZE, 'a');
    EXPECT_EQ(SetHomePath(fits.c_str()), 1);
    EXPECT_EQ(SetHomePath(over.c_str()), 0);
    EXPECT_EQ(std::string(HomePath), fits);
}

// A home directory deeper than the editor's paths can hold ends the program with a clear message.
TEST_F(ApplicationTest, HomePathTooLongIsFatal)
{
    std::string deep = dir;
    // Each round adds 41 characters and creates that one level, so the parent is there when the
    // next is made.
    while (deep.size() < size_t(HOME_PATH_SIZE) + 10) {
        deep += "/" + std::string(40, 'd');
        ASSERT_NE(platform::MakeDirectory(deep.c_str()), platform::MakeDirResult::Error);
    }
    ASSERT_TRUE(platform::SetCurrentDir(deep.c_str()));
    // The exit happens in a child process, which must end with code 54 and the text on stderr; the
    // parent lives on to clean up.
    EXPECT_EXIT(RecordHomePath(), ::testing::ExitedWithCode(54), "too long");
}

TEST_F(ApplicationTest, ProgramIconComesFromTheEmbeddedPack)
{
    LoadClass* files = SetupResources((dir + "/").c_str());
    int error = 0;
    Picture icon(PROGRAM_ICON_NAME, nullptr, files, &error);
    EXPECT_EQ(SetProgramIcon(nullptr, files), 0);
    // Deleted before the checks, so a failing ASSERT cannot skip it. The icon is still read
    // afterwards and must not depend on the file layer.
    delete files;
    ASSERT_EQ(error, 0);
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
    ASSERT_EQ(icon.bytesPerPixel, 4);
    // Four bytes a pixel with alpha last: (32, 32) is byte (32 * 64 + 32) * 4 + 3 = 8323.
    auto alpha = [&](int x, int y) { return icon.pixels[(size_t(y) * 64 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);      // a round corner
    EXPECT_EQ(alpha(32, 32), 255);  // the ball
}
