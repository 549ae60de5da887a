// Synthesises the demo home's sounds.
#include "tools/demo_sounds.h"

#include "tools/psf_wave_encoder.h"
#include "tools/wave_writer.h"

#include <algorithm>
#include <cmath>

#include "core/safeguards.h"

const char DEMO_CLUB_SOUND[] = "sfx\\frei.wav";
const char DEMO_PSF_SAMPLE[] = "sfx\\jubel.wav";

namespace {

constexpr uint32_t RATE = 22050;
constexpr double PI = 3.14159265358979323846;

int16_t Clip(double v) { return int16_t(std::clamp(std::lround(v * 32767.0), -32768L, 32767L)); }

// A bell-like note: a sine with two softer partials, a 5 ms attack and an exponential decay.
double Note(double frequency, double t)
{
    if (t < 0) return 0;
    double attack = std::min(1.0, t / 0.005);
    double tone = std::sin(2 * PI * frequency * t) + 0.3 * std::sin(4 * PI * frequency * t) +
                  0.1 * std::sin(6 * PI * frequency * t);
    return attack * std::exp(-t * 6.0) * tone / 1.4;
}

}  // namespace

std::vector<uint8_t> MakeDemoClubSound()
{
    const int count = int(RATE * 0.6);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        double t = double(i) / RATE;
        double v = 0.55 * Note(659.25, t) + 0.55 * Note(523.25, t - 0.2);
        // A short fade at the end so that the sound does not click.
        double fade = std::min(1.0, double(count - i) / (RATE * 0.02));
        samples[size_t(i)] = Clip(v * fade);
    }
    return MakeWaveFile(PcmFormat(1, 16, RATE), SampleBytes(samples));
}

std::vector<uint8_t> MakeDemoPsfSample()
{
    const int frames = int(RATE * 1.2);
    std::vector<int16_t> samples(size_t(frames) * 2);
    // Noise of our own generator, low-passed differently on each side, swelling and fading like a crowd.
    uint32_t seed = 0x2545F491u;
    double left = 0, right = 0;
    for (int i = 0; i < frames; i++) {
        double t = double(i) / RATE;
        seed = seed * 1664525u + 1013904223u;
        double noise = double(int32_t(seed) >> 8) / double(1 << 23);
        left += 0.08 * (noise - left);
        right += 0.12 * (noise - right);
        double swell = std::sin(PI * t / 1.2);
        double horn = t > 0.3 && t < 0.9 ? 0.25 * std::sin(2 * PI * 392.0 * t) * std::sin(PI * (t - 0.3) / 0.6) : 0;
        samples[size_t(i) * 2] = Clip(swell * 1.6 * left + horn * 0.8);
        samples[size_t(i) * 2 + 1] = Clip(swell * 1.6 * right + horn);
    }
    return MakePsfWaveFile(samples, 2, RATE);
}
