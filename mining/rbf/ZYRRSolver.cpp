// Cholesky and LU solvers of the RBF weight equations. The order of the
// elimination, the pivot tie rule (a later row wins) and the restore of the
// matrix before the LU fallback decide the weights bit for bit, so they are
// kept exactly as they stand here.
#include "mining/rbf/ZYRRSolver.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cmath>
#include <vector>

namespace {

// Solves a dense system a·x = b in two stages. The Cholesky path runs first and leaves b and the
// upper triangle of a unchanged, so on a pivot that is not positive the matrix can be rebuilt and
// passed to the LU path with the same b and x. Both paths factor in place and then substitute
// forwards and backwards; an n of 0 returns 0 and writes nothing.
constexpr int K = kRBFComponent;

} // namespace

short solveWeightEquation(double** a, long n, double* b, double* x) {
    std::vector<double> p(static_cast<size_t>(n > 0 ? n : 0));
    bool definite = true;
    for (long i = 0; i < n && definite; ++i) {
        for (long j = i; j < n; ++j) {
            double s = a[i][j];
            for (long k = i - 1; k >= 0; --k) {
                s -= a[i][k] * a[j][k];
            }
            if (i == j) {
                if (s <= 0.0) {
                    definite = false;
                    break;
                }
                // The factor's diagonal goes to p, which keeps the diagonal of a intact for the
                // restore. For rows {4, 2} and {2, 3}: p[0] = 2, a[1][0] = 2 / 2 = 1, p[1] =
                // sqrt(3 - 1).
                p[i] = std::sqrt(s);
            } else {
                a[j][i] = s / p[i];
            }
        }
    }
    if (!definite) {
        // The lower triangle holds part of the factor; the upper one still
        // holds the matrix as accumulated.
        for (long i = 0; i < n; ++i) {
            for (long j = 0; j < i; ++j) {
                a[i][j] = a[j][i];
            }
        }
        ZYRMsg::exception(1, K, 3223);
        return ludcmp(a, n, b, x);
    }
    for (long i = 0; i < n; ++i) {
        double s = b[i];
        for (long k = i - 1; k >= 0; --k) {
            s -= a[i][k] * x[k];
        }
        x[i] = s / p[i];
    }
    // The transposed factor is read by column, a[k][i]; going downwards, x[k] is already final for
    // k > i.
    for (long i = n - 1; i >= 0; --i) {
        double s = x[i];
        for (long k = i + 1; k < n; ++k) {
            s -= a[k][i] * x[k];
        }
        x[i] = s / p[i];
    }
    return 0;
}

short ludcmp(double** a, long n, double* b, double* x) {
    std::vector<double> vv(static_cast<size_t>(n > 0 ? n : 0));
    std::vector<long> indx(static_cast<size_t>(n > 0 ? n : 0));
    for (long i = 0; i < n; ++i) {
        double big = 0.0;
        for (long j = 0; j < n; ++j) {
            const double t = std::fabs(a[i][j]);
            if (t > big) {
                big = t;
            }
        }
        if (big == 0.0) {
            ZYRMsg::exception(-2, K, 3224);
            return -3;
        }
        vv[i] = 1.0 / big;
    }
    for (long j = 0; j < n; ++j) {
        for (long i = 0; i < j; ++i) {
            double s = a[i][j];
            for (long k = 0; k < i; ++k) {
                s -= a[i][k] * a[k][j];
            }
            a[i][j] = s;
        }
        double big = 0.0;
        long imax = j;
        for (long i = j; i < n; ++i) {
            double s = a[i][j];
            for (long k = 0; k < j; ++k) {
                s -= a[i][k] * a[k][j];
            }
            a[i][j] = s;
            // Candidates are compared relative to their row's largest element. With rows {1e-4, 1}
            // and {1, 2000} the first column weighs 1e-4 against 1 / 2000 = 5e-4, so the second
            // row becomes the pivot.
            const double dum = vv[i] * std::fabs(s);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (long k = 0; k < n; ++k) {
                const double t = a[imax][k];
                a[imax][k] = a[j][k];
                a[j][k] = t;
            }
            // Row j is finished, so its scale moves down and the pivot row's is dropped.
            vv[imax] = vv[j];
        }
        indx[j] = imax;
        if (a[j][j] == 0.0) {
            ZYRMsg::exception(-2, K, 3225);
            return -3;
        }
        if (j < n - 1) {
            const double dum = 1.0 / a[j][j];
            for (long i = j + 1; i < n; ++i) {
                a[i][j] *= dum;
            }
        }
    }
    long ii = -1;
    for (long i = 0; i < n; ++i) {
        const long ip = indx[i];
        double s = b[ip];
        // Replays the row exchanges on b in the order they were made.
        b[ip] = b[i];
        if (ii >= 0) {
            for (long k = ii; k < i; ++k) {
                s -= a[i][k] * b[k];
            }
        } else if (s != 0.0) {
            // First nonzero entry of b; sums before it would add nothing.
            ii = i;
        }
        b[i] = s;
    }
    for (long i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (long k = i + 1; k < n; ++k) {
            s -= a[i][k] * x[k];
        }
        x[i] = s / a[i][i];
        b[i] = x[i];
    }
    return 0;
}
