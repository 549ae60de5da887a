// Fatal signals of the guarded thread: the handler copies the context and the stack, then jumps back.
#include "platform/crash_guard.h"

#include "platform/mapped_file.h"

#include <atomic>
#include <csetjmp>
#include <cstring>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform {

namespace {

// Runs a function on the calling thread and turns a fatal signal raised there into a return value
// and a snapshot of registers and stack. Run claims the one global slot, gGuard, sets up the
// alternate stack and the handlers, and marks the return point before calling the function. On a
// fault the handler fills the guard's context and jumps back into Run, which then reports 1.
// Faults that RepairMappedFileFault settles return to the interrupted code, and those of other
// threads get the default action.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
constexpr size_t kAltStackSize = 64 * 1024;
constexpr uintptr_t kOverrunReach = 1024 * 1024;

// SIGSEGV and SIGBUS both end in the default case. An arithmetic code not listed, such as
// FPE_FLTINV, counts as FloatInvalid.
FaultKind KindOf(int signal, int code)
{
    switch (signal) {
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return FaultKind::IntDivideByZero;
        case FPE_INTOVF: return FaultKind::IntOverflow;
        case FPE_FLTDIV: return FaultKind::FloatDivideByZero;
        case FPE_FLTOVF: return FaultKind::FloatOverflow;
        case FPE_FLTUND: return FaultKind::FloatUnderflow;
        case FPE_FLTRES: return FaultKind::FloatInexact;
        case FPE_FLTSUB: return FaultKind::FloatSubscript;
        default: return FaultKind::FloatInvalid;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? FaultKind::PrivilegedInstruction
                                                        : FaultKind::IllegalInstruction;
    case SIGTRAP: return code == TRAP_TRACE ? FaultKind::SingleStep : FaultKind::Breakpoint;
    case SIGABRT: return FaultKind::Abort;
    default: return FaultKind::AccessViolation;
    }
}

void ReadRegisters(const ucontext_t* uc, CrashContext* c)
{
    c->registerDigits = int(2 * sizeof(uintptr_t));
#if defined(__x86_64__) || defined(__i386__)
#if defined(__x86_64__)
    const int pc = REG_RIP, sp = REG_RSP;
    const int ids[CRASH_REGISTERS] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RDI, REG_RSI};
    const char* names[CRASH_REGISTERS] = {"RAX", "RBX", "RCX", "RDX", "RDI", "RSI"};
#else
    const int pc = REG_EIP, sp = REG_ESP;
    const int ids[CRASH_REGISTERS] = {REG_EAX, REG_EBX, REG_ECX, REG_EDX, REG_EDI, REG_ESI};
    const char* names[CRASH_REGISTERS] = {"EAX", "EBX", "ECX", "EDX", "EDI", "ESI"};
#endif
    const greg_t* r = uc->uc_mcontext.gregs;
    c->address = uintptr_t(r[pc]);
    c->stackPointer = uintptr_t(r[sp]);
    for (int i = 0; i < CRASH_REGISTERS; i++) {
        c->registerNames[i] = names[i];
        // The step through uintptr_t stops sign extension: greg_t is signed, so a 32-bit
        // 0x80000000 would otherwise become 0xFFFFFFFF80000000.
        c->registers[i] = uint64_t(uintptr_t(r[ids[i]]));
    }
#elif defined(__aarch64__)
    c->address = uintptr_t(uc->uc_mcontext.pc);
    c->stackPointer = uintptr_t(uc->uc_mcontext.sp);
    const char* names[CRASH_REGISTERS] = {"X0", "X1", "X2", "X3", "X4", "X5"};
    for (int i = 0; i < CRASH_REGISTERS; i++) {
        c->registerNames[i] = names[i];
        c->registers[i] = uint64_t(uc->uc_mcontext.regs[i]);
    }
#else
    (void)uc;
    c->address = 0;
    c->stackPointer = 0;
    for (int i = 0; i < CRASH_REGISTERS; i++) {
        c->registerNames[i] = "R";
        c->registers[i] = 0;
    }
#endif
}

void SetDefaultAction(int signal)
{
    struct sigaction dfl;
    memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
}

}  // namespace

// What the handler works with, allocated before anything can go wrong, because a signal handler
// must not call the allocator. The context's stack pointer leads into words, so a context is good
// only while its guard lives, and the next crash overwrites it.
struct CrashGuard::Impl {
    sigjmp_buf jump;
    pid_t thread = 0;
    uintptr_t stackLow = 0, stackTop = 0;  // the guarded thread's stack, when known
    uintptr_t pageSize = 4096;
    struct sigaction previous[kSignalCount];
    stack_t previousAltStack;
    char* altStack = nullptr;
    uintptr_t* words = nullptr;
    CrashContext context;

    void Finish();
};

namespace {

std::atomic<CrashGuard::Impl*> gGuard{nullptr};

bool IsMapped(const CrashGuard::Impl* g, uintptr_t page)
{
    // mincore fails for an unmapped page, so the kernel answers without the page being touched,
    // which could fault inside the handler. Whether the page is resident does not matter here. The
    // address must be page-aligned, hence the masking in CopyStack.
    unsigned char resident;
    return mincore(reinterpret_cast<void*>(page), g->pageSize, &resident) == 0;
}

// Copies the stack from the stack pointer upward into the context, until the stack or the mapped
// memory ends. A frame too big for what was left of the stack moves the pointer past the stack's
// end: the copy then starts where the stack begins, at most kOverrunReach above the pointer.
// Reads word by word, so that the loop never becomes a call of memcpy, and without the address
// sanitizer, whose redzones lie all over the stack.
__attribute__((no_sanitize("address"))) void CopyStack(const CrashGuard::Impl* g, CrashContext* c)
{
    const uintptr_t word = sizeof(uintptr_t), pageMask = ~(g->pageSize - 1);
    // Rounded up to a whole word: with 8-byte words 0x1003 becomes 0x1008. An aligned word never
    // straddles two pages, so one probe covers it.
    const uintptr_t sp = (c->stackPointer + word - 1) & ~(word - 1);
    uintptr_t start = sp;
    if (g->stackTop && start < g->stackLow) start = g->stackLow;
    while (!IsMapped(g, start & pageMask) && start - sp <= kOverrunReach)
        start = (start & pageMask) + g->pageSize;
    c->stackStart = start;
    c->stack = g->words;
    c->stackWords = 0;
    // Nothing is copied when no stack was found within reach; stackWords stays 0, while stackStart
    // still tells where the search ended.
    if (start - sp > kOverrunReach || (g->stackTop && start >= g->stackTop)) return;
    int n = 0;
    // The first address not yet known to be mapped. The loop asks the kernel once per page instead
    // of once per word.
    uintptr_t probed = (start & pageMask) + g->pageSize;
    for (uintptr_t p = start; n < CRASH_STACK_WORDS; p += word) {
        if (g->stackTop && p + word > g->stackTop) break;
        if (p >= probed) {
            if (!IsMapped(g, p & pageMask)) break;
            probed = (p & pageMask) + g->pageSize;
        }
        g->words[n++] = *reinterpret_cast<const volatile uintptr_t*>(p);
    }
    c->stackWords = n;
}

void OnFatalSignal(int signal, siginfo_t* info, void* uc)
{
    // A mapped file cut short by another program reads as zeros from there on: no crash.
    if (RepairMappedFileFault(signal, info ? info->si_addr : nullptr)) return;
    CrashGuard::Impl* g = gGuard.load();
    if (!g || pid_t(syscall(SYS_gettid)) != g->thread) {
        // Not the guarded thread: the default action, delivered once the handler has returned.
        SetDefaultAction(signal);
        raise(signal);
        return;
    }
    CrashContext* c = &g->context;
    c->signal = signal;
    c->kind = KindOf(signal, info ? info->si_code : 0);
    ReadRegisters(static_cast<const ucontext_t*>(uc), c);
    CopyStack(g, c);
    // Done for the whole set before the jump, so that a further fault cannot enter this handler
    // again and jump a second time.
    for (int s : kSignals) SetDefaultAction(s);
    siglongjmp(g->jump, 1);
}

}  // namespace

void CrashGuard::Impl::Finish()
{
    stack_t restore = previousAltStack;
    if (restore.ss_flags & SS_DISABLE) {
        restore.ss_sp = nullptr;
        restore.ss_size = 0;
    }
    // Only the disable flag is handed back; the other reported flags describe state and are not
    // settings to restore.
    restore.ss_flags &= SS_DISABLE;
    sigaltstack(&restore, nullptr);
    // Cleared last: until then no other Run can claim the slot while the alternate stack is still
    // being put back.
    gGuard.store(nullptr);
}

CrashGuard::CrashGuard() : impl(new Impl)
{
    impl->altStack = new char[kAltStackSize];
    impl->words = new uintptr_t[CRASH_STACK_WORDS];
    long page = sysconf(_SC_PAGESIZE);
    if (page > 0) impl->pageSize = uintptr_t(page);
    memset(&impl->context, 0, sizeof impl->context);
}

CrashGuard::~CrashGuard()
{
    delete[] impl->words;
    delete[] impl->altStack;
    delete impl;
}

const CrashContext& CrashGuard::Context() const { return impl->context; }

int CrashGuard::Run(void (*fn)(void* arg), void* arg)
{
    Impl* idle = nullptr;
    // Claims the slot only if it is empty. A nested or concurrent Run gets -1 before it has
    // changed any signal setting.
    if (!gGuard.compare_exchange_strong(idle, impl)) return -1;
    impl->thread = pid_t(syscall(SYS_gettid));
    // Zero means unknown: CopyStack then drops its stack bounds and relies on the page probes
    // alone.
    impl->stackLow = impl->stackTop = 0;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* base = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &base, &size) == 0 && base && size) {
            impl->stackLow = uintptr_t(base);
            impl->stackTop = uintptr_t(base) + size;
        }
        pthread_attr_destroy(&attr);
    }

    stack_t alt;
    alt.ss_sp = impl->altStack;
    alt.ss_size = kAltStackSize;
    alt.ss_flags = 0;
    // Needed before the handlers go in: after a stack overflow the normal stack has no room left
    // for a handler's frame.
    sigaltstack(&alt, &impl->previousAltStack);

    struct sigaction act;
    memset(&act, 0, sizeof act);
    act.sa_sigaction = OnFatalSignal;
    act.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    for (int i = 0; i < kSignalCount; i++) sigaction(kSignals[i], &act, &impl->previous[i]);

    // The first pass returns 0 and runs fn; siglongjmp comes back here with 1. The nonzero second
    // argument saves the signal mask, so the jump also unblocks the signal that was blocked while
    // its handler ran.
    if (sigsetjmp(impl->jump, 1) == 0) {
        fn(arg);
        // The handlers go back before Finish, so that OnFatalSignal is no longer installed once
        // its stack and its guard are withdrawn.
        for (int i = 0; i < kSignalCount; i++) sigaction(kSignals[i], &impl->previous[i], nullptr);
        impl->Finish();
        return 0;
    }
    impl->Finish();
    return 1;
}

}  // namespace platform
