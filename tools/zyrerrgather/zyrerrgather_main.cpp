// zyrerrgather LstFileName ErrFileName [-trace]: started as an MPI job of
// as many tasks as the parallel run it follows; merges the run's per-task
// message files onto task 0. Exits 1 only without arguments, else 0.
#include "kernel/base/ZYRDMPI.h"
#include "tools/zyrerrgather/ZYRErrGather.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

void usage(const char* prog) {
    std::cerr << "usage: " << prog << "  LstFileName  ErrFileName [-trace]\n";
}

} // namespace

int main(int argc, char** argv) {
    const char* prog = argc > 0 ? argv[0] : "zyrerrgather";
    if (argc < 3) {
        usage(prog);
        if (argc < 2) {
            return 1;
        }
    }
    if (ZYRDMPI::initialize(&argc, &argv) != 0) {
        std::cerr << prog << ": the task environment cannot be started\n";
        return 0;
    }
    int task = ZYRDMPI::myTaskId();
    int tasks = ZYRDMPI::numberOfTasks();
    zyrErrGatherTrace = std::getenv("ZYR_DEBUG_ZYRERRGATHER") != nullptr ? 1 : 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-trace") == 0) {
            zyrErrGatherTrace = 1;
        }
    }
    if (zyrErrGatherTrace) {
        std::cout << prog << ": taskid=" << task << " / " << tasks << "\n";
        for (int i = 1; i < argc; ++i) {
            std::cout << "argv[" << i << "]='" << argv[i] << "'\n";
        }
    }
    if (tasks <= 1) {
        ZYRDMPI::finalize();
        return 0;
    }
    if (argc != 3 && argc != 4) {
        usage(prog);
    }
    int rc = gatherLstMessage(argv[1]);
    if (argc > 2) {
        int rc2 = gatherErrMessages(argv[2]);
        if (rc == 0) {
            rc = rc2;
        }
    }
    std::cout.flush();
    ZYRDMPI::finalize();
    return 0;
}
