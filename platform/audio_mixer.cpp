// Mixing of looping buffers in their own formats into 16-bit stereo.
#include "platform/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {

// Buffers larger than this are refused: a second of the richest format is under 800 KB.
constexpr uint32_t MAX_BUFFER_BYTES = 64u << 20;

}  // namespace

// One sound being mixed. Callers fill it through Lock and Unlock and steer it with Play, Stop and
// SetVolume, while AudioMixer::Mix pulls frames through MixInto. Both sides meet under the mixer's
// mutex; the play cursor is atomic, so reading it needs no lock.
class MixerBuffer : public AudioBuffer {
public:
    // Starts silent: unsigned 8-bit samples rest at 0x80, 16-bit ones at 0. A 22050 Hz source on a
    // 44100 Hz output gets step 0x80000000, half a source frame per output frame.
    MixerBuffer(AudioMixer* mixer, const AudioFormat& format, uint32_t length)
        : mixer(mixer), format(format), samples(length, format.bitsPerSample == 8 ? 0x80 : 0),
          frames(length / format.blockAlign),
          step((uint64_t(format.samplesPerSecond) << 32) / mixer->outputRate)
    {
    }

    int Lock(uint32_t offset, uint32_t length, uint8_t** data) override
    {
        if (!data || locked || length == 0 || uint64_t(offset) + length > samples.size()) return AUDIO_INVALID;
        std::lock_guard<std::mutex> guard(mixer->mutex);
        // The caller writes to a copy, so mixing goes on with the old bytes until Unlock; bytes
        // left untouched go back unchanged.
        staging.assign(samples.begin() + offset, samples.begin() + offset + length);
        lockOffset = offset;
        locked = true;
        *data = staging.data();
        return AUDIO_OK;
    }

    int Unlock() override
    {
        if (!locked) return AUDIO_INVALID;
        std::lock_guard<std::mutex> guard(mixer->mutex);
        std::copy(staging.begin(), staging.end(), samples.begin() + lockOffset);
        locked = false;
        return AUDIO_OK;
    }

    int Play(bool loop) override
    {
        std::lock_guard<std::mutex> guard(mixer->mutex);
        // The position stays as it is: a stopped buffer resumes where it was, and one that ran out
        // starts at 0, where Add put it.
        playing = true;
        looping = loop;
        return AUDIO_OK;
    }

    int Stop() override
    {
        std::lock_guard<std::mutex> guard(mixer->mutex);
        playing = false;
        return AUDIO_OK;
    }

    int SetVolume(int32_t level) override
    {
        level = std::clamp(level, AUDIO_VOLUME_SILENT, AUDIO_VOLUME_FULL);
        // Hundredths of a decibel become an amplitude factor: -600 gives 10^-0.3, about 0.501,
        // stored as 32846. The silent level is made exactly 0.
        int32_t g = level == AUDIO_VOLUME_SILENT ? 0 : int32_t(std::lround(std::pow(10.0, level / 2000.0) * 65536.0));
        std::lock_guard<std::mutex> guard(mixer->mutex);
        gain = g;
        return AUDIO_OK;
    }

    int GetCurrentPosition(uint32_t* playCursor) override
    {
        if (!playCursor) return AUDIO_INVALID;
        *playCursor = cursor.load(std::memory_order_relaxed);
        return AUDIO_OK;
    }

    // Under the mixer's lock.
    void MixInto(int32_t* sums, int count)
    {
        switch (format.channels * 100 + format.bitsPerSample) {
        case 108: Add<1, 8>(sums, count); break;
        case 116: Add<1, 16>(sums, count); break;
        case 208: Add<2, 8>(sums, count); break;
        default: Add<2, 16>(sums, count); break;
        }
        cursor.store(uint32_t(position >> 32) * format.blockAlign, std::memory_order_relaxed);
    }

    AudioMixer* mixer;
    AudioFormat format;
    bool playing = false;

private:
    template <int Channels, int Bits>
    static void Frame(const uint8_t* p, int32_t* left, int32_t* right)
    {
        // 8-bit samples are centred and widened to the 16-bit scale: 0 gives -32768, 0x80 gives 0,
        // 255 gives 32512. Mono goes to both sides.
        if (Bits == 8) {
            *left = (int32_t(p[0]) - 128) * 256;
            *right = Channels == 2 ? (int32_t(p[1]) - 128) * 256 : *left;
        } else {
            *left = int16_t(p[0] | p[1] << 8);
            *right = Channels == 2 ? int16_t(p[2] | p[3] << 8) : *left;
        }
    }

    template <int Channels, int Bits>
    void Add(int32_t* sums, int count)
    {
        constexpr uint32_t frameBytes = Channels * Bits / 8;
        const uint64_t end = uint64_t(frames) << 32;
        const uint8_t* data = samples.data();
        for (int f = 0; f < count; f++) {
            if (position >= end) {
                if (!looping) {
                    // A one-shot ends here and rewinds for the next Play; it adds nothing to the
                    // rest of the block.
                    playing = false;
                    position = 0;
                    break;
                }
                // Keeps the fraction and copes with a step longer than the buffer: with 4 frames,
                // position 4.5 becomes 0.5.
                position %= end;
            }
            uint32_t i = uint32_t(position >> 32);
            // The last frame blends into frame 0 when looping and into itself otherwise, so
            // nothing past the end is read.
            uint32_t j = i + 1 < frames ? i + 1 : (looping ? 0 : i);
            // Fifteen bits of fraction keep the product below within 32 bits: 65535 * 32767 is
            // just under 2^31.
            int32_t frac = int32_t((position >> 17) & 0x7FFF);
            int32_t l0, r0, l1, r1;
            Frame<Channels, Bits>(data + i * frameBytes, &l0, &r0);
            Frame<Channels, Bits>(data + j * frameBytes, &l1, &r1);
            int32_t l = l0 + (((l1 - l0) * frac) >> 15);
            int32_t r = r0 + (((r1 - r0) * frac) >> 15);
            sums[2 * f] += int32_t((int64_t(l) * gain) >> 16);
            sums[2 * f + 1] += int32_t((int64_t(r) * gain) >> 16);
            position += step;
        }
    }

    std::vector<uint8_t> samples, staging;
    uint32_t frames;
    uint64_t step;          // source frames per output frame, 32.32 fixed point
    uint64_t position = 0;  // source frame, 32.32 fixed point
    bool looping = false;
    bool locked = false;
    uint32_t lockOffset = 0;
    int32_t gain = 65536;  // 16.16 fixed point
    std::atomic<uint32_t> cursor{0};
};

// The fallback rate keeps the division for a buffer's step from meeting a zero.
AudioMixer::AudioMixer(uint32_t outputRate) : outputRate(outputRate ? outputRate : 44100) {}

AudioMixer::~AudioMixer()
{
    for (MixerBuffer* b : buffers) delete b;
}

AudioBuffer* AudioMixer::CreateBuffer(const AudioFormat& format, uint32_t length, int* result)
{
    int dummy;
    if (!result) result = &dummy;
    if (!IsPlayableFormat(format) || length == 0 || length > MAX_BUFFER_BYTES || length % format.blockAlign) {
        *result = AUDIO_INVALID;
        return nullptr;
    }
    MixerBuffer* b = new MixerBuffer(this, format, length);
    std::lock_guard<std::mutex> guard(mutex);
    buffers.push_back(b);
    *result = AUDIO_OK;
    return b;
}

void AudioMixer::ReleaseBuffer(AudioBuffer* buffer)
{
    // Holding the mutex means no buffer is deleted in the middle of a Mix. A pointer not in the
    // list is ignored.
    std::lock_guard<std::mutex> guard(mutex);
    auto it = std::find(buffers.begin(), buffers.end(), buffer);
    if (it == buffers.end()) return;
    delete *it;
    buffers.erase(it);
}

int AudioMixer::BufferCount() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return int(buffers.size());
}

void AudioMixer::Mix(int16_t* out, int frames)
{
    if (frames <= 0) return;
    std::lock_guard<std::mutex> guard(mutex);
    sums.assign(size_t(frames) * 2, 0);
    for (MixerBuffer* b : buffers)
        if (b->playing) b->MixInto(sums.data(), frames);
    // Clamped only after all buffers are added, so 30000 + 30000 - 30000 stays 30000 instead of
    // being cut on the way.
    for (size_t i = 0; i < sums.size(); i++) out[i] = int16_t(std::clamp(sums[i], -32768, 32767));
}

}  // namespace platform
