// Speed of the tree growth on MPI tasks: build() of the growth classifier
// over per-task partitions of 250,000 and 1,000,000 records each (three
// continuous attributes, two classes; tests/tree/gen-records.py, seeded). Every
// task reads the same generated records as its partition, so the job grows
// from tasks x records. Reading the partitions is not timed; the growth is
// timed in real time between two barriers. The iteration count is fixed, as
// every task must enter the same collectives, and task 0 reports.
// Usage: mpiexec -n N build/bench/zyrtreep_bench -paraQuiet [benchmark options]
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/Attribute.h"
#include "mining/tree/growth/SLIPClassifier.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/params/ZYRTreeClassifParameters.h"
#include "tests/support/tree_bench_records.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zyr::tree;

namespace {

constexpr long kSizes[] = {250000L, 1000000L};

std::string gBase;       // scratch directory of the job, shared by the tasks
std::string gSetupError; // why the growth could not be set up
bool gReady = false;

std::string sizeDir(long n) {
    return gBase + "/s" + std::to_string(n);
}

// Runs the generator for n records into its own directory; true on success.
bool generate(long n) {
    return zyr::test::generateTreeRecords(sizeDir(n), n);
}

// Points this task's partition of the parameter file's data file at the
// records of size n.
bool useRecords(long n) {
    std::string link = gBase + "/records.dat.I" + std::to_string(ParAlg::_myrank);
    std::remove(link.c_str());
    return symlink((sizeDir(n) + "/records.dat").c_str(), link.c_str()) == 0;
}

// The training run's settings over gBase/records.dat (the layout of the
// generator's records).
std::string trainingSettings() {
    const std::string& d = gBase;
    return "Version   6.0\nTB-Version  6.1.0\nsettings-name\nGrowth benchmark\n"
           "algorithm tree-classification\n"
           "message-file " +
           d + "/train.err\nlast-message-file " + d +
           "/train.lst\n"
           "trace-file " +
           d + "/train.trc\ntrace-level 0\nstatus-file " + d +
           "/train.sts\n"
           "mining-class-type 7\nvalue-mappings 0\ndiscretizations 0\nname-mappings 0\n"
           "data-source\nRecords\ndatatype UVXFILE\ndatafiles 1\n" +
           d +
           "/records.dat\n"
           "recllen 31\ndatafields 4\n"
           "a1\ncont single 1 1 8\na2\ncont single 1 10 17\na3\ncont single 1 19 26\n"
           "class\ncat single 1 28 30\n"
           "computed-fields 0\nrecord-filter-disjunctions 0\nuse-mode training\n"
           "input-fields 3\na1\na2\na3\nclass-field class\noutput-fields 0\n"
           "result-file " +
           d +
           "/train.res\ntreetype pruned-tree\nproduce-distribution 0\n"
           "produce-unpruned-tree 0\nmax-tree-depths 0\npurity 0\nmin-nb-records-per-node 0\n"
           "attribute-weights 0\n";
}

// Task 0 makes the scratch directory and the records, every task learns
// where they are and reads the settings as the program does before growing.
short setUp() {
    short rc = 0;
    char name[256] = {};
    if (ParAlg::_myrank == 0) {
        char pattern[] = "/tmp/zyrtreep_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            gSetupError = "no scratch directory";
            rc = -1;
        } else {
            std::strncpy(name, pattern, sizeof(name) - 1);
            gBase = pattern;
            for (long n : kSizes) {
                if (rc == 0 && !generate(n)) {
                    gSetupError = "gen-records.py failed for " + std::to_string(n) + " records";
                    rc = -1;
                }
            }
            std::ofstream(gBase + "/train.par") << trainingSettings();
        }
    }
    if (ZYRDMPI::agreeStatus(rc) != 0) {
        if (gSetupError.empty()) {
            gSetupError = "task 0 could not make the records";
        }
        return -1;
    }
    ZYRDMPI::broadcast(name, sizeof(name), 0);
    gBase = name;
    rc = useRecords(kSizes[0]) ? 0 : -1;
    if (ZYRDMPI::agreeStatus(rc) != 0) {
        gSetupError = "no link to the records";
        return -1;
    }

    ParamFileName = gBase + "/train.par";
    std::vector<char> par(ParamFileName.begin(), ParamFileName.end());
    par.push_back('\0');
    char sliq[] = "sliq";
    char* args[] = {sliq, par.data(), nullptr};
    rc = ZYRTreeClassifParameters::readParameterFile(2, args, "99/08/15 14:55:34") < 0 ? -1 : 0;
    if (rc == 0) {
        setOrdinaryOptions();
        const std::string space = gBase + "/ws" + std::to_string(ParAlg::_myrank);
        mkdir(space.c_str(), 0700);
        setPowerAndCmdLineOptions("-space " + space);
        rc = SetFlags() == 2 ? -1 : 0;
    }
    if (ZYRDMPI::agreeStatus(rc) != 0) {
        gSetupError = "settings not read";
        return -1;
    }
    InitClassAtt = Attribute<double, TreeNode*>(0.0, nullptr);
    return 0;
}

void growth(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError(gSetupError.c_str());
        return;
    }
    const long n = state.range(0);
    if (ZYRDMPI::agreeStatus(useRecords(n) ? 0 : -1) != 0) {
        state.SkipWithError("no link to the records");
        return;
    }
    int leaves = 0;
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<SLIPClassifier>();
        classifier = c.get();
        c->initialize();
        ZYRDMPI::barrier();
        state.ResumeTiming();
        int rc = c->build(0, nullptr);
        ZYRDMPI::barrier();
        state.PauseTiming();
        if (rc == 2 || c->root == nullptr) {
            state.SkipWithError("growth failed");
        } else {
            leaves = c->root->countLeaves();
            grown = c->root->recordCount;
        }
        classifier = nullptr;
        c.reset();
        // Each classifier opens the job's files anew.
        TmpOutFile.close();
        OutFile.close();
        std::remove(TmpOutFileName.c_str());
        output_stream = &std::cout;
        state.ResumeTiming();
    }
    // The root saw every task's records.
    if (grown != n * ParAlg::_gsize) {
        state.SkipWithError("the tree does not hold every task's records");
    }
    state.SetItemsProcessed(state.iterations() * n * ParAlg::_gsize);
    state.counters["tasks"] = ParAlg::_gsize;
    state.counters["records_per_task"] = static_cast<double>(n);
    state.counters["leaves"] = leaves;
}

BENCHMARK(growth)->Arg(kSizes[0])->Arg(kSizes[1])->Iterations(3)->UseRealTime()->Unit(
    benchmark::kMillisecond);

// Tasks other than 0 run the same benchmarks and report nothing.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

} // namespace

int main(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    output_stream = ParAlg::init(argc, argv);
    if (output_stream == nullptr) {
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    gReady = setUp() == 0;
    if (ParAlg::_myrank == 0) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        SilentReporter silent;
        benchmark::RunSpecifiedBenchmarks(&silent);
    }
    benchmark::Shutdown();
    if (ParAlg::_myrank == 0 && !gBase.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(gBase, ec);
    }
    ParAlg::finish(nullptr);
    return 0;
}
