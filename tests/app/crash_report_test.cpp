// The crash report's lines and stack scan, and the guarded run dying of a real fault.
#include "app/crash_report.h"

#include "platform/file.h"
#include "platform/memory_map.h"
#include "platform/process.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using platform::FaultKind;

// The braces zero all that is not set here, the stack fields included, so a report made from this
// context lists no addresses unless a test supplies a stack.
platform::CrashContext MakeContext(FaultKind kind)
{
    platform::CrashContext c{};
    c.kind = kind;
    c.address = 0x401a2b;
    c.registerDigits = 8;
    const char* names[] = {"EAX", "EBX", "ECX", "EDX", "EDI", "ESI"};
    const uint64_t values[] = {1, 2, 0xabcd, 0, 0xffffffff, 0x10};
    // Both arrays are read up to CRASH_REGISTERS and must hold at least that many entries.
    for (int i = 0; i < platform::CRASH_REGISTERS; i++) {
        c.registerNames[i] = names[i];
        c.registers[i] = values[i];
    }
    return c;
}

CrashFacts MakeFacts()
{
    CrashFacts f;
    // Year, month, day, hour, minute, second, then the weekday counted from Sunday as 0: 3 gives
    // "Wed".
    f.date = {1993, 6, 30, 21, 49, 8, 3};
    f.system.hostName = "HOST";
    f.system.userName = "jo";
    f.system.osSystem = "Linux";
    f.system.osRelease = "6.1.0";
    f.system.osVersion = "#1 SMP";
    f.system.machine = "x86_64";
    // 250 of 1000 available means 750 in use, the 75% of the MemLoad line.
    f.system.totalMemory = 1000;
    f.system.availMemory = 250;
    f.system.totalSwap = 400;
    f.system.availSwap = 100;
    f.commandLine = "twedit GDI";
    return f;
}

// Keeps the LF, so a CR LF ending and a bare LF compare as different. Without any LF, npos + 1
// wraps to 0 and the result is empty.
std::string FirstLine(const std::string& report) { return report.substr(0, report.find('\n') + 1); }

std::string CallStack(const std::string& report)
{
    const std::string head = "\r\nCallstack :\r\n";
    size_t at = report.find(head);
    return at == std::string::npos ? "<none>" : report.substr(at + head.size());
}

}  // namespace

TEST(CrashReportTest, FirstLineOfEveryFault)
{
    struct Case {
        FaultKind kind;
        const char* line;
    } cases[] = {
        {FaultKind::AccessViolation, "Exception c0000005 : acces violation\r\n"},
        {FaultKind::SingleStep, "Exception 80000004 : single step\r\n"},
        {FaultKind::Breakpoint, "Exception80000003 : unknown exception\n"},
        {FaultKind::IntDivideByZero, "Exception c0000094 : divide by zero (int)\r\n"},
        {FaultKind::IntOverflow, "Exception c0000095 : overflow (int)\r\n"},
        {FaultKind::FloatDivideByZero, "Exception c000008e : divide by zero (float)\r\n"},
        {FaultKind::FloatOverflow, "Exception c0000091 : overflow (float)\r\n"},
        {FaultKind::FloatUnderflow, "Exception c0000093 : underflow (float)\r\n"},
        {FaultKind::FloatInexact, "Exception c000008f : inexact result (float)\r\n"},
        {FaultKind::FloatInvalid, "Exception c0000090 : invalid operation (float)\r\n"},
        {FaultKind::FloatSubscript, "Exception c000008c : bounds exceeded\r\n"},
        {FaultKind::PrivilegedInstruction, "Exception c0000096 : priv. instruction\r\n"},
        {FaultKind::IllegalInstruction, "Exceptionc000001d : unknown exception\n"},
        {FaultKind::Abort, "Exception40000015 : unknown exception\n"},
    };
    platform::MemoryMap none;
    for (const Case& c : cases)
        EXPECT_EQ(FirstLine(BuildCrashReport(MakeContext(c.kind), MakeFacts(), none)), c.line);
}

TEST(CrashReportTest, LinesInOrder)
{
    platform::MemoryMap none;
    EXPECT_EQ(BuildCrashReport(MakeContext(FaultKind::AccessViolation), MakeFacts(), none),
              "Exception c0000005 : acces violation\r\n"
              "Adress    : 401a2b\r\n"
              "EAX:00000001 EBX:00000002 ECX:0000abcd EDX:00000000 EDI:ffffffff ESI:00000010\r\n\r\n"
              "Date      : Wed Jun 30 21:49:08 1993\r\n"
              "ExeVersion: 1\r\n"
              "CompName  : HOST\r\n"
              "UserName  : jo\r\n"
              "System    : Linux\r\n"
              "Version   : 6.1.0\r\n"
              "Additional: #1 SMP x86_64\r\n"
              "MemLoad   : 75%\r\n"
              "MemoryPhys: 1000 (avail:250)\r\n"
              "MemoryVirt: 400 (avail:100)\r\n"
              "Command   : twedit GDI\r\n"
              "Compile   : RETAIL-Version\r\n"
              "\r\nCallstack :\r\n");

    // Without names their lines are left out; a one-digit day is padded with a blank.
    CrashFacts f = MakeFacts();
    f.system.hostName.clear();
    f.system.userName.clear();
    f.date = {2024, 1, 2, 3, 4, 5, 2};
    std::string r = BuildCrashReport(MakeContext(FaultKind::AccessViolation), f, none);
    EXPECT_EQ(r.find("CompName"), std::string::npos);
    EXPECT_EQ(r.find("UserName"), std::string::npos);
    // The text sought runs from the date to the System line without a gap, so the two dropped
    // lines leave no blank line behind.
    EXPECT_NE(r.find("\r\nDate      : Tue Jan  2 03:04:05 2024\r\nExeVersion: 1\r\nSystem    : Linux\r\n"),
              std::string::npos);
}

TEST(CrashReportTest, LongCommandLineIsKeptWhole)
{
    CrashFacts f = MakeFacts();
    f.commandLine = "twedit " + std::string(10000, 'x');
    platform::MemoryMap none;
    std::string r = BuildCrashReport(MakeContext(FaultKind::AccessViolation), f, none);
    // The line is matched together with the start of its successor, so a cut at any length would
    // fail.
    EXPECT_NE(r.find("\r\nCommand   : " + f.commandLine + "\r\nCompile   : RETAIL-Version\r\n"), std::string::npos);
    EXPECT_GT(r.size(), 10000u);
}

TEST(CrashReportTest, StackScan)
{
    // These addresses are never dereferenced: the map only describes them, and the words
    // themselves lie in a vector. The top bit alone makes high the start of the upper half.
    const uintptr_t stack = 0x10000, code = 0x400000, heap = 0x600000, high = uintptr_t(1) << (8 * sizeof(uintptr_t) - 1);
    platform::MemoryMap memory;
    // The two flags are writable and executable. A word counts as a code address when it points
    // into memory that is executable and not writable.
    memory.Add(code, code + 0x1000, false, true);
    memory.Add(heap, heap + 0x1000, true, true);  // writable: never a code address
    memory.Add(high, high + 0x1000, false, true);

    // Traced: high + 1 is listed, heap + 8 is writable, 0x1234 is in no region, code + 1, high + 2
    // and high + 3 make four. From then on high + 4 is skipped for its upper half, and code + 2
    // becomes the fifth.
    std::vector<uintptr_t> words = {high + 1, heap + 8, 0x1234, code + 1, high + 2, high + 3, high + 4, code + 2};
    for (uintptr_t i = 0; i < 60; i++) words.push_back(code + 0x10 + i);
    platform::CrashContext c = MakeContext(FaultKind::AccessViolation);
    c.stackStart = stack;
    c.stack = words.data();
    c.stackWords = int(words.size());
    // Added only now because its length depends on the finished list of words. Without this region
    // the scan would not get past the first slot.
    memory.Add(stack, stack + words.size() * sizeof(uintptr_t), true, false);

    auto hex = [](uintptr_t v) {
        char s[40];
        // Two digits for each byte of an address, in upper case: 16 digits on a 64-bit build.
        snprintf(s, sizeof s, "%0*llX\r\n", int(2 * sizeof(uintptr_t)), (unsigned long long)v);
        return std::string(s);
    };
    // The first four are listed even in the upper half; from the fifth on such addresses are skipped.
    std::string expected = hex(high + 1) + hex(code + 1) + hex(high + 2) + hex(high + 3) + hex(code + 2);
    // Five addresses so far and 45 of the 60 that follow: the list stops at 50.
    for (uintptr_t i = 0; i < 45; i++) expected += hex(code + 0x10 + i);
    EXPECT_EQ(CallStack(BuildCrashReport(c, MakeFacts(), memory)), expected);

    // The scan ends at the first slot that is not writable.
    platform::MemoryMap shortStack;
    shortStack.Add(code, code + 0x1000, false, true);
    // Four slots only. This map knows neither high nor heap, so of the four words just code + 1
    // counts, and code + 2 further up is not reached.
    shortStack.Add(stack, stack + 4 * sizeof(uintptr_t), true, false);
    EXPECT_EQ(CallStack(BuildCrashReport(c, MakeFacts(), shortStack)), hex(code + 1));
}

// Both kinds of slash become an underscore while dots stay, so "../x" turns into a plain file
// name. An empty user name is replaced by "unknown".
TEST(CrashReportTest, LogNameStaysInTheFolder)
{
    const char* cases[][2] = {
        {"jo", "errlog_jo.txt"},
        {"", "errlog_unknown.txt"},
        {"../x", "errlog_.._x.txt"},
        {"a\\b", "errlog_a_b.txt"},
    };
    for (auto& c : cases) EXPECT_EQ(CrashLogName(c[0]), c[1]) << c[0];
}

namespace {

// The sanitizers would stop the program before the fault happens.
__attribute__((no_sanitize("address", "undefined"))) void StoreThroughNull(void*)
{
    // The inner volatile makes the store itself count, the outer one hides from the compiler that
    // the pointer is null; otherwise it could drop or replace the faulting write.
    volatile int* volatile p = nullptr;
    *p = 1;
}

// Join keeps the guarded thread inside GuardedRun while the other one faults, so the guard is
// active at that moment and still does not catch it.
void CrashOnAnotherThread(void*)
{
    platform::Thread t;
    t.Start(StoreThroughNull, nullptr);
    t.Join();
}

// The log goes to the current directory, hence a temporary one for each test. The suite's name
// ends in DeathTest, which makes googletest run it ahead of ordinary suites.
class GuardedRunDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = platform::MakeTempDir("twkcrash");
        ASSERT_FALSE(dir.empty());
        old = platform::GetCurrentDir();
        ASSERT_TRUE(platform::SetCurrentDir(dir.c_str()));
        log = dir + "/" + CrashLogName(platform::GetSystemFacts().userName);
    }
    void TearDown() override
    {
        platform::SetCurrentDir(old.c_str());
        platform::RemoveTree(dir.c_str());
    }
    std::string ReadLog()
    {
        std::vector<unsigned char> bytes;
        if (!platform::ReadWholeFile(log.c_str(), &bytes)) return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }
    std::string dir, old, log;
};

}  // namespace

TEST_F(GuardedRunDeathTest, NullStoreWritesTheLogAndEndsWithTheCrashCode)
{
    // A parent process sees just the low eight bits of an exit code, so the constant is masked
    // before comparing.
    EXPECT_EXIT(GuardedRun(StoreThroughNull, nullptr, nullptr), ::testing::ExitedWithCode(CRASH_EXIT_CODE & 0xFF),
                "acces violation");
    std::string report = ReadLog();
    EXPECT_EQ(FirstLine(report), "Exception c0000005 : acces violation\r\n");
    EXPECT_NE(report.find("\r\nCommand   : "), std::string::npos);
    // The return addresses on the stack are found.
    std::string stack = CallStack(report);
    EXPECT_GE(stack.size(), 2 * sizeof(uintptr_t) + 2) << report;
}

TEST_F(GuardedRunDeathTest, CrashOnAnotherThreadIsNotCaught)
{
    // The process has to die of the signal itself rather than exit with the crash code. The empty
    // pattern accepts any output.
    EXPECT_EXIT(GuardedRun(CrashOnAnotherThread, nullptr, nullptr), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EQ(ReadLog(), "<missing>");
}

TEST(GuardedRunTest, ReturnsWhenTheRunDoes)
{
    int ran = 0;
    // The lambda captures nothing, so it converts to a plain function pointer and reaches the
    // counter through the argument. A run that returns gives 0.
    EXPECT_EQ(GuardedRun([](void* arg) { ++*static_cast<int*>(arg); }, &ran, nullptr), 0);
    EXPECT_EQ(ran, 1);
}
