// The window thread: it owns the main window and the Display, pumps the window's events into the
// menu toolkit's window procedure and ends only after the application has let go of the Display.
#pragma once

#include "platform/thread.h"
#include "platform/main_window.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class Display;

class WindowThread {
public:
    WindowThread();
    // Sets the quit flag and waits for the thread.
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    // Starts the thread and waits in 5 ms steps until it reports ready, at most timeoutMs of elapsed time.
    // 1 when the window and the Display exist; 0 when the window could not be made (the quit flag
    // is then set); a thread that never reports ready is a fatal error. With softMouse the system
    // cursor is hidden: the toolkit draws its own.
    int Start(const platform::WindowOptions& options, int softMouse = 0, uint32_t timeoutMs = 1000000);
    // The application has ended: the thread leaves its pump, closes the window if it is still open,
    // sets the quit event and deletes the Display.
    void SetQuitFlag();
    void Join();
    // Sets the quit flag and joins the thread once it has ended, waiting at most timeoutMs: 1 joined
    // (or never started), 0 still running.
    int Stop(uint32_t timeoutMs);

    platform::MainWindow* GetWindow() const { return window.load(); }
    Display* GetDisplay() const { return display.load(); }
    int IsReady() const { return ready.load(); }

private:
    static void Run(void* self);

    platform::Thread thread;
    platform::WindowOptions options;
    int32_t softMouse;
    std::atomic<platform::MainWindow*> window;
    std::atomic<Display*> display;
    std::atomic<int32_t> ready;
    std::atomic<int32_t> quitFlag;
    std::mutex wakeLock;  // keeps the window alive while another thread wakes it
};
