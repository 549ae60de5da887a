// FatalError, the random helpers and the number formats.
#include "core/fatal_error.h"

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(FormatThousandsTest, Table)
{
    struct Case {
        int value;
        bool suffix;
        const char* text;
    } cases[] = {
        {0, false, "0"},
        {999, false, "999"},
        {1000, false, "1.000"},
        {1234567, false, "1.234.567"},
        {-5000, true, "-5.000 E"},
        {1000000000, false, "1.000.000.000"},
        {2147483647, false, "2.147.483.647"},
        {-2147483647 - 1, false, "-2.147.483.648"},
        {5, true, "5 E"},
        {1000001, false, "1.000.001"},
        {-999, false, "-999"},
    };
    for (const Case& c : cases) {
        char out[FORMAT_THOUSANDS_SIZE];
        EXPECT_STREQ(FormatThousands(c.value, out, c.suffix), c.text) << c.value;
    }
}

TEST(RoundToLeadingDigitsTest, Table)
{
    const int cases[][2] = {
        {100, 100}, {99999, 99000}, {-500, -500}, {23456, 23000}, {150, 150},
        {101, 100}, {1050, 1000},   {10099, 10000}, {0, 0},        {2147483647, 2100000000},
    };
    for (auto& c : cases) EXPECT_EQ(RoundToLeadingDigits(c[0]), c[1]) << c[0];
}

TEST(RandomTest, RangeAndBelow)
{
    platform::SeedRandom(7);
    for (int i = 0; i < 2000; i++) {
        EXPECT_EQ(RandomRange(16, 16), 16u);
        EXPECT_LE(RandomRange(0, 99), 99u);
    }
    // RandomBelow of 0 or less draws nothing: the sequence goes on unchanged.
    platform::SeedRandom(1);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-3), 0);
    EXPECT_EQ(RandomBelow(100), 41);
    EXPECT_EQ(RandomBelow(100), 18467 % 100);
    // r = 6334 gives 0 + 6334 * 100 / 32767 = 19.
    EXPECT_EQ(RandomRange(0, 99), 19u);
}

namespace {

std::string ReadText(const std::string& name)
{
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(name.c_str(), &bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

class FatalErrorDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = platform::MakeTempDir("twkfatal");
        ASSERT_FALSE(dir.empty());
        old = platform::GetCurrentDir();
        ASSERT_TRUE(platform::SetCurrentDir(dir.c_str()));
    }
    void TearDown() override
    {
        platform::SetCurrentDir(old.c_str());
        platform::RemoveTree(dir.c_str());
    }
    std::string dir, old;
};

}  // namespace

TEST_F(FatalErrorDeathTest, WritesTheLogAndExitsWith54)
{
    ASSERT_EQ(platform::MakeDirectory("temp"), platform::MakeDirResult::Created);
    EXPECT_EXIT(FatalError("cannot open %s (%d)", "x.spr", 7), ::testing::ExitedWithCode(54), "Critical Error");
    EXPECT_EQ(ReadText(dir + "/temp/error.txt"), "FatalError: cannot open x.spr (7)");
}

TEST_F(FatalErrorDeathTest, WithoutTempFolderStillExitsWith54)
{
    EXPECT_EXIT(FatalError("no folder"), ::testing::ExitedWithCode(54), "no folder");
    EXPECT_FALSE(platform::FileExists((dir + "/temp").c_str()));
}

TEST_F(FatalErrorDeathTest, LongMessageIsCut)
{
    ASSERT_EQ(platform::MakeDirectory("temp"), platform::MakeDirResult::Created);
    std::string longText(5000, 'x');
    EXPECT_EXIT(FatalError("%s", longText.c_str()), ::testing::ExitedWithCode(54), "");
    EXPECT_EQ(ReadText(dir + "/temp/error.txt"), "FatalError: " + std::string(2047, 'x'));
}

TEST_F(FatalErrorDeathTest, FromAnotherThreadExitsWith54)
{
    EXPECT_EXIT(
        {
            platform::Thread t;
            t.Start([](void*) { FatalError("from a worker"); }, nullptr);
            t.Join();
        },
        ::testing::ExitedWithCode(54), "from a worker");
}

namespace {

// Leaves a mark in the current directory when the exit handlers run.
void MarkExitHandlers() { platform::WriteWholeFile("exit_handlers_ran", "1", 1); }

// Ends a child that would otherwise wait for ever with a code no test expects.
void StartWatchdog()
{
    static platform::Thread watchdog;
    watchdog.Start(
        [](void*) {
            platform::SleepMs(20000);
            platform::QuickExit(99);
        },
        nullptr);
}

}  // namespace

// Exit handlers run when the main thread stops (they free what the program holds); from another thread
// the process ends without them, since the main thread may still be using what they free.
TEST_F(FatalErrorDeathTest, ExitHandlersRunOnlyWhenTheMainThreadStops)
{
    for (bool fromWorker : {false, true}) {
        platform::RemoveFile("exit_handlers_ran");
        if (fromWorker) {
            EXPECT_EXIT(
                {
                    atexit(MarkExitHandlers);
                    platform::Thread t;
                    t.Start([](void*) { FatalError("from a worker"); }, nullptr);
                    t.Join();
                },
                ::testing::ExitedWithCode(54), "from a worker");
        } else {
            EXPECT_EXIT(
                {
                    atexit(MarkExitHandlers);
                    FatalError("from the main thread");
                },
                ::testing::ExitedWithCode(54), "from the main thread");
        }
        EXPECT_EQ(platform::FileExists((dir + "/exit_handlers_ran").c_str()), !fromWorker) << fromWorker;
    }
}

// A fatal error raised by an exit handler of the first one ends the process at once with 54: waiting
// for the stop that is already under way would never end.
TEST_F(FatalErrorDeathTest, RepeatOnTheStoppingThreadEndsAt54)
{
    EXPECT_EXIT(
        {
            StartWatchdog();
            atexit([] { FatalError("again, from an exit handler"); });
            FatalError("first");
        },
        ::testing::ExitedWithCode(54), "first");
}
