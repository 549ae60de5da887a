// Catches the fatal signals of one thread on an alternate stack and returns to the guarded call.
#pragma once

#include <cstdint>

namespace platform {

// What a fatal signal and its code report.
enum class FaultKind {
    AccessViolation,  // a read, write or jump the memory map refuses (segmentation fault, bus error)
    SingleStep,
    Breakpoint,
    IntDivideByZero,
    IntOverflow,
    FloatDivideByZero,
    FloatOverflow,
    FloatUnderflow,
    FloatInexact,
    FloatInvalid,
    FloatSubscript,
    PrivilegedInstruction,
    IllegalInstruction,
    Abort,
};

constexpr int CRASH_REGISTERS = 6;
// Stack words copied at most: the scan of the copy stops there.
constexpr int CRASH_STACK_WORDS = 32768;

// The fault as the handler found it.
struct CrashContext {
    FaultKind kind;
    int signal;
    uintptr_t address;       // the faulting instruction
    uintptr_t stackPointer;
    int registerDigits;      // hexadecimal digits of a register
    const char* registerNames[CRASH_REGISTERS];
    uint64_t registers[CRASH_REGISTERS];
    // The stack from stackStart upward, as far as the thread's stack reaches: the stack pointer
    // rounded up to a word, or the stack's end when an overflow has left the pointer below it.
    uintptr_t stackStart;
    const uintptr_t* stack;
    int stackWords;
};

// Only one guard runs at a time. A fatal signal of another thread is not caught: it takes the
// signal's default action.
class CrashGuard {
public:
    // Allocates the alternate stack and the room for the copy of the stack.
    CrashGuard();
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

    // Runs fn(arg) on this thread with the fatal signals caught. 0 when it returned (the previous
    // handlers are back); 1 when it crashed (Context() tells how; the handlers are then the
    // default ones, so a second fault ends the process); -1 when a guard is running already.
    int Run(void (*fn)(void* arg), void* arg);
    const CrashContext& Context() const;

    struct Impl;

private:
    Impl* impl;
};

}  // namespace platform
