// The statistics settings without the statistics program: the function
// parts of their parameter files, the field handling of a run, the refusals
// of every class, the mining-base texts and the object life in a mining
// base.
#include "api/statistics/ZYRStatCorrMatrices.h"
#include "api/statistics/ZYRStatCrossCorrelation.h"
#include "api/statistics/ZYRStatFactorAnalysis.h"
#include "api/statistics/ZYRStatLinearRegression.h"
#include "api/statistics/ZYRStatPrinComAnalysis.h"
#include "api/statistics/ZYRStatUnivariateCurve.h"
#include "api/statistics/ZYRStatisticsLoaders.h"

#include "api/core/ZYRMessageCatalogue.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <sstream>
#include <sys/stat.h>

namespace {

using Sel = ZYRSettings::Selections;

// Gives each test a mining base "STATS" in a test directory, with a flat input IN and a flat
// output OUT. Tests create settings in base_, call prepare(), and then read back the call and the
// parameter file it names through call_. IN has the fields T, Y, X1, X2, ID, A, B, C and K; the
// names Z, Q, R and S in the tests stand for fields it lacks.
class StatSettings : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRData::registerLoaders();
        zyrRegisterStatisticsLoaders();
        // A fatal failure in SetUp makes googletest skip the test body, so tests may use base_,
        // in_ and out_ without checking them. TearDown still runs then.
        ASSERT_EQ(ZYRMiningBase::createObject("STATS", base_), 0);
        makeData(base_);
    }
    void TearDown() override {
        // Tests do not delete the settings they leave in the base; the base goes here, before the
        // parent fixture tears down. After reload() this is the loaded base, because reload() puts
        // the new pointer into the same member.
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    // Builds IN and OUT from flat files. Every column is two characters wide with one blank after
    // it, so the start moves by three: T is 1 to 2, Y is 4 to 5, C is 22 to 23 and K is 25 to 26.
    // The rows below must keep this spacing, or the fields read the wrong characters.
    void makeData(ZYRMiningBase* base) {
        std::vector<ZYRTestColumn> columns;
        long at = 1;
        for (const char* name : {"T", "Y", "X1", "X2", "ID", "A", "B", "C"}) {
            // The second value is the field type: 4 for the columns that hold digits, 0 for K
            // further down, whose rows hold the letters aa and bb.
            columns.push_back({name, 4, at, at + 1});
            at += 3;
        }
        columns.push_back({"K", 0, at, at + 1});
        ZYRDataTable in = zyrTestFlatTable(
            root_ + "/in.dat", "01 02 03 04 05 06 07 08 aa\n02 03 04 05 06 07 08 09 bb\n", columns);
        ZYRDataTable out = zyrTestFlatTable(root_ + "/out.dat", "00\n", {{"F", 4, 1, 2}});
        ASSERT_EQ(ZYRData::createObject("IN", base, in, 0, in_), 0);
        ASSERT_EQ(ZYRData::createObject("OUT", base, out, 0, out_), 0);
    }

    // Prepares a run as a start asking for four processes does.
    short prepare(ZYRStatisticsSettings* s, ZYROutputInfoSet* given = nullptr) {
        // Without a set from the caller the run gets an empty one. A caller passes its own to see
        // what prepareRun adds to it, or to fill it beforehand and so simulate the output of an
        // earlier step.
        ZYROutputInfoSet local;
        ZYROutputInfoSet& info = given != nullptr ? *given : local;
        // Both texts are reset so that nothing from an earlier run remains. An empty call_ after a
        // refusal therefore shows that no call was built, and the "x" in copy_ shows whether
        // prepareRun overwrote it.
        call_.clear();
        copy_ = "x";
        return s->prepareRun(call_, copy_, info, 4, 0, {}, "", "", "", s->getClassType());
    }
    // The parameter file of the call "zyrstats  <P> <m>", or of
    // "zyrsort <S> zyrstats <P> <m>" when ordered-by fields sort a flat file.
    std::string parameterFile() const {
        // Takes the last but one word of the call. In "zyrstats  /d/p.par 5" the last blank is at
        // 18 and the one before it at 9, so substr(10, 8) gives "/d/p.par". This needs a path
        // without blanks. After a refused run call_ is empty and the result is empty too.
        const size_t blank = call_.rfind(' ');
        const size_t before = call_.rfind(' ', blank - 1);
        return call_.substr(before + 1, blank - before - 1);
    }
    // The sort driver's call in front of the program for the method.
    std::string sortedCall(const std::string& method) const {
        // The control file has the name of the parameter file with its last four characters
        // replaced: "/d/p.par" gives "/d/p.srt". The path itself comes out of call_, so comparing
        // call_ with this text checks the form of the call and the method number, not where the
        // file lies. The sorted call has one blank after zyrstats, the unsorted one has two.
        const std::string par = parameterFile();
        return "zyrsort " + par.substr(0, par.size() - 4) + ".srt zyrstats " + par + " " + method;
    }
    // Returns the parameter file from the keyword's line to the end of the file. The keyword must
    // fill a whole line and cannot be the first line, since a line feed is searched in front of
    // it; at + 1 then drops that line feed. Because the text runs to the end, comparing it whole
    // also proves that nothing follows the function part.
    std::string fromKeyword(const std::string& keyword) const {
        const std::string text = read(parameterFile());
        const size_t at = text.find("\n" + keyword + "\n");
        return at == std::string::npos ? "<no keyword>" : text.substr(at + 1);
    }
    std::string resultFile(const std::string& name) const {
        ZYRResult* result = nullptr;
        ZYRGetElement(base_, name, result);
        return result == nullptr ? "<none>" : result->getFileName();
    }
    // Puts a result of the given type into the base. Settings refer to it by name, so most callers
    // drop the pointer. The type matters: regression and factor settings refuse a training result
    // of the other kind with 7245 and 7338.
    ZYRResult* trainingResult(const std::string& name, ZYR_ResultType type) {
        auto* result = new ZYRTestResult(base_, name, root_ + "/" + name + ".res");
        result->setResultType(type);
        return result;
    }
    // Ends every entry with a line feed, the last one included, as the parameter files and the
    // mining-base texts do. An empty entry thus becomes an empty line and is still compared.
    static std::string lines(std::initializer_list<std::string> all) {
        std::string text;
        for (const std::string& line : all)
            text += line + "\n";
        return text;
    }
    // Severity of the pending exception, or 0 when there is none. Tests need it because a warning
    // can be pending although the call returned 0.
    static short severity() {
        return ZYRBase::pcvException == nullptr ? 0 : ZYRBase::pcvException->getSeverity();
    }

    // Deleted in TearDown and replaced by reload().
    ZYRMiningBase* base_ = nullptr;
    // These two belong to the base made in SetUp. After reload() that base is gone, so tests must
    // then take the data objects from the loaded settings, for example through get().
    ZYRData* in_ = nullptr;
    ZYRData* out_ = nullptr;
    // Written by prepare(). The helpers that read the parameter file follow call_, so they see the
    // file of the latest prepared run and nothing older.
    std::string call_, copy_;
};

// Creates regression settings without selections and with origin 0. The code goes out through rc
// and the object through the return value, since a warning (rc 1) still yields an object. Tests
// that keep several objects in one base pass different names, because they are looked up by name.
ZYRStatLinearRegression* makeLin(short& rc, ZYRMiningBase* base, ZYRData* in, ZYR_UseMode mode,
                                 ZYRData* out, const ZYRStringList& additional,
                                 const std::string& dependent, const ZYRStringList& independent,
                                 double level, long lag, const std::string& training,
                                 const ZYRStringList& orderedBy = {"T"},
                                 const std::string& name = "L") {
    ZYRStatLinearRegression* lin = nullptr;
    rc =
        ZYRStatLinearRegression::createObject(name, base, in, {}, orderedBy, mode, out, additional,
                                              dependent, independent, 0, level, lag, training, lin);
    return lin;
}

// --- function parts ---

TEST_F(StatSettings, LinearRegressionFunctionPartsInTheThreeModes) {
    short rc = 0;
    // Z is not a field of IN, so the run goes on with X1 and X2 alone. The expected count 3 below
    // is Y, X1 and X2.
    ZYRStatLinearRegression* lin = makeLin(rc, base_, in_, ZYR_USE_TRAINING, out_, {"ID"}, "Y",
                                           {"X1", "X2", "Z"}, 0.95, 1, "");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(lin->setResultName("LR", 0), 0);
    ZYROutputInfoSet info;
    ASSERT_EQ(prepare(lin, &info), 0);
    // T orders a flat file, so the sort driver stands in front of the program; linear regression
    // is method 5.
    EXPECT_EQ(call_, sortedCall("5"));
    EXPECT_EQ(copy_, "");
    // In order: the mode, the ordered-by count and field, the count of dependent plus independent
    // fields with their names, origin 0, level 0.95, lag 1, the result file, the seven output
    // names and the count of additional fields with their names. The program reads by position, so
    // an extra or dropped line would shift everything after it.
    EXPECT_EQ(fromKeyword("LinearRegression"), lines({"LinearRegression",
                                                      "training",
                                                      "1",
                                                      "T",
                                                      "3",
                                                      "Y",
                                                      "X1",
                                                      "X2",
                                                      "0",
                                                      "0.95",
                                                      "1",
                                                      resultFile("LR"),
                                                      "FITTED",
                                                      "RESIDUAL",
                                                      "STDRESIDUAL",
                                                      "LOWMEAN",
                                                      "UPPMEAN",
                                                      "LOWINDIVIDUAL",
                                                      "UPPINDIVIDUAL",
                                                      "1",
                                                      "ID"}));
    // The run adds the output under "I" and the data name. The entry holds the file name that the
    // header must repeat as output-parameter-file.
    auto out = info.find(ZYROutputInfo("IOUT"));
    ASSERT_NE(out, info.end());
    const std::string text = read(parameterFile());
    // Ending the searched text with the keyword also proves that the output part stands directly
    // in front of the function part.
    EXPECT_NE(text.find(lines({"output", "OUT", "datatype UVXFILE",
                               "output-parameter-file " + out->ivName, root_ + "/out.dat",
                               "LinearRegression"})),
              std::string::npos)
        << text;
    // Owner only: the data-source part may hold a password.
    struct stat st {};
    ASSERT_EQ(::stat(parameterFile().c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The run list holds what was used in this run, so Z is gone from it.
    EXPECT_EQ(lin->getIndependentRun(), (ZYRStringList{"X1", "X2"}));

    // Test mode: the training result's file follows the result file.
    trainingResult("TR", ZYR_STAT_LINEAR_REGRESSION_RESULT);
    // The dependent field Z does not exist in IN, yet test mode accepts it and still writes and
    // counts it: the 2 in the part below is Z and X1. The empty ordered-by list gives the 0 after
    // the mode.
    ZYRStatLinearRegression* test =
        makeLin(rc, base_, in_, ZYR_USE_TEST, nullptr, {}, "Z", {"X1"}, 0, 0, "TR", {}, "LT");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(test->setResultName("LTR", 0), 0);
    ASSERT_EQ(prepare(test), 0) << number();
    std::string part = fromKeyword("LinearRegression");
    EXPECT_NE(part.find(lines({"test", "0", "2", "Z", "X1", "0", "0", "0", resultFile("LTR"),
                               root_ + "/TR.res", "FITTED"})),
              std::string::npos)
        << part;

    // Application mode: no named result; the result file is the run's own.
    ZYRStatLinearRegression* app =
        makeLin(rc, base_, in_, ZYR_USE_APPLICATION, out_, {}, "Y", {"X1"}, 0, 0, "TR", {}, "LA");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(app->setResultName("LAR", 0), 0);
    ASSERT_EQ(prepare(app), 0);
    part = fromKeyword("LinearRegression");
    EXPECT_NE(part.find(lines({"application", "0", "2", "Y", "X1", "0", "0", "0",
                               app->getResultPointer()->getFileName(), root_ + "/TR.res"})),
              std::string::npos)
        << part;
    // setResultName accepted the name LAR, but preparing an application run registers no result
    // under it.
    EXPECT_EQ(resultFile("LAR"), "<none>");
}

TEST_F(StatSettings, FunctionPartsOfTheOtherFive) {
    // Each number is passed so that its place can be recognised: three fields, diagonal 1, choice
    // 2, percentage 0, count 2, rotation 1, structure 0. Then come the result file, the default
    // prefix FACT_ and 0 additional fields.
    ZYRStatFactorAnalysis* fac = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TRAINING, nullptr,
                                                  {}, {"A", "B", "C"}, ZYR_StDiagonalChange(1),
                                                  ZYR_StHowNumberOfFactor(2), 0, 2,
                                                  ZYR_StFactorRotation(1), 0, "", fac),
              0);
    ASSERT_EQ(fac->setResultName("FR", 0), 0);
    ASSERT_EQ(prepare(fac), 0);
    // Factor analysis has no ordered-by fields, so there is no sort driver and the call keeps its
    // two blanks after zyrstats.
    EXPECT_EQ(call_, "zyrstats  " + parameterFile() + " 1");
    EXPECT_EQ(fromKeyword("FactorAnalysis"),
              lines({"FactorAnalysis", "training", "3", "A", "B", "C", "1", "2", "0", "2", "1", "0",
                     resultFile("FR"), "FACT_", "0"}));

    // No result name is set here, so the expected file is taken from the settings' own result
    // pointer.
    ZYRStatPrinComAnalysis* pri = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("P", base_, in_, {}, nullptr, {}, {"A", "B"},
                                                   ZYR_StPrinComFrom(0), pri),
              0);
    ASSERT_EQ(prepare(pri), 0);
    EXPECT_EQ(call_, "zyrstats  " + parameterFile() + " 2");
    const std::string d = pri->getResultPointer()->getFileName();
    EXPECT_EQ(fromKeyword("PrincipalComponent"),
              lines({"PrincipalComponent", "2", "A", "B", "0", d, "COMP_", "0"}));
    // An empty prefix without output data is an empty line.
    ASSERT_EQ(pri->update("P", in_, {}, nullptr, {}, {"A", "B"}, ZYR_StPrinComFrom(7), ""), 0);
    ASSERT_EQ(prepare(pri), 0);
    EXPECT_EQ(fromKeyword("PrincipalComponent"),
              lines({"PrincipalComponent", "2", "A", "B", "7",
                     pri->getResultPointer()->getFileName(), "", "0"}));

    // Y is written twice: first as the dependent field, then among the output columns between
    // PERIOD and FITTED. The 0, 12 and 12 are the curve type, the forecast periods and the
    // seasonal periods.
    ZYRStatUnivariateCurve* uni = nullptr;
    ASSERT_EQ(ZYRStatUnivariateCurve::createObject("U", base_, in_, {}, {"T"}, out_, {}, "Y",
                                                   ZYR_StCurveType(0), 12, 12, uni),
              0);
    ASSERT_EQ(prepare(uni), 0);
    EXPECT_EQ(call_, sortedCall("6"));
    EXPECT_EQ(
        fromKeyword("UnivariateCurveFit"),
        lines({"UnivariateCurveFit", "Y", "1", "T", "0", "12", "12",
               uni->getResultPointer()->getFileName(), "PERIOD", "Y", "FITTED", "RESIDUAL", "0"}));
    // A curve type outside 0 to 6 goes into the file unchanged.
    ASSERT_EQ(uni->update("U", in_, {}, {"T"}, out_, {}, "Y", ZYR_StCurveType(7), 12, 12, "PERIOD",
                          "FITTED", "RESIDUAL"),
              0);
    ASSERT_EQ(prepare(uni), 0);
    // The 27 characters are the keyword with its line feed (19) and four lines of two characters
    // each, so the comparison stops right after the curve type.
    EXPECT_EQ(fromKeyword("UnivariateCurveFit").substr(0, 27), "UnivariateCurveFit\nY\n1\nT\n7\n");

    // Two files are written for this class: the run's own result directly after the keyword and
    // the named result MR at the end. The three flags keep their values, the -1 included.
    ZYRStatCorrMatrices* cma = nullptr;
    ASSERT_EQ(ZYRStatCorrMatrices::createObject("M", base_, in_, {}, {"A", "B"}, 1, 0, -1, cma), 0);
    ASSERT_EQ(cma->setResultName("MR", 0), 0);
    ASSERT_EQ(prepare(cma), 0);
    EXPECT_EQ(call_, "zyrstats  " + parameterFile() + " 4");
    EXPECT_EQ(fromKeyword("CorrMatrices"),
              lines({"CorrMatrices", cma->getResultPointer()->getFileName(), "2", "A", "B", "1",
                     "0", "-1", resultFile("MR")}));

    // The last two lines are the own file and the named result's file. Without a result name the
    // own file fills both places, so the program still finds the same number of lines; after
    // setResultName only the second one changes.
    ZYRStatCrossCorrelation* cro = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X", base_, in_, {}, {"T"}, "A", "B", 5, cro),
              0);
    ASSERT_EQ(prepare(cro), 0);
    EXPECT_EQ(call_, sortedCall("3"));
    const std::string own = cro->getResultPointer()->getFileName();
    EXPECT_EQ(fromKeyword("CrossCorrelation"),
              lines({"CrossCorrelation", "1", "T", "A", "B", "5", own, own}));
    ASSERT_EQ(cro->setResultName("XR", 0), 0);
    ASSERT_EQ(prepare(cro), 0);
    EXPECT_EQ(fromKeyword("CrossCorrelation"),
              lines({"CrossCorrelation", "1", "T", "A", "B", "5",
                     cro->getResultPointer()->getFileName(), resultFile("XR")}));
}

// The ordered-by fields order a relational input by its query and a flat
// file by the sort driver, which reads the control file the header names.
TEST_F(StatSettings, OrderedByFieldsInTheHeader) {
    // Describes a database table with three fields. The set is only the source for building the
    // table.
    ZYRDataFieldSet set;
    short rc = 0;
    for (const char* name : {"T", "Y", "X1"})
        set[name] = new ZYRDataField(rc, name, 4);
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", set);
    // The test allocated these fields and frees them once the table is built. Everything after
    // this line works with the table and no longer with the set.
    zyrDeleteFields(set);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t(rc, &table, {});
    ASSERT_EQ(rc, 0);
    ZYRData* db = nullptr;
    ASSERT_EQ(ZYRData::createObject("DB", base_, t, 0, db), 0);
    ZYRStatLinearRegression* overTable =
        makeLin(rc, base_, db, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0.95, 1, "");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(prepare(overTable), 0) << number();
    // Kept in a variable because the second run below changes call_, and with it the file that
    // parameterFile() names.
    const std::string header = read(parameterFile());
    // The relational run leaves the ordering to its query, so the clause stands in the header.
    EXPECT_NE(header.find("orderClause 1\nORDER BY \"T\" ASC\n"), std::string::npos) << header;

    ZYRStatLinearRegression* overFile = makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y",
                                                {"X1"}, 0.95, 1, "", {"T"}, "LF");
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(prepare(overFile), 0) << number();
    EXPECT_EQ(call_, sortedCall("5"));
    // Looks at the header of the table run, kept from above: no sort driver is mentioned there.
    EXPECT_EQ(header.find("zyrsort"), std::string::npos);
    // The control file lies beside the parameter file with .srt in place of the last four
    // characters. It must name the flat file to be sorted.
    const std::string control =
        read(parameterFile().substr(0, parameterFile().size() - 4) + ".srt");
    EXPECT_NE(control.find(root_ + "/in.dat"), std::string::npos) << control;
}

// --- field handling ---

TEST_F(StatSettings, FieldHandlingOfARun) {
    // Runs with fields that IN lacks. A field the function cannot do without refuses the run with
    // -2, while lists are cut down to the fields that exist. Each class has its own message
    // numbers for this.
    short rc = 0;
    // A training run needs the dependent field; a test run does not.
    ZYRStatLinearRegression* lin =
        makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Z", {"X1"}, 0.95, 1, "");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(prepare(lin), -2);
    EXPECT_EQ(number(), 7262);
    // A refused run leaves the call empty, so nothing could be started from it.
    EXPECT_EQ(call_, "");
    trainingResult("TR", ZYR_STAT_LINEAR_REGRESSION_RESULT);
    ZYRStatLinearRegression* test =
        makeLin(rc, base_, in_, ZYR_USE_TEST, nullptr, {}, "Z", {"X1"}, 0, 0, "TR", {}, "LT");
    EXPECT_EQ(prepare(test), 0);
    // None of the independent fields exists. With one existing field the run would go on, as Z
    // beside X1 and X2 shows in the function-part test.
    ZYRStatLinearRegression* none = makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y",
                                            {"Q", "R"}, 0.95, 1, "", {"T"}, "L2");
    EXPECT_EQ(prepare(none), -2);
    EXPECT_EQ(number(), 7263);
    // No ordered-by field exists: a warning, count 0 and no sort keys.
    ZYRStatLinearRegression* unordered = makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y",
                                                 {"X1"}, 0.95, 1, "", {"Q"}, "L3");
    // The return code stays 0 although a warning is pending; only number() and severity() show it.
    EXPECT_EQ(prepare(unordered), 0);
    EXPECT_EQ(number(), 7264);
    EXPECT_EQ(severity(), 1);
    // The 30 characters are the keyword (17), the mode (9) and two lines of two characters: 0
    // ordered-by fields, then 2 for Y and X1.
    EXPECT_EQ(fromKeyword("LinearRegression").substr(0, 30), "LinearRegression\ntraining\n0\n2\n");
    EXPECT_EQ(read(parameterFile()).find("sort"), std::string::npos);

    ZYRStatUnivariateCurve* uni = nullptr;
    ASSERT_EQ(ZYRStatUnivariateCurve::createObject("U", base_, in_, {}, {}, nullptr, {}, "Z",
                                                   ZYR_StCurveType(0), 0, 0, uni),
              0);
    EXPECT_EQ(prepare(uni), -2);
    EXPECT_EQ(number(), 7295);

    // Two selected fields of which one exists: prepared with that one.
    ZYRStatFactorAnalysis* fac = nullptr;
    // Creation accepts the names A and Q without looking at the input; the existence of the fields
    // is checked when a run is prepared.
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TRAINING, nullptr,
                                                  {}, {"A", "Q"}, ZYR_StDiagonalChange(0),
                                                  ZYR_StHowNumberOfFactor(0), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "", fac),
              0);
    EXPECT_EQ(prepare(fac), 0);
    // One remaining field is enough for a run, whereas creating the settings with a single
    // selected field is refused with 7212.
    EXPECT_EQ(fac->getSelectedRun(), (ZYRStringList{"A"}));
    ASSERT_EQ(fac->update("F", in_, {}, ZYR_USE_TRAINING, nullptr, {}, {"Q", "R"},
                          ZYR_StDiagonalChange(0), ZYR_StHowNumberOfFactor(0), 0, 0,
                          ZYR_StFactorRotation(0), 0, "", "FACT_"),
              0);
    EXPECT_EQ(prepare(fac), -2);
    EXPECT_EQ(number(), 7341);
    ZYRStatPrinComAnalysis* pri = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("P", base_, in_, {}, nullptr, {}, {"Q", "R"},
                                                   ZYR_StPrinComFrom(0), pri),
              0);
    EXPECT_EQ(prepare(pri), -2);
    EXPECT_EQ(number(), 7362);

    // The first variable decides first, whatever the second is.
    for (const char* second : {"B", "Q"}) {
        // The name is built from the second field, giving XB and XQ, so the two objects do not
        // share a name in the base.
        ZYRStatCrossCorrelation* cro = nullptr;
        ASSERT_EQ(ZYRStatCrossCorrelation::createObject(std::string("X") + second, base_, in_, {},
                                                        {}, "Q", second, 1, cro),
                  0);
        EXPECT_EQ(prepare(cro), -2);
        EXPECT_EQ(number(), 7237) << second;
    }
    ZYRStatCrossCorrelation* cro = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X2", base_, in_, {}, {}, "A", "Q", 1, cro), 0);
    EXPECT_EQ(prepare(cro), -2);
    EXPECT_EQ(number(), 7238);
    // The correlation matrices only warn.
    ZYRStatCorrMatrices* cma = nullptr;
    ASSERT_EQ(ZYRStatCorrMatrices::createObject("M", base_, in_, {}, {"Q", "R"}, 1, 0, 0, cma), 0);
    // None of the selected fields exists, yet this class returns 0 and leaves 7382 pending, where
    // factor analysis and principal components refuse with -2.
    EXPECT_EQ(prepare(cma), 0);
    EXPECT_EQ(number(), 7382);

    // Additional output fields of which none exists: a warning, count 0.
    ZYRStatPrinComAnalysis* scores = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("PS", base_, in_, {}, out_, {"Q"}, {"A", "B"},
                                                   ZYR_StPrinComFrom(0), scores),
              0);
    EXPECT_EQ(prepare(scores), 0);
    EXPECT_EQ(number(), 7363);
    const std::string part = fromKeyword("PrincipalComponent");
    // Nine characters: a line feed, COMP_ with its line feed, and the count 0 with its line feed.
    // The end of the file shows that no field name follows the count.
    EXPECT_EQ(part.substr(part.size() - 9), "\nCOMP_\n0\n");
}

// Additional fields need output data to go to. Creating settings with such fields but without
// output is a warning: the object exists and is valid, and a run simply drops the fields.
TEST_F(StatSettings, AdditionalFieldsWithoutOutputData) {
    short rc = 0;
    ZYRStatLinearRegression* lin =
        makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {"ID"}, "Y", {"X1"}, 0.95, 1, "");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(number(), 1568);
    ASSERT_NE(lin, nullptr);
    // The code 1 belongs to the creation alone; the object itself reports 0 afterwards.
    EXPECT_EQ(lin->checkRc(), 0);
    EXPECT_EQ(prepare(lin), 0);
    EXPECT_TRUE(lin->getAdditionalRun().empty());
    const std::string part = fromKeyword("LinearRegression");
    // The 17 characters are a line feed, UPPINDIVIDUAL (13) with its line feed, and the count 0
    // with its line feed.
    EXPECT_EQ(part.substr(part.size() - 17), "\nUPPINDIVIDUAL\n0\n");
}

// The numbers that the statistics program raises too carry its texts.
TEST_F(StatSettings, SharedNumbersCarryTheProgramsTexts) {
    // One refused creation: the message number it must raise, the creation itself and a part of
    // the text expected for that number.
    struct Case {
        long message;
        std::function<short(ZYRMiningBase*, ZYRData*)> make;
        const char* text;
    };
    // Each creation breaks one rule and keeps the other values valid: lag -1, seasonal periods 1
    // and forecast periods 100. In the calls of the curve class the forecast comes before the
    // seasonal number.
    const Case cases[] = {
        {7241,
         [](ZYRMiningBase* b, ZYRData* in) {
             short rc = 0;
             makeLin(rc, b, in, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0.95, -1, "");
             return rc;
         },
         "The Durbin-Watson lag is not valid"},
        {7281,
         [](ZYRMiningBase* b, ZYRData* in) {
             ZYRStatUnivariateCurve* u = nullptr;
             return ZYRStatUnivariateCurve::createObject("U", b, in, {}, {}, nullptr, {}, "Y",
                                                         ZYR_StCurveType(0), 0, 1, u);
         },
         "The number of seasonal periods must be 0 or from 2 to 99."},
        {7282,
         [](ZYRMiningBase* b, ZYRData* in) {
             ZYRStatUnivariateCurve* u = nullptr;
             return ZYRStatUnivariateCurve::createObject("U", b, in, {}, {}, nullptr, {}, "Y",
                                                         ZYR_StCurveType(0), 100, 0, u);
         },
         "The number of forecast periods is negative or too large."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.make(base_, in_), -1) << c.message;
        EXPECT_EQ(number(), c.message);
        std::string text;
        ZYR_ExceptionType kind;
        long n = 0;
        ZYRBase::pcvException->get(kind, n, text);
        // The text is searched rather than compared whole, so anything the message has around the
        // sentence does not matter.
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

TEST_F(StatSettings, InputOfAnEarlierSequenceElementIsNotChecked) {
    short rc = 0;
    // Z, Q and S are all unknown to IN. With an empty output set this run would be refused for Z
    // with 7262.
    ZYRStatLinearRegression* lin =
        makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Z", {"Q"}, 0.95, 1, "", {"S"});
    ASSERT_EQ(rc, 0);
    ZYRStatCrossCorrelation* cro = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X", base_, in_, {}, {"S"}, "Q", "R", 2, cro),
              0);
    ZYRStatFactorAnalysis* fac = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TRAINING, nullptr,
                                                  {}, {"Q", "R"}, ZYR_StDiagonalChange(0),
                                                  ZYR_StHowNumberOfFactor(0), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "", fac),
              0);
    // The key is "I" and the name of the input data, as IOUT was for the output. An entry for IN
    // says that an earlier step writes this input, so its fields cannot be looked up yet and the
    // names are taken as given.
    ZYROutputInfoSet info{ZYROutputInfo("IIN", "earlier.out")};
    EXPECT_EQ(prepare(lin, &info), 0) << number();
    // The 38 characters cover the keyword (17), the mode (9) and six lines of two characters: one
    // ordered-by field S, two fields Z and Q, and origin 0. No name has been dropped.
    EXPECT_EQ(fromKeyword("LinearRegression").substr(0, 38),
              "LinearRegression\ntraining\n1\nS\n2\nZ\nQ\n0\n");
    EXPECT_EQ(prepare(cro, &info), 0) << number();
    EXPECT_EQ(fromKeyword("CrossCorrelation").substr(0, 27), "CrossCorrelation\n1\nS\nQ\nR\n2\n");
    EXPECT_EQ(prepare(fac, &info), 0) << number();
    // Both unknown names stay in the run list. Without the entry for IN the same selection ends
    // with 7341.
    EXPECT_EQ(fac->getSelectedRun(), (ZYRStringList{"Q", "R"}));
}

// --- refusals ---

struct Refusal {
    // Printed when the case fails, since the table runs in one loop.
    const char* what;
    // Creates the settings with the base, the input and the output, and returns the code. It must
    // not leave an object behind, or the next case would meet its name.
    std::function<short(ZYRMiningBase*, ZYRData*, ZYRData*)> make;
    // 0 for accepted values, 1 for a warning with an object, -1 for a refusal.
    short rc;
    // 0 means that no message may be pending after the creation.
    long message;
    // The first text put into the message, such as the offending name; empty when the message
    // carries none.
    const char* insert;
};

// Runs tables of creations. The template takes any case type that has what, rc, message and
// insert, so a class with many parameters can have its own row type; the second run() serves rows
// that carry their creation themselves.
class StatRefusals : public StatSettings {
protected:
    // Each case's creation (make) must end with its code, its message and
    // its first insert; a warning or error has the code's severity.
    template <class Case, class Make> void run(const std::vector<Case>& cases, Make make) {
        for (const Case& c : cases) {
            // Removes the message of the case before. Otherwise an accepted case, which expects
            // number 0, would still see the refusal above it.
            ZYRException::clear(ZYRBase::pcvException);
            EXPECT_EQ(make(c), c.rc) << c.what;
            EXPECT_EQ(number(), c.message) << c.what;
            if (c.message != 0) {
                // A refusal with -1 has severity -1, a warning with 1 has severity 1. Accepted
                // cases have no exception to ask.
                EXPECT_EQ(severity(), c.rc < 0 ? c.rc : 1) << c.what;
            }
            EXPECT_EQ(insert(), c.insert) << c.what;
        }
    }
    void run(const std::vector<Refusal>& table) {
        run(table, [this](const Refusal& r) { return r.make(base_, in_, out_); });
    }
};

// Tries one creation and returns its code only. The ordered-by field is fixed to T and the origin
// to 0, since no row varies them.
short lin(
    ZYRMiningBase* b, ZYRData* in, ZYR_UseMode mode, ZYRData* out, const ZYRStringList& additional,
    const std::string& dependent, const ZYRStringList& independent, double level, long lag,
    const std::string& training,
    const ZYRStatLinearRegression::OutputNames& names = ZYRStatLinearRegression::cvDefaultNames,
    const std::string& name = "L") {
    ZYRStatLinearRegression* o = nullptr;
    const short rc = ZYRStatLinearRegression::createObject(name, b, in, {}, {"T"}, mode, out,
                                                           additional, dependent, independent, 0,
                                                           level, lag, training, o, names);
    // Codes from 0 up mean that an object exists, a warning included. Deleting it frees the name L
    // for the next row; after a refusal there is nothing to delete.
    if (rc >= 0)
        delete o;
    return rc;
}

// One creation of linear-regression settings: the values a case sets.
struct LinCase {
    // The first twelve values are written in every row. The last three have defaults and stand at
    // the end, so a row can leave them out.
    const char* what;
    ZYR_UseMode mode;
    // True passes the output data OUT, false a null pointer. Rows cannot hold the pointer itself
    // as a plain value, so the creating lambda makes the choice.
    bool output;
    ZYRStringList additional;
    std::string dependent;
    ZYRStringList independent;
    double level;
    long lag;
    std::string training;
    short rc;
    long message;
    const char* insert;
    ZYRStatLinearRegression::OutputNames names = ZYRStatLinearRegression::cvDefaultNames;
    std::string name = "L";
    // False passes a null input instead of IN.
    bool input = true;
};

// Tries both sides of each limit: the levels 0.5 and 0.9999 pass, 0.49 and 0.99995 are refused
// with 7242. Level, lag and dependent field are checked for training; the test-mode row passes
// with level 0, lag -1 and no dependent field. The output names are checked only when there is
// output data.
TEST_F(StatRefusals, LinearRegression) {
    // One result of the right type and one of the wrong type. The wrong type and the unknown name
    // NO are refused with the same number 7245, the name being the insert.
    trainingResult("TR", ZYR_STAT_LINEAR_REGRESSION_RESULT);
    trainingResult("FR", ZYR_STAT_FACTOR_ANALYSIS_RESULT);
    // Replaces the first output name. Together with the last one, replaced below, it covers both
    // ends of the list: index 0 gives 7248 for an empty and 7249 for a repeated name, index 6
    // gives 7260 and 7261.
    auto fitted = [](const std::string& n) {
        auto names = ZYRStatLinearRegression::cvDefaultNames;
        names[0] = n;
        return names;
    };
    auto upper = [](const std::string& n) {
        auto names = ZYRStatLinearRegression::cvDefaultNames;
        // Index 6 is UPPINDIVIDUAL, the seventh and last of the default names.
        names[6] = n;
        return names;
    };
    const auto TRAINING = ZYR_USE_TRAINING;
    // googletest also defines TEST as a macro, but one with parameters. The preprocessor expands
    // such a macro only before an opening parenthesis, so this name must not be followed by one.
    const auto TEST = ZYR_USE_TEST;
    const auto DefaultNames = ZYRStatLinearRegression::cvDefaultNames;
    // clang-format off
    run(std::vector<LinCase>{
        {"level 0.5", TRAINING, false, {}, "Y", {"X1"}, 0.5, 0, "", 0, 0, ""},
        {"level 0.9999", TRAINING, false, {}, "Y", {"X1"}, 0.9999, 0, "", 0, 0, ""},
        {"level 0.49", TRAINING, false, {}, "Y", {"X1"}, 0.49, 0, "", -1, 7242, ""},
        {"level 0.99995", TRAINING, false, {}, "Y", {"X1"}, 0.99995, 0, "", -1, 7242, ""},
        {"no independent field", TRAINING, false, {}, "Y", {}, 0.95, 0, "", -1, 7212, ""},
        {"no dependent field", TRAINING, false, {}, "", {"X1"}, 0.95, 0, "", -1, 7247, ""},
        {"negative lag", TRAINING, false, {}, "Y", {"X1"}, 0.95, -1, "", -1, 7241, ""},
        {"level unchecked in test", TEST, false, {}, "", {"X1"}, 0, -1, "TR", 0, 0, ""},
        {"application without output", ZYR_USE_APPLICATION, false, {}, "Y", {"X1"}, 0, 0, "TR",
         -1, 7244, ""},
        {"factor result as training", TEST, false, {}, "Y", {"X1"}, 0, 0, "FR", -1, 7245, "FR"},
        {"missing training result", TEST, false, {}, "Y", {"X1"}, 0, 0, "NO", -1, 7245, "NO"},
        {"empty fitted name", TRAINING, true, {}, "Y", {"X1"}, 0.95, 0, "", -1, 7248, "",
         fitted("")},
        {"fitted among additional", TRAINING, true, {"ID"}, "Y", {"X1"}, 0.95, 0, "", -1, 7249,
         "ID", fitted("ID")},
        {"fitted among additional, no output", TRAINING, false, {"ID"}, "Y", {"X1"}, 0.95, 0, "",
         1, 1568, "", fitted("ID")},
        {"empty upper individual", TRAINING, true, {}, "Y", {"X1"}, 0.95, 0, "", -1, 7260, "",
         upper("")},
        {"upper individual among additional", TRAINING, true, {"B"}, "Y", {"X1"}, 0.95, 0, "",
         -1, 7261, "B", upper("B")},
        {"empty name", TRAINING, false, {}, "Y", {"X1"}, 0.95, 0, "", -1, 1001, "", DefaultNames,
         ""},
        {"no input", TRAINING, false, {}, "Y", {"X1"}, 0.95, 0, "", -1, 1200, "", DefaultNames,
         "L", false},
        {"line feed in a field", TRAINING, false, {}, "Y", {"X1\nX2"}, 0.95, 0, "", -1, 1017,
         "X1\nX2"},
        {"line feed in the training name", TRAINING, false, {}, "Y", {"X1"}, 0.95, 0, "T\rR", -1,
         1017, "T\rR"},
    }, [this](const LinCase& c) {
        // Turns the two switches of a row into pointers; the other values go through as written.
        return lin(base_, c.input ? in_ : nullptr, c.mode, c.output ? out_ : nullptr,
                   c.additional, c.dependent, c.independent, c.level, c.lag, c.training, c.names,
                   c.name);
    });
    // clang-format on
    // The catalogue texts of the shared numbers are the statistics program's.
    EXPECT_EQ(lin(base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y", {}, 0.95, 0, ""), -1);
    std::string text;
    ZYR_ExceptionType kind;
    long n = 0;
    ZYRBase::pcvException->get(kind, n, text);
    EXPECT_NE(text.find("Fewer than two fields can be used for the statistical function."),
              std::string::npos)
        << text;
}

// Tries one creation of factor-analysis settings. The choice comes as an int and is cast, so that
// a row can pass 3, which is refused with 7217. Diagonal, rotation and structure stay 0.
short fac(ZYRMiningBase* b, ZYRData* in, ZYR_UseMode mode, ZYRData* out,
          const ZYRStringList& selected, int choice, double percentage, long count,
          const std::string& training, const std::string& prefix = "FACT_") {
    ZYRStatFactorAnalysis* o = nullptr;
    const short rc = ZYRStatFactorAnalysis::createObject(
        "F", b, in, {}, mode, out, {}, selected, ZYR_StDiagonalChange(0),
        ZYR_StHowNumberOfFactor(choice), percentage, count, ZYR_StFactorRotation(0), 0, training, o,
        prefix);
    // As in lin(), an accepted object is deleted so that the name F is free for the next row.
    if (rc >= 0)
        delete o;
    return rc;
}

// One creation of factor-analysis settings: the values a case sets.
struct FacCase {
    const char* what;
    ZYR_UseMode mode;
    bool output;
    ZYRStringList selected;
    // Decides which of the next two values counts: 1 uses the percentage, 2 uses the count, and
    // with 0 both may be 0.
    int choice;
    double percentage;
    long count;
    std::string training;
    short rc;
    long message;
    const char* insert;
    std::string prefix = "FACT_";
};

// In application mode with choice 1 the percentage must be above 0 and at most 100: 100 passes, 0
// and 100.5 do not. With choice 2 the count may reach the number of selected fields, so 2 passes
// and 3 fails for A and B. A training object with percentage 0 is created all the same; its values
// are checked when it runs.
TEST_F(StatRefusals, FactorAnalysis) {
    trainingResult("FR", ZYR_STAT_FACTOR_ANALYSIS_RESULT);
    trainingResult("LR", ZYR_STAT_LINEAR_REGRESSION_RESULT);
    const ZYRStringList ab{"A", "B"};
    const auto TRAINING = ZYR_USE_TRAINING;
    const auto APPLICATION = ZYR_USE_APPLICATION;
    // clang-format off
    run(std::vector<FacCase>{
        {"one field", TRAINING, false, {"A"}, 0, 0, 0, "", -1, 7212, ""},
        {"percentage 100", APPLICATION, true, ab, 1, 100, 0, "FR", 0, 0, ""},
        {"percentage 0", APPLICATION, true, ab, 1, 0, 0, "FR", -1, 7335, ""},
        {"percentage 100.5", APPLICATION, true, ab, 1, 100.5, 0, "FR", -1, 7335, ""},
        {"count of the fields", APPLICATION, true, ab, 2, 0, 2, "FR", 0, 0, ""},
        {"count above the fields", APPLICATION, true, ab, 2, 0, 3, "FR", -1, 7336, ""},
        {"choice 3", APPLICATION, true, ab, 3, 0, 0, "FR", -1, 7217, ""},
        {"training: created unchecked", TRAINING, false, ab, 1, 0, 0, "", 0, 0, ""},
        {"application without output", APPLICATION, false, ab, 0, 0, 0, "FR", -1, 7339, ""},
        {"empty prefix with output", TRAINING, true, ab, 0, 0, 0, "", -1, 7340, "", ""},
        {"empty prefix without output", TRAINING, false, ab, 0, 0, 0, "", 0, 0, "", ""},
        {"regression result as training", APPLICATION, true, ab, 0, 0, 0, "LR", -1, 7338, "LR"},
        {"test mode accepted", ZYR_USE_TEST, false, ab, 0, 0, 0, "FR", 0, 0, ""},
        {"line feed in the prefix", TRAINING, false, ab, 0, 0, 0, "", -1, 1017, "F\n", "F\n"},
    }, [this](const FacCase& c) {
        return fac(base_, in_, c.mode, c.output ? out_ : nullptr, c.selected, c.choice,
                   c.percentage, c.count, c.training, c.prefix);
    });
    // clang-format on
}

TEST_F(StatRefusals, PrincipalComponentsCurveMatricesCrossCorrelation) {
    // The selected fields come before the additional ones here, the other way round than in
    // createObject. The rows below depend on this order.
    auto pri = [](ZYRMiningBase* b, ZYRData* in, ZYRData* out, ZYRStringList selected,
                  ZYRStringList additional, std::string prefix) {
        ZYRStatPrinComAnalysis* o = nullptr;
        const short rc = ZYRStatPrinComAnalysis::createObject(
            "P", b, in, {}, out, additional, selected, ZYR_StPrinComFrom(0), o, prefix);
        // Additional fields without output give the code 1 together with an object, so the test
        // must be for 0 and above, not for 0 alone.
        if (rc >= 0)
            delete o;
        return rc;
    };
    // Takes the forecast before the seasonal periods. The curve type is 6, the upper end of the
    // range 0 to 6. Additional fields and period name come last with defaults, as few rows need
    // them.
    auto uni = [](ZYRMiningBase* b, ZYRData* in, ZYRData* out, std::string dependent, long forecast,
                  long seasonal, ZYRStringList additional = {}, std::string period = "PERIOD") {
        ZYRStatUnivariateCurve* o = nullptr;
        const short rc =
            ZYRStatUnivariateCurve::createObject("U", b, in, {}, {}, out, additional, dependent,
                                                 ZYR_StCurveType(6), forecast, seasonal, o, period);
        if (rc >= 0)
            delete o;
        return rc;
    };
    // The three flags are ints, not bools, so that a row can pass -1. All zero is refused with
    // 7381, while 0, 0, -1 passes: a flag counts as set when it is not 0.
    auto cma = [](ZYRMiningBase* b, ZYRData* in, ZYRStringList fields, int f1, int f2, int f3) {
        ZYRStatCorrMatrices* o = nullptr;
        const short rc = ZYRStatCorrMatrices::createObject("M", b, in, {}, fields, f1, f2, f3, o);
        if (rc >= 0)
            delete o;
        return rc;
    };
    // The lag must be 1 or more. The row with lag 1 uses A for both fields and is accepted, so the
    // two may be the same.
    auto cro = [](ZYRMiningBase* b, ZYRData* in, std::string first, std::string second, long lag) {
        ZYRStatCrossCorrelation* o = nullptr;
        const short rc =
            ZYRStatCrossCorrelation::createObject("X", b, in, {}, {}, first, second, lag, o);
        if (rc >= 0)
            delete o;
        return rc;
    };
    // Each row captures its helper by value and ignores the output parameter where the case has
    // none. The limits are tried on both sides: seasonal periods 0, 2 and 99 pass, 1 and 100 fail;
    // forecast periods 0 and 99 pass, -1 and 100 fail.
    run({
        {"PRI one field",
         [pri](auto b, auto in, auto) { return pri(b, in, nullptr, {"A"}, {}, "COMP_"); }, -1, 7212,
         ""},
        {"PRI empty prefix with output",
         [pri](auto b, auto in, auto out) {
             return pri(b, in, out, {"A", "B"}, {}, "");
         },
         -1, 7361, ""},
        {"PRI additional without output",
         [pri](auto b, auto in, auto) {
             return pri(b, in, nullptr, {"A", "B"}, {"ID"}, "C_");
         },
         1, 1568, ""},
        {"UNI no dependent", [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "", 0, 0); },
         -1, 7294, ""},
        {"UNI seasonal 0", [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 0, 0); },
         0, 0, ""},
        {"UNI seasonal 2", [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 0, 2); },
         0, 0, ""},
        {"UNI seasonal 99",
         [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 99, 99); }, 0, 0, ""},
        {"UNI seasonal 1", [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 0, 1); },
         -1, 7281, ""},
        {"UNI seasonal 100",
         [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 0, 100); }, -1, 7281, ""},
        {"UNI forecast -1",
         [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", -1, 0); }, -1, 7282, ""},
        {"UNI forecast 100",
         [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 100, 0); }, -1, 7282, ""},
        {"UNI empty period with output",
         [uni](auto b, auto in, auto out) { return uni(b, in, out, "Y", 0, 0, {}, ""); }, -1, 7288,
         ""},
        {"UNI empty period without output",
         [uni](auto b, auto in, auto) { return uni(b, in, nullptr, "Y", 0, 0, {}, ""); }, 0, 0, ""},
        {"UNI period among additional",
         [uni](auto b, auto in, auto out) { return uni(b, in, out, "Y", 0, 0, {"ID"}, "ID"); }, -1,
         7289, "ID"},
        {"CMA one field", [cma](auto b, auto in, auto) { return cma(b, in, {"A"}, 1, 1, 1); }, -1,
         7212, ""},
        {"CMA no flag",
         [cma](auto b, auto in, auto) {
             return cma(b, in, {"A", "B"}, 0, 0, 0);
         },
         -1, 7381, ""},
        {"CMA flag -1",
         [cma](auto b, auto in, auto) {
             return cma(b, in, {"A", "B"}, 0, 0, -1);
         },
         0, 0, ""},
        {"CRO lag 1", [cro](auto b, auto in, auto) { return cro(b, in, "A", "A", 1); }, 0, 0, ""},
        {"CRO lag 0", [cro](auto b, auto in, auto) { return cro(b, in, "A", "B", 0); }, -1, 7234,
         ""},
        {"CRO lag -1", [cro](auto b, auto in, auto) { return cro(b, in, "A", "B", -1); }, -1, 7234,
         ""},
        {"CRO no second", [cro](auto b, auto in, auto) { return cro(b, in, "A", "", 3); }, -1, 7203,
         ""},
        {"CRO line feed", [cro](auto b, auto in, auto) { return cro(b, in, "A\n", "B", 3); }, -1,
         1017, "A\n"},
    });
}

TEST_F(StatSettings, TrainingFactorAnalysisChecksItsCountsWhenItRuns) {
    ZYRStatFactorAnalysis* f = nullptr;
    // Choice 1 with percentage 0 would be refused at creation in application mode. For training it
    // gets through, and the same number 7335 comes when the run is prepared, there with -1 and not
    // with the -2 of a field that does not exist.
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TRAINING, nullptr,
                                                  {}, {"A", "B"}, ZYR_StDiagonalChange(0),
                                                  ZYR_StHowNumberOfFactor(1), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "", f),
              0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(prepare(f), -1);
    EXPECT_EQ(number(), 7335);
    EXPECT_EQ(call_, "");
    std::string result, par, out, err, lst, trc, sts;
    // Asks the settings' own result for its file names. Since call_ is empty, parameterFile()
    // could not give the name. The other six names are only filled because the call needs them.
    f->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts);
    // The refusal must not leave a parameter file behind.
    EXPECT_FALSE(exists(par));
}

TEST_F(StatSettings, InvalidObjectsAndEmptyNames) {
    // A pointer that is not null and is never followed. It makes the check below meaningful: only
    // createObject can have set it to null.
    ZYRStatCorrMatrices* m = reinterpret_cast<ZYRStatCorrMatrices*>(1);
    EXPECT_EQ(ZYRStatCorrMatrices::createObject("", base_, in_, {}, {"A", "B"}, 1, 1, 1, m), -1);
    EXPECT_EQ(number(), 1001);
    EXPECT_EQ(m, nullptr);
    std::map<std::string, ZYRStatCorrMatrices*> all;
    // Asks the base for all settings of this class, to show that the refused creation registered
    // nothing.
    ASSERT_EQ(base_->getExtend(all), 0);
    EXPECT_TRUE(all.empty());

    // Objects made by the default constructor are not valid. checkRc answers with a number of the
    // class's own, 7380 here, while get and deleteObject refuse with the shared number 7207.
    ZYRStatCorrMatrices invalid;
    EXPECT_EQ(invalid.checkRc(), -2);
    EXPECT_EQ(number(), 7380);
    std::string name;
    ZYRMiningBase* b = nullptr;
    ZYRData* d = nullptr;
    Sel s;
    ZYRStringList f;
    int f1 = 0, f2 = 0, f3 = 0;
    EXPECT_EQ(invalid.get(name, b, d, s, f, f1, f2, f3), -2);
    EXPECT_EQ(number(), 7207);
    // The refusal also protects this test: the object lives on the stack and must not be destroyed
    // by deleteObject.
    EXPECT_EQ(invalid.deleteObject(), -2);
    EXPECT_EQ(number(), 7207);
    ZYRStatLinearRegression lin;
    EXPECT_EQ(lin.checkRc(), -2);
    EXPECT_EQ(number(), 7246);
    ZYRStatUnivariateCurve uni;
    EXPECT_EQ(uni.checkRc(), -2);
    EXPECT_EQ(number(), 7287);
    ZYRStatFactorAnalysis fa;
    EXPECT_EQ(fa.checkRc(), -2);
    EXPECT_EQ(number(), 7337);
    ZYRStatPrinComAnalysis pc;
    EXPECT_EQ(pc.checkRc(), -2);
    EXPECT_EQ(number(), 7360);
    ZYRStatCrossCorrelation cc;
    EXPECT_EQ(cc.checkRc(), -2);
    EXPECT_EQ(number(), 7236);
    // The keys of the six classes, three letters each, joined in the order of the calls. They are
    // available from objects that are not valid, too.
    EXPECT_EQ(lin.usesKey() + fa.usesKey() + pc.usesKey() + cc.usesKey() + invalid.usesKey() +
                  uni.usesKey(),
              "LINFACPRICROCMAUNI");
}

// --- mining-base texts ---

class StatTexts : public StatSettings {
protected:
    // The member lines: the object's text after its common part.
    static std::string memberLines(ZYRStatisticsSettings* s) {
        // A new stream takes the global locale. save() must write the same text under any locale,
        // so all is left as it is. saveCommon() is called directly here, so common gets the
        // classic locale; otherwise grouped digits could make the two beginnings differ.
        std::ostringstream all, common;
        common.imbue(std::locale::classic());
        EXPECT_EQ(s->save(all), 0);
        EXPECT_EQ(s->saveCommon(common), 0);
        const std::string text = all.str();
        // Checks that the whole text really starts with the common part before that many
        // characters are cut off.
        EXPECT_EQ(text.substr(0, common.str().size()), common.str());
        return text.substr(common.str().size());
    }
    // Saves the mining base, loads it again and hands it out.
    ZYRMiningBase* reload() {
        // Saves first, since everything not written is lost with the old base. Pointers to objects
        // of that base must not be used after this call.
        EXPECT_EQ(base_->save(), 0);
        delete base_;
        // If the load fails without setting the pointer, TearDown deletes null and not the old
        // base a second time.
        base_ = nullptr;
        EXPECT_EQ(ZYRMiningBase::load("STATS", base_), 0) << number();
        return base_;
    }
};

TEST_F(StatTexts, GoldenMemberLinesAndRoundTrips) {
    short rc = 0;
    // No result TRN exists. A training object accepts the name all the same and keeps it in its
    // text.
    ZYRStatLinearRegression* l =
        makeLin(rc, base_, in_, ZYR_USE_TRAINING, out_, {"ID"}, "Y", {"X1", "X2"}, 0.95, 1, "TRN");
    ASSERT_EQ(rc, 0);
    // This text differs from the parameter file: the mode is a number, 0 for training, and the
    // field count covers the independent fields only, so it is 2 here, with Y standing in front of
    // it.
    EXPECT_EQ(memberLines(l), lines({"0",
                                     "1",
                                     "T",
                                     "Y",
                                     "2",
                                     "X1",
                                     "X2",
                                     "0",
                                     "0.95",
                                     "1",
                                     "TRN",
                                     "FITTED",
                                     "RESIDUAL",
                                     "STDRESIDUAL",
                                     "LOWMEAN",
                                     "UPPMEAN",
                                     "LOWINDIVIDUAL",
                                     "UPPINDIVIDUAL",
                                     "1",
                                     "ID"}));
    // Neighbouring values differ where possible, so that two swapped lines would show. The empty
    // line after the two 1s is the training name that was not given.
    ZYRStatFactorAnalysis* f = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TRAINING, out_,
                                                  {"ID"}, {"A", "B", "C"}, ZYR_StDiagonalChange(2),
                                                  ZYR_StHowNumberOfFactor(1), 66.66667, 2,
                                                  ZYR_StFactorRotation(1), 1, "", f, "FX_"),
              0);
    EXPECT_EQ(memberLines(f), lines({"0", "3", "A", "B", "C", "2", "1", "66.66667", "2", "1", "1",
                                     "", "FX_", "1", "ID"}));
    ZYRStatPrinComAnalysis* p = nullptr;
    ASSERT_EQ(ZYRStatPrinComAnalysis::createObject("P", base_, in_, {}, out_, {"ID"}, {"A", "B"},
                                                   ZYR_StPrinComFrom(1), p, "PC_"),
              0);
    EXPECT_EQ(memberLines(p), lines({"2", "A", "B", "1", "PC_", "1", "ID"}));
    // The curve type 3, the forecast 4 and the seasonal number 12 are all different, which lets
    // the combined check after the reload tell them apart.
    ZYRStatUnivariateCurve* u = nullptr;
    ASSERT_EQ(ZYRStatUnivariateCurve::createObject("U", base_, in_, {}, {"T"}, out_, {"ID"}, "Y",
                                                   ZYR_StCurveType(3), 4, 12, u, "PE", "FI", "RE"),
              0);
    EXPECT_EQ(memberLines(u), lines({"Y", "1", "T", "3", "4", "12", "PE", "FI", "RE", "1", "ID"}));
    ZYRStatCorrMatrices* m = nullptr;
    ASSERT_EQ(ZYRStatCorrMatrices::createObject("M", base_, in_, {}, {"A", "B"}, 1, 0, -1, m), 0);
    EXPECT_EQ(memberLines(m), lines({"2", "A", "B", "1", "0", "-1"}));
    ZYRStatCrossCorrelation* x = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X", base_, in_, {}, {"T"}, "A", "B", 5, x), 0);
    EXPECT_EQ(memberLines(x), lines({"1", "T", "A", "B", "5"}));

    // Save and load give every value back, 66.66667 included, while the
    // parameter file shows six digits.
    ZYRMiningBase* b = reload();
    ZYRStatFactorAnalysis* f2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "F", f2), 0);
    // The lookup returns 0 even when it finds nothing and then leaves null, so the pointer needs
    // its own check.
    ASSERT_NE(f2, nullptr);
    std::string name, training, prefix;
    ZYRMiningBase* mb = nullptr;
    ZYRData *in = nullptr, *out = nullptr;
    Sel sel;
    ZYR_UseMode mode;
    ZYRStringList additional, selected;
    ZYR_StDiagonalChange diagonal;
    ZYR_StHowNumberOfFactor choice;
    double percentage = 0;
    long count = 0;
    ZYR_StFactorRotation rotation;
    int structure = 0;
    ASSERT_EQ(f2->get(name, mb, in, sel, mode, out, additional, selected, diagonal, choice,
                      percentage, count, rotation, structure, training, prefix),
              0);
    // Compared exactly: the text must hold enough digits to give back the same double.
    EXPECT_EQ(percentage, 66.66667);
    EXPECT_EQ(selected, (ZYRStringList{"A", "B", "C"}));
    EXPECT_EQ(additional, (ZYRStringList{"ID"}));
    EXPECT_EQ(in->getName(), "IN");
    EXPECT_EQ(out->getName(), "OUT");
    EXPECT_EQ(prefix, "FX_");
    // Three values in one number: diagonal 2 gives 200, choice 1 gives 10 and count 2 gives 2,
    // together 212.
    EXPECT_EQ(static_cast<int>(diagonal) * 100 + static_cast<int>(choice) * 10 + count, 212);
    EXPECT_EQ(static_cast<int>(rotation) + structure, 2);
    EXPECT_EQ(prepare(f2), 0) << number();
    // The parameter file rounds 66.66667 to six significant digits, while the mining-base text
    // above keeps all seven.
    EXPECT_NE(fromKeyword("FactorAnalysis").find("\n66.6667\n"), std::string::npos);

    ZYRStatLinearRegression* l2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "L", l2), 0);
    ASSERT_NE(l2, nullptr);
    ZYRStringList orderedBy, independent;
    std::string dependent;
    // Starts at 1 because the expected value is 0; a get() that left it alone would be noticed in
    // the sum below.
    int origin = 1;
    double level = 0;
    long lag = 0;
    ZYRStatLinearRegression::OutputNames names;
    ASSERT_EQ(l2->get(name, mb, in, sel, orderedBy, mode, out, additional, dependent, independent,
                      origin, level, lag, training, names),
              0);
    EXPECT_EQ(orderedBy, (ZYRStringList{"T"}));
    EXPECT_EQ(dependent + training, "YTRN");
    EXPECT_EQ(independent, (ZYRStringList{"X1", "X2"}));
    EXPECT_EQ(level, 0.95);
    // Lag 1 and origin 0 give 10. An untouched origin would make it 11.
    EXPECT_EQ(lag * 10 + origin, 10);
    EXPECT_EQ(names, ZYRStatLinearRegression::cvDefaultNames);

    ZYRStatUnivariateCurve* u2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "U", u2), 0);
    ASSERT_NE(u2, nullptr);
    ZYR_StCurveType curve;
    long forecast = 0, seasonal = 0;
    std::string period, fitted, residual;
    ASSERT_EQ(u2->get(name, mb, in, sel, orderedBy, out, additional, dependent, curve, forecast,
                      seasonal, period, fitted, residual),
              0);
    // Curve type 3, forecast 4 and seasonal 12 give 30000 + 400 + 12.
    EXPECT_EQ(static_cast<int>(curve) * 10000 + forecast * 100 + seasonal, 30412);
    EXPECT_EQ(period + fitted + residual + dependent, "PEFIREY");

    ZYRStatCrossCorrelation* x2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "X", x2), 0);
    ASSERT_NE(x2, nullptr);
    std::string first, second;
    ASSERT_EQ(x2->get(name, mb, in, sel, orderedBy, first, second, lag), 0);
    EXPECT_EQ(first + second + std::to_string(lag), "AB5");
    ZYRStatCorrMatrices* m2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "M", m2), 0);
    ASSERT_NE(m2, nullptr);
    ZYRStringList fields;
    int f1 = 0, f2f = 0, f3 = 0;
    ASSERT_EQ(m2->get(name, mb, in, sel, fields, f1, f2f, f3), 0);
    EXPECT_EQ(fields, (ZYRStringList{"A", "B"}));
    // The flags 1, 0 and -1 give 100 + 0 - 1 = 99, so the negative flag has kept its sign.
    EXPECT_EQ(f1 * 100 + f2f * 10 + f3, 99);
    ZYRStatPrinComAnalysis* p2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "P", p2), 0);
    ASSERT_NE(p2, nullptr);
}

TEST_F(StatTexts, NumbersUnderADecimalCommaLocale) {
    // The values are picked for what a German locale changes: 66.66667 has a decimal point, and
    // 1234 has four digits and would be grouped as 1.234.
    ZYRStatFactorAnalysis* f = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TRAINING, nullptr,
                                                  {}, {"A", "B"}, ZYR_StDiagonalChange(0),
                                                  ZYR_StHowNumberOfFactor(1), 66.66667, 1234,
                                                  ZYR_StFactorRotation(0), 0, "", f),
              0);
    short rc = 0;
    makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0.95, 1234, "");
    ASSERT_EQ(rc, 0);
    // Taken before the locale changes, as the text that must come out in both locales.
    const std::string expected = memberLines(f);
    std::locale previous;
    try {
        // The constructor throws when the system lacks this locale. The global locale is then
        // still the old one, and the test can be skipped without restoring anything.
        previous = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::exception&) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    // C functions that format or read numbers follow setlocale, not a stream's locale, so the C
    // side is set explicitly as well.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    std::ostringstream probe;
    probe << 0.5;
    // Proves that the locale is in effect. Without it the comparisons below could pass while
    // testing nothing.
    EXPECT_EQ(probe.str(), "0,5");
    EXPECT_EQ(memberLines(f), expected);
    // Saves and loads under the German locale, so reading is tested as well as writing.
    ZYRMiningBase* b = reload();
    // Both settings go back before the first ASSERT. A failed ASSERT leaves the function at once
    // and would otherwise hand the German locale to the tests that follow.
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);
    ASSERT_NE(b, nullptr);
    ZYRStatLinearRegression* l = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "L", l), 0);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getRc(), 0);
    ZYRStatFactorAnalysis* f2 = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "F", f2), 0);
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(memberLines(f2), expected);
}

TEST_F(StatTexts, DefaultsAndUnreadableNumbers) {
    // A default object can be saved although it is not valid. Its member lines are four zeros: an
    // empty field list and three flags at 0.
    ZYRStatCorrMatrices fresh;
    std::ostringstream text;
    fresh.save(text);
    EXPECT_NE(text.str().find("\n0\n0\n0\n0\n"), std::string::npos);
    // Eight characters are four lines of a digit and a line feed, so the zeros also end the text.
    EXPECT_EQ(text.str().substr(text.str().size() - 8), "0\n0\n0\n0\n");

    ZYRStatCrossCorrelation* x = nullptr;
    ASSERT_EQ(ZYRStatCrossCorrelation::createObject("X", base_, in_, {}, {}, "A", "B", 5, x), 0);
    std::ostringstream saved;
    ASSERT_EQ(x->save(saved), 0);
    std::string bad = saved.str();
    // The text ends with the lag line "5" and a line feed, so the last but one character is the 5.
    // Replacing it gives a lag that is not a number.
    bad.replace(bad.size() - 2, 1, "x");
    // Takes X out of the base, so that the lookup at the end could find only an object made by
    // load.
    delete x;
    std::istringstream in(bad);
    EXPECT_EQ(ZYRStatCrossCorrelation::load(in, base_), -1);
    // An unreadable lag is refused with the number that a lag of 0 gets at creation.
    EXPECT_EQ(number(), 7234);
    ZYRStatCrossCorrelation* none = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "X", none), 0);
    EXPECT_EQ(none, nullptr);
}

// --- object life ---

// A copy of a registered regression object: its common part read from the
// registered object's text, valid, not registered.
class CopyOfLin : public ZYRStatLinearRegression {
public:
    // Reads only the common part, so the regression values keep their defaults. The checks sit in
    // a constructor, which has no return value, and therefore use EXPECT; codes above 0 are
    // warnings and allowed.
    CopyOfLin(ZYRMiningBase* base, const std::string& text) {
        std::istringstream in(text);
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        EXPECT_GE(loadCommon(in, base, input, output), 0);
        // A default object counts as invalid, and deleteObject would refuse it with 7207. Setting
        // the code to 0 makes the copy usable.
        ivRc = 0;
    }
};

TEST_F(StatSettings, CopiesDeletionAndUsers) {
    short rc = 0;
    ZYRStatLinearRegression* l =
        makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0.95, 1, "");
    ASSERT_EQ(rc, 0);
    // A copy: the registered object's text read into an object that no
    // mining base holds.
    std::ostringstream text;
    ASSERT_EQ(l->save(text), 0);
    // Makes a new copy on each call from the same saved text, because each copy used below is
    // destroyed.
    auto copyOf = [&]() { return new CopyOfLin(base_, text.str()); };
    {
        ZYRStatLinearRegression* copy = copyOf();
        ZYRStatLinearRegression* original = nullptr;
        ZYRException::clear(ZYRBase::pcvException);
        // Finds the registered object that belongs to the copy. The return code is 0, yet 7205 is
        // left pending, which is why the exception was cleared first.
        EXPECT_EQ(copy->originalPtr(original, ZYRBase::pcvException, 1), 0);
        EXPECT_EQ(original, l);
        EXPECT_EQ(number(), 7205);
        // Destroying a copy leaves the registered object.
        delete copy;
        ZYRStatLinearRegression* found = nullptr;
        ASSERT_EQ(ZYRGetElement(base_, "L", found), 0);
        EXPECT_EQ(found, l);
    }
    // A user refuses the deletion: a sequence with 1556, another object with 1557.
    {
        // The relation makes something a user of l for as long as this block lasts. The type
        // number decides the message: 18 gives 1556 here, 8 gives 1557 below. When the block ends
        // the relation goes, or the later deletion could not succeed.
        ZYRUseRel sequence(ZYRTypedPointer(reinterpret_cast<void*>(&rc), 18), l);
        EXPECT_EQ(l->deleteObject(), -2);
        EXPECT_EQ(number(), 1556);
        EXPECT_EQ(insert(), "L");
    }
    {
        ZYRUseRel other(ZYRTypedPointer(reinterpret_cast<void*>(&rc), 8), l);
        EXPECT_EQ(l->deleteObject(), -2);
        EXPECT_EQ(number(), 1557);
    }
    // deleteObject on a copy removes the registered object and the copy.
    ZYRStatLinearRegression* copy = copyOf();
    // After this both copy and l point to destroyed objects and must not be used again.
    EXPECT_EQ(copy->deleteObject(), 0);
    ZYRStatLinearRegression* found = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "L", found), 0);
    EXPECT_EQ(found, nullptr);

    // update refuses a training result named like the own result.
    ZYRStatLinearRegression* u =
        makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0.95, 1, "", {}, "U");
    ASSERT_EQ(u->setResultName("R1", 0), 0);
    // R1 is the object's own result, so reading it as training input would make the run read what
    // it writes. The update is refused with -2.
    EXPECT_EQ(
        u->update("U", in_, {}, {}, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0, 0.95, 1, "R1"),
        -2);
    EXPECT_EQ(number(), 1575);
    // Also changes the name from U to U2. The lookup below must find the same object under the new
    // name. R0 does not exist, which a training object accepts.
    EXPECT_EQ(
        u->update("U2", in_, {}, {}, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0, 0.9, 2, "R0"),
        0);
    ASSERT_EQ(ZYRGetElement(base_, "U2", found), 0);
    EXPECT_EQ(found, u);
    EXPECT_EQ(u->getInputResultName(), "R0");
}

TEST_F(StatTexts, TestModeObjectsLoadWithoutTheirTrainingResult) {
    ZYRResult* tr = trainingResult("TR", ZYR_STAT_FACTOR_ANALYSIS_RESULT);
    ZYRStatFactorAnalysis* f = nullptr;
    ASSERT_EQ(ZYRStatFactorAnalysis::createObject("F", base_, in_, {}, ZYR_USE_TEST, nullptr, {},
                                                  {"A", "B"}, ZYR_StDiagonalChange(0),
                                                  ZYR_StHowNumberOfFactor(0), 0, 0,
                                                  ZYR_StFactorRotation(0), 0, "TR", f),
              0);
    EXPECT_EQ(f->getInputResultName(), "TR");
    // Settings refer to the training result by name and do not count as its user, so its deletion
    // is not refused.
    ASSERT_EQ(tr->deleteObject(), 0) << number();
    ZYRMiningBase* b = reload();
    ZYRStatFactorAnalysis* loaded = nullptr;
    ASSERT_EQ(ZYRGetElement(b, "F", loaded), 0);
    ASSERT_NE(loaded, nullptr);
    // It prepares until the function part, which needs the result's file.
    EXPECT_EQ(prepare(loaded), -2);
    EXPECT_EQ(number(), 7338);
    EXPECT_EQ(insert(), "TR");
    EXPECT_EQ(call_, "");
    std::string result, par, out, err, lst, trc, sts;
    loaded->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts);
    // The run failed while the function part was being made, and no half-written parameter file
    // may remain.
    EXPECT_FALSE(exists(par));
}

TEST_F(StatTexts, ImportRenamesATakenName) {
    short rc = 0;
    makeLin(rc, base_, in_, ZYR_USE_TRAINING, nullptr, {}, "Y", {"X1"}, 0.95, 1, "");
    ASSERT_EQ(rc, 0);
    const std::string dir = root_ + "/port";
    std::filesystem::create_directories(dir);
    // Exports the base and imports it into itself, so the name L is certainly taken when the
    // settings come back.
    ASSERT_EQ(base_->exportBase(dir, "stats"), 0) << number();
    ASSERT_EQ(base_->import(dir, "stats"), 0) << number();
    ZYRStatLinearRegression* imported = nullptr;
    // The imported object gets the suffix _1, while the one already there keeps its name.
    // getImportName still gives the name it had in the export, and the import flag is set.
    ASSERT_EQ(ZYRGetElement(base_, "L_1", imported), 0);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getImportName(), "L");
    EXPECT_EQ(imported->getImported(), 1);
}

} // namespace
