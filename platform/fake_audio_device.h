// An audio device in memory for tests: buffers whose play cursor the test moves, scripted failures.
#pragma once

#include "platform/audio_device.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class FakeAudioBuffer : public AudioBuffer {
public:
    FakeAudioBuffer(const AudioFormat& format, uint32_t length);

    int Lock(uint32_t offset, uint32_t length, uint8_t** data) override;
    int Unlock() override;
    int Play(bool looping) override;
    int Stop() override;
    int SetVolume(int32_t hundredthsOfDecibel) override;
    int GetCurrentPosition(uint32_t* playCursor) override;

    AudioFormat format;
    std::vector<uint8_t> samples;
    std::atomic<uint32_t> cursor{0};  // moved by the test; starts in the middle
    std::atomic<int> lockResult{AUDIO_OK};      // answered by every lock while not 0
    std::atomic<int> positionResult{AUDIO_OK};  // answered by every position query while not 0
    std::atomic<bool> playing{false}, looping{false}, locked{false};
    std::atomic<int32_t> volume{AUDIO_VOLUME_FULL};
    std::atomic<int> locks{0};
};

class FakeAudioDevice : public AudioDevice {
public:
    FakeAudioDevice() {}
    ~FakeAudioDevice() override;

    int Open(const AudioFormat& mixFormat) override;
    AudioBuffer* CreateBuffer(const AudioFormat& format, uint32_t length, int* result) override;
    void ReleaseBuffer(AudioBuffer* buffer) override;

    // The buffers not yet released, oldest first.
    std::vector<FakeAudioBuffer*> Buffers() const;
    // The newest buffer not yet released, or null.
    FakeAudioBuffer* Newest() const;
    int Released() const;

    int openResult = AUDIO_OK;    // what Open answers
    int createResult = AUDIO_OK;  // what CreateBuffer answers while not 0
    int newLockResult = AUDIO_OK;  // the lock result of buffers made from now on
    bool opened = false;
    AudioFormat mixFormat = {};

private:
    mutable std::mutex mutex;
    std::vector<FakeAudioBuffer*> buffers;
    int released = 0;
};

}  // namespace platform
