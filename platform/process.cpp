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

namespace platform {

namespace {
std::atomic<ExitHook> gExitHook{nullptr};
std::atomic<CpuidFn> gCpuid{nullptr};

CpuidResult RealCpuid(uint32_t leaf)
{
    CpuidResult r{0, 0, 0, 0};
    unsigned a, b, c, d;
    if (__get_cpuid(leaf, &a, &b, &c, &d)) r = {a, b, c, d};
    return r;
}
}  // namespace

std::string GetEnv(const char* name)
{
    const char* v = getenv(name);
    return v ? v : "";
}

bool IsHeadless()
{
    std::string h = GetEnv("TWK_HEADLESS");
    if (!h.empty() && h != "0") return true;
    return GetEnv("SDL_VIDEODRIVER") == "dummy";
}

void ShowMessageBox(const char* title, const char* text)
{
    std::string t = Cp1252ToUtf8(title ? title : ""), m = Cp1252ToUtf8(text ? text : "");
    fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
    if (IsHeadless()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, t.c_str(), m.c_str(), nullptr);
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
    fflush(nullptr);
    _Exit(code);
}

CpuidResult Cpuid(uint32_t leaf)
{
    if (CpuidFn fn = gCpuid.load()) return fn(leaf);
    return RealCpuid(leaf);
}

void SetCpuidProbe(CpuidFn fn) { gCpuid.store(fn); }

SystemFacts GetSystemFacts()
{
    SystemFacts f;
    f.userName = GetEnv("USER");
    if (f.userName.empty())
        if (passwd* pw = getpwuid(getuid())) f.userName = pw->pw_name;
    char host[256] = {0};
    if (gethostname(host, sizeof host - 1) == 0) f.hostName = host;
    utsname u;
    if (uname(&u) == 0) f.osName = std::string(u.sysname) + " " + u.release;
    struct sysinfo si;
    f.totalMemory = f.availMemory = 0;
    if (sysinfo(&si) == 0) {
        f.totalMemory = uint64_t(si.totalram) * si.mem_unit;
        f.availMemory = uint64_t(si.freeram) * si.mem_unit;
    }
    f.userName = Utf8ToCp1252(f.userName);
    f.hostName = Utf8ToCp1252(f.hostName);
    return f;
}

}  // namespace platform
