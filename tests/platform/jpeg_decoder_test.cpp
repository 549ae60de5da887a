// JPEG decoding over libjpeg: colour and grey round trips, limits, and damaged files failing cleanly.
#include "platform/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The pixels in a vector of their own, and the size and channels the decoder told.
struct Image : platform::JpegTarget {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> bgr;
    // Makes room for three bytes a pixel whatever c says, because grey pictures are delivered as
    // BGR too; c is only recorded. The pointer stays good until bgr is resized or destroyed.
    uint8_t* Pixels(int w, int h, int c) override
    {
        width = w, height = h, channels = c;
        bgr.assign(size_t(w) * h * 3, 0);
        return bgr.data();
    }
};

// The first channel rises from left to right, the second from top to bottom and the third stays at
// 128, so flipped rows or swapped channels show up as large differences. Both sides must be at
// least 2, since the steps divide by w - 1 and h - 1. With w = 40, x = 20 gives 20 * 255 / 39 =
// 130 and x = 39 gives 255.
std::vector<uint8_t> Gradient(int w, int h, int channels)
{
    std::vector<uint8_t> px(size_t(w) * h * channels);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint8_t* p = &px[(size_t(y) * w + x) * channels];
            p[0] = uint8_t(x * 255 / (w - 1));
            if (channels == 3) {
                p[1] = uint8_t(y * 255 / (h - 1));
                p[2] = uint8_t(128);
            }
        }
    }
    return px;
}

// Compares only the length both share, so callers must check the sizes first.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST(JpegDecoderTest, ColourAndGreyComeBackAsTopDownBgrRows)
{
    for (int channels : {3, 1}) {
        SCOPED_TRACE(channels);
        const int w = 40, h = 24;
        std::vector<uint8_t> src = Gradient(w, h, channels), file;
        ASSERT_EQ(platform::EncodeJpeg(src.data(), w, h, channels, 95, &file), 1);
        Image image;
        char error[200];
        ASSERT_EQ(platform::DecodeJpeg(file.data(), file.size(), 16384, 1 << 20, &image, error, sizeof error), 1) << error;
        EXPECT_EQ(image.width, w);
        EXPECT_EQ(image.height, h);
        EXPECT_EQ(image.channels, channels);
        ASSERT_EQ(image.bgr.size(), size_t(w) * h * 3);
        std::vector<uint8_t> expect(size_t(w) * h * 3);
        for (size_t i = 0; i < size_t(w) * h; i++) {
            // A grey sample is expected in all three channels; a colour pixel is copied channel by
            // channel in the same order.
            for (int c = 0; c < 3; c++) expect[i * 3 + c] = src[i * channels + (channels == 3 ? c : 0)];
        }
        // JPEG loses detail, so the pixels are held to a tolerance instead of equality.
        EXPECT_LE(MaxDifference(image.bgr, expect), 12);
    }
}

TEST(JpegDecoderTest, DamagedOrOversizedFilesFailWithAReason)
{
    const int w = 64, h = 64;
    std::vector<uint8_t> src = Gradient(w, h, 3), file;
    ASSERT_EQ(platform::EncodeJpeg(src.data(), w, h, 3, 90, &file), 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int maxSide;
        int64_t maxPixels;
    };
    // The last two rows use the intact file and miss a limit narrowly: 64 * 64 = 4096 pixels
    // against 4032, and a side of 64 against 63.
    std::vector<Case> cases = {
        {"empty", {}, 16384, 1 << 20},
        {"not a jpeg", {'B', 'M', 0, 0, 0, 0}, 16384, 1 << 20},
        {"header only", std::vector<uint8_t>(file.begin(), file.begin() + 200), 16384, 1 << 20},
        {"cut in the data", std::vector<uint8_t>(file.begin(), file.end() - file.size() / 3), 16384, 1 << 20},
        {"too many pixels", file, 16384, 64 * 63},
        {"side too long", file, 63, 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        char error[200] = "x";
        EXPECT_EQ(platform::DecodeJpeg(c.bytes.data(), c.bytes.size(), c.maxSide, c.maxPixels, &image, error, sizeof error), 0);
        EXPECT_NE(error[0], 0);
    }
}

TEST(JpegDecoderTest, EncoderRefusesBadArguments)
{
    // 12 bytes hold exactly 2 x 2 pixels of 3 channels; the call with 4 channels would need 16, so
    // it must be refused before any pixel is read.
    std::vector<uint8_t> px(12), out;
    EXPECT_EQ(platform::EncodeJpeg(px.data(), 0, 1, 3, 90, &out), 0);
    EXPECT_EQ(platform::EncodeJpeg(px.data(), 2, 2, 4, 90, &out), 0);
    EXPECT_EQ(platform::EncodeJpeg(nullptr, 2, 2, 3, 90, &out), 0);
}

}  // namespace
