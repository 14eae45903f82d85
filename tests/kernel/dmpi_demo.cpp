// Demo driver of the task environment, MPI build: task 0 reads a data file
// and broadcasts it, every task reports what it received and its progress
// into its own message, last-message, trace and status files, and task 0
// prints the byte count of every task in task order.
// Usage: dmpi_demo <data file> <output dir>
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"

#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    ZYRMsg::setNewHandler();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data file> <output dir>\n", argv[0]);
        ZYRDMPI::finalize();
        return 2;
    }
    const std::string data = argv[1];
    const std::string out = std::string(argv[2]) + "/demo";
    const int task = ZYRDMPI::myTaskId();
    const int tasks = ZYRDMPI::numberOfTasks();

    short rc = ZYRMsg::init(nullptr, taskName(out + ".msg").c_str(), taskName(out + ".lst").c_str(),
                            1, taskName(out + ".trc").c_str());
    const char* callStack[] = {"Demo base", "Broadcast demo"};
    if (rc == 0) {
        rc = ZYRMsg::initStatus(taskName(out + ".sts").c_str(), 2, callStack, 0);
    }
    ZYRMsg::updateStatusPhase(1, 1, 0.0);

    long long bytes = -1;
    long lines = 0;
    std::istream* is = ZYRDMPI::openMasterStream(data.c_str());
    if (is != nullptr) {
        std::string contents((std::istreambuf_iterator<char>(*is)),
                             std::istreambuf_iterator<char>());
        ZYRDMPI::closeMasterStream(is);
        bytes = static_cast<long long>(contents.size());
        lines = static_cast<long>(std::count(contents.begin(), contents.end(), '\n'));
        ZYRMsg::incrementStatusProgress(0.5);
        std::string text = "Task " + std::to_string(task) + " of " + std::to_string(tasks) +
                           " received " + std::to_string(bytes) + " bytes (" +
                           std::to_string(lines) + " records) of " + data + " on " +
                           ZYRDMPI::myProcessorName() + ".";
        ZYRMsg::exception(0, 0, 2099, text.c_str());
    } else {
        rc = -2;
    }
    // The tasks end together: one failure fails the run on all of them.
    rc = ZYRDMPI::agreeStatus(rc < 0 ? rc : 0);
    ZYRMsg::updateStatusPhase(2, 1, 1.0);
    ZYRMsg::updateStatusMessage(2099, rc == 0 ? "Broadcast complete." : "Broadcast failed.");

    std::vector<long long> all(static_cast<size_t>(tasks), 0);
    MPI_Gather(&bytes, 1, MPI_LONG_LONG, all.data(), 1, MPI_LONG_LONG, 0, MPI_COMM_WORLD);
    if (task == 0) {
        for (int t = 0; t < tasks; ++t) {
            std::printf("task %d received %lld bytes\n", t, all[static_cast<size_t>(t)]);
        }
        std::fflush(stdout);
    }
    ZYRDMPI::finalize();
    return rc < 0 ? 2 : 0;
}
