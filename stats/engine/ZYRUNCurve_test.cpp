// Unit tables of the univariate curve fit: moving averages, seasonal
// indices, the sampled table, the curve slots and their edge cases, the
// cubic's stepwise regression and the autocorrelations.
#include "kernel/base/ZYRMsg.h"
#include "stats/engine/ZYRUNAlgorithmn.h"
#include "stats/engine/ZYRUNAutoCorrelation.h"
#include "stats/engine/ZYRUNModelFitting.h"
#include "stats/engine/ZYRUNRegression.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// The number of the message raised last.
long lastMessage() {
    // getLastException hands back the latest message, so ask right after the call under test.
    ZYR_Component component = 0;
    long number = 0;
    const char* text = nullptr;
    ZYRMsg::getLastException(component, number, text);
    return number;
}

// Element k belongs to curve slot k. The tests below read slot 0 as the linear curve, 1 as the
// exponential, 4 as the reciprocal, 5 as the rational and 6 as the cubic.
struct Slots {
    double a[7], b[7], c[7], d[7], r[7], sd[7];
    int valid[7];
};

// Series from element 1; curve() over it without seasons unless asked.
short fitAll(std::vector<double> y, Slots& s, int p = 0, int remove = 0) {
    // Callers list plain values from period 1; element 0 is the unused one of the 1-based series,
    // so n is the new size less 1. The row pointer is taken after the insert, which may move the
    // storage.
    y.insert(y.begin(), 0.0);
    double* row = y.data();
    return ZYRUNAlgorithmn::curve(&row, 1, static_cast<long>(y.size()) - 1, remove, p, s.a, s.b,
                                  s.c, s.d, s.r, s.sd, s.valid);
}

TEST(ZYRUNAlgorithmn, MovingAverageOddAndEven) {
    struct Case {
        int p;
        std::vector<double> expected;
    } cases[] = {
        // p = 3: plain means of three neighbours, periods 2 to n - 1.
        {3, {0, 0, 2, 3, 4, 5, 6, 7, 0}},
        // p = 4: the 2-by-4 average, periods 3 to n - 2.
        {4, {0, 0, 0, 3, 4, 5, 6, 0, 0}},
    };
    std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        // Filled with -1, so the zeros expected at both ends prove that movingAverage wrote the
        // fill value there itself.
        std::vector<double> out(9, -1.0);
        EXPECT_EQ(ZYRUNAlgorithmn::movingAverage(x.data(), c.p, 8, 0.0, out.data()), 0);
        for (long t = 1; t <= 8; ++t) {
            EXPECT_DOUBLE_EQ(out[t], c.expected[t]) << "p=" << c.p << " t=" << t;
        }
    }
    // An uneven series tells the weights apart, which the straight line above cannot: at period 3
    // the sum is 0.5 + 3 + 2 + 7 + 2.5 = 15, and a quarter of it 3.75.
    std::vector<double> y = {0, 1, 3, 2, 7, 5, 4};
    std::vector<double> out(7);
    ASSERT_EQ(ZYRUNAlgorithmn::movingAverage(y.data(), 4, 6, 0.0, out.data()), 0);
    EXPECT_DOUBLE_EQ(out[3], (0.5 * 1 + 3 + 2 + 7 + 0.5 * 5) / 4.0);
    EXPECT_DOUBLE_EQ(out[4], (0.5 * 3 + 2 + 7 + 5 + 0.5 * 4) / 4.0);
    EXPECT_EQ(ZYRUNAlgorithmn::movingAverage(y.data(), 1, 6, 0.0, out.data()), 1);
    // An even p of 6 spans p + 1 = 7 values because of its two half weights, one more than the 6
    // there are; the odd p of 5 below needs 5 and finds 4.
    EXPECT_EQ(ZYRUNAlgorithmn::movingAverage(y.data(), 6, 6, 0.0, out.data()), 2);
    EXPECT_EQ(ZYRUNAlgorithmn::movingAverage(y.data(), 5, 4, 0.0, out.data()), 2);
}

TEST(ZYRUNAlgorithmn, ExactlySeasonalSeriesGivesItsIndices) {
    const double index[] = {0, 0.8, 1.1, 1.3, 0.8};
    // The four indices sum to 4, so each centred average is 50 and y / 50 returns them unchanged.
    // The lengths are three whole seasons, three and one extra period, and ten.
    for (long n : {12L, 13L, 40L}) {
        std::vector<double> y(static_cast<size_t>(n) + 1);
        for (long t = 1; t <= n; ++t) {
            y[t] = 50.0 * index[(t - 1) % 4 + 1];
        }
        std::vector<double> s(5);
        std::vector<double> work(static_cast<size_t>(n) + 1);
        ASSERT_EQ(ZYRUNAlgorithmn::seasonalIndices(y.data(), n, 4, s.data(), work.data()), 0);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(s[k], index[k], 1e-14) << "n=" << n << " season " << k;
        }
    }
}

TEST(ZYRUNAlgorithmn, DecompositionRefusals) {
    std::vector<double> y(13, 5.0);
    std::vector<double> s(8);
    std::vector<double> work(13);
    // Eleven periods are one short of the three seasons of 4 that the test above accepts.
    EXPECT_EQ(ZYRUNAlgorithmn::seasonalIndices(y.data(), 11, 4, s.data(), work.data()), -2);
    EXPECT_EQ(lastMessage(), 7286);
    EXPECT_EQ(ZYRUNAlgorithmn::seasonalIndices(y.data(), 12, 1, s.data(), work.data()), -2);
    EXPECT_EQ(lastMessage(), 7281);
    y[7] = 0.0;
    EXPECT_EQ(ZYRUNAlgorithmn::seasonalIndices(y.data(), 12, 4, s.data(), work.data()), -2);
    EXPECT_EQ(lastMessage(), 7284);
}

TEST(ZYRUNModelFitting, SamplingSteps) {
    ZYRUNModelFitting table;
    // The steps are 500 / 120 and 45 / 30, both cut to whole numbers. Every period is offered, and
    // add() keeps 1, 5, ..., 497 (125 rows) and then 501 to 545 (45 rows).
    table.set("y", "PERIOD", "FITTED", 0, 500, 45);
    EXPECT_EQ(table.observationStep(), 4);
    EXPECT_EQ(table.forecastStep(), 1);
    for (long t = 1; t <= 545; ++t) {
        table.add(t, t <= 500 ? 1.0 : 0.0, DBL_MAX);
    }
    ASSERT_EQ(table.getNumberOfRows(), 125 + 45);
    EXPECT_EQ(table.getDecimal(0, 0), 1.0);
    EXPECT_EQ(table.getDecimal(1, 0), 5.0);
    EXPECT_EQ(table.getDecimal(124, 0), 497.0);
    EXPECT_EQ(table.getDecimal(125, 0), 501.0);
    EXPECT_EQ(table.getDecimal(125, 1), 1.0);
    EXPECT_EQ(table.getDecimal(169, 0), 545.0);
    EXPECT_EQ(table.getDecimal(169, 4), DBL_MAX);
    EXPECT_STREQ(table.getColumnHeading(1), "Forecast");
    EXPECT_STREQ(table.getColumnHeading(2), "Season");

    ZYRUNModelFitting seasons;
    // With a season of 12, row 12 is period 13, in season 2. Forecast seasons count anew from
    // period 31: row 34 is period 31 + 4 * 3 = 43, and (43 - 31) / 12 + 1 = 2.
    seasons.set("y", "P", "F", 12, 30, 100);
    EXPECT_EQ(seasons.forecastStep(), 3);
    for (long t = 1; t <= 130; ++t) {
        seasons.add(t, 1.0, 2.0);
    }
    EXPECT_EQ(seasons.getDecimal(12, 2), 2.0);
    EXPECT_EQ(seasons.getDecimal(24, 2), 3.0);
    EXPECT_EQ(seasons.getDecimal(30, 0), 31.0);
    EXPECT_EQ(seasons.getDecimal(30, 2), 1.0);
    EXPECT_EQ(seasons.getDecimal(34, 0), 43.0);
    EXPECT_EQ(seasons.getDecimal(34, 2), 2.0);
}

TEST(ZYRUNAlgorithmn, SlotEdgeCases) {
    // Shared by the fits below, so the zeros checked at the end for refused slots show that
    // curve() clears what an earlier fit left.
    Slots s{};
    // y = 2 + 3t: the linear slot is exact.
    std::vector<double> linear;
    for (int t = 1; t <= 20; ++t) {
        linear.push_back(2.0 + 3.0 * t);
    }
    ASSERT_EQ(fitAll(linear, s), 0);
    EXPECT_NEAR(s.a[0], 2.0, 1e-12);
    EXPECT_NEAR(s.b[0], 3.0, 1e-12);
    EXPECT_NEAR(s.sd[0], 0.0, 1e-12);
    EXPECT_NEAR(s.r[0], 1.0, 1e-12);

    // y = t/(2t + 3): rational exact, reciprocal not.
    std::vector<double> rational;
    for (int t = 1; t <= 20; ++t) {
        // 1/y = 2 + 3/t is a straight line in 1/t, with a = 2 and b = 3; at t = 3, y is 3/9.
        rational.push_back(t / (2.0 * t + 3.0));
    }
    ASSERT_EQ(fitAll(rational, s), 0);
    EXPECT_NEAR(s.a[5], 2.0, 1e-12);
    EXPECT_NEAR(s.b[5], 3.0, 1e-12);
    EXPECT_LT(s.sd[5], 1e-12);
    EXPECT_GT(s.sd[4], 1e-3);

    // A constant series: the linear fit is flat, its deviation the marker.
    ASSERT_EQ(fitAll(std::vector<double>(10, 5.0), s), 0);
    EXPECT_EQ(s.b[0], 0.0);
    EXPECT_EQ(s.sd[0], DBL_MAX);
    EXPECT_EQ(s.r[0], 0.0);

    // One value decides which slots can be fitted. A zero has neither a logarithm nor a
    // reciprocal, which rules out slots 1, 2, 4 and 5; -1 has a reciprocal, so 4 and 5 come back.
    struct Case {
        double value;
        int valid[7];
    } cases[] = {
        {0.0, {1, 0, 0, 1, 0, 0, 1}},
        {-1.0, {1, 0, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<double> y = {3, 5, 4, 6, 7, 6, 8, 9};
        y[3] = c.value;
        ASSERT_EQ(fitAll(y, s), 0);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(s.valid[k], c.valid[k]) << "value " << c.value << " slot " << k;
            if (c.valid[k] == 0) {
                EXPECT_EQ(s.a[k], 0.0);
                EXPECT_EQ(s.sd[k], 0.0);
            }
        }
    }
}

TEST(ZYRUNAlgorithmn, ExponentialOverflowGivesMarkers) {
    // ln y = 104 t - 380: y and its square stay finite, but b·x passes
    // ln DBL_MAX at t = 7.
    std::vector<double> y;
    for (int t = 1; t <= 7; ++t) {
        // At t = 7 ln y is 348 and that of its square 696, both under 709.78, while b·x is 728; at
        // t = 6 it is 624, so only the last period overflows.
        y.push_back(std::exp(104.0 * t - 380.0));
    }
    Slots s{};
    ASSERT_EQ(fitAll(y, s), 0);
    EXPECT_EQ(s.valid[1], 1);
    EXPECT_NEAR(s.b[1], 104.0, 1e-9);
    EXPECT_EQ(s.sd[1], DBL_MAX);
    EXPECT_EQ(s.r[1], 0.0);
    std::vector<double> row = {0};
    row.insert(row.end(), y.begin(), y.end());
    double* m = row.data();
    std::vector<double> fitted(8);
    std::vector<double> residuals(8);
    ASSERT_EQ(ZYRUNAlgorithmn::curveFit(&m, 1, 7, 0, 0, 0, ZYR_ST_CURVE_EXPONENTIAL, s.a[1], s.b[1],
                                        0, 0, fitted.data(), residuals.data(), nullptr, nullptr,
                                        nullptr, nullptr),
              0);
    EXPECT_NE(fitted[6], DBL_MAX);
    EXPECT_EQ(fitted[7], DBL_MAX);
    EXPECT_EQ(residuals[7], DBL_MAX);
    // Whatever the other deviations, the marker never wins the best fit.
    for (int k = 0; k < 7; ++k) {
        if (k != 1 && s.valid[k] != 0) {
            EXPECT_LT(s.sd[k], DBL_MAX) << "slot " << k;
        }
    }
}

TEST(ZYRUNRegression, TooFewObservationsGiveZeroCoefficients) {
    // A cubic has four coefficients, so 3 points do not determine it and 4 leave no degree of
    // freedom for the error. curve() still returns 0 and leaves the slot with zero coefficients.
    for (int n : {3, 4}) {
        Slots s{};
        std::vector<double> y;
        for (int t = 1; t <= n; ++t) {
            y.push_back(1.0 + t * t);
        }
        ASSERT_EQ(fitAll(y, s), 0);
        EXPECT_EQ(s.a[6], 0.0) << n;
        EXPECT_EQ(s.b[6], 0.0) << n;
        EXPECT_EQ(s.c[6], 0.0) << n;
        EXPECT_EQ(s.d[6], 0.0) << n;

        ZYRUNRegression r;
        ASSERT_EQ(r.createCorrelation(4), 0);
        for (int t = 1; t <= n; ++t) {
            double v[4] = {1.0 + t * t, double(t), double(t) * t, double(t) * t * t};
            r.addToCorrelation(v);
        }
        EXPECT_EQ(r.calculateCorrelation(), -2);
        EXPECT_EQ(lastMessage(), 7213);
        // Place 0 is the dependent value's; the 1 marks term 1 as in the equation, matching
        // partial(1), and calcAnova still refuses.
        int flags[4] = {0, 1, 0, 0};
        r.partial(1);
        EXPECT_EQ(r.calcAnova(flags), -2);
        EXPECT_EQ(lastMessage(), 7220);
    }
}

// y on one term x: its F probability, then the same term at exactly that
// level neither enters nor, once in, leaves.
TEST(ZYRUNRegression, LevelsAreStrict) {
    auto build = [](ZYRUNRegression& r) {
        const double y[] = {1.2, 0.7, 2.9, 1.1, 2.2, 3.4, 1.9, 2.8};
        r.createCorrelation(2);
        for (int t = 0; t < 8; ++t) {
            double v[2] = {y[t], double(t + 1)};
            r.addToCorrelation(v);
        }
        ASSERT_EQ(r.calculateCorrelation(), 0);
    };
    ZYRUNRegression probe;
    build(probe);
    int flags[2] = {0, 1};
    // Brings term 1 in by hand, so the F probability read next does not depend on any entry level.
    probe.partial(1);
    ASSERT_EQ(probe.calcAnova(flags), 0);
    double level = probe.getEquation()->ivFProbability[1];
    ASSERT_GT(level, 0.0);
    ASSERT_LT(level, 1.0);

    ZYRUNRegression atLevel;
    build(atLevel);
    // The term's probability equals the entry level and entry needs it strictly lower, so the
    // selection ends with no term, a coefficient of 0 and no error.
    EXPECT_EQ(atLevel.calculateLinearRegression(level, level), 0);
    EXPECT_EQ(atLevel.getEquation()->ivCoefficient[1], 0.0);

    ZYRUNRegression above;
    build(above);
    int in[2] = {0, 0};
    // The next double above level is just enough for entry. The leaving level is exactly the
    // term's probability, and removal needs a higher one, so the term stays.
    EXPECT_EQ(above.stepWiseRegression(std::nextafter(level, 1.0), level, in), 0);
    EXPECT_EQ(in[1], 1);
    EXPECT_NE(above.getEquation()->ivCoefficient[1], 0.0);
}

// y = 1 + t + t²/10 with noise: two terms enter in two iterations; a limit
// of one iteration ends the selection with the first term alone.
TEST(ZYRUNRegression, IterationLimitEndsTheSelection) {
    const double noise[] = {0.3, -0.2, 0.1, -0.4, 0.2, 0.0, -0.1, 0.3, -0.3, 0.1, 0.2, -0.2};
    auto build = [&](ZYRUNRegression& r) {
        r.createCorrelation(4);
        for (int t = 1; t <= 12; ++t) {
            double x = t;
            double v[4] = {1.0 + x + x * x / 10.0 + noise[t - 1], x, x * x, x * x * x};
            r.addToCorrelation(v);
        }
        ASSERT_EQ(r.calculateCorrelation(), 0);
    };
    ZYRUNRegression free;
    build(free);
    EXPECT_EQ(free.iterationLimit(), 18);
    int all[4] = {0, 0, 0, 0};
    ASSERT_EQ(free.stepWiseRegression(0.15, 0.15, all), 0);
    int entered = all[1] + all[2] + all[3];
    ASSERT_GE(entered, 2);

    ZYRUNRegression capped;
    build(capped);
    capped.setIterationLimit(1);
    int one[4] = {0, 0, 0, 0};
    ASSERT_EQ(capped.stepWiseRegression(0.15, 0.15, one), 0);
    EXPECT_EQ(one[1] + one[2] + one[3], 1);
}

TEST(ZYRUNAutoCorrelation, LagsAndMostSignificant) {
    std::vector<double> y = {0};
    for (int t = 1; t <= 12; ++t) {
        y.push_back(t);
    }
    ZYRUNAutoCorrelation r;
    r.set(y.data(), y.data(), 12);
    ASSERT_EQ(r.GetNumberOfRows(), 4);
    // Twelve periods give 12 / 3 = 4 lags. The mean is 6.5 and the sum of squares 143, so lag 1 is
    // 107.25 / 143 = 0.75 and lag 4 is 10 / 143.
    const double expected[] = {0.75, 0.506993006993007, 0.277972027972028, 0.0699300699300699};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(r[k], expected[k], 1e-15);
    }
    long lag = -1;
    double value = 0.0;
    r.getMostSignificant(lag, value);
    EXPECT_EQ(lag, 4);
    EXPECT_NEAR(value, expected[3], 1e-15);

    // Two periods give 2 / 3 = 0 lags, so set() returns before it sizes the vector; 400 would give
    // 133, cut to 99.
    struct Size {
        long n;
        long lags;
    } sizes[] = {{2, 0}, {8, 2}, {400, 99}};
    for (const Size& s : sizes) {
        std::vector<double> x(static_cast<size_t>(s.n) + 1);
        for (long t = 1; t <= s.n; ++t) {
            x[t] = std::sin(0.3 * t) + 0.01 * t;
        }
        ZYRUNAutoCorrelation a;
        a.set(x.data(), x.data(), s.n);
        EXPECT_EQ(a.GetNumberOfRows(), s.lags) << s.n;
    }

    ZYRUNAutoCorrelation constant;
    std::vector<double> c(10, 5.0);
    // The 3 lags are sized first, then set() returns at a spread of zero: the lag stays 0 and no
    // correlation is computed.
    constant.set(c.data(), c.data(), 9);
    ASSERT_EQ(constant.GetNumberOfRows(), 3);
    constant.getMostSignificant(lag, value);
    EXPECT_EQ(lag, 0);
    EXPECT_EQ(constant[0], 0.0);

    // n = 3, L = 1: the only pairs are (x1, y2) and (x2, y3).
    std::vector<double> x = {0, 1, 5, 2};
    std::vector<double> z = {0, 100, 4, 6};
    ZYRUNAutoCorrelation three;
    three.set(x.data(), z.data(), 3);
    // Means and spreads run over all three periods although just two pairs enter the sum: -17.11 /
    // 228.39, about -0.075.
    double mx = 8.0 / 3.0;
    double mz = 110.0 / 3.0;
    double sxx = 1 + 25 + 4 - 3 * mx * mx;
    double szz = 10000 + 16 + 36 - 3 * mz * mz;
    double num = (1 - mx) * (4 - mz) + (5 - mx) * (6 - mz);
    EXPECT_NEAR(three[0], num / std::sqrt(sxx * szz), 1e-15);
}

} // namespace
