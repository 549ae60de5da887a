// The pop-up menu and the help bubble on an in-memory screen: the layout of the items, the box kept on
// the screen, the choice through the mouse dispatch, when the menu stays closed or closes with its
// owner, its picture, the script host's items, and the bubble's size, place, sprite and picture.
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/memory_target.h"
#include "gfx/sprite.h"
#include "menu/help_bubble.h"
#include "menu/input_ring.h"
#include "menu/menu_script_host.h"
#include "menu/menu_system.h"
#include "menu/popup_menu.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"
#include "tools/font_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace menutest;

namespace {

constexpr int LH = 14;      // the font's line height; glyphs advance 10 ('i' 3, space 4)
constexpr int BORDER = 8;   // the skin pieces are 8 x 8
constexpr uint16_t CENTRE_555 = 0x0210;

// Item texts and the null-ended table of them.
struct Items {
    std::vector<std::string> texts;
    std::vector<const char*> table;
    Items(int count, const std::string& text = "Item")
    {
        texts.assign(size_t(count), text);
        for (const std::string& t : texts) table.push_back(t.c_str());
        table.push_back(nullptr);
    }
    const char* const* Table() const { return table.data(); }
};

struct PopupTest : ::testing::Test {
    ToolkitFiles media;
    MemoryTarget target{800, 600, 0, 0};
    std::unique_ptr<MenuSystem> menu;
    Window* owner = nullptr;
    PopupMenu* popup = nullptr;

    void SetUp() override
    {
        media.Bytes("fonts/popup.fnt", EncodeFont(BlockFontSource(LH, 10, 4, 3, 10)));
        for (int i = 0; i < 9; i++) media.Sprite16(Piece("rkmenu", i), BORDER, BORDER, i == 4 ? CENTRE_555 : RED_555);
        menu.reset(new MenuSystem(&target, nullptr, &media.files, 800, 600));
        menu->GetTextStyle()->fontName = "popup";
        ASSERT_EQ(menu->LoadPopupSkin("rkmenu"), 1);
        menu->SetPopupColors(0xC0C0C0, 0xFFFF00);
        popup = menu->GetPopup();
        owner = ShownFrameWindow(*menu, 0, 0, 200, 100, Record);
        ASSERT_NE(owner, nullptr);
        Log().clear();
    }
    void TearDown() override { Log().clear(); }
    static std::string Piece(const char* base, int i)
    {
        char name[64];
        snprintf(name, sizeof name, "%s_%02d.spr", base, i);
        return name;
    }
    void Open(const Items& items, int x = 10, int y = 10, int tag = POPUP_NO_TAG)
    {
        menu->OpenPopupTagged(owner, tag, items.Table(), nullptr, x, y);
    }
    // The centre of an item's cell on the screen.
    std::pair<int, int> Centre(int item) const
    {
        Rect r = popup->ItemRect(item);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<Delivered> Choices() const
    {
        std::vector<Delivered> out;
        for (const Delivered& d : Log())
            if (d.message == MM_ENDRCLICK) out.push_back(d);
        return out;
    }
};

TEST_F(PopupTest, ItemsFillEvenColumnsOfRowsThatFitTheScreen)
{
    const struct {
        int count;
        std::string text;
        int rows, columns, columnWidth, shown;
    } cases[] = {
        // (600 - 32) / 14 = 40 rows fit; 100 items in 3 columns of 34, 34 and 32.
        {100, "Item", 34, 3, 4 * 10 + 16, 100},
        {401, "Item", 40, 10, 56, 400},          // only the first 400 are shown
        {1, std::string(50, 'W'), 1, 1, 320, 1},  // 500 pixels wide: the column is capped
        {41, "ii", 21, 2, 22, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Open(Items(c.count, c.text));
        ASSERT_TRUE(popup->open);
        EXPECT_EQ(popup->rows, c.rows);
        EXPECT_EQ(popup->columns, c.columns);
        EXPECT_EQ(popup->columnWidth, c.columnWidth);
        EXPECT_EQ(popup->count, c.shown);
        EXPECT_EQ(popup->contentWidth, c.columns * c.columnWidth);
        EXPECT_EQ(popup->contentHeight, c.rows * LH);
        Rect box;
        popup->GetRect(&box);
        EXPECT_EQ(box, (Rect{10, 10, 10 + c.columns * c.columnWidth + 16, 10 + c.rows * LH + 16}));
        menu->ClosePopup();
    }

    Open(Items(100));
    // The last column holds items 68 to 99; its cells below them, and the borders, hold none.
    EXPECT_EQ(popup->ItemRect(67), (Rect{18 + 56, 18 + 33 * LH, 18 + 112, 18 + 34 * LH}));
    EXPECT_EQ(popup->ItemRect(68), (Rect{18 + 112, 18, 18 + 168, 18 + LH}));
    EXPECT_EQ(popup->ItemAt(18 + 112 + 5, 18 + 31 * LH + 5), 99);
    EXPECT_EQ(popup->ItemAt(18 + 112 + 5, 18 + 32 * LH + 5), -1);
    EXPECT_EQ(popup->ItemAt(18 + 5, 18 + 34 * LH + 2), -1);  // the bottom border under the first column
    EXPECT_EQ(popup->ItemAt(12, 20), -1);                    // the left border
    menu->ClosePopup();

    // A text cut at the content area: its last glyph column inside, the border after it.
    Open(Items(1, std::string(50, 'W')));
    menu->Pump();
    EXPECT_EQ(target.At(18 + 318, 20), MakePixel(0, 0xC0, 0xC0, 0xC0));
    EXPECT_EQ(target.At(18 + 320, 20), RED_555);
}

TEST_F(PopupTest, OpenedAtThePointerItStaysOnTheScreen)
{
    Inject(*menu, WM_MOUSEMOVE, 0, 790, 590);
    menu->OpenPopup(owner, Items(3).Table(), nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
    ASSERT_TRUE(popup->open);
    Rect box;
    popup->GetRect(&box);
    EXPECT_EQ(box.right, 800);
    EXPECT_EQ(box.bottom, 600);
    EXPECT_EQ(box.Width(), 56 + 16);
    EXPECT_EQ(popup->tag, POPUP_NO_TAG);

    // Where the box fits it lies 20 pixels up and left of the pointer, the item under it highlighted.
    menu->ClosePopup();
    Inject(*menu, WM_MOUSEMOVE, 0, 300, 300);
    menu->OpenPopup(owner, Items(3).Table(), nullptr, POPUP_AT_MOUSE, POPUP_AT_MOUSE);
    EXPECT_EQ(popup->x, 280);
    EXPECT_EQ(popup->y, 280);
    EXPECT_EQ(popup->highlighted, 0);
}

TEST_F(PopupTest, AReleaseChoosesTheItemUnderThePointerAndCloses)
{
    const int fontsBefore = menu->GetFontCache().Count();
    Open(Items(5), 100, 100, 7);
    auto [x, y] = Centre(2);
    Inject(*menu, WM_MOUSEMOVE, 0, x, y);
    EXPECT_EQ(popup->highlighted, 2);
    Inject(*menu, WM_RBUTTONDOWN, MK_RBUTTON, x, y);  // a press does nothing
    EXPECT_TRUE(popup->open);
    Inject(*menu, WM_RBUTTONUP, 0, x, y);
    EXPECT_FALSE(popup->open);
    ASSERT_EQ(Choices().size(), 1u);
    EXPECT_EQ(Choices()[0].window, owner);
    EXPECT_EQ(Choices()[0].id, 2);
    EXPECT_EQ(Choices()[0].param, 7);
    EXPECT_EQ(menu->GetFontCache().Count(), fontsBefore);  // the font is given back

    // A release over the border closes the menu without a choice.
    Log().clear();
    Open(Items(5), 100, 100);
    Inject(*menu, WM_MOUSEMOVE, 0, 102, 102);
    EXPECT_EQ(popup->highlighted, -1);
    Inject(*menu, WM_LBUTTONDOWN, MK_LBUTTON, 102, 102);
    Inject(*menu, WM_LBUTTONUP, 0, 102, 102);
    EXPECT_FALSE(popup->open);
    EXPECT_TRUE(Choices().empty());
}

TEST_F(PopupTest, WithoutItemsFontOrRoomItStaysClosed)
{
    Open(Items(0));
    EXPECT_FALSE(popup->open);
    menu->OpenPopup(owner, nullptr, nullptr, 10, 10);
    EXPECT_FALSE(popup->open);
    menu->GetTextStyle()->fontName = "absent";
    Open(Items(3));
    EXPECT_FALSE(popup->open);
    EXPECT_EQ(menu->GetFontCache().Count(), 0);

    // 30 pixels leave no room for a row of 14 between borders of 8 and the margin.
    MemoryTarget low(800, 30);
    MenuSystem lowMenu(&low, nullptr, &media.files, 800, 30);
    lowMenu.GetTextStyle()->fontName = "popup";
    ASSERT_EQ(lowMenu.LoadPopupSkin("rkmenu"), 1);
    lowMenu.OpenPopup(nullptr, Items(3).Table(), nullptr, 0, 0);
    EXPECT_FALSE(lowMenu.GetPopup()->open);
    EXPECT_EQ(lowMenu.GetFontCache().Count(), 0);
}

TEST_F(PopupTest, ItClosesWithItsOwner)
{
    Open(Items(3));
    ASSERT_TRUE(popup->open);
    menu->DeleteWindow(owner);
    EXPECT_FALSE(popup->open);
    EXPECT_EQ(menu->RefWindowId(REF_POPUP_OWNER), -1);

    Window* other = ShownFrameWindow(*menu, 300, 0, 100, 100, Record);
    menu->OpenPopup(other, Items(3).Table(), nullptr, 10, 10);
    ASSERT_TRUE(popup->open);
    menu->HideWindow(other->id);
    EXPECT_FALSE(popup->open);
}

TEST_F(PopupTest, TheSkinGivesTheMenuAndItsColours)
{
    EXPECT_EQ(popup->normalColour, 0xC0C0C0u);
    EXPECT_EQ(popup->borderWidth, BORDER);
    EXPECT_EQ(popup->borderHeight, BORDER);
    // Loaded again: the colours of a new menu, black and white.
    ASSERT_EQ(menu->LoadPopupSkin("rkmenu"), 1);
    popup = menu->GetPopup();
    EXPECT_EQ(popup->normalColour, 0u);
    EXPECT_EQ(popup->highlightColour, 0xFFFFFFu);
    // A skin with a piece missing: no menu, and the pop-up calls do nothing.
    for (int i = 0; i < 8; i++) media.Sprite16(Piece("half", i), BORDER, BORDER, RED_555);
    EXPECT_EQ(menu->LoadPopupSkin("half"), 0);
    EXPECT_EQ(menu->GetPopup(), nullptr);
    menu->SetPopupColors(1, 2);
    menu->OpenPopup(owner, Items(3).Table(), nullptr, 10, 10);
    Inject(*menu, WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Inject(*menu, WM_LBUTTONUP, 0, 20, 20);
    EXPECT_TRUE(Choices().empty());
}

TEST_F(PopupTest, TheBoxIsDrawnOverTheWindowsWithItsHighlight)
{
    const uint16_t normal = uint16_t(MakePixel(0, 0xC0, 0xC0, 0xC0));
    const uint16_t highlight = uint16_t(MakePixel(0, 0x00, 0xFF, 0xFF));  // 0xFFFF00 is red 0, green and blue 255
    const uint32_t colours[3] = {0x0000FF, 0xC0C0C0, 0xC0C0C0};
    menu->OpenPopup(owner, Items(3).Table(), colours, 50, 50);
    menu->Pump();
    EXPECT_EQ(target.At(50, 50), RED_555);              // the skin's corner
    EXPECT_EQ(target.At(58 + 55, 58 + 13), CENTRE_555);  // the centre piece between the texts
    EXPECT_EQ(target.At(58 + 1, 58 + 1), MakePixel(0, 0xFF, 0, 0));  // item 0 in its own colour
    EXPECT_EQ(target.At(58 + 1, 58 + LH + 1), normal);

    auto [x, y] = Centre(1);
    Inject(*menu, WM_MOUSEMOVE, 0, x, y);
    EXPECT_EQ(target.At(58 + 1, 58 + LH + 1), highlight);
    auto [x2, y2] = Centre(2);
    Inject(*menu, WM_MOUSEMOVE, 0, x2, y2);
    EXPECT_EQ(target.At(58 + 1, 58 + LH + 1), normal);
    EXPECT_EQ(target.At(58 + 1, 58 + 2 * LH + 1), highlight);

    // Closed, the windows and the background under it come back.
    Inject(*menu, WM_LBUTTONDOWN, MK_LBUTTON, x2, y2);
    Inject(*menu, WM_LBUTTONUP, 0, x2, y2);
    EXPECT_EQ(target.At(60, 60), target.At(60, 40));

    // A highlighted text that runs on into the next column is highlighted only in its own cell, the
    // cell that is redrawn when the highlight moves on.
    Items wide(41);
    wide.texts[0] = std::string(50, 'W');
    wide.table[0] = wide.texts[0].c_str();
    menu->OpenPopup(owner, wide.Table(), nullptr, 0, 0);
    ASSERT_EQ(popup->columnWidth, 320);
    auto [x0, y0] = Centre(0);
    Inject(*menu, WM_MOUSEMOVE, 0, x0, y0);
    EXPECT_EQ(target.At(8 + 100, 8 + 1), highlight);
    EXPECT_EQ(target.At(8 + 320 + 100, 8 + 1), normal);
}

TEST_F(PopupTest, TheScriptHostFindsTheOpenMenusItems)
{
    MenuScriptHost host;
    host.Attach(menu.get());
    int x = 0, y = 0;
    EXPECT_EQ(host.FindPopupItem(0, &x, &y), 0);
    Open(Items(45), 100, 50);
    ASSERT_EQ(host.FindPopupItem(30, &x, &y), 1);  // rows of 23: the second column's eighth item
    EXPECT_EQ(x, 108 + 56 + 28);
    EXPECT_EQ(y, 58 + 7 * LH + 7);
    EXPECT_EQ(popup->ItemAt(x, y), 30);
    EXPECT_EQ(host.FindPopupItem(45, &x, &y), 0);
    EXPECT_EQ(host.FindPopupItem(-1, &x, &y), 0);
    host.Attach(nullptr);
}

struct BubbleTest : PopupTest {
    HelpBubble* bubble = nullptr;
    void SetUp() override
    {
        PopupTest::SetUp();
        menu->SetTooltipFont("popup");
        bubble = menu->GetBubble();
    }
};

TEST_F(BubbleTest, ItsSizeAndPlaceFollowTheText)
{
    const struct {
        const char* text;
        int x, y;
        Rect expected;
        int lines;
    } cases[] = {
        {"Word\n", 10, 10, {10, 10, 10 + 48, 10 + 2 * LH + 4}, 2},  // the last line is empty
        {"", 10, 10, {10, 10, 18, 10 + LH + 4}, 1},
        {"AAAAAAAAiiii", 790, 10, {700, 10, 800, 10 + LH + 4}, 1},  // 100 wide at 790 on 800 pixels
        {"AAAAAAAAiiii", -5, 595, {0, 600 - LH - 4, 100, 600}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bubble->Show(c.x, c.y, 800, 600, c.text);
        Rect r;
        bubble->GetRect(&r);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(bubble->lineCount, c.lines);
        EXPECT_EQ(bubble->visible, 1);
    }
    // The same size again keeps the sprite; another size makes a new one.
    Sprite* first = bubble->sprite;
    bubble->Show(0, 0, 800, 600, "BBBBBBBBiiii");
    EXPECT_EQ(bubble->sprite, first);
    bubble->Show(0, 0, 800, 600, "B");
    EXPECT_NE(bubble->sprite, nullptr);
    EXPECT_EQ(bubble->width, 18);
    // Without a font it shows nothing.
    bubble->Hide();
    menu->SetTooltipFont(nullptr);
    bubble->Show(0, 0, 800, 600, "text");
    EXPECT_EQ(bubble->visible, 0);
}

TEST_F(BubbleTest, TheTooltipShowsBesideThePointerAndGoesAgain)
{
    Inject(*menu, WM_MOUSEMOVE, 0, 300, 200);
    target.presents.clear();
    menu->ShowTooltip("AB\nA", AT_MOUSE, AT_MOUSE);
    menu->Pump();
    Rect r;
    bubble->GetRect(&r);
    EXPECT_EQ(r, (Rect{300, 224, 300 + 28, 224 + 2 * LH + 4}));
    ASSERT_FALSE(target.presents.empty());
    EXPECT_EQ(target.presents.back(), r);
    // A black border round light yellow, the text in black.
    EXPECT_EQ(target.At(300, 224), 0);
    EXPECT_EQ(target.At(327, 240), 0);
    EXPECT_EQ(target.At(302, 226), MakePixel(0, 0xFF, 0xFF, 0xE0));
    EXPECT_EQ(target.At(305, 227), 0);

    const uint16_t under = target.At(0, 599);
    menu->HideTooltip();
    menu->Pump();
    EXPECT_EQ(target.At(302, 226), under);
}

}  // namespace
