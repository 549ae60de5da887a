// The mixer behind the SDL audio device: looping buffers of their own formats, resampled and mixed into
// 16-bit stereo at the output rate.
#pragma once

#include "platform/audio_device.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class MixerBuffer;

class AudioMixer {
public:
    explicit AudioMixer(uint32_t outputRate);
    ~AudioMixer();  // frees the buffers still there
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioBuffer* CreateBuffer(const AudioFormat& format, uint32_t length, int* result);
    void ReleaseBuffer(AudioBuffer* buffer);
    // Writes frames of interleaved 16-bit stereo, every playing buffer added at its volume (linear
    // interpolation between its samples), and moves their play cursors on.
    void Mix(int16_t* out, int frames);

    uint32_t OutputRate() const { return outputRate; }
    int BufferCount() const;

private:
    friend class MixerBuffer;
    uint32_t outputRate;
    mutable std::mutex mutex;  // guards the buffers, their samples and play state
    std::vector<MixerBuffer*> buffers;
    std::vector<int32_t> sums;
};

}  // namespace platform
