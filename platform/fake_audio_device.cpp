// The audio device of the tests.
#include "platform/fake_audio_device.h"

#include <algorithm>

namespace platform {

// Keeps sound buffers in memory without playing them, so that a test can read their bytes and
// state, move the cursor and make chosen calls fail. Open has to succeed before CreateBuffer hands
// out buffers, which the device owns until ReleaseBuffer or its own destructor deletes them. The
// mutex guards the list and the release count; a buffer's play state sits in atomics.
FakeAudioBuffer::FakeAudioBuffer(const AudioFormat& format, uint32_t length)
    : format(format), samples(length, format.bitsPerSample == 8 ? 0x80 : 0)
{
    // In the middle no refill is due, whichever half comes next: fills come when the test moves it.
    cursor = length / 2;
}

int FakeAudioBuffer::Lock(uint32_t offset, uint32_t length, uint8_t** data)
{
    // The scripted failure comes before the checks, so it leaves locked and locks unchanged.
    if (int r = lockResult.load()) return r;
    if (!data || locked || length == 0 || uint64_t(offset) + length > samples.size()) return AUDIO_INVALID;
    locked = true;
    // Counts granted locks only. The caller gets a pointer straight into samples, so its writes
    // show even before Unlock.
    locks++;
    *data = samples.data() + offset;
    return AUDIO_OK;
}

int FakeAudioBuffer::Unlock()
{
    if (!locked) return AUDIO_INVALID;
    locked = false;
    return AUDIO_OK;
}

int FakeAudioBuffer::Play(bool loop)
{
    playing = true;
    looping = loop;
    return AUDIO_OK;
}

int FakeAudioBuffer::Stop()
{
    playing = false;
    return AUDIO_OK;
}

int FakeAudioBuffer::SetVolume(int32_t level)
{
    volume = level;
    return AUDIO_OK;
}

int FakeAudioBuffer::GetCurrentPosition(uint32_t* playCursor)
{
    if (int r = positionResult.load()) return r;
    if (!playCursor) return AUDIO_INVALID;
    *playCursor = cursor.load();
    return AUDIO_OK;
}

FakeAudioDevice::~FakeAudioDevice()
{
    for (FakeAudioBuffer* b : buffers) delete b;
}

int FakeAudioDevice::Open(const AudioFormat& format)
{
    if (openResult != AUDIO_OK) return openResult;
    opened = true;
    mixFormat = format;
    return AUDIO_OK;
}

AudioBuffer* FakeAudioDevice::CreateBuffer(const AudioFormat& format, uint32_t length, int* result)
{
    // A missing Open outranks createResult, which in turn outranks the check of the format.
    int r = !opened ? AUDIO_NO_DEVICE : createResult;
    if (r == AUDIO_OK && (!IsPlayableFormat(format) || length == 0 || length % format.blockAlign)) r = AUDIO_INVALID;
    if (result) *result = r;
    if (r != AUDIO_OK) return nullptr;
    FakeAudioBuffer* b = new FakeAudioBuffer(format, length);
    // Set before the buffer joins the list, so whoever finds it there meets the scripted result.
    b->lockResult = newLockResult;
    std::lock_guard<std::mutex> guard(mutex);
    buffers.push_back(b);
    return b;
}

void FakeAudioDevice::ReleaseBuffer(AudioBuffer* buffer)
{
    std::lock_guard<std::mutex> guard(mutex);
    auto it = std::find(buffers.begin(), buffers.end(), buffer);
    if (it == buffers.end()) return;
    delete *it;
    buffers.erase(it);
    released++;
}

std::vector<FakeAudioBuffer*> FakeAudioDevice::Buffers() const
{
    std::lock_guard<std::mutex> guard(mutex);
    // A copy of the list, but the pointers in it die with ReleaseBuffer.
    return buffers;
}

FakeAudioBuffer* FakeAudioDevice::Newest() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return buffers.empty() ? nullptr : buffers.back();
}

int FakeAudioDevice::Released() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return released;
}

}  // namespace platform
