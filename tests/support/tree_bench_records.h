// The generated training records of the tree benchmarks: runs the fixture
// generator (tests/tree/gen-records.py, found through ZYR_TREE_SOURCE_DIR,
// which the benchmark targets define) for n records into dir.
#ifndef ZYR_TESTS_SUPPORT_TREE_BENCH_RECORDS_H
#define ZYR_TESTS_SUPPORT_TREE_BENCH_RECORDS_H

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zyr::test {

// True when the generator wrote dir/records.dat.
inline bool generateTreeRecords(std::string dir, long n) {
    std::string script = std::string(ZYR_TREE_SOURCE_DIR) + "/tests/tree/gen-records.py";
    std::string count = std::to_string(n);
    std::vector<char*> argv = {const_cast<char*>("/usr/bin/python3"), script.data(), dir.data(),
                               count.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zyr::test

#endif
