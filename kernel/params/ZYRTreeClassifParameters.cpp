// ZYRTreeClassifParameters: reader of the "tree-classification" part.
#include "kernel/params/ZYRTreeClassifParameters.h"

#include <iostream>
#include <limits>

namespace {

// The tree holds its weights in single precision.
constexpr ZYRMiningParameters::RealRange cvFloatWeights = {
    0.0, static_cast<double>(std::numeric_limits<float>::max()), false, false};

} // namespace

// Keeps the tree settings as class-level state on top of the classification layer. readAll pulls
// them from the stream in file order after that layer has read its own part, and readEntry drives
// it for the file named on the command line. Both production flags start at 1 and the other
// numbers at 0; reinitStaticVars repeats these start values, so a changed default must be changed
// in both places.
long ZYRTreeClassifParameters::cvTreeType = 0;
long ZYRTreeClassifParameters::cvProdUnprunedTree = 1;
long ZYRTreeClassifParameters::cvProdDistributions = 1;
long ZYRTreeClassifParameters::cvMaxTreeDepth = 0;
double ZYRTreeClassifParameters::cvPurity = 0.0;
long ZYRTreeClassifParameters::cvMinNbRecordsPerNode = 0;
ZYRArray<double>* ZYRTreeClassifParameters::cvAttributeWeights = nullptr;

void ZYRTreeClassifParameters::readAll(std::istream& in) {
    ZYRClassificationParameters::readParameterFile(in, "tree-classification");
    static const char* const treeTypes[] = {"pruned-tree", "unpruned-tree"};
    static const long treeTypeValues[] = {0, 1};
    // The two arrays are matched by position, so "unpruned-tree" at position 1 gives 1. The count
    // 2 must follow their length.
    cvTreeType = readChoice("treetype", in, 2, treeTypes, treeTypeValues);
    cvProdDistributions = readBoolean("produce-distribution", in);
    cvProdUnprunedTree = readBoolean("produce-unpruned-tree", in);
    cvMaxTreeDepth = readInteger("max-tree-depths", in, 0);
    cvPurity = readReal("purity", in, cvPercentage);
    cvMinNbRecordsPerNode = readInteger("min-nb-records-per-node", in, 0);
    // The array of an earlier read is released first, since the plain assignment below would lose
    // it.
    reinit(cvAttributeWeights);
    cvAttributeWeights = readArrayOfReals("attribute-weights", in, cvFloatWeights);
}

// Passes this class's own reader and reset as function pointers, because the shared entry code
// cannot reach static functions of a derived class by itself.
short ZYRTreeClassifParameters::readParameterFile(long argc, char** argv, const char*) {
    return readEntry(argc, argv, readAll, reinitStaticVars);
}

void ZYRTreeClassifParameters::show() {
    ZYRClassificationParameters::show();
    // The type is printed as its stored number, 0 or 1, not as the keyword from the file.
    std::cout << "Tree Type:               " << cvTreeType << "\n";
    std::cout << "Produce Distributions:   " << cvProdDistributions << "\n";
    std::cout << "Produce Unpruned Tree:   " << cvProdUnprunedTree << "\n";
    std::cout << "Maximum Tree Depth:      " << cvMaxTreeDepth << "\n";
    std::cout << "Purity:                  " << cvPurity << "\n";
    std::cout << "Min Nb Records Per Node: " << cvMinNbRecordsPerNode << "\n";
    showParam("Attribute Weights:     ", cvAttributeWeights);
    std::cout.flush();
}

void ZYRTreeClassifParameters::reinitStaticVars() {
    ZYRClassificationParameters::reinitStaticVars();
    cvTreeType = 0;
    cvProdUnprunedTree = 1;
    cvProdDistributions = 1;
    cvMaxTreeDepth = 0;
    cvPurity = 0.0;
    cvMinNbRecordsPerNode = 0;
    reinit(cvAttributeWeights);
}
