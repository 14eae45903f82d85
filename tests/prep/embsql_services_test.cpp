// The executor's embedded-SQL services on the Vantra stand-in: the check and
// bind of the package ZYRPSSQL on the run's connection, and the uniqueness
// and row-count queries.
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPConnectionInfo.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "prep/ZYRPEmbeddedSql.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Drives the services over one live connection per test and judges them by return codes, by the
// message and trace files and by what the server holds. The fixture sends messages to a fresh
// directory, opens the connection and lends it to the embedded runtime. Tests change the registry
// from outside through psql and then reset the runtime's package state, so that the next bind call
// has to look again. The uniqueness and row-count tests bind the package before their first query.
std::string superuser(const std::string& sql) {
    std::string cmd = vantraDb() + " psql -Atc \"" + sql + "\" 2>&1";
    std::string out = commandOutput(cmd);
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

class EmbeddedServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        // mkdtemp writes the final name into this array, so it has to be a writable copy and not a
        // literal.
        char d[] = "/tmp/zyrpsvcXXXXXX";
        dir = mkdtemp(d);
        ZYRMsg::init(nullptr, (dir + "/msg").c_str(), (dir + "/last").c_str(), 1,
                     (dir + "/trc").c_str());
        // The severity is static and would otherwise carry over from an earlier test in the same
        // process.
        ZYRMsg::cvSeverestReturnCode = 0;
        short rc = 0;
        connection = std::make_unique<ZYRPSqlConnection>(
            rc, ZYRPConnectionInfo{"ZYRDB", "ZYRTEST", vantraPassword()});
        ASSERT_EQ(rc, 0);
        zyrpUseEmbeddedConnection(*connection);
        zyrEmbResetPackages();
        // Kept because a test points the variable elsewhere and even unsets it.
        binDir = std::getenv("ZYR_BIN_DIR");
    }
    // The order matters: the runtime gives up the handles before the connection closes, and the
    // message files move to /dev/null before their directory is deleted.
    void TearDown() override {
        setenv("ZYR_BIN_DIR", binDir.c_str(), 1);
        zyrEmbSetConnection(SQL_NULL_HENV, SQL_NULL_HDBC);
        connection.reset();
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        std::filesystem::remove_all(dir);
    }
    // The line starts with the message number and the return code, as in "4790 -2 1". Trailing
    // blanks are cut so that it compares with a plain string.
    std::string lastFirstLine() const {
        std::istringstream in(readFile(dir + "/last"));
        std::string line;
        std::getline(in, line);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return line;
    }
    void exec(const std::string& sql) { ASSERT_EQ(connection->executeSql(sql, 1), 0) << sql; }

    std::string dir, binDir;
    std::unique_ptr<ZYRPSqlConnection> connection;
};

TEST_F(EmbeddedServices, PackageCheckAndBind) {
    superuser("DELETE FROM zyrvantra.packages WHERE name = 'ZYRPSSQL'");
    EXPECT_EQ(bind_zyrpssql_file(), 0) << readFile(dir + "/msg");
    std::string trace = readFile(dir + "/trc");
    EXPECT_NE(trace.find("  File to be bound  = " + binDir +
                         "/zyrpssql.bnd\n  Bind message "
                         "file = \n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(superuser("SELECT grantee, length(token) FROM zyrvantra.packages WHERE name = "
                        "'ZYRPSSQL'"),
              "PUBLIC|8");
    std::string token = superuser("SELECT token FROM zyrvantra.packages WHERE name = 'ZYRPSSQL'");
    // The registered token must be the one written in the bind file, since a mismatch leads to
    // another bind.
    EXPECT_NE(readFile(binDir + "/zyrpssql.bnd").find("token " + token + "\n"), std::string::npos);

    // Bound: no second bind.
    zyrEmbResetPackages();
    EXPECT_EQ(bind_zyrpssql_file(), 0);
    // The trace grows by appending, so cutting off the earlier length leaves only what the second
    // call wrote.
    std::string again = readFile(dir + "/trc").substr(trace.size());
    EXPECT_EQ(again.find("File to be bound"), std::string::npos) << again;

    // Another token is bound again.
    superuser("UPDATE zyrvantra.packages SET token = 'OTHER' WHERE name = 'ZYRPSSQL'");
    zyrEmbResetPackages();
    size_t before = readFile(dir + "/trc").size();
    EXPECT_EQ(bind_zyrpssql_file(), 0);
    EXPECT_NE(readFile(dir + "/trc").substr(before).find("File to be bound"), std::string::npos);
    EXPECT_EQ(superuser("SELECT token FROM zyrvantra.packages WHERE name = 'ZYRPSSQL'"), token);

    // No bind file where ZYR_BIN_DIR points, and no ZYR_BIN_DIR at all.
    superuser("DELETE FROM zyrvantra.packages WHERE name = 'ZYRPSSQL'");
    // The test directory exists but holds no bind file, so the error message must name the full
    // path that was tried.
    setenv("ZYR_BIN_DIR", dir.c_str(), 1);
    zyrEmbResetPackages();
    EXPECT_EQ(bind_zyrpssql_file(), -2);
    EXPECT_EQ(lastFirstLine(), "4790 -2 1");
    EXPECT_NE(readFile(dir + "/last").find(dir + "/zyrpssql.bnd"), std::string::npos);
    unsetenv("ZYR_BIN_DIR");
    ZYRMsg::cvSeverestReturnCode = 0;
    EXPECT_EQ(bind_zyrpssql_file(), -2);
    EXPECT_EQ(lastFirstLine(), "4790 -2 1");
    EXPECT_NE(readFile(dir + "/last").find("ZYR_BIN_DIR"), std::string::npos);
    setenv("ZYR_BIN_DIR", binDir.c_str(), 1);
    // No reset comes before this call: the failed attempts above must not keep a later one from
    // binding.
    EXPECT_EQ(bind_zyrpssql_file(), 0);
}

TEST_F(EmbeddedServices, ColumnUniqueness) {
    ASSERT_EQ(bind_zyrpssql_file(), 0);
    struct Case {
        const char* values; // rows of column A, or "" for an empty table
        // With 1 a single NULL is accepted; with 0 one NULL is enough to make the column not
        // unique.
        int nullsAllowed;
        int unique;
        // Whether message 4791 is expected; of these cases only the empty table gives it.
        bool warning;
    };
    // NULLs count as equal to each other here: two of them are not unique even where NULLs are
    // allowed, unlike in an SQL unique constraint.
    const Case cases[] = {
        {"(1), (2), (3), (NULL)", 1, 1, false},
        {"(1), (2), (3), (NULL)", 0, 0, false},
        {"(1), (1), (2)", 1, 0, false},
        {"", 1, 1, true},
        {"(NULL)", 1, 1, false},
        {"(NULL)", 0, 0, false},
        {"(NULL), (NULL)", 1, 0, false},
    };
    for (const Case& c : cases) {
        exec("DROP TABLE IF EXISTS \"ZYRTEST\".\"U\"");
        exec("CREATE TABLE \"ZYRTEST\".\"U\" (\"A\" INTEGER)");
        // VALUES needs at least one row, so the empty table is simply left as created.
        if (*c.values != '\0') {
            exec(std::string("INSERT INTO \"ZYRTEST\".\"U\" VALUES ") + c.values);
        }
        // The order of the two rows must not decide (20 runs).
        for (int run = 0; run < (std::string(c.values) == "(NULL)" ? 20 : 1); ++run) {
            ZYRMsg::cvSeverestReturnCode = 0;
            // A message left by an earlier run would otherwise be taken for this run's warning.
            std::filesystem::remove(dir + "/last");
            // Preset to a value other than 0, so the check below shows that the call sets it.
            short rc = -9;
            EXPECT_EQ(isColumnUnique(rc, "A", "U", "ZYRTEST", c.nullsAllowed), c.unique)
                << c.values << " flag " << c.nullsAllowed;
            EXPECT_EQ(rc, 0);
            // Comparing two truth values tests both ways: the warning must appear where expected
            // and stay away elsewhere.
            EXPECT_EQ(lastFirstLine() == "4791 1 1", c.warning) << c.values << lastFirstLine();
        }
    }
    short rc = 0;
    // On failure the result is 0, the same as for a column that is not unique, so a caller has to
    // look at rc to tell them apart.
    EXPECT_EQ(isColumnUnique(rc, "A", "NOSUCH", "ZYRTEST", 1), 0);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(lastFirstLine(), "4790 -2 1");
    // The rollback through the package leaves the connection usable.
    EXPECT_EQ(isColumnUnique(rc, "A", "U", "ZYRTEST", 0), 0) << readFile(dir + "/msg");
    EXPECT_EQ(rc, 0);
}

TEST_F(EmbeddedServices, RowCountsIn64Bits) {
    ASSERT_EQ(bind_zyrpssql_file(), 0);
    exec("DROP TABLE IF EXISTS \"ZYRTEST\".\"C\"");
    exec("CREATE TABLE \"ZYRTEST\".\"C\" (\"A\" INTEGER, \"B\" INTEGER)");
    // Of 100 rows, 33 have a NULL in A, 20 in B and 6 in both, which leaves 100 - 33 - 20 + 6 = 53
    // with both values.
    exec("INSERT INTO \"ZYRTEST\".\"C\" SELECT CASE WHEN g % 3 = 0 THEN NULL ELSE g END, "
         "CASE WHEN g % 5 = 0 THEN NULL ELSE g END FROM generate_series(1, 100) g");
    std::vector<std::string> cols{"\"A\"", "\"B\""};
    int64_t count = -1;
    // With a column list, only rows where each listed column has a value count. The names arrive
    // already quoted.
    ASSERT_EQ(countRowsSql(count, "\"ZYRTEST\".\"C\"", &cols), 0) << readFile(dir + "/msg");
    VantraTestConnection other;
    ASSERT_TRUE(SQL_SUCCEEDED(other.connect("ZYRDB").rc));
    EXPECT_EQ(std::to_string(count) + "\n",
              other
                  .exec("SELECT count(*) FROM \"ZYRTEST\".\"C\" WHERE \"A\" IS NOT NULL AND "
                        "\"B\" IS NOT NULL")
                  .text());
    EXPECT_NE(
        readFile(dir + "/trc").find("Output parameters:\n  Row count : " + std::to_string(count)),
        std::string::npos);
    // Without a list the NULLs do not matter and all 100 rows count.
    ASSERT_EQ(countRowsSql(count, "\"ZYRTEST\".\"C\""), 0);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(countRowsSql(count, "\"ZYRTEST\".\"NOSUCH\""), -2);
    EXPECT_EQ(lastFirstLine(), "4790 -2 1");
}

} // namespace
