// ZYRStatConfidenceInterval: the design-matrix pass, its inverse, and the
// interval half-widths of one record.
#include "stats/engine/ZYRStatConfidenceInterval.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRSPAlgorithmn.h"
#include "stats/engine/ZYRStInput.h"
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

void ZYRStatConfidenceInterval::release() {
    freemat(pdvInverse, ivColumns);
    pdvInverse = nullptr;
    freevec(pivActive);
    pivActive = nullptr;
}

int ZYRStatConfidenceInterval::calculateDesignMatrix(ZYRDataSourceInput* input,
                                                     ZYRArray<char*>* selected, int* active,
                                                     int constantFlag, int degree,
                                                     ZYRCAVarList& categorical,
                                                     ZYRStatNumberOfVariables& counts) {
    release();
    pivActive = active;
    ivConstant = constantFlag;
    ivColumns = counts.ivColumnCount;
    ivActive = 0;
    ivRecords = 0;
    long n = ivColumns;
    for (long k = 1; k < n; ++k) {
        ivActive += active[k] ? 1 : 0;
    }
    auto* row = static_cast<double*>(grabvec(n, sizeof(double)));
    auto* sums = static_cast<double*>(grabvec(n, sizeof(double)));
    double** cross = grabmat(n, n);
    double** design = grabmat(n, n);
    pdvInverse = grabmat(n, n);
    auto cleanup = [&]() {
        freevec(row);
        freevec(sums);
        freemat(cross, n);
        freemat(design, n);
    };
    if (row == nullptr || sums == nullptr || cross == nullptr || design == nullptr ||
        pdvInverse == nullptr) {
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
    long m = counts.ivNumericCount;
    while (input->getNextRecord()) {
        long missing = 0;
        rc =
            ZYRSPAlgorithmn::fillRow(fields.get(), m, 1, degree, categorical, counts, row, missing);
        if (rc != 0) {
            input->close();
            cleanup();
            release();
            return rc;
        }
        if (row[0] == DBL_MAX || !(missing < 1 || missing < m - 1)) {
            continue;
        }
        ++ivRecords;
        for (long k = 1; k < n; ++k) {
            if (!active[k] || row[k] == DBL_MAX) {
                continue;
            }
            sums[k] += row[k];
            for (long j = 1; j <= k; ++j) {
                if (active[j] && row[j] != DBL_MAX) {
                    cross[k][j] += row[k] * row[j];
                }
            }
        }
    }
    input->close();
    design[0][0] = static_cast<double>(ivRecords);
    for (long k = 1; k < n; ++k) {
        design[0][k] = sums[k];
        design[k][0] = sums[k];
        for (long j = 1; j <= k; ++j) {
            design[k][j] = cross[k][j];
            design[j][k] = cross[k][j];
        }
        if (!active[k]) {
            design[k][k] = 1.0;
        }
    }
    rc = inverse(design, 1 - constantFlag, static_cast<int>(n - 1), pdvInverse);
    cleanup();
    if (rc != 0) {
        ZYRStatTrace::trace(Source, "can not inverse design matrix");
        release();
        return ZYRStatTrace::message(-2, NotInvertible);
    }
    return 0;
}

int ZYRStatConfidenceInterval::setConfidenceLevel(double level) {
    int err = 0;
    rvT = tdev((level + 1.0) / 2.0, ivRecords - ivActive - ivConstant, &err);
    if (err != 0) {
        return ZYRStatTrace::message(-2, NoQuantile);
    }
    return 0;
}

int ZYRStatConfidenceInterval::getRecordInterval(double* row, double residualMeanSquare,
                                                 double& meanHalfWidth,
                                                 double& individualHalfWidth) {
    if (pdvInverse == nullptr || pivActive == nullptr) {
        return -2;
    }
    double** c = pdvInverse;
    double q = c[0][0];
    for (long k = 1; k < ivColumns; ++k) {
        if (!pivActive[k] || row[k] == DBL_MAX) {
            continue;
        }
        double inner = c[0][k];
        for (long j = 1; j < ivColumns; ++j) {
            if (pivActive[j] && row[j] != DBL_MAX) {
                inner += row[j] * c[j][k];
            }
        }
        q += row[k] * c[k][0] + row[k] * inner;
    }
    if (q == 0.0) {
        q = 0.0;
    }
    if (q < 0.0 || q > 1e10) {
        return -2;
    }
    meanHalfWidth = rvT * std::sqrt(q * residualMeanSquare);
    individualHalfWidth = rvT * std::sqrt(residualMeanSquare * (q + 1.0));
    return 0;
}
