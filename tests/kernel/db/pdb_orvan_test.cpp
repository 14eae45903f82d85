// The mainframe manager on the stand-in: storage groups, a partitioned
// output table with its table space and partitioning index, the catalog
// read back, each task's condition over limit keys (every row read once),
// and dropping a partitioned table with its table space.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPDbOrvan.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Lists the statements a manager ran, in order, by cutting them out of the executeSql trace; the
// log must have been opened with 1. SET, SAVEPOINT and RELEASE statements are left out, so that
// the tests can compare the remaining statements one by one. The log keeps growing, so each call
// returns the earlier statements again.
std::vector<std::string> ddl(const PDbTestLog& log) {
    std::vector<std::string> out;
    const std::string t = log.trace();
    const std::string mark = "  SQL statement = ";
    for (std::size_t p = t.find(mark); p != std::string::npos; p = t.find(mark, p + 1)) {
        std::size_t b = p + mark.size();
        // The statement ends where the line with the commit flag begins, so one that spans several
        // lines stays whole.
        std::string s = t.substr(b, t.find("\n  Commit flag", b) - b);
        if (s.rfind("SET ", 0) != 0 && s.rfind("SAVEPOINT", 0) != 0 && s.rfind("RELEASE", 0) != 0)
            out.push_back(s);
    }
    return out;
}

// An empty text stays empty, and std::stol on it throws, which fails the test instead of counting
// as 0 rows.
std::string trimmed(const VantraResult& r) {
    std::string s = r.text();
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// Sets no storage group: the manager chooses the groups itself, as the expected statements below
// show. The limit key is left empty for partitions of a table space and filled for those of the
// index.
ZYRPPartInfo part(long n, long pri, long sec, const std::string& limit = "") {
    ZYRPPartInfo p;
    p.partition = n;
    p.primaryQuantity = pri;
    p.secondaryQuantity = sec;
    p.limitKey = limit;
    return p;
}

// The definition repeats the quoted name, because CREATE TABLE takes it as the complete column
// text: columnOf("V", "VARCHAR(20)") has the definition "V" VARCHAR(20), with the quotes.
ZYRPColumnInfo columnOf(const std::string& name, const std::string& definition) {
    ZYRPColumnInfo c;
    c.name = name;
    c.definition = asSQLIdentifier(name) + " " + definition;
    return c;
}

class PDbOrvan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open("ZYRDBORV")) << "the cluster is not running";
        schema = pdbSchema();
        // ZYRXSG9 does not start with ZYRSG and must stay out of every list. It is there for the
        // StorageGroups test: read as a LIKE pattern, the prefix ZYR_SG would match it.
        ASSERT_EQ(pdbVantraDb("stogroups ZYRSG ZYRSG1 ZYRSG2 ZYRSG3 ZYRXSG9"), 0);
        setenv("ZYR_STOGROUP_PREFIX", "ZYRSG", 1);
    }
    // The environment belongs to the process, not to the fixture, so the prefix would otherwise
    // reach later tests.
    void TearDown() override { unsetenv("ZYR_STOGROUP_PREFIX"); }

    // Creates a table of the given columns in a new partitioned table space
    // of DBX, keyed by its first key column with the limit keys given.
    short createPartitioned(const ZYRPDbOrvan& m, const std::string& table,
                            const std::string& space, const std::vector<ZYRPColumnInfo>& cols,
                            const std::vector<ZYRPIndexColumnInfo>& keyCols,
                            const std::vector<std::string>& limits, long secondary,
                            ZYR_OutputOption option) {
        ZYRPTableSpaceInfo model;
        // This name does not reach the SQL. The new table space is named after t.tablespace; the
        // model supplies the partitions, their quantities and the close rule.
        model.name = "MODEL";
        model.isPartitioned = 1;
        model.numberOfPartitions = static_cast<long>(limits.size());
        model.closeRule = 'Y';
        ZYRPIndexInfo key;
        key.name = table + "K";
        key.isPartitioningIndex = 1;
        key.columns = keyCols;
        // Table space and index are given the same number of partitions, one for each limit key.
        key.numberOfPartitions = model.numberOfPartitions;
        for (std::size_t i = 0; i < limits.size(); ++i) {
            // Partitions count from 1, the vectors from 0. The secondary quantity varies with the
            // caller for the table space but stays 360 for the index. With the limits 100, 200 and
            // 300, index part 2 gets the limit key 200.
            model.partitions.push_back(part(static_cast<long>(i + 1), 720, secondary));
            key.partitions.push_back(part(static_cast<long>(i + 1), 720, 360, limits[i]));
        }
        ZYRPTableInfo t;
        t.name = table;
        t.schema = schema;
        t.type = 'T';
        t.tablespace = space;
        t.database = "DBX";
        return m.createTable(t, cols, key, model, option, ZYR_PARTITIONING_KEY, "", 1);
    }

    // Callers drop the table first and then its space. A space that does not exist is no error
    // here.
    void dropSpace(const std::string& space) {
        db.tryRun("DROP TABLESPACE \"DBX\".\"" + space + "\"");
    }

    // The number of rows each task reads, and of rows read twice or never.
    std::vector<long> rowsPerTask(const ZYRPDbOrvan& m, const ZYRPTableInfo& table, long tasks,
                                  std::vector<std::string>& clauses) {
        std::vector<long> out;
        clauses.clear();
        for (long t = 0; t < tasks; ++t) {
            std::string clause;
            EXPECT_EQ(m.getParallelWhereClause(table, "", "", tasks, t, clause), 0);
            clauses.push_back(clause);
            // The clause goes straight behind the table name, so it must be empty or start with a
            // blank and WHERE. The query also commits whatever the manager has left open on this
            // connection.
            out.push_back(std::stol(
                trimmed(db.query("SELECT COUNT(*) FROM " + pdbQualified(table.name) + clause))));
        }
        return out;
    }

    PDbConnection db;
    std::string schema;
};

} // namespace

TEST_F(PDbOrvan, StorageGroups) {
    PDbTestLog log(1);
    ZYRPDbOrvan m(db.henv(), db.hdbc());
    std::vector<std::string> groups;
    EXPECT_EQ(m.getZYRStorageGroups(groups, 0), 0);
    EXPECT_EQ(groups, (std::vector<std::string>{"ZYRSG1", "ZYRSG2", "ZYRSG3"}));
    // The prefix is matched literally: "_" is no wildcard.
    setenv("ZYR_STOGROUP_PREFIX", "ZYR_SG", 1);
    // The call still succeeds and empties the vector, which held three names from the call before.
    EXPECT_EQ(m.getZYRStorageGroups(groups, 0), 0);
    EXPECT_TRUE(groups.empty());
    unsetenv("ZYR_STOGROUP_PREFIX");
    // Without the variable there are no groups at all, rather than all groups of the catalog.
    EXPECT_EQ(m.getZYRStorageGroups(groups, 0), 0);
    EXPECT_TRUE(groups.empty());
}

TEST_F(PDbOrvan, PartitionedTableConditionsAndDrop) {
    // The process number keeps the table spaces of test processes running side by side apart,
    // since they share the database DBX.
    const std::string tp = pdbName("TP"), space = "TSP" + std::to_string(getpid() % 100000);
    db.tryRun("DROP TABLE " + pdbQualified(tp));
    dropSpace(space);
    PDbTestLog log(1);
    ZYRPDbOrvan m(db.henv(), db.hdbc());
    const std::vector<ZYRPColumnInfo> cols = {columnOf("K", "INTEGER NOT NULL"),
                                              columnOf("V", "VARCHAR(20)")};
    ASSERT_EQ(createPartitioned(m, tp, space, cols, {{"K", "ASC"}}, {"100", "200", "300"}, 360,
                                ZYR_CREATE_TABLE),
              0)
        << log.messageText();
    const std::string q = pdbQualified(tp);
    const std::string parts = "PRIQTY 720 SECQTY 360";
    // The table space takes the storage groups in ascending order and the index takes them in
    // descending order. Part 1 thus has its data in ZYRSG1 and its index in ZYRSG3; with three
    // groups, only part 2 has both in the same one.
    EXPECT_EQ(ddl(log),
              (std::vector<std::string>{
                  "CREATE TABLESPACE \"" + space +
                      "\" IN \"DBX\" NUMPARTS 3 ( PART 1 USING STOGROUP \"ZYRSG1\" " + parts +
                      ", PART 2 USING STOGROUP \"ZYRSG2\" " + parts +
                      ", PART 3 USING STOGROUP \"ZYRSG3\" " + parts + ") CLOSE YES",
                  "CREATE TABLE " + q +
                      " (\"K\" INTEGER NOT NULL, \"V\" VARCHAR(20)) IN \"DBX\".\"" + space + "\"",
                  "CREATE INDEX " + asSQLIdentifier(schema) + "." + asSQLIdentifier(tp + "K") +
                      " ON " + q +
                      " (\"K\" ASC) CLUSTER ( PART 1 VALUES (100) USING STOGROUP "
                      "\"ZYRSG3\" " +
                      parts + ", PART 2 VALUES (200) USING STOGROUP \"ZYRSG2\" " + parts +
                      ", PART 3 VALUES (300) USING STOGROUP \"ZYRSG1\" " + parts + ")"}));

    ZYRPTableInfo table;
    short rc = 9;
    // The result is 1 for a table that was found and 0 for one that is not there, as the end of
    // this test shows. The record filled here is the input for the conditions and for the drop
    // below.
    ASSERT_EQ(m.queryTable(rc, table, tp, schema, 0), 1);
    EXPECT_EQ(table.type, 'T');
    EXPECT_EQ(table.tablespace, space);
    EXPECT_EQ(table.database, "DBX");
    EXPECT_EQ(table.numberOfPartitions, 3);
    EXPECT_EQ(table.isPartitioned, 1);
    ZYRPTableSpaceInfo ts;
    ASSERT_EQ(m.queryTableSpace(rc, ts, space, "DBX", 0), 1);
    ASSERT_EQ(ts.partitions.size(), 3u);
    EXPECT_EQ(ts.partitions[2].primaryQuantity, 720);
    EXPECT_EQ(ts.partitions[2].secondaryQuantity, 360);
    ZYRPIndexInfo key;
    // Here 0 means success, unlike the two queries above, which return 1 when they find something.
    ASSERT_EQ(m.getPartitioningKey(table, key, 0), 0);
    EXPECT_EQ(key.name, tp + "K");
    ASSERT_EQ(key.partitions.size(), 3u);
    EXPECT_EQ(key.partitions[0].limitKey, "100");
    EXPECT_EQ(key.partitions[2].limitKey, "300");

    // The keys 1 to 300 include each limit key itself, so a wrong operator at 100 or 200 would
    // change the counts.
    db.run("INSERT INTO " + q + " SELECT g, 'v' FROM generate_series(1, 300) g");
    std::vector<std::string> clauses;
    // With as many tasks as partitions, each task reads one. A limit key belongs to the block it
    // closes. The first block has no lower bound and the last no upper one, so keys above 300
    // would go to the last task.
    EXPECT_EQ(rowsPerTask(m, table, 3, clauses), (std::vector<long>{100, 100, 100}));
    EXPECT_EQ(clauses, (std::vector<std::string>{" WHERE  (\"K\"<=100 ) ",
                                                 " WHERE  ((\"K\">100) AND (\"K\"<=200 )) ",
                                                 " WHERE  (\"K\">200 ) "}));
    EXPECT_EQ(rowsPerTask(m, table, 1, clauses), (std::vector<long>{300}));
    EXPECT_EQ(clauses[0], "");
    // There are more tasks than partitions: the surplus task gets a condition that is never true.
    // An empty clause would make it read the whole table again.
    EXPECT_EQ(rowsPerTask(m, table, 4, clauses), (std::vector<long>{100, 100, 100, 0}));
    EXPECT_EQ(clauses[3], " WHERE (1=0)");
    // Three partitions for two tasks: the first task takes parts 1 and 2, the second takes part 3.
    // The two ranges merge into one, so the limit 100 no longer appears.
    EXPECT_EQ(rowsPerTask(m, table, 2, clauses), (std::vector<long>{200, 100}));
    EXPECT_EQ(clauses,
              (std::vector<std::string>{" WHERE  (\"K\"<=200 ) ", " WHERE  (\"K\">200 ) "}));
    std::string clause;
    // When the caller has a condition already, the clause is meant to follow it and so starts with
    // AND. Task 1 of 3 has a lower and an upper bound, hence the second bracket.
    EXPECT_EQ(m.getParallelWhereClause(table, "", "\"V\" = 'v'", 3, 1, clause), 0);
    EXPECT_EQ(clause.rfind(" AND  ((", 0), 0u);

    // Replacing a plain table: not into its implicit table space (4811), not
    // into a partitioned one that holds a table already (4806).
    ZYRPTableInfo check;
    const std::string x = pdbName("X");
    db.tryRun("DROP TABLE " + pdbQualified(x));
    db.run("CREATE TABLE " + pdbQualified(x) + " (\"K\" INTEGER)");
    ZYRPTableInfo plain;
    // The table was created without naming a table space, so the names for the first refusal have
    // to be read from the catalog.
    ASSERT_EQ(m.queryTable(rc, plain, x, schema, 0), 1);
    struct Into {
        std::string space, database;
        long message;
    } intos[] = {{plain.tablespace, plain.database, 4811}, {space, "DBX", 4806}};
    for (const Into& into : intos) {
        ZYRPTableInfo replacement;
        replacement.name = x;
        replacement.schema = schema;
        replacement.type = 'T';
        replacement.tablespace = into.space;
        replacement.database = into.database;
        ZYRPIndexInfo k;
        k.columns.push_back({"K", "ASC"});
        k.numberOfPartitions = 3;
        EXPECT_EQ(m.createTable(replacement, cols, k, ZYRPTableSpaceInfo(), ZYR_REPLACE_TABLE,
                                ZYR_PARTITIONING_KEY, "", 1),
                  -2);
        EXPECT_EQ(log.numbers().back(), into.message);
    }
    // The refusals must come before the old table is dropped; otherwise a failed replace would
    // lose it.
    EXPECT_EQ(m.queryTable(rc, check, x, schema, 0), 1);
    db.tryRun("DROP TABLE " + pdbQualified(x));

    // A forged record naming another table space drops nothing.
    ZYRPTableInfo forged = table;
    forged.tablespace = "OTHER";
    // The record is checked against the catalog before anything is dropped, because the drop takes
    // the whole table space named in it.
    EXPECT_EQ(m.dropTableView(forged, 1), -2);
    EXPECT_EQ(log.numbers().back(), 4801);
    EXPECT_EQ(m.queryTable(rc, check, tp, schema, 0), 1);

    // Replacing into its own table space drops and recreates the space.
    const std::size_t before = ddl(log).size();
    ASSERT_EQ(createPartitioned(m, tp, space, cols, {{"K", "ASC"}}, {"100", "200", "300"}, 360,
                                ZYR_REPLACE_TABLE),
              0)
        << log.messageText();
    std::vector<std::string> replaced = ddl(log);
    replaced.erase(replaced.begin(), replaced.begin() + static_cast<long>(before));
    // There is no DROP TABLE among the four, since dropping the table space removes its table too.
    // The space has to go first, as the new one takes the same name.
    ASSERT_EQ(replaced.size(), 4u);
    EXPECT_EQ(replaced[0], "DROP TABLESPACE \"DBX\".\"" + space + "\"");
    EXPECT_EQ(replaced[1].rfind("CREATE TABLESPACE", 0), 0u);
    EXPECT_EQ(replaced[2].rfind("CREATE TABLE " + q, 0), 0u);
    EXPECT_EQ(replaced[3].rfind("CREATE INDEX", 0), 0u);

    // The catalog record drops the table with its table space.
    ASSERT_EQ(m.queryTable(rc, table, tp, schema, 0), 1);
    EXPECT_EQ(m.dropTableView(table, 1), 0) << log.messageText();
    EXPECT_EQ(ddl(log).back(), "DROP TABLESPACE \"DBX\".\"" + space + "\"");
    EXPECT_EQ(m.queryTable(rc, check, tp, schema, 0), 0);
    EXPECT_EQ(m.queryTableSpace(rc, ts, space, "DBX", 0), 0);
}

TEST_F(PDbOrvan, MultiColumnKeysReadEveryRowOnce) {
    const std::string tq = pdbName("TQ"), space = "TSQ" + std::to_string(getpid() % 100000);
    db.tryRun("DROP TABLE " + pdbQualified(tq));
    dropSpace(space);
    PDbTestLog log(1);
    ZYRPDbOrvan m(db.henv(), db.hdbc());
    const std::vector<ZYRPColumnInfo> cols = {columnOf("C1", "INTEGER NOT NULL"),
                                              columnOf("C2", "CHARACTER(1) NOT NULL")};
    ASSERT_EQ(createPartitioned(m, tq, space, cols, {{"C1", "ASC"}, {"C2", "ASC"}},
                                {"5,'Z'", "7,'C'", "9,'Z'"}, 200000, ZYR_CREATE_TABLE),
              0)
        << log.messageText();
    ZYRPTableSpaceInfo ts;
    short rc = 0;
    ASSERT_EQ(m.queryTableSpace(rc, ts, space, "DBX", 0), 1);
    // A quantity beyond the range of a 16-bit integer has to come back from the catalog whole.
    EXPECT_EQ(ts.partitions.at(0).secondaryQuantity, 200000);
    // Six numbers times three letters make 18 rows, among them values on both sides of the limit
    // (7,'C').
    db.run("INSERT INTO " + pdbQualified(tq) +
           " SELECT g, c FROM generate_series(4, 9) g, (VALUES ('A'), ('M'), ('Z')) v(c)");
    ZYRPTableInfo table;
    ASSERT_EQ(m.queryTable(rc, table, tq, schema, 0), 1);
    std::vector<std::string> clauses;
    std::vector<long> rows = rowsPerTask(m, table, 3, clauses);
    // Rows up to (5,'Z'), then up to (7,'C'), then the rest; (6,'M') lies
    // in the middle block, which a column-by-column test would miss.
    EXPECT_EQ(rows, (std::vector<long>{6, 4, 8}))
        << clauses[0] << "|" << clauses[1] << "|" << clauses[2];
    // Testing each column by itself would ask for C2 above 'Z' and up to 'C', which 'M' fails,
    // although (6,'M') lies between (5,'Z') and (7,'C') in key order.
    long six = std::stol(trimmed(db.query("SELECT COUNT(*) FROM " + pdbQualified(tq) + clauses[1] +
                                          " AND \"C1\" = 6 AND \"C2\" = 'M'")));
    EXPECT_EQ(six, 1);
    // A descending single key column turns the operators round.
    ZYRPIndexInfo desc;
    desc.columns.push_back({"C1", "DESC"});
    std::string low = "9", high = "5", lowClause, highClause;
    // In descending order the block runs from just after 9 down to 5. The low limit was read by
    // the block before and is excluded; the high limit closes this block and is included.
    EXPECT_EQ(m.prepareWhereClause(table, desc, low, high, lowClause, highClause), 0);
    EXPECT_EQ(lowClause, "\"C1\"<9");
    EXPECT_EQ(highClause, "\"C1\">=5");
    // A limit key that would add SQL is refused.
    low = "5) OR (1=1";
    high = "";
    EXPECT_EQ(m.prepareWhereClause(table, desc, low, high, lowClause, highClause, 1, 0), -2);
    EXPECT_EQ(log.numbers().back(), 4813);
    // The string still held "C1"<9 from the call before. It must be emptied on failure, so that no
    // stale condition gets into a statement.
    EXPECT_EQ(lowClause, "");
    ASSERT_EQ(m.dropTableView(table, 1), 0) << log.messageText();
}

// Every row in exactly one task's block: the count of rows for which the
// number of tasks' conditions that hold is not one.
class PDbOrvanNullKeys : public PDbOrvan {
protected:
    long rowsNotReadOnce(const ZYRPDbOrvan& m, const ZYRPTableInfo& table, long tasks) {
        std::string sum;
        for (long t = 0; t < tasks; ++t) {
            std::string clause;
            EXPECT_EQ(m.getParallelWhereClause(table, "", "", tasks, t, clause), 0);
            // Cuts off the seven characters of " WHERE ", so " WHERE (1=0)" becomes "(1=0)". An
            // empty clause means that the task reads every row, hence the condition that is always
            // true.
            const std::string condition = clause.empty() ? "1=1" : clause.substr(7);
            // A condition that comes out as null falls to ELSE 0, just as WHERE would skip the
            // row. The sum is therefore never null and gives the number of tasks that read the
            // row.
            sum += (t == 0 ? "" : " + ") + std::string("CASE WHEN ") + condition +
                   " THEN 1 ELSE 0 END";
        }
        // A sum of 0 is a row nobody reads, 2 or more a row read repeatedly. Looking at each row
        // finds errors that cancel out in a total, such as one row missed and another read twice.
        return std::stol(trimmed(db.query("SELECT COUNT(*) FROM " + pdbQualified(table.name) +
                                          " WHERE (" + sum + ") <> 1")));
    }
};

TEST_F(PDbOrvanNullKeys, RowsWithNullKeysAreReadByTheFirstTaskOnly) {
    struct Case {
        const char* table;
        std::vector<ZYRPColumnInfo> cols;
        std::vector<ZYRPIndexColumnInfo> key;
        std::vector<std::string> limits;
        const char* rows;
    } cases[] = {
        {"TN1",
         {columnOf("K", "INTEGER"), columnOf("V", "VARCHAR(20)")},
         {{"K", "ASC"}},
         {"100", "200", "300"},
         "SELECT CASE WHEN g % 50 = 0 THEN NULL ELSE g END, 'v' FROM generate_series(1, 600) g"},
        {"TN2",
         {columnOf("C1", "INTEGER"), columnOf("C2", "CHARACTER(1)")},
         {{"C1", "ASC"}, {"C2", "ASC"}},
         {"5,'Z'", "7,'C'", "9,'Z'"},
         "SELECT g, c FROM (SELECT NULL::integer UNION ALL SELECT generate_series(4, 9)) a(g), "
         "(VALUES (NULL::char(1)), ('A'), ('M'), ('Z')) v(c)"},
    };
    // TN1 has 600 rows: every fiftieth key is null, which makes 12, and the keys above 300 lie
    // beyond the last limit. TN2 pairs seven numbers with four letters, 28 rows, so that null
    // occurs in the first key column, in the second and in both.
    for (const Case& c : cases) {
        const std::string tn = pdbName(c.table);
        // The case's table name is part of the space name, so the two cases do not share a table
        // space within one process.
        const std::string space = std::string("TS") + c.table + std::to_string(getpid() % 10000);
        db.tryRun("DROP TABLE " + pdbQualified(tn));
        dropSpace(space);
        PDbTestLog log(1);
        ZYRPDbOrvan m(db.henv(), db.hdbc());
        ASSERT_EQ(createPartitioned(m, tn, space, c.cols, c.key, c.limits, 360, ZYR_CREATE_TABLE),
                  0)
            << log.messageText();
        db.run("INSERT INTO " + pdbQualified(tn) + " " + c.rows);
        ZYRPTableInfo table;
        short rc = 0;
        ASSERT_EQ(m.queryTable(rc, table, tn, schema, 0), 1);
        // Covers fewer tasks than the three partitions, as many, and more, where the surplus tasks
        // must read nothing.
        for (long tasks : {1L, 2L, 3L, 4L, 8L})
            EXPECT_EQ(rowsNotReadOnce(m, table, tasks), 0) << c.table << " with " << tasks;
        ASSERT_EQ(m.dropTableView(table, 1), 0) << log.messageText();
    }
}

TEST_F(PDbOrvan, TablesOutsidePartitionedSpaces) {
    const std::string t = pdbName("T");
    db.tryRun("DROP TABLE " + pdbQualified(t));
    db.run("CREATE TABLE " + pdbQualified(t) + " (\"A\" INTEGER)");
    db.run("INSERT INTO " + pdbQualified(t) + " VALUES (1), (2)");
    PDbTestLog log(1);
    ZYRPDbOrvan m(db.henv(), db.hdbc());
    ZYRPTableInfo table;
    short rc = 0;
    ASSERT_EQ(m.queryTable(rc, table, t, schema, 0), 1);
    EXPECT_EQ(table.isPartitioned, 0);
    std::vector<std::string> clauses;
    // With no limit keys to divide by, the first task reads the whole table and the others read
    // nothing. The work is not shared out, but no row is read twice.
    EXPECT_EQ(rowsPerTask(m, table, 2, clauses), (std::vector<long>{2, 0}));
    EXPECT_EQ(clauses, (std::vector<std::string>{"", " WHERE (1=0)"}));
    db.tryRun("DROP TABLE " + pdbQualified(t));
}
