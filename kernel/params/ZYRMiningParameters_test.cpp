// Tests of the common reader and the function readers beyond the golden
// listings: header values and their defaults, message and trace set-up,
// the settings file, two readings in one process, resets, the typed
// readers, the training-mode request and the options rules of the
// prediction reader.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRClusteringParameters.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRNeuralClusteringParameters.h"
#include "kernel/params/ZYRPredictionParameters.h"
#include "kernel/params/ZYRTimeSeriesParameters.h"
#include "kernel/params/ZYRTreeClassifParameters.h"
#include "kernel/params/params_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace paramstest;

// The name is copied into a local string because argv needs writable characters and path is const.
// The copy ends with this function, so what a test looks at afterwards, such as
// pcvParameterFileName, has to be the class's own text. An argc of 2 stands for the program plus
// one file; the closing null is not counted.
short readCommon(const std::string& path) {
    char program[] = "test";
    std::string name = path;
    char* argv[] = {program, name.data(), nullptr};
    return ZYRMiningParameters::readParameterFile(2, argv);
}

// The order of the lines is the order in which the reader asks for them, and each field count must
// equal the number of names after it: "active-fields 2" takes A and B. The word default-model
// occurs once, which FailedNeuralClusteringResetsToItsResetValues needs to find and replace it.
std::string clusteringPart(const std::string& useMode) {
    return "use-mode " + useMode +
           "\nactive-fields 2\nA\nB\nsupplementary-fields 1\nN\noutput-fields 0\n"
           "max-number-of-clusters 4\nmax-number-of-passes 2\noutlier-treatment as-valid-values\n"
           "result-file res.dat\nnormalize-data 0\nnetwork-model default-model\n"
           "nb-network-rows 2\nnb-network-columns 2\n";
}

// Without classField the class-field line is left out altogether, so the reader meets
// output-fields where it may be looking for class-field. Whether that is an error depends on
// useMode.
std::string treePart(const std::string& useMode, bool classField) {
    return "use-mode " + useMode + "\ninput-fields 2\nA\nN\n" +
           (classField ? "class-field\nB\n" : "") +
           "output-fields 0\nresult-file res.dat\ntreetype pruned-tree\n"
           "produce-distribution 1\nproduce-unpruned-tree 1\nmax-tree-depths 0\npurity 0\n"
           "min-nb-records-per-node 0\nattribute-weights 0\n";
}

} // namespace

TEST(ZYRMiningParameters, MaxNbOfNumericValuesSetsBothLimits) {
    TempDir dir;
    std::string h = header(dir, "data-definition");
    writeFile(dir.file("twenty.par"), h + "max-nb-of-numeric-values 20\n");
    ASSERT_EQ(readCommon(dir.file("twenty.par")), 0);
    EXPECT_EQ(ZYRMiningParameters::cvMaxNbOfNumericValues, 20);
    EXPECT_EQ(ZYRField::cvMaxNbOfNumericValues, 20);

    // This file has no max-nb-of-numeric-values line, and nothing is reset after the first
    // reading, which left 20 in both members. The 50 thus shows that an absent line sets the
    // default in both classes instead of keeping the earlier value.
    writeFile(dir.file("default.par"), h);
    ASSERT_EQ(readCommon(dir.file("default.par")), 0);
    EXPECT_EQ(ZYRMiningParameters::cvMaxNbOfNumericValues, 50);
    EXPECT_EQ(ZYRField::cvMaxNbOfNumericValues, 50);
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, OptionsBlockJoinsItsLines) {
    TempDir dir;
    // The number after the keyword is not the count of lines: 1 goes with two lines here, and
    // "options 0" with one line in SecondReadingKeepsItsHeader, so it counts the breaks inside the
    // text. The result-type line behind the block shows that reading stops at the right place: one
    // line too many would swallow it.
    writeFile(dir.file("run.par"),
              header(dir, "data-definition") + "options 1\n-first  \n  -second\nresult-type 4\n");
    ASSERT_EQ(readCommon(dir.file("run.par")), 0);
    ASSERT_NE(ZYRMiningParameters::pcvOptions, nullptr);
    // Blanks at both ends of each line are dropped, and the lines are joined by a single line
    // break with none after the last.
    EXPECT_STREQ(ZYRMiningParameters::pcvOptions, "-first\n-second");
    EXPECT_EQ(ZYRMiningParameters::cvResultType, 4);
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, EmptyMessageFileSendsMessagesToTheErrorStream) {
    TempDir dir;
    writeFile(dir.file("run.par"), header(dir, "data-definition", "S", 0, "", ""));
    testing::internal::CaptureStderr();
    short rc = readCommon(dir.file("run.par"));
    std::string errors = testing::internal::GetCapturedStderr();
    // Message 2187 is only a warning, so the reading succeeds with 1, not 0. Callers must
    // therefore test for a negative result, not for a non-zero one.
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(lastNumber(), 2187);
    EXPECT_NE(errors.find("2187 (W)"), std::string::npos) << errors;
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, TraceLevel10WritesTheEnvironmentReport) {
    TempDir dir;
    writeFile(dir.file("run.par"), header(dir, "data-definition", "S", 10));
    ASSERT_EQ(readCommon(dir.file("run.par")), 0);
    std::string trace = readFile(dir.file("run.trc"));
    EXPECT_NE(trace.find("uid="), std::string::npos) << trace;
    ZYRMsg::init(nullptr, nullptr, nullptr, 0, nullptr);
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, MissingSettingsFileResetsNothing) {
    TempDir dir;
    writeFile(dir.file("run.par"),
              header(dir, "data-definition", "Kept name", 0, "run.err", "run.sts",
                     "settings-file " + dir.file("missing.set") + "\n"));
    // The common reader reports this failure but leaves the values read so far in place, so the
    // header's name is still there below. A failed function reader does run its reset, as
    // ClassFieldIsRequiredOutsideApplicationMode checks. After a failure here the caller has to
    // call reinitStaticVars itself.
    EXPECT_EQ(readCommon(dir.file("run.par")), -2);
    EXPECT_EQ(lastNumber(), 2495);
    EXPECT_STREQ(ZYRMiningParameters::pcvSettingsName, "Kept name");
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, SettingsFileIsReadAsATextBlock) {
    TempDir dir;
    // The file has the same form as a text block behind a keyword, only without the keyword: the
    // number 1, then two lines. Neither the number nor the last line break becomes part of the
    // text.
    writeFile(dir.file("run.set"), "1\nfirst line\nsecond line\n");
    writeFile(dir.file("run.par"), header(dir, "data-definition", "S", 0, "run.err", "run.sts",
                                          "settings-file " + dir.file("run.set") + "\n"));
    ASSERT_EQ(readCommon(dir.file("run.par")), 0);
    EXPECT_STREQ(ZYRMiningParameters::pcvMiningSettings, "first line\nsecond line");
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, StoredHeaderAcceptsVersion2AndOpensNoFiles) {
    TempDir dir;
    std::string h = header(dir, "time-series");
    // Only the first "6.0" is replaced, by a text of the same length, so the rest of the header
    // stays as a normal run would have it. Both readings below use this header, which leaves the
    // last argument, 1 or 0, to decide whether the version is accepted.
    h.replace(h.find("6.0"), 3, "2.0");
    std::string part = "sequence-id-field\nA\ntime-field\nT\nvalue-field\nN\n";
    // With the data of this test the time field is missing: the message must
    // reach the error stream, not a file.
    std::istringstream stored(h + dataSource(dir) + part);
    testing::internal::CaptureStderr();
    short rc = ZYRTimeSeriesParameters::readParameterFile(stored, 1);
    std::string errors = testing::internal::GetCapturedStderr();
    // The reading fails at the time field, well behind the header. Had the version been refused,
    // the message would be 2001, as in the second half of the test. Given a stream, the function
    // reader returns -2 and lets no ParamError out.
    EXPECT_EQ(rc, -2);
    EXPECT_NE(errors.find("2033 (E)"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir.file("run.err")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("run.sts")));

    // A run's header with 2.0 is refused and keeps what was there.
    std::istringstream run(h + dataSource(dir));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRTimeSeriesParameters::readParameterFile(run, 0), -2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(lastNumber(), 2001);
}

TEST(ZYRMiningParameters, SecondReadingKeepsItsHeader) {
    TempDir dir;
    writeFile(dir.file("first.par"),
              header(dir, "data-definition", "First", 0, "run.err", "first.sts") +
                  "options 0\n-one\n" + dataSource(dir));
    // Both files name the same message file but different status files, so the existence of
    // second.sts proves that the second header was acted upon. No reset comes between the
    // readings: the second one has to replace the first one's texts, input and set-up by itself.
    writeFile(dir.file("second.par"),
              header(dir, "data-definition", "Second", 0, "run.err", "second.sts") +
                  "options 0\n-two\n" + dataSource(dir));
    ASSERT_EQ(readCommon(dir.file("first.par")), 0);
    ASSERT_EQ(readCommon(dir.file("second.par")), 0);
    EXPECT_NE(lastNumber(), 2187);
    EXPECT_TRUE(std::filesystem::exists(dir.file("second.sts")));

    testing::internal::CaptureStdout();
    ZYRMiningParameters::show();
    std::string shown = testing::internal::GetCapturedStdout();
    // The labels are compared with their padding and the line end, so a change of the column width
    // in show() breaks these checks as well.
    EXPECT_NE(shown.find("Mining settings:     Second\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Status file:         " + dir.file("second.sts") + "\n"),
              std::string::npos);
    EXPECT_NE(shown.find("Options:               -two\n"), std::string::npos);
    EXPECT_NE(shown.find("Data source: Test data\n"), std::string::npos);
    ZYRMiningParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, ClassificationReadAndResetTwice) {
    // The statistics fields refer to the input fields and the class field:
    // a reset that freed them through the list would free them twice.
    TempDir dir;
    writeFile(dir.file("tree.par"),
              header(dir, "tree-classification") + dataSource(dir) + treePart("training", true));
    // One round would only show that the reset does not crash. The second shows that it leaves a
    // state from which the same file can be read again, with no pointer left to a freed text.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(readFunction<ZYRTreeClassifParameters>(dir.file("tree.par")), 0);
        ASSERT_NE(ZYRMiningParameters::pcvStatisticsFields, nullptr);
        // Three names: the input fields A and N, then the class field B.
        EXPECT_EQ(ZYRMiningParameters::pcvStatisticsFields->numberOfElements(), 3);
        // The reset of the derived class is called, not the common one, because it has to clear
        // its own field lists as well as the common members. Both kinds are checked below.
        ZYRTreeClassifParameters::reinitStaticVars();
        EXPECT_EQ(ZYRMiningParameters::pcvStatisticsFields, nullptr);
        EXPECT_EQ(ZYRTreeClassifParameters::pcvInputFields, nullptr);
    }
}

TEST(ZYRMiningParameters, ClassFieldIsRequiredOutsideApplicationMode) {
    TempDir dir;
    writeFile(dir.file("application.par"), header(dir, "tree-classification") + dataSource(dir) +
                                               treePart("application", false));
    ASSERT_EQ(readFunction<ZYRTreeClassifParameters>(dir.file("application.par")), 0);
    // Application mode does without the class field, so only A and N are listed; N is at index 1
    // because the list counts from 0.
    ASSERT_EQ(ZYRMiningParameters::pcvStatisticsFields->numberOfElements(), 2);
    EXPECT_STREQ(ZYRMiningParameters::pcvStatisticsFields->get(1), "N");

    writeFile(dir.file("test.par"),
              header(dir, "tree-classification") + dataSource(dir) + treePart("test", false));
    // In test mode class-field is a required keyword, and the reader finds output-fields in its
    // place, hence 2001. The values of the successful reading before are still set at this point,
    // so the null name below shows that the failure ran the reset.
    EXPECT_EQ(readFunction<ZYRTreeClassifParameters>(dir.file("test.par")), -2);
    EXPECT_EQ(lastNumber(), 2001);
    EXPECT_EQ(ZYRMiningParameters::pcvSettingsName, nullptr);
}

TEST(ZYRMiningParameters, TrainingModeAsksForSeveralPasses) {
    TempDir dir;
    const char* insert = "ZYR_TRAINING_MODE requires multiple passes";
    writeFile(dir.file("training.par"), header(dir, "neural-clustering", "S", 1) + dataSource(dir) +
                                            clusteringPart("training"));
    ASSERT_EQ(readFunction<ZYRNeuralClusteringParameters>(dir.file("training.par")), 0);
    EXPECT_NE(readFile(dir.file("run.trc")).find(insert), std::string::npos);

    // A directory of its own gives this run its own run.trc. In the first directory the text
    // written by the training run could still be in the file, and the check that it is absent
    // would fail.
    TempDir other;
    writeFile(other.file("test.par"), header(other, "neural-clustering", "S", 1) +
                                          dataSource(other) + clusteringPart("test"));
    ASSERT_EQ(readFunction<ZYRNeuralClusteringParameters>(other.file("test.par")), 0);
    EXPECT_EQ(readFile(other.file("run.trc")).find(insert), std::string::npos);
    ZYRMsg::init(nullptr, nullptr, nullptr, 0, nullptr);
    ZYRNeuralClusteringParameters::reinitStaticVars();
}

TEST(ZYRMiningParameters, FailedNeuralClusteringResetsToItsResetValues) {
    TempDir dir;
    std::string part = clusteringPart("training");
    // The 13 is the length of "default-model". The new word is none that the reader knows for this
    // keyword, so the choice fails with 2002.
    part.replace(part.find("default-model"), 13, "kohonen");
    writeFile(dir.file("bad.par"), header(dir, "neural-clustering") + dataSource(dir) + part);
    EXPECT_EQ(readFunction<ZYRNeuralClusteringParameters>(dir.file("bad.par")), -2);
    EXPECT_EQ(lastNumber(), 2002);
    EXPECT_EQ(ZYRNeuralClusteringParameters::cvNetworkModel, 2);
    // The part says "normalize-data 0", and that line comes before the bad network-model line, so
    // 0 had already been read. The 1 can only come from the reset. In the same way the result file
    // had been read as res.dat and is null again afterwards.
    EXPECT_EQ(ZYRNeuralClusteringParameters::cvNormalizeData, 1);
    EXPECT_EQ(ZYRClusteringParameters::pcvResultFile, nullptr);
}

TEST(ZYRMiningParameters, QuantileOptionReplacesTheLimits) {
    ZYRMiningParameters::reinit(ZYRPredictionParameters::pcvQuantileLimits);
    // The limits start as the single value 25, which no option below contains, so it is easy to
    // see whether the list was kept or replaced. The count of 1 further down also shows that the
    // constructor arguments add no element.
    ZYRPredictionParameters::pcvQuantileLimits = new ZYRArray<double>(0.0, 2);
    ZYRPredictionParameters::pcvQuantileLimits->addAsLast(25.0);

    ZYRPredictionParameters::checkQuantilePowerOption(nullptr);
    // Neither a null text nor a text without the quantiles option may touch the list.
    ZYRPredictionParameters::checkQuantilePowerOption("-v -other");
    ASSERT_EQ(ZYRPredictionParameters::pcvQuantileLimits->numberOfElements(), 1);

    ZYRPredictionParameters::checkQuantilePowerOption("-v -quantiles;5;50;95");
    // The pointer is fetched after the call because the option may install a new list; one taken
    // earlier could refer to a freed object.
    const ZYRArray<double>* limits = ZYRPredictionParameters::pcvQuantileLimits;
    // Three numbers give four limits: 0 is put in front of 5, 50 and 95, and the old 25 is gone.
    ASSERT_EQ(limits->numberOfElements(), 4);
    EXPECT_EQ(limits->get(0), 0.0);
    EXPECT_EQ(limits->get(1), 5.0);
    EXPECT_EQ(limits->get(2), 50.0);
    EXPECT_EQ(limits->get(3), 95.0);
    ZYRMiningParameters::reinit(ZYRPredictionParameters::pcvQuantileLimits);
}

TEST(ZYRMiningParameters, RemoveDublicateStringsKeepsFirstOccurrences) {
    // Separate arrays give equal texts at different addresses. The checks below compare pointers,
    // so they prove that a1 and not a2 was kept. The arrays are on the stack, so a function that
    // freed the removed texts would crash here.
    char a1[] = "a", b1[] = "b", a2[] = "a", c1[] = "c", b2[] = "b";
    ZYRArray<char*> list(nullptr, 2);
    for (char* t : {a1, b1, a2, c1, b2}) {
        list.addAsLast(t);
    }
    ZYRMiningParameters::removeDublicateStrings(&list);
    ASSERT_EQ(list.numberOfElements(), 3);
    EXPECT_EQ(list.get(0), a1);
    EXPECT_EQ(list.get(1), b1);
    EXPECT_EQ(list.get(2), c1);
    ZYRMiningParameters::removeDublicateStrings(nullptr);
}

TEST(ZYRMiningParameters, ListReaders) {
    // The flag is shared by all streams: a word that an optional reader did not match waits for
    // the next read. It is cleared so that nothing left by an earlier test is taken for the first
    // word of this stream.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // All calls below read on from where the one before stopped, so they must keep the order of
    // these lines.
    std::istringstream in("names 2\n  lead  \ntrail   \nlines 2\n  both  \n\nnone -1\n"
                          "text 1\nx\n");
    ZYRArray<char*>* whole = ZYRMiningParameters::readArrayOfStrings("names", in);
    ASSERT_EQ(whole->numberOfElements(), 2);
    // The required reader removes blanks only at the end of a line, while the optional one below
    // removes them at both ends and keeps an empty line as an empty text. The two are therefore
    // not interchangeable for names with leading blanks.
    EXPECT_STREQ(whole->get(0), "  lead");
    EXPECT_STREQ(whole->get(1), "trail");
    ZYRArray<char*>* trimmed = ZYRMiningParameters::readOptionalArrayOfStrings("lines", in);
    ASSERT_EQ(trimmed->numberOfElements(), 2);
    EXPECT_STREQ(trimmed->get(0), "both");
    EXPECT_STREQ(trimmed->get(1), "");
    // A count of -1 is no error: it gives a new, empty list, which the caller still has to free.
    ZYRArray<double>* empty = ZYRMiningParameters::readArrayOfReals("none", in);
    EXPECT_EQ(empty->numberOfElements(), 0);
    // The text block ends early: what was read is the text, not a failure.
    char* text = ZYRMiningParameters::readText("text", in);
    EXPECT_STREQ(text, "x\n");
    // The text block used up the stream, so the required keyword cannot be found and the reader
    // throws instead of returning null.
    EXPECT_THROW(ZYRMiningParameters::readString("more", in, 1), ZYRMiningParameters::ParamError);
    ZYRMiningParameters::reinit(whole);
    ZYRMiningParameters::reinit(trimmed);
    ZYRMiningParameters::reinit(empty);
    ZYRMiningParameters::reinit(text);
}

TEST(ZYRMiningParameters, ArgumentsAndDirectOpening) {
    char program[] = "test";
    char* none[] = {program, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRMiningParameters::readParameterFile(1, none), -2);
    EXPECT_EQ(ZYRMiningParameters::getParamFileName(1, none), nullptr);
    std::ifstream direct;
    // With no file name the result is the same -2 and 2005 as for a file that cannot be opened,
    // which is tried next; the number alone does not tell the two apart.
    EXPECT_EQ(ZYRMiningParameters::commandLineParams(1, none, direct), -2);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Insufficient number of arguments. \n"), std::string::npos);
    EXPECT_EQ(lastNumber(), 2005);

    TempDir dir;
    std::string missing = dir.file("missing.par");
    char* absent[] = {program, missing.data(), nullptr};
    std::ifstream notThere;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZYRMiningParameters::commandLineParams(2, absent, notThere), -2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(lastNumber(), 2005);

    writeFile(dir.file("there.par"), "Version   6.0\n");
    std::string there = dir.file("there.par");
    char* present[] = {program, there.data(), nullptr};
    std::ifstream opened;
    EXPECT_EQ(ZYRMiningParameters::commandLineParams(2, present, opened), 0);
    std::string first;
    std::getline(opened, first);
    // The first line arrives complete, so commandLineParams only opened the file and read nothing
    // from the caller's stream.
    EXPECT_EQ(first, "Version   6.0");
    EXPECT_STREQ(ZYRMiningParameters::pcvParameterFileName, there.c_str());
    char* copy = ZYRMiningParameters::getParamFileName(2, present);
    EXPECT_STREQ(copy, there.c_str());
    // This copy belongs to the caller. The class holds a text of its own in pcvParameterFileName,
    // which the reset below frees, so the two must not be the same pointer.
    delete[] copy;
    ZYRMiningParameters::reinitStaticVars();
}

namespace {

// A database-like input: its table has the key column "PK".
class KeyedInput : public ZYRDataSourceInput {
public:
    explicit KeyedInput(long baseTableType) { ivBaseTableType = baseTableType; }
    long getInputSize() override { return 0; }
    int appendPartitioningKey(ZYRArray<char*>* names) override {
        // The added name is a string literal, as is the "A" in the test. The list that receives it
        // may be dropped but must never be passed to reinit, which would free its texts.
        names->addAsLast(const_cast<char*>("PK"));
        return 1;
    }

protected:
    // Completing the output fields reads no record, so these overrides and those of NullOutput
    // only have to exist and report success.
    short open2() override { return 0; }
    int skipRecord2(long) override { return 0; }
    int getNextRecord2() override { return 0; }
    short rewind2() override { return 0; }
    short close2() override { return 0; }
};

class NullOutput : public ZYROutputCursor {
public:
    NullOutput() : ZYROutputCursor("out", "out.par") {}
    short open2(long) override { return 0; }
    short putRecord2() override { return 0; }
    short close2() override { return 0; }
};

} // namespace

TEST(ZYRMiningParameters, OnlyADatabaseOutputOfADatabaseInputGetsThePartitioningKey) {
    struct Case {
        long baseTableType;
        bool output;
        long outputType;
        // The number of names afterwards. The list starts with "A" alone, so 2 means that "PK" was
        // added and 1 that the list was left as it was.
        long expected;
    } cases[] = {
        {2, true, 1, 2}, // database input, database output: key added
        {2, true, 0, 1}, // flat output
        {0, true, 1, 1}, // flat-file input
        {2, false, 1, 1} // no output cursor
    };
    for (const Case& c : cases) {
        KeyedInput input(c.baseTableType);
        NullOutput output;
        // The class normally owns both cursors, but these are local objects. They must be taken
        // out again before the end of each round, and reinitStaticVars must not run meanwhile,
        // because it would destroy objects on the stack.
        ZYRMiningParameters::pcvDataSourceInput = &input;
        ZYRMiningParameters::pcvOutputCursor = c.output ? &output : nullptr;
        ZYRMiningParameters::cvOutputType = c.outputType;
        ZYRArray<char*> names;
        names.addAsLast(const_cast<char*>("A"));
        EXPECT_EQ(ZYRMiningParameters::completeOutputFields(&names), &names);
        EXPECT_EQ(names.numberOfElements(), c.expected)
            << c.baseTableType << c.output << c.outputType;
        ZYRMiningParameters::pcvDataSourceInput = nullptr;
        ZYRMiningParameters::pcvOutputCursor = nullptr;
        // Set back by hand, since reinitStaticVars leaves the output type alone and a later test
        // would otherwise start with a database output.
        ZYRMiningParameters::cvOutputType = 0;
    }
}

// A number of the parameter file is a finite decimal number within its
// range; otherwise the reading stops with a message that names the keyword,
// the value, its line and the range.
TEST(ZYRMiningParameters, NumbersOutsideTheirRangeOrNotNumbersAreRefused) {
    // The flag integer picks the reader: whole numbers are read within 0 to 1000, reals within 0
    // to 1. The text 4294967296 is 2 to the power 32, which cut to 32 bits would be 0 and pass as
    // in range. 9223372036854775808 is one more than a signed 64-bit number holds, yet it counts
    // as out of range (2241). 1e999 is too large for a double and counts as no finite number
    // (2240).
    struct Case {
        const char* text;
        bool integer;
        long number;
        const char* insert;
    } cases[] = {
        {"nan", false, 2240, nullptr},           {"-inf", false, 2240, nullptr},
        {"1e999", false, 2240, nullptr},         {"0x1A", true, 2240, nullptr},
        {"12.5x", false, 2240, nullptr},         {"", true, 2240, nullptr},
        {"4294967296", true, 2241, "0 to 1000"}, {"9223372036854775808", true, 2241, "0 to 1000"},
        {"-1", true, 2241, "0 to 1000"},         {"1.5", false, 2241, "0 to 1"},
        {"-0.25", false, 2241, "0 to 1"},
    };
    for (const Case& c : cases) {
        // The case before ended with an exception in the middle of its stream, so a word held back
        // there must not reach this one.
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        std::istringstream in(std::string("first 1\nvalue ") + c.text + "\n");
        EXPECT_EQ(ZYRMiningParameters::readInteger("first", in, 0), 1);
        testing::internal::CaptureStderr();
        if (c.integer) {
            EXPECT_THROW(ZYRMiningParameters::readInteger("value", in, 0, 1000),
                         ZYRMiningParameters::ParamError)
                << c.text;
        } else {
            EXPECT_THROW(
                ZYRMiningParameters::readReal("value", in, ZYRMiningParameters::cvFraction),
                ZYRMiningParameters::ParamError)
                << c.text;
        }
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lastNumber(), c.number) << c.text;
        EXPECT_NE(message.find("value"), std::string::npos) << message;
        // This holds for the empty value too, where the input ends right after the keyword's line.
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
        if (c.insert != nullptr) {
            EXPECT_NE(message.find(c.insert), std::string::npos) << message;
        }
    }
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // Values inside the same two ranges are accepted, so the refusals above come from the values
    // and not from the readers or their ranges.
    std::istringstream in("rate 0.5\ncount 7\n");
    EXPECT_EQ(ZYRMiningParameters::readReal("rate", in, ZYRMiningParameters::cvFraction), 0.5);
    EXPECT_EQ(ZYRMiningParameters::readInteger("count", in, 0, 1000), 7);
}
