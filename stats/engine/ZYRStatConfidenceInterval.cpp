// ZYRStatConfidenceInterval: the design-matrix pass, its inverse, and the
// interval half-widths of one record.
#include "stats/engine/ZYRStatConfidenceInterval.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRSPAlgorithmn.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/zyrsscmf.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

const char* const Source = "zyrssspa";

enum : long { NotInvertible = 7272, NoQuantile = 7273 };

} // namespace

ZYRStatConfidenceInterval::~ZYRStatConfidenceInterval() {
    release();
}

// freemat needs the dimension pdvInverse was allocated with, so this has to run while ivActive
// still holds it. The pointers are cleared so that the destructor does not free them again, and so
// that getRecordInterval refuses to work after a failed pass.
void ZYRStatConfidenceInterval::release() {
    freemat(pdvInverse, ivActive);
    pdvInverse = nullptr;
    freevec(pivActive);
    pivActive = nullptr;
}

int ZYRStatConfidenceInterval::calculateDesignMatrix(ZYRDataSourceInput* input,
                                                     ZYRArray<char*>* selected, int* active,
                                                     int constantFlag, int degree,
                                                     ZYRCAVarList& categorical,
                                                     ZYRStatNumberOfVariables& counts) {
    // The order matters here: the old matrix is freed with the old ivActive before that count is
    // reset. From the next line on active belongs to this object, and each error path frees it
    // through release().
    release();
    pivActive = active;
    ivConstant = constantFlag;
    ivColumns = counts.ivColumnCount;
    ivActive = 0;
    ivRecords = 0;
    long n = ivColumns;
    ivIndex.clear();
    // Column 0 is never a candidate. With n = 4 and columns 1 and 3 active, ivIndex becomes {1,
    // 3}, and matrix position 1 stands for model column 3.
    for (long k = 1; k < n; ++k) {
        if (active[k]) {
            ivIndex.push_back(k);
        }
    }
    ivActive = static_cast<long>(ivIndex.size());
    long m = ivActive;
    auto* row = static_cast<double*>(grabvec(n, sizeof(double)));
    std::vector<double> compact(static_cast<size_t>(m));
    double** design = grabmat(m, m);
    pdvInverse = grabmat(m, m);
    auto cleanup = [&]() {
        freevec(row);
        freemat(design, m);
    };
    // A model without active columns has m = 0 and needs no matrices, so null ones count as a
    // storage failure only for m above 0.
    if (row == nullptr || (m > 0 && (design == nullptr || pdvInverse == nullptr))) {
        cleanup();
        release();
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    ZYRArray<ZYRField*>* raw = nullptr;
    int rc = ZYRStInput::lookupFields(input, selected, raw, Source);
    if (rc != 0) {
        cleanup();
        release();
        return rc;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    rc = input->open();
    if (rc < 0) {
        ZYRStatTrace::trace(Source, "Error loading input data ");
        cleanup();
        release();
        return rc;
    }
    // The products of the active columns about their first values, in units
    // of their own: X'X itself loses the spread of values at an offset and
    // passes the double range for values near 1e154.
    ivSums.reset(m);
    long fields_ = counts.ivNumericCount;
    while (input->getNextRecord()) {
        long missing = 0;
        rc = ZYRSPAlgorithmn::fillRow(fields.get(), fields_, 1, degree, categorical, counts, row,
                                      missing);
        if (rc != 0) {
            input->close();
            cleanup();
            release();
            return rc;
        }
        // A record is skipped when its column 0 is missing, or when missing is at least 1 and
        // reaches fields_ - 1. With fields_ at 4, a count of 2 keeps the record and 3 drops it.
        if (row[0] == DBL_MAX || !(missing < 1 || missing < fields_ - 1)) {
            continue;
        }
        ++ivRecords;
        for (long a = 0; a < m; ++a) {
            compact[static_cast<size_t>(a)] = row[ivIndex[static_cast<size_t>(a)]];
        }
        ivSums.add(compact.data());
    }
    input->close();
    // A fit through the origin measures distances from 0, so the sums have to be moved there
    // before product() reads them.
    if (constantFlag == 0) {
        ivSums.centreAtZero();
    }
    double count = static_cast<double>(ivSums.count());
    ivNorm.assign(static_cast<size_t>(m), 0.0);
    ivMean.assign(static_cast<size_t>(m), 0.0);
    // With a constant this is the sum of products about the means. Distances 0, 2 and 4 have a
    // cross sum of 20 and a sum of 6, which gives 20 - 36 / 3 = 8.
    auto product = [&](long a, long b) {
        double v = ivSums.cross(a, b);
        return constantFlag != 0 && count > 0.0 ? v - ivSums.sum(a) * ivSums.sum(b) / count : v;
    };
    for (long a = 0; a < m; ++a) {
        double d = product(a, a);
        // Rounding can leave d at or below 0 for a column without spread. Its norm of 0 then gives
        // it an identity row in design, and getRecordInterval passes over it.
        ivNorm[static_cast<size_t>(a)] = d > 0.0 ? std::sqrt(d) : 0.0;
        ivMean[static_cast<size_t>(a)] =
            constantFlag != 0 && count > 0.0 ? ivSums.sum(a) / count : 0.0;
    }
    // The products as correlations: the inverse is then free of the
    // columns' sizes.
    for (long a = 0; a < m; ++a) {
        for (long b = 0; b < m; ++b) {
            double na = ivNorm[static_cast<size_t>(a)];
            double nb = ivNorm[static_cast<size_t>(b)];
            design[a][b] = a == b ? 1.0
                           : na > 0.0 && nb > 0.0
                               ? ZYRStMatrixOp::correlation(product(a, b), na * na, nb * nb)
                               : 0.0;
        }
    }
    rc = m > 0 ? inverse(design, 0, static_cast<int>(m - 1), pdvInverse) : 0;
    cleanup();
    if (rc != 0) {
        ZYRStatTrace::trace(Source, "can not inverse design matrix");
        release();
        return ZYRStatTrace::message(-2, NotInvertible);
    }
    return 0;
}

// Call this after calculateDesignMatrix, whose counts give the degrees of freedom: 20 records, 3
// active columns and a constant leave 16. The interval is two-sided, so a level of 0.95 asks tdev
// for the 0.975 quantile.
int ZYRStatConfidenceInterval::setConfidenceLevel(double level) {
    int err = 0;
    rvT = tdev((level + 1.0) / 2.0, ivRecords - ivActive - ivConstant, &err);
    if (err != 0) {
        return ZYRStatTrace::message(-2, NoQuantile);
    }
    return 0;
}

// The row is indexed by model column, in the layout fillRow gave the design pass. Both half-widths
// are written only when 0 is returned, and they use the rvT of the last setConfidenceLevel.
int ZYRStatConfidenceInterval::getRecordInterval(double* row, double residualMeanSquare,
                                                 double& meanHalfWidth,
                                                 double& individualHalfWidth) {
    if (pivActive == nullptr || (ivActive > 0 && pdvInverse == nullptr) || ivRecords < 1) {
        return -2;
    }
    // x0' (X'X)^-1 x0 as 1/n plus the form of the record's standardised
    // distances from the means (through the origin: from 0, without 1/n).
    long m = ivActive;
    std::vector<double> z(static_cast<size_t>(m), 0.0);
    for (long a = 0; a < m; ++a) {
        double x = row[ivIndex[static_cast<size_t>(a)]];
        double norm = ivNorm[static_cast<size_t>(a)];
        // Leaving z at 0 treats a missing value, or a column without spread, as if it lay at the
        // mean.
        if (x == DBL_MAX || norm == 0.0) {
            continue;
        }
        z[static_cast<size_t>(a)] =
            (ivSums.distanceOf(a, x) - ivMean[static_cast<size_t>(a)]) / norm;
    }
    double q = ivConstant != 0 ? 1.0 / static_cast<double>(ivSums.count()) : 0.0;
    for (long a = 0; a < m; ++a) {
        double inner = 0.0;
        for (long b = 0; b < m; ++b) {
            inner += pdvInverse[a][b] * z[static_cast<size_t>(b)];
        }
        q += z[static_cast<size_t>(a)] * inner;
    }
    // Negative zero compares equal to 0.0, so the assignment drops a sign that sqrt would carry
    // into the half-width.
    if (q == 0.0) {
        q = 0.0;
    }
    // The negated comparison also catches a NaN.
    if (!(q >= 0.0) || q > 1e10) {
        return -2;
    }
    meanHalfWidth = rvT * std::sqrt(q * residualMeanSquare);
    // The added 1 is the scatter of a single observation about the mean. With q = 0.25, a mean
    // square of 4 and t = 2, the half-widths are 2 and about 4.47.
    individualHalfWidth = rvT * std::sqrt(residualMeanSquare * (q + 1.0));
    return 0;
}
