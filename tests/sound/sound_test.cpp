// The sound player over the fake device: buffer sizes, the fill rhythm of play-once and looping
// streams, slots, volumes, refused files and the refill thread.
#include "sound/sound.h"

#include "platform/clock.h"
#include "platform/fake_audio_device.h"
#include "sound/wave_header.h"
#include "tests/sound/sound_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using platform::AudioFormat;
using platform::FakeAudioBuffer;
using platform::FakeAudioDevice;

namespace {

// Plays generated WAVE and PSFWave files through a Sound whose device is a fake, so the tests can
// read the bytes it would play. A typical test writes a file into its folder, takes the stream
// number from StreamFile, moves the buffer's play cursor by hand and calls RefillPass, then
// compares the half just written with the source data or with DecodePsf's output. Stream numbers
// count from 1 and slots from 0, and the helpers convert between them. The SoundDecode tests call
// the static decoders directly and need neither device nor folder.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The player keeps working with the addresses of device and files, so both must outlive
        // it.
        sound = new Sound(&device, &folder.files, &result, 0);
        ASSERT_EQ(result, 0);
    }
    // Runs before the members are destroyed, so the player is gone before the device and the
    // folder it uses. Deleting null is harmless, which lets a test delete the player itself and
    // set the pointer to null.
    void TearDown() override { delete sound; }

    // The cast holds because every buffer of this fixture comes from the fake device. The result
    // is null once the stream has stopped, so check it before use.
    FakeAudioBuffer* Buffer(int number) { return static_cast<FakeAudioBuffer*>(sound->Slot(number - 1).buffer); }

    // Copies bytes half * size up to (half + 1) * size of the buffer. The stream must still have
    // its buffer.
    std::vector<uint8_t> Half(int number, int half)
    {
        FakeAudioBuffer* b = Buffer(number);
        uint32_t size = sound->Slot(number - 1).halfSize;
        return std::vector<uint8_t>(b->samples.begin() + half * size, b->samples.begin() + (half + 1) * size);
    }

    // Moves the play cursor out of the half the next fill writes and runs a pass of the refill thread.
    // The bytes of that half afterwards, or nothing when the stream has stopped.
    std::vector<uint8_t> NextFill(int number)
    {
        // A copy of the slot, because the pass changes the original: a fill moves nextHalf on and
        // a stop clears the buffer.
        StreamSlot slot = sound->Slot(number - 1);
        EXPECT_NE(slot.buffer, nullptr);
        if (!slot.buffer) return {};
        int half = slot.nextHalf;
        // To have half 0 written the cursor goes 4 bytes into the second half; to have half 1
        // written it goes to the start of the buffer.
        Buffer(number)->cursor = half == 0 ? slot.halfSize + 4 : 0;
        sound->RefillPass();
        // The pass may have stopped the stream, and then there is no buffer left to read.
        if (!sound->Slot(number - 1).buffer) return {};
        return Half(number, half);
    }

    // What a stream plays over the first fill and `more` fills after it.
    std::vector<uint8_t> Played(int number, int more)
    {
        // StreamFile has already filled half 0, so this one is read without a pass; the result is
        // more + 1 halves long.
        std::vector<uint8_t> out = Half(number, 0);
        for (int i = 0; i < more; i++) {
            std::vector<uint8_t> h = NextFill(number);
            out.insert(out.end(), h.begin(), h.end());
        }
        return out;
    }

    SoundFolder folder;
    FakeAudioDevice device;
    // Starts at -1 so that the 0 expected in SetUp must have been written by the constructor.
    int32_t result = -1;
    Sound* sound = nullptr;
};

// Appends whole copies until size is reached, then cuts the last one, so the result may end in the
// middle of a copy. The bytes must not be empty, or the loop never ends.
std::vector<uint8_t> Repeat(const std::vector<uint8_t>& bytes, size_t size)
{
    std::vector<uint8_t> out;
    while (out.size() < size) out.insert(out.end(), bytes.begin(), bytes.end());
    out.resize(size);
    return out;
}

}  // namespace

// Each expected length is the byte rate rounded down to a multiple of 8. Mono 16-bit at 22050 Hz
// makes 44100 bytes a second and gets 44096, two halves of 22048. For a PSFWave the byte rate is
// that of the decoded 16-bit sound.
TEST_F(SoundTest, BuffersHoldAboutASecondInTwoHalves)
{
    const struct {
        const char* name;
        bool psf;
        int channels, bits;
        uint32_t rate;
        uint32_t length;
    } cases[] = {
        {"stereo16.wav", false, 2, 16, 44100, 176400}, {"mono8.wav", false, 1, 8, 22050, 22048},
        {"mono16.wav", false, 1, 16, 11025, 22048},    {"stereo.psf", true, 2, 16, 44100, 176400},
        {"mono.psf", true, 1, 16, 22050, 44096},
    };
    for (const auto& c : cases) {
        AudioFormat f = PcmFormat(c.channels, c.bits, c.rate);
        std::vector<uint8_t> file = c.psf ? MakePsfWaveFile(PatternSamples(100, c.channels), c.channels, c.rate)
                                          : MakeWaveFile(f, std::vector<uint8_t>(400, 0x55));
        int n = sound->StreamFile(folder.Write(c.name, file).c_str(), -1, SOUND_PLAY_ONCE);
        ASSERT_GT(n, 0) << c.name;
        StreamSlot slot = sound->Slot(n - 1);
        FakeAudioBuffer* b = Buffer(n);
        EXPECT_EQ(b->samples.size(), c.length) << c.name;
        EXPECT_EQ(slot.halfSize, c.length / 2) << c.name;
        EXPECT_EQ(b->format.channels, c.channels) << c.name;
        EXPECT_EQ(b->format.bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(b->format.samplesPerSecond, c.rate) << c.name;
        // Only compressed streams have a decode buffer, so it tells the two kinds of file apart.
        EXPECT_EQ(slot.decodeBuffer != nullptr, c.psf) << c.name;
        // The device buffer loops even for a play-once stream, since the halves are refilled in
        // turn; the end of the sound is the player's to handle.
        EXPECT_TRUE(b->playing && b->looping) << c.name;
        sound->StopStream(n);
    }
}

// Stereo 16-bit at 44100 Hz is 176400 bytes a second. An eighth of that, 22050 compressed bytes,
// decodes at four bytes for each one to 88200, exactly one half.
TEST_F(SoundTest, PsfFirstFillReadsAnEighthOfTheByteRateAndGivesHalfABuffer)
{
    std::vector<uint8_t> file = MakePsfWaveFile(PatternSamples(44100, 2), 2, 44100);
    std::vector<uint8_t> data = PsfData(file);
    // 44100 stereo frames are 88200 samples, and each compressed byte holds two. That makes the
    // file exactly two fills long.
    ASSERT_EQ(data.size(), 44100u);
    int n = sound->StreamFile(folder.Write("one.psf", file).c_str(), -1, SOUND_PLAY_ONCE);
    ASSERT_EQ(n, 1);
    StreamSlot slot = sound->Slot(0);
    EXPECT_EQ(slot.position - slot.dataStart, 22050u);
    // The slot's own count and the file handle must agree, or the next fill would read from the
    // wrong place.
    EXPECT_EQ(slot.file->position, slot.position);
    std::vector<uint8_t> decoded = DecodePsf(data, 2);
    std::vector<uint8_t> first = Half(1, 0);
    ASSERT_EQ(first.size(), 88200u);
    EXPECT_TRUE(first == std::vector<uint8_t>(decoded.begin(), decoded.begin() + 88200));
    // The second fill goes on with the decoder state where the first left it.
    EXPECT_TRUE(NextFill(1) == std::vector<uint8_t>(decoded.begin() + 88200, decoded.end()));
}

// A play-once stream ends over three fills: the first takes the data and pads with silence, the
// second is all silence, the third stops. The silent half lets the data play out before the buffer
// is released.
TEST_F(SoundTest, PlayOnceShorterThanHalfABufferPlaysSilenceThenStops)
{
    // 16-bit silence is zero, 8-bit silence 0x80.
    const struct {
        const char* name;
        int bits;
        uint8_t silence;
    } cases[] = {{"short16.wav", 16, 0x00}, {"short8.wav", 8, 0x80}};
    for (const auto& c : cases) {
        std::vector<uint8_t> data(4000);
        for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(i * 31 + 1);
        int n = sound->StreamFile(folder.Write(c.name, MakeWaveFile(PcmFormat(2, c.bits, 44100), data)).c_str(), -1,
                                  SOUND_PLAY_ONCE);
        ASSERT_EQ(n, 1) << c.name;
        std::vector<uint8_t> expected = data;
        // The 4000 bytes fill only the start of the half; the rest must be the silence of that
        // sample size, because zero in 8-bit sound is full negative swing.
        expected.resize(sound->Slot(0).halfSize, c.silence);
        EXPECT_TRUE(Half(1, 0) == expected) << c.name;
        EXPECT_EQ(sound->Slot(0).file, nullptr) << "the fill that meets the end closes the file";

        std::vector<uint8_t> second = NextFill(1);
        EXPECT_TRUE(second == std::vector<uint8_t>(expected.size(), c.silence)) << c.name;
        // Taken before the third fill, because the count runs on over both cases and only the
        // difference matters.
        int released = device.Released();
        EXPECT_TRUE(NextFill(1).empty()) << c.name;
        EXPECT_EQ(sound->Slot(0).buffer, nullptr) << "the third fill stops the stream";
        EXPECT_EQ(device.Released(), released + 1);
        // Stopping a stream that has already ended must do no harm. The count is read after a
        // further pass and must be 0, and the next case expects slot 1 again.
        sound->StopStream(1);
        sound->RefillPass();
        EXPECT_EQ(sound->StreamCount(), 0);
    }
}

// A loop must join end to start without a gap or padding, wherever in a half the end falls. For a
// PSFWave the decoder must also go back to the zero state at the wrap, since the expected bytes
// repeat one decoding from zero.
TEST_F(SoundTest, LoopingWrapEqualsTheDataTwice)
{
    const struct {
        const char* name;
        bool psf;
        int channels;
        size_t frames;
    } cases[] = {
        {"loop16.wav", false, 1, 30000}, {"loop.psf", true, 1, 30000}, {"loopstereo.psf", true, 2, 20000},
        // Shorter than a half: the loop repeats within one fill.
        {"tiny.wav", false, 2, 700},     {"tiny.psf", true, 1, 3001},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> samples = PatternSamples(c.frames, c.channels);
        std::vector<uint8_t> file = c.psf ? MakePsfWaveFile(samples, c.channels, 44100)
                                          : MakeWaveFile(PcmFormat(c.channels, 16, 44100), SampleBytes(samples));
        // The compression loses detail, so a PSFWave is compared with its own decoding and not
        // with the samples it was made from.
        std::vector<uint8_t> once = c.psf ? DecodePsf(PsfData(file), c.channels) : SampleBytes(samples);
        int n = sound->StreamFile(folder.Write(c.name, file).c_str(), 100, SOUND_LOOP);
        ASSERT_EQ(n, 1) << c.name;
        size_t half = sound->Slot(0).halfSize;
        // Rounds up, so that two full rounds are covered. For loop16.wav, 60000 bytes and halves
        // of 44100 give (120000 + 44099) / 44100 = 3 fills after the first, 176400 bytes in all.
        // The 2800 bytes of tiny.wav go round more than 31 times within a single half.
        int fills = int((2 * once.size() + half - 1) / half);
        std::vector<uint8_t> played = Played(1, fills);
        EXPECT_TRUE(played == Repeat(once, played.size())) << c.name;
        // Unlike a play-once stream, a looping one keeps its file open past the end, because it
        // reads it again.
        EXPECT_NE(sound->Slot(0).file, nullptr) << c.name;
        sound->StopStream(1);
    }
}

// Streams take the lowest free slot. A seventh is refused with 0 and must give back both its
// buffer and its file.
TEST_F(SoundTest, SixSlotsAndOneMoreAnswersZero)
{
    std::string name = folder.Write("slot.wav", MakeWaveFile(PcmFormat(1, 16, 22050), std::vector<uint8_t>(100000, 1)));
    for (int i = 1; i <= SOUND_SLOTS; i++) EXPECT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_LOOP), i);
    EXPECT_EQ(sound->StreamCount(), SOUND_SLOTS);
    EXPECT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_LOOP), 0);
    EXPECT_EQ(device.Buffers().size(), size_t(SOUND_SLOTS)) << "the seventh buffer is released";
    // Nothing of the seventh stays open: the other 14 handles of the file layer are free.
    std::vector<FileHandle*> handles;
    // Each of the six looping streams holds one handle, so exactly the remainder must open. A
    // handle leaked by the refused stream would make the last Open fail.
    for (int i = 0; i < MAX_OPEN_FILES - SOUND_SLOTS; i++) handles.push_back(folder.files.Open(name.c_str(), 0));
    for (FileHandle* h : handles) EXPECT_NE(h, nullptr);
    for (FileHandle* h : handles) folder.files.Close(h);

    // A slot freed in the middle is used again before any later one.
    sound->StopStream(3);
    EXPECT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_LOOP), 3);
    // Freeing the last slot, followed by a pass, brings the count down to 5.
    sound->StopStream(6);
    sound->RefillPass();
    EXPECT_EQ(sound->StreamCount(), 5);
}

// Equal ratios of volume are equal steps of level: 2 lies 1430 above the floor of -10000, and 64,
// the sixth doubling of 1, lies 8583 above it. Volumes below 1 get the floor and volumes above 127
// the level of 127.
TEST_F(SoundTest, VolumeIsLogarithmicInHundredthsOfADecibel)
{
    FakeAudioBuffer buffer(PcmFormat(1, 8, 22050), 64);
    const struct {
        int volume;
        int32_t level;
    } cases[] = {{-5, -10000}, {0, -10000}, {1, -10000}, {2, -8570}, {64, -1417}, {127, -2}, {200, -2}};
    for (const auto& c : cases) {
        Sound::SetVolume(&buffer, c.volume);
        EXPECT_EQ(buffer.volume.load(), c.level) << c.volume;
    }

    // A stream starts at its volume, -1 standing for 127.
    std::string name = folder.Write("v.wav", MakeWaveFile(PcmFormat(1, 8, 22050), std::vector<uint8_t>(10, 1)));
    int a = sound->StreamFile(name.c_str(), -1, SOUND_PLAY_ONCE), b = sound->StreamFile(name.c_str(), 64, SOUND_PLAY_ONCE);
    EXPECT_EQ(Buffer(a)->volume.load(), -2);
    EXPECT_EQ(Buffer(b)->volume.load(), -1417);
}

// Each byte holds two 4-bit codes, the high one first: 0x70 from zero gives 12 and then holds it,
// where the other order would give 0 and then 12. In stereo the high code is the left side and the
// low one the right. Bit 8 of a code is the sign. The step index rises by 8 on a 7 and falls by 1
// on a 0, and it stays at 88 when it would pass it.
TEST(SoundDecode, SampleBytesOfCodes)
{
    const struct {
        const char* what;
        bool stereo;
        std::vector<uint8_t> in;
        PsfDecoderState start;
        std::vector<int16_t> samples;
        PsfDecoderState end;
    } cases[] = {
        {"0x70 mono", false, {0x70}, {0, 0, 0, 0}, {12, 12}, {12, 0, 7, 0}},
        {"sign bit", false, {0xF7}, {0, 0, 0, 0}, {-12, 16}, {16, 0, 16, 0}},
        {"0 and 8 hold", false, {0x08}, {-300, 0, 20, 0}, {-300, -300}, {-300, 0, 18, 0}},
        {"stereo", true, {0x7F, 0x00}, {0, 0, 0, 0}, {12, -12, 12, -12}, {12, -12, 7, 7}},
        {"clamped high", false, {0x77}, {32000, 0, 88, 0}, {32767, 32767}, {32767, 0, 88, 0}},
        {"clamped low", true, {0xFF}, {-32000, -32768, 88, 88}, {-32768, -32768}, {-32768, -32768, 88, 88}},
    };
    for (const auto& c : cases) {
        // Filled with 0xEE so that a byte the decoder leaves unwritten shows up as a wrong sample.
        std::vector<uint8_t> out(c.in.size() * 4, 0xEE);
        PsfDecoderState state = c.start;
        if (c.stereo) Sound::DecodeStereo(c.in.data(), uint32_t(c.in.size()), out.data(), &state);
        else Sound::DecodeMono(c.in.data(), uint32_t(c.in.size()), out.data(), &state);
        ASSERT_EQ(out.size(), c.samples.size() * 2) << c.what;
        for (size_t i = 0; i < c.samples.size(); i++) {
            EXPECT_EQ(out[2 * i], uint8_t(c.samples[i])) << c.what << " sample " << i;
            EXPECT_EQ(out[2 * i + 1], uint8_t(uint16_t(c.samples[i]) >> 8)) << c.what << " sample " << i;
        }
        // The end state matters as much as the samples, since the next fill continues from it.
        EXPECT_EQ(memcmp(&state, &c.end, sizeof state), 0)
            << c.what << ": " << state.leftPredictor << " " << state.rightPredictor << " " << state.leftStepIndex
            << " " << state.rightStepIndex;
    }
}

// Measures the loss as a signal-to-noise ratio, because the decoded samples are close to the
// originals but not equal to them.
TEST(SoundDecode, EncoderRoundTripKeepsTheSignal)
{
    // A tone and a sweep, alone and as the two sides of a stereo sound.
    std::vector<int16_t> tone, sweep;
    for (int i = 0; i < 44100; i++) {
        double t = i / 44100.0;
        tone.push_back(int16_t(12000 * std::sin(2 * 3.14159265 * 440 * t)));
        // The frequency is the slope of (100 + 2000 t) t, which is 100 + 4000 t, so the sweep runs
        // from 100 to 4100 Hz within the second. Faster changes are harder to follow with 4-bit
        // codes, hence its lower floor.
        sweep.push_back(int16_t(9000 * std::sin(2 * 3.14159265 * (100 + 2000 * t) * t)));
    }
    std::vector<int16_t> stereo;
    for (size_t i = 0; i < tone.size(); i++) {
        stereo.push_back(tone[i]);
        stereo.push_back(sweep[i]);
    }
    const struct {
        const char* what;
        const std::vector<int16_t>* samples;
        int channels;
        double floorDb;
    } cases[] = {{"tone", &tone, 1, 35}, {"sweep", &sweep, 1, 24}, {"stereo", &stereo, 2, 28}};
    for (const auto& c : cases) {
        PsfDecoderState encoder = {};
        std::vector<uint8_t> data = EncodePsfData(*c.samples, c.channels, &encoder);
        // Two samples go into each byte, whether they are neighbours in one channel or the two
        // sides of a frame.
        ASSERT_EQ(data.size(), c.samples->size() / 2) << c.what;
        std::vector<uint8_t> decoded(data.size() * 4);
        PsfDecoderState decoder = {};
        if (c.channels == 2) Sound::DecodeStereo(data.data(), uint32_t(data.size()), decoded.data(), &decoder);
        else Sound::DecodeMono(data.data(), uint32_t(data.size()), decoded.data(), &decoder);
        // The encoder must predict from what the decoder will have, not from the true samples; if
        // the two states drifted apart, the error would build up over the sound.
        EXPECT_EQ(memcmp(&encoder, &decoder, sizeof encoder), 0) << c.what << ": the encoder tracks the decoder";
        double signal = 0, noise = 0;
        for (size_t i = 0; i < c.samples->size(); i++) {
            // Puts the low and high byte together and narrows to 16 bits, which brings back the
            // sign.
            double s = (*c.samples)[i], d = int16_t(decoded[2 * i] | decoded[2 * i + 1] << 8);
            signal += s * s;
            noise += (s - d) * (s - d);
        }
        // The ratio of the summed squares in decibels: a floor of 35 allows noise of about 1/3162
        // of the signal's power.
        EXPECT_GT(10 * std::log10(signal / noise), c.floorDb) << c.what;
    }
}

// The entry for a block is the state before its first code, so decoding can begin at any block
// without the ones before it.
TEST(SoundDecode, BlockTableHoldsTheDecoderStateOfEachBlock)
{
    std::vector<uint8_t> file = MakePsfWaveFile(PatternSamples(30000, 2), 2, 22050);
    std::vector<uint8_t> data = PsfData(file);
    uint32_t block = PsfBlockBytes(2, 22050);
    // 11025 bytes hold 22050 samples, or 11025 stereo frames: half a second at 22050 Hz.
    ASSERT_EQ(block, 11025u);
    uint32_t table = uint32_t(file[44]) | uint32_t(file[45]) << 8;
    // 30000 compressed bytes make three blocks of 11025, 11025 and 7950 bytes, with an entry of 16
    // bytes for each.
    ASSERT_EQ(table, 16u * 3);
    PsfDecoderState state = {};
    std::vector<uint8_t> out(block * 4);
    for (uint32_t k = 0; k < 3; k++) {
        PsfDecoderState stored;
        memcpy(&stored, &file[48 + 16 * k], 16);
        // Compared before block k is decoded. The first entry must therefore be the zero state,
        // and each later one the state that the blocks before it left.
        EXPECT_EQ(memcmp(&stored, &state, 16), 0) << "block " << k;
        // The last block is shorter: 30000 - 22050 = 7950 bytes.
        uint32_t n = std::min<uint32_t>(block, uint32_t(data.size()) - k * block);
        // The output is overwritten each round; only the state carried on matters here.
        Sound::DecodeStereo(&data[k * block], n, out.data(), &state);
    }
}

// The data must be found whatever size the format chunk has and whatever chunks come before it.
TEST_F(SoundTest, WaveChunksAreWalked)
{
    std::vector<uint8_t> data = SampleBytes(PatternSamples(500, 2));
    // The three bytes of JUNK make an odd chunk, which RIFF pads to an even length. A reader that
    // skips only three bytes would look for the next chunk one byte too early.
    WaveChunk fact{"fact", {0x10, 0x27, 0, 0}}, junk{"JUNK", {1, 2, 3}}, list{"LIST", std::vector<uint8_t>(64, 0x77)};
    const struct {
        const char* what;
        WaveLayout layout;
    } cases[] = {
        {"format of 16 bytes", {16, 1, {}, {}}},
        {"format of 18 bytes", {18, 1, {}, {}}},
        {"extensible format of 40 bytes", {40, 1, {}, {}}},
        {"fact chunk before the data", {16, 1, {fact}, {}}},
        {"odd chunk padded", {18, 1, {junk, fact}, {}}},
        {"chunk after the data is not played", {16, 1, {}, {list}}},
    };
    for (const auto& c : cases) {
        int n = sound->StreamFile(folder.Write("chunks.wav", MakeWaveFile(PcmFormat(2, 16, 44100), data, c.layout)).c_str(),
                                  -1, SOUND_PLAY_ONCE);
        ASSERT_EQ(n, 1) << c.what;
        std::vector<uint8_t> expected = data;
        // The 2000 bytes of data are followed by silence up to the end of the half. The 0x77 bytes
        // of a chunk after the data would show up here if they were played.
        expected.resize(sound->Slot(0).halfSize, 0);
        EXPECT_TRUE(Half(1, 0) == expected) << c.what;
        sound->StopStream(1);
    }
}

// Each case damages one property of a sound file that would otherwise play, so that a refusal
// points to a single check.
TEST_F(SoundTest, FilesOfAnotherKindAreRefused)
{
    std::vector<uint8_t> data(400, 0x40);
    // The changes write at fixed offsets that fit a format chunk of 16 bytes: channels at 22, rate
    // at 24, bytes per second at 28, block align at 32, bits at 34 and the data chunk's name at
    // 36.
    auto wave = [&](void (*change)(std::vector<uint8_t>&), uint16_t tag = 1, uint16_t formatSize = 16) {
        std::vector<uint8_t> f = MakeWaveFile(PcmFormat(2, 16, 44100), data, {formatSize, tag, {}, {}});
        if (change) change(f);
        return f;
    };
    // A PSFWave keeps the length of its block table in bytes 44 to 47. Setting the top byte sends
    // the table far past the end, and cutting the file to 46 bytes leaves only half of the length.
    auto psf = [&](void (*change)(std::vector<uint8_t>&)) {
        std::vector<uint8_t> f = MakePsfWaveFile(PatternSamples(400, 2), 2, 44100);
        if (change) change(f);
        return f;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"IEEE float", wave(nullptr, 3)},
        {"IMA ADPCM", wave(nullptr, 0x11)},
        {"extensible float", wave(nullptr, 3, 40)},
        {"no channels", wave([](std::vector<uint8_t>& f) { f[22] = 0; })},
        {"three channels", wave([](std::vector<uint8_t>& f) { f[22] = 3; })},
        {"12 bits", wave([](std::vector<uint8_t>& f) { f[34] = 12; })},
        {"block align", wave([](std::vector<uint8_t>& f) { f[32] = 2; })},
        {"bytes per second", wave([](std::vector<uint8_t>& f) { f[28] ^= 1; })},
        {"rate 0", wave([](std::vector<uint8_t>& f) { memset(&f[24], 0, 8); })},
        {"no data chunk", wave([](std::vector<uint8_t>& f) { memcpy(&f[36], "dat4", 4); })},
        {"foreign magic", wave([](std::vector<uint8_t>& f) { memcpy(&f[8], "WAVEfmX", 7); })},
        {"shorter than a header", wave([](std::vector<uint8_t>& f) { f.resize(40); })},
        {"format chunk too short", wave([](std::vector<uint8_t>& f) { f[16] = 14; })},
        {"psf of 8 bits", psf([](std::vector<uint8_t>& f) { f[34] = 8; })},
        {"psf of three channels", psf([](std::vector<uint8_t>& f) { f[22] = 3; })},
        {"psf table past the end", psf([](std::vector<uint8_t>& f) { f[47] = 0x7F; })},
        {"psf without table length", psf([](std::vector<uint8_t>& f) { f.resize(46); })},
    };
    for (const auto& c : cases) {
        // The same name is used for every case, so each one replaces the file before it.
        EXPECT_EQ(sound->StreamFile(folder.Write("bad.wav", c.file).c_str(), -1, SOUND_PLAY_ONCE), 0) << c.what;
        EXPECT_EQ(sound->ErrorCode(), SOUND_ERROR_KIND) << c.what;
        EXPECT_STREQ(sound->ErrorContext(), "Sound::_LoadSample") << c.what;
    }
    // The refusal comes before any device buffer is left behind.
    EXPECT_TRUE(device.Buffers().empty());
    // A missing file has an error code of its own, apart from that of a file of the wrong kind.
    EXPECT_EQ(sound->StreamFile("missing.wav", -1, SOUND_PLAY_ONCE), 0);
    EXPECT_EQ(sound->ErrorCode(), SOUND_ERROR_OPEN);
    // Nothing stays open: every handle of the file layer is free again.
    std::string any = folder.Write("any.wav", data);
    std::vector<FileHandle*> handles;
    // Opens as many files as the layer allows, which works only if each refused file was closed.
    for (int i = 0; i < MAX_OPEN_FILES; i++) handles.push_back(folder.files.Open(any.c_str(), 0));
    for (FileHandle* h : handles) EXPECT_NE(h, nullptr);
    for (FileHandle* h : handles) folder.files.Close(h);
}

TEST_F(SoundTest, StoppingIsHarmlessTwiceAndOutsideTheStreams)
{
    std::string name = folder.Write("s.wav", MakeWaveFile(PcmFormat(1, 16, 8000), std::vector<uint8_t>(50000, 3)));
    int n = sound->StreamFile(name.c_str(), -1, SOUND_LOOP);
    ASSERT_EQ(n, 1);
    FakeAudioBuffer* b = Buffer(n);
    // The numbers cover zero, a negative one, the one just after the last stream and one beyond
    // all the slots.
    for (int number : {0, -1, 2, 7}) sound->StopStream(number);
    EXPECT_TRUE(b->playing) << "numbers outside the streams are ignored";
    sound->StopStream(n);
    EXPECT_TRUE(device.Buffers().empty());
    sound->StopStream(n);
    // The second stop must not release the buffer again.
    EXPECT_EQ(device.Released(), 1);
    // The pass still answers 1 with its only stream gone.
    EXPECT_EQ(sound->RefillPass(), 1);
}

// A buffer that was created but could not be filled still counts as a stream: the caller gets its
// number and must stop it, while the error tells what went wrong.
TEST_F(SoundTest, FirstFillThatCannotLockKeepsItsSlotUntilStopped)
{
    std::string name = folder.Write("l.wav", MakeWaveFile(PcmFormat(1, 16, 8000), std::vector<uint8_t>(500, 3)));
    device.newLockResult = platform::AUDIO_FAILED;
    EXPECT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_PLAY_ONCE), 1);
    EXPECT_STREQ(sound->ErrorContext(), "Sound::FillBuffer - Lock");
    EXPECT_EQ(sound->ErrorCode(), platform::AUDIO_FAILED);
    EXPECT_FALSE(Buffer(1)->playing);
    device.newLockResult = platform::AUDIO_OK;
    // A pass does not free the slot, so the next stream gets number 2.
    sound->RefillPass();
    EXPECT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_PLAY_ONCE), 2);
    sound->StopStream(1);
    sound->StopStream(2);
    EXPECT_TRUE(device.Buffers().empty());
}

// One stream is stopped by hand and the destructor must release the other three, which makes four
// releases in all and none of them twice.
TEST_F(SoundTest, ShutdownStopsTheThreadAndReleasesEveryStream)
{
    std::string name = folder.Write("d.psf", MakePsfWaveFile(PatternSamples(60000, 2), 2, 44100));
    for (int i = 0; i < 4; i++) ASSERT_EQ(sound->StreamFile(name.c_str(), -1, i % 2), i + 1);
    sound->StopStream(2);
    EXPECT_TRUE(sound->ThreadRunning());
    delete sound;
    // Keeps TearDown from deleting the player a second time.
    sound = nullptr;
    EXPECT_TRUE(device.Buffers().empty());
    EXPECT_EQ(device.Released(), 4);
}

TEST_F(SoundTest, RefillThreadFillsOnItsOwnAndEndsOnAFailedCursor)
{
    std::string name = folder.Write("t.wav", MakeWaveFile(PcmFormat(2, 16, 44100), std::vector<uint8_t>(400000, 9)));
    ASSERT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_LOOP), 1);
    // Polls every 5 ms for up to about two seconds, then asks once more, so a slow thread gets
    // time but a stuck one fails the test instead of hanging it.
    auto waitFor = [](auto done) {
        for (int i = 0; i < 400 && !done(); i++) platform::SleepMs(5);
        return done();
    };
    // The second half is written while the first plays.
    Buffer(1)->cursor = 0;
    // A cursor in the first half lets the thread write the second, after which half 0 is next. No
    // test code calls RefillPass here, so the thread must have done it.
    EXPECT_TRUE(waitFor([&] { return sound->Slot(0).nextHalf == 0; }));

    Buffer(1)->positionResult = platform::AUDIO_FAILED;
    // Waits for the thread to end before looking at the slot, so the stop of the stream is
    // complete by then.
    EXPECT_TRUE(waitFor([&] { return !sound->ThreadRunning(); }));
    EXPECT_EQ(sound->Slot(0).buffer, nullptr) << "the stream whose cursor failed is stopped";
    EXPECT_TRUE(device.Buffers().empty());

    // The next stream starts the thread again.
    ASSERT_EQ(sound->StreamFile(name.c_str(), -1, SOUND_LOOP), 1);
    EXPECT_TRUE(sound->ThreadRunning());
    Buffer(1)->cursor = 0;
    EXPECT_TRUE(waitFor([&] { return sound->Slot(0).nextHalf == 0; }));
}

// Both a null device and one that fails to open leave a usable object that refuses every stream
// with an error.
TEST(SoundSetUp, WithoutADeviceNothingPlays)
{
    SoundFolder folder;
    std::string name = folder.Write("x.wav", MakeWaveFile(PcmFormat(1, 8, 8000), std::vector<uint8_t>(10, 1)));
    FakeAudioDevice refusing;
    refusing.openResult = platform::AUDIO_NO_DEVICE;
    for (platform::AudioDevice* device : {static_cast<platform::AudioDevice*>(nullptr), static_cast<platform::AudioDevice*>(&refusing)}) {
        // Starts at 0, the value for success, so the error expected below must come from the
        // constructor.
        int32_t result = 0;
        Sound sound(device, &folder.files, &result, 0);
        EXPECT_EQ(result, platform::AUDIO_NO_DEVICE);
        EXPECT_STREQ(sound.ErrorContext(), "Sound::Sound");
        EXPECT_EQ(sound.StreamFile(name.c_str(), -1, SOUND_PLAY_ONCE), 0);
        EXPECT_EQ(sound.ErrorCode(), SOUND_ERROR_NO_SOUND);
        EXPECT_STREQ(sound.ErrorContext(), "Sound::StreamFile");
    }

    // A buffer that cannot be made: the device's result, and the file is closed again.
    FakeAudioDevice device;
    device.createResult = platform::AUDIO_FAILED;
    int32_t result = -1;
    Sound sound(&device, &folder.files, &result, 1);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(device.mixFormat.samplesPerSecond, 44100u);
    EXPECT_EQ(device.mixFormat.channels, 2);
    EXPECT_EQ(sound.StreamFile(name.c_str(), -1, SOUND_PLAY_ONCE), 0);
    EXPECT_STREQ(sound.ErrorContext(), "Sound::_LoadSample - CreateSoundBuffer");
    EXPECT_EQ(sound.ErrorCode(), platform::AUDIO_FAILED);
    // A stream that failed to start must not leave the refill thread running.
    EXPECT_FALSE(sound.ThreadRunning());
}
