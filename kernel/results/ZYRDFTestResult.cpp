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

const long MaxSeriesTerms = 10000;

// Stirling's series of log Gamma(x) without its leading terms, x >= 10.
double stirlingCorrection(double x) {
    double r = 1.0 / (x * x);
    return (1.0 / 12.0 - r * (1.0 / 360.0 - r * (1.0 / 1260.0 - r / 1680.0))) / x;
}

// log B(a, b). The large arguments go through Stirling's series arranged
// so that the big logarithms cancel analytically rather than in rounding.
double logBeta(double a, double b) {
    if (a > b) {
        std::swap(a, b);
    }
    const double halfLog2Pi = 0.91893853320467274178;
    if (b < 10.0) {
        return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
    }
    double s = a + b;
    double corr = stirlingCorrection(b) - stirlingCorrection(s);
    if (a < 10.0) {
        // log Gamma(b) - log Gamma(a + b)
        double diff = -(b - 0.5) * std::log1p(a / b) - a * std::log(s) + a + corr;
        return std::lgamma(a) + diff;
    }
    corr += stirlingCorrection(a);
    return halfLog2Pi - 0.5 * std::log(b) + (a - 0.5) * std::log(a / s) + b * std::log1p(-a / s) +
           corr;
}

// Continued fraction of the incomplete beta function (modified Lentz).
double betaFraction(double a, double b, double x) {
    const double tiny = 1e-300;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    if (std::fabs(d) < tiny) {
        d = tiny;
    }
    d = 1.0 / d;
    double h = d;
    for (long k = 1; k <= 1000000; ++k) {
        double kk = static_cast<double>(k);
        double even = kk * (b - kk) * x / ((a + 2.0 * kk - 1.0) * (a + 2.0 * kk));
        d = 1.0 + even * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1.0 + even / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1.0 / d;
        h *= d * c;
        double odd = -(a + kk) * (a + b + kk) * x / ((a + 2.0 * kk) * (a + 2.0 * kk + 1.0));
        d = 1.0 + odd * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1.0 + odd / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1.0 / d;
        double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-16) {
            break;
        }
    }
    return h;
}

// I_x(a, b) with x and 1 - x given apart, so that neither loses digits.
double incompleteBeta(double a, double b, double x, double y) {
    if (x <= 0.0) {
        return 0.0;
    }
    if (y <= 0.0) {
        return 1.0;
    }
    double front = std::exp(a * std::log(x) + b * std::log(y) - logBeta(a, b));
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return front * betaFraction(a, b, x) / a;
    }
    return 1.0 - front * betaFraction(b, a, y) / b;
}

// P(X <= f) for X ~ F(m, n): I_x(m / 2, n / 2) with x = m f / (m f + n).
double fByIncompleteBeta(double f, long m, long n) {
    double mf = static_cast<double>(m) * f;
    double dn = static_cast<double>(n);
    return incompleteBeta(0.5 * static_cast<double>(m), 0.5 * dn, mf / (mf + dn), dn / (mf + dn));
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
    if (m > 24 && n > 24 && f > 10.0) {
        return 1.0;
    }
    // The exact series takes about one term per two degrees of freedom; past
    // that its rounding and underflow grow, so large samples go through the
    // incomplete beta function instead.
    long terms = m % 2 == 0 ? m / 2 : (n % 2 == 0 ? n / 2 : (m + n) / 2);
    if (terms > MaxSeriesTerms) {
        double p = fByIncompleteBeta(f, m, n);
        return p > 1.0 ? 1.0 : p;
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
