// The graphics demo over the demo home: its screenshot shows the home's background, its requester frame
// pieces where a frame window puts them, and a line in each font.
#include "app/setup_resources.h"
#include "core/load_class.h"
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "platform/file.h"
#include "tools/demo_home.h"
#include "tools/gfx_demo.h"
#include "tools/gfx_demo_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

uint16_t At(const Picture& p, int x, int y)
{
    const uint8_t* b = p.pixels + (size_t(y) * p.width + x) * 2;
    return uint16_t(b[0] | b[1] << 8);
}

uint16_t SpritePixel(Sprite& s, int x, int y)
{
    const uint8_t* d = s.GetData() + size_t(y) * s.descriptor.pitch + size_t(x) * 2;
    return uint16_t(d[0] | d[1] << 8);
}

}  // namespace

TEST(GfxDemoHomeTest, ScreenshotShowsTheHome)
{
    std::string dir = platform::MakeTempDir("twkdemohome");
    std::string home = dir + "/home", shot = dir + "/shot.tga";
    ASSERT_EQ(GenerateDemoHome(home.c_str()), 1);
    GfxDemoOptions o;
    o.frames = 6;
    o.rgb555 = true;  // the screenshot then holds the pixels exactly as drawn
    o.shotName = shot.c_str();
    o.assetDir = dir.c_str();
    o.homeDir = home.c_str();
    ASSERT_EQ(RunGfxDemo(o), 0);

    int error = -1;
    Picture p(shot.c_str(), nullptr, nullptr, &error);
    ASSERT_EQ(error, 0);
    ASSERT_EQ(p.width, 800);

    // What the home holds, loaded as the demo loads it.
    LoadClass* files = SetupResources((home + "/").c_str());
    Canvas canvas;
    canvas.SetPixelMode(0);
    Picture background("editor.tga", &canvas, files, &error);
    ASSERT_EQ(error, 0);
    ASSERT_NE(background.ConvertTo16(&canvas, 1), nullptr);
    for (int xy : {5, 300, 590}) EXPECT_EQ(At(p, 790, xy), At(background, 790, xy)) << xy;
    EXPECT_EQ(At(p, 10, 590), At(background, 10, 590));

    // The frame: its corners and an edge piece at the places a frame window gives them.
    const int x0 = GFX_DEMO_FRAME_X - 8, y0 = GFX_DEMO_FRAME_Y - 8;
    const int x1 = GFX_DEMO_FRAME_X + GFX_DEMO_FRAME_W, y1 = GFX_DEMO_FRAME_Y + GFX_DEMO_FRAME_H;
    const struct {
        int piece, x, y;
    } pieces[] = {{0, x0, y0}, {1, x0 + 8, y0}, {2, x1, y0}, {3, x1, y0 + 8}, {4, x1, y1}, {6, x0, y1}, {7, x0, y0 + 8}};
    for (const auto& pc : pieces) {
        char name[32];
        snprintf(name, sizeof name, "REQUEST_OUTL_%02d.spr", pc.piece);
        Sprite s(&canvas, files, name, &error, nullptr, 0);
        ASSERT_EQ(error, 0);
        for (int y = 0; y < 8; y += 3)
            for (int x = 0; x < 8; x += 3)
                EXPECT_EQ(At(p, pc.x + x, pc.y + y), SpritePixel(s, x, y)) << name << " " << x << "," << y;
    }

    // Each font line changes pixels of the background in its band.
    int y = GFX_DEMO_LINES_Y;
    for (const char* name : {"BANKGOTHIC_08.fnt", "BANKGOTHIC_12.fnt", "BANKGOTHIC_16.fnt", "BANKGOTHIC_24.fnt",
                             "SERPENTINELIGHT_32.fnt", "F_8.fnt"}) {
        Font font(files, name, &error);
        ASSERT_EQ(error, 0) << name;
        int changed = 0;
        for (int yy = y; yy < y + font.lineHeight; yy++)
            for (int x = GFX_DEMO_LINES_X; x < GFX_DEMO_LINES_X + 160; x++) changed += At(p, x, yy) != At(background, x, yy);
        EXPECT_GT(changed, 100) << name;
        y += font.lineHeight + 6;
    }
    delete files;
    platform::RemoveTree(dir.c_str());
}
