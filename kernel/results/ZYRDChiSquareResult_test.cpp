// Chi-square and F tests and their distribution functions, against values
// computed once with R 4.2 (chisq.test with correct=FALSE, pchisq, pnorm,
// pf, var.test) and frozen here.
#include "kernel/results/ZYRDChiSquareResult.h"
#include "kernel/results/ZYRDFTestResult.h"

#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

// The copy is made with new char[] and includes the terminating zero. Nothing in this file deletes
// it: fill passes each copy straight to the result object and keeps no pointer to it.
char* copy(const char* text) {
    char* p = new char[std::strlen(text) + 1];
    std::strcpy(p, text);
    return p;
}

// Rows of counts kept alive for as long as a test object refers to them.
class Table {
public:
    // Rows at their partition index; an empty vector leaves the index
    // without a row.
    Table(const std::vector<std::vector<long>>& rows, const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].empty()) {
                // The null pointer holds the place of the missing row. In {{10, 20}, {}, {30, 40}}
                // the third row stays at index 2, and fill passes over index 1.
                ivRows.emplace_back(nullptr);
                continue;
            }
            // The 2 is no limit on the row length, since tests below add three and four counts to
            // a row.
            auto row = std::make_unique<ZYRArray<long>>(0, 2);
            for (long v : rows[i]) {
                row->addAsLast(v);
            }
            // The array lives on the heap, so its address stays the same while ivRows grows. fill
            // can therefore hand out the raw pointer, which holds until the Table is destroyed.
            ivRows.push_back(std::move(row));
        }
        ivNames = names;
    }

    // The result object gets the table's own row pointers, not copies made here. Each test
    // therefore declares its Table before the result: locals are destroyed in reverse order, so
    // the rows outlive the object that was given them.
    void fill(ZYRDChiSquareResult& test, const char* field,
              const std::vector<std::string>& values) const {
        test.reinit();
        test.setFieldName(field);
        // Each call also passes the total number of values. With an empty list the loop does not
        // run at all and the test object has a field name but no columns, which one of the refused
        // tables below needs.
        for (std::size_t j = 0; j < values.size(); ++j) {
            test.setOccuringValue(static_cast<long>(j), copy(values[j].c_str()),
                                  static_cast<long>(values.size()));
        }
        // The size passed along counts the gaps too, so a table with one missing row of three is
        // announced as three partitions. ivNames is indexed by the same i and needs an entry for a
        // missing row as well, such as the "-" below.
        for (std::size_t i = 0; i < ivRows.size(); ++i) {
            if (ivRows[i]) {
                test.setRowOfContingencyTable(static_cast<long>(i), ivRows[i].get(),
                                              copy(ivNames[i].c_str()),
                                              static_cast<long>(ivRows.size()));
            }
        }
    }

private:
    std::vector<std::unique_ptr<ZYRArray<long>>> ivRows;
    std::vector<std::string> ivNames;
};

// The allowed difference grows with the expected value: 18.04 at 1e-12 leaves about 1.8e-11. An
// expected value of 0 would leave no tolerance at all.
void expectRelative(double actual, double expected, double tolerance) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

} // namespace

// The row sums are 30 and 70, the column sums 40 and 60, the total 100. An expected count is row
// sum times column sum over total, so 30 * 40 / 100 = 12. The statistic is 4/12 + 4/18 + 4/28 +
// 4/42 = 0.79365, as each count is 2 away from its expected value.
TEST(results_tests, TwoByTwoTable) {
    MessageLog log;
    // The same numbers with the rows next to each other, with a partition
    // without counts between them, and with one whose counts are all 0.
    struct Case {
        std::vector<std::vector<long>> rows;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {{{10, 20}, {30, 40}}, {"A", "B"}},
        {{{10, 20}, {}, {30, 40}}, {"A", "-", "B"}},
        {{{10, 20}, {0, 0}, {30, 40}}, {"A", "Z", "B"}},
    };
    for (const Case& c : cases) {
        Table table(c.rows, c.names);
        ZYRDChiSquareResult test;
        table.fill(test, "Color", {"x", "y"});
        ASSERT_EQ(test.computeChiSquareTest("Seg"), 0);
        expectRelative(test.getChiSquareStatistic(), 0.7936507936507936, 1e-12);
        EXPECT_EQ(test.getDegreesOfFreedom(), 1);
        // The index is taken from the result because the cases pass in two or three partitions. It
        // has to lead to row B in each of them, with 70 * 40 / 100 = 28 and 70 * 60 / 100 = 42
        // expected.
        long last = test.numberOfPartitions() - 1;
        EXPECT_DOUBLE_EQ(test.getExpectedValue(0, 0), 12.0);
        EXPECT_DOUBLE_EQ(test.getExpectedValue(0, 1), 18.0);
        EXPECT_DOUBLE_EQ(test.getExpectedValue(last, 0), 28.0);
        EXPECT_DOUBLE_EQ(test.getExpectedValue(last, 1), 42.0);
        EXPECT_EQ(test.getNumberOfExpectedBelow1(), 0);
        EXPECT_EQ(test.getNumberOfExpectedBelow5(), 0);
        EXPECT_EQ(test.getTotalCount(), 100);
        EXPECT_EQ(test.isValid(), 1);
        EXPECT_EQ(test.isReliable(), 1);

        std::ostringstream printed;
        printed << test;
        // One text serves the three cases, so neither the missing partition nor the all-zero row
        // "Z" may appear in the printed table. A cell shows the count with its expected value in
        // brackets, and the row sum follows the colon.
        EXPECT_EQ(printed.str(), "Field name:                Color\n"
                                 "Is valid result:           1\n"
                                 "Is reliable result:        1\n"
                                 "Degree of freedom:         1\n"
                                 "Chi Square Stat:           0.793651\n"
                                 "Probability > C:           0.372998\n"
                                 "Expected values  < 1:      0\n"
                                 "Expected values  < 5:      0\n"
                                 "Contingency table with expected values: \n"
                                 "     x  y  : \n"
                                 "A: 10(12) 20(18) : 30\n"
                                 "B: 30(28) 40(42) : 70\n"
                                 "----------------\n"
                                 "  40    60  : 100\n");
    }
    // Partitions without counts are no error as long as two rows with counts remain, so no message
    // may have been raised.
    EXPECT_TRUE(log.numbers().empty());
}

TEST(results_tests, TableWithSmallExpectedValues) {
    MessageLog log;
    // mtcars: cyl (rows 4, 6, 8) by gear (3, 4, 5).
    Table table({{1, 8, 2}, {2, 4, 1}, {12, 0, 2}}, {"4", "6", "8"});
    ZYRDChiSquareResult test;
    table.fill(test, "gear", {"3", "4", "5"});
    ASSERT_EQ(test.computeChiSquareTest("cars"), 0);
    expectRelative(test.getChiSquareStatistic(), 18.03636363636364, 1e-12);
    // Three rows and three columns with counts give (3 - 1) * (3 - 1) = 4.
    EXPECT_EQ(test.getDegreesOfFreedom(), 4);
    EXPECT_NEAR(test.getProbability(), 0.001214066033785, 1e-8);
    // The row sums are 11, 7 and 14, the column sums 15, 12 and 5, the total 32. The smallest
    // expected value is 7 * 5 / 32 = 1.09, so none is below 1, while six of the nine are below 5.
    // The result still counts as reliable.
    EXPECT_EQ(test.getNumberOfExpectedBelow5(), 6);
    EXPECT_EQ(test.getNumberOfExpectedBelow1(), 0);
    EXPECT_EQ(test.isReliable(), 1);
}

// Columns "u" and "v" add up to 0. Without them the table is the two-by-two one above, so it must
// give the same statistic and (2 - 1) * (2 - 1) = 1 degree of freedom instead of 3.
TEST(results_tests, EmptyColumnsAreDropped) {
    MessageLog log;
    Table table({{0, 10, 0, 20}, {0, 30, 0, 40}}, {"A", "B"});
    ZYRDChiSquareResult test;
    table.fill(test, "Color", {"u", "x", "v", "y"});
    ASSERT_EQ(test.computeChiSquareTest("Seg"), 0);
    expectRelative(test.getChiSquareStatistic(), 0.7936507936507936, 1e-12);
    EXPECT_EQ(test.getDegreesOfFreedom(), 1);
    EXPECT_EQ(test.numberOfColumns(), 2);
    // After the computation the column indexes refer to the remaining columns: "x" moves from 1 to
    // 0 and "y" from 3 to 1. The sum of column 1 is then 20 + 40 = 60.
    EXPECT_STREQ(test.getOccuringValue(0), "x");
    EXPECT_STREQ(test.getOccuringValue(1), "y");
    EXPECT_EQ(test.getColumnSum(1), 60);
    EXPECT_EQ(test.getContingencyTable(1, 1), 40);
    std::ostringstream printed;
    printed << test;
    EXPECT_NE(printed.str().find("\n     x  y  : \n"), std::string::npos);
}

TEST(results_tests, RefusedTablesReportOnlyWhileTracing) {
    struct Case {
        std::vector<std::vector<long>> rows;
        std::vector<std::string> values;
        long message;
        std::string count;
    };
    // A test needs two rows and two columns with counts. Message 2174 stands for too few rows and
    // 2175 for too few columns, and the count is what remains after empty ones are left out: {10,
    // 20}, {}, {0, 0} leaves 1 row.
    const std::vector<Case> cases = {
        {{{10, 20}}, {"x", "y"}, 2174, "1"},
        {{{10, 20}, {}, {0, 0}}, {"x", "y"}, 2174, "1"},
        {{{10, 20}, {30, 40}}, {}, 2175, "0"},
        {{{10, 0}, {30, 0}}, {"x", "y"}, 2175, "1"},
    };
    for (long trace : {0L, 1L}) {
        for (const Case& c : cases) {
            MessageLog log(trace);
            // Table reads a name at the index of each row, so there must be as many names as rows.
            // Their text does not matter here, and they may repeat.
            std::vector<std::string> names(c.rows.size(), "P");
            Table table(c.rows, names);
            ZYRDChiSquareResult test;
            table.fill(test, "Color", c.values);
            // The return code and the invalid state are the same at both trace levels. Only the
            // message depends on tracing.
            EXPECT_EQ(test.computeChiSquareTest("Seg"), -2);
            EXPECT_EQ(test.isValid(), 0);
            if (trace == 0) {
                EXPECT_TRUE(log.numbers().empty());
            } else {
                EXPECT_EQ(log.numbers(), std::vector<long>{c.message});
                EXPECT_NE(log.lineOf(c.message).find(c.count), std::string::npos);
            }
        }
    }
    // The last round ran with tracing on. The level is shared by the whole program, so it is set
    // back for the tests that follow.
    ZYRMsg::cvTraceLevel = 0;
}

TEST(results_tests, ChiSquareDistribution) {
    struct Case {
        double x;
        long k;
        double p;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {2.0, 2, 0.6321205588285577, 1e-8},
        {0.5, 4, 0.02649902116074392, 1e-8},
        {10.0, 3, 0.9814338645369568, 1e-8},
        {10.5, 7, 0.8380355069205718, 1e-8},
        // Odd degrees of freedom change from the series to the trapezoid
        // rule at x = 10.
        {9.9, 3, 0.9805644192716797, 1e-8},
        {10.1, 3, 0.9822650522462718, 1e-8},
        {15.0, 1, 0.9998924888232705, 1e-8},
        // Above 1000 degrees of freedom the Wilson-Hilferty value itself
        // (R: pnorm of z), which differs from pchisq by 3e-7 there.
        {1001.0, 1001, 0.5059438891503485, 1e-12},
        // Cut-offs.
        {0.0, 5, 0.0, 0.0},
        {1e-6, 1, 0.0, 0.0},
        {3000.0, 500, 1.0, 0.0},
        {2e6, 2000, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        // The start value -1 makes a call that leaves the error code untouched fail the check for
        // 0.
        int error = -1;
        double p = ZYRDChiSquareResult::chipcum(c.x, c.k, error);
        EXPECT_EQ(error, 0) << c.x << ", " << c.k;
        // The cut-off cases have a tolerance of 0, so they must give exactly 0 or 1.
        EXPECT_NEAR(p, c.p, c.tolerance) << c.x << ", " << c.k;
    }
    int error = 0;
    // With 2 degrees of freedom the distribution function is 1 - exp(-x / 2), here 1 - exp(-1),
    // and the result must match it to the last bit.
    EXPECT_EQ(ZYRDChiSquareResult::chipcum(2.0, 2, error), 1.0 - std::exp(-1.0));
    EXPECT_EQ(ZYRDChiSquareResult::chipcum(std::numeric_limits<double>::quiet_NaN(), 3, error),
              0.0);
    EXPECT_EQ(error, 8);
}

TEST(results_tests, GammaAndNormal) {
    struct Case {
        double x;
        double value;
        int error;
    };
    // The expected values follow from known identities: gamma(5) = 4! = 24, gamma(1.5) = sqrt(pi)
    // / 2 with acos(-1) as pi, and gamma(x) close to 1 / x near 0. Zero and negative arguments
    // give error 1, a huge argument error 2, and in both cases the value is 0.
    const std::vector<Case> cases = {
        {0.0, 0.0, 1},
        {-2.0, 0.0, 1},
        {1e-16, -std::log(1e-16), 0},
        {5.0, std::log(24.0), 0},
        {1.5, std::log(std::sqrt(std::acos(-1.0)) / 2.0), 0},
        {1e306, 0.0, 2},
    };
    for (const Case& c : cases) {
        int error = -1;
        double value = ZYRDChiSquareResult::loggamma(c.x, error);
        EXPECT_EQ(error, c.error) << c.x;
        // The added 1 keeps the tolerance from vanishing when the expected value is 0, and for
        // large values the tolerance becomes relative.
        EXPECT_NEAR(value, c.value, 1e-13 * (1.0 + std::fabs(c.value))) << c.x;
    }
    // erff returns the complementary error function, which falls from 2 to 0 as its argument
    // rises. The two far arguments must give the limits exactly.
    EXPECT_EQ(ZYRDChiSquareResult::erff(13.0), 0.0);
    EXPECT_EQ(ZYRDChiSquareResult::erff(-6.25), 2.0);
    EXPECT_NEAR(ZYRDChiSquareResult::erff(0.5), 0.4795001221869535, 1e-15);
    EXPECT_NEAR(ZYRDChiSquareResult::norpcum(1.96), 0.9750021048517795, 1e-15);
}

TEST(results_tests, FDistribution) {
    struct Case {
        double f;
        long m;
        long n;
        double p;
    };
    // The numerator degrees of freedom come first. The order matters: F = 4 gives 0.99596 for 10
    // and 20 but 0.98570 for 20 and 10, so exchanged arguments would be noticed.
    const std::vector<Case> cases = {
        {4.0, 10, 20, 0.9959604588697941},
        {4.0, 20, 10, 0.9856999004654581},
        {3.0, 5, 7, 0.9077534389794504},
        {2.5, 4, 5, 0.8289332535734443},
        {2.5, 5, 4, 0.8022820983293668},
        {2.5, 4, 6, 0.848388671875},
        // Cut-offs.
        {5e-8, 3, 3, 0.0},
        {10.5, 30, 30, 1.0},
        // Large F with few denominator degrees of freedom is no longer cut at 1.
        {320001.0, 3, 2, 0.999996875017904},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ZYRDFTestResult::fpcum(c.f, c.m, c.n), c.p, 1e-10)
            << c.f << ", " << c.m << ", " << c.n;
    }
    // Just inside the cut-offs the series still runs.
    EXPECT_LT(ZYRDFTestResult::fpcum(10.5, 30, 20), 1.0);
    // With 2 denominator degrees of freedom the upper tail is still about 3e-6 at this F, so a
    // result of exactly 1 would be wrong.
    EXPECT_LT(ZYRDFTestResult::fpcum(319000.0, 3, 2), 1.0);
    EXPECT_GT(ZYRDFTestResult::fpcum(2e-7, 3, 3), 0.0);
}

TEST(results_tests, FTests) {
    MessageLog log;
    struct Case {
        double numVariance;
        long numCount;
        double denVariance;
        long denCount;
        double f;
        double p;
        double tolerance;
    };
    // F is the larger variance over the smaller, so 1.0 against 4.0 also gives 4. The probability
    // is two-sided: for 10 and 20 degrees of freedom it is 2 * (1 - 0.99596) = 0.00808. With the
    // variances exchanged the degrees of freedom change places too, and it becomes 2 * (1 -
    // 0.98570) = 0.0286.
    const std::vector<Case> cases = {
        {4.0, 11, 1.0, 21, 4.0, 0.008079082260411763, 1e-12},
        {1.0, 11, 4.0, 21, 4.0, 0.02860019906908384, 1e-12},
        // The distribution function is below one half here: two-sided, the
        // probability stays below 1 (R var.test).
        {1.2, 201, 1.0, 4, 1.2, 0.9539497709405118, 1e-10},
        // iris Sepal.Length over Sepal.Width.
        {0.6856935123042506, 150, 0.189979418344519, 150, 3.609304198735763, 3.597e-14, 1e-10},
        // Large samples with nearly equal variances (R var.test).
        {1.001, 1000000, 1.0, 1000000, 1.001, 0.617251275109053, 1e-9},
    };
    for (const Case& c : cases) {
        ZYRDFTestResult test;
        test.setNumFieldName(1, "A");
        test.setNumFieldName(2, "B");
        // Variances and counts are set directly in the members and must be in place before
        // computeFTest, which works from them.
        test.ivNumVariance = c.numVariance;
        test.ivNumCount = c.numCount;
        test.ivDenVariance = c.denVariance;
        test.ivDenCount = c.denCount;
        ASSERT_EQ(test.computeFTest(), 0);
        expectRelative(test.getFStatistic(), c.f, 1e-15);
        EXPECT_NEAR(test.getProbability(), c.p, c.tolerance);
        EXPECT_EQ(test.isValid(), 1);
    }
    EXPECT_TRUE(log.numbers().empty());

    // The field with the larger variance is printed first.
    ZYRDFTestResult swapped;
    // Name, variance and count have to change places together. "Large" was set as the second field
    // and is printed as the numerator, with its own variance 4 and 21 - 1 = 20 degrees of freedom.
    swapped.setNumFieldName(1, "Small");
    swapped.setNumFieldName(2, "Large");
    swapped.ivNumVariance = 1.0;
    swapped.ivNumCount = 11;
    swapped.ivDenVariance = 4.0;
    swapped.ivDenCount = 21;
    ASSERT_EQ(swapped.computeFTest(), 0);
    std::ostringstream printed;
    printed << swapped;
    EXPECT_EQ(printed.str(), "Numerator field:          Large\n"
                             "      Variance:           4\n"
                             "      Degree of freedom:  20\n"
                             "Denominator field:        Small\n"
                             "      Variance:           1\n"
                             "      Degree of freedom:  10\n"
                             "FStatistic:               4\n"
                             "Probability > F:          0.0286002\n");
    // After reinit the earlier result must no longer be printed, just the one line for an invalid
    // test.
    swapped.reinit();
    std::ostringstream invalid;
    invalid << swapped;
    EXPECT_EQ(invalid.str(), "The F-Test result is not valid.\n");
}

TEST(results_tests, RefusedFTestsReportOnlyWhileTracing) {
    struct Case {
        long numCount;
        double numVariance;
        long denCount;
        double denVariance;
        long message;
        const char* field;
    };
    // A sample with fewer than two values has no degrees of freedom left and gives message 2172. A
    // variance of 0 on either side gives 2173, even where it would be the numerator.
    const std::vector<Case> cases = {
        {1, 2.0, 10, 1.0, 2172, "A"},
        {10, 2.0, 0, 1.0, 2172, "B"},
        {10, 0.0, 10, 1.0, 2173, "A"},
        {10, 2.0, 10, 0.0, 2173, "B"},
    };
    for (long trace : {0L, 1L}) {
        for (const Case& c : cases) {
            MessageLog log(trace);
            ZYRDFTestResult test;
            test.setNumFieldName(1, "A");
            test.setNumFieldName(2, "B");
            test.ivNumCount = c.numCount;
            test.ivNumVariance = c.numVariance;
            test.ivDenCount = c.denCount;
            test.ivDenVariance = c.denVariance;
            EXPECT_EQ(test.computeFTest(), -2);
            EXPECT_EQ(test.isValid(), 0);
            if (trace == 0) {
                EXPECT_TRUE(log.numbers().empty());
            } else {
                EXPECT_EQ(log.numbers(), std::vector<long>{c.message});
            }
        }
    }
    // As above, the shared trace level must not stay on after the last round.
    ZYRMsg::cvTraceLevel = 0;
}
