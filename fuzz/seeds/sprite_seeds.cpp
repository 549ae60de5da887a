// Seeds for the sprite loader: sprites of each layout made by our own sprite writer.
#include "fuzz/seeds/seed_registry.h"

#include "gfx/image_descriptor.h"
#include "gfx/palette.h"
#include "gfx/sprite.h"
#include "tools/sprite_writer.h"

#include <memory>

// Builds six sprites in memory, covering plain, keyed, key-run, palette and alpha images, and
// turns each into file bytes for one seed. The seed helper takes ownership of the raw pointer it
// is given, so a sprite is freed as soon as its bytes are written and must not be used after that
// call.
TWK_FUZZ_SEEDS(sprite)
{
    auto seed = [&](const char* name, Sprite* sprite) {
        std::unique_ptr<Sprite> owned(sprite);
        WriteSeed(folder, name, SpriteFileBytes(sprite, nullptr, nullptr));
    };
    std::vector<uint16_t> pixels;
    // Indices 0, 3, 6 and 9 get 0x7C1F, the value used as colour key below; index 1 gets 0x0842.
    for (int i = 0; i < 12; i++) pixels.push_back(i % 3 ? uint16_t(i * 0x0842) : 0x7C1F);
    seed("plain16", MakeSprite16(4, 3, pixels, 0, 0));
    seed("key16", MakeSprite16(3, 4, pixels, 0x7C1F, IMAGE_COLOR_KEY));
    seed("runs16", MakeKeyRunSprite16(4, 3, pixels, 0x7C1F));
    std::vector<uint8_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    seed("one_palette", MakeSprite8(4, 3, indices, {RampPalette()}, 0, 0));
    seed("three_palettes", MakeSprite8(3, 4, indices, {RampPalette(), RampPalette(), RampPalette()}, 2, IMAGE_COLOR_KEY));
    Sprite* alpha = new Sprite(2, 2, 0, 8, IMAGE_ALPHA);
    const uint8_t cells[8] = {60, 1, 0, 1, 32, 2, 4, 3};
    alpha->SetData(cells, sizeof cells);
    alpha->SetPalette(new Palette(0, RampPalette().data(), 0));
    seed("alpha8", alpha);
}
