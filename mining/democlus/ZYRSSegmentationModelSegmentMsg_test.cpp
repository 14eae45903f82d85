// The segment payload of a parallel run: its sizes, segments that come back
// scoring as before, accumulators that add up to the segments of all
// members, damaged payloads, which change no segment, and the rogue records
// the master keeps from one pass to the next.
#include "mining/democlus/ZYRSSegment.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The second constructor argument is not an element count: the array starts empty and addAsLast
// gives it its length, so get(0) is the first item passed. Only the addresses are stored, and the
// items must outlive the list.
template <class T> ZYRArray<T*> listOf(std::initializer_list<T*> items) {
    ZYRArray<T*> l(nullptr, 2);
    for (T* t : items) {
        l.addAsLast(t);
    }
    return l;
}

ZYRArray<double> doubles(std::initializer_list<double> v) {
    ZYRArray<double> a(0.0, 4);
    for (double d : v) {
        a.addAsLast(d);
    }
    return a;
}

// Sends the messages of one test to a directory of its own and reads their numbers back.
// ZYRMsg::init sets the output for the whole process, so a test makes its Messages object before
// the first call that may report something.
class Messages {
public:
    Messages() {
        // mkdtemp writes the chosen name over the six X characters, so the template has to be a
        // writable array and not a string literal.
        char dir[] = "/tmp/zyrsegmsgXXXXXX";
        ivDir = mkdtemp(dir);
        ZYRMsg::init(nullptr, (ivDir + "/msg").c_str(), (ivDir + "/last").c_str(), 0,
                     (ivDir + "/trc").c_str());
    }
    ~Messages() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }
    // Gives the number of the latest message: lines that do not begin with a digit are skipped, a
    // later match overwrites an earlier one, and std::stol stops after the digits. Without a match
    // the result is 0.
    long last() const {
        std::ifstream in(ivDir + "/msg");
        std::string line;
        long n = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
                n = std::stol(line);
            }
        }
        return n;
    }

    std::string text() const {
        std::ifstream in(ivDir + "/msg");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string ivDir;
};

using Segments = std::vector<std::unique_ptr<ZYRSSegment>>;

// One model of each field kind active, and a supplementary continuous field:
// a categorical field of the values a, b, c, a discrete numeric field of
// 1, 2, 3 and continuous fields with 3 buckets of width 2 from 0 to 6.
struct Model {
    // The lists further down hold the addresses of this object's own fields, so two Model objects
    // have separate dictionaries, statistics and current values. One can therefore stand for the
    // sending task and another for the receiving one.
    ZYRCategoricalField cat{"C", 8, ZYR_FT_CATEGORICAL};
    ZYRNumericField num{"N", 8, ZYR_FT_DISCRETE_NUMERIC};
    ZYRNumericField x{"X", 8, ZYR_FT_CONTINUOUS};
    ZYRNumericField y{"Y", 8, ZYR_FT_CONTINUOUS};
    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> noNum{nullptr, 2};
    ZYRArray<ZYRCategoricalField*> noCat{nullptr, 2};
    ZYRArray<ZYRNumericField*> conts = listOf<ZYRNumericField>({&x});
    ZYRArray<ZYRNumericField*> nums = listOf<ZYRNumericField>({&num});
    ZYRArray<ZYRCategoricalField*> cats = listOf<ZYRCategoricalField>({&cat});
    ZYRArray<ZYRNumericField*> suppl = listOf<ZYRNumericField>({&y});

    explicit Model(int onlyContinuous = 0) {
        // The dictionary a, b, c, as every task holds it after the
        // statistics exchange.
        for (const char* v : {"a", "b", "c"}) {
            // Asking for the index right after setting the value gives a, b and c the indexes 0, 1
            // and 2, on which later checks such as r.c[0] - 'a' rely.
            cat.setValue(v);
            long index = 0;
            cat.getIndexValue(index);
        }
        ZYRArray<double> range = doubles({1.0, 2.0, 3.0});
        num.setValueRange(&range);
        for (ZYRNumericField* f : {&x, &y}) {
            // The five values put one count into each of the 3 buckets and one on either side of
            // them (-1 below 0, 7 above 6), which makes the 5 counters per continuous field that
            // the block sizes reckon with.
            ZYRContinuousStatistics st(3, 2.0, 0.0, 6.0, ZYR_WU_ABSOLUTE);
            st.setFreqInFirstPass(1);
            for (double v : {-1.0, 1.0, 3.0, 5.0, 7.0}) {
                st.update(v, 1, 1);
            }
            f->setStatistics(st);
        }
        // One distance unit goes with each active continuous and each active discrete numeric
        // field; the categorical field has none. X alone therefore gets an empty second list, in
        // step with its empty field lists.
        if (onlyContinuous) {
            model.setFieldLists(conts, noNum, noCat, noNum, noNum, noCat);
            model.setDistanceUnits(doubles({2.0}), ZYRArray<double>(0.0, 2));
        } else {
            model.setFieldLists(conts, nums, cats, suppl, noNum, noCat);
            model.setDistanceUnits(doubles({2.0}), doubles({1.0}));
        }
        model.calculateScoreBuckets();
        model.calculateSimilarityMatrices();
    }
    // Makes an empty segment for the model's current field lists, to be used as global segment,
    // accumulator or expected result. The constructor gets the model and its distance units by
    // address, so the segment should not outlive its Model.
    std::unique_ptr<ZYRSSegment> segment() {
        short rc = 0;
        auto s = std::make_unique<ZYRSSegment>(
            rc, model.ivActContFields, model.ivActDiscNumFields, model.ivActDiscNonFields,
            model.ivSupplContFields, model.ivSupplDiscNumFields, model.ivSupplDiscNonFields,
            &model.getContDistUnits(), &model.getDiscNumDistUnits(), &model);
        EXPECT_EQ(rc, 0);
        return s;
    }
    // Records are not passed as arguments: addMember, subMember and scoreFor get the field objects
    // and work with their current values. A call of this method for the right record must
    // therefore come directly before each of them.
    void set(const char* c, double n, double xv, double yv) {
        cat.setValue(c);
        num.setValue(n);
        x.setValue(xv);
        y.setValue(yv);
    }
    void add(ZYRSSegment& s, const char* c, double n, double xv, double yv) {
        set(c, n, xv, yv);
        // ASSERT_EQ returns from the enclosing function, which has to be void for that; a failure
        // ends this method while the calling test runs on.
        ASSERT_EQ(s.addMember(model.ivActContFields, model.ivActDiscNumFields,
                              model.ivActDiscNonFields, model.ivSupplContFields,
                              model.ivSupplDiscNumFields, model.ivSupplDiscNonFields),
                  0);
    }
    std::vector<char> pack(const Segments& list) {
        // Works the length out independently of the model. Two segments of the full model take 2 x
        // 324 + 4 + 1100 + 8 x 3 = 1776 bytes. Supplementary fields lengthen the blocks but add no
        // 8 bytes of their own, and an empty list needs just the 4 bytes of the count.
        const long n = list.empty() ? 4
                                    : static_cast<long>(list.size()) * blockLen() + 4 + 1100 +
                                          8 * model.ivActContFields.numberOfElements() +
                                          8 * model.ivActDiscNumFields.numberOfElements() +
                                          8 * model.ivActDiscNonFields.numberOfElements();
        // The filling makes a byte that packSegmentMsg leaves unwritten show up when payloads are
        // compared.
        std::vector<char> out(static_cast<size_t>(n), 'x');
        EXPECT_EQ(model.packSegmentMsg(out.data(), n, list), 0);
        return out;
    }
    std::vector<char> packModel() {
        // Here the model supplies the length, so a comparison with the result of pack also holds
        // its formula against the one written out there.
        std::vector<char> out(static_cast<size_t>(model.computeSegmentMsgLen()), 'x');
        EXPECT_EQ(
            model.packSegmentMsg(out.data(), static_cast<long>(out.size()), model.getSegments()),
            0);
        return out;
    }
    // Block size of the full model: population, N (8 + 4 x 4), C (4 x 4),
    // X and Y (40 + 20 x 5 each).
    long blockLen() const {
        // This gives 324 bytes for the full model and 144 for X alone. An active discrete numeric
        // field is taken as the sign of the full model, so any other mix of fields needs its own
        // sum here.
        return model.ivActDiscNumFields.numberOfElements() > 0 ? 4 + 24 + 16 + 140 + 140 : 144;
    }
    double score(ZYRSSegment& s, const char* c, double n, double xv) {
        set(c, n, xv, 0.0);
        double sc = 0.0, pro = 0.0;
        int valid = 0;
        EXPECT_EQ(s.scoreFor(model.ivActContFields, model.ivActDiscNumFields,
                             model.ivActDiscNonFields, sc, pro, valid),
                  0);
        return sc;
    }
};

// The offsets at which two payloads differ, for a readable failure.
std::vector<size_t> differences(const std::vector<char>& a, const std::vector<char>& b) {
    std::vector<size_t> out;
    // The loop runs to the end of the longer payload, and offsets past the end of the shorter one
    // count as different. The size checks come first in the condition so that neither vector is
    // read beyond its end.
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
            out.push_back(i);
        }
    }
    return out;
}

struct Member {
    const char* c;
    double n;
    double x;
    double y;
};

// In these records "a" occurs twice, X adds up to 1.0 + 1.5 + 0.5 = 3.0 and Y to 5.0 + 4.0 + 6.5 =
// 15.5; the 6.5 lies above the highest limit 6.
const std::vector<Member> cvFirst = {{"a", 1, 1.0, 5.0}, {"a", 2, 1.5, 4.0}, {"b", 1, 0.5, 6.5}};
// The Y value -1.0 lies below the lowest limit 0. All X and Y values are multiples of 0.5, so
// their sums are exact in binary and do not depend on the order of adding, which a comparison byte
// by byte needs.
const std::vector<Member> cvSecond = {{"c", 3, 5.0, 1.0}, {"b", 3, 4.5, -1.0}};

} // namespace

TEST(ZYRSSegmentationModelSegmentMsg, SizesAndEmptyPayload) {
    Messages log;
    Model m(1);
    // One continuous field of 3 buckets: K = 5, block 4 + 40 + 20 x 5.
    m.model.addSegment(m.segment());
    m.model.addSegment(m.segment());
    // The sum is 2 x 144 for the blocks, 4 for the count, 1100, and 8 for the one active field.
    EXPECT_EQ(m.model.computeSegmentMsgLen(), 1400);
    std::vector<char> p = m.packModel();
    ASSERT_EQ(p.size(), 1400u);
    // The count fills the first 4 bytes with the highest byte first, so two segments read 0, 0, 0,
    // 2.
    EXPECT_EQ(p[3], 2);
    // The blocks end at offset 292. The 1108 bytes after them must have been cleared, since
    // packModel filled the buffer with 'x'.
    for (size_t i = 4 + 2 * 144; i < p.size(); ++i) {
        ASSERT_EQ(p[i], 0) << i;
    }
    std::vector<char> small(100);
    EXPECT_EQ(m.model.packSegmentMsg(small.data(), 100, Segments{}), 0);
    EXPECT_EQ(std::vector<char>(small.begin(), small.begin() + 4), std::vector<char>(4, 0));
    // The empty payload keeps the segments, as master and as slave.
    EXPECT_EQ(m.model.unpackSegmentMsg(small.data(), 4, 1, 1), 1);
    // The last argument chooses between replacing the segments (1) and adding to them (0). The
    // result 1 tells an empty payload apart from one that was taken in (0) and one that was
    // refused (-2).
    EXPECT_EQ(m.model.unpackSegmentMsg(small.data(), 4, 1, 0), 1);
    EXPECT_EQ(m.model.getNumberOfSegments(), 2);
    // One byte less than the 1400 that two segments need is refused.
    EXPECT_EQ(m.model.packSegmentMsg(p.data(), 1399, m.model.getSegments()), -2);
    Segments one;
    one.push_back(m.segment());
    // One segment needs 4 + 144 + 1100 + 8 = 1256 bytes, and this length is 1255.
    EXPECT_EQ(m.model.packSegmentMsg(p.data(), 4 + 144 + 1107, one), -2);
}

TEST(ZYRSSegmentationModelSegmentMsg, BroadcastReplacesTheSegmentsWithEqualOnes) {
    Messages log;
    Model m;
    auto s1 = m.segment();
    auto s2 = m.segment();
    for (const Member& r : cvFirst) {
        m.add(*s1, r.c, r.n, r.x, r.y);
    }
    for (const Member& r : cvSecond) {
        m.add(*s2, r.c, r.n, r.x, r.y);
    }
    m.model.addSegment(std::move(s1));
    m.model.addSegment(std::move(s2));
    EXPECT_EQ(m.model.computeSegmentMsgLen(), 2 * m.blockLen() + 4 + 1100 + 8 * 3);
    const double before0 = m.score(*m.model.getSegment(0), "a", 1, 1.0);
    const double before1 = m.score(*m.model.getSegment(1), "a", 1, 1.0);
    std::vector<char> p = m.packModel();
    // A slave holding one segment of its own takes both.
    Model slave;
    // If the payload were appended to this segment, the slave would end with 3; the 2 checked
    // below shows that its own segment has gone.
    slave.model.addSegment(slave.segment());
    ASSERT_EQ(slave.model.unpackSegmentMsg(p.data(), static_cast<long>(p.size()), 0, 1), 0);
    ASSERT_EQ(slave.model.getNumberOfSegments(), 2);
    EXPECT_EQ(slave.model.getSegment(0)->getPopulation(), 3);
    EXPECT_EQ(slave.model.getSegment(1)->getPopulation(), 2);
    // Packing again must give the same bytes, which covers every count and sum in the payload, not
    // just the few looked at below.
    EXPECT_EQ(slave.packModel(), p);
    EXPECT_DOUBLE_EQ(slave.score(*slave.model.getSegment(0), "a", 1, 1.0), before0);
    EXPECT_DOUBLE_EQ(slave.score(*slave.model.getSegment(1), "a", 1, 1.0), before1);
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    // The call fills in the active lists first (continuous, discrete numeric, categorical) and
    // then the supplementary ones in the same order.
    slave.model.getSegment(0)->getDistributions(c1, n1, d1, c2, n2, d2);
    // From the three records of cvFirst: "a" (index 0) occurs twice and the number 2 (index 1)
    // once. The argument 4l is a bucket number: with 3 buckets, number 4 counts what lies above
    // the highest limit, here the Y value 6.5.
    EXPECT_EQ(d1->get(0)->getFrequency(0), 2);
    EXPECT_EQ(n1->get(0)->getFrequency(1), 1);
    EXPECT_DOUBLE_EQ(c1->get(0)->getValuesSum(), 3.0);
    EXPECT_DOUBLE_EQ(c2->get(0)->getValuesSum(), 15.5);
    EXPECT_EQ(c2->get(0)->getFrequency(4l), 1);
}

TEST(ZYRSSegmentationModelSegmentMsg, AccumulatorsAddUpToTheSegmentOfAllMembers) {
    Messages log;
    Model m;
    // Global segment 0 holds the first members, the accumulators add the
    // second ones to it and leave segment 1 as it is.
    auto g0 = m.segment();
    auto g1 = m.segment();
    // This segment takes in all five records directly and is the yardstick for the segment that
    // gets three of them directly and two through the payload.
    auto all = m.segment();
    for (const Member& r : cvFirst) {
        m.add(*g0, r.c, r.n, r.x, r.y);
        m.add(*all, r.c, r.n, r.x, r.y);
    }
    m.add(*g1, "c", 3, 5.5, 2.0);
    // There is one accumulator for each global segment, in the same order. The second stays empty,
    // as its block is still needed to keep the positions in step.
    Segments acc;
    acc.push_back(m.segment());
    acc.push_back(m.segment());
    for (const Member& r : cvSecond) {
        m.add(*acc[0], r.c, r.n, r.x, r.y);
        m.add(*all, r.c, r.n, r.x, r.y);
    }
    Segments expected;
    expected.push_back(std::move(all));
    expected.push_back(m.segment());
    m.add(*expected[1], "c", 3, 5.5, 2.0);
    m.model.addSegment(std::move(g0));
    m.model.addSegment(std::move(g1));
    std::vector<char> p = m.pack(acc);
    ASSERT_EQ(m.model.unpackSegmentMsg(p.data(), static_cast<long>(p.size()), 2, 0), 0);
    // Segment 0 goes from 3 to 3 + 2 = 5 members, segment 1 stays at 1 + 0.
    EXPECT_EQ(m.model.getSegment(0)->getPopulation(), 5);
    EXPECT_EQ(m.model.getSegment(1)->getPopulation(), 1);
    EXPECT_EQ(differences(m.packModel(), m.pack(expected)), std::vector<size_t>());
    EXPECT_DOUBLE_EQ(m.score(*m.model.getSegment(0), "b", 3, 4.0),
                     m.score(*expected[0], "b", 3, 4.0));
    // Empty accumulators (population 0) change nothing.
    Segments none;
    none.push_back(m.segment());
    none.push_back(m.segment());
    std::vector<char> before = m.packModel();
    std::vector<char> q = m.pack(none);
    // The result is 0 and not 1: two blocks with nothing in them are still a payload to be taken
    // in, unlike a count of 0.
    ASSERT_EQ(m.model.unpackSegmentMsg(q.data(), static_cast<long>(q.size()), 1, 0), 0);
    EXPECT_EQ(differences(m.packModel(), before), std::vector<size_t>());
}

TEST(ZYRSSegmentationModelSegmentMsg, DamagedPayloadsChangeNoSegment) {
    Messages log;
    Model m;
    auto s = m.segment();
    for (const Member& r : cvFirst) {
        m.add(*s, r.c, r.n, r.x, r.y);
    }
    m.model.addSegment(std::move(s));
    const std::vector<char> good = m.packModel();
    // Each refusal has to give -2, report message 3139 and leave the packed model equal to the
    // bytes taken beforehand. With read set to 0 the message file is not looked at, while the
    // other checks still run.
    auto refused = [&](const std::vector<char>& p, long length, int replace, int read = 1) {
        short rc = m.model.unpackSegmentMsg(p.data(), length, 1, replace);
        EXPECT_EQ(rc, -2);
        if (read) {
            EXPECT_EQ(log.last(), 3139);
        }
        EXPECT_EQ(m.model.getNumberOfSegments(), 1);
        EXPECT_EQ(m.packModel(), good);
    };
    // One segment takes 324 + 4 + 1100 + 24 = 1452 bytes, so the cuts run from 1 to 1451 and also
    // end inside the count itself. Only the stated length is cut; the buffer stays whole, so the
    // refusal must come from the length.
    for (long cut = 1; cut < static_cast<long>(good.size()); ++cut) {
        // The message file is read now and then: it grows with every cut.
        refused(good, cut, 1, cut % 64 == 1);
        refused(good, cut, 0, cut % 64 == 2);
    }
    // Two accumulator blocks for one global segment.
    Segments two;
    two.push_back(m.segment());
    two.push_back(m.segment());
    std::vector<char> p = m.pack(two);
    // Length and count agree in this payload. It is refused for adding because there is no second
    // segment to add to, whereas a replacing call may bring more segments than the receiver holds.
    refused(p, static_cast<long>(p.size()), 0);
    // A negative frequency: the first value of C, after the population and N.
    std::vector<char> bad = good;
    // The offset skips the count (4), the population (4) and N (24), which gives 32.
    const size_t at = 4 + 4 + 24;
    // This is the highest byte of a 4-byte number. The frequency 2 of "a" becomes 0xff000002,
    // which is -16777214; added to the 2 already in the segment it still stays far below 0, so
    // both modes must refuse it.
    bad[at] = static_cast<char>(0xff);
    refused(bad, static_cast<long>(bad.size()), 1);
    refused(bad, static_cast<long>(bad.size()), 0);
    // A negative count.
    bad = good;
    // Setting the top bit turns the segment count 1 into a negative number.
    bad[0] = static_cast<char>(0x80);
    refused(bad, static_cast<long>(bad.size()), 1);
}

TEST(ZYRSSegmentationModelSegmentMsg, ValuesAddedLaterTravelOutOfRange) {
    Messages log;
    Model m;
    m.model.addSegment(m.segment());
    // The length is taken while the dictionary still holds three values, to be compared after the
    // fourth has entered.
    const long length = m.model.computeSegmentMsgLen();
    // "d" enters the open dictionary during a pass on this task only.
    auto acc = m.segment();
    m.add(*acc, "d", 2, 3.0, 3.0);
    m.add(*acc, "a", 2, 3.0, 3.0);
    // Had "d" received a counter of its own, the block would have grown by 4 bytes and the
    // receiver, which reckons with three values, would read the rest at the wrong offsets.
    EXPECT_EQ(m.model.computeSegmentMsgLen(), length);
    Segments list;
    list.push_back(std::move(acc));
    std::vector<char> p = m.pack(list);
    ASSERT_EQ(static_cast<long>(p.size()), length);
    ASSERT_EQ(m.model.unpackSegmentMsg(p.data(), length, 3, 0), 0);
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    m.model.getSegment(0)->getDistributions(c1, n1, d1, c2, n2, d2);
    // Both records count in the population: "a" under its index 0, and "d" as out of range, since
    // the payload has no place for its own counter.
    EXPECT_EQ(m.model.getSegment(0)->getPopulation(), 2);
    EXPECT_EQ(d1->get(0)->getFrequency(0), 1);
    EXPECT_EQ(d1->get(0)->getOutOfRangeFrequency(), 1);
    // Other field lists take the layout anew: X alone, one segment.
    m.model.setFieldLists(m.conts, m.noNum, m.noCat, m.noNum, m.noNum, m.noCat);
    EXPECT_EQ(m.model.computeSegmentMsgLen(), 144 + 4 + 1100 + 8);
}

TEST(ZYRSSegmentationModelRogues, StoredRecordComesBackWithItsSegment) {
    Messages log;
    // A closed categorical dictionary beside the model's fields: its value
    // outside the dictionary must come back as that value.
    ZYRCategoricalField closed("K", 8, ZYR_FT_CATEGORICAL);
    char p[] = "p";
    char q[] = "q";
    ZYRArray<char*> range(nullptr, 2);
    range.addAsLast(p);
    range.addAsLast(q);
    closed.setValueRange(&range);
    Model m;
    ZYRArray<ZYRCategoricalField*> cats = listOf<ZYRCategoricalField>({&m.cat});
    ZYRArray<ZYRCategoricalField*> suppl = listOf<ZYRCategoricalField>({&closed});
    // The lists are set again so that the closed field takes part as a supplementary one; without
    // this, the model would neither store nor restore its value.
    m.model.setFieldLists(m.conts, m.nums, cats, m.suppl, m.noNum, suppl);
    struct Row {
        const char* c;
        double n;
        const char* k;
    };
    // A value outside the discrete numeric range (9) and outside the closed
    // dictionary ("z"); missing categorical values.
    const Row rows[] = {{"b", 2, "q"}, {"c", 9, "z"}, {nullptr, 1, nullptr}};
    for (const Row& r : rows) {
        // This sets the four fields of the model only, so the closed field has to be set
        // separately.
        m.set(r.c, r.n, 1.5, 4.0);
        closed.setValue(r.k);
        ZYRSSegmentationModel::RogueRecord stored;
        m.model.putRogueInList(stored);
        // putRogueInList enters a segment number too, as the second record shows further down, so
        // the number wanted here is assigned after the call.
        stored.segment = 4;
        // Another record in the fields, then the stored one back.
        m.set("a", 3, 5.0, 0.5);
        // Every field now differs from the stored record, so the values checked below cannot be
        // left over from before.
        closed.setValue("p");
        // Restoring a record gives its segment as the result and also makes it the model's best
        // index, from which the next putRogueInList takes it.
        EXPECT_EQ(m.model.getRogueFromList(stored), 4);
        EXPECT_EQ(m.model.getBestIndex(), 4);
        ZYRSSegmentationModel::RogueRecord again;
        m.model.putRogueInList(again);
        EXPECT_EQ(again.segment, 4);
        EXPECT_EQ(again.indexes, stored.indexes);
        EXPECT_EQ(again.reals, stored.reals);
        EXPECT_EQ(again.texts, stored.texts);
        double v = 0.0;
        EXPECT_EQ(m.num.getRealValue(v), 1);
        EXPECT_EQ(v, r.n);
        EXPECT_EQ(m.x.getRealValue(v), 1);
        EXPECT_EQ(v, 1.5);
        // A value outside the range has index -1 and a missing one -2. In range, the index is the
        // position: 2 gives 1 and 1 gives 0; the 9 gives -1.
        EXPECT_EQ(m.num.getIndexValue(), r.n == 9 ? -1 : static_cast<long>(r.n) - 1);
        EXPECT_EQ(m.cat.getIndexValue(), r.c == nullptr ? -2 : r.c[0] - 'a');
        EXPECT_EQ(closed.getIndexValue(), r.k == nullptr ? -2 : r.k[0] == 'z' ? -1 : 1);
        // The index -1 says only that the value is unknown, so the text itself must have been
        // stored for "z" to come back.
        if (r.k != nullptr && r.k[0] == 'z') {
            EXPECT_STREQ(closed.getStringValue(), "z");
        }
    }
}

TEST(ZYRSSegmentationModelSegmentMsg, MovedRecordsTravelAsChanges) {
    Messages log;
    Model m;
    // The counterpart of add. Applied to an empty segment it leaves counts of -1, which is how an
    // accumulator states that a record has left.
    auto take = [&](ZYRSSegment& s, const Member& r) {
        m.set(r.c, r.n, r.x, r.y);
        ASSERT_EQ(s.subMember(m.model.ivActContFields, m.model.ivActDiscNumFields,
                              m.model.ivActDiscNonFields, m.model.ivSupplContFields,
                              m.model.ivSupplDiscNumFields, m.model.ivSupplDiscNonFields),
                  0);
    };
    // Reads the global segments of the model, not the accumulators; value is the dictionary index,
    // so 0 stands for "a".
    auto catFrequency = [&](long segment, long value) {
        ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
        ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
        ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
        m.model.getSegment(segment)->getDistributions(c1, n1, d1, c2, n2, d2);
        return d1->get(0)->getFrequency(value);
    };
    auto g0 = m.segment();
    for (const Member& r : cvFirst) {
        m.add(*g0, r.c, r.n, r.x, r.y);
    }
    auto g1 = m.segment();
    m.add(*g1, "c", 3, 5.5, 2.0);
    m.model.addSegment(std::move(g0));
    m.model.addSegment(std::move(g1));
    // The first record moves from segment 0 to segment 1 on a slave: its
    // accumulators take it out of 0 (counts -1) and add it to 1.
    Segments moved;
    moved.push_back(m.segment());
    moved.push_back(m.segment());
    take(*moved[0], cvFirst[0]);
    m.add(*moved[1], cvFirst[0].c, cvFirst[0].n, cvFirst[0].x, cvFirst[0].y);
    std::vector<char> p = m.pack(moved);
    ASSERT_EQ(m.model.unpackSegmentMsg(p.data(), static_cast<long>(p.size()), 1, 0), 0);
    // Segment 0 goes from 3 to 3 - 1 = 2 members and segment 1 from 1 to 1 + 1 = 2.
    EXPECT_EQ(m.model.getSegment(0)->getPopulation(), 2);
    EXPECT_EQ(m.model.getSegment(1)->getPopulation(), 2);
    EXPECT_EQ(catFrequency(0, 0), 1); // "a" once more in segment 0
    EXPECT_EQ(catFrequency(1, 0), 1); // and now in segment 1
    // Taking out two more "a" records than segment 0 holds would leave a
    // negative count: refused, nothing changes.
    const std::vector<char> before = m.packModel();
    Segments tooMany;
    tooMany.push_back(m.segment());
    // Segment 0 is down to one "a", so taking out both "a" records would lead to 1 - 2 = -1.
    take(*tooMany[0], cvFirst[0]);
    take(*tooMany[0], cvFirst[1]);
    std::vector<char> q = m.pack(tooMany);
    EXPECT_EQ(m.model.unpackSegmentMsg(q.data(), static_cast<long>(q.size()), 2, 0), -2);
    EXPECT_EQ(log.last(), 3139);
    EXPECT_EQ(m.packModel(), before);
    // A broadcast never carries negative counts.
    EXPECT_EQ(m.model.unpackSegmentMsg(q.data(), static_cast<long>(q.size()), 0, 1), -2);
    EXPECT_EQ(m.model.getNumberOfSegments(), 2);
}
