// Fuzz target: the styled-text compiler on arbitrary text, then the text gadget laid out and drawn in a
// box taken from the input: plain and styled lines, fonts, colours, enumerations and soft hyphens.
#include "core/load_class.h"
#include "gfx/memory_target.h"
#include "menu/menu_system.h"
#include "menu/styled_text.h"
#include "menu/text_gadget.h"
#include "menu/window.h"
#include "platform/file.h"
#include "tools/font_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Two fonts in a folder of their own; a header may name them ("{D1 F16}"). Only ".fnt" files can be
// named at all, as the font cache appends the extension.
struct Home {
    std::string root;
    LoadClass files;
    MemoryTarget target{320, 240, 0, 0};
    MenuSystem* menu = nullptr;
    Window* window = nullptr;
    Font* kept[2] = {};

    Home()
    {
        root = platform::MakeTempDir("twkfuzztext");
        platform::MakeDirectory((root + "/fonts").c_str());
        const std::vector<uint8_t> small = EncodeFont(BlockFontSource(10, 8, 4, 3, 5));
        const std::vector<uint8_t> large = EncodeFont(BlockFontSource(16, 13, 6, 0, 9));
        platform::WriteWholeFile((root + "/fonts/f8.fnt").c_str(), small.data(), small.size());
        platform::WriteWholeFile((root + "/fonts/f16.fnt").c_str(), large.data(), large.size());
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("fonts\\", "fnt");
        menu = new MenuSystem(&target, nullptr, &files, 320, 240);
        // Held here, so that the cache keeps them between inputs.
        kept[0] = menu->GetFont("F8");
        kept[1] = menu->GetFont("F16");
        const uint32_t unset = WINDOW_COLOUR_UNSET;
        window = menu->FindWindow(menu->CreateFrameWindow(0, 0, 320, 240, nullptr, unset, unset, unset, unset));
    }
    ~Home()
    {
        for (Font* f : kept) menu->ReleaseFont(f);
        delete menu;
        platform::RemoveTree(root.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1 << 16)) return 0;
    static Home home;
    // The first bytes choose the box, the alignment and the vertical mode; the rest is the text.
    const int16_t width = int16_t(int8_t(data[0]) * 3);
    const int16_t height = int16_t(data[1] % 128 - 8);
    const uint32_t alignment = data[2] % 4, vertical = data[3] % 6;
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    std::vector<char> compiled;
    StyleTable table;
    CompileStyledText(text.c_str(), nullptr, &table, &compiled);
    if (compiled.empty() || compiled.back() != 0) __builtin_trap();

    Window* w = home.window;
    if (!w->AddText(1, 20, 30, "F8", text.c_str())) return 0;
    w->SetTextStyle(1, alignment, width, height, vertical);
    w->GadgetNotify(1, GADGET_TEXT, GM_SET_FIRST_LINE, data[0] % 5, 0);
    Canvas* canvas = &home.target.canvas;
    canvas->ResetClip();
    if (Gadget* g = w->FindGadget(1)) g->Draw(canvas, w->clientRect.left, w->clientRect.top);
    w->SetPlainText(1, text.c_str());
    if (Gadget* g = w->FindGadget(1)) g->Draw(canvas, w->clientRect.left, w->clientRect.top);
    w->RemoveGadget(1);
    return 0;
}
