// zyrrbf: RBF value prediction; main only hands its command line to the road.
#include "mining/rbf/ZYRRRBFProgram.h"

int main(int argc, char** argv) {
    return zyrrRunRBF(argc, argv);
}
