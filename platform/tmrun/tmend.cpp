// tmend PID START SECONDS: the small process a task leaves behind when its
// peers fall silent and its parent is a host's launcher daemon. It waits up
// to SECONDS for the end of the daemon PID (started at START, field 22 of
// its /proc stat) and ends it if it still runs then. A program of its own,
// so that nothing of the task's memory is held for that wait.
#include "kernel/base/ZYRDaemonEnd.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    char* end = nullptr;
    const long pid = argc == 4 ? std::strtol(argv[1], &end, 10) : 0;
    const bool pidOk = end != nullptr && *end == '\0' && pid > 1;
    const long seconds = argc == 4 ? std::strtol(argv[3], &end, 10) : 0;
    if (!pidOk || *end != '\0' || seconds < 0 || argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: tmend PID START SECONDS\n");
        return 2;
    }
    zyr_daemon_end::endAfter(static_cast<pid_t>(pid), argv[2], seconds);
    return 0;
}
