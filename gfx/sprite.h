// Sprite: an image with its own pixel data, read from and written to .spr files, drawn, cleared and turned.
#pragma once

#include "gfx/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class Canvas;
class LoadClass;
class Palette;
class PaletteDatabase;

constexpr int SPRITE_ERROR_OPEN = 301;
constexpr int SPRITE_ERROR_SIZE = 302;
constexpr int SPRITE_ERROR_MEMORY = 303;
constexpr int SPRITE_FILE_HEADER = 33;  // data size, format byte and the image descriptor
constexpr uint32_t SPRITE_MAX_READ = 0x40000000;

class Sprite : public Image {
public:
    // A blank sprite with a buffer of (width x height + (width & 1)) x (bitsPerPixel / 8) bytes, zeroed.
    Sprite(int width, int height, uint32_t colourKey, int bitsPerPixel, uint8_t flags);
    // Reads a .spr file through the file layer when files is given, else from disk. Failures store 301
    // (cannot open), 302 (sizes that do not fit) or 303 (no memory) through error and leave the sprite
    // empty; without an error pointer they stop the program.
    Sprite(Canvas* canvas, LoadClass* files, const char* name, int* error, PaletteDatabase* database,
           int temporaryPalettes);
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Decodes a whole .spr file held in memory; returns 0 or the error code (the sprite is then empty).
    int Load(Canvas* canvas, const uint8_t* bytes, size_t size, PaletteDatabase* database, int temporaryPalettes);

    // Writes the sprite as .spr; 1 when every byte was written.
    int Save(Canvas* canvas, FILE* file, PaletteDatabase* database);
    void Draw(Canvas* canvas, int x, int y);
    // Fills the whole buffer with a pixel; -1 is the colour key (a sprite without flags first gets its own).
    void Clear(Canvas* canvas, int colour);
    // 0..7: mirrored and turned copies of 8-bit sprites (see the table in the source).
    void SetOrientation(int orientation);
    void ConvertTo565(Canvas* canvas);

    int GetWidth() const;
    int GetHeight() const;
    void GetDimensions(int* width, int* height) const;
    void GetFullSize(int* width, int* height) const;
    void GetOffset(int* x, int* y) const;
    uint8_t GetFlags() const { return descriptor.flags; }
    uint32_t GetColorKey() const;
    void SetColorKey(uint32_t key);
    uint8_t* GetData() const { return data; }
    uint32_t GetDataSize() const { return descriptor.dataSize; }
    void SetData(const uint8_t* bytes, uint32_t size);
    void SetPalette(Palette* palette);

    Palette* palette;       // current palette of an 8-bit sprite
    Palette** palettes;     // all palettes when the file holds several; owned
    uint16_t* colourTable;  // the current palette's pixels; null for 15/16-bit sprites
    uint8_t* data;          // owned
    uint8_t* turned;        // the turned copy, owned; made by the first SetOrientation
    uint8_t paletteCount;
    uint8_t orientation;    // 0xFF until one is asked for
    uint8_t axesSwapped;    // the turned copy's rows are the unturned columns

private:
    // Load with its own code for database indices without a database (they have their own fatal text).
    int Decode(Canvas* canvas, const uint8_t* bytes, size_t size, PaletteDatabase* database, int temporaryPalettes);
    void MakeEmpty();
    void FreeAll();
    // Whether the data hold every row that the descriptor announces; data that do not are never drawn.
    void CheckData();
    bool dataFits;
};
