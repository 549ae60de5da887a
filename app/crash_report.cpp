// The crash report: built as a growing text, written to "errlog_<user>.txt" and shown with its dialog.
#include "app/crash_report.h"

#include "platform/memory_map.h"
#include "platform/main_window.h"

#include <cstdarg>
#include <cstdio>

#include "core/safeguards.h"

// Turns a fatal fault in a guarded run into a text, a log file and a dialog. GuardedRun calls the
// function under a CrashGuard; once a fault has thrown it out, WriteCrashReport gathers the
// process facts, loads the memory map, lets BuildCrashReport format it all and saves the result.
// ShowCrashDialog then shows that same text and either ends the process or returns to GuardedRun.
// This table gives the codes their names, and its last entry, with code 0, ends the search.
const ExceptionName ExceptionNames[15] = {
    {0xC0000005, "acces violation"},
    {0x80000004, "single step"},
    {0xC000008C, "bounds exceeded"},
    {0xC000008D, "denormal Operand (float)"},
    {0xC000008E, "divide by zero (float)"},
    {0xC000008F, "inexact result (float)"},
    {0xC0000090, "invalid operation (float)"},
    {0xC0000091, "overflow (float)"},
    {0xC0000092, "stack check (float)"},
    {0xC0000093, "underflow (float)"},
    {0xC0000094, "divide by zero (int)"},
    {0xC0000095, "overflow (int)"},
    {0xC0000096, "priv. instruction"},
    {0xC0000025, "noncontinuable"},
    {0, ""},
};

// Breakpoint, IllegalInstruction and Abort yield codes that ExceptionNames does not list, so the
// report calls them unknown. A value outside the cases falls through to the "noncontinuable" code.
uint32_t ExceptionCode(platform::FaultKind kind)
{
    using platform::FaultKind;
    switch (kind) {
    case FaultKind::AccessViolation: return 0xC0000005;
    case FaultKind::SingleStep: return 0x80000004;
    case FaultKind::Breakpoint: return 0x80000003;
    case FaultKind::IntDivideByZero: return 0xC0000094;
    case FaultKind::IntOverflow: return 0xC0000095;
    case FaultKind::FloatDivideByZero: return 0xC000008E;
    case FaultKind::FloatOverflow: return 0xC0000091;
    case FaultKind::FloatUnderflow: return 0xC0000093;
    case FaultKind::FloatInexact: return 0xC000008F;
    case FaultKind::FloatInvalid: return 0xC0000090;
    case FaultKind::FloatSubscript: return 0xC000008C;
    case FaultKind::PrivilegedInstruction: return 0xC0000096;
    case FaultKind::IllegalInstruction: return 0xC000001D;
    case FaultKind::Abort: return 0x40000015;
    }
    return 0xC0000025;
}

namespace {

const char kCrashCaption[] = "a very nasty thing has happen";

// Appends one formatted line, however long it comes out.
__attribute__((format(printf, 2, 3))) void AppendFormat(std::string* out, const char* format, ...)
{
    va_list args, again;
    va_start(args, format);
    // The measuring call uses up the first argument list, so the writing call needs its own copy.
    va_copy(again, args);
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative length means a formatting error; the text then stays as it was.
    if (n > 0) {
        size_t at = out->size();
        // One byte more than the text, since vsnprintf also writes a terminator; the second resize
        // cuts it off. Adding "abc" to 10 characters goes to 14, then back to 13.
        out->resize(at + size_t(n) + 1);
        vsnprintf(&(*out)[at], size_t(n) + 1, format, again);
        out->resize(at + size_t(n));
    }
    va_end(again);
}

// The runtime library's asctime form, "Wed Jun 30 21:49:08 1993".
std::string DateText(const platform::CalendarTime& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string s;
    // Months count from 1: June is 6, and (6 + 11) % 12 = 5 picks "Jun". The unsigned remainders
    // keep both indexes inside their tables even for odd values.
    AppendFormat(&s, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[unsigned(t.weekday) % 7],
                 months[unsigned(t.month + 11) % 12], t.day, t.hour, t.minute, t.second, t.year);
    return s;
}

// Scans raw stack words rather than walking frames, so leftover values that happen to point into
// code are listed along with real return addresses.
void AppendStack(std::string* out, const platform::CrashContext& c, const platform::MemoryMap& memory)
{
    const int bits = int(8 * sizeof(uintptr_t));
    int count = 0;
    for (int i = 0; i < c.stackWords && count < CRASH_STACK_ADDRESSES; i++) {
        // Tests the word's own address before the word is read, and ends the scan where the
        // writable memory of the stack ends.
        if (!memory.IsWritable(c.stackStart + uintptr_t(i) * sizeof(uintptr_t), sizeof(uintptr_t))) break;
        uintptr_t v = c.stack[i];
        // A value pointing into writable memory counts as data, even if that memory is code as
        // well.
        if (memory.IsWritable(v, sizeof(uintptr_t)) || !memory.IsCode(v)) continue;
        // The first four are listed whatever they are; after them the upper half of the address
        // space is the system's.
        if (count >= 4 && (v >> (bits - 1))) continue;
        // One hex digit for four bits: 16 digits in a 64-bit process, 8 in a 32-bit one.
        AppendFormat(out, "%0*llX\r\n", bits / 4, (unsigned long long)v);
        count++;
    }
}

std::string WithoutCarriageReturns(const std::string& text)
{
    std::string s;
    s.reserve(text.size());
    for (char ch : text)
        if (ch != '\r') s += ch;
    return s;
}

}  // namespace

// Kept apart from BuildCrashReport, which thus depends on its arguments alone and gives the same
// text for the same input.
CrashFacts GatherCrashFacts()
{
    CrashFacts f;
    f.date = platform::ToCalendar(-1, false);
    f.system = platform::GetSystemFacts();
    f.commandLine = platform::CommandLine();
    return f;
}

std::string BuildCrashReport(const platform::CrashContext& c, const CrashFacts& facts,
                             const platform::MemoryMap& memory)
{
    std::string r;
    uint32_t code = ExceptionCode(c.kind);
    const ExceptionName* e = ExceptionNames;
    while (e->code && e->code != code) e++;
    if (e->code)
        AppendFormat(&r, "Exception %x : %s\r\n", code, e->name);
    else
        AppendFormat(&r, "Exception%x : unknown exception\n", code);
    AppendFormat(&r, "Adress    : %llx\r\n", (unsigned long long)c.address);
    // Registers stand on one line, parted by spaces; a missing name prints as empty because %s
    // must not get a null pointer.
    for (int i = 0; i < platform::CRASH_REGISTERS; i++)
        AppendFormat(&r, "%s%s:%0*llx", i ? " " : "", c.registerNames[i] ? c.registerNames[i] : "",
                     c.registerDigits, (unsigned long long)c.registers[i]);
    r += "\r\n\r\n";
    AppendFormat(&r, "Date      : %s\r\n", DateText(facts.date).c_str());
    AppendFormat(&r, "ExeVersion: %d\r\n", 1);
    const platform::SystemFacts& s = facts.system;
    if (!s.hostName.empty()) r += "CompName  : " + s.hostName + "\r\n";
    if (!s.userName.empty()) r += "UserName  : " + s.userName + "\r\n";
    r += "System    : " + (s.osSystem.empty() ? std::string("Unknown") : s.osSystem) + "\r\n";
    r += "Version   : " + s.osRelease + "\r\n";
    r += "Additional: " + s.osVersion + (s.machine.empty() ? "" : " ") + s.machine + "\r\n";
    // Percentage in use: 8000 in total with 2000 available gives 75. The test avoids a division by
    // zero and an unsigned wrap when more is available than the total; both cases report 0.
    unsigned long long load = s.totalMemory && s.availMemory <= s.totalMemory
                                  ? (s.totalMemory - s.availMemory) * 100 / s.totalMemory
                                  : 0;
    AppendFormat(&r, "MemLoad   : %llu%%\r\n", load);
    AppendFormat(&r, "MemoryPhys: %llu (avail:%llu)\r\n", (unsigned long long)s.totalMemory,
                 (unsigned long long)s.availMemory);
    AppendFormat(&r, "MemoryVirt: %llu (avail:%llu)\r\n", (unsigned long long)s.totalSwap,
                 (unsigned long long)s.availSwap);
    r += "Command   : " + facts.commandLine + "\r\n";
    r += "Compile   : RETAIL-Version\r\n";
    r += "\r\nCallstack :\r\n";
    AppendStack(&r, c, memory);
    return r;
}

std::string CrashLogName(const std::string& userName)
{
    std::string name = userName.empty() ? std::string("unknown") : userName;
    for (char& ch : name)
        if (ch == '/' || ch == '\\') ch = '_';
    return "errlog_" + name + ".txt";
}

std::string WriteCrashReport(const platform::CrashContext& context)
{
    CrashFacts facts = GatherCrashFacts();
    platform::MemoryMap memory;
    memory.Load();
    std::string report = BuildCrashReport(context, facts, memory);
    // Binary mode keeps the CR LF line ends as built. The text is returned even when the file
    // cannot be opened, so the dialog still has something to show.
    if (FILE* f = platform::OpenFile(CrashLogName(facts.system.userName).c_str(), "wb")) {
        fwrite(report.data(), 1, report.size(), f);
        fclose(f);
    }
    return report;
}

void ShowCrashDialog(const std::string& report, platform::MainWindow* window)
{
    static const char* const buttons[] = {"OK", "copy to clipboard"};
    // Dialog and clipboard both get plain LF line ends; only the log file has CR LF.
    std::string text = WithoutCarriageReturns(report);
    for (;;) {
        int pressed = platform::ShowButtonBox(kCrashCaption, text.c_str(), buttons, 2, 0);
        // Nothing more runs in a process that has crashed: no exit handlers, no static destructors.
        if (pressed == 0) platform::QuickExit(CRASH_EXIT_CODE);
        if (pressed != 1) return;
        // A null window counts as a failed copy. Either way the loop shows the report again, so OK
        // can still be chosen.
        if (!window || !window->SetClipboardText(text.c_str()))
            platform::ShowMessageBox("Error", "Unable to open clipboard");
    }
}

int GuardedRun(void (*run)(void* arg), void* arg, platform::MainWindow* window)
{
    platform::CrashGuard guard;
    int result = guard.Run(run, arg);
    // The guard did not take the run, so it is called directly here and a fault in it goes to the
    // outer guard.
    if (result < 0) {
        run(arg);
        return 0;
    }
    if (result == 0) return 0;
    // The context belongs to the guard, which therefore has to live until the report is built.
    std::string report = WriteCrashReport(guard.Context());
    ShowCrashDialog(report, window);
    return 1;
}
