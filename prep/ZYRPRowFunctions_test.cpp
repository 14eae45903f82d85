// The pieces of the row-by-row functions that need no database: the type
// alignment and the compare functions of the range test, the choice by a
// range row's flag, the statement texts, the case conversion of descriptor
// entries and the column look-up by name.
#include "kernel/base/ZYRMsg.h"
#include "prep/ZYRPConvertToLowercaseOrUppercase.h"
#include "prep/ZYRPDiscretizationIntoQuantiles.h"
#include "prep/ZYRPDiscretizationUsingRanges.h"
#include "prep/ZYRPGetRandomSample.h"
#include "prep/ZYRPRangeTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Each row gives a type pair with the two wraps and the compare kind expected for it. The failure
// messages print the pair, since the loop alone would not tell which row broke.
TEST(RangeAlignment, EveryPairOfTheTable) {
    struct Row {
        ZYRP_SQL_DATA_TYPE boundary, input;
        const char* b;
        const char* i;
        ZYR_ValueComparisonType kind;
    };
    const auto D = ZYR_COMPARE_FLOAT, L = ZYR_COMPARE_LONG, LL = ZYR_COMPARE_LONGLONG;
    const Row rows[] = {
        {ZYRP_DECIMAL, ZYRP_DOUBLE, "FLOAT", "", D},
        {ZYRP_NUMERIC, ZYRP_INTEGER, "FLOAT", "FLOAT", D},
        {ZYRP_DECIMAL, ZYRP_BIGINT, "FLOAT", "FLOAT", D},
        {ZYRP_DOUBLE, ZYRP_FLOAT, "", "", D},
        {ZYRP_FLOAT, ZYRP_SMALLINT, "", "FLOAT", D},
        {ZYRP_INTEGER, ZYRP_NUMERIC, "FLOAT", "FLOAT", D},
        {ZYRP_INTEGER, ZYRP_DOUBLE, "FLOAT", "", D},
        {ZYRP_INTEGER, ZYRP_INTEGER, "", "", L},
        {ZYRP_INTEGER, ZYRP_SMALLINT, "", "INTEGER", L},
        {ZYRP_INTEGER, ZYRP_BIGINT, "BIGINT", "", LL},
        {ZYRP_SMALLINT, ZYRP_DECIMAL, "FLOAT", "FLOAT", D},
        {ZYRP_SMALLINT, ZYRP_DOUBLE, "FLOAT", "", D},
        {ZYRP_SMALLINT, ZYRP_INTEGER, "INTEGER", "", L},
        {ZYRP_SMALLINT, ZYRP_SMALLINT, "INTEGER", "INTEGER", L},
        {ZYRP_SMALLINT, ZYRP_BIGINT, "BIGINT", "", LL},
        {ZYRP_BIGINT, ZYRP_DECIMAL, "FLOAT", "FLOAT", D},
        {ZYRP_BIGINT, ZYRP_DOUBLE, "FLOAT", "", D},
        {ZYRP_BIGINT, ZYRP_SMALLINT, "", "BIGINT", LL},
        {ZYRP_BIGINT, ZYRP_BIGINT, "", "", LL},
        // A REAL's host form has 4 bytes: it is read as a double only once
        // wrapped, on either side.
        {ZYRP_REAL, ZYRP_DOUBLE, "FLOAT", "", D},
        {ZYRP_DOUBLE, ZYRP_REAL, "", "FLOAT", D},
        {ZYRP_INTEGER, ZYRP_REAL, "FLOAT", "FLOAT", D},
    };
    for (const Row& r : rows) {
        ZYRPRangeAlignment a;
        // A refused pair ends the test at once, because its wraps and kind would mean nothing.
        ASSERT_EQ(zyrpAlignRangeTypes(r.boundary, r.input, a), ZYRP_ALIGNED)
            << r.boundary << " " << r.input;
        // The wraps are C strings, so their characters are compared and not their addresses.
        EXPECT_STREQ(a.boundaryWrap, r.b) << r.boundary << " " << r.input;
        EXPECT_STREQ(a.inputWrap, r.i) << r.boundary << " " << r.input;
        EXPECT_EQ(a.kind, r.kind) << r.boundary << " " << r.input;
    }
    // One refusal for each side: the other side is an INTEGER, so the result shows which type was
    // turned down.
    ZYRPRangeAlignment a;
    EXPECT_EQ(zyrpAlignRangeTypes(ZYRP_CHARACTER, ZYRP_INTEGER, a), ZYRP_BOUNDARY_TYPE);
    EXPECT_EQ(zyrpAlignRangeTypes(ZYRP_INTEGER, ZYRP_VARCHAR, a), ZYRP_INPUT_TYPE);
}

TEST(RangeCompare, SixFunctions) {
    // 4294967296 is 2 to the power 32, so its low 32 bits are zero. A compare that read only those
    // would see 0 against 1 and miss that the boundary is greater.
    const int64_t big = 4294967296LL, one = 1;
    EXPECT_EQ(isGreaterThanLongLong(&big, &one), 1);
    EXPECT_EQ(isGreaterThanOrEqualToLongLong(&big, &one), 1);
    EXPECT_EQ(isGreaterThanLongLong(&big, &big), 0);
    EXPECT_EQ(isGreaterThanOrEqualToLongLong(&big, &big), 1);
    // The negative value shows that the compare is signed: read as unsigned, -3 would be
    // 4294967293 and greater than 3.
    const int32_t three = 3, minus = -3;
    EXPECT_EQ(isGreaterThanLong(&three, &minus), 1);
    EXPECT_EQ(isGreaterThanLong(&three, &three), 0);
    EXPECT_EQ(isGreaterThanOrEqualToLong(&three, &three), 1);
    EXPECT_EQ(isGreaterThanOrEqualToLong(&minus, &three), 0);
    const double a = -1.5, b = -2.5, nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(isGreaterThanFloat(&a, &b), 1);
    EXPECT_EQ(isGreaterThanFloat(&a, &a), 0);
    EXPECT_EQ(isGreaterThanOrEqualToFloat(&a, &a), 1);
    // The NaN is tried on both sides. An inclusive compare written as "not less than" would return
    // 1 here, which these lines would catch.
    for (auto f : {isGreaterThanFloat, isGreaterThanOrEqualToFloat}) {
        EXPECT_EQ(f(&nan, &a), 0);
        EXPECT_EQ(f(&a, &nan), 0);
    }
}

// determineFunction reads no member: an object without a loaded file serves.
class RangeFlags : public ::testing::Test {
protected:
    // Builds a flag entry by hand and returns the function chosen for it. The length may be at
    // most 16, the size of the buffer, and bytes must have that many characters; embedded zeros
    // are copied too.
    ZYRPCompareFunction choose(const char* bytes, int32_t length, int16_t type,
                               short* indicator = nullptr,
                               ZYR_ValueComparisonType kind = ZYR_COMPARE_LONG) {
        char buffer[16] = {0};
        std::memcpy(buffer, bytes, static_cast<size_t>(length));
        sqlvar v{};
        v.sqltype = type;
        v.sqllen = length;
        v.sqldata = buffer;
        // Starts from a function that the default kind cannot yield, so a null or long result must
        // come from determineFunction.
        ZYRPCompareFunction f = isGreaterThanFloat;
        std::istringstream empty;
        short rc = 0;
        // The object is built from an empty stream on the first call and kept for the later ones.
        // The rc its constructor sets is not checked, because the choice depends on the arguments
        // alone.
        static ZYRPDiscretizationUsingRanges* object = nullptr;
        if (object == nullptr) {
            // Messages are set up before the constructor runs, with their output sent to the null
            // device.
            ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
            object = new ZYRPDiscretizationUsingRanges(rc, empty);
        }
        object->determineFunction(f, indicator, &v, kind);
        return f;
    }
};

TEST_F(RangeFlags, StrictOnlyForALoneLessThan) {
    // Blanks on either side are cut before the comparison, so both of these flags become a lone
    // less-than sign.
    EXPECT_EQ(choose("< ", 2, ZYREMB_CHAR), isGreaterThanLong);
    EXPECT_EQ(choose(" < ", 3, ZYREMB_CHAR), isGreaterThanLong);
    // The text must match as a whole: a flag that merely begins with the sign is inclusive.
    EXPECT_EQ(choose("<=", 2, ZYREMB_CHAR), isGreaterThanOrEqualToLong);
    EXPECT_EQ(choose("  ", 2, ZYREMB_CHAR), isGreaterThanOrEqualToLong);
    // A missing flag leaves zeros; a varying flag ends at its terminator.
    EXPECT_EQ(choose("\0\0", 2, ZYREMB_CHAR), isGreaterThanOrEqualToLong);
    // Four bytes go in, but the text ends at the first zero. The type is not consulted for this;
    // the same cut applies to the fixed-length flag above.
    EXPECT_EQ(choose("<\0\0\0", 4, ZYREMB_NTS + 1), isGreaterThanLong);
    EXPECT_EQ(choose("<", 1, ZYREMB_CHAR, nullptr, ZYR_COMPARE_LONGLONG), isGreaterThanLongLong);
    EXPECT_EQ(choose("<=", 2, ZYREMB_CHAR, nullptr, ZYR_COMPARE_FLOAT),
              isGreaterThanOrEqualToFloat);
    // A negative indicator wins over a valid flag text, and an indicator of 0 gives the same
    // choice as no indicator.
    short missing = -1, present = 0;
    EXPECT_EQ(choose("<", 1, ZYREMB_CHAR, &missing), nullptr);
    EXPECT_EQ(choose("<", 1, ZYREMB_CHAR, &present), isGreaterThanLong);
}

// The texts are compared character by character, so a changed blank or quote fails the test even
// where the SQL would mean the same.
TEST(RowStatements, TextsToTheBlank) {
    // The percentage becomes a fraction with two decimals: 10 gives 0.10. The leading blank lets
    // the condition follow a statement text directly.
    EXPECT_EQ(ZYRPGetRandomSample::randCondition(1000000000, 10),
              " WHERE RAND(1000000000) <= DECIMAL('0.10', 15, 2, '.')");
    // A percentage below 10 needs the padding zero: 5 must give 0.05 and not 0.5.
    EXPECT_EQ(ZYRPGetRandomSample::randCondition(7, 5),
              " WHERE RAND(7) <= DECIMAL('0.05', 15, 2, '.')");
    EXPECT_EQ(ZYRPGetRandomSample::randCondition(7, 99),
              " WHERE RAND(7) <= DECIMAL('0.99', 15, 2, '.')");
    EXPECT_EQ(ZYRPGetRandomSample::markerList(2), "VALUES ( ?, ?)");
    EXPECT_EQ(ZYRPGetRandomSample::markerList(1), "VALUES ( ?)");
    // The key list and the table name go in already quoted and are used as they stand, while the
    // value column is given bare and quoted by the function.
    EXPECT_EQ(ZYRPDiscretizationIntoQuantiles::selectText("\"year\"", "miles",
                                                          "\"ZYRTEST\".\"AIRMILES\""),
              "SELECT \"year\", INTEGER(0), \"miles\" FROM \"ZYRTEST\".\"AIRMILES\" ORDER BY "
              "\"miles\" ASC FOR FETCH ONLY");
    // The count is that of the key columns; the result column adds one more marker, so one key
    // gives two markers and two keys give three. It must match the names in the key list.
    EXPECT_EQ(ZYRPDiscretizationIntoQuantiles::insertText("\"ZYRTEST\".\"Q1\"", "\"year\"", 1, "Q"),
              "INSERT INTO \"ZYRTEST\".\"Q1\" (\"year\", \"Q\") VALUES (?, ?)");
    EXPECT_EQ(ZYRPDiscretizationIntoQuantiles::insertText("T", "\"a\", \"b\"", 2, "Q"),
              "INSERT INTO T (\"a\", \"b\", \"Q\") VALUES (?, ?, ?)");
    // With one key column the value stands second, hence ORDER BY 2. The value is given twice: as
    // a finished select expression, which may carry a wrap, and as a bare name for the null test.
    EXPECT_EQ(ZYRPDiscretizationUsingRanges::sourceSelectText(
                  "\"ID\"", 1, "\"eruptions\"", "\"ZYRTEST\".\"FAITHFUL\"", "eruptions"),
              "SELECT \"ID\", \"eruptions\" FROM \"ZYRTEST\".\"FAITHFUL\" WHERE \"eruptions\" IS "
              "NOT NULL ORDER BY 2 ASC FOR FETCH ONLY");
    // The boundary arrives with its wrap in place, and ORDER BY 1 sorts by that converted value.
    // The flag and value columns are bare names that the function quotes.
    EXPECT_EQ(ZYRPDiscretizationUsingRanges::rangeSelectText("FLOAT(\"b\")", "f", "v",
                                                             "\"ZYRTEST\".\"RNG\""),
              "SELECT FLOAT(\"b\"), \"f\", \"v\" FROM \"ZYRTEST\".\"RNG\" ORDER BY 1 ASC FOR "
              "FETCH ONLY");
    EXPECT_EQ(ZYRPDiscretizationUsingRanges::insertText("\"ZYRTEST\".\"D1\"", "\"ID\"", 1, "v"),
              "INSERT INTO \"ZYRTEST\".\"D1\" (\"ID\", \"v\") VALUES (?, ?)");
    EXPECT_EQ(ZYRPDiscretizationUsingRanges::insertText("T", "\"A\", \"B\"", 2, "N"),
              "INSERT INTO T (\"A\", \"B\", \"N\") VALUES (?, ?, ?)");
    // No column list is written, so the count is that of all columns in the target, with one
    // marker for each.
    EXPECT_EQ(ZYRPConvertToLowercaseOrUppercase::rowInsertText("\"ZYRTEST\".\"C1\"", 3),
              "INSERT INTO \"ZYRTEST\".\"C1\" VALUES(?, ?, ?)");
}

// A descriptor entry with its own storage. Its pointers lead into the object itself, so a copy
// would still point at the original's data. A varying-length value needs 2 bytes for its length
// besides its text: length 10 takes 12 of the 16 bytes.
struct Entry {
    char data[16] = {0};
    int16_t indicator = 0;
    sqlvar v{};
    Entry(int16_t type, int32_t length) {
        v.sqltype = type;
        v.sqllen = length;
        v.sqldata = data;
        // An odd type number marks a nullable column, and only such an entry gets an indicator.
        v.sqlind = (type & 1) ? &indicator : nullptr;
    }
};

// The last argument of changeCase picks the direction: 1 for uppercase, 0 for lowercase.
TEST(CaseConversion, ByTypeOfTheSource) {
    {
        Entry from(ZYREMB_CHAR + 1, 5), to(ZYREMB_CHAR + 1, 5);
        std::memcpy(from.data, "abc  ", 5);
        changeCase(&from.v, &to.v, 1);
        // The value has no terminator, so the strings are built with the length. The trailing
        // blanks must survive, and the source must stay as it was.
        EXPECT_EQ(std::string(to.data, 5), "ABC  ");
        EXPECT_EQ(std::string(from.data, 5), "abc  ");
    }
    {
        Entry from(ZYREMB_VARCHAR, 10), to(ZYREMB_VARCHAR, 10);
        int16_t n = 3;
        std::memcpy(from.data, &n, 2);
        std::memcpy(from.data + 2, "aBc", 3);
        // The target is filled with other bytes first, so the length and the text found afterwards
        // must have been written by the conversion.
        std::memset(to.data, 'x', sizeof to.data);
        changeCase(&from.v, &to.v, 0);
        int16_t got = 0;
        std::memcpy(&got, to.data, 2);
        EXPECT_EQ(got, 3);
        EXPECT_EQ(std::string(to.data + 2, 3), "abc");
    }
    {
        // For a null value only the indicator is checked; what the target's data holds does not
        // matter.
        Entry from(ZYREMB_VARCHAR + 1, 10), to(ZYREMB_VARCHAR + 1, 10);
        from.indicator = -1;
        changeCase(&from.v, &to.v, 1);
        EXPECT_EQ(to.indicator, -1);
    }
    {
        // A type without letters passes through unchanged, together with its indicator, though
        // uppercase is asked for.
        Entry from(ZYREMB_INTEGER + 1, 4), to(ZYREMB_INTEGER + 1, 4);
        int32_t value = -42;
        std::memcpy(from.data, &value, 4);
        changeCase(&from.v, &to.v, 1);
        int32_t got = 0;
        std::memcpy(&got, to.data, 4);
        EXPECT_EQ(got, -42);
        EXPECT_EQ(to.indicator, 0);
    }
}

TEST(CaseConversion, ColumnByExactName) {
    // sqlda already contains the first column entry, so room for two more makes three. The
    // alignment is needed because the character array is used as an sqlda.
    alignas(sqlda) char space[sizeof(sqlda) + 2 * sizeof(sqlvar)] = {0};
    sqlda* area = reinterpret_cast<sqlda*>(space);
    area->sqln = 3;
    area->sqld = 3;
    const char* names[] = {"ID", "NAME", "name"};
    for (int i = 0; i < 3; ++i) {
        // Column names are stored with a length and no terminator.
        area->sqlvar[i].sqlname.length = static_cast<int16_t>(std::strlen(names[i]));
        std::memcpy(area->sqlvar[i].sqlname.data, names[i], std::strlen(names[i]));
    }
    // Positions count from 0, and -1 means no such column. Since NAME and name are both present, a
    // look-up that ignored case would return 1 for the second call instead of 2; the blanks around
    // the name are cut.
    EXPECT_EQ(colNbr(area, "NAME"), 1);
    EXPECT_EQ(colNbr(area, " name "), 2);
    EXPECT_EQ(colNbr(area, "Name"), -1);
}

} // namespace
