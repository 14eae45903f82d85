// Edge cases of the six results: parts and items that a file may lack,
// parts that are absent, copies taken by set, and what is written for them.
#include "stats/result/ZYRStatCorrMatricesResult.h"
#include "stats/result/ZYRStatCrossCorrelationResult.h"
#include "stats/result/ZYRStatFactorAnalysisResult.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "stats/result/ZYRStatPrinComAnalysisResult.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>
#include <string>

using zyrtest::MessageLog;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// Item names of a file, one per item line (the lines that follow aggregates
// are not told apart here: the checks look for names only).
bool holds(const std::string& bytes, const std::string& prefix) {
    // The leading line break ties the match to the start of a line, so the very first line of a
    // file can never match. The prefix may itself contain line breaks, which lets a test check an
    // item line together with the values after it.
    return bytes.find("\n" + prefix) != std::string::npos;
}

} // namespace

// Loads a handwritten file with gaps, an unknown item and a repeated item, then saves it to see
// what survives. The tests here share this pattern: a scratch directory, a result bound to a path
// in it, and checks on both the getters and the raw bytes.
TEST(StatResults, RegressionFileWithoutOptionalItems) {
    ScratchDir dir;
    MessageLog log;
    std::string path = dir.file("lin.cf");
    // The names item occurs twice, first with one entry and then with two; the later one has to
    // win, which the size of 2 and the name x**2 confirm below. There are no ANOVA, model fitting
    // or field name items.
    writeFile(path, "STAT Statistic result,string,STAT Linear regression result\n"
                    "LINR dependent variable name,string,y\n"
                    "LINR some later item,array,real,2\n"
                    "5,6\n"
                    "LINR regression durbin-watson probability,array,real,2\n"
                    "3,0.25\n"
                    "LINR through origin,int,1\n"
                    "LINR matrix names,array,string,1\n"
                    "replaced\n"
                    "LINR matrix names,array,string,2\n"
                    "x,x**2\n"
                    "LINR matrix,matrix,real,2,5\n"
                    "0.123456789012345,1,2,3,4\n"
                    "5,6,7,8,9\n"
                    "LINR regression constant,array,real,2\n"
                    "0,0\n"
                    "End of linear regression result,int,0\n");
    short rc = 0;
    ZYRStatLinearRegressionResult r(rc, path.c_str(), ZYR_USE_APPLICATION);
    ASSERT_EQ(r.load(), 0);
    // Neither the unknown item nor the repeated one may produce a message.
    EXPECT_TRUE(log.numbers().empty());
    long lag = 0;
    double p = 0.0;
    // One stored array of two reals, 3 and 0.25, is split into an integer lag and a probability.
    r.getDurbinWatsonProbability(lag, p);
    EXPECT_EQ(lag, 3);
    EXPECT_EQ(p, 0.25);
    EXPECT_EQ(r.getThroughOrigin(), 1);
    ASSERT_NE(r.getLinRegANOVA(), nullptr) << "a file without an ANOVA loads one of zeros";
    // Starting from 9 shows that the getter really writes zeros and does not just leave its
    // arguments alone.
    double v[5] = {9, 9, 9, 9, 9};
    r.getLinRegANOVA()->getRegression(v[0], v[1], v[2], v[3], v[4]);
    EXPECT_EQ(v[0] + v[1] + v[2] + v[3] + v[4], 0.0);
    EXPECT_EQ(r.getLinRegModelFitting(), nullptr);
    const ZYRStatLinRegTable* t = r.getLinRegTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getSize(), 2);
    // Row 0, column 0 of the stored matrix, with all 15 digits intact. The next check takes row 1,
    // column 4, the last cell, which is 9.
    EXPECT_EQ(t->getRegressionCoefficient(0), 0.123456789012345);
    EXPECT_EQ(t->getFProbability(1), 9.0);
    EXPECT_EQ(t->getMean(0), 0.0) << "an absent member reads as 0";
    double constant = 9.0;
    double error = 9.0;
    t->getConstant(constant, error);
    EXPECT_EQ(constant, 0.0);
    EXPECT_EQ(error, 0.0);
    // Without type and field items a term counts as numeric, and its whole name serves as the
    // field. The text x**2 is not taken apart, so the exponent is 1 and not 2.
    EXPECT_TRUE(t->isNumericVariable(1));
    EXPECT_FALSE(t->isCategoricalVariable(1));
    const char* field = nullptr;
    long exponent = 0;
    t->getNumericVariable(1, field, exponent);
    EXPECT_STREQ(field, "x**2");
    EXPECT_EQ(exponent, 1);

    // Saved again, the table without field names writes none of the four
    // per-term items, and the scalar keeps 6 digits.
    r.setRSquared(0.123456789);
    ASSERT_EQ(r.save(), 0);
    std::string bytes = readFile(path);
    // The scalar 0.123456789 is rounded to 0.123457, while the matrix cell keeps its 15 digits:
    // the two kinds of item are written with different precision.
    EXPECT_TRUE(holds(bytes, "LINR r squared,real,0.123457\n"));
    EXPECT_TRUE(holds(bytes, "LINR matrix,matrix,real,2,5\n0.123456789012345,"));
    EXPECT_FALSE(holds(bytes, "LINR field name of variable"));
    EXPECT_FALSE(holds(bytes, "LINR type of variable"));
    EXPECT_FALSE(holds(bytes, "LINR model fitting"));
    // An item skipped on load is not carried along, so saving drops it from the file.
    EXPECT_FALSE(holds(bytes, "LINR some later item"));
}

TEST(StatResults, RegressionPartsAreCopiesAndNullMakesThemAbsent) {
    ScratchDir dir;
    std::string path = dir.file("lin.cf");
    short rc = 0;
    ZYRStatLinearRegressionResult r(rc, path.c_str(), ZYR_USE_TRAINING);
    ZYRStatLinRegTable table;
    table.setSize(1);
    table.setIndependentVariableName(0, "colour=red");
    table.setCategoricalVariable(0, "colour", "red");
    r.set(&table);
    // Altering the local table after set must not show in the result, which proves that set took a
    // copy.
    table.setIndependentVariableName(0, "changed");
    EXPECT_STREQ(r.getLinRegTable()->getIndependentVariableName(0), "colour=red");
    EXPECT_TRUE(r.getLinRegTable()->isCategoricalVariable(0));
    const char* field = nullptr;
    const char* member = nullptr;
    r.getLinRegTable()->getCategoricalVariable(0, field, member);
    EXPECT_STREQ(member, "red");

    ZYRStatTable fitting;
    fitting.setSize(2);
    fitting.setColumnHeading(0, "observed");
    fitting.setColumnHeading(1, "predicted"); // never declared: an empty decimal column
    fitting.setDecimalColumn(0);
    fitting.append(0, 1.0);
    fitting.append(0, 2.0);
    r.set(&fitting);
    ASSERT_EQ(r.save(), 0);
    // The header gives 2 rows and 2 columns. Column 1 has only a heading, so its kind stays at the
    // default 1 and each of its cells reads as 0, giving the rows 1,0 and 2,0.
    EXPECT_TRUE(
        holds(readFile(path), "LINR model fitting,table,2,2\nobserved,predicted\n1,1\n1,0\n2,0\n"));

    // The casts choose the overload; a bare nullptr would fit more than one set and not compile.
    r.set(static_cast<const ZYRStatLinRegTable*>(nullptr));
    r.set(static_cast<const ZYRStatTable*>(nullptr));
    EXPECT_EQ(r.getLinRegTable(), nullptr);
    ASSERT_EQ(r.save(), 0);
    std::string bytes = readFile(path);
    // This prefix also covers the matrix names item, so one check proves that the whole table is
    // gone.
    EXPECT_FALSE(holds(bytes, "LINR matrix"));
    EXPECT_FALSE(holds(bytes, "LINR model fitting"));
}

TEST(StatResults, FactorAnalysisWithoutRotationAndStructure) {
    ScratchDir dir;
    std::string path = dir.file("fac.cf");
    short rc = 0;
    ZYRStatFactorAnalysisResult r(rc, path.c_str(), ZYR_USE_TRAINING);
    ZYRStatFactorInputAnalysis ia;
    ia.setDiagonalChangeType(ZYR_ST_DIAGONAL_MAR);
    ia.setSize(2);
    EXPECT_EQ(ia.getDiagonalChangeType(), ZYR_ST_DIAGONAL_NONE) << "setSize resets the type";
    // Set again because setSize has just undone the first call; the order is size first, then
    // type.
    ia.setDiagonalChangeType(ZYR_ST_DIAGONAL_MAR);
    ia.setVariableName(0, "p");
    ia.setVariableName(1, "q");
    r.set(&ia);
    ZYRStatFactorRegression reg;
    reg.setSize(2, 1);
    reg.setRegressionCoefficient(1, 0, 0.5);
    r.set(&reg);
    ZYRStatFactorRotation rotation; // never sized: its items are left out
    r.set(&rotation);
    ASSERT_EQ(r.save(), 0);
    std::string bytes = readFile(path);
    EXPECT_FALSE(holds(bytes, "FAC_FR names"));
    EXPECT_FALSE(holds(bytes, "FAC_FS"));
    // The diagonal type is stored as its integer code, here 2.
    EXPECT_TRUE(holds(bytes, "FAC_IA type of diagonal change,int,2\n"));

    // A second object reads the file, so nothing checked below can come from the memory of the
    // first.
    ZYRStatFactorAnalysisResult back(rc, path.c_str(), ZYR_USE_APPLICATION);
    ASSERT_EQ(back.load(), 0);
    EXPECT_FALSE(back.existsFactorRotation());
    EXPECT_FALSE(back.existsFactorStructure());
    // The statistic part was never set, yet after a load it exists and is empty: its size is 0 by
    // 0 and a name reads as an empty string, not null. Rotation and structure are instead reported
    // as missing.
    ASSERT_NE(back.getFactorStatistic(), nullptr);
    long n = 9;
    long m = 9;
    back.getFactorStatistic()->getSize(n, m);
    EXPECT_EQ(n + m, 0);
    EXPECT_STREQ(back.getFactorStatistic()->getVariableName(0), "");
    EXPECT_EQ(back.getInputAnalysis()->getDiagonalChangeType(), ZYR_ST_DIAGONAL_MAR);
    EXPECT_EQ(back.getFactorRegression()->getRegressionCoefficient(1, 0), 0.5);
}

TEST(StatResults, RotationIterationsComeFromTheFile) {
    ScratchDir dir;
    std::string path = dir.file("fac.cf");
    writeFile(path, "STAT Statistic result,string,STAT Factor analysis result\n"
                    "FAC_FR factors of variables,matrix,real,1,1\n"
                    "0.5\n"
                    "FAC_FR iterations,array,real,4\n"
                    "1,2,3,4\n"
                    "FAC_FR rotation type,int,2\n"
                    "End of factor analysis result,int,0\n");
    short rc = 0;
    ZYRStatFactorAnalysisResult r(rc, path.c_str(), ZYR_USE_APPLICATION);
    ASSERT_EQ(r.load(), 0);
    ASSERT_TRUE(r.existsFactorRotation());
    // No item states the number of iterations; it follows from the length of the iterations array,
    // four values here, so the last valid index is 3.
    EXPECT_EQ(r.getFactorRotation()->getNbOfIterations(), 4);
    EXPECT_EQ(r.getFactorRotation()->getIterationVariance(3), 4.0);
    EXPECT_EQ(r.getFactorRotation()->getRotationType(), ZYR_ST_ROTATION_QRM);
    // The copy has to carry the count along with the values.
    ZYRStatFactorRotation copy(r.getFactorRotation());
    EXPECT_EQ(copy.getNbOfIterations(), 4);
}

TEST(StatResults, CurveEquationAndAutocorrelation) {
    ScratchDir dir;
    std::string path = dir.file("uni.cf");
    writeFile(path, "STAT Statistic result,string,STAT Univariate curve result\n"
                    "UNIC equation coefficients,array,real,2\n"
                    "1.5,2.5\n"
                    "UNIC auto correlation,array,real,0\n"
                    "\n"
                    "UNIC curve type,int,7\n"
                    "End of univariate curve fitting result,int,0\n");
    short rc = 0;
    ZYRStatUnivariateCurveResult r(rc, path.c_str(), ZYR_USE_APPLICATION);
    ASSERT_EQ(r.load(), 0);
    double a = 0, b = 0, c = 9, d = 9;
    // The file holds only two coefficients. The other two start at 9 and must come back as 0, so
    // the getter fills all four arguments.
    r.getEquation(a, b, c, d);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.5);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(d, 0.0);
    // An item with zero elements counts as no autocorrelation, even though the file contains it.
    EXPECT_FALSE(r.existsAutoCorrelation());
    EXPECT_EQ(r.getCurveFitting(), nullptr);
    EXPECT_EQ(static_cast<int>(r.getCurveType()), 7) << "a code outside the table is kept";

    // Saves to the same path, so the bytes read next belong to the new, unfilled object and not to
    // the handwritten file.
    ZYRStatUnivariateCurveResult fresh(rc, path.c_str(), ZYR_USE_TRAINING);
    ASSERT_EQ(fresh.save(), 0);
    std::string bytes = readFile(path);
    EXPECT_FALSE(holds(bytes, "UNIC curve fitting"));
    EXPECT_FALSE(holds(bytes, "UNIC auto correlation"));
}

TEST(StatResults, CorrelationMatricesWithOnlyCovariances) {
    ScratchDir dir;
    std::string path = dir.file("cma.cf");
    short rc = 0;
    ZYRStatCorrMatricesResult r(rc, path.c_str(), ZYR_USE_TRAINING);
    ZYRStatCovarianceMatrix cov;
    cov.setSize(1, 1);
    cov.setVariableName(0, "u");
    cov.setCovariance(0, 0, 2.0);
    r.set(&cov);
    ASSERT_EQ(r.save(), 0);
    // Compares the complete file, which fixes the order of the items, the form of a whole number
    // (2.0 becomes 2) and the absence of any trace of the two parts not set.
    EXPECT_EQ(readFile(path), "STAT Statistic result,string,STAT Correlation matrices result\n"
                              "MATCOV variable names,array,string,1\n"
                              "u\n"
                              "MATCOV coefficients,matrix,real,1,1\n"
                              "2\n"
                              "End of correlation matrices result,int,0\n");
    ZYRStatCorrMatricesResult back(rc, path.c_str(), ZYR_USE_APPLICATION);
    ASSERT_EQ(back.load(), 0);
    EXPECT_TRUE(back.existsCovarianceMatrix());
    EXPECT_FALSE(back.existsCorrelationMatrix());
    EXPECT_FALSE(back.existsRankCorrelationMatrix());
    EXPECT_EQ(back.getCovarianceMatrix()->getCovariance(0, 0), 2.0);
}

TEST(StatResults, CrossCorrelationWithoutTable) {
    ScratchDir dir;
    std::string path = dir.file("cro.cf");
    short rc = 0;
    ZYRStatCrossCorrelationResult r(rc, path.c_str(), ZYR_USE_TRAINING);
    // The lag is independent of the table and has to survive a save and load without one.
    r.setMaximumLag(3);
    ASSERT_EQ(r.save(), 0);
    EXPECT_FALSE(holds(readFile(path), "CROCOR correlation table"));
    ZYRStatCrossCorrelationResult back(rc, path.c_str(), ZYR_USE_APPLICATION);
    ASSERT_EQ(back.load(), 0);
    EXPECT_EQ(back.getTableSize(), 0);
    EXPECT_EQ(back.getMaximumLag(), 3);
    long lag = 9;
    double a = 9, b = 9;
    // Row 0 does not exist in an empty table; the getter must still overwrite the starting values
    // of 9 with zeros.
    back.getTableMembers(0, lag, a, b);
    EXPECT_EQ(lag, 0);
    EXPECT_EQ(a + b, 0.0);
}

TEST(StatResults, PrincipalComponentsSetSizeResetsTheType) {
    ScratchDir dir;
    std::string path = dir.file("pri.cf");
    short rc = 0;
    ZYRStatPrinComAnalysisResult r(rc, path.c_str(), ZYR_USE_TRAINING);
    // Set before setSize on purpose, to show that the call below discards it.
    r.setType(ZYR_ST_PRINCOM_COVARIANCE);
    r.setSize(3, 2);
    EXPECT_EQ(r.getType(), ZYR_ST_PRINCOM_CORRELATION);
    r.setEigenVector(2, 1, 0.75);
    ASSERT_EQ(r.save(), 0);
    std::string bytes = readFile(path);
    // Three variables by two components: cell (2, 1) is the last value of the last row, and the
    // cells never set are written as 0.
    EXPECT_TRUE(holds(bytes, "PRIN eigen vector,matrix,real,3,2\n0,0\n0,0\n0,0.75\n"));
    // The attributes were never filled, but setSize created them, so they are written as a 2 x 4
    // matrix.
    EXPECT_TRUE(holds(bytes, "PRIN principal attributes,matrix,real,2,4\n"));
}
