// Statements of the Vantra dialect through the call-level layer on the
// release-6 data source: index tails, the scalar functions, RAND sampling,
// and the statement shapes of the data-preparation functions.
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sends dialect statements over one connection per test and compares rows, catalog entries and
// SQLSTATEs with values worked out beforehand. Statements that must succeed go through ok, which
// reports a failure and carries on; those that must fail use db.exec directly. There is no
// TearDown, so each test that creates objects drops them at its start, in case an earlier run
// broke off, and again at its end. Views go before the tables they read.
class VantraSql : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        VantraResult r = db.connect("ZYRDB");
        ASSERT_TRUE(r.ok()) << r.state << " " << r.message;
    }

    VantraResult ok(const std::string& sql) {
        VantraResult r = db.exec(sql);
        EXPECT_TRUE(r.ok()) << sql << "\n" << r.state << " " << r.message;
        return r;
    }

    // Drops what a test left behind; a missing object is no error here.
    void drop(const std::string& what) {
        // The commit makes the DROP final before the test creates the same name again, and ends
        // the transaction after a failed DROP as well.
        db.exec("DROP " + what);
        db.commit();
    }

    // Googletest builds a new fixture object for each test, so no test inherits a transaction or
    // session setting from another.
    VantraTestConnection db;
};

TEST_F(VantraSql, IndexTailsAndPrimaryKey) {
    drop("TABLE \"ZYRTEST\".\"IXT\"");
    ok("CREATE TABLE \"ZYRTEST\".\"IXT\" (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" "
       "DOUBLE)");
    // Only A and B make up the unique key; C is merely carried in the index. The catalog therefore
    // counts three columns but two unique ones, and lists C with a plus sign.
    ok("CREATE UNIQUE INDEX \"ZYRTEST\".\"I\" ON \"ZYRTEST\".\"IXT\" (\"A\" ASC, \"B\" DESC) "
       "INCLUDE ( \"C\" ) CLUSTER  PCTFREE 20 MINPCTUSED 10 ALLOW REVERSE SCANS ");
    // The missing blank between 'IXT' and FOR is part of the test: the statement has to be
    // accepted in this form.
    const std::string release6 =
        "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, INDEXTYPE, "
        "PCTFREE, MINPCTUSED, REVERSE_SCANS FROM SYSCAT.INDEXES WHERE TABSCHEMA = 'ZYRTEST' AND  "
        "TABNAME  = 'IXT'FOR FETCH ONLY";
    // MINPCTUSED 10 is accepted in the statement, yet the catalog reports 0, whereas PCTFREE 20
    // comes back as given.
    EXPECT_EQ(ok(release6).text(), "I ZYRTEST 3 U +A-B+C 2 CLUS 20 0 Y\n");

    ok("ALTER TABLE \"ZYRTEST\".\"IXT\" PRIMARY KEY (\"A\")");
    // The name of the key's index is not fixed by the statement, so the query finds it as the one
    // that is not I.
    EXPECT_EQ(ok("SELECT UNIQUERULE, COLNAMES FROM SYSKOV.SYSINDEXES WHERE TBCREATOR = 'ZYRTEST' "
                 "AND TBNAME = 'IXT' AND NAME <> 'I'")
                  .text(),
              "P +A\n");
    ok("ALTER TABLE \"ZYRTEST\".\"IXT\" ACTIVATE NOT LOGGED INITIALLY");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM SYSCAT.INDEXES WHERE TABSCHEMA = 'ZYRTEST' AND TABNAME = "
                 "'IXT'")
                  .text(),
              "2\n");

    // An index named in another schema than its table's is refused.
    VantraResult r = db.exec("CREATE INDEX \"OTHER\".\"J\" ON \"ZYRTEST\".\"IXT\" (\"B\")");
    EXPECT_EQ(r.state, "42601");
    ok("COMMIT");
    drop("TABLE \"ZYRTEST\".\"IXT\"");
}

TEST_F(VantraSql, ScalarFunctions) {
    // MIDNIGHT_SECONDS gives 12 * 3600 + 30 * 60 + 15 = 45015. INTEGER cuts off the fraction, so
    // -3.7 becomes -3 and not -4. The bar after CHAR makes the padding to four characters visible.
    EXPECT_EQ(ok("SELECT DAYS (DATE('1999-12-31')), MIDNIGHT_SECONDS (TIME('12:30:15')), "
                 "INTEGER(-3.7), DECIMAL('0,05', 15, 2, ','), CHAR(UCASE('ab'), 4) || '|', "
                 "VARCHAR(LCASE('AB'), 300), DIGITS (42), VALUE(CAST(NULL AS INTEGER), 5)")
                  .rows,
              (std::vector<std::vector<std::string>>{
                  {"730119", "45015", "-3", "0.05", "AB  |", "ab", "0000000042", "5"}}));
    // Day 1 is 0001-01-01, and DAYS ignores the time of a timestamp. DIGITS drops the sign and
    // pads by type: five digits for SMALLINT, ten for INTEGER. CHAR of a timestamp shows a
    // fraction only where there is one, while CHAR of a decimal keeps its scale, as in 12.50.
    EXPECT_EQ(
        ok("SELECT DAYS (DATE('0001-01-01')), DAYS (TIMESTAMP('2000-03-01 23:59:59')), "
           "CHAR (DATE('2024-02-29')), CHAR (TIME('07:08:09')), "
           "CHAR (TIMESTAMP('2024-02-29 07:08:09.5')), CHAR (TIMESTAMP('2024-02-29 07:08:09')), "
           "CHAR (FLOAT(0.1)), CHAR (DECIMAL(12.5, 5, 2)), DIGITS (CAST(-7 AS SMALLINT)), "
           "BIGINT(-2.9), HOUR (TIME('13:14:15')), MINUTE (TIME('13:14:15')), "
           "SECOND (TIME('13:14:15'))")
            .rows,
        (std::vector<std::vector<std::string>>{{"1", "730180", "2024-02-29", "07:08:09",
                                                "2024-02-29 07:08:09.5", "2024-02-29 07:08:09",
                                                "0.1", "12.50", "00007", "-2", "13", "14", "15"}}));
    // Out of range is an error, not a wrapped value.
    EXPECT_EQ(db.exec("SELECT INTEGER(3000000000.5)").state, "22003");
    // Precision 4 with scale 2 leaves two digits before the point, so 99.99 is the largest value
    // that fits.
    EXPECT_EQ(db.exec("SELECT DECIMAL(123.45, 4, 2)").state, "22003");
}

TEST_F(VantraSql, RandomSampleRepeatsForTheSameSeed) {
    drop("VIEW \"ZYRTEST\".\"RNDV\"");
    drop("TABLE \"ZYRTEST\".\"RNDT\"");
    drop("TABLE \"ZYRTEST\".\"RND\"");
    ok("CREATE TABLE \"ZYRTEST\".\"RND\" (\"ID\" INTEGER NOT NULL, \"V\" VARCHAR(10))");
    ok("INSERT INTO \"ZYRTEST\".\"RND\" SELECT g, 'v' || g FROM generate_series(1, 10000) AS g");
    ok("COMMIT");
    // RAND must give a new value for each row although its seed is constant; one value for the
    // whole statement would count either 0 or 10000 rows.
    const std::string count = "SELECT COUNT(*) FROM \"ZYRTEST\".\"RND\" WHERE RAND(7) <= "
                              "DECIMAL('0.25', 15, 2, '.') FOR FETCH ONLY";
    std::string first = ok(count).text();
    // The sequence has to start afresh with each statement, or the second count would come from
    // later numbers.
    EXPECT_EQ(ok(count).text(), first);
    // std::stoi stops at the line end that text() puts after the number.
    int n = std::stoi(first);
    // A quarter of 10000 rows is 2500, and the bounds allow 150 either way. The fixed seed keeps
    // the count from varying between runs.
    EXPECT_GE(n, 2350);
    EXPECT_LE(n, 2650);
    // Fetched in several row sets, the rows are the same choice.
    const std::string rows = "SELECT \"ID\" FROM \"ZYRTEST\".\"RND\" WHERE RAND(7) <= "
                             "DECIMAL('0.25', 15, 2, '.') FOR FETCH ONLY";
    VantraResult chosen = ok(rows);
    EXPECT_EQ(chosen.rows.size(), static_cast<std::size_t>(n));
    // Compares the order of the rows too, not just which ones were chosen.
    EXPECT_EQ(ok(rows).rows, chosen.rows);

    // The sampling texts, for a table target and for a view target.
    const std::string where =
        " SELECT * FROM \"ZYRTEST\".\"RND\" WHERE RAND(1700000000) <= DECIMAL('0.05', 15, 2, '.')";
    ok("CREATE TABLE \"ZYRTEST\".\"RNDT\" (\"ID\" INTEGER NOT NULL, \"V\" VARCHAR(10))");
    ok("INSERT INTO \"ZYRTEST\".\"RNDT\"" + where);
    // The table stores its sample once, whereas the view draws again at each read. Equal counts,
    // also on the second read, show that the seed alone decides the choice.
    ok("CREATE VIEW \"ZYRTEST\".\"RNDV\" AS" + where);
    ok("COMMIT");
    std::string inTable = ok("SELECT COUNT(*) FROM \"ZYRTEST\".\"RNDT\"").text();
    std::string inView = ok("SELECT COUNT(*) FROM \"ZYRTEST\".\"RNDV\" FOR FETCH ONLY").text();
    EXPECT_EQ(inView, inTable);
    EXPECT_EQ(ok("SELECT COUNT(*) FROM \"ZYRTEST\".\"RNDV\" FOR FETCH ONLY").text(), inView);
    // Five percent of 10000 rows is 500, with 150 allowed either way.
    EXPECT_GT(std::stoi(inTable), 350);
    EXPECT_LT(std::stoi(inTable), 650);
    // The view reads RND and so goes first. A DROP refused because of it would pass unnoticed here
    // and show up only at the next CREATE TABLE.
    drop("VIEW \"ZYRTEST\".\"RNDV\"");
    drop("TABLE \"ZYRTEST\".\"RNDT\"");
    drop("TABLE \"ZYRTEST\".\"RND\"");
}

TEST_F(VantraSql, DataPreparationShapes) {
    drop("VIEW \"ZYRTEST\".\"CLUV\"");
    drop("TABLE \"ZYRTEST\".\"PS\"");
    drop("TABLE \"ZYRTEST\".\"PM\"");
    ok("CREATE TABLE \"ZYRTEST\".\"PS\" (\"K\" INTEGER NOT NULL, \"X\" DOUBLE, \"N\" DECIMAL(7, "
       "2), "
       "\"S\" VARCHAR(40), \"F\" INTEGER)");
    // Row 3 has NULL in X, N and S, and row 4 in F, so each check below meets a missing value.
    // Keys 3 and 4 have no partner in PM.
    ok("INSERT INTO \"ZYRTEST\".\"PS\" VALUES (1, 2.5, 10.25, 'ab', 1), (2, 0.5, 3.00, 'Cd', 2), "
       "(3, NULL, NULL, NULL, 3), (4, 1.5, 1.50, 'x', NULL)");
    ok("CREATE TABLE \"ZYRTEST\".\"PM\" (\"L\" INTEGER NOT NULL, \"V\" VARCHAR(40))");
    ok("INSERT INTO \"ZYRTEST\".\"PM\" VALUES (1, 'one'), (2, 'two')");
    ok("COMMIT");

    // Uniqueness of a column with the values 1, 2, 3 and NULL.
    EXPECT_EQ(
        ok("SELECT COUNT(*), COUNT(DISTINCT \"F\") FROM \"ZYRTEST\".\"PS\" WHERE \"F\" IS NOT "
           "NULL UNION SELECT COUNT(*), 0 FROM \"ZYRTEST\".\"PS\" WHERE \"F\" IS NULL ORDER BY "
           "2 DESC FOR FETCH ONLY")
            .text(),
        "3 3\n1 0\n");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM \"ZYRTEST\".\"PS\" WHERE \"X\" IS NOT NULL AND \"S\" IS NOT "
                 "NULL FOR FETCH ONLY")
                  .text(),
              "3\n");
    // Discretization into quantiles, encoding of missing values.
    EXPECT_EQ(ok("SELECT \"K\", INTEGER(0), \"X\" FROM \"ZYRTEST\".\"PS\" ORDER BY \"X\" ASC FOR "
                 "FETCH ONLY")
                  .text(),
              "2 0 0.5\n4 0 1.5\n1 0 2.5\n3 0 NULL\n");
    // VALUE replaces only NULL, so row 3 alone changes.
    EXPECT_EQ(ok("SELECT \"K\", VALUE(\"X\", -1) , VALUE(\"S\", 'none')  FROM \"ZYRTEST\".\"PS\" "
                 "ORDER BY 1")
                  .text(),
              "1 2.5 ab\n2 0.5 Cd\n3 -1 none\n4 1.5 x\n");
    // Mapping of values: the outer-join form and the union form.
    EXPECT_EQ(
        ok("SELECT T1.\"K\", COALESCE( T2.\"V\", NULLIF('0','0') ) FROM \"ZYRTEST\".\"PS\" T1 "
           "LEFT OUTER JOIN \"ZYRTEST\".\"PM\" T2 ON T1.\"K\" = T2.\"L\" ORDER BY 1")
            .text(),
        "1 one\n2 two\n3 NULL\n4 NULL\n");
    // Must give the same rows as the outer join: the first branch yields the keys with a partner,
    // 1 and 2, and the second adds 3 and 4 with NULL.
    EXPECT_EQ(
        ok("SELECT T1.\"K\", T2.\"V\" FROM \"ZYRTEST\".\"PS\" T1, \"ZYRTEST\".\"PM\" T2 WHERE "
           "T1.\"K\" = T2.\"L\" UNION ALL SELECT T1.\"K\", NULLIF('0','0') FROM "
           "\"ZYRTEST\".\"PS\" T1 WHERE NOT EXISTS ( SELECT * FROM \"ZYRTEST\".\"PM\" T2 WHERE "
           "T1.\"K\" = T2.\"L\" ) ORDER BY 1 FOR FETCH ONLY")
            .text(),
        "1 one\n2 two\n3 NULL\n4 NULL\n");
    // Discretization using ranges: the wrappers of the comparison types.
    EXPECT_EQ(ok("SELECT \"K\", FLOAT(\"N\") FROM \"ZYRTEST\".\"PS\" WHERE \"N\" IS NOT NULL ORDER "
                 "BY 2 ASC FOR FETCH ONLY")
                  .text(),
              "4 1.5\n2 3\n1 10.25\n");
    EXPECT_EQ(ok("SELECT INTEGER(\"F\"), BIGINT(\"K\"), FLOAT(\"K\") FROM \"ZYRTEST\".\"PS\" WHERE "
                 "\"F\" = 2 ORDER BY 1 ASC FOR FETCH ONLY")
                  .text(),
              "2 2 2\n");
    // The case conversion's view keeps the source column's length.
    ok("CREATE VIEW \"ZYRTEST\".\"CLUV\" (\"K\", \"S\", \"SU\") AS  SELECT \"K\", \"S\", "
       "CHAR(UCASE(\"S\"), 40) FROM \"ZYRTEST\".\"PS\"");
    // The statement says TABLE though the object is a view; it must be accepted, and the text is
    // read back further down.
    ok("COMMENT ON TABLE \"ZYRTEST\".\"CLUV\" IS 'upper case'");
    ok("COMMIT");
    // Reads the declared type from the catalog, since a fetched value alone would not prove that
    // the length 40 belongs to the column.
    EXPECT_EQ(
        ok("SELECT format_type(\"a\".\"atttypid\", \"a\".\"atttypmod\") FROM "
           "\"pg_attribute\" \"a\" WHERE \"a\".\"attrelid\" = '\"ZYRTEST\".\"CLUV\"'::regclass "
           "AND \"a\".\"attname\" = 'SU'")
            .text(),
        "character(40)\n");
    EXPECT_EQ(ok("SELECT obj_description('\"ZYRTEST\".\"CLUV\"'::regclass)").text(),
              "upper case\n");
    // CHAR pads the two letters with 38 blanks to the full length of 40.
    EXPECT_EQ(ok("SELECT \"SU\" FROM \"ZYRTEST\".\"CLUV\" WHERE \"K\" = 2").rows[0][0],
              "CD" + std::string(38, ' '));
    EXPECT_EQ(
        ok("SELECT TYPE FROM SYSKOV.SYSTABLES WHERE NAME = 'CLUV' AND CREATOR = 'ZYRTEST'").text(),
        "V\n");
    drop("VIEW \"ZYRTEST\".\"CLUV\"");
    drop("TABLE \"ZYRTEST\".\"PS\"");
    drop("TABLE \"ZYRTEST\".\"PM\"");
}

TEST_F(VantraSql, QuotesInNames) {
    drop("TABLE \"ZYRTEST\".\"Q\"\"T\"");
    // A doubled quote inside a quoted name stands for one, so the catalog holds Q"T and A"B. The
    // partitioning key repeats the column name and must resolve it the same way, which PARTKEYSEQ
    // 1 confirms.
    ok("CREATE TABLE \"ZYRTEST\".\"Q\"\"T\" (\"A\"\"B\" INTEGER NOT NULL) IN \"ZYRTS\" "
       "PARTITIONING KEY(\"A\"\"B\")");
    ok("COMMIT");
    EXPECT_EQ(ok("SELECT NAME, PARTKEYSEQ FROM SYSKOV.SYSCOLUMNS WHERE TBNAME = 'Q\"T' AND "
                 "TBCREATOR = 'ZYRTEST'")
                  .text(),
              "A\"B 1\n");
    drop("TABLE \"ZYRTEST\".\"Q\"\"T\"");
}

} // namespace
