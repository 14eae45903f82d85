// tmrun -np N <program path> [args...]
//
// The MPI launcher of the job start: runs N tasks of the program with the
// given arguments under the MPI launcher and exits with the launcher's
// status (128 + the signal when a signal ended it). It exits with 127 only
// when its arguments are wrong or the program cannot be executed (the job
// start reads 127 as "not started").
//
// SIGHUP ends every task and then tmrun itself by SIGHUP, so that an aborted
// job ends as aborted. The launcher gets SIGTERM and passes it on to the
// tasks. It runs its helpers and the tasks in sessions of their own, and a
// SIGTERM that reaches it while it is still setting itself up is lost or
// leaves them behind; so tmrun is the subreaper of everything the launcher
// starts: whatever is left when the launcher has ended gets SIGTERM, and
// after a grace of some seconds everything that still runs below tmrun gets
// SIGKILL. tmrun ends only when no process below it is left.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ZYR_MPIEXEC
#error "ZYR_MPIEXEC names the MPI launcher"
#endif

namespace {

constexpr int cvNotStarted = 127;
constexpr int cvGraceSeconds = 5;

int usage() {
    std::fputs("usage: tmrun -np N <program path> [args...]\n", stderr);
    return cvNotStarted;
}

// A task count: decimal digits without a leading zero, at most 9 of them.
bool taskCount(const char* text) {
    const size_t length = std::strlen(text);
    if (length == 0 || length > 9 || text[0] == '0')
        return false;
    for (size_t i = 0; i < length; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The parent of a process from /proc/<pid>/stat, or -1. The field follows
// the command name, which is in parentheses and may hold anything.
pid_t parentOf(const char* pid) {
    std::ifstream in(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return -1;
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    char state = 0;
    long parent = -1;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
        return -1;
    return static_cast<pid_t>(parent);
}

// Every process below this one, children first.
std::vector<pid_t> descendants() {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
                continue;
            const pid_t parent = parentOf(entry->d_name);
            if (parent > 0)
                children.emplace(parent, static_cast<pid_t>(std::atol(entry->d_name)));
        }
        closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> open{getpid()};
    while (!open.empty()) {
        const pid_t parent = open.back();
        open.pop_back();
        const auto range = children.equal_range(parent);
        for (auto it = range.first; it != range.second; ++it) {
            found.push_back(it->second);
            open.push_back(it->second);
        }
    }
    return found;
}

void signalDescendants(int signal) {
    for (const pid_t pid : descendants())
        kill(pid, signal);
}

timespec after(int seconds) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    now.tv_sec += seconds;
    return now;
}

// The time left until the deadline, zero when it has passed.
timespec left(const timespec& deadline) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec rest{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (rest.tv_nsec < 0) {
        rest.tv_nsec += 1000000000L;
        --rest.tv_sec;
    }
    if (rest.tv_sec < 0)
        rest = timespec{0, 0};
    return rest;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "-np") != 0 || !taskCount(argv[2]))
        return usage();
    const char* program = argv[3];
    struct stat info {};
    if (stat(program, &info) != 0 || !S_ISREG(info.st_mode) || access(program, X_OK) != 0) {
        std::fprintf(stderr, "tmrun: %s is not an executable program\n", program);
        return cvNotStarted;
    }
    const char* launcher = ZYR_MPIEXEC;
    if (access(launcher, X_OK) != 0) {
        std::fprintf(stderr, "tmrun: the MPI launcher %s is missing\n", launcher);
        return 1;
    }

    // From here on a hangup is taken by sigtimedwait: one that comes while
    // the launcher is being started waits until its pid is known.
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGHUP);
    sigaddset(&waited, SIGCHLD);
    sigset_t original;
    sigprocmask(SIG_BLOCK, &waited, &original);
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("tmrun: prctl");
        return 1;
    }

    std::vector<char*> arguments{const_cast<char*>(launcher), const_cast<char*>("-n"), argv[2]};
    for (int i = 3; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    const pid_t launcherPid = fork();
    if (launcherPid < 0) {
        std::perror("tmrun: fork");
        return 1;
    }
    if (launcherPid == 0) {
        sigprocmask(SIG_SETMASK, &original, nullptr);
        execv(launcher, arguments.data());
        std::fprintf(stderr, "tmrun: cannot run %s: %s\n", launcher, std::strerror(errno));
        _exit(1);
    }

    bool hangup = false;
    bool launcherEnded = false;
    int launcherStatus = 0;
    bool leftoversTold = false;
    bool timed = false;
    timespec deadline{};
    for (;;) {
        bool childrenLeft = false;
        for (;;) {
            int status = 0;
            const pid_t ended = waitpid(-1, &status, WNOHANG);
            if (ended > 0) {
                if (ended == launcherPid) {
                    launcherEnded = true;
                    launcherStatus = status;
                }
                continue;
            }
            if (ended < 0 && errno == EINTR)
                continue;
            childrenLeft = ended == 0;
            break;
        }
        if (launcherEnded && !childrenLeft)
            break;
        if (launcherEnded && !leftoversTold) {
            // Helpers or tasks the launcher left behind.
            leftoversTold = true;
            signalDescendants(SIGTERM);
            if (!timed) {
                timed = true;
                deadline = after(cvGraceSeconds);
            }
        }

        siginfo_t delivered{};
        int taken;
        if (timed) {
            const timespec rest = left(deadline);
            taken = sigtimedwait(&waited, &delivered, &rest);
        } else {
            taken = sigwaitinfo(&waited, &delivered);
        }
        if (taken == SIGHUP && !hangup) {
            hangup = true;
            if (!launcherEnded)
                kill(launcherPid, SIGTERM);
            if (!timed) {
                timed = true;
                deadline = after(cvGraceSeconds);
            }
        } else if (taken < 0 && errno == EAGAIN) {
            // The grace is over: whatever still runs below tmrun is killed,
            // and again each second until nothing is left.
            signalDescendants(SIGKILL);
            deadline = after(1);
        }
    }

    if (hangup) {
        signal(SIGHUP, SIG_DFL);
        sigset_t hup;
        sigemptyset(&hup);
        sigaddset(&hup, SIGHUP);
        raise(SIGHUP);
        sigprocmask(SIG_UNBLOCK, &hup, nullptr);
        return 129;
    }
    if (WIFEXITED(launcherStatus))
        return WEXITSTATUS(launcherStatus);
    if (WIFSIGNALED(launcherStatus))
        return 128 + WTERMSIG(launcherStatus);
    return 1;
}
