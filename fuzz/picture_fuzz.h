// The one body of the picture reader fuzz targets: decode, check what was accepted, convert it.
#pragma once

#include "gfx/canvas.h"
#include "gfx/picture.h"

#include <cstddef>
#include <cstdint>

using PictureDecoder = int (Picture::*)(const uint8_t* data, size_t length, Canvas* canvas);

inline int FuzzPictureDecoder(PictureDecoder decode, const uint8_t* data, size_t size)
{
    // Small pictures keep each input cheap; the checks are the same at any size.
    static const int64_t limit = Picture::SetPixelLimit(1 << 18);
    (void)limit;
    Canvas canvas;
    canvas.SetPixelMode(1);
    Picture picture;
    if ((picture.*decode)(data, size, &canvas)) {
        if (picture.pixels == nullptr || picture.size != picture.width * picture.height * picture.bytesPerPixel) __builtin_trap();
        picture.ConvertTo16(&canvas, 1);
    }
    return 0;
}
