// The regression model fed with value rows: record counts, valid columns,
// groups, the model types and the ends of the stepwise selection.
#include "stats/engine/ZYRSPRegression.h"

#include "kernel/base/ZYRMsg.h"
#include "stats/engine/zyrsscmf.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

struct Log {
    ZYRTestDir dir;
    Log() {
        ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 1,
                     dir.path("trc").c_str());
        ZYRMsg::cvSeverestReturnCode = 0;
    }
    std::string text(const char* name) const {
        std::ifstream in(dir.path(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// A model over rows (all of one width), with groups [first, end).
std::unique_ptr<ZYRSPRegression> model(const Rows& rows,
                                       std::vector<std::pair<long, long>> groups = {}) {
    auto m = std::make_unique<ZYRSPRegression>();
    EXPECT_EQ(m->createCorrelation(static_cast<long>(rows[0].size())), 0);
    for (auto [first, end] : groups) {
        m->setGroup(first, end);
    }
    for (std::vector<double> row : rows) {
        m->addToCorrelation(row.data());
    }
    return m;
}

std::vector<int> active(ZYRSPRegression& m) {
    int* a = m.getActiveVariables();
    std::vector<int> out(a, a + m.getNumberOfVariables());
    freevec(a);
    return out;
}

// y, x1, x2, x3 with x3 unrelated noise.
Rows threeTerms(int n) {
    Rows rows;
    for (int i = 0; i < n; ++i) {
        double x1 = i % 7;
        double x2 = (i * 5) % 11;
        double x3 = (i * 3) % 5;
        double noise = ((i * 13) % 17) / 17.0 - 0.5;
        rows.push_back({1.0 + 2.0 * x1 - 0.5 * x2 + noise, x1, x2, x3});
    }
    return rows;
}

} // namespace

TEST(ZYRSPRegression, TooFewRecordsForColumnsOverDegree) {
    Log log;
    // 10 columns at degree 3 with a constant need 10 / 3 + 1 = 4 records.
    for (int records : {3, 4}) {
        Rows rows;
        for (int r = 0; r < records; ++r) {
            std::vector<double> row(10);
            for (int c = 0; c < 10; ++c) {
                row[c] = (r + 1) * (c + 2) % 7 + r;
            }
            rows.push_back(row);
        }
        auto m = model(rows);
        EXPECT_EQ(m->calculateCorrelation(1, 3), records == 3 ? -2 : 0) << records;
    }
    EXPECT_NE(log.text("msg").find("7213"), std::string::npos);
}

TEST(ZYRSPRegression, ColumnsThatCannotEnter) {
    Log log;
    Rows rows;
    for (int i = 0; i < 10; ++i) {
        double x = i;
        rows.push_back({2.0 * x + (i % 3), x,
                        i == 4 ? 1.0 : 0.0,      // an indicator set once
                        0.1,                     // ten values 0.1: no variation
                        x + (i == 5 ? 0.01 : 0), // correlation above 0.998 with x
                        static_cast<double>((i * 7) % 4)});
    }
    auto m = model(rows);
    ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
    EXPECT_FALSE(m->isValidVariable(2)) << "indicator set in one record";
    EXPECT_FALSE(m->isValidVariable(3)) << "ten values of 0.1";
    EXPECT_TRUE(m->isValidVariable(5));
    // Of x and its near copy, the one less correlated with y goes.
    EXPECT_NE(m->isValidVariable(1), m->isValidVariable(4));
    double r1 = 0;
    double r4 = 0;
    {
        double sy = 0, s1 = 0, s4 = 0, syy = 0, s11 = 0, s44 = 0, sy1 = 0, sy4 = 0;
        for (auto& row : rows) {
            sy += row[0], s1 += row[1], s4 += row[4];
            syy += row[0] * row[0], s11 += row[1] * row[1], s44 += row[4] * row[4];
            sy1 += row[0] * row[1], sy4 += row[0] * row[4];
        }
        double n = rows.size();
        r1 = (sy1 - sy * s1 / n) / std::sqrt((syy - sy * sy / n) * (s11 - s1 * s1 / n));
        r4 = (sy4 - sy * s4 / n) / std::sqrt((syy - sy * sy / n) * (s44 - s4 * s4 / n));
    }
    EXPECT_EQ(m->isValidVariable(1), std::fabs(r1) >= std::fabs(r4));
    ASSERT_EQ(m->calculateRegression(4, 0.5, 0.5), 0);
    std::vector<int> a = active(*m);
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(a[3], 0);
}

TEST(ZYRSPRegression, ExactCombinationNeverSweptIn) {
    Log log;
    Rows rows;
    for (int i = 0; i < 12; ++i) {
        double x1 = i % 5;
        double x2 = (i * 7) % 9;
        rows.push_back({x1 - x2 + (i % 2) * 0.3, x1, x2, x1 + x2});
    }
    auto m = model(rows);
    ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
    ASSERT_TRUE(m->isValidVariable(3)) << "no pair is collinear";
    ASSERT_EQ(m->calculateRegression(4, 0.5, 0.5), 0);
    EXPECT_EQ(active(*m), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(m->getCoefficient(3), 0.0);
}

TEST(ZYRSPRegression, UnknownTypeSetsTheQualityAndFails) {
    Log log;
    auto m = model(threeTerms(30));
    ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
    EXPECT_EQ(m->calculateRegression(5, 0.5, 0.5), -2);
    EXPECT_EQ(active(*m), (std::vector<int>{0, 0, 0, 0}));
}

TEST(ZYRSPRegression, StepwiseEntryLevelIsExclusive) {
    Log log;
    Rows rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back({(i * 7) % 5 + 0.1 * (i % 3), static_cast<double>((i * 3) % 4)});
    }
    auto probe = model(rows);
    ASSERT_EQ(probe->calculateCorrelation(1, 1), 0);
    ASSERT_EQ(probe->calculateRegression(4, 0.5, 0.5), 0);
    double p = probe->getEquation()->ivFProbability[1];
    ASSERT_GT(p, 0.0);
    ASSERT_LT(p, 1.0);
    for (auto [in, entered] : {std::pair{p, 0}, std::pair{std::nextafter(p, 1.0), 1}}) {
        auto m = model(rows);
        ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
        ASSERT_EQ(m->calculateRegression(3, in, 1.0), 0);
        EXPECT_EQ(active(*m)[1], entered) << "p = " << p << ", level " << in;
    }
}

TEST(ZYRSPRegression, OutLevelOneNeverRemoves) {
    Log log;
    auto m = model(threeTerms(40));
    ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
    ASSERT_EQ(m->calculateRegression(3, 0.99, 1.0), 0);
    std::vector<int> a = active(*m);
    EXPECT_EQ(a[1] + a[2], 2);
    EXPECT_EQ(log.text("trc").find("REMOVE <- "), std::string::npos);
}

// Records of one categorical variable of three members (columns 1 to 3):
// member 1 sits at the mean of y, so it is the reference.
Rows groupRows() {
    Rows rows;
    for (int i = 0; i < 18; ++i) {
        int member = i % 3;
        double level = member == 0 ? 0.0 : member == 1 ? 3.0 : -3.0;
        rows.push_back({10.0 + level + ((i * 5) % 7) * 0.2 - 0.6, member == 0 ? 1.0 : 0.0,
                        member == 1 ? 1.0 : 0.0, member == 2 ? 1.0 : 0.0,
                        static_cast<double>((i * 11) % 6)});
    }
    return rows;
}

TEST(ZYRSPRegression, GroupEntersWithoutItsReference) {
    Log log;
    auto m = model(groupRows(), {{1, 4}});
    ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
    ASSERT_EQ(m->calculateRegression(4, 0.5, 0.5), 0);
    EXPECT_EQ(active(*m), (std::vector<int>{0, 0, 1, 1, 1}));
    EXPECT_FALSE(m->isIncludedVariable(1));
    // The reference carries no coefficient; the others are their level
    // differences to it.
    EXPECT_NEAR(m->getCoefficient(2), 3.0, 0.5);
    EXPECT_NEAR(m->getCoefficient(3), -3.0, 0.5);
}

TEST(ZYRSPRegression, EndlessStepwiseCycleEndsAtTheLimit) {
    Log log;
    // The group enters under the index of its first column, the reference,
    // and leaves under a member's: the end rule never sees the candidate
    // removed, and the model returns to where it started.
    auto m = model(groupRows(), {{1, 4}});
    ASSERT_EQ(m->calculateCorrelation(1, 1), 0);
    ASSERT_EQ(m->calculateRegression(3, 0.999, 1e-300), 0);
    std::string trace = log.text("trc");
    EXPECT_NE(trace.find("End stepwise because of the iteration limit 20"), std::string::npos);
    size_t adds = 0;
    for (size_t at = trace.find("ADD -> "); at != std::string::npos;
         at = trace.find("ADD -> ", at + 1)) {
        ++adds;
    }
    EXPECT_EQ(adds, 20u);
}

TEST(ZYRSPRegression, WeakCandidateOfAMillionRecordsIsNotAdmitted) {
    Log log;
    // x and e are orthogonal patterns of +-1, so y = e + c x has the exact
    // sample correlation c / sqrt(1 + c^2) with x: 0.001 gives F about 1.
    const double c = 0.001 / std::sqrt(1.0 - 1e-6);
    ZYRSPRegression m;
    ASSERT_EQ(m.createCorrelation(2), 0);
    for (long i = 0; i < 1000000; ++i) {
        double x = i % 2 == 0 ? 1.0 : -1.0;
        double e = (i / 2) % 2 == 0 ? 1.0 : -1.0;
        double row[2] = {e + c * x, x};
        m.addToCorrelation(row);
    }
    ASSERT_EQ(m.calculateCorrelation(1, 1), 0);
    ASSERT_EQ(m.calculateRegression(3, 0.05, 0.05), 0);
    EXPECT_EQ(active(m)[1], 0);
    ZYRSPRegression full;
    ASSERT_EQ(full.createCorrelation(2), 0);
    for (long i = 0; i < 1000000; ++i) {
        double x = i % 2 == 0 ? 1.0 : -1.0;
        double e = (i / 2) % 2 == 0 ? 1.0 : -1.0;
        double row[2] = {e + c * x, x};
        full.addToCorrelation(row);
    }
    ASSERT_EQ(full.calculateCorrelation(1, 1), 0);
    ASSERT_EQ(full.calculateRegression(4, 0.05, 0.05), 0);
    // R: pf(0.999999, 1, 999998, lower.tail = FALSE)
    EXPECT_NEAR(full.getEquation()->ivFProbability[1], 0.3173109918050287, 1e-9);
}
