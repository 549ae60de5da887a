// A recursive lock with a name, the thread that entered last and a depth count.
#pragma once

#include "platform/thread.h"

#include <atomic>
#include <cstdint>

class NamedLock {
public:
    explicit NamedLock(const char* name = nullptr);
    virtual ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    void Enter();
    // Enters only when no other thread holds the lock; never waits.
    bool TryEnter();
    void Leave();

    const char* Name() const { return name; }
    int Depth() const { return depth.load(); }
    uint32_t Owner() const { return owner.load(); }

private:
    platform::RecursiveLock section;
    char name[52];
    std::atomic<uint32_t> owner;
    std::atomic<int32_t> depth;
};

// Holds a lock for one scope.
class LockScope {
public:
    explicit LockScope(NamedLock& lock) : lock(lock) { lock.Enter(); }
    ~LockScope() { lock.Leave(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    NamedLock& lock;
};
