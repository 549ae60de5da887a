// Fuzz target: the window-file reader on arbitrary bytes, then a window built from what it read: the
// pieces placed, the shape cut out by the flood fill, the background drawn and hit-tested.
#include "core/load_class.h"
#include "gfx/memory_target.h"
#include "gfx/sprite.h"
#include "menu/menu_system.h"
#include "menu/window.h"
#include "menu/window_file.h"
#include "platform/file.h"
#include "tools/sprite_writer.h"
#include "tools/window_file_writer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pieces of three sizes in a folder of their own; a read file's names are mapped onto them, so that
// no input names a file elsewhere.
const char* const kPieces[] = {"p4.spr", "p8.spr", "p16.spr", "missing.spr"};

struct Home {
    std::string root;
    LoadClass files;
    MenuSystem* menu = nullptr;
    MemoryTarget target{320, 240, 0, 0};

    Home()
    {
        root = platform::MakeTempDir("twkfuzzset");
        platform::MakeDirectory((root + "/sprites").c_str());
        const int sides[3] = {4, 8, 16};
        for (int i = 0; i < 3; i++) {
            int n = sides[i];
            std::vector<uint16_t> pixels(size_t(n) * n, uint16_t(0x1234 * (i + 1)));
            pixels[0] = 0x7C1F;
            std::unique_ptr<Sprite> s(MakeSprite16(n, n, pixels, 0x7C1F, 2));
            s->descriptor.fullWidth = uint16_t(n);
            s->descriptor.fullHeight = uint16_t(n);
            WriteSpriteFile(s.get(), (root + "/sprites/" + kPieces[i]).c_str());
        }
        files.SetBasePath((root + "/").c_str());
        files.AddExtensionPath("sprites\\", "spr");
        files.AddExtensionPath("sprites\\", "set");
        menu = new MenuSystem(nullptr, nullptr, &files, 320, 240);
    }
    ~Home()
    {
        delete menu;
        platform::RemoveTree(root.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 17)) return 0;
    static Home homeFolder;
    Home* home = &homeFolder;
    WindowFile file;
    if (DecodeWindowFile(data, size, &file) != WINDOW_FILE_OK) return 0;
    for (WindowFileEntry& e : file.entries) e.name = kPieces[e.name.size() % 4];
    std::vector<uint8_t> bytes = WindowFileBytes(file, size & 1 ? WINDOW_HEAD_VERSIONED : WINDOW_HEAD_COUNT);
    if (!platform::WriteWholeFile((home->root + "/sprites/fuzz.set").c_str(), bytes.data(), bytes.size())) return 0;

    const uint32_t colours[2][4] = {{0x808080, 0xFF000000, 0xFF000000, 0xFF000000},
                                    {0x785A3C, 0xFF000000, 0x516171, 0x00FF00}};
    const uint32_t* c = colours[size & 2 ? 1 : 0];
    MenuSystem* menu = home->menu;
    Window* w = menu->FindWindow(menu->CreateFileWindow(int(size % 50) - 20, int(size % 30) - 10, "fuzz.set", nullptr,
                                                        c[0], c[1], c[2], c[3], size & 4 ? "p4.spr" : nullptr));
    if (!w) return 0;
    home->target.BeginDraw(menu->GetCanvas());
    w->Draw(menu->GetCanvas());
    for (int i = 0; i < 8; i++) {
        int on = 0;
        w->GadgetAtPoint(w->windowRect.left + i * 7 - 3, w->windowRect.top + i * 5 - 2, &on);
    }
    menu->DeleteWindow(w);
    return 0;
}
