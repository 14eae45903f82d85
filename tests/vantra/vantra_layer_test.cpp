// The call-level layer's own answers: options and information the driver
// refuses, buffer rules, handle checks, one statement per execution, units
// of work, long texts and values, row sets across a commit.
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Calls the ODBC functions directly and checks return codes, SQLSTATEs, lengths and buffers. The
// tests open their own connections, so they can choose the data source: ZYRDB gives the adapted
// answers, ZYRDBPG the driver's own, and some calls are made on both to show the difference.
// Statement handles come from statement(), must be allocated after connecting, and are freed by
// the test. The SQLSTATE of a failed call is read with state() before the handle is used again.
constexpr SQLUSMALLINT cursorHold = 1250;
constexpr SQLUSMALLINT statementIsolation = 1261;
// The same number as cursorHold without a clash: this one is passed to SQLColAttributes, the other
// to SQLSetStmtOption.
constexpr SQLUSMALLINT distinctType = 1250;

class VantraLayer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadEnvironment()) << "the cluster is not running"; }

    // The caller frees the handle with SQL_DROP. A failure is reported with EXPECT, since ASSERT
    // cannot be used in a function that returns a value.
    SQLHSTMT statement(VantraTestConnection& db) {
        SQLHSTMT s = SQL_NULL_HSTMT;
        EXPECT_EQ(SQLAllocStmt(db.dbc(), &s), SQL_SUCCESS);
        return s;
    }

    // Takes the handle whose diagnostics are wanted, with null handles for the others.
    static std::string state(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
        VantraResult r;
        vantraDiag(env, dbc, stmt, r);
        return r.state;
    }

    // size is what the driver is told and includes the terminator. The buffer starts out full of
    // 'x', so the end of the returned string has to come from the call itself.
    static std::string info(SQLHDBC dbc, SQLUSMALLINT type, SQLSMALLINT size, SQLRETURN& rc) {
        std::vector<char> buffer(size + 1, 'x');
        SQLSMALLINT length = 0;
        rc = SQLGetInfo(dbc, type, buffer.data(), size, &length);
        return buffer.data();
    }
};

TEST_F(VantraLayer, AnswersOfAVantraDataSource) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    SQLRETURN rc;
    EXPECT_EQ(info(db.dbc(), SQL_DBMS_NAME, 18, rc), "Vantra/Unix");
    EXPECT_EQ(rc, SQL_SUCCESS);
    // Ten characters and the terminator fill the 11 bytes exactly. With 6 bytes below, five
    // characters remain and the call warns with 01004.
    EXPECT_EQ(info(db.dbc(), SQL_DBMS_VER, 11, rc), "06.01.0000");
    EXPECT_EQ(rc, SQL_SUCCESS);
    EXPECT_EQ(info(db.dbc(), SQL_DBMS_VER, 6, rc), "06.01");
    EXPECT_EQ(rc, SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(state(SQL_NULL_HENV, db.dbc(), SQL_NULL_HSTMT), "01004");

    SQLHSTMT s = statement(db);
    EXPECT_EQ(SQLSetStmtOption(s, statementIsolation, 1), SQL_SUCCESS);
    EXPECT_EQ(SQLSetStmtOption(s, cursorHold, 1), SQL_SUCCESS);
    EXPECT_EQ(SQLSetStmtOption(s, cursorHold, 0), SQL_SUCCESS);
    ASSERT_EQ(
        SQLPrepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT 1 AS X")), SQL_NTS),
        SQL_SUCCESS);
    // The text and the length start with values that cannot be the answer, so an empty string and
    // a 0 show that the call wrote both.
    char text[258] = "unchanged";
    SQLSMALLINT length = -1;
    SQLLEN number = 0;
    EXPECT_EQ(SQLColAttributes(s, 1, distinctType, text, sizeof text, &length, &number),
              SQL_SUCCESS);
    EXPECT_EQ(std::string(text), "");
    EXPECT_EQ(length, 0);
    // The statement has one column, so column 2 is an invalid index. It has only been prepared,
    // which is enough to ask about columns.
    EXPECT_EQ(SQLColAttributes(s, 2, distinctType, text, sizeof text, &length, &number), SQL_ERROR);
    EXPECT_EQ(state(SQL_NULL_HENV, SQL_NULL_HDBC, s), "07009");
    SQLFreeStmt(s, SQL_DROP);
}

TEST_F(VantraLayer, DataSourcesAndConnectionOptionsPassThrough) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    EXPECT_EQ(SQLSetConnectOption(db.dbc(), SQL_TXN_ISOLATION, SQL_TXN_READ_UNCOMMITTED),
              SQL_SUCCESS);
    EXPECT_TRUE(db.exec("SELECT 1 FOR FETCH ONLY").ok());
    std::vector<std::string> names;
    // The first call starts the list and later ones continue it. Leaving the direction at
    // SQL_FETCH_FIRST would return the first name forever.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[33], description[255];
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        SQLRETURN rc = SQLDataSources(db.env(), direction, name, sizeof name, &nameLength,
                                      description, sizeof description, &descriptionLength);
        if (rc == SQL_NO_DATA_FOUND) {
            break;
        }
        ASSERT_EQ(rc, SQL_SUCCESS);
        names.push_back(reinterpret_cast<char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ZYRDB", "ZYRDBF52", "ZYRDBF5", "ZYRDBS2", "ZYRDBS1",
                                               "ZYRDBPX11", "ZYRDBPX12", "ZYRDBORV", "ZYRDBPG"}));
}

// Makes the calls of AnswersOfAVantraDataSource on the plain data source. The statement options
// that succeed there are refused here with S1C00, and the column attribute with S1092.
TEST_F(VantraLayer, TheDriversOwnAnswersWithoutAVantraProduct) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDBPG").ok());
    SQLRETURN rc;
    EXPECT_EQ(info(db.dbc(), SQL_DBMS_NAME, 18, rc), "PostgreSQL");
    SQLHSTMT s = statement(db);
    EXPECT_EQ(SQLSetStmtOption(s, statementIsolation, 1), SQL_ERROR);
    EXPECT_EQ(state(SQL_NULL_HENV, SQL_NULL_HDBC, s), "S1C00");
    EXPECT_EQ(SQLSetStmtOption(s, cursorHold, 0), SQL_ERROR);
    EXPECT_EQ(state(SQL_NULL_HENV, SQL_NULL_HDBC, s), "S1C00");
    ASSERT_EQ(
        SQLPrepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT 1 AS X")), SQL_NTS),
        SQL_SUCCESS);
    char text[258];
    SQLSMALLINT length = 0;
    SQLLEN number = 0;
    EXPECT_EQ(SQLColAttributes(s, 1, distinctType, text, sizeof text, &length, &number), SQL_ERROR);
    EXPECT_EQ(state(SQL_NULL_HENV, SQL_NULL_HDBC, s), "S1092");
    SQLFreeStmt(s, SQL_DROP);
}

TEST_F(VantraLayer, HandlesAreCheckedAndSmall) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    SQLHSTMT s = statement(db);
    // Values between 1 and 0x7fffffff survive being kept in a signed 32-bit integer.
    for (SQLHANDLE h : {static_cast<SQLHANDLE>(db.env()), static_cast<SQLHANDLE>(db.dbc()),
                        static_cast<SQLHANDLE>(s)}) {
        auto v = reinterpret_cast<std::uintptr_t>(h);
        EXPECT_GT(v, 0u);
        EXPECT_LT(v, 0x80000000u);
    }
    auto* sql = reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT 1"));
    // Values never issued: the layer answers before the driver manager is reached.
    std::vector<SQLHSTMT> never = {reinterpret_cast<SQLHSTMT>(std::uintptr_t{0x7ffffffe}),
                                   reinterpret_cast<SQLHSTMT>(std::uintptr_t{0x12345678}),
                                   reinterpret_cast<SQLHSTMT>(&db)};
    // The third value is the address of a live object, so it is readable memory but no handle. One
    // of the made-up numbers could equal the handle just issued, and that one is skipped.
    for (SQLHSTMT h : never) {
        if (h == s) {
            continue;
        }
        EXPECT_EQ(SQLExecDirect(h, sql, SQL_NTS), SQL_INVALID_HANDLE);
        EXPECT_EQ(SQLFetch(h), SQL_INVALID_HANDLE);
    }
    // A statement handle in a connection's place, and a connection in a statement's.
    SQLHSTMT other = SQL_NULL_HSTMT;
    // A handle is accepted only in the place of its own kind, even though its value was issued.
    EXPECT_EQ(SQLAllocStmt(reinterpret_cast<SQLHDBC>(s), &other), SQL_INVALID_HANDLE);
    EXPECT_EQ(SQLTransact(SQL_NULL_HENV, reinterpret_cast<SQLHDBC>(s), SQL_COMMIT),
              SQL_INVALID_HANDLE);
    EXPECT_EQ(SQLExecDirect(reinterpret_cast<SQLHSTMT>(db.dbc()), sql, SQL_NTS),
              SQL_INVALID_HANDLE);
    // A freed handle.
    EXPECT_EQ(SQLExecDirect(s, sql, SQL_NTS), SQL_SUCCESS);
    EXPECT_EQ(SQLFreeStmt(s, SQL_DROP), SQL_SUCCESS);
    // The same call with the same text succeeded before the drop. SQLError must refuse the freed
    // handle too.
    EXPECT_EQ(SQLExecDirect(s, sql, SQL_NTS), SQL_INVALID_HANDLE);
    SQLCHAR st[6];
    SQLINTEGER native;
    SQLCHAR message[100];
    SQLSMALLINT length;
    EXPECT_EQ(
        SQLError(SQL_NULL_HENV, SQL_NULL_HDBC, s, st, &native, message, sizeof message, &length),
        SQL_INVALID_HANDLE);
    // The connection still works.
    EXPECT_TRUE(db.exec("SELECT 1").ok());
}

TEST_F(VantraLayer, OneStatementPerExecution) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    db.exec("DROP TABLE \"ZYRTEST\".\"KEEP\"");
    ASSERT_TRUE(db.exec("CREATE TABLE \"ZYRTEST\".\"KEEP\" (\"A\" INTEGER)").ok());
    ASSERT_TRUE(db.commit().ok());
    // "SELECT 1;; " is refused although only a blank follows the second semicolon. The third text
    // has a semicolon in a comment, which does not count, and a real one after it, which does.
    for (const char* refused : {"SELECT 1; DROP TABLE \"ZYRTEST\".\"KEEP\"", "SELECT 1;; ",
                                "SELECT 1 /* ; */; DROP TABLE \"ZYRTEST\".\"KEEP\""}) {
        VantraResult r = db.exec(refused);
        EXPECT_EQ(r.rc, SQL_ERROR) << refused;
        EXPECT_EQ(r.state, "42601") << refused;
    }
    // One semicolon at the end is allowed, even with a comment after it, and semicolons within
    // literals and comments end nothing.
    for (const char* accepted :
         {"SELECT 1;", "SELECT ';' FROM \"ZYRTEST\".\"KEEP\"",
          "SELECT 1 /* ; */ FROM \"ZYRTEST\".\"KEEP\"", "SELECT 1; -- end"}) {
        EXPECT_TRUE(db.exec(accepted).ok()) << accepted;
    }
    // Also on the data source without adaptation.
    VantraTestConnection pg;
    ASSERT_TRUE(pg.connect("ZYRDBPG").ok());
    EXPECT_EQ(pg.exec("SELECT 1; DROP TABLE \"ZYRTEST\".\"KEEP\"").state, "42601");
    db.commit();
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'KEEP' AND CREATOR = "
                      "'ZYRTEST'")
                  .text(),
              "1\n");
    db.exec("DROP TABLE \"ZYRTEST\".\"KEEP\"");
    db.commit();
}

TEST_F(VantraLayer, AFailedStatementUndoesOnlyItself) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    db.exec("DROP TABLE \"ZYRTEST\".\"UOW\"");
    ASSERT_TRUE(
        db.exec("CREATE TABLE \"ZYRTEST\".\"UOW\" (\"A\" INTEGER NOT NULL PRIMARY KEY)").ok());
    ASSERT_TRUE(db.commit().ok());
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"UOW\" VALUES (1)").ok());
    EXPECT_EQ(db.exec("INSERT INTO \"ZYRTEST\".\"UOW\" VALUES (1)").state, "23505");
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"UOW\" VALUES (2)").ok());
    ASSERT_TRUE(db.commit().ok());
    // A second connection sees only what was committed, so rows 1 and 2 there show that the failed
    // insert did not take the first one with it.
    VantraTestConnection check;
    ASSERT_TRUE(check.connect("ZYRDB").ok());
    EXPECT_EQ(check.exec("SELECT \"A\" FROM \"ZYRTEST\".\"UOW\" ORDER BY 1").text(), "1\n2\n");
    check.exec("DROP TABLE \"ZYRTEST\".\"UOW\"");
    check.commit();
}

TEST_F(VantraLayer, LongTextsAndLongValues) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    // A text beyond 32767 characters, given with its full length.
    std::string sql = "SELECT LENGTH('" + std::string(40000, 'a') + "') FOR FETCH ONLY";
    EXPECT_EQ(db.exec(sql).text(), "40000\n");
    // A value longer than the 32700 the driver reports is cut with a warning.
    SQLHSTMT s = statement(db);
    const char* q = "SELECT repeat('x', 40000)";
    ASSERT_EQ(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(q)), SQL_NTS),
              SQL_SUCCESS);
    SQLSMALLINT type = 0, digits = 0, nullable = 0, nameLength = 0;
    SQLULEN size = 0;
    SQLCHAR name[64];
    ASSERT_EQ(
        SQLDescribeCol(s, 1, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
        SQL_SUCCESS);
    EXPECT_EQ(size, 32700u);
    // Sized from the description plus a terminator. Of the 40000 characters 32700 fit, and the
    // missing 7300 are what the warning reports.
    std::vector<char> value(size + 1);
    SQLLEN ind = 0;
    SQLBindCol(s, 1, SQL_C_CHAR, value.data(), static_cast<SQLLEN>(value.size()), &ind);
    EXPECT_EQ(SQLFetch(s), SQL_SUCCESS_WITH_INFO);
    EXPECT_EQ(state(SQL_NULL_HENV, SQL_NULL_HDBC, s), "01004");
    EXPECT_EQ(std::string(value.data()).size(), 32700u);
    SQLFreeStmt(s, SQL_DROP);
}

// Row sets of 300 give eight full sets and a last one of 100. The commit comes after the second
// set, with 600 rows read, so the other 1900 must come from a cursor that outlived it.
TEST_F(VantraLayer, RowSetsAcrossACommit) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    SQLHSTMT s = statement(db);
    EXPECT_EQ(SQLSetStmtOption(s, cursorHold, 1), SQL_SUCCESS);
    const char* q = "SELECT g FROM generate_series(1, 2500) AS g ORDER BY 1 FOR FETCH ONLY";
    ASSERT_EQ(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(q)), SQL_NTS),
              SQL_SUCCESS);
    struct Row {
        SQLLEN ind;
        SQLINTEGER value;
    };
    std::vector<Row> rows(300);
    std::vector<SQLUSMALLINT> status(rows.size());
    ASSERT_EQ(SQLSetStmtOption(s, SQL_ROWSET_SIZE, rows.size()), SQL_SUCCESS);
    ASSERT_EQ(SQLSetStmtOption(s, SQL_BIND_TYPE, sizeof(Row)), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(s, 1, SQL_C_LONG, &rows[0].value, 4, &rows[0].ind), SQL_SUCCESS);
    long total = 0, sum = 0;
    for (int set = 0;; ++set) {
        SQLULEN fetched = 0;
        SQLRETURN rc = SQLExtendedFetch(s, SQL_FETCH_NEXT, 0, &fetched, status.data());
        if (rc == SQL_NO_DATA_FOUND) {
            break;
        }
        ASSERT_EQ(rc, SQL_SUCCESS);
        // Runs to fetched and not to the size of the array: after the last set 200 entries still
        // hold values from the set before.
        for (SQLULEN i = 0; i < fetched; ++i) {
            sum += rows[i].value;
        }
        total += static_cast<long>(fetched);
        if (set == 1) {
            ASSERT_TRUE(db.commit().ok());
        }
    }
    EXPECT_EQ(total, 2500);
    EXPECT_EQ(sum, 2500L * 2501L / 2);
    SQLFreeStmt(s, SQL_DROP);
}

// The statement is only prepared, never executed. A NUMERIC without precision is described as a
// double, and its size is left unchecked; that is what the 0 in want means.
TEST_F(VantraLayer, DescriptionsAgreeWithTheCatalog) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    SQLHSTMT s = statement(db);
    const char* q = "SELECT CAST(1.5 AS NUMERIC), CAST(1.5 AS DECIMAL(9, 2)), CAST('x' AS TEXT), "
                    "CAST('y' AS VARCHAR), CAST('z' AS VARCHAR(20)), DATE('2000-01-01')";
    ASSERT_EQ(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(q)), SQL_NTS),
              SQL_SUCCESS);
    struct Want {
        SQLSMALLINT type;
        SQLULEN size;
    } want[] = {{SQL_DOUBLE, 0},      {SQL_NUMERIC, 9},  {SQL_LONGVARCHAR, 32700},
                {SQL_VARCHAR, 32700}, {SQL_VARCHAR, 20}, {SQL_TYPE_DATE, 10}};
    for (SQLUSMALLINT c = 1; c <= 6; ++c) {
        SQLSMALLINT type = 0, digits = 0, nullable = 0, nameLength = 0;
        SQLULEN size = 0;
        SQLCHAR name[64];
        ASSERT_EQ(
            SQLDescribeCol(s, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable),
            SQL_SUCCESS);
        // Dates are described by the code of an environment from SQLAllocEnv.
        EXPECT_EQ(type, want[c - 1].type == SQL_TYPE_DATE ? SQL_DATE : want[c - 1].type) << c;
        if (want[c - 1].size != 0) {
            EXPECT_EQ(size, want[c - 1].size) << c;
        }
    }
    SQLFreeStmt(s, SQL_DROP);
}

// One execution inserts three rows. The number of rows has to be set with SQLParamOptions before
// SQLExecute.
TEST_F(VantraLayer, ArraysOfParameters) {
    VantraTestConnection db;
    ASSERT_TRUE(db.connect("ZYRDB").ok());
    db.exec("DROP TABLE \"ZYRTEST\".\"PAR\"");
    ASSERT_TRUE(db.exec("CREATE TABLE \"ZYRTEST\".\"PAR\" (\"X\" DOUBLE, \"S\" VARCHAR(8))").ok());
    SQLHSTMT s = statement(db);
    const char* insert = "INSERT INTO \"ZYRTEST\".\"PAR\" (\"X\", \"S\" ) VALUES ( ?, ? )";
    ASSERT_EQ(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(insert)), SQL_NTS),
              SQL_SUCCESS);
    // Column-wise: an indicator array and a value array per column.
    double x[3] = {1.5, 0, -2.25};
    SQLLEN xInd[3] = {8, SQL_NULL_DATA, 8};
    // The elements are 9 bytes apart, eight characters and a terminator, and the same 9 is given
    // to SQLBindParameter as the step. The third text is ignored because its indicator says NULL.
    char str[3][9] = {"a", "bc", ""};
    SQLLEN sInd[3] = {SQL_NTS, SQL_NTS, SQL_NULL_DATA};
    ASSERT_EQ(SQLBindParameter(s, 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 8, 0, x, 8, xInd),
              SQL_SUCCESS);
    ASSERT_EQ(SQLBindParameter(s, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, str, 9, sInd),
              SQL_SUCCESS);
    SQLULEN processed = 0;
    ASSERT_EQ(SQLParamOptions(s, 3, &processed), SQL_SUCCESS);
    ASSERT_EQ(SQLExecute(s), SQL_SUCCESS);
    EXPECT_EQ(processed, 3u);
    SQLFreeStmt(s, SQL_DROP);
    ASSERT_TRUE(db.commit().ok());
    // PostgreSQL sorts NULL after all values in ascending order, so the row without an X comes
    // last.
    EXPECT_EQ(db.exec("SELECT \"X\", \"S\" FROM \"ZYRTEST\".\"PAR\" ORDER BY 1").text(),
              "-2.25 NULL\n1.5 a\nNULL bc\n");
    db.exec("DROP TABLE \"ZYRTEST\".\"PAR\"");
    db.commit();
}

TEST_F(VantraLayer, ConnectsWithoutCredentialsAsTheProcessUser) {
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    // Two ways to give no credentials, leaving them out and passing empty strings, must both end
    // up as the user the process runs under.
    for (bool empty : {false, true}) {
        VantraTestConnection db;
        VantraResult r = empty ? db.connectAs("ZYRDB", "", "") : db.connectImplicit("ZYRDB");
        ASSERT_TRUE(r.ok()) << r.state << " " << r.message;
        char user[129] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQLGetInfo(db.dbc(), SQL_USER_NAME, user, sizeof user, &length), SQL_SUCCESS);
        EXPECT_EQ(std::string(user), me->pw_name);
    }
    VantraTestConnection wrong;
    // A user name that is given is not replaced by the process user, so the wrong password makes
    // the connection fail.
    EXPECT_EQ(wrong.connectAs("ZYRDB", "ZYRTEST", "not the password").state, "08001");
}

} // namespace
