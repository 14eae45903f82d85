// ParAlg: what one task of a run knows about the run, at class level. The
// serial build is a run of a single task: rank 0 of 1. The MPI build adds
// its bodies here; mining code reads only these members and never tests
// ZYR_MPI itself.
#ifndef ZYR_MINING_PARALLEL_PARALG_H
#define ZYR_MINING_PARALLEL_PARALG_H

class ParAlg {
public:
    ParAlg() = delete;

    // Rank of this task and number of tasks of the run.
    static int _myrank;
    static int _gsize;
    // The task's number in banners and diagnostics.
    static int _mypid;
    // True in the MPI build: its help text lists the runtime's options.
    static const bool _parallelBuild;
};

#endif
