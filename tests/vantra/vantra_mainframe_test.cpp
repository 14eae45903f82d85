// The mainframe edition on its data source: table spaces with partitions
// and storage groups, a partitioned index with limit keys, the catalog
// texts that read them, the limit-key split, the column expressions, and
// DROP TABLESPACE with its rights. Holds the lock of the storage groups.
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

// Sets up storage groups through a shell script, builds a three-partition table space, table and
// index through SQL, and compares what the catalog and the data return with fixed texts. The
// fixture leaves the creation to each test, which calls createPartitioned first; that commits, so
// later refusals and a second connection meet finished objects. Statements that must succeed go
// through ok, while those expected to fail go straight to db.exec and are judged by their
// SQLSTATE. The storage groups must exist before the table space that names them, and teardown
// takes the reverse order.
int vantraDb(const std::string& args) {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    // In quotes: the checkout's path may hold a blank.
    std::string cmd =
        "'" + std::string(src != nullptr ? src : VANTRA_SOURCE_DIR) + "/scripts/vantra-db' " + args;
    return std::system(cmd.c_str());
}

class VantraMainframe : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp at once and googletest then skips the test body, but TearDown
    // still runs.
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ASSERT_EQ(vantraDb("stogroups ZYRSG ZYRSG1 ZYRSG2 ZYRSG3"), 0);
        ASSERT_TRUE(db.connect("ZYRDBORV").ok());
        ASSERT_TRUE(db.exec("SET CURRENT DEGREE = 'ANY'").ok());
        // The result is ignored on purpose: normally there is nothing to drop, and only an
        // interrupted run leaves the table space behind.
        db.exec("DROP TABLESPACE \"DBX\".\"TSP\"");
        db.commit();
    }

    void TearDown() override {
        db.exec("DROP TABLESPACE \"DBX\".\"TSP\"");
        db.commit();
        // Runs after the committed DROP, so the table space that names the groups is gone before
        // the list is called with no names.
        vantraDb("stogroups");
    }

    // EXPECT does not stop the test, so a failed statement is reported with its text and state,
    // and the caller still gets the result.
    VantraResult ok(const std::string& sql) {
        VantraResult r = db.exec(sql);
        EXPECT_TRUE(r.ok()) << sql << "\n" << r.state << " " << r.message;
        return r;
    }

    void createPartitioned() {
        // The index below assigns the same three storage groups to its parts in reverse order.
        ok("CREATE TABLESPACE \"TSP\" IN \"DBX\" NUMPARTS 3 ( PART 1 USING STOGROUP \"ZYRSG1\" "
           "PRIQTY 720 SECQTY 360, PART 2 USING STOGROUP \"ZYRSG2\" PRIQTY 720 SECQTY 360, PART 3 "
           "USING STOGROUP \"ZYRSG3\" PRIQTY 720 SECQTY 360) CLOSE YES");
        // The limit-key terms name the key column unquoted: "K" is found.
        ok("CREATE TABLE \"ZYRTEST\".\"MFT\" (\"K\" INTEGER NOT NULL, \"D\" DATE, \"I\" INTEGER, "
           "\"T\" TIME, \"DC\" DECIMAL(7, 2)) IN \"DBX\".\"TSP\"");
        // The limits are upper bounds that belong to their part: K = 100 lies in part 1 and K =
        // 101 in part 2.
        ok("CREATE INDEX \"ZYRTEST\".\"MFX\" ON \"ZYRTEST\".\"MFT\" (\"K\" ASC) CLUSTER ( PART 1 "
           "VALUES (100) USING STOGROUP \"ZYRSG3\" PRIQTY 720 SECQTY 360, PART 2 VALUES (200) "
           "USING "
           "STOGROUP \"ZYRSG2\" PRIQTY 720 SECQTY 360, PART 3 VALUES (300) USING STOGROUP "
           "\"ZYRSG1\" PRIQTY 720 SECQTY 360)");
        // Half of the 600 keys lie above the last limit of 300, so a split that stopped at that
        // limit would lose rows. The other columns derive from g, which lets the expected values
        // be worked out by hand.
        ok("INSERT INTO \"ZYRTEST\".\"MFT\" SELECT g, DATE '1999-12-31' + g, g - 300, TIME "
           "'00:00:00' + g * INTERVAL '1 minute', g / 4.0 FROM generate_series(1, 600) AS g");
        ok("COMMIT");
    }

    VantraTestConnection db;
};

TEST_F(VantraMainframe, PartitionsAndLimitKeys) {
    createPartitioned();
    EXPECT_EQ(ok("SELECT T.TYPE, T.TSNAME, T.DBNAME, S.PARTITIONS FROM SYSKOV.SYSTABLES T, "
                 "SYSKOV.SYSTABLESPACE S WHERE T.NAME = 'MFT' AND T.CREATOR = 'ZYRTEST' AND "
                 "T.DBNAME = S.DBNAME AND T.TSNAME = S.NAME FOR FETCH ONLY")
                  .text(),
              "T TSP DBX 3\n");
    // CLOSERULE Y comes from CLOSE YES; the buffer pool BP0 was not named in the statement and is
    // the default.
    EXPECT_EQ(ok("SELECT PARTITIONS, NTABLES, DBNAME, BPOOL, CLOSERULE, IMPLICIT FROM "
                 "SYSKOV.SYSTABLESPACE WHERE NAME = 'TSP' AND DBNAME = 'DBX' FOR FETCH ONLY")
                  .text(),
              "3 1 DBX BP0 Y N\n");
    // The catalog shows a quarter of the quantities in the statement: 720 / 4 = 180 and 360 / 4 =
    // 90.
    EXPECT_EQ(ok("SELECT PARTITION, PQTY, SQTY FROM SYSKOV.SYSTABLEPART WHERE DBNAME = 'DBX' AND "
                 "TSNAME = 'TSP' ORDER BY PARTITION FOR FETCH ONLY")
                  .text(),
              "1 180 90\n2 180 90\n3 180 90\n");
    EXPECT_EQ(
        ok("SELECT I.PARTITION, I.PQTY, I.SQTY, T.LIMITKEY FROM SYSKOV.SYSINDEXPART I, "
           "SYSKOV.SYSTABLEPART T WHERE I.IXCREATOR = 'ZYRTEST' AND I.IXNAME = 'MFX' AND "
           "I.IXCREATOR = T.IXCREATOR AND I.IXNAME    = T.IXNAME AND I.PARTITION = T.PARTITION "
           "ORDER BY I.PARTITION FOR FETCH ONLY")
            .text(),
        "1 180 90 100\n2 180 90 200\n3 180 90 300\n");
    // The condition on IP.PARTITION keeps one row for each key column; without it the three index
    // parts would give the same key three times.
    EXPECT_EQ(
        ok("SELECT I.NAME, I.CREATOR, I.COLCOUNT, I.UNIQUERULE, K.COLNAME, K.COLSEQ, "
           "K.ORDERING, I.BPOOL, IP.PARTITION, I.CLOSERULE FROM SYSKOV.SYSINDEXES I, "
           "SYSKOV.SYSKEYS K, SYSKOV.SYSINDEXPART IP WHERE I.TBCREATOR = 'ZYRTEST' AND  "
           "I.TBNAME    = 'MFT' AND  I.CREATOR   = K.IXCREATOR AND  I.NAME      = K.IXNAME  "
           "AND  I.CREATOR   = IP.IXCREATOR AND  I.NAME      = IP.IXNAME  AND (IP.PARTITION = "
           "0 OR IP.PARTITION = 1) ORDER BY I.CREATOR, I.NAME, K.COLSEQ FOR FETCH ONLY")
            .text(),
        "MFX ZYRTEST 1 D K 1 A BP0 1 Y\n");
    // The second pattern takes out the group ZYRSG itself, which SetUp also created. Names come
    // back padded with blanks to eight characters, so the pattern carries three blanks.
    EXPECT_EQ(ok("SELECT NAME FROM SYSKOV.SYSSTOGROUP WHERE NAME LIKE 'ZYRSG%' AND NAME NOT LIKE "
                 "'ZYRSG   ' ORDER BY 1 FOR FETCH ONLY")
                  .text(),
              "ZYRSG1  \nZYRSG2  \nZYRSG3  \n");

    // The limit-key clauses for three partitions and three tasks.
    std::multiset<std::string> seen;
    // The last clause has no upper bound, so the tasks read 100, 100 and 400 rows.
    for (const char* clause :
         {" WHERE  (K<=100 ) ", " WHERE  ((K>100) AND (K<=200 )) ", " WHERE  (K>200 ) "}) {
        VantraResult r =
            ok(std::string("SELECT \"K\" FROM \"ZYRTEST\".\"MFT\"") + clause + " FOR FETCH ONLY");
        for (const auto& row : r.rows) {
            seen.insert(row[0]);
        }
    }
    // The multiset counts repeated keys and the set below does not. One key lost and another read
    // twice would still give 600 here, but only 599 there.
    EXPECT_EQ(seen.size(), 600u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 600u);

    // The column expressions of the mainframe manager.
    EXPECT_EQ(
        ok("SELECT CHAR (\"D\"), DIGITS (\"I\"), FLOAT ( HOUR (\"T\") * 3600 + MINUTE "
           "(\"T\") * 60 + SECOND (\"T\")), FLOAT(DAYS (\"D\")), CHAR (\"DC\"), FLOAT (\"DC\") "
           "FROM \"ZYRTEST\".\"MFT\" WHERE \"K\" = 61 FOR FETCH ONLY")
            .text(),
        "2000-03-01 0000000239 3660 730180 15.25 15.25\n");

    // Dropping the table space must take the table and its catalog rows along.
    ok("DROP TABLESPACE \"DBX\".\"TSP\"");
    ok("COMMIT");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'MFT' AND CREATOR = 'ZYRTEST'")
                  .text(),
              "0\n");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM SYSKOV.SYSTABLESPACE WHERE NAME = 'TSP'").text(), "0\n");
}

TEST_F(VantraMainframe, RefusedTableSpaceStatements) {
    createPartitioned();
    // Each refusal must leave the connection usable, since the next statement is expected to fail
    // with its own state and the COMMIT to succeed.
    VantraResult r = db.exec("CREATE TABLESPACE \"TSP\" IN \"DBX\" CLOSE NO");
    EXPECT_EQ(r.state, "42710");
    r = db.exec("CREATE TABLESPACE \"TSQ\" IN \"DBX\" USING STOGROUP \"NOSUCH\"");
    EXPECT_EQ(r.state, "42704");
    r = db.exec("CREATE TABLE \"ZYRTEST\".\"MFN\" (\"A\" INTEGER) IN \"DBX\".\"NOSUCH\"");
    EXPECT_EQ(r.state, "42704");
    ok("COMMIT");
    EXPECT_EQ(ok("SELECT COUNT(*) FROM SYSKOV.SYSTABLESPACE WHERE NAME IN ('TSQ') OR (NAME = "
                 "'MFN')")
                  .text(),
              "0\n");

    // Another role may neither drop the table space over the table nor
    // record placement for the table.
    VantraTestConnection other;
    ASSERT_TRUE(other.connectImplicit("ZYRDBORV").ok());
    EXPECT_EQ(other.exec("DROP TABLESPACE \"DBX\".\"TSP\"").state, "42501");
    // Calls the recording function directly, so its own check of rights is tested apart from any
    // CREATE TABLE.
    EXPECT_EQ(other
                  .exec("SELECT zyrvantra.record_table('\"ZYRTEST\".\"MFT\"'::regclass, 'ZYRTS', "
                        "NULL, NULL, NULL, NULL)")
                  .state,
              "42501");
    // Ends the second role's transaction, so that no lock of it can hold up the DROP in TearDown.
    other.commit();
    EXPECT_EQ(ok("SELECT COUNT(*) FROM \"ZYRTEST\".\"MFT\"").text(), "600\n");
    // Still TSP and not ZYRTS: the refused call has left the recorded placement alone.
    EXPECT_EQ(
        ok("SELECT TSNAME FROM SYSKOV.SYSTABLES WHERE NAME = 'MFT' AND CREATOR = 'ZYRTEST'").text(),
        "TSP\n");
}

} // namespace
