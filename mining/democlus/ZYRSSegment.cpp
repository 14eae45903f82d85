// Segments: construction from statistics or fields, members joining and
// leaving, scoring a record, and the segment's Condorcet figures.
#include "mining/democlus/ZYRSSegment.h"

#include "mining/democlus/ZYRSSegmentationModel.h"

#include <cstdio>

namespace {

// Keeps six lists of per-field distributions, three for active and three for supplementary fields,
// and derives a record's score and the segment's Condorcet value from the active ones. Either
// constructor fills the lists in the order of the caller's fields; addMember and subMember then
// move the current record in and out, pairing distribution i with field i. scoreFor compares one
// record with the members, while calculateCondorcet compares the members with one another. Field
// weights, value weights, similarity matrices and the bucket range come from the model, which the
// segment borrows and which must be set up first.
template <class T> ZYRArray<T*>* newList(long n) {
    return new ZYRArray<T*>(nullptr, n);
}

// Deletes the elements along with the list, so they must come from new and have no other owner. A
// null list is accepted.
template <class T> void deleteList(ZYRArray<T*>* list) {
    if (list == nullptr) {
        return;
    }
    for (long i = 0; i < list->numberOfElements(); ++i) {
        delete list->get(i);
    }
    delete list;
}

// -1.0 tells the distribution that the caller gave no distance units at all; a list that is given
// must reach position i.
double unitAt(const ZYRArray<double>* units, long i) {
    return units != nullptr ? units->get(i) : -1.0;
}

} // namespace

// Appends one entry of 1.0 for each active field, so that calculateCondorcet can later replace
// entry f in place. It reads the lengths of the active lists and appends, so it must run once,
// after those lists are filled.
void ZYRSSegment::createCondorcetLists() {
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        pivDiscNonCondorcet.addAsLast(1.0);
    }
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        pivDiscNumCondorcet.addAsLast(1.0);
    }
    for (long i = 0; i < pivActContDist->numberOfElements(); ++i) {
        pivContCondorcet.addAsLast(1.0);
    }
}

// Distribution i is built from statistics i. All six lists exist when the constructor ends,
// whatever rc holds, and the loops of the other methods rely on that. The population is not taken
// from the statistics: it stays 0 until setPopulation or addMember changes it.
ZYRSSegment::ZYRSSegment(
    short& rc, ZYRArray<ZYRContinuousStatistics*>& actCont,
    ZYRArray<ZYRDiscreteStatistics*>& actDiscNum, ZYRArray<ZYRDiscreteStatistics*>& actDiscNon,
    ZYRArray<ZYRContinuousStatistics*>& supplCont, ZYRArray<ZYRDiscreteStatistics*>& supplDiscNum,
    ZYRArray<ZYRDiscreteStatistics*>& supplDiscNon, ZYRArray<ZYRNumericField*>& actDiscNumFields,
    ZYRArray<ZYRNumericField*>& supplDiscNumFields, const ZYRArray<double>* contUnits,
    const ZYRArray<double>* discNumUnits, ZYRSSegmentationModel* model)
    : pivModel(model) {
    rc = 0;
    // With value weighting off the model is not asked for weights, and the active distributions
    // are built with a null weight and the flag 0.
    int vw = model->getValueWeighting();
    pivActContDist = newList<ZYRSContinuousNumericDistribution>(actCont.numberOfElements());
    for (long i = 0; i < actCont.numberOfElements(); ++i) {
        // The last constructor argument follows the pointer, not vw: a field for which the model
        // has no weight object is built unweighted even while value weighting is on.
        ZYRSContinuousNumericWeight* w = vw ? model->getContWeight(i) : nullptr;
        pivActContDist->addAsLast(new ZYRSContinuousNumericDistribution(
            rc, w, *actCont.get(i), unitAt(contUnits, i), w != nullptr));
    }
    pivActDiscNumDist = newList<ZYRSDiscreteNumericDistribution>(actDiscNum.numberOfElements());
    for (long i = 0; i < actDiscNum.numberOfElements(); ++i) {
        ZYRSDiscreteNumericWeight* w = vw ? model->getDiscNumWeight(i) : nullptr;
        // A discrete numeric distribution needs its field besides the statistics, so
        // actDiscNumFields must run parallel to actDiscNum and be at least as long.
        pivActDiscNumDist->addAsLast(
            new ZYRSDiscreteNumericDistribution(rc, w, *actDiscNum.get(i), *actDiscNumFields.get(i),
                                                unitAt(discNumUnits, i), w != nullptr));
    }
    pivActDiscNonDist = newList<ZYRSDiscreteNonNumericDistribution>(actDiscNon.numberOfElements());
    for (long i = 0; i < actDiscNon.numberOfElements(); ++i) {
        ZYRSDiscreteNonNumericWeight* w = vw ? model->getDiscNonWeight(i) : nullptr;
        pivActDiscNonDist->addAsLast(
            new ZYRSDiscreteNonNumericDistribution(rc, w, *actDiscNon.get(i), w != nullptr));
    }
    // Supplementary distributions follow the membership but carry no value weights: scoreFor and
    // calculateCondorcet read the active lists alone.
    pivSupplContDist = newList<ZYRSContinuousNumericDistribution>(supplCont.numberOfElements());
    for (long i = 0; i < supplCont.numberOfElements(); ++i) {
        pivSupplContDist->addAsLast(new ZYRSContinuousNumericDistribution(
            rc, nullptr, *supplCont.get(i), unitAt(contUnits, i), 0));
    }
    pivSupplDiscNumDist = newList<ZYRSDiscreteNumericDistribution>(supplDiscNum.numberOfElements());
    for (long i = 0; i < supplDiscNum.numberOfElements(); ++i) {
        pivSupplDiscNumDist->addAsLast(new ZYRSDiscreteNumericDistribution(
            rc, nullptr, *supplDiscNum.get(i), *supplDiscNumFields.get(i), unitAt(discNumUnits, i),
            0));
    }
    pivSupplDiscNonDist =
        newList<ZYRSDiscreteNonNumericDistribution>(supplDiscNon.numberOfElements());
    for (long i = 0; i < supplDiscNon.numberOfElements(); ++i) {
        pivSupplDiscNonDist->addAsLast(
            new ZYRSDiscreteNonNumericDistribution(rc, nullptr, *supplDiscNon.get(i), 0));
    }
    // Comes last because it takes the number of entries from the active lists filled above.
    createCondorcetLists();
}

namespace {

// An empty continuous distribution with the bucket layout of the field's
// statistics.
ZYRSContinuousNumericDistribution* emptyContinuous(short& rc, ZYRNumericField* field,
                                                   ZYRSContinuousNumericWeight* w, double unit) {
    const ZYRContinuousStatistics* st = field->getContinuousStatistics();
    // Without statistics there is no layout to take over, so the distribution gets no buckets and
    // limits of 0.
    if (st == nullptr) {
        return new ZYRSContinuousNumericDistribution(rc, 0, 0.0, 0.0, 0.0, 0.0, 0.0, w, unit,
                                                     w != nullptr);
    }
    const ZYRArray<double>* limits = st->getBucketLimitsList();
    // An explicit list of limits allows buckets of different widths, so the list itself is handed
    // on instead of one width.
    if (limits != nullptr && limits->numberOfElements() >= 1) {
        return new ZYRSContinuousNumericDistribution(rc, limits, st->getWidthUnit(),
                                                     st->getMinimum(), st->getMaximum(), w, unit,
                                                     w != nullptr);
    }
    double lo = 0.0, hi = 0.0;
    // Without a list one width describes the buckets, and it is measured on bucket 1, the first
    // one inside the limits; number 0 is for values below the lowest limit. A bucket 1 from 0 to 2
    // gives the width 2.
    st->getBucketLimits(1, lo, hi);
    return new ZYRSContinuousNumericDistribution(
        rc, st->getNumberOfBuckets(), hi - lo, st->getLowestLimit(), st->getHighestLimit(),
        st->getMinimum(), st->getMaximum(), w, unit, w != nullptr);
}

} // namespace

// Same lists in the same order as the constructor from statistics, but without any records:
// frequencies come in through addMember alone. The fields passed here and those passed to
// addMember later must agree in number and order.
ZYRSSegment::ZYRSSegment(short& rc, ZYRArray<ZYRNumericField*>& actCont,
                         ZYRArray<ZYRNumericField*>& actDiscNum,
                         ZYRArray<ZYRCategoricalField*>& actDiscNon,
                         ZYRArray<ZYRNumericField*>& supplCont,
                         ZYRArray<ZYRNumericField*>& supplDiscNum,
                         ZYRArray<ZYRCategoricalField*>& supplDiscNon,
                         const ZYRArray<double>* contUnits, const ZYRArray<double>* discNumUnits,
                         ZYRSSegmentationModel* model)
    : pivModel(model) {
    rc = 0;
    int vw = model->getValueWeighting();
    pivActContDist = newList<ZYRSContinuousNumericDistribution>(actCont.numberOfElements());
    for (long i = 0; i < actCont.numberOfElements(); ++i) {
        // emptyContinuous sets the weighting flag from the pointer, so a null weight is enough to
        // leave the field unweighted.
        pivActContDist->addAsLast(emptyContinuous(
            rc, actCont.get(i), vw ? model->getContWeight(i) : nullptr, unitAt(contUnits, i)));
    }
    pivActDiscNumDist = newList<ZYRSDiscreteNumericDistribution>(actDiscNum.numberOfElements());
    for (long i = 0; i < actDiscNum.numberOfElements(); ++i) {
        ZYRSDiscreteNumericWeight* w = vw ? model->getDiscNumWeight(i) : nullptr;
        pivActDiscNumDist->addAsLast(new ZYRSDiscreteNumericDistribution(
            rc, w, *actDiscNum.get(i), unitAt(discNumUnits, i), w != nullptr));
    }
    pivActDiscNonDist = newList<ZYRSDiscreteNonNumericDistribution>(actDiscNon.numberOfElements());
    for (long i = 0; i < actDiscNon.numberOfElements(); ++i) {
        ZYRSDiscreteNonNumericWeight* w = vw ? model->getDiscNonWeight(i) : nullptr;
        // A categorical distribution takes nothing from its field at this point; actDiscNon only
        // decides how many are made and which weight each gets.
        pivActDiscNonDist->addAsLast(new ZYRSDiscreteNonNumericDistribution(rc, w, w != nullptr));
    }
    pivSupplContDist = newList<ZYRSContinuousNumericDistribution>(supplCont.numberOfElements());
    for (long i = 0; i < supplCont.numberOfElements(); ++i) {
        pivSupplContDist->addAsLast(
            emptyContinuous(rc, supplCont.get(i), nullptr, unitAt(contUnits, i)));
    }
    pivSupplDiscNumDist = newList<ZYRSDiscreteNumericDistribution>(supplDiscNum.numberOfElements());
    for (long i = 0; i < supplDiscNum.numberOfElements(); ++i) {
        pivSupplDiscNumDist->addAsLast(new ZYRSDiscreteNumericDistribution(
            rc, nullptr, *supplDiscNum.get(i), unitAt(discNumUnits, i), 0));
    }
    pivSupplDiscNonDist =
        newList<ZYRSDiscreteNonNumericDistribution>(supplDiscNon.numberOfElements());
    for (long i = 0; i < supplDiscNon.numberOfElements(); ++i) {
        pivSupplDiscNonDist->addAsLast(new ZYRSDiscreteNonNumericDistribution(rc, nullptr, 0));
    }
    // As in the other constructor, the active lists must be complete before their Condorcet
    // entries are made.
    createCondorcetLists();
}

// Ends the life of the lists that getDistributions hands out. The model is not deleted, because
// the segment only borrows it.
ZYRSSegment::~ZYRSSegment() {
    deleteList(pivActDiscNumDist);
    deleteList(pivActDiscNonDist);
    deleteList(pivActContDist);
    deleteList(pivSupplDiscNumDist);
    deleteList(pivSupplDiscNonDist);
    deleteList(pivSupplContDist);
}

// Reads the current values of the fields, so the caller must have placed the record in them
// beforehand. Active and supplementary distributions are both updated, which keeps their
// frequencies in step with the same set of records.
short ZYRSSegment::addMember(ZYRArray<ZYRNumericField*>& actCont,
                             ZYRArray<ZYRNumericField*>& actDiscNum,
                             ZYRArray<ZYRCategoricalField*>& actDiscNon,
                             ZYRArray<ZYRNumericField*>& supplCont,
                             ZYRArray<ZYRNumericField*>& supplDiscNum,
                             ZYRArray<ZYRCategoricalField*>& supplDiscNon) {
    // Counted before any field is looked at: a record without a single value still belongs to the
    // population.
    ++ivPopulation;
    short rc = 0;
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        rc = pivActDiscNonDist->get(i)->addMember(*actDiscNon.get(i));
    }
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        rc = pivActDiscNumDist->get(i)->addMember(*actDiscNum.get(i));
    }
    for (long i = 0; i < pivActContDist->numberOfElements(); ++i) {
        rc = pivActContDist->get(i)->addMember(*actCont.get(i));
    }
    for (long i = 0; i < pivSupplDiscNonDist->numberOfElements(); ++i) {
        rc = pivSupplDiscNonDist->get(i)->addMember(*supplDiscNon.get(i));
    }
    for (long i = 0; i < pivSupplDiscNumDist->numberOfElements(); ++i) {
        rc = pivSupplDiscNumDist->get(i)->addMember(*supplDiscNum.get(i));
    }
    for (long i = 0; i < pivSupplContDist->numberOfElements(); ++i) {
        rc = pivSupplContDist->get(i)->addMember(*supplCont.get(i));
    }
    return rc;
}

// Counterpart of addMember. The fields must hold the same values with which the record joined,
// since whatever they hold now is taken out of the distributions.
short ZYRSSegment::subMember(ZYRArray<ZYRNumericField*>& actCont,
                             ZYRArray<ZYRNumericField*>& actDiscNum,
                             ZYRArray<ZYRCategoricalField*>& actDiscNon,
                             ZYRArray<ZYRNumericField*>& supplCont,
                             ZYRArray<ZYRNumericField*>& supplDiscNum,
                             ZYRArray<ZYRCategoricalField*>& supplDiscNon) {
    --ivPopulation;
    short rc = 0;
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        // Only a negative result ends the method early; a positive one is passed over, and a
        // complete run returns 0.
        if ((rc = pivActDiscNonDist->get(i)->subMember(*actDiscNon.get(i))) < 0) {
            return rc;
        }
    }
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        if ((rc = pivActDiscNumDist->get(i)->subMember(*actDiscNum.get(i))) < 0) {
            return rc;
        }
    }
    for (long i = 0; i < pivActContDist->numberOfElements(); ++i) {
        if ((rc = pivActContDist->get(i)->subMember(*actCont.get(i))) < 0) {
            return rc;
        }
    }
    for (long i = 0; i < pivSupplDiscNonDist->numberOfElements(); ++i) {
        if ((rc = pivSupplDiscNonDist->get(i)->subMember(*supplDiscNon.get(i))) < 0) {
            return rc;
        }
    }
    for (long i = 0; i < pivSupplDiscNumDist->numberOfElements(); ++i) {
        if ((rc = pivSupplDiscNumDist->get(i)->subMember(*supplDiscNum.get(i))) < 0) {
            return rc;
        }
    }
    for (long i = 0; i < pivSupplContDist->numberOfElements(); ++i) {
        if ((rc = pivSupplContDist->get(i)->subMember(*supplCont.get(i))) < 0) {
            return rc;
        }
    }
    return 0;
}

// Sums w * (s - t * (s + d)) over the active fields, where s and d are the similar and dissimilar
// shares that a distribution reports, w is the field weight and t the model's similarity
// threshold. A positive score means that the similar share exceeds the fraction t of the whole.
// The segment's distributions are read, not updated.
short ZYRSSegment::scoreFor(ZYRArray<ZYRNumericField*>& actCont,
                            ZYRArray<ZYRNumericField*>& actDiscNum,
                            ZYRArray<ZYRCategoricalField*>& actDiscNon, double& score, double& pro,
                            int& scored) {
    using K = ZYRSSegmentationModel;
    score = 0.0;
    pro = 0.0;
    scored = 0;
    double t = pivModel->getSimThreshold();
    // A field with a result other than 0 adds nothing and does not set scored. A result of 0 with
    // s and d both 0, as from a segment without values, does count as scored.
    auto take = [&](short rc, double w, double s, double d) {
        if (rc == 0) {
            scored = 1;
            pro += w * s;
            score += w * (s - t * (s + d));
        }
    };
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        double s = 0.0, d = 0.0;
        short rc = pivActDiscNonDist->get(i)->score(*actDiscNon.get(i), s, d, i);
        take(rc, pivModel->getFieldWeight(K::cvCategorical, i), s, d);
    }
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        double s = 0.0, d = 0.0;
        // Discrete numeric values can be partly similar, so this kind is scored with the field's
        // similarity matrix from the model.
        short rc = pivActDiscNumDist->get(i)->score(*actDiscNum.get(i), s, d,
                                                    pivModel->getDiscNumSimMatrix(i));
        take(rc, pivModel->getFieldWeight(K::cvDiscreteNumeric, i), s, d);
    }
    for (long i = 0; i < pivActContDist->numberOfElements(); ++i) {
        double s = 0.0, d = 0.0;
        short rc = pivActContDist->get(i)->score(*actCont.get(i), s, d, i);
        take(rc, pivModel->getFieldWeight(K::cvContinuous, i), s, d);
    }
    // The factor makes the score similar minus dissimilar when t is 0.5: s = 6 and d = 2 give 6 -
    // 0.5 * 8 = 2, doubled 4, which is 6 - 2. pro stays undoubled.
    score *= 2.0;
    // Kept for getTempScore and getTempPro. The next call overwrites both, so they must be read
    // before another record is scored.
    ivTempScore = score;
    ivTempPro = pro;
    return scored ? 0 : 1;
}

// Clears the figures of the last round and remembers the present population as the last one, so
// that the two can be compared later. The population itself, the distributions and the per-field
// Condorcet lists stay as they are.
short ZYRSSegment::resetCounts() {
    ivTempScore = 0.0;
    ivTempPro = 0.0;
    ivPro = 0.0;
    ivTotal = 0.0;
    ivCondorcet = 0.0;
    ivLastPopulation = ivPopulation;
    return 0;
}

// Scores every stored value or bucket against its own distribution and weights the result with its
// frequency, so the cost depends on the number of distinct values, not of records. Members are
// also paired with themselves: frequencies 2 and 1 give 2 * 2 + 1 * 1 = 5 similar out of 3 * 3 = 9
// pairs. The result is the quotient of the sums over all active fields, not the mean of the
// per-field values.
double ZYRSSegment::calculateCondorcet(double& pro, double& total) {
    using K = ZYRSSegmentationModel;
    using DN = ZYRSDiscreteNumericDistribution;
    double sumA = 0.0;
    double sumB = 0.0;
    // The field weight cancels out in the per-field quotient but decides the field's share in the
    // two sums. When b is 0, also because of a weight of 0, the field gets 1.0 instead of a
    // division by zero.
    auto finish = [&](ZYRArray<double>& perField, long f, double a, double b, double w) {
        a *= w;
        b *= w;
        perField.replaceAtPosition(f, b > 0.0 ? a / b : 1.0);
        sumA += a;
        sumB += b;
    };
    // A distribution that never received a value counts nothing and keeps
    // the per-field default; the fields after it still count.
    for (long f = 0; f < pivActDiscNonDist->numberOfElements(); ++f) {
        const ZYRSDiscreteNonNumericDistribution* dist = pivActDiscNonDist->get(f);
        long n = DN::valueCount(*dist);
        if (n == 0) {
            // Written again on every call, because the entry may still hold a figure from a time
            // when the field had values.
            pivDiscNonCondorcet.replaceAtPosition(f, 1.0);
            continue;
        }
        double a = 0.0, b = 0.0;
        for (long v = 0; v < n; ++v) {
            // One scoring stands for all fv records with this value, hence the factor in both
            // sums.
            double fv = static_cast<double>(dist->getFrequencies()->get(v));
            double s = 0.0, d = 0.0;
            dist->calcScoreValue(v, n, s, d, f);
            a += fv * s;
            b += fv * (s + d);
        }
        finish(pivDiscNonCondorcet, f, a, b, pivModel->getFieldWeight(K::cvCategorical, f));
    }
    for (long f = 0; f < pivActDiscNumDist->numberOfElements(); ++f) {
        const ZYRSDiscreteNumericDistribution* dist = pivActDiscNumDist->get(f);
        long n = DN::valueCount(*dist);
        if (n == 0) {
            pivDiscNumCondorcet.replaceAtPosition(f, 1.0);
            continue;
        }
        // Fetched once per field; the similarity of two values does not change within the loop.
        const ZYRTriangularMatrix* m = pivModel->getDiscNumSimMatrix(f);
        double a = 0.0, b = 0.0;
        for (long v = 0; v < n; ++v) {
            double fv = static_cast<double>(dist->getFrequencies()->get(v));
            double s = 0.0, d = 0.0;
            dist->calcScoreValue(v, s, d, m);
            a += fv * s;
            b += fv * (s + d);
        }
        finish(pivDiscNumCondorcet, f, a, b, pivModel->getFieldWeight(K::cvDiscreteNumeric, f));
    }
    long first = pivModel->getFirstScoreBucket();
    for (long f = 0; f < pivActContDist->numberOfElements(); ++f) {
        const ZYRSContinuousNumericDistribution* dist = pivActContDist->get(f);
        // An inclusive bound relative to the field's own number of buckets, as fields may differ
        // in it: 5 buckets and an offset of 1 end at bucket 6, the one above the highest limit.
        long last = dist->getNumberOfBuckets() + pivModel->getLastScoreBucketOffset();
        double a = 0.0, b = 0.0;
        for (long k = first; k <= last; ++k) {
            long fk = dist->getFrequency(k);
            // Besides saving work this keeps the mean below from dividing by zero.
            if (fk < 1) {
                continue;
            }
            double s = 0.0, d = 0.0;
            // The single values are no longer known, so the mean of the bucket stands for them: a
            // sum of 10 over 2 records is scored as 5.
            dist->calcScoreValue(dist->getValuesSum(k) / static_cast<double>(fk), s, d, f);
            a += static_cast<double>(fk) * s;
            b += static_cast<double>(fk) * (s + d);
        }
        // A field without records in the scored buckets arrives with b = 0 and gets its 1.0 here,
        // so this loop needs no check of its own.
        finish(pivContCondorcet, f, a, b, pivModel->getFieldWeight(K::cvContinuous, f));
    }
    ivPro = sumA;
    ivTotal = sumB;
    // An empty segment has the value 0.0 as a whole, although its single fields show 1.0.
    ivCondorcet = ivTotal != 0.0 ? ivPro / ivTotal : 0.0;
    pro = ivPro;
    total = ivTotal;
    return ivCondorcet;
}

// Hands out the segment's own lists, not copies. Later members show up in them, the caller must
// not delete them, and they end with the segment.
short ZYRSSegment::getDistributions(ZYRArray<ZYRSContinuousNumericDistribution*>*& actCont,
                                    ZYRArray<ZYRSDiscreteNumericDistribution*>*& actDiscNum,
                                    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*& actDiscNon,
                                    ZYRArray<ZYRSContinuousNumericDistribution*>*& supplCont,
                                    ZYRArray<ZYRSDiscreteNumericDistribution*>*& supplDiscNum,
                                    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*& supplDiscNon) {
    actCont = pivActContDist;
    actDiscNum = pivActDiscNumDist;
    actDiscNon = pivActDiscNonDist;
    supplCont = pivSupplContDist;
    supplDiscNum = pivSupplDiscNumDist;
    supplDiscNon = pivSupplDiscNonDist;
    return 0;
}

// The order tells the caller which field a copy belongs to: continuous active before
// supplementary; discrete active numeric, active categorical, supplementary numeric, supplementary
// categorical. With 2 active numeric and 1 active categorical field the supplementary numeric ones
// start at position 3 of disc. Whatever cont and disc pointed to before is replaced, not deleted.
short ZYRSSegment::printDistributions(ZYRArray<ZYRContinuousStatistics*>*& cont,
                                      ZYRArray<ZYRDiscreteStatistics*>*& disc) {
    cont = new ZYRArray<ZYRContinuousStatistics*>(nullptr, 4);
    disc = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, 4);
    for (auto* list : {pivActContDist, pivSupplContDist}) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            cont->addAsLast(new ZYRContinuousStatistics(*list->get(i)));
        }
    }
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        disc->addAsLast(new ZYRDiscreteStatistics(*pivActDiscNumDist->get(i)));
    }
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        disc->addAsLast(new ZYRDiscreteStatistics(*pivActDiscNonDist->get(i)));
    }
    for (long i = 0; i < pivSupplDiscNumDist->numberOfElements(); ++i) {
        disc->addAsLast(new ZYRDiscreteStatistics(*pivSupplDiscNumDist->get(i)));
    }
    for (long i = 0; i < pivSupplDiscNonDist->numberOfElements(); ++i) {
        disc->addAsLast(new ZYRDiscreteStatistics(*pivSupplDiscNonDist->get(i)));
    }
    return 0;
}

// Pairs the distributions by position, so both segments must have been built over the same fields
// in the same order. other keeps its lists and its owner. The Condorcet figures still describe the
// state before the merge until calculateCondorcet runs again.
void ZYRSSegment::mergeSegments(ZYRSSegment* other) {
    // Not used by the run; kept for callers that join two segments.
    ivPopulation += other->ivPopulation;
    ivLastPopulation += other->ivLastPopulation;
    for (long i = 0; i < pivActContDist->numberOfElements(); ++i) {
        pivActContDist->get(i)->mergeWith(*other->pivActContDist->get(i));
    }
    for (long i = 0; i < pivSupplContDist->numberOfElements(); ++i) {
        pivSupplContDist->get(i)->mergeWith(*other->pivSupplContDist->get(i));
    }
    // Matches values by their number, not by their content, so both distributions must number the
    // values of a field alike.
    auto addCounts = [](ZYRDiscreteStatistics& to, const ZYRDiscreteStatistics& from) {
        long n = ZYRSDiscreteNumericDistribution::valueCount(from);
        for (long v = 0; v < n; ++v) {
            to.update(v, 1, from.getFrequencies()->get(v));
        }
    };
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        addCounts(*pivActDiscNumDist->get(i), *other->pivActDiscNumDist->get(i));
    }
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        addCounts(*pivActDiscNonDist->get(i), *other->pivActDiscNonDist->get(i));
    }
    for (long i = 0; i < pivSupplDiscNumDist->numberOfElements(); ++i) {
        addCounts(*pivSupplDiscNumDist->get(i), *other->pivSupplDiscNumDist->get(i));
    }
    for (long i = 0; i < pivSupplDiscNonDist->numberOfElements(); ++i) {
        addCounts(*pivSupplDiscNonDist->get(i), *other->pivSupplDiscNonDist->get(i));
    }
}

// Prints the figures as last stored, without recalculating them, followed by the active
// distributions.
void ZYRSSegment::show_self() const {
    std::printf("**********************************************\n");
    std::printf("Segment\n");
    std::printf("Pro: %g\nTotal: %g\nCondorcet: %g\n", ivPro, ivTotal, ivCondorcet);
    std::printf("Population: %ld\nLast Population: %ld\n", ivPopulation, ivLastPopulation);
    std::printf("Temp Pro: %g\nTemp Score: %g\n", ivTempPro, ivTempScore);
    for (long i = 0; i < pivActDiscNonDist->numberOfElements(); ++i) {
        pivActDiscNonDist->get(i)->show_self();
    }
    for (long i = 0; i < pivActDiscNumDist->numberOfElements(); ++i) {
        pivActDiscNumDist->get(i)->show_self();
    }
    for (long i = 0; i < pivActContDist->numberOfElements(); ++i) {
        pivActContDist->get(i)->show_self();
    }
    std::printf("**********************************************\n");
}
