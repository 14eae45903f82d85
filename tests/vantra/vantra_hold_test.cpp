// The stand-in against hostile and careless statements: texts that try to
// smuggle a second statement past the one-statement rule, numbers that do
// not fit a rewritten clause, statements that end in a comment, and seeded
// samples read beside another scan.
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sends statements to a Vantra data source and checks the result text, the SQLSTATE and what the
// catalogs say afterwards. A test gets its own fixture and with it its own connection db to ZYRDB,
// which SetUp opens. Tables come from table(), which commits them, so a later rollback undoes only
// the work done since. Tests that compare data sources or need other session settings open further
// connections, and these see only what has been committed. StrictNumbers builds on the same
// fixture and adds a statement handle with an open query.
class VantraHold : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests use db without
    // checking the connection again.
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ASSERT_TRUE(db.connect("ZYRDB").ok());
    }

    // A fresh committed table "ZYRTEST".<name> made by the given statement.
    void table(const std::string& name, const std::string& create) {
        // The result is ignored because the table is normally absent and the DROP then fails. The
        // DROP clears what an interrupted run may have left behind.
        db.exec("DROP TABLE \"ZYRTEST\".\"" + name + "\"");
        db.commit();
        ASSERT_TRUE(db.exec(create).ok()) << create;
        ASSERT_TRUE(db.commit().ok());
    }

    // The rollback first drops whatever db has not committed, so the count reflects committed
    // state. One row with one column reads as "1\n" in text(), and a table that is gone would give
    // "0\n".
    bool exists(const std::string& name) {
        db.rollback();
        return db.exec("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = '" + name +
                       "' AND CREATOR = 'ZYRTEST'")
                   .text() == "1\n";
    }

    VantraTestConnection db;
};

// The texts pair a harmless SELECT with a DROP of HOLDKEEP. Two things must hold: the execution is
// refused with 42601, and the table is still in the catalog after both data sources have had the
// text.
TEST_F(VantraHold, SecondStatementsHiddenFromTheCheckAreRefused) {
    table("HOLDKEEP", "CREATE TABLE \"ZYRTEST\".\"HOLDKEEP\" (\"A\" INTEGER)");
    const std::string drop = "DROP TABLE \"ZYRTEST\".\"HOLDKEEP\"";
    // Take SELECT 'x\' ' ; DROP ...; -- '. With standard strings the first literal ends right
    // after the backslash, and the rest, DROP included, is a second literal, so there is one
    // statement. With backslash escapes the first literal is x' and a blank, the semicolon then
    // ends the SELECT, the DROP is live, and the comment swallows the last quote.
    for (const std::string& text : {
             // The server ends a line comment at a carriage return too.
             "SELECT 42 --x\r; " + drop,
             // A session without standard strings reads \' as a quote.
             "SELECT 'x\\' ' ; " + drop + "; -- '",
             "SELECT N'x\\' ' ; " + drop + "; -- '",
         }) {
        for (const char* dsn : {"ZYRDB", "ZYRDBPG"}) {
            VantraTestConnection c;
            ASSERT_TRUE(c.connect(dsn).ok());
            // Puts the session into the mode where a backslash escapes a quote. The connection is
            // new in every pass, so the setting never reaches db.
            c.exec("SET standard_conforming_strings = off");
            VantraResult r = c.exec(text);
            EXPECT_EQ(r.rc, SQL_ERROR) << dsn << ": " << text;
            EXPECT_EQ(r.state, "42601") << dsn << ": " << text;
            // If the DROP had run, this commit would make it visible to db, which looks from
            // another connection. Without it the check below could miss the loss.
            c.commit();
        }
        EXPECT_TRUE(exists("HOLDKEEP")) << text;
    }
    // One statement under both readings still runs, and a carriage return
    // inside a literal is no comment end.
    for (const std::string& text : {std::string("SELECT 'a\\b', ';' FROM \"ZYRTEST\".\"HOLDKEEP\""),
                                    std::string("SELECT 'x\r\n; y' FROM \"ZYRTEST\".\"HOLDKEEP\""),
                                    std::string("SELECT 1 -- a\r\n")}) {
        EXPECT_TRUE(db.exec(text).ok()) << text;
    }
    db.exec(drop);
    db.commit();
}

// Two kinds of bad PCTFREE are tried: a number too large for a 64-bit integer, and 101, which any
// integer type holds but which is no percentage. Both must come back as an ordinary 42601. The
// later CREATE INDEX reuses the name PCTI, so it also shows that neither refused attempt left an
// index behind.
TEST_F(VantraHold, AnOversizedClauseNumberIsAnSqlErrorNotAnAbort) {
    db.exec("DROP TABLE \"ZYRTEST\".\"PCT\"");
    db.commit();
    ASSERT_TRUE(db.exec("CREATE TABLE \"ZYRTEST\".\"PCT\" (\"A\" INTEGER)").ok());
    for (const char* pct : {"99999999999999999999999", "101"}) {
        VantraResult r = db.exec(std::string("CREATE INDEX \"ZYRTEST\".\"PCTI\" ON "
                                             "\"ZYRTEST\".\"PCT\" (\"A\") PCTFREE ") +
                                 pct);
        EXPECT_EQ(r.rc, SQL_ERROR) << pct;
        EXPECT_EQ(r.state, "42601") << pct;
    }
    // The process and the connection go on.
    EXPECT_TRUE(db.exec("CREATE INDEX \"ZYRTEST\".\"PCTI\" ON \"ZYRTEST\".\"PCT\" (\"A\") "
                        "PCTFREE 10")
                    .ok());
    // The table was never committed, so the rollback removes it along with the index and no DROP
    // is needed.
    db.rollback();
}

// The text ends inside the comment, with no line break. Anything appended to it on the same line
// would become part of the comment, so the value 7 is checked as well as the success.
TEST_F(VantraHold, AStatementEndingInALineCommentRuns) {
    for (const char* dsn : {"ZYRDB", "ZYRDBPG"}) {
        VantraTestConnection c;
        ASSERT_TRUE(c.connect(dsn).ok());
        VantraResult r = c.exec("SELECT 7 AS \"N\" -- the answer");
        EXPECT_TRUE(r.ok()) << dsn << ": " << r.message;
        EXPECT_EQ(r.text(), "7\n") << dsn;
    }
}

// The count and the sum of K act as a fingerprint of the rows that were chosen. PostgreSQL may
// start a sequential scan of a large table at the place another scan has reached. The rows would
// then meet the seeded numbers in a different order and another sample would come out.
TEST_F(VantraHold, ASeededSampleIsTheSameBesideAConcurrentScan) {
    // The padding makes the table large: 100000 rows of 500 bytes are about 50 MB, well past what
    // a small table would show.
    table("SAMPLE", "CREATE TABLE \"ZYRTEST\".\"SAMPLE\" (\"K\" INTEGER, \"PAD\" CHAR(500))");
    ASSERT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SAMPLE\" SELECT g, 'x' FROM "
                        "generate_series(1, 100000) g")
                    .ok());
    ASSERT_TRUE(db.commit().ok());
    // RAND(7) is computed for the rows in the inner query and filtered outside it. With a limit of
    // 0.25 about 25000 of the 100000 rows remain.
    const std::string sample = "SELECT COUNT(*), SUM(\"K\") FROM (SELECT \"K\", RAND(7) AS R FROM "
                               "\"ZYRTEST\".\"SAMPLE\") S WHERE R <= 0.25";
    const std::string first = db.exec(sample).text();
    // Guards the comparison below, where two empty answers would count as equal.
    ASSERT_NE(first, "");
    // A scan of the same table held open midway, in the same unit of work.
    ASSERT_TRUE(db.exec("DECLARE HELD CURSOR FOR SELECT \"K\" FROM \"ZYRTEST\".\"SAMPLE\"").ok());
    // Reading 20000 of 100000 rows leaves the cursor about a fifth of the way in, with the scan
    // still open when the sample is taken again.
    VantraResult held = db.exec("FETCH 20000 FROM HELD");
    ASSERT_TRUE(held.ok()) << held.message;
    ASSERT_EQ(held.rows.size(), 20000u);
    EXPECT_EQ(db.exec(sample).text(), first);
    // Ends the unit of work and closes HELD with it. PostgreSQL refuses to drop a table that an
    // open cursor of the same session still reads.
    db.rollback();
    db.exec("DROP TABLE \"ZYRTEST\".\"SAMPLE\"");
    db.commit();
}

} // namespace

namespace {

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a detour through
// floating point would give ...992. The third call leaves out the scale and gets 0.
TEST_F(VantraHold, DecimalOfAnIntegerKeepsEveryDigit) {
    EXPECT_EQ(
        db.exec("SELECT DECIMAL(9007199254740993, 19, 0), DECIMAL(CAST(7 AS SMALLINT), 3, 1), "
                "DECIMAL(2147483647, 10)")
            .text(),
        "9007199254740993 7.0 2147483647\n");
    // Six digits do not fit a precision of 5, so this is a numeric overflow and not a shortened
    // value.
    EXPECT_EQ(db.exec("SELECT DECIMAL(123456, 5)").state, "22003");
}

// The same value is selected twice, once plain, so that the driver writes the text, and once
// through CHAR. The two are compared with each other and not with a fixed string. The samples
// cover no fraction, short fractions and all six digits.
TEST_F(VantraHold, CharOfATimestampOrTimeIsTheDriversText) {
    for (const char* value :
         {"TIMESTAMP '2024-01-02 03:04:05'", "TIMESTAMP '2024-01-02 03:04:05.5'",
          "TIMESTAMP '2024-01-02 03:04:05.123456'", "TIMESTAMP '1999-12-31 23:59:59.000001'",
          "TIME '03:04:05'", "TIME '03:04:05.25'", "TIME '23:59:59.999999'"}) {
        VantraResult r = db.exec(std::string("SELECT ") + value + ", CHAR(" + value + ")");
        ASSERT_TRUE(r.ok()) << value << ": " << r.message;
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][1], r.rows[0][0]) << value;
    }
}

} // namespace

namespace {

// PostgreSQL by itself refuses every statement after an error until the transaction is rolled
// back. Here rows 1 and 2 must survive the failed insert of 3, and 4 must still go in, so the
// error may undo nothing but its own statement.
TEST_F(VantraHold, AFailedStatementKeepsTheUnitOfWork) {
    table("SVP", "CREATE TABLE \"ZYRTEST\".\"SVP\" (\"A\" INTEGER NOT NULL PRIMARY KEY)");
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SVP\" VALUES (1)").ok());
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SVP\" VALUES (2)").ok());
    // A syntax error that only the server sees.
    EXPECT_EQ(db.exec("INSERT INTO \"ZYRTEST\".\"SVP\" VALUES (3) RETURNING RETURNING").state,
              "42601");
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SVP\" VALUES (4)").ok());
    // The commit is given as statement text here and not through db.commit(), so this path must
    // end the unit of work too.
    EXPECT_TRUE(db.exec("COMMIT").ok());
    EXPECT_EQ(db.exec("SELECT \"A\" FROM \"ZYRTEST\".\"SVP\" ORDER BY 1").text(), "1\n2\n4\n");
    db.exec("DROP TABLE \"ZYRTEST\".\"SVP\"");
    db.commit();
}

// A query is open on its own handle while db runs a failing and a succeeding INSERT on the same
// connection. The remaining rows must still arrive, without a gap or a repeat.
TEST_F(VantraHold, ACursorOutlivesAFailedStatementBesideIt) {
    table("SVC", "CREATE TABLE \"ZYRTEST\".\"SVC\" (\"A\" INTEGER NOT NULL PRIMARY KEY)");
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SVC\" VALUES (1)").ok());
    SQLHSTMT s = SQL_NULL_HSTMT;
    ASSERT_EQ(SQLAllocStmt(db.dbc(), &s), SQL_SUCCESS);
    const char* q = "SELECT g FROM generate_series(1, 2500) AS g ORDER BY 1";
    ASSERT_EQ(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(q)), SQL_NTS),
              SQL_SUCCESS);
    SQLINTEGER value = 0;
    SQLLEN ind = 0;
    ASSERT_EQ(SQLBindCol(s, 1, SQL_C_LONG, &value, 4, &ind), SQL_SUCCESS);
    // In the loop below the row limit is tested before SQLFetch. The other way round, row 1501
    // would be fetched and thrown away, and both totals would come out wrong.
    long rows = 0, sum = 0;
    // Past the first block of rows the driver fetches.
    for (; rows < 1500 && SQLFetch(s) == SQL_SUCCESS; ++rows) {
        sum += value;
    }
    ASSERT_EQ(rows, 1500);
    // Key 1 was inserted earlier in this same unit of work, so this is a duplicate key. It fails
    // while 1000 rows of the query are still unread.
    EXPECT_EQ(db.exec("INSERT INTO \"ZYRTEST\".\"SVC\" VALUES (1)").state, "23505");
    EXPECT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SVC\" VALUES (2)").ok());
    // Declared outside the loop so that the code which ended it can be checked: the end of the
    // data is expected, and an error would stop the loop just the same.
    SQLRETURN rc;
    while ((rc = SQLFetch(s)) == SQL_SUCCESS) {
        ++rows;
        sum += value;
    }
    EXPECT_EQ(rc, SQL_NO_DATA_FOUND);
    EXPECT_EQ(rows, 2500);
    // The numbers 1 to 2500 add up to 3126250. Together with the count this catches a row
    // delivered twice in place of another.
    EXPECT_EQ(sum, 2500L * 2501 / 2);
    SQLFreeStmt(s, SQL_DROP);
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(db.exec("SELECT \"A\" FROM \"ZYRTEST\".\"SVC\" ORDER BY 1").text(), "1\n2\n");
    db.exec("DROP TABLE \"ZYRTEST\".\"SVC\"");
    db.commit();
}

} // namespace

namespace {

// The bytes must travel both ways unchanged. As UTF-8 each of these characters would take two
// bytes, so a conversion on the way would show as 8 in the indicator or in LENGTH.
TEST_F(VantraHold, CharactersAreBytes) {
    table("LAT", "CREATE TABLE \"ZYRTEST\".\"LAT\" (\"C\" CHAR(4))");
    // Four characters of code page 819, one byte each.
    const std::string value = "\xe9\xe9\xe9\xe9";
    ASSERT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"LAT\" VALUES ('" + value + "')").ok());
    SQLHSTMT s = SQL_NULL_HSTMT;
    ASSERT_EQ(SQLAllocStmt(db.dbc(), &s), SQL_SUCCESS);
    const char* q = "SELECT \"C\", LENGTH(\"C\") FROM \"ZYRTEST\".\"LAT\"";
    ASSERT_EQ(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(q)), SQL_NTS),
              SQL_SUCCESS);
    // Four bytes of CHAR(4) and the terminator, so the value just fits without a truncation
    // warning.
    char text[5] = {0};
    SQLINTEGER length = 0;
    SQLLEN ind = 0, lengthInd = 0;
    ASSERT_EQ(SQLBindCol(s, 1, SQL_C_CHAR, text, sizeof text, &ind), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(s, 2, SQL_C_LONG, &length, 4, &lengthInd), SQL_SUCCESS);
    EXPECT_EQ(SQLFetch(s), SQL_SUCCESS);
    EXPECT_EQ(std::string(text), value);
    EXPECT_EQ(ind, 4);
    EXPECT_EQ(length, 4);
    SQLFreeStmt(s, SQL_DROP);
    // The handle is freed first, then the insert, which was never committed, is undone before the
    // table is dropped.
    db.rollback();
    db.exec("DROP TABLE \"ZYRTEST\".\"LAT\"");
    db.commit();
}

} // namespace

namespace {

// Unquoted names fold to upper case as the dialect's do: they meet the
// upper-case delimited names, and the catalogs answer to upper-case names.
TEST_F(VantraHold, UnquotedNamesMeetUpperCaseDelimitedOnes) {
    // K and k are separate columns with opposing values, so folding the wrong way gives a wrong
    // answer and not merely an error.
    table("HOLDF", "CREATE TABLE \"ZYRTEST\".\"HOLDF\" (\"K\" INTEGER, \"k\" INTEGER)");
    ASSERT_TRUE(db.exec("INSERT INTO ZYRTEST.HOLDF (K, \"k\") VALUES (5, 500)").ok());
    ASSERT_TRUE(db.exec("insert into zyrtest.holdf (k, \"k\") values (200, 1)").ok());
    ASSERT_TRUE(db.commit().ok());
    // The rows are (5, 500) and (200, 1). K<=100 picks the first; read as lower-case k it would
    // pick the second.
    EXPECT_EQ(db.exec("SELECT K, \"k\" FROM ZYRTEST.HOLDF WHERE (K<=100)").text(), "5 500\n");
    EXPECT_EQ(db.exec("select f.k from Zyrtest.Holdf f where f.K > 100").text(), "200\n");
    // No row has 5 in the lower-case column, so a result at all shows that the unquoted k was
    // taken as K.
    EXPECT_EQ(db.exec("SELECT \"K\" FROM \"ZYRTEST\".\"HOLDF\" WHERE k = 5").text(), "5\n");
    // A delimited name keeps its case.
    EXPECT_EQ(db.exec("SELECT \"K\" FROM \"zyrtest\".\"HOLDF\"").state, "42P01");
    db.rollback();

    // A table made with unquoted names, some of them keywords elsewhere,
    // lists them in upper case in every catalog.
    table("HOLDG", "create table zyrtest.holdG (Name varchar(8), Type integer, Value integer, "
                   "Part integer)");
    ASSERT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"HOLDG\" (\"NAME\", \"TYPE\", \"VALUE\", "
                        "\"PART\") VALUES ('a', 1, 2, 3)")
                    .ok());
    EXPECT_EQ(db.exec("SELECT NAME, TYPE, VALUE, PART FROM ZYRTEST.HOLDG").text(), "a 1 2 3\n");
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(db.exec("SELECT NAME FROM SYSKOV.SYSCOLUMNS WHERE TBNAME = 'HOLDG' AND "
                      "TBCREATOR = 'ZYRTEST' ORDER BY COLNO")
                  .text(),
              "NAME\nTYPE\nVALUE\nPART\n");
    EXPECT_EQ(db.exec("SELECT \"COLNAME\" FROM \"SYSCAT\".\"COLUMNS\" WHERE \"TABNAME\" = "
                      "'HOLDG' AND \"TABSCHEMA\" = 'ZYRTEST' ORDER BY \"COLNO\"")
                  .text(),
              "NAME\nTYPE\nVALUE\nPART\n");
    EXPECT_EQ(db.exec("select count(*) from xcat2.syscolumns where tbname = 'HOLDG' and "
                      "sys_dname = 'ZYRTEST'")
                  .text(),
              "4\n");
    // The delimited lower-case name is not folded, so it matches no catalog column and gives
    // 42703, undefined column.
    EXPECT_EQ(db.exec("SELECT \"name\" FROM \"SYSKOV\".\"SYSTABLES\"").state, "42703");
    db.rollback();
    db.exec("DROP TABLE ZYRTEST.HOLDF");
    db.exec("DROP TABLE ZYRTEST.HOLDG");
    db.commit();
}

// B lies between the two key columns but is not part of the key, so dropping it must leave A and C
// as keys 1 and 2. Dropping C then takes it out of the key and leaves A alone. The table space
// must read the same after both.
TEST_F(VantraHold, ADroppedColumnKeepsTheTablesPlacement) {
    table("DCOL", "CREATE TABLE \"ZYRTEST\".\"DCOL\" (\"A\" INTEGER, \"B\" INTEGER, \"C\" INTEGER) "
                  "IN \"ZYRTS\" PARTITIONING KEY(\"A\", \"C\")");
    const std::string placement =
        "SELECT TBSPACE FROM SYSKOV.SYSTABLES WHERE NAME = 'DCOL' AND CREATOR = 'ZYRTEST'";
    // Columns outside the key are filtered out by PARTKEYSEQ > 0, and the order is that of the
    // key, not of the table.
    const std::string keys = "SELECT NAME, PARTKEYSEQ FROM SYSKOV.SYSCOLUMNS WHERE TBNAME = "
                             "'DCOL' AND TBCREATOR = 'ZYRTEST' AND PARTKEYSEQ > 0 ORDER BY 2";
    ASSERT_EQ(db.exec(placement).text(), "ZYRTS\n");
    ASSERT_TRUE(db.exec("ALTER TABLE \"ZYRTEST\".\"DCOL\" DROP COLUMN \"B\"").ok());
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(db.exec(placement).text(), "ZYRTS\n");
    EXPECT_EQ(db.exec(keys).text(), "A 1\nC 2\n");
    ASSERT_TRUE(db.exec("ALTER TABLE \"ZYRTEST\".\"DCOL\" DROP COLUMN \"C\"").ok());
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(db.exec(placement).text(), "ZYRTS\n");
    EXPECT_EQ(db.exec(keys).text(), "A 1\n");
    db.exec("DROP TABLE \"ZYRTEST\".\"DCOL\"");
    db.commit();
}

} // namespace

namespace {

// Runs the script with args and returns the raw status from std::system, which is 0 only if the
// shell ran and the script ended with 0. The environment variable wins over the directory compiled
// in. args is not quoted, so the shell splits it into words.
int vantraDb(const std::string& args) {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    // In quotes: the checkout's path may hold a blank.
    std::string cmd =
        "'" + std::string(src != nullptr ? src : VANTRA_SOURCE_DIR) + "/scripts/vantra-db' " + args;
    return std::system(cmd.c_str());
}

// A table, its partitioning index and the table space are set up and committed. Then a second
// table and a second partitioning index are tried, and each must fail with 42601.
TEST_F(VantraHold, APartitionedTableSpaceHoldsOneTableAndOnePartitioningIndex) {
    ASSERT_EQ(vantraDb("stogroups ZYRSG"), 0);
    VantraTestConnection mf;
    ASSERT_TRUE(mf.connect("ZYRDBORV").ok());
    mf.exec("DROP TABLESPACE \"DBH\".\"TSH\"");
    mf.commit();
    // Reports a failed step with its text, state and message and lets the test go on, since it
    // uses EXPECT and not ASSERT.
    auto ok = [&](const std::string& sql) {
        VantraResult r = mf.exec(sql);
        EXPECT_TRUE(r.ok()) << sql << "\n" << r.state << " " << r.message;
    };
    ok("CREATE TABLESPACE \"TSH\" IN \"DBH\" NUMPARTS 2 ( PART 1 USING STOGROUP \"ZYRSG\", "
       "PART 2 USING STOGROUP \"ZYRSG\")");
    ok("CREATE TABLE \"ZYRTEST\".\"MFH1\" (\"K\" INTEGER NOT NULL) IN \"DBH\".\"TSH\"");
    ok("CREATE INDEX \"ZYRTEST\".\"MFH1X\" ON \"ZYRTEST\".\"MFH1\" (\"K\" ASC) CLUSTER ( PART 1 "
       "VALUES (100), PART 2 VALUES (200))");
    // Commits the valid objects, so that the rollbacks after the refused statements cannot take
    // them away.
    ok("COMMIT");
    VantraResult second =
        mf.exec("CREATE TABLE \"ZYRTEST\".\"MFH2\" (\"K\" INTEGER) IN \"DBH\".\"TSH\"");
    EXPECT_EQ(second.rc, SQL_ERROR);
    EXPECT_EQ(second.state, "42601") << second.message;
    mf.rollback();
    // The order and the bounds differ from those of MFH1X, so this is no mere repeat of the first
    // index. The catalog query below matches both names with MFH1%, so partitions listed for a
    // second index would show as extra rows.
    VantraResult index = mf.exec("CREATE INDEX \"ZYRTEST\".\"MFH1Y\" ON \"ZYRTEST\".\"MFH1\" "
                                 "(\"K\" DESC) CLUSTER ( PART 1 VALUES (50), PART 2 VALUES (300))");
    EXPECT_EQ(index.rc, SQL_ERROR);
    EXPECT_EQ(index.state, "42601") << index.message;
    mf.rollback();
    // Each partition is listed once.
    EXPECT_EQ(mf.exec("SELECT PARTITION FROM SYSKOV.SYSINDEXPART WHERE IXCREATOR = 'ZYRTEST' AND "
                      "IXNAME LIKE 'MFH1%' ORDER BY 1")
                  .text(),
              "1\n2\n");
    mf.exec("DROP TABLESPACE \"DBH\".\"TSH\"");
    mf.commit();
    vantraDb("stogroups");
}

} // namespace

namespace {

// N1 has a negative scale and N2 a scale larger than its precision; both are listed as NUMERIC
// with length and scale 0, while the ordinary N3 keeps 7 and 3. The oversized VARCHAR is listed
// with length 0. COLTYPE is eight characters wide, which is why CHARACTE is cut short and the
// shorter names carry blanks.
TEST_F(VantraHold, CatalogEdgeValuesAreOnesTheSystemCanHold) {
    table("EDGE", "CREATE TABLE \"ZYRTEST\".\"EDGE\" (\"N1\" NUMERIC(5, -2), \"N2\" NUMERIC(2, 5), "
                  "\"N3\" NUMERIC(7, 3), \"V\" VARCHAR(100000), \"C\" CHAR(10), \"K\" INTEGER)");
    // PostgreSQL fills the pages of a hash index to 75 percent by default, so the free space
    // expected below is 100 - 75 = 25.
    ASSERT_TRUE(db.exec("CREATE INDEX \"EDGEH\" ON \"ZYRTEST\".\"EDGE\" USING HASH (\"K\")").ok());
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(db.exec("SELECT NAME, COLTYPE, LENGTH, SCALE, CODEPAGE FROM SYSKOV.SYSCOLUMNS WHERE "
                      "TBNAME = 'EDGE' AND TBCREATOR = 'ZYRTEST' ORDER BY COLNO")
                  .text(),
              "N1 NUMERIC  0 0 0\nN2 NUMERIC  0 0 0\nN3 DECIMAL  7 3 0\nV CHARACTE 0 0 0\n"
              "C CHAR     10 0 819\nK INTEGER  4 0 0\n");
    EXPECT_EQ(db.exec("SELECT PCTFREE FROM SYSCAT.INDEXES WHERE INDNAME = 'EDGEH' AND "
                      "INDSCHEMA = 'ZYRTEST'")
                  .text(),
              "25\n");
    db.exec("DROP TABLE \"ZYRTEST\".\"EDGE\"");
    db.commit();
}

} // namespace

namespace {

// Rows that a plan read from pg_attribute, from EXPLAIN ANALYZE output.
long attributeRowsRead(const VantraResult& plan) {
    long total = 0;
    for (const auto& row : plan.rows) {
        const std::string& line = row[0];
        if (line.find("on pg_attribute") == std::string::npos) {
            continue;
        }
        // EXPLAIN gives the rows per loop, so the two numbers are multiplied: rows=1 loops=2
        // counts as 2. A node that was never executed prints neither and adds nothing. The first
        // "rows=" is the measured count only because the plan is made with COSTS OFF; otherwise
        // the estimate would come first.
        std::size_t r = line.find("rows="), l = line.find("loops=");
        if (r != std::string::npos && l != std::string::npos) {
            total += std::stol(line.substr(r + 5)) * std::stol(line.substr(l + 6));
        }
    }
    return total;
}

// The filler tables add 300 times 10 columns to pg_attribute, while HOLDONE has two. A catalog
// view that passes the table name down to pg_attribute stays within 2 rows; one that builds its
// full list first would go into the thousands.
TEST_F(VantraHold, ACatalogQueryAboutOneTableReadsOnlyItsColumns) {
    VantraTestConnection pg;
    ASSERT_TRUE(pg.connect("ZYRDBPG").ok());
    // Three thousand columns of other tables.
    ASSERT_TRUE(pg.exec("DO $$ BEGIN FOR i IN 1..300 LOOP EXECUTE format('CREATE TABLE "
                        "\"ZYRTEST\".\"HOLDFILL%s\" (a int, b int, c int, d int, e int, f int, "
                        "g int, h int, i int, j int)', i); END LOOP; END $$")
                    .ok());
    ASSERT_TRUE(
        pg.exec("CREATE TABLE \"ZYRTEST\".\"HOLDONE\" (\"A\" INTEGER, \"B\" CHAR(3))").ok());
    ASSERT_TRUE(pg.commit().ok());
    for (const char* query :
         {"SELECT * FROM \"SYSKOV\".\"SYSCOLUMNS\" WHERE \"TBNAME\" = 'HOLDONE' AND "
          "\"TBCREATOR\" = 'ZYRTEST'",
          "SELECT * FROM \"SYSCAT\".\"COLUMNS\" WHERE \"TABNAME\" = 'HOLDONE' AND "
          "\"TABSCHEMA\" = 'ZYRTEST'",
          "SELECT * FROM \"XCAT2\".\"SYSCOLUMNS\" WHERE \"TBNAME\" = 'HOLDONE' AND "
          "\"SYS_DNAME\" = 'ZYRTEST'"}) {
        VantraResult plan =
            pg.exec(std::string("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) ") + query);
        ASSERT_TRUE(plan.ok()) << plan.message;
        EXPECT_LE(attributeRowsRead(plan), 2) << query << "\n" << plan.text();
    }
    // Asked through db, which sees the table because pg has committed it. Column numbers start at
    // 0, and A is listed as the partitioning key although the table was created without naming
    // one.
    EXPECT_EQ(db.exec("SELECT NAME, COLNO, COLTYPE, LENGTH, PARTKEYSEQ FROM SYSKOV.SYSCOLUMNS "
                      "WHERE TBNAME = 'HOLDONE' AND TBCREATOR = 'ZYRTEST' ORDER BY COLNO")
                  .text(),
              "A 0 INTEGER  4 1\nB 1 CHAR     3 0\n");
    // The semicolons are inside the dollar-quoted body, so the whole block counts as one
    // statement.
    pg.exec("DO $$ BEGIN FOR i IN 1..300 LOOP EXECUTE format('DROP TABLE "
            "\"ZYRTEST\".\"HOLDFILL%s\"', i); END LOOP; END $$");
    pg.exec("DROP TABLE \"ZYRTEST\".\"HOLDONE\"");
    pg.commit();
}

} // namespace

namespace {

// Returns the SQLSTATE of the last call on s. Ask right after the failing call, because the next
// call on the handle replaces its diagnostics.
std::string stateOf(VantraTestConnection& db, SQLHSTMT s) {
    VantraResult r;
    vantraDiag(db.env(), db.dbc(), s, r);
    return r.state;
}

// Leaves the query executed but with nothing bound or fetched, so that each test can choose its
// own C types and row set size. The texts in V are a number, two that are not numbers, a number
// between blanks, a NULL, and a number too large for 32 bits.
class StrictNumbers : public VantraHold {
protected:
    void SetUp() override {
        VantraHold::SetUp();
        table("NUMTEXT", "CREATE TABLE \"ZYRTEST\".\"NUMTEXT\" (\"K\" INTEGER, \"V\" "
                         "VARCHAR(20), \"C\" CHAR(6))");
        ASSERT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"NUMTEXT\" VALUES (1, '12', 'a'), (2, "
                            "'abc', 'b'), (3, '12x', 'c'), (4, ' 7 ', 'd'), (5, NULL, 'e'), (6, "
                            "'99999999999', 'f')")
                        .ok());
        ASSERT_TRUE(db.commit().ok());
        ASSERT_EQ(SQLAllocStmt(db.dbc(), &s), SQL_SUCCESS);
        const char* q = "SELECT \"K\", \"V\", \"C\" FROM \"ZYRTEST\".\"NUMTEXT\" ORDER BY \"K\"";
        ASSERT_EQ(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(q)), SQL_NTS),
                  SQL_SUCCESS);
    }
    void TearDown() override {
        // The statement goes first, because its open cursor on NUMTEXT would stand in the way of
        // the DROP.
        SQLFreeStmt(s, SQL_DROP);
        db.rollback();
        db.exec("DROP TABLE \"ZYRTEST\".\"NUMTEXT\"");
        db.commit();
    }

    SQLHSTMT s = SQL_NULL_HSTMT;
};

// A row that does not convert gives an error for that fetch only: the next SQLFetch goes on to the
// following row, and K is delivered even for the failed ones. '12x' is refused and not read as 12,
// blanks around 7 are accepted, and 99999999999 is out of range for an integer.
TEST_F(StrictNumbers, TextIntoANumberIsConvertedStrictlyRowByRow) {
    SQLINTEGER k = 0, v = 0;
    SQLLEN kInd = 0, vInd = 0;
    ASSERT_EQ(SQLBindCol(s, 1, SQL_C_LONG, &k, 4, &kInd), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(s, 2, SQL_C_LONG, &v, 4, &vInd), SQL_SUCCESS);
    const struct {
        SQLRETURN rc;
        const char* state;
        SQLINTEGER value;
    } rows[] = {{SQL_SUCCESS, "", 12}, {SQL_ERROR, "22005", 0}, {SQL_ERROR, "22005", 0},
                {SQL_SUCCESS, "", 7},  {SQL_SUCCESS, "", 0},    {SQL_ERROR, "22003", 0}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Reset before every fetch, so that a value left over from the row before cannot pass for
        // a new one.
        v = -1;
        const SQLRETURN rc = SQLFetch(s);
        EXPECT_EQ(rc, rows[i].rc) << "row " << i + 1;
        EXPECT_EQ(k, static_cast<SQLINTEGER>(i + 1));
        if (rc == SQL_ERROR) {
            EXPECT_EQ(stateOf(db, s), rows[i].state) << "row " << i + 1;
        } else if (i == 4) {
            EXPECT_EQ(vInd, SQL_NULL_DATA);
        } else {
            EXPECT_EQ(v, rows[i].value) << "row " << i + 1;
        }
    }
    EXPECT_EQ(SQLFetch(s), SQL_NO_DATA_FOUND);
}

// Six rows are read in sets of four. The first set holds both texts that are not numbers, so the
// call returns an error, yet all four rows count as fetched and the status array tells which ones
// failed.
TEST_F(StrictNumbers, RowWiseRowsetsMarkTheRowsThatDoNotConvert) {
    struct Row {
        SQLINTEGER k;
        SQLLEN kInd;
        double v;
        SQLLEN vInd;
        char c[7];
        SQLLEN cInd;
    };
    Row rows[4] = {};
    // Row-wise binding: the driver finds the next row sizeof(Row) bytes further on, so the columns
    // are bound to the addresses in rows[0] only.
    ASSERT_EQ(SQLSetStmtOption(s, SQL_BIND_TYPE, sizeof(Row)), SQL_SUCCESS);
    ASSERT_EQ(SQLSetStmtOption(s, SQL_ROWSET_SIZE, 4), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(s, 1, SQL_C_LONG, &rows[0].k, 4, &rows[0].kInd), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(s, 2, SQL_C_DOUBLE, &rows[0].v, 8, &rows[0].vInd), SQL_SUCCESS);
    ASSERT_EQ(SQLBindCol(s, 3, SQL_C_CHAR, rows[0].c, sizeof rows[0].c, &rows[0].cInd),
              SQL_SUCCESS);
    SQLULEN fetched = 0;
    // Starts with a value that is not among the expected ones, so an entry the call did not write
    // is noticed.
    SQLUSMALLINT status[4] = {9, 9, 9, 9};
    EXPECT_EQ(SQLExtendedFetch(s, SQL_FETCH_NEXT, 0, &fetched, status), SQL_ERROR);
    EXPECT_EQ(stateOf(db, s), "22005");
    ASSERT_EQ(fetched, 4u);
    const SQLUSMALLINT first[] = {SQL_ROW_SUCCESS, SQL_ROW_ERROR, SQL_ROW_ERROR, SQL_ROW_SUCCESS};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(status[r], first[r]) << r;
        EXPECT_EQ(rows[r].k, r + 1);
        // CHAR(6) comes back padded with blanks, one letter and five blanks, which with the
        // terminator fills c[7].
        EXPECT_EQ(std::string(rows[r].c), std::string(1, static_cast<char>('a' + r)) + "     ");
    }
    EXPECT_EQ(rows[0].v, 12.0);
    EXPECT_EQ(rows[3].v, 7.0);

    // Only rows 5 and 6 are left. The text that was out of range for an integer fits a double, so
    // this set has no error.
    EXPECT_EQ(SQLExtendedFetch(s, SQL_FETCH_NEXT, 0, &fetched, status), SQL_SUCCESS);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(status[0], SQL_ROW_SUCCESS);
    EXPECT_EQ(rows[0].vInd, SQL_NULL_DATA);
    EXPECT_EQ(status[1], SQL_ROW_SUCCESS);
    EXPECT_EQ(rows[1].v, 99999999999.0);
    EXPECT_EQ(rows[1].k, 6);
    EXPECT_EQ(SQLExtendedFetch(s, SQL_FETCH_NEXT, 0, &fetched, status), SQL_NO_DATA_FOUND);
}

} // namespace
