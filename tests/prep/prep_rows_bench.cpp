// The quantile and range discretizations in this process through zyrprep on
// ZYRDBS1 over generated tables ("id", a DOUBLE "x"): the row-by-row loop of
// one FETCH and one INSERT a row. Needs a running cluster (scripts/vantra-db
// start, then eval "$(scripts/vantra-db env)").
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPDispatch.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times complete runs of a discretization function inside the benchmark process. Each benchmark
// hands its function code and parameter lines to discretize, which builds the tables for the row
// count, calls runFunction in the timed loop and cleans up. runFunction writes a parameter file,
// reads it back, has the registered factory build the function and executes it. Parameters and
// messages live in process-wide state, so both are reset around a run.
bool exec(VantraTestConnection& db, const std::string& sql) {
    bool ok = db.exec(sql).ok();
    db.commit();
    return ok;
}

// One run of a function on a parameter file in dir; its result.
short runFunction(const std::string& dir, const std::string& code, const std::string& function,
                  const std::string& input, const std::string& output, const std::string& lines) {
    ParamFile p(dir, "");
    p.useFunction(function, lines);
    p.common[3] = "ZYRDBS1";
    p.line(5) = "ZYRTEST";
    p.line(6) = input;
    p.line(8) = "ZYRTEST";
    p.line(9) = output;
    p.line(11) = "1";
    const std::string file = dir + "/params";
    p.header[8] = "trace-level 0";
    p.write(file);
    // Must come before the parameter file is read: the static parameters would otherwise still
    // hold what an earlier run in this process left.
    ZYRMiningParameters::reinitStaticVars();
    std::ifstream in;
    if (readParamFile(file, in) != 0) {
        return -9;
    }
    short rc = 0;
    // The factory reads the function's own lines from the stream readParamFile has already worked
    // on, and reports through rc; a negative rc skips execute.
    std::unique_ptr<ZYRPParameterSettings> f(zyrpFindFunction(code)->factory(rc, in));
    if (rc >= 0) {
        rc = f->execute();
    }
    return rc;
}

void discretize(benchmark::State& state, const char* code, const char* function,
                const std::string& lines) {
    const int64_t rows = state.range(0);
    VantraTestConnection db;
    if (!loadEnvironment() || !SQL_SUCCEEDED(db.connect("ZYRDB").rc)) {
        state.SkipWithError("the cluster is not running");
        return;
    }
    // The packages' bind files.
    setenv("ZYR_BIN_DIR", ZYR_BENCH_BIN_DIR, 0);
    const std::string input = "PB_" + std::to_string(rows);
    exec(db, "DROP TABLE IF EXISTS \"ZYRTEST\".\"" + input + "\"");
    exec(db, "CREATE TABLE \"ZYRTEST\".\"" + input +
                 "\" AS SELECT g AS \"id\", (g * 0.37)::DOUBLE PRECISION AS \"x\" FROM "
                 "generate_series(1, " +
                 std::to_string(rows) + ") g");
    exec(db, "DROP TABLE IF EXISTS \"ZYRTEST\".\"PB_R\"");
    // Ten equal ranges without an open last one. For 10,000 rows the boundaries are 370, 740 and
    // so on to 3,700, and the largest x is 10,000 * 0.37 = 3,700, which '<=' still takes in. Both
    // products are exact decimals before the cast, so the two ends agree.
    exec(db, "CREATE TABLE \"ZYRTEST\".\"PB_R\" AS SELECT (g * 0.037 * " + std::to_string(rows) +
                 ")::DOUBLE PRECISION AS \"b\", '<='::CHAR(2) AS \"f\", g AS \"v\" FROM "
                 "generate_series(1, 10) g");
    char d[] = "/tmp/zyrprowbenchXXXXXX";
    const std::string dir = mkdtemp(d);
    for (auto _ : state) {
        short rc = runFunction(dir, code, function, input, "PB_OUT", lines);
        if (rc < 0) {
            // Points the messages away from the run's directory before its msg file is read.
            ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
            std::ifstream msg(dir + "/msg");
            std::string text((std::istreambuf_iterator<char>(msg)),
                             std::istreambuf_iterator<char>());
            state.SkipWithError(("the function failed: " + text).c_str());
            break;
        }
    }
    // Makes the report give rows per second instead of runs.
    state.SetItemsProcessed(state.iterations() * rows);
    ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
    std::filesystem::remove_all(dir);
    exec(db, "DROP TABLE IF EXISTS \"ZYRTEST\".\"PB_OUT\"");
    exec(db, "DROP TABLE IF EXISTS \"ZYRTEST\".\"" + input + "\"");
}

void BM_Quantiles(benchmark::State& state) {
    discretize(state, "DIQ", "DiscretizationIntoQuantiles", "x\n10\nQ\n");
}

void BM_Ranges(benchmark::State& state) {
    discretize(state, "DUR", "DiscretizationUsingRanges", "x\nZYRTEST\nPB_R\nb\nf\nv\nR\n");
}

// One iteration for each size: the loop does not drop PB_OUT, so a second pass would start with
// the table already there.
BENCHMARK(BM_Quantiles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ranges)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
