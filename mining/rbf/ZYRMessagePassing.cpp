// The parallel RBF program's task environment over the kernel's ZYRDMPI;
// the serial build has none.
#include "mining/rbf/ZYRMessagePassing.h"

#ifdef ZYR_MPI

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cstdio>

// Counts live objects so that the first starts the kernel's task environment and the last ends it;
// task count, rank and host name are class-level copies that each constructor refreshes.
long ZYRMessagePassing::ivInstances = 0;
long ZYRMessagePassing::ivNumProcs = 1;
long ZYRMessagePassing::ivCurrentRank = 0;
char ZYRMessagePassing::ivHostname[257] = "NULL";

ZYRMessagePassing::ZYRMessagePassing(int* argc, char*** argv) {
    if (ivInstances > 0) {
        ZYRMsg::exception(-2, kRBFComponent, 3299);
    } else {
        ZYRDMPI::initialize(argc, argv);
    }
    // Read after the start; a second object gets the values of the environment already running.
    ivNumProcs = ZYRDMPI::numberOfTasks();
    ivCurrentRank = ZYRDMPI::myTaskId();
    std::snprintf(ivHostname, sizeof ivHostname, "%s", ZYRDMPI::myProcessorName());
    ++ivInstances;
}

ZYRMessagePassing::~ZYRMessagePassing() {
    if (--ivInstances == 0) {
        ZYRDMPI::finalize();
    }
}

#endif
