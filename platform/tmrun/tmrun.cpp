// tmrun -np N <program path> [args...]
//
// The MPI launcher of the job start: runs N tasks of the program with the
// given arguments under the MPI launcher (OpenMPI's mpiexec) and exits with
// the launcher's status (128 + the signal when a signal ended it). It exits
// with 127 only when its arguments are wrong, the host file is unusable or
// the program cannot be executed (the job start reads 127 as "not started").
//
// SIGHUP ends every task and then tmrun itself by SIGHUP, so that an aborted
// job ends as aborted. The launcher gets SIGTERM and passes it on to the
// tasks. It runs its helpers and the tasks in sessions of their own, and a
// SIGTERM that reaches it while it is still setting itself up is lost or
// leaves them behind; so tmrun is the subreaper of everything the launcher
// starts: whatever is left when the launcher has ended gets SIGTERM, and
// after a grace of some seconds everything that still runs below tmrun gets
// SIGKILL. tmrun ends only when no process below it is left. SIGTERM ends
// the job the same way and tmrun with 128 + 15. A tmrun that is killed
// takes the launcher with it (SIGKILL), and the launcher its remote shells
// (tmrun --agent). The launcher's session directory (and on one host the
// tasks' shared-memory files) lie in a directory of tmrun's own, removed
// when the job has ended however it ended; one left by a tmrun that was
// killed is removed at the next start. Across hosts the tasks'
// shared-memory files lie in a directory of the job's in /dev/shm on every
// host, and every other host's daemon starts under tmrun --host-daemon,
// which keeps what the daemon leaves in directories of its own and removes
// what a killed daemon of that host left.
//
// The transport: OpenMPI's ob1 layer over shared memory on one host and TCP
// between hosts (self, vader, tcp; a job without a host file runs on this
// host alone and does without tcp), copying between tasks without the
// single-copy mechanism (which needs ptrace rights that a machine may
// refuse); a job of one host keeps its TCP links (forced by a user, or the
// launcher's own) on loopback. The launcher reaches every host from the
// launch host (no tree of daemons) and every daemon keeps its lifeline to
// the launch host with TCP keepalive probes that give up only after a
// silence of more than the host timeout from any phase of the probes, so
// that the daemon of a host that is cut off ends itself and its tasks, and
// a host silent for less keeps its job. Each of these settings is a
// default: a user's own OMPI_MCA_* variable of the same name wins.
//
// Settings (environment):
//   ZYR_MPI_HOSTS         a host file for the launcher (--hostfile; one host
//                         a line: "name slots=N", '#' starts a comment): the
//                         tasks are spread over its hosts. Without it, one
//                         host. A file that names no host is refused (2227),
//                         and so is a line the launcher would not take or
//                         would read otherwise (2229, readHosts). It is read
//                         once; the launcher gets a copy of what was read.
//   ZYR_MPI_HOST_TIMEOUT  seconds that a host of the host file may stay
//                         silent before the job is ended (default 180); the
//                         tasks get it too: a task that hears nothing from
//                         another for twice that and 5 s ends the job (2226;
//                         TCP's resends after a short silence come late).
//   ZYR_MPI_PROBE_PORT    the TCP port whose answer (accepted or refused)
//                         shows that a host is reachable (default 22, the
//                         port that the launcher's ssh reaches).
// A host that answers no probe for the timeout is lost: tmrun reports
// message 2224, ends the job as on SIGTERM, and exits with 1. When the
// launcher ends a job with a failure itself (it has lost a host's daemon,
// or a task could not hear another), each host that does not answer then is
// named (2228), and each that was silent for a time and answers again
// (2230).
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <map>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ZYR_MPIEXEC
#error "ZYR_MPIEXEC names the MPI launcher"
#endif
#ifndef ZYR_ORTED
#error "ZYR_ORTED names the launcher's daemon"
#endif

namespace {

constexpr int cvNotStarted = 127;
constexpr int cvGraceSeconds = 5;

constexpr int cvLostHostMessage = 2224;
constexpr int cvHostFileMessage = 2225;
constexpr int cvNoHostMessage = 2227;
constexpr int cvSilentHostMessage = 2228;
constexpr int cvHostLineMessage = 2229;
constexpr int cvWasSilentMessage = 2230;
constexpr int cvDefaultHostTimeout = 180;
constexpr int cvProbeWaitMs = 2000;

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

// A whole number of seconds or a port from a setting, or the default when
// the setting is absent or not a positive number below the bound.
int numberSetting(const char* name, int fallback, long bound) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0 || value > bound) {
        std::fprintf(stderr, "tmrun: %s=%s is not a number from 1 to %ld; %d is used\n", name, text,
                     bound, fallback);
        return fallback;
    }
    return static_cast<int>(value);
}

// A whole number in decimal digits, at most 9 of them.
bool digitsOnly(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// The pieces of text between the separators.
std::vector<std::string> pieces(const std::string& text, char separator) {
    std::vector<std::string> found;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find(separator, at);
        found.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos)
            return found;
        at = end + 1;
    }
}

// The host names of a host file: one a line, the name first (the host
// part of user@host: the host that the launcher reaches), then the words
// the launcher takes ("slots=N", "max_slots=N", each at most once, N from
// 1, max_slots not below slots); '#' starts a comment. A line the launcher
// would refuse or read otherwise (name:N, a word without its name, a name
// with '=', a carriage return, a host named twice, which the launcher
// would join into one) is refused here with its number and what is wrong,
// so that no job starts on a file the launcher reads another way. The
// file is read once, into text, which is what the launcher is given: a
// pipe or a file that changes meanwhile passes on what was checked.
enum class HostFile { cvRead, cvUnreadable, cvBadLine };

// The longest host name that the launcher takes: a longer one overruns its
// own buffer, and it aborts.
constexpr size_t cvLongestHostName = 56;

// A host name or a user name as a word of plain letters, digits, '-', '.'
// and '_' that starts with a letter or digit: anything else the launcher
// refuses, reads as an option, or takes for another host.
bool plainName(const std::string& name) {
    if (name.empty() || !std::isalnum(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u < 0x80 && (std::isalnum(u) || c == '-' || c == '.' || c == '_');
    });
}

// A host as the resolver takes it: letters of either case, and a final dot
// or none, name one host.
std::string hostKey(std::string host) {
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

HostFile readHosts(const char* file, std::string& text, std::vector<std::string>& hosts,
                   int& badLine, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return HostFile::cvUnreadable;
    // A directory fails at its first read, with an exception of the stream.
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return HostFile::cvUnreadable;
    }
    if (in.bad())
        return HostFile::cvUnreadable;
    std::map<std::string, int> named;
    int number = 0;
    for (std::string line : pieces(text, '\n')) {
        ++number;
        line = line.substr(0, line.find('#'));
        if (line.find('\r') != std::string::npos)
            why = "it holds a carriage return (write the file with line feeds only)";
        std::vector<std::string> words;
        size_t at = 0;
        while (why.empty() && (at = line.find_first_not_of(" \t", at)) != std::string::npos) {
            const size_t end = line.find_first_of(" \t", at);
            words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
            at = end;
        }
        if (why.empty() && words.empty())
            continue;
        const std::string name = why.empty() ? words[0] : std::string();
        const size_t user = name.rfind('@');
        const std::string host = user == std::string::npos ? name : name.substr(user + 1);
        if (!why.empty())
            ; // the carriage return above
        else if (name.find('=') != std::string::npos)
            why = "the word " + name + " has no host name before it";
        else if (name.find(':') != std::string::npos)
            why = "the host name " + name + " holds a colon (write \"name slots=N\")";
        else if (host.empty() || user == 0 || name.find('@') != user || !plainName(host) ||
                 (user != std::string::npos && !plainName(name.substr(0, user))))
            why = "the word " + name +
                  " is not a host name or user@host (letters, digits, '-', '.' and '_')";
        else if (host.size() > cvLongestHostName)
            why = "the host name " + host + " is longer than the " +
                  std::to_string(cvLongestHostName) + " characters that the launcher takes";
        else if (named.count(hostKey(host)) != 0)
            why = "the host " + host + " is named on line " + std::to_string(named[hostKey(host)]) +
                  " too (write one line a host)";
        long slots = -1;
        long maxSlots = -1;
        for (size_t k = 1; k < words.size() && why.empty(); ++k) {
            const size_t equal = words[k].find('=');
            const std::string key = words[k].substr(0, equal);
            const std::string value = equal == std::string::npos ? "" : words[k].substr(equal + 1);
            long& figure = key == "slots" ? slots : maxSlots;
            if (equal == std::string::npos || (key != "slots" && key != "max_slots") ||
                !digitsOnly(value))
                why = "the word " + words[k] + " is not slots=N or max_slots=N";
            else if (figure >= 0)
                why = "the word " + key + "= comes twice";
            else if ((figure = std::atol(value.c_str())) == 0)
                why = "the word " + words[k] + " gives no slot (N from 1)";
        }
        if (why.empty() && slots > 0 && maxSlots > 0 && maxSlots < slots)
            why = "max_slots=" + std::to_string(maxSlots) +
                  " is below slots=" + std::to_string(slots);
        if (!why.empty()) {
            badLine = number;
            return HostFile::cvBadLine;
        }
        named.emplace(hostKey(host), number);
        hosts.push_back(host);
    }
    return HostFile::cvRead;
}

// Whether each host answers on the port within the probe wait: a connection
// accepted or refused is an answer; silence, an unreachable network or a
// name that does not resolve is none. All hosts are probed at once.
std::vector<bool> probeHosts(const std::vector<std::string>& hosts, int port) {
    std::vector<bool> answered(hosts.size(), false);
    std::vector<pollfd> waiting;
    std::vector<size_t> which;
    const std::string service = std::to_string(port);
    for (size_t i = 0; i < hosts.size(); ++i) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(hosts[i].c_str(), service.c_str(), &hints, &found) != 0 || !found)
            continue;
        const int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              found->ai_protocol);
        if (fd >= 0) {
            const int rc = connect(fd, found->ai_addr, found->ai_addrlen);
            if (rc == 0 || errno == ECONNREFUSED) {
                answered[i] = true;
                close(fd);
            } else if (errno == EINPROGRESS) {
                waiting.push_back(pollfd{fd, POLLOUT, 0});
                which.push_back(i);
            } else {
                close(fd);
            }
        }
        freeaddrinfo(found);
    }
    timespec deadline = {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long end = deadline.tv_sec * 1000LL + deadline.tv_nsec / 1000000 + cvProbeWaitMs;
    size_t open = waiting.size();
    while (open > 0) {
        timespec now = {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long rest = end - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
        if (rest <= 0)
            break;
        const int ready = poll(waiting.data(), waiting.size(), static_cast<int>(rest));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        for (size_t k = 0; k < waiting.size(); ++k) {
            if (waiting[k].fd < 0 || waiting[k].revents == 0)
                continue;
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(waiting[k].fd, SOL_SOCKET, SO_ERROR, &error, &length);
            answered[which[k]] = error == 0 || error == ECONNREFUSED;
            close(waiting[k].fd);
            waiting[k].fd = -1;
            --open;
        }
    }
    for (const pollfd& p : waiting)
        if (p.fd >= 0)
            close(p.fd);
    return answered;
}

// The keepalive figures of a host timeout. A lifeline whose link comes
// back lives on only if a probe goes out after that: the last probe must
// come later than the timeout after the first one lost, whatever the phase
// of the silence's start (at the latest just before a probe). So the
// probes after the first span more than the timeout: at most cvMaxProbes
// of them at least a second apart, and the idle time one interval. For the
// largest timeout tmrun takes the figures stay far within what the system
// takes (interval at most 32,767 s, at most 127 probes).
struct KeepAlive {
    long idle;
    long interval;
    long probes;
};
constexpr long cvMaxProbes = 120;
constexpr long cvMaxHostTimeout = 7 * 24 * 3600L;
constexpr KeepAlive keepAliveFor(long timeout) {
    const long interval = std::max(1L, (timeout + cvMaxProbes - 1) / cvMaxProbes);
    const long probes = timeout / interval + 2;
    return KeepAlive{interval, interval, probes};
}
static_assert(keepAliveFor(cvMaxHostTimeout).interval <= 32767 &&
              keepAliveFor(cvMaxHostTimeout).probes <= 127 && keepAliveFor(1).probes <= 127 &&
              keepAliveFor(cvMaxProbes).probes <= 127);

// Sets an MCA parameter of the launcher and the tasks unless the user's
// environment sets it already.
void mcaDefault(const char* name, const std::string& value) {
    setenv((std::string("OMPI_MCA_") + name).c_str(), value.c_str(), 0);
}

int removeEntry(const char* path, const struct stat*, int, FTW*) {
    remove(path);
    return 0;
}

// A tmrun holds a lock on its session directory for as long as it runs
// (the descriptor is not inherited): a directory whose lock can be taken
// belongs to a tmrun that has ended.
bool ownsTmrunName(const char* name) {
    return std::strncmp(name, "tmrun.", 6) == 0 && std::strlen(name) == 12;
}

void removeStaleSessions(const std::string& tmp) {
    DIR* dir = opendir(tmp.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (!ownsTmrunName(entry->d_name))
            continue;
        const std::string path = tmp + "/" + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
            continue;
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        close(fd);
    }
    closedir(dir);
}

void removeSessions(const std::string& sessions, int lock) {
    if (!sessions.empty())
        nftw(sessions.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    if (lock >= 0)
        close(lock);
}

// A new session directory in tmp, locked; the lock's descriptor or -1. A
// directory that another tmrun's sweep removed before the lock was taken
// is made anew.
int lockedSessions(const std::string& tmp, std::string& sessions) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string pattern = tmp + "/tmrun.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return -1;
        const int fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            rmdir(pattern.c_str());
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 &&
            lstat(pattern.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            sessions = pattern;
            return fd;
        }
        close(fd);
    }
    return -1;
}

// The tasks' shared-memory files of a job across hosts lie in a directory
// of one name on every host, /dev/shm/ with the launch host's session
// directory's name, locked by whoever made it there (tmrun on the launch
// host, the daemon's start on another), removed by it at the end; one whose
// maker was killed is removed at that host's next start. The lock's
// descriptor, -1 when the directory was there already (another's, on a
// host that shares /dev/shm) or cannot be made.
const char* const cvShmBase = "/dev/shm";
bool isShmDirectory(const std::string& path) {
    const std::string prefix = std::string(cvShmBase) + "/";
    return path.compare(0, prefix.size(), prefix) == 0 &&
           ownsTmrunName(path.c_str() + prefix.size());
}
int lockedShm(const std::string& path) {
    if (!isShmDirectory(path) || mkdir(path.c_str(), 0700) != 0)
        return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    rmdir(path.c_str());
    return -1;
}

// tmrun --agent AGENT ARGS: how the launcher reaches another host (its
// remote shell, ssh by default): the agent ends with the launcher, also
// when the launcher is killed, instead of waiting for a host that is cut
// off.
int remoteAgent(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const pid_t launcher = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != launcher)
        return 1;
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "tmrun: cannot run %s: %s\n", argv[2], std::strerror(errno));
    return 1;
}

// The launcher's remote shell: the user's choice (alternatives apart by
// ':') or ssh, else rsh; the first whose program is found, or empty.
std::string remoteShell() {
    const char* chosen = nullptr;
    for (const char* name :
         {"OMPI_MCA_plm_rsh_agent", "OMPI_MCA_orte_rsh_agent", "OMPI_MCA_pls_rsh_agent"})
        if (chosen == nullptr && std::getenv(name) != nullptr && *std::getenv(name) != '\0')
            chosen = std::getenv(name);
    const std::string choices = chosen != nullptr ? chosen : "ssh : rsh";
    const char* path = std::getenv("PATH");
    const std::vector<std::string> dirs = pieces(path != nullptr ? path : "/usr/bin:/bin", ':');
    for (const std::string& choice : pieces(choices, ':')) {
        const size_t start = choice.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        const size_t stop = choice.find_last_not_of(" \t");
        const std::string words = choice.substr(start, stop - start + 1);
        const std::string program = words.substr(0, words.find_first_of(" \t"));
        if (program.find('/') != std::string::npos) {
            if (access(program.c_str(), X_OK) == 0)
                return words;
            continue;
        }
        for (const std::string& dir : dirs)
            if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
                return words;
    }
    return "";
}

// tmrun --host-daemon DAEMON ARGS: how the launcher starts its daemon on
// every other host. Whatever a daemon killed on this host left (its
// session directory, its tasks' shared-memory files) lies in a directory of
// this host's TMPDIR that is no longer locked, and is removed first; then
// the daemon runs with a locked directory of its own as its temporary
// directory and its tasks' shared-memory store, removed once it has ended.
// A daemon that still runs a host timeout after its last task has ended
// (cut off from the launch host with something still to send, it waits
// for TCP to give up) is ended. Signals to this process go on to the
// daemon.
constexpr int cvDaemonWatchSeconds = 1;
int hostDaemon(int argc, char** argv) {
    int first = 2;
    std::string shm;
    if (argc > 3 && std::strcmp(argv[2], "--shm") == 0) {
        shm = argv[3];
        first = 4;
    }
    if (argc <= first)
        return usage();
    if (access(argv[first], X_OK) != 0) {
        std::fprintf(stderr, "tmrun: cannot run %s: %s\n", argv[first], std::strerror(errno));
        return 1;
    }
    // Asked to detach, this process does (the remote shell returns at
    // once), and the daemon does not.
    if (std::find_if(argv + first, argv + argc, [](const char* word) {
            return std::strcmp(word, "--daemonize") == 0;
        }) != argv + argc) {
        const pid_t detached = fork();
        if (detached < 0) {
            std::perror("tmrun: fork");
            return 1;
        }
        if (detached > 0)
            _exit(0);
        setsid();
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            for (int fd = 0; fd < 3; ++fd)
                dup2(null, fd);
            close(null);
        }
    }
    const char* base = std::getenv("TMPDIR");
    const std::string tmp = base != nullptr && *base != '\0' ? base : "/tmp";
    removeStaleSessions(tmp);
    removeStaleSessions(cvShmBase);
    std::string sessions;
    const int lock = lockedSessions(tmp, sessions);
    if (lock >= 0)
        setenv("TMPDIR", sessions.c_str(), 1);
    const int shmLock = lockedShm(shm);
    sigset_t waited;
    sigemptyset(&waited);
    for (const int sig : {SIGHUP, SIGTERM, SIGINT, SIGCHLD})
        sigaddset(&waited, sig);
    sigset_t original;
    sigprocmask(SIG_BLOCK, &waited, &original);
    // What the daemon leaves running when it ends comes to this process.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t daemon = fork();
    if (daemon < 0) {
        std::perror("tmrun: fork");
        removeSessions(sessions, lock);
        if (shmLock >= 0)
            removeSessions(shm, shmLock);
        return 1;
    }
    if (daemon == 0) {
        // The daemon stays this process's child: the launcher's request
        // that it detach is dropped, this process has detached for it.
        std::vector<char*> arguments;
        for (int i = first; i < argc; ++i)
            if (std::strcmp(argv[i], "--daemonize") != 0)
                arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        sigprocmask(SIG_SETMASK, &original, nullptr);
        execv(arguments[0], arguments.data());
        std::fprintf(stderr, "tmrun: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(1);
    }
    const int hostTimeout =
        numberSetting("ZYR_MPI_HOST_TIMEOUT", cvDefaultHostTimeout, cvMaxHostTimeout);
    bool hadTasks = false;
    bool armed = false;
    bool ending = false;
    timespec endAt{};
    int status = 0;
    for (;;) {
        if (waitpid(daemon, &status, WNOHANG) == daemon)
            break;
        // The daemon's tasks are its children.
        bool tasks = false;
        if (DIR* proc = opendir("/proc")) {
            while (const dirent* entry = readdir(proc))
                if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' &&
                    parentOf(entry->d_name) == daemon) {
                    tasks = true;
                    break;
                }
            closedir(proc);
        }
        if (tasks) {
            hadTasks = true;
            armed = false;
        } else if (hadTasks && !armed) {
            armed = true;
            endAt = after(hostTimeout);
        }
        const timespec rest = left(endAt);
        if (armed && rest.tv_sec == 0 && rest.tv_nsec == 0) {
            kill(daemon, ending ? SIGKILL : SIGTERM);
            endAt = after(ending ? 1 : cvGraceSeconds);
            ending = true;
        }
        timespec wait{cvDaemonWatchSeconds, 0};
        siginfo_t delivered{};
        const int taken = sigtimedwait(&waited, &delivered, &wait);
        if (taken == SIGHUP || taken == SIGTERM || taken == SIGINT)
            kill(daemon, taken);
    }
    // The daemon's tasks may still be ending (and write into the directory
    // while they do); what it left below it gets a grace, then SIGTERM,
    // then SIGKILL each second until nothing is left.
    timespec grace = after(cvGraceSeconds);
    int sent = 0;
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        if (descendants().empty())
            break;
        const timespec rest = left(grace);
        if (rest.tv_sec == 0 && rest.tv_nsec == 0) {
            signalDescendants(sent++ == 0 ? SIGTERM : SIGKILL);
            grace = after(1);
            continue;
        }
        siginfo_t delivered{};
        sigtimedwait(&waited, &delivered, &rest);
    }
    removeSessions(sessions, lock);
    if (shmLock >= 0)
        removeSessions(shm, shmLock);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--host-daemon") == 0)
        return hostDaemon(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--agent") == 0)
        return remoteAgent(argc, argv);
    if (argc < 4 || std::strcmp(argv[1], "-np") != 0 || !taskCount(argv[2]))
        return usage();
    const char* program = argv[3];
    struct stat info {};
    if (stat(program, &info) != 0 || !S_ISREG(info.st_mode) || access(program, X_OK) != 0) {
        std::fprintf(stderr, "tmrun: %s is not an executable program\n", program);
        return cvNotStarted;
    }
    const char* hostFile = std::getenv("ZYR_MPI_HOSTS");
    if (hostFile != nullptr && *hostFile == '\0')
        hostFile = nullptr;
    std::vector<std::string> hosts;
    std::string hostText;
    if (hostFile != nullptr) {
        int badLine = 0;
        std::string why;
        const HostFile read = readHosts(hostFile, hostText, hosts, badLine, why);
        if (read == HostFile::cvUnreadable) {
            std::fprintf(stderr, "tmrun: %d The host file %s cannot be read.\n", cvHostFileMessage,
                         hostFile);
            return cvNotStarted;
        }
        if (read == HostFile::cvBadLine) {
            std::fprintf(stderr, "tmrun: %d Line %d of the host file %s cannot be passed on: %s.\n",
                         cvHostLineMessage, badLine, hostFile, why.c_str());
            return cvNotStarted;
        }
    }
    if (hostFile != nullptr && hosts.empty()) {
        std::fprintf(stderr, "tmrun: %d The host file %s names no host.\n", cvNoHostMessage,
                     hostFile);
        return cvNotStarted;
    }
    const int hostTimeout =
        numberSetting("ZYR_MPI_HOST_TIMEOUT", cvDefaultHostTimeout, cvMaxHostTimeout);
    const int probePort = numberSetting("ZYR_MPI_PROBE_PORT", 22, 65535);
    // A host's silence is counted from its first probe unanswered, so that
    // probes far apart would make a short silence look long: one a second,
    // for long timeouts one every five seconds.
    const int probeEvery = hostTimeout >= 60 ? 5 : 1;
    const char* launcher = ZYR_MPIEXEC;
    if (access(launcher, X_OK) != 0) {
        std::fprintf(stderr, "tmrun: the MPI launcher %s is missing\n", launcher);
        return 1;
    }

    // The tasks read the timeout too; the launcher passes it to every host.
    setenv("ZYR_MPI_HOST_TIMEOUT", std::to_string(hostTimeout).c_str(), 1);
    mcaDefault("pml", "ob1");
    // The TCP layer polls its sockets on every turn of the library's
    // progress: a job of one host does without it.
    mcaDefault("btl", hostFile != nullptr ? "self,vader,tcp" : "self,vader");
    mcaDefault("btl_vader_single_copy_mechanism", "none");
    // A job of this host alone talks over loopback only (also when a user
    // forces TCP): an interface that another job brings up and takes down
    // while this one runs (a bridge, a tunnel) would otherwise be one of
    // its links, and a connection over an address that is gone fails the
    // job. A user's own choice of interfaces, either way, wins.
    if (hostFile == nullptr) {
        for (const char* layer : {"btl_tcp", "oob_tcp"}) {
            const std::string include = std::string("OMPI_MCA_") + layer + "_if_include";
            const std::string exclude = std::string("OMPI_MCA_") + layer + "_if_exclude";
            if (std::getenv(include.c_str()) == nullptr && std::getenv(exclude.c_str()) == nullptr)
                mcaDefault((std::string(layer) + "_if_include").c_str(), "lo");
        }
    }
    mcaDefault("routed", "direct");
    mcaDefault("plm_rsh_no_tree_spawn", "1");
    // The daemons' keepalive gives up a lifeline only after a silence of
    // more than the timeout, whatever the silence's phase against the
    // probes (keepAliveFor).
    const KeepAlive keep = keepAliveFor(hostTimeout);
    mcaDefault("oob_tcp_keepalive_time", std::to_string(keep.idle));
    mcaDefault("oob_tcp_keepalive_intvl", std::to_string(keep.interval));
    mcaDefault("oob_tcp_keepalive_probes", std::to_string(keep.probes));
    // The launcher's session directory (and, for a job of this host alone,
    // the tasks' shared-memory files) lie in a directory of tmrun's, removed
    // at the job's end, also when the launcher was killed before it could
    // clean up; one left by a tmrun that was killed is removed at the next
    // start. The daemons of the other hosts keep theirs in their own host's
    // temporary directory and clean up themselves. The host file that the
    // launcher reads is the copy of what tmrun checked, kept there too.
    std::string sessions;
    int sessionsLock = -1;
    bool launcherTmp = false;
    {
        const char* base = std::getenv("TMPDIR");
        const std::string tmp = base != nullptr && *base != '\0' ? base : "/tmp";
        removeStaleSessions(tmp);
        sessionsLock = lockedSessions(tmp, sessions);
    }
    std::string checkedHosts = hostFile != nullptr ? hostFile : "";
    if (hostFile != nullptr && sessionsLock >= 0) {
        const std::string copy = sessions + "/hosts";
        std::ofstream out(copy, std::ios::binary);
        out << hostText;
        out.close();
        if (out)
            checkedHosts = copy;
    }
    if (sessionsLock >= 0 && std::getenv("OMPI_MCA_orte_tmpdir_base") == nullptr &&
        std::getenv("OMPI_MCA_orte_local_tmpdir_base") == nullptr &&
        std::getenv("OMPI_MCA_orte_remote_tmpdir_base") == nullptr) {
        if (hostFile == nullptr) {
            mcaDefault("orte_tmpdir_base", sessions);
            mcaDefault("btl_vader_backing_directory", sessions);
        }
        // Across hosts the launcher's own base must not reach the other
        // hosts, which do not have this directory (and the launcher refuses
        // a base of its own beside the one it passes on): the launcher gets
        // it as its temporary directory, and so do the tasks that it starts
        // on this host.
        launcherTmp = hostFile != nullptr;
    }
    // Across hosts every other host's daemon starts under this program
    // (hostDaemon), which cleans what a killed daemon left there and keeps
    // what this one leaves in directories of its own; the tasks' shared
    // memory lies in the job's directory of /dev/shm on every host.
    std::string shm;
    int shmLock = -1;
    if (hostFile != nullptr) {
        removeStaleSessions(cvShmBase);
        if (sessionsLock >= 0 && std::getenv("OMPI_MCA_btl_vader_backing_directory") == nullptr) {
            shm = std::string(cvShmBase) + sessions.substr(sessions.rfind('/'));
            shmLock = lockedShm(shm);
            if (shmLock >= 0)
                mcaDefault("btl_vader_backing_directory", shm);
            else
                shm.clear();
        }
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length > 0) {
            self[length] = '\0';
            const std::string shell = remoteShell();
            if (!shell.empty()) {
                unsetenv("OMPI_MCA_orte_rsh_agent");
                unsetenv("OMPI_MCA_pls_rsh_agent");
            }
            if (!shell.empty())
                setenv("OMPI_MCA_plm_rsh_agent", (std::string(self) + " --agent " + shell).c_str(),
                       1);
            mcaDefault("orte_launch_agent", std::string(self) + " --host-daemon " +
                                                (shm.empty() ? "" : "--shm " + shm + " ") +
                                                ZYR_ORTED);
        }
    }

    // From here on a hangup is taken by sigtimedwait: one that comes while
    // the launcher is being started waits until its pid is known.
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGHUP);
    sigaddset(&waited, SIGTERM);
    sigaddset(&waited, SIGCHLD);
    sigset_t original;
    sigprocmask(SIG_BLOCK, &waited, &original);
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("tmrun: prctl");
        removeSessions(sessions, sessionsLock);
        removeSessions(shm, shmLock);
        return 1;
    }

    std::vector<char*> arguments{const_cast<char*>(launcher)};
    if (hostFile != nullptr) {
        arguments.push_back(const_cast<char*>("--hostfile"));
        arguments.push_back(checkedHosts.data());
    }
    arguments.push_back(const_cast<char*>("-x"));
    arguments.push_back(const_cast<char*>("ZYR_MPI_HOST_TIMEOUT"));
    arguments.push_back(const_cast<char*>("-n"));
    arguments.push_back(argv[2]);
    for (int i = 3; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    const pid_t launcherPid = fork();
    if (launcherPid < 0) {
        std::perror("tmrun: fork");
        removeSessions(sessions, sessionsLock);
        removeSessions(shm, shmLock);
        return 1;
    }
    if (launcherPid == 0) {
        // A tmrun that is killed takes the launcher with it at once: the
        // launcher's orderly end may wait for ever for a host that is cut
        // off, and nobody would be left to bound it. The tasks and daemons
        // end on losing their launcher; the next tmrun removes the session
        // directory.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        sigprocmask(SIG_SETMASK, &original, nullptr);
        if (launcherTmp)
            setenv("TMPDIR", sessions.c_str(), 1);
        execv(launcher, arguments.data());
        std::fprintf(stderr, "tmrun: cannot run %s: %s\n", launcher, std::strerror(errno));
        _exit(1);
    }

    bool hangup = false;
    int ending = 0;
    bool lost = false;
    // Per host: since when it has answered no probe (the start of the first
    // unanswered one), and its longest silence of the job in seconds.
    std::vector<bool> silent(hosts.size(), false);
    std::vector<timespec> silentSince(hosts.size(), after(0));
    std::vector<long> longestSilence(hosts.size(), 0);
    timespec nextProbe = after(probeEvery);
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

        const bool watching = !hosts.empty() && ending == 0 && !launcherEnded;
        if (watching && left(nextProbe).tv_sec == 0 && left(nextProbe).tv_nsec == 0) {
            const timespec probed = after(0);
            const std::vector<bool> answered = probeHosts(hosts, probePort);
            for (size_t i = 0; i < hosts.size() && !lost; ++i) {
                if (!answered[i] && !silent[i]) {
                    silent[i] = true;
                    silentSince[i] = probed;
                }
                if (!silent[i])
                    continue;
                // Silent from the first unanswered probe to this one's start
                // (at least a second once a probe went unanswered).
                const long silence = std::max(1L, probed.tv_sec - silentSince[i].tv_sec -
                                                      (probed.tv_nsec < silentSince[i].tv_nsec));
                longestSilence[i] = std::max(longestSilence[i], silence);
                if (answered[i]) {
                    silent[i] = false;
                    continue;
                }
                if (silence >= hostTimeout) {
                    lost = true;
                    std::fprintf(stderr,
                                 "tmrun: %d The host %s of the job has not answered for %d "
                                 "seconds; the job is ended.\n",
                                 cvLostHostMessage, hosts[i].c_str(), hostTimeout);
                }
            }
            nextProbe = after(probeEvery);
            if (lost) {
                ending = SIGTERM;
                kill(launcherPid, SIGTERM);
                signalDescendants(SIGTERM);
                timed = true;
                deadline = after(cvGraceSeconds);
            }
            continue;
        }

        siginfo_t delivered{};
        int taken;
        if (timed || watching) {
            timespec rest = left(timed ? deadline : nextProbe);
            if (timed && watching) {
                const timespec probe = left(nextProbe);
                if (probe.tv_sec < rest.tv_sec ||
                    (probe.tv_sec == rest.tv_sec && probe.tv_nsec < rest.tv_nsec))
                    rest = probe;
            }
            taken = sigtimedwait(&waited, &delivered, &rest);
        } else {
            taken = sigwaitinfo(&waited, &delivered);
        }
        if ((taken == SIGHUP || taken == SIGTERM) && ending == 0) {
            ending = taken;
            hangup = taken == SIGHUP;
            if (!launcherEnded)
                kill(launcherPid, SIGTERM);
            if (!timed) {
                timed = true;
                deadline = after(cvGraceSeconds);
            }
        } else if (taken < 0 && errno == EAGAIN && timed && left(deadline).tv_sec == 0 &&
                   left(deadline).tv_nsec == 0) {
            // The grace is over: whatever still runs below tmrun is killed,
            // and again each second until nothing is left.
            signalDescendants(SIGKILL);
            deadline = after(1);
        }
    }

    removeSessions(sessions, sessionsLock);
    removeSessions(shm, shmLock);
    // The launcher ends a job itself when it loses a host's daemon, before
    // the host timeout: a host that does not answer now is named.
    const bool failed = !WIFEXITED(launcherStatus) || WEXITSTATUS(launcherStatus) != 0;
    // A host that was silent for a time and answers again is named too.
    if (launcherEnded && failed && ending == 0 && !hosts.empty()) {
        const std::vector<bool> answered = probeHosts(hosts, probePort);
        for (size_t i = 0; i < hosts.size(); ++i)
            if (!answered[i])
                std::fprintf(stderr,
                             "tmrun: %d The host %s of the job does not answer; the job has "
                             "ended with a failure.\n",
                             cvSilentHostMessage, hosts[i].c_str());
            else if (longestSilence[i] > 0)
                std::fprintf(stderr,
                             "tmrun: %d The host %s of the job did not answer for %ld seconds "
                             "during the job; the job has ended with a failure.\n",
                             cvWasSilentMessage, hosts[i].c_str(), longestSilence[i]);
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
    if (lost)
        return 1;
    if (ending == SIGTERM)
        return 128 + SIGTERM;
    if (WIFEXITED(launcherStatus))
        return WEXITSTATUS(launcherStatus);
    if (WIFSIGNALED(launcherStatus))
        return 128 + WTERMSIG(launcherStatus);
    return 1;
}
