// Replacing runs (output option 1) of every function of the dispatch table
// that writes a table keep the earlier target table until its successor is
// complete: a run refused because its target is also a table it reads, a
// run the database fails in the middle of the rows, and a run killed while
// it writes them (at the first row, and past the row paths' commit
// interval) each leave the earlier table's rows; a run that ends well leaves
// the rows a run into a new table gives.
#include "tests/prep/PrepRowsFixture.h"

#include <signal.h>

#include <map>
#include <ostream>
#include <set>
#include <utility>

namespace {

using namespace preprows;

struct Function {
    std::string name;
    std::string lines; // empty: this test has none for the function
    std::string dsn = "ZYRDB";
};

// Names the row in the listed tests.
void PrintTo(const Function& f, std::ostream* os) {
    *os << f.name << " on " << f.dsn;
}

class ReplaceTest : public RowsTest {
protected:
    // The lines each function that writes a table is run with, over the
    // input RPIN or RPBIG ("id", "v", "s") and the lookup tables RPVS and RPRNG; the
    // row paths (ZYRDBS1) beside the SQL ones. A function of the dispatch
    // table missing here fails the test, so that none is left out.
    static std::multimap<std::string, Function> linesByName() {
        const std::string condition = "\"v\" > 10";
        const std::vector<Function> all = {
            {"FilterRecords", std::to_string(condition.size()) + "\n" + condition + "\n"},
            {"DiscardRecordsWithMissingValues", "1\nv\n"},
            {"DiscretizationIntoQuantiles", "v\n4\nQ\n"},
            {"DiscretizationUsingRanges", "v\nZYRTEST\nRPRNG\nb\nf\nv\nR\n", "ZYRDBS1"},
            {"EncodeMissingValues", "1\nv\n0\nv_E\n"},
            {"EncodeNonvalidValues", "s\nZYRTEST\nRPVS\ns\nOTHER\n\n"},
            {"PivotFieldsToRecords", "1\nid\n1\nv\nVALUE\n"},
            {"GroupRecords", "1\nCOUNT(*)\nN\n1\nv\n"},
            {"AggregateValues", "1\nCOUNT(*)\nN\n"},
            {"CalculateValues", "1\n\"v\" * 2\nV2\n"},
            {"GetRandomSample", "99\n"},
            {"GetRandomSample", "99\n", "ZYRDBS1"},
            {"FilterFields", "1\n1\nv\n"},
            {"FilterRecordsUsingAValueSet", "1\nv\nZYRTEST\nRPVS\nv\n"},
            {"JoinDataSources", "ZYRTEST\nRPVS\n1\nv\nv\n"},
            {"MapValues", "0\nv\nZYRTEST\nRPVS\nid\nv\nM\n"},
            {"ConvertToLowercaseOrUppercase", "1\ns\n1\nS_UC\n"},
            {"ConvertToLowercaseOrUppercase", "1\ns\n1\nS_UC\n", "ZYRDBS1"},
        };
        std::multimap<std::string, Function> m;
        for (const Function& f : all) {
            m.emplace(f.name, f);
        }
        return m;
    }

public:
    // Every function of the dispatch table that writes a table.
    static std::vector<Function> functions() {
        // They write no table: a statement of the user's, a drop, a file.
        const std::set<std::string> noTable = {"RunSQL", "CleanUpDataSources", "CopyRecordsToFile"};
        const std::multimap<std::string, Function> lines = linesByName();
        std::vector<Function> out;
        for (const ZYRPDispatchEntry& e : zyrpDispatchTable) {
            if (e.factory == nullptr || noTable.count(e.functionName) != 0) {
                continue;
            }
            const auto [from, to] = lines.equal_range(e.functionName);
            if (from == to) {
                out.push_back({e.functionName, ""});
            }
            for (auto it = from; it != to; ++it) {
                out.push_back(it->second);
            }
        }
        return out;
    }

protected:
    Job job(const Function& f, const std::string& input, const std::string& output, int option) {
        Job j;
        j.dsn = f.dsn;
        j.function = f.name;
        j.input = input;
        j.output = output;
        j.outputOption = option;
        j.lines = f.lines;
        return j;
    }
    // RPIN, RPBIG and RPVS: "id" = "v" = 1 ... rows, "s" = 'r' and the number.
    void input(const std::string& table, int rows) {
        drop(table);
        sql("CREATE TABLE \"ZYRTEST\".\"" + table +
            "\" (\"id\" INTEGER, \"v\" INTEGER, \"s\" VARCHAR(10))");
        sql("INSERT INTO \"ZYRTEST\".\"" + table +
            "\" SELECT g, g, 'r' || g FROM generate_series(1, " + std::to_string(rows) + ") AS g");
    }
    bool hasId(const std::string& table) {
        return query("SELECT COUNT(*) FROM \"information_schema\".\"columns\" WHERE "
                     "\"table_schema\" = 'ZYRTEST' AND \"table_name\" = '" +
                     table + "' AND \"column_name\" = 'id'") == "1\n";
    }
    // The earlier target: a table of its own shape and rows.
    void earlier(const std::string& table) {
        drop(table);
        sql("CREATE TABLE \"ZYRTEST\".\"" + table + "\" (\"old\" INTEGER)");
        sql("INSERT INTO \"ZYRTEST\".\"" + table + "\" VALUES (7), (8), (9)");
    }
    std::string rows(const std::string& table) {
        return query("SELECT * FROM \"ZYRTEST\".\"" + table + "\" ORDER BY 1");
    }
    // Each CREATE TABLE of RPOLD runs the statements that RPCTL holds at
    // that moment: one trigger for the whole test, set between runs by this
    // test's own connection.
    void installCreateHook() {
        drop("RPCTL");
        sql("CREATE TABLE \"ZYRTEST\".\"RPCTL\" (\"what\" VARCHAR(400))");
        const std::string fn = "zyrtest_replace_hook";
        const std::string out = superuser(
            "CREATE OR REPLACE FUNCTION public.zyrtest_hold_rows() RETURNS trigger LANGUAGE "
            "plpgsql AS $f$ BEGIN PERFORM pg_advisory_lock_shared(" +
            std::to_string(cvLock) + "); RETURN NEW; END $f$;\nCREATE OR REPLACE FUNCTION public." +
            fn +
            "() RETURNS event_trigger LANGUAGE plpgsql AS $f$ DECLARE r record; c record; BEGIN "
            "FOR r IN SELECT * FROM pg_event_trigger_ddl_commands() WHERE command_tag = 'CREATE "
            "TABLE' LOOP IF r.object_identity = '\"ZYRTEST\".\"RPOLD\"' THEN FOR c IN SELECT "
            "\"what\" FROM \"ZYRTEST\".\"RPCTL\" LOOP EXECUTE c.\"what\"; END LOOP; END IF; END "
            "LOOP; END $f$;\nDROP EVENT TRIGGER IF EXISTS " +
            fn + ";\nCREATE EVENT TRIGGER " + fn +
            " ON ddl_command_end WHEN TAG IN ('CREATE TABLE') EXECUTE FUNCTION public." + fn +
            "();");
        EXPECT_EQ(out, "") << out;
        triggers.push_back(fn);
    }
    // What the next CREATE TABLE of RPOLD gets; nothing when empty.
    void onCreate(const std::string& statement) {
        sql("DELETE FROM \"ZYRTEST\".\"RPCTL\"");
        if (!statement.empty()) {
            sql("INSERT INTO \"ZYRTEST\".\"RPCTL\" VALUES ('" + statement + "')");
        }
    }
    // The rows that fail the check are refused while the INSERT executes.
    static std::string refuse(const std::string& check) {
        return "ALTER TABLE \"ZYRTEST\".\"RPOLD\" ADD CHECK (" + check + ")";
    }
    // The rows wait for the advisory lock that this test holds: from the
    // first INSERT on, or from the first row that meets the condition.
    static std::string hold(const std::string& when) {
        return "CREATE TRIGGER zyrtest_hold BEFORE INSERT ON \"ZYRTEST\".\"RPOLD\" FOR EACH " +
               (when.empty() ? std::string("STATEMENT") : "ROW WHEN (" + when + ")") +
               " EXECUTE FUNCTION public.zyrtest_hold_rows()";
    }
    // The inputs, the lookup tables and the creation hook.
    void tables() {
        // A sample seeded alike in every run.
        ZYRPGetRandomSample::setClock([]() -> long { return 1700000000; });
        // The row paths' input is longer than their commit interval, so that a
        // failure and a kill also come after the point where an appending run
        // commits.
        input("RPIN", 50);
        input("RPBIG", 1500);
        input("RPVS", 5);
        drop("RPRNG");
        sql("CREATE TABLE \"ZYRTEST\".\"RPRNG\" (\"b\" INTEGER, \"f\" CHAR(2), \"v\" VARCHAR(10))");
        sql("INSERT INTO \"ZYRTEST\".\"RPRNG\" VALUES (10, '<=', 'A'), (NULL, '  ', 'B')");
        installCreateHook();
    }
    void cleanUp() {
        dropTriggers();
        for (const char* t : {"RPIN", "RPBIG", "RPVS", "RPRNG", "RPNEW", "RPOLD", "RPCTL"}) {
            drop(t);
        }
        superuser("DROP FUNCTION IF EXISTS public.zyrtest_hold_rows();");
    }
    static constexpr long cvLock = 7120125;
};

class ReplaceEach : public ReplaceTest, public ::testing::WithParamInterface<Function> {};

TEST_P(ReplaceEach, RefusedFailedAndKilledRunsKeepTheEarlierTable) {
    const Function& f = GetParam();
    ASSERT_NE(f.lines, "") << f.name << " has no lines in this test";
    tables();
    const std::string late = "\"id\" >= 1200";
    SCOPED_TRACE(f.name + " on " + f.dsn);
    const std::string in = f.dsn == "ZYRDBS1" ? "RPBIG" : "RPIN";
    // What the function gives into a new table.
    drop("RPNEW");
    Outcome fresh = run(job(f, in, "RPNEW", 0));
    ASSERT_EQ(fresh.rc, 0) << fresh.messages;
    const std::string want = rows("RPNEW");
    ASSERT_NE(want, "");
    // The moments of a failure and a kill: the first row, and on a row
    // path (one INSERT a row, periodic commits when appending) a row past
    // the commit interval where the target has one.
    std::vector<std::string> moments = {""};
    if (f.dsn == "ZYRDBS1" && hasId("RPNEW") &&
        query("SELECT COUNT(*) FROM \"ZYRTEST\".\"RPNEW\" WHERE " + late) != "0\n") {
        moments.push_back(late);
    }

    // Its own input as the target: refused, the input whole.
    const std::string before = rows(in);
    Outcome self = run(job(f, in, in, 1));
    EXPECT_LT(self.rc, 0);
    EXPECT_NE(self.messages.find("4713"), std::string::npos) << self.messages;
    EXPECT_EQ(rows(in), before);

    for (const std::string& when : moments) {
        SCOPED_TRACE(when.empty() ? "the first row" : when);
        // The database fails the rows: the earlier table as it was.
        earlier("RPOLD");
        onCreate(refuse(when.empty() ? "false" : "NOT (" + when + ")"));
        Outcome failed = run(job(f, in, "RPOLD", 1));
        onCreate("");
        EXPECT_LT(failed.rc, 0) << failed.messages;
        EXPECT_EQ(rows("RPOLD"), "7\n8\n9\n");

        // Killed while its rows wait: the earlier table as it was.
        earlier("RPOLD");
        onCreate(hold(when.empty() ? "" : "NEW." + when));
        query("SELECT \"pg_catalog\".\"pg_advisory_lock\"(" + std::to_string(cvLock) + ")");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            run(job(f, in, "RPOLD", 1));
            ::_exit(0);
        }
        bool waiting = false;
        for (int i = 0; i < 200000 && !waiting; ++i) {
            waiting = query("SELECT COUNT(*) FROM \"pg_catalog\".\"pg_locks\" WHERE "
                            "\"locktype\" = 'advisory' AND \"objid\" = " +
                            std::to_string(cvLock) + " AND NOT \"granted\"") == "1\n";
        }
        EXPECT_TRUE(waiting) << "the run never reached its rows";
        ::kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        query("SELECT \"pg_catalog\".\"pg_advisory_unlock\"(" + std::to_string(cvLock) + ")");
        onCreate("");
        EXPECT_EQ(rows("RPOLD"), "7\n8\n9\n");
    }

    // A replacing run that ends well: what a new table gets.
    Outcome replaced = run(job(f, in, "RPOLD", 1));
    EXPECT_EQ(replaced.rc, 0) << replaced.messages;
    EXPECT_EQ(rows("RPOLD"), want);
    cleanUp();
}

INSTANTIATE_TEST_SUITE_P(Every, ReplaceEach, ::testing::ValuesIn(ReplaceTest::functions()),
                         [](const ::testing::TestParamInfo<Function>& i) {
                             return i.param.name + (i.param.dsn == "ZYRDBS1" ? "RowPath" : "");
                         });

TEST_F(ReplaceTest, TablesTheRunReadsBesidesItsInputAreRefusedAsTargets) {
    tables();
    // A table the run reads besides its input is not replaced either.
    for (const auto& [name, table] :
         {std::pair<std::string, std::string>{"FilterRecordsUsingAValueSet", "RPVS"},
          {"JoinDataSources", "RPVS"},
          {"MapValues", "RPVS"},
          {"EncodeNonvalidValues", "RPVS"},
          {"DiscretizationUsingRanges", "RPRNG"}}) {
        const Function f = linesByName().find(name)->second;
        const std::string kept = rows(table);
        Outcome lookup = run(job(f, "RPIN", table, 1));
        EXPECT_LT(lookup.rc, 0) << name;
        EXPECT_NE(lookup.messages.find("4713"), std::string::npos) << name << lookup.messages;
        EXPECT_EQ(rows(table), kept) << name;
    }
    cleanUp();
}

} // namespace
