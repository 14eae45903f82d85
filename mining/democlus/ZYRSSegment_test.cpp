// Tests of segments on a model set up by hand: scoring a record, Condorcet
// values, value weights and the value similarity matrices.
#include "mining/democlus/ZYRSSegment.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Messages into files of the test's own; numbers() lists what was reported.
class Messages {
public:
    // Checks segments and their model against figures small enough to work out by hand. Three
    // small structs each set up a model with one active field in the order the calculations need:
    // field lists, then distance units and outlier treatment where they apply, then score buckets
    // and similarity matrices, and segments last. A record is played by setting the field's
    // current value and calling addMember or a scoring method, so the field is shared state that
    // each such step overwrites. The remaining tests build statistics or models directly to reach
    // value weights and the global segment.
    Messages() {
        // mkdtemp writes the final name into its argument, so this must be a writable array and
        // not a pointer to a literal.
        char dir[] = "/tmp/zyrdclusXXXXXX";
        ivDir = mkdtemp(dir);
        ivFile = ivDir + "/msg";
        ZYRMsg::init(nullptr, ivFile.c_str(), (ivDir + "/last").c_str(), 0,
                     (ivDir + "/trc").c_str());
        // This is static and outlives a single test, so a code left by an earlier message must not
        // carry over.
        ZYRMsg::cvSeverestReturnCode = 0;
    }
    ~Messages() {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }
    // A message counts when its line starts with a digit; strtol stops at the first character that
    // is not part of the number, so a line "12 text" yields 12. Other lines are skipped, and the
    // order of the file is kept.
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

// The list holds bare pointers: the objects stay with the caller and must outlive it.
template <class T> ZYRArray<T*> listOf(std::initializer_list<T*> items) {
    ZYRArray<T*> a(nullptr, 4);
    for (T* t : items) {
        a.addAsLast(t);
    }
    return a;
}

ZYRArray<double> doubles(std::initializer_list<double> v) {
    ZYRArray<double> a(0.0, 4);
    for (double d : v) {
        a.addAsLast(d);
    }
    return a;
}

// An empty argument gives a list without entries, used for the kinds of field that a test does not
// have.
ZYRArray<ZYR_WeightingType> types(std::initializer_list<int> v) {
    ZYRArray<ZYR_WeightingType> a(ZYR_WeightingType(0), 4);
    for (int t : v) {
        a.addAsLast(ZYR_WeightingType(t));
    }
    return a;
}

// A model with one active categorical field and nothing else.
struct CategoricalModel {
    // Declared before the model and therefore destroyed after it, since the model is given the
    // field's address.
    ZYRCategoricalField field{"C", 8, ZYR_FT_CATEGORICAL};
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum{nullptr, 2};
    ZYRArray<ZYRCategoricalField*> cats = listOf<ZYRCategoricalField>({&field});
    ZYRArray<ZYRCategoricalField*> noCat{nullptr, 2};

    CategoricalModel() {
        // The lists come in the order of the segment's constructor: active continuous, discrete
        // numeric, categorical, then the supplementary ones. They go first because the two
        // calculations after them work on the fields.
        model.setFieldLists(noNum, noNum, cats, noNum, noNum, noCat);
        model.calculateScoreBuckets();
        model.calculateSimilarityMatrices();
    }
    // The segment keeps a pointer to the model, so it must not be used after this struct is gone.
    // No distance units are needed, as there are no numeric fields.
    std::unique_ptr<ZYRSSegment> segment() {
        short rc = 0;
        auto s = std::make_unique<ZYRSSegment>(rc, noNum, noNum, cats, noNum, noNum, noCat, nullptr,
                                               nullptr, &model);
        // EXPECT, not ASSERT: the latter returns without a value and cannot be used in a function
        // that returns one.
        EXPECT_EQ(rc, 0);
        return s;
    }
    // A null value stands for a record in which the field is missing.
    void add(ZYRSSegment& s, const char* value) {
        field.setValue(value);
        s.addMember(noNum, noNum, cats, noNum, noNum, noCat);
    }
    // Leaves the segment's members alone but changes the field's current value, so a later
    // subMember needs its own setValue.
    short score(ZYRSSegment& s, const char* value, double& score, double& pro, int& scored) {
        field.setValue(value);
        return s.scoreFor(noNum, noNum, cats, score, pro, scored);
    }
};

// Follows one categorical field through scoring, a missing value, an empty segment and a record
// that joins and leaves again.
TEST(ZYRSSegment, CategoricalScoreCountsSimilarMinusDissimilar) {
    CategoricalModel m;
    auto s = m.segment();
    for (int k = 0; k < 10; ++k) {
        m.add(*s, k < 7 ? "a" : "b");
    }
    double score = 0, pro = 0;
    int scored = 0;
    EXPECT_EQ(m.score(*s, "a", score, pro, scored), 0);
    EXPECT_EQ(scored, 1);
    EXPECT_DOUBLE_EQ(pro, 7.0);
    // Seven members share the value and three do not; the threshold of 0.5 takes off half of all
    // ten.
    EXPECT_DOUBLE_EQ(score, 2 * (7.0 - 0.5 * 10)); // 7 - 3 = 4, doubled
    EXPECT_DOUBLE_EQ(s->getTempScore(), score);

    // A record without a value is not scored.
    EXPECT_EQ(m.score(*s, nullptr, score, pro, scored), 1);
    EXPECT_EQ(scored, 0);
    EXPECT_EQ(score, 0.0);
    EXPECT_EQ(pro, 0.0);

    // A segment that never received a value scores 0 and 0 and counts as
    // scored.
    auto fresh = m.segment();
    EXPECT_EQ(m.score(*fresh, "a", score, pro, scored), 0);
    EXPECT_EQ(scored, 1);
    EXPECT_EQ(score, 0.0);

    // Leaving without a value lowers the total frequency only; the
    // population still falls.
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    // The lists belong to the segment, so d1 shows the changes made below without being fetched
    // again.
    s->getDistributions(c1, n1, d1, c2, n2, d2);
    m.add(*s, nullptr);
    EXPECT_EQ(s->getPopulation(), 11);
    EXPECT_EQ(d1->get(0)->getTotalFrequency(), 11);
    // subMember takes out whatever the field holds at the time of the call, so the value with
    // which the record joined is set once more.
    m.field.setValue(nullptr);
    s->subMember(m.noNum, m.noNum, m.cats, m.noNum, m.noNum, m.noCat);
    EXPECT_EQ(s->getPopulation(), 10);
    EXPECT_EQ(d1->get(0)->getTotalFrequency(), 10);
    // "a" was the first value to arrive and has number 0; its count is untouched by the record
    // without a value.
    EXPECT_EQ(d1->get(0)->getFrequency(0), 7);
}

TEST(ZYRSSegment, CondorcetValues) {
    CategoricalModel m;
    auto s = m.segment();
    double pro = -1, total = -1;
    // An empty segment: 0.0, its field keeps the default 1.0.
    EXPECT_EQ(s->calculateCondorcet(pro, total), 0.0);
    EXPECT_EQ(s->getDiscNonCondorcet().get(0), 1.0);
    for (const char* v : {"a", "a", "a", "b"}) {
        m.add(*s, v);
    }
    // Each of the three "a" finds 3 similar members and the "b" finds 1, itself included: 3 * 3 +
    // 1 * 1 = 10 out of 4 * 4 = 16.
    EXPECT_DOUBLE_EQ(s->calculateCondorcet(pro, total), 0.625);
    EXPECT_DOUBLE_EQ(pro, 10.0);
    EXPECT_DOUBLE_EQ(total, 16.0);
    EXPECT_DOUBLE_EQ(s->getDiscNonCondorcet().get(0), 0.625);

    // The model without segments has quality 0; with the segment its value.
    double mp = -1, mt = -1, mc = -1;
    m.model.calculateCondorcetOfModel(mp, mt, mc);
    EXPECT_EQ(mc, 0.0);
    // The model takes over the segment; s is null from here on.
    m.model.addSegment(std::move(s));
    m.model.calculateCondorcetOfModel(mp, mt, mc);
    EXPECT_DOUBLE_EQ(mc, 0.625);
    m.model.setScoreMode(4);
    m.model.calculateCondorcetOfModel(mp, mt, mc);
    EXPECT_EQ(mc, 0.0);
}

// Compares the similarity matrix of the segments with values worked out from pairs of members,
// first for one segment and then for two.
TEST(ZYRSSegment, SegmentSimilarityOfOneSegmentIsItsCondorcetValue) {
    CategoricalModel m;
    auto s = m.segment();
    for (const char* v : {"a", "a", "a", "b"}) {
        m.add(*s, v);
    }
    auto other = m.segment();
    for (const char* v : {"b", "b"}) {
        m.add(*other, v);
    }
    m.model.addSegment(std::move(s));
    m.model.calculateSegmentSimilarityMatrix();
    ASSERT_EQ(m.model.getSegmentSimilarityMatrix()->getOrder(), 1);
    double pro = 0, total = 0;
    double own = m.model.getSegment(0)->calculateCondorcet(pro, total);
    // The diagonal pairs a segment with itself, which is the same count that calculateCondorcet
    // makes.
    EXPECT_DOUBLE_EQ(m.model.getSegmentSimilarityMatrix()->getElement(0, 0), own);
    // 10 similar and 6 dissimilar pairs.
    EXPECT_DOUBLE_EQ(m.model.getSegmentScoreMatrix()->getElement(0, 0), 4.0);
    m.model.addSegment(std::move(other));
    // The matrices do not grow with addSegment in this test's use of them: they are calculated
    // again so that they cover the second segment.
    m.model.calculateSegmentSimilarityMatrix();
    // Segment 1's two b against a, a, a, b: 2 similar, 6 dissimilar.
    double sim = 0, dis = 0;
    // The quotient is 2 / 8; the score matrix holds the difference 2 - 6 instead.
    EXPECT_DOUBLE_EQ(
        m.model.calculateSegmentSimilarity(m.model.getSegment(1), m.model.getSegment(0), sim, dis),
        0.25);
    EXPECT_DOUBLE_EQ(m.model.getSegmentSimilarityMatrix()->getElement(1, 0), 0.25);
    EXPECT_DOUBLE_EQ(m.model.getSegmentScoreMatrix()->getElement(1, 0), -4.0);
    // Two equal values within one segment are similar in all 4 pairs.
    EXPECT_DOUBLE_EQ(m.model.getSegmentSimilarityMatrix()->getElement(1, 1), 1.0);
}

// The first field never gets a value. It must add nothing to either sum, and the loop must still
// go on to the second field.
TEST(ZYRSSegment, EmptyCategoricalFieldDoesNotHideTheNextOne) {
    ZYRCategoricalField empty("E", 8, ZYR_FT_CATEGORICAL);
    ZYRCategoricalField filled("F", 8, ZYR_FT_CATEGORICAL);
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum(nullptr, 2);
    ZYRArray<ZYRCategoricalField*> noCat(nullptr, 2);
    auto cats = listOf<ZYRCategoricalField>({&empty, &filled});
    model.setFieldLists(noNum, noNum, cats, noNum, noNum, noCat);
    model.calculateScoreBuckets();
    model.calculateSimilarityMatrices();
    short rc = 0;
    ZYRSSegment s(rc, noNum, noNum, cats, noNum, noNum, noCat, nullptr, nullptr, &model);
    for (const char* v : {"a", "a", "a", "b"}) {
        empty.setValue(nullptr); // never a value
        filled.setValue(v);
        s.addMember(noNum, noNum, cats, noNum, noNum, noCat);
    }
    double pro = 0, total = 0;
    // The same 10 / 16 as for the filled field alone, so the empty one has no influence on the
    // whole.
    EXPECT_DOUBLE_EQ(s.calculateCondorcet(pro, total), 0.625);
    EXPECT_EQ(s.getDiscNonCondorcet().get(0), 1.0);
    EXPECT_DOUBLE_EQ(s.getDiscNonCondorcet().get(1), 0.625);

    // The same figures from the statistics alone.
    ZYRDiscreteStatistics* fs = nullptr;
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    s.getDistributions(c1, n1, d1, c2, n2, d2);
    // The distributions can be passed on as plain discrete statistics, which is what the model's
    // method takes.
    fs = d1->get(1);
    auto stats = listOf<ZYRDiscreteStatistics>({d1->get(0), fs});
    double p2 = 0, t2 = 0, c = 0;
    model.calculateCondorcetOfSegment(&stats, nullptr, nullptr, p2, t2, c);
    EXPECT_DOUBLE_EQ(c, 0.625);
    ZYRArray<ZYRDiscreteStatistics*> none(nullptr, 2);
    // Without any field the total is 0, and the result is 0.0 as for an empty segment.
    model.calculateCondorcetOfSegment(&none, nullptr, nullptr, p2, t2, c);
    EXPECT_EQ(c, 0.0);
}

TEST(ZYRSSegment, CategoricalValueWeights) {
    // 100 records: "rare" once, "common" 99 times; "never" is in the
    // dictionary without records.
    ZYRCategoricalField f("C", 8, ZYR_FT_CATEGORICAL);
    f.initStatistics();
    f.setValue("never");
    // Asking for the index enters the value in the dictionary as number 0, while the statistics
    // are not updated and its frequency stays 0.
    f.getIndexValue();
    for (int k = 0; k < 100; ++k) {
        f.setValue(k == 0 ? "rare" : "common");
        f.updateStatistics();
    }
    ZYRDiscreteStatistics* st = f.getDiscreteStatistics();
    // The checks below address values by number, so the numbering is confirmed first: "rare" is 1
    // and "common" is 2.
    ASSERT_EQ(st->getFrequency(1), 1);
    ASSERT_EQ(st->getFrequency(2), 99);
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum(nullptr, 2);
    ZYRArray<ZYRCategoricalField*> noCat(nullptr, 2);
    auto cats = listOf<ZYRCategoricalField>({&f});
    model.setFieldLists(noNum, noNum, cats, noNum, noNum, noCat);
    model.calculateSimilarityMatrices();

    // With type 2 a value's weight is the number of records divided by its frequency, 100 / 1 and
    // 100 / 99. The value without records gets 0 instead of a division by zero, and no information
    // weights are made.
    ZYRSDiscreteNonNumericWeight prob(*st, ZYR_WeightingType(2), 0);
    EXPECT_EQ(prob.getValueWeight(0), 0.0);
    EXPECT_DOUBLE_EQ(prob.getValueWeight(1), 100.0);
    EXPECT_DOUBLE_EQ(prob.getValueWeight(2), 100.0 / 99.0);
    EXPECT_EQ(prob.getInfoWeights(), nullptr);

    ZYRSDiscreteNonNumericWeight info(*st, ZYR_WeightingType(3), 0);
    // p = 0 for "never": both weights 0, not infinity.
    EXPECT_EQ(info.getInfoWeight(0), 0.0);
    EXPECT_EQ(info.getInfoAntiWeight(0), 0.0);
    // "rare" has p = 1 / 100: the weight is -ln(p) and the anti weight -ln(1 - p).
    EXPECT_DOUBLE_EQ(info.getInfoWeight(1), -std::log(0.01));
    EXPECT_DOUBLE_EQ(info.getInfoAntiWeight(1), -std::log(0.99));
    EXPECT_EQ(info.getValueWeights(), nullptr);

    // p = 1: a field whose records all share one value.
    ZYRCategoricalField one("O", 8, ZYR_FT_CATEGORICAL);
    one.initStatistics();
    for (int k = 0; k < 5; ++k) {
        one.setValue("x");
        one.updateStatistics();
    }
    // The anti weight would need the logarithm of 1 - p = 0, so it is set to 0 rather than
    // infinity; the weight itself is -ln(1) = 0.
    ZYRSDiscreteNonNumericWeight all(*one.getDiscreteStatistics(), ZYR_WeightingType(1), 0);
    EXPECT_EQ(all.getInfoWeight(0), 0.0);
    EXPECT_EQ(all.getInfoAntiWeight(0), 0.0);
}

// A model with one active discrete numeric field over the given values.
struct NumericModel {
    ZYRNumericField field{"N", 8, ZYR_FT_DISCRETE_NUMERIC};
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum{nullptr, 2};
    ZYRArray<ZYRNumericField*> nums = listOf<ZYRNumericField>({&field});
    ZYRArray<ZYRCategoricalField*> noCat{nullptr, 2};

    // A cycle of 0 leaves the field without one. The cycle, the value range and the unit must all
    // be set before the similarity matrices are calculated, since these are built from them.
    explicit NumericModel(const std::vector<double>& values, double unit, double cycle = 0) {
        if (cycle > 0) {
            field.setCycle(cycle, 0);
        }
        ZYRArray<double> range(0.0, 4);
        for (double v : values) {
            range.addAsLast(v);
        }
        // Fixes the dictionary; the position of a value in this list is also its row and column in
        // the similarity matrix.
        field.setValueRange(&range);
        model.setFieldLists(noNum, nums, noCat, noNum, noNum, noCat);
        // Units for continuous fields come first, those for discrete numeric fields second.
        model.setDistanceUnits(ZYRArray<double>(0.0, 2), doubles({unit}));
        model.calculateScoreBuckets();
        model.calculateSimilarityMatrices();
    }
};

TEST(ZYRSSegmentationModel, DiscreteNumericSimilarityMatrices) {
    {
        // The smallest case: a single value has a matrix of order 1 and is fully similar to
        // itself.
        NumericModel m({7.0}, 1.0);
        const ZYRTriangularMatrix* s = m.model.getDiscNumSimMatrix(0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getOrder(), 1);
        EXPECT_EQ(s->getElement(0, 0), 1.0);
    }
    {
        // On a cycle of 24, 23 and 1 lie 2 apart.
        NumericModel m({23.0, 1.0, 12.0}, 2.0, 24);
        const ZYRTriangularMatrix* s = m.model.getDiscNumSimMatrix(0);
        // 23 and 1 differ by 22, but shifted by the cycle by 24 - 22 = 2. A distance equal to the
        // unit, here 2, gives a similarity of 0.5.
        EXPECT_NEAR(s->getElement(1, 0), 0.5, 1e-9);
        // The matrix can be read with row and column exchanged.
        EXPECT_NEAR(s->getElement(0, 1), 0.5, 1e-9);
        // 12 is 11 from both: no shift helps.
        EXPECT_NEAR(s->getElement(2, 1), std::exp(-0.5 * std::pow(11 * 1.1774100225 / 2, 2)),
                    1e-15);
    }
    {
        // Equal distances shifted and unshifted take the unshifted value.
        NumericModel m({0.0, 12.0}, 3.0, 24);
        EXPECT_NEAR(m.model.getDiscNumSimMatrix(0)->getElement(1, 0),
                    std::exp(-0.5 * std::pow(12 * 1.1774100225 / 3, 2)), 1e-15);
    }
    // Must exist before the model, because the message is reported while the model's constructor
    // calculates the matrices.
    Messages log;
    std::vector<double> many;
    for (int v = 0; v < 1001; ++v) {
        many.push_back(v);
    }
    NumericModel m(many, 5.0);
    // Exactly one message is expected, and the model remembers its number as well.
    EXPECT_EQ(log.numbers(), std::vector<long>({3146}));
    EXPECT_EQ(m.model.getInformationMessage(), 3146);
    // The message is for information only: the matrix is still built over all 1001 values.
    EXPECT_EQ(m.model.getDiscNumSimMatrix(0)->getOrder(), 1001);
}

// 9.0 is not in the value range of 1, 2 and 3. The segment must count such a record without giving
// it a place among the known values.
TEST(ZYRSSegment, DiscreteNumericValueOutsideFixedDictionary) {
    NumericModel m({1.0, 2.0, 3.0}, 1.0);
    short rc = 0;
    ZYRSSegment s(rc, m.noNum, m.nums, m.noCat, m.noNum, m.noNum, m.noCat, nullptr, nullptr,
                  &m.model);
    for (double v : {1.0, 3.0, 3.0, 9.0}) {
        m.field.setValue(v);
        s.addMember(m.noNum, m.nums, m.noCat, m.noNum, m.noNum, m.noCat);
    }
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    s.getDistributions(c1, n1, d1, c2, n2, d2);
    EXPECT_EQ(n1->get(0)->getOutOfRangeFrequency(), 1);
    // The record outside the range is part of the total: 3 known values and 1 unknown.
    EXPECT_EQ(n1->get(0)->getTotalFrequency(), 4);
    m.field.setValue(9.0);
    double sim = -1, dis = -1;
    EXPECT_EQ(n1->get(0)->score(m.field, sim, dis, m.model.getDiscNumSimMatrix(0)), 0);
    EXPECT_EQ(sim, 0.0);
    // An unknown value is scored, but as dissimilar to the 3 members with known values. The member
    // that also holds 9.0 counts on neither side.
    EXPECT_EQ(dis, 3.0);
    // Discrete numeric values without records still get weights from their
    // similarity to the values that have them.
    ZYRSDiscreteNumericWeight w(1.0, *n1->get(0), m.field, ZYR_WeightingType(2),
                                const_cast<ZYRTriangularMatrix*>(m.model.getDiscNumSimMatrix(0)));
    EXPECT_EQ(n1->get(0)->getFrequency(1), 0);
    EXPECT_GT(w.getValueWeight(1), 0.0);
    const ZYRTriangularMatrix* sm = m.model.getDiscNumSimMatrix(0);
    // The similarity of value number 1, which is 2.0, to the members: one 1.0 and two 3.0. Both
    // lie one unit away, so s2 is 1 * 0.5 + 2 * 0.5 = 1.5 and the weight about 3 / 1.5 = 2.
    double s2 = 1 * sm->getElement(1, 0) + 2 * sm->getElement(1, 2);
    EXPECT_DOUBLE_EQ(w.getValueWeight(1), 3.0 / s2);
}

// One active continuous field: limits 0 and 10, 5 buckets, data from -5 to
// 15, distance unit 2.
struct ContinuousModel {
    ZYRNumericField field{"X", 8, ZYR_FT_CONTINUOUS};
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum{nullptr, 2};
    ZYRArray<ZYRNumericField*> conts = listOf<ZYRNumericField>({&field});
    ZYRArray<ZYRCategoricalField*> noCat{nullptr, 2};
    // Declared after the model, so it is destroyed first and its model pointer stays valid
    // throughout its life.
    std::unique_ptr<ZYRSSegment> seg;
    // Points into seg, which owns the distribution.
    ZYRSContinuousNumericDistribution* dist = nullptr;

    // global fills the field's statistics, from which the layout and later the value weights come;
    // members are the records of the segment. The default members fall into buckets 0, 1, 3, 5 and
    // 6, so there is one below and one above the limits.
    explicit ContinuousModel(int treatment,
                             const std::vector<double>& global = {-5.0, 1.0, 5.0, 9.0, 15.0},
                             const std::vector<double>& members = {-3.0, 1.0, 5.0, 9.0, 13.0}) {
        ZYRContinuousStatistics st(5, 2.0, 0.0, 10.0, ZYR_WU_ABSOLUTE);
        st.setFreqInFirstPass(1);
        for (double v : global) {
            st.update(v, 1, 1);
        }
        field.setStatistics(st);
        model.setFieldLists(conts, noNum, noCat, noNum, noNum, noCat);
        model.setDistanceUnits(doubles({2.0}), ZYRArray<double>(0.0, 2));
        // Set before calculateScoreBuckets, which has to run again whenever the treatment changes,
        // as a later test does.
        model.setOutlierTreatment(treatment);
        model.calculateScoreBuckets();
        model.calculateSimilarityMatrices();
        short rc = 0;
        seg = std::make_unique<ZYRSSegment>(rc, conts, noNum, noCat, noNum, noNum, noCat,
                                            &model.getContDistUnits(), &model.getDiscNumDistUnits(),
                                            &model);
        for (double v : members) {
            field.setValue(v);
            seg->addMember(conts, noNum, noCat, noNum, noNum, noCat);
        }
        ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
        ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
        ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
        seg->getDistributions(c1, n1, d1, c2, n2, d2);
        dist = c1->get(0);
    }
    // Calls the distribution directly and not scoreFor, so s and d come back without field weight,
    // threshold or doubling.
    short score(double x, double& s, double& d) {
        field.setValue(x);
        return dist->score(field, s, d, 0);
    }
};

// The segment has five members, two of them outside the limits. Each row gives a treatment and a
// value, and the test checks the return code and how many members were counted.
TEST(ZYRSSegment, ContinuousOutlierTreatments) {
    struct Row {
        int treatment;
        double x;
        short rc;
        double scoredTotal; // s + d
        double sameAs;      // the score equals that of this value (NaN: none)
    } rows[] = {
        {0, -4.0, 0, 5.0, NAN}, // every member can be similar
        {1, -4.0, 0, 5.0, NAN}, // outside members dissimilar
        {2, -4.0, 1, 0.0, NAN}, // field not scored
        {2, 5.0, 0, 3.0, NAN},  // outside members neither similar nor dissimilar
        {3, -4.0, 0, 5.0, 0.0}, // clamped to the lowest limit
        {3, 14.0, 0, 5.0, 10.0},
    };
    double sOutside0 = 0, sOutside1 = 0;
    for (const Row& r : rows) {
        ContinuousModel m(r.treatment);
        // Confirms that -3 and 13 really lie in the two outside buckets, as otherwise the rows
        // would test nothing.
        EXPECT_EQ(m.dist->getFrequency(0L), 1);
        EXPECT_EQ(m.dist->getFrequency(6L), 1);
        double s = -1, d = -1;
        EXPECT_EQ(m.score(r.x, s, d), r.rc) << r.treatment << " " << r.x;
        // s + d is the number of members taken into account: all 5, or 3 where the outside ones
        // are left out, or 0 where the field is not scored.
        EXPECT_NEAR(s + d, r.scoredTotal, 1e-9) << r.treatment << " " << r.x;
        // NaN is unequal to everything, itself included, so it has to be recognised with isnan.
        if (!std::isnan(r.sameAs)) {
            double s2 = 0, d2 = 0;
            m.score(r.sameAs, s2, d2);
            EXPECT_DOUBLE_EQ(s, s2) << r.treatment << " " << r.x;
        }
        if (r.x == -4.0 && r.treatment == 0) {
            sOutside0 = s;
        }
        if (r.x == -4.0 && r.treatment == 1) {
            sOutside1 = s;
        }
    }
    // With treatment 0 the member at -3 counts as similar to -4.
    EXPECT_GT(sOutside0, sOutside1 + 0.2);
}

TEST(ZYRSSegment, ContinuousWeightedSimilarityIsCappedByTheTotal) {
    // A rare value below the lowest limit carries a large weight. Weights
    // are built with bucket 0 scored, the segment's totals without it, so
    // the similar share of a value near -3 exceeds the segment's total.
    std::vector<double> global(20, 9.0);
    global.push_back(-5.0);
    struct Row {
        int type;
        std::vector<double> members;
    } rows[] = {{2, {-3.0, 9.0}}, {4, {-3.0, 9.0}}, {1, {-3.0}}, {3, {-3.0}}};
    for (const Row& r : rows) {
        ContinuousModel m(0, global, r.members);
        m.model.setWeightingTypes(types({r.type}), types({}), types({}));
        // Must run while treatment 0 is in force, so that bucket 0 takes part in the weights.
        m.model.calculateValueWeights();
        ZYRSContinuousNumericWeight* w = m.model.getContWeight(0);
        ASSERT_NE(w, nullptr);
        m.model.setOutlierTreatment(1);
        // From here on bucket 0 is not scored; the distribution built next calculates its totals
        // under this setting.
        m.model.calculateScoreBuckets();
        ZYRContinuousStatistics only(*m.dist);
        short rc = 0;
        ZYRSContinuousNumericDistribution weighted(rc, w, only, 2.0, 1);
        m.model.setOutlierTreatment(0);
        // Back to the first setting, so that the scoring below meets bucket 0 again, which the
        // stored totals lack.
        m.model.calculateScoreBuckets();
        double s = -1, d = -1;
        weighted.calcScoreValue(-4.0, s, d, 0);
        int prob = r.type == 2 || r.type == 4;
        // Types 2 and 4 are limited by the weighted total, types 1 and 3 by the total of the
        // information anti weights.
        double cap = prob ? weighted.getWeightedTotal() : weighted.getWeightedInfoAntiTotal();
        // Not checked for types 1 and 3: their only member lies in the bucket that the totals
        // leave out.
        if (prob) {
            EXPECT_GT(cap, 0.0);
        }
        // The similar share takes up the whole total, and the dissimilar rest is 0, not negative.
        EXPECT_EQ(d, 0.0) << r.type;
        EXPECT_DOUBLE_EQ(s, cap) << r.type;
    }
}

TEST(ZYRSSegment, ContinuousBucketWithoutRecordsHasNoWeight) {
    ContinuousModel m(0);
    m.model.setWeightingTypes(types({2}), types({}), types({}));
    m.model.calculateValueWeights();
    // The global statistics hold -5, 1, 5, 9 and 15: buckets 2 and 4 are
    // empty.
    ZYRSContinuousNumericWeight* w = m.model.getContWeight(0);
    for (long b : {2L, 4L}) {
        EXPECT_EQ(w->getValueWeight(b), 0.0) << b;
    }
    for (long b : {0L, 1L, 3L, 5L, 6L}) {
        // The outside buckets 0 and 6 hold -5 and 15 and are weighted like the inner ones that
        // have records.
        EXPECT_GT(w->getValueWeight(b), 0.0) << b;
    }
}

TEST(ZYRSSegment, GlobalSegmentFromStatistics) {
    CategoricalModel m;
    m.field.initStatistics();
    // The cast gives all entries one type; a bare nullptr among string literals would keep the
    // list's type from being deduced.
    for (const char* v : {"a", "a", "a", "b", static_cast<const char*>(nullptr)}) {
        m.field.setValue(v);
        m.field.updateStatistics();
    }
    m.model.setWeightingTypes(types({}), types({}), types({2}));
    // The weights are calculated before the global segment is built, because its distributions
    // fetch them from the model when they are constructed.
    m.model.calculateValueWeights();
    m.model.constructArraysOfStatistics();
    ASSERT_EQ(m.model.constructGlobalSegment(), 0);
    ZYRSSegment* g = m.model.getGlobalSegment();
    // The record without a value is counted here, although it has no part in the weights: these
    // divide by the 4 records that have one.
    EXPECT_EQ(g->getPopulation(), 5);
    EXPECT_EQ(m.model.getRecordTotal(), 5);
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    g->getDistributions(c1, n1, d1, c2, n2, d2);
    // The weighted total from the statistics: 3 x 4/3 + 1 x 4.
    EXPECT_DOUBLE_EQ(d1->get(0)->getWeightedTotal(), 8.0);
    EXPECT_EQ(d1->get(0)->getFrequency(0), 3);
}

} // namespace
