// Get random sample on the stand-in: the RAND statement on ZYRDB, the row
// path on ZYRDBS1 with the rows an independent 48-bit generator chooses, its
// refusals, and the failures after and before the first periodic commit.
#include "tests/prep/PrepRowsFixture.h"

#include <cstdint>
#include <set>

namespace {

using namespace preprows;

long fixedClock() {
    return 1000000000L;
}

// The C library's 48-bit generator written out: x' = a x + c mod 2^48,
// state from the three seed words, low word first.
struct Lcg48 {
    uint64_t x;
    explicit Lcg48(long t)
        : x((static_cast<uint64_t>(t & 0xFFFF)) | (static_cast<uint64_t>((t >> 8) & 0xFFFF) << 16) |
            (static_cast<uint64_t>((t >> 16) & 0xFFFF) << 32)) {}
    double next() {
        x = (0x5DEECE66DULL * x + 0xBULL) & ((1ULL << 48) - 1);
        return static_cast<double>(x) / static_cast<double>(1ULL << 48);
    }
};

class GrsTest : public RowsTest {
protected:
    void SetUp() override {
        RowsTest::SetUp();
        numbered("N10K", 10000);
        const std::string interval = csvText("peer/expected_rows/rows_grs_interval.csv");
        std::sscanf(interval.c_str(), "%ld %ld", &low, &high);
    }
    Job sample(const std::string& dsn, const std::string& input, const std::string& output,
               const std::string& size, int type = 0, int option = 0) {
        Job j;
        j.dsn = dsn;
        j.function = "GetRandomSample";
        j.input = input;
        j.output = output;
        j.outputType = type;
        j.outputOption = option;
        j.lines = size + "\n";
        return j;
    }
    void inInterval(const std::string& table) {
        long n = std::stol(count(table));
        EXPECT_GE(n, low);
        EXPECT_LE(n, high);
    }
    long low = 0, high = 0;
};

TEST_F(GrsTest, RandStatementOnZyrdb) {
    drop("S1");
    drop("SV1");
    ZYRPGetRandomSample::setClock(fixedClock);
    Outcome o = run(sample("ZYRDB", "N10K", "S1", "10"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_NE(o.trace.find("INSERT INTO \"ZYRTEST\".\"S1\" SELECT * FROM \"ZYRTEST\".\"N10K\" "
                           "WHERE RAND(1000000000) <= DECIMAL('0.10', 15, 2, '.')"),
              std::string::npos)
        << o.trace;
    inInterval("S1");
    o = run(sample("ZYRDB", "N10K", "SV1", "10", 1));
    ASSERT_EQ(o.rc, 0) << o.messages;
    EXPECT_NE(o.trace.find("CREATE VIEW \"ZYRTEST\".\"SV1\" AS SELECT * FROM"), std::string::npos);
    const std::string first = count("SV1");
    EXPECT_EQ(count("SV1"), first);
    inInterval("SV1");
    drop("SV1");
    drop("S1");
}

TEST_F(GrsTest, SamplingSizeLine) {
    drop("S2");
    for (const char* bad : {"0", "100", "", "  ", "ten", "5x"}) {
        Outcome o = run(sample("ZYRDB", "N10K", "S2", bad));
        EXPECT_EQ(o.rc, -1) << bad;
        EXPECT_NE(o.messages.find("4661"), std::string::npos) << bad << ": " << o.messages;
    }
    EXPECT_FALSE(exists("S2"));
}

TEST_F(GrsTest, RowPathOnZyrdbs1) {
    drop("S3");
    ZYRPGetRandomSample::setClock(fixedClock);
    Outcome o = run(sample("ZYRDBS1", "N10K", "S3", "10"));
    ASSERT_EQ(o.rc, 0) << o.messages;
    inInterval("S3");
    EXPECT_EQ(query("SELECT * FROM \"ZYRTEST\".\"S3\" EXCEPT SELECT * FROM \"ZYRTEST\".\"N10K\""),
              "");
    // The cursor delivers the ids in table order, also across the commits
    // after every 1,000 inserted rows (five of them at 50 %).
    for (int size : {10, 50}) {
        drop("S3");
        o = run(sample("ZYRDBS1", "N10K", "S3", std::to_string(size)));
        ASSERT_EQ(o.rc, 0) << o.messages;
        Lcg48 g(fixedClock());
        std::string expected;
        for (int id = 1; id <= 10000; ++id) {
            if (static_cast<double>(static_cast<float>(g.next())) <= size * 0.01) {
                expected += std::to_string(id) + "\n";
            }
        }
        EXPECT_EQ(query("SELECT \"id\" FROM \"ZYRTEST\".\"S3\" ORDER BY 1"), expected) << size;
    }
    drop("S3");
}

TEST_F(GrsTest, RowPathRefusals) {
    drop("S4");
    drop("NE0");
    Outcome o = run(sample("ZYRDBS1", "N10K", "S4", "10", 1));
    EXPECT_EQ(o.rc, -1);
    EXPECT_NE(o.messages.find("4708"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("S4"));

    sql("CREATE TABLE \"ZYRTEST\".\"NE0\" (\"id\" INTEGER, \"v\" INTEGER)");
    o = run(sample("ZYRDBS1", "NE0", "S4", "10"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("4791"), std::string::npos) << o.messages;
    EXPECT_EQ(count("S4"), "0\n");

    // 1,400 columns: the INSERT's markers pass 4,000 bytes.
    drop("W1400");
    std::string columns;
    for (int i = 1; i <= 1400; ++i) {
        columns += (i == 1 ? "" : ", ") + ("\"c" + std::to_string(i) + "\" SMALLINT");
    }
    sql("CREATE TABLE \"ZYRTEST\".\"W1400\" (" + columns + ")");
    drop("S5");
    o = run(sample("ZYRDBS1", "W1400", "S5", "10"));
    EXPECT_EQ(o.rc, -2);
    EXPECT_NE(o.messages.find("2302"), std::string::npos) << o.messages;
    EXPECT_NE(o.messages.find("SQL INSERT statement"), std::string::npos) << o.messages;
    EXPECT_FALSE(exists("S5"));
    drop("W1400");
    drop("NE0");
    drop("S4");
}

TEST_F(GrsTest, FailuresAfterAndBeforeTheFirstCommit) {
    numbered("N3K", 3000);
    // Created by the run, failing after the commit at 1,000 rows: dropped
    // for good.
    drop("SF1");
    refuseInCreatedTable("SF1", "\"id\" < 1400");
    Outcome o = run(sample("ZYRDBS1", "N3K", "SF1", "99"));
    EXPECT_EQ(o.rc, -2) << o.messages;
    EXPECT_FALSE(exists("SF1"));

    // Failing before any commit: rolled back, the empty table stays.
    drop("SF2");
    refuseInCreatedTable("SF2", "\"id\" < 20");
    o = run(sample("ZYRDBS1", "N3K", "SF2", "99"));
    EXPECT_EQ(o.rc, -2) << o.messages;
    EXPECT_TRUE(exists("SF2"));
    EXPECT_EQ(count("SF2"), "0\n");
    dropTriggers();

    // Appended to: the user's table keeps its rows and the committed ones.
    drop("SF3");
    sql("CREATE TABLE \"ZYRTEST\".\"SF3\" (\"id\" INTEGER, \"v\" INTEGER, CHECK (\"id\" < 1400))");
    sql("INSERT INTO \"ZYRTEST\".\"SF3\" VALUES (-1, 0), (-2, 0), (-3, 0), (-4, 0), (-5, 0)");
    o = run(sample("ZYRDBS1", "N3K", "SF3", "99", 0, 2));
    EXPECT_EQ(o.rc, -2) << o.messages;
    ASSERT_TRUE(exists("SF3"));
    EXPECT_EQ(count("SF3"), "1005\n");
    EXPECT_NE(o.trace.find("keeps the 1000 rows of this run"), std::string::npos) << o.trace;
    for (const char* t : {"SF1", "SF2", "SF3", "N3K"}) {
        drop(t);
    }
}

} // namespace
