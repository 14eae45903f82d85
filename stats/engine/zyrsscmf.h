// The numeric module of the statistics engine: plain storage for the
// regression and curve-fitting code (vectors and row-pointer matrices,
// zero-filled) and the distributions they need: the normal and Student t
// quantiles and the cumulative F distribution; and the LU matrix inverse.
#ifndef ZYR_STATS_ENGINE_ZYRSSCMF_H
#define ZYR_STATS_ENGINE_ZYRSSCMF_H

// Error codes of nordev and tdev.
constexpr int ZYR_DIST_BAD_PROBABILITY = 65;
constexpr int ZYR_DIST_BAD_DEGREES = 66;
constexpr int ZYR_DIST_NO_QUANTILE = 67;

// A zero-filled block of n elements of size bytes; null when it cannot be
// had (or n < 1).
void* grabvec(long n, int size);
void* hgrabvec(long n, int size);
// rows zero-filled rows of cols doubles behind a row-pointer block; null
// when any part cannot be had.
double** grabmat(long rows, long cols);
// Null is ignored.
void freevec(void* p);
void hfreevec(void* p);
// Frees every non-null row of m[0 .. rows - 1], then the row-pointer block.
void freemat(double** m, long rows);

// x with Phi(x) = p; 0.0 and *err = 65 unless 0 < p < 1.
double nordev(double p, int* err);
// t with P(T <= t) = p for df degrees of freedom; 0.0 and *err 65, 66 or 67
// on failure.
double tdev(double p, long df, int* err);
// P(X <= F) for X ~ F(m, n).
double fpcum(double f, long m, long n);

// b[lo..hi][lo..hi] = the inverse of a (LU decomposition with scaled
// pivoting; a is overwritten). 0; 1 when a column of a is all zero (b then
// the identity); 64 without work storage. A singular matrix without a zero
// column is not detected: zero pivots become the machine epsilon.
int inverse(double** a, int lo, int hi, double** b);

#endif
