// kernel_db_bench: the kernel's database cursors on the Vantra stand-in.
// Reads a table of eight columns (integer, decimal, double, char, varchar,
// date, time, timestamp) through the input cursor, and reads it and writes
// it into a result table through the output cursor, at 10,000 and 100,000
// rows. Runs against a cluster started with scripts/vantra-db start; the
// tables are made on first use and dropped at the end.
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/db/ZYRVantraOutputCursorTS.h"
#include "tests/vantra/VantraTestDb.h"

#include <benchmark/benchmark.h>

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* const columns = "numberOfColumns 8\nID\ncont single\nAMT\ncat single\n"
                            "RATE\ncont single\nNAME\ncat single\nNOTE\ncat single\n"
                            "BORN\nnum single\nAT\nnum single\nTS\ncat single\n";

std::string schema() {
    const passwd* pw = getpwuid(geteuid());
    std::string s = pw != nullptr ? pw->pw_name : "";
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string qualified(const std::string& table) {
    return "\"" + schema() + "\".\"" + table + "\"";
}

// The test connection that makes and drops the tables. It and the list of
// tables live to the end of the process, so the drop at exit can use them.
VantraTestConnection* admin() {
    static VantraTestConnection* con = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (loadEnvironment()) {
            con = new VantraTestConnection;
            if (!con->connectImplicit("ZYRDB").ok()) {
                delete con;
                con = nullptr;
            }
        }
    }
    return con;
}

std::set<std::string>& made() {
    static auto* tables = new std::set<std::string>;
    return *tables;
}

// The input table of n rows; empty when the cluster cannot be reached.
std::string inputTable(long n) {
    const std::string table = "ZYRBENCH_KD_" + std::to_string(n);
    if (made().count(table) != 0)
        return table;
    VantraTestConnection* con = admin();
    if (con == nullptr)
        return "";
    con->exec("DROP TABLE " + qualified(table));
    con->commit();
    const bool ok =
        con->exec("CREATE TABLE " + qualified(table) +
                  " (\"ID\" INTEGER NOT NULL, \"AMT\" DECIMAL(10,2), \"RATE\" DOUBLE PRECISION, "
                  "\"NAME\" CHAR(8), \"NOTE\" VARCHAR(40), \"BORN\" DATE, \"AT\" TIME, \"TS\" "
                  "TIMESTAMP)")
            .ok() &&
        con->exec("INSERT INTO " + qualified(table) +
                  " SELECT i, (i % 10000) / 100.0, i * 0.5, 'n' || (i % 97), 'note ' || i, "
                  "DATE '2000-01-01' + (i % 3650), TIME '00:00:00' + (i % 86400) * INTERVAL '1 "
                  "second', TIMESTAMP '2000-01-01 00:00:00' + i * INTERVAL '1 minute' FROM "
                  "generate_series(1, " +
                  std::to_string(n) + ") AS i")
            .ok();
    con->commit();
    if (!ok)
        return "";
    made().insert(table);
    return table;
}

// The output-parameter file of the written table, in a directory of the
// process's own.
const std::string& outParFile() {
    static const auto* file = [] {
        char dir[] = "/tmp/zyrdbbenchXXXXXX";
        return new std::string(std::string(mkdtemp(dir) != nullptr ? dir : "/tmp") + "/out.par");
    }();
    return *file;
}

std::string inputSection(const std::string& table) {
    return "dbname ZYRDB\nend-of-database-setting\ntable " + table + "\n" + columns +
           "endofVantrasettings\n";
}

// Reads every row (and writes it when out is set); the rows read, or -1.
long pass(const std::string& table, bool write) {
    std::istringstream par(inputSection(table));
    short rc = 9;
    ZYRVantraDataCursorTS input(rc, par, "KD", ZYR_CT_MAIN);
    if (rc != 0 || input.open() != 0)
        return -1;
    std::unique_ptr<ZYRVantraOutputCursorTS> output;
    if (write) {
        made().insert("ZYRBENCH_OUT");
        std::istringstream out("dbname ZYRDB\nend-of-database-setting\ntable ZYRBENCH_OUT\n"
                               "output-append-data 0\nendofVantrasettings\n");
        output = std::make_unique<ZYRVantraOutputCursorTS>(rc, outParFile().c_str(), out, "OUT");
        if (rc != 0)
            return -1;
        output->setInput(&input);
        if (output->initRecord(input.allFieldList()) != 0 || output->open(0) != 0)
            return -1;
    }
    long n = 0;
    while (input.getNextRecord()) {
        ++n;
        if (output && output->putRecord2() < 0)
            return -1;
    }
    if (output && output->close() < 0)
        return -1;
    input.close();
    return n;
}

void run(benchmark::State& state, bool write) {
    ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
    const long rows = state.range(0);
    const std::string table = inputTable(rows);
    if (table.empty()) {
        state.SkipWithError("the cluster is not running (scripts/vantra-db start)");
        return;
    }
    for (auto _ : state) {
        if (pass(table, write) != rows) {
            state.SkipWithError("a pass did not see every row");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ReadTable(benchmark::State& state) {
    run(state, false);
}

void BM_ReadAndWriteTable(benchmark::State& state) {
    run(state, true);
}

BENCHMARK(BM_ReadTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWriteTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Drops the tables once the runs are over.
struct DropAtExit {
    ~DropAtExit() {
        if (made().empty())
            return;
        VantraTestConnection* con = admin();
        if (con == nullptr)
            return;
        for (const std::string& t : made()) {
            con->exec("DROP TABLE " + qualified(t));
            con->commit();
        }
        if (made().count("ZYRBENCH_OUT") != 0) {
            const std::string& file = outParFile();
            std::remove(file.c_str());
            rmdir(file.substr(0, file.rfind('/')).c_str());
        }
    }
} dropAtExit;

} // namespace
