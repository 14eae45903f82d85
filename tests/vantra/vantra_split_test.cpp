// The split of a table among the tasks of a parallel run: the node terms of
// the workstation editions over NODENUMBER, for the default nodes and for
// another node layout. Every row is read by exactly one task, whatever the
// connection's float, date-style and time-zone settings. Holds the lock of
// the node layout, which it changes and restores.
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

int vantraDb(const std::string& args) {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    // In quotes: the checkout's path may hold a blank.
    std::string cmd =
        "'" + std::string(src != nullptr ? src : VANTRA_SOURCE_DIR) + "/scripts/vantra-db' " + args;
    return std::system(cmd.c_str());
}

// The task clause as the Tessel managers build it: task t takes the nodes at
// list positions t+1, t+1+T, ...
std::string taskClause(const std::vector<std::string>& nodes, std::size_t tasks, std::size_t task,
                       const std::string& column) {
    std::string terms;
    for (std::size_t p = task; p < nodes.size(); p += tasks) {
        terms += (terms.empty() ? "" : "OR ") + std::string(" NODENUMBER(\"") + column +
                 "\")=" + nodes[p] + " ";
    }
    return " WHERE (" + terms + ")";
}

class VantraSplit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ASSERT_TRUE(db.connect("ZYRDBPX12").ok());
        db.exec("DROP TABLE \"ZYRTEST\".\"SPLIT\"");
        ASSERT_TRUE(db.exec("CREATE TABLE \"ZYRTEST\".\"SPLIT\" (\"ID\" INTEGER NOT NULL, \"D\" "
                            "DOUBLE, \"TS\" TIMESTAMP)")
                        .ok());
        ASSERT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SPLIT\" SELECT g, g / 7.0, TIMESTAMP "
                            "'2000-01-01 00:00:00' + g * INTERVAL '37 minutes 11.5 seconds' FROM "
                            "generate_series(1, 1000) AS g")
                        .ok());
        ASSERT_TRUE(db.exec("INSERT INTO \"ZYRTEST\".\"SPLIT\" VALUES (0, NULL, NULL)").ok());
        ASSERT_TRUE(db.commit().ok());
    }

    void TearDown() override {
        vantraDb("nodes 0 1 2 3");
        db.exec("DROP TABLE \"ZYRTEST\".\"SPLIT\"");
        db.commit();
    }

    std::vector<std::string> nodes() {
        VantraResult r = db.exec("SELECT NODENUM, NODENAME FROM SYSKOV.SYSNODEGROUPDEF WHERE "
                                 "NGNAME='ZYRNG' AND IN_USE='Y' ORDER BY NODENUM FOR FETCH ONLY");
        std::vector<std::string> out;
        for (const auto& row : r.rows) {
            out.push_back(row[0]);
        }
        return out;
    }

    // Reads the ids of every task; each must come exactly once.
    void expectExactSplit(std::size_t tasks, const std::string& column) {
        std::vector<std::string> n = nodes();
        std::multiset<std::string> seen;
        for (std::size_t t = 0; t < tasks; ++t) {
            VantraResult r = db.exec("SELECT \"ID\" FROM \"ZYRTEST\".\"SPLIT\" " +
                                     taskClause(n, tasks, t, column) + " FOR FETCH ONLY");
            ASSERT_TRUE(r.ok()) << r.state << " " << r.message;
            EXPECT_FALSE(r.rows.empty()) << "task " << t << " of " << tasks;
            for (const auto& row : r.rows) {
                seen.insert(row[0]);
            }
        }
        EXPECT_EQ(seen.size(), 1001u) << tasks << " tasks over " << column;
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1001u);
    }

    VantraTestConnection db;
};

TEST_F(VantraSplit, DefaultNodes) {
    EXPECT_EQ(nodes(), (std::vector<std::string>{"0", "1", "2", "3"}));
    for (const char* column : {"ID", "D", "TS"}) {
        expectExactSplit(3, column);
        expectExactSplit(1, column);
    }
    // Task 0 of three takes nodes 0 and 3.
    EXPECT_EQ(taskClause(nodes(), 3, 0, "ID"),
              " WHERE ( NODENUMBER(\"ID\")=0 OR  NODENUMBER(\"ID\")=3 )");
}

TEST_F(VantraSplit, AnotherNodeLayout) {
    ASSERT_EQ(vantraDb("nodes 3 7 9 --unused 5"), 0);
    EXPECT_EQ(nodes(), (std::vector<std::string>{"3", "7", "9"}));
    EXPECT_EQ(taskClause(nodes(), 2, 0, "ID"),
              " WHERE ( NODENUMBER(\"ID\")=3 OR  NODENUMBER(\"ID\")=9 )");
    expectExactSplit(2, "ID");
    expectExactSplit(2, "D");
    // The node not in use holds no row, but the table space counts it.
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM \"ZYRTEST\".\"SPLIT\" WHERE NODENUMBER(\"ID\") NOT IN "
                      "(3, 7, 9)")
                  .text(),
              "0\n");
    VantraTestConnection f5;
    ASSERT_TRUE(f5.connect("ZYRDBF5").ok());
    EXPECT_EQ(f5.exec("SELECT (SELECT COUNT(*) FROM SYSCAT.TABLESPACES S, SYSCAT.NODEGROUPDEF N "
                      "WHERE S.TBSPACE = 'ZYRTS' AND S.NGNAME = N.NGNAME ) FROM SYSCAT.TABLESPACES "
                      "S2 WHERE S2.TBSPACE = 'ZYRTS'")
                  .text(),
              "4\n");
}

TEST_F(VantraSplit, SessionSettingsDoNotMoveRows) {
    VantraTestConnection other;
    ASSERT_TRUE(other.connect("ZYRDBPX12").ok());
    for (const char* set : {"SET extra_float_digits = -10", "SET DateStyle = 'SQL, DMY'",
                            "SET TimeZone = 'Pacific/Chatham'"}) {
        ASSERT_TRUE(other.exec(set).ok()) << set;
    }
    for (const char* column : {"D", "TS"}) {
        std::string counts = std::string("SELECT NODENUMBER(\"") + column +
                             "\"), COUNT(*) FROM \"ZYRTEST\".\"SPLIT\" GROUP BY 1 ORDER BY 1";
        VantraResult a = db.exec(counts), b = other.exec(counts);
        ASSERT_TRUE(a.ok() && b.ok()) << a.message << b.message;
        EXPECT_EQ(a.text(), b.text()) << column;
        EXPECT_EQ(a.rows.size(), 4u);
    }
    // The row whose column is NULL lies on the first node.
    EXPECT_EQ(
        db.exec("SELECT NODENUMBER(\"D\") FROM \"ZYRTEST\".\"SPLIT\" WHERE \"ID\" = 0").text(),
        "0\n");
}

} // namespace
