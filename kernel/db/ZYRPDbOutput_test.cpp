// The output side of the database managers without a database: manager
// selection, the connection block reader, unique index names, column
// definitions from catalog values, descriptions and kernel columns, and the
// mainframe manager's limit keys, expressions, types and clauses.
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbOrvan.h"
#include "kernel/db/ZYRPDbQuillet.h"
#include "kernel/db/ZYRPDbSVSVersion1.h"
#include "kernel/db/ZYRPManagerSelect.h"
#include "kernel/db/ZYRPSqlConnection.h"

#include "tests/kernel/db/pdb_test_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the database managers with handles of 0 and compares the text, data types, return codes
// and message numbers they give with literal expectations. Most tests walk a local table of cases
// and stream a text of the row into the assertions, so that a failure names its row. Where
// messages or traces matter, a PDbTestLog stands before the objects under test and is asked
// afterwards for numbers and inserts. The two helpers prepare input: a column with just a name and
// a type, and a password in the encoded form that the connection reader decodes.
ZYRPColumnInfo typed(const std::string& name, ZYRP_SQL_DATA_TYPE type) {
    ZYRPColumnInfo c;
    c.name = name;
    c.dataType = type;
    return c;
}

// The encoder's array is owned here and freed with delete[], so the text is copied into a string
// before the pointer goes. A null result becomes an empty string.
std::string encoded(const char* text) {
    std::unique_ptr<char[]> e(ZYRUNLS::encodeNLS(text));
    return e ? std::string(e.get()) : std::string();
}

} // namespace

TEST(ZYRPManagerSelect, ProductAndReleaseGiveTheClass) {
    struct Case {
        const char* product;
        const char* version;
        ZYRPManagerKind kind;
    } cases[] = {
        {"Vantra/Unix", "05.02.0000", ZYRP_MANAGER_FERRON52},
        {"Vantra/Unix", "05.00.0000", ZYRP_MANAGER_FERRON5},
        {"Vantra/Unix", "06.01.0000", ZYRP_MANAGER_FERRON6},
        {"Vantra/Unix", "07.01.0000", ZYRP_MANAGER_FERRON6},
        {"Vantra/SUN", "02.01.0000", ZYRP_MANAGER_SVS2},
        {"Vantra/NT", "01.02.0000", ZYRP_MANAGER_SVS1},
        {"Vantra/Unix", "03.01.0000", ZYRP_MANAGER_FERRON6},
        {"Vantra/Unix PX", "01.02.0000", ZYRP_MANAGER_PX12},
        {"Vantra/Unix PX", "01.01.0000", ZYRP_MANAGER_PX11},
        {"Vantra/Unix PX", "02.01.0000", ZYRP_MANAGER_PX11},
        {"Vantra", "08.01.0000", ZYRP_MANAGER_ORVAN},
        {"Vantra", "", ZYRP_MANAGER_ORVAN},
        {"vantra/unix", "06.01.0000", ZYRP_MANAGER_NONE},
        {"Vantra/Unix ", "06.01.0000", ZYRP_MANAGER_NONE},
        {"PostgreSQL", "16.00.0000", ZYRP_MANAGER_NONE},
        {"Vantra/Unix", "", ZYRP_MANAGER_FERRON6},
        {"Vantra/Unix PX", "", ZYRP_MANAGER_PX11},
        {"Vantra/Unix", "5", ZYRP_MANAGER_FERRON5},
        {"Vantra/Unix", "xx.02", ZYRP_MANAGER_FERRON6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zyrpSelectManager(c.product, c.version), c.kind)
            << "'" << c.product << "' '" << c.version << "'";
    // The second argument is the offset where the field starts. In " 5.02" offset 3 is the
    // character after the point, so "02" is read as 2; in "5.2" reading from 0 stops at the point
    // and gives 5.
    EXPECT_EQ(zyrpReleaseField("5.2", 0), 5);
    EXPECT_EQ(zyrpReleaseField(" 5.02", 3), 2);
    EXPECT_STREQ(zyrpManagerClassName(ZYRP_MANAGER_ORVAN), "ZYRPDbOrvan");
    // No kind means a null pointer rather than a default manager, so a caller has to test the
    // result before using it.
    EXPECT_EQ(zyrpNewManager(ZYRP_MANAGER_NONE, 0, 0), nullptr);
}

// The block is a count line followed by server, user and encoded password, one to a line. The
// count says how many of them to read, and 5 reads the same three lines as 3. A count that is no
// number is reported under the server name, while a blank or absent count line is reported as the
// count itself.
TEST(ZYRPSqlConnection, ReadsTheConnectionBlock) {
    const std::string secret = "s3cr3t-Pw";
    struct Case {
        std::string text;
        short rc;
        long message; // 0: none
        const char* insert;
        const char* server;
        const char* user;
        const char* password;
        const char* rest; // the next line left in the stream
    } cases[] = {
        {"1\nZYRDB\nNEXT\n", 0, 0, "", "ZYRDB", "", "", "NEXT"},
        {"2\nZYRDB\nZYRTEST\nNEXT\n", 0, 0, "", "ZYRDB", "ZYRTEST", "", "NEXT"},
        {"3\nZYRDB\nZYRTEST\n" + encoded(secret.c_str()) + "\nNEXT\n", 0, 0, "", "ZYRDB", "ZYRTEST",
         secret.c_str(), "NEXT"},
        {"5\nZYRDB\nZYRTEST\n" + encoded(secret.c_str()) + "\nNEXT\n", 0, 0, "", "ZYRDB", "ZYRTEST",
         secret.c_str(), "NEXT"},
        {"x\nZYRDB\n", -1, 4753, "server name", "", "", "", "ZYRDB"},
        {"", -1, 4753, "connection information count", "", "", "", ""},
        {"  \n", -1, 4753, "connection information count", "", "", "", ""},
        {"1\n\n", -1, 4753, "server name", "", "", "", ""},
        {"2\nZYRDB\n", -1, 4754, "server user id", "ZYRDB", "", "", ""},
        {"3\nZYRDB\nZYRTEST\n", -1, 4754, "server password", "ZYRDB", "ZYRTEST", "", ""},
    };
    for (const Case& c : cases) {
        PDbTestLog log(1);
        std::istringstream in(c.text);
        // No row expects 99, so a constructor that left the return code unset would fail the
        // comparison.
        short rc = 99;
        ZYRPSqlConnection conn(rc, in);
        EXPECT_EQ(rc, c.rc) << c.text;
        if (c.message == 0) {
            EXPECT_TRUE(log.numbers().empty()) << c.text << log.messageText();
        } else {
            // Asserted rather than expected, because a case without a message may have no insert
            // for at(0) to read.
            ASSERT_EQ(log.numbers(), std::vector<long>{c.message}) << c.text;
            EXPECT_EQ(log.lastInserts().at(0), c.insert) << c.text;
        }
        // What was read before a failure stays: with "2\nZYRDB\n" the user line is missing and the
        // code is -1, yet the server is still ZYRDB.
        std::string server;
        conn.getServer(server);
        EXPECT_EQ(server, c.server) << c.text;
        std::string rest;
        // The reader must stop right after its own lines, since the stream goes on with other
        // data. With count 1, "NEXT" is still there; where the block ran out, the line read here
        // is empty.
        std::getline(in, rest);
        EXPECT_EQ(rest, c.rest) << c.text;
        EXPECT_NE(log.trace().find("Input stream is valid."), std::string::npos);
        // Reading the block opens nothing, so both handles still show as 0.
        EXPECT_EQ(conn.asDebugInfo(), std::string("ZYRPSqlConnection:  Server name = ") + c.server +
                                          ", SQLHENV = 0, SQLHDBC = 0");
        // The password reaches no trace, message or debug text.
        EXPECT_EQ(log.trace().find(secret), std::string::npos) << c.text;
        EXPECT_EQ(log.messageText().find(secret), std::string::npos) << c.text;
        EXPECT_EQ(conn.asDebugInfo().find(secret), std::string::npos);
    }
    {
        // Empty server name and a user without password are refused at connect.
        PDbTestLog log(0);
        std::istringstream in("2\nZYRDB\nZYRTEST\n");
        short rc = 0;
        ZYRPSqlConnection conn(rc, in);
        // Reading two values succeeds without a password; it is connect() that refuses with -2,
        // and the environment handle is still 0 afterwards.
        EXPECT_EQ(conn.connect(), -2);
        EXPECT_EQ(log.lastInserts().at(0), "password");
        EXPECT_EQ(conn.getHENV(), 0);
        ZYRPConnectionInfo none;
        // Built from a connection record instead of a stream, the object checks at once: the empty
        // server name sets rc to -2 without any call of connect().
        ZYRPSqlConnection empty(rc, none);
        EXPECT_EQ(rc, -2);
        EXPECT_EQ(log.lastInserts().at(0), "server name");
    }
}

// The result always carries a counter, even when nothing is taken: "IDX" becomes "IDX_1". Long
// names give up characters for it. Those of 17 and 18 characters keep 16, which makes 18 with
// "_1"; the one of 20 keeps 18 and stays at 20.
TEST(ZYRPDbManager, UniqueIndexNames) {
    PDbTestLog log(0);
    ZYRPDbSVSVersion1 m(0, 0);
    struct Case {
        std::string name;
        std::vector<std::string> taken;
        std::string result;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQ", {"ABCDEFGHIJKLMNOPQ"}, "ABCDEFGHIJKLMNOP_1"},
        {"ABCDEFGHIJKLMNOPQR", {"ABCDEFGHIJKLMNOPQR"}, "ABCDEFGHIJKLMNOP_1"},
        {"ABCDEFGHIJKLMNOPQRST", {"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJKLMNOPQR_1"},
        {"IDX", {}, "IDX_1"},
        {"NAMES", {"NAMES"}, "NAMES_1"},
    };
    for (const Case& c : cases) {
        // The method changes its argument as well as returning the name, so it works on a copy and
        // both results are compared.
        std::string name = c.name;
        EXPECT_EQ(m.createUniqueName(c.taken, name), c.result) << c.name;
        EXPECT_EQ(name, c.result);
    }
    // The tenth try on a taken five-character name; many names share the prefix.
    std::vector<std::string> taken = {"NAMES"};
    for (int i = 1; i <= 9; ++i)
        taken.push_back("NAMES_" + std::to_string(i));
    std::string name = "NAMES";
    EXPECT_EQ(m.createUniqueName(taken, name), "NAMES_10");
    // Seventeen characters and a two-digit counter keep fifteen.
    std::vector<std::string> long17 = {"ABCDEFGHIJKLMNOPQ"};
    for (int i = 1; i <= 9; ++i)
        long17.push_back("ABCDEFGHIJKLMNOP_" + std::to_string(i));
    name = "ABCDEFGHIJKLMNOPQ";
    // The cut is made from the original name for each width of counter: 16 characters and "_9"
    // make 18, and so do 15 and "_10".
    EXPECT_EQ(m.createUniqueName(long17, name), "ABCDEFGHIJKLMNO_10");
}

// Catalog rows give lengths in bytes for binary numbers, while the column record holds decimal
// digits: INTEGER of 4 becomes 10, DOUBLE of 8 becomes 15, and DOUBLE of 4 turns into REAL with 7.
// Kind 'T' marks a distinct type, whose definition names the quoted schema and type while the data
// type comes from the base. 'N' and 'n' both add NOT NULL.
TEST(ZYRPDbManager, ColumnDefinitionsFromCatalogValues) {
    PDbTestLog log(0);
    ZYRPDbFerronVersion6 f6(0, 0);
    ZYRPDbOrvan orv(0, 0);
    struct Case {
        const ZYRPDbManager* m;
        const char* name;
        const char* typeName;
        long length, scale;
        char nulls, subtype, kind;
        const char* schema;
        const char* base;
        const char* definition;
        ZYRP_SQL_DATA_TYPE type;
        // Is -1 where the type has no length of its own, as for TIMESTAMP.
        long outLength;
        int numeric;
    } cases[] = {
        {&f6, " V ", "VARCHAR", 20, 0, 'N', 'B', 'S', "", "",
         "\"V\" VARCHAR(20) FOR BIT DATA NOT NULL", ZYRP_VARCHAR, 20, 0},
        {&f6, "V", "VARCHAR", 20, 0, 'Y', 0, 'S', "", "", "\"V\" VARCHAR(20)", ZYRP_VARCHAR, 20, 0},
        {&f6, "P", "DECIMAL", 10, 2, 'Y', 0, 'S', "", "", "\"P\" DECIMAL(10, 2)", ZYRP_DECIMAL, 10,
         1},
        {&f6, "I", "INTEGER", 4, 0, 'N', 0, 'S', "", "", "\"I\" INTEGER NOT NULL", ZYRP_INTEGER, 10,
         1},
        {&f6, "F", "DOUBLE", 4, 0, 'Y', 0, 'S', "", "", "\"F\" REAL", ZYRP_REAL, 7, 1},
        {&f6, "F", "DOUBLE", 8, 0, 'Y', 0, 'S', "", "", "\"F\" DOUBLE", ZYRP_DOUBLE, 15, 1},
        {&f6, "M", "MONEY", 9, 2, 'Y', 0, 'T', "FIN", "DECIMAL", "\"M\" \"FIN\".\"MONEY\"",
         ZYRP_DECIMAL, 9, 1},
        {&f6, "X", "INTEGER", 4, 0, 'n', 0, 'S', "", "", "\"X\" INTEGER NOT NULL", ZYRP_INTEGER, 10,
         1},
        {&orv, "T", "TIMESTMP", 10, 0, 'Y', 0, 'S', "", "", "\"T\" TIMESTAMP", ZYRP_TIMESTAMP, -1,
         0},
        {&orv, "L", "LONGVAR", 100, 0, 'Y', 0, 'S', "", "", "\"L\" LONG VARCHAR", ZYRP_LONG_VARCHAR,
         100, 0},
        {&orv, "G", "VARG", 10, 0, 'Y', 0, 'S', "", "", "\"G\" VARGRAPHIC(10)", ZYRP_VARGRAPHIC, 10,
         0},
    };
    for (const Case& c : cases) {
        ZYRPColumnInfo col;
        // The base type goes in before the length and the type's own name comes last. For the
        // built-in types the base is empty and the last argument alone decides.
        c.m->processSQLColumnInfo(col, c.name, c.base, c.length, c.scale, c.nulls, c.subtype,
                                  c.kind, c.schema, c.typeName);
        EXPECT_EQ(col.definition, c.definition);
        EXPECT_EQ(col.dataType, c.type) << c.definition;
        EXPECT_EQ(col.length, c.outLength) << c.definition;
        EXPECT_EQ(col.isNumeric, c.numeric) << c.definition;
    }
    // The table compares only the finished text and the basic values; here the parts of the
    // distinct type are checked one by one.
    ZYRPColumnInfo m;
    f6.processSQLColumnInfo(m, "M", "DECIMAL", 9, 2, 'Y', 0, 'T', "FIN", "MONEY");
    EXPECT_EQ(m.udtName, "MONEY");
    EXPECT_EQ(m.udtSchema, "FIN");
    EXPECT_EQ(m.scale, 2);
}

// These descriptions carry SQL type codes instead of catalog names. Only SQL_NULLABLE leaves out
// NOT NULL, so unknown nullability is treated like none. A distinct type is split at the point, so
// "FIN.MONEY" gives two quoted names and "MONEY" just one. LONG VARCHAR shows no length in its
// text, but the record keeps 32700.
TEST(ZYRPDbManager, ColumnDefinitionsFromDescriptionsAndKernelColumns) {
    PDbTestLog log(0);
    ZYRPDbFerronVersion6 f6(0, 0);
    struct Case {
        long sqlType, precision, scale;
        char nullable;
        const char* distinct;
        const char* definition;
        long length;
    } cases[] = {
        {SQL_VARBINARY, 16, 0, SQL_NULLABLE, "", "\"B\" VARCHAR(16) FOR BIT DATA", 16},
        {SQL_DATE, 10, 0, SQL_NULLABLE, "", "\"B\" DATE", -1},
        {SQL_LONGVARCHAR, 32700, 0, SQL_NO_NULLS, "", "\"B\" LONG VARCHAR NOT NULL", 32700},
        {SQL_DECIMAL, 10, 2, SQL_NULLABLE_UNKNOWN, "", "\"B\" DECIMAL(10, 2) NOT NULL", 10},
        {SQL_DECIMAL, 9, 2, SQL_NULLABLE, "FIN.MONEY", "\"B\" \"FIN\".\"MONEY\"", 9},
        {SQL_DECIMAL, 9, 2, SQL_NULLABLE, "MONEY", "\"B\" \"MONEY\"", 9},
        {SQL_BIGINT, 19, 0, SQL_NULLABLE, "", "\"B\" BIGINT", 19},
    };
    for (const Case& c : cases) {
        ZYRPColumnInfo col;
        f6.processSQLColumnInfoFromCLI(col, "B", "", c.sqlType, c.precision, c.scale, c.nullable,
                                       c.distinct);
        EXPECT_EQ(col.definition, c.definition);
        EXPECT_EQ(col.length, c.length) << c.definition;
    }
    ZYRPColumnInfo col;
    f6.processSQLColumnInfoFromCLI(col, "B", "", SQL_DECIMAL, 9, 2, SQL_NULLABLE, "MONEY");
    EXPECT_EQ(col.udtSchema, "");
    EXPECT_EQ(col.udtName, "MONEY");

    // Kernel columns: an unknown SQL type is refused and the record kept.
    ZYRVantraColumnDescr unknown("U", "X", nullptr, nullptr, 'Y', 4, 0, ZYR_FT_NONE, 0, 0, 0);
    ZYRPColumnInfo kept;
    kept.definition = "kept";
    EXPECT_EQ(f6.asColumnInfo(kept, &unknown), -2);
    EXPECT_EQ(kept.definition, "kept");
    EXPECT_EQ(log.lastInserts().at(0),
              "ZYRPDbManager::asColumnInfo.  The column's data type cannot be determined.");
    // The type name says VARCHAR and only the SQL type tells that the data is binary. The record
    // still holds the MONEY type from above, so the expected text also shows that an old distinct
    // type does not leak into a new definition.
    ZYRVantraColumnDescr bin("B", "VARCHAR", nullptr, nullptr, 'Y', 16, 0, ZYR_FT_NONE, 0, 0,
                             SQL_VARBINARY);
    ASSERT_EQ(f6.asColumnInfo(col, &bin), 0);
    EXPECT_EQ(col.definition, "\"B\" VARCHAR(16) FOR BIT DATA");
    // For a distinct type the base name comes first, then the type and its schema; the data type
    // follows the base.
    ZYRVantraColumnDescr money("M", "DECIMAL", "MONEY", "FIN", 'N', 9, 2, ZYR_FT_NONE, 0, 0,
                               SQL_DECIMAL);
    ASSERT_EQ(f6.asColumnInfo(col, &money), 0);
    EXPECT_EQ(col.definition, "\"M\" \"FIN\".\"MONEY\" NOT NULL");
    EXPECT_EQ(col.dataType, ZYRP_DECIMAL);
}

// Each call takes one value off the front of the key and leaves the rest for the next column. A
// comma can separate values or be a decimal comma: for DECIMAL "1,5,2,5" is 1,5 and then 2,5, but
// "1,5" is 1 and then 5. Commas inside quotes belong to the text, and unquoted text is trimmed and
// quoted. A BLOB takes nothing and leaves the key whole.
TEST(ZYRPDbOrvan, LimitKeyValues) {
    PDbTestLog log(0);
    ZYRPDbOrvan orv(0, 0);
    struct Case {
        ZYRP_SQL_DATA_TYPE type;
        const char* key;
        short rc;
        const char* value;
        const char* rest;
    } cases[] = {
        {ZYRP_INTEGER, "100", 0, "100", ""},
        {ZYRP_INTEGER, " 5,7", 0, "5", "7"},
        {ZYRP_CHARACTER, "'O''N,EIL',5", 0, "'O''N,EIL'", "5"},
        {ZYRP_CHARACTER, "abc", 0, "'abc'", ""},
        {ZYRP_CHARACTER, " ab c ,x", 0, "'ab c'", "x"},
        {ZYRP_FLOAT, "1,5E3,2", 0, "1,5E3", "2"},
        {ZYRP_DOUBLE, "2.5", 0, "2.5", ""},
        {ZYRP_DECIMAL, "1.5,2.5", 0, "1.5", "2.5"},
        {ZYRP_DECIMAL, "1,5,2,5", 0, "1,5", "2,5"},
        {ZYRP_DECIMAL, "1,5", 0, "1", "5"},
        {ZYRP_BLOB, "1,2", 0, "", "1,2"},
        {ZYRP_INTEGER, "", 0, "", ""},
        // Catalog texts that would add SQL of their own are refused.
        {ZYRP_INTEGER, "100) OR (1=1", -2, "", ""},
        {ZYRP_CHARACTER, "'abc", -2, "", ""},
        {ZYRP_CHARACTER, "'a'b',1", -2, "", ""},
        {ZYRP_DECIMAL, "1;DROP", -2, "", ""},
    };
    for (const Case& c : cases) {
        // The old text makes sure that an empty result was really written, also when the key is
        // refused.
        std::string key = c.key, value = "old";
        EXPECT_EQ(orv.getNextLimitKey(typed("C", c.type), key, value), c.rc) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
        // After a refusal the remaining key is not part of the contract tested here.
        if (c.rc == 0) {
            EXPECT_EQ(key, c.rest) << c.key;
        }
    }
    // Two values in a row.
    std::string key = "'O''N,EIL',5", value;
    // The first call leaves "5" in the key, and the second takes it and leaves the key empty.
    orv.getNextLimitKey(typed("A", ZYRP_CHARACTER), key, value);
    orv.getNextLimitKey(typed("B", ZYRP_INTEGER), key, value);
    EXPECT_EQ(value, "5");
    EXPECT_EQ(key, "");
}

// The field type decides the conversion. A date becomes text for a categorical field and a day
// count for a numeric one, and a time becomes seconds: 01:02:03 gives 3600 + 120 + 3 = 3723. REAL,
// BLOB and VARCHAR columns keep the bare quoted name in the rows here, as does a field without a
// type.
TEST(ZYRPDbOrvan, ExpressionsTypesAndClauses) {
    PDbTestLog log(0);
    ZYRPDbOrvan orv(0, 0);
    struct Case {
        const char* name;
        short sqlType;
        ZYR_FieldType field;
        const char* expression;
    } cases[] = {
        {"D", SQL_DATE, ZYR_FT_CATEGORICAL, "CHAR (\"D\")"},
        {"D", SQL_DATE, ZYR_FT_NUMERIC, "FLOAT(DAYS (\"D\"))"},
        {"T", SQL_TIME, ZYR_FT_CONTINUOUS,
         "FLOAT ( HOUR (\"T\") * 3600 + MINUTE (\"T\") * 60 + SECOND (\"T\"))"},
        {"I", SQL_INTEGER, ZYR_FT_CATEGORICAL, "DIGITS (\"I\")"},
        {"I", SQL_SMALLINT, ZYR_FT_DISCRETE_NUMERIC, "FLOAT (\"I\")"},
        {"P", SQL_DECIMAL, ZYR_FT_BINARY, "CHAR (\"P\")"},
        {"R", SQL_REAL, ZYR_FT_NUMERIC, "\"R\""},
        {"B", SQL_BLOB, ZYR_FT_CATEGORICAL, "\"B\""},
        {"V", SQL_VARCHAR, ZYR_FT_CATEGORICAL, "\"V\""},
        {"I", SQL_INTEGER, ZYR_FT_NONE, "\"I\""},
    };
    ZYRPDbQuillet quillet(0, 0);
    for (const Case& c : cases) {
        ZYRVantraColumnDescr d(c.name, "", nullptr, nullptr, 'Y', 4, 0, c.field, 0, 0, c.sqlType);
        EXPECT_EQ(orv.asColumnExpression(&d), c.expression) << c.expression;
        // The Quillet manager converts none of these columns and gives just the quoted name.
        EXPECT_EQ(quillet.asColumnExpression(&d), std::string("\"") + c.name + "\"");
    }
    // This overload takes a type code and a length, and the length matters for floating point: 4
    // gives REAL and 8 gives FLOAT. An unknown code gives ZYRP_NONE instead of an error.
    EXPECT_EQ(orv.sqlDataType(480, 4), ZYRP_REAL);
    EXPECT_EQ(orv.sqlDataType(481, 8), ZYRP_FLOAT);
    EXPECT_EQ(orv.sqlDataType(500, 0), ZYRP_SMALLINT);
    EXPECT_EQ(orv.sqlDataType(999, 0), ZYRP_NONE);
    EXPECT_EQ(orv.sqlDataType("CHAR", -1), ZYRP_CHAR);
    EXPECT_EQ(orv.sqlDataType("CHARACTER", -1), ZYRP_CHARACTER);
    EXPECT_EQ(orv.sqlDataType("FLOAT", -1), ZYRP_DOUBLE);
    // A value without a type name gives an empty string, so the caller has to check before putting
    // it into a statement.
    EXPECT_EQ(orv.dataType(static_cast<ZYRP_SQL_DATA_TYPE>(27)), "");
    EXPECT_EQ(quillet.sqlDataType("VARG", -1), ZYRP_VARG);
    EXPECT_EQ(quillet.sqlDataType("VARGRAPHIC", -1), ZYRP_VARGRAPHIC);
    EXPECT_EQ(quillet.dataType(static_cast<ZYRP_SQL_DATA_TYPE>(-1)), "");
    EXPECT_EQ(quillet.getMaxColumnNameLen(), 28);
    EXPECT_EQ(quillet.avoidCommits(), 1);
    EXPECT_EQ(quillet.avoidRollbacks(), 1);

    // Clauses of an index that is not partitioned, without a storage-group prefix.
    unsetenv("ZYR_STOGROUP_PREFIX");
    ZYRPTableInfo table;
    table.name = "T";
    table.schema = "S";
    ZYRPIndexInfo index;
    index.name = "I";
    index.bufferPool = "BP0";
    index.closeRule = 'N';
    std::string sql;
    EXPECT_EQ(orv.addCreateIndexInfo(table, index, sql), 0);
    EXPECT_EQ(sql, " BUFFERPOOL BP0 CLOSE NO");
    // A buffer pool that brings further clause text is refused as a whole: nothing reaches the
    // statement, not even the part that would be valid.
    index.bufferPool = "BP0 CLOSE NO";
    sql.clear();
    EXPECT_EQ(orv.addCreateIndexInfo(table, index, sql), -2);
    EXPECT_EQ(sql, "");
    EXPECT_EQ(log.numbers().back(), 4814);
    ZYRPPartInfo zero;
    zero.partition = 1;
    zero.primaryQuantity = 720;
    EXPECT_EQ(orv.validatePartitions({zero}, "\"DBX\".\"TSP\""), -2);
    EXPECT_EQ(log.numbers().back(), 4809);
    // An empty partition list has nothing to check and is accepted.
    EXPECT_EQ(orv.validatePartitions({}, "X"), 0);
    std::string create = "CREATE TABLE X";
    table.database = "DBX";
    table.tablespace = "TSP";
    // The clause is added to the end of the statement passed in, with database and table space
    // quoted separately.
    orv.addCreateTableInfo(create, table, index, ZYR_NO_PARTITIONING_KEY);
    EXPECT_EQ(create, "CREATE TABLE X IN \"DBX\".\"TSP\"");
    // The sort words that come with the columns are dropped, as a primary key clause lists names
    // alone.
    EXPECT_EQ(orv.alterTableStmt("\"S\".\"T\"", {{"A", "ASC"}, {"B", "DESC"}}),
              "ALTER TABLE \"S\".\"T\" PRIMARY KEY (\"A\", \"B\")");
    ZYRPTableInfo view;
    view.name = "V";
    // The drop is refused because of this type, with a message of its own, so the case needs no
    // connection.
    view.type = 'X';
    EXPECT_EQ(orv.dropTableView(view, 0), -2);
    EXPECT_EQ(log.numbers().back(), 4810);
}
