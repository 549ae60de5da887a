// A screen of the demo home drawn headless: a requester's frame window and a dialog built from its
// window file over the home's screen background, written as a TGA picture through the program's writer and
// checked by its pixels.
#include "app/setup_resources.h"
#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/memory_target.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "tools/demo_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;
// The requesters' look and the editor's dialog colours (0x00BBGGRR).
constexpr uint32_t REQUEST[4] = {0x785A3C, UNSET, 0x516171, 0x516171};
constexpr uint32_t DIALOG[4] = {0xA67971, 0x31415D, 0x86827D, 0x7D645F};
constexpr int FRAME_X = 40, FRAME_Y = 40, FRAME_W = 400, FRAME_H = 90;
constexpr int DIALOG_X = 255, DIALOG_Y = 150;  // where the editor opens "dialog5.set"

uint16_t Pixel555(uint32_t bgr)
{
    return uint16_t(MakePixel(0, uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16)));
}

// Within one step of five bits on every channel.
bool Near(uint16_t got, uint16_t want)
{
    for (int shift : {0, 5, 10}) {
        int a = (got >> shift) & 31, b = (want >> shift) & 31;
        if (a - b > 1 || b - a > 1) return false;
    }
    return true;
}

}  // namespace

TEST(WindowScreen, FrameAndWindowFileOverTheBackground)
{
    const std::string home = platform::MakeTempDir("twkscreen");
    ASSERT_EQ(GenerateDemoHome(home.c_str()), 1);
    std::unique_ptr<LoadClass> files(SetupResources((home + "/").c_str()));
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, files.get(), 800, 600);
    ASSERT_NE(menu.FrameSprite(0), nullptr);

    int error = 0;
    ASSERT_EQ(menu.SetBackground("editor.tga"), 1);
    Picture background("editor.tga", menu.GetCanvas(), files.get(), &error);
    ASSERT_EQ(error, 0);
    ASSERT_NE(background.ConvertTo16(menu.GetCanvas(), 1), nullptr);

    int frameId = menu.CreateFrameWindow(FRAME_X, FRAME_Y, FRAME_W, FRAME_H, nullptr, REQUEST[0], REQUEST[1], REQUEST[2], REQUEST[3]);
    int dialogId = menu.CreateFileWindow(DIALOG_X, DIALOG_Y, "dialog5.set", nullptr, DIALOG[0], DIALOG[1], DIALOG[2], DIALOG[3], nullptr);
    Window* frame = menu.FindWindow(frameId);
    Window* dialog = menu.FindWindow(dialogId);
    ASSERT_TRUE(frame && dialog);
    const int border = 8;  // the home's frame pieces
    EXPECT_EQ(frame->windowRect, (Rect{FRAME_X, FRAME_Y, FRAME_X + FRAME_W + 2 * border, FRAME_Y + FRAME_H + 2 * border}));
    EXPECT_EQ(dialog->windowRect, (Rect{DIALOG_X, DIALOG_Y, DIALOG_X + 290, DIALOG_Y + 300}));
    menu.ShowWindow(frameId);
    menu.ShowWindow(dialogId);
    menu.Pump();

    // The screen through the program's TGA writer, and read back.
    const char* keep = getenv("TWK_SCREEN_OUT");
    const std::string path = keep && *keep ? std::string(keep) : home + "/screen.tga";
    Picture shot(800, 600, 2);
    ASSERT_EQ(shot.GrabFromCanvas(&target.canvas, 0, 0), 1);
    ASSERT_EQ(shot.SaveTGA(&target.canvas, 1, path.c_str()), 1);
    Picture read(path.c_str(), nullptr, nullptr, &error);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(read.width, 800);
    ASSERT_EQ(read.height, 600);
    ASSERT_EQ(read.bytesPerPixel, 2);
    auto at = [&](int x, int y) { return reinterpret_cast<const uint16_t*>(read.pixels)[y * 800 + x]; };
    auto under = [&](int x, int y) { return reinterpret_cast<const uint16_t*>(background.pixels)[y * 800 + x]; };

    // Around the windows the background is untouched.
    for (auto [x, y] : {std::pair{5, 5}, {FRAME_X - 1, FRAME_Y}, {FRAME_X + FRAME_W + 16, FRAME_Y + 20},
                        {DIALOG_X - 1, DIALOG_Y + 100}, {DIALOG_X + 290, DIALOG_Y + 100}, {400, DIALOG_Y + 300}, {799, 599}})
        EXPECT_EQ(at(x, y), under(x, y)) << x << "," << y;

    // The frame: its pieces at the corners and along the edges, the gradient inside.
    const Rect f = frame->windowRect;
    const uint16_t* corner = reinterpret_cast<const uint16_t*>(menu.FrameSprite(FRAME_TOP_LEFT)->GetData());
    const uint16_t* top = reinterpret_cast<const uint16_t*>(menu.FrameSprite(FRAME_TOP)->GetData());
    const uint16_t* right = reinterpret_cast<const uint16_t*>(menu.FrameSprite(FRAME_BOTTOM_RIGHT)->GetData());
    for (int y = 0; y < border; y++)
        for (int x = 0; x < border; x++) {
            EXPECT_EQ(at(f.left + x, f.top + y), corner[y * border + x]) << "top-left " << x << "," << y;
            EXPECT_EQ(at(f.left + 200 + x, f.top + y), top[y * border + (200 + x) % border]) << "top " << x << "," << y;
            EXPECT_EQ(at(f.right - border + x, f.bottom - border + y), right[y * border + x]) << "bottom-right";
        }
    EXPECT_TRUE(Near(at(f.left + border, f.top + border), Pixel555(REQUEST[0])));
    EXPECT_TRUE(Near(at(f.right - border - 1, f.bottom - border - 1), Pixel555(REQUEST[0])));
    EXPECT_TRUE(Near(at(f.right - border - 1, f.top + border), Pixel555(REQUEST[2])));
    EXPECT_TRUE(Near(at(f.left + border, f.bottom - border - 1), Pixel555(REQUEST[3])));

    // The dialog: a bevel ring of its window file's pieces with the dialog colours' gradient inside.
    const Rect d = dialog->windowRect;
    const uint16_t ink = Pixel555(0x201008);  // the home's outline colour, 0x00BBGGRR
    for (auto [x, y] : {std::pair{d.left, d.top}, {d.right - 1, d.top}, {d.left, d.bottom - 1}, {d.right - 1, d.bottom - 1},
                        {d.left + 145, d.top}, {d.left, d.top + 150}})
        EXPECT_EQ(at(x, y), ink) << x << "," << y;
    EXPECT_TRUE(Near(at(d.left + 6, d.top + 6), Pixel555(DIALOG[0])));
    EXPECT_TRUE(Near(at(d.right - 7, d.bottom - 7), Pixel555(DIALOG[1])));
    EXPECT_TRUE(Near(at(d.right - 7, d.top + 6), Pixel555(DIALOG[2])));
    EXPECT_TRUE(Near(at(d.left + 6, d.bottom - 7), Pixel555(DIALOG[3])));

    platform::RemoveTree(home.c_str());
}
