// Driver of the task-environment tests, MPI build. Modes:
//   agree            every task contributes codes from a table and checks the
//                    worst one it gets back (4 tasks)
//   files <dir>      broadcasts of shared files; every task writes what it
//                    received to its own result file for the test script
//   abort <dir>      task 1 runs out of memory; the whole run must stop
//   barrier <dir>    the quiet barrier: no task leaves it before every task
//                    has entered it, the last one late; rounds of it in a row
//   end <dir> <code> every task writes its pid to <dir>/pid.<task>; the last
//                    task then ends the run with the code (abortTasks), or,
//                    with the code "hold", waits for a signal while the
//                    others wait for it in a barrier
//   failcall         two threads of task 1 make a call that fails (a send
//                    to a task that does not exist) at the same moment; the
//                    others wait in a barrier
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"

#include <mpi.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The checksum that the POSIX cksum command prints.
uint32_t posixCksum(const std::string& data) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k) {
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
            }
            table[i] = c;
        }
        made = true;
    }
    uint32_t crc = 0;
    for (unsigned char b : data) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    }
    for (uint64_t n = data.size(); n != 0; n >>= 8) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ (n & 0xFF)) & 0xFF];
    }
    return ~crc;
}

// Task 0 keeps a name, the others get their per-task name.
std::string taskName(const std::string& name) {
    if (ZYRDMPI::myTaskId() == 0) {
        return name;
    }
    char* made = ZYRUFile::makeTaskFileName(name.c_str(), ZYRDMPI::myTaskId());
    std::string result = made;
    delete[] made;
    return result;
}

int agree() {
    const short table[][4] = {
        {0, 1, 0, 0},
        {0, 1, -2, 0},
        {-1, -3, 1, 0},
        {0, 0, 0, 0},
    };
    const short expected[] = {1, -2, -3, 0};
    int task = ZYRDMPI::myTaskId();
    if (ZYRDMPI::numberOfTasks() != 4) {
        std::fprintf(stderr, "agree needs 4 tasks, has %d\n", ZYRDMPI::numberOfTasks());
        return 1;
    }
    int failures = 0;
    for (int c = 0; c < 4; ++c) {
        short got = ZYRDMPI::agreeStatus(table[c][task]);
        if (got != expected[c]) {
            std::fprintf(stderr, "task %d case %d: got %d, expected %d\n", task, c, got,
                         expected[c]);
            ++failures;
        }
    }
    std::printf("task %d agreed on all cases: %s\n", task, failures == 0 ? "yes" : "no");
    return failures == 0 ? 0 : 1;
}

std::string received(const char* file, std::ostream& result) {
    std::istream* is = ZYRDMPI::openMasterStream(file);
    if (is == nullptr) {
        result << "open " << file << " none\n";
        return {};
    }
    std::string data((std::istreambuf_iterator<char>(*is)), std::istreambuf_iterator<char>());
    ZYRDMPI::closeMasterStream(is);
    result << "open " << file << " " << data.size() << " " << posixCksum(data) << "\n";
    return data;
}

long sizeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

int files(const char* dir) {
    if (chdir(dir) != 0) {
        std::perror(dir);
        return 1;
    }
    ZYRMsg::init(nullptr, taskName("msg").c_str(), taskName("last").c_str(), 1,
                 taskName("trc").c_str());
    std::ofstream result(taskName("result"));
    int task = ZYRDMPI::myTaskId();
    result << "task " << task << " of " << ZYRDMPI::numberOfTasks() << "\n";

    received("data.txt", result);
    received("empty", result);
    received("absent", result);

    char* copy = ZYRDMPI::broadcastFile("data.txt");
    result << "broadcast data.txt " << (copy != nullptr ? copy : "none") << "\n";
    delete[] copy;
    copy = ZYRDMPI::broadcastFile("absent");
    result << "broadcast absent " << (copy != nullptr ? copy : "none") << "\n";
    delete[] copy;

    // The tasks other than 0 work in directories of their own, as they would
    // on machines without the shared file.
    if (task != 0) {
        std::string own = "t" + std::to_string(task);
        ::mkdir(own.c_str(), 0755);
        if (chdir(own.c_str()) != 0) {
            std::perror(own.c_str());
            return 1;
        }
    }
    copy = ZYRDMPI::broadcastFile("sub/deep/data.txt");
    result << "broadcast sub/deep/data.txt " << (copy != nullptr ? copy : "none") << " "
           << (copy != nullptr ? sizeOf(copy) : -1) << "\n";
    delete[] copy;
    int rc = ZYRDMPI::copyFile("sub/deep/other.txt");
    result << "copy sub/deep/other.txt " << rc << " " << sizeOf("sub/deep/other.txt") << "\n";
    if (task != 0 && chdir("..") != 0) {
        return 1;
    }

    // All tasks on one machine: the shared file stays as it is.
    rc = ZYRDMPI::copyFile("shared.txt");
    result << "copy shared.txt " << rc << "\n";
    result.close();
    return 0;
}

int abortRun(const char* dir) {
    if (chdir(dir) != 0) {
        std::perror(dir);
        return 1;
    }
    ZYRMsg::init(nullptr, taskName("msg").c_str(), taskName("last").c_str(), 0, nullptr);
    ZYRMsg::setNewHandler();
    if (ZYRDMPI::myTaskId() == 1) {
        // Temporaries of the failing task, one removed at a normal end only
        // and one also on an end signal: the abort removes both.
        for (const char* name : {"scratch.exit", "scratch.signal"}) {
            std::ofstream(name) << "temporary\n";
            ZYRUFile::onTriggerRemove(name, std::string(name) == "scratch.signal" ? 1 : 0);
        }
        ZYRMsg::newHandler();
    }
    // Without the abort of the whole run the other tasks would wait here.
    MPI_Barrier(MPI_COMM_WORLD);
    return 0;
}

// Every task leaves a mark in dir before it enters the barrier and looks
// for the marks of all after it. In the first round the last task comes only
// when every other one has told it that it is entering the barrier, so that
// the others wait there for it.
constexpr int cvEnteringTag = 7;

int barrier(const char* dir) {
    int task = ZYRDMPI::myTaskId();
    int tasks = ZYRDMPI::numberOfTasks();
    int failures = 0;
    for (int round = 0; round < 3; ++round) {
        std::string mark =
            std::string(dir) + "/r" + std::to_string(round) + "." + std::to_string(task);
        const int last = tasks - 1;
        char entering = 1;
        if (round == 0 && task == last) {
            for (int k = 0; k < last; ++k) {
                ZYRDMPI::recv(&entering, 1, k, cvEnteringTag, nullptr);
            }
        }
        std::ofstream(mark) << task << "\n";
        if (round == 0 && task != last) {
            ZYRDMPI::send(&entering, 1, last, cvEnteringTag);
        }
        int rc = ZYRDMPI::quietBarrier();
        if (rc != 0) {
            std::fprintf(stderr, "task %d round %d: barrier %d\n", task, round, rc);
            ++failures;
        }
        for (int k = 0; k < tasks; ++k) {
            std::string other =
                std::string(dir) + "/r" + std::to_string(round) + "." + std::to_string(k);
            if (sizeOf(other) <= 0) {
                std::fprintf(stderr, "task %d round %d: left before task %d came\n", task, round,
                             k);
                ++failures;
            }
        }
    }
    std::printf("task %d passed the barriers: %s\n", task, failures == 0 ? "yes" : "no");
    return failures == 0 ? 0 : 1;
}

int endRun(const char* dir, const std::string& code) {
    const int task = ZYRDMPI::myTaskId();
    const std::string pid = std::string(dir) + "/pid." + std::to_string(task);
    std::ofstream(pid + ".new") << getpid() << "\n";
    std::rename((pid + ".new").c_str(), pid.c_str());
    if (task == ZYRDMPI::numberOfTasks() - 1) {
        if (code == "hold") {
            for (;;) {
                pause();
            }
        }
        ZYRDMPI::abortTasks(std::atoi(code.c_str()));
    }
    ZYRDMPI::quietBarrier();
    return 0;
}

int failCall() {
    if (ZYRDMPI::myTaskId() == 1) {
        std::atomic<int> ready{0};
        auto failing = [&ready] {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            char byte = 0;
            MPI_Send(&byte, 1, MPI_CHAR, ZYRDMPI::numberOfTasks() + 7, 1, MPI_COMM_WORLD);
        };
        std::thread other(failing);
        failing();
        other.join();
        std::printf("task 1: the failed calls returned\n");
        return 1;
    }
    ZYRDMPI::quietBarrier();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    int rc = 1;
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "agree") {
        rc = agree();
    } else if (mode == "files" && argc > 2) {
        rc = files(argv[2]);
    } else if (mode == "abort" && argc > 2) {
        rc = abortRun(argv[2]);
    } else if (mode == "barrier" && argc > 2) {
        rc = barrier(argv[2]);
    } else if (mode == "end" && argc > 3) {
        rc = endRun(argv[2], argv[3]);
    } else if (mode == "failcall") {
        rc = failCall();
    } else {
        std::fprintf(stderr,
                     "usage: %s agree | files <dir> | abort <dir> | barrier <dir> | "
                     "end <dir> <code> | failcall\n",
                     argv[0]);
    }
    ZYRDMPI::finalize();
    return rc;
}
