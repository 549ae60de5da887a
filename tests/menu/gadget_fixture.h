// A window on an in-memory screen for the gadget tests, with fonts, slider sprites and an animation
// written by our own writers.
#pragma once

#include "gfx/memory_target.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu_test_support.h"
#include "toolkit_files.h"
#include "tools/ani_writer.h"
#include "tools/font_writer.h"
#include "tools/sprite_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menutest {

constexpr uint16_t TRACK_KEY_555 = 0x0001;  // the track pieces' transparent colour
constexpr uint16_t GREY_555 = 0x4210;

// Sprites of a slider set "<base>_00" to "_10": track pieces 4, 8, 4 wide and 10 high, transparent in
// rows 2 to 7; fill pieces of the same sizes, the middle one magenta in rows 2 to 7 when marked; thumbs
// 8 x 14 (normal white, dragged red, hover blue; the second thumb grey and white).
inline void SliderSprites(ToolkitFiles& media, const std::string& base, bool marked = true)
{
    auto write = [&](int number, int w, int h, std::vector<uint16_t> pixels, uint16_t key, uint8_t flags) {
        std::unique_ptr<Sprite> s(MakeSprite16(w, h, pixels, key, flags));
        s->descriptor.fullWidth = uint16_t(w);
        s->descriptor.fullHeight = uint16_t(h);
        char name[64];
        snprintf(name, sizeof name, "sprites/%s_%02d.spr", base.c_str(), number);
        ASSERT_TRUE(WriteSpriteFile(s.get(), media.Path(name).c_str())) << name;
    };
    const int widths[3] = {4, 8, 4};
    for (int i = 0; i < 3; i++) {
        std::vector<uint16_t> track(size_t(widths[i]) * 10, GREY_555), fill(size_t(widths[i]) * 10, BLUE_555);
        for (int y = 2; y < 8; y++)
            for (int x = 0; x < widths[i]; x++) {
                track[size_t(y) * widths[i] + x] = TRACK_KEY_555;
                if (i == 1 && marked) fill[size_t(y) * widths[i] + x] = KEY_555;
            }
        write(i, widths[i], 10, track, TRACK_KEY_555, IMAGE_COLOR_KEY);
        write(3 + i, widths[i], 10, fill, 0, 0);
    }
    const uint16_t thumbColours[5] = {WHITE_555, RED_555, BLUE_555, GREY_555, WHITE_555};
    const int thumbNumbers[5] = {6, 7, 8, 9, 10};
    for (int i = 0; i < 5; i++)
        write(thumbNumbers[i], 8, 14, std::vector<uint16_t>(8 * 14, thumbColours[i]), TRACK_KEY_555, IMAGE_COLOR_KEY);
}

// An animation of three 4 x 4 frames at 10 frames a second whose sequence 0 plays them once and stops.
inline AniFile ThreeFrameAnimation()
{
    AniFile f;
    f.descriptor.bitsPerPixel = 16;
    f.sequences.push_back(MakeAniSequence("once", 10, {{0, 2, 1, 0}, {0, 0, ANI_REPEAT_STOP, 0}}));
    for (int i = 0; i < 3; i++) f.frames.push_back(MakeAniFrame16(4, 4, std::vector<uint16_t>(16, uint16_t(0x1000 + i))));
    return f;
}

struct GadgetWindow : ::testing::Test {
    ToolkitFiles media;
    MemoryTarget target{320, 240, 0, 0};
    std::unique_ptr<MenuSystem> menu;
    Window* window = nullptr;
    FakeClock clock;

    void SetUp() override
    {
        // TEST: line height 10, ascent 8, space 4, 'i' 3, every other glyph 5.
        media.Bytes("fonts/test.fnt", EncodeFont(BlockFontSource(10, 8, 4, 3, 5)));
        media.Bytes("fonts/big.fnt", EncodeFont(BlockFontSource(20, 16, 8, 6, 10)));
        media.Bytes("fonts/zero.fnt", EncodeFont(FontSource{}));
        SliderSprites(media, "sl");
        SliderSprites(media, "nomarks", false);
        media.Bytes("wave.ani", WriteAniFile(ThreeFrameAnimation()));
        menu.reset(new MenuSystem(&target, nullptr, &media.files, 320, 240));
        const uint32_t unset = WINDOW_COLOUR_UNSET;
        window = menu->FindWindow(menu->CreateFrameWindow(10, 20, 280, 180, Record, unset, unset, unset, unset));
        ASSERT_NE(window, nullptr);
        menu->Pump();
        Log().clear();
    }
    void TearDown() override { Log().clear(); }

    // A screen position from client coordinates.
    MouseState At(int x, int y) const
    {
        return MouseState{window->clientRect.left + x, window->clientRect.top + y, 0, 0, 0, 0};
    }
    MenuParam Param(const MouseState& state) const { return reinterpret_cast<MenuParam>(&state); }
    // Delivers every posted message.
    void Run() { menu->RunPostedMessages(); }
    // The messages delivered for a gadget, in order.
    std::vector<int> Messages(int id) const
    {
        std::vector<int> out;
        for (const Delivered& d : Log())
            if (d.id == id) out.push_back(d.message);
        return out;
    }
    // The gadget drawn alone on a cleared screen.
    void DrawAlone(Gadget* gadget, uint16_t background = 0)
    {
        for (uint16_t& p : target.pixels) p = background;
        target.canvas.ResetClip();
        gadget->Draw(&target.canvas, window->clientRect.left, window->clientRect.top);
    }
    // A pixel of the screen in client coordinates.
    uint16_t Pixel(int x, int y) const { return target.At(window->clientRect.left + x, window->clientRect.top + y); }
};

}  // namespace menutest
