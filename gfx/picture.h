// A whole decoded image in memory: read from BMP, PCX, TGA or JPEG, blank, converted, drawn, scaled, saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Canvas;
class LoadClass;
class Palette;

// The error code of every picture that cannot be read.
constexpr int PICTURE_ERROR = 501;
// Pictures beyond these are refused before anything is allocated.
constexpr int MAX_PICTURE_SIDE = 16384;
constexpr int64_t MAX_PICTURE_PIXELS = int64_t(64) << 20;
constexpr int PICTURE_NAME_SIZE = 256;

// Pixel data: height rows, top row first, width x bytesPerPixel bytes each, no padding between rows.
// 1 byte: palette indices; 2: 16-bit pixels (5-5-5 as read, 5-6-5 after loading for a 5-6-5 canvas);
// 3: blue, green, red; 4: blue, green, red, alpha.
class Picture {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t size = 0;             // bytes of pixel data
    uint8_t bitsPerPixel = 0;     // as the file states it: 8, 15, 16, 24 or 32
    uint8_t bytesPerPixel = 0;    // 1 to 4
    Palette* palette = nullptr;   // owned; the colours of 8-bit pictures
    uint8_t* pixels = nullptr;    // owned
    char name[PICTURE_NAME_SIZE] = {};  // the upper-cased file name

    // Reads a picture file through files, or from the disk when files is null. The reader is chosen by
    // the first of ".TGA", ".JPG", ".PCX", ".BMP" found in the upper-cased name; the file is opened by
    // the name as given, which must fit the name field. Failure stores 501 through error, or stops the
    // program when error is null. canvas gives the pixel format (5-5-5 without).
    Picture(const char* name, Canvas* canvas, LoadClass* files, int* error);
    // A blank picture; sizeCode is bytes per pixel (1..4) or bits per pixel (8, 16, 24, 32). The pixels
    // are not cleared; an 8-bit one gets a black palette. Sizes out of range leave it without pixels.
    Picture(int width, int height, int sizeCode);
    // An empty picture without pixels, for the Decode readers.
    Picture();
    virtual ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The readers: each keeps the upper-cased name, reads the file of the name as given whole and
    // decodes it; 1/0.
    int ReadBMP(Canvas* canvas, const char* fileName, LoadClass* files);
    int ReadTGA(Canvas* canvas, const char* fileName, LoadClass* files);
    int ReadPCX(Canvas* canvas, const char* fileName, LoadClass* files);
    int ReadJPEG(Canvas* canvas, const char* fileName, LoadClass* files);

    // The same decoders over bytes in memory; 1/0. On failure the picture is left without pixels.
    // They do not convert 16-bit pixels for the canvas (the file constructor does).
    int DecodeBMP(const uint8_t* data, size_t length, Canvas* canvas);
    int DecodeTGA(const uint8_t* data, size_t length, Canvas* canvas);
    int DecodePCX(const uint8_t* data, size_t length, Canvas* canvas);
    int DecodeJPEG(const uint8_t* data, size_t length, Canvas* canvas);

    // Replaces the pixels by 16-bit pixels of canvas's format (5-5-5 without one), with the 4 x 4 dither
    // for 24- and 32-bit pictures when dither is non-zero. A 15/16-bit picture keeps its buffer.
    // Null when nothing can be converted (no memory, no palette, another depth); the picture is then unchanged.
    uint8_t* ConvertTo16(Canvas* canvas, int dither);
    // Copies the canvas area of the picture's size at (x, y) into this 15/16-bit picture; what lies off
    // the canvas becomes 0. 1 when rows were copied; 0 for other pictures or an area off the canvas rows.
    int GrabFromCanvas(Canvas* canvas, int x, int y);
    // Draws the part (sx, sy, w, h) with its corner at (dx, dy), cut to the picture and the canvas clip.
    // A negative w draws the rest of the picture from (sx, sy) (h then unread). 8-bit pictures draw
    // through the palette, 9- to 16-bit ones are copied; others draw nothing.
    void DrawRect(Canvas* canvas, int dx, int dy, int w, int h, int sx, int sy);
    // A new 16-bit picture of width x height holding this 16-bit picture by nearest neighbour; null for
    // other pictures, sizes below 1 or no memory.
    Picture* Scaled(int width, int height) const;
    // Writes a TGA file (type 2/10, or 1/9 with a colour map for 8-bit pictures, rows top first); rle
    // codes each row in packets. 16-bit pixels of a 5-6-5 canvas are written as 5-5-5. 1 written, 0 when
    // the file cannot be created or fully written (a partial file is removed).
    int SaveTGA(Canvas* canvas, int rle, const char* fileName) const;
    // Attaches this 16-bit picture's pixels to canvas so that it can be drawn on; other pictures attach
    // an empty area.
    void AttachCanvas(Canvas* canvas);
    // The palette's 768 colour bytes (blue, green, red), null without a palette.
    const uint8_t* GetPaletteData() const;

    // Lowers (or restores) the pixel count above which pictures are refused, for cheap fuzzing; returns
    // the previous value. Never above MAX_PICTURE_PIXELS.
    static int64_t SetPixelLimit(int64_t pixels);
    static int64_t PixelLimit();

    // Allocate without clearing, for a reader that writes every byte (or releases the picture).
    int AllocateUncleared(int w, int h, int bytesPerPixel, int bitsPerPixel);

private:
    void Release();
    // Validates the size, then allocates size bytes plus the spare up to the next even number, zeroed.
    int Allocate(int w, int h, int bytesPerPixel, int bitsPerPixel);
    int Allocate(int w, int h, int bytesPerPixel, int bitsPerPixel, bool cleared);
    void SetName(const char* name);
    // The whole file through files or from the disk (plain files only): 1, 0 when it cannot be opened,
    // -1 when it is too large or cannot be read.
    static int LoadBytes(const char* name, LoadClass* files, std::vector<uint8_t>* out);
};
