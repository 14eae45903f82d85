// ZYRDGenTestRun: runs a compile or a generated program for the code
// generation tests.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENTESTRUN_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENTESTRUN_H

#include <sys/wait.h>

#include <cstdio>
#include <string>

// The output of a shell command (the tests' own commands only), with the
// exit status added when the command fails, so that a failure shows in the
// compared text.
inline std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(cannot run " + command + ")";
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += "(exit status " + std::to_string(status) + ")";
    return out;
}

#endif
