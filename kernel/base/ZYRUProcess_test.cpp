// Signal hooks and the record of utility failures.
#include "kernel/base/ZYRUProcess.h"

#include "kernel/base/ZYRUError.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Checks the hook tables of ZYRUProcess and the last-error record of ZYRUError by what can be
// observed from outside. Hooks write one character each to stderr, and the death tests match that
// output and the way the child ends, so order, count and final action are checked together. Tests
// that would kill the process or fill a table do so inside EXPECT_EXIT, while the others run in
// the test process itself and share its signal state.
char digits[] = "0123456789";

// Each hook writes its own digit, so the order of the calls shows.
template <int N> void digitHook(int) {
    // write is async-signal-safe while stdio is not, so a hook may call it from inside a handler.
    ssize_t r = write(STDERR_FILENO, &digits[N], 1);
    (void)r;
}
template <int N> void plainDigitHook() {
    ssize_t r = write(STDERR_FILENO, &digits[N], 1);
    (void)r;
}
void neverCalled() {
    ssize_t r = write(STDERR_FILENO, "!", 1);
    (void)r;
}

// Pushes 0 to 9 in order, so newest-first running prints 9876543210. Entry 1 has only the plain
// form and entry 2 has both: a '!' in the output would show that the plain form was taken although
// a signal form was given. The results are or-ed, so one failed push makes the sum non-zero.
int pushTen(int sig) {
    int rc = 0;
    rc |= ZYRUProcess::atSignal(sig, digitHook<0>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, nullptr, plainDigitHook<1>);
    rc |= ZYRUProcess::atSignal(sig, digitHook<2>, neverCalled);
    rc |= ZYRUProcess::atSignal(sig, digitHook<3>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, digitHook<4>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, digitHook<5>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, digitHook<6>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, digitHook<7>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, digitHook<8>, nullptr);
    rc |= ZYRUProcess::atSignal(sig, digitHook<9>, nullptr);
    return rc;
}

class Signals : public ::testing::Test {
protected:
    // The threadsafe style starts the test binary anew for the child, instead of going on in a
    // bare fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Signals, TenHooksRunNewestFirstThenTheSignalEnds) {
    EXPECT_EXIT(
        {
            if (pushTen(SIGUSR1) != 0) {
                std::_Exit(1);
            }
            if (ZYRUProcess::atSignal(SIGUSR1, digitHook<0>, nullptr) != -2) {
                std::_Exit(2);
            }
            raise(SIGUSR1);
        },
        ::testing::KilledBySignal(SIGUSR1), "^9876543210$");
}

TEST_F(Signals, SignalNumbersWithoutAnEntry) {
    EXPECT_EQ(ZYRUProcess::atSignal(47, digitHook<0>, nullptr), -2);
    EXPECT_EQ(ZYRUProcess::atSignal(0, digitHook<0>, nullptr), -2);
    EXPECT_EQ(ZYRUProcess::atSignal(-1, digitHook<0>, nullptr), -2);
}

TEST_F(Signals, EndSignalsAreTwelveAndLeaveSigint) {
    EXPECT_EXIT(
        {
            if (ZYRUProcess::atEndSignal(digitHook<1>, nullptr) != 1) {
                std::_Exit(1);
            }
            int n = 0;
            for (const int* s = ZYRUProcess__endSigs; *s != 0; ++s, ++n) {
                struct sigaction sa;
                sigaction(*s, nullptr, &sa);
                if (sa.sa_handler != ZYRUProcess__mySigHandler || !(sa.sa_flags & SA_RESTART)) {
                    std::_Exit(2);
                }
            }
            struct sigaction sa;
            sigaction(SIGINT, nullptr, &sa);
            if (n != 12 || sa.sa_handler != SIG_DFL) {
                std::_Exit(3);
            }
            // Nine more fit on each end signal, the tenth push fails.
            for (int i = 0; i < 9; ++i) {
                if (ZYRUProcess::atEndSignal(digitHook<2>, nullptr) != 1) {
                    std::_Exit(4);
                }
            }
            std::_Exit(ZYRUProcess::atEndSignal(digitHook<3>, nullptr) == -2 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Signals, PreviousHandlerRunsAfterTheHooks) {
    EXPECT_EXIT(
        {
            std::signal(SIGUSR2, [](int) {
                ssize_t r = write(STDERR_FILENO, "P", 1);
                (void)r;
            });
            ZYRUProcess::atSignal(SIGUSR2, digitHook<4>, nullptr);
            raise(SIGUSR2);
            raise(SIGUSR2);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "^4P4P$");
}

TEST_F(Signals, SyncRaiseUnderIgnore) {
    std::signal(SIGUSR2, SIG_IGN);
    EXPECT_EQ(ZYRUProcess::sync_raise(SIGUSR2), 0);
    // This test runs in the test process, so the default action is put back.
    std::signal(SIGUSR2, SIG_DFL);
    EXPECT_EQ(ZYRUProcess::inSignalHandler(), 0);
}

TEST_F(Signals, AtTheEndRunsAtExitAndOnSignal) {
    EXPECT_EXIT(
        {
            ZYRUProcess::atTheEnd(plainDigitHook<5>);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^5$");
    // The same registration must also run when a signal ends the process; the anchored pattern
    // rules out a second run.
    EXPECT_EXIT(
        {
            ZYRUProcess::atTheEnd(plainDigitHook<6>);
            raise(SIGHUP);
        },
        ::testing::KilledBySignal(SIGHUP), "^6$");
}

TEST(UError, ReplacesNumberAndAllInserts) {
    EXPECT_EQ(ZYRUError::error(-2, 2191, "p", "2", "No such file", "x"), -2);
    EXPECT_EQ(ZYRUError::cvErrorId, 2191);
    EXPECT_STREQ(ZYRUError::cvErrorArg1, "p");
    EXPECT_STREQ(ZYRUError::cvErrorArg4, "x");
    // A call without inserts must clear all four, or the old "p" and "x" would be shown with the
    // new number.
    EXPECT_EQ(ZYRUError::error(1, 2203), 1);
    EXPECT_EQ(ZYRUError::cvErrorId, 2203);
    EXPECT_EQ(ZYRUError::cvErrorArg1, nullptr);
    EXPECT_EQ(ZYRUError::cvErrorArg2, nullptr);
    EXPECT_EQ(ZYRUError::cvErrorArg3, nullptr);
    EXPECT_EQ(ZYRUError::cvErrorArg4, nullptr);

    char* slot = nullptr;
    char* copy = ZYRUError::updateArg(&slot, "v");
    EXPECT_EQ(copy, slot);
    EXPECT_STREQ(slot, "v");
    EXPECT_EQ(ZYRUError::updateArg(&slot, nullptr), nullptr);
    EXPECT_EQ(slot, nullptr);
}

} // namespace
