// What the benchmarks of whole program runs share: a program run as its own
// process with its standard output thrown away, and generated inputs of one
// size each in a scratch directory that goes at exit.
#ifndef ZYR_TESTS_SUPPORT_ZYRBENCHRUNTESTSUPPORT_H
#define ZYR_TESTS_SUPPORT_ZYRBENCHRUNTESTSUPPORT_H

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace zyrbench {

// The exit status of the program run with args (searched on PATH), or -1
// when it cannot be started or ends by a signal. Its standard output goes
// to out (thrown away when empty); its error stream stays, unless
// keepErrors is false.
inline int run(const std::vector<std::string>& args, const std::string& out = "",
               bool keepErrors = true) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!keepErrors) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A scratch directory /tmp/<prefix>.XXXXXX that goes at exit; ok once its
// input is made.
struct Input {
    explicit Input(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + ".XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            dir = pattern;
        }
    }
    ~Input() {
        std::error_code ec;
        if (!dir.empty()) {
            std::filesystem::remove_all(dir, ec);
        }
    }
    std::filesystem::path dir;
    bool ok = false;
};

// The input of size n, made once by make(dir, n) (true when it succeeded).
template <class Make> Input& input(const std::string& prefix, long n, Make make) {
    static std::map<long, std::unique_ptr<Input>> inputs;
    auto& slot = inputs[n];
    if (!slot) {
        slot = std::make_unique<Input>(prefix);
        slot->ok = !slot->dir.empty() && make(slot->dir, n);
    }
    return *slot;
}

} // namespace zyrbench

#endif
