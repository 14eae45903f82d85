// Checks of an application's fields against a stored statistics result,
// and the chi-square and F tests across its partitions (expected values from
// R 4.2, frozen here).
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using zyrtest::MessageLog;

namespace {

// Every value is appended with addAsLast, so the array keeps the order of the list. The size
// passed to the constructor is no upper limit: contStats below passes 2 and then appends six
// counts.
template <class T> ZYRArray<T> arrayOf(std::initializer_list<T> values) {
    ZYRArray<T> a(T{}, static_cast<long>(values.size()));
    for (const T& v : values) {
        a.addAsLast(v);
    }
    return a;
}

// Values and frequencies are matched by position, so both lists need the same length and order.
// The total handed to setStatistics is the sum of the frequencies, e.g. {40, 60} gives 100. A
// failing setStatistics is reported with EXPECT_EQ because the ASSERT macros return without a
// value and do not compile in a function that returns one.
std::unique_ptr<ZYRCategoricalField> categorical(const char* name,
                                                 std::initializer_list<const char*> values,
                                                 std::initializer_list<long> frequencies) {
    auto f = std::make_unique<ZYRCategoricalField>(name, ZYR_FT_CATEGORICAL, nullptr, nullptr);
    ZYRArray<char*> texts(nullptr, 2);
    for (const char* v : values) {
        texts.addAsLast(const_cast<char*>(v));
    }
    f->setValueRange(&texts);
    ZYRArray<long> counts = arrayOf<long>(frequencies);
    long total = 0;
    for (long c : frequencies) {
        total += c;
    }
    EXPECT_EQ(f->setStatistics(&counts, 0, total), 0);
    return f;
}

// Numeric counterpart of categorical: the i-th frequency belongs to the i-th value. The F test
// later derives a mean and variance from these pairs, so a shifted list would change its result
// without an error here.
std::unique_ptr<ZYRNumericField> discreteNumeric(const char* name,
                                                 std::initializer_list<double> values,
                                                 std::initializer_list<long> frequencies) {
    auto f = std::make_unique<ZYRNumericField>(name, ZYR_FT_DISCRETE_NUMERIC, nullptr);
    ZYRArray<double> v = arrayOf<double>(values);
    f->setValueRange(&v);
    ZYRArray<long> counts = arrayOf<long>(frequencies);
    long total = 0;
    for (long c : frequencies) {
        total += c;
    }
    EXPECT_EQ(f->setStatistics(&counts, 0, total), 0);
    return f;
}

// Continuous statistics with equal buckets, from stored values.
std::unique_ptr<ZYRContinuousStatistics> contStats(double lowest, double highest,
                                                   const std::vector<long>& frequencies,
                                                   double minimum, double maximum, double sum,
                                                   double squares) {
    // The frequencies hold one extra entry at each end, outside the range from lowest to highest.
    // {0, 22, 61, 54, 13, 0} over 4 to 8 thus means four buckets of width 1, with 22 values in the
    // first and none in the outer entries. The total sums all six entries, here 150.
    ZYRArray<long> counts(0, 2);
    long total = 0;
    for (long c : frequencies) {
        counts.addAsLast(c);
        total += c;
    }
    // Starting from -1 lets the check below show that the constructor itself reported success.
    short rc = -1;
    auto s = std::make_unique<ZYRContinuousStatistics>(rc, minimum, maximum, sum, nullptr, squares,
                                                       nullptr, lowest, highest, nullptr, &counts,
                                                       total, nullptr, 0, 1);
    EXPECT_EQ(rc, 0);
    return s;
}

// Most callers pass *contStats(...), whose object is destroyed at the end of that statement, while
// the field's statistics are read much later. The tests therefore rely on setStatistics not
// holding on to s.
std::unique_ptr<ZYRNumericField> continuous(const char* name, const ZYRContinuousStatistics& s) {
    auto f = std::make_unique<ZYRNumericField>(name, ZYR_FT_CONTINUOUS, nullptr);
    f->setStatistics(s);
    return f;
}

// A result over the given fields, with one partition of each given set of
// continuous statistics (the discrete statistics are the fields' own).
class Model {
public:
    // The result works with the very field objects passed in, as the findFieldByName check at the
    // end shows. Tests therefore declare the fields before the Model, so that they are destroyed
    // after it. The order of the lists is also the order in which fields are paired and indexed
    // later.
    Model(std::vector<ZYRNumericField*> cont, std::vector<ZYRField*> discr) {
        result.updateName("Model");
        ZYRArray<ZYRNumericField*> c(nullptr, 2);
        for (auto* f : cont) {
            c.addAsLast(f);
        }
        ZYRArray<ZYRField*> d(nullptr, 2);
        for (auto* f : discr) {
            d.addAsLast(f);
        }
        EXPECT_EQ(result.initialize(&c, &d, nullptr, nullptr), 0);
        ivDiscrete = discr;
    }

    // The continuous statistics must come in the order of the continuous fields given to the
    // constructor, since nothing but the position links them to a field.
    void addPartition(const char* name, const std::vector<ZYRContinuousStatistics*>& cont) {
        ZYRArray<ZYRContinuousStatistics*> cs(nullptr, 2);
        for (auto* s : cont) {
            cs.addAsLast(s);
        }
        ZYRArray<ZYRDiscreteStatistics*> ds(nullptr, 2);
        // Each partition starts with the counts of the whole field. A test that needs differing
        // discrete counts has to replace them after this call.
        for (auto* f : ivDiscrete) {
            ds.addAsLast(f->getDiscreteStatistics());
        }
        short rc = -1;
        // The new partition is attached to the result through the constructor's &result argument,
        // which is why the pointer is not kept here. Later calls reach it by getPartition, with
        // indexes in the order of creation.
        new ZYRDBasicPartition(rc, name, &result, &cs, &ds);
        EXPECT_EQ(rc, 0);
    }

    ZYRDBasicDescrStatsResult result;

private:
    // Same order as the discrete fields given to initialize, so that addPartition lists the
    // statistics in matching positions.
    std::vector<ZYRField*> ivDiscrete;
};

} // namespace

TEST(results_tests, ChiSquareOfBucketsThroughTheResult) {
    MessageLog log;
    // iris: Sepal.Length in 4 buckets from 4 to 8 by Species.
    auto own = contStats(4, 8, {0, 22, 61, 54, 13, 0}, 4.3, 7.9, 876.5, 5223.85);
    // The three partitions add up to the whole field: the first bucket has 20 + 1 + 1 = 22 values
    // and the sums 250.3 + 296.8 + 329.4 give 876.5. A changed number has to be carried through to
    // the total as well.
    auto setosa = contStats(4, 8, {0, 20, 30, 0, 0, 0}, 4.3, 5.8, 250.3, 1259.09);
    auto versicolor = contStats(4, 8, {0, 1, 25, 23, 1, 0}, 4.9, 7.0, 296.8, 1774.86);
    auto virginica = contStats(4, 8, {0, 1, 6, 31, 12, 0}, 4.9, 7.9, 329.4, 2189.9);
    auto length = continuous("Sepal.Length", *own);
    Model model({length.get()}, {});
    model.addPartition("setosa", {setosa.get()});
    model.addPartition("versicolor", {versicolor.get()});
    model.addPartition("virginica", {virginica.get()});

    // One field and several partitions make one test, so the iteration delivers a single result
    // and getNextChiSquareResult below returns 0.
    EXPECT_EQ(model.result.numberOfChiSquareResults(), 1);
    ZYRDChiSquareResult test;
    short rc = -1;
    ASSERT_EQ(model.result.getFirstChiSquareResult(rc, test), 1);
    EXPECT_EQ(rc, 0);
    EXPECT_NEAR(test.getChiSquareStatistic(), 97.82798986077675, 97.82798986077675 * 1e-12);
    // Four columns remain from six entries, and with three partitions this gives (3 - 1) * (4 - 1)
    // = 6.
    EXPECT_EQ(test.getDegreesOfFreedom(), 6) << "the two empty buckets are dropped";
    // Each partition has 50 of the 150 values, so the last bucket expects 13 * 50 / 150 = 4.33 in
    // each of the three rows. The next smallest expectation is 22 / 3 = 7.33, hence three cells
    // below 5 and none below 1.
    EXPECT_EQ(test.getNumberOfExpectedBelow5(), 3);
    EXPECT_EQ(test.getNumberOfExpectedBelow1(), 0);
    EXPECT_EQ(test.getProbability(), 0.0);
    // Column 0 is the first bucket within the range, because the empty entry before it was
    // dropped.
    EXPECT_STREQ(test.getOccuringValue(0), "[4.000000, 5.000000)");
    EXPECT_STREQ(test.getPartitionName(2), "virginica");
    EXPECT_EQ(model.result.getNextChiSquareResult(rc, test), 0);
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_tests, ChiSquareOfValuesSkipsPartitionsWithoutCounts) {
    MessageLog log;
    auto color = categorical("Color", {"x", "y"}, {40, 60});
    auto age = continuous("Age", *contStats(0, 100, {0, 50, 50, 0}, 1, 99, 5000, 300000));
    Model model({age.get()}, {color.get()});
    // The partitions' discrete statistics: A, an empty one, B.
    model.addPartition("A", {age->getContinuousStatistics()});
    model.addPartition("Empty", {age->getContinuousStatistics()});
    model.addPartition("B", {age->getContinuousStatistics()});
    short rc = 0;
    ZYRArray<long> a = arrayOf<long>({10, 20});
    ZYRArray<long> none(0, 2);
    ZYRArray<long> b = arrayOf<long>({30, 40});
    // These objects replace the {40, 60} that addPartition took from the field. The assignments
    // below write through the partitions' pointers, so the test depends on each partition having
    // its own statistics object; with a shared one the counts of B would end up in all three.
    ZYRDiscreteStatistics sa(rc, &a, 0, 30, nullptr);
    ZYRDiscreteStatistics sn(rc, &none, 0, 0, nullptr);
    ZYRDiscreteStatistics sb(rc, &b, 0, 70, nullptr);
    *model.result.getPartition(0)->getDiscreteStatistics(0) = sa;
    *model.result.getPartition(1)->getDiscreteStatistics(0) = sn;
    *model.result.getPartition(2)->getDiscreteStatistics(0) = sb;

    ZYRDChiSquareResult test;
    ASSERT_EQ(model.result.chiSquareTest("Color", test), 0);
    // The column totals are 40 and 60 and the row totals 30 and 70, so the expected counts are 12,
    // 18, 28 and 42. Every observed count is off by 2, which gives 4 * (1/12 + 1/18 + 1/28 + 1/42)
    // = 0.79365.
    EXPECT_NEAR(test.getChiSquareStatistic(), 0.7936507936507936, 1e-12);
    EXPECT_EQ(test.getDegreesOfFreedom(), 1);
    // The first index is the partition, the second the value: B with y expects 70 * 60 / 100 = 42.
    // B keeps index 2 although the empty partition at index 1 has no row.
    EXPECT_DOUBLE_EQ(test.getExpectedValue(2, 1), 42.0);
    EXPECT_EQ(test.hasRow(1), 0);

    // Unknown and missing names.
    EXPECT_EQ(model.result.chiSquareTest("Nope", test), -2);
    EXPECT_EQ(model.result.chiSquareTest(nullptr, test), -2);
    // The unknown name logs 2118 and the null name 2170. The log has been open since the start of
    // the test, so this also shows that skipping the empty partition logs nothing.
    EXPECT_EQ(log.numbers(), (std::vector<long>{2118, 2170}));
}

TEST(results_tests, OnePartitionGivesNoIteration) {
    MessageLog log;
    auto color = categorical("Color", {"x", "y"}, {40, 60});
    Model model({}, {color.get()});
    model.addPartition("Only", {});
    // Color has two values, but a single partition leaves nothing to compare, so the count and the
    // iteration both give 0.
    EXPECT_EQ(model.result.numberOfChiSquareResults(), 0);
    ZYRDChiSquareResult test;
    short rc = 0;
    EXPECT_EQ(model.result.getFirstChiSquareResult(rc, test), 0);
    // The named test still runs; its table has one row.
    EXPECT_EQ(model.result.chiSquareTest("Color", test), -2);
    EXPECT_EQ(test.numberOfPartitions(), 1);
}

// No partitions are added: the F test compares the overall variances of two fields.
TEST(results_tests, FTestPairsAndValues) {
    MessageLog log;
    // iris Sepal.Length and Sepal.Width (150 values each).
    auto sl = continuous("c1", *contStats(4, 8, {0, 22, 61, 54, 13, 0}, 4.3, 7.9, 876.5, 5223.85));
    auto sw = continuous("c2", *contStats(2, 5, {0, 57, 88, 5, 0}, 2.0, 4.4, 458.6, 1430.4));
    auto c3 = continuous("c3", *contStats(0, 10, {0, 5, 5, 0}, 1, 9, 50, 300));
    auto cat = categorical("cat", {"a", "b"}, {3, 7});
    auto d = discreteNumeric("d", {1.0, 2.0, 3.0}, {2, 5, 3});
    Model model({sl.get(), sw.get(), c3.get()}, {cat.get(), d.get()});

    // Four of the five fields are numeric, c1, c2, c3 and d, which gives 4 * 3 / 2 = 6 pairs. The
    // categorical field takes no part.
    EXPECT_EQ(model.result.numberOfFTestResults(), 6);
    std::vector<std::pair<std::string, std::string>> pairs;
    ZYRDFTestResult test;
    short rc = -1;
    for (int more = model.result.getFirstFTestResult(rc, test); more;
         more = model.result.getNextFTestResult(rc, test)) {
        EXPECT_EQ(rc, 0);
        pairs.emplace_back(test.getNumFieldName(), test.getDenFieldName());
    }
    // Each pair appears once, with the earlier field as numerator. Continuous fields come before
    // the discrete numeric one.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"c1", "c2"}, {"c1", "c3"}, {"c1", "d"}, {"c2", "c3"}, {"c2", "d"}, {"c3", "d"}};
    EXPECT_EQ(pairs, expected);

    ASSERT_EQ(model.result.fTest("c1", "c2", test), 0);
    // The variances follow from count, sum and squares: (5223.85 - 876.5² / 150) / 149 = 0.68569
    // for c1 and (1430.4 - 458.6² / 150) / 149 = 0.18998 for c2. Their quotient is 3.6093.
    EXPECT_NEAR(test.getFStatistic(), 3.609304198735763, 3.609304198735763 * 1e-12);
    EXPECT_NEAR(test.getProbability(), 3.597e-14, 1e-10);
    EXPECT_EQ(model.result.fTest("c1", "cat", test), -2);
    EXPECT_EQ(model.result.fTest(nullptr, "c1", test), -2);
    // 2171 is for the categorical field, 2170 for the null name. The successful calls before them
    // logged nothing.
    EXPECT_EQ(log.numbers(), (std::vector<long>{2171, 2170}));
    // The variance of a discrete numeric field comes from its values.
    ASSERT_EQ(model.result.fTest("d", "c3", test), 0);
    EXPECT_EQ(test.ivNumCount, 10);
    // The values 1, 2, 3 with frequencies 2, 5, 3 have the sum 21 and the squares 49, so the
    // variance is (49 - 21² / 10) / 9 = 4.9 / 9 = 0.5444.
    EXPECT_NEAR(test.ivNumVariance, 0.5444444444444444, 1e-14);
}

TEST(results_checks, ApplicationFields) {
    // The model: categorical Color, discrete numeric D, continuous Age; Size
    // a carried field, Target the predicted one.
    auto color = categorical("Color", {"red", "blue"}, {3, 2});
    auto d = discreteNumeric("D", {1.0, 2.0}, {4, 1});
    auto size = categorical("Size", {"s", "l"}, {1, 4});
    auto age = continuous("Age", *contStats(0, 100, {0, 2, 3, 0}, 3, 97, 250, 20000));
    auto target = continuous("Target", *contStats(0, 10, {0, 2, 3, 0}, 1, 9, 25, 200));
    Model model({age.get(), target.get()}, {color.get(), d.get(), size.get()});
    ASSERT_EQ(model.result.setFieldIndicator("Size", -1), 0);
    ASSERT_EQ(model.result.setFieldIndicator("Target", -2), 0);

    // The application: D and Age still of kind "num", Color missing, Size
    // present, an unknown field and a duplicate.
    ZYRNumericField appD("D", ZYR_FT_NUMERIC, nullptr);
    ZYRNumericField appAge("Age", ZYR_FT_NUMERIC, nullptr);
    ZYRCategoricalField appSize("Size", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    ZYRCategoricalField other("Other", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    ZYRNumericField appAge2("Age", ZYR_FT_CONTINUOUS, nullptr);
    ZYRArray<ZYRField*> fields(nullptr, 5);
    for (ZYRField* f : std::vector<ZYRField*>{&appD, &appAge, &appSize, &other, &appAge2}) {
        fields.addAsLast(f);
    }
    // Opened after the model is set up, so that the expected numbers come from the check alone.
    MessageLog log;
    ZYRArray<ZYRField*>* discreteOut = nullptr;
    ZYRArray<ZYRNumericField*>* continuousOut = nullptr;
    EXPECT_EQ(model.result.checkFieldsForApplication(&fields, discreteOut, continuousOut, 1, 0),
              -2);
    // 2118 stands for the unknown field Other and is a warning. On its own it would give the
    // return code 1, as the next test shows, so the -2 comes from the other findings.
    EXPECT_EQ(log.numbers(), (std::vector<long>{2120, 2119, 2118, 2216}));
    EXPECT_NE(log.lineOf(2118).find("(W)"), std::string::npos);
    ASSERT_NE(discreteOut, nullptr);
    // Size was found but is a carried field, and Other is unknown to the model, so D alone is
    // listed. In the continuous list the first Age stands and its duplicate is left out.
    ASSERT_EQ(discreteOut->numberOfElements(), 1);
    EXPECT_EQ(discreteOut->get(0), &appD);
    ASSERT_NE(continuousOut, nullptr);
    ASSERT_EQ(continuousOut->numberOfElements(), 1);
    EXPECT_EQ(continuousOut->get(0), &appAge);
    // Kinds and statistics come from the model.
    EXPECT_EQ(appD.getFieldType(), ZYR_FT_DISCRETE_NUMERIC);
    EXPECT_EQ(appD.getNbValues(), 2);
    EXPECT_EQ(appD.hasValueRange(), 1);
    EXPECT_EQ(appD.getDiscreteStatistics()->getFrequency(0), 4);
    EXPECT_EQ(appAge.getFieldType(), ZYR_FT_CONTINUOUS);
    // Index 0 is the entry below the range, so index 2 is the second bucket, from 50 to 100, with
    // 3 values.
    EXPECT_EQ(appAge.getContinuousStatistics()->getFrequency(2L), 3);
    // Both lists are allocated even when the check returns -2, and the caller has to delete them.
    // The field objects in them still belong to the test.
    delete discreteOut;
    delete continuousOut;

    // Fresh statistics keep the buckets and drop the counts.
    ZYRNumericField freshAge("Age", ZYR_FT_CONTINUOUS, nullptr);
    ZYRArray<ZYRField*> one(nullptr, 1);
    one.addAsLast(&freshAge);
    MessageLog freshLog;
    // The last argument is now 1 and asks for fresh statistics; the call above passed 0 and
    // received the model's counts. Age is filled although the check as a whole returns -2.
    EXPECT_EQ(model.result.checkFieldsForApplication(&one, discreteOut, continuousOut, 1, 1), -2);
    EXPECT_EQ(freshAge.getContinuousStatistics()->getNumberOfBuckets(), 2);
    EXPECT_EQ(freshAge.getContinuousStatistics()->getTotalFrequency(), 0);
    delete discreteOut;
    delete continuousOut;
}

TEST(results_checks, KindMismatchAndStatisticFields) {
    auto color = categorical("Color", {"red", "blue"}, {3, 2});
    auto age = continuous("Age", *contStats(0, 100, {0, 2, 3, 0}, 3, 97, 250, 20000));
    Model model({age.get()}, {color.get()});

    // 2118 is a warning when an application brings an unknown field and an
    // error when statistics are asked for one.
    struct Case {
        bool forStatistic;
        const char* tag;
    };
    // Fields are created anew in each pass because the checks write value ranges and statistics
    // into them. With shared objects the second pass could succeed on what the first one left
    // behind.
    for (const Case& c : {Case{false, "(W)"}, Case{true, "(E)"}}) {
        MessageLog log;
        ZYRCategoricalField unknown("Unknown", ZYR_FT_CATEGORICAL, nullptr, nullptr);
        ZYRCategoricalField appColor("Color", ZYR_FT_CATEGORICAL, nullptr, nullptr);
        ZYRNumericField appAge("Age", ZYR_FT_CONTINUOUS, nullptr);
        ZYRArray<ZYRField*> fields(nullptr, 3);
        fields.addAsLast(&appColor);
        fields.addAsLast(&appAge);
        fields.addAsLast(&unknown);
        short rc = 0;
        if (c.forStatistic) {
            rc = model.result.checkFieldsForStatistic(&fields);
            EXPECT_EQ(rc, -2);
        } else {
            ZYRArray<ZYRField*>* dOut = nullptr;
            ZYRArray<ZYRNumericField*>* cOut = nullptr;
            rc = model.result.checkFieldsForApplication(&fields, dOut, cOut, 1, 0);
            // 1 means that there were warnings but no error, while the same unknown field gives -2
            // in the statistics check.
            EXPECT_EQ(rc, 1);
            delete dOut;
            delete cOut;
        }
        EXPECT_EQ(log.numbers(), std::vector<long>{2118});
        EXPECT_NE(log.lineOf(2118).find(c.tag), std::string::npos) << log.text();
        // The known fields are filled from the model in both cases, even when the unknown one
        // makes the check fail. The total of 5 is 2 + 3 from the buckets of Age.
        EXPECT_EQ(appColor.getNbValues(), 2);
        EXPECT_EQ(appAge.getContinuousStatistics()->getTotalFrequency(), 5);
    }

    // A categorical field against the continuous Age: 2117.
    MessageLog log;
    ZYRCategoricalField wrong("Age", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    ZYRArray<ZYRField*> fields(nullptr, 1);
    fields.addAsLast(&wrong);
    EXPECT_EQ(model.result.checkFieldsForStatistic(&fields), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2117});
}

TEST(results_checks, PredictedFieldAndCompleteness) {
    auto color = categorical("Color", {"red", "blue"}, {3, 2});
    auto age = continuous("Age", *contStats(0, 100, {0, 2, 3, 0}, 3, 97, 250, 20000));
    Model model({age.get()}, {color.get()});
    ASSERT_EQ(model.result.setFieldIndicator("Color", -2), 0);
    ASSERT_EQ(model.result.setFieldIndicator("Age", -1), 0);

    MessageLog log;
    ZYRCategoricalField appColor("Color", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    EXPECT_EQ(model.result.checkPredictedField(&appColor, 1, 1), 0);
    EXPECT_EQ(appColor.getNbValues(), 2);
    // The value range is still taken over, as the two values above show; just the counts stay out.
    EXPECT_EQ(appColor.getDiscreteStatistics(), nullptr) << "fresh statistics: none taken";
    ZYRNumericField appAge("Age", ZYR_FT_CONTINUOUS, nullptr);
    // Age exists in the model with a matching kind, but it is marked -1 and not -2, so it is
    // refused as the predicted field.
    EXPECT_EQ(model.result.checkPredictedField(&appAge, 1, 0), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2125});

    EXPECT_EQ(model.result.findFieldByIndicator(-2), color.get());
    EXPECT_EQ(model.result.findFieldByName("Age"), age.get());
    EXPECT_EQ(model.result.basicStatsComplete(1), 1);
    // These statistics are built without any counts. Setting them on age changes what the result
    // sees, because it refers to this same object, and so the answer turns from complete to
    // incomplete.
    ZYRContinuousStatistics open(2, 0.0, 0.0, 100.0, ZYR_WU_ABSOLUTE);
    age->setStatistics(open);
    MessageLog completeLog;
    EXPECT_EQ(model.result.basicStatsComplete(1), 0);
    EXPECT_EQ(completeLog.numbers(), std::vector<long>{2025});
}
