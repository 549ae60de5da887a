// Window core: the gadget tables, drawing order and clipping, hit tests, the nearest slider and the
// picture windows.
#include "gfx/canvas.h"
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace menutest;

namespace {

constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;

// A gadget that records where it was drawn and answers the slider's questions.
class DrawProbe : public Gadget {
public:
    DrawProbe(Window* window, int id, int x, int y, std::vector<int>* order)
        : Gadget(id, x, y, window), order(order)
    {
    }
    // The gadget's rectangle is relative to the client area and x, y is the client origin on the
    // screen, so a gadget at (10, 10) with origin (116, 116) is filled from (126, 126). The clip
    // is noted before filling, as the fill is cut by it.
    void Draw(Canvas* canvas, int x, int y) override
    {
        if (order) order->push_back(id);
        originSeen = {x, y};
        clipSeen = canvas->clip;
        Rect r = rect.Offset(x, y);
        canvas->FillRect(&r, 0x7FFF, 0);
    }
    MenuParam HandleMessage(int message, MenuParam, MenuParam) override
    {
        if (message == GM_GET_GAUGE) return gauge;
        if (message == GM_GET_STEP) return step;
        return 0;
    }
    std::vector<int>* order;
    struct {
        int x, y;
    } originSeen{-1, -1};
    Rect clipSeen;
    // The defaults make a slider that takes wheel steps; a gauge of 1 or a step of 0 takes the
    // probe out of NearestSlider's search.
    int gauge = 0, step = 1;
};

}  // namespace

TEST(WindowGadgets, FoundByIdDrawnInTheOrderAdded)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* w = menu.FindWindow(menu.CreateFrameWindow(10, 20, 200, 100, nullptr, 0x404040, UNSET, UNSET, UNSET));
    ASSERT_NE(w, nullptr);
    // A second argument of 1 asks where the id would go; 0 asks only whether it is there and gives
    // -1 if not.
    EXPECT_EQ(w->IndexOfId(5, 1), 0);  // an empty table inserts at 0
    EXPECT_EQ(w->IndexOfId(5, 0), -1);
    std::vector<int> order;
    // The ids are added out of order so that the two orders differ: lookup uses positions sorted
    // by id, while drawing follows 30, 10, 20.
    for (int id : {30, 10, 20}) w->gadgets.Insert(new DrawProbe(w, id, 0, 0, &order), id);
    EXPECT_EQ(w->gadgets.Capacity(), GADGET_TABLE_GROWTH);
    for (int id : {20, 30, 10}) {
        ASSERT_NE(w->LookupGadget(id), nullptr) << id;
        EXPECT_EQ(w->LookupGadget(id)->id, id);
    }
    EXPECT_EQ(w->LookupGadget(15), nullptr);
    // With 10, 20, 30 in the table, 15 belongs before 20 at index 1 and 35 after the last at index
    // 3, the count.
    const struct {
        int id, insert, index;
    } cases[] = {{10, 0, 0}, {20, 0, 1}, {30, 0, 2}, {5, 0, -1}, {5, 1, 0}, {15, 1, 1}, {25, 1, 2}, {35, 1, 3}};
    for (const auto& c : cases) EXPECT_EQ(w->IndexOfId(c.id, c.insert), c.index) << c.id << " " << c.insert;
    MemoryTarget target;
    w->Draw(&target.canvas);
    EXPECT_EQ(order, (std::vector<int>{30, 10, 20}));
    // A second gadget of an id goes beside the first.
    w->gadgets.Insert(new DrawProbe(w, 20, 0, 0, &order), 20);
    EXPECT_EQ(w->gadgets.Count(), 4);
    EXPECT_EQ(w->LookupGadget(20)->id, 20);
}

TEST(WindowDraw, BackgroundAndGadgetsStayInsideTheDirtyAreaGadgetsInsideTheClient)
{
    ToolkitFiles home;
    for (int i = 0; i < FRAME_PIECES; i++) home.Sprite16("request_outl_0" + std::to_string(i) + ".spr", 16, 16, RED_555);
    MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);
    Window* w = menu.FindWindow(menu.CreateFrameWindow(100, 100, 50, 40, nullptr, 0x000000, UNSET, UNSET, UNSET));
    // The 16-pixel frame pieces push the client area in from (100, 100) to (116, 116); its size is
    // the 50 x 40 asked for, so the whole window reaches to (182, 172).
    ASSERT_EQ(w->clientRect, (Rect{116, 116, 166, 156}));
    auto* g = new DrawProbe(w, 1, 10, 10, nullptr);
    w->gadgets.Insert(g, 1);
    MemoryTarget target(800, 600, 0, 0x1234);

    w->Draw(&target.canvas);  // whole
    EXPECT_EQ(g->originSeen.x, 116);
    EXPECT_EQ(g->originSeen.y, 116);
    EXPECT_EQ(g->clipSeen, w->clientRect);
    EXPECT_EQ(target.At(100, 100), RED_555);        // the frame's corner
    EXPECT_EQ(target.At(120, 120), 0);              // the fill, black
    EXPECT_EQ(target.At(126, 126), WHITE_555);      // the gadget
    EXPECT_EQ(target.At(99, 99), 0x1234);
    EXPECT_FALSE(w->IsDirty());

    // Only the dirty part is drawn again; the client-relative rectangle is moved by the client origin.
    target.canvas.FillRect(&w->windowRect, 0x1234, 0);
    Rect part{0, 0, 12, 12};
    // The 1 marks the rectangle as relative to the client area, so 0..12 becomes 116..128; the 0
    // further down passes screen coordinates.
    w->AddDirty(&part, 1);
    Rect dirty;
    w->GetDirtyRect(&dirty);
    EXPECT_EQ(dirty, (Rect{116, 116, 128, 128}));
    w->Draw(&target.canvas);
    EXPECT_EQ(target.At(116, 116), 0);
    // Pixel 127 lies in the gadget, which starts at 126, and is the last inside the dirty area,
    // whose right and bottom edges are exclusive; 128 keeps the marker colour.
    EXPECT_EQ(target.At(127, 127), WHITE_555);
    EXPECT_EQ(target.At(128, 128), 0x1234);
    EXPECT_EQ(target.At(100, 100), 0x1234);
    w->GetDirtyRect(&dirty);
    EXPECT_TRUE(dirty.IsEmpty());

    // A dirty area beyond the window is cut to it.
    Rect beyond{-1000, -1000, 1000, 1000};
    w->AddDirty(&beyond, 0);
    w->GetDirtyRect(&dirty);
    EXPECT_EQ(dirty, w->windowRect);
}

TEST(WindowHitTests, GadgetsFromTheLastAddedTheBackgroundWhereOpaque)
{
    ToolkitFiles home;
    for (int i = 0; i < FRAME_PIECES; i++) home.Sprite16("request_outl_0" + std::to_string(i) + ".spr", 16, 16, RED_555);
    MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);
    Window* w = menu.FindWindow(menu.CreateFrameWindow(100, 100, 200, 100, nullptr, 0x404040, UNSET, UNSET, UNSET));
    auto* under = new DrawProbe(w, 1, 0, 0, nullptr);
    auto* over = new DrawProbe(w, 2, 50, 0, nullptr);
    w->gadgets.Insert(under, 1);
    w->gadgets.Insert(over, 2);  // 100 x 20 from (50, 0): overlaps the first on 50..100
    const struct {
        const char* what;
        int x, y;  // screen
        Gadget* gadget;
        int on;
    } cases[] = {
        {"first gadget alone", 116 + 10, 116 + 5, under, 1},
        {"both: the last added", 116 + 60, 116 + 5, over, 1},
        {"client background", 116 + 10, 116 + 50, nullptr, 1},
        {"the frame at the top-left", 101, 101, nullptr, 1},
        {"the frame at the bottom-right", 331, 231, nullptr, 1},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a call which leaves it unwritten fails the check.
        int on = -1;
        EXPECT_EQ(w->GadgetAtPoint(c.x, c.y, &on), c.gadget) << c.what;
        EXPECT_EQ(on, c.on) << c.what;
    }
    EXPECT_TRUE(w->ContainsPoint(100, 100));
    EXPECT_FALSE(w->ContainsPoint(332, 100));
    EXPECT_EQ(w->IsPointOverGadget(116 + 60, 116 + 5, under), 0);  // covered by the later gadget
    EXPECT_EQ(w->IsPointOverGadget(116 + 10, 116 + 5, under), 1);
    EXPECT_EQ(w->IsPointOverGadget(116 + 60, 116 + 5, over), 1);
    EXPECT_EQ(w->IsPointOverGadgetHover(116 + 60, 116 + 5, under), 0);
    over->clickable = 0;  // the pointer passes through it
    EXPECT_EQ(w->GadgetAtPoint(116 + 60, 116 + 5, nullptr), under);
    EXPECT_EQ(w->IsPointOverGadget(116 + 60, 116 + 5, under), 1);
    EXPECT_EQ(w->IsPointOverGadgetHover(116 + 60, 116 + 5, over), 1);  // hover ignores the click flag
}

TEST(WindowHitTests, NearestWheelSlider)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Window* w = menu.FindWindow(menu.CreateFrameWindow(0, 0, 400, 300, nullptr, 0x404040, UNSET, UNSET, UNSET));
    auto slider = [&](int id, int x, int y) {
        auto* g = new DrawProbe(w, id, x, y, nullptr);
        g->kind = GADGET_SLIDER;
        g->SetSize(20, 20);  // centre at (x + 10, y + 10)
        w->gadgets.Insert(g, id);
        return g;
    };
    int d = -1;
    // With no slider the distance is set to 0, so the returned pointer, not the distance, tells
    // whether one was found.
    EXPECT_EQ(w->NearestSlider(0, 0, &d), nullptr);
    EXPECT_EQ(d, 0);
    DrawProbe* a = slider(1, 0, 0);      // centre (10, 10)
    DrawProbe* b = slider(2, 100, 0);    // centre (110, 10)
    DrawProbe* c = slider(3, 200, 200);  // centre (210, 210)
    // It is 100 wide by default, so its centre is (108, 10). Distances are squared: from (60, 10)
    // it is 48 * 48 = 2304, less than the sliders' 50 * 50 = 2500, and it would win if the kind
    // were not checked.
    auto* plain = new DrawProbe(w, 4, 58, 0, nullptr);  // a nearer gadget that is no slider
    w->gadgets.Insert(plain, 4);
    EXPECT_EQ(w->NearestSlider(20, 10, &d), a);
    EXPECT_EQ(d, 100);
    // A tie goes to the one met first from the last added down.
    EXPECT_EQ(w->NearestSlider(60, 10, &d), b);
    EXPECT_EQ(d, 2500);
    b->step = 0;  // takes no wheel steps
    EXPECT_EQ(w->NearestSlider(60, 10, &d), a);
    a->gauge = 1;  // shows a value only
    // Reached only when a and b are ruled out: its squared distance is 150 * 150 + 200 * 200 =
    // 62500.
    EXPECT_EQ(w->NearestSlider(60, 10, &d), c);
    c->visible = 0;
    EXPECT_EQ(w->NearestSlider(60, 10, &d), nullptr);
    EXPECT_EQ(d, 0);
}

TEST(PictureWindows, FromAFileAGivenPictureOrTheScreenUnderThem)
{
    ToolkitFiles home;
    Picture art(64, 32, 3);
    // The 24-bit pixels are stored blue, green, red. The upper five bits of 0xF8 are all set, so
    // the picture turns into full blue on the 16-bit canvas.
    for (int i = 0; i < 64 * 32; i++) {
        art.pixels[i * 3] = 0xF8;  // blue
        art.pixels[i * 3 + 1] = 0;
        art.pixels[i * 3 + 2] = 0;
    }
    ASSERT_TRUE(art.SaveTGA(nullptr, 0, home.Path("pictures/back.tga").c_str()));
    MenuSystem menu(nullptr, nullptr, &home.files, 800, 600);

    // The file was saved as back.tga in the pictures folder; the request gives neither the folder
    // nor the same case and still finds it.
    Window* fromFile = menu.FindWindow(menu.CreateRequester("Back.TGA", nullptr));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->windowRect, (Rect{0, 0, 64, 32}));
    EXPECT_EQ(fromFile->Kind(), WINDOW_PICTURE);
    int on = -1;
    fromFile->GadgetAtPoint(5, 5, &on);
    EXPECT_EQ(on, 0);  // a picture's background lets clicks through

    auto* given = new Picture(40, 30, 2);
    for (int i = 0; i < 40 * 30; i++) reinterpret_cast<uint16_t*>(given->pixels)[i] = RED_555;
    Window* onPicture = menu.FindWindow(menu.CreatePictureWindow(given, nullptr));
    ASSERT_NE(onPicture, nullptr);
    EXPECT_EQ(onPicture->picture, given);
    EXPECT_EQ(onPicture->windowRect, (Rect{0, 0, 40, 30}));

    // Created before the request so that it can catch the text of the failed load.
    DebugTexts texts;
    Window* missing = menu.FindWindow(menu.CreateRequester("absent.tga", nullptr));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(texts.Has("Unable to load requester background picture (absent.tga) !"));
    EXPECT_EQ(missing->windowRect, (Rect{0, 0, 320, 200}));
    EXPECT_EQ(missing->Kind(), WINDOW_PLAIN);

    MemoryTarget target(800, 600, 0, 0x0123);
    // The order of the draws matters: blue to 64 x 32, then red over it to 40 x 30, and the last
    // window takes this mixture as its background.
    fromFile->Draw(&target.canvas);
    EXPECT_EQ(target.At(10, 10), BLUE_555);
    EXPECT_EQ(target.At(70, 10), 0x0123);
    onPicture->Draw(&target.canvas);
    EXPECT_EQ(target.At(10, 10), RED_555);
    EXPECT_EQ(target.At(50, 10), BLUE_555);

    // Without a picture the window keeps what the screen showed under it at its first draw.
    missing->Draw(&target.canvas);
    ASSERT_NE(missing->picture, nullptr);
    target.canvas.FillRect(&missing->windowRect, 0x0777, 0);
    // The first draw left nothing dirty, so without this flag the next one would not cover the
    // 0x0777 just painted.
    missing->redrawWhole = 1;
    missing->Draw(&target.canvas);
    // The kept pixels are back: red left of x = 40, blue from there to 64 and the target's first
    // colour outside both pictures.
    EXPECT_EQ(target.At(10, 10), RED_555);
    EXPECT_EQ(target.At(50, 10), BLUE_555);
    EXPECT_EQ(target.At(100, 100), 0x0123);
}
