// Picture reader of JPEG files (grey or three-channel) into 24-bit blue, green, red rows.
#include "gfx/picture.h"

#include "platform/jpeg_decoder.h"


#include "core/safeguards.h"

int Picture::ReadJPEG(Canvas* canvas, const char* fileName, LoadClass* files)
{
    SetName(fileName);
    std::vector<uint8_t> bytes;
    if (LoadBytes(fileName, files, &bytes) != 1) return 0;
    return DecodeJPEG(bytes.data(), bytes.size(), canvas);
}

namespace {

// The decoder writes every byte of the picture's rows: they are not cleared first, so that only the
// rows a file really holds ever touch the memory.
struct PictureRows : platform::JpegTarget {
    explicit PictureRows(Picture* picture) : picture(picture) {}
    uint8_t* Pixels(int width, int height, int) override
    {
        return picture->AllocateUncleared(width, height, 3, 24) ? picture->pixels : nullptr;
    }
    Picture* picture;
};

}  // namespace

int Picture::DecodeJPEG(const uint8_t* data, size_t length, Canvas* canvas)
{
    Release();
    PictureRows rows(this);
    char reason[200];
    if (!platform::DecodeJpeg(data, length, MAX_PICTURE_SIDE, PixelLimit(), &rows, reason, sizeof reason)) {
        Release();
        return 0;
    }
    return 1;
}
