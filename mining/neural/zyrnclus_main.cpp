// zyrnclus: neural clustering. main only starts the task environment, runs
// the agent in its use mode and the final pass, and turns the outcome into
// the exit code. Every task agrees on the outcome of each step, so a failure
// ends all tasks in order with exit code 2.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/neural/ZYRRClusterAgent.h"

int main(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    ZYRDMPI::initialize(&argc, &argv);
    short rc = 0;
    {
        ZYRRClusterAgent agent("SegmentationAgent");
        rc = ZYRDMPI::agreeStatus(agent.initParameters(argc, argv) != 0 ? -2 : 0);
        if (rc == 0) {
            // Use modes 1 and 2 apply a stored map; initParameters has
            // refused every other value.
            const short step = agent.ivUseMode == 0 ? agent.train() : agent.application();
            rc = ZYRDMPI::agreeStatus(step != 0 ? -2 : 0);
        }
        if (rc == 0) {
            rc = ZYRDMPI::agreeStatus(agent.finalPass() != 0 ? -2 : 0);
        }
        ZYRDMPI::finalize();
    }
    if (rc != 0 || ZYRMsg::cvSeverestReturnCode < 0) {
        return 2;
    }
    return 0;
}
