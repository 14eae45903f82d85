// The set-oriented functions that copy, filter, join, group and project
// (DRN, FRD, JDS, GRP, FFD, CVL, AGG), run in this process: their statements
// as executeSql traced them, the targets against pandas, the load errors.
#include "tests/prep/PrepSetsFixture.h"

namespace prepsets {
namespace {

// A parameter text that must be rejected while it is loaded, with the number of the message that
// has to come last.
struct LoadCase {
    std::string lines;
    std::string number; // of the last message
};

TEST_F(PrepSets, DiscardRecordsWithMissingValues) {
    airquality();
    struct Case {
        std::string lines;
        std::string expected;
        size_t count;
    };
    // The counts check each other. Of 153 rows 37 lack Ozone and 7 lack Solar.R, leaving 116 and
    // 146; 2 rows lack both, so discarding on either leaves 153 - 37 - 7 + 2 = 111.
    for (const Case& c :
         {Case{"2\nOzone\nSolar.R\n", "drn_both", 111}, Case{"1\nOzone\n", "drn_ozone", 116},
          Case{"1\nSolar.R\n", "drn_solar", 146}}) {
        Outcome o = run("DRN", "DiscardRecordsWithMissingValues", "AIRQUALITY", "AQ1", c.lines);
        ASSERT_EQ(o.rc, 0) << o.msg;
        EXPECT_EQ(rows("AQ1").size(), c.count);
        expectPeer("AQ1", c.expected);
        if (c.expected == "drn_both") {
            EXPECT_EQ(fills(o), std::vector<std::string>{
                                    "INSERT INTO \"ZYRTEST\".\"AQ1\" SELECT * FROM "
                                    "\"ZYRTEST\".\"AIRQUALITY\" WHERE \"Ozone\" IS NOT NULL AND "
                                    "\"Solar.R\" IS NOT NULL"});
        } else {
            // One field needs one condition, so a leftover AND would show a mistake in joining the
            // terms.
            EXPECT_EQ(fills(o)[0].find(" AND "), std::string::npos);
        }
    }
    drop("AQV");
    Outcome v = run("DRN", "DiscardRecordsWithMissingValues", "AIRQUALITY", "AQV",
                    "2\nOzone\nSolar.R\n", "ZYRDB", true);
    ASSERT_EQ(v.rc, 0) << v.msg;
    expectPeer("AQV", "drn_both");

    // The count is checked before the names: zero or blank gives 4551. A name that is missing or
    // blank within the announced count gives 4552.
    for (const LoadCase& c :
         {LoadCase{"0\n", "4551"}, LoadCase{"   \n", "4551"},
          LoadCase{"3\nOzone\nSolar.R\n", "4552"}, LoadCase{"2\nOzone\n  \n", "4552"}}) {
        Outcome o = run("DRN", "DiscardRecordsWithMissingValues", "AIRQUALITY", "AQ1", c.lines);
        EXPECT_EQ(o.loadRc, -1) << c.lines;
        EXPECT_EQ(o.last, c.number) << c.lines;
    }
    // A name holding a double quote keeps its spelling.
    drop("QN");
    sql("CREATE TABLE \"ZYRTEST\".\"QN\" (\"x\"\"y\" INTEGER, \"z\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"QN\" VALUES (1, 1), (NULL, 2)");
    // The parameter line holds the name as it is, with one quote. The quote is doubled only where
    // the name is written into SQL. The row with the null is dropped and 1, 1 remains.
    Outcome q = run("DRN", "DiscardRecordsWithMissingValues", "QN", "QN1", "1\nx\"y\n");
    ASSERT_EQ(q.rc, 0) << q.msg;
    EXPECT_EQ(rows("QN1"), (Rows{{"1", "1"}}));
    EXPECT_NE(fills(q)[0].find("WHERE \"x\"\"y\" IS NOT NULL"), std::string::npos) << fills(q)[0];
    for (const char* t : {"AQ1", "AQV", "QN", "QN1"}) {
        drop(t);
    }
}

TEST_F(PrepSets, FilterRecords) {
    iris();
    const std::string condition = "\"Species\" = 'setosa'\nOR \"Petal.Length\" > 6.5";
    // The condition may contain line breaks, so it is announced by its length in bytes and not
    // read as one line. It goes into the WHERE clause unchanged, line break included. The 54 rows
    // are 50 setosa and 4 others with petals longer than 6.5.
    Outcome o = run("FRD", "FilterRecords", "IRIS", "FR1",
                    std::to_string(condition.size()) + "\n" + condition + "\n");
    ASSERT_EQ(o.rc, 0) << o.msg;
    EXPECT_EQ(rows("FR1").size(), 54u);
    expectPeer("FR1", "frd");
    EXPECT_EQ(fills(o), std::vector<std::string>{"INSERT INTO \"ZYRTEST\".\"FR1\" SELECT * FROM "
                                                 "\"ZYRTEST\".\"IRIS\" WHERE " +
                                                 condition});

    // A file that ends 5 bytes into a 20-byte condition; a count of 0.
    Outcome cut = run("FRD", "FilterRecords", "IRIS", "FR1", "20\n12345");
    EXPECT_EQ(cut.loadRc, -1);
    EXPECT_EQ(cut.last, "2302");
    EXPECT_NE(cut.msg.find("filter condition"), std::string::npos) << cut.msg;
    // The message arguments include the number of bytes that could be read, 5 of the 20 announced.
    EXPECT_NE(readFile(dir + "/last").find("\n5"), std::string::npos) << readFile(dir + "/last");
    EXPECT_EQ(run("FRD", "FilterRecords", "IRIS", "FR1", "0\n").last, "4651");

    // A failing condition: the table created and committed before stays, empty.
    for (const std::string& bad :
         {std::string("\"Species\" = = 'x'"), std::string("\"Sepal.Length\" / 0 > 1")}) {
        drop("FR2");
        Outcome f = run("FRD", "FilterRecords", "IRIS", "FR2",
                        std::to_string(bad.size()) + "\n" + bad + "\n");
        EXPECT_EQ(f.rc, -2) << bad;
        EXPECT_EQ(f.last, "2303") << bad;
        EXPECT_TRUE(exists("FR2")) << bad;
        EXPECT_TRUE(rows("FR2").empty()) << bad;
    }
    // Without the commit at creation the failed fill takes the table along.
    drop("FR3");
    setenv("ZYR_PROCFUNCS_NO_COMMIT", "", 1);
    const std::string bad = "\"Species\" = = 'x'";
    // CREATE and INSERT now belong to one unit of work, so undoing the failed INSERT removes FR3
    // too, whereas FR2 above remained.
    Outcome f = run("FRD", "FilterRecords", "IRIS", "FR3",
                    std::to_string(bad.size()) + "\n" + bad + "\n", "ZYRDBS1");
    EXPECT_EQ(f.rc, -2);
    EXPECT_FALSE(exists("FR3"));
    drop("FR1");
    drop("FR2");
}

TEST_F(PrepSets, JoinDataSources) {
    cars();
    drop("CYL");
    sql("CREATE TABLE \"ZYRTEST\".\"CYL\" (\"cyl\" INTEGER, \"name\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"CYL\" VALUES (4, 'four'), (6, 'six'), (8, 'eight')");
    // Schema and table of the second input, the number of join pairs, then for each pair the field
    // of the first input and the field of the second.
    const std::string pairs = "ZYRTEST\nCYL\n1\ncyl\ncyl\n";
    Outcome o = run("JDS", "JoinDataSources", "CARS", "J", pairs);
    ASSERT_EQ(o.rc, 0) << o.msg;
    // Every car has 4, 6 or 8 cylinders and CYL has one row for each, so the join neither loses
    // nor repeats any of the 32 cars.
    EXPECT_EQ(rows("J").size(), 32u);
    expectPeer("J", "jds");
    // The second cyl is left out because the join makes it equal to the first. Both name columns
    // stay, and the INSERT fills the target by position, so their equal names do no harm in the
    // SELECT.
    EXPECT_EQ(fills(o), std::vector<std::string>{
                            "INSERT INTO \"ZYRTEST\".\"J\" SELECT T1.\"name\", T1.\"cyl\", "
                            "T1.\"mpg\", T2.\"name\" FROM \"ZYRTEST\".\"CARS\" T1, "
                            "\"ZYRTEST\".\"CYL\" T2 WHERE T1.\"cyl\" = T2.\"cyl\""});

    drop("JV");
    Outcome v = run("JDS", "JoinDataSources", "CARS", "JV", pairs, "ZYRDB", true);
    ASSERT_EQ(v.rc, 0) << v.msg;
    ASSERT_EQ(fills(v).size(), 1u);
    // A view takes its column names from the select list unless it has a list of its own. Two
    // columns called name would clash, so the list gives the second as name_1.
    EXPECT_EQ(fills(v)[0].rfind("CREATE VIEW \"ZYRTEST\".\"JV\" (\"name\", \"cyl\", \"mpg\", "
                                "\"name_1\") AS  SELECT T1.\"name\", ",
                                0),
              0u)
        << fills(v)[0];
    expectPeer("JV", "jds");

    // A view as the first input has no partitioning key: the table is
    // modelled on the second input, the first input's columns still first.
    drop("CARSV");
    sql("CREATE VIEW \"ZYRTEST\".\"CARSV\" AS SELECT * FROM \"ZYRTEST\".\"CARS\"");
    Outcome m = run("JDS", "JoinDataSources", "CARSV", "J2", pairs);
    ASSERT_EQ(m.rc, 0) << m.msg;
    // With CYL as the model its columns keep their names and the first input's name becomes
    // name_1. The join column is now taken from T2 and dropped from T1, so the SELECT has to
    // change along with the column list to stay aligned by position.
    EXPECT_EQ(columns("J2"), "name_1,mpg,cyl,name");
    EXPECT_NE(fills(m)[0].find("SELECT T1.\"name\", T1.\"mpg\", T2.\"cyl\", T2.\"name\" FROM"),
              std::string::npos)
        << fills(m)[0];
    EXPECT_EQ(rows("J2").size(), 32u);

    // A join column not spelled like the catalog's stays in the target.
    drop("J3");
    // The join column is recognised by exact spelling. CYL does not equal cyl, so the second cyl
    // is not left out and appears as cyl_1. The fill then fails on the unknown column, but the
    // table was created before it, so its columns can still be read.
    Outcome s = run("JDS", "JoinDataSources", "CARS", "J3", "ZYRTEST\nCYL\n1\ncyl\nCYL\n");
    EXPECT_EQ(s.rc, -2);
    EXPECT_EQ(columns("J3"), "name,cyl,mpg,cyl_1,name_1");

    for (const LoadCase& c :
         {LoadCase{"ZYRTEST\nCYL\n0\n", "4621"}, LoadCase{"ZYRTEST\n  \n1\ncyl\ncyl\n", "4707"},
          LoadCase{"ZYRTEST\nCYL\n1\ncyl\n \n", "4622"},
          LoadCase{"ZYRTEST\nNOSUCH\n1\ncyl\ncyl\n", "4792"}}) {
        Outcome e = run("JDS", "JoinDataSources", "CARS", "J", c.lines);
        EXPECT_LT(e.loadRc, 0) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    drop("CARSV");
    for (const char* t : {"J", "JV", "J2", "J3"}) {
        drop(t);
    }
}

// The key column of a ZYRTEST table as the catalog records it.
std::string keyOf(const std::string& table) {
    // PARTKEYSEQ is the position of a column within the key, so the filter leaves the key columns
    // and the ordering lists them in key order, separated by commas.
    return superuser("SELECT string_agg(\"COLNAME\", ',' ORDER BY \"PARTKEYSEQ\") FROM "
                     "\"SYSCAT\".\"COLUMNS\" WHERE \"TABSCHEMA\" = 'ZYRTEST' AND \"TABNAME\" = '" +
                     table + "' AND \"PARTKEYSEQ\" > 0");
}

TEST_F(PrepSets, GroupRecords) {
    mtcars();
    // The number of aggregates with an expression and a name for each, then the number of grouping
    // fields with their names. The target reverses this: the grouping fields come first, then the
    // aggregates.
    const std::string lines = "3\nCOUNT(*)\nN\nSUM(\"mpg\")\nS\nAVG(\"mpg\")\nM\n1\ncyl\n";
    Outcome o = run("GRP", "GroupRecords", "MTCARS", "G", lines);
    ASSERT_EQ(o.rc, 0) << o.msg;
    EXPECT_EQ(columns("G"), "cyl,N,S,M");
    expectPeer("G", "grp", false);
    EXPECT_EQ(fills(o), std::vector<std::string>{
                            "INSERT INTO \"ZYRTEST\".\"G\" SELECT \"cyl\", COUNT(*), SUM(\"mpg\"), "
                            "AVG(\"mpg\") FROM \"ZYRTEST\".\"MTCARS\" GROUP BY \"cyl\""});

    // No aggregates at all is allowed. The result is then one row for each distinct cyl, that is
    // 4, 6 and 8.
    Outcome none = run("GRP", "GroupRecords", "MTCARS", "G", "0\n1\ncyl\n");
    ASSERT_EQ(none.rc, 0) << none.msg;
    EXPECT_EQ(rows("G").size(), 3u);

    // The input's key carries over only when it is among the grouping fields.
    loadCsv("MTK",
            "\"name\" VARCHAR(40), \"mpg\" DOUBLE, \"cyl\" INTEGER, \"disp\" DOUBLE, \"hp\" "
            "INTEGER, \"drat\" DOUBLE, \"wt\" DOUBLE, \"qsec\" DOUBLE, \"vs\" INTEGER, \"am\" "
            "INTEGER, \"gear\" INTEGER, \"carb\" INTEGER",
            "mtcars", "\"cyl\"");
    // MTK is partitioned by cyl. Although gear is listed first, cyl stays the key because it is
    // among the grouping fields.
    Outcome k = run("GRP", "GroupRecords", "MTK", "G2", "1\nSUM(\"carb\")\nC\n2\ngear\ncyl\n");
    ASSERT_EQ(k.rc, 0) << k.msg;
    EXPECT_EQ(keyOf("G2"), "cyl");
    loadCsv("MTK",
            "\"name\" VARCHAR(40), \"mpg\" DOUBLE, \"cyl\" INTEGER, \"disp\" DOUBLE, \"hp\" "
            "INTEGER, \"drat\" DOUBLE, \"wt\" DOUBLE, \"qsec\" DOUBLE, \"vs\" INTEGER, \"am\" "
            "INTEGER, \"gear\" INTEGER, \"carb\" INTEGER",
            "mtcars", "\"carb\"");
    // Now the key is carb, which occurs only inside the SUM and is not a column of G2. The key
    // therefore falls to the first grouping field, gear.
    Outcome a = run("GRP", "GroupRecords", "MTK", "G2", "1\nSUM(\"carb\")\nC\n2\ngear\ncyl\n");
    ASSERT_EQ(a.rc, 0) << a.msg;
    EXPECT_EQ(keyOf("G2"), "gear");

    // The two counts have different lower bounds: 0 aggregates pass, but 0 grouping fields give
    // 4758. Even a blank after the digit makes a count invalid.
    for (const LoadCase& c :
         {LoadCase{"2 \nCOUNT(*)\nN\n", "4753"}, LoadCase{"-1\n", "4753"},
          LoadCase{"1\n \nN\n1\ncyl\n", "4691"}, LoadCase{"1\nCOUNT(*)\n\n1\ncyl\n", "4692"},
          LoadCase{"0\n0\n", "4758"}, LoadCase{"0\n1x\n", "4753"},
          LoadCase{"0\n1\n  \n", "4602"}}) {
        Outcome e = run("GRP", "GroupRecords", "MTCARS", "G", c.lines);
        EXPECT_EQ(e.loadRc, -1) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    for (const char* t : {"G", "G2", "MTK"}) {
        drop(t);
    }
}

TEST_F(PrepSets, FilterFields) {
    drop("T");
    sql("CREATE TABLE \"ZYRTEST\".\"T\" (\"A\" INTEGER, \"B\" INTEGER, \"C\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"T\" VALUES (1, 2, 3)");
    // The flag 1 keeps the listed fields and 0 omits them. The list works as a set: B, A, B gives
    // A and B once each, in the order of the input table.
    Outcome k = run("FFD", "FilterFields", "T", "F1", "1\n3\nB\nA\nB\n", "ZYRDBS1");
    ASSERT_EQ(k.rc, 0) << k.msg;
    EXPECT_EQ(columns("F1"), "A,B");
    EXPECT_EQ(fills(k),
              std::vector<std::string>{"INSERT INTO \"ZYRTEST\".\"F1\" SELECT \"A\", \"B\" FROM "
                                       "\"ZYRTEST\".\"T\""});
    // The return code tells the stages apart: -1 for a text rejected while loading, -2 for one
    // that loads but does not suit the columns of the input.
    struct Case {
        std::string lines;
        std::string number;
        short rc;
    };
    // Omitting A, B and C would leave no column, and a does not match A; both need the real
    // columns and so end in -2. A wrong flag, a zero count, a blank flag and an empty name are
    // visible in the text alone.
    for (const Case& c : {Case{"0\n3\nA\nB\nC\n", "4770", -2}, Case{"1\n1\na\n", "4773", -2},
                          Case{"2\n1\nA\n", "4762", -1}, Case{"1\n0\n", "4511", -1},
                          Case{" \n1\nA\n", "4753", -1}, Case{"1\n2\nA\n\n", "4512", -1}}) {
        Outcome e = run("FFD", "FilterFields", "T", "F1", c.lines, "ZYRDBS1");
        EXPECT_EQ(e.rc, c.rc) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }

    // A partitioned input keeps its key column in a table, not in a view.
    drop("P");
    sql("CREATE TABLE \"ZYRTEST\".\"P\" (\"A\" INTEGER, \"K\" INTEGER, \"C\" INTEGER) "
        "PARTITIONING KEY(\"K\")");
    sql("INSERT INTO \"ZYRTEST\".\"P\" VALUES (1, 2, 3)");
    // Only A is requested, but the key column K is added behind it, in the table and in the SELECT
    // alike.
    Outcome p = run("FFD", "FilterFields", "P", "F2", "1\n1\nA\n");
    ASSERT_EQ(p.rc, 0) << p.msg;
    EXPECT_EQ(columns("F2"), "A,K");
    EXPECT_EQ(fills(p),
              std::vector<std::string>{"INSERT INTO \"ZYRTEST\".\"F2\" SELECT \"A\", \"K\" FROM "
                                       "\"ZYRTEST\".\"P\""});
    // Omitting the partitioning key from a table is refused, since the target has to carry it.
    EXPECT_EQ(run("FFD", "FilterFields", "P", "F2", "0\n1\nK\n").last, "4763");
    drop("F3");
    Outcome v = run("FFD", "FilterFields", "P", "F3", "1\n1\nA\n", "ZYRDB", true);
    ASSERT_EQ(v.rc, 0) << v.msg;
    EXPECT_EQ(columns("F3"), "A");
    EXPECT_EQ(fills(v)[0], "CREATE VIEW \"ZYRTEST\".\"F3\" (\"A\") AS  SELECT \"A\" FROM "
                           "\"ZYRTEST\".\"P\"");

    mtcars();
    ASSERT_EQ(run("FFD", "FilterFields", "MTCARS", "F4", "1\n2\ncyl\nmpg\n", "ZYRDBS1").rc, 0);
    expectPeer("F4", "ffd_keep");
    ASSERT_EQ(run("FFD", "FilterFields", "MTCARS", "F4", "0\n2\nmpg\ncyl\n", "ZYRDBS1").rc, 0);
    expectPeer("F4", "ffd_omit");
    for (const char* t : {"F1", "F2", "F3", "F4", "T", "P"}) {
        drop(t);
    }
}

TEST_F(PrepSets, CalculateValues) {
    mtcars();
    // Pairs of expression and new name follow the count. An expression is copied into the SELECT
    // as written, so column names in it carry their own quotes. The new values follow the last
    // input column, carb.
    Outcome o = run("CVL", "CalculateValues", "MTCARS", "CV",
                    "2\n\"mpg\" * 2\nMPG2\nUPPER(\"name\")\nuname\n");
    ASSERT_EQ(o.rc, 0) << o.msg;
    expectPeer("CV", "cvl");
    ASSERT_EQ(fills(o).size(), 1u);
    EXPECT_NE(fills(o)[0].find(", \"carb\", \"mpg\" * 2, UPPER(\"name\") FROM "
                               "\"ZYRTEST\".\"MTCARS\""),
              std::string::npos)
        << fills(o)[0];

    // An expression on a missing column fails at the description: no table.
    drop("CV2");
    // The types of new columns have to be known before the CREATE, so the expression is described
    // first and its error comes early. A filter condition adds no column, which is why
    // FilterRecords fails only after its table exists.
    Outcome bad = run("CVL", "CalculateValues", "MTCARS", "CV2", "1\n\"nosuch\" + 1\nX\n");
    EXPECT_LT(bad.rc, 0);
    EXPECT_FALSE(exists("CV2"));

    // An announced pair that is absent altogether gives the same 4532 as an empty expression line,
    // as the count of 2 with one pair shows.
    for (const LoadCase& c :
         {LoadCase{"0\n", "4758"}, LoadCase{"1x\n", "4753"}, LoadCase{"1\n\nX\n", "4532"},
          LoadCase{"1\n\"mpg\"\n \n", "4692"}, LoadCase{"2\n\"mpg\"\nX\n", "4532"}}) {
        Outcome e = run("CVL", "CalculateValues", "MTCARS", "CV", c.lines);
        EXPECT_EQ(e.loadRc, -1) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    drop("CV");
}

TEST_F(PrepSets, AggregateValues) {
    mtcars();
    const std::string pairs = "2\nCOUNT(*)\nROWS\nAVG(\"hp\")\nMEAN_HP\n";
    Outcome o = run("AGG", "AggregateValues", "MTCARS", "AG", pairs);
    ASSERT_EQ(o.rc, 0) << o.msg;
    expectPeer("AG", "agg");
    ASSERT_EQ(run("AGG", "AggregateValues", "MTCARS", "AG", pairs, "ZYRDB", false, 2).rc, 0);
    // An aggregate without GROUP BY returns exactly one row, so two rows mean that AG holds the
    // results of two fills.
    EXPECT_EQ(rows("AG").size(), 2u);

    drop("AV");
    Outcome v = run("AGG", "AggregateValues", "MTCARS", "AV", pairs, "ZYRDB", true);
    ASSERT_EQ(v.rc, 0) << v.msg;
    // COUNT(*) and AVG(\"hp\") have no column names of their own, so the view depends on its
    // column list for ROWS and MEAN_HP.
    EXPECT_EQ(fills(v), std::vector<std::string>{
                            "CREATE VIEW \"ZYRTEST\".\"AV\" (\"ROWS\", \"MEAN_HP\") AS SELECT "
                            "COUNT(*), AVG(\"hp\") FROM \"ZYRTEST\".\"MTCARS\""});
    expectPeer("AV", "agg");
    for (const LoadCase& c : {LoadCase{"0\n", "4758"}, LoadCase{" 1\n", "4753"},
                              LoadCase{"1\n  \nX\n", "4691"}, LoadCase{"1\nCOUNT(*)\n", "4692"}}) {
        Outcome e = run("AGG", "AggregateValues", "MTCARS", "AG", c.lines);
        EXPECT_EQ(e.loadRc, -1) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    drop("AG");
    drop("AV");
}

// A database input sorted by its data-source part reaches the flat file in
// that order, as pandas sorts the same keys.
TEST_F(PrepSets, CopyRecordsToFileFromATable) {
    airquality();
    // The encoded password comes back as an array the caller owns, and the unique_ptr releases it
    // with delete[]. The header line below copies the text into a string.
    std::unique_ptr<char[]> pw(ZYRUNLS::encodeNLS(vantraPassword().c_str()));
    // Replaces the header that run would otherwise build, so the input, output and parameter
    // arguments are empty. The counts must match what follows: numberOfColumns 2 announces two
    // pairs of name and type, orderClause 1 a single clause line.
    headerParts = {"value-mappings 0",
                   "discretizations 0",
                   "name-mappings 0",
                   "data-source",
                   "AQ",
                   "datatype Vantra",
                   "dbname ZYRDB",
                   "userid ZYRTEST",
                   std::string("password ") + pw.get(),
                   "end-of-database-setting",
                   "schema ZYRTEST",
                   "table AIRQUALITY",
                   "numberOfColumns 2",
                   "Month",
                   "cont single",
                   "Day",
                   "cont single",
                   "orderClause 1",
                   "ORDER BY \"Month\" DESC, \"Day\"",
                   "endofVantrasettings",
                   "computed-fields 0",
                   "record-filter-disjunctions 0",
                   "output",
                   "OUT",
                   "datatype UVXFILE",
                   "output-parameter-file " + dir + "/out.par",
                   dir + "/out.dat"};
    Outcome o = run("CRF", "CopyRecordsToFile", "", "", "");
    ASSERT_EQ(o.rc, 0) << o.msg;
    EXPECT_NE(o.trace.find("Connection = (IGNORED)"), std::string::npos);
    Rows got;
    // One record a line; the cursor may carry the table's partitioning-key
    // column after the two read.
    std::istringstream in(readFile(dir + "/out.dat"));
    // Reads the first two values separated by blanks and ignores the rest of the line, so an
    // additional column does not disturb the comparison.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string month;
        std::string day;
        fields >> month >> day;
        got.push_back({canonical(month), canonical(day)});
    }
    Rows want = readCsv(sourceDir() + "/tests/prep/peer/expected/crf_sorted.csv");
    // The first row of the expected file holds the column names. After it is removed, both sides
    // pass through canonical, so the values are compared in one spelling.
    want.erase(want.begin());
    for (auto& r : want) {
        for (auto& c : r) {
            c = canonical(c);
        }
    }
    EXPECT_EQ(got.size(), 153u);
    // The rows are compared as they stand, not sorted first, because the order is what is being
    // tested: months descending from 9 to 5 with days ascending inside each. On failure only the
    // first 200 bytes are printed.
    EXPECT_TRUE(got == want) << readFile(dir + "/out.dat").substr(0, 200);
}

} // namespace
} // namespace prepsets
