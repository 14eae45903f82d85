// Case conversion on the stand-in: mtcars against pandas on the SQL path
// (ZYRDB) and the row path (ZYRDBS1), the view's length wraps, the row
// path's conversions by type, the parameter lines, and the failures of the
// row path around its periodic commits.
#include "tests/prep/PrepRowsFixture.h"

namespace {

using namespace preprows;

// Runs the case conversion as jobs and judges each by its return code, messages, SQL trace and the
// table or view it leaves. convert builds the job; its lines give the number of entries, then a
// source column, a case flag and a new column name for each. Refused lines and refused views
// return -1, failures once the database is at work return -2. Tests drop their tables before use
// too, since a failed ASSERT skips the drops at the end.
class CluTest : public RowsTest {
protected:
    // Type 1 asks for a view and option 2 appends to an existing table; with both at 0 the run
    // creates a new table.
    Job convert(const std::string& dsn, const std::string& input, const std::string& output,
                const std::string& lines, int type = 0, int option = 0) {
        Job j;
        j.dsn = dsn;
        j.function = "ConvertToLowercaseOrUppercase";
        j.input = input;
        j.output = output;
        j.outputType = type;
        j.outputOption = option;
        j.lines = lines;
        return j;
    }
    void mtcars() {
        loadCsv(
            "RMTCARS", "mtcars.csv",
            "\"name\" VARCHAR(20), \"mpg\" DOUBLE PRECISION, \"cyl\" INTEGER, \"disp\" DOUBLE "
            "PRECISION, \"hp\" INTEGER, \"drat\" DOUBLE PRECISION, \"wt\" DOUBLE PRECISION, "
            "\"qsec\" DOUBLE PRECISION, \"vs\" INTEGER, \"am\" INTEGER, \"gear\" INTEGER, "
            "\"carb\" INTEGER",
            {true, false, false, false, false, false, false, false, false, false, false, false});
    }
    // Gives the type as the catalog spells it, such as "character(20)". A type without a length
    // has NULL there, and without COALESCE the whole concatenation would be NULL.
    std::string columnType(const std::string& table, const std::string& column) {
        return query(
            "SELECT \"data_type\" || COALESCE('(' || \"character_maximum_length\" || ')', '') "
            "FROM \"information_schema\".\"columns\" WHERE \"table_schema\" = 'ZYRTEST' AND "
            "\"table_name\" = '" +
            table + "' AND \"column_name\" = '" + column + "'");
    }
};

// One source column serves two entries, and the name itself is still carried over unchanged.
const char* const mtcarsEntries = "2\nname\n1\nNAME_UC\nname\n0\nname_lc\n";

TEST_F(CluTest, MtcarsOnBothPaths) {
    mtcars();
    // pandas' values as a table, compared in one order.
    loadCsv("CLU_EXP", "../peer/expected_rows/rows_clu_mtcars.csv",
            "\"name\" VARCHAR(20), \"NAME_UC\" VARCHAR(20), \"name_lc\" VARCHAR(20)",
            {true, true, true});
    const std::string expected = query("SELECT * FROM \"ZYRTEST\".\"CLU_EXP\" ORDER BY 1");
    // An empty expectation would also match an empty result, so the comparison below needs this
    // check.
    ASSERT_NE(expected, "");
    for (const char* dsn : {"ZYRDB", "ZYRDBS1"}) {
        drop("C1");
        Outcome o = run(convert(dsn, "RMTCARS", "C1", mtcarsEntries));
        ASSERT_EQ(o.rc, 0) << dsn << ": " << o.messages;
        EXPECT_EQ(query("SELECT \"name\", \"NAME_UC\", \"name_lc\" FROM \"ZYRTEST\".\"C1\" "
                        "ORDER BY 1"),
                  expected)
            << dsn;
        EXPECT_EQ(count("C1"), "32\n");
        // Both paths give the same rows, so only the trace shows that this one used a single
        // INSERT from a SELECT: all input columns first, then the new ones in entry order.
        if (std::string(dsn) == "ZYRDB") {
            EXPECT_NE(o.trace.find("INSERT INTO \"ZYRTEST\".\"C1\" SELECT \"name\", \"mpg\", "
                                   "\"cyl\", \"disp\", \"hp\", \"drat\", \"wt\", \"qsec\", "
                                   "\"vs\", \"am\", \"gear\", \"carb\", UCASE(\"name\"), "
                                   "LCASE(\"name\") FROM \"ZYRTEST\".\"RMTCARS\""),
                      std::string::npos)
                << o.trace;
        }
    }
    drop("C1");
    drop("CLU_EXP");
    drop("RMTCARS");
}

TEST_F(CluTest, ViewsWrapTheLength) {
    mtcars();
    drop("CV1");
    Outcome o = run(convert("ZYRDB", "RMTCARS", "CV1", "1\nname\n1\nNAME_UC\n", 1));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_NE(o.trace.find("CHAR(UCASE(\"name\"), 20)"), std::string::npos) << o.trace;
    // The source is VARCHAR(20), yet the view's column is a CHAR of the same length.
    EXPECT_EQ(columnType("CV1", "NAME_UC"), "character(20)\n");
    EXPECT_EQ(query("SELECT COUNT(*) FROM \"ZYRTEST\".\"CV1\" WHERE \"NAME_UC\" = "
                    "UPPER(\"name\")"),
              "32\n");

    drop("LONGS");
    sql("CREATE TABLE \"ZYRTEST\".\"LONGS\" (\"d\" VARCHAR(300), \"t\" TEXT)");
    sql("INSERT INTO \"ZYRTEST\".\"LONGS\" VALUES ('Ab', 'Cd')");
    drop("CVL2");
    o = run(convert("ZYRDB", "LONGS", "CVL2", "2\nd\n1\nD_UC\nt\n0\nt_lc\n", 1));
    ASSERT_EQ(o.rc, 0) << o.messages;
    // At length 300 the wrap is VARCHAR instead of the CHAR used at 20, and TEXT, which declares
    // no length, gets none.
    EXPECT_NE(o.trace.find("VARCHAR(UCASE(\"d\"), 300), LCASE(\"t\") FROM"), std::string::npos)
        << o.trace;
    EXPECT_EQ(query("SELECT * FROM \"ZYRTEST\".\"CVL2\""), "Ab Cd AB cd\n");

    // Without UCASE and LCASE a view is refused.
    drop("CV3");
    o = run(convert("ZYRDBS1", "LONGS", "CV3", "1\nd\n1\nD_UC\n", 1));
    EXPECT_EQ(o.rc, -1);
    EXPECT_NE(o.messages.find("4708"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("CV3"));
    for (const char* t : {"CV1", "CVL2", "LONGS", "RMTCARS"}) {
        drop(t);
    }
}

TEST_F(CluTest, RowPathByType) {
    drop("KINDS");
    sql("CREATE TABLE \"ZYRTEST\".\"KINDS\" (\"id\" INTEGER, \"c\" CHAR(5), \"s\" VARCHAR(8), "
        "\"n\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"KINDS\" VALUES (1, 'abc', 'aBc', 7), (2, NULL, NULL, NULL)");
    drop("CK");
    // The third entry asks for upper case on an INTEGER: there is no case to change, so 7 is
    // copied as 7. NULLs stay NULL in all three new columns.
    Outcome o = run(convert("ZYRDBS1", "KINDS", "CK", "3\nc\n1\nC_UC\ns\n0\ns_lc\nn\n1\nn_copy\n"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    // CHAR keeps its blanks (octet_length counts them).
    EXPECT_EQ(query("SELECT \"C_UC\", octet_length(\"C_UC\"), \"s_lc\", length(\"s_lc\"), "
                    "\"n_copy\" FROM \"ZYRTEST\".\"CK\" ORDER BY \"id\""),
              "ABC   5 abc 3 7\nNULL NULL NULL NULL NULL\n");
    // The source columns arrive unconverted. Three blanks follow abc: two pad the CHAR(5), one
    // separates the columns.
    EXPECT_EQ(query("SELECT \"c\", \"s\" FROM \"ZYRTEST\".\"CK\" WHERE \"id\" = 1"), "abc   aBc\n");

    // The catalog holds "s": a source "S" is refused by the creation.
    drop("CK2");
    o = run(convert("ZYRDBS1", "KINDS", "CK2", "1\nS\n1\nS_UC\n"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4773"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("CK2"));

    // The flag lines and the count line.
    for (const char* flag : {"2", "-1", "0", "abc"}) {
        drop("CK3");
        o = run(convert("ZYRDBS1", "KINDS", "CK3", std::string("1\ns\n") + flag + "\nx\n"));
        ASSERT_EQ(o.rc, 0) << flag << o.messages;
        // Any number but 0 means upper case, and a text that is no number counts as 0. The source
        // 'aBc' is mixed, so neither result can pass for a plain copy.
        const bool upper = std::string(flag) == "2" || std::string(flag) == "-1";
        EXPECT_EQ(query("SELECT \"x\" FROM \"ZYRTEST\".\"CK3\" WHERE \"id\" = 1"),
                  upper ? "ABC\n" : "abc\n")
            << flag;
    }
    struct Bad {
        const char* lines;
        const char* number;
    };
    // In order: a count of 0, a count that is no number, a blank source, an empty flag line and an
    // empty new name. An empty flag is refused, although "abc" above is accepted.
    for (const Bad& b : {Bad{"0\n", "4631"}, Bad{"x\n", "4631"}, Bad{"1\n \n", "4693"},
                         Bad{"1\ns\n\n", "4760"}, Bad{"1\ns\n1\n\n", "4692"}}) {
        o = run(convert("ZYRDBS1", "KINDS", "CK4", b.lines));
        EXPECT_EQ(o.rc, -1) << b.number;
        EXPECT_NE(o.messages.find(b.number), std::string::npos) << b.number << o.messages;
    }
    for (const char* t : {"CK", "CK2", "CK3", "KINDS"}) {
        drop(t);
    }
}

TEST_F(CluTest, RowPathFailuresAroundTheCommits) {
    drop("T2500");
    sql("CREATE TABLE \"ZYRTEST\".\"T2500\" (\"id\" INTEGER, \"s\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"T2500\" SELECT g, 'r' || g FROM generate_series(1, 2500) g");
    const std::string entry = "1\ns\n1\nS_UC\n";

    // Appended to, refusing the 2,500th row: the commits after rows 1,000
    // and 2,000 stay.
    drop("CA");
    sql("CREATE TABLE \"ZYRTEST\".\"CA\" (\"id\" INTEGER, \"s\" VARCHAR(10), \"S_UC\" "
        "VARCHAR(10), CHECK (\"id\" <> 2500))");
    Outcome o = run(convert("ZYRDBS1", "T2500", "CA", entry, 0, 2));
    EXPECT_EQ(o.rc, -2) << o.messages;
    // Rows 2,001 to 2,499 were inserted after the last commit and go with the rollback.
    EXPECT_EQ(count("CA"), "2000\n");
    EXPECT_EQ(query("SELECT COUNT(*) FROM \"ZYRTEST\".\"CA\" WHERE \"S_UC\" = UPPER(\"s\")"),
              "2000\n");

    // Created by the run: gone after a failure at row 1,500, empty after one
    // at row 10.
    drop("CB");
    drop("CC");
    // The run creates these tables itself, so they cannot carry a CHECK beforehand as CA does; the
    // refusal has to be set up before the run starts.
    refuseInCreatedTable("CB", "\"id\" <> 1500");
    refuseInCreatedTable("CC", "\"id\" <> 10");
    o = run(convert("ZYRDBS1", "T2500", "CB", entry));
    EXPECT_EQ(o.rc, -2) << o.messages;
    // Row 1,500 fails after the commit at row 1,000, so rows were already stored, and the whole
    // table is removed. Row 10 fails before any commit, and there the table stays without rows.
    EXPECT_FALSE(exists("CB"));
    o = run(convert("ZYRDBS1", "T2500", "CC", entry));
    EXPECT_EQ(o.rc, -2) << o.messages;
    // Stops here if the table is missing, because the count below needs it.
    ASSERT_TRUE(exists("CC"));
    EXPECT_EQ(count("CC"), "0\n");
    dropTriggers();

    // An empty input fails at the first fetch.
    drop("E0");
    drop("CD");
    sql("CREATE TABLE \"ZYRTEST\".\"E0\" (\"id\" INTEGER, \"s\" VARCHAR(10))");
    o = run(convert("ZYRDBS1", "E0", "CD", entry));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4791"), std::string::npos) << o.messages;
    // CB is already gone at this point, so drop has to accept a table that does not exist.
    for (const char* t : {"CA", "CB", "CC", "CD", "E0", "T2500"}) {
        drop(t);
    }
}

} // namespace
