// The audio back end: a device that mixes looping sound buffers, each with a play cursor and a volume.
#pragma once

#include <cstdint>

namespace platform {

// Results of the back end's operations; 0 is success.
enum AudioResult : int {
    AUDIO_OK = 0,
    AUDIO_NO_DEVICE = 1,  // no audio driver or device, or the device is not open
    AUDIO_INVALID = 2,    // bad format or arguments, or a lock that does not fit
    AUDIO_FAILED = 3,     // any other failure
};

// Volumes are hundredths of a decibel: 0 plays the samples as they are, -10000 and below is silent.
constexpr int32_t AUDIO_VOLUME_SILENT = -10000;
constexpr int32_t AUDIO_VOLUME_FULL = 0;

// PCM samples: 8 bits unsigned or 16 bits signed little-endian, one or two interleaved channels.
struct AudioFormat {
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t bytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};
// True for a format a buffer can have: 1 or 2 channels of 8 or 16 bits, block align and byte rate
// consistent with them, and a rate of 1000 to 192000 samples per second.
bool IsPlayableFormat(const AudioFormat& format);

// A looping buffer of samples, silent and stopped when made.
class AudioBuffer {
public:
    virtual ~AudioBuffer() {}
    // Gives length bytes from offset for writing (holding what is there now); the mixer hears them
    // from Unlock on. One lock at a time.
    virtual int Lock(uint32_t offset, uint32_t length, uint8_t** data) = 0;
    virtual int Unlock() = 0;
    // Plays from the play cursor; a looping buffer starts again at its start, another one stops at its end.
    virtual int Play(bool looping) = 0;
    // Stops, keeping the play cursor.
    virtual int Stop() = 0;
    virtual int SetVolume(int32_t hundredthsOfDecibel) = 0;
    // The byte offset being played.
    virtual int GetCurrentPosition(uint32_t* playCursor) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() {}
    // Takes the device, mixing into the format given (the device may play it at another rate).
    virtual int Open(const AudioFormat& mixFormat) = 0;
    // A buffer of length bytes (a whole number of sample frames); null with the reason in *result.
    virtual AudioBuffer* CreateBuffer(const AudioFormat& format, uint32_t length, int* result) = 0;
    // Stops and frees a buffer of this device; null is ignored.
    virtual void ReleaseBuffer(AudioBuffer* buffer) = 0;
};

}  // namespace platform
