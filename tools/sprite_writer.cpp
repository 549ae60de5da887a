// Sprites drawn in code and their .spr files.
#include "tools/sprite_writer.h"

#include "gfx/image_descriptor.h"
#include "gfx/palette.h"
#include "gfx/sprite.h"
#include "tools/image_data_writer.h"
#include "platform/file.h"

#include <cstdio>

#include "core/safeguards.h"

namespace {

// Makes sprites from plain pixel lists and turns them into file bytes. The makers return a new
// sprite that the caller owns, with direct colours, key runs or palette indices. Saving goes
// through the sprite's own Save into a temporary file, which is read back, so the bytes are those
// the engine itself writes.
void Store16(uint8_t* p, size_t i, uint16_t v)
{
    p[2 * i] = uint8_t(v);
    p[2 * i + 1] = uint8_t(v >> 8);
}

}  // namespace

Sprite* MakeSprite16(int width, int height, const std::vector<uint16_t>& pixels, uint16_t key, uint8_t flags)
{
    Sprite* s = new Sprite(width, height, key, 16, flags);
    uint8_t* d = s->GetData();
    // Stops at the shorter of list and image and does nothing without a pixel buffer, so a short
    // list leaves the other pixels untouched.
    for (size_t i = 0; d && i < pixels.size() && i < size_t(width) * height; i++) Store16(d, i, pixels[i]);
    return s;
}

Sprite* MakeKeyRunSprite16(int width, int height, const std::vector<uint16_t>& pixels, uint16_t key)
{
    Sprite* s = new Sprite(width, height, key, 16, IMAGE_KEY_RUNS | IMAGE_COLOR_KEY);
    SourceImage image(width, height);
    for (size_t i = 0; i < image.pixels.size() && i < pixels.size(); i++) {
        // Pixels equal to the key are marked transparent here, before the encoder forms its runs.
        image.pixels[i].transparent = pixels[i] == key;
        image.pixels[i].value = pixels[i];
    }
    std::vector<uint8_t> bytes = EncodeKeyRunData(image, true, key);
    // The length is passed along because it depends on the runs and can't be worked out from width
    // and height.
    s->SetData(bytes.data(), uint32_t(bytes.size()));
    return s;
}

Sprite* MakeSprite8(int width, int height, const std::vector<uint8_t>& indices, const std::vector<PaletteBytes>& palettes,
                    uint8_t key, uint8_t flags)
{
    Sprite* s = new Sprite(width, height, key, 8, flags);
    uint8_t* d = s->GetData();
    for (size_t i = 0; d && i < indices.size() && i < size_t(width) * height; i++) d[i] = indices[i];
    // With no palettes the sprite is left as constructed. A single one goes through SetPalette,
    // several need the array filled by hand.
    if (palettes.size() == 1) {
        s->SetPalette(new Palette(0, palettes[0].data(), 0));
    } else if (palettes.size() > 1) {
        s->palettes = new Palette*[palettes.size()];
        for (size_t i = 0; i < palettes.size(); i++) s->palettes[i] = new Palette(0, palettes[i].data(), 0);
        s->paletteCount = uint8_t(palettes.size());
        // The first palette becomes the current one, and colourTable must point to the pixels of
        // that same palette.
        s->palette = s->palettes[0];
        s->colourTable = s->palette->pixels;
    }
    return s;
}

// Gives every index its own colour, since red equals the index: entry 200 is blue 100, green 55,
// red 200.
PaletteBytes RampPalette()
{
    PaletteBytes p(PALETTE_BYTES);
    for (int i = 0; i < 256; i++) {
        p[3 * i] = uint8_t(i / 2);       // blue
        p[3 * i + 1] = uint8_t(255 - i); // green
        p[3 * i + 2] = uint8_t(i);       // red
    }
    return p;
}

// An empty result means failure: no temporary file, a failed save or flush, or a short read.
std::vector<uint8_t> SpriteFileBytes(Sprite* sprite, Canvas* canvas, PaletteDatabase* database)
{
    std::vector<uint8_t> bytes;
    FILE* f = tmpfile();
    if (!f) return bytes;
    if (sprite->Save(canvas, f, database) && fflush(f) == 0) {
        // The position after saving serves as the size, so it must be read before rewinding.
        long size = ftell(f);
        rewind(f);
        bytes.resize(size_t(size > 0 ? size : 0));
        if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    }
    fclose(f);
    return bytes;
}

int WriteSpriteFile(Sprite* sprite, const char* name)
{
    std::vector<uint8_t> bytes = SpriteFileBytes(sprite, nullptr, nullptr);
    return !bytes.empty() && platform::WriteWholeFile(name, bytes.data(), bytes.size());
}
