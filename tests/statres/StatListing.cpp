// The canonical listing of the six statistics results.
#include "tests/statres/StatListing.h"

#include "stats/result/ZYRCfOutFile.h"
#include "stats/result/ZYRStatCorrMatricesResult.h"
#include "stats/result/ZYRStatCrossCorrelationResult.h"
#include "stats/result/ZYRStatFactorAnalysisResult.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "stats/result/ZYRStatPrinComAnalysisResult.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"

#include <functional>
#include <sstream>

namespace StatListing {

namespace {

// Collects the listing in one stream. Each method appends exactly one finished line, so the order
// of the calls is the order of the listing. The callbacks are called before the method returns,
// which lets callers capture their locals by reference.
class Lines {
public:
    void text(const std::string& name, const std::string& v) {
        os << name << "|string|" << v << "\n";
    }
    void integer(const std::string& name, long v) { os << name << "|int|" << v << "\n"; }
    // Six digits for a scalar item; a value that needs more is rounded here, so 1.0 / 3.0 shows
    // six threes.
    void real(const std::string& name, double v) {
        os << name << "|real|" << ZYRCfOutFile::formatReal(v, 6) << "\n";
    }
    // Asks the callback for the indexes 0 to n - 1 in order. With n of 0 the line still appears,
    // with the count 0 and no values, and the callback is not called.
    void texts(const std::string& name, long n, const std::function<std::string(long)>& at) {
        os << name << "|array|string|" << n;
        for (long k = 0; k < n; ++k) {
            os << "|" << at(k);
        }
        os << "\n";
    }
    // Fifteen significant digits are as many as a double is sure to carry through decimal text, so
    // two listings do not differ by noise in the last bits.
    void reals(const std::string& name, long n, const std::function<double(long)>& at) {
        os << name << "|array|real|" << n;
        for (long k = 0; k < n; ++k) {
            os << "|" << ZYRCfOutFile::formatReal(at(k), 15);
        }
        os << "\n";
    }
    void integers(const std::string& name, long n, const std::function<long(long)>& at) {
        os << name << "|array|int|" << n;
        for (long k = 0; k < n; ++k) {
            os << "|" << at(k);
        }
        os << "\n";
    }
    // Writes both sizes, then the values row by row. The covariances 4, 1, 1, 9 of a 2 by 2 matrix
    // follow the sizes in just that order. The callback takes row first, column second.
    void matrix(const std::string& name, long rows, long columns,
                const std::function<double(long, long)>& at) {
        os << name << "|matrix|real|" << rows << "|" << columns;
        for (long r = 0; r < rows; ++r) {
            for (long c = 0; c < columns; ++c) {
                os << "|" << ZYRCfOutFile::formatReal(at(r, c), 15);
            }
        }
        os << "\n";
    }
    // The same layout as matrix(), but the values are written as whole numbers without going
    // through formatReal.
    void intMatrix(const std::string& name, long rows, long columns,
                   const std::function<long(long, long)>& at) {
        os << name << "|matrix|int|" << rows << "|" << columns;
        for (long r = 0; r < rows; ++r) {
            for (long c = 0; c < columns; ++c) {
                os << "|" << at(r, c);
            }
        }
        os << "\n";
    }
    // Writes the sizes, all headings, one flag for each column (1 for decimal, 0 for text), then
    // the cells row by row. The figures of the univariate curve give the headings value and label,
    // the flags 1 and 0, and then 1.5, Jan, 2.25, Feb and so on.
    void table(const std::string& name, const ZYRStatTable& t) {
        long rows = 0;
        long columns = 0;
        t.getSize(rows, columns);
        os << name << "|table|" << rows << "|" << columns;
        for (long c = 0; c < columns; ++c) {
            os << "|" << t.getColumnHeading(c);
        }
        for (long c = 0; c < columns; ++c) {
            os << "|" << (t.isDecimalColumn(c) ? 1 : 0);
        }
        for (long r = 0; r < rows; ++r) {
            for (long c = 0; c < columns; ++c) {
                // The column's type picks the getter, since a column holds either numbers or
                // texts.
                if (t.isDecimalColumn(c)) {
                    os << "|" << ZYRCfOutFile::formatReal(t.getDecimal(r, c), 15);
                } else {
                    os << "|" << t.getString(r, c);
                }
            }
        }
        os << "\n";
    }
    // Open to listing(), which takes the finished text from it.
    std::ostringstream os;
};

// Lists the scalar items first, then the coefficient table, the ANOVA table and the model fitting
// table as far as the result has them. The item names, spelling included, are part of the listing
// and must match what cfread.py prints from a file.
void linearRegression(const ZYRStatLinearRegressionResult& r, Lines& l) {
    l.text("LINR dependent variable name", r.getDependentVariableName());
    l.real("LINR r squared", r.getRSquared());
    l.real("LINR standard error", r.getStandardError());
    // The getter returns the pair through its arguments. The lag is a whole number but shares a
    // real array with the probability, so it is cast: lag 1 and probability 0.5 are listed as two
    // reals.
    long lag = 0;
    double p = 0.0;
    r.getDurbinWatsonProbability(lag, p);
    l.reals("LINR regression durbin-watson probability", 2,
            [&](long k) { return k == 0 ? static_cast<double>(lag) : p; });
    l.real("LINR confidence level", r.getConfidenceLevel());
    l.integer("LINR through origin", r.getThroughOrigin());
    // A part that is not there gives no lines at all, which differs from an empty part, whose
    // lines have the count 0.
    const ZYRStatLinRegTable* t = r.getLinRegTable();
    if (t != nullptr) {
        long n = t->getSize();
        l.texts("LINR matrix names", n, [&](long i) { return t->getIndependentVariableName(i); });
        // One row for each variable with five fixed columns, in the order of the cases. The
        // default case stands for column 4 and gives the lambda a return value on every path.
        l.matrix("LINR matrix", n, 5, [&](long i, long c) {
            switch (c) {
            case 0:
                return t->getRegressionCoefficient(i);
            case 1:
                return t->getStdError(i);
            case 2:
                return t->getBetaCoefficient(i);
            case 3:
                return t->getFValue(i);
            default:
                return t->getFProbability(i);
            }
        });
        double constant = 0.0;
        double error = 0.0;
        t->getConstant(constant, error);
        l.reals("LINR regression constant", 2, [&](long k) { return k == 0 ? constant : error; });
        l.reals("LINR regression variable means", n, [&](long i) { return t->getMean(i); });
        // The getter is called for numeric variables too. It must set both pointers, as they start
        // as null and a std::string cannot be built from a null pointer.
        l.texts("LINR field name of variable", n, [&](long i) {
            const char* field = nullptr;
            const char* member = nullptr;
            t->getCategoricalVariable(i, field, member);
            return std::string(field);
        });
        l.texts("LINR member name of variable", n, [&](long i) {
            const char* field = nullptr;
            const char* member = nullptr;
            t->getCategoricalVariable(i, field, member);
            return std::string(member);
        });
        l.integers("LINR type of variable", n, [&](long i) { return t->isCategoricalVariable(i); });
        // A categorical variable has no exponent and is listed with 0. The literal is 0L so that
        // both sides of the conditional are long, the type the callback returns.
        l.integers("LINR exponent of variable", n, [&](long i) {
            const char* field = nullptr;
            long exponent = 0;
            t->getNumericVariable(i, field, exponent);
            return t->isCategoricalVariable(i) ? 0L : exponent;
        });
    }
    const ZYRStatLinRegANOVA* a = r.getLinRegANOVA();
    if (a != nullptr) {
        // The getters fill five, three and two cells of the three rows; the rest keep the 0 set
        // here. That makes a full 3 by 5 matrix, in which the residual row reads 8, 20, 2.5, 0, 0
        // and the total row 9, 30, 0, 0, 0.
        double v[3][5] = {};
        a->getRegression(v[0][0], v[0][1], v[0][2], v[0][3], v[0][4]);
        a->getResidual(v[1][0], v[1][1], v[1][2]);
        a->getTotal(v[2][0], v[2][1]);
        l.matrix("LINR ANOVA", 3, 5, [&](long i, long c) { return v[i][c]; });
    }
    if (r.getLinRegModelFitting() != nullptr) {
        l.table("LINR model fitting", *r.getLinRegModelFitting());
    }
}

// Lists up to five parts, each under its own prefix. n counts variables and m counts factors. Both
// are shared by the blocks, so each block has to read the sizes of its own part before it lists
// anything; the sizes left by the part before may not fit.
void factorAnalysis(const ZYRStatFactorAnalysisResult& r, Lines& l) {
    long n = 0;
    long m = 0;
    if (const ZYRStatFactorInputAnalysis* p = r.getInputAnalysis()) {
        n = p->getSize();
        l.integer("FAC_IA type of diagonal change", p->getDiagonalChangeType());
        l.texts("FAC_IA names of input variables", n,
                [&](long i) { return p->getVariableName(i); });
        l.reals("FAC_IA eigen values of variables", n, [&](long i) { return p->getEigenValue(i); });
        l.reals("FAC_IA means of input variables", n, [&](long i) { return p->getMean(i); });
        l.matrix("FAC_IA correlations of variables", n, n,
                 [&](long i, long j) { return p->getCorrelation(i, j); });
        l.matrix("FAC_IA covariances of variables", n, n,
                 [&](long i, long j) { return p->getCovariance(i, j); });
    }
    if (const ZYRStatFactorStatistic* p = r.getFactorStatistic()) {
        p->getSize(n, m);
        l.texts("FAC_FA names of input variables", n,
                [&](long i) { return p->getVariableName(i); });
        l.texts("FAC_FA names of factors", m, [&](long j) { return p->getFactorName(j); });
        // The callback is asked for one cell at a time, so the getter runs twice for each factor
        // and one of its two values is dropped.
        l.matrix("FAC_FA factor percentages", m, 2, [&](long j, long c) {
            double percentage = 0.0;
            double cumulative = 0.0;
            p->getPercentageOfFactor(j, percentage, cumulative);
            return c == 0 ? percentage : cumulative;
        });
        // Factor by variable, m rows of n, as the getter takes the factor first. The loadings in
        // the next item are variable by factor. With three variables and two factors, mixing them
        // up would ask for a factor 2 that does not exist.
        l.matrix("FAC_FA factor eigenvectors", m, n,
                 [&](long j, long i) { return p->getEigenVectorOfFactor(j, i); });
        l.matrix("FAC_FA factor of variables", n, m,
                 [&](long i, long j) { return p->getFactorOfVariable(i, j); });
        l.reals("FAC_FA communalities of variables", n,
                [&](long i) { return p->getCommunalityOfVariable(i); });
    }
    if (const ZYRStatFactorRotation* p = r.getFactorRotation()) {
        p->getSize(n, m);
        l.integer("FAC_FR rotation type", p->getRotationType());
        l.texts("FAC_FR names of input variables", n,
                [&](long i) { return p->getVariableName(i); });
        l.texts("FAC_FR names of factors", m, [&](long j) { return p->getFactorName(j); });
        l.reals("FAC_FR percentage of variance", m,
                [&](long j) { return p->getPercentageOfVariance(j); });
        l.matrix("FAC_FR factors of variables", n, m,
                 [&](long i, long j) { return p->getFactorOfVariable(i, j); });
        // Column c picks one of the three communality figures; for the first variable of the test
        // figures the row is 0.5, 0.65, -0.15.
        l.matrix("FAC_FR communalities of variables", n, 3, [&](long i, long c) {
            double v[3] = {};
            p->getCommunalityOfVariable(i, v[0], v[1], v[2]);
            return v[c];
        });
        // The length is the number of iterations, not n; the two are equal in the test figures
        // only.
        l.reals("FAC_FR iterations", p->getNbOfIterations(),
                [&](long t) { return p->getIterationVariance(t); });
    }
    // This part has variables but no factors, so m is left as it was and not used here.
    if (const ZYRStatFactorStructure* p = r.getFactorStructure()) {
        n = p->getSize();
        l.texts("FAC_FS sorted names of input variables", n,
                [&](long i) { return p->getRearrangedVariableName(i); });
        l.reals("FAC_FS sorted factor loading of input variables", n,
                [&](long i) { return p->getRearrangedFactorOfVariable(i); });
        l.matrix("FAC_FS sorted correlations of input variables", n, n,
                 [&](long i, long j) { return p->getRearrangedCorrelationOfVariables(i, j); });
    }
    if (const ZYRStatFactorRegression* p = r.getFactorRegression()) {
        p->getSize(n, m);
        l.texts("FAC_FREG names of input variables", n,
                [&](long i) { return p->getVariableName(i); });
        l.texts("FAC_FREG names of factors", m, [&](long j) { return p->getFactorName(j); });
        l.matrix("FAC_FREG regression matrix", n, m,
                 [&](long i, long j) { return p->getRegressionCoefficient(i, j); });
    }
}

// The figures are held by the result itself, so there are no parts to test for null, and all items
// are listed even when the sizes are 0.
void principalComponents(const ZYRStatPrinComAnalysisResult& r, Lines& l) {
    long n = 0;
    long m = 0;
    r.getSize(n, m);
    l.integer("PRIN type from (correlation/covariance)", r.getType());
    l.texts("PRIN variable names", n, [&](long i) { return r.getVariableName(i); });
    l.texts("PRIN principal names", m, [&](long j) { return r.getPrincipalName(j); });
    l.matrix("PRIN variable correlations/covariance", n, n,
             [&](long i, long j) { return r.getMatrixOfVariables(i, j); });
    // One row for each component with its four attributes in getter order; PC1 of the test figures
    // gives 3.5, 1.25, 0.6, 0.6.
    l.matrix("PRIN principal attributes", m, 4, [&](long j, long c) {
        double v[4] = {};
        r.getPrincipalAttributes(j, v[0], v[1], v[2], v[3]);
        return v[c];
    });
    // Variable first, n rows of m, the other way round from the eigenvectors of the factor
    // analysis.
    l.matrix("PRIN eigen vector", n, m, [&](long i, long j) { return r.getEigenVector(i, j); });
}

// Scalar items and the equation come first and are listed in any case; the curve fitting table and
// the autocorrelation follow only if the result has them.
void univariateCurve(const ZYRStatUnivariateCurveResult& r, Lines& l) {
    l.text("UNIC variable name", r.getVariableName());
    l.real("UNIC correlation", r.getCorrelation());
    l.real("UNIC standard deviation", r.getStandardDeviation());
    l.integer("UNIC seasonal periods", r.getSeasonalPeriods());
    l.integer("UNIC number of forecast periods", r.getNumberOfForecastPeriods());
    l.integer("UNIC curve without seasonal trends", r.getCurveWithoutSeasonalTrends());
    l.integer("UNIC curve type", r.getCurveType());
    // Read once before the callback, which then only indexes the array. All four coefficients are
    // listed for each curve type, 1.5, 2, 0, 0 in the test figures.
    double e[4] = {};
    r.getEquation(e[0], e[1], e[2], e[3]);
    l.reals("UNIC equation coefficients", 4, [&](long k) { return e[k]; });
    if (r.getCurveFitting() != nullptr) {
        l.table("UNIC curve fitting", *r.getCurveFitting());
    }
    if (const ZYRStatAutoCorrelation* a = r.getAutoCorrelation()) {
        l.reals("UNIC auto correlation", a->getSize(),
                [&](long k) { return a->getCorrelation(k); });
    }
}

// Up to three matrices, each listed only if present. The sizes are read again for each, so the
// matrices need not have the same shape. The variable names are counted by rows.
void correlationMatrices(const ZYRStatCorrMatricesResult& r, Lines& l) {
    long rows = 0;
    long columns = 0;
    if (const ZYRStatCorrelationMatrix* p = r.getCorrelationMatrix()) {
        p->getSize(rows, columns);
        // The significance array has a length of its own, independent of rows and columns. Levels
        // and values both use it and pair up by index.
        long k = 0;
        p->getSigArraySize(k);
        l.texts("MATCOR variable names", rows, [&](long i) { return p->getVariableName(i); });
        l.matrix("MATCOR coefficients", rows, columns,
                 [&](long i, long j) { return p->getCoefficient(i, j); });
        l.reals("MATCOR significance levels", k, [&](long i) { return p->getSigArrayLevel(i); });
        l.reals("MATCOR significance values", k, [&](long i) { return p->getSigArrayValue(i); });
    }
    if (const ZYRStatCovarianceMatrix* p = r.getCovarianceMatrix()) {
        p->getSize(rows, columns);
        l.texts("MATCOV variable names", rows, [&](long i) { return p->getVariableName(i); });
        l.matrix("MATCOV coefficients", rows, columns,
                 [&](long i, long j) { return p->getCovariance(i, j); });
    }
    if (const ZYRStatRankCorrelationMatrix* p = r.getRankCorrelationMatrix()) {
        p->getSize(rows, columns);
        l.texts("MATRANK variables names", rows, [&](long i) { return p->getVariableName(i); });
        l.matrix("MATRANK correlation coefficients", rows, columns,
                 [&](long i, long j) { return p->getRankCoefficient(i, j); });
        // Observations and degrees of freedom are counts, so they go through intMatrix() and carry
        // the type int in the listing; the other rank figures are reals.
        l.intMatrix("MATRANK number of observations", rows, columns,
                    [&](long i, long j) { return p->getNbOfObservations(i, j); });
        l.intMatrix("MATRANK degree of freedom", rows, columns,
                    [&](long i, long j) { return p->getDegreeOfFreedom(i, j); });
        l.matrix("MATRANK stutdent's statistic", rows, columns,
                 [&](long i, long j) { return p->getStudentsStatistic(i, j); });
        l.matrix("MATRANK one tail probality", rows, columns,
                 [&](long i, long j) { return p->getOneTailProbability(i, j); });
        l.matrix("MATRANK two tail probality", rows, columns,
                 [&](long i, long j) { return p->getTwoTailProbability(i, j); });
    }
}

void crossCorrelation(const ZYRStatCrossCorrelationResult& r, Lines& l) {
    l.text("CROCOR first variable name", r.getVariable1Name());
    l.text("CROCOR second variable name", r.getVariable2Name());
    l.integer("CROCOR number of observations", r.getNbOfObservations());
    l.integer("CROCOR maximum lag", r.getMaximumLag());
    l.real("CROCOR approximated std error", r.getStandardError());
    // An empty table leaves the item out instead of listing a matrix of no rows.
    if (r.getTableSize() > 0) {
        // Column 0 is the lag, cast to fit the real matrix; columns 1 and 2 are v[0] and v[1],
        // hence the c - 1. The first row of the test figures is -2, 0.1, 0.05.
        l.matrix("CROCOR correlation table", r.getTableSize(), 3, [&](long k, long c) {
            long lag = 0;
            double v[2] = {};
            r.getTableMembers(k, lag, v[0], v[1]);
            return c == 0 ? static_cast<double>(lag) : v[c - 1];
        });
    }
}

} // namespace

// Finds the kind by trying a dynamic_cast to each result class in turn, so the caller needs only
// the base reference. A known kind gives an opening line with its title, the items of its function
// and a closing line. The result is only read.
std::string listing(const ZYRStatisticsResult& result) {
    Lines l;
    // Set by the branch that matches, because the closing line is written once, after the chain.
    const char* end = "";
    if (auto* r = dynamic_cast<const ZYRStatLinearRegressionResult*>(&result)) {
        l.text("STAT Statistic result", "STAT Linear regression result");
        linearRegression(*r, l);
        end = "End of linear regression result";
    } else if (auto* r = dynamic_cast<const ZYRStatFactorAnalysisResult*>(&result)) {
        l.text("STAT Statistic result", "STAT Factor analysis result");
        factorAnalysis(*r, l);
        end = "End of factor analysis result";
    } else if (auto* r = dynamic_cast<const ZYRStatPrinComAnalysisResult*>(&result)) {
        l.text("STAT Statistic result", "STAT Principal component analysis result");
        principalComponents(*r, l);
        end = "End of principal component analysis result";
    } else if (auto* r = dynamic_cast<const ZYRStatUnivariateCurveResult*>(&result)) {
        l.text("STAT Statistic result", "STAT Univariate curve result");
        univariateCurve(*r, l);
        end = "End of univariate curve fitting result";
    } else if (auto* r = dynamic_cast<const ZYRStatCorrMatricesResult*>(&result)) {
        l.text("STAT Statistic result", "STAT Correlation matrices result");
        correlationMatrices(*r, l);
        end = "End of correlation matrices result";
    } else if (auto* r = dynamic_cast<const ZYRStatCrossCorrelationResult*>(&result)) {
        l.text("STAT Statistic result", "STAT Cross correlation result");
        crossCorrelation(*r, l);
        end = "End of cross correlation result";
    }
    // The closing item is an integer 0 under the kind's end name, the same form as the last line
    // of a result file.
    l.integer(end, 0);
    return l.os.str();
}

} // namespace StatListing
