// The embedded-SQL runtime on the Vantra stand-in: the package registry
// (check, bind, rights), host forms of every described type fetched through
// a cursor and inserted back from the same buffers, cursors across commits,
// and what a failed statement undoes.
#include "embsql/zyrptest_package.h"
#include "platform/vantra/embsql/ZYREmbSql.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a package's statements on a live server through the embedded-SQL calls and checks the
// returned codes as well as the rows that reach the tables. The fixture connects, lends its ODBC
// handles to the runtime and binds the package if a probe finds it unusable. A statement is
// prepared under a number and then described, opened, fetched or executed under that same number.
// A descriptor with HostVars behind it carries values from a fetch straight into an insert.
// Results are read over a second connection, which sees committed rows only, so a test commits
// before it reads.
const ZYREmbPackage pkg{ZYRPTEST_CREATOR, ZYRPTEST_PACKAGE, ZYRPTEST_TOKEN};

// The statement stands between double quotes in a shell command, so it may use single quotes but
// no bare double quotes. Error output is merged into the result, so a failing statement shows its
// message in the comparison that follows.
std::string superuser(const std::string& sql) {
    std::string cmd = vantraDb() + " psql -Atc \"" + sql + "\" 2>&1";
    std::string out = commandOutput(cmd);
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// ZYR_BIN_DIR must be set before the call, because a std::string cannot be built from a null
// pointer.
std::string bindFile() {
    return std::string(std::getenv("ZYR_BIN_DIR")) + "/zyrptest.bnd";
}

// The descriptor comes from calloc, so it has to go back through free and not through delete.
struct SqldaFree {
    void operator()(sqlda* d) const { std::free(d); }
};
using Sqlda = std::unique_ptr<sqlda, SqldaFree>;

// Here n counts entries, not columns: a doubled descriptor for 13 columns is asked for with n =
// 26. calloc leaves sqld at 0 until a describe fills it, while sqln states the capacity.
Sqlda newSqlda(int n, bool twice) {
    sqlda* d = static_cast<sqlda*>(std::calloc(1, static_cast<size_t>(zyrSqldaSize(n))));
    // The eye-catcher is eight characters with no terminator; a string copy would write a ninth
    // byte.
    std::memcpy(d->sqldaid, "SQLDA   ", 8);
    if (twice) {
        d->sqldaid[6] = '2';
    }
    d->sqldabc = zyrSqldaSize(n);
    d->sqln = static_cast<int16_t>(n);
    return Sqlda(d);
}

// Host variables in their native forms for the described entries.
struct HostVars {
    // The descriptor points into these buffers, so this object must outlive each fetch or execute
    // that uses the descriptor, and the buffers must not be resized.
    std::vector<std::vector<char>> data;
    // Sized once in the constructor, since sqlind keeps the addresses of single elements.
    std::vector<int16_t> ind;
    // Needs a descriptor that has already been described: sqld gives the number of buffers and the
    // entry gives the length of each.
    explicit HostVars(sqlda& d)
        : data(static_cast<size_t>(d.sqld)), ind(static_cast<size_t>(d.sqld)) {
        for (int i = 0; i < d.sqld; ++i) {
            data[static_cast<size_t>(i)].assign(static_cast<size_t>(zyrEmbHostLength(d, i)), 0);
            d.sqlvar[i].sqldata = data[static_cast<size_t>(i)].data();
            // An odd type code marks a nullable column, as 497 does for an INTEGER whose NOT NULL
            // form is 496. Only those get an indicator.
            d.sqlvar[i].sqlind = (d.sqlvar[i].sqltype & 1) ? &ind[static_cast<size_t>(i)] : nullptr;
        }
    }
};

class EmbSqlRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ASSERT_TRUE(SQL_SUCCEEDED(db.connect("ZYRDB").rc));
        zyrEmbSetConnection(db.env(), db.dbc());
        zyrEmbResetPackages();
        // The COMMIT is a probe that touches no data but needs a usable package, so a bind happens
        // only when the registry entry is absent or does not match.
        if (zyrEmbExecuteImmediate(pkg, "COMMIT") != 0) {
            ASSERT_EQ(zyrEmbBind(bindFile().c_str(), "", " PUBLIC"), 0) << zyrEmbSqlca().sqlerrmc;
        }
    }
    // The runtime still holds the handles of db, which is destroyed after this, so they are
    // withdrawn first.
    void TearDown() override { zyrEmbSetConnection(SQL_NULL_HENV, SQL_NULL_HDBC); }

    // A failed ASSERT leaves this helper only; the calling test goes on.
    void exec(const std::string& sql) {
        ASSERT_EQ(zyrEmbExecuteImmediate(pkg, sql.c_str()), 0)
            << sql << ": " << zyrEmbSqlca().sqlerrmc;
    }
    // Columns come back separated by a blank and rows by a newline, as in "2500 3126250" or
    // "1\n2". The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::string read(const std::string& sql) {
        VantraTestConnection other;
        EXPECT_TRUE(SQL_SUCCEEDED(other.connect("ZYRDB").rc));
        VantraResult r = other.exec(sql);
        EXPECT_TRUE(r.ok()) << sql << ": " << r.message;
        std::string t = r.text();
        while (!t.empty() && t.back() == '\n') {
            t.pop_back();
        }
        return t;
    }

    VantraTestConnection db;
};

TEST_F(EmbSqlRuntime, RegistryCheckBindAndRights) {
    superuser("DELETE FROM zyrvantra.packages WHERE name = 'ZYRPTEST'");
    // The row was deleted over another connection, so the runtime has to be made to look at the
    // registry again.
    zyrEmbResetPackages();
    EXPECT_EQ(zyrEmbExecuteImmediate(pkg, "COMMIT"), ZYREMB_PACKAGE_NOT_FOUND);
    EXPECT_STREQ(zyrEmbSqlca().sqlstate, "51002");
    std::string log = ::testing::TempDir() + "zyrptest.log";
    ASSERT_EQ(zyrEmbBind(bindFile().c_str(), log.c_str(), " PUBLIC"), 0) << zyrEmbSqlca().sqlerrmc;
    EXPECT_EQ(zyrEmbExecuteImmediate(pkg, "COMMIT"), 0);
    EXPECT_EQ(superuser("SELECT creator, token, grantee FROM zyrvantra.packages WHERE name = "
                        "'ZYRPTEST'"),
              std::string("ZYRVNT|") + ZYRPTEST_TOKEN + "|PUBLIC");
    std::remove(log.c_str());

    // A package bound with other sections has another token.
    superuser("UPDATE zyrvantra.packages SET token = 'OLDTOKEN' WHERE name = 'ZYRPTEST'");
    zyrEmbResetPackages();
    EXPECT_EQ(zyrEmbExecuteImmediate(pkg, "COMMIT"), ZYREMB_TOKEN_CONFLICT);
    // No reset follows this bind: the bind itself has to lift the earlier refusal, or the next
    // COMMIT would still fail.
    ASSERT_EQ(zyrEmbBind(bindFile().c_str(), "", " PUBLIC"), 0);
    EXPECT_EQ(zyrEmbExecuteImmediate(pkg, "COMMIT"), 0);

    // Only the bind function writes the registry.
    VantraTestConnection implicit;
    ASSERT_TRUE(SQL_SUCCEEDED(implicit.connectImplicit("ZYRDB").rc));
    VantraResult r = implicit.exec("INSERT INTO \"zyrvantra\".\"packages\" (\"creator\", \"name\", "
                                   "\"token\", \"grantee\") VALUES ('X', 'Y', 'Z', '')");
    // 42501 is the server's state for insufficient privilege.
    EXPECT_EQ(r.state, "42501");

    // A missing bind file binds nothing.
    EXPECT_LT(zyrEmbBind("/nonexistent/zyrptest.bnd", "", " PUBLIC"), 0);
    EXPECT_NE(std::string(zyrEmbSqlca().sqlerrmc).find("/nonexistent/zyrptest.bnd"),
              std::string::npos);
}

TEST_F(EmbSqlRuntime, TwoBindsAtOnceBothSucceed) {
    superuser("DELETE FROM zyrvantra.packages WHERE name = 'ZYRPTEST'");
    // A forked child inherits the parent's connection, and two processes talking over one socket
    // would mix their messages. The runtime therefore lets go of it, and each child opens its own.
    zyrEmbSetConnection(SQL_NULL_HENV, SQL_NULL_HDBC);
    pid_t pids[2];
    for (pid_t& pid : pids) {
        pid = fork();
        if (pid == 0) {
            VantraTestConnection own;
            // Exit code 3 means no connection, 1 a failed bind and 0 success.
            int code = 3;
            if (SQL_SUCCEEDED(own.connect("ZYRDB").rc)) {
                zyrEmbSetConnection(own.env(), own.dbc());
                code = zyrEmbBind(bindFile().c_str(), "", " PUBLIC") == 0 ? 0 : 1;
                zyrEmbSetConnection(SQL_NULL_HENV, SQL_NULL_HDBC);
            }
            own.close();
            // _exit runs no destructors, so the child does not close the inherited db under the
            // parent. For the same reason its own connection is closed by hand above.
            _exit(code);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // One row shows that the two binds ended in a single entry and did not add one each.
    EXPECT_EQ(superuser("SELECT count(*) FROM zyrvantra.packages WHERE name = 'ZYRPTEST'"), "1");
}

TEST_F(EmbSqlRuntime, HostFormsRoundTrip) {
    zyrEmbExecuteImmediate(pkg, "DROP TABLE IF EXISTS \"ZYRTEST\".\"HF\"");
    zyrEmbExecuteImmediate(pkg, "DROP TABLE IF EXISTS \"ZYRTEST\".\"HF2\"");
    const std::string cols =
        "(\"C\" CHAR(5), \"V\" VARCHAR(20), \"T\" TEXT, \"D\" DATE, \"TI\" TIME, \"TS\" TIMESTAMP, "
        "\"F\" DOUBLE PRECISION, \"R\" REAL, \"N\" DECIMAL(5,2), \"BI\" BIGINT, \"I\" INTEGER, "
        "\"S\" SMALLINT, \"B\" BYTEA)";
    exec("CREATE TABLE \"ZYRTEST\".\"HF\" " + cols);
    exec("CREATE TABLE \"ZYRTEST\".\"HF2\" " + cols);
    // Three rows: ordinary values, then empty strings with extreme or negative numbers, then NULL
    // in each column.
    exec("INSERT INTO \"ZYRTEST\".\"HF\" VALUES ('ab', 'x y', 'long text', '2024-02-29', "
         "'13:14:15', '2024-02-29 13:14:15.5', 1.25, 0.5, 12.34, 3000000000, -7, 12, "
         "'\\x00ff10'::bytea)");
    exec("INSERT INTO \"ZYRTEST\".\"HF\" VALUES ('', '', '', '0001-01-01', '00:00:00', "
         "'1999-12-31 23:59:59', -1e300, -2.5, -12.34, -1, 0, -32768, ''::bytea)");
    exec("INSERT INTO \"ZYRTEST\".\"HF\" VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL, NULL, NULL, NULL)");
    ASSERT_EQ(zyrEmbCommit(pkg), 0);

    // The order decides which branch checks which row: -7 comes first, 0 second, and NULL last, as
    // the server sorts NULLs last in ascending order.
    ASSERT_EQ(zyrEmbPrepare(pkg, 1, "SELECT * FROM \"ZYRTEST\".\"HF\" ORDER BY \"I\""), 0);
    // Thirteen plain entries give a warning with state 01005, while the doubled descriptor below,
    // with two entries for each column, gets 0.
    Sqlda single = newSqlda(13, false);
    EXPECT_EQ(zyrEmbDescribe(pkg, 1, single.get()), ZYREMB_DESCRIPTOR_NO_LOB);
    EXPECT_STREQ(zyrEmbSqlca().sqlstate, "01005");
    Sqlda out = newSqlda(26, true);
    ASSERT_EQ(zyrEmbDescribe(pkg, 1, out.get()), 0) << zyrEmbSqlca().sqlerrmc;
    ASSERT_EQ(out->sqld, 13);
    const int16_t types[] = {453, 449, 457, 385, 389, 393, 481, 481, 485, 493, 497, 501, 405};
    // A DECIMAL packs precision and scale into its length: (5 << 8) | 2 is 1282. There are twelve
    // lengths for thirteen columns, so the BYTEA length is not compared.
    const int32_t lens[] = {5, 20, 32700, 10, 8, 26, 8, 4, (5 << 8) | 2, 8, 4, 2};
    for (int i = 0; i < 13; ++i) {
        if (i == 2) {
            EXPECT_TRUE(out->sqlvar[i].sqltype == 457 || out->sqlvar[i].sqltype == 449);
        } else {
            EXPECT_EQ(out->sqlvar[i].sqltype, types[i]) << "column " << i + 1;
        }
        if (i < 12) {
            EXPECT_EQ(out->sqlvar[i].sqllen, lens[i]) << "column " << i + 1;
        }
    }
    // The name is counted and need not end in a zero byte, so its length is passed along.
    EXPECT_EQ(std::string(out->sqlvar[9].sqlname.data, out->sqlvar[9].sqlname.length), "BI");
    HostVars host(*out);

    ASSERT_EQ(zyrEmbPrepare(pkg, 2,
                            "INSERT INTO \"ZYRTEST\".\"HF2\" VALUES (?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?)"),
              0);
    Sqlda none = newSqlda(1, false);
    EXPECT_EQ(zyrEmbDescribe(pkg, 2, none.get()), 0);
    // An INSERT has no result columns, so the describe succeeds with a count of 0.
    EXPECT_EQ(none->sqld, 0);

    ASSERT_EQ(zyrEmbOpen(pkg, 1), 0) << zyrEmbSqlca().sqlerrmc;
    int rows = 0;
    while (zyrEmbFetch(pkg, 1, out.get()) == 0) {
        if (rows == 0) {
            // Packed decimal: the digits 01234 and a sign half-byte fill three bytes. C stands for
            // plus and D for minus, so 12.34 is 01 23 4C and -12.34 is 01 23 4D.
            EXPECT_EQ(std::memcmp(host.data[8].data(), "\x01\x23\x4C", 3), 0);
            int64_t big = 0;
            // The buffer holds plain bytes, so the number is copied out instead of being read
            // through a cast pointer. 3000000000 would not fit in 32 bits.
            std::memcpy(&big, host.data[9].data(), 8);
            EXPECT_EQ(big, 3000000000LL);
            EXPECT_EQ(std::string(host.data[5].data(), 26), "2024-02-29 13:14:15.500000");
            EXPECT_EQ(std::string(host.data[0].data(), 5), "ab   ");
        } else if (rows == 1) {
            EXPECT_EQ(std::memcmp(host.data[8].data(), "\x01\x23\x4D", 3), 0);
        } else {
            // The buffers held the second row until this fetch, so zero bytes show that a NULL
            // clears the old value as well as setting the indicator to -1.
            for (int i = 0; i < 13; ++i) {
                EXPECT_EQ(host.ind[static_cast<size_t>(i)], -1);
                EXPECT_EQ(host.data[static_cast<size_t>(i)],
                          std::vector<char>(host.data[static_cast<size_t>(i)].size(), 0));
            }
        }
        // The descriptor just filled by the fetch is the input here; an indicator of -1 inserts a
        // NULL.
        ASSERT_EQ(zyrEmbExecute(pkg, 2, out.get()), 0) << zyrEmbSqlca().sqlerrmc;
        ++rows;
    }
    // The loop ends on any nonzero code, so this tells the end of the data from an error.
    EXPECT_EQ(zyrEmbSqlca().sqlcode, ZYREMB_NOT_FOUND) << zyrEmbSqlca().sqlerrmc;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(zyrEmbClose(pkg, 1), 0);
    ASSERT_EQ(zyrEmbCommit(pkg), 0);
    // EXCEPT treats NULLs as equal, so the NULL row is compared too. It has to run in both
    // directions, since one alone misses extra rows on the other side, and it drops duplicates,
    // hence the separate count.
    EXPECT_EQ(read("SELECT count(*) FROM (SELECT * FROM \"ZYRTEST\".\"HF\" EXCEPT SELECT * FROM "
                   "\"ZYRTEST\".\"HF2\") a"),
              "0");
    EXPECT_EQ(read("SELECT count(*) FROM (SELECT * FROM \"ZYRTEST\".\"HF2\" EXCEPT SELECT * FROM "
                   "\"ZYRTEST\".\"HF\") a"),
              "0");
    EXPECT_EQ(read("SELECT count(*) FROM \"ZYRTEST\".\"HF2\""), "3");
}

TEST_F(EmbSqlRuntime, CursorSurvivesCommitsAndEmptyResult) {
    zyrEmbExecuteImmediate(pkg, "DROP TABLE IF EXISTS \"ZYRTEST\".\"CS\"");
    zyrEmbExecuteImmediate(pkg, "DROP TABLE IF EXISTS \"ZYRTEST\".\"CD\"");
    exec("CREATE TABLE \"ZYRTEST\".\"CS\" AS SELECT g AS \"A\" FROM generate_series(1, 2500) g");
    exec("CREATE TABLE \"ZYRTEST\".\"CD\" (\"A\" INTEGER)");
    ASSERT_EQ(zyrEmbCommit(pkg), 0);
    ASSERT_EQ(zyrEmbPrepare(pkg, 1, "SELECT \"A\" FROM \"ZYRTEST\".\"CS\" FOR FETCH ONLY"), 0);
    Sqlda out = newSqlda(1, false);
    ASSERT_EQ(zyrEmbDescribe(pkg, 1, out.get()), 0);
    HostVars host(*out);
    ASSERT_EQ(zyrEmbPrepare(pkg, 2, "INSERT INTO \"ZYRTEST\".\"CD\" VALUES (?)"), 0);
    ASSERT_EQ(zyrEmbOpen(pkg, 1), 0);
    int rows = 0;
    while (zyrEmbFetch(pkg, 1, out.get()) == 0) {
        ASSERT_EQ(zyrEmbExecute(pkg, 2, out.get()), 0) << zyrEmbSqlca().sqlerrmc;
        // Commits come after rows 1000 and 2000 with the cursor still open, and the next fetch
        // must go on at row 1001 or 2001. The last 500 rows wait for the commit after the loop.
        if (++rows % 1000 == 0) {
            ASSERT_EQ(zyrEmbCommit(pkg), 0);
        }
    }
    EXPECT_EQ(zyrEmbSqlca().sqlcode, ZYREMB_NOT_FOUND) << zyrEmbSqlca().sqlerrmc;
    EXPECT_EQ(rows, 2500);
    zyrEmbClose(pkg, 1);
    ASSERT_EQ(zyrEmbCommit(pkg), 0);
    // The sum is 2500 * 2501 / 2 = 3126250. It would catch one row read twice and another skipped,
    // which the count alone would not.
    EXPECT_EQ(read("SELECT count(*), sum(\"A\") FROM \"ZYRTEST\".\"CD\""), "2500 3126250");

    // The number 1 is used again for a new statement with the same single INTEGER column, so the
    // descriptor and its buffer still fit.
    ASSERT_EQ(zyrEmbPrepare(pkg, 1, "SELECT \"A\" FROM \"ZYRTEST\".\"CS\" WHERE \"A\" < 0"), 0);
    ASSERT_EQ(zyrEmbOpen(pkg, 1), 0);
    EXPECT_EQ(zyrEmbFetch(pkg, 1, out.get()), ZYREMB_NOT_FOUND);
    EXPECT_STREQ(zyrEmbSqlca().sqlstate, "02000");
    zyrEmbClose(pkg, 1);
}

TEST_F(EmbSqlRuntime, FailedStatementsUndo) {
    zyrEmbExecuteImmediate(pkg, "DROP TABLE IF EXISTS \"ZYRTEST\".\"FS\"");
    exec("CREATE TABLE \"ZYRTEST\".\"FS\" (\"A\" INTEGER CHECK (\"A\" > 0))");
    ASSERT_EQ(zyrEmbCommit(pkg), 0);
    struct Case {
        const char* middle;
        // True for a query that is prepared and described, false for a statement that is executed
        // at once.
        bool describe;
        const char* state;
        // The rows expected after the commit, one to a line.
        const char* stored;
    };
    const Case cases[] = {
        {"INSERT INTO \"ZYRTEST\".\"FS\" VALUES (-1)", false, "23514", "1\n2"},
        // The layer runs every statement in a savepoint of its own, which a
        // syntax error does not lose either.
        {"INSERT INTO \"ZYRTEST\".\"FS\" VALUS (3)", false, "42601", "1\n2"},
        {"SELECT FROM FROM \"ZYRTEST\".\"FS\"", true, "42601", "1\n2"},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM \"ZYRTEST\".\"FS\"");
        ASSERT_EQ(zyrEmbCommit(pkg), 0);
        // This row is still uncommitted when the bad statement fails. Without a savepoint the
        // server would abort the whole transaction, and both this row and the later 2 would be
        // lost.
        exec("INSERT INTO \"ZYRTEST\".\"FS\" VALUES (1)");
        if (c.describe) {
            zyrEmbPrepare(pkg, 3, c.middle);
            Sqlda out = newSqlda(4, false);
            EXPECT_LT(zyrEmbDescribe(pkg, 3, out.get()), 0);
        } else {
            EXPECT_LT(zyrEmbExecuteImmediate(pkg, c.middle), 0);
        }
        EXPECT_STREQ(zyrEmbSqlca().sqlstate, c.state) << c.middle;
        // rfind from position 0 tests for a prefix: the message must start with the state, as in
        // "23514: ".
        EXPECT_EQ(std::string(zyrEmbSqlca().sqlerrmc).rfind(std::string(c.state) + ": ", 0), 0u);
        zyrEmbExecuteImmediate(pkg, "INSERT INTO \"ZYRTEST\".\"FS\" VALUES (2)");
        zyrEmbCommit(pkg);
        EXPECT_EQ(read("SELECT \"A\" FROM \"ZYRTEST\".\"FS\" ORDER BY 1"), c.stored) << c.middle;
    }
}

} // namespace
