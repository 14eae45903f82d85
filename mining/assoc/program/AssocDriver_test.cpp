// A whole run on binary input: the result file, the trace lines and the
// status that the client reads.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/program/AssocDriver.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(AssocDriver, RunOnBinaryInputReportsItsSteps) {
    TempDir dir;
    traceInto(dir);
    ZYRMsg::initStatus(dir.file("sts").c_str(), 0, nullptr, 0);
    writeTransactions(dir.file("d"), {{1, 1, {1, 2}}, {1, 2, {2}}, {2, 3, {2, 3}}});
    std::string data = dir.file("d");
    std::string result = dir.file("r.txt");
    const char* argv[] = {"zyrassoc", "-data", data.c_str(),  "-supcnt",
                          "2",        "-out",  result.c_str()};
    ASSERT_EQ(zyrassocMain(7, argv), 0);

    auto r = lines(readFile(result));
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[0], "ZYR-RESULT-TYPE 0");
    EXPECT_EQ(r[10], "Support:  Minimum = 2 = 66.6667%,  Maximum = 3 = 100%");

    auto trace = traceTexts(dir);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], "Command Line: ZYRASSOC  -data " + data + " -supcnt 2 -out " + result);
    EXPECT_EQ(trace[1], "Number of Large Itemsets = 0");

    // Call-stack count, mining class, phase, iteration, progress, quality
    // measure, quality, information message.
    auto status = lines(readFile(dir.file("sts")));
    ASSERT_GE(status.size(), 8u);
    EXPECT_EQ(status[2], "8101");
    EXPECT_EQ(status[4], "1");
    EXPECT_EQ(status[7], "8108");
}
