// Distribution of a discrete numeric field within a segment: frequencies per
// value index, scored through the field's value similarity matrix.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSDISCRETENUMERICDISTRIBUTION_H
#define ZYR_MINING_DEMOCLUS_ZYRSDISCRETENUMERICDISTRIBUTION_H

#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/democlus/ZYRSDiscreteNumericWeight.h"
#include "mining/democlus/ZYRTriangularMatrix.h"

class ZYRSWeightingBaseClass;

class ZYRSDiscreteNumericDistribution : public ZYRDiscreteStatistics {
public:
    ZYRSDiscreteNumericDistribution(short& rc, ZYRSDiscreteNumericWeight* weighting,
                                    const ZYRDiscreteStatistics& statistics, ZYRNumericField& field,
                                    double distanceUnit, int isWeighted);
    ZYRSDiscreteNumericDistribution(short& rc, ZYRSDiscreteNumericWeight* weighting,
                                    ZYRNumericField& field, double distanceUnit, int isWeighted);

    short addMember(ZYRNumericField& field);
    short subMember(ZYRNumericField& field);
    short calcScoreValue(long i, double& s, double& d, const ZYRTriangularMatrix* matrix) const;
    short score(ZYRNumericField& field, double& s, double& d,
                const ZYRTriangularMatrix* matrix) const;

    double getWeightedTotal() const { return ivWeightedTotal; }
    double getWeightedInfoAntiTotal() const { return ivWeightedInfoAntiTotal; }
    // Set from a segment message, which carries the sender's sum.
    void setWeightedInfoAntiTotal(double v) { ivWeightedInfoAntiTotal = v; }
    double getDistanceUnit() const { return ivDistanceUnit; }
    long getCycleLength() const { return ivCycleLength; }
    int isWeighted() const { return ivIsWeighted; }
    void show_self() const;

    // Number of value indexes and the sum of their frequencies.
    static long valueCount(const ZYRDiscreteStatistics& st);
    static double frequencySum(const ZYRDiscreteStatistics& st);
    // Similar (s) and dissimilar (d) members of a discrete distribution to
    // value index i through a matrix over n indexes; weighting may be null.
    static void scoreThroughMatrix(const ZYRDiscreteStatistics& st,
                                   const ZYRSWeightingBaseClass* weighting, double weightedTotal,
                                   double antiTotal, long i, long n,
                                   const ZYRTriangularMatrix* matrix, double& s, double& d);
    // The weighted totals of a distribution copied from statistics.
    static void fillTotals(const ZYRDiscreteStatistics& st, const ZYRSWeightingBaseClass* w,
                           double& weightedTotal, double& antiTotal);

private:
    ZYRSDiscreteNumericWeight* pivWeighting;
    int ivIsWeighted;
    double ivDistanceUnit;
    long ivCycleLength;
    double ivWeightedTotal = 0.0;
    double ivWeightedInfoAntiTotal = 0.0;
};

#endif
