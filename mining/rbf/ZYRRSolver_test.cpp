// The weight solvers against solutions that scipy.linalg.solve computed
// once (tests/rbf/solver_peer.py, output in tests/rbf/solver_peer.expected):
// the Cholesky path, the LU fallback of an indefinite matrix, pivoting past
// a zero lead and badly scaled rows; and the singular cases.
#include "mining/rbf/ZYRRSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    std::vector<double> expected;
};

struct System {
    explicit System(const std::vector<std::vector<double>>& m) : rows(m) {
        for (auto& r : rows) {
            pointers.push_back(r.data());
        }
    }
    std::vector<std::vector<double>> rows;
    std::vector<double*> pointers;
};

} // namespace

TEST(rbf_solver, MatchesScipy) {
    const std::vector<Case> cases = {
        {"spd",
         {{4.0, 1.0, 0.5, 0.2}, {1.0, 3.0, 0.3, 0.1}, {0.5, 0.3, 2.0, 0.4}, {0.2, 0.1, 0.4, 1.5}},
         {1.0, -2.0, 0.5, 3.0},
         {0.37543576920131461, -0.84733177727240949, -0.12469575235323696, 2.0396828832188487}},
        {"indefinite",
         {{1.0, 2.0, 3.0}, {2.0, 1.0, 0.5}, {3.0, 0.5, 1.0}},
         {1.0, -1.0, 2.0},
         {0.44000000000000011, -2.9599999999999991, 2.1599999999999993}},
        {"zero_lead",
         {{0.0, 1.0, 2.0}, {1.0, 0.0, 1.0}, {2.0, 1.0, 0.0}},
         {3.0, 2.0, 1.0},
         {0.5, 0.0, 1.5}},
        {"scaled", {{1e-4, 1.0}, {1.0, 2e3}}, {1.0, 2.0}, {-2497.5, 1.2497499999999999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long n = static_cast<long>(c.b.size());
        // Through the Cholesky entry (which falls back by itself) and
        // straight through LU.
        for (int lu = 0; lu < 2; ++lu) {
            System s(c.a);
            std::vector<double> b = c.b;
            std::vector<double> x(c.b.size(), 0.0);
            const short rc = lu ? ludcmp(s.pointers.data(), n, b.data(), x.data())
                                : solveWeightEquation(s.pointers.data(), n, b.data(), x.data());
            ASSERT_EQ(rc, 0);
            for (size_t i = 0; i < x.size(); ++i) {
                const double e = c.expected[i];
                EXPECT_NEAR(x[i], e, 1e-10 * std::max(1.0, std::fabs(e))) << "component " << i;
            }
        }
    }
}

TEST(rbf_solver, CholeskyKeepsUpperTriangleAndRestoresBeforeLU) {
    // Positive definite: the upper triangle is the input matrix still.
    System spd({{4.0, 2.0}, {2.0, 3.0}});
    std::vector<double> b = {2.0, 1.0};
    std::vector<double> x(2);
    ASSERT_EQ(solveWeightEquation(spd.pointers.data(), 2, b.data(), x.data()), 0);
    EXPECT_EQ(spd.rows[0][1], 2.0);
    EXPECT_EQ(spd.rows[0][0], 4.0);
    EXPECT_DOUBLE_EQ(spd.rows[1][0], 1.0) << "factor below the diagonal: 2 / sqrt(4)";
    EXPECT_EQ(b[0], 2.0) << "the Cholesky path leaves b alone";
    EXPECT_NEAR(x[0], 0.5, 1e-15);
    EXPECT_NEAR(x[1], 0.0, 1e-15);

    // Fails at the last diagonal after writing part of the factor: the
    // fallback must see the matrix as accumulated, so its answer equals a
    // plain LU solve of the original.
    const std::vector<std::vector<double>> m = {{2.0, 1.0, 1.0}, {1.0, 2.0, 1.0}, {1.0, 1.0, -3.0}};
    System viaCholesky(m);
    System viaLU(m);
    std::vector<double> b1 = {1.0, 2.0, 3.0};
    std::vector<double> b2 = b1;
    std::vector<double> x1(3), x2(3);
    ASSERT_EQ(solveWeightEquation(viaCholesky.pointers.data(), 3, b1.data(), x1.data()), 0);
    ASSERT_EQ(ludcmp(viaLU.pointers.data(), 3, b2.data(), x2.data()), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(x1[i], x2[i]);
    }
}

TEST(rbf_solver, SingularSystems) {
    // A zero row (Cholesky meets 0 first and falls back), and a zero pivot.
    for (const auto& m : {std::vector<std::vector<double>>{{0.0, 0.0}, {0.0, 1.0}},
                          std::vector<std::vector<double>>{{1.0, 2.0}, {2.0, 4.0}}}) {
        System s(m);
        std::vector<double> b = {1.0, 1.0};
        std::vector<double> x(2);
        EXPECT_EQ(solveWeightEquation(s.pointers.data(), 2, b.data(), x.data()), -3);
    }
}
