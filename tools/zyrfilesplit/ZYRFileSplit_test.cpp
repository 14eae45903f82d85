// The splitter's command line: positional names, options anywhere, and
// the error line of every refusal.
#include "tools/zyrfilesplit/ZYRFileSplit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed {
    int rc;
    std::string error;
    ZYRFileSplitOptions options;
};

Parsed parse(const std::string& line, int tasks) {
    std::vector<std::string> words{"zyrfilesplit"};
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    Parsed p;
    p.rc = parseFileSplitArguments(static_cast<int>(argv.size()), argv.data(), tasks, p.options,
                                   p.error);
    return p;
}

} // namespace

TEST(ZYRFileSplit, RefusalsNameTheFault) {
    struct Case {
        std::string line;
        int tasks;
        std::string error;
    };
    const Case cases[] = {
        {"in.dat 4 -p 2", 3, "error: conflicting definitions for number of parts previous=3 new=2"},
        {"in.dat 4 -p 0", 3, "error: positive number for parts expected: but found 0 (0)"},
        {"in.dat 4 -procs x", 3, "error: positive number for parts expected: but found 0 (x)"},
        {"in.dat 4 -nstripe -1", 3, "error: positive number for stripe expected, but found -1"},
        {"in.dat 4 -id 3", 2, "error: invalid position specification, 3"},
        {"in.dat 4 -id 3:2", 2, "error: invalid position, 3:2"},
        {"in.dat 4 -id 0:2", 2, "error: invalid position, 0:2"},
        {"in.dat 0", 3, "error: positive number for  reclen expected, but found 0"},
        {"in.dat 4 out extra", 3, "error: invalid argument extra"},
        {"in.dat -p 3", 3, "error: fixed record length must be specified"},
        {"in.dat 4 -id 1:5", 2, "error: end position greater than record length"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.line, c.tasks);
        EXPECT_EQ(p.rc, 2) << c.line;
        EXPECT_EQ(p.error, c.error) << c.line;
    }
}

TEST(ZYRFileSplit, OptionsStandAnywhereAndALastOptionIsPositional) {
    Parsed p = parse("-nstripe 2 in.dat -id 1:2 4 -p 3 out", 3);
    ASSERT_EQ(p.rc, 0) << p.error;
    EXPECT_EQ(p.options.inFile, "in.dat");
    EXPECT_EQ(p.options.reclen, 4);
    EXPECT_EQ(p.options.outFile, "out");
    EXPECT_EQ(p.options.stripe, 2);
    EXPECT_EQ(p.options.idBegin, 1);
    EXPECT_EQ(p.options.idEnd, 2);
    EXPECT_EQ(p.options.parts, 3);

    // Without OutFile the partitions go beside the input.
    p = parse("in.dat 4", 2);
    ASSERT_EQ(p.rc, 0);
    EXPECT_EQ(p.options.outFile, "in.dat");

    // An option as the last argument is the output name.
    p = parse("in.dat 4 -p", 2);
    ASSERT_EQ(p.rc, 0) << p.error;
    EXPECT_EQ(p.options.outFile, "-p");
}
