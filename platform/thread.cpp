// Threads and synchronisation over the C++ runtime.
#include "platform/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// Every lock entry asks for the thread id: a system call each time would cost more than the lock.
thread_local uint32_t tThreadId = 0;

// A forked child runs on a thread of its own id.
const int gForkReset = pthread_atfork(nullptr, nullptr, [] { tThreadId = 0; });

}  // namespace

uint32_t CurrentThreadId()
{
    // 0 means not asked yet; the fork handler puts it back to 0 so that the child asks again.
    if (!tThreadId) tThreadId = uint32_t(syscall(SYS_gettid));
    return tThreadId;
}

// On Linux the first thread's id equals the process id.
bool IsMainThread() { return CurrentThreadId() == uint32_t(getpid()); }

struct Thread::Impl {
    std::thread thread;
    std::atomic<bool> running{false};
};

Thread::Thread() : impl(new Impl) {}

Thread::~Thread()
{
    // Destroying a std::thread that is still joinable ends the program, and the running thread
    // still writes to impl.
    Join();
    delete impl;
}

int Thread::Start(Entry entry, void* arg)
{
    // A thread whose entry has returned stays joinable, so Join must come before the next Start.
    if (impl->thread.joinable()) return 0;
    // Set before the thread exists; set afterwards, it could overwrite the false of an entry that
    // returned quickly.
    impl->running = true;
    Impl* self = impl;
    impl->thread = std::thread([self, entry, arg] {
        entry(arg);
        self->running = false;
    });
    return 1;
}

void Thread::Join()
{
    // Does nothing when no thread was started or it was joined already. A thread must not join
    // itself.
    if (impl->thread.joinable()) impl->thread.join();
}

bool Thread::Running() const { return impl->running; }

struct RecursiveLock::Impl {
    std::recursive_mutex mutex;
};

RecursiveLock::RecursiveLock() : impl(new Impl) {}
RecursiveLock::~RecursiveLock() { delete impl; }
void RecursiveLock::Enter() { impl->mutex.lock(); }
// Does not wait for another owner.
bool RecursiveLock::TryEnter() { return impl->mutex.try_lock(); }
// Must be called by the thread that holds the lock.
void RecursiveLock::Leave() { impl->mutex.unlock(); }

struct ManualResetEvent::Impl {
    std::mutex mutex;
    std::condition_variable cv;
    // Atomic so that IsSet can read it without the mutex; Set and Reset still change it under the
    // mutex for the sake of Wait.
    std::atomic<bool> set{false};
};

ManualResetEvent::ManualResetEvent(bool initiallySet) : impl(new Impl) { impl->set = initiallySet; }
ManualResetEvent::~ManualResetEvent() { delete impl; }

void ManualResetEvent::Set()
{
    {
        // Without the mutex the change could fall between a waiter's test and its sleep, and the
        // notification would be lost.
        std::lock_guard<std::mutex> g(impl->mutex);
        impl->set = true;
    }
    impl->cv.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard<std::mutex> g(impl->mutex);
    impl->set = false;
}

bool ManualResetEvent::IsSet() const { return impl->set; }

bool ManualResetEvent::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> g(impl->mutex);
    if (timeoutMs == UINT32_MAX) {
        impl->cv.wait(g, [this] { return impl->set.load(); });
        return true;
    }
    // The test is repeated after every wake-up, so a spurious one does not end the wait. A timeout
    // of 0 just reports the state.
    return impl->cv.wait_for(g, std::chrono::milliseconds(timeoutMs), [this] { return impl->set.load(); });
}

}  // namespace platform
