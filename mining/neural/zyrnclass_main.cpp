// zyrnclass: neural classification. main only reads the command line and
// runs the agent in its use mode, or exports a stored model as C source.
#include "mining/neural/BkpModelGenerator.h"
#include "mining/neural/ZYRRClassifyAgent.h"
#include "mining/neural/ZYRRNeuralProgram.h"

int main(int argc, char** argv) {
    return zyrrRunProgram<ZYRRClassifyAgent>(argc, argv, "ClassificationAgent",
                                             zyrGenerateBkpClassModel);
}
