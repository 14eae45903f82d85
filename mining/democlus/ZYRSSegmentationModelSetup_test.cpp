// Tests of the model's set-up rules: threshold, score mode, limits,
// duplicate field names with their per-position parameters, and the
// widening of buckets over values outside the limits.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives a test its own message file, which is read afresh on every call, so the results show the
// messages written up to that moment.
class Messages {
public:
    Messages() {
        char dir[] = "/tmp/zyrdclusXXXXXX";
        ivDir = mkdtemp(dir);
        ivFile = ivDir + "/msg";
        ZYRMsg::init(nullptr, ivFile.c_str(), (ivDir + "/last").c_str(), 0,
                     (ivDir + "/trc").c_str());
        // This is a static member that outlives a single test, so it is put back to 0 for each new
        // log.
        ZYRMsg::cvSeverestReturnCode = 0;
    }
    ~Messages() {
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }
    std::string text() const {
        std::ifstream in(ivFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Returns the message numbers in the order they were written, repeats included, so a test can
    // check how many messages came and which. Lines that do not begin with a digit are passed
    // over.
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

using M = ZYRSSegmentationModel;

TEST(ZYRSSegmentationModelSetup, ParameterRules) {
    {
        Messages log;
        EXPECT_EQ(M::checkSimThreshold(0.0), 0.5);
        EXPECT_EQ(M::checkSimThreshold(1.0), 0.5);
        EXPECT_EQ(M::checkSimThreshold(0.7), 0.7);
        // Three calls give two messages: both ends of the range are replaced, and 0.7 passes
        // without one.
        EXPECT_EQ(log.numbers(), std::vector<long>({3142, 3142}));
    }
    struct Mode {
        int use;
        const char* options;
        const char* dir;
        int want;
    } modes[] = {{0, "VERSION_1_SCORING", "/tmp", 1},
                 {0, "", "/tmp", 2},
                 {0, "", "", 1},
                 {0, nullptr, nullptr, 1},
                 {2, "", "/tmp", 1},
                 {0, "VERSION_1", "/tmp", 2}};
    for (const Mode& m : modes) {
        // The dash stands in for null strings, because streaming a null char pointer is undefined.
        EXPECT_EQ(M::chooseScoreMode(m.use, m.options, m.dir), m.want)
            << m.use << " " << (m.options ? m.options : "-") << " " << (m.dir ? m.dir : "-");
    }
    struct Limits {
        int use;
        long passes, segments;
        double accuracy;
        long wantPasses, wantSegments;
        double wantAccuracy;
    } limits[] = {
        {0, 0, 0, 0.0, 10000, 100, 0.01}, {0, 3, 9, 5.0, 3, 9, 0.05}, {2, 3, 0, 1.0, 1, 100, 0.01}};
    for (const Limits& l : limits) {
        // applyLimits writes its results through the references, so it works on copies and the row
        // keeps its input. In the last row the 3 passes asked for become 1 because the use mode is
        // 2.
        long p = l.passes, s = l.segments;
        double a = l.accuracy;
        M::applyLimits(l.use, p, s, a);
        EXPECT_EQ(p, l.wantPasses);
        EXPECT_EQ(s, l.wantSegments);
        EXPECT_DOUBLE_EQ(a, l.wantAccuracy);
    }
}

TEST(ZYRSSegmentationModelSetup, DuplicateNamesTakeTheirParametersAlong) {
    Messages log;
    std::vector<std::string> active = {"A", "B", "A"};
    std::vector<std::string> suppl = {"B", "C", "C"};
    ZYRArray<double> weights(1.0, 4), units(-1.0, 4);
    for (double w : {1.0, 2.0, 3.0}) {
        weights.addAsLast(w);
        units.addAsLast(w * 10);
    }
    ZYRArray<ZYR_WeightingType> types(ZYR_WeightingType(0), 4);
    for (int t : {1, 2, 4}) {
        types.addAsLast(ZYR_WeightingType(t));
    }
    // Each list holds one value per active name, and the third belongs to the second A. The absent
    // width units are passed as null, which must be accepted.
    M::eliminateDuplicateFields(active, suppl, &units, nullptr, &weights, &types);
    EXPECT_EQ(active, std::vector<std::string>({"A", "B"}));
    EXPECT_EQ(suppl, std::vector<std::string>({"C"}));
    ASSERT_EQ(weights.numberOfElements(), 2);
    EXPECT_EQ(weights.get(0), 1.0);
    EXPECT_EQ(weights.get(1), 2.0);
    EXPECT_EQ(units.get(1), 20.0);
    EXPECT_EQ(types.get(1), 2);
    // Three names are dropped but only two are reported: the second active A and the supplementary
    // B. The repeated C goes without a message.
    EXPECT_EQ(log.numbers(), std::vector<long>({3111, 3111}));
}

// If limits are given, they define the buckets and low and high are not used; otherwise there are
// 5 buckets of width 2 between low and high. The values are entered before the statistics go to
// the field, as minimum and maximum must be known by the time the buckets are widened.
ZYRNumericField* fieldWith(ZYRNumericField& f, const ZYRArray<double>* limits, double low,
                           double high, std::initializer_list<double> values) {
    ZYRContinuousStatistics st = limits
                                     ? ZYRContinuousStatistics(limits, ZYR_WU_ABSOLUTE)
                                     : ZYRContinuousStatistics(5, 2.0, low, high, ZYR_WU_ABSOLUTE);
    for (double v : values) {
        st.update(v, 1, 1);
    }
    f.setStatistics(st);
    return &f;
}

// Returns n + 1 numbers for n buckets, the lower limits followed by the last upper one: 0, 2, 4,
// 6, 8, 10 for five buckets from 0 to 10.
std::vector<double> limitsOf(const ZYRNumericField& f) {
    const ZYRContinuousStatistics* st = f.getContinuousStatistics();
    std::vector<double> out;
    for (long b = 1; b <= st->getNumberOfBuckets(); ++b) {
        double lo = 0, hi = 0;
        st->getBucketLimits(b, lo, hi);
        out.push_back(lo);
        if (b == st->getNumberOfBuckets()) {
            out.push_back(hi);
        }
    }
    return out;
}

TEST(ZYRSSegmentationModelSetup, IncreasingBuckets) {
    // Data inside the limits: unchanged.
    ZYRNumericField inside("I", 8, ZYR_FT_CONTINUOUS);
    fieldWith(inside, nullptr, 0.0, 10.0, {1.0, 9.0});
    // Outside on both sides: widths 4, 8, 16 below and 4, 8 above.
    ZYRNumericField outside("O", 8, ZYR_FT_CONTINUOUS);
    fieldWith(outside, nullptr, 0.0, 10.0, {-25.0, 5.0, 21.0});
    // A first bucket of width 0 and a minimum below it.
    ZYRArray<double> zero(0.0, 4);
    for (double l : {0.0, 0.0, 10.0}) {
        zero.addAsLast(l);
    }
    ZYRNumericField degenerate("Z", 8, ZYR_FT_CONTINUOUS);
    fieldWith(degenerate, &zero, 0.0, 0.0, {-7.0, 3.0});
    ZYRArray<ZYRNumericField*> fields(nullptr, 4);
    fields.addAsLast(&inside);
    fields.addAsLast(&outside);
    fields.addAsLast(&degenerate);
    // The limits are read before the call so that the field with its data inside can be checked
    // for having been left alone.
    std::vector<double> before = limitsOf(inside);
    M::addIncreasingBuckets(fields);
    EXPECT_EQ(limitsOf(inside), before);
    // The doubling would reach -4 - 8 - 16 = -28 and 14 + 8 = 22; the outermost limits are pulled
    // in to the data, -25 and 21.
    EXPECT_EQ(limitsOf(outside),
              std::vector<double>({-25.0, -12.0, -4.0, 0.0, 2.0, 4.0, 6.0, 8.0, 10.0, 14.0, 21.0}));
    std::vector<double> z = limitsOf(degenerate);
    ASSERT_FALSE(z.empty());
    // Bucket width 0 cannot be doubled, so a substitute width is used to get down to the minimum
    // -7. The maximum 3 lies inside, and the upper end therefore stays at 10.
    EXPECT_EQ(z.front(), -7.0);
    EXPECT_EQ(z.back(), 10.0);
}

TEST(ZYRSSegmentationModelSetup, MissingValueStatistic) {
    ZYRCategoricalField c("C", 8, ZYR_FT_CATEGORICAL);
    // With this setting the null value below is left out of the statistics and shows up as
    // missing.
    c.setAlwaysValid(0);
    c.initStatistics();
    for (const char* v : {"a", static_cast<const char*>(nullptr), "b", "a"}) {
        // updateStatistics counts the field's current value, so it is called once after each
        // setValue.
        c.setValue(v);
        c.updateStatistics();
    }
    ZYRNumericField x("X", 8, ZYR_FT_CONTINUOUS);
    ZYRContinuousStatistics st(5, 2.0, 0.0, 10.0, ZYR_WU_ABSOLUTE);
    st.setFreqInFirstPass(1);
    for (double v : {1.0, 3.0, 12.0}) {
        st.update(v, 1, 1);
    }
    x.setStatistics(st);
    ZYRArray<ZYRNumericField*> conts(nullptr, 2), none(nullptr, 2);
    conts.addAsLast(&x);
    ZYRArray<ZYRCategoricalField*> cats(nullptr, 2), noCat(nullptr, 2);
    cats.addAsLast(&c);
    M model;
    model.setFieldLists(conts, none, cats, none, none, noCat);
    // The total is set by hand because no records pass through the model here. C has counted 3 of
    // the 4 records and X has had 3 updates, so each lacks one.
    model.setRecordTotal(4);
    Messages log;
    model.printMissingValueStatistic();
    // One message per active field, the categorical one before the continuous one.
    EXPECT_EQ(log.numbers(), std::vector<long>({3119, 3120}));
    EXPECT_NE(log.text().find("C: 1 records"), std::string::npos) << log.text();
    // 12 lies above the highest limit but still in a bucket (n + 1).
    EXPECT_NE(log.text().find("X: 1 records without a value, 0 values"), std::string::npos)
        << log.text();
}

TEST(ZYRSSegmentationModelSetup, ShowSelf) {
    ZYRCategoricalField c("Colour", 8, ZYR_FT_CATEGORICAL);
    ZYRNumericField x("Age", 8, ZYR_FT_CONTINUOUS);
    ZYRNumericField s("Income", 8, ZYR_FT_CONTINUOUS);
    ZYRArray<ZYRNumericField*> conts(nullptr, 2), suppl(nullptr, 2), none(nullptr, 2);
    conts.addAsLast(&x);
    suppl.addAsLast(&s);
    ZYRArray<ZYRCategoricalField*> cats(nullptr, 2), noCat(nullptr, 2);
    cats.addAsLast(&c);
    M model;
    model.setFieldLists(conts, none, cats, suppl, none, noCat);
    // Only these three settings differ from a new model; the 10000 passes and the accuracy 0.01 in
    // the expected text are what the model starts with.
    model.setScoreMode(2);
    model.setOutlierTreatment(3);
    model.setSimThreshold(0.25);
    // Capturing has to begin before show_self prints; GetCapturedStdout ends it and returns the
    // text.
    testing::internal::CaptureStdout();
    model.show_self();
    // The fields are listed by kind, categorical before continuous and supplementary last, each
    // kind numbered from 0.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Parallel Settings: Nspan = 0 Npara = 0 Nstripe = 0\n"
              "\tivUseMode = 0\n\tivScoreMode = 2\n\tivMaxNumPasses = 10000\n"
              "\tivOutlierTreatment = 3\n\tivSimThreshold = 0.25\n\tivAccuracy = 0.01\n"
              "\tactDiscNonFld-0 = Colour\n\tactContFld-0 = Age\n\tsupplContFld-0 = Income\n");
}

} // namespace
