// Embedded-SQL services without a database: descriptor areas, host
// variables, the message rule and the statement texts.
#include "prep/ZYRPEmbeddedSql.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Tests the embedded-SQL services as far as they go without a database connection. The fixture
// gives each test its own temporary directory and sends the message files there; last() reads the
// last message back as text, so that a test can compare the message number, return code and
// inserts. The descriptor test follows an area from allocation through its host variables to
// release. The others check the rule that turns an sqlca into a message, and the exact SQL texts
// with their length limit.
class EmbeddedSql : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the template must be a writable array and not a
        // string literal.
        char d[] = "/tmp/zyrpembXXXXXX";
        dir = mkdtemp(d);
        ZYRMsg::init(nullptr, (dir + "/msg").c_str(), (dir + "/last").c_str(), 1,
                     (dir + "/trc").c_str());
        // This code is static and outlives a test, so each test starts it at 0.
        ZYRMsg::cvSeverestReturnCode = 0;
    }
    void TearDown() override {
        // Messages are pointed away from the directory before it is deleted, so that later ones do
        // not go to removed files.
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        std::filesystem::remove_all(dir);
    }
    // The last message's first line, then its inserts, one a line.
    std::string last() const {
        std::ifstream in(dir + "/last");
        std::string all, line;
        while (std::getline(in, line)) {
            // Padding blanks and trailing newlines are dropped, so an empty or absent file gives
            // "", which MessageRule takes as no message.
            while (!line.empty() && line.back() == ' ') {
                line.pop_back();
            }
            all += line + "\n";
        }
        while (!all.empty() && all.back() == '\n') {
            all.pop_back();
        }
        return all;
    }
    std::string dir;
};

TEST_F(EmbeddedSql, SqldaAndHostVariables) {
    sqlda* area = nullptr;
    ASSERT_EQ(allocateSqlda(&area, 5), 0);
    EXPECT_EQ(std::string(area->sqldaid, 8), "SQLDA   ");
    EXPECT_EQ(area->sqln, 5);
    EXPECT_EQ(area->sqld, 0);
    EXPECT_EQ(area->sqldabc, zyrSqldaSize(5));

    struct Case {
        int16_t type;
        int32_t len;
        int16_t newType;
        int32_t bytes;
    };
    // Each row gives type and length before, then type and byte count after allocateHostVars. The
    // date and the varchar need one byte more than their length (10 gives 11, 20 gives 21). A
    // decimal packs precision and scale into its length: precision 15, scale 2 takes 15 / 2 + 1 =
    // 8 bytes.
    const Case cases[] = {
        {ZYREMB_DATE, 10, 461, 11},
        {ZYREMB_VARCHAR, 20, 461, 21},
        {ZYREMB_DECIMAL, (15 << 8) | 2, ZYREMB_DECIMAL, 8},
        {ZYREMB_INTEGER + 1, 4, ZYREMB_INTEGER + 1, 4},
        {ZYREMB_FLOAT, 8, ZYREMB_FLOAT, 8},
    };
    // allocateSqlda leaves sqld at 0, so the test sets the number of used entries itself.
    area->sqld = 5;
    for (int i = 0; i < 5; ++i) {
        area->sqlvar[i].sqltype = cases[i].type;
        area->sqlvar[i].sqllen = cases[i].len;
    }
    ASSERT_EQ(allocateHostVars(area), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(area->sqlvar[i].sqltype, cases[i].newType) << i;
        EXPECT_EQ(zyrEmbHostLength(*area, i), cases[i].bytes) << i;
        ASSERT_NE(area->sqlvar[i].sqldata, nullptr);
        EXPECT_EQ(area->sqlvar[i].sqldata[0], 0);
    }
    // Entry 3 has the odd, nullable type and gets an indicator starting at 0; entry 2 is not
    // nullable and has none.
    ASSERT_NE(area->sqlvar[3].sqlind, nullptr);
    EXPECT_EQ(*area->sqlvar[3].sqlind, 0);
    EXPECT_EQ(area->sqlvar[2].sqlind, nullptr);
    // Host variables go before the area, because the area holds the only pointers to them.
    EXPECT_EQ(deallocateHostVars(area), 0);
    EXPECT_EQ(area->sqlvar[0].sqldata, nullptr);
    EXPECT_EQ(area->sqlvar[3].sqlind, nullptr);
    EXPECT_EQ(deallocateSqlda(area), 0);
}

TEST_F(EmbeddedSql, MessageRule) {
    sqlca area{};
    area.sqlcode = 0;
    EXPECT_EQ(checkSqlError(area, 0), 0);
    EXPECT_EQ(last(), "");
    area.sqlcode = -1;
    std::strcpy(area.sqlerrmc, "42P01: relation does not exist");
    EXPECT_EQ(checkSqlError(area, 0), -2);
    EXPECT_EQ(last().rfind("4790 -2 1", 0), 0u) << last();
    ZYRMsg::cvSeverestReturnCode = 0;
    area.sqlcode = 1;
    std::strcpy(area.sqlerrmc, "01004: truncated");
    // A warning returns 0 but still leaves message 4791; with warningIsError set, the same sqlca
    // gives -2.
    EXPECT_EQ(checkSqlError(area, 0), 0);
    EXPECT_EQ(last().rfind("4791 1 1", 0), 0u) << last();
    EXPECT_EQ(checkSqlError(area, 1), -2);
    EXPECT_EQ(last().rfind("4791 -2 1", 0), 0u) << last();
}

TEST_F(EmbeddedSql, StatementTexts) {
    EXPECT_EQ(isColumnUniqueStatement("A", "T", "S"),
              "SELECT COUNT(*), COUNT(DISTINCT \"A\") FROM \"S\".\"T\" WHERE \"A\" IS NOT NULL "
              "UNION SELECT COUNT(*), 0 FROM \"S\".\"T\" WHERE \"A\" IS NULL ORDER BY 2 DESC, 1 "
              "ASC FOR FETCH ONLY");
    // A quote inside a name is doubled, and an empty schema drops the qualifier together with its
    // dot.
    EXPECT_EQ(isColumnUniqueStatement("A\"B", "T", ""),
              "SELECT COUNT(*), COUNT(DISTINCT \"A\"\"B\") FROM \"T\" WHERE \"A\"\"B\" IS NOT "
              "NULL UNION SELECT COUNT(*), 0 FROM \"T\" WHERE \"A\"\"B\" IS NULL ORDER BY 2 DESC, "
              "1 ASC FOR FETCH ONLY");
    std::vector<std::string> cols{"\"A\"", "\"B\""};
    EXPECT_EQ(countRowsStatement("\"ZYRTEST\".\"C\"", &cols),
              "SELECT COUNT(*) FROM \"ZYRTEST\".\"C\" WHERE \"A\" IS NOT NULL AND \"B\" IS NOT "
              "NULL FOR FETCH ONLY");
    std::vector<std::string> none;
    EXPECT_EQ(countRowsStatement("T", &none), "SELECT COUNT(*) FROM T FOR FETCH ONLY");

    // 32700 characters pass the length check (and fail later for want of a
    // connection), 32701 give 2302.
    const std::string base = countRowsStatement("T", &none);
    std::vector<std::string> one{std::string()};
    // With one empty column name the text has only its fixed part, so filling the name with 32700
    // - fixed characters reaches the limit exactly.
    size_t fixed = countRowsStatement("T", &one).size();
    one[0] = std::string(zyrpMaxStatementLength - fixed, 'x');
    int64_t count = 0;
    countRowsSql(count, "T", &one);
    EXPECT_NE(last().rfind("2302", 0), 0u) << last();
    ZYRMsg::cvSeverestReturnCode = 0;
    one[0] += "x";
    EXPECT_EQ(countRowsSql(count, "T", &one), -2);
    EXPECT_EQ(last().rfind("2302 -2 1", 0), 0u) << last();
    EXPECT_NE(last().find("SQL Statement"), std::string::npos);
    EXPECT_NE(last().find("32701"), std::string::npos);
}

} // namespace
