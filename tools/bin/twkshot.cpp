// twkshot: describes a rectangle of a picture file, for the checks of scripted runs: how many colours
// it holds and a checksum of its pixels.
//
//   twkshot FILE X Y WIDTH HEIGHT
#include "gfx/picture.h"
#include "platform/file.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 6) {
        fputs("usage: twkshot FILE X Y WIDTH HEIGHT\n", stderr);
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(argv[1], &bytes)) {
        fprintf(stderr, "twkshot: cannot read %s\n", argv[1]);
        return 1;
    }
    Picture picture;
    if (!picture.DecodeTGA(bytes.data(), bytes.size(), nullptr) || !picture.pixels) {
        fprintf(stderr, "twkshot: %s is not a picture that can be read\n", argv[1]);
        return 1;
    }
    const long x = strtol(argv[2], nullptr, 10), y = strtol(argv[3], nullptr, 10);
    const long w = strtol(argv[4], nullptr, 10), h = strtol(argv[5], nullptr, 10);
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > picture.width || y + h > picture.height) {
        fprintf(stderr, "twkshot: the rectangle lies outside the %dx%d picture\n", picture.width, picture.height);
        return 1;
    }
    std::set<uint32_t> colours;
    uint32_t sum = 2166136261u;  // FNV-1a over the pixels' bytes
    const size_t bpp = picture.bytesPerPixel;
    for (long row = y; row < y + h; row++)
        for (long col = x; col < x + w; col++) {
            const uint8_t* p = picture.pixels + (size_t(row) * size_t(picture.width) + size_t(col)) * bpp;
            uint32_t v = 0;
            for (size_t k = 0; k < bpp; k++) {
                v |= uint32_t(p[k]) << (8 * k);
                sum = (sum ^ p[k]) * 16777619u;
            }
            colours.insert(v);
        }
    printf("colours %zu\nchecksum %08x\n", colours.size(), sum);
    return 0;
}
