// ZYRSMpiTask: the task record of the descriptive-statistics and clustering
// programs on MPI: number of tasks, own rank, processor name and master
// flag, all class-level. The kernel's task environment starts MPI; a start
// finds it running when the kernel has started it already, and the program
// ends it once (ZYRDMPI::finalize).
#ifndef ZYR_MINING_PMSG_ZYRSMPITASK_H
#define ZYR_MINING_PMSG_ZYRSMPITASK_H

class ZYRSMpiTask {
public:
    ZYRSMpiTask() = delete;

    static int Ntasks;
    static int taskID;
    static int thisIsTheMaster;
    static char processorName[256];
    static int processorNameLen;

    // The caller's argument list, from which MPI may take its own
    // arguments. 0, or -1 when MPI cannot be started.
    static int startTask(int& argc, char**& argv);
    // MPI works on a copy of the list; the caller's stays as it was. A
    // failed start reports 7602 and returns -2. Call it with the count as a
    // value (int(argc)) so that the by-reference variant is not chosen.
    static int startTask(int argc, char* const* argv);

    static void show();

private:
    static int fetchTaskValues();
};

#endif
