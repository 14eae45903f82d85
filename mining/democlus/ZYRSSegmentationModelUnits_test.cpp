// Tests of the model's distance units and field weights: defaults, the three
// width units, the warnings, and the rescaling of weighting types 3 and 4.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks the units and weights of a small model against values worked out by hand, and the
// messages against the numbers found in the log. One helper sends the messages to a temporary
// folder of its own, another fills one field of each kind and links them to a model. The weight
// test builds units, weighting arrays, matrices and value weights in that order, since later steps
// read what earlier ones leave. Message set-up goes through static members of ZYRMsg, so only one
// log object should be alive at a time.
class Messages {
public:
    Messages() {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array ending
        // in six X.
        char dir[] = "/tmp/zyrdclusXXXXXX";
        ivDir = mkdtemp(dir);
        ivFile = ivDir + "/msg";
        ZYRMsg::init(nullptr, ivFile.c_str(), (ivDir + "/last").c_str(), 0,
                     (ivDir + "/trc").c_str());
        // The code is static and would otherwise carry over from an earlier test.
        ZYRMsg::cvSeverestReturnCode = 0;
    }
    ~Messages() {
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }
    // Reads the whole file again on each call and keeps the order of writing. A line counts if it
    // starts with a digit, and strtol stops at the first character that does not belong to the
    // number.
    std::vector<long> numbers() const {
        std::vector<long> out;
        std::ifstream in(ivFile);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
                out.push_back(std::strtol(line.c_str(), nullptr, 10));
            }
        }
        return out;
    }

private:
    std::string ivDir;
    std::string ivFile;
};

template <class T> ZYRArray<T> arrayOf(std::initializer_list<T> v, T init) {
    ZYRArray<T> a(init, 4);
    for (const T& t : v) {
        a.addAsLast(t);
    }
    return a;
}

// Active fields: a categorical "C" (four values), a discrete numeric "D"
// (all values equal) and a continuous "X" over 10 ... 60.
struct Fields {
    ZYRCategoricalField c{"C", 8, ZYR_FT_CATEGORICAL};
    ZYRNumericField d{"D", 8, ZYR_FT_DISCRETE_NUMERIC};
    ZYRNumericField x{"X", 8, ZYR_FT_CONTINUOUS};
    // Declared after the fields and so destroyed before them. Its lists hold the addresses of
    // these members, so a copy of the struct would have a model that points into the struct it was
    // copied from.
    ZYRSSegmentationModel model;

    Fields() {
        c.initStatistics();
        // The value a occurs twice, which leaves four distinct values, the divisor for weighting
        // type 3.
        for (const char* v : {"a", "b", "c", "d", "a"}) {
            c.setValue(v);
            c.updateStatistics();
        }
        d.ZYRField::initStatistics();
        for (int k = 0; k < 3; ++k) {
            // Equal values give a standard deviation of 0, which leads to the unit 0.001.
            d.setValue(4.0);
            d.ZYRField::updateStatistics();
        }
        ZYRContinuousStatistics st(5, 10.0, 10.0, 60.0, ZYR_WU_ABSOLUTE);
        // The mean is 30 and the squared deviations are 400, 100 and 900; 1400 over n - 1 = 2
        // gives the variance 700 used in the expected units.
        for (double v : {10.0, 20.0, 60.0}) {
            st.update(v, 1, 1);
        }
        x.setStatistics(st);
        ZYRArray<ZYRNumericField*> conts(nullptr, 2), nums(nullptr, 2), none(nullptr, 2);
        conts.addAsLast(&x);
        nums.addAsLast(&d);
        ZYRArray<ZYRCategoricalField*> cats(nullptr, 2), noCat(nullptr, 2);
        cats.addAsLast(&c);
        model.setFieldLists(conts, nums, cats, none, none, noCat);
    }
};

TEST(ZYRSSegmentationModelUnits, DistanceUnits) {
    struct Row {
        double cUnit, dUnit, xUnit;
        ZYR_WidthUnit xWidth;
        double wantD, wantX;
        std::vector<long> messages;
    } rows[] = {
        // nothing given: half a standard deviation; D has none, so 0.001
        {-1.0, -1.0, -1.0, ZYR_WU_ABSOLUTE, 0.001, 0.5 * std::sqrt(700.0), {3106}},
        // a tenth of the range 10 ... 60
        {-1.0, 2.0, 0.1, ZYR_WU_RANGE, 2.0, 5.0, {}},
        // a unit for a categorical field is ignored; a unit of 0 falls back
        {1.0, 0.0, 3.0, ZYR_WU_STAND_DEV, 0.001, 3.0 * std::sqrt(700.0), {3108, 3107, 3106}},
    };
    // Each row gets its own fields and log, so the messages of one row do not show up in the next.
    for (const Row& r : rows) {
        Fields f;
        Messages log;
        ZYRArray<double> units = arrayOf({r.cUnit, r.dUnit, r.xUnit}, -1.0);
        ZYRArray<ZYR_WidthUnit> widths =
            arrayOf({ZYR_WU_ABSOLUTE, ZYR_WU_ABSOLUTE, r.xWidth}, ZYR_WU_ABSOLUTE);
        f.model.setFieldParameters({"C", "D", "X"}, &units, &widths, nullptr);
        short rc = f.model.buildDistanceUnitArrays();
        EXPECT_EQ(rc, r.messages.empty() ? 0 : 1);
        EXPECT_DOUBLE_EQ(f.model.getDistUnit(2, 0), r.wantD) << r.dUnit;
        EXPECT_NEAR(f.model.getDistUnit(1, 0), r.wantX, 1e-12) << r.xUnit;
        // The order counts too: in the last row C is reported first, then D for its unit 0.0, and
        // D again because its standard deviation is 0.
        EXPECT_EQ(log.numbers(), r.messages);
    }
    Fields f;
    Messages log;
    // No distance unit is found for kind 3: the call returns -1.0 and writes message 3109.
    EXPECT_EQ(f.model.getDistUnit(3, 0), -1.0);
    EXPECT_EQ(log.numbers(), std::vector<long>({3109}));
}

TEST(ZYRSSegmentationModelUnits, WeightsByKindAndRescaling) {
    Fields f;
    ZYRArray<double> weights = arrayOf({2.0, 3.0, 4.0}, 1.0);
    f.model.setFieldParameters({"C", "D", "X"}, nullptr, nullptr, &weights);
    f.model.buildDistanceUnitArrays();
    f.model.setWeightingFlags(1, 1);
    // The types go by name position: C has 3, D has 0 and X has 4. D therefore keeps its weight
    // 3.0 and gets no weight object.
    ZYRArray<ZYR_WeightingType> types = arrayOf(
        {ZYR_WeightingType(3), ZYR_WeightingType(0), ZYR_WeightingType(4)}, ZYR_WeightingType(0));
    f.model.buildWeightingArrays(&types);
    f.model.calculateScoreBuckets();
    f.model.calculateSimilarityMatrices();
    f.model.calculateValueWeights();
    using K = ZYRSSegmentationModel;
    EXPECT_DOUBLE_EQ(f.model.getFieldWeight(K::cvCategorical, 0), 0.5); // 2.0 over 4 values
    EXPECT_DOUBLE_EQ(f.model.getFieldWeight(K::cvDiscreteNumeric, 0), 3.0);
    EXPECT_DOUBLE_EQ(f.model.getFieldWeight(K::cvContinuous, 0), 0.8); // 4.0 over 5 buckets
    EXPECT_NE(f.model.getDiscNonWeight(0), nullptr);
    EXPECT_EQ(f.model.getDiscNumWeight(0), nullptr);
    EXPECT_NE(f.model.getContWeight(0), nullptr);

    // Type 3 without a weight list: 1.0 before the rescaling.
    Fields g;
    g.model.setFieldParameters({"C", "D", "X"}, nullptr, nullptr, nullptr);
    g.model.buildDistanceUnitArrays();
    g.model.setWeightingFlags(1, 1);
    g.model.buildWeightingArrays(&types);
    g.model.calculateScoreBuckets();
    g.model.calculateSimilarityMatrices();
    g.model.calculateValueWeights();
    // The 1.0 used without a weight list is divided by the four values of C; D has type 0 and
    // keeps it.
    EXPECT_DOUBLE_EQ(g.model.getFieldWeight(K::cvCategorical, 0), 0.25);
    EXPECT_DOUBLE_EQ(g.model.getFieldWeight(K::cvDiscreteNumeric, 0), 1.0);
}

} // namespace
