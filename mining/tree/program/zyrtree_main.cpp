// zyrtree: the serial tree-classification program.
#include "mining/tree/program/TreeProgram.h"

int main(int argc, char** argv) {
    return zyr::tree::runTree(argc, argv);
}
