// The field scanners and number conversions of the reader.
#include "resaccess/ZYRKResUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the scanners and conversions of ZYRKResUtil on literal text and checks the return code, the
// value and the position left behind. The ScanCase rows each scan one float field; the second test
// hands one position from scanner to scanner along an element line. The last test shows the looser
// rule of the statistics block, where a number at the start of the text is enough.
struct ScanCase {
    const char* text;
    long position;
    short rc;
    double value;
    long next;
};

TEST(ResUtil, ReadNextFloat) {
    std::vector<ScanCase> cases = {
        {"  60.0000  x", 0, 0, 60.0, 9},
        {"0.25 ", 0, 0, 0.25, 4},
        {"-4.00 ", 0, 0, -4.0, 5},
        {"1234567890123456789 ", 0, 0, 1234567890123456789.0, 19},
        {"12345678901234567890 ", 0, -2, 0, 0}, // 20 characters
        {"60.0000", 0, -2, 0, 0},               // no blank after the field
        {"    ", 0, -2, 0, 0},                  // blanks only
        {"1.5 ", 4, -2, 0, 4},                  // position at the end
        {"1.5 ", -1, -2, 0, -1},
        {"[23.06, ", 0, -2, 0, 0}, // not a number as a whole
        {"Support ", 0, -2, 0, 0},
        {"\n", 0, -2, 0, 0},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.text);
        long position = c.position;
        // Still -7 after a failing row, which shows that a refused field leaves the output
        // untouched.
        float value = -7.0f;
        EXPECT_EQ(ZYRKResUtil::readNextFloat(c.text, &position, std::strlen(c.text), &value), c.rc);
        if (c.rc == 0) {
            EXPECT_FLOAT_EQ(value, static_cast<float>(c.value));
        } else {
            EXPECT_EQ(value, -7.0f);
        }
        // A refused field leaves the position where it was, so the blanks-only row stays at 0; "
        // 60.0000  x" moves to 9, two blanks plus seven characters.
        EXPECT_EQ(position, c.next);
    }
}

TEST(ResUtil, ReadNextLongAndChar) {
    const char* line = "   1   60.0000    .   [a]";
    long length = static_cast<long>(std::strlen(line));
    long position = 0;
    long group = 0;
    float support = 0;
    char type = 0;
    ASSERT_EQ(ZYRKResUtil::readNextLong(line, &position, length, &group), 0);
    EXPECT_EQ(group, 1);
    ASSERT_EQ(ZYRKResUtil::readNextFloat(line, &position, length, &support), 0);
    ASSERT_EQ(ZYRKResUtil::readNextChar(line, &position, length, &type), 0);
    EXPECT_EQ(type, '.');
    EXPECT_EQ(line[position], ' ');
    // 19 nines do not fit a long.
    const char* big = "9999999999999999999 ";
    position = 0;
    // The field has exactly 19 characters, so the length limit lets it pass and the refusal comes
    // from the range of long.
    EXPECT_EQ(ZYRKResUtil::readNextLong(big, &position, std::strlen(big), &group), -2);
    const char* decimal = "1.5 ";
    position = 0;
    // toLong would stop at the point and give 1; the scanner wants the whole field to be the
    // number.
    EXPECT_EQ(ZYRKResUtil::readNextLong(decimal, &position, std::strlen(decimal), &group), -2);
}

// The statistics block converts as the standard functions do: a number
// prefix, 0 for none.
TEST(ResUtil, StatisticsConversions) {
    long l = -1;
    float f = -1;
    EXPECT_EQ(ZYRKResUtil::toLong(" 6 (4 large)", &l), 0);
    EXPECT_EQ(l, 6);
    EXPECT_EQ(ZYRKResUtil::toLong("+3 ", &l), 0);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(ZYRKResUtil::toLong("none", &l), 0);
    // l held 3 before the call, so the 0 was written by the conversion.
    EXPECT_EQ(l, 0);
    EXPECT_EQ(ZYRKResUtil::toLong("99999999999999999999", &l), -2);
    EXPECT_EQ(ZYRKResUtil::toFloat("3.6\n", &f), 0);
    EXPECT_FLOAT_EQ(f, 3.6f);
    EXPECT_EQ(ZYRKResUtil::toFloat("62.5%", &f), 0);
    EXPECT_FLOAT_EQ(f, 62.5f);
    EXPECT_EQ(ZYRKResUtil::toFloat("", &f), 0);
    EXPECT_EQ(f, 0.0f);
}

} // namespace
