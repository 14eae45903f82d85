// Figures of the statistics program on data with a large offset (0 to 1e12
// over spreads down to 0.001): regression R squared, adjusted R squared and
// F, the curve slots' correlations, deviations and fitted values, and the
// eigenvalues and loadings of principal components and factors, against
// R's figures for the same doubles (tests/stats/peer/offsets.R wrote the
// data file tests/stats/data/offsets.dat and offsets.expected).
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRCAVarList.h"
#include "stats/engine/ZYRFAAlgorithmn.h"
#include "stats/engine/ZYRSPAlgorithmn.h"
#include "stats/engine/ZYRSPRegression.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStPeerValues.h"
#include "stats/engine/ZYRStatDurbinWatson.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/ZYRUNAlgorithmn.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the regression, curve and component code on rows of the data file and compares the figures
// with the expected ones. dataRows groups the rows by tag, and zyrStPeerValues supplies the wanted
// numbers under the same tag, with a suffix for the curve and component cases. The regression and
// component tests write their rows to a flat file through Input and read them back through a data
// source, while the curve test hands over an array in memory. Scalar figures are compared through
// near or within, whose bound is relative to the wanted value.
const double Tolerance = 1e-9;

// The rows of the data file by tag, as the doubles their text reads back to.
std::map<std::string, std::vector<std::vector<double>>> dataRows() {
    // Without the variable the path starts at the current directory. A file that cannot be opened
    // leaves the map empty, and the row counts asserted in the tests then fail.
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") +
                     "/tests/stats/data/offsets.dat");
    std::map<std::string, std::vector<std::vector<double>>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        std::string text;
        fields >> tag;
        std::vector<double> values;
        while (fields >> text) {
            // strtod also takes nan and inf, and turns text that is no number into 0.0.
            values.push_back(std::strtod(text.c_str(), nullptr));
        }
        // Rows with the same tag are appended, so they keep the order of the file; the curve test
        // relies on that order for its periods.
        rows[tag].push_back(values);
    }
    return rows;
}

// The bound scales with want, so a wanted 0 demands an exact 0. A nan on either side makes the
// comparison false and fails the check.
bool within(double got, double want, double tolerance) {
    return std::fabs(got - want) <= tolerance * std::fabs(want);
}

// The two-argument form that EXPECT_PRED2 needs, with the bound fixed at Tolerance.
bool near(double got, double want) {
    return within(got, want, Tolerance);
}

// Owns a list of field names for calls that take an array of char pointers; strings and array are
// released together at the end of the scope.
struct Names {
    explicit Names(std::initializer_list<const char*> names)
        : list(new ZYRArray<char*>(nullptr, static_cast<long>(names.size()))) {
        for (const char* n : names) {
            list->addAsLast(zyrNewStr(n));
        }
    }
    ~Names() {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete[](*list)[i];
        }
        delete list;
    }
    // A copy would share the list pointer, and both destructors would release the same strings.
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;
    ZYRArray<char*>* list;
};

// A flat file of numeric fields of 26 characters each, one row a record,
// written with 17 significant digits (which read back to the same doubles).
struct Input {
    // Members are destroyed in reverse order, so input is gone before the directory object it
    // reads from.
    ZYRTestDir dir;
    std::unique_ptr<ZYRDataSourceInput> input;

    Input(const std::vector<const char*>& fields, const std::vector<std::vector<double>>& rows) {
        ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 0, nullptr);
        // The severest code is static and would otherwise carry over from an earlier Input in the
        // same process.
        ZYRMsg::cvSeverestReturnCode = 0;
        std::string records;
        for (const std::vector<double>& row : rows) {
            for (double v : row) {
                char cell[32];
                // The longest result has 24 characters: sign, digit, point, 16 digits and an
                // exponent such as e-308. It fits the width of 26, so the cells of a record stay
                // aligned, and the buffer of 32 also holds the terminator.
                std::snprintf(cell, sizeof cell, "%26.17g", v);
                records += cell;
            }
            records += "\n";
        }
        std::ostringstream part;
        // The record length counts the cells without the newline: three fields give 78.
        part << "F\ndatatype UVXFILE\ndatafiles 1\n"
             << dir.file("d", records) << "\nrecllen " << 26 * fields.size() << "\ndatafields "
             << fields.size() << "\n";
        for (size_t k = 0; k < fields.size(); ++k) {
            // Columns are counted from 1 and both ends are included: field 0 takes 1 to 26, field
            // 1 takes 27 to 52 and field 2 takes 53 to 78.
            part << fields[k] << "\nnum single 1 " << 26 * k + 1 << " " << 26 * k + 26 << " \n";
        }
        part << "computed-fields 0\nrecord-filter-disjunctions 0\n";
        short rc = 0;
        // The rc is not kept; the tests check for a null input instead.
        input = zyrTestInput(part.str(), rc);
    }
};

} // namespace

TEST(StOffsets, RegressionFiguresHoldAtEveryOffset) {
    auto peer = zyrStPeerValues("offsets.expected");
    auto data = dataRows();
    for (int i = 1; i <= 10; ++i) {
        const std::string tag = "lr" + std::to_string(i);
        ASSERT_EQ(data[tag].size(), 40u) << tag;
        // Indexing the map with a key it lacks creates an empty vector, so the size check below is
        // what catches a missing reference line.
        const std::vector<double>& want = peer[tag];
        ASSERT_EQ(want.size(), 3u) << tag;
        Input f({"Y", "X1", "X2"}, data[tag]);
        ASSERT_TRUE(f.input) << tag;
        f.input->allValuesAreValid(0);
        Names selected{"Y", "X1", "X2"};
        ZYRSPRegression model;
        ZYRCAVarList categorical;
        ZYRStatNumberOfVariables counts;
        long records = 0;
        // The model, categorical list, counts and record number passed in here are handed on to
        // predictValues, so this call has to come first.
        ASSERT_EQ(ZYRSPAlgorithmn::calculateRegression(f.input.get(), selected.list, 4, 1, 1, 0.5,
                                                       0.5, model, categorical, counts, records),
                  0)
            << tag;
        short rc = 0;
        std::string file = f.dir.path("lr.cf");
        ZYRStatLinearRegressionResult result(rc, file.c_str(), ZYR_USE_TRAINING);
        ZYRStatDurbinWatson durbinWatson;
        ASSERT_EQ(ZYRSPAlgorithmn::predictValues(f.input.get(), selected.list, 1, 1, model,
                                                 categorical, counts, 1, records, "FITTED",
                                                 durbinWatson, result),
                  0)
            << tag;
        // The figures are taken after the prediction pass, so they are the ones that stand once
        // both calls have used the model.
        const ZYRLIAnova& anova = model.getAnova();
        EXPECT_PRED2(near, anova.rvRSquared, want[0]) << tag << " R squared";
        EXPECT_PRED2(near, anova.rvAdjusted, want[1]) << tag << " adjusted R squared";
        EXPECT_PRED2(near, anova.ivRegression.rvFValue, want[2]) << tag << " F";
    }
}

TEST(StOffsets, CurveCorrelationsAndFittedValuesHoldAtEveryOffset) {
    auto peer = zyrStPeerValues("offsets.expected");
    auto data = dataRows();
    for (int i = 1; i <= 10; ++i) {
        const std::string tag = "cv" + std::to_string(i);
        const long n = static_cast<long>(data[tag].size());
        ASSERT_EQ(n, 40) << tag;
        // Periods are numbered from 1: data row 0 goes to series[1], and element 0 stays unused at
        // 0.0.
        std::vector<double> series(static_cast<size_t>(n) + 1, 0.0);
        for (long t = 1; t <= n; ++t) {
            series[static_cast<size_t>(t)] = data[tag][static_cast<size_t>(t - 1)][0];
        }
        // The address of this one pointer serves as a matrix with a single row.
        double* matrix = series.data();
        double a[7], b[7], c[7], d[7], r[7], sd[7];
        int valid[7];
        ASSERT_EQ(ZYRUNAlgorithmn::curve(&matrix, 1, n, 0, 0, a, b, c, d, r, sd, valid), 0);
        // All seven slots must keep the correlation within -1 to 1, and a nan fails as well. Only
        // slots 0 to 5 are compared with reference figures below.
        for (int k = 0; k < 7; ++k) {
            EXPECT_LE(std::fabs(r[k]), 1.0) << tag << " slot " << k;
        }
        for (int k = 0; k <= 5; ++k) {
            const std::string key = tag + "." + std::to_string(k);
            const std::vector<double>& want = peer[key];
            // A reference line holds the correlation, the standard deviation and then n fitted
            // values, 42 numbers for 40 periods. Period 1 is therefore want[2] and period 40 is
            // want[41].
            ASSERT_EQ(want.size(), static_cast<size_t>(n) + 2) << key;
            ASSERT_EQ(valid[k], 1) << key;
            EXPECT_PRED2(near, r[k], want[0]) << key << " correlation";
            EXPECT_PRED3(within, sd[k], want[1], Tolerance) << key << " standard deviation";
            std::vector<double> fitted(static_cast<size_t>(n) + 1);
            std::vector<double> residuals(static_cast<size_t>(n) + 1);
            // The slot number doubles as the curve type, and the coefficients are taken from that
            // same slot.
            ASSERT_EQ(ZYRUNAlgorithmn::curveFit(&matrix, 1, n, 0, 0, 0,
                                                static_cast<ZYR_StCurveType>(k), a[k], b[k], c[k],
                                                d[k], fitted.data(), residuals.data(), nullptr,
                                                nullptr, nullptr, nullptr),
                      0);
            for (long t = 1; t <= n; ++t) {
                EXPECT_PRED2(near, fitted[static_cast<size_t>(t)], want[static_cast<size_t>(t) + 1])
                    << key << " period " << t;
            }
        }
    }
}

TEST(StOffsets, ComponentAndFactorFiguresHoldAtEveryOffset) {
    auto peer = zyrStPeerValues("offsets.expected");
    auto data = dataRows();
    // An eigenvector is compared with its largest element made positive.
    auto column = [](const ZYRStMatrix& v, long n, long j, double scale) {
        std::vector<double> out;
        long largest = 0;
        for (long i = 0; i < n; ++i) {
            if (std::fabs(v(i, j)) > std::fabs(v(largest, j))) {
                largest = i;
            }
        }
        // An eigenvector is determined only up to its sign, so both sides need one convention:
        // (-0.8, 0.5, 0.3) becomes (0.8, -0.5, -0.3). When two elements are equally large the
        // first one decides, because the search replaces it only on a strictly larger value.
        double sign = v(largest, j) < 0.0 ? -1.0 : 1.0;
        for (long i = 0; i < n; ++i) {
            out.push_back(sign * v(i, j) * scale);
        }
        return out;
    };
    for (int i = 1; i <= 5; ++i) {
        const std::string tag = "pc" + std::to_string(i);
        ASSERT_EQ(data[tag].size(), 500u) << tag;
        Input f({"A", "B", "C"}, data[tag]);
        ASSERT_TRUE(f.input) << tag;
        f.input->allValuesAreValid(0);
        Names names{"A", "B", "C"};
        long records = 0;
        ZYRStMatrix r, cov, w;
        ZYRStRVector means;
        ASSERT_EQ(ZYRStInput::getCorrelation(f.input.get(), names.list, records, r, cov, w, means),
                  0);
        ASSERT_EQ(records, 500);
        const long n = 3;
        // The name completes the reference key, as in pc1.cov, and also selects between loadings
        // and vectors below.
        struct Case {
            const char* name;
            ZYRStMatrix* matrix;
        };
        // correlationBySMC works on the matrix it is given, so it gets a copy; r itself is still
        // needed for the correlation case.
        ZYRStMatrix smc(r);
        ASSERT_EQ(ZYRFAAlgorithmn::correlationBySMC(n, smc), 0);
        for (const Case& m : {Case{"cor", &r}, Case{"cov", &cov}, Case{"smc", &smc}}) {
            const std::string key = tag + "." + m.name;
            ZYRStMatrix vectors(n, n);
            ZYRStRVector values(n);
            ASSERT_EQ(ZYRStMatrixOp::positiveEigenValues(*m.matrix, n, vectors, values), 0) << key;
            const std::vector<double>& wantValues = peer[key + ".values"];
            ASSERT_EQ(wantValues.size(), 3u) << key;
            long positive = 0;
            for (long j = 0; j < n; ++j) {
                // Where the reference eigenvalue is not positive, the code under test must return
                // exactly 0.0. That can happen in the smc case, since a correlation matrix with a
                // reduced diagonal may have negative eigenvalues. The count of positive ones sets
                // the number of factors compared.
                if (wantValues[static_cast<size_t>(j)] > 0.0) {
                    EXPECT_PRED2(near, values[j], wantValues[static_cast<size_t>(j)])
                        << key << " eigenvalue " << j;
                    ++positive;
                } else {
                    EXPECT_EQ(values[j], 0.0) << key << " eigenvalue " << j;
                }
            }
            std::vector<double> got;
            if (std::string(m.name) == "smc") {
                // The factor matrix: sqrt(lambda) times the eigenvector.
                ZYRStMatrix loadings(n, positive);
                ZYRStRVector h(n);
                ZYRFAAlgorithmn::factorMatrix(vectors, values, n, positive, loadings, h);
                for (long j = 0; j < positive; ++j) {
                    // Columns are appended one after the other, so two factors of three variables
                    // give six numbers, against nine for a full set of vectors.
                    std::vector<double> part = column(loadings, n, j, 1.0);
                    got.insert(got.end(), part.begin(), part.end());
                }
            } else {
                for (long j = 0; j < n; ++j) {
                    std::vector<double> part = column(vectors, n, j, 1.0);
                    got.insert(got.end(), part.begin(), part.end());
                }
            }
            const std::vector<double>& want =
                peer[key + (std::string(m.name) == "smc" ? ".loadings" : ".vectors")];
            // Equal sizes are required before got is indexed by the positions of want; a different
            // number of factors stops here.
            ASSERT_EQ(got.size(), want.size()) << key;
            for (size_t e = 0; e < want.size(); ++e) {
                // Elements near 0 are held to the vector's unit length.
                EXPECT_LE(std::fabs(got[e] - want[e]),
                          Tolerance * std::fmax(std::fabs(want[e]), 1.0))
                    << key << " element " << e << ": " << got[e] << " against " << want[e];
            }
        }
    }
}
