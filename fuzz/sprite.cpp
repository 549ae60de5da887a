// Fuzz target: the .spr loader on arbitrary bytes, then drawing, turning and hit-testing what loaded.
#include "gfx/canvas.h"
#include "gfx/palette.h"
#include "gfx/palette_database.h"
#include "gfx/sprite.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Loads the input as a sprite and, if the loader accepts it, draws it across the canvas edges,
// probes its pixels and draws it again in two orientations. The low bits of the input size choose
// the pixel mode, a load argument and the first orientation, so the bytes reach the loader
// unaltered.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16)) return 0;
    static PaletteDatabase* database = [] {
        PaletteDatabase* db = new PaletteDatabase;
        const uint8_t colours[PALETTE_BYTES] = {};
        db->Add(new Palette(0, colours, 0));
        return db;
    }();
    static std::vector<uint16_t> pixels(64 * 48);
    Canvas canvas;
    canvas.SetPixelMode(int(size & 1));
    // A row is 64 pixels of 2 bytes, hence 128.
    canvas.Attach(pixels.data(), 64, 48, 128);
    Sprite sprite(0, 0, 0, 16, 0);
    if (sprite.Load(&canvas, data, size, database, int(size & 2)) != 0) return 0;
    sprite.Draw(&canvas, -3, -2);
    sprite.Draw(&canvas, 40, 30);
    // x runs -1, 2, 5 up to 14, so the first probe lies outside the sprite.
    for (int i = 0; i < 6; i++) sprite.IsOpaqueAt(sprite.GetData(), sprite.GetDataSize(), i * 3 - 1, i);
    sprite.SetOrientation(int(size % 8));
    sprite.Draw(&canvas, 5, 5);
    sprite.SetOrientation(2);
    sprite.Draw(&canvas, -1, 7);
    int w = 0, h = 0;
    sprite.GetDimensions(&w, &h);
    return 0;
}
