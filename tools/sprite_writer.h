// Builds sprites in code (16-bit plain, colour-key and key-run, 8-bit with palettes) and writes them as
// .spr files through Sprite::Save.
#pragma once

#include <cstdint>
#include <vector>

class Canvas;
class PaletteDatabase;
class Sprite;

// 768 bytes of blue, green, red for 256 entries.
using PaletteBytes = std::vector<uint8_t>;

// A 16-bit sprite of 5-5-5 pixels given row after row; flags 0 or IMAGE_COLOR_KEY (with key).
Sprite* MakeSprite16(int width, int height, const std::vector<uint16_t>& pixels, uint16_t key, uint8_t flags);
// A 16-bit key-run sprite: pixels equal to key become (key, count) runs that end with their row.
Sprite* MakeKeyRunSprite16(int width, int height, const std::vector<uint16_t>& pixels, uint16_t key);
// An 8-bit sprite of palette indices with one or several palettes (the first is the current one).
Sprite* MakeSprite8(int width, int height, const std::vector<uint8_t>& indices,
                    const std::vector<PaletteBytes>& palettes, uint8_t key, uint8_t flags);
// A palette whose entry i is red i, green 255 - i, blue i / 2.
PaletteBytes RampPalette();

// The .spr bytes that Sprite::Save writes (canvas null: a 5-5-5 display).
std::vector<uint8_t> SpriteFileBytes(Sprite* sprite, Canvas* canvas, PaletteDatabase* database);
// Writes a .spr file (5-5-5); 1/0.
int WriteSpriteFile(Sprite* sprite, const char* name);
