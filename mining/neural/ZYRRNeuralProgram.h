// The shared skeleton of the neural prediction and classification
// programs: the export entry for "-exportC", or the task environment, the
// agent's parameters, its use mode's step and the final pass. Every task
// agrees on the outcome of each step, so a failure ends all tasks in order
// with exit code 2.
#ifndef ZYR_MINING_NEURAL_ZYRRNEURALPROGRAM_H
#define ZYR_MINING_NEURAL_ZYRRNEURALPROGRAM_H

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"

#include <cstring>
#include <memory>

template <class Agent>
int zyrrRunProgram(int argc, char** argv, const char* agentName,
                   short (*exportC)(const char* resultFile, const char* cFile)) {
    ZYRMsg::setNewHandler();
    if (argc == 4 && std::strcmp(argv[1], "-exportC") == 0) {
        return exportC(argv[2], argv[3]) >= 0 ? 0 : 2;
    }
    ZYRDMPI::initialize(&argc, &argv);
    short rc = 0;
    {
        auto agent = std::make_unique<Agent>(agentName);
        rc = ZYRDMPI::agreeStatus(agent->initParameters(argc, argv) != 0 ? -2 : 0);
        if (rc == 0) {
            short step = -2;
            switch (agent->ivUseMode) {
            case 0:
                step = agent->train();
                break;
            case 1:
                step = agent->test();
                break;
            case 2:
                step = agent->application();
                break;
            default:
                break;
            }
            rc = ZYRDMPI::agreeStatus(step != 0 ? -2 : 0);
        }
        if (rc == 0) {
            rc = ZYRDMPI::agreeStatus(agent->finalPass() != 0 ? -2 : 0);
        }
        // An error recorded on one task without failing its step (a record
        // that could not be read) ends every task with exit code 2, and the
        // others say why.
        rc = ZYRDMPI::agreeStatus(rc != 0 || ZYRMsg::cvSeverestReturnCode < 0 ? -2 : 0);
    }
    ZYRDMPI::finalize();
    if (rc != 0 || ZYRMsg::cvSeverestReturnCode < 0) {
        return 2;
    }
    return 0;
}

#endif
