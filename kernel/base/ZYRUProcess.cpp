// ZYRUProcess: clean-up hooks at normal exit and on signals.
//
// The hook table is a fixed array indexed by signal number, so the handler
// touches no memory that registration could be reallocating. The handler
// keeps errno for the interrupted code.
#include "kernel/base/ZYRUProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" const int ZYRUProcess__endSigs[] = {SIGILL,  SIGHUP,  SIGQUIT, SIGTRAP, SIGABRT,
                                               SIGFPE,  SIGSEGV, SIGBUS,  SIGSYS,  SIGTERM,
                                               SIGXCPU, SIGXFSZ, 0};

static_assert(sizeof(ZYRUProcess__endSigs) / sizeof(int) == ZYRUProcess::nbEndSignals + 1);

namespace {

struct SigEntry {
    struct sigaction saved;
    volatile sig_atomic_t installed;
    void (*sigHooks[ZYRUProcess::stackMax + 1])(int);
    void (*plainHooks[ZYRUProcess::stackMax + 1])();
    volatile sig_atomic_t nbHooks;
    volatile sig_atomic_t active;
};

SigEntry sigStacks[ZYRUProcess::nbSignals + 1];
bool initialised = false;
volatile sig_atomic_t handlerDepth = 0;
volatile sig_atomic_t sizeLimitMet = 0;

bool hasEntry(int sig) {
    return sig >= 1 && sig <= ZYRUProcess::nbSignals;
}

} // namespace

extern "C" void ZYRUProcess__mySigHandler(int sig) {
    ZYRUProcess::mySigHandler(sig);
}

void ZYRUProcess::checkInitZyrSigs() {
    if (initialised) {
        return;
    }
    std::memset(static_cast<void*>(sigStacks), 0, sizeof(sigStacks));
    initialised = true;
}

void ZYRUProcess::installMySigHandler(int sig) {
    if (!initialised || !hasEntry(sig)) {
        return;
    }
    struct sigaction act;
    std::memset(&act, 0, sizeof(act));
    act.sa_handler = ZYRUProcess__mySigHandler;
    sigemptyset(&act.sa_mask);
    // An interrupted read of a pipe restarts instead of ending short when the
    // previous disposition lets the process live.
    act.sa_flags = SA_RESTART;
    if (sigaction(sig, &act, &sigStacks[sig].saved) == 0) {
        sigStacks[sig].installed = 1;
    }
}

int ZYRUProcess::atSignal(int sig, void (*h)(int), void (*f)()) {
    checkInitZyrSigs();
    if (!hasEntry(sig)) {
        return -2;
    }
    SigEntry& e = sigStacks[sig];
    if (e.nbHooks >= stackMax) {
        return -2;
    }
    // The handler must never see a half-pushed entry.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);
    if (e.nbHooks == 0 && !e.installed) {
        installMySigHandler(sig);
    }
    e.sigHooks[e.nbHooks] = h;
    e.plainHooks[e.nbHooks] = f;
    e.nbHooks = e.nbHooks + 1;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return 0;
}

int ZYRUProcess::atEndSignal(void (*h)(int), void (*f)()) {
    for (const int* s = ZYRUProcess__endSigs; *s != 0; ++s) {
        if (atSignal(*s, h, f) != 0) {
            return -2;
        }
    }
    return 1;
}

int ZYRUProcess::atNormalExit(void (*f)()) {
    return std::atexit(f);
}

void ZYRUProcess::atTheEnd(void (*f)()) {
    std::atexit(f);
    for (const int* s = ZYRUProcess__endSigs; *s != 0; ++s) {
        if (atSignal(*s, nullptr, f) != 0) {
            return;
        }
    }
}

int ZYRUProcess::sync_raise(int sig) {
    sigset_t set, old;
    sigemptyset(&set);
    sigaddset(&set, sig);
    if (sigprocmask(SIG_BLOCK, &set, &old) != 0) {
        return -2;
    }
    if (kill(getpid(), sig) != 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        return -2;
    }
    // Unblocking delivers the pending signal under the current disposition.
    if (sigprocmask(SIG_UNBLOCK, &set, nullptr) != 0) {
        return 1;
    }
    return 0;
}

int ZYRUProcess::inSignalHandler() {
    return handlerDepth > 0 ? 1 : 0;
}

int ZYRUProcess::fileSizeLimitMet() {
    return sizeLimitMet != 0 ? 1 : 0;
}

void ZYRUProcess::mySigHandler(int sig) {
    int savedErrno = errno;
    if (sig == SIGXFSZ) {
        sizeLimitMet = 1;
    }
    if (!hasEntry(sig)) {
        errno = savedErrno;
        return;
    }
    SigEntry& e = sigStacks[sig];

    struct sigaction restore;
    if (e.installed) {
        restore = e.saved;
    } else {
        std::memset(&restore, 0, sizeof(restore));
        restore.sa_handler = SIG_DFL;
        sigemptyset(&restore.sa_mask);
    }
    struct sigaction kept;
    sigaction(sig, &restore, &kept);

    handlerDepth = handlerDepth + 1;
    e.active = 1;
    for (int i = e.nbHooks - 1; i >= 0; --i) {
        if (e.sigHooks[i] != nullptr) {
            e.sigHooks[i](sig);
        } else if (e.plainHooks[i] != nullptr) {
            e.plainHooks[i]();
        }
    }
    e.active = 0;
    handlerDepth = handlerDepth - 1;

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0 || kill(getpid(), sig) != 0) {
        errno = savedErrno;
        return;
    }
    if (sigprocmask(SIG_UNBLOCK, &set, nullptr) != 0) {
        errno = savedErrno;
        return;
    }
    // Still alive: the previous disposition ignored the signal or returned.
    sigaction(sig, &kept, nullptr);
    errno = savedErrno;
}
