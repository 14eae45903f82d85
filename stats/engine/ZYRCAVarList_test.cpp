// Categorical fields as indicator columns, the dependent variable's
// statistics, and the pieces around the regression table: the model-fitting
// sample, reading a table back, the input check and the record intervals.
#include "stats/engine/ZYRCAVarList.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRLIEquation.h"
#include "stats/engine/ZYRSPFunction.h"
#include "stats/engine/ZYRSPModelFitting.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStatConfidenceInterval.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/zyrsscmf.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Checks the indicator columns and the neighbouring regression pieces against small data sets
// built in temporary directories. Names owns a list of C strings, and init may permute its
// pointers, which still leaves one delete[] for each string. Fixture writes the records to a file,
// describes them in text and turns that description into an input that the code under test can
// open. Message output is directed to a file in the same directory, and several tests read it back
// to see which message was written.
struct Names {
    explicit Names(std::initializer_list<const char*> names)
        : list(new ZYRArray<char*>(nullptr, static_cast<long>(names.size()))) {
        for (const char* n : names) {
            list->addAsLast(zyrNewStr(n));
        }
    }
    ~Names() {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete[](*list)[i];
        }
        delete list;
    }
    // A copy would share the list pointer, and both destructors would free the same strings.
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (long i = 0; i < list->numberOfElements(); ++i) {
            out.emplace_back((*list)[i]);
        }
        return out;
    }
    ZYRArray<char*>* list;
};

// A flat file of five-character fields; kinds "num" or "cat" by name.
struct Fixture {
    // Declared before input so that it is destroyed after it: the input is gone before its
    // directory object ends.
    ZYRTestDir dir;
    std::unique_ptr<ZYRDataSourceInput> input;

    Fixture(const std::vector<std::pair<std::string, std::string>>& fields,
            const std::string& records) {
        ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 1,
                     dir.path("trc").c_str());
        // This value is shared by the whole process, so it is set back to 0 for each fixture.
        ZYRMsg::cvSeverestReturnCode = 0;
        std::string data = dir.file("d", records);
        std::ostringstream part;
        part << "F\ndatatype UVXFILE\ndatafiles 1\n"
             << data << "\nrecllen " << 5 * fields.size() << "\ndatafields " << fields.size()
             << "\n";
        for (size_t k = 0; k < fields.size(); ++k) {
            // Columns count from 1 and are five wide: the first field gets 1 to 5, the second 6 to
            // 10.
            part << fields[k].first << "\n"
                 << fields[k].second << " single 1 " << 5 * k + 1 << " " << 5 * k + 5 << " \n";
        }
        part << "computed-fields 0\nrecord-filter-disjunctions 0\n";
        short rc = 0;
        input = zyrTestInput(part.str(), rc);
    }
    std::string messages() const {
        std::ifstream in(dir.path("msg"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

std::string row(std::initializer_list<const char*> values) {
    std::string line;
    for (const char* v : values) {
        char cell[8];
        // Pads on the right to five characters but does not cut to five: a longer value would
        // shift the fields after it. An empty text becomes five blanks, which the tests use as a
        // missing value.
        std::snprintf(cell, sizeof cell, "%-5s", v);
        line += cell;
    }
    return line + "\n";
}

} // namespace

TEST(ZYRCAVarList, OrdersCategoricalFieldsLastAndCollectsMembers) {
    Fixture f({{"Y", "num"}, {"C1", "cat"}, {"A", "num"}, {"C2", "cat"}, {"B", "num"}},
              row({"1", "red", "2", "x", "3"}) + row({"2", "green", "4", "y", "1"}) +
                  row({"4", "red", "5", "x", "2"}) + row({"3", "Red", "1", "", "5"}) +
                  row({"5", "blue", "3", "y", "4"}));
    ASSERT_TRUE(f.input);
    // Two exchanges are expected: B with C2, then B with C1. The caller's own list is reordered,
    // which is why its texts are compared afterwards.
    Names selected{"Y", "C1", "A", "C2", "B"};
    ZYRCAVarList list;
    long count = 0;
    ASSERT_EQ(list.init(f.input.get(), selected.list, count, 1), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(selected.texts(), (std::vector<std::string>{"Y", "B", "A", "C1", "C2"}));
    // Members in order of first appearance; case matters.
    EXPECT_EQ(list.getIndicatorCount(), 6);
    // C1 holds red, green, Red and blue at 0 to 3, so C2 starts at 4 and its second member y is 5.
    EXPECT_EQ(list.getMapping("C1", "red"), 0);
    EXPECT_EQ(list.getMapping("C1", "green"), 1);
    EXPECT_EQ(list.getMapping("C1", "Red"), 2);
    EXPECT_EQ(list.getMapping("C1", "blue"), 3);
    EXPECT_EQ(list.getMapping("C2", "y"), 5);
    // An unknown member of a known field and an unknown field give the same answer.
    EXPECT_EQ(list.getMapping("C2", "z"), -1);
    EXPECT_EQ(list.getMapping("C3", "x"), -1);
    // The last valid index is 5. For 7 the last variable is still found, but 7 - 4 = 3 is not
    // below its two members, so the name is set, the member is null and the index moves on.
    long index = 7;
    const char* name = nullptr;
    const char* member = nullptr;
    list.getNextMappingName(index, name, member);
    EXPECT_STREQ(name, "C2");
    EXPECT_EQ(member, nullptr);
    EXPECT_EQ(index, 8);
    // The values 1, 2, 4, 3, 5 have squared deviations 4 + 1 + 1 + 0 + 4 = 10. Divided by the five
    // records, not by four, that is a variance of 2.
    EXPECT_DOUBLE_EQ(list.getDependentMean(), 3.0);
    EXPECT_DOUBLE_EQ(list.getDependentStdDev(), std::sqrt(2.0));

    // The indicators of one record; a missing value leaves its variable's
    // columns at 0.
    ZYRArray<ZYRField*>* raw = nullptr;
    // Looked up again after init, so the fields come in the reordered sequence and the categorical
    // ones start at position 3.
    ASSERT_EQ(ZYRStInput::lookupFields(f.input.get(), selected.list, raw, "test"), 0);
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    ASSERT_GE(f.input->open(), 0);
    std::vector<std::vector<double>> rows;
    while (f.input->getNextRecord()) {
        // The filler 9 shows what mapValues writes: positions 0 to 2 must keep it, and 3 to 8 must
        // be overwritten even where the indicator is 0.
        std::vector<double> r(9, 9.0);
        list.mapValues(fields.get(), 3, r.data(), 3);
        rows.push_back(r);
    }
    f.input->close();
    ASSERT_EQ(rows.size(), 5u);
    // The second record is green and y: 3 + 0 + 1 = 4 and 3 + 4 + 1 = 8.
    EXPECT_EQ(rows[1], (std::vector<double>{9, 9, 9, 0, 1, 0, 0, 0, 1}));
    // The fourth record is Red, at 3 + 2 = 5, and its C2 is blank.
    EXPECT_EQ(rows[3], (std::vector<double>{9, 9, 9, 0, 0, 1, 0, 0, 0}));
}

TEST(ZYRCAVarList, KeepsThirtyTwoMembers) {
    std::string records;
    for (int k = 0; k < 40; ++k) {
        // Each record brings a new member, 40 in all, while the dependent value cycles through 0
        // to 8 so that it varies. The temporary strings live until the end of the statement, long
        // enough for row to copy them.
        records += row({std::to_string(k % 9).c_str(), ("m" + std::to_string(k)).c_str()});
    }
    Fixture f({{"Y", "num"}, {"C", "cat"}}, records);
    Names selected{"Y", "C"};
    ZYRCAVarList list;
    long count = 0;
    ASSERT_EQ(list.init(f.input.get(), selected.list, count, 1), 0);
    EXPECT_EQ(list.getIndicatorCount(), 32);
    EXPECT_EQ(list.getMapping("C", "m31"), 31);
    // The 33rd text is turned away without failing init, and looks like an unknown member later.
    EXPECT_EQ(list.getMapping("C", "m32"), -1);
}

TEST(ZYRCAVarList, DependentStatistics) {
    struct Case {
        std::vector<double> values;
        double bounded;
        double frequent;
    };
    std::vector<double> hundred;
    for (int k = 1; k <= 100; ++k) {
        hundred.push_back(k);
    }
    ZYRTestDir dir;
    ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 0, nullptr);
    // In the first three cases both extremes hold more than a tenth of the values. Only the third
    // value 20, and the steadily rising hundred, move an extreme after two distinct values are
    // known. In the hundred each extreme has a share of 0.01.
    for (const Case& c : std::vector<Case>{{{0, 1, 1, 0, 1}, 1.0, 1.0},
                                           {{0, 10, 5}, 1.0, 1.0},
                                           {{0, 10, 20}, 0.0, 1.0},
                                           {hundred, 0.0, 0.0}}) {
        ZYRCAVarList list;
        for (double y : c.values) {
            list.addDependent(y);
        }
        // A minimum of 1 keeps the count check out of the way of these cases.
        ASSERT_EQ(list.finishDependent(1), 0);
        EXPECT_EQ(list.getBoundedRange(), c.bounded) << c.values.size();
        EXPECT_EQ(list.getFrequentExtremes(), c.frequent) << c.values.size();
    }
    // Large values with a small spread keep their variance.
    ZYRCAVarList large;
    for (int i = 1; i <= 10; ++i) {
        large.addDependent(1e8 + 0.1 * i);
    }
    ASSERT_EQ(large.finishDependent(2), 0);
    // Ten steps of 0.1 have the variance 0.01 * (100 - 1) / 12 = 0.0825. Squares near 1e16 would
    // swallow it if they were summed directly.
    EXPECT_NEAR(large.getDependentStdDev() * large.getDependentStdDev(), 0.0825, 1e-8);

    ZYRCAVarList constant;
    // Five values satisfy the minimum of two, so the refusal comes from the variance of zero.
    for (int i = 0; i < 5; ++i) {
        constant.addDependent(4.0);
    }
    EXPECT_EQ(constant.finishDependent(2), -2);
    // Two differing values against a minimum of three: the count is checked before the variation.
    ZYRCAVarList few;
    few.addDependent(1.0);
    few.addDependent(2.0);
    EXPECT_EQ(few.finishDependent(3), -2);
    std::ifstream in(dir.path("msg"));
    std::stringstream s;
    s << in.rdbuf();
    // Both refusals return -2, so the message numbers are what tells them apart.
    EXPECT_NE(s.str().find("7280"), std::string::npos);
    EXPECT_NE(s.str().find("7279"), std::string::npos);
}

TEST(ZYRSPModelFitting, SamplesAboutOneHundredFifty) {
    Names names{"Y"};
    // 300 records are thinned to 150 rows, while 100 records are all kept. The expected column 0
    // counts records from 1, although r starts at 0.
    for (auto [records, first] : {std::pair{300L, std::vector<double>{1, 4, 6, 8, 10}},
                                  std::pair{100L, std::vector<double>{1, 2, 3, 4, 5}}}) {
        ZYRSPModelFitting table;
        table.set("Y", "FIT", names.list, 1, 0, records);
        for (long r = 0; r < records; ++r) {
            table.add(r, r == 2 ? DBL_MAX : r + 0.5, nullptr);
        }
        std::vector<double> sampled;
        for (long k = 0; k < 5; ++k) {
            sampled.push_back(table.getDecimal(k, 0));
        }
        EXPECT_EQ(sampled, first) << records;
        EXPECT_EQ(table.getNumberOfRows(), records == 300 ? 150 : 100);
        // Checked for 100 records only, because there row 2 is the record with r = 2; the sample
        // of 300 goes from 1 to 4 and skips it.
        if (records == 100) {
            EXPECT_EQ(table.getDecimal(2, 2), DBL_MAX) << "a missing prediction is DBL_MAX";
        }
    }
}

TEST(ZYRSPFunction, ReadsATableOfOnePowerBack) {
    ZYRTestDir dir;
    ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 0, nullptr);
    std::string file = dir.path("w.cf");
    {
        // The inner scope destroys the result object before the file is read back.
        short rc = 0;
        ZYRStatLinearRegressionResult result(rc, file.c_str(), ZYR_USE_TRAINING);
        ASSERT_EQ(rc, 0);
        ZYRStatLinRegTable table;
        table.setSize(2);
        // Only the second power of Weight is stored, so the reader has to supply the first power
        // itself.
        table.setNumericVariable(0, "Weight", 2);
        table.setIndependentVariableName(0, "Weight **2");
        table.setRegressionCoefficient(0, 0.25);
        table.setMean(0, 900.0);
        table.setCategoricalVariable(1, "Colour", "red");
        table.setIndependentVariableName(1, "Colour(red)");
        table.setRegressionCoefficient(1, -1.5);
        table.setConstant(3.0, 0.5);
        result.set(&table);
        ASSERT_EQ(result.save(), 0);
    }
    ZYRArray<char*>* terms = nullptr;
    int degree = 0;
    double* means = nullptr;
    ZYRLIEquation* equation = nullptr;
    ZYRCAVarList list;
    ZYRStatNumberOfVariables counts;
    ASSERT_EQ(ZYRSPFunction::readRegressionTable2(file.c_str(), terms, degree, means, equation,
                                                  list, counts),
              0);
    // Takes over the equation, so it is freed even when an assertion below leaves the test early.
    std::unique_ptr<ZYRLIEquation> owned(equation);
    ASSERT_EQ(terms->numberOfElements(), 2);
    EXPECT_STREQ((*terms)[0], "Weight");
    EXPECT_STREQ((*terms)[1], "Colour");
    EXPECT_EQ(degree, 2);
    // Column 0 is the constant, 1 and 2 are Weight and its square, and 3 is Colour(red). That puts
    // the first indicator at 3 and makes four columns.
    EXPECT_EQ(counts.ivFirstIndicator, 3);
    EXPECT_EQ(counts.ivColumnCount, 4);
    // The first power had no row in the table, so its coefficient is 0 while its column remains.
    EXPECT_EQ(equation->ivCoefficient[1], 0.0);
    EXPECT_EQ(equation->ivCoefficient[2], 0.25);
    EXPECT_EQ(means[2], 900.0);
    EXPECT_EQ(equation->ivCoefficient[3], -1.5);
    EXPECT_EQ(equation->ivCoefficient[0], 3.0);
    EXPECT_EQ(equation->ivStdError[0], 0.5);
    EXPECT_EQ(list.getMapping("Colour", "blue"), -1) << "only members with rows are known";
    // The caller owns the terms and the means: each string goes with delete[], then the array, and
    // the means through freevec.
    for (long i = 0; i < terms->numberOfElements(); ++i) {
        delete[](*terms)[i];
    }
    delete terms;
    freevec(means);
    EXPECT_STREQ(ZYRSPFunction::numericName("Age", 1).c_str(), "Age");
    EXPECT_STREQ(ZYRSPFunction::numericName("Age", 2).c_str(), "Age **2");
    EXPECT_STREQ(ZYRSPFunction::categoricalName("Colour", "red").c_str(), "Colour(red)");
}

TEST(ZYRSPFunction, ChecksInputAgainstTrainedFields) {
    ZYRTestDir dir;
    ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 0, nullptr);
    Names trained{"Age", "Weight"};
    Names extra{"Age", "Weight", "Extra"};
    Names other{"Age", "Height"};
    Names fewer{"Age"};
    // A surplus field is accepted with a message. A missing one is refused, whether another field
    // stands in its place or the list is simply shorter.
    EXPECT_EQ(ZYRSPFunction::checkInputVariables(extra.list, trained.list), 0);
    EXPECT_EQ(ZYRSPFunction::checkInputVariables(other.list, trained.list), -2);
    EXPECT_EQ(ZYRSPFunction::checkInputVariables(fewer.list, trained.list), -2);
    std::ifstream in(dir.path("msg"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The three calls write one line each, in call order, so the line number identifies the call.
    ASSERT_EQ(lines.size(), 3u);
    // A search limited to position 0 succeeds only when the line begins with the number.
    EXPECT_EQ(lines[0].rfind("7276", 0), 0u);
    EXPECT_NE(lines[0].find("Extra,"), std::string::npos);
    EXPECT_NE(lines[1].find("7275"), std::string::npos);
    EXPECT_NE(lines[1].find("Weight,"), std::string::npos);
    EXPECT_NE(lines[2].find("7274"), std::string::npos);
}

TEST(ZYRStatConfidenceInterval, FarRecordHasNoInterval) {
    // x runs from 1 to 5 with mean 3 and squared deviations summing to 10. Five records less two
    // coefficients leave the 3 degrees of freedom used below.
    Fixture f({{"Y", "num"}, {"X", "num"}}, row({"1", "1"}) + row({"3", "2"}) + row({"2", "3"}) +
                                                row({"5", "4"}) + row({"4", "5"}));
    Names selected{"Y", "X"};
    ZYRCAVarList list;
    ZYRStatNumberOfVariables counts;
    counts.ivNumericCount = 2;
    counts.ivFirstIndicator = 2;
    counts.ivColumnCount = 2;
    int* active = static_cast<int*>(grabvec(2, sizeof(int)));
    active[1] = 1;
    ZYRStatConfidenceInterval interval;
    ASSERT_EQ(
        interval.calculateDesignMatrix(f.input.get(), selected.list, active, 1, 1, list, counts),
        0);
    ASSERT_EQ(interval.setConfidenceLevel(0.95), 0);
    EXPECT_EQ(interval.getRecords(), 5);
    // q of x = 3 (the mean) is 1/5; R: qt(0.975, 3).
    double near[2] = {0.0, 3.0};
    double mean = 0.0;
    double individual = 0.0;
    ASSERT_EQ(interval.getRecordInterval(near, 1.0, mean, individual), 0);
    // With 1.0 as second argument the half-width is the quantile times a root: sqrt(q) for the
    // mean and sqrt(1 + q) for a single record.
    EXPECT_NEAR(mean, 3.182446305284263 * std::sqrt(0.2), 1e-5);
    EXPECT_NEAR(individual, 3.182446305284263 * std::sqrt(1.2), 1e-5);
    // Here q is about (1e6)^2 / 10 = 1e11, and the call must refuse.
    double far[2] = {0.0, 1e6};
    // The preset -1 shows that a refused call leaves the mean result as it was.
    mean = individual = -1.0;
    EXPECT_EQ(interval.getRecordInterval(far, 1.0, mean, individual), -2);
    EXPECT_EQ(mean, -1.0);
}
