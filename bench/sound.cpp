// Sound speed: decoding half a buffer of PSFWave (alone and as a refill through the file layer), and
// one mixer period of 1024 frames with all six slots playing.
#include "core/load_class.h"
#include "platform/audio_mixer.h"
#include "platform/fake_audio_device.h"
#include "platform/file.h"
#include "sound/sound.h"
#include "tools/psf_wave_encoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<int16_t> Music(size_t frames, int channels)
{
    std::vector<int16_t> s;
    for (size_t i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            s.push_back(int16_t(9000 * std::sin(i * (0.031 + 0.007 * c)) + 3000 * std::sin(i * 0.0007)));
    return s;
}

// Half a buffer of 44.1 kHz 16-bit: 22050 compressed bytes into 88200.
void BM_DecodeHalfBuffer(benchmark::State& state)
{
    int channels = int(state.range(0));
    PsfDecoderState encoder = {};
    std::vector<uint8_t> in = EncodePsfData(Music(44100 / channels, channels), channels, &encoder);
    std::vector<uint8_t> out(in.size() * 4);
    for (auto _ : state) {
        PsfDecoderState decoder = {};
        if (channels == 2) Sound::DecodeStereo(in.data(), uint32_t(in.size()), out.data(), &decoder);
        else Sound::DecodeMono(in.data(), uint32_t(in.size()), out.data(), &decoder);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_DecodeHalfBuffer)->Arg(1)->Arg(2);

// The same half as the refill thread makes it: read through the file layer, decoded into the buffer.
void BM_RefillHalfBuffer(benchmark::State& state)
{
    std::string folder = platform::MakeTempDir("twkbenchsound");
    std::string path = folder + "/loop.wav";
    std::vector<uint8_t> file = MakePsfWaveFile(Music(44100 * 3, 2), 2, 44100);
    platform::WriteWholeFile(path.c_str(), file.data(), file.size());
    {
        LoadClass files;
        platform::FakeAudioDevice device;
        int32_t result = -1;
        Sound sound(&device, &files, &result, 0);
        int n = sound.StreamFile(path.c_str(), -1, SOUND_LOOP);
        auto* buffer = static_cast<platform::FakeAudioBuffer*>(sound.Slot(n - 1).buffer);
        for (auto _ : state) {
            buffer->cursor = sound.Slot(n - 1).nextHalf ? 0 : 88204;
            sound.RefillPass();
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * 88200);
    }
    platform::RemoveTree(folder.c_str());
}
BENCHMARK(BM_RefillHalfBuffer);

// Six one-second buffers into a 44.1 kHz mix: all of the output's format (0), or of six others that
// are all resampled (1).
void BM_MixerPeriodAllSlots(benchmark::State& state)
{
    const platform::AudioFormat same = {2, 44100, 176400, 4, 16};
    const platform::AudioFormat others[6] = {
        {2, 22050, 88200, 4, 16}, {1, 22050, 44100, 2, 16}, {1, 11025, 11025, 1, 8},
        {2, 48000, 96000, 2, 8},  {1, 32000, 64000, 2, 16}, {2, 8000, 32000, 4, 16},
    };
    platform::AudioMixer mixer(44100);
    for (int i = 0; i < SOUND_SLOTS; i++) {
        const platform::AudioFormat& f = state.range(0) ? others[i] : same;
        platform::AudioBuffer* b = mixer.CreateBuffer(f, f.bytesPerSecond & ~7u, nullptr);
        uint8_t* p = nullptr;
        b->Lock(0, f.bytesPerSecond & ~7u, &p);
        for (uint32_t k = 0; k < (f.bytesPerSecond & ~7u); k++) p[k] = uint8_t(k * 37 + i);
        b->Unlock();
        b->SetVolume(-600);
        b->Play(true);
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024);
}
BENCHMARK(BM_MixerPeriodAllSlots)->Arg(0)->Arg(1);

}  // namespace
