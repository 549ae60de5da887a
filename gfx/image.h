// The common base of sprites and animations: one image descriptor and the blitter for every layout.
#pragma once

#include "gfx/canvas.h"
#include "gfx/fill_pixels.h"
#include "gfx/image_descriptor.h"

#include <cstddef>
#include <cstdint>

// Pixel data layouts, row after row, top row first:
// - Plain: height rows of pitch bytes; 8-bit: palette indices, 15/16-bit: pixels of the display format.
// - Colour key (flag 2 alone): plain, and pixels (indices) equal to the key are not drawn.
// - Key runs (flag 1): entries of the pixel's width (u8 or u16); an entry equal to the key is followed
//   by a count n and the pair stands for n transparent pixels; other entries are pixels.
// - Alpha 8-bit (flag 16): u16 entries, low byte the alpha code, high byte a palette index whose colour
//   table holds 5-5-5 pixels. Code 0: a transparent run of high-byte length; 60: opaque;
//   4..56: blended at level code / 4.
// - Alpha 15/16-bit (flag 16): u32 entries, bits 8..15 the alpha code, bits 16..31 a 5-5-5 colour;
//   bits 0..15 all zero: a transparent run of length bits 16..31.
// Entries of a row cover exactly its width; a run never continues into the next row. Keys compare in
// the width of a pixel: the low 8 bits for 8-bit data, the low 16 bits otherwise.
class Image {
public:
    ImageDescriptor descriptor;

    Image() = default;
    virtual ~Image();

    // pitch = width x (bitsPerPixel / 8), full width = that row size in bytes, full height = height,
    // data size 0, reserved words 0.
    void SetDescriptor(int width, int height, uint32_t colourKey, int bitsPerPixel, uint8_t flags,
                       int16_t offsetX, int16_t offsetY);

    // Draws data laid out as the descriptor says at (x, y), cut to the canvas's clip. dataBytes is how
    // many bytes of data may be read: no layout reads beyond it, a malformed row ends the drawing.
    // rowBytes and rows replace pitch and height unless -1 (a sprite's turned copy). colourTable is the
    // 256-entry pixel table of 8-bit data (8-bit data without one draw nothing).
    // Nothing happens when data or the canvas's pixels are null.
    void Blit(Canvas* canvas, const uint8_t* data, size_t dataBytes, const uint16_t* colourTable, int x, int y,
              int rowBytes = -1, int rows = -1) const;

    // 1 when the image pixel at (x, y) is drawn (the offset subtracted when flag 4 is set), else 0.
    // Without flag 2 every point inside the box answers 1. Walks stop at dataBytes.
    int IsOpaqueAt(const uint8_t* data, size_t dataBytes, int x, int y) const;

    // Copies the canvas pixels under the image's box at (x, y) into buffer, laid out as the image
    // (pitch x height bytes). Only 15/16-bit images without key runs. A box cut at the canvas's top or
    // bottom first fills the buffer with the key's low byte (wholly outside: only the fill).
    void GrabFromCanvas(Canvas* canvas, uint16_t* buffer, int x, int y) const;
};
