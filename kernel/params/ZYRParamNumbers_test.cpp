// Whole numbers of parameter files and of options: 32 bits unless a keyword
// says otherwise, the whole word or nothing, and a refusal that says which of
// the two it is.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/params_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

using paramstest::lastNumber;

// Runs one table of number texts through both integer readers, the keyword reader for streams and
// the option parser for program arguments, so that the two cannot drift apart. Each entry gives
// the text, the expected message number and the value, which counts only when the number is 0. A
// refusal must throw in the first reader and return 0 in the second, and both must record the same
// number.
struct Case {
    const char* text;
    long number; // 0: read
    long value;
};

// The first two texts are the 32-bit limits and the next ones lie outside them. 4294967297 is 2^32
// + 1 and would turn into 1 if it were cut to 32 bits; 18446744073709551616 is 2^64 and does not
// fit 64 bits either. The 2240 texts are not plain decimal numbers, so leading digits as in
// "12abc" do not count.
const Case cases[] = {
    {"2147483647", 0, 2147483647},
    {"-2147483648", 0, -2147483648L},
    {"2147483648", 2241, 0},
    {"4294967297", 2241, 0},
    {"-2147483649", 2241, 0},
    {"18446744073709551616", 2241, 0},
    {"12abc", 2240, 0},
    {"1e9", 2240, 0},
    {"0x10", 2240, 0},
    {"", 2240, 0},
};

} // namespace

TEST(ZYRParamNumbers, KeywordsHoldThirtyTwoBits) {
    for (const Case& c : cases) {
        // A token pushed back while an earlier stream was read would otherwise be taken as the
        // first token of this one.
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        std::istringstream in(std::string("value ") + c.text + "\n");
        testing::internal::CaptureStderr();
        if (c.number == 0) {
            EXPECT_EQ(ZYRMiningParameters::readInteger("value", in), c.value) << c.text;
            // The capture must end before the next case starts one, since googletest allows a
            // single stderr capture at a time.
            testing::internal::GetCapturedStderr();
            continue;
        }
        EXPECT_THROW(ZYRMiningParameters::readInteger("value", in), ZYRMiningParameters::ParamError)
            << c.text;
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lastNumber(), c.number) << c.text;
        // Each case has a stream of its own with a single line, so the reported line is always 1.
        EXPECT_NE(message.find("line 1 of the parameter file"), std::string::npos) << message;
        EXPECT_NE(
            message.find(c.number == 2241 ? "-2147483648 to 2147483647" : "a whole decimal number"),
            std::string::npos)
            << message;
    }
    ZYRBuffer::cvTokenInAuxBuffer = 0;
}

TEST(ZYRParamNumbers, OptionsAreTheWholeWord) {
    for (const Case& c : cases) {
        // The 7 shows that a refused text leaves the caller's variable untouched.
        long value = 7;
        testing::internal::CaptureStderr();
        int ok =
            ZYRMiningParameters::parseOptionInteger("-maxgap", c.text, INT32_MIN, INT32_MAX, value);
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.number == 0 ? 1 : 0) << c.text;
        EXPECT_EQ(value, c.number == 0 ? c.value : 7) << c.text;
        if (c.number != 0) {
            EXPECT_EQ(lastNumber(), c.number) << c.text;
            EXPECT_NE(message.find("-maxgap"), std::string::npos) << message;
            EXPECT_NE(message.find("the program's options"), std::string::npos) << message;
        }
    }
    // A 64-bit count takes what 32 bits cannot hold.
    long count = 0;
    // 4294967298 is 2^32 + 2; a cut to 32 bits would give 2.
    EXPECT_EQ(
        ZYRMiningParameters::parseOptionInteger("-supcnt", "4294967298", LONG_MIN, LONG_MAX, count),
        1);
    EXPECT_EQ(count, 4294967298L);
    double real = 0.0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRMiningParameters::parseOptionReal("-acc", "-50", ZYRMiningParameters::cvPercentage,
                                                   real),
              0);
    EXPECT_EQ(ZYRMiningParameters::parseOptionReal("-acc", "50%", ZYRMiningParameters::cvPercentage,
                                                   real),
              0);
    testing::internal::GetCapturedStderr();
    // This is the number of the second refusal, "50%", where the sign after the digits breaks the
    // whole-word rule.
    EXPECT_EQ(lastNumber(), 2240);
    EXPECT_EQ(
        ZYRMiningParameters::parseOptionReal("-acc", "50", ZYRMiningParameters::cvPercentage, real),
        1);
    EXPECT_EQ(real, 50.0);
}
