// Fuzz target: the .ani loader, then playing and drawing what it accepted.
#include "gfx/animation.h"
#include "gfx/canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Loads the input once for each of two pixel modes, then animates one instance on a 64 x 64 canvas
// through at most four sequences.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    static std::vector<uint16_t> pixels(64 * 64);
    for (int is565 = 0; is565 < 2; is565++) {
        Canvas canvas;
        canvas.SetPixelMode(is565);
        // A row is 64 pixels of 2 bytes, hence the pitch of 128.
        canvas.Attach(pixels.data(), 64, 64, 128);
        int error = -1;
        Animation a(&canvas, data, size, "fuzz.ani", &error);
        if (error) continue;
        int w, h, l, t;
        a.GetBounds(&w, &h, &l, &t);
        int p = a.NewInstance(-1);
        for (int s = 0; s < a.SequenceCount() && s < 4; s++) {
            a.Play(p, s);
            a.Play(p, -1);
            // Times run 0, 97, up to 1940: 21 steps per sequence.
            for (uint32_t time = 0; time < 2000; time += 97) {
                a.UpdateAt(p, time, nullptr, nullptr);
                a.Draw(&canvas, p, 10.0, 12.0);
            }
        }
    }
    return 0;
}
