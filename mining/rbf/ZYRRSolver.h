// The linear solvers of the RBF output weights: a Cholesky decomposition of
// the symmetric normal matrix, and Crout's LU decomposition with implicit
// partial pivoting as its fallback.
#ifndef ZYR_MINING_RBF_ZYRRSOLVER_H
#define ZYR_MINING_RBF_ZYRRSOLVER_H

// Solves a·x = b for a symmetric n by n matrix. The lower triangle of a is
// overwritten by the factor; when the matrix is not positive definite a is
// restored from its upper triangle (warning 3223) and the system goes to
// ludcmp, which overwrites a and b. 0 or a negative code.
short solveWeightEquation(double** a, long n, double* b, double* x);

// Solves a·x = b by LU decomposition; a and b are overwritten. 0, or -3 for
// a zero row (3224) or a zero pivot (3225).
short ludcmp(double** a, long n, double* b, double* x);

#endif
