// A 4 KB styled text (a help page: a title font, colours, enumerations, soft hyphens, alignment) compiled,
// compiled and laid out in a 300-pixel box, and drawn, with fonts rendered from DejaVu.
#include "core/load_class.h"
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/styled_text.h"
#include "menu/text_gadget.h"
#include "menu/window.h"
#include "platform/file.h"
#include "tools/font_writer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Takes one fixed text through three measured stages: compiling alone, setting it on a text gadget
// with layout, and drawing that gadget. The last two share a fixture that renders two fonts into a
// temporary folder, opens a full-screen window and places the gadget in it; the first needs
// neither. If the gadget cannot be made, its pointer stays null and those two benchmarks skip. The
// text repeats a paragraph and is then cut to exactly 4096 bytes, so its last paragraph may be
// incomplete.
std::string HelpPage()
{
    std::string text = "{HEAD 14 3 255}{D1 TITLE}{T}\n{F1}{AC}Spielereditor{F0}{AL}\n";
    const char* paragraph =
        "Ein Spieler hat zwanzig {C255,200,0}Attribute{C255,255,255}, die aus seiner Position und seiner "
        "St\xE4rke erzeugt werden. Die Markt{-}wert{-}berech{-}nung folgt dem Gehalt.\n"
        "{ED1}Torh\xFCter halten B\xE4lle.\n{ED1}Verteidiger st\xF6ren den Gegner, {C0,255,0}wo sie k\xF6nnen.{C255,255,255}\n"
        "{E1}Ohne Punkt, aber einger\xFC" "ckt.\n{AR}Rechts{AL}\n";
    while (text.size() < 4096) text += paragraph;
    text.resize(4096);
    return text;
}

struct Page {
    std::string root;
    LoadClass files;
    MemoryTarget target{800, 600, 1, 0};
    // Owned here; window and text are looked up through it and are not deleted separately.
    MenuSystem* menu = nullptr;
    Window* window = nullptr;
    ::Text* text = nullptr;
    std::string source = HelpPage();

    // The order matters: the fonts are on disk and the search path is set before AddText asks for
    // BODY. The file names must match the fonts named in that call and in the text, body.fnt for
    // BODY and title.fnt for TITLE.
    Page()
    {
        root = platform::MakeTempDir("twkbenchtext");
        platform::MakeDirectory((root + "/fonts").c_str());
        WriteFontFile(DefaultOutlineFont(0), 12, (root + "/fonts/body.fnt").c_str());
        WriteFontFile(DefaultOutlineFont(1), 20, (root + "/fonts/title.fnt").c_str());
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("fonts\\", "fnt");
        menu = new MenuSystem(&target, nullptr, &files, 800, 600);
        const uint32_t unset = WINDOW_COLOUR_UNSET;
        window = menu->FindWindow(menu->CreateFrameWindow(0, 0, 800, 600, nullptr, unset, unset, unset, unset));
        if (window && window->AddText(1, 10, 10, "BODY", source.c_str())) {
            text = static_cast<::Text*>(window->FindGadget(1));
            window->SetTextStyle(1, ALIGN_LEFT, 300, 580, VERTICAL_TOP);
        }
    }
    ~Page()
    {
        // The menu goes first, while the target and file layer it was given still exist; members
        // are destroyed only after this body.
        delete menu;
        platform::RemoveTree(root.c_str());
    }
};

void BM_StyledTextCompile4K(benchmark::State& state)
{
    const std::string source = HelpPage();
    std::vector<char> compiled;
    StyleTable table;
    for (auto _ : state) {
        CompileStyledText(source.c_str(), nullptr, &table, &compiled);
        benchmark::DoNotOptimize(compiled.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_StyledTextCompile4K);

void BM_StyledTextCompileAndLayout4K(benchmark::State& state)
{
    Page page;
    if (!page.text) {
        state.SkipWithError("no font");
        return;
    }
    for (auto _ : state) {
        page.text->SetText(page.source.c_str());
        page.text->Layout();
        benchmark::DoNotOptimize(page.text->lineCount);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.source.size()));
    state.counters["height"] = page.text->lineCount;
}
BENCHMARK(BM_StyledTextCompileAndLayout4K);

void BM_StyledTextDraw4K(benchmark::State& state)
{
    Page page;
    if (!page.text) {
        state.SkipWithError("no font");
        return;
    }
    Canvas* canvas = &page.target.canvas;
    for (auto _ : state) {
        // Each pass starts from a reset clip, whatever the one before left behind.
        canvas->ResetClip();
        page.text->Draw(canvas, page.window->clientRect.left, page.window->clientRect.top);
        benchmark::DoNotOptimize(page.target.pixels.data());
    }
    // Counts source text bytes, not pixels written, so the rate compares with the compile
    // benchmarks.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.source.size()));
}
BENCHMARK(BM_StyledTextDraw4K);

}  // namespace
