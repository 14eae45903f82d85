// The executor's functions run in this process through zyrprep, so that the
// status between execute() and the final record can be read: Run SQL on
// its server, Clean up after its last drop and after a failed one.
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPDispatch.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Runs functions of the executor inside the test process and judges them by the result of
// execute(), by the status file at that moment and by the server's catalog. run() writes the
// parameter file, finds the function by its code and lets its factory read the settings before
// executing it. The fixture's connection creates the tables and views beforehand and looks them up
// in the catalog afterwards. Setup statements are committed one by one, so other connections can
// see their effect.
class PrepInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        char d[] = "/tmp/zyrpinpXXXXXX";
        dir = mkdtemp(d);
        ASSERT_TRUE(SQL_SUCCEEDED(db.connect("ZYRDB").rc));
    }
    void TearDown() override {
        db.close();
        // The message files live in the test directory, so they are moved away before it is
        // deleted.
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        std::filesystem::remove_all(dir);
    }
    void sql(const std::string& text) {
        VantraResult r = db.exec(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.message;
        db.commit();
    }
    // Loads and executes the function; status is the status file after
    // execute(), before the object goes and the final record is written.
    short run(const ParamFile& p, const std::string& code, std::string& status) {
        const std::string file = dir + "/params";
        p.write(file);
        // Static parameter values outlive a run, and one test may run a function twice in this
        // process.
        ZYRMiningParameters::reinitStaticVars();
        std::ifstream in;
        // The stream is handed on to the factory, so it has to stay open until the function object
        // is built.
        EXPECT_EQ(readParamFile(file, in), 0);
        const ZYRPDispatchEntry* entry = zyrpFindFunction(code);
        EXPECT_NE(entry, nullptr);
        short rc = 0;
        std::unique_ptr<ZYRPParameterSettings> function(entry->factory(rc, in));
        EXPECT_EQ(rc, 0) << readFile(dir + "/msg");
        short result = function->execute();
        status = readFile(dir + "/status");
        return result;
    }
    // The name goes into the literal unchanged, so it must not contain a single quote.
    bool exists(const char* name) {
        return db.exec(std::string("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE CREATOR = "
                                   "'ZYRTEST' AND NAME = '") +
                       name + "'")
                   .text() == "1\n";
    }
    std::string dir;
    VantraTestConnection db;
};

TEST_F(PrepInProcess, RunSqlStatusNamesTheServer) {
    sql("DROP TABLE IF EXISTS \"ZYRTEST\".\"RS3\"");
    ParamFile p(dir, "CREATE TABLE \"ZYRTEST\".\"RS3\" (\"A\" INTEGER)");
    std::string status;
    EXPECT_EQ(run(p, "SQL", status), 0) << readFile(dir + "/msg");
    EXPECT_NE(status.find("4871"), std::string::npos) << status;
    EXPECT_NE(status.find("4884"), std::string::npos) << status;
    EXPECT_NE(status.find("ZYRDB"), std::string::npos) << status;
    EXPECT_TRUE(exists("RS3"));
    sql("DROP TABLE IF EXISTS \"ZYRTEST\".\"RS3\"");
}

TEST_F(PrepInProcess, CleanUpStatusAfterDropsAndAfterAFailure) {
    // The view IW4 selects from IT4, so it is dropped before that table and created after it; the
    // server refuses to drop a table that a view still needs.
    auto reset = [&] {
        for (const char* s :
             {"DROP VIEW IF EXISTS \"ZYRTEST\".\"IW4\"", "DROP VIEW IF EXISTS \"ZYRTEST\".\"IV1\"",
              "DROP TABLE IF EXISTS \"ZYRTEST\".\"IT1\"",
              "DROP TABLE IF EXISTS \"ZYRTEST\".\"IT4\"",
              "CREATE TABLE \"ZYRTEST\".\"IT1\" (\"A\" INTEGER)",
              "CREATE TABLE \"ZYRTEST\".\"IT4\" (\"A\" INTEGER)",
              "CREATE VIEW \"ZYRTEST\".\"IV1\" AS SELECT 1 AS \"A\"",
              "CREATE VIEW \"ZYRTEST\".\"IW4\" AS SELECT * FROM \"ZYRTEST\".\"IT4\""}) {
            sql(s);
        }
    };
    reset();
    ParamFile p(dir, "");
    // The text starts with the number of entries, then gives three lines for each: 0, the schema
    // and the name. IT2 is never created, so the run ends with the warning 1 but still goes on to
    // drop IV1.
    p.useFunction("CleanUpDataSources", "3\n0\nZYRTEST\nIT1\n0\nZYRTEST\nIT2\n0\nZYRTEST\nIV1\n");
    std::string status;
    EXPECT_EQ(run(p, "CDS", status), 1) << readFile(dir + "/msg");
    EXPECT_NE(status.find("4871"), std::string::npos) << status;
    EXPECT_NE(status.find("4885"), std::string::npos) << status;
    EXPECT_NE(status.find("ZYRTEST.IV1"), std::string::npos) << status;
    EXPECT_NE(status.find("ZYRDB"), std::string::npos) << status;
    EXPECT_FALSE(exists("IV1"));

    reset();
    // IT1 could be dropped, but IT4 cannot while IW4 depends on it. IT1 must still be there
    // afterwards, so the failure undoes the whole clean-up and not just its own entry.
    p.useFunction("CleanUpDataSources", "2\n0\nZYRTEST\nIT1\n0\nZYRTEST\nIT4\n");
    EXPECT_EQ(run(p, "CDS", status), -2);
    EXPECT_NE(status.find("4872"), std::string::npos) << status;
    EXPECT_NE(status.find("4882"), std::string::npos) << status;
    EXPECT_TRUE(exists("IT1"));
    for (const char* s :
         {"DROP VIEW IF EXISTS \"ZYRTEST\".\"IW4\"", "DROP TABLE IF EXISTS \"ZYRTEST\".\"IT1\"",
          "DROP TABLE IF EXISTS \"ZYRTEST\".\"IT4\""}) {
        sql(s);
    }
}

// Names with quotes reach the catalog and the DROP as they are.
TEST_F(PrepInProcess, CleanUpNamesWithQuotes) {
    // Quotes pass through two layers: the compiler turns \\\" into \", and the shell turns that
    // into a plain quote, so psql receives "O'B" as a quoted name.
    const std::string cmd = vantraDb() +
                            " psql -Atc \"CREATE SCHEMA IF NOT EXISTS "
                            "\\\"O'B\\\" AUTHORIZATION \\\"ZYRTEST\\\"\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Inside a quoted identifier a double quote is written twice, so this table is called A"B.
    sql("DROP TABLE IF EXISTS \"O'B\".\"A\"\"B\"");
    sql("CREATE TABLE \"O'B\".\"A\"\"B\" (\"A\" INTEGER)");
    ParamFile p(dir, "");
    // The parameter file carries the bare names, with no quoting or doubling.
    p.useFunction("CleanUpDataSources", "1\n0\nO'B\nA\"B\n");
    std::string status;
    EXPECT_EQ(run(p, "CDS", status), 0) << readFile(dir + "/msg");
    // In a string literal it is the single quote that is doubled, while the double quote stands as
    // it is.
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE CREATOR = 'O''B' AND NAME = "
                      "'A\"B'")
                  .text(),
              "0\n");
}

} // namespace
