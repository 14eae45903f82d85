// Running-time limit over setitimer. SIGALRM is not one of the kernel's end
// signals, so the limit pushes its own hook on the kernel's signal table: the
// kernel's handler runs it and then re-raises SIGALRM under the default
// action.
#include "mining/parallel/PortSetTimer.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUProcess.h"

#include <csignal>
#include <cstdio>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Runs inside the signal handler: unlink and write(2) only.
void timeLimitReached() {
    ZYRUFile__removeEnd();
    static const char line[] = "Time limit reached\n";
    ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
}

bool hooked = false;

} // namespace

void PortSetTimer(long seconds) {
    if (!hooked) {
        hooked = ZYRUProcess::atSignal(SIGALRM, nullptr, timeLimitReached) == 0;
    }
    itimerval value{};
    value.it_value.tv_sec = seconds;
    value.it_value.tv_usec = 0;
    value.it_interval.tv_sec = 0;
    value.it_interval.tv_usec = 0;
    if (setitimer(ITIMER_REAL, &value, nullptr) != 0) {
        std::fputs("SetTimer error\n", stderr);
        ZYRMsg::exception(-2, 2, 8092);
    }
}
