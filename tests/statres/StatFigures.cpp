// Figures of the six statistics results of the golden files.
#include "tests/statres/StatFigures.h"

#include "stats/result/ZYRStatCorrMatricesResult.h"
#include "stats/result/ZYRStatCrossCorrelationResult.h"
#include "stats/result/ZYRStatFactorAnalysisResult.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "stats/result/ZYRStatPrinComAnalysisResult.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"

namespace StatFigures {

namespace {

// The index into this array is the variable's row in the input, statistic, rotation and regression
// parts of the factor analysis; the structure part has an order of its own.
const char* const Vars[] = {"a", "b", "c"};
const char* const Factors[] = {"F1", "F2"};

// One independent variable and an ANOVA table whose figures agree with each other. No model
// fitting table is set here.
std::unique_ptr<ZYRStatisticsResult> linearRegression(const char* file) {
    short rc = 0;
    auto r = std::make_unique<ZYRStatLinearRegressionResult>(rc, file, ZYR_USE_TRAINING);
    r->setDependentVariableName("y");
    // One third has no finite decimal form, so it shows where digits are cut: as a scalar here it
    // is listed with six significant digits, as a coefficient in the table below with fifteen.
    r->setRSquared(1.0 / 3.0);
    r->setStandardError(2.0);
    r->setDurbinWatsonProbability(1, 0.5);
    r->setConfidenceLevel(0.95);
    r->setThroughOrigin(0);
    ZYRStatLinRegTable table;
    // The size is set before the indexed setters, here and in the parts further down. With one
    // variable, 0 is the only index.
    table.setSize(1);
    table.setIndependentVariableName(0, "x");
    table.setRegressionCoefficient(0, 1.0 / 3.0);
    table.setStdError(0, 0.1);
    table.setBetaCoefficient(0, 0.5);
    table.setFValue(0, 4.0);
    table.setFProbability(0, 0.05);
    table.setMean(0, 10.0);
    table.setConstant(1.5, 0.25);
    // The last argument is the exponent, which the listing prints as 1 because x is not
    // categorical.
    table.setNumericVariable(0, "x", 1);
    r->set(&table);
    ZYRStatLinRegANOVA anova;
    // Degrees of freedom, sum of squares, mean square, F and probability. The rows add up: 1 + 8 =
    // 9 and 10 + 20 = 30. The residual mean square is 20 / 8 = 2.5, F is 10 / 2.5 = 4, and 10 / 30
    // gives the R squared of one third. Change one figure and the others have to follow.
    anova.setRegression(1, 10, 10, 4, 0.05);
    anova.setResidual(8, 20, 2.5);
    anova.setTotal(9, 30);
    r->set(&anova);
    return r;
}

// Hands the flat array v to a setter row by row. Element (i, j) is v[i * columns + j], so with
// three columns (1, 2) is v[5]. The array must hold rows * columns values, since its length is not
// checked. The first index passed to the setter is the row of the array, which may be a variable
// or a factor.
void fillMatrix(long rows, long columns, const double* v,
                const std::function<void(long, long, double)>& set) {
    for (long i = 0; i < rows; ++i) {
        for (long j = 0; j < columns; ++j) {
            set(i, j, v[i * columns + j]);
        }
    }
}

// Fills and attaches five parts over the same three variables; the statistic, rotation and
// regression parts also share two factors.
std::unique_ptr<ZYRStatisticsResult> factorAnalysis(const char* file) {
    short rc = 0;
    auto r = std::make_unique<ZYRStatFactorAnalysisResult>(rc, file, ZYR_USE_TRAINING);

    ZYRStatFactorInputAnalysis ia;
    ia.setSize(3);
    ia.setDiagonalChangeType(ZYR_ST_DIAGONAL_SMC);
    const double eigen[] = {2.5, 0.4, 0.1};
    // Both matrices are symmetric, so a swap of row and column would not show in them; the 2 by 3
    // and 3 by 2 matrices of the later parts do show it.
    const double corr[] = {1, 0.5, 0.25, 0.5, 1, 0.125, 0.25, 0.125, 1};
    const double cov[] = {4, 1, 0.5, 1, 2, 0.25, 0.5, 0.25, 1};
    for (long i = 0; i < 3; ++i) {
        ia.setVariableName(i, Vars[i]);
        ia.setEigenValue(i, eigen[i]);
        ia.setMean(i, static_cast<double>(i + 1));
    }
    fillMatrix(3, 3, corr, [&](long i, long j, double v) { ia.setCorrelation(i, j, v); });
    fillMatrix(3, 3, cov, [&](long i, long j, double v) { ia.setCovariance(i, j, v); });
    r->set(&ia);

    ZYRStatFactorStatistic fs;
    fs.setSize(3, 2);
    // Pairs of a factor's own percentage and the running total: F1 has 60 and 60, F2 has 30 and 60
    // + 30 = 90.
    const double pct[] = {60, 60, 30, 90};
    const double vectors[] = {0.5, 0.5, 0.5, 0.25, -0.25, 0};
    const double loadings[] = {0.75, 0.125, 0.5, -0.25, 0.25, 0};
    const double communalities[] = {0.5, 0.25, 0.0625};
    for (long i = 0; i < 3; ++i) {
        fs.setVariableName(i, Vars[i]);
        fs.setCommunalityOfVariable(i, communalities[i]);
    }
    for (long j = 0; j < 2; ++j) {
        fs.setFactorName(j, Factors[j]);
        fs.setPercentageOfFactor(j, pct[2 * j], pct[2 * j + 1]);
    }
    // The eigenvectors run factor first, two rows of three, while the loadings after them run
    // variable first, three rows of two. The loop bounds and the lambda's parameters must be
    // swapped together.
    fillMatrix(2, 3, vectors,
               [&](long j, long i, double v) { fs.setEigenVectorOfFactor(j, i, v); });
    fillMatrix(3, 2, loadings, [&](long i, long j, double v) { fs.setFactorOfVariable(i, j, v); });
    r->set(&fs);

    ZYRStatFactorRotation fr;
    fr.setSize(3, 2);
    fr.setRotationType(ZYR_ST_ROTATION_VRM);
    fr.setNbOfIterations(3);
    const double rotated[] = {0.8, 0.1, 0.4, -0.3, 0.2, 0.05};
    // Three figures for each variable: the communality before rotation, the one after it, and
    // their difference. For a, the rotated loadings give 0.8 * 0.8 + 0.1 * 0.1 = 0.65, and 0.5 -
    // 0.65 = -0.15. The first figures repeat the communalities of the statistic part.
    const double comm[] = {0.5, 0.65, -0.15, 0.25, 0.25, 0, 0.0625, 0.0425, 0.02};
    const double iterations[] = {0.125, 0.0625, 0.03125};
    // The loop runs over variables but also sets the iteration variances, which works because
    // there are three of each. A different number of iterations needs a loop of its own.
    for (long i = 0; i < 3; ++i) {
        fr.setVariableName(i, Vars[i]);
        fr.setCommunalityOfVariable(i, comm[3 * i], comm[3 * i + 1], comm[3 * i + 2]);
        fr.setIterationVariance(i, iterations[i]);
    }
    fr.setFactorName(0, "F1");
    fr.setFactorName(1, "F2");
    // 55 + 35 = 90, the same total as before the rotation; only the split between the factors
    // changes.
    fr.setPercentageOfVariance(0, 55);
    fr.setPercentageOfVariance(1, 35);
    fillMatrix(3, 2, rotated, [&](long i, long j, double v) { fr.setFactorOfVariable(i, j, v); });
    r->set(&fr);

    ZYRStatFactorStructure st;
    st.setSize(3);
    const char* const sorted[] = {"c", "a", "b"};
    const double sortedLoadings[] = {0.9, 0.8, 0.1};
    // The correlations of the input part, rearranged to the order c, a, b: c with a is 0.25, c
    // with b is 0.125 and a with b is 0.5. A new order of the names means reordering this matrix
    // too.
    const double sortedCorr[] = {1, 0.25, 0.125, 0.25, 1, 0.5, 0.125, 0.5, 1};
    for (long i = 0; i < 3; ++i) {
        st.setRearrangedVariableName(i, sorted[i]);
        st.setRearrangedFactorOfVariable(i, sortedLoadings[i]);
    }
    fillMatrix(3, 3, sortedCorr,
               [&](long i, long j, double v) { st.setRearrangedCorrelationOfVariables(i, j, v); });
    r->set(&st);

    ZYRStatFactorRegression reg;
    reg.setSize(3, 2);
    const double coefficients[] = {0.3, 0.1, 0.2, -0.4, 1.0 / 3.0, 0};
    for (long i = 0; i < 3; ++i) {
        reg.setVariableName(i, Vars[i]);
    }
    reg.setFactorName(0, "F1");
    reg.setFactorName(1, "F2");
    fillMatrix(3, 2, coefficients,
               [&](long i, long j, double v) { reg.setRegressionCoefficient(i, j, v); });
    r->set(&reg);
    return r;
}

// The figures go straight into the result, with no separate part objects to attach.
std::unique_ptr<ZYRStatisticsResult> principalComponents(const char* file) {
    short rc = 0;
    auto r = std::make_unique<ZYRStatPrinComAnalysisResult>(rc, file, ZYR_USE_TRAINING);
    r->setSize(3, 2);
    r->setType(ZYR_ST_PRINCOM_COVARIANCE);
    const char* const names[] = {"x1", "x2", "x3"};
    const double matrix[] = {2, 0.5, 0, 0.5, 1, 0.25, 0, 0.25, 3};
    // Three rows of two, variable first, so a component is a column: PC1 is 0.5, 0.25, 1 and PC2
    // is -0.5, 0.75, 0.
    const double vectors[] = {0.5, -0.5, 0.25, 0.75, 1, 0};
    for (long i = 0; i < 3; ++i) {
        r->setVariableName(i, names[i]);
    }
    r->setPrincipalName(0, "PC1");
    r->setPrincipalName(1, "PC2");
    fillMatrix(3, 3, matrix, [&](long i, long j, double v) { r->setMatrixOfVariables(i, j, v); });
    // Eigenvalue, distance to the next one, share and running share. 3.5 - 2.25 = 1.25, and the
    // last component has no next one, hence 0. The shares are fractions, 0.6 + 0.4 = 1, not
    // percentages as in the factor analysis.
    r->setPrincipalAttributes(0, 3.5, 1.25, 0.6, 0.6);
    r->setPrincipalAttributes(1, 2.25, 0, 0.4, 1);
    fillMatrix(3, 2, vectors, [&](long i, long j, double v) { r->setEigenVector(i, j, v); });
    return r;
}

std::unique_ptr<ZYRStatisticsResult> univariateCurve(const char* file) {
    short rc = 0;
    auto r = std::make_unique<ZYRStatUnivariateCurveResult>(rc, file, ZYR_USE_TRAINING);
    // The comma is also the field separator of the result files, so this name, like the label
    // "M,ar" below, checks that a text holding one is still kept as a single value.
    r->setVariableName("sales,net");
    r->setCorrelation(0.95);
    r->setStandardDeviation(1.5);
    r->setSeasonalPeriods(12);
    r->setNumberOfForecastPeriods(6);
    r->setCurveWithoutSeasonalTrends(1);
    r->setCurveType(ZYR_ST_CURVE_POWER);
    r->setEquation(1.5, 2, 0, 0);
    ZYRStatTable table;
    table.setSize(2);
    table.setColumnHeading(0, "value");
    table.setColumnHeading(1, "label");
    // Column 0 takes numbers and column 1 texts; the type of a column must match the values
    // appended to it.
    table.setDecimalColumn(0);
    table.setStringColumn(1);
    const double values[] = {1.5, 2.25, 1e20};
    const char* const labels[] = {"Jan", "Feb", "M,ar"};
    // Each pass adds one cell to both columns, so they end at the same length and the table has
    // three rows.
    for (int k = 0; k < 3; ++k) {
        table.append(0, values[k]);
        table.append(1, labels[k]);
    }
    r->set(&table);
    ZYRStatAutoCorrelation ac;
    ac.setSize(3);
    ac.setCorrelation(0, 1.0);
    ac.setCorrelation(1, 0.5);
    ac.setCorrelation(2, -0.25);
    r->set(&ac);
    return r;
}

// Three matrices over the same two variables, filled in one pair of loops and attached afterwards.
std::unique_ptr<ZYRStatisticsResult> correlationMatrices(const char* file) {
    short rc = 0;
    auto r = std::make_unique<ZYRStatCorrMatricesResult>(rc, file, ZYR_USE_TRAINING);
    const char* const names[] = {"u", "v"};
    ZYRStatCorrelationMatrix cor;
    cor.setSize(2, 2);
    // The number of significance levels is separate from the matrix size; that both are 2 is
    // chance.
    cor.setSigArraySize(2);
    const double coefficients[] = {1, 0.5, 0.5, 1};
    ZYRStatCovarianceMatrix cov;
    cov.setSize(2, 2);
    const double covariances[] = {4, 1, 1, 9};
    ZYRStatRankCorrelationMatrix rank;
    rank.setSize(2, 2);
    const double rankCoefficients[] = {1, 0.4, 0.4, 1};
    const double students[] = {0, 1.25, 1.25, 0};
    const double oneTail[] = {0, 0.125, 0.125, 0};
    // Twice the one-tail probability: 2 * 0.125 = 0.25. The 8 degrees of freedom set below are the
    // 10 observations less 2.
    const double twoTail[] = {0, 0.25, 0.25, 0};
    for (long i = 0; i < 2; ++i) {
        cor.setVariableName(i, names[i]);
        cov.setVariableName(i, names[i]);
        rank.setVariableName(i, names[i]);
        for (long j = 0; j < 2; ++j) {
            cor.setCoefficient(i, j, coefficients[2 * i + j]);
            cov.setCovariance(i, j, covariances[2 * i + j]);
            rank.setRankCoefficient(i, j, rankCoefficients[2 * i + j]);
            rank.setNbOfObservations(i, j, 10);
            rank.setDegreeOfFreedom(i, j, 8);
            rank.setStudentsStatistic(i, j, students[2 * i + j]);
            rank.setOneTailProbability(i, j, oneTail[2 * i + j]);
            rank.setTwoTailProbability(i, j, twoTail[2 * i + j]);
        }
    }
    // Level and value belong together by index: 1.96 and 2.58 are the two-sided normal limits for
    // 0.05 and 0.01.
    cor.setSigArrayLevel(0, 0.05);
    cor.setSigArrayLevel(1, 0.01);
    cor.setSigArrayValue(0, 1.96);
    cor.setSigArrayValue(1, 2.58);
    r->set(&cor);
    r->set(&cov);
    r->set(&rank);
    return r;
}

std::unique_ptr<ZYRStatisticsResult> crossCorrelation(const char* file) {
    short rc = 0;
    auto r = std::make_unique<ZYRStatCrossCorrelationResult>(rc, file, ZYR_USE_TRAINING);
    r->setVariable1Name("x");
    r->setVariable2Name("y");
    r->setNbOfObservations(20);
    r->setMaximumLag(2);
    // 1 / sqrt(20), from the 20 observations above.
    r->setStandardError(0.223606797749979);
    // A maximum lag of 2 gives 2 * 2 + 1 = 5 rows, and k - 2 runs the lag from -2 to 2. The three
    // numbers must change together.
    r->setTableSize(5);
    const double a[] = {0.1, 0.3, 0.9, 0.2, -0.1};
    const double b[] = {0.05, 0.01, 0, 0.02, 0.5};
    for (long k = 0; k < 5; ++k) {
        r->setTableMembers(k, k - 2, a[k], b[k]);
    }
    return r;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. A new
// kind needs an entry here, a case in both filled() and empty(), and a branch in
// StatListing::listing().
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {ZYR_SR_CORR_MATRICES, "correlation_matrices.cf"},
        {ZYR_SR_CROSS_CORRELATION, "cross_correlation.cf"},
        {ZYR_SR_UNIVARIATE_CURVE, "univariate_curve.cf"},
        {ZYR_SR_PRIN_COM_ANALYSIS, "principal_components.cf"},
        {ZYR_SR_FACTOR_ANALYSIS, "factor_analysis.cf"},
        {ZYR_SR_LINEAR_REGRESSION, "linear_regression.cf"},
    };
    return all;
}

// Only builds the object in memory; nothing is saved here. A type outside the six, such as
// ZYR_SR_NONE, gives null, so the caller has to pass a known kind before using the pointer.
std::unique_ptr<ZYRStatisticsResult> filled(ZYR_StatResultType type, const char* fileName) {
    switch (type) {
    case ZYR_SR_CORR_MATRICES:
        return correlationMatrices(fileName);
    case ZYR_SR_CROSS_CORRELATION:
        return crossCorrelation(fileName);
    case ZYR_SR_UNIVARIATE_CURVE:
        return univariateCurve(fileName);
    case ZYR_SR_PRIN_COM_ANALYSIS:
        return principalComponents(fileName);
    case ZYR_SR_FACTOR_ANALYSIS:
        return factorAnalysis(fileName);
    case ZYR_SR_LINEAR_REGRESSION:
        return linearRegression(fileName);
    default:
        return nullptr;
    }
}

// Opens the result with ZYR_USE_APPLICATION where filled() uses ZYR_USE_TRAINING, and sets no
// figures. The constructor's code in rc is not passed on to the caller. Unknown types give null,
// as in filled().
std::unique_ptr<ZYRStatisticsResult> empty(ZYR_StatResultType type, const char* fileName) {
    short rc = 0;
    switch (type) {
    case ZYR_SR_CORR_MATRICES:
        return std::make_unique<ZYRStatCorrMatricesResult>(rc, fileName, ZYR_USE_APPLICATION);
    case ZYR_SR_CROSS_CORRELATION:
        return std::make_unique<ZYRStatCrossCorrelationResult>(rc, fileName, ZYR_USE_APPLICATION);
    case ZYR_SR_UNIVARIATE_CURVE:
        return std::make_unique<ZYRStatUnivariateCurveResult>(rc, fileName, ZYR_USE_APPLICATION);
    case ZYR_SR_PRIN_COM_ANALYSIS:
        return std::make_unique<ZYRStatPrinComAnalysisResult>(rc, fileName, ZYR_USE_APPLICATION);
    case ZYR_SR_FACTOR_ANALYSIS:
        return std::make_unique<ZYRStatFactorAnalysisResult>(rc, fileName, ZYR_USE_APPLICATION);
    case ZYR_SR_LINEAR_REGRESSION:
        return std::make_unique<ZYRStatLinearRegressionResult>(rc, fileName, ZYR_USE_APPLICATION);
    default:
        return nullptr;
    }
}

} // namespace StatFigures
