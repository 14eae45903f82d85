// zyrfilesplit InFile Reclen [OutFile] [options]: an MPI job of as many
// tasks as partitions; every task writes its partition file.
#include "kernel/base/ZYRDMPI.h"
#include "tools/zyrfilesplit/RecordDistributor.h"
#include "tools/zyrfilesplit/ZYRFileSplit.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        printFileSplitUsage();
        return 1;
    }
    if (ZYRDMPI::initialize(&argc, &argv) != 0) {
        std::fprintf(stderr, "error: the task environment cannot be started\n");
        return 2;
    }
    if (argc < 3) {
        printFileSplitUsage();
        ZYRDMPI::finalize();
        return 1;
    }
    ZYRFileSplitOptions options;
    std::string error;
    if (parseFileSplitArguments(argc, argv, ZYRDMPI::numberOfTasks(), options, error) != 0) {
        // Every task finds the same fault in the same arguments.
        zyrFileSplitEnd(error.c_str());
    }
    int rc = runFileSplit(options);
    std::fflush(stdout);
    ZYRDMPI::finalize();
    return rc;
}
