// The database managers without a database: value rendering, type names,
// catalog and clause texts, the column-list parser, the capabilities and
// debug texts of the release classes, the destructor chain, and the refusals
// that come before any database call.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPDbFerronVersion5.h"
#include "kernel/db/ZYRPDbFerronVersion52.h"
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRPDbPXVersion12.h"
#include "kernel/db/ZYRPDbSVSVersion1.h"
#include "kernel/db/ZYRPDbSVSVersion2.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include "tests/kernel/db/pdb_test_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Managers on handles that are never used: these tests make no CLI call.
struct Managers {
    // Both handles are 0, so a test that reached the database through one of these managers would
    // have no connection to work on.
    ZYRPDbSVSVersion1 svs1{0, 0};
    ZYRPDbSVSVersion2 svs2{0, 0};
    ZYRPDbFerronVersion5 f5{0, 0};
    ZYRPDbFerronVersion52 f52{0, 0};
    ZYRPDbFerronVersion6 f6{0, 0};
    ZYRPDbPXVersion11 px11{0, 0};
    ZYRPDbPXVersion12 px12{0, 0};

    // The pointers refer to members of this object and are valid just as long as it lives.
    std::vector<const ZYRPDbManager*> all() const {
        return {&svs1, &svs2, &f5, &f52, &f6, &px11, &px12};
    }
};

// Release 1 with user-defined types, to reach the Tessel column query's refusal.
class UdtSVS1 : public ZYRPDbSVSVersion1 {
public:
    // The flag is set in the constructor body, after the base constructors have run, and so
    // overrides the value chosen by the release.
    UdtSVS1() : ZYRPDbSVSVersion1(0, 0) { ivSupportsUdts = 1; }
};

// Release 2 without user-defined types.
class NoUdtSVS2 : public ZYRPDbSVSVersion2 {
public:
    // The reverse of UdtSVS1: it takes away the support that the column query of release 2 relies
    // on, so that its refusal can be reached.
    NoUdtSVS2() : ZYRPDbSVSVersion2(0, 0) { ivSupportsUdts = 0; }
};

ZYRPIndexColumnInfo col(const std::string& name, const std::string& order = "") {
    ZYRPIndexColumnInfo c;
    c.name = name;
    c.order = order;
    return c;
}

} // namespace

TEST(ZYRPSqlText, IdentifiersAndNumbers) {
    // An inner double quote is doubled. Blanks are kept, because they are part of a quoted
    // identifier.
    EXPECT_EQ(asSQLIdentifier("A\"B"), "\"A\"\"B\"");
    EXPECT_EQ(asSQLIdentifier(" a "), "\" a \"");
    // Leading blanks are accepted but trailing ones are not, which is why asSQLConstant strips the
    // end before it asks. An exponent needs digits, so "1e" fails, and a lone point is no number,
    // while "3." and "+.5" are.
    struct Case {
        const char* text;
        int number;
    } cases[] = {{"12", 1},    {" 12", 1}, {"-1.5E3", 1}, {"+.5", 1},        {"3.", 1},
                 {"1e+07", 1}, {"", 0},    {" ", 0},      {"1 OR 1=1", 0},   {"1e", 0},
                 {".", 0},     {"12 ", 0}, {"0x10", 0},   {"1999-12-31", 0}, {"--1", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(zyrIsSQLNumber(c.text), c.number) << "'" << c.text << "'";
}

TEST(ZYRPDbManager, ValuesAsConstantsAndComparableValues) {
    // The log is declared before the managers and so outlives them; their destructors write trace
    // lines too. The other tests keep the same order.
    PDbTestLog log(0);
    Managers m;
    // Release 1 stands for the shared rendering here. The last rows of the table use other
    // releases, where large objects are rendered differently.
    const ZYRPDbManager& base = m.svs1;
    // The flag compatible selects the method under test. The pairs show the difference:
    // "1999-12-31" becomes DATE('1999-12-31') for a date column, but for an integer column it is
    // no number and stays a character literal. A BLOB is wrapped in BLOB() by release 2 and is a
    // plain literal in release 1.
    struct Case {
        const ZYRPDbManager* manager;
        bool compatible; // asCompatibleValue, else asSQLConstant
        const char* value;
        ZYRP_SQL_DATA_TYPE type;
        const char* expected;
    } cases[] = {
        {&base, false, "O'Neil  ", ZYRP_VARCHAR, "'O''Neil'"},
        {&base, false, "O'Neil  ", ZYRP_NONE, "'O''Neil'"},
        {&base, false, " 12 ", ZYRP_INTEGER, " 12"},
        {&base, false, "abc", ZYRP_VARGRAPHIC, "G'abc'"},
        {&base, false, "x", ZYRP_DBCLOB, "'x'"},
        {&base, false, "-1.5E3", ZYRP_DOUBLE, "-1.5E3"},
        {&base, false, "1 OR 1=1", ZYRP_INTEGER, "'1 OR 1=1'"},
        {&base, false, "", ZYRP_SMALLINT, "''"},
        {&base, true, "1999-12-31", ZYRP_DATE, "DATE('1999-12-31')"},
        {&base, true, "12:30:15", ZYRP_TIME, "TIME('12:30:15')"},
        {&base, true, "1999-12-31-00.00.00", ZYRP_TIMESTAMP, "TIMESTAMP('1999-12-31-00.00.00')"},
        {&base, true, "1999-12-31", ZYRP_INTEGER, "'1999-12-31'"},
        {&base, true, "1999-12-31", ZYRP_BLOB, "'1999-12-31'"},
        {&base, true, "42", ZYRP_BIGINT, "42"},
        {&base, true, "O'N ", ZYRP_CHARACTER, "'O''N'"},
        {&m.svs2, true, "ab", ZYRP_BLOB, "BLOB('ab')"},
        {&m.svs2, true, "ab", ZYRP_CLOB, "'ab'"},
        {&m.f6, true, "ab", ZYRP_DBCLOB, "DBCLOB('ab')"},
        {&m.f6, true, "1999-12-31", ZYRP_DATE, "DATE('1999-12-31')"},
    };
    // The value and type are added to the message, because a failure inside the loop would
    // otherwise not tell which row it came from.
    for (const Case& c : cases) {
        std::string got = c.compatible ? c.manager->asCompatibleValue(c.value, c.type)
                                       : c.manager->asSQLConstant(c.value, c.type);
        EXPECT_EQ(got, c.expected) << c.value << " as " << c.type;
    }
}

TEST(ZYRPDbManager, ColumnTypesAndExpressions) {
    PDbTestLog log(0);
    Managers m;
    // Starts with a value that is neither 0 nor 1, so that the test sees whether the call writes
    // the flag at all.
    int bit = 7;
    EXPECT_EQ(m.f6.sqlDataTypeFromColDescr(-3, bit), ZYRP_VARCHAR);
    EXPECT_EQ(bit, 1);
    // -6 has no case in the mapping. The flag still holds 1 from the call before, so this also
    // proves that it is cleared for an unknown code.
    EXPECT_EQ(m.f6.sqlDataTypeFromColDescr(-6, bit), ZYRP_NONE);
    EXPECT_EQ(bit, 0);
    EXPECT_EQ(m.f6.sqlDataTypeFromColDescr(SQL_DBCLOB), ZYRP_DBCLOB);

    // tsCat and tsNum have the same name and SQL type but differ in the field type. The
    // categorical one must come out as the plain column and the numeric one as DAYS, which shows
    // that the SQL type alone does not decide.
    ZYRVantraColumnDescr tsCat("TS", "TIMESTAMP", nullptr, nullptr, 'Y', 26, 6, ZYR_FT_CATEGORICAL,
                               27, SQL_C_CHAR, SQL_TIMESTAMP);
    ZYRVantraColumnDescr tsNum("TS", "TIMESTAMP", nullptr, nullptr, 'Y', 26, 6, ZYR_FT_NUMERIC, 8,
                               SQL_C_DOUBLE, SQL_TIMESTAMP);
    ZYRVantraColumnDescr tNum("T", "TIME", nullptr, nullptr, 'N', 8, 0, ZYR_FT_NUMERIC, 8,
                              SQL_C_DOUBLE, SQL_TIME);
    ZYRVantraColumnDescr quoted("A\"B", "INTEGER", nullptr, nullptr, 'N', 4, 0);
    EXPECT_EQ(m.svs1.asColumnExpression(&tsCat), "\"TS\"");
    EXPECT_EQ(m.svs1.asColumnExpression(&tsNum), "DAYS (\"TS\")");
    EXPECT_EQ(m.f6.asColumnExpression(&tNum), "MIDNIGHT_SECONDS (\"T\")");
    EXPECT_EQ(m.f6.asColumnExpression(&quoted), "\"A\"\"B\"");
}

TEST(ZYRPDbManager, TypeNamesOfTheReleases) {
    PDbTestLog log(0);
    Managers m;
    const ZYRPDbTessel& tessel = m.svs1;
    // The expected codes are written as plain numbers, so a change to the values of
    // ZYRP_SQL_DATA_TYPE makes these checks fail even when the mapping by name still works.
    EXPECT_EQ(tessel.sqlDataType(std::string("LONGVAR"), 0), 22);
    EXPECT_EQ(tessel.sqlDataType(std::string("LONG VARCHAR"), 0), 12);
    EXPECT_EQ(tessel.sqlDataType(std::string("BLOB"), 0), 0);
    EXPECT_EQ(tessel.sqlDataType(std::string("FLOAT"), 0), 8);
    EXPECT_EQ(tessel.sqlDataType(std::string(""), 0), 0);
    // The overload with two numbers takes a type code and a length. The codes 480 and 481 must
    // give the same type, and an unknown code gives 0.
    EXPECT_EQ(tessel.sqlDataType(480L, 8L), 9);
    EXPECT_EQ(tessel.sqlDataType(481L, 8L), 9);
    EXPECT_EQ(tessel.sqlDataType(500L, 2L), 16);
    EXPECT_EQ(tessel.sqlDataType(999L, 0L), 0);

    // Release 5.2 is the first of the Ferron classes here to know BIGINT and gives 17; release 5
    // gives 7, the same answer that svs2 has for the unknown name MONEY. An empty name gives 0,
    // and px12 also gives 0 for MONEY, so the fallback depends on the manager.
    struct Case {
        const ZYRPDbManager* manager;
        const char* name;
        int expected;
    } names[] = {{&m.f52, "BIGINT", 17}, {&m.f6, "BIGINT", 17}, {&m.svs2, "BIGINT", 7},
                 {&m.f5, "BIGINT", 7},   {&m.f5, "REAL", 15},   {&m.f6, "REAL", 15},
                 {&m.svs2, "REAL", 7},   {&m.svs2, "", 0},      {&m.svs2, "MONEY", 7},
                 {&m.px12, "MONEY", 0}};
    for (const Case& c : names)
        EXPECT_EQ(c.manager->sqlDataType(std::string(c.name), 0), c.expected) << c.name;
    // The length separates the two floating-point types: code 480 with length 4 is REAL for
    // releases 5 and 6, and with length 8 it is FLOAT. Release 2 of the svs classes does not make
    // this distinction and gives FLOAT for length 4 as well.
    EXPECT_EQ(m.f5.sqlDataType(480L, 4L), ZYRP_REAL);
    EXPECT_EQ(m.f6.sqlDataType(481L, 4L), ZYRP_REAL);
    EXPECT_EQ(m.svs2.sqlDataType(480L, 4L), ZYRP_FLOAT);
    EXPECT_EQ(m.f6.sqlDataType(480L, 8L), ZYRP_FLOAT);

    // The way back from code to name also depends on the release: DOUBLE is written as FLOAT by
    // svs1 and both px classes. A type that a release does not know has an empty name, as BIGINT
    // has in release 5.
    EXPECT_EQ(m.svs1.dataType(ZYRP_DOUBLE), "FLOAT");
    EXPECT_EQ(m.px11.dataType(ZYRP_DOUBLE), "FLOAT");
    EXPECT_EQ(m.px12.dataType(ZYRP_DOUBLE), "FLOAT");
    EXPECT_EQ(m.svs2.dataType(ZYRP_DOUBLE), "DOUBLE");
    EXPECT_EQ(m.f6.dataType(ZYRP_DOUBLE), "DOUBLE");
    EXPECT_EQ(m.f6.dataType(ZYRP_BIGINT), "BIGINT");
    EXPECT_EQ(m.f5.dataType(ZYRP_BIGINT), "");
    EXPECT_EQ(m.svs1.dataType(ZYRP_CHAR), "CHAR");
    // Codes outside the enumeration, above and below, must give an empty name on every manager.
    for (const ZYRPDbManager* mgr : m.all()) {
        EXPECT_EQ(mgr->dataType(static_cast<ZYRP_SQL_DATA_TYPE>(27)), "");
        EXPECT_EQ(mgr->dataType(static_cast<ZYRP_SQL_DATA_TYPE>(-1)), "");
    }
}

TEST(ZYRPDbManager, TesselCatalogTexts) {
    PDbTestLog log(0);
    Managers m;
    ZYRPTableInfo t;
    t.name = "T";
    t.schema = "S";
    std::string sql;
    // Starts at a value that no query can report, so the first check on n proves that the call
    // sets it.
    long n = -1;
    ASSERT_EQ(m.svs1.sql4QueryTable(t, sql, n), 0);
    EXPECT_EQ(
        sql, "SELECT TYPE FROM SYSKOV.SYSTABLES WHERE NAME = 'T' AND CREATOR = 'S' FOR FETCH ONLY");
    EXPECT_EQ(n, 1);
    // sql and n are reused from call to call. Each text must therefore replace the one before it
    // and not be added to it.
    m.svs2.sql4QueryTable(t, sql, n);
    EXPECT_EQ(sql, "SELECT TYPE, TBSPACE FROM SYSKOV.SYSTABLES WHERE NAME = 'T' AND CREATOR = 'S' "
                   "FOR FETCH ONLY");
    EXPECT_EQ(n, 2);
    // px12 has no table spaces, so its second column is the node group. queryTableUsingQuery makes
    // the same choice from the capability flags when it binds the row, and the two have to stay in
    // step.
    m.px12.sql4QueryTable(t, sql, n);
    EXPECT_EQ(sql, "SELECT TYPE, NGNAME FROM SYSKOV.SYSTABLES WHERE NAME = 'T' AND CREATOR = 'S' "
                   "FOR FETCH ONLY");
    EXPECT_EQ(n, 2);

    // A column name adds one more condition to the WHERE clause. The count of 9 covers the
    // constants 0 and 'X' as well, since they take up positions in the row.
    ASSERT_EQ(m.svs1.sql4ColumnDefs("S", "T", "C", sql, n), 0);
    EXPECT_EQ(sql, " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , 0, CODEPAGE, 'X', COLNO FROM "
                   "SYSKOV.SYSCOLUMNS  WHERE TBCREATOR = 'S' AND TBNAME = 'T' AND NAME = 'C' ORDER "
                   "BY COLNO FOR FETCH ONLY");
    EXPECT_EQ(n, 9);

    ZYRPTableSpaceInfo ts;
    ts.name = "ZYRTS";
    // The constant 0 stands in the position of the partition count, so a table space that is found
    // reads as not partitioned.
    m.svs2.sql4QueryTableSpace(ts, sql, n);
    EXPECT_EQ(sql, "SELECT 0  FROM SYSKOV.SYSTABLESPACES WHERE TBSPACE = 'ZYRTS'");
    EXPECT_EQ(n, 1);
    m.svs1.sql4IndexNames("S", sql, n);
    EXPECT_EQ(sql, "SELECT NAME FROM SYSKOV.SYSINDEXES WHERE TBCREATOR = 'S' FOR FETCH ONLY");
    m.svs2.sql4Indexes("S", "T", sql, n);
    EXPECT_EQ(sql, "SELECT NAME, CREATOR, COLCOUNT, UNIQUERULE, COLNAMES FROM SYSKOV.SYSINDEXES "
                   "WHERE TBNAME = 'T' AND TBCREATOR = 'S'");
    EXPECT_EQ(n, 5);
    // A schema with a quote stays one literal.
    m.svs1.sql4IndexNames("O'M", sql, n);
    EXPECT_EQ(sql, "SELECT NAME FROM SYSKOV.SYSINDEXES WHERE TBCREATOR = 'O''M' FOR FETCH ONLY");

    UdtSVS1 udt;
    // Filled beforehand to show that a refusal empties the text and sets the count to 0, so that a
    // caller cannot run the query of an earlier call by mistake.
    sql = "old";
    EXPECT_EQ(udt.sql4ColumnDefs("S", "T", "", sql, n), -2);
    EXPECT_EQ(sql, "");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.lastInserts().at(0), "UDT support was not expected.");
}

TEST(ZYRPDbManager, ReleaseCatalogTexts) {
    PDbTestLog log(0);
    Managers m;
    std::string sql;
    long n = 0;
    // The two halves of the UNION treat built-in and user-defined types apart. For METATYPE 'S'
    // length and scale come from the column, for 'T' from the type, along with its source name. %C
    // marks the place of the optional column condition, which has to appear in both halves.
    const std::string svs2Both =
        " SELECT C.COLNAME, C.TYPENAME, C.LENGTH, C.SCALE, C.NULLS, 0, C.CODEPAGE, 'X', C.COLNO, "
        "C.TYPESCHEMA, T.TYPENAME, T.METATYPE FROM SYSCAT.COLUMNS C, SYSCAT.DATATYPES T WHERE "
        "T.METATYPE = 'S' AND C.TYPESCHEMA = T.TYPESCHEMA AND C.TYPENAME = T.TYPENAME AND "
        "C.TABSCHEMA = 'S' AND C.TABNAME = 'T'%C UNION SELECT C.COLNAME, C.TYPENAME, T.LENGTH, "
        "T.SCALE, C.NULLS, 0, C.CODEPAGE, 'X', C.COLNO, C.TYPESCHEMA, T.SOURCENAME, T.METATYPE "
        "FROM SYSCAT.COLUMNS C, SYSCAT.DATATYPES T WHERE T.METATYPE = 'T' AND C.TYPESCHEMA = "
        "T.TYPESCHEMA AND C.TYPENAME = T.TYPENAME AND C.TABSCHEMA = 'S' AND C.TABNAME = 'T'%C "
        "ORDER BY COLNO FOR FETCH ONLY";
    // Replaces the mark until none is left, so the inserted text must not contain %C itself or the
    // loop would not end.
    auto withColumn = [&](const std::string& c) {
        std::string s = svs2Both;
        for (std::size_t p; (p = s.find("%C")) != std::string::npos;)
            s.replace(p, 2, c);
        return s;
    };
    ASSERT_EQ(m.svs2.sql4ColumnDefs("S", "T", "", sql, n), 0);
    EXPECT_EQ(sql, withColumn(""));
    EXPECT_EQ(n, 12);
    m.svs2.sql4ColumnDefs("S", "T", "C", sql, n);
    EXPECT_EQ(sql, withColumn(" AND C.COLNAME = 'C'"));
    NoUdtSVS2 noUdt;
    EXPECT_EQ(noUdt.sql4ColumnDefs("S", "T", "", sql, n), -2);
    EXPECT_EQ(log.lastInserts().at(0), "UDT support was expected.");

    ZYRPTableInfo t;
    t.name = "T";
    t.schema = "S";
    ZYRPTableSpaceInfo ts;
    ts.name = "ZYRTS";
    // Collects text and count of a call together with what is expected, so that all of them can be
    // compared in one loop at the end.
    struct Text {
        std::string got;
        long columns;
        const char* expected;
        long expectedColumns;
    };
    std::vector<Text> texts;
    // sql and n are captured by reference. The query call is an argument and so has finished
    // before the body runs, and the body copies both values before the next call overwrites them.
    auto add = [&](short rc, const char* expected, long expectedColumns) {
        EXPECT_EQ(rc, 0);
        texts.push_back({sql, n, expected, expectedColumns});
    };
    // Three columns are needed in both halves of the UNION. Rows of another type than 'T' have no
    // match to a table space, so they deliver empty texts there and are still found.
    add(m.f5.sql4QueryTable(t, sql, n),
        "SELECT T.TYPE, T.TBSPACE, S.NGNAME FROM SYSCAT.TABLES T, SYSCAT.TABLESPACES S WHERE "
        "T.TABNAME = 'T' AND T.TABSCHEMA = 'S' AND T.TBSPACE = S.TBSPACE AND T.TYPE = 'T' UNION "
        "SELECT T.TYPE, '', '' FROM SYSCAT.TABLES T WHERE T.TABNAME = 'T' AND T.TABSCHEMA = 'S' "
        "AND T.TYPE <> 'T' FOR FETCH ONLY",
        3);
    add(m.f5.sql4ColumnNames("S", "T", sql, n),
        "SELECT COLNAME, COLNO FROM SYSCAT.COLUMNS WHERE TABNAME = 'T' AND TABSCHEMA = 'S' ORDER "
        "BY COLNO FOR FETCH ONLY",
        2);
    add(m.f5.sql4IndexNames("S", sql, n),
        "SELECT INDNAME FROM SYSCAT.INDEXES WHERE TABSCHEMA = 'S' FOR FETCH ONLY", 1);
    add(m.f5.sql4Indexes("S", "T", sql, n),
        "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES FROM SYSCAT.INDEXES WHERE "
        "TABNAME = 'T' AND TABSCHEMA = 'S'",
        5);
    // The inner SELECT counts the nodes of the table space's node group. The outer one gives a row
    // just when the table space exists, so an unknown name is told apart from a count of 0.
    add(m.f5.sql4QueryTableSpace(ts, sql, n),
        "SELECT (SELECT COUNT(*) FROM SYSCAT.TABLESPACES S, SYSCAT.NODEGROUPDEF N WHERE S.TBSPACE "
        "= 'ZYRTS' AND S.NGNAME = N.NGNAME ) FROM SYSCAT.TABLESPACES S2 WHERE S2.TBSPACE = 'ZYRTS'",
        1);
    add(m.f5.sql4NGName(t, sql, n),
        "SELECT NGNAME FROM SYSCAT.TABLESPACES S, SYSCAT.TABLES T WHERE T.TABNAME='T' AND "
        "T.TABSCHEMA='S' AND T.TBSPACE=S.TBSPACE FOR FETCH ONLY",
        1);
    // One column, so getNodesUsingQuery fills in numbers without names. The px11 text further down
    // has two columns and also gives the names.
    add(m.f5.sql4Nodes("ZYRNG", sql, n),
        "SELECT NODENUM FROM SYSCAT.NODEGROUPDEF WHERE NGNAME='ZYRNG' AND IN_USE='Y' ORDER BY "
        "NODENUM FOR FETCH ONLY",
        1);
    // Columns outside the key have a PARTKEYSEQ of 0 or NULL and are left out; the order by
    // PARTKEYSEQ gives the columns in key order.
    add(m.f5.sql4PartitioningKey("S", "T", sql, n),
        "SELECT COLNAME, PARTKEYSEQ FROM SYSCAT.COLUMNS WHERE TABNAME='T' AND TABSCHEMA='S' AND "
        "PARTKEYSEQ <> 0 AND PARTKEYSEQ IS NOT NULL ORDER BY PARTKEYSEQ FOR FETCH ONLY",
        2);
    add(m.f52.sql4Indexes("S", "T", sql, n),
        "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, INDEXTYPE, "
        "PCTFREE FROM SYSCAT.INDEXES WHERE TABSCHEMA = 'S' AND  TABNAME  = 'T'FOR FETCH ONLY",
        8);
    // Release 6 puts MINPCTUSED and REVERSE_SCANS behind the columns of release 5.2, which raises
    // the count from 8 to 10 and leaves the earlier positions as they are.
    add(m.f6.sql4Indexes("S", "T", sql, n),
        "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, INDEXTYPE, "
        "PCTFREE, MINPCTUSED, REVERSE_SCANS FROM SYSCAT.INDEXES WHERE TABSCHEMA = 'S' AND  "
        "TABNAME  = 'T'FOR FETCH ONLY",
        10);
    add(m.px12.sql4NGName(t, sql, n),
        "SELECT NGNAME FROM SYSKOV.SYSTABLES WHERE NAME='T' AND CREATOR='S' FOR FETCH ONLY", 1);
    add(m.px11.sql4Nodes("ZYRNG", sql, n),
        "SELECT NODENUM, NODENAME FROM SYSKOV.SYSNODEGROUPDEF WHERE NGNAME='ZYRNG' AND "
        "IN_USE='Y' ORDER BY NODENUM FOR FETCH ONLY",
        2);
    add(m.px12.sql4PartitioningKey("S", "T", sql, n),
        "SELECT NAME, PARTKEYSEQ FROM SYSKOV.SYSCOLUMNS WHERE TBNAME='T' AND TBCREATOR='S' AND "
        "PARTKEYSEQ <> 0 AND PARTKEYSEQ IS NOT NULL ORDER BY PARTKEYSEQ FOR FETCH ONLY",
        2);
    for (const Text& x : texts) {
        EXPECT_EQ(x.got, x.expected);
        EXPECT_EQ(x.columns, x.expectedColumns) << x.expected;
    }
}

TEST(ZYRPDbManager, TableClausesAndRefusals) {
    PDbTestLog log(0);
    Managers m;
    std::vector<ZYRPIndexColumnInfo> ab = {col("A"), col("B")};
    // The statement builder takes a table name that is already qualified and quoted and puts it in
    // unchanged.
    const std::string table = asSQLIdentifier("S") + "." + asSQLIdentifier("T");
    // svs1 and px12 write PRIMARY KEY without ADD, while svs2 and f6 need the keyword.
    EXPECT_EQ(m.svs1.alterTableStmt(table, ab),
              "ALTER TABLE \"S\".\"T\" PRIMARY KEY (\"A\", \"B\")");
    EXPECT_EQ(m.px12.alterTableStmt(table, ab),
              "ALTER TABLE \"S\".\"T\" PRIMARY KEY (\"A\", \"B\")");
    EXPECT_EQ(m.svs2.alterTableStmt(table, ab),
              "ALTER TABLE \"S\".\"T\" ADD PRIMARY KEY (\"A\", \"B\")");
    EXPECT_EQ(m.f6.alterTableStmt(table, ab),
              "ALTER TABLE \"S\".\"T\" ADD PRIMARY KEY (\"A\", \"B\")");

    ZYRPIndexInfo key;
    key.columns = ab;
    // The old text must be replaced and not extended. With no key columns the clause becomes
    // empty, so no PARTITIONING KEY without columns can get into a statement.
    std::string clause = "old";
    EXPECT_EQ(m.f6.getPKeyString(key, clause), 0);
    EXPECT_EQ(clause, " PARTITIONING KEY(\"A\", \"B\" )");
    key.columns.clear();
    EXPECT_EQ(m.f6.getPKeyString(key, clause), 0);
    EXPECT_EQ(clause, "");

    ZYRPTableInfo p;
    p.name = "P";
    p.tablespace = "ZYRTS";
    p.isPartitioned = 1;
    key.columns = {col("B")};
    // Here the text is extended: the clauses go behind the statement in the order table space,
    // partitioning key, logging.
    std::string create = "CREATE TABLE \"S\".\"P\" (\"A\" INTEGER, \"B\" INTEGER)";
    EXPECT_EQ(m.f6.addCreateTableInfo(create, p, key, ZYR_PARTITIONING_KEY), 0);
    EXPECT_EQ(create, "CREATE TABLE \"S\".\"P\" (\"A\" INTEGER, \"B\" INTEGER) IN \"ZYRTS\" "
                      "PARTITIONING KEY(\"B\" ) NOT LOGGED INITIALLY");
    // svs1 supports neither table spaces nor the logging clause, so just the key clause is written
    // although the same table names a table space.
    std::string plain;
    EXPECT_EQ(m.svs1.addCreateTableInfo(plain, p, key, ZYR_PARTITIONING_KEY), 0);
    EXPECT_EQ(plain, " PARTITIONING KEY(\"B\" )");

    EXPECT_EQ(m.f6.createTableSpace(ZYRPTableSpaceInfo()), -2);
    EXPECT_EQ(log.lastInserts().at(0), "ZYRPDbTessel::createTableSpace.  Table spaces cannot be "
                                       "created automaticallyby TB for this dbms.");

    // Refusals that come before any database call.
    ZYRPTableInfo t;
    t.name = "T";
    t.schema = "S";
    // Name and schema are both filled in, so the missing node group support is the one reason left
    // for the refusal.
    EXPECT_EQ(m.svs2.getNGName(t, 0), -2);
    EXPECT_EQ(log.lastInserts().at(0),
              "ZYRPDbManager::getNGName.  Nodegroups are not supported by this Db Manager.");
    // The clause must still be empty after the refusal, so nothing is added to a statement by a
    // manager that cannot run in parallel.
    clause = "";
    EXPECT_EQ(m.svs2.getParallelWhereClause(t, "ID", "", 2, 0, clause), -2);
    EXPECT_EQ(clause, "");
    EXPECT_EQ(log.lastInserts().at(0), "ZYRPDbTessel::getParallelWhereClause.  Parallel "
                                       "processing is not supported by this Db Manager.");
    ZYRPIndexInfo out;
    // t is not marked as partitioned. Asking for its key is an error, while checking a key against
    // it, as done next, succeeds without a query.
    EXPECT_EQ(m.f6.getPartitioningKey(t, out, 0), -2);
    EXPECT_EQ(log.lastInserts().at(0), "ZYRPDbTessel::getPartitioningKey.  Partitioning keys "
                                       "cannot be queried non-partitioned tables.");
    // Not partitioned: no key query at all.
    EXPECT_EQ(m.f6.isPartitioningKeyOK(t, {"A"}, out, 0), 0);
    std::vector<ZYRPNodeInfo> nodes;
    // f6 does support node groups, so the call gets past the first check and is refused for the
    // empty name.
    EXPECT_EQ(m.f6.getNodes("", nodes, 0), -2);
    EXPECT_EQ(log.lastInserts().at(0),
              "ZYRPDbManager::getNodes.  Cannot find node names without a NODEGROUP name!");
}

TEST(ZYRPDbManager, ReleaseIndexClauses) {
    PDbTestLog log(0);
    Managers m;
    ZYRPTableInfo t;
    ZYRPIndexInfo plain;
    plain.columns = {col("A", "ASC")};
    // A negative value leaves out the PCTFREE clause. The index type REG adds nothing either, so
    // release 5.2 writes no text at all, while release 6 still states its two own options.
    plain.pctFree = -1;
    plain.indexType = "REG";
    std::string s52, s6;
    EXPECT_EQ(m.f52.addCreateIndexInfo(t, plain, s52), 0);
    EXPECT_EQ(m.f6.addCreateIndexInfo(t, plain, s6), 0);
    EXPECT_EQ(s52, "");
    EXPECT_EQ(s6, " MINPCTUSED 0 DISALLOW REVERSE SCANS ");

    // Columns with the order INC go into the INCLUDE clause; A and B, with ASC and DESC, do not
    // appear in it. CLUS asks for the CLUSTER keyword.
    ZYRPIndexInfo full;
    full.columns = {col("A", "ASC"), col("B", "DESC"), col("C", "INC")};
    full.indexType = "CLUS";
    full.pctFree = 20;
    full.minPctUsed = 10;
    full.reverseScans = 'Y';
    std::string f6;
    m.f6.addCreateIndexInfo(t, full, f6);
    EXPECT_EQ(f6, " INCLUDE ( \"C\" ) CLUSTER  PCTFREE 20 MINPCTUSED 10 ALLOW REVERSE SCANS ");
    std::string f52;
    // A second INC column shows the separator inside INCLUDE, and its name shows that quotes are
    // doubled there too: D" becomes "D""". Release 5.2 leaves out the minimum use and the reverse
    // scans although both are set.
    full.columns.push_back(col("D\"", "INC"));
    m.f52.addCreateIndexInfo(t, full, f52);
    EXPECT_EQ(f52, " INCLUDE ( \"C\", \"D\"\"\" ) CLUSTER  PCTFREE 20");
    std::string base;
    // svs2 writes none of these options, whatever the index asks for.
    m.svs2.addCreateIndexInfo(t, full, base);
    EXPECT_EQ(base, "");
}

TEST(ZYRPDbManager, Collocation) {
    PDbTestLog log(0);
    Managers m;
    // The source of the placement: a partitioned base table with both a table space and a node
    // group. Each case below changes one condition of it.
    ZYRPTableInfo basedOn;
    basedOn.type = 'T';
    basedOn.isPartitioned = 1;
    basedOn.tablespace = "ZYRTS";
    basedOn.ngName = "ZYRNG";
    // f6 passes on the table space and the node group, and px12, which has no table spaces, the
    // node group alone. Nothing is copied from a view, from a table that is not partitioned, or by
    // svs2, which has no partitioning.
    struct Case {
        const ZYRPDbManager* manager;
        char type;
        int partitioned;
        const char* tablespace;
        const char* ngName;
    } cases[] = {
        {&m.f6, 'T', 1, "ZYRTS", "ZYRNG"}, {&m.px12, 'T', 1, "", "ZYRNG"}, {&m.f6, 'V', 1, "", ""},
        {&m.f6, 'T', 0, "", ""},           {&m.svs2, 'T', 1, "", ""},
    };
    for (const Case& c : cases) {
        ZYRPTableInfo b = basedOn;
        b.type = c.type;
        b.isPartitioned = c.partitioned;
        // A new target in every round, so a placement copied in one case cannot show up in the
        // next.
        ZYRPTableInfo fresh;
        EXPECT_EQ(c.manager->collocate(fresh, b), 0);
        EXPECT_EQ(fresh.tablespace, c.tablespace);
        EXPECT_EQ(fresh.ngName, c.ngName);
    }
    // A table that already has a table space keeps it and does not take over the node group
    // either, since mixing the two could name a table space outside that node group.
    ZYRPTableInfo placed;
    placed.tablespace = "OWN";
    m.f6.collocate(placed, basedOn);
    EXPECT_EQ(placed.tablespace, "OWN");
    EXPECT_EQ(placed.ngName, "");
}

TEST(ZYRPDbManager, CapabilitiesOfTheReleases) {
    PDbTestLog log(0);
    Managers m;
    // T P U NLI ANLI RAND LU FI FV AC UF CI MCL PAR AR, and D CAD TSD all 0.
    struct Row {
        const ZYRPDbManager* manager;
        std::vector<long> values;
    } rows[] = {
        {&m.svs1, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 18, 0, 0}},
        {&m.svs2, {1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 18, 0, 0}},
        {&m.f5, {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 18, 1, 0}},
        {&m.f52, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 18, 1, 0}},
        {&m.f6, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 30, 1, 0}},
        {&m.px11, {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 18, 1, 0}},
        {&m.px12, {0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 18, 1, 0}},
    };
    for (const Row& r : rows) {
        const ZYRPDbManager& x = *r.manager;
        // User-defined types have no getter; the debug text shows them.
        long udts = x.asDebugInfo().find("Supports Udts(1)") != std::string::npos ? 1 : 0;
        // The order of these calls must match the letters above and the order in the rows; a new
        // capability has to be added in the same place in both.
        std::vector<long> got = {x.supportsTablespaces(),
                                 x.supportsPartitioning(),
                                 udts,
                                 x.supportsNLI(),
                                 x.supportsActivateNLI(),
                                 x.supportsRANDFunction(),
                                 x.supportsLUCASEFunction(),
                                 x.supportsFullselectOnInsert(),
                                 x.supportsFullselectOnCreateView(),
                                 x.avoidCommits(),
                                 x.supportsUnifed(),
                                 x.supportsClusteredIndex(),
                                 x.getMaxColumnNameLen(),
                                 x.isParallelDb(),
                                 x.avoidRollbacks()};
        EXPECT_EQ(got, r.values) << x.asDebugInfo();
        // These answers are the same for all seven managers and are therefore checked here and not
        // in the rows.
        EXPECT_EQ(x.supportsDatabases(), 0);
        EXPECT_EQ(x.requiresCommitAfterDrop(), 0);
        EXPECT_EQ(x.requiresTbSpaceDropForPartTableDrop(), 0);
        EXPECT_EQ(x.getEscapeChar(), '\0');
    }
}

TEST(ZYRPDbManager, DebugTexts) {
    PDbTestLog log(0);
    Managers m;
    // The user name is empty because no manager here has asked the database for it. The uneven
    // blanks and signs belong to the expected text, which is compared as a whole.
    const std::string common =
        "  Current User() \n"
        "  Supports NLI(1) \n"
        "  Supports Udts(1) \n"
        " Supports Escape Chars(1) \n"
        "  Supports tablespaces(1) \n"
        "  Supports partitioning(1) \n"
        " Supports fullselect on INSERT INTO(1) \n"
        " Supports RAND function(1) \n"
        " Supports LCASE/UCASE functions(1) \n"
        " Avoids Commits (Quillet only) - (0) \n"
        " Avoids Rollbacks (Quillet only) = (0)   Supports Activate NLI(1) \n"
        "  Supports Unifed (1) \n"
        "  MaxColumnNameLen (30) \n";
    EXPECT_EQ(m.f6.asDebugInfo(), "ZYRPDbFerronVersion6 debug Info: \n" + common);
    // For svs1 the text stops after the table space line, so a search for a later entry in it
    // finds nothing.
    EXPECT_EQ(m.svs1.asDebugInfo(), "ZYRPDbSVSVersion1 debug Info: \n  Current User() \n  "
                                    "Supports NLI(0) \n  Supports Udts(0) \n Supports Escape "
                                    "Chars(0) \n  Supports tablespaces(0) ");
    const char* headers[] = {
        "ZYRPDbSVSVersion2 debug Info: \n", "ZYRPDbFerronVersion5 debug Info: \n",
        "ZYRPDbFerronVersion52 debug Info: \n", "ZYRPDbPXVersion11 debug Info: \n",
        "ZYRPDbPXVersion12 debug Info: \n"};
    // Must have the same order as headers, and the loop bound of 5 must match the length of both
    // arrays.
    const ZYRPDbManager* managers[] = {&m.svs2, &m.f5, &m.f52, &m.px11, &m.px12};
    for (int i = 0; i < 5; ++i) {
        std::string text = managers[i]->asDebugInfo();
        // rfind with start position 0 can match just at the beginning, so this checks that the
        // text starts with the header.
        EXPECT_EQ(text.rfind(headers[i], 0), 0u) << text;
        EXPECT_NE(text.find("  Current User() \n  Supports NLI("), std::string::npos);
    }
}

TEST(ZYRPDbManager, ConstructionAndDestructionTraces) {
    PDbTestLog log(1);
    { std::unique_ptr<ZYRPDbManager> f6 = std::make_unique<ZYRPDbFerronVersion6>(0, 0); }
    // Read after the block has ended, so the trace holds the destructor lines as well. The object
    // is deleted through a pointer to the base class, and the lines of the derived classes appear
    // just because the destructor is virtual.
    const std::string t = log.trace();
    const char* order[] = {
        "ZYRPDbManager::ZYRPDbManager: Constructing a DataBase Manager Object.",
        "ZYRPDbTessel::ZYRPDbTessel: Constructing a Call Level Interface type dbms.",
        "ZYRPDbSerialTessel::ZYRPDbSerialTessel: Constructing a Serial Tessel Server Database",
        "ZYRPDbSVSVersion2::ZYRPDbSVSVersion2: Constructing a Version 2 Tessel Server DB object.",
        "ZYRPDbFerronVersion5::ZYRPDbFerronVersion5: Constructing an (UVX,SUN,NT) Version 5 Ferron "
        "server object.",
        "ZYRPDbFerronVersion52::ZYRPDbFerronVersion52: Constructing an (UVX,SUN,NT) Version 5.2 "
        "Ferron server object.",
        "ZYRPDbFerronVersion6::ZYRPDbFerronVersion6: Constructing an (UVX,SUN,NT) Version 6 Ferron "
        "server object.",
        "ZYRPDbFerronVersion6::~ZYRPDbFerronVersion6: ",
        "ZYRPDbFerronVersion52::~ZYRPDbFerronVersion52: ",
        "ZYRPDbFerronVersion5::~ZYRPDbFerronVersion5: ",
        "ZYRPDbSVSVersion2::~ZYRPDbSVSVersion2: ",
        "ZYRPDbSerialTessel::~ZYRPDbSerialTessel: ",
        "ZYRPDbManager::~ZYRPDbManager: "};
    // Each search starts behind the previous match. A line that exists but comes too early is not
    // found, so the loop checks the order and not just the presence: bases first on construction,
    // the reverse on destruction.
    std::size_t at = 0;
    for (const char* line : order) {
        std::size_t p = t.find(line, at);
        ASSERT_NE(p, std::string::npos) << line << "\n" << t;
        at = p + 1;
    }
    // This level writes a line on construction but none on destruction, which is why the list
    // above goes from ZYRPDbSerialTessel straight to ZYRPDbManager.
    EXPECT_EQ(t.find("~ZYRPDbTessel"), std::string::npos);

    PDbTestLog px(1);
    { ZYRPDbPXVersion11 m(0, 0); }
    // The blanks before the class name are part of the traced text and have to stay in the
    // expected one.
    EXPECT_NE(px.trace().find(" ZYRPDbPXVersion11:: ZYRPDbPXVersion11: Constructing a Vantra PX "
                              "V1.1 object."),
              std::string::npos);
    EXPECT_NE(px.trace().find(" ZYRPDbPXVersion11::~ ZYRPDbPXVersion11: "), std::string::npos);
}

TEST(ZYRPDbManager, ColumnListParser) {
    PDbTestLog log(0);
    Managers m;
    // unique is the number of leading columns that form the unique key, with -1 for none given.
    // With 3 columns and unique = 2, the third is marked INC; with -1 the same list gives it ASC.
    // "+A+B+C" has three markers for 2 columns and fails with 4797. "*A+B-C" has the two markers
    // expected, so the star is judged and gives 4772.
    struct Case {
        const char* list;
        long columns;
        long unique;
        short rc;
        std::vector<std::pair<std::string, std::string>> expected;
        std::vector<long> messages;
    } cases[] = {
        {"+A-B", 2, -1, 0, {{"A", "ASC"}, {"B", "DESC"}}, {}},
        {" + A - B ", 2, -1, 0, {{"A", "ASC"}, {"B", "DESC"}}, {}},
        {"+A+B+C", 2, -1, 1, {}, {4797}},
        // The marker count must match before a marker is judged.
        {"+A*B", 2, -1, 1, {}, {4797}},
        {"*A+B-C", 2, -1, -2, {}, {4772}},
        {"+A-B+C", 3, 2, 0, {{"A", "ASC"}, {"B", "DESC"}, {"C", "INC"}}, {}},
        {"+A-B+C", 3, -1, 0, {{"A", "ASC"}, {"B", "DESC"}, {"C", "ASC"}}, {}},
    };
    for (const Case& c : cases) {
        // A log for this case alone, so the message numbers compared below contain nothing from
        // earlier cases.
        PDbTestLog one(0);
        ZYRPIndexInfo index;
        index.name = "IX";
        // An old entry that must be gone afterwards, which shows that the parser replaces the list
        // and does not add to it.
        index.columns = {col("OLD")};
        EXPECT_EQ(m.f6.processIndexColNames(c.list, c.columns, c.unique, "T", index), c.rc)
            << c.list;
        std::vector<std::pair<std::string, std::string>> got;
        for (const ZYRPIndexColumnInfo& x : index.columns)
            got.emplace_back(x.name, x.order);
        // The columns are compared on success; after rc = 1 the list must be empty, and after -2
        // its content is left open.
        if (c.rc == 0) {
            EXPECT_EQ(got, c.expected) << c.list;
        }
        EXPECT_EQ(one.numbers(), c.messages) << c.list;
        if (c.rc == 1) {
            EXPECT_TRUE(index.columns.empty());
            EXPECT_EQ(one.lastInserts().at(0), "IX");
            EXPECT_EQ(one.lastInserts().at(1), "T");
        }
    }
}

TEST(ZYRPSqlReturn, DiagnosticsThatCannotBeRead) {
    // The reader takes the place of the call that fetches the diagnostics, so its failure can be
    // produced without a database. Lambdas without captures are enough, as no state is needed.
    // When the reader fails, the result is -2 with message 4793, even if the original code was a
    // mere SQL_SUCCESS_WITH_INFO.
    struct Case {
        short rc;
        ZYRPDiagReader reader;
        short result;
        std::vector<long> messages;
    } cases[] = {
        {SQL_ERROR,
         [](SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
            SQLSMALLINT*) -> SQLRETURN { return SQL_ERROR; },
         -2,
         {4793}},
        {SQL_SUCCESS_WITH_INFO,
         [](SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
            SQLSMALLINT*) -> SQLRETURN { return SQL_ERROR; },
         -2,
         {4793}},
        {SQL_SUCCESS_WITH_INFO,
         [](SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR* state, SQLINTEGER*, SQLCHAR* text, SQLSMALLINT,
            SQLSMALLINT*) -> SQLRETURN {
             // Both copies include the terminating zero: 5 characters of state plus one, and 3 of
             // text plus one. This reader would succeed on every call, yet a single message 2303
             // is expected, and the warning gives 0.
             std::memcpy(state, "01004", 6);
             std::memcpy(text, "cut", 4);
             return SQL_SUCCESS;
         },
         0,
         {2303}},
    };
    for (const Case& c : cases) {
        PDbTestLog log(0);
        EXPECT_EQ(processSQLRETURNUsing(c.reader, 0, 0, c.rc, 0), c.result);
        EXPECT_EQ(log.numbers(), c.messages);
    }
}
