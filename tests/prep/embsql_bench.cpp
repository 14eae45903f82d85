// The main loop of the row-by-row functions on the embedded-SQL runtime: a
// cursor FETCH into descriptor buffers and an EXECUTE of an INSERT from the
// same buffers, with a COMMIT every 1,000 rows. Needs a running cluster
// (scripts/vantra-db start, then eval "$(scripts/vantra-db env)").
#include "embsql/zyrptest_package.h"
#include "platform/vantra/embsql/ZYREmbSql.h"
#include "tests/vantra/VantraTestDb.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const ZYREmbPackage pkg{ZYRPTEST_CREATOR, ZYRPTEST_PACKAGE, ZYRPTEST_TOKEN};

// The descriptor comes from calloc, so the unique_ptr must release it with free, not delete.
struct SqldaFree {
    void operator()(sqlda* d) const { std::free(d); }
};

// Commits only if the statement returned 0, so false can mean that either step failed.
bool run(const std::string& sql) {
    return zyrEmbExecuteImmediate(pkg, sql.c_str()) == 0 && zyrEmbCommit(pkg) == 0;
}

void BM_FetchInsertCopy(benchmark::State& state) {
    const int64_t rows = state.range(0);
    VantraTestConnection db;
    if (!loadEnvironment() || !SQL_SUCCEEDED(db.connect("ZYRDB").rc)) {
        state.SkipWithError("the cluster is not running");
        return;
    }
    zyrEmbSetConnection(db.env(), db.dbc());
    zyrEmbResetPackages();
    // A COMMIT serves as a probe of the package after the reset: a nonzero code leads to binding
    // it from the .bnd file, looked for in ZYR_BIN_DIR or else the built-in directory.
    if (zyrEmbExecuteImmediate(pkg, "COMMIT") != 0) {
        const char* bin = std::getenv("ZYR_BIN_DIR");
        std::string bnd = std::string(bin != nullptr ? bin : ZYR_BENCH_BIN_DIR) + "/zyrptest.bnd";
        if (zyrEmbBind(bnd.c_str(), "", " PUBLIC") != 0) {
            state.SkipWithError("the test package cannot be bound");
            return;
        }
    }
    const std::string source = "\"ZYRTEST\".\"EB_SRC\"";
    const std::string copy = "\"ZYRTEST\".\"EB_DST\"";
    run("DROP TABLE IF EXISTS " + source);
    // Five columns of different types, computed from g: row 3 holds 3, 1.5, 'row 3', 2000-01-04
    // and 0.03. The dates repeat after 3650 rows.
    if (!run("CREATE TABLE " + source +
             " AS SELECT g::INTEGER AS \"I\", g * 0.5::DOUBLE PRECISION AS \"D\", "
             "('row ' || g)::VARCHAR(20) AS \"V\", (DATE '2000-01-01' + g % 3650) AS \"T\", "
             "(g / 100.0)::DECIMAL(9,2) AS \"P\" FROM generate_series(1, " +
             std::to_string(rows) + ") g")) {
        state.SkipWithError(zyrEmbSqlca().sqlerrmc);
        return;
    }
    std::unique_ptr<sqlda, SqldaFree> out(
        static_cast<sqlda*>(std::calloc(1, static_cast<size_t>(zyrSqldaSize(5)))));
    std::memcpy(out->sqldaid, "SQLDA   ", 8);
    out->sqldabc = zyrSqldaSize(5);
    // The capacity has to be set before the describe call; it matches the five columns of the
    // source table, and the loops below go by sqld.
    out->sqln = 5;
    zyrEmbPrepare(pkg, 1, ("SELECT * FROM " + source + " FOR FETCH ONLY").c_str());
    zyrEmbDescribe(pkg, 1, out.get());
    std::vector<std::vector<char>> data(static_cast<size_t>(out->sqld));
    std::vector<int16_t> ind(static_cast<size_t>(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
        // Each buffer gets its size once, before its address goes into the descriptor. Resizing
        // data or ind later would leave sqldata and sqlind dangling.
        data[static_cast<size_t>(i)].assign(static_cast<size_t>(zyrEmbHostLength(*out, i)), 0);
        out->sqlvar[i].sqldata = data[static_cast<size_t>(i)].data();
        out->sqlvar[i].sqlind = &ind[static_cast<size_t>(i)];
    }
    for (auto _ : state) {
        // Replacing the target table is kept out of the measurement; preparing the INSERT, the
        // cursor calls and the commits are timed.
        state.PauseTiming();
        run("DROP TABLE IF EXISTS " + copy);
        run("CREATE TABLE " + copy + " (LIKE " + source + ")");
        state.ResumeTiming();
        zyrEmbPrepare(pkg, 2, ("INSERT INTO " + copy + " VALUES (?, ?, ?, ?, ?)").c_str());
        zyrEmbOpen(pkg, 1);
        int64_t n = 0;
        // FETCH fills the buffers that EXECUTE then reads, so no values are copied in between. Any
        // nonzero code ends the loop, so the row count afterwards tells a full copy from an early
        // stop.
        while (zyrEmbFetch(pkg, 1, out.get()) == 0) {
            if (zyrEmbExecute(pkg, 2, out.get()) != 0) {
                state.SkipWithError(zyrEmbSqlca().sqlerrmc);
                // This leaves only the inner loop; the failed row is not counted, so the check of
                // n below ends the benchmark loop.
                break;
            }
            if (++n % 1000 == 0) {
                zyrEmbCommit(pkg);
            }
        }
        zyrEmbClose(pkg, 1);
        zyrEmbCommit(pkg);
        if (n != rows) {
            state.SkipWithError("not every row was copied");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
    run("DROP TABLE IF EXISTS " + copy);
    run("DROP TABLE IF EXISTS " + source);
    // The handles belong to the local db, so the runtime lets go of them before db is destroyed.
    zyrEmbSetConnection(SQL_NULL_HENV, SQL_NULL_HDBC);
}

BENCHMARK(BM_FetchInsertCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
