// The audio device of SDL: the default output, fed by a mixer of looping buffers.
#pragma once

#include "platform/audio_device.h"

#include <cstdint>

namespace platform {

class AudioMixer;

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;  // closes the device and frees the buffers left
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // AUDIO_NO_DEVICE without an audio driver or output; a second call answers as the first.
    int Open(const AudioFormat& mixFormat) override;
    AudioBuffer* CreateBuffer(const AudioFormat& format, uint32_t length, int* result) override;
    void ReleaseBuffer(AudioBuffer* buffer) override;

    // The rate the device plays at; 0 before it is open.
    uint32_t OutputRate() const;

private:
    static void Callback(void* self, uint8_t* stream, int length);
    void Close();

    AudioMixer* mixer = nullptr;
    uint32_t device = 0;
    bool subsystem = false;
    int openResult = -1;
};

}  // namespace platform
