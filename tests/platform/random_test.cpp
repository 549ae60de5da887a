// The program-wide generator and the clock.
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

// Checks the random generator, the millisecond clock and the manual-reset event, using helper
// threads where state is per thread or shared. A seed fixes the sequence, and a new thread starts
// as if seeded with 1 whatever its creator did. The clock test installs fakes and must remove them
// at its end, or later code would run on fake time.
TEST(RandomTest, ReproducesTheClassicRuntimeSequence)
{
    platform::SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int v : expected) EXPECT_EQ(platform::Random(), v);
}

TEST(RandomTest, EachThreadHasItsOwnGeneratorStartingAtSeedOne)
{
    platform::SeedRandom(12345);
    platform::Random();
    int first = -1;
    platform::Thread t;
    t.Start([](void* out) { *static_cast<int*>(out) = platform::Random(); }, &first);
    t.Join();
    EXPECT_EQ(first, 41);
}

TEST(ClockTest, TimeReachedSurvivesTheWrap)
{
    EXPECT_TRUE(platform::TimeReached(10, 10));
    EXPECT_TRUE(platform::TimeReached(11, 10));
    EXPECT_FALSE(platform::TimeReached(9, 10));
    // 5 lies 21 ms after 0xFFFFFFF0 once the 32-bit count wraps; a plain >= would call it earlier.
    EXPECT_TRUE(platform::TimeReached(5, 0xFFFFFFF0u));
    EXPECT_FALSE(platform::TimeReached(0xFFFFFFF0u, 5));
}

namespace {
uint32_t gFakeNow = 0;
uint32_t gSlept = 0;
}  // namespace

TEST(ClockTest, TestsCanReplaceClockAndSleep)
{
    platform::SetTimeSource([] { return gFakeNow; });
    platform::SetSleepFunction([](uint32_t ms) {
        gSlept += ms;
        gFakeNow += ms;
    });
    // Two short of the wrap, so sleeping 5 ms ends at 3.
    gFakeNow = 0xFFFFFFFEu;
    gSlept = 0;  // the test may run again in the same process
    platform::SleepMs(5);
    EXPECT_EQ(platform::TimeMs(), 3u);
    EXPECT_EQ(gSlept, 5u);
    platform::SetTimeSource(nullptr);
    platform::SetSleepFunction(nullptr);
}

TEST(EventTest, ManualResetEventStaysSetUntilReset)
{
    platform::ManualResetEvent ev;
    EXPECT_FALSE(ev.Wait(1));
    platform::Thread t;
    t.Start([](void* e) { static_cast<platform::ManualResetEvent*>(e)->Set(); }, &ev);
    EXPECT_TRUE(ev.Wait(UINT32_MAX));
    t.Join();
    // Still set after a successful wait; only Reset clears it.
    EXPECT_TRUE(ev.Wait(0));
    ev.Reset();
    EXPECT_FALSE(ev.IsSet());
}
