// ZYRStMatrixOp: cyclic Jacobi eigen decomposition of a symmetric matrix
// (upper triangle of a working copy), with the inverse and the product built
// on it.
#include "stats/engine/ZYRStMatrixOp.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Applies one plane rotation to a pair of elements. With tau = s / (1 + c) this equals x = c * x -
// s * y and y = s * x + c * y, written as small corrections to the old values to limit rounding.
// Both old values are saved first because each result needs them.
void rotate(double& x, double& y, double s, double tau) {
    double g = x;
    double h = y;
    x = g - s * (h + g * tau);
    y = h + s * (g - h * tau);
}

} // namespace

// Each rotation zeroes one element above the diagonal of w, and sweeps repeat until all of them
// are exactly 0. For {1, 2, 2, 1} one rotation with t = 1 turns the diagonal into -1 and 3, and
// the sort then puts 3 first. The input a is only read.
int ZYRStMatrixOp::eigenValues(ZYRStMatrix& a, long n, ZYRStMatrix& vectors, ZYRStRVector& values) {
    ZYRStMatrix w(n, n);
    ZYRStRVector b(n);
    ZYRStRVector z(n);
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < n; ++j) {
            w(i, j) = a(i, j);
            vectors(i, j) = i == j ? 1.0 : 0.0;
        }
        // b keeps the diagonal as of the start of a sweep and z collects the changes made during
        // it, while values is the running diagonal that the rotations use.
        b[i] = w(i, i);
        values[i] = w(i, i);
    }
    bool converged = false;
    for (int sweep = 0; sweep < 100; ++sweep) {
        double sm = 0.0;
        for (long p = 0; p + 1 < n; ++p) {
            for (long q = p + 1; q < n; ++q) {
                sm += std::fabs(w(p, q));
            }
        }
        if (sm == 0.0) {
            converged = true;
            break;
        }
        // Early sweeps rotate only the larger elements: with n = 2 and sm = 2 the bound is 0.1.
        // From the fourth sweep on, every nonzero element qualifies.
        double threshold = sweep < 3 ? 0.2 * sm / static_cast<double>(n * n) : 0.0;
        for (long p = 0; p + 1 < n; ++p) {
            for (long q = p + 1; q < n; ++q) {
                double g = 100.0 * std::fabs(w(p, q));
                // An element too small to change either diagonal value, even when multiplied by
                // 100, is set to 0 without a rotation. This lets sm reach exactly 0.
                if (sweep > 3 && std::fabs(values[p]) + g == std::fabs(values[p]) &&
                    std::fabs(values[q]) + g == std::fabs(values[q])) {
                    w(p, q) = 0.0;
                    continue;
                }
                // The bound is never negative, so a zero element always stops here and the
                // divisions by w(p, q) below are not reached with 0.
                if (std::fabs(w(p, q)) <= threshold) {
                    continue;
                }
                double h = values[q] - values[p];
                double t;
                // When h dwarfs the element, theta * theta could overflow, so t takes the limit 1
                // / (2 * theta), which is w(p, q) / h.
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = w(p, q) / h;
                } else {
                    double theta = 0.5 * h / w(p, q);
                    // This is the smaller root of t * t + 2 * theta * t - 1 = 0, which keeps the
                    // angle within 45 degrees.
                    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                    if (theta < 0.0) {
                        t = -t;
                    }
                }
                double c = 1.0 / std::sqrt(1.0 + t * t);
                double s = t * c;
                double tau = s / (1.0 + c);
                h = t * w(p, q);
                z[p] -= h;
                z[q] += h;
                values[p] -= h;
                values[q] += h;
                w(p, q) = 0.0;
                // Three loops cover the rest of rows and columns p and q, with indexes chosen so
                // that only elements above the diagonal are touched.
                for (long j = 0; j < p; ++j) {
                    rotate(w(j, p), w(j, q), s, tau);
                }
                for (long j = p + 1; j < q; ++j) {
                    rotate(w(p, j), w(j, q), s, tau);
                }
                for (long j = q + 1; j < n; ++j) {
                    rotate(w(p, j), w(q, j), s, tau);
                }
                for (long j = 0; j < n; ++j) {
                    rotate(vectors(j, p), vectors(j, q), s, tau);
                }
            }
        }
        // Rebuilding the diagonal from b plus the summed changes keeps rounding from piling up
        // over the single updates.
        for (long k = 0; k < n; ++k) {
            b[k] += z[k];
            values[k] = b[k];
            z[k] = 0.0;
        }
    }
    if (!converged) {
        return cvNotConverged;
    }
    // Selection sort; on ties the later value is taken first.
    for (long i = 0; i + 1 < n; ++i) {
        long best = i;
        for (long j = i + 1; j < n; ++j) {
            if (values[j] >= values[best]) {
                best = j;
            }
        }
        if (best != i) {
            std::swap(values[i], values[best]);
            // The eigenvector columns move with their values, so column k still belongs to
            // values[k].
            for (long j = 0; j < n; ++j) {
                std::swap(vectors(j, i), vectors(j, best));
            }
        }
    }
    return 0;
}

int ZYRStMatrixOp::positiveEigenValues(ZYRStMatrix& a, long n, ZYRStMatrix& vectors,
                                       ZYRStRVector& values) {
    int rc = eigenValues(a, n, vectors, values);
    if (rc != 0) {
        return rc;
    }
    // The values are already in decreasing order, so the zeros end up last and the order holds.
    // The vectors stay as they are.
    for (long k = 0; k < n; ++k) {
        if (values[k] < 0.0) {
            values[k] = 0.0;
        }
    }
    return 0;
}

int ZYRStMatrixOp::inverse(ZYRStMatrix& a, long n, ZYRStMatrix& result) {
    ZYRStMatrix v(n, n);
    ZYRStRVector lambda(n);
    int rc = eigenValues(a, n, v, lambda);
    if (rc != 0) {
        return rc;
    }
    // A near-zero eigenvalue would give infinite or meaningless elements.
    double largest = 0.0;
    for (long k = 0; k < n; ++k) {
        largest = std::fmax(largest, std::fabs(lambda[k]));
    }
    double limit = static_cast<double>(n) * std::numeric_limits<double>::epsilon() * largest;
    for (long k = 0; k < n; ++k) {
        // The comparison is signed, so a negative eigenvalue also ends here. A zero matrix has
        // limit 0 and is caught by the equality.
        if (lambda[k] <= limit) {
            return cvSingular;
        }
    }
    ZYRStMatrix t(n, n);
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < n; ++j) {
            // With the eigenvectors in the columns of v, the inverse is v * diag(1 / lambda) *
            // transpose(v); t holds the first two factors.
            t(i, j) = v(i, j) / lambda[j];
        }
    }
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < n; ++j) {
            double sum = 0.0;
            for (long l = 0; l < n; ++l) {
                sum += t(i, l) * v(j, l);
            }
            result(i, j) = sum;
        }
    }
    return 0;
}

void ZYRStMatrixOp::multiply(ZYRStMatrix& a, ZYRStMatrix& b, ZYRStMatrix& c) {
    long rows = a.GetNumberOfRows();
    long cols = b.GetNumberOfCols();
    long inner = a.GetNumberOfCols();
    // The product is built apart from c, so c may be the same object as a or b. b must have as
    // many rows as a has columns; this is not checked.
    ZYRStMatrix product(rows, cols);
    for (long i = 0; i < rows; ++i) {
        for (long j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (long l = 0; l < inner; ++l) {
                sum += a(i, l) * b(l, j);
            }
            product(i, j) = sum;
        }
    }
    c = product;
}

double ZYRStMatrixOp::correlation(double cross, double a, double b) {
    double product = a * b;
    // With a = b = 1e200 the product overflows to infinity, while the separate roots are 1e100
    // each. A product below DBL_MIN would lose digits or become 0.
    if (std::isfinite(product) && product >= DBL_MIN) {
        return cross / std::sqrt(product);
    }
    return cross / std::sqrt(a) / std::sqrt(b);
}
