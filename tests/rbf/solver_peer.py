#!/usr/bin/python3
# Computes the reference solutions of the RBF weight-solver unit test with
# scipy.linalg.solve and prints them as C++ initialisers (%.17g). Run once;
# the output is frozen in mining/rbf/ZYRRSolver_test.cpp.
import numpy as np
import scipy.linalg

systems = {
    # symmetric positive definite: the Cholesky path
    "spd": ([[4.0, 1.0, 0.5, 0.2], [1.0, 3.0, 0.3, 0.1], [0.5, 0.3, 2.0, 0.4],
             [0.2, 0.1, 0.4, 1.5]], [1.0, -2.0, 0.5, 3.0]),
    # symmetric indefinite: Cholesky fails, LU with pivoting solves it
    "indefinite": ([[1.0, 2.0, 3.0], [2.0, 1.0, 0.5], [3.0, 0.5, 1.0]], [1.0, -1.0, 2.0]),
    # first pivot zero: LU must swap rows
    "zero_lead": ([[0.0, 1.0, 2.0], [1.0, 0.0, 1.0], [2.0, 1.0, 0.0]], [3.0, 2.0, 1.0]),
    # badly scaled rows: the implicit row scales choose the pivot
    "scaled": ([[1e-4, 1.0], [1.0, 2e3]], [1.0, 2.0]),
}
for name, (a, b) in systems.items():
    x = scipy.linalg.solve(np.array(a), np.array(b))
    print(name, ", ".join("%.17g" % v for v in x))
