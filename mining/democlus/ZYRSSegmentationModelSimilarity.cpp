// Similarity set-up of the model: value similarity matrices of the discrete
// numeric fields, integral tables of the continuous fields, and the value
// weights built from the fields' global statistics.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/simcalc/zyrsimcalc.h"

#include <cmath>
#include <string>

namespace {

// Prepares what the model needs to compare values and segments: similarity matrices and integral
// tables from the distance units, value weights from the field statistics, and from these the
// similarity of two segments. Entry f of each list belongs to active field f of its kind, so a
// field with nothing to store still takes up a place. calculateSimilarityMatrices has to run
// before calculateValueWeights, which passes the matrices on to the weights of the discrete
// numeric fields.
constexpr long cvManyValues = 3146;
constexpr double cvIntegralScale = 2.12893403886;

} // namespace

// The matrix list is emptied first because calculateDiscreteNumDistanceMatrices only appends; a
// second call would otherwise leave the old matrices in front of the new ones.
void ZYRSSegmentationModel::calculateSimilarityMatrices() {
    pivDiscNumSimMatrices.clear();
    calculateDiscreteNumDistanceMatrices();
    calculateActiveContIntegralTables();
    if (ivScoreMode == 2) {
        // The counters grow with the segments made (growCounters); a slot not
        // there yet reads 0, so the maximum number of segments, a bound only,
        // reserves nothing.
        ivJoinedCounts = ZYRArray<long>(0, 2);
        ivLeftCounts = ZYRArray<long>(0, 2);
        ivJoinedCounts.addAsLast(1);
        ivLeftCounts.addAsLast(0);
    }
    // This matrix was derived from the former tables, so it is dropped until
    // calculateSegmentSimilarityMatrix builds a new one.
    pivSegmentSimilarityMatrix.reset();
}

void ZYRSSegmentationModel::calculateDiscreteNumDistanceMatrices() {
    for (long f = 0; f < ivActDiscNumFields.numberOfElements(); ++f) {
        ZYRNumericField* field = ivActDiscNumFields.get(f);
        // The array is owned here and freed after its field. Null counts as no values; the field
        // then gets a matrix of size 0, which keeps matrix f with field f.
        std::unique_ptr<ZYRArray<double>> values(field->getAllRealValues());
        long n = values ? values->numberOfElements() : 0;
        // A warning only, the matrix is still built in full. The work grows with the square of n:
        // 2000 values need 1999000 pairs.
        if (n > 1000) {
            std::string count = std::to_string(n);
            ZYRMsg::exception(1, 2, cvManyValues, field->getName(), count.c_str());
            ivInfoMessage = cvManyValues;
            ZYRMsg::writeStatus(ivPhase, ivIteration, ivProgress, 3060, ivModelCondorcet,
                                cvManyValues, field->getName(), count.c_str());
        }
        auto m = std::make_unique<ZYRTriangularMatrix>(n);
        double u = ivDiscNumDistUnits.get(f);
        double cycle = static_cast<double>(field->getCycleLength());
        for (long k = 0; k < n; ++k) {
            m->setElement(k, k, 1.0);
            double a = values->get(k);
            for (long j = 0; j < k; ++j) {
                double c = values->get(j);
                double sim;
                if (cycle < 1) {
                    sim = calcSimilarity(a, c, u);
                } else {
                    // The nearer of the value and its shifts by one cycle;
                    // on a tie the unshifted value.
                    double d0 = std::fabs(a - c);
                    double d1 = std::fabs(a - (c + cycle));
                    double d2 = std::fabs(a - (c - cycle));
                    // With a cycle of 24, a = 23 and c = 1 give d0 = 22, d1 = 2 and d2 = 46, so 23
                    // is compared with 25. For a = 1 and c = 23 it is d2 that is 2, and 1 is
                    // compared with -1. The two shifts cannot both be nearer than c itself, so d1
                    // and d2 need no comparison with each other.
                    if (d0 > d1) {
                        sim = calcSimilarity(a, c + cycle, u);
                    } else if (d0 > d2) {
                        sim = calcSimilarity(a, c - cycle, u);
                    } else {
                        sim = calcSimilarity(a, c, u);
                    }
                }
                m->setElement(k, j, sim);
            }
        }
        pivDiscNumSimMatrices.push_back(std::move(m));
    }
}

void ZYRSSegmentationModel::calculateActiveContIntegralTables() {
    createGaussIntegralTable();
    pivContIntegralTables.clear();
    for (long f = 0; f < ivActContFields.numberOfElements(); ++f) {
        double u = ivContDistUnits.get(f);
        auto table = std::make_unique<float[]>(703);
        for (int k = 0; k <= 700; ++k) {
            table[k] = static_cast<float>(static_cast<double>(gaussIntegralTable[k]) * u *
                                          cvIntegralScale);
        }
        table[701] = static_cast<float>(u * cvIntegralScale);
        table[702] = static_cast<float>(1.1774100225 / u);
        pivContIntegralTables.push_back(std::move(table));
    }
}

// For each field the field weight is rescaled first, then a weight object or null is appended. The
// rescaling changes the field weights in place, so this runs once for each buildWeightingArrays; a
// further call would divide them again.
void ZYRSSegmentationModel::calculateValueWeights() {
    pivContWeights.clear();
    pivDiscNumWeights.clear();
    pivDiscNonWeights.clear();
    // Types 3 and 4 divide the field weight by the number of values or
    // buckets, so that a field with many values does not dominate.
    // Results of version 6.1 on hold rescaled weights already.
    const bool rescaling = !(ivUseMode != 0 && ivResultVersion >= 6.1);
    auto rescale = [rescaling](ZYRArray<double>& weights, long f, ZYR_WeightingType type, long k) {
        if (rescaling && (type == 3 || type == 4)) {
            double w = weights.get(f) / static_cast<double>(k > 0 ? k : 1);
            // Makes position f exist before it is replaced, with the initial value in the gaps.
            // For an empty list with initial value 1.0, f = 0 and four values, w is 1.0 / 4 =
            // 0.25; then 1.0 is appended and replaced by 0.25.
            for (long i = weights.numberOfElements(); i <= f; ++i) {
                weights.addAsLast(weights.initValue());
            }
            weights.replaceAtPosition(f, w);
        }
    };
    for (long f = 0; f < ivActContFields.numberOfElements(); ++f) {
        ZYR_WeightingType type = ivContWeightingTypes.get(f);
        ZYRContinuousStatistics* st = ivActContFields.get(f)->getContinuousStatistics();
        if (st != nullptr) {
            rescale(ivContFieldWeights, f, type, st->getNumberOfBuckets());
        }
        // Type 0 or missing statistics give a null entry and not a skipped one, so that the index
        // still matches the field.
        pivContWeights.push_back(type != 0 && st != nullptr
                                     ? std::make_unique<ZYRSContinuousNumericWeight>(
                                           ivContDistUnits.get(f), *st, type, f)
                                     : nullptr);
    }
    for (long f = 0; f < ivActDiscNumFields.numberOfElements(); ++f) {
        ZYR_WeightingType type = ivDiscNumWeightingTypes.get(f);
        ZYRNumericField* field = ivActDiscNumFields.get(f);
        ZYRDiscreteStatistics* st = field->getDiscreteStatistics();
        if (st != nullptr) {
            rescale(ivDiscNumFieldWeights, f, type, st->getNumberOfValues());
        }
        pivDiscNumWeights.push_back(
            type != 0 && st != nullptr
                ? std::make_unique<ZYRSDiscreteNumericWeight>(
                      ivDiscNumDistUnits.get(f), *st, *field, type,
                      const_cast<ZYRTriangularMatrix*>(getDiscNumSimMatrix(f)))
                : nullptr);
    }
    for (long f = 0; f < ivActDiscNonFields.numberOfElements(); ++f) {
        ZYR_WeightingType type = ivDiscNonWeightingTypes.get(f);
        ZYRDiscreteStatistics* st = ivActDiscNonFields.get(f)->getDiscreteStatistics();
        if (st != nullptr) {
            rescale(ivDiscNonFieldWeights, f, type, st->getNumberOfValues());
        }
        pivDiscNonWeights.push_back(
            type != 0 && st != nullptr
                ? std::make_unique<ZYRSDiscreteNonNumericWeight>(*st, type, f)
                : nullptr);
    }
}

// Scores the values of a against the distributions of b, counts each score as often as the value
// occurs in a, and adds up the fields by weight. Positions in b are read by the counts of a, so
// both segments need the same fields in the same order.
double ZYRSSegmentationModel::calculateSegmentSimilarity(ZYRSSegment* a, ZYRSSegment* b,
                                                         double& similarity,
                                                         double& dissimilarity) const {
    using DN = ZYRSDiscreteNumericDistribution;
    ZYRArray<ZYRSContinuousNumericDistribution*>*ac, *bc, *x1;
    ZYRArray<ZYRSDiscreteNumericDistribution*>*an, *bn, *x2;
    ZYRArray<ZYRSDiscreteNonNumericDistribution*>*ad, *bd, *x3;
    a->getDistributions(ac, an, ad, x1, x2, x3);
    b->getDistributions(bc, bn, bd, x1, x2, x3);
    double t = ivSimThreshold;
    similarity = 0.0;
    double acc = 0.0;
    // acc collects what lies above the threshold: w = 1, sf = 6, df = 2 and t = 0.6 add 6 - 0.6 *
    // 8 = 1.2. It falls when the similar share is below t.
    auto take = [&](double w, double sf, double df) {
        similarity += w * sf;
        acc += w * (sf - t * (sf + df));
    };
    for (long f = 0; f < ad->numberOfElements(); ++f) {
        const ZYRSDiscreteNonNumericDistribution* da = ad->get(f);
        const ZYRSDiscreteNonNumericDistribution* db = bd->get(f);
        long nb = DN::valueCount(*db);
        double sf = 0.0, df = 0.0;
        for (long v = 0; v < DN::valueCount(*da); ++v) {
            double fv = static_cast<double>(da->getFrequencies()->get(v));
            if (fv > 0.0) {
                double s = 0.0, d = 0.0;
                db->calcScoreValue(v, nb, s, d, f);
                sf += fv * s;
                df += fv * d;
            }
        }
        take(getFieldWeight(cvCategorical, f), sf, df);
    }
    for (long f = 0; f < an->numberOfElements(); ++f) {
        const ZYRSDiscreteNumericDistribution* da = an->get(f);
        const ZYRSDiscreteNumericDistribution* db = bn->get(f);
        double sf = 0.0, df = 0.0;
        for (long v = 0; v < DN::valueCount(*da); ++v) {
            double fv = static_cast<double>(da->getFrequencies()->get(v));
            if (fv > 0.0) {
                double s = 0.0, d = 0.0;
                db->calcScoreValue(v, s, d, getDiscNumSimMatrix(f));
                sf += fv * s;
                df += fv * d;
            }
        }
        take(getFieldWeight(cvDiscreteNumeric, f), sf, df);
    }
    for (long f = 0; f < ac->numberOfElements(); ++f) {
        const ZYRSContinuousNumericDistribution* da = ac->get(f);
        const ZYRSContinuousNumericDistribution* db = bc->get(f);
        long last = da->getNumberOfBuckets() + ivLastScoreBucketOffset;
        double sf = 0.0, df = 0.0;
        for (long k = ivFirstScoreBucket; k <= last; ++k) {
            long fk = da->getFrequency(k);
            if (fk >= 1) {
                double s = 0.0, d = 0.0;
                // The mean stands for all members of the bucket: a sum of 30 over 3 members is
                // scored once as 10.0 and counted three times. The test of fk also keeps the
                // divisor from being 0.
                db->calcScoreValue(da->getValuesSum(k) / static_cast<double>(fk), s, d, f);
                sf += static_cast<double>(fk) * s;
                df += static_cast<double>(fk) * d;
            }
        }
        take(getFieldWeight(cvContinuous, f), sf, df);
    }
    // This equals 2 * t * total - similarity, where total is the weighted sum of both parts; at t
    // = 0.5 it is just the weighted dissimilar part. With the numbers 6, 2 and 0.6 it gives 6 -
    // 2.4 = 3.6 and a ratio of 6 / 9.6 = 0.625. For a positive total, the ratio passes 0.5 exactly
    // where the similar share passes t.
    dissimilarity = similarity - 2.0 * acc;
    double sum = similarity + dissimilarity;
    // The sum is 0 when nothing was scored, for example when a has no frequencies.
    return sum != 0.0 ? similarity / sum : 0.0;
}

// Calculates the lower half and the diagonal only, so 10 segments need 55 comparisons; the values
// scored are those of the segment with the higher index. The score s - d is twice acc, hence
// positive above the threshold.
void ZYRSSegmentationModel::calculateSegmentSimilarityMatrix() {
    long n = getNumberOfSegments();
    pivSegmentScoreMatrix = std::make_unique<ZYRTriangularMatrix>(n);
    pivSegmentSimilarityMatrix = std::make_unique<ZYRTriangularMatrix>(n);
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j <= i; ++j) {
            double s = 0.0, d = 0.0;
            double ratio = calculateSegmentSimilarity(getSegment(i), getSegment(j), s, d);
            pivSegmentScoreMatrix->setElement(i, j, s - d);
            pivSegmentSimilarityMatrix->setElement(i, j, ratio);
        }
    }
}

void ZYRSSegmentationModel::mergeSimilarSegments(std::vector<std::unique_ptr<ZYRSSegment>>*,
                                                 ZYRTriangularMatrix*) {}
