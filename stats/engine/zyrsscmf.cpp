// The numeric module: storage routines over calloc/free and the normal, t
// and F distributions. The F distribution is the kernel's, so that the
// engine and the kernel's F test agree.
#include "stats/engine/zyrsscmf.h"

#include "kernel/results/ZYRDFTestResult.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

// Zero filling matters to the callers: grabmat depends on unset row pointers being null.
void* grabvec(long n, int size) {
    if (n < 1 || size < 1) {
        return nullptr;
    }
    return std::calloc(static_cast<size_t>(n), static_cast<size_t>(size));
}

// Takes its block from the same heap as grabvec, so freevec and hfreevec can each release either
// kind.
void* hgrabvec(long n, int size) {
    return grabvec(n, size);
}

double** grabmat(long rows, long cols) {
    auto** m = static_cast<double**>(grabvec(rows, sizeof(double*)));
    if (m == nullptr) {
        return nullptr;
    }
    for (long i = 0; i < rows; ++i) {
        m[i] = static_cast<double*>(grabvec(cols, sizeof(double)));
        if (m[i] == nullptr) {
            // Rows not reached yet are still null from calloc, and free ignores null, so a
            // half-built matrix can be released like a full one.
            freemat(m, rows);
            return nullptr;
        }
    }
    return m;
}

void freevec(void* p) {
    std::free(p);
}

void hfreevec(void* p) {
    std::free(p);
}

void freemat(double** m, long rows) {
    if (m == nullptr) {
        return;
    }
    for (long i = 0; i < rows; ++i) {
        std::free(m[i]);
    }
    std::free(m);
}

namespace {

// Evaluates a polynomial whose coefficients run from the constant upwards: {1, 2, 3} at x = 2
// gives ((3 * 2) + 2) * 2 + 1 = 17.
double horner(const double* c, int count, double x) {
    double v = 0.0;
    for (int i = count - 1; i >= 0; --i) {
        v = v * x + c[i];
    }
    return v;
}

const double N1[] = {1,
                     -41.63362762616374,
                     64.94128979404664,
                     -36.89355386573687,
                     8.984374887949292,
                     -0.8486205099916682,
                     0.01799227452322391,
                     0.0001243484778425483};
const double D1[] = {1,
                     -41.80029429283041,
                     71.84967217618504,
                     -46.45534714071778,
                     13.57696314152835,
                     -1.714887182301168,
                     0.06929108687616727,
                     1.5e-09};
const double N2[] = {0.8416212335733377, -6.002063030711376, -0.4722617278101355,
                     68.25030402764662,  -96.23966784668191, -10.47655255702662};
const double D2[] = {1,
                     -11.37563668160269,
                     41.33878042998575,
                     -43.59278882675467,
                     -21.25589975172773,
                     25.0861060307781};
const double N3[] = {-3.012472607913056,   2.982419254309647,  22.70676420727861,
                     7.670763790822552,    0.5519186629029667, 0.007985443046076538,
                     4.150184151574655e-06};
const double D3[] = {1,
                     1.239758125817922,
                     -12.05350980555889,
                     -12.02359058219926,
                     -2.373035796200643,
                     -0.1193440282031508,
                     -0.001216250189896074};

} // namespace

// Splits the range by the distance of p from 0.5 and uses a separate ratio of polynomials for the
// centre, a narrow middle band and the tails.
double nordev(double p, int* err) {
    *err = ZYR_DIST_BAD_PROBABILITY;
    // Written as a negated range test so that a NaN is rejected too.
    if (!(p > 0.0 && p < 1.0)) {
        return 0.0;
    }
    *err = 0;
    double q = p - 0.5;
    if (std::fabs(q) <= 0.3) {
        double t = q * std::sqrt(2.0 * std::numbers::pi);
        double r = t * t;
        // Odd in q, so this range carries its sign itself and returns before the sign step at the
        // end.
        return t * horner(N1, 8, r) / horner(D1, 8, r);
    }
    double x;
    if (std::fabs(q) <= 0.42) {
        double s = std::fabs(q) - 0.3;
        // Works on the distance beyond 0.3. At s = 0 the ratio is 0.8416, the quantile of 0.8,
        // where the central range ends.
        x = horner(N2, 6, s) / horner(D2, 6, s);
    } else {
        // Uses the smaller tail, so p = 0.01 and p = 0.99 share one calculation, with u = sqrt(-2
        // ln 0.01), about 3.03; only the sign differs.
        double h = p <= 0.5 ? p : 1.0 - p;
        double u = std::sqrt(-2.0 * std::log(h));
        x = u + horner(N3, 7, u) / horner(D3, 7, u);
    }
    return q < 0.0 ? -x : x;
}

// Computes the magnitude from the two-sided tail probability and adds the sign at the end. One and
// two degrees of freedom have closed forms; from three on an approximation is used.
double tdev(double p, long df, int* err) {
    *err = ZYR_DIST_BAD_PROBABILITY;
    if (!(p > 0.0 && p < 1.0)) {
        return 0.0;
    }
    *err = ZYR_DIST_BAD_DEGREES;
    if (df < 1) {
        return 0.0;
    }
    *err = 0;
    // p = 0.975 and p = 0.025 both give a tail of 0.05.
    double tail = p > 0.5 ? 2.0 * (1.0 - p) : 2.0 * p;
    double magnitude;
    if (df == 1) {
        // With p = 0.75 the tail is 0.5 and the tangent of pi / 4 is 1, so t is 1. A tail so small
        // that the tangent almost vanishes has no usable reciprocal and is reported as an error.
        double t = std::tan(tail * std::numbers::pi / 2.0);
        if (std::fabs(t) < 1e-19) {
            *err = ZYR_DIST_NO_QUANTILE;
            return 0.0;
        }
        magnitude = 1.0 / t;
    } else if (df == 2) {
        // For p = 0.75 this is sqrt(2 / (0.5 * 1.5) - 2), about 0.816.
        magnitude = std::sqrt(2.0 / (tail * (2.0 - tail)) - 2.0);
    } else {
        double n = static_cast<double>(df);
        double a = 1.0 / (n - 0.5);
        double b = 48.0 / (a * a);
        double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
        double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * std::numbers::pi / 2.0) * n;
        double x = d * tail;
        double y = std::pow(x, 2.0 / n);
        // The larger y leads to an expansion about the normal quantile, the smaller y, far out in
        // the tail, to a series in y itself. Both leave t * t / n in y.
        if (y > 0.05 + a) {
            int nerr = 0;
            // tail / 2 is at most 0.5, so x is not positive here. The correction terms use that
            // sign, and squaring y further down removes it.
            x = nordev(tail / 2.0, &nerr);
            if (nerr != 0) {
                *err = ZYR_DIST_NO_QUANTILE;
                return 0.0;
            }
            y = x * x;
            if (n < 5.0) {
                c = c + 0.3 * (n - 4.5) * (x + 0.6);
            }
            c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
            y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
            y = a * y * y;
            // For small y, exp(y) - 1 would cancel most of its digits, so the first two terms of
            // its series, y + y * y / 2, replace it.
            y = y > 0.0002 ? std::exp(y) - 1.0 : y * (0.5 * y + 1.0);
        } else {
            y = ((1.0 / (((n + 6.0) / (n * y) - 0.089 * d - 0.822) * (n + 2.0) * 3.0) +
                  0.5 / (n + 4.0)) *
                     y -
                 1.0) *
                    (n + 1.0) / (n + 2.0) +
                1.0 / y;
        }
        magnitude = std::sqrt(n * y);
    }
    *err = 0;
    return p < 0.5 ? -magnitude : magnitude;
}

double fpcum(double f, long m, long n) {
    return ZYRDFTestResult::fpcum(f, m, n);
}

// Crout's method on the transpose of a: the pivot search runs along a row
// and exchanges columns, so each substitution yields one row of the inverse.
int inverse(double** a, int lo, int hi, double** b) {
    if (lo > hi) {
        return 0;
    }
    const double tiny = 2.220446049250313e-16;
    // The work arrays are indexed directly with lo..hi, hence hi + 1 elements and the need for lo
    // >= 0.
    auto* index = static_cast<int*>(grabvec(hi + 1, sizeof(int)));
    auto* scale = static_cast<double*>(grabvec(hi + 1, sizeof(double)));
    if (index == nullptr || scale == nullptr) {
        freevec(index);
        freevec(scale);
        return 64;
    }
    for (int i = lo; i <= hi; ++i) {
        for (int j = lo; j <= hi; ++j) {
            b[i][j] = i == j ? 1.0 : 0.0;
        }
    }
    // The exchanges run between columns, so each column gets its own scale; a column of large
    // numbers then does not win the pivot search by size alone.
    for (int j = lo; j <= hi; ++j) {
        double s = 0.0;
        for (int i = lo; i <= hi; ++i) {
            s = std::max(s, std::fabs(a[i][j]));
        }
        if (s == 0.0) {
            freevec(index);
            freevec(scale);
            return 1;
        }
        scale[j] = 1.0 / s;
    }
    for (int j = lo; j <= hi; ++j) {
        // The entries left of the diagonal are reduced first, because the pivot search below
        // subtracts products of them.
        for (int i = lo; i < j; ++i) {
            double sum = a[j][i];
            for (int k = lo; k < i; ++k) {
                sum -= a[j][k] * a[k][i];
            }
            a[j][i] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i <= hi; ++i) {
            double sum = a[j][i];
            for (int k = lo; k < j; ++k) {
                sum -= a[j][k] * a[k][i];
            }
            a[j][i] = sum;
            double d = scale[i] * std::fabs(sum);
            // A tie goes to the later column.
            if (d >= big) {
                big = d;
                imax = i;
            }
        }
        // For the rows {0, 2} and {4, 0} the scales are 1/4 and 1/2; column 1 wins the first
        // search with 2 * 1/2 = 1 and the exchange gives {2, 0} and {0, 4}. The substitution then
        // yields the rows {0, 0.25} and {0.5, 0}.
        if (imax != j) {
            for (int k = lo; k <= hi; ++k) {
                std::swap(a[k][imax], a[k][j]);
            }
            // Only the moved column needs its scale carried along, since column j is finished and
            // its scale is not read again.
            scale[imax] = scale[j];
        }
        index[j] = imax;
        if (a[j][j] == 0.0) {
            a[j][j] = tiny;
        }
        if (j < hi) {
            double f = 1.0 / a[j][j];
            for (int i = j + 1; i <= hi; ++i) {
                a[j][i] *= f;
            }
        }
    }
    for (int c = lo; c <= hi; ++c) {
        double* x = b[c];
        // Start of the nonzero part of x; the leading zeros of a unit vector need no subtraction.
        int ii = -1;
        for (int i = lo; i <= hi; ++i) {
            // Replays the recorded column exchanges on the right-hand side, in the order in which
            // they were made.
            int p = index[i];
            double s = x[p];
            x[p] = x[i];
            if (ii >= 0) {
                for (int k = ii; k < i; ++k) {
                    s -= a[k][i] * x[k];
                }
            } else if (s != 0.0) {
                ii = i;
            }
            x[i] = s;
        }
        // The divisors are the pivots, none of them 0 because a zero was replaced during the
        // decomposition.
        for (int i = hi; i >= lo; --i) {
            double s = x[i];
            for (int k = i + 1; k <= hi; ++k) {
                s -= a[k][i] * x[k];
            }
            x[i] = s / a[i][i];
        }
    }
    freevec(index);
    freevec(scale);
    return 0;
}
