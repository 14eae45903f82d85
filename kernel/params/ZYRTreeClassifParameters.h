// ZYRTreeClassifParameters: the function part of tree classification
// ("tree-classification") on top of the classification layer, and the entry
// point of the tree program.
#ifndef ZYR_KERNEL_PARAMS_ZYRTREECLASSIFPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRTREECLASSIFPARAMETERS_H

#include "kernel/params/ZYRClassificationParameters.h"

class ZYRTreeClassifParameters : public ZYRClassificationParameters {
public:
    ZYRTreeClassifParameters() = delete;

    // 0 "pruned-tree", 1 "unpruned-tree".
    static long cvTreeType;
    static long cvProdUnprunedTree;
    static long cvProdDistributions;
    static long cvMaxTreeDepth;
    static double cvPurity;
    static long cvMinNbRecordsPerNode;
    static ZYRArray<double>* cvAttributeWeights;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // -2 on any failure.
    static short readParameterFile(long argc, char** argv, const char* name);
    static void show();
    static void reinitStaticVars();

private:
    // The classification layer, then this part.
    static void readAll(std::istream& in);
};

#endif
