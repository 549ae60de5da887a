// Message boxes, the end of the process, and facts about the machine.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// True when no box may block: TWK_HEADLESS is set (not "0"), or SDL's video driver is "dummy".
bool IsHeadless();

// Shows a box with an OK button (title and text in Windows-1252); headless it only logs to standard error.
void ShowMessageBox(const char* title, const char* text);
// A box with the buttons given (texts in Windows-1252); returns the index of the button pressed, or -1
// when the box was closed or cannot be shown. Headless it only logs and answers defaultButton.
int ShowButtonBox(const char* title, const char* text, const char* const* buttons, int count, int defaultButton);

// Ends the process with the code; a hook set by tests runs first (to record the code).
using ExitHook = void (*)(int code);
[[noreturn]] void ExitProcess(int code);
void SetExitHook(ExitHook hook);
// Ends the process at once, without exit handlers or static destructors (after the hook and a flush).
[[noreturn]] void QuickExit(int code);

// The value of an environment variable, or "" when unset.
std::string GetEnv(const char* name);
// The process's command line (Windows-1252): the arguments joined by blanks, those holding a blank
// (or empty) in double quotes.
std::string CommandLine();
// The arguments (UTF-8) joined the same way, in Windows-1252.
std::string JoinArguments(int count, const char* const* args);

struct CpuidResult {
    uint32_t eax, ebx, ecx, edx;
};
using CpuidFn = CpuidResult (*)(uint32_t leaf);
// CPUID of a leaf, sub-leaf 0 (zeros where the processor has none); tests may replace the probe.
CpuidResult Cpuid(uint32_t leaf);
void SetCpuidProbe(CpuidFn fn);
// Feature bits of leaf 1, registers edx and ecx, and of leaf 7, register ebx.
constexpr uint32_t CPUID_EDX_MMX = 1u << 23;
constexpr uint32_t CPUID_EDX_SSE2 = 1u << 26;
constexpr uint32_t CPUID_ECX_OSXSAVE = 1u << 27;
constexpr uint32_t CPUID_ECX_AVX = 1u << 28;
constexpr uint32_t CPUID7_EBX_BMI1 = 1u << 3;
constexpr uint32_t CPUID7_EBX_AVX2 = 1u << 5;
constexpr uint32_t CPUID7_EBX_BMI2 = 1u << 8;
constexpr uint32_t CPUID7_EBX_AVX512F = 1u << 16;
constexpr uint32_t CPUID7_EBX_AVX512BW = 1u << 30;
constexpr uint32_t CPUID7_EBX_AVX512VL = 1u << 31;
constexpr uint32_t CPUID7_ECX_AVX512VBMI = 1u << 1;  // leaf 7, register ecx
constexpr uint32_t CPUID7_ECX_AVX512VBMI2 = 1u << 6;
constexpr uint32_t CPUID_EXT_ECX_LZCNT = 1u << 5;  // leaf 0x80000001, register ecx
// AVX2 may run: the probe reports AVX, AVX2 and OSXSAVE, and the system saves the 256-bit registers
// (asked of the real processor only, so that a probe claiming more never runs what is not there).
bool CanRunAvx2();
// AVX-512 with byte and word operations may run: as CanRunAvx2, with AVX-512 F, BW and VL reported and
// the mask and 512-bit registers saved.
bool CanRunAvx512();
// As CanRunAvx512, with the byte permutes and byte compression of AVX-512 VBMI and VBMI2 and the bit
// operations of BMI1, BMI2 and LZCNT reported as well.
bool CanRunAvx512Vbmi();

struct SystemFacts {
    std::string userName;
    std::string hostName;
    std::string osName;      // e.g. "Linux 6.1.0"
    std::string osSystem;    // "Linux"
    std::string osRelease;   // "6.1.0-18-amd64"
    std::string osVersion;   // the kernel's build text
    std::string machine;     // "x86_64"
    uint64_t totalMemory;    // bytes
    uint64_t availMemory;
    uint64_t totalSwap;
    uint64_t availSwap;
};
SystemFacts GetSystemFacts();

}  // namespace platform
