// zyrtree2c: converts the pruned tree of a tree result file into C source.
#include "mining/tree/tree2c/Tree2C.h"

int main(int argc, char** argv) {
    return zyr::tree2c::runTree2C(argc, argv);
}
