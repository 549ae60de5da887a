// JPEG decoding from memory into top-down blue, green, red rows, and an encoder for making test images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Where the decoder puts the pixels. Once the header is read it asks for room for height rows of width
// x 3 bytes (blue, green, red, top row first, no padding) and decodes the rows straight into it; null
// refuses the picture. The room is asked for before the rows are read: memory that is only reserved,
// not yet written, keeps a lying header cheap.
class JpegTarget {
public:
    // channels: of the file, 1 (grey) or 3.
    virtual uint8_t* Pixels(int width, int height, int channels) = 0;

protected:
    ~JpegTarget() = default;
};

// Decodes a grey or three-channel JPEG. Fails (0, with a reason in error) on a corrupt or truncated file,
// on other channel counts, and when width x height passes maxPixels or a side passes maxSide; never exits.
// After a failure the target's room holds nothing of worth.
int DecodeJpeg(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegTarget* target, char* error,
               size_t errorSize);

// Compresses width x height pixels of channels bytes each (1 grey, 3 blue, green, red) at quality 1..100
// into out; 1/0.
int EncodeJpeg(const uint8_t* pixels, int width, int height, int channels, int quality, std::vector<uint8_t>* out);

}  // namespace platform
