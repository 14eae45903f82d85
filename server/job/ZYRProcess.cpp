// ZYRProcess: the fork and the child's way to its program.
#include "server/job/ZYRProcess.h"
#include "server/job/ZYRUserPlace.h"

#include "kernel/base/ZYREnvChecks.h"
#include "server/ZYRServerTrace.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// The soft descriptor limit of the children, when the parent's differs.
bool gvChildFileLimitSet = false;
rlim_t gvChildFileLimit = 0;
volatile sig_atomic_t gvHandshake = 0;

void onHandshake(int) {
    gvHandshake = 1;
}

std::string dateText() {
    const time_t now = std::time(nullptr);
    char text[64] = {};
    ctime_r(&now, text);
    return text;
}

// A line of the child, written with one system call.
void childLine(const std::string& line) {
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

[[noreturn]] void childFails(const std::string& line) {
    childLine(line);
    _exit(127);
}

std::string errorText(int error) {
    return std::strerror(error);
}

bool hasVariable(const std::vector<std::string>& environment, const char* name) {
    const size_t n = std::strlen(name);
    for (const std::string& entry : environment)
        if (entry.compare(0, n, name) == 0 && entry.size() > n && entry[n] == '=')
            return true;
    return false;
}

// What the child needs, made before the fork.
struct ChildPlan {
    std::string path;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    bool switchIdentity = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    // Set when the preparation failed: the child writes it and exits 127.
    std::string failure;
    std::string trace;
};

ChildPlan plan(const std::string& programPath, std::vector<std::string> words,
               const ZYRJobUser* user, long processCount) {
    ChildPlan child;
    child.switchIdentity = user != nullptr;
    const uid_t uid = user != nullptr ? user->uid : getuid();
    child.uid = uid;
    child.gid = user != nullptr ? user->gid : getgid();

    errno = 0;
    const passwd* entry = getpwuid(uid);
    if (entry == nullptr) {
        const int error = errno;
        child.failure = "Cannot getpwuid() for uid=" + std::to_string(uid) +
                        ", Msg: " + errorText(error) + "\n";
        return child;
    }
    const std::string name = entry->pw_name;
    const std::string home = entry->pw_dir;
    if (user != nullptr) {
        int count = 32;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        if (getgrouplist(name.c_str(), child.gid, groups.data(), &count) < 0) {
            groups.resize(static_cast<size_t>(count));
            getgrouplist(name.c_str(), child.gid, groups.data(), &count);
        }
        groups.resize(static_cast<size_t>(count));
        child.groups = groups;
    }

    // Another user's job gets nothing of the daemon's that looks secret,
    // and the login variables of its own account; nor the MPI launcher's
    // leave to run as root, whatever the daemon's environment.
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entryText = *e;
        const size_t equals = entryText.find('=');
        const std::string variable = entryText.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : entryText.substr(equals + 1);
        if (user != nullptr && variable.rfind("OMPI_ALLOW_RUN_AS_ROOT", 0) == 0)
            continue;
        if (user != nullptr &&
            (zyrIsSecretVariable(variable, value) || variable == "HOME" || variable == "USER" ||
             variable == "LOGNAME" || variable == "ZYR_MNB_DIR" || variable == "ZYR_RES_DIR"))
            continue;
        child.environment.push_back(entryText);
    }
    if (user != nullptr) {
        child.environment.push_back("HOME=" + home);
        child.environment.push_back("USER=" + name);
        child.environment.push_back("LOGNAME=" + name);
    }
    for (const char* variable : {"ZYR_MNB_DIR", "ZYR_RES_DIR"}) {
        if (user != nullptr) {
            // Another user's job works in the user's own place.
            std::string reason;
            const std::string place = zyrUserPlace(variable, uid, child.gid, reason);
            if (place.empty()) {
                child.failure = "Cannot set env-variable " + std::string(variable) + ": " +
                                zyrTraceText(reason) + "\n";
                return child;
            }
            child.environment.push_back(std::string(variable) + "=" + place);
        } else if (!hasVariable(child.environment, variable)) {
            child.environment.push_back(std::string(variable) + "=" + home);
        }
    }

    child.path = programPath;
    std::string shownParameters;
    if (processCount > 1) {
        const size_t slash = programPath.rfind('/');
        const std::string directory =
            slash == std::string::npos ? std::string() : programPath.substr(0, slash);
        child.path = directory + "/tmrun";
        words.insert(words.begin(), {"-np", std::to_string(processCount), programPath});
        for (const std::string& word : words)
            shownParameters += (shownParameters.empty() ? "" : " ") + word;
        child.trace += "JobName: " + zyrTraceText(child.path) + "\n";
        child.trace += "JobParameter: " + zyrTraceText(shownParameters) + "\n";
    }
    child.arguments.push_back(child.path);
    child.arguments.insert(child.arguments.end(), words.begin(), words.end());
    child.trace += "JobName=" + zyrTraceText(child.path) + " User ID=" + std::to_string(uid) +
                   " starts at " + dateText();
    for (size_t i = 0; i < child.arguments.size(); ++i)
        child.trace += "CHILD: job_argv[" + std::to_string(i) + "]=\"" +
                       zyrTraceText(child.arguments[i]) + "\"\n";
    return child;
}

[[noreturn]] void runChild(const ChildPlan& child, int handshake) {
    if (handshake != 0) {
        struct sigaction action {};
        action.sa_handler = onHandshake;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR2, &action, nullptr);
        sigset_t waiting;
        sigfillset(&waiting);
        sigdelset(&waiting, SIGUSR2);
        while (gvHandshake == 0)
            sigsuspend(&waiting);
        gvHandshake = 0;
    }
    // The program starts with every signal at its default and none blocked.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    // Nothing of the parent's open files and sockets reaches the program.
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0 && null != STDIN_FILENO) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
    close_range(3, ~0U, 0);
    if (gvChildFileLimitSet) {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && gvChildFileLimit < limit.rlim_cur) {
            limit.rlim_cur = gvChildFileLimit;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }

    if (!child.failure.empty())
        childFails(child.failure);
    if (child.switchIdentity) {
        if (setgid(child.gid) != 0 ||
            setgroups(child.groups.size(), child.groups.empty() ? nullptr : child.groups.data()) !=
                0)
            childFails("Cannot setgid(" + std::to_string(child.gid) +
                       "), Msg: " + errorText(errno) + "\n");
        if (setuid(child.uid) != 0)
            childFails("Cannot setuid(" + std::to_string(child.uid) + ") Msg: " + errorText(errno) +
                       "\n");
    }
#ifdef ZYR_SERVER_TRACE
    childLine(child.trace);
#endif
    std::vector<char*> argv;
    for (const std::string& argument : child.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : child.environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    execvpe(child.path.c_str(), argv.data(), envp.data());
    childFails("CHILD: execvp() failed ! Msg: " + errorText(errno) + "\n");
}
} // namespace

void ZYRProcess::setChildFileLimit(rlim_t soft) {
    gvChildFileLimit = soft;
    gvChildFileLimitSet = true;
}

std::vector<std::string> ZYRProcess::splitWords(const std::string& parameters) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < parameters.size()) {
        const size_t begin = parameters.find_first_not_of(" \t", at);
        if (begin == std::string::npos)
            break;
        const size_t end = parameters.find_first_of(" \t", begin);
        words.push_back(
            parameters.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        at = end == std::string::npos ? parameters.size() : end;
    }
    return words;
}

ZYRProcess::ZYRProcess(short& rc, const std::string& programPath, const std::string& parameters,
                       const ZYRJobUser* user, long processCount, int handshake) {
    start(rc, programPath, splitWords(parameters), user, processCount, handshake);
}

ZYRProcess::ZYRProcess(short& rc, const std::string& programPath,
                       const std::vector<std::string>& arguments, const ZYRJobUser* user,
                       long processCount, int handshake) {
    start(rc, programPath, arguments, user, processCount, handshake);
}

void ZYRProcess::start(short& rc, const std::string& programPath,
                       std::vector<std::string> arguments, const ZYRJobUser* user,
                       long processCount, int handshake) {
    rc = 0;
    const ChildPlan child = plan(programPath, std::move(arguments), user, processCount);
    sigset_t previous;
    sigemptyset(&previous);
    if (handshake != 0) {
        // Blocked until the child waits for it, so that an early release is
        // kept pending instead of lost.
        sigset_t release;
        sigemptyset(&release);
        sigaddset(&release, SIGUSR2);
        sigprocmask(SIG_BLOCK, &release, &previous);
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        runChild(child, handshake);
    const int error = errno;
    if (handshake != 0)
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) {
        std::fprintf(stderr, "fork() failed ! Msg: %s\n", std::strerror(error));
        rc = 127;
        return;
    }
    ivPid = pid;
}

int ZYRProcess::wart(int* status) {
    ZYR_TRACE("waiting for pid %d\n", static_cast<int>(ivPid));
    int result = 0;
    pid_t waited;
    do {
        waited = waitpid(ivPid, &result, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != ivPid) {
        const int error = errno;
        std::fprintf(stderr, "Warning: process %d terminated, result unknown.\n",
                     static_cast<int>(ivPid));
        std::fprintf(stderr, "waitpid for %d failed, errno=%d, %s, unknown reason.\n",
                     static_cast<int>(ivPid), error, std::strerror(error));
        if (status != nullptr)
            *status = 0;
        return -1;
    }
    if (WIFSIGNALED(result)) {
        if (status != nullptr)
            *status = WTERMSIG(result);
        return 2;
    }
    const int code = WEXITSTATUS(result);
    if (code == 127)
        return 127;
    if (status != nullptr)
        *status = code;
    return 0;
}

int ZYRProcess::kill() {
    if (ivPid > 0)
        ::kill(ivPid, SIGKILL);
    return 0;
}

int ZYRProcess::signal(int number) {
    if (ivPid > 0)
        ::kill(ivPid, number);
    return 0;
}
