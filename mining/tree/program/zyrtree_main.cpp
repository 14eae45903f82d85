// zyrtree: the serial tree-classification program.
#include "mining/tree/TreeProgram.h"

int main(int argc, char** argv) {
    return zyr::tree::runTree(argc, argv);
}
