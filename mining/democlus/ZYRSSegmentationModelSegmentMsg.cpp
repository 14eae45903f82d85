// The segment payload of a parallel clustering run: the master's segments
// broadcast to the slaves and each task's accumulators sent to the master.
// Every block carries one segment's population and the frequencies and sums
// of its distributions; the sizes come from the receiver's own fields, which
// all tasks share after the statistics exchange.
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/fields/ZYRNumericField.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/democlus/ZYRSSegmentationModel.h"
#include "mining/pmsg/ZYRPWire.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns segments into a flat byte message and such a message back into segments. packSegmentMsg
// writes a count, one block of fixed size per segment and a zero-filled trailer. unpackSegmentMsg
// reads the blocks into plain Block values, then either rebuilds the segment list or adds the
// blocks to the segments already there. Both take the block layout from segmentMsgSizes, whose
// cached counts must agree between sender and receiver, because the message itself carries no
// sizes. segmentFromBlock makes a segment from a block through temporary statistics objects.
constexpr long cvBadPeerData = 3139;
constexpr long cvTrailerBase = 1100;

// One discrete distribution in plain form. anti is filled for numeric fields only; for categorical
// fields it stays 0 and does not travel.
struct DiscPart {
    double anti = 0.0;
    std::vector<long> freq;
    long outOfRange = 0;
};

// One continuous distribution in plain form. The three vectors always have one entry per bucket
// each; addCont relies on this when it indexes all of them by the size of freq.
struct ContPart {
    double anti = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double sum = 0.0;
    double squares = 0.0;
    std::vector<long> freq;
    std::vector<double> bucketSums;
    std::vector<double> bucketSquares;
};

// One segment in plain form. Entry i of each vector belongs to field i of the matching field list,
// which is how segmentFromBlock pairs them again.
struct Block {
    long population = 0;
    std::vector<DiscPart> actNum, actCat, supNum, supCat;
    std::vector<ContPart> actCont, supCont;
};

// The number of values a discrete field's block carries: its dictionary, or
// where it has none the values that the field's statistics know.
long valuesOf(const ZYRField* f) {
    // The dictionary goes before the statistics, so the count can exceed the frequencies that a
    // segment holds; discFrom fills the gap with zeros. A field with neither gives 0, and its
    // block then carries no frequencies, just the out-of-range count and, for a numeric field, the
    // real value.
    if (f->getHashTable() != nullptr) {
        return f->getHashTable()->getCount();
    }
    const ZYRDiscreteStatistics* st = f->getDiscreteStatistics();
    return st != nullptr && st->getFrequencies() != nullptr
               ? st->getFrequencies()->numberOfElements()
               : 0;
}

// Buckets 0 to n + 1 of a continuous field's histogram.
long bucketsOf(const ZYRNumericField* f) {
    const ZYRContinuousStatistics* st = f->getContinuousStatistics();
    // A field with 10 buckets gives 12. One without statistics still gives 2, so its part of the
    // block is never empty.
    return (st != nullptr ? st->getNumberOfBuckets() : 0) + 2;
}

template <class F> std::vector<long> sizes(const ZYRArray<F*>& l, long (*of)(const F*)) {
    std::vector<long> out;
    for (long i = 0; i < l.numberOfElements(); ++i) {
        out.push_back(of(l.get(i)));
    }
    return out;
}

// sizes takes a pointer to a function of the exact field type, and a pointer to valuesOf, which
// takes the base type, does not convert to that. Hence this wrapper and the next one.
long numericValues(const ZYRNumericField* f) {
    return valuesOf(f);
}
long categoricalValues(const ZYRCategoricalField* f) {
    return valuesOf(f);
}

// The value counts V of the discrete fields and the bucket counts K of the
// continuous fields, by field list.
struct Layout {
    std::vector<long> vNum, vCat, vSNum, vSCat, kCont, kSCont;
};

// `flat` opens with the six list lengths, which equal `n`.
Layout layoutFrom(const std::vector<long>& flat, const long (&n)[6]) {
    // With n = {2, 1, 0, 0, 1, 0} and flat = {2, 1, 0, 0, 1, 0, 3, 4, 2, 12}, reading starts at
    // entry 6 and gives vNum {3, 4}, vCat {2} and kCont {12}; the other lists stay empty. The
    // order of parts has to be the order in which segmentMsgSizes appends the sizes.
    Layout l;
    std::vector<long>* parts[6] = {&l.vNum, &l.vCat, &l.vSNum, &l.vSCat, &l.kCont, &l.kSCont};
    size_t at = 6;
    for (int p = 0; p < 6; ++p) {
        for (long i = 0; i < n[p]; ++i) {
            parts[p]->push_back(flat[at++]);
        }
    }
    return l;
}

// Bytes for one field list: a fixed part per field plus a part per value. For counts {3, 2} with
// 12 and 4 this is (12 + 12) + (12 + 8) = 44.
long sum(const std::vector<long>& v, long each, long perValue) {
    long out = 0;
    for (long x : v) {
        out += each + perValue * x;
    }
    return out;
}

// Values beyond the announced count, added to a dictionary after the
// statistics exchange, travel in the out-of-range count.
DiscPart discFrom(const ZYRDiscreteStatistics& st, double anti, long v) {
    DiscPart p;
    p.anti = anti;
    p.outOfRange = st.getOutOfRangeFrequency();
    const ZYRArray<long>* f = st.getFrequencies();
    const long have = f != nullptr ? f->numberOfElements() : 0;
    // The result always has exactly v frequencies, whatever the distribution holds. With v = 2,
    // frequencies {5, 3, 2, 1} and an out-of-range count of 1, it becomes {5, 3} and 1 + 2 + 1 =
    // 4, so the total of 12 is kept. With fewer than v frequencies, the rest are zeros.
    for (long j = 0; j < v; ++j) {
        p.freq.push_back(j < have ? f->get(j) : 0);
    }
    for (long j = v; j < have; ++j) {
        p.outOfRange += f->get(j);
    }
    return p;
}

ContPart contFrom(const ZYRSContinuousNumericDistribution& d, long k) {
    ContPart p;
    p.anti = d.getWeightedInfoAntiTotal();
    p.minimum = d.getMinimum();
    p.maximum = d.getMaximum();
    p.sum = d.getValuesSum();
    p.squares = d.getSquaresSum();
    // A distribution that lacks one of its bucket arrays sends zeros in its place, since the block
    // length allows for all k buckets in any case.
    for (long b = 0; b < k; ++b) {
        p.freq.push_back(d.getFrequencies() != nullptr ? d.getFrequency(b) : 0);
        p.bucketSums.push_back(d.getBucketValuesSums() != nullptr ? d.getValuesSum(b) : 0.0);
        p.bucketSquares.push_back(d.getBucketSquaresSums() != nullptr ? d.getSquaresSum(b) : 0.0);
    }
    return p;
}

// getDisc must be called with the same withReal for the same field list; otherwise each value
// after this point would be read 8 bytes off.
void putDisc(ZYRPWireWriter& w, const DiscPart& p, int withReal) {
    if (withReal) {
        w.putDouble(p.anti);
    }
    for (long f : p.freq) {
        w.putInt32(static_cast<int32_t>(f));
    }
    w.putInt32(static_cast<int32_t>(p.outOfRange));
}

void putCont(ZYRPWireWriter& w, const ContPart& p) {
    w.putDouble(p.anti);
    w.putDouble(p.minimum);
    w.putDouble(p.maximum);
    w.putDouble(p.sum);
    w.putDouble(p.squares);
    for (long f : p.freq) {
        w.putInt32(static_cast<int32_t>(f));
    }
    // Sums and squares alternate bucket by bucket, after all the frequencies. getCont reads in the
    // same two loops, so the order may change only on both sides together.
    for (size_t b = 0; b < p.bucketSums.size(); ++b) {
        w.putDouble(p.bucketSums[b]);
        w.putDouble(p.bucketSquares[b]);
    }
}

// Accumulators (signed) carry the changes of a pass: in score mode 2 a record
// that moves leaves its former segment, so their counts may be negative; the
// merged segment may not.
bool getDisc(ZYRPWireReader& r, DiscPart& p, long v, int withReal, int signedCounts) {
    // The numeric fields' real value is read first, as putDisc wrote it. On a false return p may
    // be partly filled, and the caller has to drop it.
    if (withReal && r.getDouble(p.anti) < 0) {
        return false;
    }
    for (long j = 0; j < v; ++j) {
        int32_t f = 0;
        if (r.getInt32(f) < 0 || (f < 0 && !signedCounts)) {
            return false;
        }
        p.freq.push_back(f);
    }
    int32_t o = 0;
    if (r.getInt32(o) < 0 || (o < 0 && !signedCounts)) {
        return false;
    }
    p.outOfRange = o;
    return true;
}

bool getCont(ZYRPWireReader& r, ContPart& p, long k, int signedCounts) {
    if (r.getDouble(p.anti) < 0 || r.getDouble(p.minimum) < 0 || r.getDouble(p.maximum) < 0 ||
        r.getDouble(p.sum) < 0 || r.getDouble(p.squares) < 0) {
        return false;
    }
    for (long b = 0; b < k; ++b) {
        int32_t f = 0;
        if (r.getInt32(f) < 0 || (f < 0 && !signedCounts)) {
            return false;
        }
        p.freq.push_back(f);
    }
    for (long b = 0; b < k; ++b) {
        double s = 0.0, q = 0.0;
        if (r.getDouble(s) < 0 || r.getDouble(q) < 0) {
            return false;
        }
        p.bucketSums.push_back(s);
        p.bucketSquares.push_back(q);
    }
    return true;
}

// Applied to the merged result, not to the incoming changes: 5 and -2 give 3, which passes, while
// 1 and -2 give -1, which does not.
bool nonNegative(const DiscPart& p) {
    return p.outOfRange >= 0 &&
           std::all_of(p.freq.begin(), p.freq.end(), [](long f) { return f >= 0; });
}

bool nonNegative(const ContPart& p) {
    return std::all_of(p.freq.begin(), p.freq.end(), [](long f) { return f >= 0; });
}

void addDisc(DiscPart& to, const DiscPart& from) {
    to.anti += from.anti;
    to.outOfRange += from.outOfRange;
    // Both sides come from the same layout and so have the same length. The double bound keeps the
    // loop inside the shorter vector should that ever change.
    for (size_t j = 0; j < to.freq.size() && j < from.freq.size(); ++j) {
        to.freq[j] += from.freq[j];
    }
}

long valuesIn(const ContPart& p) {
    long n = 0;
    for (long f : p.freq) {
        n += f;
    }
    return n;
}

// The minimum and maximum of a side that holds no value mean nothing: an
// empty accumulator must not widen the segment's range.
void addCont(ContPart& to, const ContPart& from) {
    // Both totals are taken before the frequencies are added below; afterwards the receiving side
    // could no longer be recognised as having been empty.
    const long toValues = valuesIn(to);
    const long fromValues = valuesIn(from);
    if (toValues == 0 && fromValues > 0) {
        // The range is taken over whole here. An empty side with 0 and 0 that receives 2 to 7
        // becomes 2 to 7, where std::min would have left a minimum of 0.
        to.minimum = from.minimum;
        to.maximum = from.maximum;
    } else if (fromValues > 0) {
        // The range can only grow: 2 to 7 and 4 to 9 give 2 to 9. Negative counts, from records
        // that left the segment, do not narrow it.
        to.minimum = std::min(to.minimum, from.minimum);
        to.maximum = std::max(to.maximum, from.maximum);
    }
    to.anti += from.anti;
    to.sum += from.sum;
    to.squares += from.squares;
    for (size_t b = 0; b < to.freq.size() && b < from.freq.size(); ++b) {
        to.freq[b] += from.freq[b];
        to.bucketSums[b] += from.bucketSums[b];
        to.bucketSquares[b] += from.bucketSquares[b];
    }
}

ZYRArray<long> longs(const std::vector<long>& v) {
    // The added 1 keeps the second argument above zero when the vector is empty, as it is for a
    // field without values.
    ZYRArray<long> a(0, static_cast<long>(v.size()) + 1);
    for (long x : v) {
        a.addAsLast(x);
    }
    return a;
}

ZYRArray<double> reals(const std::vector<double>& v) {
    ZYRArray<double> a(0.0, static_cast<long>(v.size()) + 1);
    for (double x : v) {
        a.addAsLast(x);
    }
    return a;
}

// The caller owns the result and must look at rc, which the constructor receives; an object is
// returned even when rc is negative.
ZYRDiscreteStatistics* discStats(short& rc, const DiscPart& p, long population, const char* name) {
    ZYRArray<long> f = longs(p.freq);
    return new ZYRDiscreteStatistics(rc, &f, p.outOfRange, population, name);
}

ZYRContinuousStatistics* contStats(short& rc, const ContPart& p, long population,
                                   const ZYRNumericField* field) {
    // Limits and bucket borders do not travel in the block. They come from the receiver's own
    // field, so the bucket sums are only meaningful if sender and receiver cut the field into the
    // same buckets.
    const ZYRContinuousStatistics* st = field->getContinuousStatistics();
    ZYRArray<long> f = longs(p.freq);
    ZYRArray<double> s = reals(p.bucketSums);
    ZYRArray<double> q = reals(p.bucketSquares);
    double lowest = st != nullptr ? st->getLowestLimit() : 0.0;
    double highest = st != nullptr ? st->getHighestLimit() : 0.0;
    const ZYRArray<double>* limits = st != nullptr ? st->getBucketLimitsList() : nullptr;
    // The number of valid values is derived from the buckets, not sent: with a population of 10
    // and bucket frequencies that add up to 8, valid is 8.
    const long valid = valuesIn(p);
    auto* out =
        new ZYRContinuousStatistics(rc, p.minimum, p.maximum, p.sum, &s, p.squares, &q, lowest,
                                    highest, limits, &f, population, field->getName(), valid, 0);
    out->setFreqInFirstPass(1);
    return out;
}

// Deletes the elements but leaves their pointers in the list, so the list must not be used for
// them afterwards.
template <class T> void freeAll(ZYRArray<T*>& l) {
    for (long i = 0; i < l.numberOfElements(); ++i) {
        delete l.get(i);
    }
}

// Exchanges elements position by position and leaves the two list objects where they are, so that
// each segment keeps its own lists and just gets other distributions in them.
template <class T> void swapAll(ZYRArray<T*>* a, ZYRArray<T*>* b) {
    for (long i = 0; i < a->numberOfElements() && i < b->numberOfElements(); ++i) {
        T* t = a->get(i);
        a->replaceAtPosition(i, b->get(i));
        b->replaceAtPosition(i, t);
    }
}

} // namespace

// Taken once, at the first payload after the statistics exchange: a value
// that a dictionary gains later on one task must not change the layout that
// sender and receiver share. The six list lengths lead the sizes; field
// lists of other lengths take the layout anew.
const std::vector<long>& ZYRSSegmentationModel::segmentMsgSizes() const {
    const std::vector<long> counts = {
        ivActDiscNumFields.numberOfElements(),   ivActDiscNonFields.numberOfElements(),
        ivSupplDiscNumFields.numberOfElements(), ivSupplDiscNonFields.numberOfElements(),
        ivActContFields.numberOfElements(),      ivSupplContFields.numberOfElements()};
    // The size is tested first because std::equal reads six entries from the cache, which is empty
    // at the first call. Only the list lengths are compared; a changed dictionary alone leaves the
    // cached sizes in force.
    if (ivSegmentMsgSizes.size() >= counts.size() &&
        std::equal(counts.begin(), counts.end(), ivSegmentMsgSizes.begin())) {
        return ivSegmentMsgSizes;
    }
    // Assigning the counts also drops all sizes of an earlier layout, so that the loops below
    // append to exactly six entries.
    ivSegmentMsgSizes = counts;
    for (const std::vector<long>& v :
         {sizes(ivActDiscNumFields, numericValues), sizes(ivActDiscNonFields, categoricalValues),
          sizes(ivSupplDiscNumFields, numericValues),
          sizes(ivSupplDiscNonFields, categoricalValues)}) {
        ivSegmentMsgSizes.insert(ivSegmentMsgSizes.end(), v.begin(), v.end());
    }
    for (const ZYRArray<ZYRNumericField*>* l : {&ivActContFields, &ivSupplContFields}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            ivSegmentMsgSizes.push_back(bucketsOf(l->get(i)));
        }
    }
    return ivSegmentMsgSizes;
}

long ZYRSSegmentationModel::segmentBlockLen() const {
    const long n[6] = {
        ivActDiscNumFields.numberOfElements(),   ivActDiscNonFields.numberOfElements(),
        ivSupplDiscNumFields.numberOfElements(), ivSupplDiscNonFields.numberOfElements(),
        ivActContFields.numberOfElements(),      ivSupplContFields.numberOfElements()};
    const Layout l = layoutFrom(segmentMsgSizes(), n);
    // The population takes 4 bytes. A numeric discrete field takes 8 for its real value, 4 for the
    // out-of-range count and 4 per value; a categorical one lacks the 8. A continuous field takes
    // five doubles, then 4 + 8 + 8 per bucket. With one active numeric field of 3 values, one
    // categorical of 2 and one continuous of 12 buckets this is 4 + 24 + 12 + 280 = 320. Any
    // change to putDisc or putCont has to be repeated here.
    return 4 + sum(l.vNum, 12, 4) + sum(l.vCat, 4, 4) + sum(l.vSNum, 12, 4) + sum(l.vSCat, 4, 4) +
           sum(l.kCont, 40, 20) + sum(l.kSCont, 40, 20);
}

long ZYRSSegmentationModel::segmentTrailerLen() const {
    // Supplementary fields do not count. With 3 active fields the trailer has 1100 + 24 = 1124
    // bytes.
    const long active = ivActDiscNumFields.numberOfElements() +
                        ivActDiscNonFields.numberOfElements() + ivActContFields.numberOfElements();
    return cvTrailerBase + 8 * active;
}

long ZYRSSegmentationModel::computeSegmentMsgLen() const {
    // Two segments with blocks of 320 bytes and a trailer of 1124 need 640 + 4 + 1124 = 1768
    // bytes.
    return static_cast<long>(ivSegments.size()) * segmentBlockLen() + 4 + segmentTrailerLen();
}

short ZYRSSegmentationModel::packSegmentMsg(
    char* buffer, long capacity, const std::vector<std::unique_ptr<ZYRSSegment>>& segments) {
    const long count = static_cast<long>(segments.size());
    // Without segments the message is the count alone, with neither blocks nor trailer;
    // unpackSegmentMsg accepts a count of 0 only at this length of 4.
    const long length = count < 1 ? 4 : count * segmentBlockLen() + 4 + segmentTrailerLen();
    if (buffer == nullptr || capacity < length) {
        return -2;
    }
    // Nothing below writes the trailer, so this is what gives its bytes a defined value.
    std::memset(buffer, 0, static_cast<size_t>(length));
    ZYRPWireWriter w(buffer, length);
    w.putInt32(static_cast<int32_t>(count));
    const long n[6] = {
        ivActDiscNumFields.numberOfElements(),   ivActDiscNonFields.numberOfElements(),
        ivSupplDiscNumFields.numberOfElements(), ivSupplDiscNonFields.numberOfElements(),
        ivActContFields.numberOfElements(),      ivSupplContFields.numberOfElements()};
    const Layout l = layoutFrom(segmentMsgSizes(), n);
    const std::vector<long>& vNum = l.vNum;
    const std::vector<long>& vCat = l.vCat;
    const std::vector<long>& vSNum = l.vSNum;
    const std::vector<long>& vSCat = l.vSCat;
    // Within a block the order is active numeric, categorical, continuous, then the same three for
    // the supplementary fields. This differs from the order in the size list, where both
    // continuous lists come last, and the reading loops of unpackSegmentMsg have to follow it.
    for (const auto& s : segments) {
        ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
        ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
        ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
        s->getDistributions(c1, n1, d1, c2, n2, d2);
        w.putInt32(static_cast<int32_t>(s->getPopulation()));
        for (long i = 0; i < n1->numberOfElements(); ++i) {
            auto* d = n1->get(i);
            putDisc(w, discFrom(*d, d->getWeightedInfoAntiTotal(), vNum[static_cast<size_t>(i)]),
                    1);
        }
        for (long i = 0; i < d1->numberOfElements(); ++i) {
            putDisc(w, discFrom(*d1->get(i), 0.0, vCat[static_cast<size_t>(i)]), 0);
        }
        for (long i = 0; i < c1->numberOfElements(); ++i) {
            putCont(w, contFrom(*c1->get(i), l.kCont[static_cast<size_t>(i)]));
        }
        for (long i = 0; i < n2->numberOfElements(); ++i) {
            auto* d = n2->get(i);
            putDisc(w, discFrom(*d, d->getWeightedInfoAntiTotal(), vSNum[static_cast<size_t>(i)]),
                    1);
        }
        for (long i = 0; i < d2->numberOfElements(); ++i) {
            putDisc(w, discFrom(*d2->get(i), 0.0, vSCat[static_cast<size_t>(i)]), 0);
        }
        for (long i = 0; i < c2->numberOfElements(); ++i) {
            putCont(w, contFrom(*c2->get(i), l.kSCont[static_cast<size_t>(i)]));
        }
    }
    return w.failed() ? -2 : 0;
}

// Block is known only inside this source file, so it comes in as an untyped pointer; the argument
// must point to a Block with one part for each field of the six lists. Returns nullptr on failure,
// where rc may or may not be negative.
std::unique_ptr<ZYRSSegment> ZYRSSegmentationModel::segmentFromBlock(short& rc,
                                                                     const void* blockData) {
    const Block& b = *static_cast<const Block*>(blockData);
    rc = 0;
    ZYRArray<ZYRContinuousStatistics*> ac(nullptr, 2), sc(nullptr, 2);
    ZYRArray<ZYRDiscreteStatistics*> an(nullptr, 2), ad(nullptr, 2), sn(nullptr, 2), sd(nullptr, 2);
    // The first negative rc ends this loop and keeps the later ones from starting. The object that
    // caused it is already in its list by then, so freeAll reaches it too.
    for (long i = 0; i < ivActContFields.numberOfElements() && rc >= 0; ++i) {
        ac.addAsLast(
            contStats(rc, b.actCont[static_cast<size_t>(i)], b.population, ivActContFields.get(i)));
    }
    for (long i = 0; i < ivActDiscNumFields.numberOfElements() && rc >= 0; ++i) {
        an.addAsLast(discStats(rc, b.actNum[static_cast<size_t>(i)], b.population,
                               ivActDiscNumFields.get(i)->getName()));
    }
    for (long i = 0; i < ivActDiscNonFields.numberOfElements() && rc >= 0; ++i) {
        ad.addAsLast(discStats(rc, b.actCat[static_cast<size_t>(i)], b.population,
                               ivActDiscNonFields.get(i)->getName()));
    }
    for (long i = 0; i < ivSupplContFields.numberOfElements() && rc >= 0; ++i) {
        sc.addAsLast(contStats(rc, b.supCont[static_cast<size_t>(i)], b.population,
                               ivSupplContFields.get(i)));
    }
    for (long i = 0; i < ivSupplDiscNumFields.numberOfElements() && rc >= 0; ++i) {
        sn.addAsLast(discStats(rc, b.supNum[static_cast<size_t>(i)], b.population,
                               ivSupplDiscNumFields.get(i)->getName()));
    }
    for (long i = 0; i < ivSupplDiscNonFields.numberOfElements() && rc >= 0; ++i) {
        sd.addAsLast(discStats(rc, b.supCat[static_cast<size_t>(i)], b.population,
                               ivSupplDiscNonFields.get(i)->getName()));
    }
    std::unique_ptr<ZYRSSegment> s;
    if (rc >= 0) {
        s = std::make_unique<ZYRSSegment>(rc, ac, an, ad, sc, sn, sd, ivActDiscNumFields,
                                          ivSupplDiscNumFields, &ivContDistUnits,
                                          &ivDiscNumDistUnits, this);
    }
    // The statistics go on success and on failure alike, so the new segment must not depend on
    // them from here on.
    freeAll(ac);
    freeAll(an);
    freeAll(ad);
    freeAll(sc);
    freeAll(sn);
    freeAll(sd);
    if (rc < 0 || s == nullptr) {
        return nullptr;
    }
    if (b.population >= 0) {
        s->setPopulation(b.population);
    }
    ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
    s->getDistributions(c1, n1, d1, c2, n2, d2);
    // The statistics objects have no place for this total, so it is set on the finished
    // distributions. Categorical fields are left out because their blocks do not carry it.
    for (long i = 0; i < n1->numberOfElements(); ++i) {
        n1->get(i)->setWeightedInfoAntiTotal(b.actNum[static_cast<size_t>(i)].anti);
    }
    // The outer buckets' widths, and with them the densities that score and
    // the Condorcet values use, are those of the segment the serial passes
    // build from the same members.
    auto fieldExtremes = [](ZYRSContinuousNumericDistribution* d, const ZYRNumericField* f) {
        const ZYRContinuousStatistics* st = f->getContinuousStatistics();
        if (st != nullptr) {
            d->useFieldExtremes(st->getMinimum(), st->getMaximum());
        }
    };
    for (long i = 0; i < c1->numberOfElements(); ++i) {
        fieldExtremes(c1->get(i), ivActContFields.get(i));
        c1->get(i)->setWeightedInfoAntiTotal(b.actCont[static_cast<size_t>(i)].anti);
    }
    for (long i = 0; i < n2->numberOfElements(); ++i) {
        n2->get(i)->setWeightedInfoAntiTotal(b.supNum[static_cast<size_t>(i)].anti);
    }
    for (long i = 0; i < c2->numberOfElements(); ++i) {
        fieldExtremes(c2->get(i), ivSupplContFields.get(i));
        c2->get(i)->setWeightedInfoAntiTotal(b.supCont[static_cast<size_t>(i)].anti);
    }
    return s;
}

// With replace set, the message becomes the whole segment list; otherwise its blocks are changes
// to be added to the present segments. Returns 0 when the message was applied, 1 when it held no
// segments and changed nothing, and a negative value on failure.
short ZYRSSegmentationModel::unpackSegmentMsg(const char* data, long length, int sender,
                                              int replace) {
    std::string from = std::to_string(sender);
    if (data == nullptr) {
        std::printf("New ZYRMsg <%s>\n", "Model::unpackSegmentMsg - NULL msg buffer");
        return -2;
    }
    ZYRPWireReader r(data, length);
    int32_t count = 0;
    if (r.getInt32(count) < 0 || count < 0) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "segment message: count", from.c_str());
    }
    if (count == 0) {
        return length == 4 ? 1
                           : ZYRMsg::exception(-2, 2, cvBadPeerData, "segment message: length",
                                               from.c_str());
    }
    // Changes are matched to segments by position, so there cannot be more blocks than segments.
    // Fewer are allowed, and the segments behind the last block stay as they are.
    if (!replace && count > static_cast<long>(ivSegments.size())) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "segment message: segments", from.c_str());
    }
    // The length must fit exactly, trailer included, although the trailer is not read. As this
    // comes before the blocks are allocated, a count that does not match the data cannot lead to a
    // huge vector.
    if (length != count * segmentBlockLen() + 4 + segmentTrailerLen()) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "segment message: length", from.c_str());
    }
    // Every block is read before the segments change.
    const long n[6] = {
        ivActDiscNumFields.numberOfElements(),   ivActDiscNonFields.numberOfElements(),
        ivSupplDiscNumFields.numberOfElements(), ivSupplDiscNonFields.numberOfElements(),
        ivActContFields.numberOfElements(),      ivSupplContFields.numberOfElements()};
    const Layout l = layoutFrom(segmentMsgSizes(), n);
    const std::vector<long>& vNum = l.vNum;
    const std::vector<long>& vCat = l.vCat;
    const std::vector<long>& vSNum = l.vSNum;
    const std::vector<long>& vSCat = l.vSCat;
    std::vector<Block> blocks(static_cast<size_t>(count));
    bool ok = true;
    for (Block& b : blocks) {
        int32_t pop = 0;
        // After the first failed read ok stays false and short-circuits the remaining reads, while
        // the loops still run to their end. Negative frequencies are let through only when replace
        // is 0.
        ok = ok && r.getInt32(pop) == 0;
        b.population = pop;
        for (long v : vNum) {
            b.actNum.emplace_back();
            ok = ok && getDisc(r, b.actNum.back(), v, 1, !replace);
        }
        for (long v : vCat) {
            b.actCat.emplace_back();
            ok = ok && getDisc(r, b.actCat.back(), v, 0, !replace);
        }
        for (long i = 0; i < ivActContFields.numberOfElements(); ++i) {
            b.actCont.emplace_back();
            ok = ok && getCont(r, b.actCont.back(), l.kCont[static_cast<size_t>(i)], !replace);
        }
        for (long v : vSNum) {
            b.supNum.emplace_back();
            ok = ok && getDisc(r, b.supNum.back(), v, 1, !replace);
        }
        for (long v : vSCat) {
            b.supCat.emplace_back();
            ok = ok && getDisc(r, b.supCat.back(), v, 0, !replace);
        }
        for (long i = 0; i < ivSupplContFields.numberOfElements(); ++i) {
            b.supCont.emplace_back();
            ok = ok && getCont(r, b.supCont.back(), l.kSCont[static_cast<size_t>(i)], !replace);
        }
    }
    if (!ok) {
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "segment message: block", from.c_str());
    }
    if (replace) {
        // The new segments are collected apart and moved in at the end, so a block that fails
        // leaves the old list untouched.
        std::vector<std::unique_ptr<ZYRSSegment>> fresh;
        for (const Block& b : blocks) {
            short rc = 0;
            auto s = segmentFromBlock(rc, &b);
            if (s == nullptr) {
                return rc < 0 ? rc : -2;
            }
            fresh.push_back(std::move(s));
        }
        ivSegments = std::move(fresh);
        return 0;
    }
    // Accumulators: each block adds to the global segment at its position.
    std::vector<std::unique_ptr<ZYRSSegment>> merged;
    // This pass only computes: each sum is built from the segment's present state plus its block
    // and turned into a new segment. Since the global segments are first changed in the loop after
    // it, a failure at any block leaves all of them as they were.
    for (size_t k = 0; k < blocks.size(); ++k) {
        ZYRSSegment* g = ivSegments[k].get();
        ZYRArray<ZYRSContinuousNumericDistribution*>*c1, *c2;
        ZYRArray<ZYRSDiscreteNumericDistribution*>*n1, *n2;
        ZYRArray<ZYRSDiscreteNonNumericDistribution*>*d1, *d2;
        g->getDistributions(c1, n1, d1, c2, n2, d2);
        Block sum;
        sum.population = g->getPopulation() + blocks[k].population;
        for (long i = 0; i < n1->numberOfElements(); ++i) {
            auto* d = n1->get(i);
            sum.actNum.push_back(
                discFrom(*d, d->getWeightedInfoAntiTotal(), vNum[static_cast<size_t>(i)]));
            // For example, frequencies {5, 3} and changes {-2, 4} give {3, 7}.
            addDisc(sum.actNum.back(), blocks[k].actNum[static_cast<size_t>(i)]);
        }
        for (long i = 0; i < d1->numberOfElements(); ++i) {
            sum.actCat.push_back(discFrom(*d1->get(i), 0.0, vCat[static_cast<size_t>(i)]));
            addDisc(sum.actCat.back(), blocks[k].actCat[static_cast<size_t>(i)]);
        }
        for (long i = 0; i < c1->numberOfElements(); ++i) {
            sum.actCont.push_back(contFrom(*c1->get(i), l.kCont[static_cast<size_t>(i)]));
            addCont(sum.actCont.back(), blocks[k].actCont[static_cast<size_t>(i)]);
        }
        for (long i = 0; i < n2->numberOfElements(); ++i) {
            auto* d = n2->get(i);
            sum.supNum.push_back(
                discFrom(*d, d->getWeightedInfoAntiTotal(), vSNum[static_cast<size_t>(i)]));
            addDisc(sum.supNum.back(), blocks[k].supNum[static_cast<size_t>(i)]);
        }
        for (long i = 0; i < d2->numberOfElements(); ++i) {
            sum.supCat.push_back(discFrom(*d2->get(i), 0.0, vSCat[static_cast<size_t>(i)]));
            addDisc(sum.supCat.back(), blocks[k].supCat[static_cast<size_t>(i)]);
        }
        for (long i = 0; i < c2->numberOfElements(); ++i) {
            sum.supCont.push_back(contFrom(*c2->get(i), l.kSCont[static_cast<size_t>(i)]));
            addCont(sum.supCont.back(), blocks[k].supCont[static_cast<size_t>(i)]);
        }
        // Changes may be negative but their result may not, so the population and every frequency
        // of the sum are tested before a segment is built from it.
        bool counts = sum.population >= 0;
        for (const auto* parts : {&sum.actNum, &sum.actCat, &sum.supNum, &sum.supCat}) {
            for (const DiscPart& p : *parts) {
                counts = counts && nonNegative(p);
            }
        }
        for (const auto* parts : {&sum.actCont, &sum.supCont}) {
            for (const ContPart& p : *parts) {
                counts = counts && nonNegative(p);
            }
        }
        if (!counts) {
            return ZYRMsg::exception(-2, 2, cvBadPeerData, "segment message: frequency",
                                     from.c_str());
        }
        short rc = 0;
        auto s = segmentFromBlock(rc, &sum);
        if (s == nullptr) {
            return rc < 0 ? rc : -2;
        }
        merged.push_back(std::move(s));
    }
    // The global segments keep their best records and Condorcet figures; only
    // their distributions and populations change.
    for (size_t k = 0; k < merged.size(); ++k) {
        ZYRSSegment* g = ivSegments[k].get();
        ZYRSSegment* m = merged[k].get();
        ZYRArray<ZYRSContinuousNumericDistribution*>*gc1, *gc2, *mc1, *mc2;
        ZYRArray<ZYRSDiscreteNumericDistribution*>*gn1, *gn2, *mn1, *mn2;
        ZYRArray<ZYRSDiscreteNonNumericDistribution*>*gd1, *gd2, *md1, *md2;
        g->getDistributions(gc1, gn1, gd1, gc2, gn2, gd2);
        m->getDistributions(mc1, mn1, md1, mc2, mn2, md2);
        // The new distributions move into the global segment and the old ones into the merged
        // segment, which is destroyed with its vector when the function returns.
        swapAll(gc1, mc1);
        swapAll(gn1, mn1);
        swapAll(gd1, md1);
        swapAll(gc2, mc2);
        swapAll(gn2, mn2);
        swapAll(gd2, md2);
        // The swaps touch distributions only, so the population has to be carried over separately.
        if (m->getPopulation() >= 0) {
            g->setPopulation(m->getPopulation());
        }
    }
    return 0;
}
