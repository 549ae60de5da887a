// The commands of an input script turned into timed window events and questions to the toolkit.
#include "platform/script_runner.h"

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/script_host.h"
#include "platform/text_encoding.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Modifier keys in the order a person presses them; released the other way round.
struct ModifierKey {
    int bit;
    int virtualKey;
};
const ModifierKey MODIFIER_KEYS[] = {{MOD_CTRL, VK_CONTROL}, {MOD_ALT, VK_MENU}, {MOD_SHIFT, VK_SHIFT}};

WindowEvent KeyEvent(WindowEvent::Type type, int virtualKey, int modifiers)
{
    WindowEvent e = MakeWindowEvent(type);
    e.virtualKey = virtualKey;
    e.modifiers = modifiers;
    return e;
}

}  // namespace

ScriptRunner::ScriptRunner(const std::string& scriptName, const std::vector<ScriptCommand>& script,
                           WindowEventHandler eventHandler, void* eventContext)
    : name(scriptName), commands(script), handler(eventHandler), context(eventContext)
{
}

ScriptRunner* ScriptRunner::Load(const char* path, WindowEventHandler handler, void* context)
{
    InputScript script;
    if (!script.Load(path)) Fail(path ? path : "", script.ErrorLine(), script.Error());
    return new ScriptRunner(path, script.Commands(), handler, context);
}

void ScriptRunner::Fail(const std::string& scriptName, int line, const std::string& why)
{
    if (line > 0)
        fprintf(stderr, "input script %s line %d: %s\n", scriptName.c_str(), line, why.c_str());
    else
        fprintf(stderr, "input script %s: %s\n", scriptName.c_str(), why.c_str());
    // At once: the program's other threads are still running.
    QuickExit(SCRIPT_FAILURE_EXIT_CODE);
}

uint32_t ScriptRunner::Run()
{
    uint32_t now = TimeMs();
    if (!started) {
        started = true;
        resume = now;
    }
    for (;;) {
        if (!queue.empty()) {
            // Gaps count from the moment the event before was handed over, so a late start keeps the pace.
            uint32_t due = last + queue.front().gap;
            if (!TimeReached(now, due)) return due - now;
            if (Backlogged(now)) return SCRIPT_POLL_MS;
            WindowEvent e = queue.front().event;
            queue.pop_front();
            if (handler) handler(e, context);
            now = TimeMs();
            last = now;
            if (queue.empty()) resume = now + SCRIPT_STEP_MS;
            continue;
        }
        if (!TimeReached(now, resume)) return resume - now;
        if (asking) {
            if (!Ask(now)) return SCRIPT_POLL_MS;
            now = TimeMs();
            last = now;
            continue;
        }
        if (next == commands.size()) {
            if (!ended) {
                ended = true;
                endDeadline = now + SCRIPT_END_MS;
            }
            if (TimeReached(now, endDeadline))
                Fail(name, commands.empty() ? 0 : commands.back().line, "the script ended before the program");
            return endDeadline - now;
        }
        Start(commands[next++], now);
    }
}

void ScriptRunner::Start(const ScriptCommand& c, uint32_t now)
{
    last = now;
    resume = now;
    switch (c.kind) {
    case ScriptCommand::Wait:
        resume = now + uint32_t(c.ms);
        break;
    case ScriptCommand::WaitGadget:
    case ScriptCommand::ClickGadget:
    case ScriptCommand::RightClickGadget:
    case ScriptCommand::Choose:
    case ScriptCommand::Shot:
        asking = &c;
        settled = false;
        deadline = now + uint32_t(c.kind == ScriptCommand::WaitGadget ? c.ms : SCRIPT_DEFAULT_WAIT_MS);
        break;
    case ScriptCommand::Move:
        QueueMouse(0, WindowEvent::MouseMove, c.x, c.y, 0);
        break;
    case ScriptCommand::Click:
    case ScriptCommand::RightClick:
        QueueClick(c.x, c.y, c.kind == ScriptCommand::Click ? 1 : 2);
        break;
    case ScriptCommand::Press:
    case ScriptCommand::Release:
        QueueMouse(0, WindowEvent::MouseMove, c.x, c.y, 0);
        QueueMouse(0, c.kind == ScriptCommand::Press ? WindowEvent::ButtonDown : WindowEvent::ButtonUp, c.x, c.y, 1);
        break;
    case ScriptCommand::Wheel: {
        QueueMouse(0, WindowEvent::MouseMove, c.x, c.y, 0);
        WindowEvent e = MakeWindowEvent(WindowEvent::Wheel);
        e.x = c.x;
        e.y = c.y;
        e.wheel = c.steps;
        Queue(0, e);
        break;
    }
    case ScriptCommand::Key:
        QueueKey(c.virtualKey, c.modifiers);
        break;
    case ScriptCommand::Type:
        QueueText(c.text);
        break;
    case ScriptCommand::Quit:
        Queue(0, MakeWindowEvent(WindowEvent::Close));
        break;
    }
}

// 1 once the asking command has its answer and has queued what follows; 0 to ask again later.
int ScriptRunner::Ask(uint32_t now)
{
    const ScriptCommand& c = *asking;
    bool late = TimeReached(now, deadline);
    // The input handed over before must have had its effect: a click may be opening the window asked for.
    if (!settled) {
        if (host && host->InputPending() > 0 && !late) return 0;
        settled = true;
    }
    int x = 0, y = 0;
    bool found = false;
    switch (c.kind) {
    case ScriptCommand::WaitGadget:
        found = host && host->FindGadget(c.id, &x, &y);
        break;
    case ScriptCommand::ClickGadget:
    case ScriptCommand::RightClickGadget:
        found = host && host->FindGadget(c.id, &x, &y);
        if (found) QueueClick(x, y, c.kind == ScriptCommand::ClickGadget ? 1 : 2);
        break;
    case ScriptCommand::Choose:
        found = host && host->FindPopupItem(c.id, &x, &y);
        if (found) QueueClick(x, y, 1);
        break;
    case ScriptCommand::Shot:
        if (!host || !host->WriteScreenshot(Utf8ToCp1252(c.text).c_str()))
            Fail(name, c.line, "the screen cannot be written to \"" + c.text + "\"");
        found = true;
        break;
    default:
        break;
    }
    if (found) {
        asking = nullptr;
        return 1;
    }
    if (!late) return 0;
    if (c.kind == ScriptCommand::Choose)
        Fail(name, c.line, "no pop-up menu with item " + std::to_string(c.id) + " is open");
    Fail(name, c.line, "no visible window holds gadget " + std::to_string(c.id));
}

bool ScriptRunner::Backlogged(uint32_t now)
{
    if (!host || host->InputPending() < SCRIPT_BACKLOG) {
        backlogged = false;
        return false;
    }
    if (!backlogged) {
        backlogged = true;
        backlogSince = now;
    }
    // A program that takes no input for so long would drop it as it drops a person's.
    return !TimeReached(now, backlogSince + SCRIPT_DEFAULT_WAIT_MS);
}

void ScriptRunner::Queue(uint32_t gap, const WindowEvent& e) { queue.push_back(TimedEvent{gap, e}); }

void ScriptRunner::QueueMouse(uint32_t gap, WindowEvent::Type type, int x, int y, int button)
{
    WindowEvent e = MakeWindowEvent(type);
    e.x = x;
    e.y = y;
    e.button = button;
    Queue(gap, e);
}

// As a person clicks: the pointer goes there, the button goes down and comes up a moment later.
void ScriptRunner::QueueClick(int x, int y, int button)
{
    QueueMouse(0, WindowEvent::MouseMove, x, y, 0);
    QueueMouse(0, WindowEvent::ButtonDown, x, y, button);
    QueueMouse(SCRIPT_CLICK_MS, WindowEvent::ButtonUp, x, y, button);
}

// As SDL reports a key with modifiers: each modifier key goes down, the key goes down with the
// character it types, comes up, and the modifiers come up; every event carries the modifiers then held.
void ScriptRunner::QueueKey(int virtualKey, int modifiers)
{
    int held = 0;
    for (const ModifierKey& m : MODIFIER_KEYS) {
        if (!(modifiers & m.bit)) continue;
        held |= m.bit;
        Queue(0, KeyEvent(WindowEvent::KeyDown, m.virtualKey, held));
    }
    Queue(0, KeyEvent(WindowEvent::KeyDown, virtualKey, held));
    if (int c = ControlCharacterOfKey(virtualKey, held)) {
        WindowEvent t = MakeWindowEvent(WindowEvent::Text);
        t.text[0] = char(c);
        Queue(0, t);
    }
    Queue(0, KeyEvent(WindowEvent::KeyUp, virtualKey, held));
    for (int i = int(sizeof MODIFIER_KEYS / sizeof MODIFIER_KEYS[0]) - 1; i >= 0; i--) {
        if (!(modifiers & MODIFIER_KEYS[i].bit)) continue;
        held &= ~MODIFIER_KEYS[i].bit;
        Queue(0, KeyEvent(WindowEvent::KeyUp, MODIFIER_KEYS[i].virtualKey, held));
    }
}

// One text event per character, a step apart, as typing gives them.
void ScriptRunner::QueueText(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        DecodeUtf8(text, &pos);
        WindowEvent e = MakeWindowEvent(WindowEvent::Text);
        std::memcpy(e.text, text.data() + start, pos - start);
        Queue(start == 0 ? 0 : SCRIPT_STEP_MS, e);
    }
}

}  // namespace platform
