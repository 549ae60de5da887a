// CrashGuard: each fatal signal caught on the guarded thread, and the handlers it leaves behind.
#include "platform/crash_guard.h"

#include "platform/memory_map.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using platform::CrashGuard;
using platform::FaultKind;

// The sanitizers would stop the program before these faults happen.
__attribute__((no_sanitize("address", "undefined"))) void StoreThroughNull(void*)
{
    volatile int* volatile p = nullptr;
    *p = 1;
}

__attribute__((no_sanitize("undefined"))) void DivideByZero(void*)
{
    volatile int zero = 0;
    volatile int x = 7 / zero;
    (void)x;
}

// Runs out of stack: the handler then needs its alternate stack.
__attribute__((noinline)) unsigned Recurse(unsigned depth, volatile char* below)
{
    volatile char frame[4096];
    frame[0] = char(below ? below[0] + 1 : 0);
    if (depth == 0xFFFFFFFFu) return 0;
    return Recurse(depth + 1, frame) + unsigned(frame[1]);
}
void OverflowStack(void*) { Recurse(0, nullptr); }

void Trap(void*) { __builtin_trap(); }
void Abort(void*) { abort(); }
void RaiseBusError(void*) { raise(SIGBUS); }
#if defined(__x86_64__) || defined(__i386__)
void Breakpoint(void*) { __asm__ volatile("int3"); }
#endif

// In a child: the kind caught, or 100 when the run was not caught.
[[noreturn]] void ExitWithKind(void (*fn)(void*))
{
    CrashGuard guard;
    if (guard.Run(fn, nullptr) != 1) _Exit(100);
    const platform::CrashContext& c = guard.Context();
    // The copy of the stack begins at the stack pointer (or, past the stack's end, above it) and holds
    // at least the frames below Run.
    if (!c.address || !c.stackPointer || c.stackWords < 4 || c.stackStart < c.stackPointer) {
        fprintf(stderr, "address %zx, stack pointer %zx, copy from %zx, %d words\n", size_t(c.address),
                size_t(c.stackPointer), size_t(c.stackStart), c.stackWords);
        _Exit(101);
    }
    _Exit(int(c.kind));
}

}  // namespace

TEST(CrashGuardDeathTest, EachFaultHasItsKind)
{
    struct Case {
        void (*fn)(void*);
        FaultKind kind;
    } cases[] = {
        {StoreThroughNull, FaultKind::AccessViolation},
        {OverflowStack, FaultKind::AccessViolation},
        {DivideByZero, FaultKind::IntDivideByZero},
        {Trap, FaultKind::IllegalInstruction},
        {Abort, FaultKind::Abort},
        {RaiseBusError, FaultKind::AccessViolation},
#if defined(__x86_64__) || defined(__i386__)
        {Breakpoint, FaultKind::Breakpoint},
#endif
    };
    for (const Case& c : cases) EXPECT_EXIT(ExitWithKind(c.fn), ::testing::ExitedWithCode(int(c.kind)), "");
}

TEST(CrashGuardDeathTest, SecondFaultEndsTheProcess)
{
    EXPECT_EXIT(
        {
            CrashGuard guard;
            int caught = guard.Run(StoreThroughNull, nullptr);
            fprintf(stderr, "caught %d\n", caught);
            StoreThroughNull(nullptr);
        },
        ::testing::KilledBySignal(SIGSEGV), "caught 1");
}

TEST(CrashGuardTest, ReturnRestoresTheHandlersAndRefusesNesting)
{
    struct sigaction before, after;
    sigaction(SIGSEGV, nullptr, &before);
    CrashGuard guard;
    static int nested;
    nested = 0;
    EXPECT_EQ(guard.Run(
                  [](void*) {
                      CrashGuard inner;
                      nested = inner.Run([](void*) {}, nullptr);
                  },
                  nullptr),
              0);
    EXPECT_EQ(nested, -1);
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
    EXPECT_EQ(after.sa_flags & SA_ONSTACK, before.sa_flags & SA_ONSTACK);
}

TEST(MemoryMapTest, OwnMemory)
{
    platform::MemoryMap map;
    ASSERT_EQ(map.Load(), 1);
    static int data = 1;
    EXPECT_TRUE(map.IsWritable(uintptr_t(&data), sizeof data));
    EXPECT_FALSE(map.IsCode(uintptr_t(&data)));
    EXPECT_TRUE(map.IsCode(uintptr_t(&StoreThroughNull)));
    EXPECT_FALSE(map.IsWritable(uintptr_t(&StoreThroughNull), 1));
    EXPECT_FALSE(map.IsCode(0));

    // A range may span adjacent writable regions, not a gap.
    platform::MemoryMap m;
    m.Add(0x1000, 0x2000, true, false);
    m.Add(0x2000, 0x3000, true, false);
    m.Add(0x4000, 0x5000, true, false);
    EXPECT_TRUE(m.IsWritable(0x1ffc, 8));
    EXPECT_FALSE(m.IsWritable(0x2ffc, 8));
    EXPECT_FALSE(m.IsWritable(0x0fff, 2));
}
