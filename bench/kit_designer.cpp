// The kit designer's work on the demo home: one frame of its 50 ms timer (render, convert, frame sprite),
// the conversion alone, and the row update and design change that load the preview's kit again. A row
// update within the 50 ms tick lets the page apply each kit at once.
#include "app/setup_resources.h"
#include "core/language.h"
#include "core/load_class.h"
#include "database/kit_descriptor.h"
#include "editor/kit_designer.h"
#include "engine3d/kit_preview3d.h"
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "platform/file.h"
#include "tools/demo_home.h"

#include "bench/bench_goals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A designer's page, set up as when shown, on a demo home of its own.
struct DesignerHome {
    std::string home = platform::MakeTempDir("twkkitdesigner");
    std::unique_ptr<LoadClass> files;
    MemoryTarget target{800, 600, 1};
    std::unique_ptr<MenuSystem> menu;
    KitDescriptor kitA = NoKit(), kitB = NoKit();
    std::unique_ptr<KitDesigner> designer;

    DesignerHome()
    {
        std::string why;
        if (home.empty() || !GenerateDemoHome(home.c_str(), &why) || !LoadDemoLanguage(&why)) return;
        files.reset(SetupResources((home + "/").c_str()));
        menu = std::make_unique<MenuSystem>(&target, nullptr, files.get(), 800, 600);
        designer = std::make_unique<KitDesigner>(menu.get(), &kitA, &kitB, "Demo", 1);
        designer->window = CreateKitDesignerWindow(menu.get(), &designer->windowId);
        if (!designer->window) {
            designer.reset();
            return;
        }
        designer->window->userData = designer.get();
        designer->window->HideGadget(KIT_PREVIEW_CLIP);
        designer->HandleMessage(designer->window, -1, MM_WINDOW_SHOW, 0);
        if (!designer->preview || !designer->preview->modelsLoaded) designer.reset();
    }
    ~DesignerHome()
    {
        if (designer && designer->window) menu->DeleteWindow(designer->window);
        designer.reset();
        menu.reset();
        files.reset();
        FreeLanguage();
        if (!home.empty()) platform::RemoveTree(home.c_str());
    }
};

DesignerHome* Home()
{
    static DesignerHome* home = new DesignerHome;
    return home;
}

#define NEED_DESIGNER(h)                                          \
    DesignerHome* h = Home();                                     \
    if (!h->designer) {                                           \
        state.SkipWithError("the demo designer does not load");  \
        return;                                                   \
    }

void DesignerFrame(benchmark::State& state)
{
    NEED_DESIGNER(h);
    KitDesigner& d = *h->designer;
    for (auto _ : state) {
        d.HandleMessage(d.window, -1, MM_TIMER, 0);
        d.angle += 1.0f;
    }
}
BENCHMARK(DesignerFrame)->Unit(benchmark::kMicrosecond);

void ConvertFrame(benchmark::State& state)
{
    NEED_DESIGNER(h);
    std::vector<uint32_t> source(size_t(KIT_PREVIEW_WIDTH) * KIT_PREVIEW_HEIGHT);
    for (size_t i = 0; i < source.size(); i++) source[i] = uint32_t(i * 2654435761u) & 0x00FFFFFF;
    std::vector<uint16_t> out(source.size());
    for (auto _ : state) {
        h->designer->ConvertFrame(out.data(), source.data(), int(source.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(ConvertFrame)->Unit(benchmark::kMicrosecond);

// A subdesign stepped: the rows shown and the kit handed to the preview.
void RowUpdate(benchmark::State& state)
{
    NEED_DESIGNER(h);
    KitDesigner& d = *h->designer;
    int value = 1;
    for (auto _ : state) {
        value = 3 - value;
        d.window->SetSliderPos(KIT_SHIRT_SUB, value, 0);
        d.UpdateRows();
    }
}
BENCHMARK(RowUpdate)->Unit(benchmark::kMillisecond);

// A shirt design chosen: subdesign counts read and the kit handed to the preview twice.
void DesignChange(benchmark::State& state)
{
    NEED_DESIGNER(h);
    KitDesigner& d = *h->designer;
    for (auto _ : state) {
        d.shirtDesign = uint16_t(3 - d.shirtDesign);
        d.LoadKit();
    }
}
BENCHMARK(DesignChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithGoals(
        argc, argv,
        {
            {"one frame of the designer, a tenth of its 50 ms tick", "DesignerFrame", "", BenchGoal::AT_MOST, 0.005},
            {"a row update, within the 50 ms tick", "RowUpdate", "", BenchGoal::AT_MOST, 0.050},
            {"a design change, within the 50 ms tick", "DesignChange", "", BenchGoal::AT_MOST, 0.050},
        });
}
