// Test driver of the clusters' statistics merge in the MPI build: the
// neural clustering program with one of its test entries set.
//
//   zyrr_segmerge tree PARFILE   the tree form whatever the number of tasks
//                                (a power of two)
//   zyrr_segmerge fail PARFILE   task 1 takes part without statistics
//
// The exit code is the program's.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/neural/ZYRRClusterAgent.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "tree") != 0 && std::strcmp(argv[1], "fail") != 0)) {
        std::cerr << "usage: zyrr_segmerge tree|fail PARFILE\n";
        return 2;
    }
    if (std::strcmp(argv[1], "tree") == 0) {
        ZYRRClusterAgent::cvForceTreeForm = 1;
    } else {
        ZYRRClusterAgent::cvTaskWithoutStatistics = 1;
    }
    // The program's own arguments: the parameter file.
    argv[1] = argv[2];
    argc = 2;
    ZYRMsg::setNewHandler();
    ZYRDMPI::initialize(&argc, &argv);
    short rc = 0;
    {
        ZYRRClusterAgent agent("SegmentationAgent");
        rc = ZYRDMPI::agreeStatus(agent.initParameters(argc, argv) != 0 ? -2 : 0);
        if (rc == 0) {
            rc = ZYRDMPI::agreeStatus(agent.train() != 0 ? -2 : 0);
        }
        if (rc == 0) {
            rc = ZYRDMPI::agreeStatus(agent.finalPass() != 0 ? -2 : 0);
        }
        ZYRDMPI::finalize();
    }
    return rc != 0 || ZYRMsg::cvSeverestReturnCode < 0 ? 2 : 0;
}
