// Test driver of the parameter-file readers: runs the entry point of one
// algorithm on a parameter file, prints the class's listing and exits with
// the entry point's result (-2 shows as 254).
// Usage: zyrk_params <algorithm> <parameter file> [<listing file>]
// With a listing file the listing goes there; tasks other than 0 of an MPI
// run write "<listing file>.I<task>".
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/params/ZYRAssocSeqPatParameters.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/params/ZYRGenericParameters.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRNeuralClassifParameters.h"
#include "kernel/params/ZYRNeuralClusteringParameters.h"
#include "kernel/params/ZYRNeuralPredictionParameters.h"
#include "kernel/params/ZYRTimeSeriesParameters.h"
#include "kernel/params/ZYRTreeClassifParameters.h"
#include "kernel/params/ZYRValuePredictionParameters.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// One row of the driver's table. The members are plain function pointers, so only static or free
// functions fit, and show, which takes nothing, can print only what the reader left in shared
// state.
struct Algorithm {
    const char* name;
    short (*read)(long, char**);
    void (*show)();
};

// Adapts an entry point with a third parameter to the two-parameter pointer in Algorithm, passing
// null for that parameter. F is a template argument, so each reader gets a function of its own
// whose address can stand in the table.
template <short (*F)(long, char**, const char*)> short withName(long argc, char** argv) {
    return F(argc, argv, nullptr);
}

// The first reader fits the pointer type without the adapter. Names must stay unique, because the
// search in main runs to the end and would keep the last match.
const Algorithm cvAlgorithms[] = {
    {"data-definition", ZYRMiningParameters::readParameterFile, ZYRMiningParameters::show},
    {"desc-quant-sample", withName<ZYRDescQuantSampleParameters::readParameterFile>,
     ZYRDescQuantSampleParameters::show},
    {"generic-kernel", withName<ZYRGenericParameters::readParameterFile>,
     ZYRGenericParameters::show},
    {"assoc-seqpat", withName<ZYRAssocSeqPatParameters::readParameterFile>,
     ZYRAssocSeqPatParameters::show},
    {"time-series", withName<ZYRTimeSeriesParameters::readParameterFile>,
     ZYRTimeSeriesParameters::show},
    {"tree-classification", withName<ZYRTreeClassifParameters::readParameterFile>,
     ZYRTreeClassifParameters::show},
    {"neural-classification", withName<ZYRNeuralClassifParameters::readParameterFile>,
     ZYRNeuralClassifParameters::show},
    {"value-prediction", withName<ZYRValuePredictionParameters::readParameterFile>,
     ZYRValuePredictionParameters::show},
    {"neural-prediction", withName<ZYRNeuralPredictionParameters::readParameterFile>,
     ZYRNeuralPredictionParameters::show},
    {"demo-clustering", withName<ZYRDemoClusteringParameters::readParameterFile>,
     ZYRDemoClusteringParameters::show},
    {"neural-clustering", withName<ZYRNeuralClusteringParameters::readParameterFile>,
     ZYRNeuralClusteringParameters::show},
};

} // namespace

int main(int argc, char** argv) {
    // Takes the addresses of argc and argv and so may change them; that is why the arguments are
    // counted only afterwards.
    ZYRDMPI::initialize(&argc, &argv);
    ZYRMsg::setNewHandler();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <algorithm> <parameter file> [<listing file>]\n", argv[0]);
        ZYRDMPI::finalize();
        return 2;
    }
    const Algorithm* algorithm = nullptr;
    for (const Algorithm& a : cvAlgorithms) {
        if (std::strcmp(a.name, argv[1]) == 0) {
            algorithm = &a;
        }
    }
    if (algorithm == nullptr) {
        std::fprintf(stderr, "%s: unknown algorithm %s\n", argv[0], argv[1]);
        ZYRDMPI::finalize();
        return 2;
    }

    // The entry points take the program's arguments: the file comes first.
    char* entryArgv[] = {argv[0], argv[2], nullptr};
    // The reader sees two arguments, without the algorithm name or the listing file: "zyrk_params
    // time-series p.par out.lst" becomes "zyrk_params p.par". The closing null is not counted.
    short rc = algorithm->read(2, entryArgv);

    std::ofstream listing;
    // Null also records that std::cout was not redirected.
    std::streambuf* standardOutput = nullptr;
    if (argc > 3) {
        int task = ZYRDMPI::myTaskId();
        // Task 0 uses argv[3] as it stands. Other tasks get an allocated name, which is freed
        // after the open; delete[] on the null of task 0 does nothing.
        char* name = task == 0 ? nullptr : ZYRUFile::makeTaskFileName(argv[3], task, nullptr);
        listing.open(name != nullptr ? name : argv[3]);
        delete[] name;
        // show takes no stream, so std::cout itself is pointed at the file. This happens after the
        // read, so anything the reader prints there stays on the original output.
        standardOutput = std::cout.rdbuf(listing.rdbuf());
    }
    // Runs whatever rc is, so a refused file still gets a listing.
    algorithm->show();
    std::cout.flush();
    if (standardOutput != nullptr) {
        // listing is destroyed when main returns, but std::cout lives on and is flushed at exit,
        // so it must have its own buffer back by then.
        std::cout.rdbuf(standardOutput);
    }
    ZYRDMPI::finalize();
    return rc;
}
