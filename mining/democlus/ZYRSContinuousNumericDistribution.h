// Distribution of a continuous field within a segment: the field's histogram
// plus bucket widths and densities, so that the members of a bucket similar
// to a value are its density times the interval integral of the similarity.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSCONTINUOUSNUMERICDISTRIBUTION_H
#define ZYR_MINING_DEMOCLUS_ZYRSCONTINUOUSNUMERICDISTRIBUTION_H

#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/democlus/ZYRSContinuousNumericWeight.h"

class ZYRSContinuousNumericDistribution : public ZYRContinuousStatistics {
public:
    ZYRSContinuousNumericDistribution(short& rc, ZYRSContinuousNumericWeight* weighting,
                                      const ZYRContinuousStatistics& statistics,
                                      double distanceUnit, int isWeighted);
    ZYRSContinuousNumericDistribution(short& rc, const ZYRArray<double>* limits, ZYR_WidthUnit unit,
                                      double minimum, double maximum,
                                      ZYRSContinuousNumericWeight* weighting, double distanceUnit,
                                      int isWeighted);
    ZYRSContinuousNumericDistribution(short& rc, long n, double width, double lowest,
                                      double highest, double minimum, double maximum,
                                      ZYRSContinuousNumericWeight* weighting, double distanceUnit,
                                      int isWeighted);

    // 0 with a value, 1 without (only the total frequency changes).
    short addMember(ZYRNumericField& field);
    short subMember(ZYRNumericField& field);
    // Members similar (s) and dissimilar (d) to x; always 0.
    short calcScoreValue(double x, double& s, double& d, long fieldIndex) const;
    // 0 when the field was scored, 1 when not (no value, or outside the
    // limits with outlier treatment 2).
    short score(ZYRNumericField& field, double& s, double& d, long fieldIndex) const;

    // Sum of the frequencies of buckets 0 ... n+1.
    double frequencySum() const;
    double getDensity(long bucket) const { return pivDensities.get(bucket); }
    double getBucketWidthOf(long bucket) const { return pivBucketWidths.get(bucket); }
    double getWeightedTotal() const { return ivWeightedTotal; }
    double getWeightedInfoAntiTotal() const { return ivWeightedInfoAntiTotal; }
    // Set from a segment message, which carries the sender's sum.
    void setWeightedInfoAntiTotal(double v) { ivWeightedInfoAntiTotal = v; }
    double getDistanceUnit() const { return ivDistanceUnit; }
    int isWeighted() const { return ivIsWeighted; }
    const ZYRSContinuousNumericWeight* getWeighting() const { return pivWeighting; }
    // Adds another distribution's members: statistics, weighted totals and
    // densities.
    void mergeWith(const ZYRSContinuousNumericDistribution& other);
    // Lays the outer buckets out between the field's extremes instead of the
    // members' own, as a segment that gathers its members one by one does;
    // the densities follow from the frequencies.
    void useFieldExtremes(double minimum, double maximum) { setUpBuckets(minimum, maximum, 1); }

    void show_self() const;

private:
    void setUpBuckets(double minimum, double maximum, int withDensities);
    void addWeights(long bucket, double sign);

    ZYRSContinuousNumericWeight* pivWeighting;
    int ivIsWeighted;
    double ivDistanceUnit;
    double ivWeightedTotal = 0.0;
    double ivWeightedInfoAntiTotal = 0.0;
    ZYRArray<double> pivBucketWidths{0.0, 2};
    ZYRArray<double> pivInvBucketWidths{0.0, 2};
    ZYRArray<double> pivDensities{0.0, 2};
};

#endif
