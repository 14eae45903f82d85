// dopass_check PARFILE OUT: the statistics pre-pass that the clustering
// programs run (ZYRBStatisticModel::doPass) until the statistics are
// complete, then one line per statistics field with its merged statistics,
// "records" with ivTotalRecordsAllNodes and "first" with the first value of
// the rewound input. Every task writes its lines into the file OUT.<task>. Built serially
// (zyrdesc_dopass) and for MPI (zyrdesc_dopassp); exit code 0, or 2 when a step failed.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "mining/descstat/ZYRBStatisticModel.h"

#include <cstdio>
#include <memory>
#include <string>

using M = ZYRBStatisticModel;

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    const int task = ZYRDMPI::myTaskId();
    M::ivTaskId = task;
    M::ivIsMaster = task == 0 ? 1 : 0;
    M::ivMasterTaskId = 0;
    M::ivNumSlaves = ZYRDMPI::numberOfTasks() - 1;
    if (argc < 3) {
        return 2;
    }
    std::string outName = std::string(argv[2]) + "." + std::to_string(task);
    FILE* out = std::fopen(outName.c_str(), "w");
    if (out == nullptr) {
        return 2;
    }
    short rc = ZYRDescQuantSampleParameters::readParameterFile(argc, argv, nullptr);
    if (rc >= 0) {
        rc = ZYRDMPI::agreeStatus(M::initialize());
    }
    if (rc >= 0) {
        rc = ZYRDMPI::agreeStatus(M::pivDataInput->open());
    }
    for (long pass = 1; rc >= 0 && pass <= 2; ++pass) {
        rc = M::doPass(pass);
        if (M::ivLastStatPass) {
            break;
        }
    }
    if (rc < 0) {
        ZYRDMPI::abortTasks(2);
    }
    std::unique_ptr<ZYRArray<ZYRNumericField*>> cont(
        M::pivDataInput->getContinuousFields(*M::pivStatFldNames));
    std::unique_ptr<ZYRArray<ZYRField*>> disc(
        M::pivDataInput->getDiscreteFields(*M::pivStatFldNames));
    for (long j = 0; j < cont->numberOfElements(); ++j) {
        const ZYRContinuousStatistics* s = cont->get(j)->getContinuousStatistics();
        std::fprintf(out, "%d cont %s %ld %.17g %.17g %.17g %.17g |", task, cont->get(j)->getName(),
                     s->getTotalFrequency(), s->getMinimum(), s->getMaximum(), s->getValuesSum(),
                     s->getSquaresSum());
        for (long b = 0; b < s->getNumberOfBuckets() + 2; ++b) {
            std::fprintf(out, " %ld", s->getFrequency(b));
        }
        std::fprintf(out, "\n");
    }
    for (long j = 0; j < disc->numberOfElements(); ++j) {
        const ZYRDiscreteStatistics* s = disc->get(j)->getDiscreteStatistics();
        std::unique_ptr<ZYRArray<char*>> values(disc->get(j)->getAllStringValues());
        std::fprintf(out, "%d disc %s %ld |", task, disc->get(j)->getName(),
                     s->getTotalFrequency());
        for (long v = 0;
             s->getFrequencies() != nullptr && v < s->getFrequencies()->numberOfElements(); ++v) {
            std::fprintf(out, " %s=%ld", values ? values->get(v) : "?",
                         s->getFrequencies()->get(v));
        }
        for (long v = 0; values && v < values->numberOfElements(); ++v) {
            delete[] values->get(v);
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "%d records %ld\n", task, M::ivTotalRecordsAllNodes);
    // The input is rewound: the next record is the partition's first.
    double first = 0.0;
    if (M::pivDataInput->getNextRecord()) {
        cont->get(0)->getRealValue(first);
    }
    std::fprintf(out, "%d first %.17g\n", task, first);
    std::fclose(out);
    M::pivDataInput->close();
    ZYRDMPI::finalize();
    return 0;
}
