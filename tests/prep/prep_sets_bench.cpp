// Two set-oriented functions in this process through zyrprep, output option
// 1 (replace), on ZYRDB: DRN over two columns with about 10 % nulls each and
// GRP with 100 groups, COUNT, SUM and AVG. The generated inputs are made once
// per size. Needs a running cluster (scripts/vantra-db start, then
// eval "$(scripts/vantra-db env)").
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPDispatch.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string workDir() {
    static const std::string dir = [] {
        char d[] = "/tmp/zyrpsetbenchXXXXXX";
        return std::string(mkdtemp(d));
    }();
    return dir;
}

// The input of size rows: "a" and "b" null on about one row in ten, "g" one
// of 100 groups, "x" a real.
bool makeInput(VantraTestConnection& db, int64_t rows, std::string& table) {
    static std::set<int64_t> made;
    table = "BENCH_S" + std::to_string(rows);
    if (made.count(rows) != 0) {
        return true;
    }
    const std::string q = "\"ZYRTEST\".\"" + table + "\"";
    db.exec("DROP TABLE IF EXISTS " + q);
    db.commit();
    VantraResult r =
        db.exec("CREATE TABLE " + q +
                " AS SELECT (CASE WHEN g % 10 = 3 THEN NULL ELSE g END)::INTEGER AS \"a\", "
                "(CASE WHEN g % 10 = 7 THEN NULL ELSE g END)::INTEGER AS \"b\", (g % 100)::INTEGER "
                "AS \"g\", (g * 0.5)::DOUBLE PRECISION AS \"x\" FROM generate_series(1, " +
                std::to_string(rows) + ") g");
    db.commit();
    if (!r.ok()) {
        return false;
    }
    made.insert(rows);
    return true;
}

short runFunction(const std::string& code, const std::string& function, const std::string& input,
                  const std::string& output, const std::string& lines) {
    const std::string dir = workDir();
    ParamFile p(dir, "");
    p.useFunction(function, lines);
    p.header[8] = "trace-level 0";
    p.line(5) = "ZYRTEST";
    p.line(6) = input;
    p.line(8) = "ZYRTEST";
    p.line(9) = output;
    p.line(11) = "1";
    const std::string file = dir + "/params";
    p.write(file);
    ZYRMiningParameters::reinitStaticVars();
    std::ifstream in;
    if (readParamFile(file, in) != 0) {
        return -2;
    }
    short rc = 0;
    std::unique_ptr<ZYRPParameterSettings> f(zyrpFindFunction(code)->factory(rc, in));
    return rc < 0 ? rc : f->execute();
}

void bench(benchmark::State& state, const std::string& code, const std::string& function,
           const std::string& lines) {
    const int64_t rows = state.range(0);
    VantraTestConnection db;
    std::string table;
    if (!loadEnvironment() || !SQL_SUCCEEDED(db.connect("ZYRDB").rc) ||
        !makeInput(db, rows, table)) {
        state.SkipWithError("the cluster is not running");
        return;
    }
    for (auto _ : state) {
        if (runFunction(code, function, table, "BENCH_OUT", lines) < 0) {
            state.SkipWithError("the function failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_DiscardRecordsWithMissingValues(benchmark::State& state) {
    bench(state, "DRN", "DiscardRecordsWithMissingValues", "2\na\nb\n");
}

void BM_GroupRecords(benchmark::State& state) {
    bench(state, "GRP", "GroupRecords", "3\nCOUNT(*)\nN\nSUM(\"x\")\nS\nAVG(\"x\")\nM\n1\ng\n");
}

BENCHMARK(BM_DiscardRecordsWithMissingValues)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_GroupRecords)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
