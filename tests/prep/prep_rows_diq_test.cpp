// Discretization into quantiles on the stand-in: AIRMILES and NILE against
// pandas, small edge cases (ties, NULLs, more quantiles than records), the
// statement limit after the table exists and a failure in the middle of the
// insert loop.
#include "tests/prep/PrepDiqFixture.h"

namespace {

using namespace preprows;

TEST_F(DiqTest, AirmilesAgainstPandas) {
    loadCsv("AIRMILES", "airmiles.csv", "\"year\" INTEGER PRIMARY KEY, \"miles\" INTEGER",
            {false, false});
    for (int n : {4, 5}) {
        drop("Q1");
        Outcome o = run(quantiles("AIRMILES", "Q1", "miles", std::to_string(n)));
        ASSERT_EQ(o.rc, 0) << o.messages;
        EXPECT_EQ(query("SELECT * FROM \"ZYRTEST\".\"Q1\" ORDER BY 1"),
                  csvText("peer/expected_rows/rows_diq_airmiles_" + std::to_string(n) + ".csv"))
            << n;
    }
    // Only the key and the group.
    EXPECT_EQ(query("SELECT string_agg(\"column_name\", ',' ORDER BY \"ordinal_position\") FROM "
                    "\"information_schema\".\"columns\" WHERE \"table_schema\" = 'ZYRTEST' AND "
                    "\"table_name\" = "
                    "'Q1'"),
              "year,Q\n");
    // Without the key every input column is copied.
    drop("AIRNK");
    sql("CREATE TABLE \"ZYRTEST\".\"AIRNK\" AS SELECT * FROM \"ZYRTEST\".\"AIRMILES\"");
    drop("Q2");
    Outcome o = run(quantiles("AIRNK", "Q2", "miles", "4"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_EQ(query("SELECT \"year\", \"Q\" FROM \"ZYRTEST\".\"Q2\" ORDER BY 1"),
              csvText("peer/expected_rows/rows_diq_airmiles_4.csv"));
    EXPECT_EQ(query("SELECT COUNT(*) FROM \"ZYRTEST\".\"Q2\" WHERE \"miles\" IS NOT NULL"), "24\n");
    for (const char* t : {"Q1", "Q2", "AIRNK", "AIRMILES"}) {
        drop(t);
    }
}

TEST_F(DiqTest, NileWithTies) {
    loadCsv("NILE", "Nile.csv", "\"year\" INTEGER PRIMARY KEY, \"flow\" INTEGER", {false, false});
    drop("Q3");
    Outcome o = run(quantiles("NILE", "Q3", "flow", "4"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_EQ(query("SELECT * FROM \"ZYRTEST\".\"Q3\" ORDER BY 1"),
              csvText("peer/expected_rows/rows_diq_nile_4.csv"));
    // Equal values share a group, and the group grows with the value.
    EXPECT_EQ(query("SELECT COUNT(*) FROM (SELECT n.\"flow\" FROM \"ZYRTEST\".\"NILE\" n JOIN "
                    "\"ZYRTEST\".\"Q3\" q USING (\"year\") GROUP BY n.\"flow\" HAVING "
                    "COUNT(DISTINCT q.\"Q\") > 1) d"),
              "0\n");
    drop("Q3");
    drop("NILE");
}

TEST_F(DiqTest, EdgeCasesOfTheGroups) {
    EXPECT_EQ(groups("(1), (2), (3), (4), (5), (6), (7), (8), (9), (10)", "INTEGER", 3),
              "1\n1\n1\n2\n2\n2\n3\n3\n3\n3\n");
    EXPECT_EQ(groups("(1), (1), (1), (2)", "INTEGER", 2), "1\n1\n1\n2\n");
    EXPECT_EQ(groups("(7), (7), (7), (7), (7)", "INTEGER", 3), "1\n1\n1\n1\n1\n");
    EXPECT_EQ(groups("(3), (1), (2)", "INTEGER", 10), "1\n2\n3\n");
    // NULLs come last in the ascending order and share one group, which
    // grows over the third.
    EXPECT_EQ(groups("(1), (2), (NULL), (NULL), (NULL), (NULL)", "INTEGER", 3),
              "1\n1\n2\n2\n2\n2\n");
    // Ties on the packed bytes of a DECIMAL and on a TIMESTAMP's text; with
    // the ties the rest is shared out again.
    EXPECT_EQ(groups("(1.50), (1.50), (1.50), (2.25), (3.00), (4.00)", "DECIMAL(9,2)", 3),
              "1\n1\n1\n2\n3\n3\n");
    EXPECT_EQ(groups("('2001-01-01 10:00:00'), ('2001-01-01 10:00:00'), ('2001-01-01 "
                     "10:00:00.5'), ('2002-01-01 00:00:00')",
                     "TIMESTAMP", 2),
              "1\n1\n2\n2\n");
    drop("QV");
    drop("QVQ");
}

TEST_F(DiqTest, RefusalsAndFailures) {
    drop("QE");
    drop("QEQ");
    sql("CREATE TABLE \"ZYRTEST\".\"QE\" (\"x\" INTEGER)");
    Outcome o = run(quantiles("QE", "QEQ", "x", "4"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4785"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("QEQ"));

    o = run(quantiles("QE", "QEQ", "x", "4", "ZYRDBS1", 1));
    EXPECT_EQ(o.rc, -1);
    EXPECT_NE(o.messages.find("4708"), std::string::npos) << o.messages;
    EXPECT_EQ(o.trace.find("SELECT"), std::string::npos) << o.trace;

    for (const char* n : {"0", "-3", "x"}) {
        o = run(quantiles("QE", "QEQ", "x", n));
        EXPECT_EQ(o.rc, -1) << n;
        EXPECT_NE(o.messages.find("4541"), std::string::npos) << n << o.messages;
    }

    // 80 columns with 60-character names: the texts pass 4,000 bytes once
    // the table exists.
    drop("QW");
    drop("QWQ");
    std::string columns, row;
    for (int i = 1; i <= 80; ++i) {
        std::string name = "c" + std::to_string(i);
        name += std::string(60 - name.size(), 'x');
        columns += (i == 1 ? "" : ", ") + ("\"" + name + "\" INTEGER");
        row += (i == 1 ? "" : ", ") + std::to_string(i);
    }
    sql("CREATE TABLE \"ZYRTEST\".\"QW\" (" + columns + ")");
    sql("INSERT INTO \"ZYRTEST\".\"QW\" VALUES (" + row + ")");
    std::string first = "c1" + std::string(58, 'x');
    o = run(quantiles("QW", "QWQ", first, "2"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("2302"), std::string::npos) << o.messages;
    EXPECT_NE(o.messages.find("SQL statement"), std::string::npos) << o.messages;
    EXPECT_TRUE(exists("QWQ"));

    // A failure in the loop: the table stays, empty.
    numbered("N10K", 10000);
    drop("QF");
    refuseInCreatedTable("QF", "\"id\" <> 1500");
    o = run(quantiles("N10K", "QF", "v", "10"));
    EXPECT_EQ(o.rc, -2) << o.messages;
    EXPECT_TRUE(exists("QF"));
    EXPECT_EQ(count("QF"), "0\n");
    dropTriggers();
    for (const char* t : {"QE", "QEQ", "QW", "QWQ", "QF", "N10K"}) {
        drop(t);
    }
}

} // namespace
