// The 16-bit drawing target: pixels with a pitch, a clip rectangle and the display's pixel format.
#pragma once

#include "gfx/rect.h"

#include <cstdint>

// Pixels are u16. 5-5-5: red bits 10..14, green 5..9, blue 0..4, bit 15 zero.
// 5-6-5: red 11..15, green 5..10, blue 0..4. Every pixel made from a colour or converted from 5-5-5
// keeps bit 5 clear, so pure green is 0x03E0 (5-5-5) or 0x07C0 (5-6-5) and colour keys compare equal.
// Colours in calls are 0x00BBGGRR.
class Canvas {
public:
    uint16_t pitch = 0;           // pixels from the start of one row to the start of the next
    uint16_t* pixels = nullptr;   // first pixel of row 0; not owned
    Rect clip;                    // every drawing operation writes only inside it
    int32_t width = 0;
    int32_t height = 0;
    uint8_t is565 = 0;            // 1: pixels are 5-6-5, 0: 5-5-5
    int32_t hasMMX = 0;           // 1: rows are copied with 64-bit moves (tests may set either value)

    // No pixels, size 0, 5-5-5, empty clip; the copy path comes from DetectMMX.
    Canvas();
    // Takes format, size and copy path of other with the whole area as clip and no pixels;
    // with null: 800 x 600, 5-5-5, DetectMMX.
    explicit Canvas(const Canvas* other);
    virtual ~Canvas();

    // A new canvas made by Canvas(this); null when memory runs out.
    Canvas* Clone() const;

    void SetPixelMode(int mode);  // is565 = (mode == 1)
    // pitch = pitchBytes / 2, clip = the whole area. Images attach their own buffers with width x 2.
    void Attach(uint16_t* pixels, int width, int height, int pitchBytes);
    // Limited to the canvas; a clip whose right is not beyond its left draws nothing.
    void SetClip(int left, int top, int right, int bottom);
    void GetClip(int* left, int* top, int* right, int* bottom) const;
    void ResetClip();

    int MakeColor(uint8_t r, uint8_t g, uint8_t b) const;
    int ColorFromRGB(uint32_t colour) const;  // 0x00BBGGRR
    // On a 5-6-5 canvas rewrites count 5-5-5 pixels in place; nothing on 5-5-5 or for count < 1.
    void Convert555To565(uint16_t* pixels, int count) const;

    // Fills rect cut to the clip; colourIsRGB: colour is 0x00BBGGRR, else its low 16 bits are the pixel.
    void FillRect(const Rect* rect, uint32_t colour, int colourIsRGB);
    // Copies the source rectangle (srcX, srcY, width, height) of src to (dstX, dstY), cut to both
    // clips; the formats are assumed equal.
    void Blit(int dstX, int dstY, int width, int height, const Canvas* src, int srcX, int srcY);
    // Copies byteCount bytes (nothing when below 1): single bytes up to a 4-byte boundary of the source
    // (alignSource non-zero) or the destination, then 32-bit words, then the rest.
    static void CopyRow(void* dst, const void* src, int byteCount, int alignSource);
    // hasMMX = 1 exactly when the processor reports MMX (platform::Cpuid leaf 1, edx bit 23).
    void DetectMMX();
};

// The one pixel rule of MakeColor, for code that has a format flag but no canvas.
inline int MakePixel(int is565, uint8_t r, uint8_t g, uint8_t b)
{
    if (is565) return (r & 0xF8) << 8 | (g & 0xF8) << 3 | b >> 3;
    return (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3;
}

// One 5-5-5 pixel as 5-6-5 (green's lowest bit stays 0).
inline uint16_t Pixel555To565(uint16_t p)
{
    return uint16_t((p & 0xFFE0) << 1 | (p & 0x1F));
}
