// Plays an input script on the window thread: each command becomes the window events a person at the
// mouse and keyboard would cause, handed to the window's handler at a person's pace.
#pragma once

#include "platform/input_script.h"
#include "platform/window_event.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

class ScriptHost;

// The exit code of a run that fails: a line that cannot be read, a gadget that does not appear, a
// screen that cannot be written, or the end of the script while the program runs on.
constexpr int SCRIPT_FAILURE_EXIT_CODE = 3;
// Pauses of the pace, in milliseconds.
constexpr uint32_t SCRIPT_STEP_MS = 20;    // after each command's input, and between typed characters
constexpr uint32_t SCRIPT_CLICK_MS = 50;   // a button held down in a click
constexpr uint32_t SCRIPT_POLL_MS = 20;    // between questions to the host
constexpr uint32_t SCRIPT_END_MS = 5000;   // the program's time to end after the last command
// Input events pending in the program at which handing over pauses (at most SCRIPT_DEFAULT_WAIT_MS).
constexpr int SCRIPT_BACKLOG = 256;

class ScriptRunner {
public:
    // name: how failures name the script.
    ScriptRunner(const std::string& name, const std::vector<ScriptCommand>& commands, WindowEventHandler handler,
                 void* context);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // The runner of the script file at a path on disk; a file or a line that cannot be read fails the run.
    static ScriptRunner* Load(const char* path, WindowEventHandler handler, void* context);

    // The toolkit to ask, or null: gadgets and pop-up items are then never found and shots fail.
    void SetHost(ScriptHost* scriptHost) { host = scriptHost; }

    // Hands over every event that is due by the platform clock and starts the commands that follow;
    // returns the milliseconds until something is due again. The clock starts at the first call.
    uint32_t Run();
    // Every command has run; the program has SCRIPT_END_MS from then on to end.
    bool Done() const { return ended; }

    // Writes "input script NAME line N: WHY" (without the line when it is 0) to standard error and ends
    // the process with SCRIPT_FAILURE_EXIT_CODE.
    [[noreturn]] static void Fail(const std::string& name, int line, const std::string& why);

private:
    struct TimedEvent {
        uint32_t gap;  // after the event before it was handed over, or after the command began
        WindowEvent event;
    };

    void Start(const ScriptCommand& c, uint32_t now);
    int Ask(uint32_t now);
    bool Backlogged(uint32_t now);
    void Queue(uint32_t gap, const WindowEvent& e);
    void QueueMouse(uint32_t gap, WindowEvent::Type type, int x, int y, int button);
    void QueueClick(int x, int y, int button);
    void QueueKey(int virtualKey, int modifiers);
    void QueueText(const std::string& text);

    std::string name;
    std::vector<ScriptCommand> commands;
    WindowEventHandler handler;
    void* context;
    ScriptHost* host = nullptr;

    std::deque<TimedEvent> queue;  // the current command's events not yet handed over
    size_t next = 0;               // the command to start next
    uint32_t last = 0;             // the last event was handed over, or the command began
    uint32_t resume = 0;           // the current command's pause ends
    const ScriptCommand* asking = nullptr;  // a command waiting for an answer of the host
    bool settled = false;          // it has seen the program's input dealt with
    uint32_t deadline = 0;         // when it fails
    bool started = false;
    bool ended = false;
    uint32_t endDeadline = 0;
    bool backlogged = false;
    uint32_t backlogSince = 0;
};

}  // namespace platform
