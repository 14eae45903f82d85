// ZYRFAFunction: the factor-analysis result's parts. Factor names in the
// result carry no leading zeros (FACT_1); the result copies each part.
#include "stats/engine/ZYRFAFunction.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "stats/engine/ZYRStDriver.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/result/ZYRStatFactorAnalysisResult.h"
#include "stats/result/ZYRStatFactorInputAnalysis.h"
#include "stats/result/ZYRStatFactorRegression.h"
#include "stats/result/ZYRStatFactorRotation.h"
#include "stats/result/ZYRStatFactorStatistic.h"
#include "stats/result/ZYRStatFactorStructure.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Moves factor-analysis figures between the engine's matrices and the stored result, and matches
// variables by name for an application run. Each write function fills a local part and hands it to
// result.set, or returns without setting it when the sizes leave nothing to store. Reading goes
// the other way: it loads a training result, requires both the regression and the input-analysis
// part, and copies their figures out before the local result is destroyed. Variables and factors
// are indexed from zero throughout, except in factor names and in variableNumber, which count from
// one.
const char* const Source = "zyrssfaf";

// Turns the zero-based factor index into a one-based name: j = 9 with FACT_ gives FACT_10, whereas
// getFactorName pads the same factor to FACT_010. A null prefix leaves just the number.
std::string factorName(const char* prefix, long j) {
    return std::string(prefix != nullptr ? prefix : "") + std::to_string(j + 1);
}

} // namespace

void ZYRFAFunction::writeInputAnalysis(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                       long n, ZYR_StDiagonalChange diagonal,
                                       ZYRStRVector& eigenvalues, ZYRStRVector& means,
                                       ZYRStMatrix& r, ZYRStMatrix& c) {
    // With no variables the result is left without this part, which readFactorRegression later
    // answers with 2038.
    if (n < 1) {
        return;
    }
    ZYRStatFactorInputAnalysis part;
    part.setSize(n);
    part.setDiagonalChangeType(diagonal);
    for (long i = 0; i < n; ++i) {
        part.setVariableName(i, (*names)[i]);
        part.setEigenValue(i, eigenvalues[i]);
        part.setMean(i, means[i]);
        for (long j = 0; j < n; ++j) {
            part.setCorrelation(i, j, r(i, j));
            part.setCovariance(i, j, c(i, j));
        }
    }
    result.set(&part);
}

void ZYRFAFunction::writeFactorStatistic(ZYRStatFactorAnalysisResult& result,
                                         ZYRArray<char*>* names, char* prefix, long n, long k,
                                         ZYRStRVector& h, ZYRStRVector& pct, ZYRStRVector& cum,
                                         ZYRStMatrix& vectors, ZYRStMatrix& a) {
    if (n < 1 || k < 1) {
        return;
    }
    ZYRStatFactorStatistic part;
    part.setSize(n, k);
    for (long i = 0; i < n; ++i) {
        part.setVariableName(i, (*names)[i]);
        part.setCommunalityOfVariable(i, h[i]);
    }
    for (long j = 0; j < k; ++j) {
        part.setFactorName(j, factorName(prefix, j).c_str());
        part.setPercentageOfFactor(j, pct[j], cum[j]);
        for (long i = 0; i < n; ++i) {
            // The setter takes the factor first, while vectors has variables in rows and factors
            // in columns. The next setter takes the variable first, so the two index orders must
            // not be aligned.
            part.setEigenVectorOfFactor(j, i, vectors(i, j));
            part.setFactorOfVariable(i, j, a(i, j));
        }
    }
    result.set(&part);
}

void ZYRFAFunction::writeFactorRotation(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                        char* prefix, long n, long k, ZYR_StFactorRotation type,
                                        ZYRStRVector& h, ZYRStRVector& hr, ZYRStRVector& difference,
                                        ZYRStRVector& pv, ZYRStMatrix& ar, long iterations,
                                        ZYRStRVector& criteria) {
    // Fewer than one iteration means there is no rotation to report, so no part is set.
    if (n < 1 || k < 1 || iterations < 1) {
        return;
    }
    ZYRStatFactorRotation part;
    part.setSize(n, k);
    part.setRotationType(type);
    for (long i = 0; i < n; ++i) {
        part.setVariableName(i, (*names)[i]);
        part.setCommunalityOfVariable(i, h[i], hr[i], difference[i]);
    }
    for (long j = 0; j < k; ++j) {
        part.setFactorName(j, factorName(prefix, j).c_str());
        part.setPercentageOfVariance(j, pv[j]);
        for (long i = 0; i < n; ++i) {
            part.setFactorOfVariable(i, j, ar(i, j));
        }
    }
    part.setNbOfIterations(iterations);
    // One criterion is stored per iteration, so criteria must hold at least that many entries.
    for (long t = 0; t < iterations; ++t) {
        part.setIterationVariance(t, criteria[t]);
    }
    result.set(&part);
}

void ZYRFAFunction::writeFactorStructure(ZYRStatFactorAnalysisResult& result,
                                         ZYRArray<char*>* names, long n, ZYRStRVector& loading,
                                         ZYRStRVector& variableNumber, ZYRStMatrix& s) {
    if (n < 1) {
        return;
    }
    ZYRStatFactorStructure part;
    part.setSize(n);
    for (long p = 0; p < n; ++p) {
        // The number is one-based and held as a double, while names stays in the original order:
        // 4.0 picks names[3]. loading and s are already arranged and are therefore indexed by
        // position.
        long variable = static_cast<long>(variableNumber[p]) - 1;
        part.setRearrangedVariableName(p, (*names)[variable]);
        part.setRearrangedFactorOfVariable(p, loading[p]);
        for (long q = 0; q < n; ++q) {
            // Cuts to two decimals towards zero instead of rounding: 42.678 becomes 42.67 and
            // -42.678 becomes -42.67. The factor numbers on the diagonal are whole and pass
            // unchanged.
            part.setRearrangedCorrelationOfVariables(p, q, std::trunc(s(p, q) * 100.0) / 100.0);
        }
    }
    result.set(&part);
}

void ZYRFAFunction::writeFactorRegression(ZYRStatFactorAnalysisResult& result,
                                          ZYRArray<char*>* names, char* prefix, ZYRStMatrix& b,
                                          long n, long k) {
    if (n < 1 || k < 1) {
        return;
    }
    ZYRStatFactorRegression part;
    part.setSize(n, k);
    for (long i = 0; i < n; ++i) {
        part.setVariableName(i, (*names)[i]);
    }
    for (long j = 0; j < k; ++j) {
        part.setFactorName(j, factorName(prefix, j).c_str());
        for (long i = 0; i < n; ++i) {
            part.setRegressionCoefficient(i, j, b(i, j));
        }
    }
    result.set(&part);
}

// The outputs are filled only after the file has loaded and both parts agree in size; until then
// names is untouched. From there on the caller holds the new list, also when the final check of
// the figures fails.
short ZYRFAFunction::readFactorRegression(char* file, ZYRStMatrix& b, ZYRStMatrix& c,
                                          ZYRStRVector& means, long& n, long& k,
                                          ZYRArray<char*>*& names) {
    short rc = 0;
    ZYRStatFactorAnalysisResult result(rc, file, ZYR_USE_TRAINING);
    // Only a negative code stops here. A positive one is overwritten by load(), after which any
    // nonzero code ends the read.
    if (rc < 0) {
        ZYRStatTrace::trace(Source,
                            std::string("Invalid training result file:") + (file ? file : ""));
        return rc;
    }
    rc = result.load();
    if (rc != 0) {
        ZYRStatTrace::trace(Source, std::string("Error reading result file: ") + file +
                                        " rc =" + std::to_string(rc));
        return rc;
    }
    ZYRStatFactorRegression* regression = result.getFactorRegression();
    ZYRStatFactorInputAnalysis* input = result.getInputAnalysis();
    if (regression == nullptr || input == nullptr) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    regression->getSize(n, k);
    // The coefficients come from one part and the covariances and means from the other, so both
    // must cover the same n variables for row i to mean the same one in b, c and means.
    if (n < 1 || k < 1 || input->getSize() != n) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    names = new ZYRArray<char*>(nullptr, n);
    b.DefineRowColumn(n, k);
    c.DefineRowColumn(n, n);
    means.Define(n);
    for (long i = 0; i < n; ++i) {
        const char* name = regression->getVariableName(i);
        // The names are copied because the result they come from is local to this function. A
        // missing name becomes an empty string, so entry i still belongs to row i.
        names->addAsLast(zyrNewStr(name != nullptr ? name : ""));
        for (long j = 0; j < k; ++j) {
            b(i, j) = regression->getRegressionCoefficient(i, j);
        }
        for (long j = 0; j < n; ++j) {
            c(i, j) = input->getCovariance(i, j);
        }
        means[i] = input->getMean(i);
    }
    // A figure that is not finite would give nan or inf in every score.
    rc = ZYRStDriver::checkFigures(file, {{"FAC_FREG regression matrix", -DBL_MAX, DBL_MAX},
                                          {"FAC_IA means of input variables", -DBL_MAX, DBL_MAX},
                                          {"FAC_IA covariances of variables", -DBL_MAX, DBL_MAX}});
    if (rc != 0) {
        return rc;
    }
    return 0;
}

// Compares by strcmp, so case and blanks count and neither side may be null. An empty list gives
// 0.
int ZYRFAFunction::isContainedIn(char* name, ZYRArray<char*>* names) {
    for (long i = 0; i < names->numberOfElements(); ++i) {
        if (std::strcmp((*names)[i], name) == 0) {
            return 1;
        }
    }
    return 0;
}

// Compares by name, so the order of selection does not matter. With A and B trained, selecting
// only A gives 7343, A and C gives 7349 naming B, and A, B and C gives 0 with a warning naming C.
short ZYRFAFunction::checkInputVariables(ZYRArray<char*>* selected, ZYRArray<char*>* trained) {
    if (selected->numberOfElements() < trained->numberOfElements()) {
        return ZYRStatTrace::message(-2, 7343);
    }
    // Gathers every missing name before reporting, so that one message lists them all, each
    // followed by a comma.
    std::string absent;
    for (long i = 0; i < trained->numberOfElements(); ++i) {
        if (!isContainedIn((*trained)[i], selected)) {
            absent += (*trained)[i];
            absent += ",";
        }
    }
    if (!absent.empty()) {
        return ZYRStatTrace::message(-2, 7349, absent.c_str());
    }
    // Every trained name has been found by now, so with distinct names equal counts leave no room
    // for an extra one.
    if (selected->numberOfElements() == trained->numberOfElements()) {
        return 0;
    }
    std::string extra;
    for (long i = 0; i < selected->numberOfElements(); ++i) {
        if (!isContainedIn((*selected)[i], trained)) {
            extra += (*selected)[i];
            extra += ",";
        }
    }
    // The warning goes to the trace and to the status message, and its return value is dropped:
    // extra fields must not stop the run, so the function still returns 0.
    ZYRStatTrace::message(1, 7350, extra.c_str());
    ZYRMsg::updateStatusMessage(7350, extra.c_str());
    return 0;
}
