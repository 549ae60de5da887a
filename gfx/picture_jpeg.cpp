// Picture reader of JPEG files (grey or three-channel) into 24-bit blue, green, red rows.
#include "gfx/picture.h"

#include "platform/jpeg_decoder.h"

#include <cstring>

#include "core/safeguards.h"

int Picture::ReadJPEG(Canvas* canvas, const char* fileName, LoadClass* files)
{
    SetName(fileName);
    std::vector<uint8_t> bytes;
    if (LoadBytes(fileName, files, &bytes) != 1) return 0;
    return DecodeJPEG(bytes.data(), bytes.size(), canvas);
}

int Picture::DecodeJPEG(const uint8_t* data, size_t length, Canvas* canvas)
{
    Release();
    platform::JpegImage image;
    char reason[200];
    if (!platform::DecodeJpeg(data, length, MAX_PICTURE_SIDE, PixelLimit(), &image, reason, sizeof reason)) return 0;
    if (!Allocate(image.width, image.height, 3, 24)) return 0;
    memcpy(pixels, image.bgr.data(), size_t(size));
    return 1;
}
