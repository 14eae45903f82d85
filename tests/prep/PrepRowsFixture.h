// The row-by-row functions' tests: fixture tables (public data sets from
// tests/prep/data, generated and hand-made ones), in-process runs of a
// function through the dispatch table with its messages, trace and status,
// and the test-only event trigger that makes a table created under one
// target name refuse some rows while the INSERT executes.
#pragma once

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPDispatch.h"
#include "prep/ZYRPGetRandomSample.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace preprows {

// Runs SQL as the cluster's superuser through scripts/vantra-db psql.
inline std::string superuser(const std::string& sql) {
    char name[] = "/tmp/zyrprowsqlXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        return "mkstemp failed";
    }
    {
        std::ofstream out(name);
        out << "SET client_min_messages = warning;\n" << sql << "\n";
    }
    close(fd);
    // psql may run under the server's account; the text holds no secret.
    chmod(name, 0644);
    std::string cmd = vantraDb() + " psql -X -q -At -v ON_ERROR_STOP=1 -f " + name + " 2>&1";
    std::string out = commandOutput(cmd);
    std::remove(name);
    return out;
}

// The rows of a CSV file of tests/prep (data/ or peer/expected_rows/), header
// left out, cells joined by blanks: the form of VantraResult::text().
inline std::string csvText(const std::string& relative) {
    std::ifstream in(sourceDir() + "/tests/prep/" + relative);
    std::string line, out;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells = csvCells(line);
        for (size_t i = 0; i < cells.size(); ++i) {
            out += (i == 0 ? "" : " ") + cells[i];
        }
        out += "\n";
    }
    return out;
}

struct Outcome {
    short rc = 0;
    std::string messages;
    std::string trace;
    std::string status;
};

struct Job {
    std::string dsn = "ZYRDB";
    std::string function;
    std::string input;
    std::string output;
    int outputType = 0;
    int outputOption = 0;
    std::string lines; // the function's own lines
};

class RowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        char d[] = "/tmp/zyrprowsXXXXXX";
        dir = mkdtemp(d);
        ASSERT_TRUE(SQL_SUCCEEDED(db.connect("ZYRDB").rc));
    }
    void TearDown() override {
        db.close();
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        ZYRPGetRandomSample::setClock(nullptr);
        std::filesystem::remove_all(dir);
    }
    void sql(const std::string& text) {
        VantraResult r = db.exec(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.message;
        db.commit();
    }
    std::string query(const std::string& text) {
        VantraResult r = db.exec(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.message;
        db.commit();
        return r.text();
    }
    void drop(const std::string& name) {
        const std::string q = "\"ZYRTEST\".\"" + name + "\"";
        sql("DO $$BEGIN IF EXISTS (SELECT 1 FROM pg_views WHERE schemaname = 'ZYRTEST' AND "
            "viewname = '" +
            name + "') THEN DROP VIEW " + q + "; ELSE DROP TABLE IF EXISTS " + q +
            "; END IF; END$$");
    }
    bool exists(const std::string& name) {
        return query(
                   "SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE CREATOR = 'ZYRTEST' AND NAME = '" +
                   name + "'") == "1\n";
    }
    std::string count(const std::string& name) {
        return query("SELECT COUNT(*) FROM \"ZYRTEST\".\"" + name + "\"");
    }
    // A table from a CSV of tests/prep/data with the given column list; NA
    // is NULL, cells of quoted columns are text.
    void loadCsv(const std::string& table, const std::string& file, const std::string& columns,
                 const std::vector<bool>& quoted) {
        drop(table);
        sql("CREATE TABLE \"ZYRTEST\".\"" + table + "\" (" + columns + ")");
        std::ifstream in(sourceDir() + "/tests/prep/data/" + file);
        std::string line;
        std::getline(in, line);
        std::string values;
        while (std::getline(in, line)) {
            std::vector<std::string> cells = csvCells(line);
            std::string row;
            for (size_t i = 0; i < cells.size(); ++i) {
                std::string v = cells[i] == "NA" ? "NULL"
                                : quoted[i]      ? "'" + cells[i] + "'"
                                                 : cells[i];
                row += (i == 0 ? "" : ", ") + v;
            }
            values += (values.empty() ? "" : ", ") + ("(" + row + ")");
        }
        sql("INSERT INTO \"ZYRTEST\".\"" + table + "\" VALUES " + values);
    }
    // From the next CREATE TABLE of the target name on, the table refuses
    // the rows that fail check, while the INSERT executes.
    void refuseInCreatedTable(const std::string& table, const std::string& check) {
        const std::string fn = "zyrtest_refuse_" + table;
        const std::string out = superuser(
            "CREATE OR REPLACE FUNCTION public." + fn +
            "() RETURNS event_trigger LANGUAGE plpgsql AS $f$ DECLARE r record; BEGIN FOR r IN "
            "SELECT * FROM pg_event_trigger_ddl_commands() WHERE command_tag = 'CREATE TABLE' "
            "LOOP IF r.object_identity = '\"ZYRTEST\".\"" +
            table + "\"' THEN EXECUTE 'ALTER TABLE \"ZYRTEST\".\"" + table + "\" ADD CHECK (" +
            check + ")'; END IF; END LOOP; END $f$;\nDROP EVENT TRIGGER IF EXISTS " + fn +
            ";\nCREATE EVENT TRIGGER " + fn +
            " ON ddl_command_end WHEN TAG IN ('CREATE TABLE') EXECUTE FUNCTION public." + fn +
            "();");
        EXPECT_EQ(out, "") << out;
        triggers.push_back(fn);
    }
    void dropTriggers() {
        for (const std::string& fn : triggers) {
            superuser("DROP EVENT TRIGGER IF EXISTS " + fn + ";\nDROP FUNCTION IF EXISTS public." +
                      fn + "();");
        }
        triggers.clear();
    }
    // Loads and executes the function in this process; the object (and with
    // it the connection, which rolls an open unit back) is gone before the
    // files are read. A failed construction is the outcome.
    Outcome run(const Job& job) {
        ParamFile p(dir, "");
        p.useFunction(job.function, job.lines);
        p.common[3] = job.dsn;
        p.line(5) = "ZYRTEST";
        p.line(6) = job.input;
        p.line(7) = std::to_string(job.outputType);
        p.line(8) = "ZYRTEST";
        p.line(9) = job.output;
        p.line(11) = std::to_string(job.outputOption);
        const std::string file = dir + "/params";
        p.write(file);
        ZYRMiningParameters::reinitStaticVars();
        Outcome o;
        {
            std::ifstream in;
            EXPECT_EQ(readParamFile(file, in), 0);
            const ZYRPDispatchEntry* entry = zyrpFindFunction(code(job.function));
            EXPECT_NE(entry, nullptr);
            if (entry == nullptr) {
                return o;
            }
            std::unique_ptr<ZYRPParameterSettings> f(entry->factory(o.rc, in));
            if (o.rc >= 0) {
                o.rc = f->execute();
            }
            o.status = readFile(dir + "/status");
        }
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        o.messages = readFile(dir + "/msg");
        o.trace = readFile(dir + "/trc");
        return o;
    }
    static std::string code(const std::string& function) {
        for (const ZYRPDispatchEntry& e : zyrpDispatchTable) {
            if (function == e.functionName) {
                return e.code;
            }
        }
        return "CLU";
    }
    // The numbered table N10K ("id" = "v" = 1 ... rows).
    void numbered(const std::string& table, int rows) {
        drop(table);
        sql("CREATE TABLE \"ZYRTEST\".\"" + table + "\" (\"id\" INTEGER, \"v\" INTEGER)");
        sql("INSERT INTO \"ZYRTEST\".\"" + table + "\" SELECT g, g FROM generate_series(1, " +
            std::to_string(rows) + ") AS g");
    }

    std::string dir;
    VantraTestConnection db;
    std::vector<std::string> triggers;
};

} // namespace preprows
