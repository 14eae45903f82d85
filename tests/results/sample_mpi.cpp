// sample_mpi: data samples written by single tasks of an MPI run.
//
//   sample_mpi OUTDIR
//     Task t writes t + 1 samples into a result file of its own while the
//     other tasks do something else: a sample's close must not wait for the
//     other tasks. Each task's records go to temporary files in a directory
//     of its own (TMPDIR), under no per-task name; every sample reads back.
//     The tasks meet only at the end, to agree on the outcome.
//
// Every task writes its messages to OUTDIR/msg.I<task>. The exit code is 0
// when every task passed.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDDataSample.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

short writeAndCheck(int task, const std::string& out) {
    std::string tmp = out + "/tmp.I" + std::to_string(task);
    // What an earlier run left behind does not count.
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    std::string result = out + "/sample.I" + std::to_string(task) + ".res";
    std::ofstream(result, std::ios::trunc).close();
    int samples = task + 1;
    for (int k = 0; k < samples; ++k) {
        short rc = 0;
        ZYRDDataSample sample(rc, ("sample " + std::to_string(k)).c_str(), result.c_str());
        ZYRCategoricalField name{"Name", 4, ZYR_FT_CATEGORICAL};
        ZYRNumericField value{"Value", 6, ZYR_FT_NUMERIC};
        ZYRArray<ZYRField*> fields(nullptr, 2);
        fields.addAsLast(&name);
        fields.addAsLast(&value);
        if (rc != 0 || sample.initialize(&fields) != 0) {
            return -2;
        }
        for (int r = 0; r <= k; ++r) {
            name.setValue(("t" + std::to_string(task)).c_str());
            value.setValue(10.0 * task + r);
            if (sample.putRecord() != 1) {
                return -2;
            }
        }
        if (sample.close() != 0) {
            std::cerr << "task " << task << ": close of sample " << k << " failed\n";
            return -2;
        }
    }
    long files = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp)) {
        if (e.path().filename().string().find(".I") != std::string::npos) {
            std::cerr << "task " << task << ": per-task name " << e.path() << "\n";
            return -2;
        }
        ++files;
    }
    if (files != samples) {
        std::cerr << "task " << task << ": " << files << " record files for " << samples
                  << " samples\n";
        return -2;
    }
    ZYRArray<ZYRDDataSample*> back(nullptr, 2);
    short rc = ZYRDDataSample::loadDataSamples(result.c_str(), back);
    bool good = rc == 0 && back.numberOfElements() == samples;
    for (long k = 0; k < back.numberOfElements(); ++k) {
        ZYRMatrix0<char*>* cats = nullptr;
        ZYRMatrix0<double>* nums = nullptr;
        if (back.get(k)->getTableAsMatrix(cats, nums) != 0 || nums == nullptr ||
            nums->getNbRows() != k + 1 || nums->getValue(k, 0) != 10.0 * task + k) {
            std::cerr << "task " << task << ": sample " << k << " does not read back\n";
            good = false;
        }
        for (long r = 0; cats != nullptr && r < cats->getNbRows(); ++r) {
            delete[] cats->getValue(r, 0);
        }
        delete cats;
        delete nums;
        delete back.get(k);
    }
    return good ? 0 : -2;
}

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    int task = ZYRDMPI::myTaskId();
    if (argc != 2) {
        std::cerr << "usage: sample_mpi OUTDIR\n";
        ZYRDMPI::finalize();
        return 2;
    }
    std::string out = argv[1];
    std::string suffix = ".I" + std::to_string(task);
    ZYRMsg::init(nullptr, (out + "/msg" + suffix).c_str(), (out + "/last" + suffix).c_str(), 0,
                 (out + "/trc" + suffix).c_str());
    short rc = writeAndCheck(task, out);
    int exitCode = ZYRDMPI::agreeStatus(rc) == 0 ? 0 : 1;
    ZYRDMPI::finalize();
    return exitCode;
}
