// The set-oriented functions' tests: the fixture tables (public data sets
// loaded from tests/prep/data, small hand-made ones), in-process runs of a
// function with its statements read from the trace, and the comparison of a
// target with the expectations that pandas wrote (tests/prep/peer).
#pragma once

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPDispatch.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace prepsets {

using Rows = std::vector<std::vector<std::string>>;

// Runs SQL as the cluster's superuser through scripts/vantra-db psql; the
// text goes through a file, so that it needs no shell quoting.
inline std::string superuser(const std::string& sql) {
    char name[] = "/tmp/zyrpsetsqlXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        return "mkstemp failed";
    }
    {
        std::ofstream out(name);
        out << sql << "\n";
    }
    close(fd);
    // On standard input: psql runs as the server's account, which cannot
    // read this process's private file.
    std::string cmd = vantraDb() + " psql -At -f - <" + name + " 2>&1";
    std::string out = commandOutput(cmd);
    std::remove(name);
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// A CSV file of the peer's (or of the fixture data): a header and rows; a
// quoted field may hold commas.
inline Rows readCsv(const std::string& path) {
    Rows rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        rows.push_back(csvCells(line));
    }
    return rows;
}

// A number in a form that reals within 1e-9 relative share; text as it is.
inline std::string canonical(const std::string& cell) {
    char* end = nullptr;
    double d = std::strtod(cell.c_str(), &end);
    if (cell.empty() || end != cell.c_str() + cell.size()) {
        return cell;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return std::string(buf) == "-0" ? "0" : buf;
}

inline Rows canonicalSorted(Rows rows) {
    for (auto& r : rows) {
        for (auto& c : r) {
            c = canonical(c);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// One run of a function: the result of execute() (or of the construction
// when it failed), and the files the run wrote.
struct Outcome {
    short loadRc = 0;
    short rc = 0;
    std::string msg;
    std::string last; // the number of the last message, or empty
    std::string trace;
    std::string status;                  // after execute(), before the final record
    std::vector<std::string> statements; // as executeSql traced them
};

class PrepSets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        char d[] = "/tmp/zyrpsetsXXXXXX";
        dir = mkdtemp(d);
        ASSERT_TRUE(SQL_SUCCEEDED(db.connect("ZYRDB").rc));
        unsetenv("ZYR_PROCFUNCS_NO_COMMIT");
    }
    void TearDown() override {
        unsetenv("ZYR_PROCFUNCS_NO_COMMIT");
        db.close();
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        std::filesystem::remove_all(dir);
    }

    void sql(const std::string& text) {
        VantraResult r = db.exec(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.message;
        db.commit();
    }
    void drop(const std::string& name) {
        // One statement a call: DROP VIEW of a table is an error that ends
        // the script.
        superuser("DROP VIEW IF EXISTS \"ZYRTEST\".\"" + name + "\" CASCADE");
        superuser("DROP TABLE IF EXISTS \"ZYRTEST\".\"" + name + "\" CASCADE");
    }
    // A ZYRTEST table from its column list, filled from a fixture CSV.
    void loadCsv(const std::string& table, const std::string& columns, const std::string& csv,
                 const std::string& key = "") {
        drop(table);
        sql("CREATE TABLE \"ZYRTEST\".\"" + table + "\" (" + columns + ")" +
            (key.empty() ? "" : " PARTITIONING KEY(" + key + ")"));
        EXPECT_EQ(superuser(csvCopyScript(table, csv)), "") << table;
    }
    void airquality() {
        loadCsv("AIRQUALITY",
                "\"Ozone\" INTEGER, \"Solar.R\" INTEGER, \"Wind\" DOUBLE, \"Temp\" INTEGER, "
                "\"Month\" INTEGER, \"Day\" INTEGER",
                "airquality");
    }
    void iris() {
        loadCsv("IRIS",
                "\"Sepal.Length\" DOUBLE, \"Sepal.Width\" DOUBLE, \"Petal.Length\" DOUBLE, "
                "\"Petal.Width\" DOUBLE, \"Species\" VARCHAR(20)",
                "iris");
    }
    void mtcars() {
        loadCsv("MTCARS",
                "\"name\" VARCHAR(40), \"mpg\" DOUBLE, \"cyl\" INTEGER, \"disp\" DOUBLE, \"hp\" "
                "INTEGER, \"drat\" DOUBLE, \"wt\" DOUBLE, \"qsec\" DOUBLE, \"vs\" INTEGER, \"am\" "
                "INTEGER, \"gear\" INTEGER, \"carb\" INTEGER",
                "mtcars");
    }
    // CARS (name, cyl, mpg) from mtcars.
    void cars() {
        mtcars();
        drop("CARS");
        sql("CREATE TABLE \"ZYRTEST\".\"CARS\" (\"name\" VARCHAR(40), \"cyl\" INTEGER, \"mpg\" "
            "DOUBLE)");
        sql("INSERT INTO \"ZYRTEST\".\"CARS\" SELECT \"name\", \"cyl\", \"mpg\" FROM "
            "\"ZYRTEST\".\"MTCARS\"");
    }

    // Loads and executes one function in this process.
    Outcome run(const std::string& code, const std::string& function, const std::string& input,
                const std::string& output, const std::string& lines,
                const std::string& dsn = "ZYRDB", bool view = false, int option = 1) {
        ParamFile p(dir, "");
        p.useFunction(function, lines);
        p.header.insert(p.header.end(), headerParts.begin(), headerParts.end());
        if (!functionLine.empty()) {
            p.line(4) = functionLine;
        }
        p.common[3] = dsn;
        p.line(5) = "ZYRTEST";
        p.line(6) = input;
        p.line(7) = view ? "1" : "0";
        p.line(8) = "ZYRTEST";
        p.line(9) = output;
        p.line(11) = std::to_string(option);
        const std::string file = dir + "/params";
        p.write(file);
        for (const char* f : {"/msg", "/last", "/trc", "/status"}) {
            std::filesystem::remove(dir + f);
        }
        ZYRMiningParameters::reinitStaticVars();
        ZYRMsg::cvSeverestReturnCode = 0;
        std::ifstream in;
        Outcome o;
        EXPECT_EQ(readParamFile(file, in), 0);
        const ZYRPDispatchEntry* entry = zyrpFindFunction(code);
        EXPECT_NE(entry, nullptr) << code;
        if (entry == nullptr) {
            return o;
        }
        {
            std::unique_ptr<ZYRPParameterSettings> f(entry->factory(o.loadRc, in));
            o.rc = o.loadRc;
            if (o.loadRc >= 0) {
                o.rc = f->execute();
            }
            o.status = readFile(dir + "/status");
        }
        o.msg = readFile(dir + "/msg");
        std::istringstream last(readFile(dir + "/last"));
        last >> o.last;
        o.trace = readFile(dir + "/trc");
        const std::string tag = "SQL statement = ";
        for (size_t at = o.trace.find(tag); at != std::string::npos;
             at = o.trace.find(tag, at + 1)) {
            size_t from = at + tag.size();
            size_t end = o.trace.find("\n  Commit flag", from);
            o.statements.push_back(o.trace.substr(from, end - from));
        }
        return o;
    }

    // The statements that write the target (INSERT or CREATE VIEW).
    static std::vector<std::string> fills(const Outcome& o) {
        std::vector<std::string> out;
        for (const std::string& s : o.statements) {
            if (s.rfind("INSERT INTO", 0) == 0 || s.rfind("CREATE VIEW", 0) == 0) {
                out.push_back(s);
            }
        }
        return out;
    }

    Rows rows(const std::string& table) {
        VantraResult r = db.exec("SELECT * FROM \"ZYRTEST\".\"" + table + "\"");
        EXPECT_TRUE(r.ok()) << table << ": " << r.message;
        db.commit();
        return r.rows;
    }
    // The column names in catalog order, joined by ",".
    std::string columns(const std::string& table) {
        return superuser("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM "
                         "information_schema.columns WHERE table_schema = 'ZYRTEST' AND "
                         "table_name = '" +
                         table + "'");
    }
    bool exists(const std::string& name) {
        return superuser("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                         "c.relnamespace WHERE nspname = 'ZYRTEST' AND relname = '" +
                         name + "'") == "1";
    }
    // The target equals the peer's expectation as a multiset of rows; with
    // sameHeader its columns also carry the expectation's names.
    void expectPeer(const std::string& table, const std::string& expected, bool sameHeader = true) {
        Rows want = readCsv(sourceDir() + "/tests/prep/peer/expected/" + expected + ".csv");
        ASSERT_FALSE(want.empty()) << expected;
        std::vector<std::string> header = want.front();
        want.erase(want.begin());
        if (sameHeader) {
            std::string h;
            for (const std::string& c : header) {
                h += (h.empty() ? "" : ",") + c;
            }
            EXPECT_EQ(columns(table), h) << table;
        }
        Rows got = canonicalSorted(rows(table));
        want = canonicalSorted(want);
        EXPECT_EQ(got.size(), want.size()) << table;
        EXPECT_TRUE(got == want) << table << " differs from " << expected;
    }

    std::string dir;
    std::string functionLine; // when set, the function name line instead of the header's
    std::vector<std::string> headerParts; // lines after the kernel header (data source, output)
    VantraTestConnection db;
};

} // namespace prepsets
