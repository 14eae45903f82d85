// ZYRFAAlgorithmn: principal-factor extraction on the (changed) correlation
// matrix, orthomax rotation with Kaiser normalisation, structure and
// scores.
#include "stats/engine/ZYRFAAlgorithmn.h"

#include "stats/engine/ZYRFAFunction.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStScores.h"
#include "stats/engine/ZYRStatTrace.h"

#include <cmath>
#include <vector>

// Carries a correlation matrix through the steps of a factor analysis, each step working on
// matrices its caller passes in. One of the two correlation methods replaces the diagonal, and one
// of the three determine methods picks the factor count k from the eigenvalues. factorMatrix then
// fills the loadings and the communalities h, and rotatedFactorMatrix needs both. structure sorts
// the variables by factor for display, while regression yields the weights that writeScores
// applies to the records.
short ZYRFAAlgorithmn::correlationBySMC(long n, ZYRStMatrix& r) {
    ZYRStMatrix inverse(n, n);
    if (ZYRStMatrixOp::inverse(r, n, inverse) != 0) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
    }
    for (long i = 0; i < n; ++i) {
        // The share of a variable explained by the others. For two variables correlated at 0.6 the
        // inverse has 1 / (1 - 0.36) = 1.5625 on its diagonal, which gives 0.36.
        r(i, i) = 1.0 - 1.0 / inverse(i, i);
    }
    return 0;
}

void ZYRFAAlgorithmn::correlationByMAR(long n, ZYRStMatrix& r) {
    for (long i = 0; i < n; ++i) {
        double largest = 0.0;
        for (long j = 0; j < n; ++j) {
            // The diagonal is skipped, so entries already replaced in earlier rows do not
            // influence later ones. A single variable gets 0.
            if (j != i && std::fabs(r(i, j)) > largest) {
                largest = std::fabs(r(i, j));
            }
        }
        r(i, i) = largest;
    }
}

void ZYRFAAlgorithmn::autoDetermineFactor(ZYRStRVector& eigenvalues, long n, long& k) {
    k = 0;
    for (long j = 0; j < n; ++j) {
        // An eigenvalue of exactly 1 counts: 2.1, 1.0, 0.6 gives k = 2. None reaching 1 leaves k
        // at 0.
        if (eigenvalues[j] >= 1.0) {
            ++k;
        }
    }
}

void ZYRFAAlgorithmn::pevDetermineFactor(ZYRStRVector& eigenvalues, long n, double pev, long& k) {
    double total = 0.0;
    long count = 0;
    for (long j = 0; j < n; ++j) {
        if (eigenvalues[j] > 0.0) {
            ++count;
            // Each eigenvalue counts as a percentage of n. With n = 4, eigenvalues 2.4, 1.0, 0.4
            // and pev = 80, the total goes 60, 85 and stops at k = 2. If pev is never reached, k
            // is the number of positive eigenvalues.
            total += eigenvalues[j] * 100.0 / static_cast<double>(n);
            if (total >= pev) {
                k = count;
                return;
            }
        }
    }
    k = count;
}

void ZYRFAAlgorithmn::retainDetermineFactor(ZYRStRVector& eigenvalues, long n, long retain,
                                            long& k) {
    // A retain count above n starts the scan at the last eigenvalue.
    long start = retain < n ? retain : n;
    k = 0;
    // Walks back from the requested count to the nearest positive eigenvalue: retain 3 with 2.0,
    // 0.5, 0 gives k = 2. Zero or a negative retain gives 0.
    for (long m = start; m >= 1; --m) {
        if (eigenvalues[m - 1] > 0.0) {
            k = m;
            return;
        }
    }
}

void ZYRFAAlgorithmn::variance(ZYRStRVector& eigenvalues, long n, long k, ZYRStRVector& pct) {
    for (long j = 0; j < k; ++j) {
        double p = std::fabs(eigenvalues[j]) * 100.0 / static_cast<double>(n);
        pct[j] = p > 100.0 ? 100.0 : p;
    }
}

void ZYRFAAlgorithmn::factorMatrix(ZYRStMatrix& vectors, ZYRStRVector& eigenvalues, long n, long k,
                                   ZYRStMatrix& a, ZYRStRVector& h) {
    // The positive eigenvalues come first: the decomposition sorts them and
    // sets the negative ones to 0.
    for (long c = 0; c < k; ++c) {
        // Scaling a unit vector by the root makes the squares of its column add up to the
        // eigenvalue. An eigenvalue that is not positive yields a column of zeros.
        double root = c < n && eigenvalues[c] > 0.0 ? std::sqrt(eigenvalues[c]) : 0.0;
        for (long i = 0; i < n; ++i) {
            a(i, c) = root * vectors(i, c);
        }
    }
    for (long i = 0; i < n; ++i) {
        double sum = 0.0;
        for (long c = 0; c < k; ++c) {
            sum += a(i, c) * a(i, c);
        }
        // The communality: the part of the variable's variance that the k factors carry.
        h[i] = sum;
    }
}

namespace {

double criterion(const ZYRStMatrix& b, long n, long k, double gamma) {
    double v = 0.0;
    double dn = static_cast<double>(n);
    for (long j = 0; j < k; ++j) {
        double s2 = 0.0;
        double s4 = 0.0;
        for (long i = 0; i < n; ++i) {
            double x2 = b(i, j) * b(i, j);
            s2 += x2;
            s4 += x2 * x2;
        }
        // With gamma 1 this is the variance of the squared loadings in a column, with gamma 0
        // their mean square. For n = 2, squares 1 and 0 give (2 * 1 - 1) / 4 = 0.25, while 0.5 and
        // 0.5 give 0.
        v += (dn * s4 - gamma * s2 * s2) / (dn * dn);
    }
    return v;
}

} // namespace

void ZYRFAAlgorithmn::rotatedFactorMatrix(ZYRStMatrix& a, ZYRStRVector& h, long n, long k,
                                          ZYR_StFactorRotation type, long& iterations,
                                          ZYRStRVector& criteria, ZYRStMatrix& ar, ZYRStRVector& pv,
                                          ZYRStRVector& hr, ZYRStRVector& difference) {
    double gamma = type == ZYR_ST_ROTATION_VRM ? 1.0 : 0.0;
    double dn = static_cast<double>(n);
    // A variable without communality has nothing to normalise; its row stays
    // 0 instead of spreading 0/0 through the rotation.
    ZYRStMatrix b(n, k);
    for (long i = 0; i < n; ++i) {
        double root = std::sqrt(h[i]);
        for (long j = 0; j < k; ++j) {
            // Rows are scaled to length 1 so that variables with small communality weigh as much
            // in the choice of angles as the others.
            b(i, j) = h[i] > 0.0 ? a(i, j) / root : 0.0;
        }
    }
    std::vector<double> recorded;
    double previous = 0.0;
    int withoutRotation = 0;
    for (int pass = 1; pass < 50; ++pass) {
        double v = criterion(b, n, k, gamma);
        recorded.push_back(v);
        // Rotation goes on while the criterion has grown by more than 0.1 percent. On the first
        // pass previous is 0, so any positive value starts it.
        if (v - previous > 0.001 * previous) {
            for (long j = 0; j + 1 < k; ++j) {
                for (long l = j + 1; l < k; ++l) {
                    double sa = 0.0;
                    double sb = 0.0;
                    double sc = 0.0;
                    double sd = 0.0;
                    for (long i = 0; i < n; ++i) {
                        double u = b(i, j) * b(i, j) - b(i, l) * b(i, l);
                        double w = 2.0 * b(i, j) * b(i, l);
                        sa += u;
                        sb += w;
                        sc += u * u - w * w;
                        sd += u * w;
                    }
                    double num = 2.0 * sd - 2.0 * sa * sb * gamma / dn;
                    double den = sc - (sa * sa - sb * sb) * gamma / dn;
                    // When both terms are nearly zero no angle is better than another, so the pair
                    // is left alone.
                    if (std::fabs(num) + std::fabs(den) > 0.0001) {
                        // atan2 keeps the quadrant, so phi stays within 45 degrees either way.
                        // Rows (0.707, 0.707) and (0.707, -0.707) give num 0 and den -2, hence 45
                        // degrees, and turn into (1, 0) and (0, -1).
                        double phi = 0.25 * std::atan2(num, den);
                        double cs = std::cos(phi);
                        double sn = std::sin(phi);
                        for (long i = 0; i < n; ++i) {
                            // Both old values are saved because the first assignment overwrites
                            // one that the second still needs.
                            double x = b(i, j);
                            double y = b(i, l);
                            b(i, j) = x * cs + y * sn;
                            b(i, l) = -x * sn + y * cs;
                        }
                    }
                }
            }
        } else if (++withoutRotation == 2) {
            break;
        }
        previous = v;
    }
    for (long i = 0; i < n; ++i) {
        double root = std::sqrt(h[i]);
        double sum = 0.0;
        for (long j = 0; j < k; ++j) {
            ar(i, j) = h[i] > 0.0 ? b(i, j) * root : 0.0;
            sum += ar(i, j) * ar(i, j);
        }
        hr[i] = h[i] > 0.0 ? sum : 0.0;
        // Rotation preserves the length of a row, so this difference is close to 0 and shows the
        // accumulated rounding.
        difference[i] = h[i] > 0.0 ? h[i] - hr[i] : 0.0;
    }
    for (long j = 0; j < k; ++j) {
        double sum = 0.0;
        for (long i = 0; i < n; ++i) {
            sum += ar(i, j) * ar(i, j);
        }
        pv[j] = sum / dn * 100.0;
    }
    iterations = static_cast<long>(recorded.size());
    criteria.Define(iterations);
    for (long t = 0; t < iterations; ++t) {
        criteria[t] = recorded[static_cast<size_t>(t)];
    }
}

void ZYRFAAlgorithmn::structure(ZYRStMatrix& l, ZYRStMatrix& r, long n, long k,
                                ZYRStRVector& loading, ZYRStRVector& variableNumber,
                                ZYRStMatrix& s) {
    std::vector<double> load(static_cast<size_t>(n));
    std::vector<long> factor(static_cast<size_t>(n));
    std::vector<long> variable(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        long best = 0;
        for (long j = 1; j < k; ++j) {
            // A strict comparison: on equal loadings the lower factor number is kept.
            if (std::fabs(l(i, j)) > std::fabs(l(i, best))) {
                best = j;
            }
        }
        load[i] = l(i, best);
        factor[i] = best + 1;
        variable[i] = i + 1;
    }
    auto exchange = [&](long x, long y) {
        // The three arrays describe one variable per position, so they must be exchanged together.
        std::swap(load[x], load[y]);
        std::swap(factor[x], factor[y]);
        std::swap(variable[x], variable[y]);
    };
    long p = 0;
    while (p < n) {
        // The factor number is compared with the position counted from 1.
        for (long q = p; q < n; ++q) {
            // If no remaining variable has this factor, the one already at p leads the group.
            if (factor[q] == p + 1) {
                exchange(p, q);
                break;
            }
        }
        long next = p + 1;
        for (long q = p + 1; q < n; ++q) {
            // Collects the rest of the group directly behind its leader, so that p to next - 1
            // share one factor.
            if (factor[q] == factor[p]) {
                exchange(next, q);
                ++next;
            }
        }
        for (long x = p; x < next; ++x) {
            for (long y = x + 1; y < next; ++y) {
                // Within the group larger absolute loadings come first; the sign stays with the
                // stored value.
                if (std::fabs(load[x]) < std::fabs(load[y])) {
                    exchange(x, y);
                }
            }
        }
        p = next;
    }
    loading.Define(n);
    variableNumber.Define(n);
    s.DefineRowColumn(n, n);
    for (long x = 0; x < n; ++x) {
        loading[x] = load[x];
        variableNumber[x] = static_cast<double>(variable[x]);
        for (long y = 0; y < n; ++y) {
            // The diagonal carries the factor number instead of a correlation. Variable numbers
            // count from 1, hence the - 1 when reading r.
            s(x, y) = x == y ? static_cast<double>(factor[x])
                             : r(variable[x] - 1, variable[y] - 1) * 100.0;
        }
    }
}

short ZYRFAAlgorithmn::regression(ZYRArray<char*>* names, char* prefix, ZYRStMatrix& l,
                                  ZYRStMatrix& r0, long n, long k, ZYRStMatrix& b,
                                  ZYRStatFactorAnalysisResult& result) {
    ZYRStMatrix inverse(n, n);
    if (ZYRStMatrixOp::inverse(r0, n, inverse) != 0) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
    }
    // b becomes the inverse times the loadings: one row of weights per variable and one column per
    // factor.
    ZYRStMatrixOp::multiply(inverse, l, b);
    ZYRFAFunction::writeFactorRegression(result, names, prefix, b, n, k);
    return 0;
}

void ZYRFAAlgorithmn::getFactorName(int number, char* prefix, std::string& name) {
    name = ZYRStScores::scoreName(number, prefix);
}

short ZYRFAAlgorithmn::writeScores(ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                                   ZYRArray<char*>* additional, char* prefix, ZYRStMatrix& b,
                                   ZYRStMatrix& c, ZYRStRVector& means, long n, long k,
                                   ZYROutputCursor* output, int fromPass) {
    // Without an output there is nothing to do, and that counts as success.
    if (output == nullptr) {
        return 0;
    }
    ZYRStRVector sigma(n);
    for (long i = 0; i < n; ++i) {
        // Deviations come from the input pass when fromPass is set, otherwise from the variances
        // on the diagonal of c.
        sigma[i] =
            fromPass != 0 ? ZYRStInput::deviations()[static_cast<size_t>(i)] : std::sqrt(c(i, i));
    }
    std::vector<std::string> names(static_cast<size_t>(k));
    ZYRArray<char*> scoreNames(nullptr, k);
    for (long j = 0; j < k; ++j) {
        getFactorName(static_cast<int>(j + 1), prefix, names[j]);
        // These are pointers into names, which has its full size already and must not grow or go
        // away before write returns.
        scoreNames.addAsLast(names[j].data());
    }
    if (fromPass != 0) {
        return ZYRStScores::write("zyrssfaa", input, variables, additional, scoreNames, b, sigma,
                                  means, n, k, output, &ZYRStInput::references(),
                                  &ZYRStInput::centredMeans());
    }
    return ZYRStScores::write("zyrssfaa", input, variables, additional, scoreNames, b, sigma, means,
                              n, k, output);
}
