// ZYRSMpiTask: start of the task record over the kernel's task environment,
// which alone talks to MPI.
#include "mining/pmsg/ZYRSMpiTask.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"

#include <cstring>
#include <iostream>
#include <vector>

// Keeps the task's rank, the task count and the processor name in static members, copied once from
// ZYRDMPI at start. Both startTask forms initialise the environment and then fill the record
// through fetchTaskValues; until then it holds zeros and an empty name, which show would print as
// they are.
int ZYRSMpiTask::Ntasks = 0;
int ZYRSMpiTask::taskID = 0;
int ZYRSMpiTask::thisIsTheMaster = 0;
char ZYRSMpiTask::processorName[256] = {};
int ZYRSMpiTask::processorNameLen = 0;

namespace {
constexpr long cvStartFailed = 7602;
}

int ZYRSMpiTask::fetchTaskValues() {
    Ntasks = ZYRDMPI::numberOfTasks();
    taskID = ZYRDMPI::myTaskId();
    const char* name = ZYRDMPI::myProcessorName();
    size_t len = name != nullptr ? std::strlen(name) : 0;
    // A longer name is cut to 255 characters, leaving room for the terminating zero.
    if (len > sizeof processorName - 1) {
        len = sizeof processorName - 1;
    }
    if (len > 0) {
        std::memcpy(processorName, name, len);
    }
    processorName[len] = '\0';
    processorNameLen = static_cast<int>(len);
    // Rank 0 is the master.
    thisIsTheMaster = taskID == 0 ? 1 : 0;
    return 0;
}

int ZYRSMpiTask::startTask(int& argc, char**& argv) {
    if (ZYRDMPI::initialize(&argc, &argv) != 0) {
        return -1;
    }
    return fetchTaskValues();
}

int ZYRSMpiTask::startTask(int argc, char* const* argv) {
    // The initialisation takes addresses through which it could change the arguments, so it gets a
    // copy of the pointer array. The strings themselves are shared with the caller.
    std::vector<char*> copy;
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        copy.push_back(argv[i]);
    }
    copy.push_back(nullptr);
    int copyArgc = argc;
    char** copyArgv = copy.data();
    if (ZYRDMPI::initialize(&copyArgc, &copyArgv) != 0) {
        // This form reports the failure and returns -2, whereas the reference form returns -1
        // without a message.
        ZYRMsg::exception(-2, 2, cvStartFailed);
        return -2;
    }
    fetchTaskValues();
    std::cout << "\tstartTask::thisIsMaster=" << thisIsTheMaster << "\n";
    return 0;
}

void ZYRSMpiTask::show() {
    std::cout << "MpiTask::show - \n";
    std::cout << "\tNtasks = " << Ntasks << "\n";
    std::cout << "\ttaskID = " << taskID << "\n";
    std::cout << "\tprocessorName = " << processorName << "\n";
    std::cout << "\tthisIsMaster=" << thisIsTheMaster << "\n";
    std::cout << "\tIsMaster-FCT=" << thisIsTheMaster << "\n";
    if (thisIsTheMaster) {
        std::cout << "\tThis is the MASTER task\n";
    }
}
