// Redraw on the in-memory screen: what each kind of change draws and presents, the screen background,
// the grab, the soft mouse, and the screen transition of every kind run to its end.
#include "gfx/canvas.h"
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/screen_transition.h"
#include "menu/window.h"
#include "menu/window_proc.h"
#include "menu_test_support.h"
#include "platform/random.h"
#include "toolkit_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace menutest;

namespace {

constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;
// Written over the screen before a frame: every pixel still holding it was not drawn.
constexpr uint16_t MARK = 0x7C1F;

// Fills its rectangle with one pixel value.
class Swatch : public Gadget {
public:
    Swatch(Window* window, int id, int x, int y, int w, int h, uint16_t colour) : Gadget(id, x, y, window), colour(colour)
    {
        SetSize(w, h);
    }
    void Draw(Canvas* canvas, int x, int y) override
    {
        Rect r = rect.Offset(x, y);
        canvas->FillRect(&r, colour, 0);
    }
    void Paint(uint16_t c)
    {
        colour = c;
        Invalidate();
    }
    uint16_t colour;
};

uint16_t BackgroundPixel(int x, int y) { return uint16_t((x * 7 + y * 13) & 0x3FFF); }

// The pixel a window's background shows at a screen point.
uint16_t WindowPixel(const Window* w, int x, int y)
{
    const Sprite* s = w->background;
    const uint16_t* p = reinterpret_cast<const uint16_t*>(s->GetData());
    return p[size_t(y - w->windowRect.top) * (s->descriptor.pitch / 2) + size_t(x - w->windowRect.left)];
}

// The smallest rectangle holding every pixel that is no longer MARK.
Rect DrawnArea(const MemoryTarget& target)
{
    Rect drawn;
    for (int y = 0; y < target.Height(); y++)
        for (int x = 0; x < target.Width(); x++)
            if (target.At(x, y) != MARK) drawn = drawn.Unite(Rect{x, y, x + 1, y + 1});
    return drawn;
}

void WriteBackground(ToolkitFiles& files, int width, int height)
{
    Picture picture(width, height, 2);
    auto* p = reinterpret_cast<uint16_t*>(picture.pixels);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) p[y * width + x] = BackgroundPixel(x, y);
    ASSERT_EQ(picture.SaveTGA(nullptr, 0, files.Path("pictures/back.tga").c_str()), 1);
}

struct RedrawTest : ::testing::Test {
    ToolkitFiles files;
    FakeClock clock;
    MemoryTarget target;
    std::unique_ptr<MenuSystem> menu;
    // A, B over part of A, and C apart; A holds a gadget in the open and one under B, B one of its own.
    Window* a = nullptr;
    Window* b = nullptr;
    Window* c = nullptr;
    Swatch* open = nullptr;
    Swatch* covered = nullptr;

    void SetUp() override
    {
        WriteBackground(files, 800, 600);
        menu.reset(new MenuSystem(&target, nullptr, &files.files, 800, 600));
        menu->SetGlobalCallback(Record);
        a = Make(100, 100, 200, 100, 0x404040);
        b = Make(250, 150, 200, 100, 0x206020);
        c = Make(600, 400, 100, 100, 0x602020);
        open = new Swatch(a, 1, 10, 10, 40, 20, 0x0111);
        a->AddGadget(open, 1);
        covered = new Swatch(a, 2, 160, 60, 30, 20, 0x0222);  // (260..290, 160..180): under B
        a->AddGadget(covered, 2);
        b->AddGadget(new Swatch(b, 3, 0, 0, 40, 20, 0x0333), 3);
        Settle();
    }
    Window* Make(int x, int y, int w, int h, uint32_t colour)
    {
        Window* window = menu->FindWindow(menu->CreateFrameWindow(x, y, w, h, Record, colour, UNSET, UNSET, UNSET));
        menu->ShowWindow(window->id);
        return window;
    }
    // Pumps until nothing more is drawn, then marks the screen.
    void Settle()
    {
        for (int i = 0; i < 3; i++) menu->Pump();
        std::fill(target.pixels.begin(), target.pixels.end(), MARK);
        target.presents.clear();
        Log().clear();
    }
    bool Posted(int message) const
    {
        for (const Delivered& d : Log())
            if (d.message == message) return true;
        return false;
    }
};

}  // namespace

TEST_F(RedrawTest, WhatEachChangeDrawsAndPresents)
{
    ASSERT_EQ(menu->SetBackground("back.tga"), 1);
    Settle();
    const Rect openRect{110, 110, 150, 130}, coveredRect{260, 160, 290, 180};
    const struct Case {
        const char* what;
        void (*change)(RedrawTest&);
        std::vector<Rect> presents;
        Rect drawn;
        void (*check)(RedrawTest&);
    } cases[] = {
        {"nothing dirty: no frame", [](RedrawTest&) {}, {}, Rect{}, nullptr},
        {"one changed gadget: only its rectangle", [](RedrawTest& t) { t.open->Paint(0x0444); }, {openRect}, openRect,
         [](RedrawTest& t) { EXPECT_EQ(t.target.At(110, 110), 0x0444); }},
        {"a gadget under a higher window: that part, with the higher window over it",
         [](RedrawTest& t) { t.covered->Paint(0x0555); }, {coveredRect}, coveredRect,
         [](RedrawTest& t) {
             EXPECT_EQ(t.target.At(270, 170), WindowPixel(t.b, 270, 170));
             EXPECT_EQ(t.target.At(265, 165), 0x0333);  // B's own gadget
         }},
        {"a hidden window: its rectangle, the background and the window overlapping it",
         [](RedrawTest& t) { t.menu->HideWindow(t.b->id); }, {Rect{250, 150, 450, 250}}, Rect{250, 150, 450, 250},
         [](RedrawTest& t) {
             EXPECT_EQ(t.target.At(270, 170), 0x0555);  // A's gadget, no longer covered
             EXPECT_EQ(t.target.At(299, 199), WindowPixel(t.a, 299, 199));
             EXPECT_EQ(t.target.At(300, 200), BackgroundPixel(300, 200));
             EXPECT_EQ(t.target.At(449, 249), BackgroundPixel(449, 249));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int begins = target.begins;
        k.change(*this);
        menu->Pump();
        EXPECT_EQ(target.presents, k.presents);
        EXPECT_EQ(DrawnArea(target), k.drawn);
        EXPECT_EQ(target.begins - begins, k.presents.empty() ? 0 : 1);
        EXPECT_EQ(target.begins, target.ends);
        if (k.check) k.check(*this);
        Settle();
    }
}

TEST_F(RedrawTest, WithoutABackgroundTheAreaUnderAClosedWindowIsCleared)
{
    ASSERT_EQ(menu->SetBackground("missing.tga"), 0);
    EXPECT_EQ(menu->GetBackground(), nullptr);
    Settle();
    menu->HideWindow(c->id);
    menu->Pump();
    EXPECT_EQ(DrawnArea(target), (Rect{600, 400, 700, 500}));
    EXPECT_EQ(target.At(600, 400), 0);
    EXPECT_EQ(target.At(699, 499), 0);
}

TEST_F(RedrawTest, InactiveApplicationPresentsNothingButStillReportsTheWindowChange)
{
    SetApplicationActive(0);
    open->Paint(0x0777);
    menu->Pump();
    menu->HideWindow(c->id);
    menu->Pump();
    menu->Pump();  // runs MM_WINDOW_UPDATE, posted by the frame after the change
    SetApplicationActive(1);
    EXPECT_TRUE(target.presents.empty());
    EXPECT_EQ(target.At(120, 120), 0x0777);  // composed all the same
    EXPECT_TRUE(Posted(MM_WINDOW_UPDATE));
}

TEST_F(RedrawTest, BackgroundIsDitheredAndTheGrabCopiesTheScreen)
{
    // A 24-bit gradient: its 16-bit form depends on the dither.
    Picture art(64, 48, 3);
    for (int i = 0; i < 64 * 48; i++) {
        art.pixels[i * 3] = uint8_t(i);
        art.pixels[i * 3 + 1] = uint8_t(i * 3);
        art.pixels[i * 3 + 2] = uint8_t(i / 7);
    }
    ASSERT_EQ(art.SaveTGA(nullptr, 0, files.Path("pictures/art.tga").c_str()), 1);
    ASSERT_EQ(menu->SetBackground("art.tga"), 1);
    int error = 0;
    Picture dithered("art.tga", menu->GetCanvas(), &files.files, &error), plain("art.tga", menu->GetCanvas(), &files.files, &error);
    ASSERT_EQ(error, 0);
    dithered.ConvertTo16(menu->GetCanvas(), 1);
    plain.ConvertTo16(menu->GetCanvas(), 0);
    const Picture* background = menu->GetBackground();
    ASSERT_EQ(background->bytesPerPixel, 2);
    EXPECT_EQ(memcmp(background->pixels, dithered.pixels, size_t(dithered.size)), 0);
    EXPECT_NE(memcmp(background->pixels, plain.pixels, size_t(plain.size)), 0);

    // A background smaller than the screen: the rest is cleared.
    menu->Pump();
    EXPECT_EQ(target.At(10, 10), reinterpret_cast<const uint16_t*>(dithered.pixels)[10 * 64 + 10]);
    EXPECT_EQ(target.At(64, 10), 0);

    Picture shot(800, 600, 2);
    ASSERT_EQ(menu->GrabScreen(&shot), 1);
    EXPECT_EQ(memcmp(shot.pixels, target.pixels.data(), target.pixels.size() * 2), 0);
    EXPECT_EQ(target.begins, target.ends);
}

TEST_F(RedrawTest, SoftMouseIsDrawnAtThePointerAndMovesWithIt)
{
    ASSERT_EQ(menu->SetBackground("back.tga"), 1);
    menu->SetSoftMouse(1);
    EXPECT_EQ(menu->IsSoftMouse(), 0);  // no cursor sprite: the system cursor stays
    files.Sprite16("mouse.spr", 8, 8, WHITE_555, true);
    menu->SetSoftMouse(1);
    ASSERT_EQ(menu->IsSoftMouse(), 1);
    Settle();

    Inject(*menu, WM_MOUSEMOVE, 0, 20, 30);
    menu->Pump();  // the tick sees the pointer's new place
    EXPECT_EQ(target.At(20, 30), WHITE_555);
    EXPECT_EQ(target.At(27, 37), WHITE_555);
    EXPECT_EQ(target.At(24, 34), BackgroundPixel(24, 34));  // the sprite's transparent pixel
    EXPECT_EQ(target.At(28, 30), MARK);  // beside the cursor nothing was drawn

    Inject(*menu, WM_MOUSEMOVE, 0, 120, 112);  // over A's gadget
    menu->Pump();
    EXPECT_EQ(target.At(20, 30), BackgroundPixel(20, 30));
    EXPECT_EQ(target.At(121, 113), WHITE_555);
    EXPECT_EQ(target.At(124, 116), open->colour);
    ASSERT_FALSE(target.presents.empty());
    EXPECT_EQ(target.presents.back(), (Rect{20, 30, 128, 120}));  // the old place and the new

    menu->SetSoftMouse(0);
    menu->Pump();
    EXPECT_EQ(target.At(121, 113), open->colour);
}

namespace {

// Runs the pump with the clock moving 40 ms a step until the transition ends; the steps it took.
int RunTransition(MenuSystem& menu, FakeClock& clock)
{
    int steps = 0;
    while (menu.GetTransition()->IsRunning() && steps < 100) {
        clock.Advance(40);
        menu.Pump();
        steps++;
    }
    return steps;
}

bool ScreenEquals(const MemoryTarget& target, const Picture* picture)
{
    return picture && memcmp(target.pixels.data(), picture->pixels, target.pixels.size() * 2) == 0;
}

}  // namespace

TEST_F(RedrawTest, EveryTransitionKindAndCellKindEndsOnTheNewScreen)
{
    ASSERT_EQ(menu->SetBackground("back.tga"), 1);
    menu->SetTransition(1);
    ScreenTransition* transition = menu->GetTransition();
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->TileSize(), 25);
    Settle();
    for (int kind = 0; kind < TRANSITION_KINDS; kind++) {
        for (int cell = 0; cell < TRANSITION_CELLS; cell++) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", cell kind " + std::to_string(cell));
            transition->FixPattern(kind, cell);
            const std::vector<uint16_t> before = target.pixels;
            if (c->visible) menu->HideWindow(c->id);
            else menu->ShowWindow(c->id);
            menu->Pump();
            // Composed off screen; the screen still shows the old picture.
            ASSERT_TRUE(transition->IsRunning());
            EXPECT_TRUE(target.pixels == before);
            EXPECT_EQ(RunTransition(*menu, clock), 13);  // 500 ms in steps of 40
            EXPECT_EQ(transition->Kind(), kind);
            EXPECT_TRUE(ScreenEquals(target, transition->Offscreen()));
            // The frame after the end composes the whole screen: the same picture.
            menu->Pump();
            EXPECT_TRUE(ScreenEquals(target, transition->Offscreen()));
            EXPECT_EQ(target.begins, target.ends);
        }
    }
}

TEST_F(RedrawTest, RandomPatternsEndOnTheNewScreenAfterHalfASecond)
{
    ASSERT_EQ(menu->SetBackground("back.tga"), 1);
    menu->SetTransition(1);
    ScreenTransition* transition = menu->GetTransition();
    Settle();
    for (uint32_t seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        platform::SeedRandom(seed);
        if (c->visible) menu->HideWindow(c->id);
        else menu->ShowWindow(c->id);
        menu->Pump();
        clock.Advance(499);
        menu->Pump();
        EXPECT_TRUE(transition->IsRunning());
        clock.Advance(1);
        menu->Pump();
        EXPECT_FALSE(transition->IsRunning());
        EXPECT_TRUE(ScreenEquals(target, transition->Offscreen()));
    }
}

TEST_F(RedrawTest, ASecondChangeDuringATransitionCompletesTheFirstThenRevealsTheSecond)
{
    ASSERT_EQ(menu->SetBackground("back.tga"), 1);
    menu->SetTransition(1);
    ScreenTransition* transition = menu->GetTransition();
    transition->FixPattern(0, 0);
    Settle();

    menu->HideWindow(c->id);
    menu->Pump();
    const Picture* offscreen = transition->Offscreen();
    const std::vector<uint16_t> first(reinterpret_cast<const uint16_t*>(offscreen->pixels),
                                      reinterpret_cast<const uint16_t*>(offscreen->pixels) + 800 * 600);
    clock.Advance(200);
    menu->Pump();
    ASSERT_TRUE(transition->IsRunning());
    EXPECT_FALSE(target.pixels == first);  // part way

    menu->HideWindow(b->id);
    menu->Pump();
    EXPECT_TRUE(target.pixels == first);  // the first one completed on the screen
    EXPECT_TRUE(transition->IsRunning());
    RunTransition(*menu, clock);
    EXPECT_TRUE(ScreenEquals(target, offscreen));
    EXPECT_EQ(target.At(400, 200), BackgroundPixel(400, 200));  // B is gone from the new screen
    EXPECT_EQ(first[200 * 800 + 400], WindowPixel(b, 400, 200));
    EXPECT_EQ(target.begins, target.ends);
}

TEST(ScreenTransitionTiles, SizesByScreenWidthAndEveryCellKindFillsItsTile)
{
    const struct {
        int width, height, tile;
    } screens[] = {{640, 480, 20}, {800, 600, 25}, {1024, 768, 32}, {700, 500, 16}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.width);
        MenuSystem menu(nullptr, nullptr, nullptr, s.width, s.height);
        ScreenTransition transition(&menu);
        EXPECT_EQ(transition.TileSize(), s.tile);
        // Each cell kind, revealed in steps of 1 and in one step, covers the whole tile.
        const int T = s.tile;
        std::vector<uint16_t> source(size_t(T) * T), shown;
        for (size_t i = 0; i < source.size(); i++) source[i] = uint16_t(i + 1);
        for (int cell = 0; cell < TRANSITION_CELLS; cell++) {
            SCOPED_TRACE(cell);
            for (int stride : {1, 3, T}) {
                // The destination has a spare row and column: nothing is written outside the tile.
                shown.assign(size_t(T + 1) * (T + 1), 0);
                for (int p = 0; p < T; p += stride)
                    ScreenTransition::DrawTile(source.data(), T, shown.data(), T + 1, T, p, std::min(p + stride, T), cell);
                for (int y = 0; y <= T; y++)
                    for (int x = 0; x <= T; x++) {
                        uint16_t want = x < T && y < T ? source[size_t(y) * T + x] : 0;
                        ASSERT_EQ(shown[size_t(y) * (T + 1) + x], want) << "stride " << stride << " at " << x << "," << y;
                    }
            }
        }
    }
    EXPECT_EQ(DISSOLVE_TABLE[0], 1);
    EXPECT_EQ(DISSOLVE_TABLE[17], 25);
}
