// The managers' statements on the Vantra stand-in: the return-code rule with
// every outcome the layer produces, statement execution with its units of
// work, rendered values run in SQL, and the cached current user.
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbSVSVersion1.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A release that must not commit.
class AvoidingF6 : public ZYRPDbFerronVersion6 {
public:
    // With this set, executeSql ignores a commit flag of 1. UnitsOfWork checks that such a call
    // still returns 0 but traces no COMMIT.
    AvoidingF6(long henv, long hdbc) : ZYRPDbFerronVersion6(henv, hdbc) { ivAvoidCommits = 1; }
};

// The managers under test work on the handles of db, so their statements and those of db share one
// unit of work. db.run, db.tryRun and db.query each commit, and so would make a manager's pending
// rows permanent; use seen() to ask what the manager itself has committed.
class PDbExec : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the test body but not TearDown, which then drops a table with
        // an empty name; tryRun disregards that outcome.
        ASSERT_TRUE(db.open("ZYRDB")) << "the cluster is not running";
        table = pdbName("T");
        // A run that broke off may have left the table behind, and CREATE TABLE would then fail.
        // When there is no such table, the DROP fails and tryRun lets it pass.
        db.tryRun("DROP TABLE " + pdbQualified(table));
        db.run("CREATE TABLE " + pdbQualified(table) + " (\"ID\" INTEGER, \"V\" VARCHAR(40000))");
    }
    void TearDown() override { db.tryRun("DROP TABLE " + pdbQualified(table)); }

    // Rows of the table as a second connection sees them.
    std::string seen() {
        // A fresh connection sees committed rows only, so an insert still pending on db does not
        // show. The text has one line for each row, such as "3\n5\n", and is empty when nothing
        // was committed.
        PDbConnection other;
        EXPECT_TRUE(other.open("ZYRDB"));
        return other.query("SELECT \"ID\" FROM " + pdbQualified(table) + " ORDER BY \"ID\"").text();
    }

    PDbConnection db;
    std::string table;
};

} // namespace

TEST_F(PDbExec, ReturnCodeRule) {
    const long env = db.henv(), dbc = db.hdbc();
    struct Case {
        const char* name;
        short result;
        const char* message; // start of the message line, or null for none
    };
    // Each case opens its own log, so the messages counted here come from that case alone. The log
    // is passed by reference and the call under test is an argument, so it has already written its
    // message when the body runs. An ASSERT in the lambda leaves only the lambda; the cases after
    // it still run.
    auto check = [](const Case& c, short got, const PDbTestLog& log) {
        EXPECT_EQ(got, c.result) << c.name;
        std::vector<std::string> m = log.messages();
        if (c.message == nullptr) {
            EXPECT_TRUE(m.empty()) << c.name << ": " << log.messageText();
        } else {
            ASSERT_EQ(m.size(), 1u) << c.name << ": " << log.messageText();
            // rfind with position 0 can match at the start only. The text after the prefix is left
            // open.
            EXPECT_EQ(m[0].rfind(c.message, 0), 0u) << c.name << ": " << m[0];
        }
    };
    {
        PDbTestLog log(0);
        check({"success", 0, nullptr}, processSQLRETURN(env, dbc, SQL_SUCCESS, 0), log);
    }
    {
        PDbTestLog log(0);
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        // The code to classify comes from a real call, which also proves that the layer rejects
        // pdbBadHandle.
        SQLRETURN r = SQLAllocStmt(zyrpCliHandle(pdbBadHandle), &stmt);
        EXPECT_EQ(r, SQL_INVALID_HANDLE);
        check({"invalid handle", -2, "4795 (E) Processing Library: "},
              processSQLRETURN(pdbBadHandle, pdbBadHandle, r, 0), log);
    }
    {
        PDbTestLog log(0);
        // No data counts as an error here: -2 and a message of its own, not a quiet 0.
        check({"no data", -2, "4796 (E) Processing Library: "},
              processSQLRETURN(env, dbc, SQL_NO_DATA_FOUND, 0), log);
    }
    {
        PDbTestLog log(0);
        // Six bytes hold five characters and the terminator, too few for the version text. The
        // truncation yields SQL_SUCCESS_WITH_INFO with SQLSTATE 01004, a warning that needs no
        // table.
        SQLCHAR version[6];
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetInfo(db.raw().dbc(), SQL_DBMS_VER, version, sizeof(version), &length);
        EXPECT_EQ(r, SQL_SUCCESS_WITH_INFO);
        check({"warning", 0, "2303 (W) Processing Library: "}, processSQLRETURN(env, dbc, r, 0),
              log);
        std::vector<std::string> inserts = log.lastInserts();
        EXPECT_EQ(inserts.at(0), "01004");
        EXPECT_FALSE(inserts.at(1).empty());
    }
    {
        PDbTestLog log(0);
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        ASSERT_EQ(SQLAllocStmt(db.raw().dbc(), &stmt), SQL_SUCCESS);
        std::string sql = "SELECT * FROM " + pdbQualified(pdbName("MISSING"));
        SQLRETURN r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
        EXPECT_EQ(r, SQL_ERROR);
        // The diagnostic belongs to the statement handle, so the rule has to run before
        // SQLFreeStmt drops that handle.
        check({"error", -2, "2303 (E) Processing Library: "},
              processSQLRETURN(env, dbc, r, zyrpLongHandle(stmt)), log);
        EXPECT_EQ(log.lastInserts().at(0), "42P01");
        SQLFreeStmt(stmt, SQL_DROP);
        // Autocommit is off, so the failed SELECT leaves a unit of work open that the cases below
        // would otherwise inherit.
        db.raw().rollback();
    }
    // Both codes send the rule to fetch a diagnostic, which these handles cannot give. Even the
    // warning code, which gave 0 above, then ends in -2.
    for (short rc : {SQL_ERROR, SQL_SUCCESS_WITH_INFO}) {
        PDbTestLog log(0);
        check({"never-issued handles", -2, "4794 (E) Processing Library: "},
              processSQLRETURN(pdbBadHandle, pdbBadHandle, rc, pdbBadHandle), log);
    }
    {
        PDbTestLog log(0);
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        ASSERT_EQ(SQLAllocStmt(db.raw().dbc(), &stmt), SQL_SUCCESS);
        // A newly allocated statement has no diagnostic to report. The result is still -2, so a
        // caller cannot take -2 as proof that a message was written.
        check({"error without a diagnostic", -2, nullptr},
              processSQLRETURN(env, dbc, SQL_ERROR, zyrpLongHandle(stmt)), log);
        SQLFreeStmt(stmt, SQL_DROP);
    }
    for (short rc : {2, 99}) {
        PDbTestLog log(0);
        check({"other code", -2, nullptr}, processSQLRETURN(env, dbc, rc, 0), log);
    }
    {
        PDbTestLog log(0);
        // Stands in for the routine that reads diagnostics. The handles passed with it are valid,
        // which sets this case apart from the 4794 one.
        auto failing = [](SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                          SQLSMALLINT*) -> SQLRETURN { return SQL_ERROR; };
        check({"reading the diagnostic fails", -2, "4793 (E) Processing Library: "},
              processSQLRETURNUsing(failing, env, dbc, SQL_ERROR, 0), log);
    }
}

TEST_F(PDbExec, ExecuteTracesItsInputAndResult) {
    // Tests that read the trace open the log with 1; with 0 they look at messages only.
    PDbTestLog log(1);
    ZYRPDbFerronVersion6 m(db.henv(), db.hdbc());
    const std::string sql = "INSERT INTO " + pdbQualified(table) + " VALUES (1, 'a')";
    EXPECT_EQ(m.executeSql(sql, 0), 0);
    const std::string t = log.trace();
    // The block is compared as one string, so its order and spacing are fixed. The ddl() helper of
    // the mainframe tests cuts statements out of this same layout.
    EXPECT_NE(t.find("ZYRPDbManager::executeSql: Input parameters:\n  SQL statement = " + sql +
                     "\n  Commit flag   = 0"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("ZYRPDbManager::executeSql: Return code = 0"), std::string::npos);
    // Commit flag 0 left the insert pending on the connection of db.
    m.doRollback();
}

TEST_F(PDbExec, UnitsOfWork) {
    const std::string insert = "INSERT INTO " + pdbQualified(table) + " VALUES ";
    {
        // A failing statement loses the whole unit of work.
        PDbTestLog log(1);
        ZYRPDbFerronVersion6 m(db.henv(), db.hdbc());
        EXPECT_EQ(m.executeSql(insert + "(1, 'a')", 0), 0);
        // The manager rolls back by itself when a statement fails. Row 1 had been inserted with
        // result 0 and is lost all the same, so a caller has to repeat the whole unit and not just
        // the failed statement.
        EXPECT_EQ(
            m.executeSql("INSERT INTO " + pdbQualified(pdbName("MISSING")) + " VALUES (2)", 0), -2);
        EXPECT_EQ(log.traceCount("Call to SQLExecDirect failed."), 1);
        EXPECT_EQ(log.traceCount("ZYRPDbManager::doRollback: ROLLBACK being issued."), 1);
        EXPECT_EQ(seen(), "");
    }
    {
        PDbTestLog log(1);
        ZYRPDbFerronVersion6 m(db.henv(), db.hdbc());
        EXPECT_EQ(m.executeSql(insert + "(3, 'c')", 1), 0);
        EXPECT_EQ(log.traceCount("COMMIT being issued."), 1);
        EXPECT_EQ(seen(), "3\n");
    }
    {
        PDbTestLog log(1);
        AvoidingF6 m(db.henv(), db.hdbc());
        EXPECT_EQ(m.executeSql(insert + "(4, 'd')", 1), 0);
        EXPECT_EQ(log.traceCount("COMMIT being issued."), 0);
        EXPECT_EQ(seen(), "3\n");
        // Without this rollback, row 4 would stay pending on the shared connection, and the commit
        // in the next block would make it permanent: seen() would give "3\n4\n5\n".
        m.doRollback();
    }
    {
        // The driver warns on dropping what is not there: the warning is
        // reported, the commit still runs.
        PDbTestLog log(1);
        ZYRPDbFerronVersion6 m(db.henv(), db.hdbc());
        EXPECT_EQ(m.executeSql(insert + "(5, 'e')", 0), 0);
        // Row 5 is still pending from the call before. The commit flag of this DROP is what makes
        // it permanent, although the DROP itself only earned a warning.
        EXPECT_EQ(m.executeSql("DROP TABLE IF EXISTS " + pdbQualified(pdbName("NONE")), 1), 0);
        std::vector<std::string> msgs = log.messages();
        ASSERT_EQ(msgs.size(), 1u) << log.messageText();
        EXPECT_EQ(msgs[0].rfind("2303 (W) Processing Library: ", 0), 0u);
        EXPECT_EQ(log.traceCount("COMMIT being issued."), 1);
        EXPECT_EQ(seen(), "3\n5\n");
    }
}

TEST_F(PDbExec, LongStatement) {
    PDbTestLog log(0);
    ZYRPDbFerronVersion6 m(db.henv(), db.hdbc());
    // Fills the column to its declared length. If the statement text were cut anywhere on its way,
    // the closing quote would be missing and the INSERT would fail.
    const std::string value(40000, 'x');
    EXPECT_EQ(
        m.executeSql("INSERT INTO " + pdbQualified(table) + " VALUES (1, '" + value + "')", 1), 0);
    EXPECT_EQ(db.query("SELECT length(\"V\") FROM " + pdbQualified(table)).text(), "40000\n");
}

TEST_F(PDbExec, NeverIssuedConnection) {
    PDbTestLog log(1);
    // The constructor takes the handles unchecked; the failure appears with the first statement
    // that has to be allocated.
    ZYRPDbFerronVersion6 m(pdbBadHandle, pdbBadHandle);
    EXPECT_EQ(m.executeSql("VALUES (1)", 1), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{4795});
    // The two trace lines must follow each other directly, so no rollback is traced between the
    // failed allocation and the return.
    EXPECT_NE(log.trace().find("ZYRPDbManager::executeSql: Call to SQLAllocStmt failed.\n"
                               "4891 (T) Processing Library: ZYRPDbManager::executeSql: Return "
                               "code = -2"),
              std::string::npos)
        << log.trace();
}

TEST_F(PDbExec, RenderedValuesRun) {
    PDbTestLog log(0);
    ZYRPDbFerronVersion6 m(db.henv(), db.hdbc());
    const std::string dates = pdbName("D");
    db.tryRun("DROP TABLE " + pdbQualified(dates));
    db.run("CREATE TABLE " + pdbQualified(dates) + " (\"D\" DATE, \"N\" VARCHAR(20))");
    // The quote has to be escaped for the INSERT to parse. The two trailing blanks must not keep
    // the comparison with "O'Neil" further down from finding the row.
    db.run("INSERT INTO " + pdbQualified(dates) + " VALUES (DATE('1999-12-31'), " +
           m.asSQLConstant("O'Neil  ", ZYRP_VARCHAR) + ")");
    // A DATE column described as a numeric field with a double as its C type, which is why it is
    // selected as a day number.
    ZYRVantraColumnDescr dOld("D", "DATE", nullptr, nullptr, 'Y', 10, 0, ZYR_FT_NUMERIC, 8,
                              SQL_C_DOUBLE, SQL_DATE);
    EXPECT_EQ(m.asColumnExpression(&dOld), "DAYS (\"D\")");
    // 730119 is the proleptic Gregorian ordinal of 1999-12-31 (Python's
    // date(1999, 12, 31).toordinal()).
    EXPECT_EQ(
        db.query("SELECT " + m.asColumnExpression(&dOld) + " FROM " + pdbQualified(dates)).text(),
        "730119\n");
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM " + pdbQualified(dates) +
                       " WHERE \"D\" = " + m.asCompatibleValue("1999-12-31", ZYRP_DATE) +
                       " AND \"N\" = " + m.asCompatibleValue("O'Neil", ZYRP_VARCHAR))
                  .text(),
              "1\n");
    // A value that is no number stays one literal: the comparison fails
    // cleanly instead of widening the condition.
    VantraResult r = db.query("SELECT COUNT(*) FROM " + pdbQualified(dates) +
                              " WHERE \"N\" = " + m.asSQLConstant("x' OR '1'='1", ZYRP_VARCHAR));
    // Were the quotes not escaped, the condition would read "N" = 'x' OR '1'='1' and count the one
    // row.
    EXPECT_EQ(r.text(), "0\n");
    db.tryRun("DROP TABLE " + pdbQualified(dates));
}

TEST_F(PDbExec, CurrentUser) {
    {
        PDbTestLog log(1);
        ZYRPDbSVSVersion1 m(db.henv(), db.hdbc());
        std::string user;
        EXPECT_EQ(m.getCurrentUser(user), 0);
        EXPECT_EQ(user, pdbSchema());
        // The second call is answered from the cache: two calls, but updateCurrentUser is traced
        // once.
        EXPECT_EQ(m.getCurrentUser(user), 0);
        EXPECT_EQ(log.traceCount("ZYRPDbManager::updateCurrentUser: Return code = 0 ..Current "
                                 "user (" +
                                 pdbSchema() + ")"),
                  1);
    }
    {
        PDbTestLog log(1);
        ZYRPDbSVSVersion1 m(pdbBadHandle, pdbBadHandle);
        std::string user = "before";
        EXPECT_EQ(m.getCurrentUser(user), -2);
        // A failure is not cached. Each call asks the driver again, hence two failure lines, and
        // the caller's string keeps its old value.
        EXPECT_EQ(m.getCurrentUser(user), -2);
        EXPECT_EQ(user, "before");
        EXPECT_EQ(log.traceCount("Call to SQLGetInfo for SQL_USER_NAME failed."), 2);
        EXPECT_NE(m.asDebugInfo().find("  Current User() \n"), std::string::npos);
    }
}
