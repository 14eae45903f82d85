// The similarity library against SciPy: interval integrals and value
// similarities from the values committed in tests/democlus/peer/simint.expected.
#include "mining/simcalc/zyrsimcalc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks calcSimIntFast and calcSimilarity against expected values read from a text file. Each
// line becomes a Row whose kind selects the test that uses it, and each test counts its rows so
// that missing data cannot pass unnoticed. The constant is the area under the similarity curve for
// a distance unit of 1, sqrt(2 pi) / 1.1774100225.
constexpr double kScale = 2.12893403886;

// The table of a field with distance unit u, laid out as the clustering model
// builds it.
std::array<float, 703> fieldTable(double u) {
    std::array<float, 703> t{};
    // Reads the global table, so createGaussIntegralTable must have run before.
    for (int k = 0; k <= 700; ++k) {
        t[k] = static_cast<float>(static_cast<double>(gaussIntegralTable[k]) * u * kScale);
    }
    t[701] = static_cast<float>(u * kScale);
    t[702] = static_cast<float>(1.1774100225 / u);
    return t;
}

struct Row {
    std::string kind;
    std::vector<double> v;
};

// A file that cannot be opened gives no rows, and the counts at the end of the tests then fail.
std::vector<Row> readExpected() {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    std::string path = std::string(src ? src : ".") + "/tests/democlus/peer/simint.expected";
    std::ifstream in(path);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream ls(line);
        // Keeps the decimal point a point whatever the global locale is.
        ls.imbue(std::locale::classic());
        Row r;
        ls >> r.kind;
        double d;
        while (ls >> d) {
            r.v.push_back(d);
        }
        rows.push_back(r);
    }
    return rows;
}

TEST(ZyrSimCalc, IntegralsMatchScipy) {
    createGaussIntegralTable();
    std::vector<Row> rows = readExpected();
    int checked = 0;
    for (const Row& r : rows) {
        if (r.kind != "int") {
            continue;
        }
        ASSERT_EQ(r.v.size(), 5u);
        // An "int" row holds u, x, lo, hi and the expected integral.
        double u = r.v[0], x = r.v[1], lo = r.v[2], hi = r.v[3];
        std::array<float, 703> t = fieldTable(u);
        double got = calcSimIntFast(x, lo, hi, t.data());
        if (lo == hi) {
            EXPECT_EQ(got, 0.0) << "u " << u << " x " << x;
        }
        // The tolerance grows with u because the integral does: it is 2e-5 of the area under the
        // whole curve.
        EXPECT_NEAR(got, r.v[4], 2e-5 * u * kScale)
            << "u " << u << " x " << x << " [" << lo << ", " << hi << "]";
        ++checked;
    }
    EXPECT_EQ(checked, 3 * 6 * 8);
}

TEST(ZyrSimCalc, SimilarityMatchesClosedForm) {
    int checked = 0;
    for (const Row& r : readExpected()) {
        if (r.kind != "sim") {
            continue;
        }
        ASSERT_EQ(r.v.size(), 4u);
        // A "sim" row holds u, the two values and the expected similarity. No table is needed
        // here, as calcSimilarity computes the exponential directly.
        double got = calcSimilarity(r.v[1], r.v[2], r.v[0]);
        // The tolerance is relative, so an expected 0 must be met exactly.
        EXPECT_NEAR(got, r.v[3], 1e-15 * r.v[3]) << r.v[0] << " " << r.v[1] << " " << r.v[2];
        ++checked;
    }
    EXPECT_EQ(checked, 3 * 6);
}

} // namespace
