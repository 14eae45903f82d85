// Helpers of the tests that run the server daemon: shell commands, waiting
// for what the daemon does after a reply, the daemons of
// scripts/zyrsrvd-test and the passwords of scripts/test-users.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRDAEMONTESTHELPERS_H
#define ZYR_TESTS_SUPPORT_API_ZYRDAEMONTESTHELPERS_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

namespace zyrtest {

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Output and exit status of a shell command (the tests' own commands only).
inline std::string shell(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int rc = pclose(pipe);
    if (status != nullptr)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

inline int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Waits up to a minute for a condition the daemon brings about after a
// reply has gone.
template <class Condition> bool eventually(Condition condition) {
    for (int i = 0; i < 1200; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// A daemon started by scripts/zyrsrvd-test.
struct Instance {
    std::string name;
    std::string dir;
    std::string program;
    std::string socket;
    std::string log;
    std::string bin;
    // Copies of the programs that run as a test user.
    std::string exec;
    int port = 0;
    pid_t pid = 0;
};

// The state the script left for the named daemon; false when it is not
// running.
inline bool loadInstance(const std::string& name, Instance& instance) {
    instance = Instance{};
    instance.name = name;
    instance.dir = environment("ZYR_BUILD_DIR") + "/rpc-state/" + name;
    std::ifstream in(instance.dir + "/env");
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "ZYR_SERVER_PROGRAM")
            instance.program = value;
        else if (key == "ZYR_SERVER_SOCKET")
            instance.socket = value;
        else if (key == "port")
            instance.port = std::atoi(value.c_str());
        else if (key == "pid")
            instance.pid = std::atoi(value.c_str());
        else if (key == "log")
            instance.log = value;
        else if (key == "bin")
            instance.bin = value;
        else if (key == "exec")
            instance.exec = value;
    }
    return !instance.program.empty() && instance.port > 0 && instance.pid > 0;
}

// A text as one word of a shell command line.
inline std::string shellWord(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// scripts/zyrsrvd-test as a word of a command line (the checkout's path may
// hold a blank).
inline std::string script() {
    return shellWord(environment("ZYR_SOURCE_DIR") + "/scripts/zyrsrvd-test");
}

inline bool startInstance(const std::string& name, const std::string& arguments,
                          Instance& instance) {
    int status = 0;
    const std::string out = shell(script() + " start " + name + " " + arguments + " 2>&1", &status);
    if (status != 0) {
        ADD_FAILURE() << out;
        return false;
    }
    return loadInstance(name, instance);
}

inline void stopInstance(const std::string& name) {
    shell(script() + " stop " + name + " >/dev/null 2>&1");
}

// The test users' passwords, by user.
inline std::map<std::string, std::string> testPasswords() {
    std::map<std::string, std::string> result;
    std::ifstream in("/run/zyr-test-users/passwords");
    std::string user, password;
    while (in >> user >> password)
        result[user] = password;
    return result;
}

} // namespace zyrtest

#endif
