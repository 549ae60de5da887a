// The graphics demo run headless: its screenshot shows the background, the sprites, the text and the
// animation where the demo put them, in both pixel forms.
#include "gfx/picture.h"
#include "platform/file.h"
#include "tools/gfx_demo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint16_t At(const Picture& p, int x, int y)
{
    const uint8_t* b = p.pixels + (size_t(y) * p.width + x) * 2;
    return uint16_t(b[0] | b[1] << 8);
}

}  // namespace

TEST(GfxDemo, ScreenshotShowsEveryLayerInBothPixelForms)
{
    for (bool rgb555 : {false, true}) {
        std::string dir = platform::MakeTempDir("twkdemo");
        std::string shot = dir + "/shot.tga";
        GfxDemoOptions o;
        o.frames = 6;
        o.rgb555 = rgb555;
        o.shotName = shot.c_str();
        o.assetDir = dir.c_str();
        ASSERT_EQ(RunGfxDemo(o), 0) << rgb555;

        int error = -1;
        Picture p(shot.c_str(), nullptr, nullptr, &error);
        ASSERT_EQ(error, 0);
        ASSERT_EQ(p.width, 800);
        ASSERT_EQ(p.height, 600);
        ASSERT_EQ(p.bytesPerPixel, 2);
        // Background where nothing else is drawn.
        for (int xy : {5, 300, 590}) EXPECT_EQ(At(p, 790, xy), GfxDemoBackground(790, xy)) << xy;
        EXPECT_EQ(At(p, 10, 590), GfxDemoBackground(10, 590));
        // The fixed key-run sprite's body, and its transparent corner.
        EXPECT_EQ(At(p, GFX_DEMO_SPRITE_X + 52, GFX_DEMO_SPRITE_Y + 32), GFX_DEMO_SPRITE_COLOUR);
        EXPECT_EQ(At(p, GFX_DEMO_SPRITE_X + 1, GFX_DEMO_SPRITE_Y + 1),
                  GfxDemoBackground(GFX_DEMO_SPRITE_X + 1, GFX_DEMO_SPRITE_Y + 1));
        // The moving ball after six frames of (7, 5) from (100, 150): its body at 16 pixels from its centre.
        EXPECT_EQ(At(p, 142 + 24 + 16, 180 + 24), 0x157F) << rgb555;
        // The text line and the animation's yellow bar change pixels in their areas.
        int text = 0, bar = 0;
        for (int y = GFX_DEMO_TEXT_Y; y < GFX_DEMO_TEXT_Y + 30; y++)
            for (int x = GFX_DEMO_TEXT_X; x < GFX_DEMO_TEXT_X + 400; x++) text += At(p, x, y) != GfxDemoBackground(x, y);
        for (int y = GFX_DEMO_ANIM_Y; y < GFX_DEMO_ANIM_Y + GFX_DEMO_ANIM_SIZE; y++)
            for (int x = GFX_DEMO_ANIM_X; x < GFX_DEMO_ANIM_X + GFX_DEMO_ANIM_SIZE; x++) bar += At(p, x, y) == 0x7F60;
        // Six frames of 40 ms at ten frames per second: the bar has turned twice, to 45 degrees.
        const int c = GFX_DEMO_ANIM_SIZE / 2;
        EXPECT_EQ(At(p, GFX_DEMO_ANIM_X + c + 15, GFX_DEMO_ANIM_Y + c + 15), 0x7F60);
        EXPECT_EQ(At(p, GFX_DEMO_ANIM_X + c + 20, GFX_DEMO_ANIM_Y + c),
                  GfxDemoBackground(GFX_DEMO_ANIM_X + c + 20, GFX_DEMO_ANIM_Y + c));
        EXPECT_GT(text, 500);
        EXPECT_GT(bar, 400);
        platform::RemoveTree(dir.c_str());
    }
}
