// Discretization using ranges on the stand-in: FAITHFUL against pandas'
// cut with both flags, three small ranges with and without an open last
// range, flags, empty and wrong ranges, and the aligned types in a run.
#include "tests/prep/PrepRowsFixture.h"

namespace {

using namespace preprows;

class DurTest : public RowsTest {
protected:
    Job ranges(const std::string& input, const std::string& output, const std::string& column,
               const std::string& range, const std::string& newColumn = "v", int type = 0) {
        Job j;
        j.dsn = "ZYRDBS1";
        j.function = "DiscretizationUsingRanges";
        j.input = input;
        j.output = output;
        j.outputType = type;
        j.lines = column + "\nZYRTEST\n" + range + "\nb\nf\nv\n" + newColumn + "\n";
        return j;
    }
    void rangeTable(const std::string& name, const std::string& boundaryType,
                    const std::string& flagType, const std::string& rows) {
        drop(name);
        sql("CREATE TABLE \"ZYRTEST\".\"" + name + "\" (\"b\" " + boundaryType + ", \"f\" " +
            flagType + ", \"v\" VARCHAR(10))");
        if (!rows.empty()) {
            sql("INSERT INTO \"ZYRTEST\".\"" + name + "\" VALUES " + rows);
        }
    }
    // The input X ("id" INTEGER PRIMARY KEY, "x" of type) with the values.
    void input(const std::string& type, const std::string& values) {
        drop("X");
        sql("CREATE TABLE \"ZYRTEST\".\"X\" (\"id\" SERIAL PRIMARY KEY, \"x\" " + type + ")");
        sql("INSERT INTO \"ZYRTEST\".\"X\" (\"x\") VALUES " + values);
    }
    // "x v" for every row of the target D, in id order.
    std::string labels(const std::string& target = "D") {
        return query("SELECT x.\"x\", d.\"v\" FROM \"ZYRTEST\".\"X\" x JOIN \"ZYRTEST\".\"" +
                     target + "\" d USING (\"id\") ORDER BY x.\"id\"");
    }
};

TEST_F(DurTest, FaithfulAgainstPandas) {
    loadCsv("FAITHFUL", "faithful.csv",
            "\"ID\" INTEGER PRIMARY KEY, \"eruptions\" DOUBLE PRECISION, \"waiting\" INTEGER",
            {false, false, false});
    for (const char* flag : {"<=", "<"}) {
        rangeTable("RNG", "INTEGER", "CHAR(2)",
                   std::string("(2, '") + flag + "', 'A'), (3, '" + flag + "', 'B'), (4, '" + flag +
                       "', 'C'), (NULL, '  ', 'D')");
        drop("D1");
        Outcome o = run(ranges("FAITHFUL", "D1", "eruptions", "RNG"));
        ASSERT_EQ(o.rc, 0) << o.messages;
        const bool strict = std::string(flag) == "<";
        EXPECT_EQ(query("SELECT \"v\", COUNT(*) FROM \"ZYRTEST\".\"D1\" GROUP BY 1 ORDER BY 1"),
                  strict ? "A 51\nB 46\nC 37\nD 138\n" : "A 55\nB 42\nC 43\nD 132\n");
        EXPECT_EQ(query("SELECT * FROM \"ZYRTEST\".\"D1\" ORDER BY 1"),
                  csvText(std::string("peer/expected_rows/rows_dur_faithful_") +
                          (strict ? "lt" : "le") + ".csv"));
    }
    EXPECT_EQ(query("SELECT string_agg(\"column_name\", ',' ORDER BY \"ordinal_position\") FROM "
                    "\"information_schema\".\"columns\" WHERE \"table_schema\" = 'ZYRTEST' AND "
                    "\"table_name\" = "
                    "'D1'"),
              "ID,v\n");
    drop("D1");
    drop("RNG");
    drop("FAITHFUL");
}

TEST_F(DurTest, ExampleAndItsEdges) {
    input("INTEGER", "(5), (10), (20), (25), (NULL), (-7)");
    rangeTable("R2", "INTEGER", "CHAR(2)", "(10, '<', 'A'), (20, '<=', 'B'), (NULL, '<=', 'C')");
    drop("D");
    Outcome o = run(ranges("X", "D", "x", "R2"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    // The NULL input is not selected; below the first boundary is the first row.
    EXPECT_EQ(labels(), "5 A\n10 B\n20 B\n25 C\n-7 A\n");

    // Without the open range 25 lies above every range: nothing committed.
    rangeTable("R2", "INTEGER", "CHAR(2)", "(10, '<', 'A'), (20, '<=', 'B')");
    drop("D");
    o = run(ranges("X", "D", "x", "R2"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4775"), std::string::npos) << o.messages;
    EXPECT_EQ(count("D"), "0\n");

    // " < " is strict, and so is "<" in a VARCHAR; equal boundaries: "<"
    // first, "<=" second; a NULL value gives NULL.
    rangeTable("R2", "INTEGER", "VARCHAR(4)",
               "(10, '<', 'A'), (10, ' <= ', NULL), (20, ' < ', 'B'), (NULL, NULL, 'C')");
    input("INTEGER", "(9), (10), (19), (20)");
    drop("D");
    o = run(ranges("X", "D", "x", "R2"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_EQ(labels(), "9 A\n10 NULL\n19 B\n20 C\n");

    // An empty range table: 4791, and the table stays empty.
    rangeTable("R2", "INTEGER", "CHAR(2)", "");
    drop("D");
    o = run(ranges("X", "D", "x", "R2"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4791"), std::string::npos) << o.messages;
    EXPECT_EQ(count("D"), "0\n");
    drop("D");
    drop("R2");
    drop("X");
}

TEST_F(DurTest, AlignedTypesInARun) {
    struct Case {
        const char* boundary;
        const char* input;
        const char* ranges;
        const char* values;
        const char* expected;
        const char* dsn = "ZYRDBS1";
    };
    const Case cases[] = {
        {"INTEGER", "SMALLINT", "(2, '<=', 'lo'), (NULL, '', 'hi')", "(1), (2), (3)",
         "1 lo\n2 lo\n3 hi\n"},
        {"INTEGER", "DECIMAL(9,2)", "(2, '<', 'lo'), (NULL, '', 'hi')", "(1.99), (2.00), (2.01)",
         "1.99 lo\n2.00 hi\n2.01 hi\n"},
        {"BIGINT", "INTEGER", "(4294967296, '<', 'lo'), (NULL, '', 'hi')", "(1), (2147483647)",
         "1 lo\n2147483647 lo\n", "ZYRDB"},
    };
    for (const Case& c : cases) {
        rangeTable("R3", c.boundary, "CHAR(2)", c.ranges);
        input(c.input, c.values);
        drop("D");
        Job j = ranges("X", "D", "x", "R3");
        // The older release's catalog knows no BIGINT.
        j.dsn = c.dsn;
        Outcome o = run(j);
        ASSERT_EQ(o.rc, 0) << c.boundary << "/" << c.input << ": " << o.messages;
        EXPECT_EQ(labels(), c.expected) << c.boundary << "/" << c.input;
    }
    drop("D");
    drop("R3");
    drop("X");
}

TEST_F(DurTest, RefusalsAndNames) {
    input("INTEGER", "(1), (2)");
    // A CHAR boundary: 4774 before any table.
    rangeTable("R4", "CHAR(3)", "CHAR(2)", "('1', '<', 'A')");
    drop("D");
    Outcome o = run(ranges("X", "D", "x", "R4"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4774"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("D"));
    // A view target at construction, a missing range table after the lines.
    o = run(ranges("X", "D", "x", "R4", "v", 1));
    EXPECT_EQ(o.rc, -1);
    EXPECT_NE(o.messages.find("4708"), std::string::npos) << o.messages;
    o = run(ranges("X", "D", "x", "NORANGES"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4792"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("D"));

    // A blank new column takes the value column's name, made unique against
    // a carried column; an explicit clash fails in the database.
    drop("XV");
    sql("CREATE TABLE \"ZYRTEST\".\"XV\" (\"v\" INTEGER, \"x\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"XV\" VALUES (1, 1), (2, 5)");
    rangeTable("R4", "INTEGER", "CHAR(2)", "(2, '<=', 'A'), (NULL, '', 'B')");
    o = run(ranges("XV", "D", "x", "R4", ""));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_EQ(query("SELECT * FROM \"ZYRTEST\".\"D\" ORDER BY 1"), "1 1 A\n2 5 B\n");
    EXPECT_EQ(query("SELECT string_agg(\"column_name\", ',' ORDER BY \"ordinal_position\") FROM "
                    "\"information_schema\".\"columns\" WHERE \"table_schema\" = 'ZYRTEST' AND "
                    "\"table_name\" = "
                    "'D'"),
              "v,x,v_1\n");
    drop("D");
    o = run(ranges("XV", "D", "x", "R4", "v"));
    EXPECT_LT(o.rc, 0);
    EXPECT_FALSE(exists("D"));

    // Load errors of the own lines.
    struct Bad {
        const char* lines;
        const char* number;
    };
    for (const Bad& b :
         {Bad{"\n", "4693"}, Bad{"x\nZYRTEST\n \n", "4561"}, Bad{"x\nZYRTEST\nR4\n\n", "4562"},
          Bad{"x\nZYRTEST\nR4\nb\n\n", "4563"}, Bad{"x\nZYRTEST\nR4\nb\nf\n \n", "4564"},
          Bad{"x\nZYRTEST\nR4\nb\nf\nv\n", "4753"}}) {
        Job j = ranges("X", "D", "x", "R4");
        j.lines = b.lines;
        o = run(j);
        EXPECT_EQ(o.rc, -1) << b.number;
        EXPECT_NE(o.messages.find(b.number), std::string::npos) << b.number << o.messages;
    }
    drop("XV");
    drop("R4");
    drop("X");
}

} // namespace
