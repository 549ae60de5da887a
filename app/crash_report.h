// The crash guard of the editor's main flow: the report of a fault, its log file and its dialog.
#pragma once

#include "platform/crash_guard.h"
#include "platform/file.h"
#include "platform/process.h"

#include <cstdint>
#include <string>

namespace platform {
class MemoryMap;
class MainWindow;
}  // namespace platform

// OK in the crash dialog ends the process with this code.
constexpr int CRASH_EXIT_CODE = -5;
// The stack scan lists at most this many code addresses.
constexpr int CRASH_STACK_ADDRESSES = 50;

struct ExceptionName {
    uint32_t code;
    char name[40];
};
// 14 names, then a pair with code 0.
extern const ExceptionName ExceptionNames[15];

// The exception code a fault stands for.
uint32_t ExceptionCode(platform::FaultKind kind);

// What the report tells beside the fault, gathered once the guarded run has been left.
struct CrashFacts {
    platform::CalendarTime date;
    platform::SystemFacts system;
    std::string commandLine;
};
CrashFacts GatherCrashFacts();

// The report's text (lines ended by CR LF); memory tells which stack words are code addresses.
std::string BuildCrashReport(const platform::CrashContext& context, const CrashFacts& facts,
                             const platform::MemoryMap& memory);
// "errlog_%s.txt" of a user name ("unknown" without one); a separator in the name becomes '_', so the
// log stays in the current directory.
std::string CrashLogName(const std::string& userName);
// Builds the report of this process, writes it to the crash log in the current directory (nothing is
// written when the file cannot be made) and returns it.
std::string WriteCrashReport(const platform::CrashContext& context);

// The "EXCEPTION" dialog: OK ends the process with CRASH_EXIT_CODE; "copy to clipboard" hands the
// report to the window's clipboard and shows the dialog again. Returns once the dialog is closed
// otherwise, or at once when it cannot be shown.
void ShowCrashDialog(const std::string& report, platform::MainWindow* window);

// Runs run(arg) under the crash guard of this thread. 0 when it returned; after a fatal signal the
// report is written and its dialog shown (window owns the clipboard, may be null), and 1 when the
// dialog returns. While a guard runs already (an outer GuardedRun) it only runs run(arg).
int GuardedRun(void (*run)(void* arg), void* arg, platform::MainWindow* window);
