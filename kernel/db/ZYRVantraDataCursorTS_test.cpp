// Rules of the kernel's database cursors that need no database: how a
// column travels for each field type, quoting, row-set sizes, the fetch
// step and the statements built from a table description.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRVantraColumnDescr.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/db/ZYRVantraTableDescrTS.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

char* text(const char* s) {
    char* out = new char[std::strlen(s) + 1];
    std::strcpy(out, s);
    return out;
}

} // namespace

TEST(VantraColumnTypes, TransferRowsByFieldType) {
    struct Case {
        const char* type;
        short length;
        ZYR_FieldType asked;
        int ok;
        ZYR_FieldType got;
        short width;
        short cType;
        short sqlType;
    };
    const Case cases[] = {
        {"DECIMAL", 10, ZYR_FT_CATEGORICAL, 1, ZYR_FT_CATEGORICAL, 13, SQL_C_CHAR, SQL_DECIMAL},
        {"DECIMAL", 10, ZYR_FT_CONTINUOUS, 1, ZYR_FT_CONTINUOUS, 23, SQL_C_DOUBLE, SQL_DECIMAL},
        {"DECIMAL", 10, ZYR_FT_NONE, 1, ZYR_FT_NUMERIC, 23, SQL_C_DOUBLE, SQL_DECIMAL},
        {"CHAR", 8, ZYR_FT_NONE, 1, ZYR_FT_CATEGORICAL, 9, SQL_C_CHAR, SQL_CHAR},
        {"CHAR", 8, ZYR_FT_NUMERIC, 1, ZYR_FT_NUMERIC, 23, SQL_C_DOUBLE, SQL_CHAR},
        {"INTEGER", 4, ZYR_FT_BINARY, 1, ZYR_FT_BINARY, 12, SQL_C_CHAR, SQL_INTEGER},
        {"DATE", 4, ZYR_FT_NONE, 1, ZYR_FT_CATEGORICAL, 11, SQL_C_CHAR, SQL_DATE},
        {"TIMESTMP", 10, ZYR_FT_DISCRETE_NUMERIC, 1, ZYR_FT_DISCRETE_NUMERIC, 23, SQL_C_DOUBLE,
         SQL_TIMESTAMP},
        {"LONGVAR", 32700, ZYR_FT_NONE, 1, ZYR_FT_CATEGORICAL, 32701, SQL_C_CHAR, SQL_LONGVARCHAR},
        {"FLOAT", 8, ZYR_FT_CATEGORICAL, 1, ZYR_FT_CATEGORICAL, 22, SQL_C_CHAR, SQL_FLOAT},
        {"GRAPHIC", 4, ZYR_FT_NONE, 0, ZYR_FT_NONE, 0, 0, 0},
        {"GRAPHIC", 4, ZYR_FT_CATEGORICAL, 0, ZYR_FT_NONE, 0, 0, 0},
        {"BLOB", 4, ZYR_FT_CONTINUOUS, 0, ZYR_FT_NONE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZYRVantraColumnDescr col("C", c.type, nullptr, nullptr, 'Y', c.length, 2);
        EXPECT_EQ(col.setFieldType(c.asked), c.ok) << c.type << " " << c.asked;
        if (!c.ok)
            continue;
        EXPECT_EQ(col.getFieldType(), c.got) << c.type;
        EXPECT_EQ(col.getWidth(), c.width) << c.type << " " << c.asked;
        EXPECT_EQ(col.getCType(), c.cType) << c.type;
        EXPECT_EQ(col.getSQLType(), c.sqlType) << c.type;
    }
}

TEST(VantraColumnTypes, ExpressionsAndQuoting) {
    ZYRVantraColumnDescr born("BORN", "DATE", nullptr, nullptr, 'Y', 4, 0);
    born.setFieldType(ZYR_FT_NUMERIC);
    EXPECT_EQ(asColumnExpression(&born), "DAYS (\"BORN\")");
    ZYRVantraColumnDescr bornCat("BORN", "DATE", nullptr, nullptr, 'Y', 4, 0);
    bornCat.setFieldType(ZYR_FT_CATEGORICAL);
    EXPECT_EQ(asColumnExpression(&bornCat), "\"BORN\"");
    ZYRVantraColumnDescr at("AT", "TIME", nullptr, nullptr, 'Y', 3, 0);
    at.setFieldType(ZYR_FT_NUMERIC);
    EXPECT_EQ(asColumnExpression(&at), "MIDNIGHT_SECONDS (\"AT\")");
    EXPECT_EQ(asSQLConstantName("O'K  "), "O''K");
    EXPECT_EQ(asSQLConstantName("   "), "");
    EXPECT_EQ(asSQLIdentifier("A\"B"), "\"A\"\"B\"");
}

TEST(VantraRowSets, SizesFollowFromTheRowWidth) {
    unsigned long rows = 0;
    long buffer = 0;
    // Two columns of 52 bytes with 8-byte indicator words.
    EXPECT_EQ(zyrVantraRowWidth(2, 104), 120);
    zyrVantraRowSetSize(120, 0, rows, buffer);
    EXPECT_EQ(rows, 833u);
    EXPECT_EQ(buffer, 100000);
    zyrVantraRowSetSize(130000, 0, rows, buffer);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(buffer, 130000);
    zyrVantraRowSetSize(120, 1, rows, buffer);
    EXPECT_EQ(rows, 1u);
}

TEST(VantraRowSets, FetchStepAndRowStatus) {
    struct Case {
        SQLRETURN rc;
        const char* state;
        int old;
        ZYRVantraFetchOutcome outcome;
        int skip;
    };
    const Case cases[] = {
        {SQL_SUCCESS, "", 0, ZYR_FETCH_ROWS, 0},
        {SQL_SUCCESS_WITH_INFO, "01004", 0, ZYR_FETCH_ROWS_WARNED, 0},
        {SQL_NO_DATA, "", 0, ZYR_FETCH_END, 0},
        {SQL_ERROR, "22003", 0, ZYR_FETCH_ROWS_ERROR, 0},
        {SQL_ERROR, "22005", 1, ZYR_FETCH_ROWS_ERROR, 1},
        {SQL_ERROR, "01004", 1, ZYR_FETCH_ROWS_ERROR, 1},
        {SQL_ERROR, "42601", 0, ZYR_FETCH_FAIL, 0},
        {SQL_ERROR, "08S01", 1, ZYR_FETCH_FAIL, 0},
    };
    for (const Case& c : cases) {
        int skip = -1;
        EXPECT_EQ(zyrVantraFetchRule(c.rc, c.state, c.old, skip), c.outcome) << c.state;
        EXPECT_EQ(skip, c.skip) << c.state;
    }
    EXPECT_TRUE(zyrVantraSkipRowStatus(SQL_ROW_ERROR));
    EXPECT_FALSE(zyrVantraSkipRowStatus(SQL_ROW_SUCCESS));
    EXPECT_FALSE(zyrVantraSkipRowStatus(SQL_ROW_SUCCESS_WITH_INFO));
}

TEST(VantraTableStatements, SelectCountAndInsert) {
    ZYRVantraTableDescrTS t;
    t.setSchema(text("ZYRTEST"));
    t.setTable(text("A\"B"));
    t.allocColumnDesc(3);
    ZYRArray<ZYRVantraColumnDescr*>* cols = t.getColumns();
    cols->addAsLast(new ZYRVantraColumnDescr("NAME", "CHAR", nullptr, nullptr, 'Y', 8, 0));
    cols->addAsLast(new ZYRVantraColumnDescr("ID", "INTEGER", nullptr, nullptr, 'N', 4, 0));
    cols->addAsLast(new ZYRVantraColumnDescr("BORN", "DATE", nullptr, nullptr, 'Y', 4, 0));
    cols->get(0)->setFieldType(ZYR_FT_CATEGORICAL);
    cols->get(1)->setFieldType(ZYR_FT_CONTINUOUS);
    cols->get(2)->setFieldType(ZYR_FT_NUMERIC);
    char* sel = nullptr;
    ASSERT_EQ(t.getSelectStmt(&sel, "ID > 1 ", nullptr, ZYR_CT_MAIN), 0);
    EXPECT_STREQ(sel, "SELECT \"ID\", DAYS (\"BORN\"), \"NAME\" FROM \"ZYRTEST\".\"A\"\"B\"  "
                      "WHERE (ID > 1 ) FOR FETCH ONLY");
    char* count = nullptr;
    ASSERT_EQ(t.getCountStmt(&count, nullptr, ZYR_CT_MAIN), 0);
    EXPECT_STREQ(count, "SELECT COUNT(*) FROM \"ZYRTEST\".\"A\"\"B\"");
    char* ins = nullptr;
    t.getInsertStmt(&ins);
    EXPECT_STREQ(ins, "INSERT INTO \"ZYRTEST\".\"A\"\"B\"  (\"NAME\", \"ID\", \"BORN\"  ) VALUES "
                      "( ?, ?, ? )");
    delete[] ins;
}

TEST(VantraTableStatements, PartitioningKeyLists) {
    ZYRVantraTableDescrTS t;
    ZYRArray<char*> names(nullptr, 2);
    names.addAsLast(text("A"));
    EXPECT_EQ(ZYRVantraTableDescr::partKeyInFields("A", &names), 1);
    EXPECT_EQ(ZYRVantraTableDescr::partKeyInFields("B", &names), 0);
    EXPECT_EQ(ZYRVantraTableDescr::partKeyInFields("A", static_cast<ZYRArray<char*>*>(nullptr)), 0);
    // No key: nothing is added.
    EXPECT_EQ(t.appendPartitioningKey(&names), 1);
    EXPECT_EQ(names.numberOfElements(), 1);
    delete[] names.get(0);
}
