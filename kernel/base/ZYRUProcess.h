// ZYRUProcess: clean-up hooks at the end of the process.
//
// Components attach functions to normal exit, to one signal, or to all end
// signals at once. Hooks of one signal form a stack of at most stackMax
// entries that only grows. When the signal arrives, the process's handler
// restores the disposition that was in force before it was installed, runs
// the hooks newest first and raises the signal again, so the process still
// ends (or goes on, when the signal was ignored) after the clean-up.
//
// Hooks run inside a signal handler: they must be async-signal-safe.
#ifndef ZYR_KERNEL_BASE_ZYRUPROCESS_H
#define ZYR_KERNEL_BASE_ZYRUPROCESS_H

extern "C" {
// The end signals, closed by a 0: SIGILL, SIGHUP, SIGQUIT, SIGTRAP, SIGABRT,
// SIGFPE, SIGSEGV, SIGBUS, SIGSYS, SIGTERM, SIGXCPU, SIGXFSZ (SIGINT is not
// among them; Linux has no SIGEMT).
extern const int ZYRUProcess__endSigs[];
// The handler the platform calls; it forwards to ZYRUProcess::mySigHandler.
void ZYRUProcess__mySigHandler(int sig);
}

class ZYRUProcess {
public:
    ZYRUProcess() = delete;

    // Highest signal number with an entry in the hook table.
    static constexpr int nbSignals = 46;
    // Most hooks per signal.
    static constexpr int stackMax = 10;
    // Number of end signals in ZYRUProcess__endSigs.
    static constexpr int nbEndSignals = 12;

    // Pushes the hook pair (h, f) on sig; with the first hook of sig the
    // process's handler is installed. h is called when given, else f.
    // 0; -2 when sig has no entry (below 1, above nbSignals) or already holds
    // stackMax hooks.
    static int atSignal(int sig, void (*h)(int), void (*f)());
    // atSignal for every end signal in list order. 1 when the pair stands on
    // all of them; -2 at the first failure (earlier pushes stay).
    static int atEndSignal(void (*h)(int), void (*f)());
    // Enters f in the exit list; the result of atexit.
    static int atNormalExit(void (*f)());
    // Enters f in the exit list and pushes (none, f) on each end signal; stops
    // quietly at the first failing push.
    static void atTheEnd(void (*f)());
    // Raises sig at the process itself, synchronously. 0; -2 when the signal
    // cannot be sent; 1 when it cannot be unblocked afterwards.
    static int sync_raise(int sig);
    // Installs the process's handler for sig and saves the previous
    // disposition; the table must exist (checkInitZyrSigs).
    static void installMySigHandler(int sig);
    // Creates the empty hook table once.
    static void checkInitZyrSigs();
    // The process's handler.
    static void mySigHandler(int sig);
    // 1 while the process's handler runs hooks, else 0 (hooks that must not
    // call unsafe functions in a handler ask this).
    static int inSignalHandler();
    // 1 once the process met its file-size limit (a SIGXFSZ came, which the
    // process outlived: the failed write's reason), else 0.
    static int fileSizeLimitMet();
};

#endif
