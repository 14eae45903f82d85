// Helpers of the job tests: a temporary installation directory holding the
// test programs under the names that choose what they do, the handle and
// pid of a job, and waits for a job's end that block on the process itself
// (a pidfd) instead of sleeping.
#ifndef ZYR_TESTS_JOBS_JOBSTESTSUPPORT_H
#define ZYR_TESTS_JOBS_JOBSTESTSUPPORT_H

#include "api/rpc/ZYRJobTable.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace jobtest {

namespace fs = std::filesystem;

inline std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A directory of mode 0755 with the test program under each given name.
inline std::string makeBin(const std::string& directory, const std::vector<std::string>& names) {
    fs::create_directories(directory);
    chmod(directory.c_str(), 0755);
    const std::string program = env("ZYR_BUILD_DIR") + "/tests/zyrjobtest";
    for (const std::string& name : names) {
        const std::string target = directory + "/" + name;
        fs::copy_file(program, target, fs::copy_options::overwrite_existing);
        chmod(target.c_str(), 0755);
    }
    return directory;
}

// A scratch directory of mode 0755, removed with the object.
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/zyrjobs_XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
        chmod(path_.c_str(), 0755);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The job's handle, from its saved form.
inline int handleOf(ZYRRemoteJob& job) {
    std::ostringstream out;
    job.save(out);
    const std::vector<std::string> lines = linesOf(out.str());
    return lines.size() >= 4 ? std::atoi(lines[3].c_str()) : 0;
}

inline std::string savedForm(ZYRRemoteJob& job) {
    std::ostringstream out;
    job.save(out);
    return out.str();
}

// Blocks until the process has ended (or a minute has passed); true when
// it ended. A process that is gone already counts as ended.
inline bool waitProcessEnd(pid_t pid) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd descriptor{fd, POLLIN, 0};
    int ready;
    do {
        ready = poll(&descriptor, 1, 60000);
    } while (ready < 0 && errno == EINTR);
    close(fd);
    return ready == 1;
}

// True when no process of that pid exists any more, zombie or not.
inline bool processGone(pid_t pid) {
    return !fs::exists("/proc/" + std::to_string(pid));
}

// Repeats a check until it holds, yielding in between; for the moment
// between a process's end and the handler that notes it. A minute at most.
template <class Check> bool settles(Check check) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!check()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        sched_yield();
    }
    return true;
}

// Waits for a job of the local table to end and for its state to leave
// "running".
inline bool waitLocalJob(ZYRRemoteJob& job, ZYR_JobState& state, int& exitCode) {
    long pid = -1;
    if (zyr_getjobpid(handleOf(job), &pid) != 0)
        return false;
    if (pid > 0 && !waitProcessEnd(static_cast<pid_t>(pid)))
        return false;
    return settles([&] {
        char* text = nullptr;
        return job.getState(state, exitCode, &text) == 0 && state != ZYR_JobRunning;
    });
}

// Opens the FIFO for writing and closes it: a gate program waiting on it
// reads its end and exits.
inline void openGate(const std::string& fifo) {
    std::ofstream out(fifo);
}

} // namespace jobtest

#endif
