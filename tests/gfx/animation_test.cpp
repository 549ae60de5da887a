// Animations made by our .ani writer: loading, the 5-6-5 conversion, bounds, players and drawing.
#include "core/load_class.h"
#include "gfx/animation.h"
#include "gfx/canvas.h"
#include "platform/file.h"
#include "tools/ani_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten 2 x 1 frames of 16-bit pixels; frame i holds the pixels 0x100 + i, 0x200 + i.
AniFile TenFrames(std::vector<AniSequence> sequences, int version = 2)
{
    AniFile f;
    f.version = version;
    f.descriptor.bitsPerPixel = 16;
    f.sequences = std::move(sequences);
    // The low byte of both pixels is the frame number, and pixels are stored low byte first: frame
    // 9 holds the bytes 09 01 09 02. One byte is therefore enough to tell which frame a test is
    // reading.
    for (int i = 0; i < 10; i++) f.frames.push_back(MakeAniFrame16(2, 1, {uint16_t(0x100 + i), uint16_t(0x200 + i)}));
    return f;
}

// Writes the file into memory and loads it from there. The caller deletes the result, also when
// the load reports an error. The bytes and the fallback canvas end with this call, so the
// animation must not refer to either of them later. A test that wants 5-6-5 pixels passes its own
// canvas, because the conversion happens during loading.
Animation* Load(const AniFile& f, int* error, Canvas* canvas = nullptr)
{
    std::vector<uint8_t> bytes = WriteAniFile(f);
    Canvas fallback;
    return new Animation(canvas ? canvas : &fallback, bytes.data(), bytes.size(), "test.ani", error);
}

// The frame after each of `steps` updates 100 ms apart (-1: stopped).
std::vector<int> Frames(Animation& a, int player, int steps, uint32_t start = 1000)
{
    // The player's clock must already run. After a first update at 900, the default start of 1000
    // makes every update here exactly one period of a sequence at ten frames per second.
    std::vector<int> out;
    for (int i = 0; i < steps; i++) {
        a.UpdateAt(player, start + 100u * uint32_t(i), nullptr, nullptr);
        out.push_back(a.Instance(player)->playing ? a.Instance(player)->currentFrame : -1);
    }
    return out;
}

}  // namespace

TEST(Animation, PhaseSequencesAtTenFramesPerSecond)
{
    // Play shows the first frame itself, so `frames` begins with the one after it. Repeat 2 over
    // 0..3 gives 0 1 2 3 0 1 2 3 and then 6. With ping-pong the way back is the second pass, and
    // the turning frame is not shown twice: 0 1 2 3 2 1 0, then 6. Repeat 0 moves on after one
    // pass, and the last phase is followed by the first. Reaching the phase with repeat 255 stops
    // the player before its frame 4 is seen.
    struct Case {
        const char* what;
        // In order: first frame, last frame, repeat count, ping-pong flag. In the wrapping case
        // 8..11 runs over ten frames: 9 is followed by 0 and 1, and then by 2 rather than 8,
        // because the wrapped number does not meet the last frame 11.
        std::vector<AniPhase> phases;
        std::vector<int> frames;  // after each step
    } cases[] = {
        {"repeat twice, then the next phase", {{0, 3, 2, 0}, {6, 7, 1, 0}}, {1, 2, 3, 0, 1, 2, 3, 6, 7, 0, 1}},
        {"ping-pong", {{0, 3, 2, 1}, {6, 6, 0, 0}}, {1, 2, 3, 2, 1, 0, 6, 0, 1}},
        {"backwards range loops alone", {{5, 2, 0, 0}}, {4, 3, 2, 5, 4, 3, 2, 5}},
        {"two phases loop", {{0, 1, 0, 0}, {2, 3, 0, 0}}, {1, 2, 3, 0, 1, 2, 3, 0}},
        {"repeat 255 stops", {{0, 1, 0, 0}, {2, 3, 0, 0}, {4, 4, 255, 0}}, {1, 2, 3, -1, -1}},
        {"steps wrap over the whole frame table", {{8, 11, 0, 0}}, {9, 0, 1, 2}},
        {"unused phases are skipped", {{0, 0, 0, 0}, {ANI_PHASE_UNUSED, 0, 0, 0}, {3, 3, 0, 0}}, {3, 0, 3, 0}},
        {"more than 127 repeats is one pass", {{0, 1, 200, 0}, {5, 5, 0, 0}}, {1, 5, 0}},
    };
    for (const Case& c : cases) {
        AniSequence seq = MakeAniSequence("run", 10, {});
        // Only the slots a case names are filled; the others stay as the helper made them for an
        // empty phase list. The gap in the unused-phase case is written explicitly.
        for (size_t i = 0; i < c.phases.size(); i++) seq.phases[i] = c.phases[i];
        int error = -1;
        Animation* a = Load(TenFrames({seq}), &error);
        ASSERT_EQ(error, 0);
        int p = a->NewInstance(-1);
        ASSERT_EQ(a->Play(p, 0), 1) << c.what;
        EXPECT_EQ(a->Instance(p)->currentFrame, c.phases[0].firstFrame);
        a->UpdateAt(p, 900, nullptr, nullptr);  // starts the clock only: the first step is due at 1000
        EXPECT_EQ(a->Instance(p)->currentFrame, c.phases[0].firstFrame);
        // Frames are compared as a whole list, so a wrong step shows together with the steps
        // around it.
        EXPECT_EQ(Frames(*a, p, int(c.frames.size())), c.frames) << c.what;
        delete a;
    }
}

// Time is an unsigned 32-bit millisecond count, so elapsed time has to be taken as a wrapping
// difference: t0 + 250 is the small number 122, yet it lies 250 ms after t0.
TEST(Animation, ClockStartsFirstThenCatchesUpAcrossTheWrap)
{
    int error = -1;
    Animation* a = Load(TenFrames({MakeAniSequence("run", 10, {{0, 9, 0, 0}}, 1.5, -2.0)}), &error);
    ASSERT_EQ(error, 0);
    int p = a->NewInstance(-1);
    a->Play(p, 0);
    uint32_t t0 = 0xFFFFFF80u;  // 128 ms before the clock wraps
    double x = -1, y = -1;
    // The first update only starts the clock, but it still writes the movement: x goes from -1 to
    // 0 although no step was made.
    EXPECT_EQ(a->UpdateAt(p, t0, &x, &y), 1);
    EXPECT_EQ(a->Instance(p)->currentFrame, 0);
    EXPECT_EQ(x, 0.0);
    // 250 ms hold two periods of 100 ms, and each step moves by (1.5, -2.0), which gives (3.0,
    // -4.0). The 50 ms left over are kept, not dropped.
    a->UpdateAt(p, t0 + 250, &x, &y);  // past the wrap: two steps
    EXPECT_EQ(a->Instance(p)->currentFrame, 2);
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, -4.0);
    // Because of the kept 50 ms the third step falls due 300 ms after the start, not 350: one
    // millisecond earlier nothing moves.
    a->UpdateAt(p, t0 + 299, &x, &y);
    EXPECT_EQ(a->Instance(p)->currentFrame, 2);
    a->UpdateAt(p, t0 + 300, &x, &y);
    EXPECT_EQ(a->Instance(p)->currentFrame, 3);
    delete a;
}

TEST(Animation, PlayOfThePlayingSequenceDoesNotRestartAndHeldStills)
{
    int error = -1;
    Animation* a = Load(TenFrames({MakeAniSequence("walk", 10, {{0, 9, 0, 0}}), MakeAniSequence("", 10, {{5, 5, 0, 0}}),
                                   MakeAniSequence("still", 10, {{4, 4, 0, 0}})}),
                        &error);
    ASSERT_EQ(error, 0);
    int p = a->NewInstance(-1);
    a->Play(p, 0);
    // Zero is a valid start time, so it must not be taken for a clock that has not started. The
    // next update, 300 ms later, makes three steps.
    a->UpdateAt(p, 0, nullptr, nullptr);
    a->UpdateAt(p, 300, nullptr, nullptr);
    EXPECT_EQ(a->Instance(p)->currentFrame, 3);
    // Asking again for the running sequence succeeds without touching frame or clock, so a caller
    // may do it on every game frame.
    EXPECT_EQ(a->Play(p, 0), 1);
    a->UpdateAt(p, 300, nullptr, nullptr);
    EXPECT_EQ(a->Instance(p)->currentFrame, 3);  // not restarted
    EXPECT_EQ(a->Play(p, -1), 1);                // -1 restarts at phase 0
    EXPECT_EQ(a->Instance(p)->currentFrame, 0);
    // Play returns 1 here too, so its result does not tell whether the sequence changed; the
    // instance's own sequence number does.
    EXPECT_EQ(a->Play(p, 1), 1);                 // an unnamed sequence is not taken
    EXPECT_EQ(a->Instance(p)->sequence, 0);

    // One used phase of one still frame: the second pass holds the player.
    a->Play(p, 2);
    // Play gave the player a new sequence, so this update starts the clock again. The step at 1100
    // ends the first pass and still returns 1; the step at 1200 ends the second and sets `held`. A
    // held player counts as playing, but its updates return 0.
    a->UpdateAt(p, 1000, nullptr, nullptr);
    EXPECT_EQ(a->UpdateAt(p, 1100, nullptr, nullptr), 1);
    EXPECT_FALSE(a->Instance(p)->held);
    a->UpdateAt(p, 1200, nullptr, nullptr);
    EXPECT_TRUE(a->Instance(p)->held);
    EXPECT_TRUE(a->Instance(p)->playing);
    EXPECT_EQ(a->Instance(p)->currentFrame, 4);
    EXPECT_EQ(a->Update(p), 0);

    a->Stop(p);
    EXPECT_FALSE(a->Instance(p)->playing);
    // Player numbers outside the table and freed players are refused with 0, so a stale number
    // does no harm.
    EXPECT_EQ(a->Play(99, 0), 0);  // outside the table
    EXPECT_EQ(a->Update(99), 0);
    a->FreeInstance(p);
    EXPECT_EQ(a->Play(p, 0), 0);
    delete a;
}

// When the wanted place lies beyond the table, the new capacity is that place plus 20: place 0
// gives 20, place 20 gives 40, and place 45 gives 65. Passing -1 takes the lowest free place,
// which is 7 once that player is freed. Other negative numbers return -1 and create nothing.
TEST(Animation, PlayerTableGrowsByTwenty)
{
    int error = -1;
    Animation* a = Load(TenFrames({MakeAniSequence("run", 10, {{0, 9, 0, 0}})}), &error);
    EXPECT_EQ(a->NewInstance(-1), 0);
    EXPECT_EQ(a->InstanceCapacity(), 20);
    for (int i = 1; i < 20; i++) EXPECT_EQ(a->NewInstance(-1), i);
    EXPECT_EQ(a->NewInstance(-1), 20);
    EXPECT_EQ(a->InstanceCapacity(), 40);
    a->FreeInstance(7);
    EXPECT_EQ(a->NewInstance(-1), 7);
    EXPECT_EQ(a->NewInstance(45), 45);
    EXPECT_EQ(a->InstanceCapacity(), 65);
    EXPECT_EQ(a->NewInstance(-5), -1);
    delete a;
}

TEST(AnimationLoad, CountsVersionsAndBadFiles)
{
    int error = -1;
    // No sequences: four zeroed ones; playing one holds frame 0 instead of dividing by a rate of 0.
    Animation* a = Load(TenFrames({}), &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(a->SequenceCount(), 4);
    int p = a->NewInstance(-1);
    EXPECT_EQ(a->Play(p, -1), 1);
    a->UpdateAt(p, 0, nullptr, nullptr);
    // A zeroed sequence has rate 0, so even five seconds bring no step and the update reports 0.
    EXPECT_EQ(a->UpdateAt(p, 5000, nullptr, nullptr), 0);
    EXPECT_EQ(a->Instance(p)->currentFrame, 0);
    delete a;

    // Version 0: six phases, the rate per millisecond; version 1: 16-bit sizes.
    AniFile v0 = TenFrames({MakeAniSequence("old", 12, {{1, 2, 3, 1}, {4, 4, 0, 0}}, 0.5, 0.25)}, 0);
    a = Load(v0, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(a->Version(), 0);
    ASSERT_EQ(a->FrameCount(), 10);
    EXPECT_EQ(a->Sequence(0)->framesPerSecond, 12);
    EXPECT_STREQ(a->Sequence(0)->name, "old");
    EXPECT_EQ(a->Sequence(0)->phases[0].repeatCount, 3);
    EXPECT_EQ(a->Sequence(0)->phases[0].pingPong, 1);
    EXPECT_EQ(a->Sequence(0)->phases[1].firstFrame, 4);
    EXPECT_FALSE(a->Sequence(0)->phases[6].Used());
    EXPECT_EQ(a->Sequence(0)->stepX, 0.5);
    // Two 16-bit pixels make four bytes. The first pixel of frame 9 is 0x109, so its bytes are 09
    // and 01.
    EXPECT_EQ(a->FrameSize(9), 4u);
    EXPECT_EQ(a->FrameData(9)[0], 0x09);
    EXPECT_EQ(a->FrameData(9)[1], 0x01);
    delete a;
    a = Load(TenFrames({MakeAniSequence("one", 5, {{0, 1, 0, 0}})}, 1), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(a->Version(), 1);
    // Byte 2 is the low byte of the second pixel, 0x203. It comes out right only if the frames
    // before it were read with the right sizes.
    EXPECT_EQ(a->FrameData(3)[2], 0x03);
    delete a;

    struct Bad {
        const char* what;
        AniFile file;
        size_t cut;  // bytes cut off the end
    };
    AniFile tooMany = TenFrames({});
    // The count is set apart from the sequence list, which stays empty, so the count alone is what
    // makes this file bad.
    tooMany.sequenceCount = 501;
    AniFile tableShort = TenFrames({});
    tableShort.frames.resize(3);
    std::vector<uint8_t> tail = WriteAniFile(tableShort);
    AniFile sizesBeyond = TenFrames({MakeAniSequence("run", 10, {{0, 9, 0, 0}})});
    AniFile paletteMissing = TenFrames({});
    paletteMissing.descriptor.bitsPerPixel = 8;
    // The frame tables take 12 bytes a frame and the pixels 4, so three frames end in 36 + 12
    // bytes. Cutting 28 of them removes all the pixels and 16 bytes of the tables, leaving 20. The
    // header case keeps just 10 bytes of the file.
    Bad bad[] = {
        {"501 sequences", tooMany, 0},
        {"frame data cut", sizesBeyond, 1},
        {"tables cut", tableShort, 3 * 4 + 3 * 12 - 20},
        {"8-bit without its palette", paletteMissing, 0},
        {"header cut", tooMany, WriteAniFile(tooMany).size() - 10},
    };
    for (Bad& b : bad) {
        std::vector<uint8_t> bytes = WriteAniFile(b.file);
        bytes.resize(bytes.size() - b.cut);
        Canvas canvas;
        // The code is reset for each case, otherwise the value left by the case before could hide
        // a constructor that sets none.
        error = -1;
        Animation an(&canvas, bytes.data(), bytes.size(), "bad.ani", &error);
        EXPECT_EQ(error, ANI_ERROR_INVALID) << b.what;
        EXPECT_EQ(an.FrameCount(), 0) << b.what;
        EXPECT_EQ(an.NewInstance(-1), 0);  // still safe to use
        an.Draw(&canvas, 0, 0, 0);
    }

    std::string dir = platform::MakeTempDir("twkani");
    Canvas canvas;
    // Without a file layer the path is opened on disk and a missing file has its own code. Through
    // the layer the same missing file is reported as invalid, so callers cannot tell it from a
    // damaged one.
    Animation missing(&canvas, nullptr, (dir + "/none.ani").c_str(), &error);
    EXPECT_EQ(error, ANI_ERROR_OPEN_DISK);
    LoadClass files;
    Animation missingInPacks(&canvas, &files, (dir + "/none.ani").c_str(), &error);
    EXPECT_EQ(error, ANI_ERROR_INVALID);

    // From disk and through the file layer.
    ASSERT_EQ(SaveAniFile((dir + "/walk.ani").c_str(), sizesBeyond), 1);
    Animation disk(&canvas, nullptr, (dir + "/walk.ani").c_str(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(disk.FrameCount(), 10);
    Animation layered(&canvas, &files, (dir + "/walk.ani").c_str(), &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(layered.FrameCount(), 10);
    platform::RemoveTree(dir.c_str());
}

TEST(AnimationLoad, FiveSixFiveConversionSkipsTheCountOnlyInKeyRuns)
{
    // The stored green 0x03E0 becomes 0x07C0 when it is treated as a colour and stays as it is
    // when it is treated as a count, so the last entry shows which way the loader read it.
    const uint16_t key = 0x7C1F, green = 0x03E0, green565 = 0x07C0;
    struct Case {
        uint8_t flags;
        std::vector<uint16_t> want;  // of the stored {green, key, green}
    } cases[] = {
        {IMAGE_KEY_RUNS | IMAGE_COLOR_KEY, {green565, key, green}},  // key, then a count of 0x03E0
        {IMAGE_COLOR_KEY, {green565, key, green565}},                 // no count follows a plain key
        {0, {green565, Pixel555To565(key), green565}},                // without a key every entry is a colour
    };
    for (const Case& c : cases) {
        AniFile f;
        f.descriptor.bitsPerPixel = 16;
        f.descriptor.flags = c.flags;
        f.descriptor.colourKey = key;
        f.sequences = {MakeAniSequence("a", 10, {{0, 0, 0, 0}})};
        f.frames = {MakeAniFrame16(3, 1, {green, key, green})};
        Canvas c565;
        // The mode must be set before loading, as the pixels are converted then and not when they
        // are drawn.
        c565.SetPixelMode(1);
        int error = -1;
        Animation* a = Load(f, &error, &c565);
        ASSERT_EQ(error, 0);
        const uint8_t* d = a->FrameData(0);
        std::vector<uint16_t> got;
        for (int i = 0; i < 3; i++) got.push_back(uint16_t(d[2 * i] | d[2 * i + 1] << 8));
        EXPECT_EQ(got, c.want) << int(c.flags);
        delete a;

        Canvas c555;
        a = Load(f, &error, &c555);
        // The low byte is enough here: it is 0xE0 for the stored green and would be 0xC0 after the
        // conversion.
        EXPECT_EQ(a->FrameData(0)[0], uint8_t(green));  // 5-5-5 screens keep the stored pixels
        delete a;
    }
}

TEST(AnimationBounds, BoxOfAllFramesAndDrawing)
{
    AniFile f;
    f.descriptor.bitsPerPixel = 8;
    f.descriptor.flags = IMAGE_OFFSET;
    f.palette.assign(768, 0);
    // The third byte of an entry is red, so palette entries are stored blue, green, red.
    f.palette[3 * 1 + 2] = 255;  // entry 1 red
    f.sequences = {MakeAniSequence("a", 10, {{0, 1, 0, 0}})};
    f.sequences[0].drawOffsetX = 1.9;
    f.sequences[0].drawOffsetY = -0.5;
    AniFrame a0;
    a0.pitch = 20;
    a0.height = 10;
    a0.offsetX = 2;
    a0.offsetY = 3;
    a0.data.assign(200, 1);
    AniFrame a1;
    a1.pitch = 10;
    a1.height = 4;
    a1.offsetX = 0;
    a1.offsetY = 5;
    a1.data.assign(40, 1);
    AniFrame empty;  // no size: no part of the box
    empty.offsetX = 500;
    // The empty frame comes first, so a0 is frame 1 and a1 is frame 2. The box joins a0, x 2..22
    // and y 3..13, with a1, x 0..10 and y 5..9, giving 22 x 10 at (0, 3). Counting the empty frame
    // would stretch it to x 500.
    f.frames = {empty, a0, a1};
    int error = -1;
    Canvas canvas;
    canvas.SetPixelMode(1);
    Animation* a = Load(f, &error, &canvas);
    ASSERT_EQ(error, 0);
    int w, h, l, t;
    a->GetBounds(&w, &h, &l, &t);
    EXPECT_EQ(w, 22);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(a->ColourTable()[1], 0xF800);

    std::vector<uint16_t> pixels(40 * 30, 0);
    canvas.Attach(pixels.data(), 40, 30, 80);
    int p = a->NewInstance(-1);
    a->Play(p, 0);
    a->UpdateAt(p, 0, nullptr, nullptr);
    a->UpdateAt(p, 100, nullptr, nullptr);  // frame 1: 20 x 10 at offset (2, 3)
    a->Draw(&canvas, p, 10.0, 10.0);
    // Drawn at (10 + 1.9, 10 - 0.5) truncated = (11, 9), plus the frame offset (2, 3).
    EXPECT_EQ(pixels[12 * 40 + 13], 0xF800);
    EXPECT_EQ(pixels[12 * 40 + 12], 0);
    EXPECT_EQ(pixels[11 * 40 + 13], 0);
    EXPECT_EQ(pixels[21 * 40 + 32], 0xF800);
    EXPECT_EQ(pixels[22 * 40 + 32], 0);
    delete a;
}

TEST(AniWriter, GoldenHeaderAndSequenceLayout)
{
    AniFile f = TenFrames({MakeAniSequence("ab", 25, {{1, 2, 3, 1}})});
    f.frames.resize(1);
    std::vector<uint8_t> b = WriteAniFile(f);
    std::vector<uint8_t> head(b.begin(), b.begin() + 20);
    EXPECT_EQ(head, (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0x42, 0xCA, 0, 0, 0, 0}));
    const size_t s = 48;
    // A phase takes six bytes: first and last frame as 16-bit numbers, then repeat count and
    // ping-pong flag. The next phase is unused and starts with FF FF.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + s, b.begin() + s + 12),
              (std::vector<uint8_t>{1, 0, 2, 0, 3, 1, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(b[s + 128], 'a');
    EXPECT_EQ(b[s + 129], 'b');
    EXPECT_EQ(b[s + 144], 25);
    // Data length, then pitch, height, offsets, the u32 size and the frame's four bytes.
    const size_t d = s + 152;
    // The data length 16 covers the 12-byte table entry and the four pixel bytes, but not itself.
    // The pitch is in bytes, hence 4 for two 16-bit pixels.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + d, b.end()),
              (std::vector<uint8_t>{16, 0, 0, 0, 4, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x01, 0x00, 0x02}));
}
