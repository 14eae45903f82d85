// The sort driver's children, its hang-up handling and its clean-up.
//
// One child runs at a time. Its pid is recorded with SIGHUP blocked and
// cleared, again with SIGHUP blocked, once the child has ended but before
// it is reaped, so the handler never signals a pid that another process
// may have taken over.
#include "tools/zyrsort/ZYRSortDriver.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

volatile sig_atomic_t sighupReceived = 0;
volatile sig_atomic_t childPid = 0;
std::vector<std::string> sortedFiles;

extern "C" void sighup_handler(int) {
    sighupReceived = 1;
    pid_t pid = childPid;
    if (pid > 0) {
        kill(pid, SIGHUP);
    }
}

void installHandler() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = sighup_handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &sa, nullptr);
}

// How a child ended.
struct ChildEnd {
    bool started = false;
    bool exited = false;
    int status = 0; // exit status, or the signal
};

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Runs path with argv and envp and waits for it.
ChildEnd runChild(const std::string& path, std::vector<std::string> args,
                  std::vector<std::string> env) {
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    std::cout.flush();
    std::fflush(stdout);

    sigset_t hup;
    sigset_t old;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    sigprocmask(SIG_BLOCK, &hup, &old);
    ChildEnd end;
    pid_t pid = fork();
    if (pid < 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        return end;
    }
    if (pid == 0) {
        signal(SIGHUP, SIG_DFL);
        sigprocmask(SIG_SETMASK, &old, nullptr);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    end.started = true;
    childPid = pid;
    sigprocmask(SIG_SETMASK, &old, nullptr);

    // Wait for the end without reaping, so the pid stays this child's.
    siginfo_t info;
    for (;;) {
        std::memset(&info, 0, sizeof info);
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == 0) {
            break;
        }
        if (errno != EINTR) {
            break;
        }
    }
    sigprocmask(SIG_BLOCK, &hup, nullptr);
    childPid = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        end.exited = true;
        end.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.status = WTERMSIG(status);
    }
    return end;
}

std::vector<std::string> environment() {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    return env;
}

// The driver's environment with the C collation: the keys compare bytes.
std::vector<std::string> sortEnvironment() {
    std::vector<std::string> env;
    for (std::string& e : environment()) {
        if (e.rfind("LC_ALL=", 0) != 0) {
            env.push_back(std::move(e));
        }
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

// The same file under two names.
bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    struct stat sa;
    struct stat sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Key columns are decimal numbers; a last column may end in "g", which
// sorts the key by its numeric value. Nothing else reaches the sort.
bool keysReadable(const std::vector<std::string>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string digits = tokens[i];
        if (i % 2 == 1 && !digits.empty() && digits.back() == 'g') {
            digits.pop_back();
        }
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// A count of the control file, or -1 where the token is none: a count that
// is no whole number must not read as 0 and let the kernel run unsorted.
int toNumber(const std::string& token) {
    int value = -1;
    const char* end = token.data() + token.size();
    std::from_chars_result r = std::from_chars(token.data(), end, value);
    if (token.empty() || token.front() == '-' || r.ec != std::errc() || r.ptr != end) {
        return -1;
    }
    return value;
}

std::string kernelDirectory() {
    const char* dir = std::getenv("ZYR_BIN_DIR");
    if (dir != nullptr && *dir != '\0') {
        return dir;
    }
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return ".";
    }
    std::string path(self, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

} // namespace

std::vector<std::string> ZYRSortArguments(const std::string& input, const std::string& sorted,
                                          const std::vector<std::string>& keyTokens) {
    std::vector<std::string> args{ZYRSortProgram, "-o", sorted, "-t", "\\0"};
    for (std::size_t i = 0; i + 1 < keyTokens.size(); i += 2) {
        args.emplace_back("-k");
        args.push_back("1." + keyTokens[i] + ",1." + keyTokens[i + 1]);
    }
    args.push_back(input);
    return args;
}

bool ZYRSortPlainProgramName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

int ZYRSortFile(std::istream& control, std::string& sortedName) {
    std::string input;
    std::string countToken;
    sortedName.clear();
    control >> input >> sortedName >> countToken;
    if (sameFile(input, sortedName)) {
        // The clean-up would remove the input itself, also after a damaged
        // rest of the entry.
        std::cerr << "zyrsort: the sorted copy " << sortedName << " is the input itself\n";
        sortedName.clear();
        return 120;
    }
    struct stat st;
    if (!sortedName.empty() && stat(sortedName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A scratch copy that the clean-up removes: it cannot be a FIFO, a
        // device, a socket or a directory.
        std::cerr << "zyrsort: the sorted copy " << sortedName << " is not a plain file\n";
        sortedName.clear();
        return 120;
    }
    int keys = toNumber(countToken);
    if (keys < 0) {
        std::cerr << "zyrsort: the key count " << countToken << " of " << input
                  << " in the control file is not a whole number\n";
        return 120;
    }
    std::vector<std::string> keyTokens;
    for (int k = 0; k < keys && control; ++k) {
        std::string first;
        std::string last;
        control >> first >> last;
        keyTokens.push_back(first);
        keyTokens.push_back(last);
    }
    if (!control || !keysReadable(keyTokens)) {
        return 120;
    }
    std::vector<std::string> args = ZYRSortArguments(input, sortedName, keyTokens);
    std::string line;
    for (const std::string& a : args) {
        line += (line.empty() ? "" : " ") + a;
    }
    std::cout << line << "\n";
    ChildEnd end = runChild(ZYRSortProgram, args, sortEnvironment());
    if (!end.started) {
        return 1;
    }
    if (end.exited && end.status != 0) {
        return 122;
    }
    if (sighupReceived) {
        return 15;
    }
    if (!end.exited) {
        return 122;
    }
    return 0;
}

void ZYRRemoveSortedFiles() {
    for (const std::string& name : sortedFiles) {
        std::cout << "removing " << name << "\n";
        // Only the plain file the sort wrote; whatever took its name since
        // (a device, a link) stays.
        struct stat st;
        if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::remove(name.c_str());
        }
    }
    std::cout.flush();
}

int ZYRSortMain(int argc, char** argv) {
    installHandler();
    if (argc < 3) {
        return 1;
    }
    std::string program = argv[2];
    if (!ZYRSortPlainProgramName(program)) {
        std::cerr << "zyrsort: the program " << program
                  << " is not a plain name of the installation directory\n";
        return 1;
    }
    std::ifstream control(argv[1]);
    if (!control.is_open()) {
        return 121;
    }
    std::string countToken;
    control >> countToken;
    int entries = toNumber(countToken);
    if (entries < 0) {
        std::cerr << "zyrsort: the entry count " << countToken << " of the control file " << argv[1]
                  << " is not a whole number\n";
        return 120;
    }
    for (int e = 0; e < entries; ++e) {
        std::string sorted;
        int rc = ZYRSortFile(control, sorted);
        if (!sorted.empty()) {
            sortedFiles.push_back(sorted);
        }
        if (rc > 0) {
            ZYRRemoveSortedFiles();
            return rc;
        }
    }

    std::vector<std::string> args;
    std::string line = program;
    args.push_back(program);
    for (int i = 3; i < argc; ++i) {
        args.emplace_back(argv[i]);
        line += std::string(" ") + argv[i];
    }
    std::cout << line << "\n";
    ChildEnd end = runChild(kernelDirectory() + "/" + program, args, environment());
    ZYRRemoveSortedFiles();
    if (!end.started) {
        return 1;
    }
    if (sighupReceived) {
        return 15;
    }
    return end.exited ? end.status : 128 + end.status;
}
