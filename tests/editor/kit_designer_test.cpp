// The kit designer on the demo home, driven as a user would: the frame conversion, opening kits of every
// kind, storing and leaving, the design list, the viewed scenario and the turning preview.
#include "database/kit_descriptor.h"
#include "editor/club_editor.h"
#include "editor/kit_designer.h"
#include "editor/list_dialog.h"
#include "editor_test_support.h"
#include "engine3d/kit_preview3d.h"
#include "gfx/canvas.h"
#include "gfx/sprite.h"
#include "menu/graphic_gadget.h"
#include "menu/text_gadget.h"
#include "tools/demo_kits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

using editortest::EditorHomeTest;

namespace {

// Scripts a user against the kit designer: steps are queued on the driver first, then Run or
// ChooseDesign blocks while they are taken in order, and the checks follow. Steps copy what the
// page shows into locals, because the page is gone once Run returns. Kits are compared as lists of
// ten words, which the helpers here convert to and from descriptors. The design list tests build
// the page themselves and open the list directly, without running the page.
KitDescriptor Kit(std::vector<int32_t> words)
{
    KitDescriptor k{};
    for (int i = 0; i < 5; i++) {
        // Words 0 to 4 are the designs and 5 to 9 the subdesigns, so the list must hold at least
        // ten.
        k.designs[i] = words[size_t(i)];
        k.subdesigns[i] = words[size_t(5 + i)];
    }
    return k;
}

// The inverse of Kit, in the same word order, so one comparison covers the whole descriptor.
std::vector<int32_t> Words(const KitDescriptor& k)
{
    std::vector<int32_t> w;
    for (int32_t d : k.designs) w.push_back(d);
    for (int32_t s : k.subdesigns) w.push_back(s);
    return w;
}

// The words of an undefined kit, equal to what NoKit() gives.
const std::vector<int32_t> kNone(10, -1);

std::string TextOf(Window* w, int id)
{
    // The cast is unchecked, so the id must be that of a text gadget. A missing gadget or a null
    // text reads as an empty string.
    auto* g = static_cast<Text*>(w->FindGadget(id));
    return g && g->GetText() ? g->GetText() : "";
}

std::string Caption(Window* w, int id)
{
    const char* t = w->GetTextButtonText(id);
    return t ? t : "";
}

// What the page shows in its rows: the design captions and the value labels.
struct RowsShown {
    std::string shirt, shorts, socks;
    std::string shirtValue, shortsValue, socksValue;
};

RowsShown Shown(Window* w)
{
    // Filled by position, so the order must follow the fields of RowsShown.
    return {Caption(w, KIT_SHIRT_DESIGN), Caption(w, KIT_SHORTS_DESIGN), Caption(w, KIT_SOCKS_DESIGN),
            TextOf(w, KIT_SHIRT_VALUE),   TextOf(w, KIT_SHORTS_VALUE),   TextOf(w, KIT_SOCKS_VALUE)};
}

class KitDesignerTest : public EditorHomeTest {
protected:
    // Runs a designer on the two kits with the user's steps, which must all be taken.
    void RunDesigner(int editingFirst, const char* title = "Demo Club")
    {
        // Kept in the fixture, so steps queued before it exists can reach it when they run, and
        // tests can read its fields after Run.
        designer = std::make_unique<KitDesigner>(menu.get(), &kitA, &kitB, title, editingFirst);
        designer->Run();
        EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
        EXPECT_TRUE(user.Finished());
        // Neither the page nor a list or requester may be left behind.
        EXPECT_EQ(menu->WindowCount(), 0);
    }
    // A step on the page once it is on top.
    editortest::UserStep OnPage(std::function<void(Window*)> fn) { return user.On(KIT_TICK, std::move(fn)); }
    // Waits with real time passing until the condition holds (the page's timer runs on the clock).
    editortest::UserStep WaitFor(std::function<bool()> condition)
    {
        return [condition](MenuSystem&) {
            if (condition()) return true;
            // A step that returns false is tried again. The short sleep lets the clock move on
            // between the tries.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return false;
        };
    }
    void Leave() { user.Then(user.Click(KIT_LEAVE)); }
    // Answers a requester that is not the one answered last: one that closes still lies on top a while.
    editortest::UserStep Answer(std::string* text, int button)
    {
        return [this, text, button](MenuSystem& m) {
            Window* top = editortest::UserDriver::Top(m);
            if (!top || top->id == answered) return false;
            // The id is copied before answering, so the window is not read again afterwards. It is
            // remembered only once the answer was taken, so a failed try is repeated on the same
            // requester.
            const int id = top->id;
            if (!user.Answer(text, button)(m)) return false;
            answered = id;
            return true;
        };
    }
    // Not cleared by user.Reset(), so the first requester of a second run must also differ from
    // the last one answered.
    int answered = -1;
    // A design chosen in the list: the row's button, a list row, OK.
    void Choose(int designButton, int listRow)
    {
        // The row counts from 0: in an unscrolled list, row 1 picks design 2.
        user.Then(user.Click(designButton));
        user.Then(user.Click(LIST_ROW_FIRST + listRow));
        user.Then(user.Click(LIST_ACTION));
    }

    KitDescriptor kitA = NoKit(), kitB = NoKit();
    std::unique_ptr<KitDesigner> designer;
};

TEST_F(KitDesignerTest, ConvertFrameInBothFormats)
{
    struct Case {
        const char* what;
        uint32_t pixel;
        // Near green has red 0x10, green 0xF0 and blue 0x10. With five bits a channel that is 2,
        // 30 and 2, giving 0x0800 + 0x03C0 + 0x0002 = 0x0BC2. With six bits for green it is 2, 60
        // and 2, giving 0x1000 + 0x0780 + 0x0002 = 0x1782.
        uint16_t as555, as565;
    } cases[] = {
        {"white", 0x00FFFFFF, 0x7FFF, 0xFFFF},
        {"red", 0x00FF0000, 0x7C00, 0xF800},
        {"lowest blue", 0x00000008, 0x0001, 0x0001},
        // The keyed graphic's key (0x03E0, 0x07C0 on this screen) becomes the green below it.
        {"pure green", 0x0000FF00, 0x03C0, 0x07E0},
        {"green that converts to the key", 0x0000F800, 0x03C0, 0x07A0},
        {"near green", 0x0010F010, 0x0BC2, 0x1782},
        {"black", 0x00000000, 0x0000, 0x0000},
    };
    KitDesigner d(menu.get(), &kitA, &kitB, nullptr, 1);
    Canvas* screen = menu->GetCanvas();
    // The canvas belongs to the menu and the test switches its format in place, so the old one is
    // kept and put back at the end.
    const uint8_t format = screen->is565;
    for (int is565 : {0, 1}) {
        screen->is565 = uint8_t(is565);
        std::vector<uint32_t> source;
        for (const Case& c : cases) source.push_back(c.pixel);
        // One element more than is converted; its value must survive the call.
        std::vector<uint16_t> out(source.size() + 1, 0xABCD);
        d.ConvertFrame(out.data(), source.data(), int(source.size()));
        for (size_t i = 0; i < source.size(); i++)
            EXPECT_EQ(out[i], is565 ? cases[i].as565 : cases[i].as555) << cases[i].what << (is565 ? " 5-6-5" : " 5-5-5");
        EXPECT_EQ(out.back(), 0xABCD) << "written past the count";
    }
    screen->is565 = format;
}

TEST_F(KitDesignerTest, LoadKitOpensEveryKindOfKit)
{
    const std::string s1 = std::string(GetText(60)) + " 01", s2 = std::string(GetText(60)) + " 02";
    const std::string h1 = std::string(GetText(61)) + " 01", k1 = std::string(GetText(62)) + " 01";
    const std::string h2 = std::string(GetText(61)) + " 02", k2 = std::string(GetText(62)) + " 02";
    struct Case {
        const char* what;
        // Words 0, 2 and 4 are the designs of shirt, shorts and socks, and 5, 7 and 9 their
        // subdesigns; the words between belong to shoes and skin. A kit with 0 in those three
        // designs opens like an undefined one, so its 7s are replaced by ones as well.
        std::vector<int32_t> kit;
        // A value reads subdesign/count. One design outside its range makes all three counts 0, so
        // the socks of the crafted kit keep their caption but show 1/0.
        RowsShown shown;
        bool store;
        // In the crafted kit the subdesigns 65536, 0x7FFFFFFF and 3 are stored as 1, since no
        // count allows more, while the designs and the shoe and skin words return unchanged.
        std::vector<int32_t> stored;  // the edited kit afterwards
    } cases[] = {
        {"undefined", kNone, {s1, h1, k1, "1/3", "1/3", "1/3"}, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"empty", {0, 7, 0, 7, 0, 0, 7, 0, 7, 0}, {s1, h1, k1, "1/3", "1/3", "1/3"}, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // The shoe and skin words come back as they were.
        {"defined", {2, 2, 2, 2, 2, 2, 1, 2, 2, 1}, {s2, h2, k2, "2/2", "2/2", "1/2"}, true, {2, 2, 2, 2, 2, 2, 1, 2, 2, 1}},
        {"defined, left unstored", {2, 2, 2, 2, 2, 2, 1, 2, 2, 1}, {s2, h2, k2, "2/2", "2/2", "1/2"}, false,
         {2, 2, 2, 2, 2, 2, 1, 2, 2, 1}},
        {"a design outside the count", {9, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {"", h1, k1, "1/0", "1/0", "1/0"}, true,
         {9, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"crafted words", {-1, 9999, 0x7FFFFFFF, 65536, 2, 65536, -1, 0x7FFFFFFF, 9999, 3}, {"", "", k2, "1/0", "1/0", "1/0"},
         true, {-1, 9999, 0x7FFFFFFF, 65536, 2, 1, -1, 1, 9999, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.Reset();
        kitA = Kit(c.kit);
        kitB = NoKit();
        // The steps hold references to this local; they run inside RunDesigner below, while it
        // still exists.
        RowsShown seen;
        user.Then(OnPage([&](Window* w) { seen = Shown(w); }));
        // Stored before the stepping, so the expected words are those of the kit as it was opened.
        if (c.store) user.Then(user.Click(KIT_STORE));
        // Stepping never leaves the range, also where a part offers no subdesign.
        for (int id : {KIT_SHIRT_MINUS, KIT_SOCKS_PLUS}) user.Then(user.Click(id));
        user.Then(OnPage([&](Window*) {
            for (uint16_t sub : {designer->shirtSub, designer->shortsSub, designer->socksSub})
                EXPECT_GE(sub, 1);
            designer->modified = 0;  // leave without the question
        }));
        Leave();
        // An argument of 1 edits kitA and 0 edits kitB; the other kit must come through unchanged.
        RunDesigner(1);
        EXPECT_EQ(seen.shirt, c.shown.shirt);
        EXPECT_EQ(seen.shorts, c.shown.shorts);
        EXPECT_EQ(seen.socks, c.shown.socks);
        EXPECT_EQ(seen.shirtValue, c.shown.shirtValue);
        EXPECT_EQ(seen.shortsValue, c.shown.shortsValue);
        EXPECT_EQ(seen.socksValue, c.shown.socksValue);
        EXPECT_EQ(Words(kitA), c.stored);
        EXPECT_EQ(Words(kitB), kNone);
    }
}

TEST_F(KitDesignerTest, DesignChangeKeepsSubdesignUpToCountAndResetsShoeAndSkin)
{
    // Shirt design 1 has three subdesigns, design 2 two, design 3 four.
    kitA = Kit({1, 2, 1, 2, 1, 3, 2, 1, 2, 1});
    RowsShown after2, after3;
    Choose(KIT_SHIRT_DESIGN, 1);
    user.Then(OnPage([&](Window* w) { after2 = Shown(w); }));
    // Subdesign 3 was cut to design 2's count of two, so this click finds the top already reached
    // and the value stays 2.
    user.Then(user.Click(KIT_SHIRT_PLUS));
    user.Then(user.Click(KIT_STORE));
    // A second choice after storing applies too; subdesign 2 stays within design 3's four.
    Choose(KIT_SHIRT_DESIGN, 2);
    user.Then(OnPage([&](Window* w) { after3 = Shown(w); }));
    user.Then(user.Click(KIT_LEAVE));
    // Button 0 of the leave question stores and then leaves; button 1 leaves without storing.
    user.Then(Answer(nullptr, 0));
    RunDesigner(1);
    EXPECT_EQ(after2.shirt, std::string(GetText(60)) + " 02");
    EXPECT_EQ(after2.shirtValue, "2/2");
    EXPECT_EQ(after3.shirtValue, "2/4");
    // Only the 2s in the shoe and skin words have become 1. The shirt ends with design 3,
    // subdesign 2, and the shorts and socks keep theirs.
    EXPECT_EQ(Words(kitA), (std::vector<int32_t>{3, 1, 1, 1, 1, 2, 1, 1, 1, 1}));
}

TEST_F(KitDesignerTest, StoreAndLeave)
{
    // The second kit, opened undefined, equals the first.
    kitA = Kit({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    std::string stored, leaveQuestion, leaveRefused;
    user.Then(user.Click(KIT_STORE));
    user.Then(Answer(&stored, 0));
    // Plus and Minus bring the page back to the same kit but leave it marked as modified, so
    // leaving asks first.
    user.Then(user.Click(KIT_SHIRT_PLUS));
    user.Then(user.Click(KIT_SHIRT_MINUS));
    user.Then(user.Click(KIT_LEAVE));
    user.Then(Answer(&leaveQuestion, 0));
    // Storing from the question meets the same refusal as the store button, because both kits
    // would be equal.
    user.Then(Answer(&leaveRefused, 0));
    // A refused store cancels the leaving, so the page is still open and has to be left again.
    user.Then(OnPage([&](Window*) { EXPECT_EQ(designer->done, 0); }));
    user.Then(user.Click(KIT_LEAVE));
    user.Then(Answer(nullptr, 1));
    RunDesigner(0);
    EXPECT_EQ(stored, GetText(45));
    EXPECT_EQ(leaveQuestion, GetText(41));
    EXPECT_EQ(leaveRefused, GetText(45));
    EXPECT_EQ(Words(kitB), kNone);
    EXPECT_EQ(Words(kitA), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

    // While the other kit is undefined the same kit is stored, here by answering the leave question.
    user.Reset();
    // kitB is still undefined from the first run, so the page opens with ones again, and now there
    // is no kit to be equal to.
    kitA = NoKit();
    user.Then(user.Click(KIT_SHIRT_PLUS));
    user.Then(user.Click(KIT_SHIRT_MINUS));
    user.Then(user.Click(KIT_LEAVE));
    user.Then(Answer(nullptr, 0));
    RunDesigner(0);
    EXPECT_EQ(Words(kitB), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(KitDesignerTest, PlusAtTheTopSubdesignStillMarksThePageModified)
{
    // Shirt design 4 has one subdesign.
    kitA = Kit({DEMO_KIT_GREEN_DESIGN, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Starts at -1, so a step that did not run cannot pass for a 0 or a 1.
    int modifiedAtOpen = -1, modifiedAfter = -1;
    std::string value, question;
    user.Then(OnPage([&](Window*) { modifiedAtOpen = designer->modified; }));
    user.Then(user.Click(KIT_SHIRT_PLUS));
    user.Then(OnPage([&](Window* w) {
        modifiedAfter = designer->modified;
        value = TextOf(w, KIT_SHIRT_VALUE);
    }));
    user.Then(user.Click(KIT_LEAVE));
    user.Then(Answer(&question, 1));
    RunDesigner(1);
    EXPECT_EQ(modifiedAtOpen, 0);
    EXPECT_EQ(modifiedAfter, 1);
    EXPECT_EQ(value, "1/1");
    EXPECT_EQ(question, GetText(41));
    EXPECT_EQ(Words(kitA), (std::vector<int32_t>{4, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

// The design list on the page without a preview: the counts are given.
class DesignListTest : public KitDesignerTest {
protected:
    void SetUp() override
    {
        KitDesignerTest::SetUp();
        // This designer is not run; the tests call its methods directly on a window made here.
        designer = std::make_unique<KitDesigner>(menu.get(), &kitA, &kitB, nullptr, 1);
        designer->window = CreateKitDesignerWindow(menu.get(), &designer->windowId);
        ASSERT_NE(designer->window, nullptr);
        // No user data: the page's own set-up would make a preview.
        menu->ShowWindow(designer->windowId);
        // The page is modal as it would be while running, so the tests can check that closing the
        // list hands this back to it.
        menu->SetModalWindow(designer->window);
    }
    void TearDown() override
    {
        // The modal state goes before the window it refers to, and the designer before the base
        // class tears down, since it was given the menu's pointer.
        menu->ClearModalWindow();
        menu->DeleteWindow(designer->window);
        designer.reset();
        KitDesignerTest::TearDown();
    }
    void Counts(int shirts)
    {
        designer->designCounts[KIT_DESIGN_SHIRT] = shirts;
        // The entries are built from the counts, so they must be rebuilt after a count changes and
        // before the list opens.
        designer->BuildEntries();
    }
    // The rows shown, "*" after a selected one.
    static std::vector<std::string> Rows(Window* list)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < LIST_ROWS; r++)
            if (list->IsGadgetVisible(LIST_ROW_FIRST + r))
                rows.push_back(Caption(list, LIST_ROW_FIRST + r) + (list->IsTextButtonSelected(LIST_ROW_FIRST + r) ? "*" : ""));
        return rows;
    }
    static std::string Name(int n)
    {
        char s[32];
        snprintf(s, sizeof s, "%s %02d", GetText(60), n);
        return s;
    }
};

TEST_F(DesignListTest, CancelAndOkWithoutAClick)
{
    // Exactly as many designs as the list has rows, the largest count that needs no scrolling.
    Counts(14);
    designer->shirtDesign = 3;
    std::vector<std::string> rows;
    bool scrollHidden = false;
    std::string picture;
    user.Then(user.On(LIST_ACTION, [&](Window* list) {
        rows = Rows(list);
        scrollHidden = !list->IsGadgetVisible(LIST_SCROLL) && !list->IsGadgetVisible(LIST_UP) &&
                       !list->IsGadgetVisible(LIST_DOWN);
        EXPECT_FALSE(list->IsGadgetVisible(LIST_PICTURE_ACTION));
        EXPECT_EQ(TextOf(list, LIST_TITLE), GetText(59));
    }));
    user.Then(user.Click(LIST_CANCEL));
    // Returns once the list has closed, so the queued steps are taken inside this call.
    designer->ChooseDesign(1);
    EXPECT_TRUE(user.Finished());
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0], Name(1));
    EXPECT_EQ(rows[2], Name(3) + "*");
    EXPECT_EQ(rows[13], Name(14));
    EXPECT_TRUE(scrollHidden);
    EXPECT_EQ(designer->shirtDesign, 3);
    EXPECT_EQ(designer->modified, 0) << "Cancel changes nothing";
    EXPECT_EQ(menu->GetModalWindow(), designer->window);

    user.Reset();
    user.Then(user.Click(LIST_ACTION));
    designer->ChooseDesign(1);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(designer->shirtDesign, 3);
    EXPECT_EQ(designer->designs[KIT_SHIRT], 3u);
    EXPECT_EQ(designer->modified, 1) << "OK applies the marked design again";
    EXPECT_EQ(Caption(designer->window, KIT_SHIRT_DESIGN), Name(3));
    EXPECT_EQ(menu->GetModalWindow(), designer->window);
}

TEST_F(DesignListTest, TwentyDesignsScrollOverSevenPositions)
{
    Counts(20);
    designer->shirtDesign = 1;
    std::vector<std::string> top, bottom;
    int scroll = -1;
    user.Then(user.On(LIST_ACTION, [&](Window* list) {
        EXPECT_TRUE(list->IsGadgetVisible(LIST_SCROLL));
        top = Rows(list);
    }));
    // Twenty designs in 14 rows leave positions 0 to 6. Nine clicks are three more than needed,
    // and the position must stop at 6.
    for (int i = 0; i < 9; i++) user.Then(user.Click(LIST_DOWN));
    user.Then(user.On(LIST_ACTION, [&](Window* list) {
        scroll = list->GetSliderPos(LIST_SCROLL, 0);
        bottom = Rows(list);
    }));
    // At position 6 the last row, 13, shows design 6 + 13 + 1 = 20.
    user.Then(user.Click(LIST_ROW_FIRST + 13));
    user.Then(user.Click(LIST_ACTION));
    designer->ChooseDesign(1);
    EXPECT_TRUE(user.Finished());
    ASSERT_EQ(top.size(), 14u);
    EXPECT_EQ(top[0], Name(1) + "*");
    EXPECT_EQ(scroll, 6);
    ASSERT_EQ(bottom.size(), 14u);
    EXPECT_EQ(bottom[0], Name(7));
    EXPECT_EQ(bottom[13], Name(20));
    EXPECT_EQ(designer->shirtDesign, 20);
}

TEST_F(KitDesignerTest, ScenarioModeOnlyTurnsAndLeaves)
{
    ScenarioMode = 1;
    kitA = Kit({2, 1, 1, 1, 1, 2, 1, 1, 1, 1});
    bool storeHidden = false;
    std::string title;
    int windows = 0;
    user.Then(OnPage([&](Window* w) {
        storeHidden = !w->IsGadgetVisible(KIT_STORE);
        title = TextOf(w, KIT_TITLE);
    }));
    // The first three clicks would change a subdesign or open the list in normal use; here they
    // must do nothing. The turns still count: two to the left and one to the right leave one step
    // of 16 degrees.
    for (int id : {KIT_SHIRT_PLUS, KIT_SHIRT_DESIGN, KIT_SOCKS_MINUS, KIT_TURN_LEFT, KIT_TURN_LEFT, KIT_TURN_RIGHT})
        user.Then(user.Click(id));
    user.Then(OnPage([&](Window*) { windows = menu->WindowCount(); }));
    user.Then(user.Click(KIT_LEAVE));
    RunDesigner(1);
    EXPECT_TRUE(storeHidden);
    EXPECT_EQ(title, GetText(434));
    EXPECT_EQ(windows, 1) << "no design list opened";
    EXPECT_FLOAT_EQ(designer->angle, 16.0f);
    EXPECT_EQ(designer->shirtSub, 2);
    EXPECT_EQ(designer->socksSub, 1);
    EXPECT_EQ(designer->modified, 0);
    EXPECT_EQ(Words(kitA), (std::vector<int32_t>{2, 1, 1, 1, 1, 2, 1, 1, 1, 1}));
}

TEST_F(KitDesignerTest, PreviewTurnsAndIsNeverAHole)
{
    // The frames of the preview: none holds the key, none is one flat colour, and turning changes them.
    auto picture = [&]() {
        Graphic* g = designer->window->GetGraphic(KIT_PREVIEW);
        std::vector<uint16_t> px;
        // Rows are addressed by the canvas's pitch, which may be larger than the width shown.
        for (int y = 0; y < g->height; y++)
            for (int x = 0; x < g->width; x++) px.push_back(g->GetCanvas()->pixels[size_t(y) * g->GetCanvas()->pitch + x]);
        return px;
    };
    // The pure green shirt, whose lit pixels come close to the key.
    kitA = Kit({DEMO_KIT_GREEN_DESIGN, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The preview does not exist until the page is set up, and a frame time above 0 means that a
    // first picture has been drawn.
    auto framed = [&]() { return designer->preview && designer->preview->lastFrameTime > 0; };
    std::vector<uint16_t> before, after;
    user.Then(WaitFor(framed));
    user.Then(OnPage([&](Window*) { before = picture(); }));
    // Five steps of 16 degrees make the 80 checked below.
    for (int i = 0; i < 5; i++) user.Then(user.Click(KIT_TURN_LEFT));
    user.Then(OnPage([&](Window*) { EXPECT_FLOAT_EQ(designer->angle, 80.0f); }));
    int32_t turnedAt = 0;
    // The time is noted after the last turn, so a frame with a later time was drawn at the new
    // angle. Without this wait the old picture could be compared with itself.
    user.Then(OnPage([&](Window*) { turnedAt = designer->preview->lastFrameTime; }));
    user.Then(WaitFor([&]() { return designer->preview->lastFrameTime > turnedAt; }));
    user.Then(OnPage([&](Window*) { after = picture(); }));
    Leave();
    RunDesigner(1);
    ASSERT_FALSE(before.empty());
    // The key is converted to the screen's own format, because the pixels are compared as stored.
    const uint16_t key = uint16_t(menu->GetCanvas()->ColorFromRGB(GRAPHIC_KEY_COLOUR));
    for (const auto* frame : {&before, &after}) {
        std::set<uint16_t> colours(frame->begin(), frame->end());
        EXPECT_GT(colours.size(), 8u);
        EXPECT_EQ(colours.count(key), 0u);
    }
    EXPECT_NE(before, after);
}

TEST_F(KitDesignerTest, EmptyPreviewShowsTheFrameAloneAndStoresOnes)
{
    // Without the engine's files the preview is empty: no designs, no subdesigns.
    const std::string engine = Path("engine"), away = Path("engine_away");
    std::filesystem::rename(engine, away);
    // The resources are loaded again without the folder. The new menu needs them, and the driver
    // must then be attached to that menu, so the order matters.
    files.reset(SetupResources((Home() + "/").c_str()));
    menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
    user.Attach(menu.get());
    RowsShown seen;
    size_t opaque = 0, keyed = 0;
    user.Then(OnPage([&](Window* w) {
        seen = Shown(w);
        Graphic* g = w->GetGraphic(KIT_PREVIEW);
        const uint16_t key = uint16_t(g->GetSprite()->descriptor.colourKey);
        for (int y = 0; y < g->height; y++)
            for (int x = 0; x < g->width; x++)
                (g->GetCanvas()->pixels[size_t(y) * g->GetCanvas()->pitch + x] == key ? keyed : opaque)++;
    }));
    // The design button opens a list without entries, which Cancel closes before the store. The
    // casts give the page's and the list's ids one type, as the braced list requires.
    for (int id : {int(KIT_SHIRT_MINUS), int(KIT_SHIRT_PLUS), int(KIT_SHORTS_PLUS), int(KIT_SOCKS_MINUS),
                   int(KIT_SHIRT_DESIGN), int(LIST_CANCEL), int(KIT_STORE)})
        user.Then(user.Click(id));
    // Storing clears the modified mark, so no question comes up and none is answered.
    Leave();
    RunDesigner(1);
    // Put back before the checks, so the home is whole again whatever they find.
    std::filesystem::rename(away, engine);
    EXPECT_EQ(seen.shirt, "");
    EXPECT_EQ(seen.shirtValue, "1/0");
    EXPECT_EQ(designer->designCounts[KIT_DESIGN_SHIRT], 0);
    // Only the rim drawn over the picture is opaque.
    EXPECT_GT(opaque, 0u);
    // The bound is the outline of the preview, so a rim one pixel wide fits under it but a filled
    // picture does not.
    EXPECT_LT(opaque, size_t(2 * (KIT_PREVIEW_WIDTH + KIT_PREVIEW_HEIGHT)));
    EXPECT_GT(keyed, 0u);
    EXPECT_EQ(Words(kitA), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(KitDesignerTest, ClubPageOpensTheDesignerOnItsSecondKit)
{
    // The club's name comes from the page's name field; the stored kit is the club's and modifies it.
    ClubEditor editor(menu.get());
    std::string shownName, typedName;
    int modifiedAfter = -1;
    std::vector<int32_t> kitAAfter, kitBAfter;
    user.Then(user.On(CLUB_LEAVE, [&](Window* w) {
        const char* t = w->GetInputText(CLUB_NAME);
        typedName = t ? t : "";
    }));
    user.Then(user.Click(CLUB_KIT_B));
    user.Then(OnPage([&](Window* w) { shownName = TextOf(w, KIT_CLUB_NAME); }));
    user.Then(user.Click(KIT_SHIRT_PLUS));
    user.Then(user.Click(KIT_STORE));
    user.Then(user.Click(KIT_LEAVE));
    // Copied while the club page is open again, after the designer has closed and before the club
    // itself is left.
    user.Then(user.On(CLUB_LEAVE, [&](Window*) {
        modifiedAfter = editor.IsModified();
        kitAAfter = Words(editor.kitA);
        kitBAfter = Words(editor.kitB);
    }));
    user.Then(user.Click(CLUB_LEAVE));
    // The stored kit has marked the club as modified, so leaving asks; button 1 declines.
    user.Then(Answer(nullptr, 1));
    editor.Run();
    EXPECT_FALSE(user.TimedOut()) << "stopped at step " << user.StepsDone();
    EXPECT_TRUE(user.Finished());
    EXPECT_FALSE(typedName.empty());
    EXPECT_EQ(shownName, typedName);
    EXPECT_EQ(kitAAfter, kNone);
    // The undefined kit opened with ones, and the single Plus raised the shirt's subdesign, word
    // 5, to 2.
    EXPECT_EQ(kitBAfter, (std::vector<int32_t>{1, 1, 1, 1, 1, 2, 1, 1, 1, 1}));
    EXPECT_EQ(modifiedAfter, 1);
}

}  // namespace
