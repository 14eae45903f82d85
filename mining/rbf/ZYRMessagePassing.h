// ZYRMessagePassing: the task environment of the parallel RBF program. It
// starts and ends the kernel's task environment, which alone speaks to MPI,
// and keeps this task's number, the number of tasks and the processor name.
#ifndef ZYR_MINING_RBF_ZYRMESSAGEPASSING_H
#define ZYR_MINING_RBF_ZYRMESSAGEPASSING_H

class ZYRMessagePassing {
public:
    // A second live object reports 3299 and is built all the same.
    ZYRMessagePassing(int* argc, char*** argv);
    // The last object ends the task environment.
    ~ZYRMessagePassing();
    ZYRMessagePassing(const ZYRMessagePassing&) = delete;
    ZYRMessagePassing& operator=(const ZYRMessagePassing&) = delete;

    static long ivInstances;
    static long ivNumProcs;
    static long ivCurrentRank;
    static char ivHostname[257];
};

#endif
