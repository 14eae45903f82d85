// The managers' catalog reads on the Vantra stand-in: tables, views, table
// spaces with partitions, indexes in their three row shapes, keys, node
// groups and nodes, and the condition that splits a table among MPI tasks.
// Every catalog text of a release runs on the data source that reports that
// release. Holds the lock of the node layout, which it reads and changes.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPDbFerronVersion5.h"
#include "kernel/db/ZYRPDbFerronVersion52.h"
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRPDbPXVersion12.h"
#include "kernel/db/ZYRPDbSVSVersion1.h"
#include "kernel/db/ZYRPDbSVSVersion2.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Release 2 whose table-space query delivers the full description and whose
// partition query is a list of rows of the test's choosing.
class PartitionedSpaces : public ZYRPDbSVSVersion2 {
public:
    PartitionedSpaces(long henv, long hdbc) : ZYRPDbSVSVersion2(henv, hdbc) {}
    std::string spaceRow; // partitions, tables, database, buffer pool, close rule, implicit
    std::string partRows; // partition, primary, secondary quantity
    // The name in the argument is ignored, so each table space gets the same row. The row goes
    // into VALUES as it stands and must bring its own parentheses. The column count of 6 has to
    // match the values in spaceRow.
    short sql4QueryTableSpace(const ZYRPTableSpaceInfo&, std::string& sql,
                              long& columns) const override {
        sql = "VALUES " + spaceRow;
        columns = 6;
        return 0;
    }
    // partRows may hold several rows, each in parentheses and separated by commas, such as (1,
    // 180, 90), (2, 180, 90), which makes two partitions of three columns each. Neither argument
    // affects the result.
    short sql4TableSpacePart(const std::string&, const std::string&, std::string& sql,
                             long& columns) const override {
        sql = "VALUES " + partRows;
        columns = 3;
        return 0;
    }
};

// Release 2 whose index partitions come from a text per index name (a
// statement on a missing table for an index without one).
class PartitionedIndexes : public ZYRPDbSVSVersion2 {
public:
    PartitionedIndexes(long henv, long hdbc) : ZYRPDbSVSVersion2(henv, hdbc) {}
    std::map<std::string, std::string> parts;
    // The return is 0 even for an index without an entry, so the failure appears only when the
    // manager runs the statement. That makes it possible to fail the partition read of one chosen
    // index while its neighbours succeed. The four columns are partition, primary quantity,
    // secondary quantity and limit key.
    short sql4IndexPart(const std::string&, const std::string& index, std::string& sql,
                        long& columns) const override {
        auto it = parts.find(index);
        sql = it != parts.end() ? it->second : "SELECT * FROM NO_SUCH_TABLE";
        columns = 4;
        return 0;
    }
};

// Keeps the order of the columns, so one comparison checks names, sort orders and their sequence
// together.
std::vector<std::pair<std::string, std::string>> columnsOf(const ZYRPIndexInfo& index) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ZYRPIndexColumnInfo& c : index.columns)
        out.emplace_back(c.name, c.order);
    return out;
}

// The result points into the list and is valid only while that list is neither changed nor
// destroyed. A missing name gives nullptr, which is why the tests assert on the pointer before
// they use it.
const ZYRPIndexInfo* findIndex(const std::vector<ZYRPIndexInfo>& list, const std::string& name) {
    for (const ZYRPIndexInfo& i : list) {
        if (i.name == name)
            return &i;
    }
    return nullptr;
}

// The fixture: table T with a primary key on A, a unique index U on B, an
// index D on (C DESC, A), a column M of a domain over DECIMAL(9,2), and a
// view V of T; made with Vantra texts through the test connection.
class PDbCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are made through this one data source, while the tests open others and find
        // the same tables there. The assertion leaves SetUp at once on failure, before the names
        // are set.
        ASSERT_TRUE(db.open("ZYRDB")) << "the cluster is not running";
        S = pdbSchema();
        T = pdbName("T");
        U = pdbName("U");
        D = pdbName("D");
        V = pdbName("V");
        money = pdbName("MONEY");
        // Clears what an interrupted earlier run may have left, so the names must be set before
        // it. The call is virtual: in a PDbNodes test it runs that class's TearDown, which puts
        // the node layout back to 0 1 2 3 before the test starts as well as after it.
        TearDown();
        // The domain comes first because column M of the table refers to it.
        db.run("CREATE DOMAIN " + pdbQualified(money) + " AS DECIMAL(9,2)");
        db.run("CREATE TABLE " + pdbQualified(T) +
               " (\"A\" INTEGER NOT NULL PRIMARY KEY, \"B\" INTEGER NOT NULL, \"C\" INTEGER, "
               "\"M\" " +
               pdbQualified(money) + ")");
        db.run("CREATE UNIQUE INDEX " + pdbQualified(U) + " ON " + pdbQualified(T) + " (\"B\")");
        db.run("CREATE INDEX " + pdbQualified(D) + " ON " + pdbQualified(T) +
               " (\"C\" DESC, \"A\")");
        db.run("CREATE VIEW " + pdbQualified(V) + " AS SELECT \"A\", \"B\" FROM " +
               pdbQualified(T));
    }

    // Drops in reverse order of dependence: the view selects from T, and a column of T uses the
    // domain. The objects may be absent, as they are when SetUp calls this on a fresh schema, so
    // each drop goes through tryRun instead of run.
    void TearDown() override {
        for (const std::string& extra : dropped)
            db.tryRun("DROP TABLE " + pdbQualified(extra));
        db.tryRun("DROP VIEW " + pdbQualified(V));
        db.tryRun("DROP TABLE " + pdbQualified(T));
        db.tryRun("DROP DOMAIN " + pdbQualified(money));
    }

    // A table of the test's own, dropped at the end.
    std::string own(const std::string& suffix) {
        // Only reserves the name: a leftover table is dropped at once, the name is noted for
        // TearDown, and the caller creates the table itself. The name comes back unqualified, so
        // it still needs pdbQualified in SQL text.
        std::string name = pdbName(suffix);
        db.tryRun("DROP TABLE " + pdbQualified(name));
        dropped.push_back(name);
        return name;
    }

    PDbConnection db;
    std::string S, T, U, D, V, money;
    std::vector<std::string> dropped;
};

// Restores the default node layout however the test ends.
class PDbNodes : public PDbCatalog {
protected:
    void TearDown() override {
        // The layout belongs to the cluster and not to the test's tables, so a changed one would
        // outlive this test and alter the node numbers later tests expect.
        pdbVantraDb("nodes 0 1 2 3");
        PDbCatalog::TearDown();
    }

    // A table of 1,000 rows with ids 1 to 1000.
    std::string thousand() {
        std::string name = own("K");
        db.run("CREATE TABLE " + pdbQualified(name) + " (\"ID\" INTEGER NOT NULL)");
        // The ids are distinct and without gaps, so a count of rows and a count of distinct ids
        // are enough to tell whether a split lost or repeated any.
        db.run("INSERT INTO " + pdbQualified(name) +
               " SELECT g FROM generate_series(1, 1000) AS g");
        return name;
    }
};

} // namespace

TEST_F(PDbCatalog, EveryCatalogTextRunsOnItsRelease) {
    // Pairs a data source with the manager class for its release. nodeGroups is false for the two
    // SVS releases, and the three node group and partitioning key texts are then left out.
    struct Release {
        const char* dsn;
        std::function<std::unique_ptr<ZYRPDbManager>(long, long)> make;
        bool nodeGroups;
    };
    std::vector<Release> releases = {
        {"ZYRDBS1", [](long e, long c) { return std::make_unique<ZYRPDbSVSVersion1>(e, c); },
         false},
        {"ZYRDBS2", [](long e, long c) { return std::make_unique<ZYRPDbSVSVersion2>(e, c); },
         false},
        {"ZYRDBF5", [](long e, long c) { return std::make_unique<ZYRPDbFerronVersion5>(e, c); },
         true},
        {"ZYRDBF52", [](long e, long c) { return std::make_unique<ZYRPDbFerronVersion52>(e, c); },
         true},
        {"ZYRDB", [](long e, long c) { return std::make_unique<ZYRPDbFerronVersion6>(e, c); },
         true},
        {"ZYRDBPX11", [](long e, long c) { return std::make_unique<ZYRPDbPXVersion11>(e, c); },
         true},
        {"ZYRDBPX12", [](long e, long c) { return std::make_unique<ZYRPDbPXVersion12>(e, c); },
         true},
    };
    for (const Release& r : releases) {
        // The log, connection and manager are new for each release, so a message is reported
        // against the data source that caused it.
        PDbTestLog log(0);
        PDbConnection c;
        ASSERT_TRUE(c.open(r.dsn));
        std::unique_ptr<ZYRPDbManager> m = r.make(c.henv(), c.hdbc());
        ZYRPTableInfo t;
        t.name = T;
        t.schema = S;
        ZYRPTableSpaceInfo ts;
        ts.name = "ZYRTS";
        std::vector<std::pair<std::string, long>> texts;
        std::string sql;
        long n = 0;
        m->sql4QueryTable(t, sql, n);
        texts.emplace_back(sql, n);
        // Only this text depends on the return value: a release that answers with something other
        // than 0 adds no column definitions, and the contents of sql are then not taken for one.
        if (m->sql4ColumnDefs(S, T, "", sql, n) == 0)
            texts.emplace_back(sql, n);
        m->sql4ColumnNames(S, T, sql, n);
        texts.emplace_back(sql, n);
        m->sql4IndexNames(S, sql, n);
        texts.emplace_back(sql, n);
        m->sql4Indexes(S, T, sql, n);
        texts.emplace_back(sql, n);
        m->sql4QueryTableSpace(ts, sql, n);
        texts.emplace_back(sql, n);
        if (r.nodeGroups) {
            m->sql4NGName(t, sql, n);
            texts.emplace_back(sql, n);
            m->sql4Nodes("ZYRNG", sql, n);
            texts.emplace_back(sql, n);
            m->sql4PartitioningKey(S, T, sql, n);
            texts.emplace_back(sql, n);
        }
        // Each text must run, and each row it delivers must be as wide as the count the manager
        // gave with it. A text that finds no rows is checked only for running.
        for (const auto& [text, columns] : texts) {
            VantraResult res = c.query(text);
            EXPECT_TRUE(res.ok()) << r.dsn << ": " << text << ": " << res.state << " "
                                  << res.message;
            for (const auto& row : res.rows)
                EXPECT_EQ(static_cast<long>(row.size()), columns) << r.dsn << ": " << text;
        }
        EXPECT_TRUE(log.messages().empty()) << r.dsn << ": " << log.messageText();
    }

    // The release-2 union reports the domain column with its source type.
    PDbConnection s2;
    ASSERT_TRUE(s2.open("ZYRDBS2"));
    ZYRPDbSVSVersion2 m(s2.henv(), s2.hdbc());
    std::string sql;
    long n = 0;
    // Naming the column narrows the definitions of the four-column table to a single row of twelve
    // values. M was declared through the domain, so DECIMAL in place 10 shows that the domain was
    // followed to its base type.
    m.sql4ColumnDefs(S, T, "M", sql, n);
    VantraResult res = s2.query(sql);
    ASSERT_EQ(res.rows.size(), 1u) << sql << ": " << res.message;
    ASSERT_EQ(res.rows[0].size(), 12u);
    EXPECT_EQ(res.rows[0][0], "M");
    EXPECT_EQ(res.rows[0][10], "DECIMAL");
    EXPECT_EQ(res.rows[0][11], "T");
}

TEST_F(PDbCatalog, Tables) {
    // Each entry reads the same T or V through one release and gives what that release is expected
    // to report. T has table space ZYRTS and no node group on release 2, but 4 partitions in ZYRNG
    // on Ferron 5. On PX 1.2 it counts as partitioned with 0 partitions and no table space. The
    // release number only picks the manager class.
    struct Case {
        const char* dsn;
        int release; // 1, 2, 5, 12 (PX 1.2)
        std::string name;
        char type;
        const char* tablespace;
        const char* ngName;
        int partitioned;
        long partitions;
    } cases[] = {
        {"ZYRDBS1", 1, T, 'T', "", "", 0, 0},           {"ZYRDBS2", 2, T, 'T', "ZYRTS", "", 0, 0},
        {"ZYRDBF5", 5, T, 'T', "ZYRTS", "ZYRNG", 1, 4}, {"ZYRDBF5", 5, V, 'V', "", "", 0, 1},
        {"ZYRDBPX12", 12, T, 'T', "", "ZYRNG", 1, 0},
    };
    for (const Case& c : cases) {
        PDbTestLog log(0);
        PDbConnection con;
        ASSERT_TRUE(con.open(c.dsn));
        std::unique_ptr<ZYRPDbManager> m;
        if (c.release == 1)
            m = std::make_unique<ZYRPDbSVSVersion1>(con.henv(), con.hdbc());
        else if (c.release == 2)
            m = std::make_unique<ZYRPDbSVSVersion2>(con.henv(), con.hdbc());
        else if (c.release == 5)
            m = std::make_unique<ZYRPDbFerronVersion5>(con.henv(), con.hdbc());
        else
            m = std::make_unique<ZYRPDbPXVersion12>(con.henv(), con.hdbc());
        ZYRPTableInfo t;
        // Starts at a value that no check accepts, so a 0 afterwards shows that the call set the
        // status itself.
        short rc = 9;
        // The return value says whether the table was found, and rc says whether the query worked.
        // The two are separate.
        EXPECT_EQ(m->queryTable(rc, t, c.name, S, 0), 1) << c.dsn << " " << c.name;
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.tablespace, c.tablespace);
        EXPECT_EQ(t.ngName, c.ngName);
        EXPECT_EQ(t.isPartitioned, c.partitioned);
        EXPECT_EQ(t.numberOfPartitions, c.partitions);
        EXPECT_TRUE(log.messages().empty()) << log.messageText();

        // A table that does not exist is no error: the return is 0, rc is 0 as well and nothing is
        // logged.
        ZYRPTableInfo missing;
        EXPECT_EQ(m->queryTable(rc, missing, pdbName("NONE"), S, 0), 0);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(log.messages().empty()) << log.messageText();
    }

    PDbTestLog log(1);
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDBS2"));
    ZYRPDbSVSVersion2 m(con.henv(), con.hdbc());
    ZYRPTableInfo t;
    short rc = 9;
    // Called without a schema, the query finds the table in S and writes that schema into the
    // record.
    EXPECT_EQ(m.queryTable(rc, t, T, "", 1), 1);
    EXPECT_EQ(t.schema, S);
    EXPECT_EQ(log.traceCount("COMMIT being issued."), 2);
    EXPECT_EQ(m.queryTable(rc, pdbName("NONE"), S, 0), 0);
    EXPECT_EQ(rc, 0);

    // A warning on the fetch delivers its row.
    ZYRPTableInfo w;
    // The text of 200 characters does not fit the 128 kept for a table space name. The fetch
    // reports truncation, SQLSTATE 01004, which is logged as warning 2303. The row still counts as
    // found with rc 0, and the first 128 characters are delivered.
    EXPECT_EQ(m.queryTableUsingQuery(rc, w, 0, "SELECT 'T', repeat('x', 200)", 2), 1);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(w.type, 'T');
    EXPECT_EQ(w.tablespace, std::string(128, 'x'));
    ASSERT_EQ(log.numbers(), std::vector<long>{2303});
    EXPECT_EQ(log.messages()[0].rfind("2303 (W) ", 0), 0u);
    EXPECT_EQ(log.lastInserts().at(0), "01004");

    // A view's NULL table space: the node group is still taken.
    PDbConnection f6con;
    ASSERT_TRUE(f6con.open("ZYRDB"));
    ZYRPDbFerronVersion6 f6(f6con.henv(), f6con.hdbc());
    ZYRPTableInfo nullSpace;
    // The third column must be read even though the second is NULL. A NULL leaves the table space
    // empty and must not end the reading of the row.
    EXPECT_EQ(f6.queryTableUsingQuery(rc, nullSpace, 0, "SELECT 'V', NULL, 'ZYRNG'", 3), 1);
    EXPECT_EQ(nullSpace.tablespace, "");
    EXPECT_EQ(nullSpace.ngName, "ZYRNG");

    // A count of 1 fills only the type.
    ZYRPTableInfo one;
    // The query delivers two columns, but the count passed by the caller decides how many are
    // taken, so 'TS' is not stored.
    EXPECT_EQ(m.queryTableUsingQuery(rc, one, 0, "SELECT 'V', 'TS'", 1), 1);
    EXPECT_EQ(one.type, 'V');
    EXPECT_EQ(one.tablespace, "");
}

TEST_F(PDbCatalog, NamesAndQuotedNames) {
    PDbTestLog log(0);
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDBS2"));
    ZYRPDbSVSVersion2 m(con.henv(), con.hdbc());
    // The entry already in the list shows that names are appended and not replaced. The four rows
    // after it show the rest: duplicates stay, blanks around ' b ' are removed, and 200 characters
    // are cut to 128 with warning 2303.
    std::vector<std::string> names = {"first"};
    EXPECT_EQ(m.getNamesUsingQuery(names, 0, "VALUES ('a'), (repeat('x', 200)), (' b '), ('a')", 1),
              0);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "a", std::string(128, 'x'), "b", "a"}));
    EXPECT_EQ(log.numbers(), std::vector<long>{2303});
    // An empty result is a success and leaves the five names as they are.
    EXPECT_EQ(m.getNamesUsingQuery(names, 0, "SELECT 'a' WHERE 1 = 0", 1), 0);
    EXPECT_EQ(names.size(), 5u);

    std::vector<std::string> indexNames;
    EXPECT_EQ(m.getIndexNames(indexNames, S, 0), 0);
    // The schema holds other indexes too, such as the one behind the primary key of T, so the test
    // looks for its two names instead of comparing the whole list.
    EXPECT_NE(std::find(indexNames.begin(), indexNames.end(), U), indexNames.end());
    EXPECT_NE(std::find(indexNames.begin(), indexNames.end(), D), indexNames.end());

    // A schema with a quote, made by the cluster's superuser for this role,
    // and a table with a double quote.
    const std::string schema = "O'M";
    std::string file = "/tmp/pdbschemaXXXXXX";
    // mkstemp writes the final name over the X characters in place, so file holds the real path
    // from here on. The descriptor is closed at once because the stream below opens the file again
    // by name.
    int fd = mkstemp(file.data());
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // The inner block closes the stream, and so writes out its buffer, before psql reads the
        // file. The owner named in the script is the user running the test, which lets the
        // connection create a table in the new schema.
        std::ofstream out(file);
        const passwd* pw = getpwuid(geteuid());
        out << "SET client_min_messages = warning;\nDROP SCHEMA IF EXISTS \"O'M\" CASCADE;\nCREATE "
               "SCHEMA \"O'M\" AUTHORIZATION \""
            << pw->pw_name << "\";\n";
    }
    ASSERT_EQ(pdbVantraDb("psql -f - < " + file), 0);
    std::remove(file.c_str());
    const std::string table = "A\"B";
    // Built once so that creating and dropping the table use the same quoted name. The manager
    // calls below get the plain names instead and have to do their own quoting.
    const std::string qualified = asSQLIdentifier(schema) + "." + asSQLIdentifier(table);
    con.run("CREATE TABLE " + qualified + " (\"K\" INTEGER NOT NULL PRIMARY KEY)");
    ZYRPTableInfo t;
    short rc = 9;
    EXPECT_EQ(m.queryTable(rc, t, table, schema, 0), 1);
    EXPECT_EQ(rc, 0);
    std::vector<ZYRPIndexInfo> indexes;
    EXPECT_EQ(m.getIndexes(indexes, table, schema, 0), 0);
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].schema, schema);
    EXPECT_EQ(columnsOf(indexes[0]),
              (std::vector<std::pair<std::string, std::string>>{{"K", "ASC"}}));
    con.tryRun("DROP TABLE " + qualified);
    // The stream is a temporary that ends with this statement, so the script is complete on disk
    // before psql reads it. The path is used a second time after its earlier removal, and removed
    // again afterwards.
    std::ofstream(file)
        << "SET client_min_messages = warning;\nDROP SCHEMA IF EXISTS \"O'M\" CASCADE;\n";
    pdbVantraDb("psql -f - < " + file);
    std::remove(file.c_str());
}

TEST_F(PDbCatalog, TableSpaces) {
    PDbTestLog log(1);
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDBS2"));
    ZYRPDbSVSVersion2 s2(con.henv(), con.hdbc());
    ZYRPTableSpaceInfo ts;
    short rc = 9;
    // Release 2 reports this table space as not partitioned, with a count of 0. The same space
    // read through Ferron 5 below has 4 partitions.
    EXPECT_EQ(s2.queryTableSpace(rc, ts, "ZYRTS", "", 0), 1);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ts.isPartitioned, 0);
    EXPECT_EQ(ts.numberOfPartitions, 0);
    EXPECT_EQ(s2.queryTableSpace(rc, ts, "NOSUCH", "", 1), 0);
    EXPECT_EQ(rc, 0);
    // The record takes the name asked for even when no such table space is found, so its contents
    // alone do not prove that the space exists. The return value does.
    EXPECT_EQ(ts.name, "NOSUCH");
    EXPECT_EQ(log.traceCount("COMMIT being issued."), 2);
    EXPECT_TRUE(log.messages().empty()) << log.messageText();

    PDbConnection f5con;
    ASSERT_TRUE(f5con.open("ZYRDBF5"));
    ZYRPDbFerronVersion5 f5(f5con.henv(), f5con.hdbc());
    EXPECT_EQ(f5.queryTableSpace(rc, ts, "ZYRTS", "", 0), 1);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ts.isPartitioned, 1);
    EXPECT_EQ(ts.numberOfPartitions, 4);
    // On Ferron 5 the count of 4 comes without a list: the partitions stay empty, and the trace
    // confirms that no partition query was started.
    EXPECT_TRUE(ts.partitions.empty());
    EXPECT_EQ(log.traceCount("Getting the table space partition info."), 0);

    // Pairs a table space row with its partition rows and the expected outcome. Quantities are
    // delivered times four: 180 becomes 720 and 50000 becomes 200000. Three partitions announced
    // but two rows read gives -2 and message 4807 with 2 and 3, while the two stay in the list.
    // With a count of 0, a row numbered 0 is accepted, but a row numbered 1 gives -2 and an empty
    // list.
    struct Case {
        const char* spaceRow;
        const char* partRows;
        short rc;
        std::vector<std::vector<long>> partitions; // number, primary, secondary
        std::vector<std::string> inserts;          // of 4807
    } cases[] = {
        {"(3, 1, 'DBX', 'BP0', 'N', 'N')",
         "(1, 180, 90), (2, 180, 50000), (3, 180, 90)",
         0,
         {{1, 720, 360}, {2, 720, 200000}, {3, 720, 360}},
         {}},
        {"(3, 1, 'DBX', 'BP0', 'N', 'N')",
         "(1, 180, 90), (2, 180, 90)",
         -2,
         {{1, 720, 360}, {2, 720, 360}},
         {"\"DBX\".\"TSP\"", "2", "3"}},
        {"(0, 1, 'DBX', 'BP0', 'N', 'Y')", "(0, 25, 10)", 0, {{0, 100, 40}}, {}},
        {"(0, 1, 'DBX', 'BP0', 'N', 'N')", "(1, 25, 10)", -2, {}, {"\"DBX\".\"TSP\"", "1", "0"}},
    };
    for (const Case& c : cases) {
        PDbTestLog one(0);
        PartitionedSpaces m(con.henv(), con.hdbc());
        m.spaceRow = c.spaceRow;
        m.partRows = c.partRows;
        ZYRPTableSpaceInfo x;
        // The return is 1 in the failing cases too, because the table space itself was found. Only
        // rc tells that its partitions did not fit, so a caller has to look at both.
        EXPECT_EQ(m.queryTableSpace(rc, x, "TSP", "", 0), 1) << c.partRows;
        EXPECT_EQ(rc, c.rc) << c.partRows;
        EXPECT_EQ(x.database, "DBX");
        EXPECT_EQ(x.bufferPool, "BP0");
        EXPECT_EQ(x.closeRule, 'N');
        std::vector<std::vector<long>> got;
        for (const ZYRPPartInfo& p : x.partitions)
            got.push_back({p.partition, p.primaryQuantity, p.secondaryQuantity});
        EXPECT_EQ(got, c.partitions) << c.partRows;
        if (!c.inserts.empty()) {
            EXPECT_EQ(one.numbers(), std::vector<long>{4807});
            std::vector<std::string> in = one.lastInserts();
            // Only the first three inserts are compared: the qualified name and the two numbers.
            // Whatever follows them in the message is left open.
            EXPECT_EQ(std::vector<std::string>(in.begin(), in.begin() + 3), c.inserts);
        }
    }
}

TEST_F(PDbCatalog, IndexesAndKeys) {
    PDbTestLog log(1);
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDBS2"));
    ZYRPDbSVSVersion2 s2(con.henv(), con.hdbc());
    std::vector<ZYRPIndexInfo> list;
    EXPECT_EQ(s2.getIndexes(list, T, S, 0), 0);
    ASSERT_EQ(list.size(), 3u);
    // The primary key was declared without a name, so the database chose the name of its index. It
    // has to be found by its flag, unlike U and D.
    const ZYRPIndexInfo* pk = nullptr;
    for (const ZYRPIndexInfo& i : list) {
        if (i.isPrimaryKey != 0)
            pk = &i;
    }
    ASSERT_NE(pk, nullptr);
    using Cols = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(columnsOf(*pk), (Cols{{"A", "ASC"}}));
    EXPECT_EQ(pk->isUnique, 1);
    ASSERT_NE(findIndex(list, U), nullptr);
    EXPECT_EQ(columnsOf(*findIndex(list, U)), (Cols{{"B", "ASC"}}));
    EXPECT_EQ(findIndex(list, U)->isUnique, 1);
    EXPECT_EQ(findIndex(list, U)->isPrimaryKey, 0);
    ASSERT_NE(findIndex(list, D), nullptr);
    EXPECT_EQ(columnsOf(*findIndex(list, D)), (Cols{{"C", "DESC"}, {"A", "ASC"}}));
    EXPECT_EQ(findIndex(list, D)->isUnique, 0);
    EXPECT_EQ(log.traceCount("ZYRPDbManager::getIndexes: Index count = 3"), 1);

    ZYRPIndexInfo key;
    short rc = 9;
    // T has two unique indexes, the one of its primary key and U. The primary key must win,
    // whatever order the catalog lists them in.
    EXPECT_EQ(s2.queryCandidateKey(rc, key, T, S, 0), 1);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(key.isPrimaryKey, 1);
    EXPECT_EQ(columnsOf(key), (Cols{{"A", "ASC"}}));

    // Two unique indexes, no key: the first in query order.
    const std::string two = own("TWO");
    con.run("CREATE TABLE " + pdbQualified(two) + " (\"A\" INTEGER, \"B\" INTEGER, \"C\" INTEGER)");
    con.run("CREATE INDEX " + pdbQualified(pdbName("TWOD")) + " ON " + pdbQualified(two) +
            " (\"C\")");
    // With only a non-unique index there is no candidate, and the record passed in must come back
    // unchanged. The marker name would reveal a record that was cleared or partly filled.
    ZYRPIndexInfo untouched;
    untouched.name = "KEEP";
    EXPECT_EQ(s2.queryCandidateKey(rc, untouched, two, S, 0), 0);
    EXPECT_EQ(untouched.name, "KEEP");
    con.run("CREATE UNIQUE INDEX " + pdbQualified(pdbName("TWO1")) + " ON " + pdbQualified(two) +
            " (\"A\")");
    con.run("CREATE UNIQUE INDEX " + pdbQualified(pdbName("TWO2")) + " ON " + pdbQualified(two) +
            " (\"B\")");
    std::string sql;
    long n = 0;
    // The expected name is taken from the manager's own catalog text: the first row whose fourth
    // value is U. The test thus follows the order of the query and does not fix which of the two
    // indexes comes first.
    s2.sql4Indexes(S, two, sql, n);
    std::string firstUnique;
    for (const auto& row : con.query(sql).rows) {
        if (firstUnique.empty() && row[3] == "U")
            firstUnique = row[0];
    }
    EXPECT_EQ(s2.queryCandidateKey(rc, key, two, S, 0), 1);
    EXPECT_EQ(key.name, firstUnique);

    // A table without indexes.
    const std::string bare = own("BARE");
    con.run("CREATE TABLE " + pdbQualified(bare) + " (\"A\" INTEGER)");
    PDbTestLog bareLog(1);
    // The list still holds the three indexes of T here, so finding it empty afterwards shows that
    // getIndexes clears it before reading.
    EXPECT_EQ(s2.getIndexes(list, bare, S, 0), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(bareLog.traceCount("Index count = 0"), 1);
    EXPECT_EQ(s2.queryCandidateKey(rc, untouched, bare, S, 0), 0);
    EXPECT_EQ(rc, 0);
}

TEST_F(PDbCatalog, ReleaseIndexForms) {
    PDbTestLog log(0);
    const std::string t2 = own("T2");
    db.run("CREATE TABLE " + pdbQualified(t2) +
           " (\"A\" INTEGER NOT NULL, \"B\" INTEGER NOT NULL, \"C\" INTEGER)");
    const std::string ix = pdbName("I");
    // One index is made with an included column, clustering and mixed sort orders, then read
    // through three releases, so the differences below come from the releases and not from the
    // index.
    db.run("CREATE UNIQUE INDEX " + pdbQualified(ix) + " ON " + pdbQualified(t2) +
           " (\"A\" ASC, \"B\" DESC) INCLUDE ( \"C\" ) CLUSTER  PCTFREE 20 MINPCTUSED 10 ALLOW "
           "REVERSE SCANS ");
    using Cols = std::vector<std::pair<std::string, std::string>>;
    {
        PDbConnection con;
        ASSERT_TRUE(con.open("ZYRDB"));
        ZYRPDbFerronVersion6 f6(con.henv(), con.hdbc());
        std::vector<ZYRPIndexInfo> list;
        EXPECT_EQ(f6.getIndexes(list, t2, S, 0), 0);
        ASSERT_EQ(list.size(), 1u);
        const ZYRPIndexInfo& i = list[0];
        // The included column follows the key columns and carries INC in place of a sort order,
        // which is how a reader of the list tells it from a key column.
        EXPECT_EQ(columnsOf(i), (Cols{{"A", "ASC"}, {"B", "DESC"}, {"C", "INC"}}));
        EXPECT_EQ(i.isUnique, 1);
        EXPECT_EQ(i.indexType, "CLUS");
        EXPECT_EQ(i.pctFree, 20);
        EXPECT_EQ(i.minPctUsed, 0);
        EXPECT_EQ(i.reverseScans, 'Y');
    }
    {
        PDbConnection con;
        ASSERT_TRUE(con.open("ZYRDBF52"));
        ZYRPDbFerronVersion52 f52(con.henv(), con.hdbc());
        std::vector<ZYRPIndexInfo> list;
        EXPECT_EQ(f52.getIndexes(list, t2, S, 0), 0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(columnsOf(list[0]), (Cols{{"A", "ASC"}, {"B", "DESC"}, {"C", "INC"}}));
        EXPECT_EQ(list[0].minPctUsed, 50);
    }
    {
        // The five-column form reads the included column as a key column.
        PDbConnection con;
        ASSERT_TRUE(con.open("ZYRDBS2"));
        ZYRPDbSVSVersion2 s2(con.henv(), con.hdbc());
        std::vector<ZYRPIndexInfo> list;
        EXPECT_EQ(s2.getIndexes(list, t2, S, 0), 0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(columnsOf(list[0]), (Cols{{"A", "ASC"}, {"B", "DESC"}, {"C", "ASC"}}));
    }
    EXPECT_TRUE(log.messages().empty()) << log.messageText();
}

TEST_F(PDbCatalog, PerColumnIndexForms) {
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDBS2"));
    using Cols = std::vector<std::pair<std::string, std::string>>;
    {
        // A column list that does not match its count leaves out only its
        // own index.
        PDbTestLog log(0);
        ZYRPDbSVSVersion2 m(con.henv(), con.hdbc());
        std::vector<ZYRPIndexInfo> list;
        // In the five-column form one row holds a whole index, and its last value lists the
        // columns, each led by + for ascending or - for descending. I1 announces 2 columns but
        // lists 3, so it is dropped with message 4797. The return stays 0, so only the log tells
        // that an index is absent.
        EXPECT_EQ(
            m.getIndexesUsingQuery(
                list, "T", 0, "VALUES ('I1', 'S', 2, 'U', '+A+B+C'), ('I2', 'S', 1, 'D', '-C')", 5),
            0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "I2");
        EXPECT_EQ(columnsOf(list[0]), (Cols{{"C", "DESC"}}));
        EXPECT_EQ(log.numbers(), std::vector<long>{4797});
    }
    {
        PDbTestLog log(0);
        ZYRPDbSVSVersion2 m(con.henv(), con.hdbc());
        std::vector<ZYRPIndexInfo> list;
        // In the seven-column form each row holds one column of an index, and neighbouring rows
        // with the same name are gathered into one: the two rows of I1 become A ascending and B
        // descending. The order X of I2 is not known, so I2 is left out with message 4772, again
        // with a return of 0.
        EXPECT_EQ(m.getIndexesUsingQuery(list, "T", 0,
                                         "VALUES ('I1', 'S', 2, 'U', 'A', 1, 'A'), "
                                         "('I1', 'S', 2, 'U', 'B', 2, 'D'), "
                                         "('I2', 'S', 1, 'D', 'C', 1, 'X')",
                                         7),
                  0);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "I1");
        EXPECT_EQ(list[0].isUnique, 1);
        EXPECT_EQ(columnsOf(list[0]), (Cols{{"A", "ASC"}, {"B", "DESC"}}));
        EXPECT_EQ(log.numbers(), std::vector<long>{4772});
        EXPECT_EQ(log.lastInserts().at(0), "I2");
    }
    {
        PDbTestLog log(0);
        ZYRPDbSVSVersion2 m(con.henv(), con.hdbc());
        std::vector<ZYRPIndexInfo> list;
        // The ten-column form adds buffer pool, partitioning mark and close rule to the row. The
        // NULL buffer pool of I2 must read as empty and not stop the close rule behind it from
        // being taken.
        EXPECT_EQ(m.getIndexesUsingQuery(list, "T", 0,
                                         "VALUES ('I1', 'S', 1, 'P', 'A', 1, 'A', 'BP1', 0, 'Y'), "
                                         "('I2', 'S', 1, 'D', 'B', 1, 'D', NULL, 0, 'N')",
                                         10),
                  0);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].bufferPool, "BP1");
        EXPECT_EQ(list[0].closeRule, 'Y');
        EXPECT_EQ(list[0].isPrimaryKey, 1);
        EXPECT_EQ(list[1].bufferPool, "");
        EXPECT_EQ(list[1].closeRule, 'N');
        EXPECT_EQ(list[1].isPartitioningIndex, 0);
    }
    {
        PDbTestLog log(0);
        PartitionedIndexes m(con.henv(), con.hdbc());
        m.parts["I1"] = "VALUES (1, 25, 10, '100'), (2, 25, 10, '200')";
        // I3 gets a partition text that works, so its absence in the last check can only come from
        // the reading having stopped before it.
        m.parts["I3"] = m.parts["I1"];
        std::vector<ZYRPIndexInfo> list;
        // The 1 in the ninth place marks a partitioning index and leads to the partition query. It
        // is not a count: the 2 expected below comes from the two rows in parts. Their quantities
        // are multiplied by four as well, 25 to 100 and 10 to 40.
        EXPECT_EQ(m.getIndexesUsingQuery(
                      list, "T", 0, "VALUES ('I1', 'S', 1, 'U', 'A', 1, 'A', 'BP', 1, 'N')", 10),
                  0);
        ASSERT_EQ(list.size(), 1u);
        const ZYRPIndexInfo& i = list[0];
        EXPECT_EQ(i.isPartitioningIndex, 1);
        EXPECT_EQ(i.numberOfPartitions, 2);
        ASSERT_EQ(i.partitions.size(), 2u);
        EXPECT_EQ(i.partitions[0].primaryQuantity, 100);
        EXPECT_EQ(i.partitions[0].secondaryQuantity, 40);
        EXPECT_EQ(i.partitions[0].limitKey, "100");
        EXPECT_EQ(i.partitions[1].limitKey, "200");

        // The second of three indexes cannot read its partitions.
        list.clear();
        // I2 has no entry in parts, so its partition query names a missing table and fails. The
        // call then stops with -2 but keeps what it has: I1 complete, I2 with no partitions, and
        // I3 never reached.
        short rc = m.getIndexesUsingQuery(list, "T", 0,
                                          "VALUES ('I1', 'S', 1, 'U', 'A', 1, 'A', 'BP', 1, 'N'), "
                                          "('I2', 'S', 1, 'U', 'B', 1, 'A', 'BP', 1, 'N'), "
                                          "('I3', 'S', 1, 'U', 'C', 1, 'A', 'BP', 1, 'N')",
                                          10);
        EXPECT_EQ(rc, -2);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].name, "I1");
        EXPECT_EQ(list[1].name, "I2");
        EXPECT_TRUE(list[1].partitions.empty());
    }
}

TEST_F(PDbNodes, NodeGroupsAndNodes) {
    struct Case {
        const char* dsn;
        int release; // 5, 6 or 12
    } cases[] = {{"ZYRDBF5", 5}, {"ZYRDB", 6}, {"ZYRDBPX12", 12}};
    for (const Case& c : cases) {
        PDbTestLog log(0);
        PDbConnection con;
        ASSERT_TRUE(con.open(c.dsn));
        std::unique_ptr<ZYRPDbManager> m;
        if (c.release == 5)
            m = std::make_unique<ZYRPDbFerronVersion5>(con.henv(), con.hdbc());
        else if (c.release == 6)
            m = std::make_unique<ZYRPDbFerronVersion6>(con.henv(), con.hdbc());
        else
            m = std::make_unique<ZYRPDbPXVersion12>(con.henv(), con.hdbc());
        // Only the name is given. getNGName has to find the schema as well as the node group and
        // fill in both.
        ZYRPTableInfo t;
        t.name = T;
        EXPECT_EQ(m->getNGName(t, 0), 0) << c.dsn;
        EXPECT_EQ(t.ngName, "ZYRNG");
        EXPECT_EQ(t.schema, S);
        std::vector<ZYRPNodeInfo> nodes;
        EXPECT_EQ(m->getNodes("ZYRNG", nodes, 0), 0);
        std::vector<long> numbers;
        for (const ZYRPNodeInfo& n : nodes) {
            numbers.push_back(n.nodeNumber);
            // Node names are expected on PX 1.2 only; the Ferron releases deliver numbers and
            // leave the name empty.
            EXPECT_EQ(n.nodeName.empty(), c.release != 12) << c.dsn << " " << n.nodeName;
        }
        EXPECT_EQ(numbers, (std::vector<long>{0, 1, 2, 3})) << c.dsn;
        EXPECT_TRUE(log.messages().empty()) << log.messageText();

        // Unlike a missing table, a node group without nodes is an error: -2 with message 4796.
        // The list, which held four nodes before the call, is emptied too.
        EXPECT_EQ(m->getNodes("NOSUCH", nodes, 0), -2);
        EXPECT_TRUE(nodes.empty());
        EXPECT_EQ(log.numbers(), std::vector<long>{4796});
    }
    // Node 3 stays in the layout but is marked unused, and getNodes must then leave it out. The
    // earlier part expects all four nodes, so this change has to come after the loop.
    ASSERT_EQ(pdbVantraDb("nodes 0 1 2 --unused 3"), 0);
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDB"));
    ZYRPDbFerronVersion6 m(con.henv(), con.hdbc());
    std::vector<ZYRPNodeInfo> nodes;
    EXPECT_EQ(m.getNodes("ZYRNG", nodes, 0), 0);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].nodeNumber, 2);

    // A warning on a row delivers the row; the nodes after it are read too.
    PDbTestLog log(0);
    nodes.clear();
    // Of the three rows the middle name is too long and is cut to 128 characters with one warning,
    // and the blanks around ' n2 ' are removed.
    EXPECT_EQ(
        m.getNodesUsingQuery(nodes, 0, "VALUES (0, 'n0'), (1, repeat('x', 200)), (2, ' n2 ')", 2),
        0);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].nodeName, std::string(128, 'x'));
    EXPECT_EQ(nodes[2].nodeName, "n2");
    EXPECT_EQ(log.numbers(), std::vector<long>{2303});
}

TEST_F(PDbNodes, TaskConditions) {
    const std::string k = thousand();
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDB"));
    ZYRPDbFerronVersion6 f6(con.henv(), con.hdbc());
    ZYRPTableInfo t;
    short rc = 9;
    ASSERT_EQ(f6.queryTable(rc, t, k, S, 0), 1);
    ASSERT_EQ(t.ngName, "ZYRNG");

    // Each term has a blank on both sides, and terms are joined with an OR and a blank, so two
    // blanks stand before the second NODENUMBER. The literal check below the cases pins this
    // helper to the exact text.
    auto term = [](int node) { return " NODENUMBER(\"ID\")=" + std::to_string(node) + " "; };
    // Nodes are dealt out in turn: with nodes 0 to 3 and 3 tasks, task 0 gets 0 and 3, task 1 gets
    // 1 and task 2 gets 2. Task 4 of 5 has no node and gets 1=0, since an empty clause would make
    // it read the whole table. If the caller has a condition of its own, the clause starts with
    // AND instead of WHERE.
    struct Case {
        long tasks, task;
        const char* where;
        std::string clause;
    } cases[] = {
        {3, 0, "", " WHERE (" + term(0) + "OR " + term(3) + ")"},
        {3, 1, "", " WHERE (" + term(1) + ")"},
        {3, 2, "", " WHERE (" + term(2) + ")"},
        {1, 0, "",
         " WHERE (" + term(0) + "OR " + term(1) + "OR " + term(2) + "OR " + term(3) + ")"},
        {5, 4, "", " WHERE (1=0)"},
        {3, 0, "ID > 500", " AND (" + term(0) + "OR " + term(3) + ")"},
    };
    EXPECT_EQ(cases[0].clause, " WHERE ( NODENUMBER(\"ID\")=0 OR  NODENUMBER(\"ID\")=3 )");
    for (const Case& c : cases) {
        PDbTestLog log(0);
        // The old text must be gone afterwards: the clause is replaced, not extended.
        std::string clause = "old";
        EXPECT_EQ(f6.getParallelWhereClause(t, "ID", c.where, c.tasks, c.task, clause), 0);
        EXPECT_EQ(clause, c.clause) << c.tasks << "/" << c.task;
        EXPECT_TRUE(log.messages().empty()) << log.messageText();
    }

    // Every task's rows, on the serial and the parallel edition, with and
    // without a condition of the caller's own.
    auto split = [&](const char* dsn, long tasks, const std::string& where, std::size_t total) {
        PDbConnection c;
        ASSERT_TRUE(c.open(dsn));
        std::unique_ptr<ZYRPDbManager> m;
        if (std::string(dsn) == "ZYRDBPX12")
            m = std::make_unique<ZYRPDbPXVersion12>(c.henv(), c.hdbc());
        else
            m = std::make_unique<ZYRPDbFerronVersion6>(c.henv(), c.hdbc());
        ZYRPTableInfo info;
        short qrc = 9;
        ASSERT_EQ(m->queryTable(qrc, info, k, S, 0), 1);
        std::multiset<std::string> seen;
        for (long task = 0; task < tasks; ++task) {
            std::string clause;
            ASSERT_EQ(m->getParallelWhereClause(info, "ID", where, tasks, task, clause), 0);
            // The caller's condition stands in parentheses because the clause continues it with
            // AND, which would otherwise bind tighter than an OR inside the condition.
            std::string sql = "SELECT \"ID\" FROM " + pdbQualified(k) +
                              (where.empty() ? "" : " WHERE (" + where + ")") + clause;
            VantraResult r = c.query(sql);
            ASSERT_TRUE(r.ok()) << sql << ": " << r.message;
            // There are at most four nodes, so any task from number 4 on must find nothing. With 9
            // tasks that covers tasks 4 to 8.
            if (task >= 4) {
                EXPECT_TRUE(r.rows.empty()) << sql;
            }
            for (const auto& row : r.rows)
                seen.insert(row[0]);
        }
        EXPECT_EQ(seen.size(), total) << dsn << " " << tasks << " " << where;
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), total);
    };
    split("ZYRDB", 3, "", 1000);
    split("ZYRDB", 5, "", 1000);
    split("ZYRDB", 9, "", 1000);
    split("ZYRDB", 3, "\"ID\" > 500", 500);
    split("ZYRDBPX12", 3, "", 1000);
    split("ZYRDBPX12", 5, "\"ID\" > 500", 500);

    // Node numbers, not positions, are dealt out.
    ASSERT_EQ(pdbVantraDb("nodes 3 7 9"), 0);
    std::string c0, c1;
    EXPECT_EQ(f6.getParallelWhereClause(t, "ID", "", 2, 0, c0), 0);
    EXPECT_EQ(f6.getParallelWhereClause(t, "ID", "", 2, 1, c1), 0);
    EXPECT_EQ(c0, " WHERE (" + term(3) + "OR " + term(9) + ")");
    EXPECT_EQ(c1, " WHERE (" + term(7) + ")");
    split("ZYRDB", 2, "", 1000);

    // A failed node query gives its status and no clause.
    PDbTestLog log(0);
    ZYRPTableInfo bad = t;
    bad.ngName = "NOSUCH";
    std::string clause = "old";
    // The old text is removed even on failure, so no condition from an earlier call remains in the
    // string.
    EXPECT_EQ(f6.getParallelWhereClause(bad, "ID", "", 2, 0, clause), -2);
    EXPECT_EQ(clause, "");
}

TEST_F(PDbNodes, PartitioningKeys) {
    PDbConnection con;
    ASSERT_TRUE(con.open("ZYRDB"));
    ZYRPDbFerronVersion6 f6(con.henv(), con.hdbc());
    const std::string p = own("P");
    ZYRPTableInfo info;
    info.name = p;
    info.schema = S;
    info.tablespace = "ZYRTS";
    info.isPartitioned = 1;
    ZYRPIndexInfo key;
    ZYRPIndexColumnInfo b;
    b.name = "B";
    key.columns.push_back(b);
    std::string create = "CREATE TABLE " + pdbQualified(p) + " (\"A\" INTEGER, \"B\" INTEGER)";
    EXPECT_EQ(f6.addCreateTableInfo(create, info, key, ZYR_PARTITIONING_KEY), 0);
    const std::string tail = " IN \"ZYRTS\" PARTITIONING KEY(\"B\" ) NOT LOGGED INITIALLY";
    // Guards the subtraction below, which is unsigned and would wrap to a huge position if the
    // text were shorter than the expected tail.
    ASSERT_GE(create.size(), tail.size());
    EXPECT_EQ(create.substr(create.size() - tail.size()), tail);
    PDbTestLog log(0);
    // Creates the table from the finished text, so the database itself accepts the added clauses.
    // The loop below reads the key back from this table and depends on it.
    EXPECT_EQ(f6.executeSql(create, 1), 0) << log.messageText();

    PDbConnection pxcon;
    ASSERT_TRUE(pxcon.open("ZYRDBPX12"));
    ZYRPDbPXVersion12 px(pxcon.henv(), pxcon.hdbc());
    // Both releases read the same table through their own data source and must report the same
    // key.
    for (const ZYRPDbManager* m : std::vector<const ZYRPDbManager*>{&f6, &px}) {
        ZYRPTableInfo t;
        short rc = 9;
        ASSERT_EQ(m->queryTable(rc, t, p, S, 0), 1);
        EXPECT_EQ(t.isPartitioned, 1);
        ZYRPIndexInfo read;
        EXPECT_EQ(m->getPartitioningKey(t, read, 0), 0);
        ASSERT_EQ(read.columns.size(), 1u);
        EXPECT_EQ(read.columns[0].name, "B");
        EXPECT_EQ(read.isPartitioningIndex, 1);
        ZYRPIndexInfo fit;
        // The table is partitioned on B, so a column list fits when it contains B: A and B
        // together do, A alone does not.
        EXPECT_EQ(m->isPartitioningKeyOK(t, {"A", "B"}, fit, 0), 1);
        EXPECT_EQ(m->isPartitioningKeyOK(t, {"A"}, fit, 0), 0);
    }
    EXPECT_TRUE(log.messages().empty()) << log.messageText();

    ZYRPTableInfo view;
    view.name = V;
    view.schema = S;
    view.type = 'V';
    // Set by hand, since queryTable reports a view as not partitioned. With it the call tries to
    // read a key the view does not have, and ends with -2 and message 4800 naming schema and view.
    // The log spans the whole test, so this must be its only message.
    view.isPartitioned = 1;
    ZYRPIndexInfo none;
    EXPECT_EQ(f6.getPartitioningKey(view, none, 0), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{4800});
    std::vector<std::string> in = log.lastInserts();
    EXPECT_EQ(in.at(0), S);
    EXPECT_EQ(in.at(1), V);
}
