// Environment report and small trace helpers of the kernel.
//
// The report lists the environment from environ in-process: no shell runs
// and no file is written, and values that look like secrets are masked,
// because the trace file goes back to the client.
#include "kernel/base/ZYREnvChecks.h"

#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <ostream>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Describes the process and its surroundings in a stream the caller passes, and ends the process
// when an internal check fails. zyrEnvChecks writes the report from top to bottom and leaves
// single variables and the write test to the small helpers. The steps share errno:
// zyrTraceErrnoCheck prints and clears it, and steps that may leave it set reset it, so that a
// later check does not report an old error. Variables are printed only after zyrIsSecretVariable
// has been asked. The assertion functions stand apart and share one handler pointer.
extern char** environ;

namespace {

// Null selects the built-in message on std::cerr.
ZYR_AssertHandler assertHandler = nullptr;

std::string upper(const std::string& s) {
    std::string u = s;
    for (char& c : u) {
        // toupper is defined only for unsigned char values and EOF, so a negative char must be
        // converted first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return u;
}

bool contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

// The same eight characters for every value, so the length is hidden too.
const char* masked = "********";

void writeErrno(const char* label, int e, std::ostream& os) {
    os << label << " errno=" << e << " " << std::strerror(e) << '\n';
}

} // namespace

// A variable whose name or value suggests a password, key or token.
bool zyrIsSecretVariable(const std::string& name, const std::string& value) {
    std::string n = upper(name);
    if (contains(n, "PASSWORD") || contains(n, "PASSWD") || contains(n, "SECRET") ||
        contains(n, "TOKEN")) {
        return true;
    }
    // Catches names such as DBPWD but leaves the shell's directory variables readable. The size is
    // tested first because size() - 3 would wrap around for shorter names.
    if (n.size() >= 3 && n.compare(n.size() - 3, 3, "PWD") == 0 && n != "PWD" && n != "OLDPWD") {
        return true;
    }
    // Finds passwords inside connection strings: "DSN=d;PWD=zz" is masked as a whole, whatever the
    // variable is called.
    std::string v = upper(value);
    return contains(v, "PWD=") || contains(v, "PASSWORD=");
}

void zyrTraceErrnoCheck(const char* label, std::ostream& os) {
    // Saved first, because writing to the stream may change errno.
    int e = errno;
    if (e != 0) {
        writeErrno(label != nullptr ? label : "", e, os);
        errno = 0;
    }
}

void zyrTraceShowEnvVar(const char* name, std::ostream& os) {
    if (name == nullptr) {
        return;
    }
    const char* value = std::getenv(name);
    if (value == nullptr) {
        os << name << " = NULL" << '\n';
    } else {
        os << name << " = '" << (zyrIsSecretVariable(name, value) ? masked : value) << "'" << '\n';
    }
}

int zyrTraceTryWrite(const char* path, int n, std::ostream& os) {
    // Reports and clears an error left by earlier code, so that the next check shows the one from
    // fopen.
    zyrTraceErrnoCheck("tryWrite", os);
    FILE* f = path != nullptr ? std::fopen(path, "wb") : nullptr;
    if (f == nullptr) {
        zyrTraceErrnoCheck("tryWrite:open", os);
        os << "could not open temporary file '" << (path != nullptr ? path : "") << "'" << '\n';
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        std::fputc('X', f);
    }
    if (std::fclose(f) == 0) {
        os << "successfully wrote " << n << " bytes to temporary file '" << path << "'" << '\n';
        std::remove(path);
        errno = 0;
        return 0;
    }
    zyrTraceErrnoCheck("tryWrite:close", os);
    os << "could not write " << n << " bytes to temporary file '" << path << "'" << '\n';
    return -1;
}

void zyrTraceSystemCall(const char* command, std::ostream& os) {
    std::string cmd = command != nullptr ? command : "";
    os << "shellCmd: '" << cmd << "'";
    // Puts the command into the trace before it runs, so it can be seen even while the command
    // hangs.
    os.flush();

    std::vector<std::string> words;
    for (std::size_t i = 0; i < cmd.size();) {
        std::size_t j = cmd.find(' ', i);
        if (j == std::string::npos) {
            j = cmd.size();
        }
        // Of two blanks in a row the second gives j == i and adds no word, so "echo  hello"
        // becomes two words. Quotes, $ and ; have no special meaning here.
        if (j > i) {
            words.push_back(cmd.substr(i, j - i));
        }
        i = j + 1;
    }
    std::vector<char*> argv;
    for (std::string& w : words) {
        // The pointers lead into the strings of words, so words must stay unchanged until the
        // command is started.
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);

    int rc = -1;
    int fds[2] = {-1, -1};
    bool started = false;
    std::string output;
    // An empty command starts nothing and keeps rc -1. O_CLOEXEC keeps the pipe's own descriptors
    // out of the command; the copies made by dup2 lose that flag and stay open as its output and
    // error.
    if (!words.empty() && pipe2(fds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        pid_t pid = -1;
        int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end before reading, or read would never see the end of
        // the output.
        close(fds[1]);
        if (err == 0) {
            started = true;
            char buf[4096];
            for (;;) {
                // Everything is read before waitpid: a command that fills the pipe blocks until
                // someone reads, and waiting for it first would never end.
                ssize_t got = read(fds[0], buf, sizeof(buf));
                if (got > 0) {
                    output.append(buf, static_cast<std::size_t>(got));
                } else if (got < 0 && errno == EINTR) {
                    continue;
                } else {
                    break;
                }
            }
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // This is the raw wait status, not the exit code: on Linux an exit code of 1 shows as
            // 256.
            rc = status;
            errno = 0;
        } else {
            // posix_spawnp returns its error instead of relying on errno; it is stored there for
            // the check below.
            errno = err;
        }
        close(fds[0]);
    }
    os << " rc=" << rc << '\n';
    zyrTraceErrnoCheck("system(.)", os);
    if (!started) {
        os << "no output read" << '\n';
        return;
    }
    // Output that does not end in a newline has "EOF" on its last line.
    os << output << "EOF" << '\n';
}

void zyrEnvChecks(std::ostream& os) {
    zyrTraceErrnoCheck("Before EnvCheck", os);

    char host[99];
    if (gethostname(host, sizeof(host)) == 0) {
        // A name that was cut off may come without a terminator.
        host[sizeof(host) - 1] = '\0';
        os << "gethostname() = '" << host << "'\n";
    } else {
        std::perror("gethostname() error");
        errno = 0;
    }

    os << "uid=" << getuid() << " euid=" << geteuid() << " gid=" << getgid()
       << " egid=" << getegid() << '\n';

    // getpwuid returns null both for an error and for an unknown user; only an errno cleared
    // beforehand tells them apart.
    errno = 0;
    if (struct passwd* pw = getpwuid(getuid())) {
        os << "  pw_name  = " << pw->pw_name << '\n';
        os << "  pw_uid   = " << pw->pw_uid << '\n';
        os << "  pw_gid   = " << pw->pw_gid << '\n';
        os << "  pw_dir   = " << pw->pw_dir << '\n';
        os << "  pw_shell = " << pw->pw_shell << '\n';
    } else {
        std::perror("getpwuid() error");
    }
    errno = 0;

    // Size 0 asks for the number of groups only; the second call fills the list. If either call
    // fails, count is -1 and the brackets stay empty.
    int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count > 0) {
        count = getgroups(count, groups.data());
    }
    os << "getgroups() = [ ";
    // Lists at most 16 groups; one without a known name appears as its number alone.
    for (int i = 0; i < count && i < 16; ++i) {
        if (i > 0) {
            os << ", ";
        }
        os << groups[static_cast<std::size_t>(i)];
        if (struct group* g = getgrgid(groups[static_cast<std::size_t>(i)])) {
            os << "(" << g->gr_name << ")";
        }
    }
    os << " ]" << '\n';
    errno = 0;

    for (const char* name : {"HOME", "ZYR_BIN_DIR", "PATH", "LIBPATH", "LD_LIBRARY_PATH", "LC_ALL",
                             "LC_NUMERIC", "LANG", "VANTRAINSTANCE", "VANTRADBDFT"}) {
        zyrTraceShowEnvVar(name, os);
    }

    char cwd[999];
    if (getcwd(cwd, sizeof(cwd)) != nullptr) {
        os << "getcwd() = '" << cwd << "'\n";
    } else {
        std::perror("getcwd() error");
        errno = 0;
        // An empty cwd makes the permission step below skip it.
        cwd[0] = '\0';
    }

    zyrTraceShowEnvVar("TMPDIR", os);

    char* tmp = ZYRUFile::newTempFileName("zyr");
    if (tmp != nullptr) {
        zyrTraceTryWrite(tmp, 10000, os);
        // The name is an array owned by this function; the write test has already removed its file
        // if it succeeded.
        delete[] tmp;
    } else {
        os << "could not create a temporary file: "
           << (ZYRUError::cvErrorArg2 != nullptr ? ZYRUError::cvErrorArg2 : "no name") << '\n';
        errno = 0;
    }

    if (const char* bin = std::getenv("ZYR_BIN_DIR")) {
        ZYRUFile::showAllPermissions(bin, os);
    }
    if (cwd[0] != '\0') {
        ZYRUFile::showAllPermissions(cwd, os);
    }

    // The variables as the shell's "set" used to list them, sorted by name.
    std::vector<std::pair<std::string, std::string>> vars;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq == nullptr) {
            continue;
        }
        // Splits at the first '=', so "A=b=c" gives the name A and the value b=c.
        vars.emplace_back(std::string(*e, static_cast<std::size_t>(eq - *e)), std::string(eq + 1));
    }
    std::sort(vars.begin(), vars.end());
    // Fixed text in the form zyrTraceSystemCall writes; nothing is run, so rc is always 0.
    os << "shellCmd: 'set' rc=0" << '\n';
    for (const auto& [name, value] : vars) {
        os << name << "='" << (zyrIsSecretVariable(name, value) ? masked : value) << "'" << '\n';
    }
    os << "EOF" << '\n';
    errno = 0;
}

// Returns the previous handler so that the caller can put it back.
ZYR_AssertHandler zyrSetAssertHandler(ZYR_AssertHandler handler) {
    ZYR_AssertHandler before = assertHandler;
    assertHandler = handler;
    return before;
}

void zyrFlushAllStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.flush();
    std::cerr.flush();
}

void zyrCatchAssertException(const char* expression, const char* file, int line) {
    // A handler may return; abort still follows, which keeps the promise of [[noreturn]]. It gets
    // the pointers unchanged, even null ones.
    if (assertHandler != nullptr) {
        assertHandler(expression, file, line);
    } else {
        std::cerr << "ZYR Assertion failed: " << (expression != nullptr ? expression : "")
                  << ", file " << (file != nullptr ? file : "") << ", line " << line << '\n';
    }
    // Must come before abort, which is not required to write out buffered output.
    zyrFlushAllStreams();
    std::abort();
}
