// Threads, a recursive lock and a manual-reset event.
#pragma once

#include <cstdint>

namespace platform {

uint32_t CurrentThreadId();
// True on the thread that started the process.
bool IsMainThread();

class Thread {
public:
    using Entry = void (*)(void* arg);
    Thread();
    ~Thread();  // joins a thread still running
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    int Start(Entry entry, void* arg);  // 1/0
    void Join();
    bool Running() const;

private:
    struct Impl;
    Impl* impl;
};

// Recursive: the owning thread may enter again and must leave as often.
class RecursiveLock {
public:
    RecursiveLock();
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Enter();
    bool TryEnter();
    void Leave();

private:
    struct Impl;
    Impl* impl;
};

// Stays set until reset; waiters wake when it is set.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false);
    ~ManualResetEvent();
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until set or the time is up; true when set. UINT32_MAX waits forever.
    bool Wait(uint32_t timeoutMs);

private:
    struct Impl;
    Impl* impl;
};

}  // namespace platform
