// Writes a rendered frame of 0x00RRGGBB pixels as a 24-bit TGA through the program's writer.
#pragma once

#include "gfx/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

inline void SaveFramePicture(const std::vector<uint32_t>& frame, int width, int height, const std::string& path)
{
    ASSERT_EQ(frame.size(), size_t(width) * size_t(height));
    Picture picture(width, height, 3);
    ASSERT_NE(picture.pixels, nullptr);
    for (size_t i = 0; i < frame.size(); i++) {
        picture.pixels[i * 3] = uint8_t(frame[i]);
        picture.pixels[i * 3 + 1] = uint8_t(frame[i] >> 8);
        picture.pixels[i * 3 + 2] = uint8_t(frame[i] >> 16);
    }
    ASSERT_EQ(picture.SaveTGA(nullptr, 0, path.c_str()), 1) << path;
}
