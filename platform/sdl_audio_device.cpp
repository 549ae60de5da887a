// SDL's audio output: one device in 16-bit stereo whose callback runs the mixer.
#include "platform/sdl_audio_device.h"

#include "platform/audio_mixer.h"

#include <SDL.h>

namespace platform {

namespace {

// About 23 ms at 44.1 kHz: short enough for the play cursor, long enough not to starve.
constexpr Uint16 PERIOD_FRAMES = 1024;

}  // namespace

SdlAudioDevice::SdlAudioDevice() {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length)
{
    static_cast<SdlAudioDevice*>(self)->mixer->Mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

int SdlAudioDevice::Open(const AudioFormat& mixFormat)
{
    if (openResult >= 0) return openResult;
    openResult = AUDIO_NO_DEVICE;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return openResult;
    subsystem = true;

    // The mixer always writes 16-bit stereo; SDL converts when the output wants something else, and
    // the mixer resamples to whatever rate the output takes.
    SDL_AudioSpec want = {}, have = {};
    want.freq = int(mixFormat.samplesPerSecond ? mixFormat.samplesPerSecond : 44100);
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = PERIOD_FRAMES;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0 || have.freq <= 0) {
        Close();
        return openResult;
    }
    // The device starts paused: the callback first runs once the mixer is there.
    mixer = new AudioMixer(uint32_t(have.freq));
    SDL_PauseAudioDevice(device, 0);
    openResult = AUDIO_OK;
    return openResult;
}

void SdlAudioDevice::Close()
{
    if (device) SDL_CloseAudioDevice(device);  // waits for a callback still running
    device = 0;
    delete mixer;
    mixer = nullptr;
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
}

AudioBuffer* SdlAudioDevice::CreateBuffer(const AudioFormat& format, uint32_t length, int* result)
{
    if (!mixer || !device) {
        if (result) *result = AUDIO_NO_DEVICE;
        return nullptr;
    }
    return mixer->CreateBuffer(format, length, result);
}

void SdlAudioDevice::ReleaseBuffer(AudioBuffer* buffer)
{
    if (mixer && buffer) mixer->ReleaseBuffer(buffer);
}

uint32_t SdlAudioDevice::OutputRate() const { return device && mixer ? mixer->OutputRate() : 0; }

}  // namespace platform
