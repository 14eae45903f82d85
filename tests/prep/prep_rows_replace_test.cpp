// Replacing runs (output option 1) keep the earlier target table until its
// successor is complete: a run refused because its target is also a table
// it reads, a run the database fails in the middle of the rows, and a run
// killed while it writes them each leave the earlier table's rows; a run
// that ends well leaves the rows a run into a new table gives.
#include "tests/prep/PrepRowsFixture.h"

#include <signal.h>

namespace {

using namespace preprows;

class ReplaceTest : public RowsTest {
protected:
    struct Function {
        std::string name;
        std::string lines;
    };
    // Functions that write a table from the numbered input, with their own
    // lines.
    static std::vector<Function> functions() {
        const std::string condition = "\"v\" > 10";
        return {
            {"FilterRecords", std::to_string(condition.size()) + "\n" + condition + "\n"},
            {"DiscardRecordsWithMissingValues", "1\nv\n"},
            {"DiscretizationIntoQuantiles", "v\n4\nQ\n"},
            {"EncodeMissingValues", "1\nv\n0\nv_E\n"},
            {"PivotFieldsToRecords", "1\nid\n1\nv\nVALUE\n"},
            {"GroupRecords", "1\nCOUNT(*)\nN\n1\nv\n"},
            {"GetRandomSample", "5\n"},
            {"FilterFields", "1\n1\nv\n"},
            {"FilterRecordsUsingAValueSet", "1\nv\nZYRTEST\nRPVS\nv\n"},
        };
    }
    Job job(const Function& f, const std::string& input, const std::string& output, int option) {
        Job j;
        j.function = f.name;
        j.input = input;
        j.output = output;
        j.outputOption = option;
        j.lines = f.lines;
        return j;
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
    // From the next CREATE TABLE of the target name on, its rows wait for
    // the advisory lock that this test holds.
    void holdInsertsInCreatedTable(const std::string& table) {
        const std::string fn = "zyrtest_hold_" + table;
        const std::string out = superuser(
            "CREATE OR REPLACE FUNCTION public.zyrtest_hold_rows() RETURNS trigger LANGUAGE "
            "plpgsql AS $f$ BEGIN PERFORM pg_advisory_lock_shared(" +
            std::to_string(cvLock) +
            "); RETURN NULL; END $f$;\nCREATE OR REPLACE FUNCTION public." + fn +
            "() RETURNS event_trigger LANGUAGE plpgsql AS $f$ DECLARE r record; BEGIN FOR r IN "
            "SELECT * FROM pg_event_trigger_ddl_commands() WHERE command_tag = 'CREATE TABLE' "
            "LOOP IF r.object_identity = '\"ZYRTEST\".\"" +
            table +
            "\"' THEN EXECUTE 'CREATE TRIGGER zyrtest_hold BEFORE INSERT ON "
            "\"ZYRTEST\".\"" +
            table +
            "\" FOR EACH STATEMENT EXECUTE FUNCTION public.zyrtest_hold_rows()'; END IF; END "
            "LOOP; END $f$;\nDROP EVENT TRIGGER IF EXISTS " +
            fn + ";\nCREATE EVENT TRIGGER " + fn +
            " ON ddl_command_end WHEN TAG IN ('CREATE TABLE') EXECUTE FUNCTION public." + fn +
            "();");
        EXPECT_EQ(out, "") << out;
        triggers.push_back(fn);
    }
    static constexpr long cvLock = 7120125;
};

TEST_F(ReplaceTest, RefusedFailedAndKilledRunsKeepTheEarlierTable) {
    // A sample seeded alike in every run.
    ZYRPGetRandomSample::setClock([]() -> long { return 1700000000; });
    numbered("RPIN", 50);
    numbered("RPVS", 5);
    for (const Function& f : functions()) {
        // What the function gives into a new table.
        drop("RPNEW");
        Outcome fresh = run(job(f, "RPIN", "RPNEW", 0));
        ASSERT_EQ(fresh.rc, 0) << f.name << fresh.messages;
        const std::string want = rows("RPNEW");
        ASSERT_NE(want, "") << f.name;

        // Its own input as the target: refused, the input whole.
        const std::string input = rows("RPIN");
        Outcome self = run(job(f, "RPIN", "RPIN", 1));
        EXPECT_LT(self.rc, 0) << f.name;
        EXPECT_NE(self.messages.find("4713"), std::string::npos) << f.name << self.messages;
        EXPECT_EQ(rows("RPIN"), input) << f.name;

        // The database fails the rows: the earlier table as it was.
        earlier("RPOLD");
        refuseInCreatedTable("RPOLD", "false");
        Outcome failed = run(job(f, "RPIN", "RPOLD", 1));
        dropTriggers();
        EXPECT_LT(failed.rc, 0) << f.name << failed.messages;
        EXPECT_EQ(rows("RPOLD"), "7\n8\n9\n") << f.name;

        // Killed while its rows wait: the earlier table as it was.
        earlier("RPOLD");
        holdInsertsInCreatedTable("RPOLD");
        query("SELECT \"pg_catalog\".\"pg_advisory_lock\"(" + std::to_string(cvLock) + ")");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            run(job(f, "RPIN", "RPOLD", 1));
            ::_exit(0);
        }
        bool waiting = false;
        for (int i = 0; i < 200000 && !waiting; ++i) {
            waiting = query("SELECT COUNT(*) FROM \"pg_catalog\".\"pg_locks\" WHERE "
                            "\"locktype\" = 'advisory' AND \"objid\" = " +
                            std::to_string(cvLock) + " AND NOT \"granted\"") == "1\n";
        }
        EXPECT_TRUE(waiting) << f.name << ": the run never reached its rows";
        ::kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << f.name;
        query("SELECT \"pg_catalog\".\"pg_advisory_unlock\"(" + std::to_string(cvLock) + ")");
        dropTriggers();
        EXPECT_EQ(rows("RPOLD"), "7\n8\n9\n") << f.name;

        // A replacing run that ends well: what a new table gets.
        Outcome replaced = run(job(f, "RPIN", "RPOLD", 1));
        EXPECT_EQ(replaced.rc, 0) << f.name << replaced.messages;
        EXPECT_EQ(rows("RPOLD"), want) << f.name;
    }
    // A table the run reads besides its input is not replaced either.
    const std::string valueSet = rows("RPVS");
    Outcome lookup = run(job(functions().back(), "RPIN", "RPVS", 1));
    EXPECT_LT(lookup.rc, 0);
    EXPECT_NE(lookup.messages.find("4713"), std::string::npos) << lookup.messages;
    EXPECT_EQ(rows("RPVS"), valueSet);
    for (const char* t : {"RPIN", "RPVS", "RPNEW", "RPOLD"}) {
        drop(t);
    }
    superuser("DROP FUNCTION IF EXISTS public.zyrtest_hold_rows();");
}

} // namespace
