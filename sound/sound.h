// The sound player: up to six sound files at once, each streamed through a looping buffer of about a
// second whose idle half a thread of its own refills every 100 ms.
#pragma once

#include "core/named_lock.h"
#include "platform/audio_device.h"
#include "platform/thread.h"
#include "sound/psf_decoder_state.h"

#include <atomic>
#include <cstdint>
#include <string>

class LoadClass;
struct FileHandle;

constexpr int SOUND_SLOTS = 6;
constexpr uint32_t SOUND_REFILL_MS = 100;

// The codes of SetError besides the device's own results.
constexpr int32_t SOUND_ERROR_KIND = 0x10000;      // a file of another kind
constexpr int32_t SOUND_ERROR_OPEN = 0x10001;      // a file that cannot be opened
constexpr int32_t SOUND_ERROR_NO_SOUND = 0x10002;  // no audio device

enum SoundEndMode : int32_t {
    SOUND_PLAY_ONCE = 0,
    SOUND_LOOP = 1,
};

// One stream; free while it has no buffer.
struct StreamSlot {
    FileHandle* file = nullptr;              // null once the data have ended
    uint32_t halfSize = 0;                   // bytes
    uint8_t* decodeBuffer = nullptr;         // PSFWave: halfSize / 4 compressed bytes; null for WAVE
    platform::AudioBuffer* buffer = nullptr;
    uint32_t dataStart = 0;                  // where a loop starts again
    uint32_t dataEnd = 0;
    uint32_t position = 0;                   // file offset of the next data byte
    uint16_t channels = 0, bitsPerSample = 0;
    int32_t endMode = SOUND_PLAY_ONCE;
    int32_t playing = 0;                     // from the first fill until the stream stops
    uint8_t nextHalf = 0;                    // the half the next fill writes
    PsfDecoderState decoder = {};
    std::string fileName;
    int32_t volume = -1;                     // 0 to 127, -1 for 127
    uint8_t endedFills = 0;                  // fills made after a play-once file ended
};

class Sound {
public:
    // Opens the device (not owned; it must outlive the Sound) for 44.1 kHz 16-bit stereo. *result is 0,
    // or the device's error (AUDIO_NO_DEVICE without one): the caller then deletes the Sound and runs
    // without sound. Files are read through the file layer (not owned). Streams play whether or not
    // the program is in front, so globalFocus changes nothing.
    Sound(platform::AudioDevice* device, LoadClass* files, int32_t* result, int globalFocus);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Starts streaming a RIFF WAVE (PCM) or PSFWave file opened through the file layer; volume 0 to
    // 127 or -1 for 127; endMode SOUND_PLAY_ONCE or SOUND_LOOP. The stream number 1 to 6, or 0 when
    // nothing was started (the reason in ErrorContext and ErrorCode).
    int StreamFile(const char* name, int volume, int endMode);
    // Stops and releases a stream; numbers outside 1..stream count and streams already stopped are ignored.
    void StopStream(int number);

    // One pass of the refill thread: fills each half its play cursor has left. 0 when a play cursor
    // could not be read: that stream is stopped and the thread ends (the next stream starts another).
    int RefillPass();

    // The device volume of a volume 0 to 127: 0 and 1 silent, otherwise -10000 + trunc(2064 ln v)
    // hundredths of a decibel; above 127 counts as 127.
    static void SetVolume(platform::AudioBuffer* buffer, int volume);
    // count compressed bytes into count * 4 bytes of 16-bit samples: mono two samples a byte, the
    // high nibble first; stereo one frame a byte, the high nibble left.
    static void DecodeMono(const uint8_t* in, uint32_t count, uint8_t* out, PsfDecoderState* state);
    static void DecodeStereo(const uint8_t* in, uint32_t count, uint8_t* out, PsfDecoderState* state);

    // The context text and code of the last failure ("" and 0 before any).
    const char* ErrorContext() const;
    int32_t ErrorCode() const;
    int StreamCount() const;
    bool ThreadRunning() const { return threadRunning.load() != 0; }
    // A copy of a slot (0 to 5), for diagnosis and tests.
    StreamSlot Slot(int index) const;

private:
    int LoadSample(const char* name, int volume, int endMode);
    int ClaimSlot();
    void FillBuffer(int index);
    void StopSlot(int index);
    uint32_t ReadData(StreamSlot& slot, uint8_t* to, uint32_t count);
    void Decode(StreamSlot& slot, const uint8_t* in, uint32_t count, uint8_t* out);
    static void ResetDecoder(StreamSlot& slot);
    static void RefillThread(void* self);
    void StartThread();
    void StopThread();
    void SetError(const char* context, int32_t code);

    platform::AudioDevice* device;
    int32_t noSound = 1;
    StreamSlot slots[SOUND_SLOTS];
    int32_t streamCount = 0;  // the highest slot in use + 1
    std::atomic<int32_t> threadRunning{0};
    std::atomic<int32_t> stopRequest{0};
    mutable NamedLock streamLock;  // guards the slots, the stream count and the last error
    LoadClass* files;
    platform::Thread thread;
    platform::ManualResetEvent wake;  // cuts the refill thread's sleep short at shutdown
    const char* errorContext = "";
    int32_t errorCode = 0;
};
