// Window backgrounds: the gradient fill of a screen-sized sprite, and drawing a full-screen window
// (a frame window and one built from a window file), beside a plain copy of the screen for scale.
#include "core/load_class.h"
#include "gfx/memory_target.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_background.h"
#include "platform/file.h"
#include "tools/sprite_writer.h"
#include "tools/window_file_writer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures painting at 800 x 600: filling a sprite with a gradient, drawing whole windows, and
// copying memory as a baseline. Both window benchmarks run through one helper, which builds a
// temporary set of border files, makes the window by either route and refuses to measure unless it
// covers the screen exactly. The gradient and the windows are given the same four requested
// colours, so their costs can be set side by side.
constexpr uint32_t UNSET = WINDOW_COLOUR_UNSET;
const uint32_t kRequest[4] = {0x785A3C, UNSET, 0x516171, 0x516171};

void BM_FillGradient800x600(benchmark::State& state)
{
    MenuSystem menu(nullptr, nullptr, nullptr, 800, 600);
    Sprite sprite(800, 600, 0, 16, 0);
    for (auto _ : state) {
        FillGradient(&menu, &sprite, kRequest);
        benchmark::DoNotOptimize(sprite.GetData());
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_FillGradient800x600);

// A toolkit folder with 8 x 8 frame pieces and a window file ringing the screen with them.
struct Toolkit {
    std::string root;
    LoadClass files;
    Toolkit()
    {
        root = platform::MakeTempDir("twkwinbench");
        platform::MakeDirectory((root + "/sprites").c_str());
        std::vector<uint16_t> pixels(64, 0x2108);
        // Index 27 is row 3, column 3 (3 * 8 + 3); this pixel alone holds the colour passed below
        // as the key.
        pixels[27] = 0x7C1F;
        for (int i = 0; i < 8; i++) {
            std::unique_ptr<Sprite> s(MakeSprite16(8, 8, pixels, 0x7C1F, 2));
            s->descriptor.fullWidth = s->descriptor.fullHeight = 8;
            WriteSpriteFile(s.get(), (root + "/sprites/request_outl_0" + std::to_string(i) + ".spr").c_str());
        }
        WindowFile file;
        file.version = 1;
        WindowFileEntry e;
        e.name = "request_outl_00.spr";
        file.entries.push_back(e);
        const uint8_t pieces[8] = {};
        // All eight piece numbers are 0, the only entry in the file. 100 x 75 cells of 8 pixels
        // give 800 x 600.
        file.placements = RingPlacements(0, 0, 100, 75, 8, 8, pieces);
        WriteWindowFile(file, WINDOW_HEAD_VERSIONED, (root + "/sprites/screen.set").c_str());
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("sprites\\", "spr");
        files.AddExtensionPath("sprites\\", "set");
    }
    ~Toolkit() { platform::RemoveTree(root.c_str()); }
};

void DrawWhole(benchmark::State& state, bool fromFile)
{
    // Locals are destroyed in reverse order, so the menu goes before the target and file layer it
    // was given, and the toolkit with its folder goes last.
    Toolkit toolkit;
    MemoryTarget target;
    MenuSystem menu(&target, nullptr, &toolkit.files, 800, 600);
    // The frame window is asked for 784 x 584 and must gain an 8-pixel border on each side to pass
    // the check below: 784 + 2 * 8 = 800 and 584 + 2 * 8 = 600. The file window is given no size
    // here.
    int id = fromFile ? menu.CreateFileWindow(0, 0, "screen.set", nullptr, kRequest[0], kRequest[1], kRequest[2], kRequest[3], nullptr)
                      : menu.CreateFrameWindow(0, 0, 784, 584, nullptr, kRequest[0], kRequest[1], kRequest[2], kRequest[3]);
    Window* window = menu.FindWindow(id);
    if (!window || window->windowRect != (Rect{0, 0, 800, 600})) {
        state.SkipWithError("the window does not cover the screen");
        return;
    }
    for (auto _ : state) {
        // Set again in every pass so that each Draw is asked for the whole window.
        window->redrawWhole = 1;
        window->Draw(&target.canvas);
        benchmark::DoNotOptimize(target.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 2);
}

void BM_WindowDrawFrame800x600(benchmark::State& state) { DrawWhole(state, false); }
BENCHMARK(BM_WindowDrawFrame800x600);

void BM_WindowDrawWindowFile800x600(benchmark::State& state) { DrawWhole(state, true); }
BENCHMARK(BM_WindowDrawWindowFile800x600);

// The least a full-screen draw can cost: one copy of the screen's bytes.
void BM_Memcpy800x600(benchmark::State& state)
{
    std::vector<uint16_t> from(800 * 600, 0x1234), to(800 * 600);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 2);
}
BENCHMARK(BM_Memcpy800x600);

}  // namespace
