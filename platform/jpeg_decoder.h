// JPEG decoding from memory into top-down blue, green, red rows, and an encoder for making test images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct JpegImage {
    int width = 0;
    int height = 0;
    int channels = 0;           // of the file: 1 (grey) or 3
    std::vector<uint8_t> bgr;   // height rows of width x 3 bytes, top row first, no padding
};

// Decodes a grey or three-channel JPEG. Fails (0, with a reason in error) on a corrupt or truncated file,
// on other channel counts, and when width x height passes maxPixels or a side passes maxSide; never exits.
// Memory grows with the rows actually decoded, so a lying header costs little.
int DecodeJpeg(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegImage* out, char* error,
               size_t errorSize);

// Compresses width x height pixels of channels bytes each (1 grey, 3 blue, green, red) at quality 1..100
// into out; 1/0.
int EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality, std::vector<uint8_t>* out);

}  // namespace platform
