// ZYRDGenTestRun: runs a compile or a generated program for the code
// generation tests, and gives them a temporary directory of their own.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENTESTRUN_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENTESTRUN_H

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A fixture with a new temporary directory of its own (named after
// pattern, a mkdtemp pattern), removed at its end.
class GenDirTest : public ::testing::Test {
protected:
    explicit GenDirTest(const char* pattern) : pattern_(pattern) {}
    void SetUp() override {
        std::string pattern = pattern_;
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writes the file name of the directory, byte for byte; its path quoted
    // for the shell.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return "'" + dir_ + "/" + name + "'";
    }

    std::string dir_;

private:
    const char* pattern_;
};

#endif
