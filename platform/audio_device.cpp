// The formats the audio back ends play.
#include "platform/audio_device.h"

namespace platform {

bool IsPlayableFormat(const AudioFormat& f)
{
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes per frame, so 44100 samples per second require
    // a byte rate of 176400.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    if (f.samplesPerSecond < 1000 || f.samplesPerSecond > 192000) return false;
    return f.bytesPerSecond == f.samplesPerSecond * f.blockAlign;
}

}  // namespace platform
