// The shared list helpers: the choice list's pop-up, the entries' order, the scroll parts, the
// callbacks' dispatch by owner and kind, and the progress window's showing.
#include "editor/list_dialog.h"
#include "editor/main_menu.h"
#include "editor/progress_window.h"
#include "editor_test_support.h"
#include "menu/popup_menu.h"
#include "menu/text_gadget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

using editortest::EditorHomeTest;

namespace {

std::vector<std::pair<MenuParam, int>>& Received()
{
    static std::vector<std::pair<MenuParam, int>> received;
    return received;
}

void Keep(Window*, MenuParam id, int message, MenuParam) { Received().push_back({id, message}); }

class ListDialogTest : public EditorHomeTest {
protected:
    Window* Frame(WindowCallback callback)
    {
        const uint32_t unset = WINDOW_COLOUR_UNSET;
        int id = menu->CreateFrameWindow(100, 100, 200, 100, callback, 0x404040, unset, unset, unset);
        menu->ShowWindow(id);
        return menu->FindWindow(id);
    }
};

}  // namespace

// The pop-up takes at most the maximum, at most 255 and never an empty list; a release on an item
// brings its index to the window.
TEST_F(ListDialogTest, ChoiceListOpensThePopupWithItsTexts)
{
    ASSERT_EQ(menu->LoadPopupSkin("rkmenu"), 1);
    menu->GetTextStyle()->fontName = "BANKGOTHIC_08";
    BuildNationList();
    std::vector<std::string> many(300, "Entry");
    std::vector<const char*> manyTexts;
    for (const std::string& t : many) manyTexts.push_back(t.c_str());
    manyTexts.push_back(nullptr);
    const char* none[] = {nullptr};
    Window* window = Frame(Keep);
    ASSERT_NE(window, nullptr);
    const struct {
        const char* what;
        const char* const* texts;
        int max;
        int shown;  // 0: stays closed
    } cases[] = {
        {"30 of the nations", SortedNationNames, 30, 30}, {"every nation", SortedNationNames, -1, NATION_COUNT},
        {"300 texts", manyTexts.data(), -1, CHOICE_LIST_MAX}, {"a maximum of 0", SortedNationNames, 0, 0},
        {"an empty list", none, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        menu->ClosePopup();
        ShowChoiceList(menu.get(), window, c.texts, c.max);
        PopupMenu* popup = menu->GetPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->open, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(popup->count, c.shown);
        }
    }
    menu->ClosePopup();
    menu->PushInput(1, WM_MOUSEMOVE, 0, 150, 150);
    menu->Pump();
    ShowChoiceList(menu.get(), window, SortedNationNames, 5);
    const Rect item = menu->GetPopup()->ItemRect(3);
    const int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
    Received().clear();
    for (uint32_t message : {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}) {
        menu->PushInput(1, message, message == WM_RBUTTONDOWN ? MK_RBUTTON : 0, x, y);
        menu->Pump();
    }
    bool chosen = false;
    for (const auto& [id, message] : Received()) chosen |= message == MM_ENDRCLICK && id == 3;
    EXPECT_TRUE(chosen);
    menu->DeleteWindow(window);
}

TEST(CompareListEntries, ByTheNameAfterTwoWordsWithoutRegardToCase)
{
    struct Entry {
        int32_t first, second;
        char name[16];
    } entries[] = {{1, 9, "delta"}, {2, 8, "Alpha"}, {3, 7, "charlie"}, {4, 6, "BRAVO"}, {5, 5, "alpha"}};
    static_assert(offsetof(Entry, name) == LIST_ENTRY_NAME_OFFSET);
    qsort(entries, 5, sizeof(Entry), CompareListEntries);
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    EXPECT_EQ(CompareNoCase(names[0].c_str(), "alpha"), 0);
    EXPECT_EQ(CompareNoCase(names[1].c_str(), "alpha"), 0);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()), (std::vector<std::string>{"BRAVO", "charlie", "delta"}));
    EXPECT_EQ(CompareListEntries(&entries[2], &entries[2]), 0);
}

// Up to 14 entries the arrows and the bar are hidden and the list starts at its first entry; more
// show them with the range count - 14 (top) to 0 and the value kept in it.
TEST_F(ListDialogTest, ScrollPartsFollowTheEntryCount)
{
    int id = -1;
    Window* window = CreatePlainListWindow(menu.get(), &id);
    ASSERT_NE(window, nullptr);
    const struct {
        int count, value, shown, value_after;
    } cases[] = {{0, 0, 0, 0}, {14, 3, 0, 0}, {15, 0, 1, 0}, {15, 5, 1, 1}, {20, 4, 1, 4}, {20, -2, 1, 0}, {3, 4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " entries from " + std::to_string(c.value));
        EXPECT_EQ(SetListScroll(window, c.count, c.value), c.value_after);
        for (int part : {LIST_UP, LIST_DOWN, LIST_SCROLL}) {
            EXPECT_EQ(window->IsGadgetVisible(part), c.shown) << part;
        }
        EXPECT_EQ(window->GetSliderPos(LIST_SCROLL, 0), c.value_after);
        if (c.shown) {
            int low = 0, high = 0;
            window->GetSliderRange(LIST_SCROLL, &low, &high);
            EXPECT_EQ(low, c.count - LIST_ROWS);
            EXPECT_EQ(high, 0);
        }
    }
    menu->DeleteWindow(window);
}

// With 0 at the top, the thumb dragged to the bottom of the bar shows the last entries and back at the
// top the first; the wheel moves one entry.
TEST_F(ListDialogTest, ScrollBarDragsAndWheelsTheRightWay)
{
    int id = -1;
    Window* window = CreatePlainListWindow(menu.get(), &id);
    ASSERT_NE(window, nullptr);
    window->SetSliderWheel(LIST_SCROLL, 1);
    menu->ShowWindow(id);
    SetListScroll(window, 20, 0);
    menu->Pump();
    auto thumb = [&] {
        int32_t pos[2] = {0, 0};
        window->GadgetNotify(LIST_SCROLL, GADGET_SLIDER, GM_GET_THUMB_POS, 0, reinterpret_cast<MenuParam>(pos));
        int x = pos[0] + 8, y = pos[1] + 10;  // the thumb's middle
        window->ClientToScreen(&x, &y);
        return std::pair<int, int>{x, y};
    };
    auto drag = [&](int dy) {
        auto [x, y] = thumb();
        for (auto [message, flags, to] : {std::tuple{WM_MOUSEMOVE, 0u, y}, std::tuple{WM_LBUTTONDOWN, MK_LBUTTON, y},
                                          std::tuple{WM_MOUSEMOVE, MK_LBUTTON, y + dy}, std::tuple{WM_LBUTTONUP, 0u, y + dy}}) {
            menu->PushInput(1, message, int32_t(flags), x, to);
            menu->Pump();
        }
        return window->GetSliderPos(LIST_SCROLL, 0);
    };
    const int top = thumb().second;
    EXPECT_EQ(drag(300), 20 - LIST_ROWS);
    EXPECT_GT(thumb().second, top);
    EXPECT_EQ(drag(-300), 0);
    auto [x, y] = thumb();
    menu->PushInput(1, WM_MOUSEWHEEL, -1, x, y);  // toward the user: down the list
    menu->Pump();
    EXPECT_EQ(window->GetSliderPos(LIST_SCROLL, 0), 1);
    menu->PushInput(1, WM_MOUSEWHEEL, 1, x, y);
    menu->Pump();
    EXPECT_EQ(window->GetSliderPos(LIST_SCROLL, 0), 0);
    menu->DeleteWindow(window);
}

// The plain list's callback hands every message to the handler its owner's kind names; a kind without
// a handler here and a window without an owner are passed over.
TEST_F(ListDialogTest, PlainListCallbackDispatchesByOwnerAndKind)
{
    MainMenu mainMenu(menu.get());
    int id = -1;
    Window* window = CreatePlainListWindow(menu.get(), &id);
    ASSERT_NE(window, nullptr);
    PlainListCallback(window, LIST_CANCEL, MM_BUTTON, 1);  // no owner yet
    ListDialogOwner other{&mainMenu, 4};
    window->userData = &other;
    PlainListCallback(window, LIST_CANCEL, MM_BUTTON, 1);
    EXPECT_EQ(mainMenu.done, 0);
    ListDialogOwner owner{&mainMenu, LIST_KIND_START_SCENARIOS};
    window->userData = &owner;
    window->PostMessage(LIST_CANCEL, MM_BUTTON, 1);
    menu->Pump();
    EXPECT_EQ(mainMenu.done, 1);
    EXPECT_EQ(mainMenu.result, CHOOSER_LEFT);
    menu->DeleteWindow(window);
}

// Shown over a modal window: modal itself with its texts and bar, then the modal state goes back.
TEST_F(ListDialogTest, ProgressWindowShowsItsStepsAndGivesTheModalStateBack)
{
    Window* under = Frame(nullptr);
    ASSERT_NE(under, nullptr);
    menu->SetModalWindow(under);
    const int windows = menu->WindowCount();
    {
        ProgressWindow progress(menu.get());
        ASSERT_EQ(progress.Open(GetText(455), GetText(456), 3), 1);
        Window* window = progress.GetWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->visible, 1);
        EXPECT_EQ(menu->GetModalWindow(), window);
        EXPECT_EQ(window->windowRect.left, 211);
        EXPECT_EQ(window->windowRect.top, 231);
        EXPECT_STREQ(static_cast<Text*>(window->FindGadget(PROGRESS_TITLE))->GetText(), GetText(455));
        EXPECT_STREQ(static_cast<Text*>(window->FindGadget(PROGRESS_STATUS))->GetText(), GetText(456));
        int low = -1, high = -1;
        window->GetSliderRange(PROGRESS_BAR, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 3);
        for (int step = 0; step < 3; step++) {
            progress.Step(step);
            EXPECT_EQ(window->GetSliderPos(PROGRESS_BAR, 0), step);
        }
        progress.Close();
        EXPECT_EQ(progress.GetWindow(), nullptr);
        EXPECT_EQ(menu->GetModalWindow(), under);
        EXPECT_EQ(menu->WindowCount(), windows);
        ASSERT_EQ(progress.Open("again", "", 1), 1);  // the destructor closes it
    }
    EXPECT_EQ(menu->WindowCount(), windows);
    EXPECT_EQ(menu->GetModalWindow(), under);
    menu->DeleteWindow(under);
}
