// The audio mixer behind the SDL device: formats, resampling, volume, looping and play cursors; and
// the SDL device opening on the dummy driver and failing without one.
#include "platform/audio_mixer.h"
#include "platform/sdl_audio_device.h"
#include "tools/wave_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Fills a whole buffer through its lock.
void Fill(AudioBuffer* b, const std::vector<uint8_t>& bytes)
{
    uint8_t* p = nullptr;
    // A failed ASSERT returns from Fill, not from the test that called it, so the copy below never
    // runs with a null pointer but the test goes on with the failure recorded.
    ASSERT_EQ(b->Lock(0, uint32_t(bytes.size()), &p), AUDIO_OK);
    memcpy(p, bytes.data(), bytes.size());
    ASSERT_EQ(b->Unlock(), AUDIO_OK);
}

// Mixes the given number of stereo frames, two samples to a frame. The output starts out as 0x5555
// (21845), so a sample the mixer leaves unwritten cannot pass for silence.
std::vector<int16_t> Mix(AudioMixer& m, int frames)
{
    std::vector<int16_t> out(size_t(frames) * 2, 0x5555);
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, FormatsArriveAsStereoAtTheOutputRate)
{
    // 8-bit samples are centred on 0x80 and widened by 256: 0xFF gives 127 * 256 = 32512 and 0x00
    // gives -128 * 256 = -32768. A mono sample goes to both sides.
    const struct {
        const char* what;
        AudioFormat format;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> expected;  // the first frames out, left and right
    } cases[] = {
        {"16-bit stereo", PcmFormat(2, 16, 8000), SampleBytes({100, -200, 300, -400}), {100, -200, 300, -400}},
        {"16-bit mono", PcmFormat(1, 16, 8000), SampleBytes({1000, -1000}), {1000, 1000, -1000, -1000}},
        {"8-bit unsigned mono", PcmFormat(1, 8, 8000), {0x80, 0xFF, 0x00}, {0, 0, 32512, 32512, -32768, -32768}},
        {"8-bit stereo", PcmFormat(2, 8, 8000), {0x81, 0x7F}, {256, -256}},
        // Half the output rate: every second frame lies between two source frames.
        {"resampled", PcmFormat(1, 16, 4000), SampleBytes({0, 1000, -1000}), {0, 0, 500, 500, 1000, 1000, 0, 0, -1000, -1000}},
    };
    for (const auto& c : cases) {
        // A new mixer for each case: the buffers loop and are not released, so in a shared one the
        // earlier cases would be added to the later ones.
        AudioMixer mixer(8000);
        int result = -1;
        AudioBuffer* b = mixer.CreateBuffer(c.format, uint32_t(c.bytes.size()), &result);
        ASSERT_NE(b, nullptr) << c.what;
        Fill(b, c.bytes);
        b->Play(true);
        // Half the expected values is the frame count. The resampled row has ten, so five frames,
        // read at source positions 0, 0.5, 1, 1.5 and 2; the second is (0 + 1000) / 2 = 500.
        std::vector<int16_t> out = Mix(mixer, int(c.expected.size() / 2));
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// One buffer goes through all the steps, so each expectation depends on the cursor the previous
// Mix left behind. A Mix added or removed here shifts everything after it.
TEST(AudioMixer, VolumeLoopingAndCursor)
{
    AudioMixer mixer(44100);
    AudioBuffer* b = mixer.CreateBuffer(PcmFormat(2, 16, 44100), 16, nullptr);  // four frames
    ASSERT_NE(b, nullptr);
    Fill(b, SampleBytes({10000, -10000, 20000, -20000, 30000, -30000, 4000, -4000}));

    // Stopped buffers add nothing; the output is silence.
    EXPECT_EQ(Mix(mixer, 2), std::vector<int16_t>(4, 0));

    b->Play(true);
    // Volume counts in hundredths of a decibel: 10^(-602 / 2000) is about 0.5.
    b->SetVolume(-602);  // a half, near enough
    std::vector<int16_t> out = Mix(mixer, 6);
    const int16_t full[] = {10000, 20000, 30000, 4000, 10000, 20000};
    for (int i = 0; i < 6; i++) {
        // The tolerance is 0.2 percent of the full sample: 10000 must come out as 5000, give or
        // take 20.
        EXPECT_NEAR(out[2 * i], full[i] / 2, full[i] / 500) << i;
        EXPECT_NEAR(out[2 * i + 1], -full[i] / 2, full[i] / 500) << i;
    }
    uint32_t cursor = 99;
    ASSERT_EQ(b->GetCurrentPosition(&cursor), AUDIO_OK);
    // The cursor is in bytes and wraps with the loop: 6 mod 4 is frame 2, at 4 bytes a frame.
    EXPECT_EQ(cursor, 8u) << "six frames into a loop of four";

    // Silent keeps playing: the cursor goes on.
    b->SetVolume(AUDIO_VOLUME_SILENT - 5);
    EXPECT_EQ(Mix(mixer, 1), std::vector<int16_t>(2, 0));
    b->GetCurrentPosition(&cursor);
    EXPECT_EQ(cursor, 12u);

    // Not looping: it plays to its end and stops.
    b->SetVolume(AUDIO_VOLUME_FULL);
    // Play on a running buffer changes the looping but does not rewind: the cursor stays at byte
    // 12, so the last frame sounds once and silence follows.
    b->Play(false);
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{4000, -4000, 0, 0, 0, 0}));
    EXPECT_EQ(Mix(mixer, 1), std::vector<int16_t>(2, 0));
}

TEST(AudioMixer, BuffersAddUpAndClip)
{
    AudioMixer mixer(8000);
    AudioBuffer* a = mixer.CreateBuffer(PcmFormat(1, 16, 8000), 4, nullptr);
    AudioBuffer* b = mixer.CreateBuffer(PcmFormat(1, 16, 8000), 4, nullptr);
    Fill(a, SampleBytes({30000, -30000}));
    Fill(b, SampleBytes({10000, -100}));
    a->Play(true);
    b->Play(true);
    // The first sum, 40000, is clipped to 32767; the second, -30100, fits and stays exact.
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{32767, 32767, -30100, -30100}));
    mixer.ReleaseBuffer(a);
    EXPECT_EQ(mixer.BufferCount(), 1);
    // Two frames brought both loops back to their start, so the remaining buffer gives its first
    // sample again.
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{10000, 10000}));
}

TEST(AudioMixer, LocksAndFormatsAreChecked)
{
    AudioMixer mixer(8000);
    int result = 0;
    // 60 bytes are ten whole frames of three 16-bit channels, so the channel count alone is the
    // reason for the refusal.
    EXPECT_EQ(mixer.CreateBuffer(PcmFormat(3, 16, 44100), 60, &result), nullptr);
    EXPECT_EQ(result, AUDIO_INVALID);
    EXPECT_EQ(mixer.CreateBuffer(PcmFormat(2, 16, 44100), 6, &result), nullptr) << "not whole frames";
    EXPECT_EQ(mixer.CreateBuffer(PcmFormat(1, 24, 44100), 6, &result), nullptr);
    EXPECT_EQ(mixer.CreateBuffer(PcmFormat(1, 8, 500), 6, &result), nullptr);

    AudioBuffer* b = mixer.CreateBuffer(PcmFormat(1, 8, 8000), 8, &result);
    ASSERT_NE(b, nullptr);
    uint8_t* p = nullptr;
    // Offset 4 plus 5 bytes ends at 9, one past the buffer; the next lock ends exactly at 8 and is
    // allowed.
    EXPECT_EQ(b->Lock(4, 5, &p), AUDIO_INVALID);
    ASSERT_EQ(b->Lock(4, 4, &p), AUDIO_OK);
    EXPECT_EQ(p[0], 0x80) << "a new 8-bit buffer is silent";
    uint8_t* q = nullptr;
    // Refused although bytes 0 to 3 do not overlap the locked 4 to 7.
    EXPECT_EQ(b->Lock(0, 4, &q), AUDIO_INVALID) << "one lock at a time";
    memset(p, 0xC0, 4);
    b->Play(true);
    // These six frames reach bytes 4 and 5, which are already overwritten through the lock but
    // still play as silence. The cursor then stands at 6, leaving two new bytes for the Mix after
    // the unlock: (0xC0 - 0x80) * 256 = 16384.
    EXPECT_EQ(Mix(mixer, 6), std::vector<int16_t>(12, 0)) << "written bytes sound from the unlock on";
    EXPECT_EQ(b->Unlock(), AUDIO_OK);
    EXPECT_EQ(b->Unlock(), AUDIO_INVALID);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{16384, 16384, 16384, 16384}));
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndFailsWithoutADriver)
{
    const char* saved = getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the text getenv returned.
    std::string restore = saved ? saved : "";
    AudioFormat mix = PcmFormat(2, 16, 44100);
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlAudioDevice device;
        int result = -1;
        EXPECT_EQ(device.CreateBuffer(PcmFormat(1, 8, 8000), 8, &result), nullptr);
        EXPECT_EQ(result, AUDIO_NO_DEVICE) << "not open yet";
        ASSERT_EQ(device.Open(mix), AUDIO_OK);
        EXPECT_EQ(device.OutputRate(), 44100u);
        AudioBuffer* b = device.CreateBuffer(PcmFormat(1, 8, 8000), 8000, &result);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Play(true), AUDIO_OK);
        device.ReleaseBuffer(b);
        // A buffer left over is freed with the device.
        EXPECT_NE(device.CreateBuffer(PcmFormat(2, 16, 22050), 400, &result), nullptr);
    }
    {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        SdlAudioDevice device;
        EXPECT_EQ(device.Open(mix), AUDIO_NO_DEVICE);
        // A failed Open leaves the device closed, and trying again fails in the same way.
        EXPECT_EQ(device.Open(mix), AUDIO_NO_DEVICE);
        EXPECT_EQ(device.OutputRate(), 0u);
        int result = 0;
        EXPECT_EQ(device.CreateBuffer(PcmFormat(1, 8, 8000), 8, &result), nullptr);
    }
    if (saved) setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
