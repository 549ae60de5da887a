// The whole road to an output: a stream through the SDL audio device lands in the file of SDL's disk
// audio driver. Runs as a test of its own with SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE set.
#include "platform/file.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/sdl_audio_device.h"
#include "sound/sound.h"
#include "tests/sound/sound_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

TEST(SoundDiskAudio, OutputFileHoldsTheStreamedSamples)
{
    std::string out = platform::GetEnv("SDL_DISKAUDIOFILE");
    if (platform::GetEnv("SDL_AUDIODRIVER") != "disk" || out.empty())
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE";
    platform::RemoveFile(out.c_str());

    // A fifth of a second at the device's own format, so that the samples arrive as they are, scaled
    // only by the full volume of -0.02 dB.
    SoundFolder folder;
    const size_t frames = 8820;
    std::vector<int16_t> samples = PatternSamples(frames, 2);
    std::string name = folder.Write("e2e.wav", MakeWaveFile(PcmFormat(2, 16, 44100), SampleBytes(samples)));
    {
        platform::SdlAudioDevice device;
        int32_t result = -1;
        Sound sound(&device, &folder.files, &result, 0);
        ASSERT_EQ(result, 0);
        ASSERT_EQ(device.OutputRate(), 44100u);
        ASSERT_EQ(sound.StreamFile(name.c_str(), -1, SOUND_PLAY_ONCE), 1);
        // The third fill stops the stream once the play cursor has passed the middle of the buffer.
        for (int i = 0; i < 1000 && sound.Slot(0).buffer; i++) platform::SleepMs(5);
        EXPECT_EQ(sound.Slot(0).buffer, nullptr);
    }

    std::vector<unsigned char> bytes;
    ASSERT_TRUE(platform::ReadWholeFile(out.c_str(), &bytes));
    std::vector<int16_t> output(bytes.size() / 2);
    for (size_t i = 0; i < output.size(); i++) output[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    size_t start = 0;
    while (start < output.size() && output[start] == 0) start++;
    ASSERT_LT(start, output.size()) << "the output is silent";
    ASSERT_EQ(start % 2, 0u) << "the first frame begins with its left sample";
    ASSERT_GE(output.size() - start, samples.size()) << "the output ends inside the sound";

    const double gain = std::pow(10.0, -2 / 2000.0);
    int wrong = 0;
    for (size_t i = 0; i < samples.size(); i++)
        if (std::fabs(output[start + i] - samples[i] * gain) > 1.5 && wrong++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << output[start + i] << " for " << samples[i];
    EXPECT_EQ(wrong, 0);
    // Silence follows: the rest of the half, then the half of silence before the stream stops.
    size_t after = start + samples.size(), end = std::min(output.size(), after + 2 * 13230);
    for (size_t i = after; i < end; i++) ASSERT_EQ(output[i], 0) << "sample " << i - after << " after the sound";
    platform::RemoveFile(out.c_str());
}
