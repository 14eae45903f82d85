// ZYRDFTestResult: the F statistic of two variances and the cumulative F
// distribution for integer degrees of freedom.
#include "kernel/results/ZYRDFTestResult.h"

#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Running terms of the series stop at this size.
const double SeriesEnd = std::sqrt(DBL_MIN);

char* newCopy(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text);
    char* p = new char[n + 1];
    std::memcpy(p, text, n + 1);
    return p;
}

// sum over j = 0 .. terms - 1 of (a)_j / j! * x^j, with (a)_j the rising
// factorial; the terms are positive and shrink at the end.
double risingSeries(double a, double x, long terms, double first) {
    double term = first;
    double sum = term;
    for (long j = 1; j < terms; ++j) {
        term *= (a + static_cast<double>(j - 1)) / static_cast<double>(j) * x;
        sum += term;
        if (term <= SeriesEnd) {
            break;
        }
    }
    return sum;
}

} // namespace

ZYRDFTestResult::ZYRDFTestResult() = default;

ZYRDFTestResult::~ZYRDFTestResult() {
    delete[] pivNumFieldName;
    delete[] pivDenFieldName;
}

void ZYRDFTestResult::setNumFieldName(int which, const char* name) {
    if (which == 1) {
        delete[] pivNumFieldName;
        pivNumFieldName = newCopy(name);
    } else if (which == 2) {
        delete[] pivDenFieldName;
        pivDenFieldName = newCopy(name);
    }
}

void ZYRDFTestResult::reinit() {
    delete[] pivNumFieldName;
    pivNumFieldName = nullptr;
    delete[] pivDenFieldName;
    pivDenFieldName = nullptr;
    ivNumVariance = 0.0;
    ivDenVariance = 0.0;
    ivNumCount = 0;
    ivDenCount = 0;
    ivFStatistic = 0.0;
    ivProbability = 0.0;
    ivValid = 0;
}

short ZYRDFTestResult::computeFTest() {
    const char* num = pivNumFieldName != nullptr ? pivNumFieldName : "";
    const char* den = pivDenFieldName != nullptr ? pivDenFieldName : "";
    bool tracing = ZYRMsg::cvTraceLevel > 0;
    if (ivNumCount < 2 || ivDenCount < 2) {
        if (tracing) {
            ZYRMsg::exception(-2, 8, 2172, ivNumCount < 2 ? num : den);
        }
        return -2;
    }
    if (ivNumVariance == 0.0 || ivDenVariance == 0.0) {
        if (tracing) {
            ZYRMsg::exception(-2, 8, 2173, ivNumVariance == 0.0 ? num : den);
        }
        return -2;
    }
    double f = ivNumVariance / ivDenVariance;
    long m = ivNumCount - 1;
    long n = ivDenCount - 1;
    if (f < 1.0) {
        f = ivDenVariance / ivNumVariance;
        m = ivDenCount - 1;
        n = ivNumCount - 1;
    }
    ivFStatistic = f;
    // Two-sided: twice the smaller tail, so the probability stays within 1
    // also where the distribution function is below one half at F >= 1.
    double p = fpcum(f, m, n);
    ivProbability = 2.0 * std::min(p, 1.0 - p);
    ivValid = 1;
    return 0;
}

double ZYRDFTestResult::fpcum(double f, long m, long n) {
    if (f < 1e-7) {
        return 0.0;
    }
    if ((m > 24 && n > 24 && f > 10.0) || f > 640000.0 / static_cast<double>(n)) {
        return 1.0;
    }
    double w = static_cast<double>(m) * f / static_cast<double>(n);
    double c = 1.0 / (1.0 + w);
    double halfM = 0.5 * static_cast<double>(m);
    double halfN = 0.5 * static_cast<double>(n);
    double p = 0.0;
    if (m % 2 == 0) {
        p = 1.0 - risingSeries(halfN, 1.0 - c, m / 2, std::pow(c, halfN));
    } else if (n % 2 == 0) {
        p = risingSeries(halfM, c, n / 2, std::pow(1.0 - c, halfM));
    } else {
        // Both odd: through the angle theta = arctan(sqrt(w)).
        double theta = std::atan(std::sqrt(w));
        double sn = std::sin(theta);
        double cs = std::cos(theta);
        double a = theta;
        if (n > 1) {
            double term = cs;
            double sum = term;
            for (long j = 3; j <= n - 2; j += 2) {
                term *= static_cast<double>(j - 1) / static_cast<double>(j) * cs * cs;
                sum += term;
                if (term <= SeriesEnd) {
                    break;
                }
            }
            a += sn * sum;
        }
        double b = 0.0;
        if (m > 1) {
            double coefficient = 1.0;
            for (long j = 2; j < n; j += 2) {
                coefficient *= static_cast<double>(j) / static_cast<double>(j - 1);
            }
            double term = coefficient * sn * std::pow(cs, static_cast<double>(n));
            double sum = term;
            for (long j = 3; j <= m - 2; j += 2) {
                term *= static_cast<double>(n + j - 2) / static_cast<double>(j) * sn * sn;
                sum += term;
                if (term <= SeriesEnd) {
                    break;
                }
            }
            b = sum;
        }
        p = 2.0 / std::numbers::pi * (a - b);
    }
    return p > 1.0 ? 1.0 : p;
}

std::ostream& operator<<(std::ostream& os, const ZYRDFTestResult& r) {
    if (!r.ivValid) {
        os << "The F-Test result is not valid." << std::endl;
        return os;
    }
    bool numFirst = r.ivNumVariance >= r.ivDenVariance;
    const char* firstName = numFirst ? r.pivNumFieldName : r.pivDenFieldName;
    const char* secondName = numFirst ? r.pivDenFieldName : r.pivNumFieldName;
    double firstVariance = numFirst ? r.ivNumVariance : r.ivDenVariance;
    double secondVariance = numFirst ? r.ivDenVariance : r.ivNumVariance;
    long firstCount = numFirst ? r.ivNumCount : r.ivDenCount;
    long secondCount = numFirst ? r.ivDenCount : r.ivNumCount;
    os << "Numerator field:          " << (firstName != nullptr ? firstName : "") << std::endl;
    os << "      Variance:           " << firstVariance << std::endl;
    os << "      Degree of freedom:  " << firstCount - 1 << std::endl;
    os << "Denominator field:        " << (secondName != nullptr ? secondName : "") << std::endl;
    os << "      Variance:           " << secondVariance << std::endl;
    os << "      Degree of freedom:  " << secondCount - 1 << std::endl;
    os << "FStatistic:               " << r.ivFStatistic << std::endl;
    os << "Probability > F:          " << r.ivProbability << std::endl;
    return os;
}
