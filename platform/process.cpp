// Message boxes through SDL or standard error, process exit, CPUID and system facts.
#include "platform/process.h"

#include "platform/text_encoding.h"

#include <SDL.h>
#include <atomic>
#include <cpuid.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
// Atomic because one thread may install a hook or probe while another ends the process or asks for
// features. Null means no hook, or the real CPUID.
std::atomic<ExitHook> gExitHook{nullptr};
std::atomic<CpuidFn> gCpuid{nullptr};

CpuidResult RealCpuid(uint32_t leaf)
{
    CpuidResult r{0, 0, 0, 0};
    unsigned a, b, c, d;
    // The helper checks the leaf against the highest one the processor supports and returns 0
    // beyond it; r then keeps its zeros, so feature tests on it fail.
    if (__get_cpuid_count(leaf, 0, &a, &b, &c, &d)) r = {a, b, c, d};
    return r;
}

// XCR0: which register states the system saves (bits 1 and 2 SSE and AVX, 5 to 7 AVX-512); 0 without.
uint32_t SavedRegisterStates()
{
#if defined(__x86_64__) || defined(__i386__)
    // xgetbv is an invalid instruction unless OSXSAVE is set, so this comes first. It asks
    // RealCpuid, since a replaced probe could claim the bit and lead to a crash.
    if (!(RealCpuid(1).ecx & CPUID_ECX_OSXSAVE)) return 0;
    uint32_t low, high;
    // ecx = 0 selects XCR0, returned in edx:eax. The states tested here lie below bit 32, so the
    // low half is enough.
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    (void)high;
    return low;
#else
    return 0;
#endif
}
}  // namespace

std::string GetEnv(const char* name)
{
    const char* v = getenv(name);
    // std::string must not be built from null. Unset and set-but-empty look the same afterwards; a
    // caller that must tell them apart needs getenv itself.
    return v ? v : "";
}

bool IsHeadless()
{
    std::string h = GetEnv("TWK_HEADLESS");
    // "0" does not force boxes on: it only falls through to the video driver test.
    if (!h.empty() && h != "0") return true;
    return GetEnv("SDL_VIDEODRIVER") == "dummy";
}

void ShowMessageBox(const char* title, const char* text)
{
    std::string t = Cp1252ToUtf8(title ? title : ""), m = Cp1252ToUtf8(text ? text : "");
    // Logged before any box is tried, so the text is on record even when SDL cannot show it.
    fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
    if (IsHeadless()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, t.c_str(), m.c_str(), nullptr);
}

int ShowButtonBox(const char* title, const char* text, const char* const* buttons, int count, int defaultButton)
{
    std::string t = Cp1252ToUtf8(title ? title : ""), m = Cp1252ToUtf8(text ? text : "");
    fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
    if (IsHeadless()) return defaultButton;
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> data;
    // The labels are completed in a loop of their own before data takes their c_str(): a growing
    // vector moves its strings, which would leave earlier pointers dangling.
    for (int i = 0; i < count; i++) labels.push_back(Cp1252ToUtf8(buttons[i] ? buttons[i] : ""));
    // Each button's id is its index, so SDL's answer can be returned without a look-up.
    for (int i = 0; i < count; i++)
        data.push_back({i == defaultButton ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u, i, labels[i].c_str()});
    Uint32 flags = SDL_MESSAGEBOX_ERROR;
#if SDL_VERSION_ATLEAST(2, 0, 12)
    flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
#endif
    SDL_MessageBoxData box = {flags, nullptr, t.c_str(), m.c_str(), count, data.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    // SDL reports -1 when the box is closed without a button; the range check keeps callers from
    // indexing with any other stray id.
    return pressed >= 0 && pressed < count ? pressed : -1;
}

void ExitProcess(int code)
{
    if (ExitHook hook = gExitHook.load()) hook(code);
    fflush(nullptr);
    exit(code);
}

void SetExitHook(ExitHook hook) { gExitHook.store(hook); }

void QuickExit(int code)
{
    if (ExitHook hook = gExitHook.load()) hook(code);
    // _Exit does not flush stdio, so buffered output would be lost without this.
    fflush(nullptr);
    _Exit(code);
}

// The arguments a, "b c" and an empty one give: a "b c" "". A null argument counts as empty, so
// the positions of later arguments are kept.
std::string JoinArguments(int count, const char* const* args)
{
    std::string line;
    for (int i = 0; i < count; i++) {
        std::string arg = args[i] ? args[i] : "";
        if (i) line += ' ';
        if (arg.empty() || arg.find(' ') != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return Utf8ToCp1252(line);
}

std::string CommandLine()
{
    std::vector<unsigned char> bytes;
    // Files under /proc report no useful size, so it is read in chunks until nothing comes. If it
    // cannot be opened, the command line is empty.
    if (FILE* f = fopen("/proc/self/cmdline", "rb")) {
        unsigned char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        fclose(f);
    }
    std::vector<std::string> args;
    size_t start = 0;
    // Each argument ends with a zero byte. For a, 0, b, blank, c, 0 the zero at 1 yields "a" and
    // sets start to 2, and the zero at 5 yields "b c". Two zeros in a row yield an empty argument.
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i]) continue;
        args.emplace_back(bytes.begin() + long(start), bytes.begin() + long(i));
        start = i + 1;
    }
    std::vector<const char*> pointers;
    for (const std::string& a : args) pointers.push_back(a.c_str());
    return JoinArguments(int(pointers.size()), pointers.data());
}

CpuidResult Cpuid(uint32_t leaf)
{
    if (CpuidFn fn = gCpuid.load()) return fn(leaf);
    return RealCpuid(leaf);
}

void SetCpuidProbe(CpuidFn fn) { gCpuid.store(fn); }

namespace {

// The probe and the real processor both report the features, and the system saves the states.
bool CanRun(uint32_t leaf7, uint32_t states)
{
    const uint32_t need1 = CPUID_ECX_OSXSAVE | CPUID_ECX_AVX;
    // Comparing with the whole mask demands all bits, not just one. As the real processor must
    // agree below, a probe can hide a feature but not grant one.
    if ((Cpuid(1).ecx & need1) != need1 || (Cpuid(7).ebx & leaf7) != leaf7) return false;
    return (SavedRegisterStates() & states) == states && (RealCpuid(7).ebx & leaf7) == leaf7;
}

// The probe and the real processor both report the bits in ecx of the leaf.
bool BothReportEcx(uint32_t leaf, uint32_t bits)
{
    return (Cpuid(leaf).ecx & bits) == bits && (RealCpuid(leaf).ecx & bits) == bits;
}

constexpr uint32_t AVX512_LEAF7 = CPUID7_EBX_AVX2 | CPUID7_EBX_AVX512F | CPUID7_EBX_AVX512BW | CPUID7_EBX_AVX512VL;

}  // namespace

bool CanRunAvx2() { return CanRun(CPUID7_EBX_AVX2, 0x06); }

// 0xE6 is 0x06 (bits 1 and 2) plus 0xE0 (bits 5 to 7), so it includes what CanRunAvx2 asks for.
bool CanRunAvx512() { return CanRun(AVX512_LEAF7, 0xE6); }

bool CanRunAvx512Vbmi()
{
    // CanRun looks only at ebx of leaf 7; the VBMI bits are in ecx and LZCNT in an extended leaf,
    // hence the separate checks.
    return CanRun(AVX512_LEAF7 | CPUID7_EBX_BMI1 | CPUID7_EBX_BMI2, 0xE6) &&
           BothReportEcx(7, CPUID7_ECX_AVX512VBMI | CPUID7_ECX_AVX512VBMI2) &&
           BothReportEcx(0x80000001u, CPUID_EXT_ECX_LZCNT);
}

SystemFacts GetSystemFacts()
{
    SystemFacts f;
    f.userName = GetEnv("USER");
    // USER may be missing, for example in a service. getpwuid returns shared static storage, so
    // the name is copied at once; with no entry it stays empty.
    if (f.userName.empty())
        if (passwd* pw = getpwuid(getuid())) f.userName = pw->pw_name;
    char host[256] = {0};
    // A truncated host name may come without its terminator; the zeroed last byte, kept out of the
    // size passed, supplies it.
    if (gethostname(host, sizeof host - 1) == 0) f.hostName = host;
    utsname u;
    if (uname(&u) == 0) {
        f.osName = std::string(u.sysname) + " " + u.release;
        f.osSystem = u.sysname;
        f.osRelease = u.release;
        f.osVersion = u.version;
        f.machine = u.machine;
    }
    struct sysinfo si;
    f.totalMemory = f.availMemory = f.totalSwap = f.availSwap = 0;
    if (sysinfo(&si) == 0) {
        // The counts are in units of mem_unit bytes. Widening first avoids overflow where long has
        // 32 bits: 2,000,000 units of 4096 are 8,192,000,000 bytes.
        f.totalMemory = uint64_t(si.totalram) * si.mem_unit;
        f.availMemory = uint64_t(si.freeram) * si.mem_unit;
        f.totalSwap = uint64_t(si.totalswap) * si.mem_unit;
        f.availSwap = uint64_t(si.freeswap) * si.mem_unit;
    }
    f.userName = Utf8ToCp1252(f.userName);
    f.hostName = Utf8ToCp1252(f.hostName);
    return f;
}

}  // namespace platform
