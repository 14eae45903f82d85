// zyrnpred: neural value prediction. main only reads the command line and
// runs the agent in its use mode, or exports a stored model as C source.
#include "mining/neural/BkpModelGenerator.h"
#include "mining/neural/ZYRRNeuralProgram.h"
#include "mining/neural/ZYRRPredictionAgent.h"

int main(int argc, char** argv) {
    return zyrrRunProgram<ZYRRPredictionAgent>(argc, argv, "ValuePredictionAgent",
                                               zyrGenerateBkpPredModel);
}
