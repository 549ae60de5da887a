// The graphics demo over the platform window, the display and the image types, with assets made by
// our own writers.
#include "tools/gfx_demo.h"

#include "core/named_lock.h"
#include "core/strings.h"
#include "gfx/animation.h"
#include "gfx/canvas.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/sprite.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/thread.h"
#include "platform/main_window.h"
#include "tools/ani_writer.h"
#include "tools/font_writer.h"
#include "tools/gfx_demo_home.h"
#include "tools/picture_writer.h"
#include "tools/sprite_writer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// Runs the demo on two threads: WindowThread opens the window, creates the display and pumps
// events, while RunGfxDemo generates asset files, loads them back and draws the frames. They meet
// in one Shared object, where the event handler leaves requests as flags and the frame loop picks
// them up, so drawing stays on the main thread. The frame loop repaints only the rectangles that
// changed, unless a whole redraw was requested. Shutdown has a fixed order: the main thread stops
// drawing and sets mainDone, the window thread then deletes the display, and Shared goes after the
// join.
constexpr int W = 800, H = 600;
constexpr uint16_t KEY = 0x03E0;  // pure green: transparent in the sprites and the animation

struct Shared {
    GfxDemoOptions options;
    platform::MainWindow window;
    // A plain pointer, written by the window thread before it stores 1 in ready; the main thread
    // must see that 1 before it uses the display.
    Display* display = nullptr;
    std::atomic<int> ready{0};  // 1 running, -1 the window could not be made
    std::atomic<bool> quit{false};
    std::atomic<bool> mainDone{false};
    std::atomic<bool> shot{false};
    std::atomic<bool> redrawAll{true};
    // Used by the event handler alone. It starts true so that an activation with no deactivation
    // before it does not restore the display.
    bool wasActive = true;
};

// Whole-screen work and shots are left as flags for the frame loop; the handler itself only moves
// the display's origin and restores the display.
void OnWindowEvent(const platform::WindowEvent& e, void* context)
{
    Shared* s = static_cast<Shared*>(context);
    switch (e.type) {
    case platform::WindowEvent::Close: s->quit = true; break;
    case platform::WindowEvent::KeyDown:
        if (e.virtualKey == 'P' && (e.modifiers & platform::MOD_CTRL)) s->shot = true;
        if (e.virtualKey == platform::VK_ESCAPE) s->quit = true;
        break;
    case platform::WindowEvent::Exposed:
        // The main thread may be drawing into the back surface: it redraws and presents the whole screen.
        s->redrawAll = true;
        break;
    case platform::WindowEvent::Moved: {
        ScreenPoint p = {e.x, e.y};
        // The handler is registered before the display is created, so an event may find the
        // pointer still null.
        if (s->display) s->display->SetOrigin(&p);
        break;
    }
    case platform::WindowEvent::Activated:
        // Only an activation that follows a deactivation restores the display, and what was on it
        // is then painted afresh by a full redraw.
        if (!s->wasActive && s->display) {
            s->display->Restore();
            s->redrawAll = true;
        }
        s->wasActive = true;
        break;
    case platform::WindowEvent::Deactivated: s->wasActive = false; break;
    default: break;
    }
}

// Owns the display from creation to deletion. If the window cannot be opened it reports -1 and
// ends at once, with no display made.
void WindowThread(void* arg)
{
    Shared* s = static_cast<Shared*>(arg);
    platform::WindowOptions wo;
    wo.title = "gfxdemo";
    wo.fullScreen = s->options.fullScreen;
    wo.rgb555 = s->options.rgb555;
    if (!s->window.Open(wo)) {
        s->ready = -1;
        return;
    }
    s->window.SetEventHandler(OnWindowEvent, s);
    s->display = new Display;
    s->display->SetMode(s->options.fullScreen ? DISPLAY_FULL_SYSTEM : DISPLAY_WINDOW_SYSTEM, s->window.Screen(), W, H);
    // Stored last, when the window, handler and display mode are all in place, because the main
    // thread starts using them as soon as it reads 1.
    s->ready = 1;
    while (!s->quit && s->window.Pump(100)) {
    }
    // The pump can also end the loop by itself; setting quit here makes the frame loop stop in
    // that case too.
    s->quit = true;
    if (s->window.IsOpen()) s->window.Close();
    // The display outlives the drawing thread.
    while (!s->mainDone) platform::SleepMs(10);
    delete s->display;
    s->display = nullptr;
}

// Keeps the top five bits of each channel: (255, 220, 0) becomes 31, 27, 0 and so 0x7F60. Inputs
// must lie in 0..255, since a larger green would run into the red bits.
uint16_t Rgb555(int r, int g, int b) { return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }

// A ball of radius r in colour on the key.
std::vector<uint16_t> Ball(int size, uint16_t colour)
{
    std::vector<uint16_t> px(size_t(size) * size, KEY);
    // The centre lies between pixels for an even size: 23.5 for 48, which keeps the ball
    // symmetric.
    double c = (size - 1) / 2.0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double d = std::hypot(x - c, y - c);
            // For size 48 the disc reaches 23.5 pixels from the centre, touching the edges, and
            // the white spot covers distances below 8. Everything else keeps the key.
            if (d <= size / 2.0 - 0.5) px[size_t(y) * size + x] = d < size / 6.0 ? Rgb555(255, 255, 255) : colour;
        }
    return px;
}

// Owns whatever was loaded. Members stay null until then, so the destructor also works after
// MakeAssets stopped halfway.
struct Assets {
    Picture* background = nullptr;
    Sprite* ball = nullptr;
    Sprite* fixed = nullptr;
    Font* font = nullptr;
    Animation* spinner = nullptr;
    GfxDemoHome* home = nullptr;  // with a home: drawn in place of the background
    ~Assets()
    {
        delete home;
        delete background;
        delete ball;
        delete fixed;
        delete font;
        delete spinner;
    }
};

std::string Join(const std::string& dir, const char* name) { return dir + "/" + name; }

// Writes every asset to dir first and then loads it back through the ordinary constructors. It
// returns 0 at the first failure; objects already created stay in *a for its destructor.
int MakeAssets(const std::string& dir, Canvas* canvas, Assets* a)
{
    // Background: a 16-bit TGA of 5-5-5 pixels, rows top first.
    TgaHeader th;
    th.type = 2;
    th.width = W;
    th.height = H;
    th.depth = 16;
    // Bit 5 of a TGA descriptor says the first row is the top one, which matches the order of the
    // loop below; without it the picture would be read upside down.
    th.descriptor = 0x20;
    std::vector<uint8_t> px;
    px.reserve(size_t(W) * H * 2);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint16_t p = GfxDemoBackground(x, y);
            // TGA stores 16-bit pixels low byte first.
            px.push_back(uint8_t(p));
            px.push_back(uint8_t(p >> 8));
        }
    std::vector<uint8_t> tga = MakeTga(th, {}, px);
    std::string backName = Join(dir, "back.tga");
    if (!platform::WriteWholeFile(backName.c_str(), tga.data(), tga.size())) return 0;

    Sprite* ball = MakeSprite16(48, 48, Ball(48, Rgb555(40, 90, 255)), KEY, IMAGE_COLOR_KEY);
    Sprite* fixed = MakeKeyRunSprite16(64, 64, Ball(64, GFX_DEMO_SPRITE_COLOUR), KEY);
    int ok = ball && fixed && WriteSpriteFile(ball, Join(dir, "ball.spr").c_str()) &&
             WriteSpriteFile(fixed, Join(dir, "fixed.spr").c_str());
    // These two were needed only to write the files; the sprites that get drawn are loaded from
    // disk further down.
    delete ball;
    delete fixed;
    if (!ok) return 0;

    if (!WriteFontFile(DefaultOutlineFont(1), 20, Join(dir, "demo.fnt").c_str())) return 0;

    // Animation: a bar turning in eight steps on the key, ten frames per second.
    AniFile ani;
    ani.descriptor.bitsPerPixel = 16;
    ani.descriptor.flags = IMAGE_COLOR_KEY;
    ani.descriptor.colourKey = KEY;
    ani.sequences = {MakeAniSequence("spin", 10, {{0, 7, 0, 0}})};
    const int side = GFX_DEMO_ANIM_SIZE;
    const double c = (side - 1) / 2.0;
    for (int f = 0; f < 8; f++) {
        std::vector<uint16_t> frame(size_t(side) * side, KEY);
        // Eight steps of 22.5 degrees make half a turn. That is enough, because a bar turned by
        // 180 degrees looks the same, so frame 7 leads smoothly back to frame 0.
        double angle = f * M_PI / 8, dx = std::cos(angle), dy = std::sin(angle);
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++) {
                // The pixel's offset from the centre, turned into the bar's own axes: along its
                // length and across its width.
                double along = (x - c) * dx + (y - c) * dy, across = -(x - c) * dy + (y - c) * dx;
                // With a side of 64 the bar reaches 28 pixels from the centre each way and 5 to
                // either side, so it stays inside the frame at every angle.
                if (std::fabs(along) <= side / 2.0 - 4 && std::fabs(across) <= 5) frame[size_t(y) * side + x] = Rgb555(255, 220, 0);
            }
        ani.frames.push_back(MakeAniFrame16(side, side, frame));
    }
    if (!SaveAniFile(Join(dir, "spin.ani").c_str(), ani)) return 0;

    int error = 0;
    a->background = new Picture(backName.c_str(), canvas, nullptr, &error);
    if (error) return 0;
    a->ball = new Sprite(canvas, nullptr, Join(dir, "ball.spr").c_str(), &error, nullptr, 0);
    if (error) return 0;
    a->fixed = new Sprite(canvas, nullptr, Join(dir, "fixed.spr").c_str(), &error, nullptr, 0);
    if (error) return 0;
    a->font = new Font(nullptr, Join(dir, "demo.fnt").c_str(), &error);
    if (error) return 0;
    a->spinner = new Animation(canvas, nullptr, Join(dir, "spin.ani").c_str(), &error);
    return error == 0;
}

// Copies the canvas into a picture of its own and saves that. RunGfxDemo calls it between
// BeginDraw and EndDraw, after the clip is reset, so the shot holds the finished frame.
int WriteShot(Canvas* canvas, const char* name)
{
    Picture shot(W, H, 2);
    if (!shot.pixels) return 0;
    shot.GrabFromCanvas(canvas, 0, 0);
    return shot.SaveTGA(canvas, 1, name);
}

}  // namespace

uint16_t GfxDemoBackground(int x, int y)
{
    // Dark blue to teal from top to bottom, with a lighter 50-pixel checker.
    int r = 20 + (x * 60) / W, g = 30 + (y * 150) / H, b = 120 + (y * 100) / H;
    // Odd cells of the checker are lighter. At (75, 300) the gradient gives 25, 105, 170; the cell
    // is 1 + 6 = 7, odd, so the pixel becomes 55, 135, 200, or 0x1A19.
    if (((x / 50) + (y / 50)) % 2) {
        r += 30;
        g += 30;
        b += 30;
    }
    return Rgb555(std::min(r, 255), std::min(g, 255), std::min(b, 255));
}

int RunGfxDemo(const GfxDemoOptions& options)
{
    Shared* s = new Shared;
    s->options = options;
    std::string dir = options.assetDir ? options.assetDir : platform::MakeTempDir("twkdemo");
    bool ownDir = options.assetDir == nullptr;
    platform::Thread thread;
    thread.Start(WindowThread, s);
    uint32_t deadline = platform::TimeMs() + 20000;
    while (s->ready == 0 && !platform::TimeReached(platform::TimeMs(), deadline)) platform::SleepMs(5);
    int result = 0;
    // Covers both a reported failure and the 20 seconds running out. The quit flag makes a window
    // thread that is still starting leave its loop.
    if (s->ready != 1) {
        fprintf(stderr, "gfxdemo: the window cannot be made\n");
        s->quit = true;
        result = 1;
    }

    Display* display = s->display;
    Canvas canvas;
    Assets assets;
    if (result == 0) {
        // The canvas takes the display's pixel format before any asset is loaded with it.
        canvas.SetPixelMode(display->Is565());
        if (!MakeAssets(dir, &canvas, &assets)) {
            fprintf(stderr, "gfxdemo: the assets cannot be made in %s\n", dir.c_str());
            result = 1;
        }
        if (result == 0 && options.homeDir) {
            assets.home = new GfxDemoHome;
            if (!assets.home->Load(options.homeDir, &canvas)) {
                fprintf(stderr, "gfxdemo: the home %s cannot be shown\n", options.homeDir);
                result = 1;
            }
        }
    }

    // After a failure there is no spinner to ask; the loop below tests result first, so the -1 is
    // never used.
    int player = result == 0 ? assets.spinner->NewInstance(-1) : -1;
    if (result == 0) assets.spinner->Play(player, 0);
    int aw = 0, ah = 0, al = 0, at = 0;
    if (result == 0) assets.spinner->GetBounds(&aw, &ah, &al, &at);
    const char* text = "gfxdemo  -  Ctrl+P writes the screen as a TGA";
    // The area the animation can touch: its bounds shifted to where it is drawn. It is repainted
    // every frame.
    Rect animRect = {GFX_DEMO_ANIM_X + al, GFX_DEMO_ANIM_Y + at, GFX_DEMO_ANIM_X + al + aw, GFX_DEMO_ANIM_Y + at + ah};
    double bx = 100, by = 150, vx = 7, vy = 5;
    Rect ballOld;
    uint32_t start = platform::TimeMs();
    int shotCounter = 0;

    for (int frame = 0; result == 0 && !s->quit && (options.frames == 0 || frame < options.frames); frame++) {
        // With a fixed number of frames the time is counted, not measured: frame 25 is 1000 ms
        // after the start on any machine, so the animation shows the same step in every run.
        uint32_t now = options.frames ? start + uint32_t(frame) * 40 : platform::TimeMs();
        bx += vx;
        by += vy;
        // The turn comes after the limit is crossed: x runs from 100 to 758, past the limit of
        // 752, is drawn there once, and is back at 751 in the next frame.
        if (bx < 0 || bx > W - 48) vx = -vx;
        if (by < 0 || by > H - 48) vy = -vy;
        Rect ballNow = {int(bx), int(by), int(bx) + 48, int(by) + 48};
        assets.spinner->UpdateAt(player, now, nullptr, nullptr);

        std::vector<Rect> dirty;
        // Reading and clearing in one step means that a request arriving just afterwards stays set
        // for the next frame.
        if (s->redrawAll.exchange(false) || frame == 0)
            dirty.push_back({0, 0, W, H});
        else {
            // One rectangle over the old and new places, so that the background wipes out the old
            // ball while the new one is drawn.
            dirty.push_back(ballOld.Unite(ballNow));
            dirty.push_back(animRect);
        }
        ballOld = ballNow;

        if (!display->BeginDraw(&canvas)) continue;
        // The whole scene is drawn again for each rectangle, from back to front, and the clip
        // limits the effect to that rectangle. A new item belongs in this sequence at its proper
        // depth.
        for (const Rect& r : dirty) {
            canvas.SetClip(r.left, r.top, r.right, r.bottom);
            if (assets.home)
                assets.home->Draw(&canvas, r);
            else
                assets.background->DrawRect(&canvas, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, r.top);
            assets.fixed->Draw(&canvas, GFX_DEMO_SPRITE_X, GFX_DEMO_SPRITE_Y);
            assets.font->SetColor(0xFFFFFF);
            assets.font->SetPos(GFX_DEMO_TEXT_X, GFX_DEMO_TEXT_Y, 0);
            assets.font->Print(&canvas, text);
            assets.spinner->Draw(&canvas, player, GFX_DEMO_ANIM_X, GFX_DEMO_ANIM_Y);
            assets.ball->Draw(&canvas, ballNow.left, ballNow.top);
        }
        canvas.ResetClip();
        bool last = options.frames && frame == options.frames - 1;
        if (s->shot.exchange(false)) {
            char name[64];
            // Skips names that already exist, so shots of earlier runs are kept.
            do {
                FormatString(name, sizeof name, "twked_shot%d.tga", shotCounter++);
            } while (platform::FileExists(name));
            if (WriteShot(&canvas, name)) fprintf(stderr, "gfxdemo: wrote %s\n", name);
        }
        if (last && options.shotName && !WriteShot(&canvas, options.shotName)) {
            fprintf(stderr, "gfxdemo: cannot write %s\n", options.shotName);
            result = 1;
        }
        display->EndDraw(&canvas);
        // While the window is inactive the frames are drawn but not presented; the full redraw
        // after activation brings the screen up to date.
        if (s->window.IsActive())
            for (const Rect& r : dirty) display->Present(&r);
        platform::SleepMs(options.frames ? 1 : 20);
    }

    // Must be set before the join: the window thread waits for it before deleting the display, and
    // joining first would wait forever.
    s->mainDone = true;
    s->quit = true;
    s->window.Wake();
    thread.Join();
    // Only now, since the window thread and its event handler use the object until they end.
    delete s;
    // Only the temporary folder made here is removed; a folder given by the caller keeps its
    // assets.
    if (ownDir) platform::RemoveTree(dir.c_str());
    return result;
}
