// What a save or load does when it cannot do its job: the messages and
// codes, the previous file kept, no temporary file left, the kind probe,
// and damaged counts in a small address space.
#include "stats/result/ZYRStatFactorAnalysisResult.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "tests/results/results_support.h"
#include "tests/statres/StatFigures.h"
#include "tests/statres/StatListing.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using zyrtest::MessageLog;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// Looks under ZYR_SOURCE_DIR, or under the current directory when the variable is not set; then
// the tests must be started from the top of the source tree.
std::string goldenPath(const char* name) {
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/tests/statres/golden/" + name;
}

// The tests need the setters of the derived class, which filled() hides behind the base pointer.
// The static_cast holds because the type asked for is the linear regression. release() gives up
// ownership in the same step in which the new pointer takes it.
std::unique_ptr<ZYRStatLinearRegressionResult> regression(const std::string& path) {
    auto r = StatFigures::filled(ZYR_SR_LINEAR_REGRESSION, path.c_str());
    return std::unique_ptr<ZYRStatLinearRegressionResult>(
        static_cast<ZYRStatLinearRegressionResult*>(r.release()));
}

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. A
// failed stat gives 0, which cannot pass for the 0640 expected below.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

// A null and an empty name must fail alike. The constructor already reports 2024, and the log is
// compared before the later calls, whose messages are not checked here.
TEST(StatResFailures, MissingFileNames) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        MessageLog log;
        short rc = 0;
        ZYRStatLinearRegressionResult r(rc, name, ZYR_USE_TRAINING);
        EXPECT_EQ(rc, -2);
        EXPECT_EQ(log.numbers(), std::vector<long>{2024});
        EXPECT_EQ(r.updateResultFile(name), -2);
        EXPECT_EQ(r.save(), -2);
        EXPECT_EQ(r.load(), -2);
    }
}

TEST(StatResFailures, UnwritableAndUnreadableFiles) {
    ScratchDir dir;
    {
        MessageLog log;
        // The folder "missing" does not exist, and the check on the entries shows that the save
        // does not create it.
        std::string path = dir.file("missing/lin.cf");
        EXPECT_EQ(regression(path)->save(), -2);
        EXPECT_EQ(log.numbers().back(), 2023);
        EXPECT_NE(log.lineOf(2023).find(path), std::string::npos);
        EXPECT_FALSE(zyrtest::readFile(path).size() > 0);
        EXPECT_TRUE(dir.entries().empty());
    }
    {
        MessageLog log;
        std::string path = dir.file("none.cf");
        short rc = 0;
        ZYRStatLinearRegressionResult r(rc, path.c_str(), ZYR_USE_APPLICATION);
        EXPECT_EQ(r.load(), -2);
        EXPECT_EQ(log.numbers(), std::vector<long>{2038});
        EXPECT_NE(log.lineOf(2038).find(path), std::string::npos);
    }
}

// A line break in a text would end its item line and turn the rest of the
// text into items of its own; the save refuses it and keeps the old file.
TEST(StatResFailures, LineBreakInATextKeepsThePreviousFile) {
    ScratchDir dir;
    std::string path = dir.file("lin.cf");
    auto r = regression(path);
    ASSERT_EQ(r->save(), 0);
    std::string before = readFile(path);
    // Taken after the first save, so the comparison below catches a file added by the failed one.
    auto entries = dir.entries();
    MessageLog log;
    // Written as it stands, this name would put a second R squared item on a line of its own. In
    // the message the break appears as a space.
    r->setDependentVariableName("y\nLINR r squared,real,0.99");
    EXPECT_EQ(r->save(), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2213});
    EXPECT_NE(log.lineOf(2213).find("y LINR r squared,real,0.99"), std::string::npos);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(dir.entries(), entries) << "no temporary file is left";

    // The name is made valid again, so that the next refusal can come only from the table. Its
    // text ends in a lone carriage return, which must count as a line break too.
    r->setDependentVariableName("y");
    ZYRStatLinRegTable table(r->getLinRegTable());
    table.setCategoricalVariable(0, "colour", "red\r");
    r->set(&table);
    EXPECT_EQ(r->save(), -2);
    EXPECT_EQ(readFile(path), before);
}

TEST(StatResFailures, ReplacingKeepsModeAndLinks) {
    ScratchDir dir;
    std::string path = dir.file("lin.cf");
    writeFile(path, "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(regression(path)->save(), 0);
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(readFile(path), readFile(goldenPath("linear_regression.cf")));

    std::string target = dir.file("target.cf");
    std::string link = dir.file("link.cf");
    writeFile(target, "old\n");
    // The link's target is relative and is resolved from the folder of the link, not from the
    // current directory.
    ASSERT_EQ(symlink("target.cf", link.c_str()), 0);
    ASSERT_EQ(regression(link)->save(), 0);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a plain file even with the
    // link intact.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(readFile(target), readFile(goldenPath("linear_regression.cf")));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"lin.cf", "link.cf", "target.cf"}));
}

TEST(StatResFailures, CutFileAndWrongKind) {
    ScratchDir dir;
    std::string golden = readFile(goldenPath("linear_regression.cf"));
    std::string cut = dir.file("cut.cf");
    // Ends the file just before the confidence level, so the name and the standard error are still
    // in it but the closing item is not.
    writeFile(cut, golden.substr(0, golden.find("LINR confidence level")));
    {
        MessageLog log;
        short rc = 0;
        ZYRStatLinearRegressionResult r(rc, cut.c_str(), ZYR_USE_APPLICATION);
        EXPECT_EQ(r.load(), -2);
        EXPECT_EQ(log.numbers(), std::vector<long>{2038});
        EXPECT_STREQ(r.getDependentVariableName(), "y") << "the items before the cut are loaded";
        EXPECT_EQ(r.getStandardError(), 2.0);
    }
    {
        // A factor analysis result is bound to a linear regression file. The load fails without a
        // message, unlike the cut file above, and must not change any figure.
        MessageLog log;
        auto fa =
            StatFigures::filled(ZYR_SR_FACTOR_ANALYSIS, goldenPath("linear_regression.cf").c_str());
        std::string before = StatListing::listing(*fa);
        EXPECT_EQ(fa->load(), -2);
        EXPECT_TRUE(log.numbers().empty());
        EXPECT_EQ(StatListing::listing(*fa), before) << "the parts are untouched";
    }
}

TEST(StatResFailures, KindOfAFile) {
    ScratchDir dir;
    MessageLog log;
    for (const StatFigures::Kind& kind : StatFigures::kinds()) {
        EXPECT_EQ(ZYRStatisticsResult::getResultType(goldenPath(kind.golden).c_str()), kind.type);
    }
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    std::string kernelResult = std::string(source != nullptr ? source : ".") +
                               "/tests/fixtures/results/models_clustering_61.golden";
    // A missing file also gives ZYR_SR_NONE, so this makes sure that the answer below comes from
    // the file's content.
    ASSERT_FALSE(readFile(kernelResult).empty());
    EXPECT_EQ(ZYRStatisticsResult::getResultType(kernelResult.c_str()), ZYR_SR_NONE);
    std::string other = dir.file("other.cf");
    // The value names a known kind but the item name is a different one, so it must not count.
    // With the right name the next file is recognised, blank lines in front included.
    writeFile(other, "\n\nSTAT Other result,string,STAT Factor analysis result\n");
    EXPECT_EQ(ZYRStatisticsResult::getResultType(other.c_str()), ZYR_SR_NONE);
    writeFile(other, "\n\nSTAT Statistic result,string,STAT Factor analysis result\n");
    EXPECT_EQ(ZYRStatisticsResult::getResultType(other.c_str()), ZYR_SR_FACTOR_ANALYSIS);
    EXPECT_EQ(ZYRStatisticsResult::getResultType(dir.file("none.cf").c_str()), ZYR_SR_NONE);
    EXPECT_TRUE(log.numbers().empty());
}

// A damaged or hostile file announces counts that its bytes cannot hold;
// the load refuses them without allocating (the address space is limited
// to 256 MB, so an attempt would end the process).
TEST(StatResFailures, DamagedCountsInASmallAddressSpace) {
#if !defined(__SANITIZE_ADDRESS__)
    // Soft and hard limit, 262144 * 1024 = 268435456 bytes. The hard limit is lowered as well, so
    // it stays for the rest of the process. AddressSanitizer reserves far more address space than
    // this, hence the condition around it.
    struct rlimit limit = {262144L * 1024, 262144L * 1024};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
#endif
    ScratchDir dir;
    std::string head = "STAT Statistic result,string,STAT Linear regression result\n"
                       "LINR dependent variable name,string,y\n";
    // Brings both files to roughly 1000 bytes, tiny next to the counts they announce. The
    // subtraction is unsigned, so head has to stay shorter than 904 characters.
    std::string pad = "LINR padding," + std::string(1024 - head.size() - 120, 'x') + "\n";
    // 2000000000 * 2000000000 is 4e18 cells, which still fits a signed 64-bit number, but at 8
    // bytes each the size in bytes does not. The second count is the largest signed 32-bit number.
    const char* damaged[] = {"LINR matrix,matrix,real,2000000000,2000000000\n",
                             "LINR matrix names,array,string,2147483647\n"};
    for (const char* line : damaged) {
        std::string path = dir.file("damaged.cf");
        writeFile(path, head + line + "1,2,3\n" + pad + "End of linear regression result,int,0\n");
        MessageLog log;
        short rc = 0;
        ZYRStatLinearRegressionResult r(rc, path.c_str(), ZYR_USE_APPLICATION);
        EXPECT_EQ(r.load(), -2) << line;
        EXPECT_EQ(log.numbers(), std::vector<long>{2038}) << line;
        // After the refusal the table must still be there and be empty, not sized to the announced
        // count.
        EXPECT_EQ(r.getLinRegTable()->getSize(), 0) << line;
    }
}
