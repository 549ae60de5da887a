// The 28-byte header of every stored image, its layout flags and its field-by-field codec.
#pragma once

#include "core/byte_reader.h"
#include "core/byte_writer.h"

#include <cstddef>
#include <cstdint>

// Bits of the flags byte. When several layout bits are set, alpha wins over key runs over a colour key.
enum ImageFlags : uint8_t {
    IMAGE_KEY_RUNS = 1,   // key-run layout
    IMAGE_COLOR_KEY = 2,  // pixels equal to the key are transparent
    IMAGE_OFFSET = 4,     // offset x and y are added to every draw and hit-test position
    IMAGE_ALPHA = 16,     // alpha layout
};

enum class ImageLayout { Plain, ColorKey, KeyRuns, Alpha };

constexpr size_t IMAGE_DESCRIPTOR_SIZE = 28;

struct ImageDescriptor {
    uint8_t flags = 0;
    uint8_t bitsPerPixel = 0;  // 8, 15 or 16
    int16_t pitch = 0;         // bytes per row of plain data
    int16_t height = 0;
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    uint16_t reserved10 = 0;
    uint16_t reserved12 = 0;
    uint16_t fullWidth = 0;   // of the frame the image was cut from
    uint16_t fullHeight = 0;
    uint16_t reserved18 = 0;
    uint32_t dataSize = 0;    // bytes
    uint32_t colourKey = 0;   // a pixel for 15/16-bit data, a palette index for 8-bit data

    // Reads the 28 bytes; 0 (and the reader's flag set) when they are not all there.
    int Read(ByteReader& reader);
    void Write(ByteWriter& writer) const;

    bool IsWide() const { return bitsPerPixel > 8; }  // 15/16-bit data
    // Pitch for 8-bit data, pitch / 2 for 15/16-bit data.
    int WidthInPixels() const { return IsWide() ? pitch / 2 : pitch; }
    ImageLayout Layout() const
    {
        if (flags & IMAGE_ALPHA) return ImageLayout::Alpha;
        if (flags & IMAGE_KEY_RUNS) return ImageLayout::KeyRuns;
        if (flags & IMAGE_COLOR_KEY) return ImageLayout::ColorKey;
        return ImageLayout::Plain;
    }
};
