// Speed of the tree program's application run: the record loop
// (classifyData(1)) from the flat-file cursor through a balanced stored tree
// of 64 leaves into the output cursor, over 100,000 and 1,000,000 records.
// Records and tree come from tests/tree/gen-records.py (seeded), run once per
// size into a scratch directory. The program is set up once, as an
// application run sets itself up; the parameter file names a link that
// points at the records of the size being timed.
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/Attribute.h"
#include "mining/tree/growth/SPRINTClassifier.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/params/ZYRTreeClassifParameters.h"
#include "tests/support/tree_bench_records.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zyr::tree;

namespace {

std::string gBase;       // scratch directory of the run
std::string gSetupError; // why the program could not be set up

// Removes the scratch directory when the benchmark ends.
struct ScratchRemoval {
    ~ScratchRemoval() {
        if (!gBase.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(gBase, ec);
        }
    }
} gScratchRemoval;

std::string sizeDir(long n) {
    return gBase + "/s" + std::to_string(n);
}

// Runs the generator for n records into its own directory; true on success.
bool generate(long n) {
    return zyr::test::generateTreeRecords(sizeDir(n), n);
}

// Points the link that the parameter file names at the records of size n.
bool useRecords(long n) {
    std::string link = gBase + "/records.dat";
    std::remove(link.c_str());
    return symlink((sizeDir(n) + "/records.dat").c_str(), link.c_str()) == 0;
}

// Generates both sizes and sets the program up for an application run,
// as its run function does before the record loop.
bool setUp() {
    char pattern[] = "/tmp/zyrtree_apply_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        gSetupError = "no scratch directory";
        return false;
    }
    gBase = pattern;
    for (long n : {100000L, 1000000L}) {
        if (!generate(n)) {
            gSetupError = "gen-records.py failed for " + std::to_string(n) + " records";
            return false;
        }
    }
    // The first size's parameter file, reading the records through the link.
    std::ifstream in(sizeDir(100000) + "/apply.par");
    std::string par((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = sizeDir(100000) + "/records.dat";
    const std::size_t at = par.find(from);
    if (at == std::string::npos) {
        gSetupError = "parameter file without the records";
        return false;
    }
    par.replace(at, from.size(), gBase + "/records.dat");
    const std::string parName = gBase + "/apply.par";
    std::ofstream(parName) << par;
    const std::string space = gBase + "/ws";
    mkdir(space.c_str(), 0700);
    if (!useRecords(100000)) {
        gSetupError = "no link to the records";
        return false;
    }

    output_stream = &std::cout;
    ParamFileName = parName;
    std::vector<char> name(parName.begin(), parName.end());
    name.push_back('\0');
    char sliq[] = "sliq";
    char* args[] = {sliq, name.data(), nullptr};
    if (ZYRTreeClassifParameters::readParameterFile(2, args, "99/08/15 14:55:34") < 0) {
        gSetupError = "parameter file not read";
        return false;
    }
    setOrdinaryOptions();
    setPowerAndCmdLineOptions("-space " + space);
    if (SetFlags() == 2) {
        gSetupError = "bad flags";
        return false;
    }
    InitClassAtt = Attribute<double, TreeNode*>(0.0, nullptr);
    classifier = new SPRINTClassifier();
    classifier->initialize();
    classifier->readTree(TreeName, InFile, ApplyTree);
    classifier->checkDistributionSize(GenDistr, DistrSizeThreshold);
    classifier->adjustCostMatrix();
    classifier->normalizeCostMatrix();
    classifier->resolveConfidenceClass();
    return true;
}

void applyRun(benchmark::State& state) {
    static const bool ready = setUp();
    if (!ready) {
        state.SkipWithError(gSetupError.c_str());
        return;
    }
    const long n = state.range(0);
    if (!useRecords(n)) {
        state.SkipWithError("no link to the records");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(classifier->classifyData(1));
    }
    // Every record reached the output table: lines of one length, one a
    // record.
    struct stat st {};
    const std::string table = sizeDir(100000) + "/apply.dat";
    if (stat(table.c_str(), &st) != 0 || st.st_size % n != 0 || st.st_size / n < 2) {
        state.SkipWithError("output table does not hold one line a record");
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["records"] = static_cast<double>(n);
}

BENCHMARK(applyRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
