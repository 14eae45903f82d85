// ZYRDFTestResult: the F statistic of two variances and the cumulative F
// distribution for integer degrees of freedom, through the regularized
// incomplete beta function, which holds at every number of degrees of
// freedom where finite series lose their digits or underflow.
#include "kernel/results/ZYRDFTestResult.h"

#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

char* newCopy(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text);
    char* p = new char[n + 1];
    std::memcpy(p, text, n + 1);
    return p;
}

// Stirling's series of log Gamma(x) without its leading terms, x >= 10.
double stirlingCorrection(double x) {
    double r = 1.0 / (x * x);
    return (1.0 / 12.0 - r * (1.0 / 360.0 - r * (1.0 / 1260.0 - r / 1680.0))) / x;
}

const double HalfLog2Pi = 0.91893853320467274178;

// log B(a, b) for a < 10 or b < 10. A large argument goes through Stirling's
// series arranged so that the big logarithms cancel analytically rather than
// in rounding.
double logBeta(double a, double b) {
    if (a > b) {
        std::swap(a, b);
    }
    if (b < 10.0) {
        return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
    }
    double s = a + b;
    // log Gamma(b) - log Gamma(a + b)
    double diff = -(b - 0.5) * std::log1p(a / b) - a * std::log(s) + a + stirlingCorrection(b) -
                  stirlingCorrection(s);
    return std::lgamma(a) + diff;
}

// Continued fraction of the incomplete beta function (modified Lentz). It
// converges in about the square root of a + b steps where it is used.
double betaFraction(double a, double b, double x) {
    const double tiny = 1e-300;
    const double tolerance = 4.0 * DBL_EPSILON;
    auto bounded = [tiny](double v) { return std::fabs(v) < tiny ? tiny : v; };
    double c = 1.0;
    double d = 1.0 / bounded(1.0 - (a + b) * x / (a + 1.0));
    double h = d;
    for (long k = 1; k <= 1000000; ++k) {
        double kk = static_cast<double>(k);
        double even = kk * (b - kk) * x / ((a + 2.0 * kk - 1.0) * (a + 2.0 * kk));
        d = 1.0 / bounded(1.0 + even * d);
        c = bounded(1.0 + even / c);
        h *= d * c;
        double odd = -(a + kk) * (a + b + kk) * x / ((a + 2.0 * kk) * (a + 2.0 * kk + 1.0));
        d = 1.0 / bounded(1.0 + odd * d);
        c = bounded(1.0 + odd / c);
        double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < tolerance) {
            break;
        }
    }
    return h;
}

// P(X <= f) for X ~ F(m, n): the regularized incomplete beta function
// I_x(m / 2, n / 2) with x = m f / (m f + n). Everything is taken from
// u = m f / n and f - 1 so that neither x nor 1 - x loses digits, and for
// large degrees of freedom the front factor x^a (1 - x)^b / B(a, b) is
// formed about the distribution's centre, where the huge logarithms of
// both powers and of the beta function cancel before any rounding.
double fByIncompleteBeta(double f, long m, long n) {
    double a = 0.5 * static_cast<double>(m);
    double b = 0.5 * static_cast<double>(n);
    double u = static_cast<double>(m) * f / static_cast<double>(n);
    double x = u / (1.0 + u);
    double y = 1.0 / (1.0 + u);
    double logFront = 0.0;
    if (a >= 10.0 && b >= 10.0) {
        double s = a + b;
        // x - a / s, exactly rearranged
        double dx = static_cast<double>(m) * (f - 1.0) / ((1.0 + u) * static_cast<double>(m + n));
        logFront = a * std::log1p(dx * s / a) + b * std::log1p(-dx * s / b) +
                   0.5 * std::log(a * b / s) - HalfLog2Pi -
                   (stirlingCorrection(a) + stirlingCorrection(b) - stirlingCorrection(s));
    } else {
        double logX = -std::log1p(1.0 / u);
        double logY = -std::log1p(u);
        logFront = a * logX + b * logY - logBeta(a, b);
    }
    double front = std::exp(logFront);
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return front * betaFraction(a, b, x) / a;
    }
    return 1.0 - front * betaFraction(b, a, y) / b;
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
    if (!(f >= 1e-7) || m < 1 || n < 1) {
        return 0.0;
    }
    if ((m > 24 && n > 24 && f > 10.0) || std::isinf(f)) {
        return 1.0;
    }
    double p = fByIncompleteBeta(f, m, n);
    return p > 1.0 ? 1.0 : (p < 0.0 ? 0.0 : p);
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
