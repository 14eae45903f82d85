// Quality of the model: the Condorcet values of its segments added up, the
// global segment over the whole population, and the trace of the per-field
// values.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRSDiscreteNumericDistribution.h"
#include "mining/democlus/ZYRSSegment.h"

#include <cmath>
#include <cstdio>

namespace {

// Message number of the trace lines that writeFieldCondorcetValues writes, one per segment and
// active field.
constexpr long cvFieldCondorcetTrace = 3022;

// Entry i of the result belongs to field i, and a field without statistics leaves a null entry
// instead of being dropped. Positions therefore keep matching the field lists, and
// constructGlobalSegment can find the nulls.
template <class S, class F, class G>
void statisticsOf(ZYRArray<S*>& to, const ZYRArray<F*>& fields, G get) {
    // Emptying the list first lets the arrays be rebuilt after the fields were fetched again,
    // without the old pointers staying in front.
    to.setNumberOfElements(0);
    for (long i = 0; i < fields.numberOfElements(); ++i) {
        to.addAsLast(get(fields.get(i)));
    }
}

} // namespace

// The pointers belong to the field objects, so this has to run again whenever the field lists
// change. Both ways of building the global segment depend on these six arrays.
void ZYRSSegmentationModel::constructArraysOfStatistics() {
    statisticsOf(pivActContStats, ivActContFields,
                 [](ZYRNumericField* f) { return f->getContinuousStatistics(); });
    statisticsOf(pivActDiscNumStats, ivActDiscNumFields,
                 [](ZYRNumericField* f) { return f->getDiscreteStatistics(); });
    statisticsOf(pivActDiscNonStats, ivActDiscNonFields,
                 [](ZYRCategoricalField* f) { return f->getDiscreteStatistics(); });
    statisticsOf(pivSupplContStats, ivSupplContFields,
                 [](ZYRNumericField* f) { return f->getContinuousStatistics(); });
    statisticsOf(pivSupplDiscNumStats, ivSupplDiscNumFields,
                 [](ZYRNumericField* f) { return f->getDiscreteStatistics(); });
    statisticsOf(pivSupplDiscNonStats, ivSupplDiscNonFields,
                 [](ZYRCategoricalField* f) { return f->getDiscreteStatistics(); });
}

// Expects constructArraysOfStatistics to have run just before. A single null among the six arrays
// gives -2 before any segment is built, so an existing pivGlobalSegment stays as it was.
short ZYRSSegmentationModel::constructGlobalSegment() {
    for (auto* l : {&pivActContStats, &pivSupplContStats}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            if (l->get(i) == nullptr) {
                return -2;
            }
        }
    }
    for (auto* l :
         {&pivActDiscNumStats, &pivActDiscNonStats, &pivSupplDiscNumStats, &pivSupplDiscNonStats}) {
        for (long i = 0; i < l->numberOfElements(); ++i) {
            if (l->get(i) == nullptr) {
                return -2;
            }
        }
    }
    short rc = 0;
    pivGlobalSegment = std::make_unique<ZYRSSegment>(
        rc, pivActContStats, pivActDiscNumStats, pivActDiscNonStats, pivSupplContStats,
        pivSupplDiscNumStats, pivSupplDiscNonStats, ivActDiscNumFields, ivSupplDiscNumFields,
        &ivContDistUnits, &ivDiscNumDistUnits, this);
    // The first active field with an entry supplies the record count, looked for among
    // categorical, then discrete numeric, then continuous fields. With no active field the count
    // stays -1 and setPopulation is not called.
    long records = -1;
    if (pivActDiscNonStats.numberOfElements() > 0) {
        records = pivActDiscNonStats.get(0)->getTotalFrequency();
    } else if (pivActDiscNumStats.numberOfElements() > 0) {
        records = pivActDiscNumStats.get(0)->getTotalFrequency();
    } else if (pivActContStats.numberOfElements() > 0) {
        records = pivActContStats.get(0)->getTotalFrequency();
    }
    if (records >= 0) {
        pivGlobalSegment->setPopulation(records);
    }
    ivRecordTotal = records;
    return rc;
}

// Adds up the parts of the segments and divides once at the end, so large segments weigh more.
// Segments with 10 of 16 and 4 of 4 give 14 / 20 = 0.7, not the mean of their two ratios. Outside
// score modes 1 to 3, and for an empty model, all three results are 0.
void ZYRSSegmentationModel::calculateCondorcetOfModel(double& pro, double& total,
                                                      double& condorcet) {
    pro = 0.0;
    total = 0.0;
    if (ivScoreMode >= 1 && ivScoreMode <= 3) {
        for (auto& segment : ivSegments) {
            double p = 0.0, t = 0.0;
            segment->calculateCondorcet(p, t);
            pro += p;
            total += t;
        }
    }
    condorcet = total != 0.0 ? pro / total : 0.0;
    // The results are also kept in the model, so every call replaces the values of the previous
    // one.
    ivModelPro = pro;
    ivModelTotal = total;
    ivModelCondorcet = condorcet;
}

// Compares every record with every record, field by field: total counts the pairs and pro adds
// their similarity, between 0 and 1 for categorical and continuous fields. A null list is skipped.
// The lists for discNum and cont must be in the order of the active fields, because matrices and
// distance units are looked up by position.
void ZYRSSegmentationModel::calculateCondorcetOfSegment(
    const ZYRArray<ZYRDiscreteStatistics*>* discNon,
    const ZYRArray<ZYRDiscreteStatistics*>* discNum, const ZYRArray<ZYRContinuousStatistics*>* cont,
    double& pro, double& total, double& condorcet) {
    using DN = ZYRSDiscreteNumericDistribution;
    pro = 0.0;
    total = 0.0;
    // Empty distributions add nothing; the fields after them still count.
    for (long f = 0; discNon != nullptr && f < discNon->numberOfElements(); ++f) {
        const ZYRDiscreteStatistics* st = discNon->get(f);
        double sum = 0.0;
        for (long v = 0; v < DN::valueCount(*st); ++v) {
            // Only pairs with equal values agree, so squares of frequencies are enough.
            // Frequencies 3 and 1 add 9 + 1 = 10 to pro and 4 * 4 = 16 to total, a ratio of 0.625.
            double fv = static_cast<double>(st->getFrequencies()->get(v));
            pro += fv * fv;
            sum += fv;
        }
        total += sum * sum;
    }
    for (long f = 0; discNum != nullptr && f < discNum->numberOfElements(); ++f) {
        const ZYRDiscreteStatistics* st = discNum->get(f);
        const ZYRTriangularMatrix* m = getDiscNumSimMatrix(f);
        long n = DN::valueCount(*st);
        for (long i = 0; i < n; ++i) {
            double fi = static_cast<double>(st->getFrequencies()->get(i));
            for (long j = 0; j < n; ++j) {
                double fj = static_cast<double>(st->getFrequencies()->get(j));
                // Without a matrix, only equal values count as similar. With one, frequencies 3
                // and 1, diagonal 1 and a similarity of 0.5 between the two values give pro 9 + 1
                // + 2 * 1.5 = 13 out of 16.
                pro += fi * fj * (m != nullptr ? m->getElement(i, j) : (i == j ? 1.0 : 0.0));
                total += fi * fj;
            }
        }
    }
    for (long f = 0; cont != nullptr && f < cont->numberOfElements(); ++f) {
        const ZYRContinuousStatistics* st = cont->get(f);
        double u = ivContDistUnits.get(f);
        long n = st->getNumberOfBuckets();
        // The loop runs from 0 to n + 1, so the two buckets outside the n regular ones take part
        // as well.
        for (long b = 0; b <= n + 1; ++b) {
            long fb = st->getFrequency(b);
            // An empty bucket has no mean; skipping it also avoids a division by zero in the next
            // step.
            if (fb < 1) {
                continue;
            }
            // Each bucket is represented by the mean of its values: a sum of 30 over 4 records
            // gives 7.5.
            double mb = st->getValuesSum(b) / static_cast<double>(fb);
            for (long c = 0; c <= n + 1; ++c) {
                long fc = st->getFrequency(c);
                if (fc < 1) {
                    continue;
                }
                double mc = st->getValuesSum(c) / static_cast<double>(fc);
                // The factor makes the similarity fall to one half at a distance of exactly one
                // unit: t = 1.17741 gives x = -0.6931, and exp(x) = 0.5. Two units give 0.0625.
                double t = (mb - mc) * 1.1774100225 / u;
                double x = -0.5 * t * t;
                double w = static_cast<double>(fb) * static_cast<double>(fc);
                // Beyond about 21 distance units the similarity is taken as 0 without calling exp.
                // The pair still counts in total, so it lowers the ratio.
                pro += x < -307.0 ? 0.0 : w * std::exp(x);
                total += w;
            }
        }
    }
    condorcet = total != 0.0 ? pro / total : 0.0;
}

// Segments are numbered from 0 in the trace. The values are read by position, so the Condorcet
// arrays of each segment must be filled and ordered like the active field lists of the model.
void ZYRSSegmentationModel::writeFieldCondorcetValues() const {
    char segment[32];
    char value[64];
    for (size_t k = 0; k < ivSegments.size(); ++k) {
        const ZYRSSegment& s = *ivSegments[k];
        std::snprintf(segment, sizeof segment, "%d", static_cast<int>(k));
        // Both text buffers are shared by all calls: segment is set once per segment, value is
        // overwritten for every field.
        auto write = [&](const char* name, double v) {
            std::snprintf(value, sizeof value, "%lf", v);
            ZYRMsg::trace(2, 1, cvFieldCondorcetTrace, name, segment, value);
        };
        for (long f = 0; f < ivActDiscNonFields.numberOfElements(); ++f) {
            write(ivActDiscNonFields.get(f)->getName(), s.getDiscNonCondorcet().get(f));
        }
        for (long f = 0; f < ivActDiscNumFields.numberOfElements(); ++f) {
            write(ivActDiscNumFields.get(f)->getName(), s.getDiscNumCondorcet().get(f));
        }
        for (long f = 0; f < ivActContFields.numberOfElements(); ++f) {
            write(ivActContFields.get(f)->getName(), s.getContCondorcet().get(f));
        }
    }
}
