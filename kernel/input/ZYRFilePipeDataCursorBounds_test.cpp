// The record length of a flat-file source against its bound: every whole
// number outside 1 to the largest record, however many digits it has, is
// refused with the bound's message; only what is no whole number is
// refused as no number.
#include "kernel/input/ZYRFilePipeDataCursor.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(RecordLengthBound, NumbersPastTheBoundGetTheBoundsMessage) {
    ZYRTestDir dir;
    const std::string file = dir.file("rows.dat", "ab 1\n");
    const long max = ZYRFilePipeDataCursor::cvMaxRecordLength;
    struct Case {
        std::string length;
        long message; // 0: read
    };
    const std::vector<Case> cases{
        {"1", 0},
        {std::to_string(max), 0},
        {std::to_string(max + 1), 2244},
        {"0", 2244},
        {"-1", 2244},
        {std::to_string(LONG_MAX), 2244},
        {"9223372036854775808", 2244},
        {"18446744073709551616", 2244},
        {"-9223372036854775809", 2244},
        {"+99999999999999999999999999", 2244},
        {"12abc", 2231},
        {"1e3", 2231},
        {"-", 2231},
    };
    for (const char* word : {"reclen", "recllen"}) {
        for (const Case& c : cases) {
            const std::string text = "F\ndatatype UVXFILE\ndatafiles 1\n" + file + "\n" + word +
                                     " " + c.length +
                                     "\ndatafields 1\nC\ncat single 1 1 1 \n\ncomputed-fields "
                                     "0\nrecord-filter-disjunctions 0\n";
            zyrTestLastMessage();
            short rc = 0;
            auto input = zyrTestInput(text, rc);
            const long message = zyrTestLastMessage();
            if (c.message == 0) {
                EXPECT_EQ(rc, 0) << word << " " << c.length << ": " << message;
                EXPECT_NE(input, nullptr) << word << " " << c.length;
            } else {
                EXPECT_LT(rc, 0) << word << " " << c.length;
                EXPECT_EQ(message, c.message) << word << " " << c.length;
            }
        }
    }
}

} // namespace
