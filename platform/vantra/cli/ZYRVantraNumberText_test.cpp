// Tests of the strict conversion of fetched text into numeric C types.
#include "platform/vantra/cli/ZYRVantraNumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using C = ZYRVantraConversion;

// Each row runs one conversion and checks its outcome first. Among the refused texts, 0x10, inf
// and nan are forms that strtod would accept.
TEST(ZYRVantraNumberText, IntegersAndDoublesFromText) {
    struct Case {
        const char* text;
        SQLSMALLINT type;
        C outcome;
        double value; // compared for Ok and Fraction
    } cases[] = {
        {"12", SQL_C_LONG, C::Ok, 12},
        {"  -7  ", SQL_C_LONG, C::Ok, -7},
        {"+3", SQL_C_SHORT, C::Ok, 3},
        {"12x", SQL_C_LONG, C::NotANumber, 0},
        {"abc", SQL_C_LONG, C::NotANumber, 0},
        {"", SQL_C_LONG, C::NotANumber, 0},
        {"   ", SQL_C_DOUBLE, C::NotANumber, 0},
        {"1 2", SQL_C_LONG, C::NotANumber, 0},
        {"0x10", SQL_C_LONG, C::NotANumber, 0},
        {"inf", SQL_C_DOUBLE, C::NotANumber, 0},
        {"nan", SQL_C_DOUBLE, C::NotANumber, 0},
        {"1e", SQL_C_DOUBLE, C::NotANumber, 0},
        {".", SQL_C_DOUBLE, C::NotANumber, 0},
        {"12.5", SQL_C_LONG, C::Fraction, 12},
        {"-12.5", SQL_C_LONG, C::Fraction, -12},
        {"1.0e2", SQL_C_LONG, C::Ok, 100},
        {"2147483648", SQL_C_LONG, C::OutOfRange, 0},
        {"-2147483648", SQL_C_LONG, C::Ok, -2147483648.0},
        {"40000", SQL_C_SHORT, C::OutOfRange, 0},
        {"-1", SQL_C_ULONG, C::OutOfRange, 0},
        {"99999999999999999999", SQL_C_SBIGINT, C::OutOfRange, 0},
        {"2.5", SQL_C_DOUBLE, C::Ok, 2.5},
        {" .5 ", SQL_C_DOUBLE, C::Ok, 0.5},
        {"-1.25E-3", SQL_C_DOUBLE, C::Ok, -0.00125},
        {"1e999", SQL_C_DOUBLE, C::OutOfRange, 0},
        {"1e-999", SQL_C_DOUBLE, C::Ok, 0},
        {"1e39", SQL_C_FLOAT, C::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        // Eight bytes, aligned to eight, hold the widest type that the rows name.
        alignas(8) unsigned char buffer[8] = {0};
        EXPECT_EQ(zyrVantraTextToNumber(c.text, c.type, buffer), c.outcome) << c.text;
        // A refused text leaves the buffer unwritten, so there is no value to compare.
        if (c.outcome != C::Ok && c.outcome != C::Fraction)
            continue;
        double got = 0;
        switch (c.type) {
        case SQL_C_LONG:
            got = *reinterpret_cast<std::int32_t*>(buffer);
            break;
        case SQL_C_SHORT:
            got = *reinterpret_cast<std::int16_t*>(buffer);
            break;
        case SQL_C_FLOAT:
            got = *reinterpret_cast<float*>(buffer);
            break;
        // Reads a double. The SQL_C_ULONG and SQL_C_SBIGINT rows expect OutOfRange and do not get
        // here; an Ok row of such a type needs its own case above.
        default:
            got = *reinterpret_cast<double*>(buffer);
        }
        // The comparison allows four units in the last place, as for -1.25E-3 against -0.00125.
        EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    }
}

TEST(ZYRVantraNumberText, BeyondTheDoublesRange) {
    // Starts at 1, so that the zero expected below proves that the conversion wrote it.
    double d = 1;
    // Below the smallest subnormal without an exponent: zero.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(zyrVantraTextToNumber(tiny, SQL_C_DOUBLE, &d), C::Ok);
    EXPECT_EQ(d, 0.0);
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(zyrVantraTextToNumber(huge, SQL_C_DOUBLE, &d), C::OutOfRange);
    // The range outranks the fraction: the cut .5 does not turn this into Fraction.
    EXPECT_EQ(zyrVantraTextToNumber(huge + ".5", SQL_C_LONG, &d), C::OutOfRange);
    // The exponent itself exceeds 64 bits, so it cannot be read into an integer unchecked.
    EXPECT_EQ(zyrVantraTextToNumber("1e99999999999999999999", SQL_C_DOUBLE, &d), C::OutOfRange);
}

// Compares the integers themselves, since a double has 53 bits of precision and would round
// INT64_MAX to the value one above it.
TEST(ZYRVantraNumberText, SixtyFourBitValuesAreExact) {
    std::int64_t s = 0;
    EXPECT_EQ(zyrVantraTextToNumber("9223372036854775807", SQL_C_SBIGINT, &s), C::Ok);
    EXPECT_EQ(s, INT64_MAX);
    EXPECT_EQ(zyrVantraTextToNumber("-9223372036854775808", SQL_C_SBIGINT, &s), C::Ok);
    EXPECT_EQ(s, INT64_MIN);
    std::uint64_t u = 0;
    EXPECT_EQ(zyrVantraTextToNumber("18446744073709551615", SQL_C_UBIGINT, &u), C::Ok);
    EXPECT_EQ(u, UINT64_MAX);
}

} // namespace
