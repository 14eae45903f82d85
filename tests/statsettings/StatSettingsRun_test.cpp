// Statistics settings end to end: local runs of the statistics program on
// R's public data sets (stackloss, USArrests, mtcars) started from the
// settings objects, their results read back through the result classes and
// compared with R's figures; the refused methods; the parameter files' common
// header as the kernel's reader takes it; the runner finding, listing and
// running them from a saved mining base.
#include "api/statistics/ZYRStatCorrMatrices.h"
#include "api/statistics/ZYRStatCrossCorrelation.h"
#include "api/statistics/ZYRStatFactorAnalysis.h"
#include "api/statistics/ZYRStatLinearRegression.h"
#include "api/statistics/ZYRStatPrinComAnalysis.h"
#include "api/statistics/ZYRStatUnivariateCurve.h"
#include "api/statistics/ZYRStatisticsLoaders.h"

#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "stats/result/ZYRStatFactorAnalysisResult.h"
#include "stats/result/ZYRStatFactorRotation.h"
#include "stats/result/ZYRStatLinRegTable.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "stats/result/ZYRStatPrinComAnalysisResult.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Each test builds its settings objects in the fresh mining base that the fixture sets up, then
// either starts them in this process or saves the base and lets a separate runner process load it.
// A started run leaves its result in a file whose name is looked up through the base, and the
// result classes load that file for comparison. The base is shared state: it has to be saved and
// deleted before the runner is spawned, and its pointer set to null so that teardown does not
// delete it again. Child processes are spawned directly, without a shell, and report back through
// exit statuses and files.
extern char** environ;

namespace {

bool close(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::fabs(b);
}

// Runs the runner of the build with its arguments, standard output into out
// and the error stream into err; the exit status, -1 when it did not end
// normally.
int runner(std::vector<std::string> args, const std::string& out, const std::string& err) {
    std::vector<std::string> all{std::string(std::getenv("ZYR_BIN_DIR")) + "/zyrrunner"};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the characters of the strings in all, so all must not change or go
    // away before the spawn.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // The argument list of a new process ends with a null pointer; it carries no count.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opens take effect in the child, so this process keeps its own output streams. O_TRUNC
    // makes a repeated run start from an empty file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn takes a path and does not search PATH, hence the full name in all[0]. It returns
    // an error number instead of setting errno, so anything but 0 means that no child was started
    // and there is nothing to wait for.
    const int started = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    // Released before the check so that both the failed and the successful start pass through it.
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // An exit status lies in 0 to 255, so -1 for a child ended by a signal cannot be mistaken for
    // one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class StatRuns : public ZYRMiningBaseTest {
protected:
    // The parent's set-up runs first because root_ is used below. A failed assertion here leaves
    // base_ null or set, and TearDown copes with both.
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRData::registerLoaders();
        zyrRegisterStatisticsLoaders();
        const char* source = std::getenv("ZYR_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        data_ = std::string(source) + "/tests/stats/data/";
        ASSERT_EQ(ZYRMiningBase::createObject("STATS", base_), 0);
        // The output table starts with one dummy field F in columns 1 to 2. A run that writes to
        // OUT puts its own fields in its place, which outputFields makes visible.
        ZYRDataTable out = zyrTestFlatTable(root_ + "/out.dat", "00\n", {{"F", 4, 1, 2}});
        ASSERT_EQ(ZYRData::createObject("OUT", base_, out, 0, out_), 0);
    }
    // The tests that hand the base to the runner have already deleted it and set base_ to null,
    // and deleting null does nothing.
    void TearDown() override {
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    // A data object IN over a copy of a committed data set: the row name in
    // columns 1 to 20, then the numeric columns 12 wide.
    ZYRData* dataSet(const std::string& file, const std::vector<std::string>& columns) {
        std::vector<ZYRTestColumn> fields{{"Name", 0, 1, 20}};
        // Column k covers positions 21 + 12k to 32 + 12k: k = 0 gives 21 to 32, k = 3 gives 57 to
        // 68. The names must therefore come in the order of the file's columns; a swapped pair
        // would silently read the wrong numbers.
        for (size_t k = 0; k < columns.size(); ++k)
            fields.push_back(
                {columns[k], 4, static_cast<long>(21 + 12 * k), static_cast<long>(32 + 12 * k)});
        ZYRDataTable table = zyrTestFlatTable(root_ + "/" + file, read(data_ + file), fields);
        ZYRData* in = nullptr;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. The object's name is fixed, so a test calls this once
        // per base.
        EXPECT_EQ(ZYRData::createObject("IN", base_, table, 0, in), 0) << number();
        return in;
    }
    // Gives an empty name when the base holds no such result; the return code of the lookup is not
    // needed because the pointer starts out null.
    std::string resultFile(const std::string& name) const {
        ZYRResult* result = nullptr;
        ZYRGetElement(base_, name, result);
        return result == nullptr ? "" : result->getFileName();
    }
    // Looks OUT up through the base by name instead of using out_. The set is sorted, so
    // comparisons do not depend on the column order of the table.
    std::set<std::string> outputFields() const {
        ZYRData* out = nullptr;
        ZYRGetElement(base_, "OUT", out);
        std::set<std::string> names;
        if (out != nullptr)
            out->getDataTable().getFieldNames(names);
        return names;
    }

    ZYRMiningBase* base_ = nullptr;
    ZYRData* out_ = nullptr;
    // Ends with a slash, so file names are appended directly.
    std::string data_;
};

// These lists follow the column order of the data files, from which dataSet computes the
// positions.
const std::vector<std::string> cvStackloss{"Air.Flow", "Water.Temp", "Acid.Conc.", "stack.loss"};
const std::vector<std::string> cvMtcars{"mpg",  "cyl", "disp", "hp",   "drat", "wt",
                                        "qsec", "vs",  "am",   "gear", "carb"};

TEST_F(StatRuns, LinearRegressionOnStackloss) {
    ZYRData* in = dataSet("stackloss.dat", cvStackloss);
    ZYRStatLinearRegression* lin = nullptr;
    ASSERT_EQ(ZYRStatLinearRegression::createObject(
                  "Stack fit", base_, in, {}, {}, ZYR_USE_TRAINING, nullptr, {}, "stack.loss",
                  {"Air.Flow", "Water.Temp", "Acid.Conc."}, 0, 0.95, 1, "", lin),
              0);
    // The 0 means that an existing result may not be replaced; the second run below needs 1.
    ASSERT_EQ(lin->setResultName("Stack result", 0), 0);
    // The first argument 1 makes start wait for the program to end, so the result file can be read
    // on the next lines.
    ASSERT_EQ(lin->start(1, 0, 0), 0) << number();
    short rc = 0;
    // The constructor reports through rc and load through its return value, so both are checked
    // before the tables are used.
    ZYRStatLinearRegressionResult result(rc, resultFile("Stack result").c_str(), ZYR_USE_TRAINING);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(result.load(), 0);
    ZYRStatLinRegTable* table = result.getLinRegTable();
    ASSERT_NE(table, nullptr);
    // Three rows for three regressors: the intercept is not among them and is read with
    // getConstant.
    ASSERT_EQ(table->getSize(), 3);
    // coef(lm(stack.loss ~ ., stackloss))
    const double coefficients[] = {0.715640200485283, 1.295286124388573, -0.152122519148653};
    // The rows come in the order in which the regressors were given to createObject, which is also
    // the order of R's coefficients.
    for (long i = 0; i < 3; ++i)
        EXPECT_TRUE(close(table->getRegressionCoefficient(i), coefficients[i], 1e-9))
            << i << ": " << table->getRegressionCoefficient(i);
    double constant = 0, error = 0;
    table->getConstant(constant, error);
    EXPECT_TRUE(close(constant, -39.919674420124, 1e-9)) << constant;
    ZYRResult* named = nullptr;
    // The run has also entered the result in the base under the name set before the start, with
    // the type that matches the method.
    ASSERT_EQ(ZYRGetElement(base_, "Stack result", named), 0);
    EXPECT_EQ(named->getResultType(), ZYR_STAT_LINEAR_REGRESSION_RESULT);

    // The same settings found and run again by the runner from the saved
    // base, released by this process (so the runner may write it), now
    // allowed to replace their result.
    ASSERT_EQ(lin->setResultName("Stack result", 1), 0);
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    // Keeps TearDown from deleting the base a second time. The pointer lin is not used from here
    // on.
    base_ = nullptr;
    const std::string out = root_ + "/runner.out", err = root_ + "/runner.err";
    // The arguments name the base and the settings object. Both streams are added to the failure
    // text, as the runner's messages are otherwise lost with the directory's files.
    EXPECT_EQ(runner({"-v", "STATS", "Stack fit"}, out, err), 0) << read(out) << read(err);
    const std::string listing = read(out);
    // The listing shows the class name, then the settings names indented and quoted below it; the
    // run line shows that the named object was also started.
    EXPECT_NE(listing.find("ZYRStatLinearRegression:\n\t\"Stack fit\"\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("run Settings:Stack fit"), std::string::npos) << listing;
}

TEST_F(StatRuns, PrincipalComponentsOfUSArrests) {
    ZYRData* in = dataSet("usarrests.dat", {"Murder", "Assault", "UrbanPop", "Rape"});
    ZYRStatPrinComAnalysis* pri = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("Arrests", base_, in, {}, out_, {"Name"},
                                                   {"Murder", "Assault", "UrbanPop", "Rape"},
                                                   ZYR_ST_PRINCOM_CORRELATION, pri),
              0);
    ASSERT_EQ(pri->setResultName("PC", 0), 0);
    ASSERT_EQ(pri->start(1, 4, 0), 0) << number();
    short rc = 0;
    ZYRStatPrinComAnalysisResult result(rc, resultFile("PC").c_str(), ZYR_USE_TRAINING);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(result.load(), 0);
    // prcomp(USArrests, scale. = TRUE)$sdev^2
    const double eigenvalues[] = {2.480241579149493, 0.989765152539841, 0.356563180580830,
                                  0.173430087729835};
    for (long j = 0; j < 4; ++j) {
        double value = 0, difference = 0, proportion = 0, cumulative = 0;
        result.getPrincipalAttributes(j, value, difference, proportion, cumulative);
        EXPECT_TRUE(close(value, eigenvalues[j], 1e-10)) << j << ": " << value;
    }
    // An exact comparison: one score column per component plus the carried-over Name, and the
    // dummy field F is gone.
    EXPECT_EQ(outputFields(),
              (std::set<std::string>{"COMP_001", "COMP_002", "COMP_003", "COMP_004", "Name"}));
}

TEST_F(StatRuns, FactorAnalysisOfMtcarsTrainedAndApplied) {
    ZYRData* in = dataSet("mtcars.dat", cvMtcars);
    // The order fixes the variable indexes in the result, so variable 0 below is mpg. Six of the
    // data set's eleven columns take part.
    const ZYRStringList fields{"mpg", "disp", "hp", "drat", "wt", "qsec"};
    ZYRStatFactorAnalysis* train = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("Cars", base_, in, {}, ZYR_USE_TRAINING, nullptr,
                                                  {}, fields, ZYR_ST_DIAGONAL_NONE,
                                                  ZYR_StHowNumberOfFactor(2), 0, 2,
                                                  ZYR_StFactorRotation(1), 1, "", train),
              0);
    ASSERT_EQ(train->setResultName("FA", 0), 0);
    ASSERT_EQ(train->start(1, 0, 0), 0) << number();
    ZYRResult* named = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "FA", named), 0);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getResultType(), ZYR_STAT_FACTOR_ANALYSIS_RESULT);
    short rc = 0;
    ZYRStatFactorAnalysisResult result(rc, named->getFileName().c_str(), ZYR_USE_TRAINING);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(result.load(), 0);
    // Asserted because the pointer is dereferenced on the next lines.
    ASSERT_NE(result.getFactorRotation(), nullptr);
    // The sign of a factor and the order of the factors are arbitrary, so the two loadings of mpg
    // are compared as sorted absolute values: 0.422 first, then 0.841.
    std::vector<double> first{std::fabs(result.getFactorRotation()->getFactorOfVariable(0, 0)),
                              std::fabs(result.getFactorRotation()->getFactorOfVariable(0, 1))};
    std::sort(first.begin(), first.end());
    EXPECT_NEAR(first[0], 0.422011535351912, 1e-6);
    EXPECT_NEAR(first[1], 0.840742386590730, 1e-6);

    ZYRStatFactorAnalysis* apply = nullptr;
    // The application run takes its model from the result named FA, so the training run has to be
    // finished and stored first. The factor count and rotation are passed as 0 here, and the
    // scores go to OUT.
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("Cars scores", base_, in, {}, ZYR_USE_APPLICATION,
                                                  out_, {}, fields, ZYR_ST_DIAGONAL_NONE,
                                                  ZYR_StHowNumberOfFactor(0), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "FA", apply),
              0)
        << number();
    ASSERT_EQ(apply->start(1, 0, 0), 0) << number();
    const std::set<std::string> names = outputFields();
    // Each count is 0 or 1, so the sum is 2 just when both score columns exist. Other columns are
    // allowed.
    EXPECT_EQ(names.count("FACT_001") + names.count("FACT_002"), 2u) << names.size();
}

TEST_F(StatRuns, CorrelationMatricesAndCrossCorrelationAreRefused) {
    ZYRData* in = dataSet("usarrests.dat", {"Murder", "Assault", "UrbanPop", "Rape"});
    ZYRStatCorrMatrices* cma = nullptr;
    ASSERT_EQ(
        ZYRStatCorrMatrices::createObject("M", base_, in, {}, {"Murder", "Rape"}, 1, 1, 0, cma), 0);
    ZYRStatCrossCorrelation* cro = nullptr;
    ASSERT_EQ(
        ZYRStatCrossCorrelation::createObject("X", base_, in, {}, {}, "Murder", "Rape", 3, cro), 0);
    // The program refuses the method before it reads the parameter file, so
    // it writes no last-message file: its message goes to the error stream
    // and the run ends with its exit status.
    for (ZYRStatisticsSettings* s : std::initializer_list<ZYRStatisticsSettings*>{cma, cro}) {
        // The capture works on the file descriptor, so it also catches what the child process
        // writes. It has to begin before start and end before the checks, or their own output
        // would be swallowed.
        testing::internal::CaptureStderr();
        const short rc = s->start(1, 0, 0);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_LT(rc, 0) << s->getName();
        EXPECT_NE(errors.find("7224 (E) Statistics:"), std::string::npos) << errors;
        // The exception carries the settings name as its first insert and the program's exit
        // status, as text, as its second.
        EXPECT_EQ(number(), 1511) << s->getName();
        EXPECT_EQ(insert(1), s->getName());
        EXPECT_EQ(insert(2), "254");
        EXPECT_FALSE(exists(s->getResultPointer()->getFileName())) << s->getName();
    }

    // A run started without waiting holds its job: no deletion meanwhile.
    ASSERT_EQ(cma->start(0, 0, 0), 0) << number();
    // The program may have ended by now, yet the deletion is expected to fail: the job counts as
    // held until stop and reset below.
    EXPECT_EQ(cma->deleteObject(), -2);
    EXPECT_EQ(number(), 1574);
    EXPECT_EQ(insert(), "M");
    cma->stop();
    cma->reset(-1, 1);
    // After stop and reset the deletion succeeds, so cma must not be used any more.
    EXPECT_EQ(cma->deleteObject(), 0) << number();
}

// Runs program with its arguments; the exit status, -1 when it did not end
// normally.
int run(std::vector<std::string> all) {
    // Unlike runner, this leaves the output streams alone, so the child's messages appear among
    // the test's own.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, all[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StatRuns, TheKernelReadsEveryHeader) {
    ZYRData* in = dataSet("usarrests.dat", {"Murder", "Assault", "UrbanPop", "Rape"});
    // Held through the common base class so that one loop can treat the six methods alike. They
    // are created with and without an output object and a Name list, which varies the headers that
    // are read.
    std::vector<ZYRStatisticsSettings*> all;
    ZYRStatLinearRegression* lin = nullptr;
    ASSERT_EQ(ZYRStatLinearRegression::createObject("L", base_, in, {}, {"Name"}, ZYR_USE_TRAINING,
                                                    out_, {"Name"}, "Murder", {"Assault"}, 0, 0.95,
                                                    1, "", lin),
              0);
    all.push_back(lin);
    ZYRStatFactorAnalysis* fac = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in, {}, ZYR_USE_TRAINING, nullptr, {},
                                                  {"Murder", "Rape"}, ZYR_ST_DIAGONAL_NONE,
                                                  ZYR_StHowNumberOfFactor(0), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "", fac),
              0);
    all.push_back(fac);
    ZYRStatPrinComAnalysis* pri = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("P", base_, in, {}, nullptr, {},
                                                   {"Murder", "Rape"}, ZYR_ST_PRINCOM_CORRELATION,
                                                   pri),
              0);
    all.push_back(pri);
    ZYRStatUnivariateCurve* uni = nullptr;
    ASSERT_EQ(ZYRStatUnivariateCurve::createObject("U", base_, in, {}, {"Name"}, out_, {}, "Murder",
                                                   ZYR_StCurveType(0), 12, 12, uni),
              0);
    all.push_back(uni);
    ZYRStatCorrMatrices* cma = nullptr;
    ASSERT_EQ(
        ZYRStatCorrMatrices::createObject("M", base_, in, {}, {"Murder", "Rape"}, 1, 0, -1, cma),
        0);
    all.push_back(cma);
    ZYRStatCrossCorrelation* cro = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X", base_, in, {}, {"Name"}, "Murder", "Rape",
                                                    5, cro),
              0);
    all.push_back(cro);
    for (ZYRStatisticsSettings* s : all) {
        std::string call, copy;
        ZYROutputInfoSet info;
        // Prepares the call line and the parameter file without starting the program, so the two
        // refused methods can be checked here as well.
        ASSERT_EQ(s->prepareRun(call, copy, info, 4, 0, {}, "", "", "", s->getClassType()), 0)
            << s->getName() << " " << number();
        // Takes the last but one word of the call. For "stat a.par a.out" blank is 10 and before
        // is 4, so substr(5, 5) gives "a.par". This relies on single blanks and on paths without
        // blanks.
        const size_t blank = call.rfind(' ');
        const size_t before = call.rfind(' ', blank - 1);
        const std::string par = call.substr(before + 1, blank - before - 1);
        // The reader program exits with 1 for a warning, so a header that merely draws a warning
        // fails too. The parameter file is printed on failure.
        EXPECT_EQ(run({ZYRT_STAT_HEADER, par}), 0) << s->getName() << "\n" << read(par);
    }
}

// The runner's class table holds the six statistics classes after the other
// mining functions, in a fixed order; a name that no settings object holds
// ends the runner with "Settings not found".
TEST_F(StatRuns, TheRunnerListsEveryStatisticsClass) {
    ZYRData* in = dataSet("usarrests.dat", {"Murder", "Assault", "UrbanPop", "Rape"});
    ZYRStatUnivariateCurve* uni = nullptr;
    // The objects are created in the reverse of the order expected in the listing, so the test
    // would notice a listing that followed creation order.
    ASSERT_EQ(ZYRStatUnivariateCurve::createObject("U", base_, in, {}, {"Name"}, out_, {}, "Murder",
                                                   ZYR_StCurveType(0), 12, 12, uni),
              0);
    ZYRStatPrinComAnalysis* pri = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("P", base_, in, {}, nullptr, {},
                                                   {"Murder", "Rape"}, ZYR_ST_PRINCOM_CORRELATION,
                                                   pri),
              0);
    ZYRStatLinearRegression* lin = nullptr;
    ASSERT_EQ(ZYRStatLinearRegression::createObject("L", base_, in, {}, {"Name"}, ZYR_USE_TRAINING,
                                                    out_, {"Name"}, "Murder", {"Assault"}, 0, 0.95,
                                                    1, "", lin),
              0);
    ZYRStatFactorAnalysis* fac = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in, {}, ZYR_USE_TRAINING, nullptr, {},
                                                  {"Murder", "Rape"}, ZYR_ST_DIAGONAL_NONE,
                                                  ZYR_StHowNumberOfFactor(0), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "", fac),
              0);
    ZYRStatCrossCorrelation* cro = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X", base_, in, {}, {"Name"}, "Murder", "Rape",
                                                    5, cro),
              0);
    ZYRStatCorrMatrices* cma = nullptr;
    ASSERT_EQ(
        ZYRStatCorrMatrices::createObject("M", base_, in, {}, {"Murder", "Rape"}, 1, 0, -1, cma),
        0);
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    base_ = nullptr;

    const std::string out = root_ + "/runner.out", err = root_ + "/runner.err";
    // The base holds an object "X" but none named "x", so the lookup has to respect case for the
    // runner to end with 1.
    EXPECT_EQ(runner({"-v", "STATS", "x"}, out, err), 1) << read(out) << read(err);
    EXPECT_NE(read(err).find("Settings not found"), std::string::npos) << read(err);
    const std::string listing = read(out);
    size_t at = listing.find("Listing all settings : ");
    // Asserted because a search that starts at npos finds nothing, and every entry below would
    // then fail as well.
    ASSERT_NE(at, std::string::npos) << listing;
    for (const char* entry :
         {"ZYRStatCorrMatrices:\n\t\"M\"\n", "ZYRStatCrossCorrelation:\n\t\"X\"\n",
          "ZYRStatFactorAnalysis:\n\t\"F\"\n", "ZYRStatLinearRegression:\n\t\"L\"\n",
          "ZYRStatPrinComAnalysis:\n\t\"P\"\n", "ZYRStatUnivariateCurve:\n\t\"U\"\n",
          "get settings : x"}) {
        // Searching from the previous hit checks the order as well as the presence: an entry that
        // stands too early in the listing is not found.
        const size_t next = listing.find(entry, at);
        EXPECT_NE(next, std::string::npos) << entry << " after " << at << "\n" << listing;
        // After a miss the position stays where it was, so the remaining entries are still checked
        // from the last one found.
        if (next != std::string::npos)
            at = next;
    }
}

} // namespace
